// Toolkit windows on a real X server (Xvfb): size, the back buffer read back from the screen
// pixel for pixel, resize, close requests, the 25 ms timer, input, and the ten-window table.
#include "gui/gui_window.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "gui/pixel_drawing.h"
#include "platform/x11_window.h"
#include "tests/gui/image_output.h"

namespace {

using Clock = std::chrono::steady_clock;

// Pumps messages for the given time; returns how many of each kind arrived.
struct Seen {
  int timers = 0, closes = 0, leftDown = 0, leftUp = 0, keyDownA = 0, charA = 0;
  int lastX = -1, lastY = -1;
};

Seen pumpFor(GuiWindow* w, int milliseconds) {
  Seen seen;
  auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < end) {
    int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
    GuiWindow* got = pumpWindowMessage(std::max(left, 0));
    if (got != w) continue;
    switch (w->lastKind) {
      case EventTimer: ++seen.timers; break;
      case EventClose: ++seen.closes; break;
      case EventLeftDown: ++seen.leftDown; seen.lastX = w->pointerX16; seen.lastY = w->pointerY16; break;
      case EventLeftUp: ++seen.leftUp; break;
      case EventKeyDown: seen.keyDownA += w->lastValue == 'A'; break;
      case EventChar: seen.charA += w->lastValue == 'a'; break;
      default: break;
    }
  }
  return seen;
}

std::vector<uint32_t> screenshot(GuiWindow* w, int& width, int& height) {
  std::string path = guiOutputFolder() + "/window_screenshot.png";
  std::string command = "import -window " + std::to_string(platform::nativeWindowId(w->nativeWindow)) +
                        " png:" + path + " 2>/dev/null";
  std::vector<uint32_t> pixels;
  if (std::system(command.c_str()) != 0) return pixels;
  FIBITMAP* image = FreeImage_Load(FIF_PNG, path.c_str(), 0);
  if (!image) return pixels;
  FIBITMAP* rgb = FreeImage_ConvertTo32Bits(image);
  FreeImage_Unload(image);
  width = int(FreeImage_GetWidth(rgb));
  height = int(FreeImage_GetHeight(rgb));
  for (int y = 0; y < height; ++y) {
    const BYTE* line = FreeImage_GetScanLine(rgb, height - 1 - y);
    for (int x = 0; x < width; ++x)
      pixels.push_back(uint32_t(line[x * 4 + FI_RGBA_RED]) << 16 | uint32_t(line[x * 4 + FI_RGBA_GREEN]) << 8 |
                       line[x * 4 + FI_RGBA_BLUE]);
  }
  FreeImage_Unload(rgb);
  return pixels;
}

class ToolkitWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::windowSystemAvailable()) << "no display";
    background.assign(size_t(kWidth) * kHeight, 0x00202830);
    window = createGuiWindow(u"Toolkit window test", background.data(), kWidth, kHeight, 0, 0, WindowFramed);
    ASSERT_NE(window, nullptr);
    mainWindow = window;
    showGuiWindow(window, true);
    pumpFor(window, 200);   // mapped and exposed
  }
  void TearDown() override {
    destroyGuiWindow(window);
    windowHostLinks = savedLinks;
  }
  static constexpr int kWidth = 640, kHeight = 400;
  std::vector<uint32_t> background;
  GuiWindow* window = nullptr;
  WindowHostLinks savedLinks = windowHostLinks;
};

TEST_F(ToolkitWindow, OpensAtTheRequestedClientSizeWithItsBackgroundInTheBuffer) {
  EXPECT_EQ(window->clientWidth, kWidth);
  EXPECT_EQ(window->clientHeight, kHeight);
  EXPECT_EQ(window->stride, kWidth);
  EXPECT_EQ(window->outerWidth, kWidth + frameExtraWidth);
  EXPECT_EQ(window->pixels[123], 0x00202830u);
  EXPECT_EQ(window->tint[0], 255);
  EXPECT_EQ(window->pressedControl, -1);
  EXPECT_EQ(window->pendingFocus, -1);
  int w = 0, h = 0;
  std::vector<uint32_t> shot = screenshot(window, w, h);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
}

