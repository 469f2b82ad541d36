// The camera engine's part of undo: a deleted camera point comes back at its frame with its
// view values, an added one goes again, and the live camera values follow a view-value undo.
#include "app/wiring/layer_wiring.h"
#include "animation_fixture.h"
#include "model/undo_actions.h"

namespace {

class CameraUndo : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    resetUndoHooks();
    registerUndoServices();
    undoCount = 0;
    projectSettings.cameraMode = cameraManual;
    for (int i = 0; i < 3; ++i) {
      Waypoint* w = addPoint(cameraTrackSlot, 40.0 + i, 5.0 * i, 1, i > 0 ? 1 : 0, i > 0 ? 50 : 0);
      w->timeOfDaySet = 1;
      w->sunYear = 2020;
      w->sunDay = static_cast<int16_t>(100 + i);
      for (int t = 4; t <= 7; ++t) keyTracks[cameraTrackSlot].tracks[t].keys[i].value = 10.0 * t + i;
    }
    timeSlot(cameraTrackSlot);
  }
  void TearDown() override {
    resetUndoHooks();
    AnimationTest::TearDown();
  }
};

TEST_F(CameraUndo, ADeletedCameraPointComesBackAtItsFrame) {
  projectSettings.currentPoint[cameraTrackSlot] = 1;
  playPosition = 50;
  pushUndo(undo::CameraPointDeleted);
  deleteCameraPoint(1);
  ASSERT_EQ(cameraPointCount(), 2);
  playPosition = 0;
  undoLastStep();
  ASSERT_EQ(cameraPointCount(), 3);
  EXPECT_EQ(undoCount, 0);
  // The point is made from the live values the undo restored: its own view values.
  EXPECT_DOUBLE_EQ(keyTracks[cameraTrackSlot].tracks[2].keys[1].value, 5.0);
  EXPECT_DOUBLE_EQ(keyTracks[cameraTrackSlot].tracks[3].keys[1].value, 41.0);
  EXPECT_DOUBLE_EQ(cameraDistance, 41.0);
  EXPECT_EQ(sunTimeDay, 101);
  EXPECT_EQ(playPosition, 50);
}

TEST_F(CameraUndo, AnAddedCameraPointGoesAgain) {
  projectSettings.currentPoint[cameraTrackSlot] = 2;
  playPosition = 150;
  cameraLongitude = 30;
  ASSERT_EQ(appendCameraPoint(1, 20000), 1);
  ASSERT_EQ(cameraPointCount(), 4);
  pushUndo(undo::CameraPointAdded);
  undoLastStep();
  EXPECT_EQ(cameraPointCount(), 3);
  EXPECT_EQ(projectSettings.currentPoint[cameraTrackSlot], 2);
}

TEST_F(CameraUndo, ViewValuesGoBackToTheTrackAndTheLiveCamera) {
  projectSettings.currentPoint[cameraTrackSlot] = 2;
  pushUndo(undo::CameraPointView);
  for (int t = 4; t <= 7; ++t) keyTracks[cameraTrackSlot].tracks[t].keys[2].value = -1;
  cameraDistance = cameraPitch = -1;
  undoLastStep();
  EXPECT_DOUBLE_EQ(keyTracks[cameraTrackSlot].tracks[4].keys[2].value, 42.0);
  EXPECT_DOUBLE_EQ(cameraDistance, 42.0);
  EXPECT_DOUBLE_EQ(cameraPitch, 52.0);
  EXPECT_EQ(cameraPointSelection[2], 1);
  EXPECT_EQ(playPosition, currentCameraPointFrame());
  // Simple and Drones mode: the values go to the live camera only.
  pushUndo(undo::CameraViewTakenOver);
  keyTracks[cameraTrackSlot].tracks[4].keys[0].value = 777;
  cameraDistance = 1;
  undoLastStep();
  EXPECT_DOUBLE_EQ(cameraDistance, 40.0);
}

}  // namespace
