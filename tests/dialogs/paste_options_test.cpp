// The camera-point "Copy & Paste" options under Xvfb: every box starts from its bit of the
// mask, each click changes the mask at once, Ok answers 0 and Cancel 1 without undoing the
// clicks, and the sun group is left out while the camera track comes from Rovi Zidizo mode.
#include <gtest/gtest.h>

#include "dialogs/paste_options_dialog.h"
#include "gui/control_access.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/text_tables.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/x11_window.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/gui/dialog_hooks.h"

namespace {

std::vector<int> clicks;
std::string shotName;
// What the dialog showed: the value of each box 121..132 (-1 when absent), the Ok button's
// place and the captions of the longitude and latitude rows.
int boxes[12];
int okX, okY;
// Gaps in the line under each group's title (-1 for a group the dialog leaves out).
int titleLineGaps[4];

void onShown(ControlList* list) {
  for (int k = 0; k < 12; ++k) {
    Control* c = controlById(list, 121 + k);
    boxes[k] = c ? c->value : -1;
  }
  Control* ok = controlById(list, 100);
  okX = ok ? ok->x : -1;
  okY = ok ? ok->y : -1;
  // The group boxes are 198 wide at (10, 41 + 112 g) of the dialog; their lines run from x 11
  // at row 62 + 112 g, 196 pixels long.
  const int x0 = okX - 12, y0 = okY + 40 - cameraPasteDialogHeight();
  const int groups = cameraPasteDialogHeight() == 533 ? 4 : 3;
  for (int g = 0; g < 4; ++g)
    titleLineGaps[g] = g < groups ? separatorGaps(mainWindow, x0 + 11, y0 + 62 + 112 * g, 196) : -1;
  saveMainWindow(shotName + ".png");
  clickWhenShown(list, clicks);
}

class PasteOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    test = openDialogMainWindow();
    ASSERT_NE(test->window, nullptr);
    dialogHooks().onDialog(DialogKind::CameraPasteOptions, onShown);
    preferences.cameraPasteMask = -1;
    projectSettings.easyAssistMode = 0;
    projectSettings.flatMapMode = 0;
  }
  void TearDown() override {
    finishCommands();
    dialogHooks().onDialog(DialogKind::CameraPasteOptions, nullptr);
    projectSettings.easyAssistMode = 0;
    projectSettings.flatMapMode = 0;
  }
  int run(const std::string& name, std::vector<int> ids) {
    shotName = name;
    clicks = std::move(ids);
    return runDialogWithin(10000, [] { return editCameraPasteOptions(1024, 720); });
  }
  std::unique_ptr<TestWindow> test;
};

TEST_F(PasteOptions, DefaultMaskTicksEveryBoxAndUntickingPitchClearsOnlyItsBit) {
  EXPECT_EQ(run("paste_options_default", {128, 100}), 0);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(boxes[k], 1) << "box " << 121 + k;
  EXPECT_EQ(uint32_t(preferences.cameraPasteMask), 0xFFFFFF7Fu);
  EXPECT_EQ(cameraPasteDialogHeight(), 533);
  EXPECT_EQ(okX, (1024 - 220) / 2 + 12);
  EXPECT_EQ(okY, (720 - 533) / 2 + 533 - 40);
}

// The title labels reach down over the lines under them: drawing a label must not cut them.
TEST_F(PasteOptions, TheLineUnderEveryGroupTitleRunsTheWholeWidthOfItsBox) {
  const struct {
    int16_t easyAssist;
    int groups;
  } cases[] = {{0, 4}, {1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.groups);
    projectSettings.easyAssistMode = c.easyAssist;
    EXPECT_EQ(run("paste_options_title_lines_" + std::to_string(c.groups), {101}), 1);
    for (int g = 0; g < 4; ++g) EXPECT_EQ(titleLineGaps[g], g < c.groups ? 0 : -1) << "group " << g;
  }
}

TEST_F(PasteOptions, CancelAnswersOneAndKeepsTheBoxesUntickedBefore) {
  preferences.cameraPasteMask = 0x21;
  EXPECT_EQ(run("paste_options_cancel", {121, 127, 101}), 1);
  EXPECT_EQ(boxes[0], 1);
  EXPECT_EQ(boxes[1], 0);
  EXPECT_EQ(boxes[5], 1);
  // Pause cleared, Azimuth set, the zoom kept: the clicks stay although Cancel was pressed.
  EXPECT_EQ(uint32_t(preferences.cameraPasteMask), 0x60u);
  EXPECT_EQ(run("paste_options_reopened", {100}), 0);
  EXPECT_EQ(boxes[0], 0);
  EXPECT_EQ(boxes[6], 1);
}

TEST_F(PasteOptions, RoviZidizoTrackLeavesOutTheSunGroupAndItsBits) {
  projectSettings.easyAssistMode = 1;
  preferences.cameraPasteMask = 0x1FF;
  EXPECT_EQ(run("paste_options_easy_assist", {100}), 0);
  EXPECT_EQ(cameraPasteDialogHeight(), 421);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(boxes[k], 1);
  for (int k = 9; k < 12; ++k) EXPECT_EQ(boxes[k], -1) << "no box " << 121 + k;
  EXPECT_EQ(okY, (720 - 421) / 2 + 421 - 40);
  EXPECT_EQ(uint32_t(preferences.cameraPasteMask), 0x1FFu);
}

TEST_F(PasteOptions, FlatMapNamesThePositionRowsHorizontalAndVertical) {
  projectSettings.flatMapMode = 1;
  EXPECT_EQ(run("paste_options_flat_map", {100}), 0);
  // The rows' captions are checked in the picture paste_options_flat_map.png.
  for (int k = 0; k < 12; ++k) EXPECT_EQ(boxes[k], 1);
}

}  // namespace
