/*
 * Builds short routes in slot 0, runs generateCameraTrack and checks the camera points and keys it
 * writes into cameraTrackSlot. The input is global state: projectSettings, the waypoints and key
 * tracks of slot 0 and, for the Simple mode test, the live camera values, so a test must set all
 * of it before the call. Results are read back through cameraKey and waypoints[cameraTrackSlot].
 * Distances in the track are internal distances, so expected ranges go through distanceOfRange
 * first. The longitude arc helper is tested directly, on plain key arrays without a project.
 */
#include <cmath>
#include <vector>

#include "animation_fixture.h"
#include "globe/distance_mapping.h"
#include "globe/viewpoint.h"

using CameraTrack = AnimationTest;

namespace {
// In the camera slot, track 2 holds the longitude, 3 the latitude, 4 the internal distance and 5
// the pitch.
const TrackKey& cameraKey(int track, int i) { return keyTracks[cameraTrackSlot].tracks[track].keys[i]; }

// A range below 500, even a negative one from a strong zoom correction, becomes the distance 500
// without going through the mapping.
double distanceOfRange(double r) { return r < 500 ? 500 : rangeToInternalDistance(r); }
}  // namespace

TEST_F(CameraTrack, EveryGeneratingModeLeavesAnEmptyTrackForAnEmptyRoute) {
  for (int mode : {cameraAutomatic, cameraSimple, cameraDrones, cameraExtended, cameraStatic}) {
    projectSettings.cameraMode = static_cast<uint8_t>(mode);
    // Static mode generates nothing while easyAssistMode is 0, so without the 1 its empty track
    // would prove nothing about the empty route.
    projectSettings.easyAssistMode = mode == cameraStatic ? 1 : 0;
    generateCameraTrack();
    for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(keyTracks[cameraTrackSlot].tracks[t].count, 0);
    EXPECT_EQ(projectSettings.currentPoint[cameraTrackSlot], 0);
  }
}

// The 300 frames of the stage are shared out by key time: 5000 of 20000 gives the first section 75
// frames, and the other 15000 give 225.
TEST_F(CameraTrack, StopoversInsideAStageStartSectionsOfTheirOwn) {
  addPoint(0, 0, 0);
  addPoint(0, 0, 10);
  addPoint(0, 0, 20, 1, 1, 300);
  keyTracks[0].tracks[0].keys[0].time = 0;
  keyTracks[0].tracks[0].keys[1].time = 5000;
  keyTracks[0].tracks[0].keys[2].time = 20000;
  projectSettings.cameraMode = cameraAutomatic;
  generateCameraTrack();
  ASSERT_EQ(cameraPointCount(), 3);
  EXPECT_EQ(waypoints[cameraTrackSlot][0]->stageFrames, 0);
  EXPECT_EQ(waypoints[cameraTrackSlot][1]->stageFrames, 75);
  EXPECT_EQ(waypoints[cameraTrackSlot][2]->stageFrames, 225);
}

TEST_F(CameraTrack, ZoomPresetStartsFarAndUsesTheFittedDistanceInTheMiddle) {
  addPoint(0, 0, 0);
  addPoint(0, 0, 10);
  addPoint(0, 0, 20, 1, 1, 300);
  timeSlot(0);
  // Set after timeSlot, which writes the key times itself. 10000 puts the middle point halfway in
  // time.
  keyTracks[0].tracks[0].keys[1].time = 10000;
  projectSettings.cameraMode = cameraAutomatic;
  projectSettings.cameraPreset = 6;
  projectSettings.zoomCorrection = 1000;
  generateCameraTrack();
  ASSERT_EQ(cameraPointCount(), 3);
  // This is the fitted-distance formula below at a width of 180 degrees: 21576025 + 500.
  EXPECT_NEAR(cameraKey(4, 0).value, distanceOfRange(21576525), 1e-6);
  EXPECT_EQ(cameraKey(4, 0).kind, keyLinear);
  EXPECT_EQ(cameraKey(5, 0).value, 0.0);
  // The route is 20 degrees wide, so the fitted range is 19.5 * 21576025 / 180 + 500, about
  // 2,337,903.
  const double fitted = distanceOfRange((20 - 0.5) * 21576025.0 / 180.0 + 500.0);
  EXPECT_NEAR(cameraKey(4, 1).value, fitted, 1e-6);
  // The smooth pitch curve overshoots between its two 60-degree keys:
  // 60 + 45 * (1/8) - (-45) * (1/8) with Catmull-Rom tangents of 45 and -45.
  EXPECT_NEAR(cameraKey(5, 1).value, 71.25, 1e-9);
}

