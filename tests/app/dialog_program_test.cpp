// The program's dialogs in the whole program under Xvfb, driven with xdotool and compared on
// screen: file dialogs open at one place every time, in the skin's colours with a title, and
// leave nothing behind on the main window; the project settings keep their labels after the
// template list's selection dialog; the start screen's window name is in the program's language.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/file_dialog.h"
#include "tests/app/program_driver.h"

using namespace program_test;

namespace {

// The "Save project as" button of the bottom tool bar at 1024 x 720.
constexpr int saveAsX = 128 + 18, saveAsY = 682 + 16;
// The file dialog's Cancel button (below its title band).
constexpr int cancelX = 620 + 44, cancelY = 440 + fileDialogTitleHeight + 14;

// The pixels (red, green, blue) of a rectangle of a screenshot, row by row.
std::vector<int> pixelsOf(const std::string& png, int x0, int y0, int width, int height) {
  std::vector<int> out;
  for (int y = y0; y < y0 + height; ++y)
    for (int x = x0; x < x0 + width; ++x) {
      int rgb[3] = {};
      if (!pixelOf(png, x, y, rgb)) return {};
      out.insert(out.end(), rgb, rgb + 3);
    }
  return out;
}

// How many pixels of two equally sized pixel lists differ by more than `tolerance` in a channel.
int differingPixels(const std::vector<int>& a, const std::vector<int>& b, int tolerance) {
  int count = 0;
  for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
    for (int c = 0; c < 3; ++c)
      if (std::abs(a[i + size_t(c)] - b[i + size_t(c)]) > tolerance) {
        ++count;
        break;
      }
  return count;
}

// The darkest and the brightest channel value of a rectangle of a screenshot.
void channelRange(const std::string& png, int x, int y, int width, int height, int& darkest,
                  int& brightest) {
  const std::vector<int> pixels = pixelsOf(png, x, y, width, height);
  darkest = 255;
  brightest = 0;
  for (int v : pixels) {
    darkest = std::min(darkest, v);
    brightest = std::max(brightest, v);
  }
}

// Where the half-built main window showed its strays at 1024 x 720: the text section's text
// field, made at the top of the side panel, lay as a dark bar over the travel section's
// "Section time" row; the bottom tool bar's "New project" button had not been placed.
constexpr int sectionTimeX = 720, sectionTimeY = 94, sectionTimeWidth = 80, sectionTimeHeight = 10;
constexpr int newButtonIconX = 24, newButtonIconY = 686;

// The "Section time" row and the "New project" button show in a screenshot of the main window:
// their brightest channel reaches the given values (lower where the window is dimmed).
void expectLaidOut(const std::string& shot, int sectionTimeBrightest, int newButtonBrightest) {
  int darkest = 0, brightest = 0;
  channelRange(shot, sectionTimeX, sectionTimeY, sectionTimeWidth, sectionTimeHeight, darkest,
               brightest);
  EXPECT_GE(brightest, sectionTimeBrightest) << "the Section time row is covered";
  channelRange(shot, newButtonIconX, newButtonIconY, 28, 24, darkest, brightest);
  EXPECT_GE(brightest, newButtonBrightest) << "the tool bar's New project button is missing";
}

// Waits until the side panel and the bottom tool bar, where expectLaidOut looks, have stopped
// changing; false on time-out.
bool waitForLaidOut(unsigned long window) {
  return waitForStillPanel(window) && waitForStill(window, 0, 676, 400, 40, 60000);
}

// Waits until a window no longer exists.
bool waitForWindowGone(unsigned long window, int timeoutMs) {
  int x, y, width, height;
  for (int waited = 0; waited < timeoutMs; waited += 100) {
    if (!windowGeometry(window, x, y, width, height)) return true;
    sleepMs(100);
  }
  return false;
}

}  // namespace

