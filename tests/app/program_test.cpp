// The whole program under Xvfb, driven like a user with xdotool: start screen, mode choice, main
// window with the globe, every tab, resizing, the crash backup, the close questions, a killed
// run's backup offered at the next start, and the fatal start-up errors.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/text.h"
#include "gui/file_dialog.h"
#include "tests/app/program_driver.h"

using namespace program_test;

namespace {

int messageBoxButtonCount(const ReportedDialog& box) {
  int n = 0;
  for (int id : {100, 101, 102})
    if (box.controls.count(id)) ++n;
  return n;
}

// Clicks the tab `id` (410 ... 415) of the Expert top bar, which stays centred over a wider window.
void clickTab(unsigned long window, int width, int id) {
  clickAt(window, 237 + 110 * (id - 410) + 55 + (width - 1024) / 2, 14);
}

// Presses a key in a window through the X test extension (as a user's key press arrives), with
// the pointer at (x, y) of the window: without a window manager the keyboard follows it.
void pressKey(unsigned long window, const std::string& key, int x = 40, int y = 40) {
  // The key is sent once the server has the pointer over the window.
  movePointer(window, x, y);
  xdotool("key " + key);
}

const char* const tabNames[] = {"route", "objects", "texts", "camera", "opticalfx", "tools"};

// The crash backup, once it has been written whole.
bool waitForBackup(Program& program) {
  return waitUntil([&] { return fileBytes(program.backupPath()).size() == 151980u; }, 180000);
}

// Screenshots of every tab; the Camera tab answers with its notice box (no camera point yet).
void screenshotEveryTab(Program& program, unsigned long window, int width, const std::string& size) {
  for (int tab = 410; tab <= 415; ++tab) {
    const int boxes = program.dialogCount("messagebox");
    clickTab(window, width, tab);
    if (tab != 413) {
      EXPECT_TRUE(waitForStillPanel(window, width)) << tabNames[tab - 410];
    }
    screenshot(window, "tab_" + std::string(tabNames[tab - 410]) + "_" + size + ".png");
    if (tab == 413) {
      ReportedDialog box;
      ASSERT_TRUE(program.waitForDialog("messagebox", boxes, box, reactionTimeoutMs));
      EXPECT_EQ(messageBoxButtonCount(box), 1) << "the notice has one Ok button";
      clickControl(window, box, 100);
    }
  }
  clickTab(window, width, 410);
  EXPECT_TRUE(waitForStillPanel(window, width));
}

}  // namespace

