// Turning routes round and copying them between slots, on the model and the saved bytes.
#include "model/undo_actions.h"
#include "route_test_support.h"
#include "routes/route_reversal.h"

using namespace routetest;

namespace {

// Three stages [0..5], [5..10], [10..12] on a 13-point route, durations 100, 200, 300.
void makeThreeStages() {
  // Needs the 13-point route in slot 0, since the last boundary, 12, is the index of its last
  // point.
  RouteStages& st = projectSettings.routeStages;
  st.stageCount[0] = 3;
  const int16_t bounds[] = {0, 5, 10, 12};
  // Three stages take four boundaries; the entries after them repeat 12, so the table never
  // descends.
  for (int s = 0; s <= kMaxRouteStages; ++s) st.stageFirstPoint[0][s] = s < 4 ? bounds[s] : 12;
  st.stageDuration[0][0] = 100;
  st.stageDuration[0][1] = 200;
  st.stageDuration[0][2] = 300;
  st.stageCurrent[0] = 0;
}

}  // namespace

TEST_F(RouteProject, ReversingMirrorsStageBoundariesInBothModes) {
  for (int mode : {reverseTrueToRoute, reverseMirrored}) {
    makeRoute(13);
    makeThreeStages();
    invertRouteCommand(mode);
    ASSERT_EQ(shownMessages().back(), 444);
    const auto bytes = savedBytes();
    // Each boundary b becomes 12 - b and the order turns round: 12, 10, 5, 0 give 0, 2, 7, 12.
    const int16_t expected[] = {0, 2, 7, 12};
    for (int s = 0; s < 4; ++s) EXPECT_EQ(at<int16_t>(bytes, 0x4dcc + 2 * s), expected[s]);
    EXPECT_EQ(at<int16_t>(bytes, 0x4db8), 2);
    // Durations move with their stages only in reverseTrueToRoute; the mirrored mode leaves them
    // in list order. Each takes two bytes, so + 4 is the third stage.
    const bool swapped = mode == reverseTrueToRoute;
    EXPECT_EQ(at<uint16_t>(bytes, 0x3e04), swapped ? 300 : 100);
    EXPECT_EQ(at<uint16_t>(bytes, 0x3e04 + 4), swapped ? 100 : 300);
    EXPECT_DOUBLE_EQ(keyTracks[0].tracks[0].keys[0].value, 10.12);
    EXPECT_DOUBLE_EQ(keyTracks[0].tracks[0].keys[12].value, 10.0);
    EXPECT_EQ(undoCount, 0);
    // TearDown runs only after the whole loop, so the slot is emptied here for the second mode.
    deleteRoute();
  }
}

TEST_F(RouteProject, TrueToRouteCarriesStopsTextsAndHeadObjectsWithTheirPlaces) {
  makeRoute(5);
  waypoints[0][4]->stopFrames = 50;
  waypoints[0][4]->brakingPercent = 30;
  waypoints[0][4]->stopoverTextOn = 1;
  TLV::Object* text = TLV::createText(globeScene);
  stopoverTexts[0][4] = text;
  TLV::Object* a = TLV::createText(globeScene);
  TLV::Object* b = TLV::createText(globeScene);
  waypoints[0][1]->headObjectKind = 1;
  headObjects[0][1] = a;
  keyTracks[0].tracks[8].keys[1].value = 11.0;
  waypoints[0][3]->headObjectKind = 2;
  headObjects[0][3] = b;
  keyTracks[0].tracks[8].keys[3].value = 33.0;
  ASSERT_EQ(reverseRoute(reverseTrueToRoute), 1);
  EXPECT_EQ(waypoints[0][0]->stopFrames, 50);
  // Old point 4 is now point 0, and braking into a place becomes acceleration out of it.
  EXPECT_EQ(waypoints[0][0]->accelerationPercent, 30);
  EXPECT_EQ(waypoints[0][0]->brakingPercent, 0);
  EXPECT_EQ(stopoverTexts[0][0], text);
  EXPECT_EQ(stopoverTexts[0][4], nullptr);
  // A head object lasts from its point to the next one that sets another. Object b covered old
  // points 3 to 4, now 1 to 0, so it starts at 0; a covered 1 to 3, now 3 to 1, so it starts at 1.
  // The track 8 value travels with its object.
  EXPECT_EQ(headObjects[0][0], b);
  EXPECT_EQ(waypoints[0][0]->headObjectKind, 2);
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[8].keys[0].value, 33.0);
  EXPECT_EQ(headObjects[0][1], a);
  EXPECT_EQ(waypoints[0][1]->headObjectKind, 1);
  for (int i : {2, 3, 4}) {
    EXPECT_EQ(waypoints[0][i]->headObjectKind, 0) << i;
    EXPECT_EQ(headObjects[0][i], nullptr) << i;
  }
}

