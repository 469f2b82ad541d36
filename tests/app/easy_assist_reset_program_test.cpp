// Deleting the only Rovi Zidizo section in the whole program under Xvfb, driven like a user
// with xdotool: the program asks first (the question is photographed), No keeps the route, Yes
// empties the project and one Ctrl+Z brings it back. Each step is read from the saved project.
// The copy of the project kept for that undo leaves with the program, and one left by a killed
// program is cleared when the program starts again.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/app/program_driver.h"
#include "tests/app/program_project_file.h"

using namespace program_test;

namespace {

// The 3D view of the default 1024 x 720 window and the Rovi Zidizo panel's origin.
constexpr int viewLeft = 10, viewTop = 42, viewW = 654, viewH = 367;
constexpr int cx = viewLeft + viewW / 2, cy = viewTop + viewH / 2;
constexpr int panelX = 674, panelY = 19;
// Button 5002 "Delete the stage", 28 x 24 at (307, 39) of the panel.
constexpr int deleteX = panelX + 307 + 14, deleteY = panelY + 39 + 12;
// The saved project: the settings block, then route 0's point count.
constexpr size_t slot0 = 151936;

// Saves with the bottom bar's button until the saved route holds `points` waypoints (the
// program may still be working on the last command); the count saved last, -1 when a save
// never came.
int32_t waitForSavedPoints(unsigned long window, const std::string& project, int32_t points) {
  int32_t saved = -1;
  for (int attempt = 0; attempt < 40 && saved != points; ++attempt) {
    std::remove(project.c_str());
    clickAt(window, 92 + 14, 682 + 14);
    // The save writes a hidden file and renames it: the file is whole once it shows.
    if (!waitUntil([&] { return fileExists(project); }, 120000)) return -1;
    saved = valueAt<int32_t>(fileBytes(project), slot0);
  }
  return saved;
}

// The program's private folders that keep the project's copy for undo, and how many of them
// hold one now.
std::vector<std::string> undoFolders(const Program& program, int* holding = nullptr) {
  std::vector<std::string> found;
  if (holding) *holding = 0;
  if (DIR* dir = opendir(program.runtimeFolder().c_str())) {
    while (const dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name.rfind("trelvana-undo-", 0) != 0) continue;
      found.push_back(program.runtimeFolder() + "/" + name);
      if (holding && fileExists(found.back() + "/project.prj")) ++*holding;
    }
    closedir(dir);
  }
  return found;
}

// Waits until the globe fills the middle of the view: its tiles are drawn and a click there
// lands on the ground.
void waitForGlobe(unsigned long window) {
  ASSERT_TRUE(waitUntil([&] {
    int centre[3] = {0, 0, 0};
    return pixelOf(screenshot(window, "easyassist_reset_start.png"), cx, cy, centre) &&
           centre[0] + centre[1] + centre[2] > 60;
  }, 60000, 500)) << "no globe in the view";
}

// Clicks "Delete the stage" and answers its question with Yes (control 100).
void deleteTheOnlySection(Program& program, unsigned long window) {
  const int boxes = program.dialogCount("messagebox");
  clickAt(window, deleteX, deleteY);
  ReportedDialog question;
  ASSERT_TRUE(program.waitForDialog("messagebox", boxes, question, 20000)) << program.output();
  clickControl(window, question, 100);
}

}  // namespace

TEST(EasyAssistReset, DeletingTheOnlySectionAsksFirstAndUndoBringsTheProjectBack) {
  Program program("easyassist_reset");
  const std::string project = program.dataFolder() + "/Trip.prj";
  const unsigned long window = startOnDefaultProject(program, project, "Trip", 1);
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_NO_FATAL_FAILURE(waitForGlobe(window));

  // Two clicks on the globe: a route of two waypoints in the one section.
  clickAt(window, cx - 60, cy);
  ASSERT_EQ(waitForSavedPoints(window, project, 1), 1) << program.output();
  clickAt(window, cx + 60, cy - 20);
  ASSERT_EQ(waitForSavedPoints(window, project, 2), 2) << program.output();

  // Delete the only section: the question comes first; No keeps the route.
  int boxes = program.dialogCount("messagebox");
  clickAt(window, deleteX, deleteY);
  ReportedDialog question;
  ASSERT_TRUE(program.waitForDialog("messagebox", boxes, question, 20000)) << program.output();
  screenshot(window, "easyassist_reset_question.png");
  clickControl(window, question, 101);
  EXPECT_EQ(waitForSavedPoints(window, project, 2), 2);

  // Yes empties the project and keeps its copy; one Ctrl+Z brings the route back.
  ASSERT_NO_FATAL_FAILURE(deleteTheOnlySection(program, window));
  EXPECT_EQ(waitForSavedPoints(window, project, 0), 0);
  int copies = 0;
  EXPECT_EQ(undoFolders(program, &copies).size(), 1u);
  EXPECT_EQ(copies, 1);
  screenshot(window, "easyassist_reset_emptied.png");
  xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(cx) + " " +
          std::to_string(cy));
  xdotool("key ctrl+z");
  EXPECT_EQ(waitForSavedPoints(window, project, 2), 2);
  screenshot(window, "easyassist_reset_undone.png");
  undoFolders(program, &copies);
  EXPECT_EQ(copies, 0);

  // Emptied once more and killed: the copy stays behind, and the next start clears it.
  ASSERT_NO_FATAL_FAILURE(deleteTheOnlySection(program, window));
  EXPECT_EQ(waitForSavedPoints(window, project, 0), 0);
  const std::vector<std::string> left = undoFolders(program, &copies);
  EXPECT_EQ(copies, 1);
  EXPECT_TRUE(program.running());
  program.kill(9);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
  ASSERT_EQ(undoFolders(program).size(), 1u);
  // The crash backup, written every 7.5 s, would make the next start ask to load it first: this
  // run is about the undo copy alone.
  std::remove(program.backupPath().c_str());

  // The project on disk was saved empty; the next run fills it once more, empties it and quits.
  const unsigned long again = startLastProject(program, "Trip");
  ASSERT_NE(again, 0u) << program.output();
  EXPECT_TRUE(undoFolders(program).empty()) << left[0];
  ASSERT_NO_FATAL_FAILURE(waitForGlobe(again));
  clickAt(again, cx - 60, cy);
  ASSERT_EQ(waitForSavedPoints(again, project, 1), 1) << program.output();
  ASSERT_NO_FATAL_FAILURE(deleteTheOnlySection(program, again));
  EXPECT_EQ(waitForSavedPoints(again, project, 0), 0);
  undoFolders(program, &copies);
  EXPECT_EQ(copies, 1);
  ASSERT_NO_FATAL_FAILURE(quitSavedProject(program, again));
  EXPECT_TRUE(undoFolders(program).empty());
}