TEST(Program, NewProjectShowsTheMainWindowWithTheGlobeAndEndsCleanly) {
  Program program("new-project");
  const unsigned long window = startNewProject(program);
  ASSERT_NE(window, 0u) << program.output();

  // The title of a fresh, unsaved project.
  EXPECT_EQ(windowName(window),
            "Trelvana 15 Zenara    Project: no open project    (alteration not saved!)");

  // The globe is drawn in the 3D child window at its layout place for a 1920 x 1080 output.
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_TRUE(windowGeometry(window, x, y, width, height));
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 720);
  const std::vector<unsigned long> children = childWindows(window);
  ASSERT_EQ(children.size(), 1u);
  ASSERT_TRUE(windowGeometry(children[0], x, y, width, height));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 42);
  EXPECT_EQ(width, 654);
  EXPECT_EQ(height, 367);
  // The first frames come once the tiles and the sky are ready: a slow machine takes a while.
  std::string shot;
  int centre[3] = {0, 0, 0}, corner[3];
  for (int attempt = 0; attempt < 90; ++attempt) {
    sleepMs(1000);
    shot = screenshot(window, "main_window_1024x720.png");
    ASSERT_TRUE(pixelOf(shot, 10 + 327, 42 + 183, centre));
    if (centre[0] + centre[1] + centre[2] > 60) break;
  }
  ASSERT_TRUE(pixelOf(shot, 10 + 4, 42 + 4, corner));
  EXPECT_GT(centre[0] + centre[1] + centre[2], 60) << "the globe fills the middle of the view";
  EXPECT_LT(corner[0] + corner[1] + corner[2], centre[0] + centre[1] + centre[2])
      << "space around the globe";
  // The globe is round: as wide as it is high (the longest bright run through the centre, so
  // that single stars do not count).
  auto globeExtent = [&](bool horizontal) {
    int longest = 0, run = 0;
    const int length = horizontal ? 654 : 367;
    for (int i = 0; i < length; ++i) {
      int rgb[3];
      pixelOf(shot, horizontal ? 10 + i : 10 + 327, horizontal ? 42 + 183 : 42 + i, rgb);
      run = rgb[0] + rgb[1] + rgb[2] > 60 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    return longest;
  };
  // The lit atmosphere widens the limb on the sun's side a little, so the globe counts as round
  // within 6 percent (a squashed view is off by far more).
  const int across = globeExtent(true), down = globeExtent(false);
  EXPECT_NEAR(across, down, 0.06 * std::max(across, down));

  screenshotEveryTab(program, window, 1024, "1024x720");

  // A tooltip shows in the shaded strip over the logo of the bottom bar, once the pointer has
  // rested on it.
  xdotool("mousemove --window " + std::to_string(window) + " 30 692");
  xdotool("mousemove --window " + std::to_string(window) + " 32 694");
  const struct {
    int y, grey;
  } strip[] = {{720 - 42, 118}, {720 - 41, 77}, {720 - 21, 31}, {720 - 1, 24}};
  auto stripShown = [&] {
    for (const auto& row : strip) {
      const std::vector<uint32_t> pixel = windowPixels(window, 349, row.y, 1, 1);
      const uint32_t grey = uint32_t(row.grey);
      if (pixel.size() != 1 || pixel[0] != (grey << 16 | grey << 8 | grey)) return false;
    }
    return true;
  };
  EXPECT_TRUE(waitUntil(stripShown, 60000)) << "the tooltip strip never shows";
  const std::string tip = screenshot(window, "tooltip_1024x720.png");
  for (const auto& row : strip) {
    int rgb[3];
    ASSERT_TRUE(pixelOf(tip, 349, row.y, rgb));
    EXPECT_EQ(rgb[0], row.grey) << "row " << row.y;
    EXPECT_EQ(rgb[1], row.grey) << "row " << row.y;
    EXPECT_EQ(rgb[2], row.grey) << "row " << row.y;
  }
  xdotool("mousemove --window " + std::to_string(window) + " 500 300");

  // Idle long enough for the crash backup: 302 ticks of 25 ms, or longer while each pass of a
  // busy machine renders the view more slowly than the timer ticks.
  EXPECT_TRUE(waitForBackup(program));
  const std::vector<unsigned char> backup = fileBytes(program.backupPath());
  ASSERT_EQ(backup.size(), 151980u);
  const unsigned char head[8] = {0x35, 0x58, 0x5A, 0x4B, 0x00, 0x0B, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(backup.data(), head, 8), 0);

  // Dragged smaller than 1024 x 720, the client area snaps back.
  xdotool("windowsize " + std::to_string(window) + " 800 600");
  // The program answers the new size with its own: wait for that, not for the request.
  ASSERT_TRUE(waitUntil([&] {
    return windowGeometry(window, x, y, width, height) && width != 800 && height != 600;
  }, reactionTimeoutMs)) << "the window kept the smaller size";
  ASSERT_TRUE(windowGeometry(window, x, y, width, height));
  EXPECT_GE(width, 1024);
  EXPECT_GE(height, 720);

  // At 1920 x 1080 the view grows with the window (moved to the screen's corner to be seen whole).
  xdotool("windowmove " + std::to_string(window) + " 0 0");
  xdotool("windowsize " + std::to_string(window) + " 1920 1080");
  // The 3D view follows once the program has laid the window out again.
  ASSERT_TRUE(waitUntil([&] {
    const std::vector<unsigned long> views = childWindows(window);
    return !views.empty() && windowGeometry(views[0], x, y, width, height) && width == 1351;
  }, reactionTimeoutMs)) << "the 3D view did not grow with the window";
  ASSERT_TRUE(windowGeometry(window, x, y, width, height));
  EXPECT_EQ(width, 1920);
  EXPECT_EQ(height, 1080);
  ASSERT_TRUE(windowGeometry(childWindows(window).at(0), x, y, width, height));
  EXPECT_EQ(x, 109);
  EXPECT_EQ(y, 42);
  EXPECT_EQ(width, 1351);
  EXPECT_EQ(height, 760);
  EXPECT_TRUE(waitForStillPanel(window, 1920));
  screenshot(window, "main_window_1920x1080.png");
  screenshotEveryTab(program, window, 1920, "1920x1080");

  // Close asks to save the modified project: Yes, then a cancelled save dialog keeps it running.
  int boxes = program.dialogCount("messagebox");
  requestClose(window);
  ReportedDialog box;
  ASSERT_TRUE(program.waitForDialog("messagebox", boxes, box, reactionTimeoutMs));
  EXPECT_EQ(messageBoxButtonCount(box), 3) << "Save project before exit? Yes, No, Cancel";
  const int dialogs = program.dialogCount("filedialog");
  clickControl(window, box, 100);
  ReportedDialog files;
  ASSERT_TRUE(program.waitForDialog("filedialog", dialogs, files, reactionTimeoutMs));
  ASSERT_TRUE(waitUntil([&] { return windowViewable(files.window); }, reactionTimeoutMs));
  clickAt(files.window, 620 + 44, fileDialogTitleHeight + 440 + 14);  // the dialog's Cancel button
  EXPECT_TRUE(waitUntil([&] { return !windowViewable(files.window); }, 60000))
      << "the file dialog stays open";
  EXPECT_TRUE(program.running()) << "a cancelled save keeps the program";

  // Cancel keeps it as well.
  boxes = program.dialogCount("messagebox");
  requestClose(window);
  ASSERT_TRUE(program.waitForDialog("messagebox", boxes, box, reactionTimeoutMs));
  clickControl(window, box, 102);
  EXPECT_TRUE(program.running());

  // No: the backup goes, the program ends with the preferences written.
  boxes = program.dialogCount("messagebox");
  requestClose(window);
  ASSERT_TRUE(program.waitForDialog("messagebox", boxes, box, reactionTimeoutMs));
  clickControl(window, box, 101);
  EXPECT_EQ(program.waitForExit(120000), 0) << program.output();
  EXPECT_FALSE(fileExists(program.backupPath()));
  const std::vector<unsigned char> prefs = fileBytes(program.preferencesPath());
  ASSERT_EQ(prefs.size(), 8352u);
  EXPECT_EQ(valueAt<int32_t>(prefs, 0x1c20), 1920);
  EXPECT_EQ(valueAt<int32_t>(prefs, 0x1c24), 1080);
  EXPECT_NE(valueAt<int32_t>(prefs, 0x1c18), 65536);
  EXPECT_NE(valueAt<int32_t>(prefs, 0x1c1c), 65536);
}

