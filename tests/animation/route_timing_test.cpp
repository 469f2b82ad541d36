/*
 * Builds small routes point by point and checks the key times, pauses, eased times and film
 * lengths that follow from them. The points, keys and settings live in shared globals, so order
 * matters: points come first, then timeSlot or hand-set keys lay them on a time axis from 0 to
 * 20,000, and easing comes last. The film length is read from slots that also have a route object,
 * which is why those tests construct one after adding the points.
 */
#include <cmath>

#include "animation_fixture.h"

using RouteTiming = AnimationTest;

TEST_F(RouteTiming, TwoWaypointsOfOneStageSpanTheWholeAxis) {
  addPoint(0, 48.1, 11.5);
  addPoint(0, 52.5, 13.4, 1, 1, 100);
  timeSlot(0);
  EXPECT_EQ(keyTime(0, 0), 0.0);
  EXPECT_EQ(keyTime(0, 1), 20000.0);
  for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(keyTracks[0].tracks[t].keys[1].time, 20000.0);
  EXPECT_EQ(waypointPathPositions[0][0], 0.0);
  EXPECT_EQ(waypointPathPositions[0][1], 20000.0);
}

TEST_F(RouteTiming, CoincidentPointsAreSpreadByTheTinyStep) {
  addPoint(0, 10, 10);
  addPoint(0, 10, 10, 0);
  addPoint(0, 10, 10, 1, 1, 50);
  timeSlot(0);
  // Lengths 0, 1e-7, 2e-7, total 3e-7.
  EXPECT_NEAR(keyTime(0, 1), 10000.0, 1e-6);
  EXPECT_NEAR(waypointPathPositions[0][1], 20000.0 * 1e-7 / 3e-7, 0.01);
  EXPECT_NEAR(waypointPathPositions[0][1], 6666.67, 0.01);
}

TEST_F(RouteTiming, StagesShareTheAxisByTheirFramesAndInsideByPathLength) {
  addPoint(0, 0, 0);
  addPoint(0, 0, 10, 0, 1, 100);  // stage 1 ends here
  addPoint(0, 0, 20, 0);          // supporting point half way along stage 2
  addPoint(0, 0, 30, 1, 1, 300);
  timeSlot(0);
  // Stage 1 has 100 of the 400 frames, so it ends at 20000 * 100 / 400 = 5000; stage 2 gets the
  // other 15000.
  EXPECT_NEAR(keyTime(0, 1), 5000.0, 1e-9);
  EXPECT_NEAR(keyTime(0, 2), 5000.0 + 15000.0 / 2.0, 1e-6);
  EXPECT_EQ(keyTime(0, 3), 20000.0);
}

TEST_F(RouteTiming, PausesCountOnlyWithTheirEffectAndStopsOnlyAtStopovers) {
  addPoint(0, 0, 0);
  Waypoint* w = addPoint(0, 0, 1, 1, 0, 0);
  w->stopFrames = 50;
  w->arrivalPause = 25;
  w->arrivalEffect = 1;
  w->departurePause = 10;
  w->departureEffect = 0;
  Waypoint* supporting = addPoint(0, 0, 2, 0, 0);
  supporting->stopFrames = 99;
  supporting->arrivalPause = 99;
  supporting->arrivalEffect = 1;
  addPoint(0, 0, 3, 1, 1, 200);
  SlotRouteObject route(0);
  EXPECT_EQ(sumPauses(), 25);
  EXPECT_EQ(sumStops(), 50);
  EXPECT_EQ(sumStageDurations(), 200);
  // 200 stage frames + 50 stop frames + 25 arrival pause; the departure pause of 10 has effect 0
  // and the supporting point's 99s are left out.
  EXPECT_EQ(animationLength(), 275);
}

