// The mode choice of a new project under Xvfb: the preselection from the preferences, the
// answers written to the preferences and the project on Ok only, and the smaller dialog of
// the edition without Expert mode.
#include <gtest/gtest.h>

#include "dialogs/dialogs.h"
#include "gui/control_access.h"
#include "gui/gui_window.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/x11_window.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/gui/dialog_hooks.h"

namespace {

std::vector<int> clicks;   // control ids, clicked in order once the dialog shows
// What the dialog preselected: value of 104..107 (-1 when absent), and the Ok button's place.
int preselected[4];
int okX, okY;

void onShown(ControlList* list) {
  for (int k = 0; k < 4; ++k) {
    Control* c = controlById(list, 104 + k);
    preselected[k] = c ? c->value : -1;
  }
  Control* ok = controlById(list, 100);
  okX = ok ? ok->x : -1;
  okY = ok ? ok->y : -1;
  static int shot = 0;
  saveMainWindow("mode_choice_" + std::to_string(shot++) + ".png");
  clickWhenShown(list, clicks);
}

class ModeChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    test = openDialogMainWindow();
    ASSERT_NE(test->window, nullptr);
    dialogHooks().onDialog(DialogKind::ModeChoice, onShown);
    // The full dialog, whatever the edition (each edition's choice is tested with the editions).
    static const uint8_t on = 1;
    dialogLinks.expertModeAvailable = &on;
    preferences.startDialogChoices[0] = 1;   // first run: guided mode and the globe
    preferences.startDialogChoices[1] = 0;
    projectSettings.easyAssistMode = 7;
    projectSettings.flatMapMode = 7;
  }
  void TearDown() override {
    finishCommands();
    dialogHooks().onDialog(DialogKind::ModeChoice, nullptr);
    dialogLinks.expertModeAvailable = savedExpert;
  }
  int run(std::vector<int> ids) {
    clicks = std::move(ids);
    return runDialogWithin(10000, [] { return selectProjectMode(1024, 720); });
  }
  std::unique_ptr<TestWindow> test;
  const uint8_t* savedExpert = dialogLinks.expertModeAvailable;
};

TEST_F(ModeChoice, FirstRunPreselectsGuidedAndGlobeAndOkWritesThem) {
  EXPECT_EQ(run({100}), 1);
  EXPECT_EQ(preselected[0], 1);
  EXPECT_EQ(preselected[1], 0);
  EXPECT_EQ(preselected[2], 1);
  EXPECT_EQ(preselected[3], 0);
  EXPECT_EQ(okX, (1024 - 527) / 2 + 321);
  EXPECT_EQ(okY, (720 - 680) / 2 + 640);
  EXPECT_EQ(preferences.startDialogChoices[0], 1);
  EXPECT_EQ(preferences.startDialogChoices[1], 0);
  EXPECT_EQ(projectSettings.easyAssistMode, 1);
  EXPECT_EQ(projectSettings.flatMapMode, 0);
}

TEST_F(ModeChoice, ExpertAndFlatMapBecomeTheNextDefaults) {
  EXPECT_EQ(run({105, 107, 100}), 1);
  EXPECT_EQ(preferences.startDialogChoices[0], 0);
  EXPECT_EQ(preferences.startDialogChoices[1], 1);
  EXPECT_EQ(projectSettings.easyAssistMode, 0);
  EXPECT_EQ(projectSettings.flatMapMode, 1);
  // The next new project opens on them; changing both and cancelling writes nothing.
  projectSettings.easyAssistMode = 7;
  EXPECT_EQ(run({104, 106, 101}), 2);
  EXPECT_EQ(preselected[1], 1);
  EXPECT_EQ(preselected[3], 1);
  EXPECT_EQ(preferences.startDialogChoices[0], 0);
  EXPECT_EQ(preferences.startDialogChoices[1], 1);
  EXPECT_EQ(projectSettings.easyAssistMode, 7);
}

TEST_F(ModeChoice, EditionWithoutExpertModeAsksOnlyForTheMap) {
  static const uint8_t off = 0;
  dialogLinks.expertModeAvailable = &off;
  preferences.startDialogChoices[0] = 0;
  EXPECT_EQ(run({107, 100}), 1);
  EXPECT_EQ(preselected[0], -1);
  EXPECT_EQ(preselected[1], -1);
  EXPECT_EQ(okY, (720 - 380) / 2 + 340);
  EXPECT_EQ(preferences.startDialogChoices[0], 1);
  EXPECT_EQ(projectSettings.easyAssistMode, 1);
  EXPECT_EQ(projectSettings.flatMapMode, 1);
}

TEST_F(ModeChoice, QuittingWritesNothing) {
  int32_t quit = 1;
  const int32_t* saved = dialogLinks.quitRequested;
  dialogLinks.quitRequested = &quit;
  EXPECT_EQ(run({}), -1);
  dialogLinks.quitRequested = saved;
  EXPECT_EQ(projectSettings.easyAssistMode, 7);
}

}  // namespace
