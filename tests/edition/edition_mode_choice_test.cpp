// The mode choice of a new project in each edition, under Xvfb: where the edition has the
// Expert mode both questions are asked and the remembered Expert choice is kept; in Basinor
// only the map is asked and every new project is a Rovi Zidizo project.
#include <gtest/gtest.h>

#include "dialogs/dialogs.h"
#include "edition/edition.h"
#include "gui/control_access.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/x11_window.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/gui/dialog_hooks.h"

namespace {

std::string windowId;
bool hadModeQuestion = false;

void pressOk(ControlList* list) {
  hadModeQuestion = controlById(list, 104) && controlById(list, 105);
  saveMainWindow(std::string("edition_mode_choice_") + currentEdition().name + ".png");
  int x, y;
  controlCentre(list, 100, x, y);
  startCommands({"sync " + windowId, clickAt(windowId, x, y)});
}

class EditionModeChoice : public ::testing::TestWithParam<Edition> {};

TEST_P(EditionModeChoice, AsksForTheModeOnlyWhereTheEditionHasExpertMode) {
  if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
  loadDialogSkinAndFonts();
  TestWindow test(1024, 720);
  ASSERT_NE(test.window, nullptr);
  windowId = test.id();
  selectEdition(GetParam());
  const bool expert = editionSettings(GetParam()).expertModeAvailable != 0;
  dialogHooks().onDialog(DialogKind::ModeChoice, pressOk);
  // The user chose Expert mode and the globe for the last project.
  preferences.startDialogChoices[0] = 0;
  preferences.startDialogChoices[1] = 0;
  projectSettings.easyAssistMode = 7;
  Watchdog watchdog(10000);
  EXPECT_EQ(selectProjectMode(1024, 720), 1);
  finishCommands();
  EXPECT_FALSE(watchdog.fired());
  dialogHooks().onDialog(DialogKind::ModeChoice, nullptr);
  selectEdition(Edition::Zenara);
  EXPECT_EQ(hadModeQuestion, expert);
  EXPECT_EQ(projectSettings.easyAssistMode, expert ? 0 : 1);
  EXPECT_EQ(preferences.startDialogChoices[0], expert ? 0 : 1);
  EXPECT_EQ(projectSettings.flatMapMode, 0);
}

INSTANTIATE_TEST_SUITE_P(EachEdition, EditionModeChoice,
                         ::testing::Values(Edition::Zenara, Edition::Altoma, Edition::Veroda,
                                           Edition::Basinor),
                         [](const ::testing::TestParamInfo<Edition>& info) {
                           return std::string(editionSettings(info.param).name);
                         });

}  // namespace
