// The settings dialogs under Xvfb, driven with xdotool over a 1024 x 720 main window: the
// video output settings (kinds offered by the project's format, option areas, step limits,
// Ok and Cancel on the preferences' bytes).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "dialogs/dialogs.h"
#include "dialogs/program_settings_dialog.h"
#include "dialogs/project_settings_dialog.h"
#include "dialogs/video_output_dialog.h"
#include "gui/pickers.h"
#include "mainwindow/mainwindow.h"
#include "model/project_file.h"
#include "model/project_reset.h"
#include "platform/text.h"
#include "gui/control_access.h"
#include "gui/gui_window.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/x11_window.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/gui/dialog_hooks.h"

namespace {

// Steps run once a dialog shows: "click ID", "pick ID K" (item K of combo ID), "sync WIN".
std::vector<std::string> steps;
std::function<void(ControlList*)> inspect;
std::string shotName;

void onShown(ControlList* list) {
  if (inspect) inspect(list);
  if (!shotName.empty()) saveMainWindow(shotName);
  runStepsWhenShown(list, steps);
}

class SettingsDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    test = openDialogMainWindow();
    ASSERT_NE(test->window, nullptr);
    dialogHooks().onDialog(DialogKind::VideoOutput, onShown);
    dialogHooks().onDialog(DialogKind::ProjectSettings, onShown);
    dialogHooks().onDialog(DialogKind::ProgramSettings, onShown);
    inspect = nullptr;
    shotName.clear();
    resetPreferences();
    projectSettings.frameWidth = 1920;
    projectSettings.frameHeight = 1080;
    projectSettings.frameRate = 25.0;
  }
  void TearDown() override {
    finishCommands();
    dialogHooks().onDialog(DialogKind::VideoOutput, nullptr);
    dialogHooks().onDialog(DialogKind::ProjectSettings, nullptr);
    dialogHooks().onDialog(DialogKind::ProgramSettings, nullptr);
  }
  static void resetPreferences() {
    std::memset(&preferences, 0, sizeof preferences);
    preferences.videoOutputFormat = 6;
    preferences.jpegQuality = 90;
    preferences.deinterlaceThreshold = 1;
    preferences.deinterlaceStrength = 50;
    preferences.eyeDistance = 1000;
  }
  template <typename F>
  int run(std::vector<std::string> s, F call) {
    steps = std::move(s);
    return runDialogWithin(15000, call);
  }
  int output(std::vector<std::string> s) {
    return run(std::move(s), [] { return editVideoOutputSettings(preferences, 0, 1024, 720); });
  }
  int project(std::vector<std::string> s, int32_t keepTiming = 0) {
    return run(std::move(s), [keepTiming] {
      return editProjectSettings(projectSettings, keepTiming, 1024, 720);
    });
  }
  int program(std::vector<std::string> s) {
    return run(std::move(s), [] { return editProgramSettings(preferences, 1024, 720); });
  }
  std::unique_ptr<TestWindow> test;
};

TEST_F(SettingsDialogs, HdProjectOffersFiveKindsAndMovesAStoredDvKindToDirectShow) {
  preferences.videoOutputFormat = 1;
  inspect = [](ControlList* list) {
    Control* kind = controlById(list, 203);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->rows, 5);
    EXPECT_EQ(kind->selected, 1);   // "AVI (DirectShow)" in the five-item list
  };
  shotName = "video_output_hd.png";
  EXPECT_EQ(output({"click 100"}), 0);
  EXPECT_EQ(preferences.videoOutputFormat, 4);
}

TEST_F(SettingsDialogs, DvCapabilityFollowsSizeAndExactRate) {
  struct Case {
    int32_t width, height;
    double rate;
    int rows;
  };
  const Case cases[] = {{720, 576, 25.0, 8}, {720, 576, 24.0, 5}, {720, 480, 29.97, 8},
                        {720, 480, 30.0, 5}, {1280, 720, 25.0, 5}};
  for (const Case& c : cases) {
    projectSettings.frameWidth = c.width;
    projectSettings.frameHeight = c.height;
    projectSettings.frameRate = c.rate;
    EXPECT_EQ(projectIsDvCapable(projectSettings), c.rows == 8);
    int rows = -1;
    inspect = [&rows](ControlList* list) { rows = controlById(list, 203)->rows; };
    EXPECT_EQ(output({"click 101"}), 1);
    EXPECT_EQ(rows, c.rows) << c.width << "x" << c.height << " " << c.rate;
  }
}

TEST_F(SettingsDialogs, CancelKeepsEverythingButTheCodecReset) {
  preferences.movieCodec = 7;
  preferences.jpegQuality = 55;
  Preferences before = preferences;
  EXPECT_EQ(output({"click 303", "click 101"}), 1);
  before.movieCodec = 0;
  EXPECT_EQ(std::memcmp(&before, &preferences, sizeof preferences), 0);
}