TEST_F(CameraTrack, ZoomCorrectionWidensOrNarrowsTheView) {
  addPoint(0, 0, 0);
  addPoint(0, 0, 10, 1, 1, 100);
  projectSettings.cameraMode = cameraAutomatic;
  projectSettings.cameraPreset = 0;
  // A correction of 1000 is neutral. Going down to 0 adds 180 degrees to the fitted width of 9.5,
  // and going up to 2000 takes 180 away, which makes the range negative and brings in the lower
  // limit.
  struct Case {
    int16_t zoom;
    double expectedRange;
  } cases[] = {
      {1000, 9.5 * 21576025.0 / 180.0 + 500.0},
      {0, (9.5 + 180) * 21576025.0 / 180.0 + 500.0},
      {2000, (9.5 - 180) * 21576025.0 / 180.0 + 500.0},  // below 500: distance 500
  };
  for (const auto& c : cases) {
    projectSettings.zoomCorrection = c.zoom;
    generateCameraTrack();
    ASSERT_EQ(cameraPointCount(), 2);
    EXPECT_NEAR(cameraKey(4, 0).value, distanceOfRange(c.expectedRange), 1e-6) << c.zoom;
    EXPECT_EQ(cameraKey(4, 0).value, cameraKey(4, 1).value);
  }
}

TEST_F(CameraTrack, PausesFoldIntoTheStop) {
  addPoint(0, 0, 0);
  Waypoint* w = addPoint(0, 0, 5);
  w->departurePause = 25;
  w->departureEffect = 1;
  w->stopFrames = 10;
  addPoint(0, 0, 10, 1, 1, 100);
  projectSettings.cameraMode = cameraSimple;
  // Simple mode copies the live distance and pitch into the keys of the points, so both must be
  // set before generating.
  cameraDistance = 4321;
  cameraPitch = 33;
  generateCameraTrack();
  ASSERT_EQ(cameraPointCount(), 3);
  const Waypoint* c = waypoints[cameraTrackSlot][1];
  // The stop of 10 frames takes in the departure pause of 25. The pause and its effect are
  // cleared, otherwise those 25 frames would count twice.
  EXPECT_EQ(c->stopFrames, 35);
  EXPECT_EQ(c->departurePause, 0);
  EXPECT_EQ(c->departureEffect, 0);
  EXPECT_EQ(cameraKey(4, 1).value, 4321);
  EXPECT_EQ(cameraKey(5, 2).value, 33);
}

TEST_F(CameraTrack, StaticCameraOnAFlatMapIsCutAtItsLargestDistanceAndNeedsRoviZidizo) {
  addPoint(0, -60, -170);
  addPoint(0, 60, 170, 1, 1, 100);
  projectSettings.cameraMode = cameraStatic;
  projectSettings.easyAssistMode = 0;
  projectSettings.flatMapMode = 1;
  generateCameraTrack();
  EXPECT_EQ(cameraPointCount(), 0);  // Expert mode: nothing generated
  projectSettings.easyAssistMode = 1;
  projectSettings.frameWidth = 720;
  projectSettings.frameHeight = 576;
  generateCameraTrack();
  ASSERT_EQ(cameraPointCount(), 1);
  EXPECT_EQ(cameraKey(4, 0).value, 355716.0);
  // The globe's shortest arc between -170 and 170 would be centred on the date line instead.
  EXPECT_EQ(cameraKey(2, 0).value, 0.0);  // the flat map's plain middle of its x range
  EXPECT_EQ(cameraKey(3, 0).value, 0.0);
  EXPECT_EQ(projectSettings.singleSunTime, 1);
  projectSettings.flatMapMode = 0;
}

