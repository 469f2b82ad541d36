// The export and save-image commands with the toolkit's own save dialog on a real window under
// Xvfb: the dialog starts in the folder of the last path, a cancelled dialog writes nothing, and
// the name and filter chosen there make the file and are kept as the last path.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "animation/route_timing.h"
#include "export_test_support.h"
#include "globe/earth.h"
#include "gui/control_text_observer.h"
#include "gui/file_dialog.h"
#include "gui/text_tables.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/text.h"
#include "platform/x11_window.h"
#include "tests/gui/dialog_hooks.h"
#include "tests/gui/ui_driver.h"
#include "video/export_commands.h"
#include "video/export_loop.h"
#include "video/image_export.h"
#include "video_test_support.h"

namespace fs = std::filesystem;

namespace {

using namespace exporttest;

// The xdotool commands the save dialog gets once it shows; "ID" becomes its window id.
std::vector<std::string> pendingCommands;
std::unique_ptr<UiDriver> driver;
int32_t dialogsShown = 0;
// Every text the toolkit drew while the test ran (the save dialog's among them).
std::vector<std::u16string> drawnTexts;

// Whether the dialog showed the first filter of text `filterText` (its filter box starts there).
bool showedFirstFilterOf(int32_t filterText) {
  const std::vector<FileFilter> filters = parseFileFilter(textOf(filterText));
  if (filters.empty()) return false;
  for (const std::u16string& text : drawnTexts)
    if (text.find(filters[0].description) != std::u16string::npos) return true;
  return false;
}

void startDriver(GuiWindow* dialog) {
  ++dialogsShown;
  const std::string id = std::to_string(platform::nativeWindowId(dialog->nativeWindow));
  std::vector<std::string> commands;
  for (std::string c : pendingCommands) {
    for (size_t at = c.find("ID"); at != std::string::npos; at = c.find("ID")) c.replace(at, 2, id);
    commands.push_back(c);
  }
  driver = std::make_unique<UiDriver>(commands, 60);
}

// A point of the dialog below its title band.
std::string at(int x, int y) {
  return "mousemove --window ID " + std::to_string(x) + " " + std::to_string(fileDialogTitleHeight + y);
}

// Clicks the filter box `steps` times (each click takes the next filter), then types the name
// into the name field and saves with Enter.
std::vector<std::string> chooseName(const std::string& name, int steps = 0) {
  std::vector<std::string> commands;
  for (int k = 0; k < steps; ++k) commands.insert(commands.end(), {at(600, 398), "click 1", "sync ID"});
  commands.insert(commands.end(), {at(200, 398), "click 1", "type --delay 20 " + name, "key Return"});
  return commands;
}
// The Cancel button.
const std::vector<std::string> cancel = {at(664, 454), "click 1"};

std::vector<std::string> steps;

class ExportCommandsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { loadSkinSheetAndFonts(); }
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    folder = videotest::outputFolder() + "/commands";
    fs::remove_all(folder);
    fs::create_directories(folder);
    setUpSyntheticFilm(64, 48, 25.0, 3);
    steps.clear();
    dialogsShown = 0;
    video::exportCommandHooks.showInformation = [](int32_t text, const char*) {
      steps.push_back("info " + std::to_string(text));
    };
    video::exportCommandHooks.editVideoOutputSettings = [] {
      steps.push_back("settings");
      return 0;
    };
    video::exportCommandHooks.returnToEditor = [] { steps.push_back("editor"); };
    dialogHooks().onWindow(DialogKind::FileDialog, startDriver);
    lastDialogFolder.clear();
    drawnTexts.clear();
    controlTextObserver.textDrawn = [](const GuiWindow*, const char16_t* text, int32_t, int32_t,
                                       int32_t, int32_t) { drawnTexts.emplace_back(text); };
  }
  void TearDown() override {
    dialogHooks().onWindow(DialogKind::FileDialog, nullptr);
    controlTextObserver.textDrawn = nullptr;
    driver.reset();
    video::resetExportCommandHooks();
    tearDownSyntheticFilm();
  }
  // Runs a command whose save dialog gets `commands`.
  void run(void (*command)(), std::vector<std::string> commands) {
    pendingCommands = std::move(commands);
    pendingCommands.push_back("sync ID");
    Watchdog watchdog(15000);
    command();
    if (driver) driver->join();
    driver.reset();
    EXPECT_FALSE(watchdog.fired()) << "the dialog had to be stopped";
    EXPECT_EQ(dialogsShown, 1);
  }
  std::string folder;
};

