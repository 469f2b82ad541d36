// Deleting the only Rovi Zidizo section in the whole program under Xvfb, driven like a user
// with xdotool: the program asks first (the question is photographed), No keeps the route, Yes
// empties the project and one Ctrl+Z brings it back. Each step is read from the saved project.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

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
// program may still be working on the last command); the count saved last.
int32_t waitForSavedPoints(unsigned long window, const std::string& project, int32_t points) {
  int32_t saved = -1;
  for (int attempt = 0; attempt < 40 && saved != points; ++attempt) {
    std::remove(project.c_str());
    clickAt(window, 92 + 14, 682 + 14);
    for (int i = 0; i < 50 && !fileExists(project); ++i) sleepMs(100);
    saved = valueAt<int32_t>(fileBytes(project), slot0);
    if (saved != points) sleepMs(250);
  }
  return saved;
}

}  // namespace

TEST(EasyAssistReset, DeletingTheOnlySectionAsksFirstAndUndoBringsTheProjectBack) {
  Program program("easyassist_reset");
  const std::string project = program.dataFolder() + "/Trip.prj";
  const unsigned long window = startOnDefaultProject(program, project, "Trip", 1);
  ASSERT_NE(window, 0u) << program.output();
  // The globe fills the middle of the view once its tiles are drawn.
  int centre[3] = {0, 0, 0};
  for (int attempt = 0; attempt < 120 && centre[0] + centre[1] + centre[2] <= 60; ++attempt) {
    sleepMs(500);
    ASSERT_TRUE(pixelOf(screenshot(window, "easyassist_reset_start.png"), cx, cy, centre));
  }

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

  // Yes empties the project; one Ctrl+Z brings the route back.
  boxes = program.dialogCount("messagebox");
  clickAt(window, deleteX, deleteY);
  ASSERT_TRUE(program.waitForDialog("messagebox", boxes, question, 20000)) << program.output();
  clickControl(window, question, 100);
  EXPECT_EQ(waitForSavedPoints(window, project, 0), 0);
  screenshot(window, "easyassist_reset_emptied.png");
  xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(cx) + " " +
          std::to_string(cy));
  xdotool("key ctrl+z");
  EXPECT_EQ(waitForSavedPoints(window, project, 2), 2);
  screenshot(window, "easyassist_reset_undone.png");
  EXPECT_TRUE(program.running());
  program.kill(9);
  program.waitForExit(10000);
}
