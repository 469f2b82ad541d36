/*
 * Checks how key tracks turn a time into a value, from a single segment up to preset curves, route
 * and camera tracks, time of day and head-object tracks. The segment tests pass their keys in
 * directly; the others fill the shared tables, set routeTimes for the slot and call the evaluator,
 * which reads both. Route tests need timeSlot before they evaluate, while the camera tests write
 * key times by hand.
 */
#include <cmath>

#include "animation_fixture.h"

using KeyTracks = AnimationTest;

namespace {
TrackKey key(double time, double value, int32_t kind) { return TrackKey{time, value, kind, {}}; }
}  // namespace

TEST_F(KeyTracks, SegmentKindsBlendAsTheEndKeySays) {
  // The start key stays smooth throughout, so the differing results come from the end key's kind
  // alone.
  const TrackKey s = key(0, 0, keySmooth);
  struct Case {
    int32_t endKind;
    double x;
    double expected;
  } cases[] = {
      {keyLinear, 5, 5.0},    // half way linear
      {keyHold, 9.99, 0.0},   // holds the start value until the key
      {keySkipped, 5, 0.0},   // kind 6 outside the camera evaluators gives 0
      {-1, 5, 0.0},
      {7, 5, 0.0},
  };
  for (const auto& c : cases) {
    const TrackKey e = key(10, 10, c.endKind);
    // The segment's ends on the axis, 0 and 10, are passed beside the keys, apart from the keys'
    // own times.
    EXPECT_NEAR(evaluateSegment(s, 0, e, 10, nullptr, 0, nullptr, 0, c.x), c.expected, 1e-12)
        << c.endKind;
  }
}

TEST_F(KeyTracks, EasedSegmentStartsFlatAndAfterAnEaseRunsLinearly) {
  const TrackKey e = key(10, 10, keyBezierEase);
  const double afterSmooth =
      evaluateSegment(key(0, 0, keySmooth), 0, e, 10, nullptr, 0, nullptr, 0, 5);
  // A flat start leaves the value behind the straight line at half way, where linear would give 5.
  EXPECT_LT(afterSmooth, 5.0);
  EXPECT_GT(afterSmooth, 0.0);
  const double afterEase =
      evaluateSegment(key(0, 0, keyBezierEase), 0, e, 10, nullptr, 0, nullptr, 0, 5);
  EXPECT_NEAR(afterEase, 5.0, 1e-3);
  // Zero slope at the start: a tiny step moves the value far less than linearly.
  const double early =
      evaluateSegment(key(0, 0, keySmooth), 0, e, 10, nullptr, 0, nullptr, 0, 0.01);
  EXPECT_LT(early, 0.01);
}

TEST_F(KeyTracks, PresetPitchCurveGivesTheWorkedCatmullRomValue) {
  fillCameraPresetCurves();
  PresetCurve& c = cameraPresetCurves[1][1];
  c.count = 3;
  c.keys[0] = key(0, 0, keySmooth);
  c.keys[1] = key(10000, 10, keySmooth);
  c.keys[2] = key(20000, 0, keySmooth);
  // A cubic Hermite segment gives this with slope 10 at the first key (one-sided) and (0 - 0) / 2
  // = 0 at the middle one: 0.5 x 10 + 0.125 x 10 = 6.25.
  EXPECT_NEAR(evaluatePresetCurve(1, 1, 5000, 0), 6.25, 1e-12);
}

TEST_F(KeyTracks, PresetDistanceKeysOfZeroStandForTheDefault) {
  fillCameraPresetCurves();
  PresetCurve& c = cameraPresetCurves[0][0];
  c.count = 2;
  c.keys[0] = key(0, 0, keyLinear);
  c.keys[1] = key(20000, 0, keyLinear);
  // The last argument is the default. The comparison is exact and includes a time between the
  // keys, so a zero must be replaced there too and not only at the key times.
  for (double t : {0.0, 7000.0, 20000.0}) EXPECT_EQ(evaluatePresetCurve(0, 0, t, 1234.5), 1234.5);
  // An empty curve gives the default, a one-key curve its value.
  EXPECT_EQ(evaluatePresetCurve(2, 2, 100, 7.0), 7.0);
  EXPECT_EQ(evaluatePresetCurve(2, 1, 100, 7.0), 45.0);
  // Preset 6: zoom from the farthest range down to the default and back.
  EXPECT_EQ(evaluatePresetCurve(6, 0, 0, 1000.0), 21576525.0);
  // The caller's default must come back exactly at half time, so the farthest range has no share
  // left in it.
  EXPECT_EQ(evaluatePresetCurve(6, 0, 10000, 1000.0), 1000.0);
}

