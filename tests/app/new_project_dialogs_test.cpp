// The dialogs of a new project under Xvfb, driven with xdotool over a 1024 x 720 main window:
// the mode choice's answers hold only when the project settings are answered Ok as well; a
// cancel there leaves the open project in its own mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/new_project.h"
#include "dialogs/dialogs.h"
#include "gui/control_access.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/x11_window.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/gui/dialog_hooks.h"

namespace {

std::vector<int> modeClicks, settingsClicks;  // control ids, clicked once each dialog shows

class NewProjectDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    test = openDialogMainWindow();
    ASSERT_NE(test->window, nullptr);
    dialogHooks().onDialog(DialogKind::ModeChoice, [](ControlList* list) {
      saveMainWindow("new_project_mode.png");
      clickWhenShown(list, modeClicks);
    });
    dialogHooks().onDialog(DialogKind::ProjectSettings, [](ControlList* list) {
      finishCommands();
      saveMainWindow("new_project_settings.png");
      clickWhenShown(list, settingsClicks);
    });
    preferences.startDialogChoices[0] = 1;
    preferences.startDialogChoices[1] = 0;
  }
  void TearDown() override {
    finishCommands();
    dialogHooks().onDialog(DialogKind::ModeChoice, nullptr);
    dialogHooks().onDialog(DialogKind::ProjectSettings, nullptr);
  }
  std::unique_ptr<TestWindow> test;
};

TEST_F(NewProjectDialogs, ModeIsWrittenOnlyWhenTheNewProjectIsMade) {
  const struct {
    const char* what;
    int settingsButton;  // 100 Ok, 101 Cancel
    int32_t result;
    uint8_t easyAssist;
    int16_t flatMap;
  } cases[] = {
      {"settings cancelled: the open guided globe project stays so", 101, 0, 1, 0},
      {"both answered Ok: an Expert flat-map project", 100, 1, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    projectSettings.easyAssistMode = 1;
    projectSettings.flatMapMode = 0;
    modeClicks = {105, 107, 100};  // Expert, flat map, Ok
    settingsClicks = {c.settingsButton};
    EXPECT_EQ(runDialogWithin(20000, [] { return chooseNewProjectSettings(1024, 720); }), c.result);
    EXPECT_EQ(projectSettings.easyAssistMode, c.easyAssist);
    EXPECT_EQ(projectSettings.flatMapMode, c.flatMap);
  }
}

TEST_F(NewProjectDialogs, ModeChoiceCancelledChangesNothing) {
  projectSettings.easyAssistMode = 0;
  projectSettings.flatMapMode = 1;
  modeClicks = {104, 106, 101};  // guided, globe, Cancel
  settingsClicks = {};
  EXPECT_EQ(runDialogWithin(20000, [] { return chooseNewProjectSettings(1024, 720); }), 0);
  EXPECT_EQ(projectSettings.easyAssistMode, 0);
  EXPECT_EQ(projectSettings.flatMapMode, 1);
}

}  // namespace
