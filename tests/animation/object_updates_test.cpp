// Objects per field: line points and lifts, the horizon, screen-fixed placement, altitudes,
// offsets along great circles, time windows, and which head object is active.
#include <cmath>
#include <memory>

#include "app/wiring/layer_wiring.h"
#include "animation_fixture.h"
#include "globe/distance_mapping.h"
#include "scene/itinerary.h"
#include "scene/scene_object.h"

namespace {

// A scene object with a root node, so that its visibility bits exist.
std::unique_ptr<TLV::Object> makeObject() {
  auto o = std::make_unique<TLV::Object>(nullptr);
  o->root = new osg::Group;
  o->root->setNodeMask(0);
  return o;
}

class ObjectUpdates : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    resetFieldHooks();
    outputRenderActive = 0;
    renderFromCameraTrack = 0;
    for (auto& it : TLV::itineraries) it = nullptr;
  }
  void TearDown() override {
    for (auto& row : headObjects)
      for (auto& o : row) o = nullptr;
    for (auto& row : stopoverTexts)
      for (auto& o : row) o = nullptr;
    for (auto& o : freeObjectNodes) o = nullptr;
    for (auto& o : freeTextNodes) o = nullptr;
    outputRenderActive = 0;
    AnimationTest::TearDown();
  }
};

TEST_F(ObjectUpdates, LinePointsFollowTheStepLength) {
  EXPECT_EQ(linePointsForStep(100.0), 3);
  EXPECT_EQ(linePointsForStep(50.0), 1);   // one and a bit spacings: one point
  EXPECT_EQ(linePointsForStep(20.0), 1);
  EXPECT_EQ(linePointsForStep(0.0), 1);
  EXPECT_EQ(linePointsForStep(NAN), 1);
  EXPECT_NEAR(routeLineLift(3, 0, 100, 10000.0), 16.72, 1e-9);
  EXPECT_NEAR(routeLineLift(0, 50, 100, 300.0), 20.0 * 200.0 / 62500.0, 1e-12);
  EXPECT_NEAR(fadeOffAlpha(20, 1000.0, 255.0), 0.5, 1e-12);
  EXPECT_LE(fadeOffAlpha(20, 2000.0, 255.0), 0.0);
}

TEST_F(ObjectUpdates, RouteSamplesAndLinePointsCrossTheDateLineTheShortWay) {
  addPoint(0, 0, 179.9);
  addPoint(0, 0, 180.1, 1, 1, 100);
  timeSlot(0);
  projectSettings.currentSlot = 0;
  projectSettings.lineProgressionFlags = 1;
  sampleRouteUnits();
  buildLinePoints();
  const auto& points = routeLinePoints(0);
  ASSERT_FALSE(points.empty());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double wrapped = std::fmod(points[i].longitude + 720.0, 360.0);
    ASSERT_GT(wrapped, 179.89) << i;
    ASSERT_LT(wrapped, 180.11) << i;
  }
  EXPECT_EQ(routeSamplesBuilt[0], 1);
  EXPECT_EQ(routeSamples(0).size(), 20002u);
  // Heading of an eastward step: 180 minus the compass bearing 90.
  EXPECT_NEAR(routeHeadings(0)[100], 90.0, 1e-6);
  resetRouteSamplesBuilt();
}

// Without a globe the camera stands straight above the view's focal point (the project's saved
// editor view then): 1,000 m up, the horizon lies near 113 km.
TEST_F(ObjectUpdates, TheHorizonOfACameraOneKilometreUpLiesNear113Kilometres) {
  projectSettings.savedViewLatitude = 45;
  projectSettings.savedViewLongitude = 7;
  projectSettings.savedViewDistance = rangeToInternalDistance(1000.0);
  constexpr double metresPerDegree = 6378137.0 * 3.14159265358979323846 / 180.0;
  TLV::Object near(nullptr), far(nullptr), belowCamera(nullptr);
  near.setLatitude(45.0 + 100000.0 / metresPerDegree);
  near.setLongitude(7);
  far.setLatitude(45.0 + 130000.0 / metresPerDegree);
  far.setLongitude(7);
  belowCamera.setLatitude(45);
  belowCamera.setLongitude(7);
  EXPECT_TRUE(objectWithinHorizon(&near));
  EXPECT_FALSE(objectWithinHorizon(&far));
  EXPECT_TRUE(objectWithinHorizon(&belowCamera));
  EXPECT_FALSE(objectWithinHorizon(nullptr));
  double distance = 0, cosine = 0;
  distanceToCamera(45, 7, 0, distance, cosine);
  EXPECT_NEAR(distance, 1000.0, 1e-3);
  EXPECT_NEAR(cosine, 1.0, 1e-12);
}

