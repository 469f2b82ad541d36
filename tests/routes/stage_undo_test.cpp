// Undo of "stage added" and of appended points while another stage is chosen, in the Expert and
// the simple mode, and of an appended point in the Extended camera mode: checked on the stage
// tables, the point counts and the key tracks.
#include <vector>

#include "animation/camera_track.h"
#include "animation/route_timing.h"
#include "model/line_styles.h"
#include "model/undo_actions.h"
#include "route_test_support.h"
#include "routes/easy_assist_stages.h"

using namespace routetest;

namespace {

ProjectSettings& ps() { return projectSettings; }

std::vector<int> routeStarts() {
  std::vector<int> v;
  for (int s = 0; s <= ps().routeStages.stageCount[0]; ++s)
    v.push_back(ps().routeStages.stageFirstPoint[0][s]);
  return v;
}

std::vector<int> easyStarts() {
  std::vector<int> v;
  for (int s = 0; s <= ps().easyAssistStages.easyStageCount; ++s)
    v.push_back(ps().easyAssistStages.easyStageFirstPoint[s]);
  return v;
}

class StageUndo : public RouteProject {
 protected:
  // A point appended at the end of the last stage as a click on the globe adds it, with its step.
  void appendAsClick(double longitude) {
    if (ps().easyAssistMode == 1)
      ps().easyAssistStages.easyStageCurrent =
          static_cast<int16_t>(ps().easyAssistStages.easyStageCount - 1);
    else
      ps().routeStages.stageCurrent[0] = static_cast<int16_t>(ps().routeStages.stageCount[0] - 1);
    ASSERT_EQ(appendWaypoint(longitude, 45.0, 0, 0, 0), 1);
    routeItineraries[0]->addControlPoint(45.0, longitude, markerStageEnd);
    recomputeTiming();
    ps().currentPoint[0] = count() - 1;
    pushUndo(undo::WaypointAdded);
  }
  void addStage() {
    if (ps().easyAssistMode == 1)
      addEasyAssistStage();
    else
      addRouteStage();
    pushUndo(undo::StageAdded);
  }
  // The undo command's own follow-up: the timing (and with it the camera track) made again.
  void undo() {
    undoLastStep();
    if (count() >= 2) recomputeTiming();
  }
};

class EasyStageUndo : public StageUndo {
 protected:
  void SetUp() override {
    StageUndo::SetUp();
    ps().easyAssistMode = 1;
    resetProjectDefaults();
    pushUndo(kUndoClearHistory);
  }
};

}  // namespace

// Expert: 6 points, a stage with two clicks, a third (empty) stage; then one of the stages is
// chosen in the list and the steps are undone one by one.
TEST_F(StageUndo, UndoingAnAddedStageRemovesThatStageWhicheverStageIsChosen) {
  for (int chosen : {0, 1, 2}) {
    SCOPED_TRACE(chosen);
    deleteAllRoutes();
    resetProjectDefaults();
    pushUndo(kUndoClearHistory);
    makeRoute(6);
    addStage();
    appendAsClick(11.0);
    appendAsClick(11.1);
    addStage();
    ASSERT_EQ(routeStarts(), (std::vector<int>{0, 5, 7, 7}));
    ps().routeStages.stageCurrent[0] = static_cast<int16_t>(chosen);

    undo();
    EXPECT_EQ(count(), 8);
    EXPECT_EQ(routeStarts(), (std::vector<int>{0, 5, 7}));
    EXPECT_EQ(ps().routeStages.stageCurrent[0], 1);
    undo();
    undo();
    EXPECT_EQ(count(), 6);
    EXPECT_EQ(routeStarts(), (std::vector<int>{0, 5, 5}));
    undo();
    EXPECT_EQ(count(), 6);
    EXPECT_EQ(routeStarts(), (std::vector<int>{0, 5}));
    EXPECT_EQ(undoCount, 0);
  }
}

TEST_F(StageUndo, UndoingTheFourthStageWithTheSecondChosenKeepsTheTableAscending) {
  makeRoute(4);
  for (int s = 0; s < 3; ++s) {
    addStage();
    appendAsClick(12.0 + s);
  }
  addStage();
  ASSERT_EQ(routeStarts(), (std::vector<int>{0, 3, 4, 5, 6, 6}));
  ps().routeStages.stageCurrent[0] = 1;
  undo();
  EXPECT_EQ(count(), 7);
  EXPECT_EQ(routeStarts(), (std::vector<int>{0, 3, 4, 5, 6}));
  // Every further step comes back in turn, down to the first route.
  while (undoCount > 0) {
    undo();
    const std::vector<int> starts = routeStarts();
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_LE(starts[i - 1], starts[i]) << i;
  }
  EXPECT_EQ(count(), 4);
  EXPECT_EQ(routeStarts(), (std::vector<int>{0, 3}));
}

