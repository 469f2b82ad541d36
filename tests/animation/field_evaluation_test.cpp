// The film at a field: phases and fades of a slot, which slots are evaluated, the scene time,
// the camera evaluation, longitudes kept continuous, flights and the overlay rules.
#include <cmath>
#include <vector>

#include "animation_fixture.h"
#include "globe/viewpoint.h"
#include "scene/itinerary.h"

namespace {

// Evaluates slots at single fields, two fields to a frame. Route tests build their points, call
// timeSlot to get key times and then read the global results, such as routePhase, routeTimes and
// fadeLevel.
class FieldEvaluation : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    resetFieldHooks();
    resetCameraViewHooks();
    outputRenderActive = 0;
    renderFromCameraTrack = 0;
    for (auto& it : TLV::itineraries) it = nullptr;
  }
  void TearDown() override {
    // A test may have put addresses of its local itineraries into this table. They are gone once
    // its body ends, so the pointers are dropped before the base class tears down.
    for (auto& it : TLV::itineraries) it = nullptr;
    resetRouteSamplesBuilt();
    AnimationTest::TearDown();
  }

  // One stage of 100 frames; waypoint 1 at key time 10,000 is a stopover with an arrival pause
  // of 10 frames (effect 1) and a stop of 20 frames.
  static void stopoverRoute() {
    addPoint(0, 0, 0, 1, 0, 0);
    Waypoint* mid = addPoint(0, 0, 1, 1, 0, 0);
    mid->arrivalPause = 10;
    mid->arrivalEffect = 1;
    mid->stopFrames = 20;
    addPoint(0, 0, 2, 1, 1, 100);
    timeSlot(0);
  }

  // Evaluates slot 0 alone, with the field limited to the slot's length F. For stopoverRoute F is
  // 2 * (100 + 10 + 20) = 260, so field 400 gives the same as 260. updateRouteAtField works on
  // currentSlot, which is why that is set first.
  static void evaluateSlot0(int32_t field) {
    projectSettings.currentSlot = 0;
    const int32_t F = 2 * (sumStageDurations() + sumPauses() + sumStops());
    updateRouteAtField(field > F ? F : field, 0, -1);
  }
};

TEST_F(FieldEvaluation, AStopoverPointPassesThroughItsPhases) {
  stopoverRoute();
  ASSERT_NEAR(keyTime(0, 1), 10000.0, 1e-9);
  struct Case {
    int field;
    int phase;
    double time;
    double fade;  // NAN: not checked
    int pastHalf;
  };
  // Movement runs at 100 units per field, so the stopover is reached at field 100. The pause lasts
  // to field 120 and the stop to 160, with its second half from 140. Each boundary field still
  // belongs to the phase that ends there. Field 110 is half of the pause: 255 * 0.5 = 127.5. At
  // field 200 the 60 waiting fields are taken off: 140 * 100 = 14000.
  const Case cases[] = {
      {100, phaseMoving, 10000.0, NAN, 0},
      {110, phaseArrivalPause, 10000.0, 127.5, 0},
      {130, phaseStop, 10000.0, NAN, 0},
      {140, phaseStop, 10000.0, NAN, 1},
      {160, phaseStop, 10000.0, NAN, 1},
      {200, phaseMoving, 14000.0, NAN, 0},
      {260, phaseMoving, 20000.0, NAN, 0},
      {400, phaseMoving, 20000.0, NAN, 0},
  };
  for (const Case& c : cases) {
    evaluateSlot0(c.field);
    EXPECT_EQ(routePhase, c.phase) << c.field;
    EXPECT_NEAR(routeTimes[0], c.time, 1e-6) << c.field;
    // The rate counts moving frames alone, 20000 / (2 * 100), so pauses and stops don't slow the
    // route down.
    EXPECT_NEAR(unitsPerField, 100.0, 1e-12) << c.field;
    if (!std::isnan(c.fade)) {
      EXPECT_EQ(arrivalFadeKind, 1) << c.field;
      EXPECT_NEAR(fadeLevel, c.fade, 1e-9) << c.field;
    }
    EXPECT_EQ(stopPastHalf, c.pastHalf) << c.field;
  }
}