class ToolkitWindowTransfer : public ToolkitWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(ToolkitWindowTransfer, ScreenShowsTheTestPatternPixelForPixel) {
  platform::setSharedMemoryTransfer(GetParam());
  // Bands of pure colours, a gradient, a blended panel and single pixels at the corners.
  const uint32_t corners[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  fillCornerGradient(window->pixels, kWidth, kHeight, corners);
  fillRect(window, 0, 0, 80, 40, 255, 0, 0);
  fillRect(window, 80, 0, 80, 40, 0, 255, 0);
  fillRect(window, 160, 0, 80, 40, 0, 0, 255);
  gradientRect(window, 0, 40, 256, 20, 0, 0, 0, 255, 255, 255);
  tintRect(window, 300, 100, 200, 150, 250, 250, 250, 77);
  blendPixel(kWidth - 1, kHeight - 1, 1, 2, 3, 255);
  blendPixel(0, kHeight - 1, 250, 251, 252, 255);
  windowDirty = 0;
  flushWindow(window);   // nothing drawn since the flag was cleared: no paint
  fillRect(window, 600, 0, 40, 40, 17, 34, 51);
  invalidateWindowRect(window, 0, 0, kWidth, kHeight);
  flushWindow(window);
  platform::syncWindowSystem();
  int w = 0, h = 0;
  std::vector<uint32_t> shot = screenshot(window, w, h);
  ASSERT_EQ(w, kWidth);
  ASSERT_EQ(h, kHeight);
  int wrong = 0;
  for (int i = 0; i < kWidth * kHeight; ++i) wrong += shot[size_t(i)] != (window->pixels[i] & 0xFFFFFF);
  EXPECT_EQ(wrong, 0);
  saveBgrxPng(guiOutputFolder() + "/window_pattern.png", window->pixels, kWidth, kHeight, kWidth);
  platform::setSharedMemoryTransfer(true);
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryAndPlainTransfer, ToolkitWindowTransfer, ::testing::Bool());

TEST_F(ToolkitWindow, ReportsResizeCloseAndTimerTicks) {
  int32_t state = 1, rect[4] = {65536, 65536, 1024, 720}, normal[4] = {65536, 65536, 1024, 720};
  uint8_t running = 1;
  windowHostLinks.windowState = &state;
  windowHostLinks.windowRect = rect;
  windowHostLinks.normalWindowRect = normal;
  windowHostLinks.mainLoopRunning = &running;

  platform::resizeNativeWindow(window->nativeWindow, 500, 300);
  pumpFor(window, 300);
  EXPECT_EQ(window->outerWidth - frameExtraWidth, 500);
  EXPECT_EQ(window->outerHeight - frameExtraHeight, 300);
  EXPECT_EQ(state, 1);

  windowCloseSeen = 0;
  platform::requestNativeWindowClose(window->nativeWindow);
  Seen closing = pumpFor(window, 200);
  EXPECT_EQ(closing.closes, 1);
  EXPECT_EQ(windowCloseSeen, 1);
  // The window is still there and still ticks every 25 ms.
  auto start = Clock::now();
  Seen ticking = pumpFor(window, 500);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_GE(ticking.timers, int(seconds * 1000 / 25 * 0.6));
  EXPECT_LE(ticking.timers, int(seconds * 1000 / 25) + 2);
  windowCloseSeen = 0;
}

// A loop that comes late (a slow frame of the view) gets one Timer event, not a burst, and its
// value counts the 25 ms periods that passed: whoever counts ticks keeps to the clock.
TEST_F(ToolkitWindow, ALateLoopGetsOneTickThatCountsThePeriodsItMissed) {
  pumpFor(window, 100);
  for (int lateMs : {0, 130, 400}) {
    // Up to the next tick, then away for lateMs.
    while (pumpWindowMessage(-1) != window || window->lastKind != EventTimer) {
    }
    const auto late = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(lateMs));
    while (pumpWindowMessage(-1) != window || window->lastKind != EventTimer) {
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - late).count();
    // The periods that began since the last tick, give or take one for the tick's own phase.
    EXPECT_GE(window->lastValue, std::max(1, int(ms / 25) - 1)) << lateMs << " ms late";
    EXPECT_LE(window->lastValue, int(ms / 25) + 1) << lateMs << " ms late";
    // The next tick is an ordinary one.
    while (pumpWindowMessage(-1) != window || window->lastKind != EventTimer) {
    }
    EXPECT_EQ(window->lastValue, 1) << lateMs << " ms late";
  }
}

TEST_F(ToolkitWindow, MouseAndKeysArriveWithPositionAndVirtualKey) {
  std::string id = std::to_string(platform::nativeWindowId(window->nativeWindow));
  ASSERT_EQ(std::system(("xdotool mousemove --window " + id + " 37 21 click 1 2>/dev/null").c_str()), 0);
  ASSERT_EQ(std::system(("xdotool key --window " + id + " a 2>/dev/null").c_str()), 0);
  Seen seen = pumpFor(window, 300);
  EXPECT_EQ(seen.leftDown, 1);
  EXPECT_EQ(seen.leftUp, 1);
  EXPECT_EQ(seen.lastX, 37);
  EXPECT_EQ(seen.lastY, 21);
  EXPECT_EQ(seen.keyDownA, 1);
  EXPECT_EQ(seen.charA, 1);
  EXPECT_EQ(window->inputBits & (InputLeftButton | InputShift), 0u);
}