TEST(DialogProgram, FileDialogsOpenAtOnePlaceInTheSkinAndLeaveNoTrace) {
  Program program("file_dialog_place");
  const unsigned long window = startNewProject(program);
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(waitForStillPanel(window));
  // The side panel's column where a dialog's list scroll bar once was drawn into the main window.
  const std::string before = screenshot(window, "file_dialogs_main_before.png");
  const std::vector<int> columnBefore = pixelsOf(before, 676, 20, 40, 640);
  ASSERT_FALSE(columnBefore.empty());

  int firstX = -1, firstY = -1;
  for (int round = 0; round < 5; ++round) {
    const int shown = program.dialogCount("filedialog");
    clickAt(window, saveAsX, saveAsY);
    ReportedDialog files;
    ASSERT_TRUE(program.waitForDialog("filedialog", shown, files, 20000)) << "round " << round;
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(windowGeometry(files.window, x, y, width, height));
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 480 + fileDialogTitleHeight);
    if (round == 0) {
      firstX = x;
      firstY = y;
      // The whole dialog lies on the screen.
      int screenWidth = 0, screenHeight = 0;
      ASSERT_EQ(std::sscanf(xdotool("getdisplaygeometry").c_str(), "%d %d", &screenWidth,
                            &screenHeight), 2);
      EXPECT_GE(x, 0);
      EXPECT_GE(y, 0);
      EXPECT_LE(x + width, screenWidth);
      EXPECT_LE(y + height, screenHeight);
      // The title band, where the face and the title are looked at, is drawn (the rest of
      // the dialog may hold a blinking caret).
      ASSERT_TRUE(waitForStill(files.window, 0, 0, width, fileDialogTitleHeight, 60000));
      const std::string shot = screenshot(files.window, "file_dialog_save.png");
      // The face is the skin's dark theme, not a light grey; the title band holds a title.
      int face[3] = {};
      ASSERT_TRUE(pixelOf(shot, 700, 8, face));
      EXPECT_LT(face[0] + face[1] + face[2], 3 * 128) << "a light face";
      int titleInk = 0;
      for (int ty = 4; ty < fileDialogTitleHeight - 2; ++ty)
        for (int tx = 14; tx < 120; ++tx) {
          int rgb[3] = {};
          if (pixelOf(shot, tx, ty, rgb) &&
              std::abs(rgb[0] - face[0]) + std::abs(rgb[1] - face[1]) + std::abs(rgb[2] - face[2]) > 90)
            ++titleInk;
        }
      EXPECT_GT(titleInk, 30) << "no title drawn";
    } else {
      EXPECT_EQ(x, firstX) << "round " << round;
      EXPECT_EQ(y, firstY) << "round " << round;
    }
    clickAt(files.window, cancelX, cancelY);
    ASSERT_TRUE(waitForWindowGone(files.window, reactionTimeoutMs)) << "round " << round;
  }
  // What the dialogs covered is drawn again.
  ASSERT_TRUE(waitForStillPanel(window));
  const std::string after = screenshot(window, "file_dialogs_main_after.png");
  const std::vector<int> columnAfter = pixelsOf(after, 676, 20, 40, 640);
  ASSERT_EQ(columnAfter.size(), columnBefore.size());
  EXPECT_EQ(differingPixels(columnBefore, columnAfter, 8), 0) << "something stayed behind";
}