TEST_F(FieldEvaluation, DeparturePausesRiseAndArrivalPausesFall) {
  addPoint(0, 0, 0, 1, 0, 0);
  Waypoint* mid = addPoint(0, 0, 1, 1, 0, 0);
  mid->arrivalPause = 10;
  mid->arrivalEffect = 2;
  mid->departurePause = 20;
  mid->departureEffect = 3;
  addPoint(0, 0, 2, 1, 1, 100);
  timeSlot(0);
  // F = 2 x (100 + 30) = 260; 100 units per field; A = 2,000, D = 4,000.
  evaluateSlot0(105);
  EXPECT_EQ(routePhase, phaseArrivalPause);
  // Five of the pause's 20 fields have passed: 1 - 5 / 20. With this effect the level runs from 1
  // to 0, not from 255 as with effect 1.
  EXPECT_NEAR(fadeLevel, 0.75, 1e-12);
  evaluateSlot0(140);
  EXPECT_EQ(routePhase, phaseDeparturePause);
  EXPECT_EQ(departureFadeKind, 3);
  // The departure pause covers fields 120 to 160, so field 140 is halfway up.
  EXPECT_NEAR(fadeLevel, 0.5, 1e-12);
}

TEST_F(FieldEvaluation, ADepartureOfZeroLengthAtFieldZeroGivesAFiniteLevel) {
  Waypoint* first = addPoint(0, 0, 0, 1, 0, 0);
  // Elapsed time over pause length would be 0 / 0 here, which is NaN.
  first->departureEffect = 1;  // effect set, but no pause
  addPoint(0, 0, 2, 1, 1, 100);
  timeSlot(0);
  evaluateSlot0(0);
  EXPECT_EQ(departureFadeKind, 1);
  EXPECT_TRUE(std::isfinite(fadeLevel));
  // A slot whose stages sum to nothing but has stops still gets a finite rate.
  waypoints[0][1]->stageFrames = 0;
  // F is now 10 from the stop alone, while the moving frames that the rate is divided by sum to
  // zero.
  waypoints[0][0]->stopFrames = 5;
  evaluateSlot0(7);
  EXPECT_TRUE(std::isfinite(unitsPerField));
  EXPECT_TRUE(std::isfinite(routeTimes[0]));
}

TEST_F(FieldEvaluation, FieldZeroRestartsTheSceneClock) {
  WindowlessGlobe globe;
  // A reference, so each check below reads the current clock of the globe.
  const double& sceneTime = globe.earth->sceneTime;
  // A value the reset must replace; starting from 0 would hide a reset that never happens.
  globe.earth->sceneTime = -1.0;
  stopoverRoute();
  projectSettings.frameRate = 25.0;
  setAnimationFrame(0, 0);
  EXPECT_EQ(sceneTime, 0.0);
  setAnimationFrame(100, 0);
  // 100 fields are 50 frames, which last 2 seconds at 25 frames per second.
  EXPECT_NEAR(sceneTime, 2.0, 1e-12);
  EXPECT_NEAR(routeTimes[0], 10000.0, 1e-6);
  EXPECT_NEAR(fieldMilliseconds[0], 2000.0, 1e-9);
  EXPECT_EQ(projectSettings.currentSlot, 0);  // restored
  // A scene-time offset moves the clock of every later field and is dropped at field 0.
  sceneTimeOffset = 0.75;
  setAnimationFrame(100, 0);
  EXPECT_NEAR(sceneTime, 2.75, 1e-12);
  setAnimationFrame(0, 0);
  EXPECT_EQ(sceneTimeOffset, 0.0);
  EXPECT_EQ(sceneTime, 0.0);
  setAnimationFrame(100, 0);
  EXPECT_NEAR(sceneTime, 2.0, 1e-12);
}

