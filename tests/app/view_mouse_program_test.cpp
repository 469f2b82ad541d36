// The editor's 3D view under the mouse, in the whole program: three clicks on the globe make a
// route of three waypoints, dragging the last one moves it and one Ctrl+Z puts it back, a right
// click deletes the current waypoint only, dragging the globe adds no point, two wheel notches zoom in by 24 steps each, and the real-time
// preview opens at its documented place, plays, and closes cleanly while playing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/text.h"
#include "tests/app/program_driver.h"
#include "tests/app/program_project_file.h"

using namespace program_test;

namespace {

// The 3D view of the default 1024 x 720 window.
constexpr int viewLeft = 10, viewTop = 42, viewW = 654, viewH = 367;
constexpr int cx = viewLeft + viewW / 2, cy = viewTop + viewH / 2;
// Saved project: the settings block, then slot 0's point count, records and keys.
constexpr size_t slot0 = 151936, savedDistance = 0xef0;

int32_t pointCount(const std::vector<unsigned char>& b) { return valueAt<int32_t>(b, slot0); }
// Value of key i of track `track` of slot 0 with n points.
double keyValue(const std::vector<unsigned char>& b, int n, int track, int i) {
  return valueAt<double>(b, slot0 + 4 + 2304u * n + 24u * (n * track + i) + 8);
}

std::string windowArg(unsigned long window) { return " --window " + std::to_string(window) + " "; }

void moveTo(unsigned long window, int x, int y) {
  xdotool("mousemove" + windowArg(window) + std::to_string(x) + " " + std::to_string(y));
  sleepMs(80);  // the pointer's pace, as a hand moves it
}

// A left drag from (x0, y0) to (x1, y1) in a few steps.
void dragFromTo(unsigned long window, int x0, int y0, int x1, int y1) {
  moveTo(window, x0, y0);
  // The press is held a moment before the pointer moves and rests before the release, as a
  // hand drags; what the drag did shows in the next save, which the program takes after it.
  xdotool("mousedown 1");
  sleepMs(300);
  for (int i = 1; i <= 6; ++i) moveTo(window, x0 + (x1 - x0) * i / 6, y0 + (y1 - y0) * i / 6);
  sleepMs(300);
  xdotool("mouseup 1");
}

// Saves the open project with the bottom bar's save button and returns the file's bytes. The
// program handles the click once it is done with the input before (a drag's renders can take
// many seconds on a loaded machine); the save writes a hidden file and renames it, so the file
// is whole once it shows.
std::vector<unsigned char> saved(unsigned long window, const std::string& project) {
  std::remove(project.c_str());
  clickAt(window, 92 + 14, 682 + 14);
  EXPECT_TRUE(waitUntil([&] { return fileExists(project); }, 120000)) << "no save";
  return fileBytes(project);
}

TEST(ViewMouse, ClicksAddWaypointsADragMovesOneAndUndoPutsItBack) {
  Program program("view_mouse");
  const std::string project = program.dataFolder() + "/Route.prj";
  const unsigned long window = startOnDefaultProject(program, project, "Route", 0);
  ASSERT_NE(window, 0u) << program.output();
  // Wait for the globe to fill the middle of the view, and for the view to be at rest.
  ASSERT_TRUE(waitUntil([&] {
    int centre[3] = {0, 0, 0};
    const std::string shot = screenshot(window, "view_mouse_start.png");
    return pixelOf(shot, cx, cy, centre) && centre[0] + centre[1] + centre[2] > 60;
  }, 60000, 500)) << "no globe in the view";
  ASSERT_TRUE(waitForStill(window, viewLeft, viewTop, viewW, viewH, 120000, 1500));

  // Three clicks on the globe: a new route, then two appended points. Each waits until its
  // marker shows and the view is at rest again (a new point may let the camera fly to it).
  const int px[3] = {cx - 70, cx, cx + 70}, py[3] = {cy + 10, cy - 50, cy + 10};
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(clickAndWaitForStill(window, px[i], py[i], viewLeft, viewTop, viewW, viewH)) << i;
  std::vector<unsigned char> b = saved(window, project);
  ASSERT_EQ(pointCount(b), 3) << program.output();
  const double lon2 = keyValue(b, 3, 0, 2), lat2 = keyValue(b, 3, 1, 2);
  // West to east along the clicks.
  EXPECT_LT(keyValue(b, 3, 0, 0), keyValue(b, 3, 0, 1));
  EXPECT_LT(keyValue(b, 3, 0, 1), lon2);
  // The editor shows the route's markers (the same colours the player must not show).
  const std::string threePoints = screenshot(window, "view_mouse_three_points.png");
  EXPECT_GT(markerPixels(threePoints, viewLeft, viewTop, viewW, viewH), 40);

  // Dragging the last point (the current one) moves it east and south.
  dragFromTo(window, px[2], py[2], px[2] + 40, py[2] + 40);
  b = saved(window, project);
  ASSERT_EQ(pointCount(b), 3);
  EXPECT_GT(keyValue(b, 3, 0, 2), lon2 + 0.5);
  EXPECT_LT(keyValue(b, 3, 1, 2), lat2 - 0.5);
  screenshot(window, "view_mouse_dragged.png");

  // One Ctrl+Z undoes the whole drag.
  moveTo(window, cx, cy);
  xdotool("key ctrl+z");
  b = saved(window, project);  // the program takes the key before the click
  ASSERT_EQ(pointCount(b), 3);
  EXPECT_NEAR(keyValue(b, 3, 0, 2), lon2, 1e-9);
  EXPECT_NEAR(keyValue(b, 3, 1, 2), lat2, 1e-9);

  // A right click on the current waypoint (the last) deletes it; on another point nothing.
  // The program takes the clicks in order: the save after them shows what they did.
  moveTo(window, px[1], py[1]);
  xdotool("click 3");
  moveTo(window, px[2], py[2]);
  xdotool("click 3");
  b = saved(window, project);
  ASSERT_EQ(pointCount(b), 2);

  // A drag of the globe away from the route adds no point; two wheel notches towards the user
  // zoom in by 24 steps each: s = 4645 - 48, distance 500 + 4597^2.
  dragFromTo(window, cx, viewTop + 40, cx + 60, viewTop + 60);
  moveTo(window, cx, cy);
  xdotool("click 5");
  xdotool("click 5");
  b = saved(window, project);
  EXPECT_EQ(pointCount(b), 2);
  EXPECT_NEAR(valueAt<double>(b, savedDistance), 500.0 + 4597.0 * 4597.0, 2.0);
  screenshot(window, "view_mouse_end.png");

  // The key p opens the real-time preview playing at once: the 3D view sits in the panel's video
  // area (a 1920 x 1080 output in the 1024 x 720 window: 987 x 555 at (18, 64)); Cancel while it
  // plays stops the playback and puts the view back.
  moveTo(window, cx, cy);
  xdotool("key p");
  int x = 0, y = 0, w = 0, h = 0;
  const bool placed = waitUntil([&] {
    const std::vector<unsigned long> views = childWindows(window);
    return !views.empty() && windowGeometry(views[0], x, y, w, h) && x == 18 && y == 64;
  }, reactionTimeoutMs);
  EXPECT_TRUE(placed) << "the view never moved into the video area";
  EXPECT_EQ(w, 987);
  EXPECT_EQ(h, 555);
  // Let it play a few frames (the opening frame, then the playback's).
  ASSERT_TRUE(waitForDialogCount(program, "previewframe", 4, 120000)) << "the preview does not play";
  // What the player shows is the film: none of the editor's waypoint markers (their green start
  // and red end discs) in the video area.
  const std::string playing = screenshot(window, "view_mouse_preview_playing.png");
  EXPECT_LT(markerPixels(playing, 18, 64, 987, 555), 20);
  clickAt(window, 1024 - 115 + 46, 15 + 689 - 40 + 12);
  const bool back = waitUntil([&] {
    const std::vector<unsigned long> views = childWindows(window);
    return !views.empty() && windowGeometry(views[0], x, y, w, h) && x == viewLeft &&
           y == viewTop;
  }, reactionTimeoutMs);
  EXPECT_TRUE(back) << "the view never went back after Cancel";
  EXPECT_EQ(w, viewW);
  EXPECT_EQ(h, viewH);
  EXPECT_TRUE(program.running());
  screenshot(window, "view_mouse_preview_closed.png");
  program.kill(9);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

}  // namespace