TEST_F(SettingsDialogs, StepButtonsStopAtTheirLimits) {
  preferences.deinterlaceEnabled[1] = 1;
  preferences.stereoMode = 1;
  // Threshold 1: minus does nothing, plus raises it; eye distance 1000: plus does nothing.
  EXPECT_EQ(output({"click 104", "click 104", "click 105", "click 105", "click 303",
                    "click 302", "click 100"}),
            0);
  EXPECT_EQ(preferences.deinterlaceThreshold, 3);
  EXPECT_EQ(preferences.eyeDistance, 999);
  EXPECT_EQ(preferences.deinterlaceEnabled[1], 1);
}

TEST_F(SettingsDialogs, DeinterlaceOffDisablesItsKnobsButKeepsTheirValues) {
  preferences.deinterlaceEnabled[1] = 1;
  preferences.deinterlaceThreshold = 40;
  EXPECT_EQ(output({"click 102", "click 105", "click 100"}), 0);
  EXPECT_EQ(preferences.deinterlaceEnabled[1], 0);
  EXPECT_EQ(preferences.deinterlaceThreshold, 40);   // the disabled plus step did nothing
}

TEST_F(SettingsDialogs, SwitchingTheKindRebuildsTheOptionArea) {
  preferences.videoOutputFormat = 7;   // single images: format, frames, JPEG quality
  preferences.imageFormat = 1;
  inspect = [](ControlList* list) {
    EXPECT_EQ(controlById(list, 210)->shown, 1);
    EXPECT_EQ(controlById(list, 212)->flags & Disabled, 0u);
    saveMainWindow("video_output_images.png");
  };
  // PNG disables the JPEG knob; then QuickTime (item 2 of five) shows its two combos.
  std::vector<std::string> s = {"pick 210 2", "pick 203 2", "sync WIN", "click 100"};
  EXPECT_EQ(output(s), 0);
  EXPECT_EQ(preferences.imageFormat, 2);
  EXPECT_EQ(preferences.videoOutputFormat, 5);
}

// ---- the project settings dialog ----

int chosenTemplate = 5;
int32_t pickTemplate(const Control&, int32_t, int32_t) { return chosenTemplate; }