TEST_F(FieldEvaluation, OnlyShownRoutesWithARouteObjectAreEvaluated) {
  // Slot 2 has points but its route is switched off; slot 0 is always evaluated.
  for (int s : {0, 2, 3}) {
    addPoint(s, 0, 0, 1, 0, 0);
    addPoint(s, 0, 4, 1, 1, 100);
    timeSlot(s);
  }
  TLV::Itinerary route2(nullptr), route3(nullptr);
  TLV::itineraries[2] = &route2;
  TLV::itineraries[3] = &route3;
  projectSettings.routeExists[2] = 0;
  projectSettings.lineProgressionFlags = 0;
  // A marker that stays in place if slot 2 is skipped; an evaluation would write 10000 over it.
  routeTimes[2] = 777.0;
  setAnimationFrame(100, 0);
  // Slot 0 has no route object in this test and is evaluated all the same.
  EXPECT_NEAR(routeTimes[0], 10000.0, 1e-6);
  EXPECT_EQ(routeTimes[2], 777.0);
  EXPECT_NEAR(routeTimes[3], 10000.0, 1e-6);
}

TEST_F(FieldEvaluation, RouteLinesSitFiveMetresUpUnlessTheCameraIsClose) {
  EXPECT_NEAR(routeLineAltitudeForRange(10000.0), 5.0, 1e-12);
  // Close to the ground the altitude shrinks in proportion to the distance: 5 * 500 / 62500 =
  // 0.04.
  EXPECT_NEAR(routeLineAltitudeForRange(500.0), 5.0 * 500.0 / 62500.0, 1e-12);
  // Just above 500 the logarithmic distance mapping takes over. log10(2) comes from 501 - 500 + 1,
  // and the distance of about 36,851 gives an altitude of about 2.95. The altitude therefore jumps
  // at 500, and it stops growing at 5.
  EXPECT_NEAR(routeLineAltitudeForRange(501.0), 5.0 * (std::pow(633.3539784506338 * std::log10(2.0), 2) + 500.0) / 62500.0, 1e-9);
}

// The new longitude is shifted by whole turns to lie near the previous one: -170 after 350 becomes
// 190, a move of 160 degrees instead of 520.
TEST_F(FieldEvaluation, LongitudesStayContinuous) {
  cameraLongitude = 350;
  setCameraLonLat(-170, 12);
  EXPECT_DOUBLE_EQ(cameraLongitude, 190);
  EXPECT_DOUBLE_EQ(cameraLatitude, 12);
  cameraLongitude = -10;
  setCameraLonLat(170, 0);
  // 170 and -190 are both exactly half a turn from -10; the tie goes to the lower value.
  EXPECT_DOUBLE_EQ(cameraLongitude, -190);
  cameraLongitude = 725;
  setCameraLonLat(10, 0);
  EXPECT_DOUBLE_EQ(cameraLongitude, 730);
}

TEST_F(FieldEvaluation, AFlightNeverTurnsMoreThanHalfATurn) {
  // Without a globe the flight starts from the project's saved editor view.
  projectSettings.savedViewLatitude = 10;
  projectSettings.savedViewLongitude = 170;
  projectSettings.savedViewDistance = 9000;
  projectSettings.savedViewHeading = 0;
  projectSettings.savedViewPitch = 90;
  projectSettings.savedViewRoll = 0;
  startFlyTo(1, -170, 20);
  EXPECT_EQ(flyTo.flyToActive, 1);
  // The start is shifted, not the target: from -190 to -170 is 20 degrees, where 170 to -170 would
  // sweep 340.
  EXPECT_DOUBLE_EQ(flyTo.startLongitude, -190);
  EXPECT_DOUBLE_EQ(flyTo.targetLongitude, -170);
  EXPECT_DOUBLE_EQ(flyTo.targetDistance, flyTo.startDistance);
}

