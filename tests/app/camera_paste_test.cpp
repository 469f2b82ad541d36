// Setting the current camera values into several selected camera points, and pasting a copied
// camera point into them, both through the "Copy & Paste" options answered Ok in a real window:
// only the fields whose mask bits are set change, they take the values the panel showed before
// the dialog, and the undo history is emptied.
#include <gtest/gtest.h>

#include <cstring>

#include "animation/animation.h"
#include "app/camera_fx.h"
#include "app/tab_commands.h"
#include "dialogs/paste_options_dialog.h"
#include "gui/toolkit.h"
#include "model/model.h"
#include "model/undo_actions.h"
#include "platform/x11_window.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/gui/dialog_hooks.h"

namespace {

int dialogsShown = 0;

void clickOk(ControlList* list) {
  ++dialogsShown;
  clickWhenShown(list, {100});
}

class CameraPaste : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    test = openDialogMainWindow();
    ASSERT_NE(test->window, nullptr);
    mainControls = newControlList(1500);
    dialogHooks().onDialog(DialogKind::CameraPasteOptions, clickOk);
    dialogsShown = 0;
    resetProjectDefaults();
    freeAllWaypoints();
    for (auto& slot : keyTracks)
      for (auto& t : slot.tracks) t.count = 0;
    std::memset(cameraPointSelection, 0, sizeof(cameraPointSelection));
    projectSettings.cameraMode = 1;
    projectSettings.mainTab = 3;
    cameraPointStop = 0;
    cameraPointAcceleration = cameraPointBraking = 0;
    cameraDistance = 1000.0;
    cameraHeading = 10.0;
    playPosition = 0;
    ASSERT_EQ(insertCameraPoint(0, 1, 0), 1);
    for (int32_t f : {100, 200, 300}) {
      playPosition = f;
      ASSERT_EQ(appendCameraPoint(1, 0), 1);
    }
    pushUndo(undo::CameraFollows);
  }
  void TearDown() override {
    finishCommands();
    dialogHooks().onDialog(DialogKind::CameraPasteOptions, nullptr);
    freeAllWaypoints();
    for (auto& slot : keyTracks)
      for (auto& t : slot.tracks) t.count = 0;
    if (mainControls) freeControlList(mainControls);
    mainControls = nullptr;
  }
  static double key(int track, int i) { return keyTracks[cameraTrackSlot].tracks[track].keys[i].value; }
  void press(int32_t id) {
    runDialogWithin(10000, [&] { onCameraFxCommand(Button, id); });
  }
  std::unique_ptr<TestWindow> test;
};

TEST_F(CameraPaste, SettingThreeSelectedManualPointsWritesOnlyTheMaskedFields) {
  selectCameraPoint(1);
  cameraPointSelection[2] = cameraPointSelection[3] = 1;
  preferences.cameraPasteMask = 0x21;  // stop frames and distance
  playPosition = 100;
  cameraPointStop = 77;
  cameraDistance = 4242.0;
  cameraHeading = 33.0;
  cameraPointAcceleration = 9;
  press(392);
  EXPECT_EQ(dialogsShown, 1);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(waypoints[cameraTrackSlot][i]->stopFrames, 77) << i;
    EXPECT_EQ(key(4, i), 4242.0) << i;
    EXPECT_EQ(key(6, i), 10.0) << i;
    EXPECT_EQ(waypoints[cameraTrackSlot][i]->accelerationPercent, 0) << i;
  }
  EXPECT_EQ(key(4, 0), 1000.0);
  EXPECT_EQ(waypoints[cameraTrackSlot][0]->stopFrames, 0);
  EXPECT_EQ(undoCount, 0);
}

// The panel's values, not the film's camera that closing the dialog shows again: the braking
// and the sun day set on the panel reach the selected points.
TEST_F(CameraPaste, SettingSelectedPointsWritesThePanelsPercentagesAndSunTime) {
  selectCameraPoint(1);
  cameraPointSelection[2] = 1;
  projectSettings.singleSunTime = 0;
  preferences.cameraPasteMask = 0x404;  // braking and the sun day
  playPosition = 100;
  cameraPointBraking = 40;
  sunTimeDay = 200;
  cameraPointHasTime = 1;
  press(392);
  EXPECT_EQ(dialogsShown, 1);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(waypoints[cameraTrackSlot][i]->brakingPercent, 40) << i;
    EXPECT_EQ(waypoints[cameraTrackSlot][i]->sunDay, 200) << i;
    EXPECT_EQ(waypoints[cameraTrackSlot][i]->timeOfDaySet, 1) << i;
  }
  EXPECT_EQ(waypoints[cameraTrackSlot][3]->brakingPercent, 0);
  EXPECT_NE(waypoints[cameraTrackSlot][3]->sunDay, 200);
}

TEST_F(CameraPaste, PastingIntoTwoSelectedPointsCopiesOnlyTheMaskedFields) {
  selectCameraPoint(0);
  cameraDistance = 5555.0;
  cameraHeading = 44.0;
  waypoints[cameraTrackSlot][0]->stopFrames = 12;
  copyCameraPoint();
  selectCameraPoint(2);
  cameraPointSelection[3] = 1;
  preferences.cameraPasteMask = 0x20;  // the zoom only
  press(394);
  EXPECT_EQ(dialogsShown, 1);
  for (int i = 2; i <= 3; ++i) {
    EXPECT_EQ(key(4, i), 5555.0) << i;
    EXPECT_EQ(key(6, i), 10.0) << i;
    EXPECT_EQ(waypoints[cameraTrackSlot][i]->stopFrames, 0) << i;
  }
  EXPECT_EQ(key(4, 1), 1000.0);
  EXPECT_EQ(undoCount, 0);
}

}  // namespace