TEST_F(KeyTracks, RouteTrackIsEvaluatedOnThePathAxis) {
  addPoint(0, 0, 0);
  addPoint(0, 0, 10, 1, 1, 100);
  timeSlot(0);
  keyTracks[0].tracks[5].keys[0].value = 0;
  keyTracks[0].tracks[5].keys[1].value = 10;
  routeTimes[0] = 10000;
  EXPECT_NEAR(evaluateRouteTrack(5), 5.0, 1e-9);
  routeTimes[0] = 20000;
  // At the end of the path the last key's value is expected exactly, with no rounding from a
  // blend.
  EXPECT_EQ(evaluateRouteTrack(5), 10.0);
}

TEST_F(KeyTracks, CameraTrackSkipsKeysOfKindSix) {
  for (int i = 0; i < 3; ++i) addPoint(cameraTrackSlot, 0, i * 10);
  for (int i = 0; i < 3; ++i) {
    keyTracks[cameraTrackSlot].tracks[0].keys[i].time = i * 10000.0;
    // Both the key times and the path positions are set here, since this test does not call
    // timeSlot.
    cameraPointPathPositions[i] = i * 10000.0;
  }
  KeyTrack& t = keyTracks[cameraTrackSlot].tracks[5];
  t.keys[0] = key(0, 0, keyLinear);
  t.keys[1] = key(10000, 999, keySkipped);
  t.keys[2] = key(20000, 20, keyLinear);
  routeTimes[cameraTrackSlot] = 5000;
  // From 0 at 0 to 20 at 20000, a quarter of the way gives 5; blending towards the middle key
  // would give 499.5.
  EXPECT_NEAR(evaluateCameraTrack(5), 5.0, 1e-9);  // the skipped key plays no part
  EXPECT_EQ(cameraKeyIndexAt(-1), -1);
  // A time equal to a key's time belongs to that key, and a time before the first key gives -1.
  EXPECT_EQ(cameraKeyIndexAt(10000), 1);
}

TEST_F(KeyTracks, RouteCentreAndExtentOfTheFirstRoute) {
  addPoint(0, -30, 10);
  addPoint(0, -40, 20);
  projectSettings.currentSlot = 3;  // whatever the current slot is
  double lon, lat, dLon, dLat;
  routeCentre(lon, lat);
  routeExtent(dLon, dLat);
  // The second point lies south of the first, so the extent has to be a size without sign: 10, not
  // -10.
  EXPECT_EQ(lat, -35.0);
  EXPECT_EQ(lon, 15.0);
  EXPECT_EQ(dLon, 10.0);
  EXPECT_EQ(dLat, 10.0);
}

TEST_F(KeyTracks, TimeOfDayInterpolatesBetweenPointsThatCarryOne) {
  Waypoint* a = addPoint(cameraTrackSlot, 0, 0);
  addPoint(cameraTrackSlot, 0, 1);
  Waypoint* c = addPoint(cameraTrackSlot, 0, 2);
  a->timeOfDaySet = 1;
  a->sunYear = 2013;
  a->sunMinute = 600;
  c->timeOfDaySet = 1;
  c->sunYear = 2013;
  c->sunMinute = 700;
  for (int i = 0; i < 3; ++i) keyTracks[cameraTrackSlot].tracks[0].keys[i].time = i * 10000.0;
  routeTimes[cameraTrackSlot] = 15000;
  // Times count in minutes, with every year taken as 365 days of 1440 minutes.
  const double base = 2013.0 * 365 * 1440;
  // Point 1 carries no time, so its neighbours 0 and 2 are used: 600 + 100 x 15000 / 20000 = 675.
  EXPECT_NEAR(cameraTimeOfDayAt(1), base + 675, 1e-6);
  // Point 2 carries its own time, which is returned although the route time has not reached it.
  EXPECT_NEAR(cameraTimeOfDayAt(2), base + 700, 1e-6);
}

TEST_F(KeyTracks, HeadObjectValuesHoldUntilTheNextObjectStarts) {
  // Points: 0 starts an object (kind 1), 1 changes its values (kind 3), 2 starts another (kind 2).
  const int kinds[4] = {1, 3, 2, 0};
  for (int i = 0; i < 4; ++i) {
    Waypoint* w = addPoint(0, 0, i * 10, 1, i == 3 ? 1 : 0, i == 3 ? 300 : 0);
    w->headObjectKind = static_cast<int16_t>(kinds[i]);
  }
  timeSlot(0);
  KeyTrack& t = keyTracks[0].tracks[9];
  t.keys[0].value = 0;
  t.keys[1].value = 30;
  t.keys[2].value = 100;
  t.keys[3].value = 100;
  routeTimes[0] = (keyTime(0, 0) + keyTime(0, 1)) / 2;
  EXPECT_NEAR(evaluateHeadObjectTrack(9, 0), 15.0, 1e-6);  // linear keys: half way
  routeTimes[0] = (keyTime(0, 1) + keyTime(0, 2)) / 2;
  // A blend towards the next object's key would give (30 + 100) / 2 = 65.
  EXPECT_EQ(evaluateHeadObjectTrack(9, 0), 30.0);  // the next object starts first: hold
}