TEST_F(FieldEvaluation, WithoutTheCameraTrackOnlyTheSunMoves) {
  addPoint(cameraTrackSlot, 10, 20);
  addPoint(cameraTrackSlot, 30, 40, 1, 1, 50);
  projectSettings.cameraMode = cameraManual;
  timeSlot(cameraTrackSlot);
  WindowlessGlobe globe;
  setViewpoint(1, 2, 3000, 4, 95, 0, false);
  // A sun latitude no sun reaches: the evaluation must place the sun.
  globe.earth->sunLatitude = 9.0;
  // An arbitrary time that must survive, because this evaluation doesn't write the camera slot's
  // time.
  routeTimes[cameraTrackSlot] = 4321;
  evaluateCameraAt(-1, 0);
  double lat, lon, dist, h, p, r;
  readViewpoint(lat, lon, dist, h, p, r);
  EXPECT_NEAR(lat, 1, 1e-9);
  EXPECT_NEAR(lon, 2, 1e-9);
  // The sun's latitude is in radians, and the tilt of the Earth's axis keeps it within about 23.44
  // degrees of the equator.
  EXPECT_LE(std::fabs(globe.earth->sunLatitude), 23.5 * 3.14159265358979323846 / 180.0);
  EXPECT_EQ(routeTimes[cameraTrackSlot], 4321);
}

// The three points lie at key times 0, 10000 and 20000, so time 10000 falls exactly on the middle
// one at longitude 10.
TEST_F(FieldEvaluation, TheCameraFollowsItsTrackAndLeavesItsTimeAlone) {
  for (int i = 0; i < 3; ++i) {
    addPoint(cameraTrackSlot, 0, 10.0 * i, 1, i > 0 ? 1 : 0, i > 0 ? 50 : 0);
    keyTracks[cameraTrackSlot].tracks[4].keys[i].value = 10000.0 + i;
    keyTracks[cameraTrackSlot].tracks[5].keys[i].value = 45.0;
  }
  projectSettings.cameraMode = cameraManual;
  timeSlot(cameraTrackSlot);
  WindowlessGlobe globe;
  renderFromCameraTrack = 1;
  routeTimes[cameraTrackSlot] = 10000;
  evaluateCameraAt(-1, 0);
  EXPECT_NEAR(cameraLongitude, 10.0, 1e-6);
  EXPECT_NEAR(cameraPitch, 45.0, 1e-9);
  EXPECT_EQ(routeTimes[cameraTrackSlot], 10000);
  double lat, lon, dist, h, p, r;
  readViewpoint(lat, lon, dist, h, p, r);
  EXPECT_NEAR(lon, 10.0, 1e-6);
  EXPECT_EQ(cameraTrackViewpointPending, 1);

  // Static mode shows camera point 0 whatever the time.
  projectSettings.cameraMode = cameraStatic;
  evaluateCameraAt(-1, 0);
  EXPECT_DOUBLE_EQ(cameraLongitude, 0.0);
  EXPECT_DOUBLE_EQ(cameraDistance, 10000.0);

  // An exact frame on a camera point shows the point itself and moves the play position there.
  projectSettings.cameraMode = cameraManual;
  // Differs from the 45 of the other points, so the check below proves that point 1 itself was
  // shown.
  keyTracks[cameraTrackSlot].tracks[5].keys[1].value = 30.0;
  evaluateCameraAt(1, 1);
  EXPECT_DOUBLE_EQ(cameraLongitude, 10.0);
  EXPECT_DOUBLE_EQ(cameraPitch, 30.0);
  // Point 1 is reached after the 50 frames of the first section.
  EXPECT_EQ(playPosition, 50);
  renderFromCameraTrack = 0;
}