TEST_F(StageUndo, DeletingTheLastStageTakesTheLastOneWhenAnotherIsCurrent) {
  makeRoute(6);
  addRouteStage();
  appendAsClick(11.0);
  addRouteStage();
  appendAsClick(11.1);
  ps().routeStages.stageCurrent[0] = 1;
  deleteLastRouteStage();
  EXPECT_EQ(count(), 7);
  EXPECT_EQ(routeStarts(), (std::vector<int>{0, 5, 6}));
  EXPECT_EQ(ps().routeStages.stageCurrent[0], 1);
  // With one stage left there is no last stage of two to delete.
  deleteLastRouteStage();
  deleteLastRouteStage();
  EXPECT_EQ(count(), 6);
  EXPECT_EQ(routeStarts(), (std::vector<int>{0, 5}));
}

// Simple mode: 4 points, "+", 2 points, Stage 1 chosen, three undos.
TEST_F(EasyStageUndo, UndoingTheStageAndItsPointsWithTheFirstStageChosenKeepsTheFirstStage) {
  makeRoute(4);
  applyEasyAssistStages();
  addStage();
  appendAsClick(11.0);
  appendAsClick(11.1);
  ASSERT_EQ(easyStarts(), (std::vector<int>{0, 3, 5}));
  ps().easyAssistStages.easyStageCurrent = 0;
  undo();
  EXPECT_EQ(count(), 5);
  EXPECT_EQ(easyStarts(), (std::vector<int>{0, 3, 4}));
  undo();
  EXPECT_EQ(easyStarts(), (std::vector<int>{0, 3, 3}));
  undo();
  EXPECT_EQ(count(), 4);
  EXPECT_EQ(easyStarts(), (std::vector<int>{0, 3}));
  EXPECT_EQ(ps().easyAssistStages.easyStageCurrent, 0);
}

TEST_F(EasyStageUndo, AnUndoneAppendWithAnotherStageChosenLeavesTheBoundariesInPlace) {
  makeRoute(4);
  applyEasyAssistStages();
  addStage();
  appendAsClick(11.0);
  appendAsClick(11.1);
  addStage();
  appendAsClick(11.2);
  ASSERT_EQ(easyStarts(), (std::vector<int>{0, 3, 5, 6}));
  for (int16_t chosen : {0, 1}) {
    SCOPED_TRACE(chosen);
    ps().easyAssistStages.easyStageCurrent = chosen;
    undo();
  }
  // The append to stage 3 and the stage itself are gone; stage 2 keeps its points.
  EXPECT_EQ(count(), 6);
  EXPECT_EQ(easyStarts(), (std::vector<int>{0, 3, 5}));
}

TEST_F(EasyStageUndo, DeletingTheLastStageWithTheFirstChosenKeepsTheFirstStage) {
  makeRoute(4);
  applyEasyAssistStages();
  addEasyAssistStage();
  appendAsClick(11.0);
  appendAsClick(11.1);
  ps().easyAssistStages.easyStageCurrent = 0;
  deleteLastEasyAssistStage();
  EXPECT_EQ(count(), 4);
  EXPECT_EQ(easyStarts(), (std::vector<int>{0, 3}));
}

// Extended camera: the distance and angles of the last point's camera point were set by hand
// (the next track generation carries them into the route); a point is appended and undone.
TEST_F(StageUndo, UndoingAnAppendedPointGivesTheFormerLastPointItsCameraTracksBack) {
  makeRoute(8);
  ps().cameraMode = cameraExtended;
  recomputeTiming();
  KeyTrack* camera = keyTracks[cameraTrackSlot].tracks;
  const int end = camera[0].count - 1;
  ASSERT_GE(end, 1);
  ASSERT_EQ(waypoints[cameraTrackSlot][end]->pointId, waypoints[0][7]->pointId);
  camera[4].keys[end].value = 12032046.55;
  camera[5].keys[end].value = 30.0;
  camera[6].keys[end].value = 15.0;
  recomputeTiming();
  KeyTrack* route = keyTracks[0].tracks;
  std::vector<TrackKey> before;
  for (int t = 2; t <= 7; ++t) before.push_back(route[t].keys[7]);
  ASSERT_DOUBLE_EQ(before[2].value, 12032046.55);

  appendAsClick(11.0);
  undo();
  ASSERT_EQ(count(), 8);
  for (int t = 2; t <= 7; ++t) {
    SCOPED_TRACE(t);
    EXPECT_DOUBLE_EQ(route[t].keys[7].value, before[t - 2].value);
    EXPECT_EQ(route[t].keys[7].kind, before[t - 2].kind);
  }
  // The camera follows them again: its last point has the hand-set distance.
  const KeyTrack& camera4 = keyTracks[cameraTrackSlot].tracks[4];
  ASSERT_GT(camera4.count, 0);
  EXPECT_DOUBLE_EQ(camera4.keys[camera4.count - 1].value, 12032046.55);
}