TEST_F(ExportCommandsTest, ACancelledSaveDialogStartedInTheLastVideosFolderWritesNothing) {
  platform::u16ToArray(preferences.videosFolder, platform::utf8ToUtf16(folder + "/last.avi"));
  run(video::exportVideoCommand, cancel);
  EXPECT_EQ(steps, (std::vector<std::string>{"settings", "editor"}));
  EXPECT_EQ(lastDialogFolder, folder) << "the dialog starts in the last video's folder";
  EXPECT_TRUE(showedFirstFilterOf(txt::VideoFilter)) << "the dialog offers the video formats";
  EXPECT_EQ(hookLog.renders, 0);
  EXPECT_EQ(platform::utf16ToUtf8(platform::u16FromArray(preferences.videosFolder)), folder + "/last.avi");
}

TEST_F(ExportCommandsTest, ADvExportKeepsItsNameAndHalfWidthStereoInThePreferences) {
  setUpSyntheticFilm(720, 576, 25.0, 2);
  projectSettings.pixelAspectKind = 1;
  playPosition = 999;
  preferences.videoOutputFormat = video::DvRaw;
  preferences.stereoMode = video::SideBySideFull;
  platform::u16ToArray(preferences.videosFolder, platform::utf8ToUtf16(folder + "/last.avi"));
  globeScene->clockRunning = true;
  run(video::exportVideoCommand, chooseName("command"));
  EXPECT_EQ(playPosition, 2) << "the timing was recomputed first";
  EXPECT_EQ(steps, (std::vector<std::string>{"settings", "editor"}));
  // The scene clock stands while the writer renders and runs again afterwards.
  EXPECT_EQ(hookLog.renders, 8);  // two frames, two eyes, each eye rendered and settled
  EXPECT_FALSE(hookLog.clockRunning);
  EXPECT_TRUE(globeScene->clockRunning);
  // The preferences file keeps the record raw: the stereo mode at 0x1C46, the path at 0x18.
  const uint8_t* raw = reinterpret_cast<const uint8_t*>(&preferences);
  int16_t stereo = 0;
  std::memcpy(&stereo, raw + 0x1C46, 2);
  EXPECT_EQ(stereo, 1);
  const std::u16string stored = platform::u16FromArray(reinterpret_cast<const char16_t*>(raw + 0x18), 512);
  EXPECT_EQ(stored, platform::utf8ToUtf16(folder + "/command.dv"));
  EXPECT_EQ(videotest::readFile(folder + "/command.dv").size(), 2u * 144000u);
}

TEST_F(ExportCommandsTest, TheSaveImageCommandTakesTheFormatFromTheChosenFilter) {
  // The dialog starts on the first filter (BMP); each click on the filter box takes the next.
  const struct {
    int32_t filterClicks;
    const char* file;
  } cases[] = {{2, "command_view.png"}, {0, "command_view.bmp"}, {6, "command_view.webp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    steps.clear();
    dialogsShown = 0;
    drawnTexts.clear();
    platform::u16ToArray(preferences.imagesFolder, platform::utf8ToUtf16(folder + "/last.png"));
    run(video::saveImageCommand, chooseName("command_view", c.filterClicks));
    const std::string expected = folder + "/" + c.file;
    EXPECT_EQ(platform::utf16ToUtf8(platform::u16FromArray(preferences.imagesFolder)), expected);
    EXPECT_GT(videotest::readFile(expected).size(), 100u);
    EXPECT_EQ(steps, (std::vector<std::string>{"editor"}));
    EXPECT_TRUE(showedFirstFilterOf(txt::BMPFilter)) << "the dialog offers the picture formats";
  }
}

}  // namespace
