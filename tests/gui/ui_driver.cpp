// Test driving of toolkit windows.
#include "tests/gui/ui_driver.h"

// gtest before Xlib: Xlib's macros (None, Bool) break gtest's headers.
#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>

#include "gui/gui_font.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_sheet.h"
#include "platform/text.h"
#include "platform/x11_window.h"
#include "tests/gui/skin_fonts.h"

namespace {
using Clock = std::chrono::steady_clock;
// How long a "sync" waits for the window before it fails the test.
constexpr int kSyncTimeoutMs = 20000;
}

TestWindow::TestWindow(int width, int height) : background(size_t(width) * size_t(height)) {
  fillCornerGradient(background.data(), width, height);
  window = createGuiWindow(u"controls test", background.data(), width, height, 0, 0, WindowFramed);
  if (!window) return;
  mainWindow = window;
  showGuiWindow(window, true);
  platform::syncWindowSystem();
  settle(window, nullptr, 150);
  paintWindow(window);
}

TestWindow::~TestWindow() {
  if (window) destroyGuiWindow(window);
}

std::string TestWindow::id() const {
  return std::to_string(platform::nativeWindowId(window ? window->nativeWindow : nullptr));
}

void mapTypedCharacters(const std::string& text) {
  const std::u16string wide = platform::utf8ToUtf16(text);
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  int low = 0, high = 0;
  XDisplayKeycodes(d, &low, &high);
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(d, KeyCode(low), high - low + 1, &perCode);
  if (!map) {
    XCloseDisplay(d);
    return;
  }
  auto mapped = [&](KeySym wanted) {
    for (int i = 0; i < (high - low + 1) * perCode; ++i)
      if (map[i] == wanted) return true;
    return false;
  };
  int spare = high;  // spare key codes are taken from the top down
  for (char16_t c : wide) {
    if (c < 0x80) continue;
    // Latin-1 letters have their code as key symbol, the others the Unicode range.
    const KeySym symbol = c < 0x100 ? KeySym(c) : KeySym(0x01000000 | c);
    if (mapped(symbol)) continue;
    for (; spare >= low; --spare) {
      bool empty = true;
      for (int k = 0; k < perCode; ++k) empty = empty && map[(spare - low) * perCode + k] == NoSymbol;
      if (empty) break;
    }
    if (spare < low) break;
    KeySym both[2] = {symbol, symbol};
    XChangeKeyboardMapping(d, spare, 2, both, 1);
    for (int k = 0; k < perCode; ++k) map[(spare - low) * perCode + k] = k < 2 ? symbol : NoSymbol;
    --spare;
  }
  XFree(map);
  XSync(d, False);
  XCloseDisplay(d);
}

UiDriver::UiDriver(std::vector<std::string> commands, int pauseMs) {
  thread_ = std::thread([this, commands, pauseMs] {
    for (const std::string& c : commands) {
      // Letters the layout lacks get key codes of their own before they are typed.
      if (c.rfind("type ", 0) == 0) mapTypedCharacters(c);
      if (c == "sync" || c.rfind("sync ", 0) == 0) {
        // Waits until the window's loop has handled everything the commands so far caused.
        GuiWindow* main = mainWindow;
        const unsigned long id =
            c.size() > 5 ? std::strtoul(c.c_str() + 5, nullptr, 10)
                         : platform::nativeWindowId(main ? main->nativeWindow : nullptr);
        const long marker = platform::postInputMarker(id);
        EXPECT_TRUE(platform::waitInputMarker(marker, kSyncTimeoutMs))
            << "the window did not handle the input within " << kSyncTimeoutMs << " ms";
        continue;
      }
      if (c.rfind("sleep ", 0) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(c.c_str() + 6)));
        continue;
      }
      std::string line = "xdotool " + c + " >/dev/null 2>&1";
      if (std::system(line.c_str()) != 0) {
        // A failed command is left to the test's checks of what arrived.
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    finished_ = true;
  });
}

UiDriver::~UiDriver() { join(); }

void UiDriver::join() {
  if (thread_.joinable()) thread_.join();
}

Watchdog::Watchdog(int ms) {
  thread_ = std::thread([this, ms] {
    std::unique_lock<std::mutex> hold(lock_);
    if (!wake_.wait_for(hold, std::chrono::milliseconds(ms), [this] { return disarmed_; })) {
      fired_ = true;
      requestToolkitQuit();
    }
  });
}

Watchdog::~Watchdog() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    disarmed_ = true;
  }
  wake_.notify_all();
  thread_.join();
  clearToolkitQuit();
}

std::vector<GuiEvent> pumpEvents(GuiWindow* window, ControlList* list, UiDriver& driver,
                                 int timeoutMs, int settleMs,
                                 const std::function<bool(const GuiEvent&)>& stop) {
  std::vector<GuiEvent> events;
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto settleEnd = Clock::time_point::max();
  Watchdog watchdog(timeoutMs + 2000);
  // After the last command the pump goes on until every event it caused has been taken (a
  // round trip to the server brings them all in: xdotool ends only once the server has done
  // its requests) and `settleMs` have passed, however slowly this thread runs.
  while (Clock::now() < end &&
         (Clock::now() < settleEnd || (settleEnd != Clock::time_point::max() &&
                                       platform::nativeEventPending()))) {
    GuiEvent e;
    nextEvent(e, window, list, 0);
    if (toolkitQuitRequested()) break;
    if (e.kind != EventTimer && e.kind != EventMouseMove && e.kind != EventNone) {
      events.push_back(e);
      if (stop && stop(e)) break;
    }
    if (driver.done() && settleEnd == Clock::time_point::max()) {
      platform::syncWindowSystem();
      settleEnd = Clock::now() + std::chrono::milliseconds(settleMs);
    }
  }
  driver.join();
  return events;
}

std::vector<GuiEvent> drive(GuiWindow* window, ControlList* list,
                            const std::vector<std::string>& commands, int timeoutMs) {
  UiDriver driver(commands);
  return pumpEvents(window, list, driver, timeoutMs);
}

void settle(GuiWindow* window, ControlList* list, int ms) {
  UiDriver none({});
  pumpEvents(window, list, none, ms + 100, ms);
}

void loadSkinSheetAndFonts() {
  loadBuiltSkinSheet();
  if (!captionFont.face) createGuiFont(captionFont, tahoma(-11, 700));
  if (!titleFont.face) createGuiFont(titleFont, tahoma(-16, 700));
}