TEST_F(ToolkitWindow, ACtrlHeldBeforeThePointerCameInIsKnownAtTheClick) {
  // The Ctrl press goes to the root window (the pointer is outside ours and there is no window
  // manager to give ours the focus); only the click's own state tells the window it is held.
  std::string id = std::to_string(platform::nativeWindowId(window->nativeWindow));
  ASSERT_EQ(std::system(("xdotool mousemove 0 0 keydown ctrl mousemove --window " + id +
                         " 30 20 mousedown 1 2>/dev/null").c_str()), 0);
  uint32_t bitsAtPress = 0;
  bool pressed = false;
  auto end = Clock::now() + std::chrono::milliseconds(1000);
  while (Clock::now() < end && !pressed) {
    if (pumpWindowMessage(50) == window && window->lastKind == EventLeftDown) {
      pressed = true;
      bitsAtPress = window->inputBits;
    }
  }
  ASSERT_EQ(std::system("xdotool mouseup 1 keyup ctrl 2>/dev/null"), 0);
  pumpFor(window, 300);   // the release and the key-up, so the next test starts with none held
  ASSERT_TRUE(pressed);
  EXPECT_EQ(bitsAtPress & (InputCtrl | InputShift | InputLeftButton),
            uint32_t(InputCtrl | InputLeftButton));
}

TEST_F(ToolkitWindow, AnEleventhWindowIsRefusedAndTheTenStayUntouched) {
  std::vector<GuiWindow*> more;
  for (int i = 0; i < 9; ++i) {
    GuiWindow* w = createGuiWindow(u"more", nullptr, 20, 20, 0, 0, WindowBorderless);
    ASSERT_NE(w, nullptr) << i;
    more.push_back(w);
  }
  EXPECT_EQ(createGuiWindow(u"eleventh", nullptr, 20, 20, 0, 0, WindowBorderless), nullptr);
  int used = 0;
  for (GuiWindow* w : guiWindows) used += w != nullptr;
  EXPECT_EQ(used, 10);
  for (GuiWindow* w : more) destroyGuiWindow(w);
  EXPECT_EQ(createGuiWindow(u"bad size", nullptr, 0, 20, 0, 0, WindowFramed), nullptr);
}

TEST_F(ToolkitWindow, FlushIsSkippedWhileTheMainWindowIsMinimised) {
  int32_t state = 0x8;
  windowHostLinks.windowState = &state;
  fillRect(window, 0, 0, 10, 10, 1, 2, 3);
  flushWindow(window);
  EXPECT_GT(window->pendingPaint.right, window->pendingPaint.left);   // still waiting
  state = 1;
  flushWindow(window);
  EXPECT_LE(window->pendingPaint.right, window->pendingPaint.left);
}

// A timer tick starts slow work (a frame of the 3D view): what the input before it drew is on
// the screen when the tick comes out of the pump, even while another event waits, which
// otherwise holds the paint back to gather it with that event's.
TEST_F(ToolkitWindow, ATimerTickComesAfterThePaintOfWhatWasDrawnBeforeIt) {
  const unsigned long id = platform::nativeWindowId(window->nativeWindow);
  for (bool eventWaiting : {false, true}) {
    // Right after a tick, then long enough that the next one is due and goes ahead of input.
    while (pumpWindowMessage(-1) != window || window->lastKind != EventTimer) {
    }
    const uint8_t shade = eventWaiting ? 200 : 100;
    fillRect(window, 20, 20, 60, 40, shade, 0, 0);
    invalidateWindowRect(window, 20, 20, 60, 40);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (eventWaiting) {
      ASSERT_GE(platform::postInputMarker(id), 0);
      platform::syncWindowSystem();
    }
    while (pumpWindowMessage(-1) != window || window->lastKind != EventTimer) {
    }
    EXPECT_LE(window->pendingPaint.right, window->pendingPaint.left) << "event waiting " << eventWaiting;
    platform::syncWindowSystem();
    int w = 0, h = 0;
    const std::vector<uint32_t> shot = screenshot(window, w, h);
    ASSERT_EQ(shot.size(), size_t(kWidth) * kHeight);
    EXPECT_EQ(shot[size_t(40) * kWidth + 50], uint32_t(shade) << 16) << "event waiting " << eventWaiting;
  }
}

}  // namespace