TEST_F(RouteProject, MirroredKeepsSettingsAtTheirListPositions) {
  makeRoute(5);
  waypoints[0][4]->stopFrames = 50;
  ASSERT_EQ(reverseRoute(reverseMirrored), 1);
  // The stop stays at index 4 although the positions turn round: key 0 now has old point 4's
  // longitude, 10.04.
  EXPECT_EQ(waypoints[0][4]->stopFrames, 50);
  EXPECT_EQ(waypoints[0][0]->stopFrames, 0);
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[0].keys[0].value, 10.04);
}

TEST_F(RouteProject, InvertWithoutARouteKeepsTheHistory) {
  makeRoute(3);
  insertWaypoint(1, 10.005, 45.0, 0);
  pushUndo(undo::WaypointAdded);
  // Slot 2 holds no route, so the command is refused and the step pushed above must survive.
  projectSettings.currentSlot = 2;
  invertRouteCommand(reverseTrueToRoute);
  EXPECT_EQ(shownMessages().back(), 439);
  EXPECT_EQ(undoCount, 1);
}

TEST_F(RouteProject, CopyAndShiftMoveARouteIntoAnEmptySlot) {
  makeRoute(4);
  waypoints[0][2]->headObjectKind = 1;
  waypoints[0][2]->stopoverTextOn = 1;
  copyRouteCommand(0, 0, copyRouteKeep, 1, 1, 1);
  EXPECT_EQ(shownMessages().back(), 442);
  // With the fourth argument 0 the copy loses its head object kind but keeps the stopover text
  // flag.
  copyRouteCommand(0, 3, copyRouteKeep, 0, 1, 1);
  EXPECT_EQ(shownMessages().back(), 443);
  ASSERT_NE(routeItineraries[3], nullptr);
  EXPECT_EQ(slotPointCount(3), 4);
  EXPECT_EQ(waypoints[3][2]->headObjectKind, 0);
  EXPECT_EQ(waypoints[3][2]->stopoverTextOn, 1);
  EXPECT_EQ(waypoints[0][2]->headObjectKind, 1);
  // The copy has waypoint records of its own, so editing one route leaves the other alone.
  EXPECT_NE(waypoints[3][2], waypoints[0][2]);
  EXPECT_EQ(projectSettings.routeStages.stageFirstPoint[3][1], 3);
  copyRouteCommand(0, 3, copyRouteKeep, 1, 1, 1);
  EXPECT_EQ(shownMessages().back(), 441);
  ASSERT_EQ(copyRoute(0, 5, copyRouteShift, 1, 1, 1), 1);
  EXPECT_EQ(routeItineraries[0], nullptr);
  EXPECT_EQ(slotPointCount(0), 0);
  // A shifted route leaves its old slot with one stage, not zero.
  EXPECT_EQ(projectSettings.routeStages.stageCount[0], 1);
  EXPECT_EQ(slotPointCount(5), 4);
  EXPECT_EQ(routeItineraries[5]->controlPoints.size(), 4u);
}