TEST_F(ObjectUpdates, OffsetsFollowGreatCircles) {
  double lat, lon;
  greatCircleDestination(0, 0, 1000, 90, lat, lon);
  EXPECT_NEAR(lat, 0, 1e-12);
  EXPECT_NEAR(lon * 3.14159265358979323846 / 180.0 * 6378137.0, 1000.0, 1e-6);
  greatCircleDestination(89.999, 0, 5000, 0, lat, lon);  // across the pole: finite
  EXPECT_TRUE(std::isfinite(lat) && std::isfinite(lon));
  EXPECT_NEAR(moveAroundBearing(100, 0), 0, 1e-12);
  EXPECT_NEAR(moveAroundBearing(100, 1000), double((2000u) % 7200u) / 20.0, 1e-12);
  EXPECT_TRUE(std::isfinite(moveAroundBearing(-100, 1000)));
  EXPECT_NE(moveAroundBearing(-100, 1000), moveAroundBearing(100, 1000));
  EXPECT_NEAR(bounceValue(-90, 400), -1.0, 1e-12);
  EXPECT_NEAR(scalePulse(true, 90, 50, 0, 400), 1.5, 1e-12);
  EXPECT_NEAR(scalePulse(true, -90, 50, 0, 400), 0.75, 1e-12);
  EXPECT_EQ(scalePulse(false, 90, 50, 0, 400), 1.0);
}

TEST_F(ObjectUpdates, TimeWindowsFadeInHoldAndFadeOut) {
  double level = -1;
  const double u = 50.0;  // half 2,500, fades 2,500 units
  // Fade-in kind 1 of 25 frames, stop 50 frames, no fade-out, at K = 10,000.
  EXPECT_EQ(timeWindow(10000, 4000, u, 1, 25, 50, 0, 0, false, level), 0);
  EXPECT_EQ(timeWindow(10000, 6250, u, 1, 25, 50, 0, 0, false, level), 2);
  EXPECT_NEAR(level, 127.5, 1e-9);
  EXPECT_EQ(timeWindow(10000, 8000, u, 1, 25, 50, 0, 0, false, level), 1);
  EXPECT_EQ(timeWindow(10000, 20000, u, 1, 25, 50, 0, 0, false, level), 1);
  // No fade-in, fade-out kind 2 (zoom) of 25 frames.
  EXPECT_EQ(timeWindow(10000, 12000, u, 0, 0, 50, 2, 25, false, level), 1);
  EXPECT_EQ(timeWindow(10000, 13750, u, 0, 0, 50, 2, 25, false, level), 3);
  EXPECT_NEAR(level, 0.5, 1e-12);
  EXPECT_EQ(timeWindow(10000, 16000, u, 0, 0, 50, 2, 25, false, level), 0);
  // Before the stop an object without fade-in is hidden, a text shown.
  EXPECT_EQ(timeWindow(10000, 1000, u, 0, 0, 50, 2, 25, false, level), 0);
  EXPECT_EQ(timeWindow(10000, 1000, u, 0, 0, 50, 2, 25, true, level), 1);
  // A window that would start before 0 is cut there and its fade-in shortened.
  EXPECT_EQ(timeWindow(3000, 250, u, 1, 25, 50, 0, 0, false, level), 2);
  EXPECT_NEAR(level, 127.5, 1e-9);
  // An empty fade-in span shows the record at full level.
  EXPECT_EQ(timeWindow(10000, 10000, u, 1, 0, 0, 0, 0, false, level), 2);
  EXPECT_NEAR(level, 255.0, 1e-12);
}