TEST_F(RouteTiming, CurrentStopoverIsReachedInTheMiddleOfItsStop) {
  addPoint(0, 0, 0);
  Waypoint* w = addPoint(0, 0, 1, 1, 1, 100);
  w->arrivalPause = 20;
  w->arrivalEffect = 2;
  w->stopFrames = 51;
  addPoint(0, 0, 2, 1, 1, 100);
  timeSlot(0);
  projectSettings.currentPoint[0] = 1;
  // 100 stage frames, 20 of arrival pause and half of the 51 stop frames rounded down: 100 + 20 +
  // 25.
  EXPECT_EQ(currentWaypointFrame(), 145);
}

TEST_F(RouteTiming, EaseFollowsTheCosineStartAndKeepsTheEnds) {
  addPoint(0, 0, 0)->accelerationPercent = 100;
  addPoint(0, 0, 1, 1, 1, 100);
  keyTracks[0].tracks[0].keys[0].time = 2000;
  keyTracks[0].tracks[0].keys[1].time = 10000;  // a segment of 8,000 units
  routeTimes[0] = 3000;                          // d = 1,000, A = 2,000
  easeRouteTime();
  // With d / A = 0.5 the eased time is about 2122.4, well behind the linear 3000.
  EXPECT_NEAR(routeTimes[0], 2000 + 1000 * (1 - std::cos(0.5)), 1e-6);

  waypoints[0][0]->accelerationPercent = 0;
  routeTimes[0] = 4321;
  easeRouteTime();
  EXPECT_EQ(routeTimes[0], 4321);  // both percentages 0: unchanged
}

TEST_F(RouteTiming, TheEndOfTheAxisBelongsToTheLastSegmentAndStays) {
  addPoint(0, 0, 0)->accelerationPercent = 50;
  addPoint(0, 0, 1, 1, 1, 100)->brakingPercent = 50;
  timeSlot(0);
  routeTimes[0] = 20000;
  easeRouteTime();
  EXPECT_NEAR(routeTimes[0], 20000, 1e-9);
}

TEST_F(RouteTiming, FilmLengthIgnoresRoutesThatDoNotExist) {
  addPoint(0, 0, 0);
  addPoint(0, 0, 1, 1, 1, 100);
  addPoint(1, 0, 0);
  addPoint(1, 0, 1, 1, 1, 500);
  projectSettings.routeExists[1] = 0;
  SlotRouteObject route0(0), route1(1);
  EXPECT_EQ(animationLength(), 100);
  // A slot without a route object has no film length.
  TLV::itineraries[0] = nullptr;
  EXPECT_EQ(animationLength(), 0);
}

TEST_F(RouteTiming, DegenerateSlotsNeverFail) {
  addPoint(0, 0, 0);
  timeSlot(0);  // one point: unchanged
  EXPECT_EQ(keyTime(0, 0), 0.0);
  EXPECT_EQ(currentWaypointFrame(), 0);
  addPoint(0, 0, 0, 1, 1, 0);  // zero stage frames, coincident
  timeSlot(0);
  // With no frames and no distance to divide by, the last key must still close the axis.
  EXPECT_EQ(keyTime(0, 1), 20000.0);
  EXPECT_FALSE(std::isnan(waypointPathPositions[0][1]));
  routeTimes[0] = 10;
  easeRouteTime();
  EXPECT_FALSE(std::isnan(routeTimes[0]));
  EXPECT_EQ(stageDurationAt(5), 0);
}

TEST_F(RouteTiming, RecomputeClampsThePlayPositionAndKeepsTheCurrentSlot) {
  addPoint(0, 0, 0);
  addPoint(0, 0, 1, 1, 1, 100);
  SlotRouteObject route(0);
  projectSettings.cameraMode = cameraManual;
  // Slot 4 has no points, so a recompute that left its own loop slot behind would show here.
  projectSettings.currentSlot = 4;
  playPosition = 1000;
  recomputeTiming();
  EXPECT_EQ(playPosition, 100);
  EXPECT_EQ(projectSettings.currentSlot, 4);
  EXPECT_EQ(keyTime(0, 1), 20000.0);
}
