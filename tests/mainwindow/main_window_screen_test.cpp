// The main window on a real X display (Xvfb): what the screen shows after the first layout,
// the logo in the bottom bar, a click on a page tab, and the dimming behind a dialog.

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/toolkit.h"
#include "mainwindow/mainwindow.h"
#include "model/preferences.h"
#include "model/project_reset.h"
#include "platform/text.h"
#include "platform/x11_window.h"
#include "animation/route_timing.h"
#include "model/route_slots.h"
#include "tests/gui/ui_driver.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

// Holds one grabbed picture row by row from the top, each pixel as 0xRRGGBB with a zero top byte.
// A default one is 0 x 0 with no pixels, and at() checks no bounds, so a test must assert the size
// before it reads a pixel.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Runs ImageMagick's import on the native window id, so the pixels come from the X server and not
// from the window's own buffer. If the command or the load fails, the result is the empty 0 x 0
// shot, which callers notice by its width. The PNG stays in the output folder.
Screenshot grab(GuiWindow* w, const std::string& name) {
  Screenshot shot;
  const std::string path = mainWindowOutputFolder() + "/" + name + ".png";
  const std::string command = "import -window " +
                              std::to_string(platform::nativeWindowId(w->nativeWindow)) +
                              " png:'" + path + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return shot;
  FIBITMAP* image = FreeImage_Load(FIF_PNG, path.c_str(), 0);
  if (!image) return shot;
  FIBITMAP* rgb = FreeImage_ConvertTo32Bits(image);
  FreeImage_Unload(image);
  shot.width = int(FreeImage_GetWidth(rgb));
  shot.height = int(FreeImage_GetHeight(rgb));
  // FreeImage keeps its scan lines bottom-up, so row y is read from line height - 1 - y to put the
  // top row first in the vector.
  for (int y = 0; y < shot.height; ++y) {
    const BYTE* line = FreeImage_GetScanLine(rgb, shot.height - 1 - y);
    for (int x = 0; x < shot.width; ++x)
      shot.pixels.push_back(uint32_t(line[x * 4 + FI_RGBA_RED]) << 16 |
                            uint32_t(line[x * 4 + FI_RGBA_GREEN]) << 8 | line[x * 4 + FI_RGBA_BLUE]);
  }
  FreeImage_Unload(rgb);
  return shot;
}

// Pumps the window's messages for a while so that it is mapped and painted.
void settle(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) pumpWindowMessage(20);
}

// Opens a real framed window for each test, while the skin sheet, fonts and art are loaded once
// for the suite. The window works on global state (project settings, main window pointer,
// background buffer), so a test that wants another size must call close() before it calls open()
// again.
class MainWindowOnScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(loadSkinSheetFrom(std::string(TLV_BINARY_DIR) + "/app/gfx/tlv2plusbuttons.tga"), 0);
    FontDescription d;
    platform::u16ToArray(d.faceName, 32, u"Tahoma");
    d.height = -11;
    d.weight = 700;
    ASSERT_TRUE(createGuiFont(captionFont, d));
    ASSERT_TRUE(createGuiFont(titleFont, d));
    ASSERT_TRUE(createGuiFont(valueFont, d));
    setFontColour(valueFont, 0xAAA7A8);
    initMainWindowArt();
  }
  void SetUp() override { open(1024, 720); }
  // With no display the skip leaves this method before a window exists, so window stays null and
  // the later close() does nothing. Otherwise the steps build on each other: settings, buffer,
  // window, layout, controls, and only then showing and painting.
  void open(int32_t width, int32_t height) {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    // The reset comes first so that the frame size and preferences set below stand on top of the
    // defaults.
    resetProjectDefaults();
    projectSettings.frameWidth = 1920;
    projectSettings.frameHeight = 1080;
    preferences.windowState = 1;
    preferences.overlayBackdrop = 1;
    windowWidth() = width;
    windowHeight() = height;
    // One zeroed 32-bit pixel for each client position. The window is created with this buffer,
    // which is why close() frees it only after destroying the window.
    mainBackground = static_cast<uint32_t*>(std::calloc(size_t(width) * size_t(height), 4));
    window = createGuiWindow(u"Trelvana", mainBackground, width, height, 0, 0, WindowFramed);
    ASSERT_NE(window, nullptr);
    mainWindow = window;
    computeLayout(width, height);
    ASSERT_GT(createMainControls(), 0);
    relayoutMainWindow();
    showGuiWindow(window, true);
    platform::syncWindowSystem();
    // Mapping a window is asynchronous in X, so messages are pumped before the explicit paint, and
    // again after it to let the picture arrive before a test grabs it.
    settle(300);
    paintWindow(window);
    settle(100);
  }
  void TearDown() override { close(); }
  // Returns at once when no window is open, so a test may close early and TearDown may call it
  // again. The overlay level is zeroed as well, since a test that stops between a push and its pop
  // would otherwise hand its level to the next one.
  void close() {
    if (!window) return;
    freeMainControls();
    destroyGuiWindow(window);
    std::free(mainBackground);
    mainBackground = nullptr;
    mainWindow = nullptr;
    overlayLevel = 0;
    window = nullptr;
  }
  GuiWindow* window = nullptr;
};