TEST_F(ObjectUpdates, TheActiveHeadObjectRunsFromItsWaypointToTheNextOff) {
  for (int i = 0; i < 11; ++i) addPoint(0, 0, i, 0, i == 10, i == 10 ? 100 : 0);
  timeSlot(0);
  waypoints[0][0]->headObjectKind = 1;
  waypoints[0][5]->headObjectKind = 3;
  waypoints[0][9]->headObjectKind = 4;
  projectSettings.currentSlot = 0;
  outputRenderActive = 1;
  routePhase = phaseMoving;
  phaseWaypointIndex = 0;
  arrivalFadeKind = 0;
  EXPECT_EQ(activeHeadObjectAt(keyTime(0, 7)), 0);
  EXPECT_EQ(activeHeadObjectAt(keyTime(0, 9) + 1), -1);
  arrivalFadeKind = 1;  // an arrival fade keeps it active while it fades out
  EXPECT_EQ(activeHeadObjectAt(keyTime(0, 9) + 1), 0);
  arrivalFadeKind = 0;
  // A head object starting at a stopover waits for the middle of its stop.
  waypoints[0][3]->headObjectKind = 2;
  phaseWaypointIndex = 3;
  routePhase = phaseStop;
  stopPastHalf = 0;
  EXPECT_EQ(activeHeadObjectAt(keyTime(0, 3)), 0);
  stopPastHalf = 1;
  EXPECT_EQ(activeHeadObjectAt(keyTime(0, 3)), 3);
  // The editor walks every waypoint: the last "Off" wins.
  outputRenderActive = 0;
  EXPECT_EQ(activeHeadObjectAt(0), -1);
  waypoints[0][10]->headObjectKind = 1;
  EXPECT_EQ(activeHeadObjectAt(0), 10);
}

TEST_F(ObjectUpdates, AHeadObjectSitsOffsetFromItsRoutePoint) {
  addPoint(0, 0, 0, 1, 0, 0);
  addPoint(0, 0, 1, 1, 1, 100);
  timeSlot(0);
  Waypoint* w = waypoints[0][0];
  w->headObjectKind = 2;
  w->headBaseSize = 100;
  for (int i = 0; i < 2; ++i) {
    keyTracks[0].tracks[8].keys[i].value = 100;
    keyTracks[0].tracks[9].keys[i].value = 90;   // bearing east
    keyTracks[0].tracks[10].keys[i].value = 10;  // 10 x 100 m
  }
  auto head = makeObject();
  headObjects[0][0] = head.get();
  projectSettings.currentSlot = 0;
  projectSettings.currentPoint[0] = 0;
  projectSettings.displayToggles[2] = 1;
  routeTimes[0] = 0;
  updateHeadObject();
  EXPECT_EQ(activeHeadObjectIndex, 0);
  EXPECT_NEAR(head->getLatitude(), 0.0, 1e-9);
  EXPECT_NEAR(head->getLongitude() * 3.14159265358979323846 / 180.0 * 6378137.0, 1000.0, 1e-3);
  EXPECT_TRUE(std::isfinite(head->getScale()));
  EXPECT_EQ(routeTimes[0], 0);  // put back
  // Hidden while the display switch is off, in the editor.
  projectSettings.displayToggles[2] = 0;
  updateHeadObject();
  EXPECT_FALSE(head->isVisible());
}

TEST_F(ObjectUpdates, FreeObjectsStandAtTheirAltitudeAndOnTheScreen) {
  projectSettings.freeObjectCount = 2;
  projectSettings.displayToggles[1] = 1;
  projectSettings.altitudeCurve = 0;
  FreeObject& globe = freeObjects[0];
  globe.kind = 1;
  globe.size = 100;
  globe.altitude = 50;
  globe.linkedPointId = -1;
  globe.baseSize = 0;  // a picture without a base size still gets a finite scale
  FreeObject& screen = freeObjects[1];
  screen.kind = 1;
  screen.size = 100;
  screen.screenFixed = 1;
  screen.longitude = 50;
  screen.latitude = 100;
  screen.linkedPointId = -1;
  screen.baseSize = 100;
  auto a = makeObject();
  auto b = makeObject();
  freeObjectNodes[0] = a.get();
  freeObjectNodes[1] = b.get();
  previewWidth = 720;
  previewHeight = 576;
  projectSettings.currentSlot = 0;
  updateFreeObjectsAndTexts();
  EXPECT_DOUBLE_EQ(a->getAltitude(), 5000.0);
  EXPECT_TRUE(std::isfinite(a->getScale()));
  EXPECT_DOUBLE_EQ(b->getLatitude(), 0.0);
  EXPECT_DOUBLE_EQ(b->getLongitude(), 360.0);
  EXPECT_DOUBLE_EQ(b->getAltitude(), -2000.0);
  EXPECT_TRUE(b->isVisible());
  projectSettings.flatMapMode = 1;
  updateFreeObjectsAndTexts();
  EXPECT_DOUBLE_EQ(a->getAltitude(), 50.0);
  projectSettings.flatMapMode = 0;
  // A globe object of size 500 at 3D size 100 sinks by its own height at sink 1.
  globe.size = 500;
  globe.fadeInKind = 3;
  globe.fadeInTime = 25;
  globe.altitude = 0;
  globe.linkedPointId = 77;
  addPoint(0, 0, 0, 1, 0, 0);
  addPoint(0, 0, 1, 1, 1, 100)->pointId = 77;
  timeSlot(0);
  TLV::Itinerary route(nullptr);
  TLV::itineraries[0] = &route;
  projectSettings.global3DObjectSize = 100;
  projectSettings.mainTab = 3;
  outputRenderActive = 1;
  unitsPerField = 100;
  routeTimes[0] = 15000;
  updateFreeObjectsAndTexts();  // fade-in start: level 0, sink 1
  EXPECT_NEAR(a->getAltitude(), -5000000.0, 1e-6);
  // Linked to a waypoint that no shown route holds: not touched in output rendering.
  globe.linkedPointId = 78;
  a->setAltitude(123.0);
  updateFreeObjectsAndTexts();
  EXPECT_EQ(a->getAltitude(), 123.0);
  TLV::itineraries[0] = nullptr;
}