TEST_F(FieldEvaluation, CalmMovementAcrossTheDateLineAveragesNearOneEighty) {
  // Along great circles the positions jump from +180 to -180 on the way; the average unwinds them.
  addPoint(cameraTrackSlot, 0, 179, 1, 0, 0);
  addPoint(cameraTrackSlot, 0, -179, 1, 1, 100);
  projectSettings.cameraMode = cameraManual;
  // The times are laid out while the mode is still manual; the mode changes afterwards, for the
  // evaluation alone.
  timeSlot(cameraTrackSlot);
  projectSettings.cameraMode = cameraAutomatic;
  projectSettings.calmMovement = 3;
  projectSettings.cameraFollows = 0;
  projectSettings.lineCalculation = 1;
  renderFromCameraTrack = 1;
  routeTimes[cameraTrackSlot] = 10000;
  evaluateCameraAt(-1, 0);
  // The longitude may come out unwound past either end. Adding four turns keeps fmod's argument
  // positive, so 180 and -180 both become 180. A plain average of 179 and -179 would land near 0
  // and fail.
  const double wrapped = std::fmod(cameraLongitude + 360.0 * 4, 360.0);
  EXPECT_GT(wrapped, 179.0);
  EXPECT_LT(wrapped, 181.0);
  EXPECT_EQ(routeTimes[cameraTrackSlot], 10000);
  renderFromCameraTrack = 0;
}

TEST_F(FieldEvaluation, TheSafeAreaFrameIsABlackBandAtHalfOpacity) {
  const int w = 720, h = 576;
  // The filler is neither 0 nor 128, so a pixel that was never written fails both the band checks
  // and the clear checks.
  std::vector<uint8_t> px(w * h * 4, 0xEE);
  // Ten percent, rounded down: 57 rows at the top and bottom and 72 columns at each side.
  fillLetterboxPixels(px.data(), w, h, 10);
  auto alpha = [&](int x, int y) { return px[(y * w + x) * 4 + 3]; };
  auto black = [&](int x, int y) {
    const uint8_t* p = &px[(y * w + x) * 4];
    return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 128;
  };
  EXPECT_TRUE(black(360, 56));
  EXPECT_EQ(alpha(360, 57), 0);
  EXPECT_TRUE(black(360, h - 57));
  EXPECT_EQ(alpha(360, h - 58), 0);
  EXPECT_TRUE(black(71, 288));
  EXPECT_EQ(alpha(72, 288), 0);
  EXPECT_TRUE(black(w - 72, 288));
  EXPECT_EQ(alpha(w - 73, 288), 0);
  int banded = 0;
  for (int i = 0; i < w * h; ++i) banded += px[i * 4 + 3] == 128;
  // The clear middle is 576 by 462 pixels, which leaves 148,608 in the band. The count catches
  // gaps and overlaps that the eight samples above miss.
  EXPECT_EQ(banded, w * h - (w - 144) * (h - 114));
  fillLetterboxPixels(nullptr, w, h, 10);  // nothing to fill: no crash
}

TEST_F(FieldEvaluation, TheCompassRoseTurnsAndLeansWithTheCamera) {
  double heading, pitch, roll;
  compassRoseAttitude(0, 0, heading, pitch, roll);  // looking straight down: no tilt
  EXPECT_NEAR(heading, 0, 1e-12);
  EXPECT_NEAR(pitch, 0, 1e-12);
  compassRoseAttitude(90, 90, heading, pitch, roll);  // east, at the horizon
  EXPECT_NEAR(heading, 0, 1e-9);
  // The lean is 90 * 0.6666, slightly less than 60, hence 59.994.
  EXPECT_NEAR(pitch, 59.994, 1e-9);
  // The camera's heading comes out as the roll of the rose, while the rose's own heading stays 0.
  EXPECT_NEAR(roll, 90, 1e-12);
}