// The saved project's bytes.
std::vector<uint8_t> savedProject() {
  const std::string path = dialogOutputFolder() + "/project_settings.prj";
  EXPECT_EQ(writeProjectFile(platform::utf8ToUtf16(path)), 0);
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
template <typename T>
T at(const std::vector<uint8_t>& bytes, size_t offset) {
  T v{};
  if (offset + sizeof v <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

// The "Video preferences" caption label reaches down over the line under it: drawing the label
// must not cut the line, which runs 434 pixels from x 11 at row 62 of the dialog.
TEST_F(SettingsDialogs, TheLineUnderTheProjectSettingsCaptionIsWhole) {
  int gaps = -1;
  inspect = [&gaps](ControlList* list) {
    Control* ok = controlById(list, 100);
    ASSERT_NE(ok, nullptr);
    const int x = ok->x - 252, y = ok->y - 241;
    gaps = separatorGaps(mainWindow, x + 11, y + 62, 434);
  };
  shotName = "project_settings_caption_line.png";
  EXPECT_EQ(project({"click 101"}), 1);
  EXPECT_EQ(gaps, 0);
}

TEST_F(SettingsDialogs, TemplateChoiceSetsTheFormatAndRescalesTheStages) {
  resetProjectDefaults();
  projectSettings.easyAssistMode = 0;
  const double before = projectSettings.frameRate;
  ASSERT_EQ(before, 25.0);
  selectionDialogHook = pickTemplate;
  chosenTemplate = 5;   // "HDV 1080/60i"
  shotName = "project_settings.png";
  EXPECT_EQ(project({"click 103", "sync WIN", "click 100"}), 0);
  const std::vector<uint8_t> bytes = savedProject();
  EXPECT_EQ(at<uint32_t>(bytes, 0), 0x4B5A5835u);
  EXPECT_EQ(at<int32_t>(bytes, 0x0c), 5);
  EXPECT_EQ(at<double>(bytes, 0x10), 30.0);
  EXPECT_EQ(at<int32_t>(bytes, 0x18), 2);
  EXPECT_EQ(at<int32_t>(bytes, 0x1c), 1440);
  EXPECT_EQ(at<int32_t>(bytes, 0x20), 1080);
  for (int r = 0; r < 10; ++r) EXPECT_EQ(at<uint16_t>(bytes, 0x3e04 + 400 * r), 300) << r;
  EXPECT_EQ(at<uint16_t>(bytes, 0x3e06), 250);
}

TEST_F(SettingsDialogs, GuidedProjectRescalesItsOwnStages) {
  resetProjectDefaults();
  projectSettings.easyAssistMode = 1;
  selectionDialogHook = pickTemplate;
  chosenTemplate = 5;
  EXPECT_EQ(project({"click 103", "sync WIN", "click 100"}), 0);
  const std::vector<uint8_t> bytes = savedProject();
  EXPECT_EQ(at<uint16_t>(bytes, 0xbf4), 300);
  EXPECT_EQ(at<uint16_t>(bytes, 0x3e04), 250);
}

TEST_F(SettingsDialogs, KeepTimingAndCancelLeaveTheStages) {
  resetProjectDefaults();
  projectSettings.easyAssistMode = 0;
  selectionDialogHook = pickTemplate;
  chosenTemplate = 5;
  EXPECT_EQ(project({"click 103", "sync WIN", "click 100"}, 1), 0);
  EXPECT_EQ(projectSettings.frameRate, 30.0);
  EXPECT_EQ(projectSettings.routeStages.stageDuration[0][0], 250);
  chosenTemplate = 0;   // PAL DV, then Cancel: nothing written
  EXPECT_EQ(project({"click 103", "sync WIN", "click 101"}), 1);
  EXPECT_EQ(projectSettings.frameWidth, 1440);
  EXPECT_EQ(projectSettings.frameRate, 30.0);
}

TEST_F(SettingsDialogs, SizeFieldsAreHeldToTheirRanges) {
  resetProjectDefaults();
  const std::string clearField = "key --window WIN End BackSpace BackSpace BackSpace BackSpace";
  std::vector<std::string> s = {"click 105", clearField, "type --window WIN 5000",
                                "click 106", clearField,
                                "type --window WIN 100", "click 105", "sync WIN",
                                "click 100"};
  EXPECT_EQ(project(s), 0);
  EXPECT_EQ(projectSettings.frameWidth, 4096);
  EXPECT_EQ(projectSettings.frameHeight, 240);
  // A template after typing puts the template's size back.
  selectionDialogHook = pickTemplate;
  chosenTemplate = 0;
  EXPECT_EQ(project({"click 103", "sync WIN", "click 100"}), 0);
  EXPECT_EQ(projectSettings.frameWidth, 720);
  EXPECT_EQ(projectSettings.frameHeight, 576);
}

// ---- the program settings dialog ----

TEST_F(SettingsDialogs, SafeAreaStepsStopAtFiveAndTwentyFive) {
  preferences.videoSafeAreaPercent = 5;
  preferences.uiLanguage = 2;
  shotName = "program_settings.png";
  EXPECT_EQ(program({"click 120", "click 100"}), 0);
  EXPECT_EQ(preferences.videoSafeAreaPercent, 5);
  preferences.videoSafeAreaPercent = 25;
  EXPECT_EQ(program({"click 121", "click 100"}), 0);
  EXPECT_EQ(preferences.videoSafeAreaPercent, 25);
  preferences.videoSafeAreaPercent = 24;
  EXPECT_EQ(program({"click 121", "click 121", "click 120", "click 100"}), 0);
  EXPECT_EQ(preferences.videoSafeAreaPercent, 24);
}

TEST_F(SettingsDialogs, OkWritesTheFormatAndALanguageChangeAsksForRelayout) {
  preferences.uiLanguage = 2;
  preferences.videoSafeAreaPercent = 10;
  // The main window's re-layout is asked for by the time the dialog closes (its closing
  // overlay level then carries it out).
  static int32_t pending = -1;
  dialogHooks().onDialogClosed([] { pending = resizePending; });
  EXPECT_EQ(program({"pick 122 2", "click 121", "click 100"}), 0);
  EXPECT_EQ(pending, 0);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&preferences);
  int16_t format, percent;
  std::memcpy(&format, bytes + 0x1c4c, 2);
  std::memcpy(&percent, bytes + 0x1c42, 2);
  EXPECT_EQ(format, 2);   // "Decimal degree"
  EXPECT_EQ(percent, 11);
  // German instead of English: result 2, the layout is redone, the language stored.
  EXPECT_EQ(program({"pick 115 1", "click 100"}), 2);
  EXPECT_EQ(pending, 1);
  int32_t language;
  std::memcpy(&language, bytes + 0x1c34, 4);
  EXPECT_EQ(language, 1);
  // The language already stored is no change.
  EXPECT_EQ(program({"pick 115 1", "click 100"}), 0);
  EXPECT_EQ(pending, 0);
  dialogHooks().onDialogClosed(nullptr);
}

// A preferences file with a language number the program does not know shows its window in
// English: the language list shows English too, whichever number it was.
TEST_F(SettingsDialogs, AnUnknownLanguageNumberIsShownAsTheEnglishInUse) {
  for (int32_t stored : {99, 5, -1}) {
    preferences.uiLanguage = stored;
    int32_t shown = -1;
    inspect = [&shown](ControlList* list) {
      if (const Control* c = controlById(list, 115)) shown = c->selected;
    };
    EXPECT_EQ(program({"click 101"}), 1);
    EXPECT_EQ(shown, 2) << "stored " << stored;   // Automatic, Deutsch, English, ...
    EXPECT_EQ(preferences.uiLanguage, stored);
  }
}

TEST_F(SettingsDialogs, ProgramSettingsCancelChangesNoByte) {
  preferences.uiLanguage = 2;
  preferences.videoSafeAreaPercent = 10;
  const Preferences before = preferences;
  EXPECT_EQ(program({"click 121", "click 118", "pick 115 3", "pick 123 2", "click 101"}), 1);
  EXPECT_EQ(std::memcmp(&before, &preferences, sizeof preferences), 0);
}

}  // namespace