TEST_F(ObjectUpdates, RenderingInSimpleModeLeavesTheTextBounceHeightAlone) {
  addPoint(0, 0, 0, 1, 0, 0);
  addPoint(0, 0, 1, 1, 1, 100);
  timeSlot(0);
  Waypoint* w = waypoints[0][0];
  w->stopoverTextOn = 1;
  w->effects[waypointEffectIndex(2274)] = 1;  // bounce on
  w->effects[waypointEffectIndex(2276)] = 30;
  w->effects[waypointEffectIndex(2278)] = 7;
  auto text = makeObject();
  stopoverTexts[0][0] = text.get();
  projectSettings.easyAssistMode = 1;
  projectSettings.displayToggles[3] = 1;
  projectSettings.currentSlot = 0;
  updateStopoverObjectsAndTexts();
  EXPECT_EQ(w->effects[waypointEffectIndex(2278)], 7);
  EXPECT_TRUE(std::isfinite(text->getAltitude()));
}

}  // namespace

namespace {

float lastProgress = -1;
int progressCalls = 0;
int32_t logProgress(float p) {
  if (progressCalls++ == 0) lastProgress = p;
  return 0;
}

TEST_F(ObjectUpdates, TheCountingPassCountsEveryRecordThatAsksForAnObject) {
  for (int i = 0; i < 4; ++i) addPoint(1, 0, i);
  waypoints[1][0]->headObjectKind = 1;
  waypoints[1][1]->headObjectKind = 2;
  waypoints[1][2]->headObjectKind = 1;
  waypoints[1][3]->headObjectKind = 3;  // keeps the previous object: asks for none
  waypoints[1][0]->stopoverTextOn = 1;
  waypoints[1][2]->stopoverTextOn = 1;
  projectSettings.freeObjectCount = 5;
  for (int j = 0; j < 5; ++j) freeObjects[j].kind = static_cast<uint8_t>(j < 4 ? j % 2 : 7);
  projectSettings.freeTextCount = 5;
  headObjects[1][3] = reinterpret_cast<TLV::Object*>(0x10);
  EXPECT_EQ(createAllSceneObjects(0, 0, 0), 14);
  EXPECT_EQ(headObjects[1][3], nullptr);  // both passes null the entries that ask for nothing
  // The creating pass reports 20 + 80 x 0 / 14 % before the first object. Without a loader,
  // models stay null; texts become screen-fixed text objects without a globe. The scene
  // objects' services release what it made when the scene is cleared.
  registerAnimationHooks();
  TLV::registerSceneHooks();
  modelHooks.updateProgress = logProgress;
  progressCalls = 0;
  EXPECT_EQ(createAllSceneObjects(0, 1, 14), 0);
  EXPECT_EQ(progressCalls, 14);
  EXPECT_FLOAT_EQ(lastProgress, 20.0f);
  EXPECT_EQ(headObjects[1][0], nullptr);
  EXPECT_NE(headObjects[1][1], nullptr) << "the picture head object";
  clearProjectScene();
  EXPECT_EQ(headObjects[1][1], nullptr);
  resetModelHooks();
}

}  // namespace