namespace {

// The window procedure's bookkeeping, fed with the events the native layer produces.
class WindowProcedure : public ToolkitWindow {
 protected:
  void SetUp() override {
    ToolkitWindow::SetUp();
    windowHostLinks.windowState = &state;
    windowHostLinks.windowRect = rect;
    windowHostLinks.normalWindowRect = normal;
    windowHostLinks.mainLoopRunning = &running;
    windowHostLinks.overlayLevel = &overlays;
    windowHostLinks.startScreenWindow = &startScreen;
    windowCloseSeen = 0;
  }
  void TearDown() override {
    windowCloseSeen = 0;
    ToolkitWindow::TearDown();
  }
  GuiWindow* send(platform::NativeEventKind kind, int a = 0, int b = 0) {
    platform::NativeEvent e;
    e.kind = kind;
    e.window = window->nativeWindow;
    e.x = a;
    e.y = b;
    e.width = a;
    e.height = b;
    e.key = a;
    e.character = char16_t(a);
    e.wheelDelta = a;
    e.active = a;
    e.button = a;
    if (kind == platform::NativeEventKind::Timer) e.timerTicks = a;
    return guiWindowProc(e);
  }
  GuiWindow* resize(platform::NativeSizeKind kind, int w, int h) {
    platform::NativeEvent e;
    e.kind = platform::NativeEventKind::Resize;
    e.window = window->nativeWindow;
    e.width = w;
    e.height = h;
    e.sizeKind = kind;
    return guiWindowProc(e);
  }
  int32_t state = 1, rect[4] = {100, 50, 800, 600}, normal[4] = {65536, 65536, 1024, 720};
  uint8_t running = 1;
  int32_t overlays = 0;
  GuiWindow* startScreen = nullptr;
};

using K = platform::NativeEventKind;
using S = platform::NativeSizeKind;

TEST_F(WindowProcedure, CloseIsOneEventAndFreezesTheWindowState) {
  ASSERT_EQ(send(K::Close), window);
  EXPECT_EQ(window->lastKind, EventClose);
  EXPECT_EQ(windowCloseSeen, 1);
  resize(S::Minimised, 640, 400);
  resize(S::Maximised, 640, 400);
  EXPECT_EQ(state, 1);
  // A Timer's value is the number of periods it stands for (late ticks folded into one).
  send(K::Timer, 1);
  EXPECT_EQ(window->lastKind, EventTimer);
  EXPECT_EQ(window->lastValue, 1);
  send(K::Timer, 12);
  EXPECT_EQ(window->lastValue, 12);
}

TEST_F(WindowProcedure, MaximiseRestoreAndMinimiseKeepTheRectangles) {
  resize(S::Maximised, 1900, 1000);
  EXPECT_EQ(state & 0x9, 0);
  EXPECT_EQ(normal[0], 100);            // the rectangle before maximising
  EXPECT_EQ(normal[2], 800);
  EXPECT_EQ(window->outerWidth, 1900 + frameExtraWidth);
  resize(S::Restored, 800, 600);        // back from maximised: the stored rectangle
  EXPECT_EQ(state & 0x9, 0x1);
  EXPECT_EQ(rect[0], 100);
  EXPECT_EQ(window->outerWidth, 800);
  resize(S::Minimised, 800, 600);
  EXPECT_EQ(state & 0x8, 0x8);
  send(K::Move, 33, 44);
  EXPECT_EQ(rect[0], 33);
  EXPECT_EQ(rect[1], 44);
  running = 0;   // before the main loop runs nothing of this is kept
  resize(S::Restored, 700, 500);
  send(K::Move, 1, 2);
  EXPECT_EQ(state & 0x8, 0x8);
  EXPECT_EQ(rect[0], 33);
}

TEST_F(WindowProcedure, AnotherWindowsMovesAndSizesLeaveTheMainWindowsPlace) {
  // A file dialog is a toolkit window of its own: moving it into place must not make its place
  // the main window's, or each next dialog, placed from the main window, opens further off.
  GuiWindow* dialog = createGuiWindow(u"dialog", nullptr, 300, 200, 0, 0, WindowFramed);
  ASSERT_NE(dialog, nullptr);
  platform::NativeEvent e;
  e.window = dialog->nativeWindow;
  e.kind = K::Move;
  e.x = 432;
  e.y = 392;
  EXPECT_EQ(guiWindowProc(e), dialog);
  e.kind = K::Resize;
  e.width = 350;
  e.height = 250;
  e.sizeKind = S::Restored;
  guiWindowProc(e);
  EXPECT_EQ(dialog->outerWidth, 350 + frameExtraWidth);
  e.sizeKind = S::Minimised;
  guiWindowProc(e);
  EXPECT_EQ(rect[0], 100);
  EXPECT_EQ(rect[1], 50);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(window->outerWidth, kWidth + frameExtraWidth);
  destroyGuiWindow(dialog);
  send(K::Move, 7, 8);   // the main window's own move is kept
  EXPECT_EQ(rect[0], 7);
  EXPECT_EQ(rect[1], 8);
}

TEST_F(WindowProcedure, PointerAndKeyEventsCarryTheHeldModifiers) {
  // X reports with every key and pointer event the modifiers held when it happened; the press
  // or release of a modifier reports the state from before it, so its own bit decides.
  struct Step {
    K kind;
    int keyOrButton;
    uint32_t modifiers;
    uint32_t expected;   // Shift, Ctrl and Alt bits afterwards
  } steps[] = {
      {K::MouseMove, 0, 0x2, InputCtrl},
      {K::ButtonDown, 1, 0x3, InputShift | InputCtrl},
      {K::ButtonUp, 1, 0x0, 0},
      {K::KeyDown, 'A', 0x4, InputAlt},
      {K::KeyDown, 0x11, 0x4, InputAlt | InputCtrl},
      {K::KeyUp, 0x11, 0x6, InputAlt},
      {K::Char, 'a', 0x0, InputAlt},   // a character carries no state of its own
      {K::Wheel, 0, 0x1, InputShift},
      {K::Timer, 0, 0x0, InputShift},
  };
  for (const Step& step : steps) {
    platform::NativeEvent e;
    e.kind = step.kind;
    e.window = window->nativeWindow;
    e.key = step.keyOrButton;
    e.button = step.keyOrButton;
    e.character = char16_t(step.keyOrButton);
    e.wheelDelta = 120;
    e.modifiers = step.modifiers;
    guiWindowProc(e);
    EXPECT_EQ(window->inputBits & (InputShift | InputCtrl | InputAlt), step.expected)
        << "event kind " << int(step.kind) << " key/button " << step.keyOrButton;
  }
}

TEST_F(WindowProcedure, DeactivationMarksInactiveOnlyWithoutDialogsOrStartScreen) {
  send(K::Activate, 0);
  EXPECT_EQ(state & 0x10, 0x10);
  send(K::Activate, 1);
  EXPECT_EQ(state & 0x10, 0);
  overlays = 1;
  send(K::Activate, 0);
  EXPECT_EQ(state & 0x10, 0);
  overlays = 0;
  startScreen = window;
  send(K::Activate, 0);
  EXPECT_EQ(state & 0x10, 0);
}

TEST_F(WindowProcedure, InputSetsKindValuePointerAndHeldBits) {
  send(K::MouseMove, 12, 34);
  EXPECT_EQ(window->lastKind, EventMouseMove);
  EXPECT_EQ(window->pointerX16, 12);
  send(K::Char, 'x');
  EXPECT_EQ(window->lastKind, EventChar);
  EXPECT_EQ(window->lastValue, 'x');
  send(K::Wheel, -120);
  EXPECT_EQ(window->lastValue, -120);
  EXPECT_EQ(window->pointerX16, 12);   // Char and Wheel leave the pointer alone
  EXPECT_EQ(window->pointerY16, 34);
  send(K::KeyDown, 0x10);
  send(K::KeyDown, 0x11);
  EXPECT_EQ(window->inputBits, InputShift | InputCtrl);
  send(K::KeyUp, 0x10);
  EXPECT_EQ(window->lastKind, EventKeyUp);
  EXPECT_EQ(window->inputBits, uint32_t(InputCtrl));
  platform::NativeEvent press;
  press.kind = K::ButtonDown;
  press.window = window->nativeWindow;
  press.button = 3;
  press.x = 5;
  press.y = 6;
  guiWindowProc(press);
  EXPECT_EQ(window->lastKind, EventRightDown);
  EXPECT_EQ(window->inputBits & InputRightButton, uint32_t(InputRightButton));
  press.kind = K::ButtonUp;
  guiWindowProc(press);
  EXPECT_EQ(window->lastKind, EventRightUp);
  EXPECT_EQ(window->inputBits & InputRightButton, 0u);
  platform::NativeEvent stray;
  stray.kind = K::Close;
  EXPECT_EQ(guiWindowProc(stray), nullptr);   // a window that is not ours: ignored
}

}  // namespace