TEST(DialogProgram, ProjectSettingsKeepTheirLabelsAfterTheTemplateList) {
  Program program("settings_labels");
  program.start();
  ReportedDialog start, mode, settings;
  ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs)) << program.output();
  ASSERT_TRUE(chooseNewProject(program, start, "modechoice", mode));
  const unsigned long window = waitForWindow("Trelvana 15", reactionTimeoutMs);
  clickControl(window, mode, 100);
  ASSERT_TRUE(program.waitForDialog("projectsettings", 0, settings, startTimeoutMs));
  // The dialog from its title to its buttons, once it is drawn whole.
  const Place title = settings.controls.at(102), cancel = settings.controls.at(101);
  const int x0 = title.x - 20, y0 = title.y - 8;
  const int width = cancel.x + cancel.width + 12 - x0, height = cancel.y + cancel.height + 12 - y0;
  ASSERT_TRUE(waitForStill(window, x0, y0, width, height, startTimeoutMs));
  const std::string before = screenshot(window, "project_settings_before.png");
  const std::vector<int> dialogBefore = pixelsOf(before, x0, y0, width, height);
  ASSERT_FALSE(dialogBefore.empty());

  // The 32 templates do not fit the window: the combo opens the selection dialog; it is
  // cancelled, so the dialog must look as it did.
  clickControl(window, settings, 103);
  ReportedDialog selection;
  ASSERT_TRUE(program.waitForDialog("selection", 0, selection, 20000)) << program.output();
  ASSERT_TRUE(waitForStill(window, x0, y0, width, height, startTimeoutMs));
  screenshot(window, "project_settings_selection.png");
  clickControl(window, selection, 101);
  // The selection dialog goes; what it covered is drawn again (a slower program takes longer:
  // the test waits until the region looks like the dialog again, or fails below).
  std::string after;
  std::vector<int> dialogAfter;
  EXPECT_TRUE(waitUntil([&] {
    after = screenshot(window, "project_settings_after.png");
    dialogAfter = pixelsOf(after, x0, y0, width, height);
    return dialogAfter.size() == dialogBefore.size() &&
           differingPixels(dialogBefore, dialogAfter, 24) < width * height / 100;
  }, reactionTimeoutMs, 250)) << "what the selection dialog covered was not drawn again";
  ASSERT_EQ(dialogAfter.size(), dialogBefore.size());
  // The labels' rows, where the text was lost, must look as before.
  for (int id : {102, 104, 1103, 1105, 1106, 1107, 1108, 1109}) {
    const Place label = settings.controls.at(id);
    const std::vector<int> a = pixelsOf(before, label.x, label.y, label.width, label.height);
    const std::vector<int> b = pixelsOf(after, label.x, label.y, label.width, label.height);
    EXPECT_EQ(differingPixels(a, b, 24), 0) << "label " << id;
  }
  EXPECT_LT(differingPixels(dialogBefore, dialogAfter, 24), width * height / 100);
  clickControl(window, settings, 100);
  EXPECT_TRUE(waitForWindowName(window, "Zenara", startTimeoutMs));
}

TEST(DialogProgram, TheStartScreenIsNamedInTheProgramsLanguage) {
  Program program("start_name");
  program.start();
  ReportedDialog start;
  ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs)) << program.output();
  EXPECT_EQ(windowName(start.window), "Trelvana is starting...");
}

TEST(DialogProgram, ACancelledOpenAtTheStartLeavesAnEmptySidePanel) {
  Program program("cancelled_open");
  program.start();
  ReportedDialog start, files;
  ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs)) << program.output();
  // "Open existing project" waits for the loading behind the start screen, as "New project" does.
  bool opened = false;
  for (int attempt = 0; attempt < 60 && !opened; ++attempt) {
    clickAt(start.window, 239 + 100, 540 + 12);
    opened = program.waitForDialog("filedialog", 0, files, 1000);
  }
  ASSERT_TRUE(opened) << program.output();
  const unsigned long window = waitForWindow("Trelvana 15", reactionTimeoutMs);
  clickAt(files.window, cancelX, cancelY);
  ASSERT_TRUE(waitForWindowName(window, "no open project", startTimeoutMs)) << windowName(window);
  ASSERT_TRUE(waitForLaidOut(window));
  const std::string shot = screenshot(window, "no_project_after_cancelled_open.png");
  expectLaidOut(shot, 100, 150);
}

TEST(DialogProgram, TheCrashBackupQuestionShowsNoHalfBuiltWindow) {
  Program program("backup_question");
  // Any file under the backup's name makes the program ask.
  ASSERT_EQ(std::system(("mkdir -p '" + program.programFolder() + "'").c_str()), 0);
  { FILE* f = std::fopen(program.backupPath().c_str(), "wb"); ASSERT_NE(f, nullptr); std::fputs("x", f); std::fclose(f); }
  program.start();
  ReportedDialog start, box;
  ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs)) << program.output();
  ASSERT_TRUE(chooseNewProject(program, start, "messagebox", box)) << program.output();
  const unsigned long window = waitForWindow("Trelvana 15", reactionTimeoutMs);
  ASSERT_TRUE(waitForLaidOut(window));
  const std::string shot = screenshot(window, "backup_question.png");
  // Behind the question the window is dimmed, but laid out as it will be used.
  expectLaidOut(shot, 60, 80);
  clickControl(window, box, 101);   // No: the start goes on to the new project
  ReportedDialog mode;
  EXPECT_TRUE(program.waitForDialog("modechoice", 0, mode, startTimeoutMs));
}