// On the globe the Static camera frames the route from the middle of the shortest arc of its
// longitudes, at a range that shows it: neither a few hundred metres above a continent nor on
// the far side of the Earth for a route across the date line.
TEST_F(CameraTrack, StaticCameraOnTheGlobeFramesTheRouteAcrossTheDateLine) {
  struct Case {
    const char* name;
    double lat0, lon0, lat1, lon1;
    // The middle of the arc, wrapped: (139.69 + 237.58) / 2 = 188.635, which is -171.365. The
    // latitude is the plain mean of the two ends.
    double centreLon, centreLat;
    double minRange, maxRange;
  };
  const Case cases[] = {
      // Tokyo to San Francisco: 97.7 degrees of longitude over the Pacific, centre -171.4.
      {"Tokyo-San Francisco", 35.68, 139.69, 37.77, -122.42, -171.365, 36.725, 3.0e6, 2.2e7},
      // The same route with the second longitude unwrapped past 180 (as the route editor
      // stores a continuous line).
      {"unwrapped", 35.68, 139.69, 37.77, 237.58, -171.365, 36.725, 3.0e6, 2.2e7},
      // A continental route: Lisbon to Berlin, 22.5 degrees wide.
      {"Lisbon-Berlin", 38.72, -9.14, 52.52, 13.40, 2.13, 45.62, 1.0e6, 1.2e7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // addPoint appends, so without this the second case would frame the points of the first as
    // well.
    clearProject();
    addPoint(0, c.lat0, c.lon0);
    addPoint(0, c.lat1, c.lon1, 1, 1, 100);
    projectSettings.cameraMode = cameraStatic;
    projectSettings.easyAssistMode = 1;
    projectSettings.flatMapMode = 0;
    projectSettings.frameWidth = 1920;
    projectSettings.frameHeight = 1080;
    projectSettings.zoomCorrection = 1000;
    generateCameraTrack();
    ASSERT_EQ(cameraPointCount(), 1);
    EXPECT_NEAR(cameraKey(2, 0).value, c.centreLon, 0.01);
    EXPECT_NEAR(cameraKey(3, 0).value, c.centreLat, 0.01);
    const double range = internalDistanceToRange(cameraKey(4, 0).value);
    EXPECT_GT(range, c.minRange);
    EXPECT_LT(range, c.maxRange);
    // The largest distance of the flat map must not cut the view on the globe.
    EXPECT_GT(cameraKey(4, 0).value, 355716.0);
  }
}

TEST(ShortestLongitudeArc, TakesTheArcThatLeavesOutTheWidestGap) {
  // Values are wrapped first, so 540 and 200 count as 180 and -160 and give a span of 20 around
  // -170. A centre on the date line comes out as -180, not 180.
  struct Case {
    std::vector<double> lon;
    double centre, span;
  };
  const Case cases[] = {
      {{10.0}, 10.0, 0.0},
      {{-10.0, 30.0}, 10.0, 40.0},
      {{170.0, -170.0}, -180.0, 20.0},
      {{170.0, 190.0}, -180.0, 20.0},
      {{-90.0, 0.0, 90.0}, 0.0, 180.0},
      {{0.0, 120.0, -120.0}, 0.0, 240.0},  // equal gaps: the one across 180 is left out
      {{540.0, 200.0}, -170.0, 20.0},
  };
  for (const Case& c : cases) {
    std::vector<TrackKey> keys(c.lon.size());
    for (size_t i = 0; i < keys.size(); ++i) keys[i].value = c.lon[i];
    // Starting values that no case expects, so a call that writes nothing fails.
    double centre = 999, span = 999;
    shortestLongitudeArc(keys.data(), int32_t(keys.size()), centre, span);
    EXPECT_NEAR(centre, c.centre, 1e-9) << c.lon[0];
    EXPECT_NEAR(span, c.span, 1e-9) << c.lon[0];
  }
  double centre = 5, span = 6;
  // With null keys the outputs keep what the caller put there, even though the count is 3.
  shortestLongitudeArc(nullptr, 3, centre, span);
  EXPECT_EQ(centre, 5);
  EXPECT_EQ(span, 6);
}

TEST_F(CameraTrack, ExtendedModeKeepsTheUsersDistanceForItsRoutePoint) {
  // The ids tie a camera point to its route point across two generations; the index of a point may
  // change between them.
  addPoint(0, 0, 0)->pointId = 11;
  addPoint(0, 0, 10, 1, 1, 100)->pointId = 12;
  timeSlot(0);
  projectSettings.cameraMode = cameraExtended;
  projectSettings.cameraPreset = 0;
  generateCameraTrack();
  ASSERT_EQ(cameraPointCount(), 2);
  keyTracks[cameraTrackSlot].tracks[4].keys[1].value = 98765;  // the user's zoom at point 2

  // Edit the route: a new stopover point between the two.
  Waypoint* moved = addPoint(0, 0, 10, 1, 1, 100);
  // The appended point takes over id 12, so the distance edited at camera index 1 has to turn up
  // at index 2.
  moved->pointId = 12;
  *waypoints[0][1] = *waypoints[0][0];
  waypoints[0][1]->pointId = 13;
  waypoints[0][1]->stageEnd = 0;
  // Keys shift from the top down. Copying 0 to 1 first would lose the keys of the old second
  // point.
  for (int t = 0; t < kTrackCount; ++t) {
    keyTracks[0].tracks[t].keys[2] = keyTracks[0].tracks[t].keys[1];
    keyTracks[0].tracks[t].keys[1] = keyTracks[0].tracks[t].keys[0];
  }
  keyTracks[0].tracks[0].keys[1].value = 5;
  timeSlot(0);
  generateCameraTrack();
  ASSERT_EQ(cameraPointCount(), 3);
  EXPECT_EQ(cameraKey(4, 2).value, 98765);
  EXPECT_EQ(waypoints[cameraTrackSlot][2]->pointId, 12);
}

TEST_F(CameraTrack, ManualTracksAreLeftAlone) {
  addPoint(0, 0, 0);
  addPoint(0, 0, 10, 1, 1, 100);
  // One camera point with 77 frames, where the route would give two points and 100 frames, so any
  // regeneration shows.
  addPoint(cameraTrackSlot, 1, 2, 1, 1, 77);
  projectSettings.cameraMode = cameraManual;
  generateCameraTrack();
  ASSERT_EQ(cameraPointCount(), 1);
  EXPECT_EQ(waypoints[cameraTrackSlot][0]->stageFrames, 77);
}

TEST_F(CameraTrack, TheEditorViewDoesNotMove) {
  WindowlessGlobe globe;
  // The roll of 5 is set but not compared below.
  setViewpoint(47, 11, 300, 10, 80, 5, false);
  addPoint(0, 0, 0);
  addPoint(0, 0, 10, 1, 1, 100);
  generateCameraTrack();
  double lat, lon, d, h, p, r;
  readViewpoint(lat, lon, d, h, p, r);
  EXPECT_NEAR(lat, 47, 1e-9);
  EXPECT_NEAR(lon, 11, 1e-9);
  EXPECT_NEAR(d, 500, 1e-6);  // raised to at least 500
  EXPECT_NEAR(h, 10, 1e-9);
  EXPECT_NEAR(p, 80, 1e-9);
}