// Pixels of the screenshot at (x, y) that differ from the 269 x 38 logo piece of the sheet.
int logoDifferences(const Screenshot& shot, int x0, int y0) {
  int differing = 0;
  for (int y = 0; y < 38; ++y)
    for (int x = 0; x < 269; ++x) {
      // The logo is packed as three bytes a pixel, red first, with no padding between its
      // 269-pixel rows: pixel (2, 1) starts at byte (269 + 2) * 3 = 813.
      const uint8_t* p = bottomBarPicture + (size_t(y) * 269 + size_t(x)) * 3;
      const uint32_t expected = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
      differing += shot.at(x0 + x, y0 + y) != expected;
    }
  return differing;
}

TEST_F(MainWindowOnScreen, ScreenShowsTheLaidOutWindowWithTheLogo) {
  Screenshot shot = grab(window, "screen_route_1024");
  ASSERT_EQ(shot.width, 1024);
  ASSERT_EQ(shot.height, 720);
  EXPECT_EQ(logoDifferences(shot, 444, 681), 0);
  // The screen shows the buffer: a sample across the whole window.
  int mismatches = 0;
  // Steps of 7 and 11 give 103 rows by 94 columns, 9,682 samples. The buffer's top byte is masked
  // off because a screenshot has none.
  for (int y = 0; y < 720; y += 7)
    for (int x = 0; x < 1024; x += 11)
      mismatches += shot.at(x, y) != (window->pixels[size_t(y) * 1024 + size_t(x)] & 0xFFFFFF);
  EXPECT_EQ(mismatches, 0);
}

TEST_F(MainWindowOnScreen, DialogDimsTheWindowAndItsCloseRestoresIt) {
  Screenshot before = grab(window, "screen_before_dialog");
  ASSERT_EQ(before.width, 1024);
  pushOverlay();
  flushWindow(window);
  settle(100);
  Screenshot dimmed = grab(window, "screen_dimmed_dialog");
  ASSERT_EQ(dimmed.width, 1024);
  int wrong = 0;
  for (int y = 0; y < 720; y += 5)
    for (int x = 0; x < 1024; x += 5) {
      const uint32_t c = before.at(x, y);
      // Each channel is scaled by 127/255 in whole numbers and rounded down, so 200 becomes 99 and
      // 255 becomes 127. The division has to be done per channel, or the remainder of one would
      // run into the next.
      const uint32_t expected = ((c >> 16 & 0xFF) * 127 / 255) << 16 |
                                ((c >> 8 & 0xFF) * 127 / 255) << 8 | ((c & 0xFF) * 127 / 255);
      wrong += dimmed.at(x, y) != expected;
    }
  EXPECT_EQ(wrong, 0);
  // Unlike after the push, no flushWindow follows, so the test expects the last close to bring the
  // restored picture to the screen without the caller's help.
  popOverlay(0);
  settle(100);
  Screenshot after = grab(window, "screen_after_dialog");
  ASSERT_EQ(after.width, 1024);
  // Everything comes back but the 3D view's rectangle, which is black while the main loop
  // has not started (nothing renders the view yet).
  int changed = 0, black = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1024; ++x) {
      // The right and bottom edges are excluded, so exactly viewWidth * viewHeight pixels count as
      // view and the black total can be compared with that product.
      const bool inView = x >= viewX && x < viewX + viewWidth && y >= viewY && y < viewY + viewHeight;
      if (inView)
        black += after.at(x, y) == 0;
      else
        changed += after.at(x, y) != before.at(x, y);
    }
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(black, viewWidth * viewHeight);
}