TEST(Program, UnchangedProjectAsksOnlyWhetherToQuit) {
  Program program("unchanged");
  program.start();
  ReportedDialog start, mode, box;
  ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs)) << program.output();
  ASSERT_TRUE(chooseNewProject(program, start, "modechoice", mode));
  const unsigned long window = waitForWindow("Trelvana 15", reactionTimeoutMs);
  clickControl(window, mode, 101);  // Cancel: the defaults, nothing changed
  ASSERT_TRUE(waitForWindowName(window, "Zenara", startTimeoutMs));
  EXPECT_EQ(windowName(window), "Trelvana 15 Zenara    Project: no open project");

  requestClose(window);
  ASSERT_TRUE(program.waitForDialog("messagebox", 0, box, reactionTimeoutMs));
  EXPECT_EQ(messageBoxButtonCount(box), 2) << "Do you really want to quit? Yes, No";
  clickControl(window, box, 101);
  EXPECT_TRUE(program.running()) << "No keeps the program";

  requestClose(window);
  ASSERT_TRUE(program.waitForDialog("messagebox", 1, box, reactionTimeoutMs));
  clickControl(window, box, 100);
  EXPECT_EQ(program.waitForExit(120000), 0);
  EXPECT_EQ(fileBytes(program.preferencesPath()).size(), 8352u);
}