TEST_F(FieldEvaluation, TheNavigationGlobeTurnsWithTheViewPosition) {
  double pitch, heading;
  // The longitude turns the pitch and the latitude the heading, both with the sign reversed.
  navigationGlobeAngles(30, 45, pitch, heading);
  EXPECT_DOUBLE_EQ(pitch, -30);
  EXPECT_DOUBLE_EQ(heading, -45);
  projectSettings.flatMapMode = 1;
  // Without Mercator the latitude is linear in y, so the middle of the map is exactly 45.
  projectSettings.ownMapMercator = 0;
  projectSettings.ownMapWest = 10;
  projectSettings.ownMapEast = 20;
  projectSettings.ownMapNorth = 50;
  projectSettings.ownMapSouth = 40;
  projectSettings.flatMapMaxY = 800;
  // x 0.5 is halfway from 10 to 20 and y 400 of 800 is halfway from 40 to 50, so the position is
  // 15 and 45 degrees before the signs are reversed.
  navigationGlobeAngles(0.5, 400, pitch, heading);
  EXPECT_NEAR(pitch, -15, 1e-12);
  EXPECT_NEAR(heading, -45, 1e-12);
  projectSettings.flatMapMode = 0;
}

TEST_F(FieldEvaluation, OverlaysAreDividedByThePixelAspectOnlyInOutputFromTheCamera) {
  previewWidth = 720;
  previewHeight = 576;
  projectSettings.pixelAspectKind = 1;
  double x, y;
  // Positions are percentages of the preview, with y counted from the opposite edge: 576 * (1 -
  // 0.25) = 432.
  overlayScreenPosition(50, 25, x, y);
  EXPECT_DOUBLE_EQ(x, 360);
  EXPECT_DOUBLE_EQ(y, 432);
  outputRenderActive = renderFromCameraTrack = 1;
  overlayScreenPosition(50, 25, x, y);
  EXPECT_DOUBLE_EQ(x, 360);
  // The division touches y alone and gives about 405; x stays at 360.
  EXPECT_NEAR(y, 432 / 1.0666667, 1e-4);
  outputRenderActive = renderFromCameraTrack = 0;
}

TEST_F(FieldEvaluation, AnOpenedProjectShowsItsSavedViewOutsideTheCameraTab) {
  WindowlessGlobe globe;
  // A view far from the saved one, so that keeping it would fail each check below.
  setViewpoint(-30, 100, 20000, 0, 90, 0, false);
  projectSettings.mainTab = 0;
  projectSettings.savedViewLatitude = 47;
  projectSettings.savedViewLongitude = 11;
  projectSettings.savedViewDistance = 100;  // raised to 500
  showOpenedProject();
  double lat, lon, dist, h, p, r;
  getViewpoint(lat, lon, dist, h, p, r);
  EXPECT_NEAR(lat, 47, 1e-9);
  EXPECT_NEAR(lon, 11, 1e-9);
  EXPECT_NEAR(dist, 500, 1e-6);
}

TEST_F(FieldEvaluation, PresetsWriteTheOverlayFields) {
  projectSettings.easyAssistCompassPreset = 7;
  applyCompassRosePreset();
  EXPECT_EQ(projectSettings.compassRoseMode, 2);
  EXPECT_EQ(projectSettings.compassPositionX, 85);
  EXPECT_EQ(projectSettings.compassPositionY, 23);
  projectSettings.easyAssistGlobePreset = 2;
  applyNavigationGlobePreset();
  EXPECT_EQ(projectSettings.navigationGlobeMode, 1);
  EXPECT_EQ(projectSettings.guidePositionX, 15);
  EXPECT_EQ(projectSettings.guidePositionY, 23);
  projectSettings.easyAssistGlobePreset = 5;  // outside the table: nothing written
  applyNavigationGlobePreset();
  EXPECT_EQ(projectSettings.guidePositionY, 23);
  projectSettings.easyAssistGlobePreset = 0;
  applyNavigationGlobePreset();
  // Preset 0 is a valid choice that switches the globe off, unlike 5, which leaves the fields of
  // preset 2 in place.
  EXPECT_EQ(projectSettings.navigationGlobeMode, 0);
}

}  // namespace