TEST_F(MainWindowOnScreen, FullHdWindowPlacesTheLogoAndShowsEveryTab) {
  // SetUp has already opened the 1024 x 720 window, which must go first because open() overwrites
  // the globals that own it. TearDown closes the second one.
  close();
  open(1920, 1080);
  Screenshot shot = grab(window, "screen_route_1920");
  ASSERT_EQ(shot.width, 1920);
  ASSERT_EQ(shot.height, 1080);
  // The window is 896 pixels wider than in the 1024 test and the logo stands 448 further right,
  // half of that. Its top stays 39 pixels above the bottom edge: 720 - 681 and 1080 - 1041.
  EXPECT_EQ(logoDifferences(shot, 892, 1041), 0);
  const char* const names[6] = {"route", "objects", "texts", "camera", "opticalfx", "tools"};
  // Starts at 1 because the route picture was grabbed above.
  for (int16_t tab = 1; tab < 6; ++tab) {
    projectSettings.mainTab = tab;
    relayoutMainWindow(false);
    flushWindow(window);
    settle(60);
    EXPECT_EQ(grab(window, std::string("screen_") + names[tab] + "_1920").width, 1920);
  }
}

TEST_F(MainWindowOnScreen, EveryTabIsPhotographedOnScreen) {
  const char* const names[6] = {"route", "objects", "texts", "camera", "opticalfx", "tools"};
  for (int16_t tab = 0; tab < 6; ++tab) {
    projectSettings.mainTab = tab;
    relayoutMainWindow(false);
    flushWindow(window);
    settle(60);
    Screenshot shot = grab(window, std::string("screen_") + names[tab] + "_1024");
    // The width only proves that the grab worked. How each page looks is left to whoever opens the
    // pictures.
    EXPECT_EQ(shot.width, 1024);
  }
}

// A real click and drag on the time bar of a 1000-frame film (one Manual camera point).
TEST_F(MainWindowOnScreen, ClickAndDragOnTheTimeBarMoveThePlayPosition) {
  projectSettings.cameraMode = 1;
  waypoints[cameraTrackSlot][0] = allocateWaypoint();
  waypoints[cameraTrackSlot][0]->stageFrames = 1000;
  keyTracks[cameraTrackSlot].tracks[0].count = 1;
  ASSERT_EQ(animationLength(), 1000);
  playPosition = 0;
  relayoutMainWindow();
  flushWindow(window);
  settle(100);
  const std::string id = std::to_string(platform::nativeWindowId(window->nativeWindow));
  // A click 290 pixels into the 579-pixel bar: half the film.
  drive(window, mainControls,
        {"mousemove --window " + id + " 302 422", "click 1", "sync " + id});
  // The bar starts at x 12, so the click lies 302 - 12 = 290 columns in, and 290 * 1000 / 579 =
  // 500.86 is cut to frame 500.
  EXPECT_EQ(playPosition, 500);
  Screenshot shot = grab(window, "screen_time_bar_half");
  ASSERT_EQ(shot.width, 1024);
  // 50 % of 579 columns: 289 filled (x 12..300), the rest the empty colour.
  EXPECT_NE(shot.at(300, 422), 0x252525u);
  EXPECT_EQ(shot.at(301, 422), 0x252525u);
  // A drag from the bar to far left of it ends at the start.
  drive(window, mainControls,
        {"mousemove --window " + id + " 400 422", "mousedown 1", "mousemove --window " + id +
         " 200 423", "mousemove --window " + id + " 2 600", "mouseup 1", "sync " + id});
  // The button is released at (2, 600), left of the bar and far below it. The drag must therefore
  // go on following the pointer outside the bar and stop at frame 0 instead of going negative.
  EXPECT_EQ(playPosition, 0);
  // The waypoint and track tables are global and outlive the window, so the point is released, its
  // entry cleared and the count returned to 0.
  releaseWaypoint(waypoints[cameraTrackSlot][0]);
  waypoints[cameraTrackSlot][0] = nullptr;
  keyTracks[cameraTrackSlot].tracks[0].count = 0;
}

}  // namespace