TEST(Program, KilledRunOffersItsBackupAtTheNextStart) {
  Program program("killed");
  const unsigned long window = startNewProject(program);
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(waitForBackup(program));
  program.kill(SIGKILL);
  EXPECT_EQ(program.waitForExit(exitTimeoutMs), 128 + SIGKILL);
  EXPECT_TRUE(fileExists(program.backupPath()));

  program.start();
  ReportedDialog start, box;
  ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs));
  ASSERT_TRUE(chooseNewProject(program, start, "messagebox", box)) << program.output();
  EXPECT_EQ(messageBoxButtonCount(box), 2) << "load the backup? Yes, No";
  const unsigned long restored = waitForWindow("Trelvana 15", reactionTimeoutMs);
  clickControl(restored, box, 100);
  // The restored project is saved under the folder of the last project as "LastSavePoint".
  EXPECT_TRUE(waitForWindowName(restored, "Project: LastSavePoint", startTimeoutMs))
      << windowName(restored);
  EXPECT_EQ(program.dialogCount("modechoice"), 0) << "a restored backup skips the start choice";

  requestClose(restored);
  ASSERT_TRUE(program.waitForDialog("messagebox", 1, box, reactionTimeoutMs));
  EXPECT_EQ(messageBoxButtonCount(box), 3) << "the restored project counts as modified";
  clickControl(restored, box, 101);
  EXPECT_EQ(program.waitForExit(120000), 0);
  EXPECT_FALSE(fileExists(program.backupPath()));
}

TEST(Program, QuitOnTheStartScreenWritesNothing) {
  Program program("quit-at-start");
  program.start();
  ReportedDialog start;
  ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs)) << program.output();
  ASSERT_TRUE(waitUntil([&] { return windowViewable(start.window); }, reactionTimeoutMs));
  sendClick(start.window, 644 + 10, 6 + 8);
  EXPECT_EQ(program.waitForExit(120000), 0);
  EXPECT_FALSE(fileExists(program.preferencesPath()));
  EXPECT_FALSE(fileExists(program.backupPath()));
}

TEST(Program, MissingDataFolderShowsTheErrorBoxAndFails) {
  Program program("no-data-folder");
  const std::string settings = program.dataFolder() + "/empty.conf";
  { FILE* f = std::fopen(settings.c_str(), "w"); std::fputs("[SOFTWARE\\Other]\nX=1\n", f); std::fclose(f); }
  program.start({"--settings", settings});
  ReportedDialog box;
  ASSERT_TRUE(program.waitForDialog("errorbox", 0, box, startTimeoutMs)) << program.output();
  EXPECT_EQ(windowName(box.window), "Request:");
  pressKey(box.window, "Return");
  EXPECT_EQ(program.waitForExit(120000), 1) << "a failed start says so in its exit code";
  EXPECT_FALSE(fileExists(program.preferencesPath()));
}

