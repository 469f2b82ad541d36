// The main window while "Save view as picture" renders the camera's view offscreen, under Xvfb:
// the runner holds the save's first render (TLV_TEST_EXPORT_HOLD_FILE) and the window is read
// then, pixel by pixel against what it showed before the save.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/program_driver.h"

using namespace program_test;

namespace {

constexpr int windowW = 1024, windowH = 720;
// The editor's 3D view in the default main window.
constexpr int viewX = 10, viewY = 42, viewW = 654, viewH = 367;
constexpr int panelX = 674, panelY = 19;
// A channel difference above this is a different pixel, not render noise.
constexpr int pixelTolerance = 24;

bool differs(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > pixelTolerance) return true;
  return false;
}

bool inView(int x, int y) { return x >= viewX && x < viewX + viewW && y >= viewY && y < viewY + viewH; }

// Pixels of two whole-window pictures that differ, counted inside and outside the 3D view.
struct Differences {
  size_t inside = 0, outside = 0;
};
Differences differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  Differences d;
  for (int y = 0; y < windowH; ++y)
    for (int x = 0; x < windowW; ++x) {
      const size_t i = size_t(y) * windowW + size_t(x);
      if (differs(a[i], b[i])) ++(inView(x, y) ? d.inside : d.outside);
    }
  return d;
}

size_t blackOutsideView(const std::vector<uint32_t>& pixels) {
  size_t count = 0;
  for (int y = 0; y < windowH; ++y)
    for (int x = 0; x < windowW; ++x)
      if (!inView(x, y) && (pixels[size_t(y) * windowW + size_t(x)] & 0xF0F0F0) == 0) ++count;
  return count;
}

}  // namespace

// A new Expert project at rest; the view is saved as a picture. While the save's first render is
// held, the main window still shows what it showed before: its panels and bars (not the black of
// an unpainted window where the file dialog was) and, in the 3D view's place, the editor's last
// picture. After the hold the picture is written and the program goes on.
TEST(SaveViewWindow, TheMainWindowKeepsItsPictureWhileTheSaveRenders) {
  Program program("save-view-window");
  const std::string hold = program.dataFolder() + "/export-hold";
  setenv("TLV_TEST_EXPORT_HOLD_FILE", hold.c_str(), 1);
  const unsigned long window = startNewProject(program);
  unsetenv("TLV_TEST_EXPORT_HOLD_FILE");
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog controls;
  ASSERT_TRUE(program.waitForDialog("maincontrols", 0, controls, startTimeoutMs)) << program.output();
  xdotool("mousemove --window " + std::to_string(window) + " 20 40");
  ASSERT_TRUE(waitForStill(window, viewX, viewY, viewW, viewH, 120000, 1500));
  ASSERT_TRUE(waitForStill(window, panelX, panelY, 340, 640, 60000, 1500));
  const std::vector<uint32_t> before = windowPixels(window, 0, 0, windowW, windowH);
  ASSERT_EQ(before.size(), size_t(windowW) * windowH);
  screenshot(window, "save_view_window_before.png");

  FILE* f = std::fopen(hold.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  const std::string picture = program.dataFolder() + "/saved.bmp";
  const int files = program.dialogCount("filedialog");
  clickControl(window, controls, 458);
  ReportedDialog fileDialog, held;
  ASSERT_TRUE(program.waitForDialog("filedialog", files, fileDialog, 20000)) << program.output();
  ASSERT_NO_FATAL_FAILURE(chooseFileInDialog(fileDialog.window, picture));
  ASSERT_TRUE(program.waitForDialog("exportheld", 0, held, 120000)) << "the save never rendered: " << program.output();
  // The window as the server shows it while the save's render waits; the file dialog has gone.
  ASSERT_TRUE(waitUntil([&] { return !windowViewable(fileDialog.window); }, 20000));
  const std::vector<uint32_t> during = windowPixels(window, 0, 0, windowW, windowH);
  screenshot(window, "save_view_window_during_save.png");
  const bool stillHeld = program.dialogCount("exportheld") == 1 && !fileExists(picture);
  std::remove(hold.c_str());
  ASSERT_TRUE(stillHeld) << "the window was not read during the save";
  ASSERT_EQ(during.size(), before.size());

  const Differences d = differences(before, during);
  const size_t outsidePixels = size_t(windowW) * windowH - size_t(viewW) * viewH;
  std::printf("during the save: %zu pixels differ outside the view, %zu inside; %zu black outside (%zu before)\n",
              d.outside, d.inside, blackOutsideView(during), blackOutsideView(before));
  EXPECT_LE(blackOutsideView(during), blackOutsideView(before) + 200)
      << "the main window is black around the view during the save";
  // The bottom bar's button under the pointer may show it is pressed: a few hundred pixels.
  EXPECT_LT(d.outside, outsidePixels / 100) << "the panels and bars are not shown during the save";
  EXPECT_LT(d.inside, size_t(viewW) * viewH / 50) << "the 3D view's place does not show the editor's last picture";

  ASSERT_GT(waitForFileChange(picture, {}, 240000).size(), 1000u) << program.output();
  EXPECT_TRUE(program.running());
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}