TEST(Program, TooSmallOrTooShallowDisplayEndsWithTheErrorBox) {
  struct Case {
    int width, height, depth;
    const char* name;
  } cases[] = {{1000, 700, 24, "small"}, {1280, 1024, 16, "shallow"}};
  for (const Case& c : cases) {
    PrivateDisplay display(c.width, c.height, c.depth);
    ASSERT_FALSE(display.name().empty());
    Program program(std::string("display-") + c.name);
    program.start({}, display.name());
    // The error box may not be drawable on such a screen; it then goes to the error stream.
    ReportedDialog box;
    if (program.waitForDialog("errorbox", 0, box, 30000)) {
      const std::string keys = "DISPLAY=" + display.name() + " xdotool key --window " +
                               std::to_string(box.window) + " Return";
      std::system(keys.c_str());
    }
    EXPECT_EQ(program.waitForExit(60000), 1) << c.name << "\n" << program.output();
    EXPECT_FALSE(fileExists(program.preferencesPath())) << c.name;
  }
}

TEST(Program, LostDisplayEndsTheProgramWithThePreferencesSaved) {
  PrivateDisplay display(1280, 1024, 24);
  ASSERT_FALSE(display.name().empty());
  Program program("lost-display");
  program.start({}, display.name());
  ReportedDialog start;
  ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs)) << program.output();
  ReportedDialog mode;
  ASSERT_TRUE(chooseNewProject(program, start, "modechoice", mode, display.name()));
  // The display goes while the mode choice is on it: the program reported the dialog as it
  // began to wait for the user's choice.
  display.stop();
  const int code = program.waitForExit(120000);
  EXPECT_NE(code, 0);
  EXPECT_NE(code, -1) << "the program ended";
  EXPECT_EQ(fileBytes(program.preferencesPath()).size(), 8352u) << program.output();
}

TEST(Program, ReopenedProjectStartsOnTheFirstPages) {
  Program program("reopened");
  // A first run writes the preferences.
  ASSERT_NO_FATAL_FAILURE(runOnceForPreferences(program));

  // A project saved on the Texts tab with every page selector away from its first page.
  resetProjectDefaults();
  ProjectSettings& p = projectSettings;
  p.mainTab = 2;
  p.routePage = 1;
  p.objectsPage = 2;
  p.opticalFxPage = 3;
  p.cameraPage = 1;
  p.textsPage = 2;
  p.toolsPage = 1;
  const std::string project = program.dataFolder() + "/Texts tab.prj";
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(project)), 0);
  ASSERT_NO_FATAL_FAILURE(setLastProject(program, project));

  // "Open last project", then save it again as it is.
  unsigned long window = startLastProject(program, "Texts tab");
  ASSERT_NE(window, 0u) << program.output();
  const std::vector<unsigned char> written = fileBytes(project);
  clickAt(window, 92 + 14, 682 + 14);  // save
  // A loaded machine may take a while to reach the click: wait for the file to change.
  const std::vector<unsigned char> saved = waitForFileChange(project, written, 120000);
  ASSERT_GT(saved.size(), 151936u);
  for (size_t offset : {0x94, 0x9c, 0x9e, 0xa0, 0xe78, 0xe7e})
    EXPECT_EQ(valueAt<int16_t>(saved, offset), 0) << std::hex << offset;
  EXPECT_EQ(valueAt<int32_t>(saved, 0xea4), 0);

  // Killed after the save, once the crash backup exists: the saved file is left exactly as it
  // was written, the next start offers the backup, and restoring it leaves the saved file alone.
  ASSERT_TRUE(waitForBackup(program));
  program.kill(SIGKILL);
  EXPECT_EQ(program.waitForExit(exitTimeoutMs), 128 + SIGKILL);
  EXPECT_EQ(fileBytes(project), saved) << "the kill changed the saved project";

  program.start();
  ReportedDialog start, box;
  ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs));
  ASSERT_TRUE(chooseNewProject(program, start, "messagebox", box)) << program.output();
  EXPECT_EQ(messageBoxButtonCount(box), 2) << "load the backup? Yes, No";
  window = waitForWindow("Trelvana 15", reactionTimeoutMs);
  clickControl(window, box, 100);
  EXPECT_TRUE(waitForWindowName(window, "Project: LastSavePoint", startTimeoutMs))
      << windowName(window);
  EXPECT_EQ(fileBytes(project), saved) << "restoring the backup changed the saved project";
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}
