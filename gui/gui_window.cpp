// Toolkit windows over the platform's native windows.
#include "gui/gui_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/hook_registry.h"
#include "platform/x11_window.h"

GuiWindow* guiWindows[maxGuiWindows] = {};
GuiWindow* mainWindow = nullptr;
int32_t frameExtraWidth = 0, frameExtraHeight = 0;
uint8_t windowDirty = 0;
int32_t windowCloseSeen = 0;

namespace {

int32_t standInWindowState = 1;
int32_t standInWindowRect[4] = {65536, 65536, 1024, 720};
int32_t standInNormalRect[4] = {65536, 65536, 1024, 720};
uint8_t standInMainLoopRunning = 0;
int32_t standInOverlayLevel = 0;
GuiWindow* standInStartScreen = nullptr;

void noViewArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  x = y = width = height = 0;
}

constexpr int windowTimerId = 1;
constexpr uint32_t windowTimerPeriodMs = 25;

void initialiseRecord(GuiWindow* w, const std::u16string& title) {
  *w = GuiWindow();
  w->windowClassName = title;
  w->pressedControl = -1;
  w->highlightColour = 0xFFFFFF;
  w->pendingFocus = -1;
  w->inputBits = 0;
}

GuiWindow* recordOf(platform::NativeWindow* native) {
  for (GuiWindow* w : guiWindows)
    if (w && (w->nativeWindow == native || !w->nativeWindow)) return w;
  return nullptr;
}

void addPending(GuiWindow* w, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (right <= left || bottom <= top) return;
  GuiRect& p = w->pendingPaint;
  if (p.right <= p.left || p.bottom <= p.top) {
    p = {left, top, right, bottom};
  } else {
    p.left = std::min(p.left, left);
    p.top = std::min(p.top, top);
    p.right = std::max(p.right, right);
    p.bottom = std::max(p.bottom, bottom);
  }
}

bool mainLoopRuns() { return *windowHostLinks.mainLoopRunning != 0; }

// Paints the invalid area of one window and forgets it.
void paintPending(GuiWindow* w) {
  if (w->fullRepaint) {
    w->pendingPaint = {0, 0, w->clientWidth, w->clientHeight};
    w->fullRepaint = 0;
  }
  GuiRect p = w->pendingPaint;
  w->pendingPaint = emptyDirtyRect;
  w->dirtyRect = emptyDirtyRect;
  if (p.right <= p.left || p.bottom <= p.top || !w->pixels) return;
  platform::presentPixels(w->nativeWindow, w->pixels, w->clientWidth, w->clientHeight, w->stride,
                          p.left, p.top, p.right - p.left, p.bottom - p.top);
}

void setPointer(GuiWindow* w, int x, int y) {
  w->pointerX16 = static_cast<int16_t>(x);
  w->pointerY16 = static_cast<int16_t>(y);
}

// The window state and rectangle kept in the preferences are the main window's; another
// toolkit window (a file dialog, the player) only keeps its own outer size.
void sizeBookkeeping(GuiWindow* w, const platform::NativeEvent& e) {
  if (!mainLoopRuns()) return;
  if (w != mainWindow) {
    if (e.sizeKind != platform::NativeSizeKind::Minimised) {
      w->outerWidth = e.width + frameExtraWidth;
      w->outerHeight = e.height + frameExtraHeight;
    }
    return;
  }
  int32_t& state = *windowHostLinks.windowState;
  int32_t* rect = windowHostLinks.windowRect;
  int32_t* normal = windowHostLinks.normalWindowRect;
  int32_t outerW = e.width + frameExtraWidth, outerH = e.height + frameExtraHeight;
  switch (e.sizeKind) {
    case platform::NativeSizeKind::Maximised:
      if (state & 0x1) std::memcpy(normal, rect, sizeof(int32_t) * 4);
      w->outerWidth = outerW;
      w->outerHeight = outerH;
      if (!windowCloseSeen) state &= ~0x9;
      break;
    case platform::NativeSizeKind::Restored:
      if (state & 0x1) {
        w->outerWidth = outerW;
        w->outerHeight = outerH;
      } else {
        // Coming back from maximised or minimised: the rectangle from before.
        rect[0] = normal[0];
        rect[1] = normal[1];
        w->outerWidth = normal[2];
        w->outerHeight = normal[3];
      }
      if (!windowCloseSeen) state = (state & ~0x8) | 0x1;
      break;
    case platform::NativeSizeKind::Minimised:
      if (!windowCloseSeen) state |= 0x8;
      break;
  }
}

bool isModifierKey(int32_t key) { return key == 0x10 || key == 0x11 || key == 0x12; }

// Every key and pointer event carries the Shift, Ctrl and Alt keys held when it happened, so
// a modifier pressed while the pointer was over another window, or while another loop took the
// key events, is still known at the next click or drag. The press or release of a modifier
// itself reports the state from before it; those keys set or clear their bit below instead.
void takeModifierState(GuiWindow* w, const platform::NativeEvent& e) {
  using K = platform::NativeEventKind;
  const bool pointer = e.kind == K::MouseMove || e.kind == K::ButtonDown ||
                       e.kind == K::ButtonUp || e.kind == K::Wheel;
  const bool key = (e.kind == K::KeyDown || e.kind == K::KeyUp) && !isModifierKey(e.key);
  if (!pointer && !key) return;
  constexpr uint32_t held = InputShift | InputCtrl | InputAlt;
  w->inputBits = (w->inputBits & ~held) | (e.modifiers & held);
}

}  // namespace

WindowHostLinks windowHostLinks = {&standInWindowState, standInWindowRect, standInNormalRect,
                                   &standInMainLoopRunning, &standInOverlayLevel,
                                   &standInStartScreen, noViewArea};

GuiWindow* createGuiWindow(const std::u16string& title, uint32_t* background, int32_t width,
                           int32_t height, int32_t x, int32_t y, int32_t style) {
  if (width <= 0 || height <= 0) return nullptr;
  int slot = -1;
  for (int i = 0; i < maxGuiWindows; ++i) {
    if (!guiWindows[i]) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return nullptr;
  auto* w = new (std::nothrow) GuiWindow();
  if (!w) return nullptr;
  initialiseRecord(w, title);
  platform::NativeWindowStyle nativeStyle =
      (style & WindowMaximisedPopup) ? platform::NativeWindowStyle::Maximised
      : style == WindowBorderless    ? platform::NativeWindowStyle::Borderless
                                     : platform::NativeWindowStyle::Framed;
  platform::NativeWindow* native = platform::createNativeWindow(title, x, y, width, height,
                                                                nativeStyle);
  if (!native) {
    delete w;
    return nullptr;
  }
  if (!(style & WindowMaximisedPopup)) {
    platform::nativeFrameExtra(native, frameExtraWidth, frameExtraHeight);
  }
  size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  w->pixels = static_cast<uint32_t*>(std::malloc(count * sizeof(uint32_t)));
  if (!w->pixels) {
    platform::destroyNativeWindow(native);
    delete w;
    return nullptr;
  }
  w->nativeWindow = native;
  guiWindows[slot] = w;
  platform::startWindowTimer(native, windowTimerId, windowTimerPeriodMs);
  w->clientWidth = width;
  w->clientHeight = height;
  w->outerWidth = width + frameExtraWidth;
  w->outerHeight = height + frameExtraHeight;
  if (!(style & WindowMaximisedPopup)) {
    int screenW = 0, screenH = 0;
    if (platform::nativeScreenSize(screenW, screenH)) {
      platform::moveNativeWindow(native, screenW / 2 - w->outerWidth / 2,
                                 screenH / 2 - w->outerHeight / 2);
    }
  }
  w->background = background;
  w->stride = width;
  if (background) {
    std::memcpy(w->pixels, background, count * sizeof(uint32_t));
  } else {
    std::memset(w->pixels, 0, count * sizeof(uint32_t));
  }
  invalidateWindowRect(w, 0, 0, width, height);
  return w;
}

void destroyGuiWindow(GuiWindow* window) {
  if (!window) return;
  for (GuiWindow*& slot : guiWindows)
    if (slot == window) slot = nullptr;
  if (mainWindow == window) mainWindow = nullptr;
  platform::stopWindowTimer(window->nativeWindow, windowTimerId);
  platform::destroyNativeWindow(window->nativeWindow);
  std::free(window->pixels);
  delete window;
}

void showGuiWindow(GuiWindow* window, bool shown) {
  if (!window) return;
  platform::showNativeWindow(window->nativeWindow, shown);
}

GuiWindow* guiWindowProc(const platform::NativeEvent& e) {
  GuiWindow* w = recordOf(e.window);
  if (!w) return nullptr;
  w->lastKind = EventNone;
  w->lastValue = -1;
  using K = platform::NativeEventKind;
  takeModifierState(w, e);
  switch (e.kind) {
    case K::Close:
      windowCloseSeen = 1;
      w->lastKind = EventClose;
      break;
    case K::KeyDown:
      w->lastKind = EventKeyDown;
      w->lastValue = e.key;
      if (e.key == 0x10) w->inputBits |= InputShift;
      if (e.key == 0x11) w->inputBits |= InputCtrl;
      if (e.key == 0x12) w->inputBits |= InputAlt;
      break;
    case K::KeyUp:
      w->lastKind = EventKeyUp;
      w->lastValue = e.key;
      if (e.key == 0x10) w->inputBits &= ~InputShift;
      if (e.key == 0x11) w->inputBits &= ~InputCtrl;
      if (e.key == 0x12) w->inputBits &= ~InputAlt;
      break;
    case K::Char:
      w->lastKind = EventChar;
      w->lastValue = e.character;
      break;
    case K::Timer:
      w->lastKind = EventTimer;
      w->lastValue = e.timerTicks;
      break;
    case K::MouseMove:
      w->lastKind = EventMouseMove;
      setPointer(w, e.x, e.y);
      break;
    case K::ButtonDown:
    case K::ButtonUp: {
      bool down = e.kind == K::ButtonDown;
      uint32_t bit = e.button == 1 ? InputLeftButton
                     : e.button == 2 ? InputMiddleButton
                                     : InputRightButton;
      if (down) {
        w->inputBits |= bit;
      } else {
        w->inputBits &= ~bit;
      }
      if (e.button == 1) w->lastKind = down ? EventLeftDown : EventLeftUp;
      if (e.button == 2) w->lastKind = down ? EventMiddleDown : EventMiddleUp;
      if (e.button == 3) w->lastKind = down ? EventRightDown : EventRightUp;
      setPointer(w, e.x, e.y);
      break;
    }
    case K::Wheel:
      w->lastKind = EventWheel;
      w->lastValue = e.wheelDelta;
      break;
    case K::Resize:
      sizeBookkeeping(w, e);
      break;
    case K::Move:
      // Only the main window's place is remembered: a file dialog that was moved into place
      // must not become where the main window, and so the next dialog, is taken to be.
      if (mainLoopRuns() && w == mainWindow) {
        windowHostLinks.windowRect[0] = e.x;
        windowHostLinks.windowRect[1] = e.y;
      }
      break;
    case K::Activate: {
      int32_t& state = *windowHostLinks.windowState;
      if (e.active) {
        state &= ~0x10;
      } else if (*windowHostLinks.overlayLevel == 0 && w != *windowHostLinks.startScreenWindow &&
                 mainLoopRuns()) {
        state |= 0x10;
      }
      invalidateWindowRect(w, 0, 0, 16384, 16384);
      flushWindow(w);
      break;
    }
    case K::Repaint:
      addPending(w, e.x, e.y, e.x + e.width, e.y + e.height);
      paintPending(w);
      break;
    case K::NoEvent:
      break;
  }
  return w;
}

// Paints what this thread's windows have drawn since their last paint. Only this thread's
// windows: another thread may be drawing into its own buffers.
static void paintOwnPending() {
  for (GuiWindow* w : guiWindows)
    if (w && w->pendingPaint.right > w->pendingPaint.left && platform::nativeWindowIsOwn(w->nativeWindow))
      paintPending(w);
}

GuiWindow* pumpWindowMessage(int timeoutMs) {
  // While input is waiting, its paints are gathered into one.
  if (!platform::nativeEventPending()) paintOwnPending();
  platform::NativeEvent e;
  if (!platform::waitNativeEvent(e, timeoutMs)) return nullptr;
  // A timer tick starts slow work (a frame of the 3D view): what the input before it drew is
  // shown first. Otherwise a click's new page stayed off the screen until that frame was done,
  // a second or more on a slow machine.
  if (e.kind == platform::NativeEventKind::Timer) paintOwnPending();
  return guiWindowProc(e);
}

bool windowMessageWaiting() { return platform::nativeEventPending(); }

void flushWindow(GuiWindow* window) {
  if (!window) return;
  if (*windowHostLinks.windowState & 0x8) return;
  if (windowDirty == 0) return;
  paintPending(window);
}

void invalidateWindowRect(GuiWindow* window, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!window) return;
  window->dirtyRect = {x, y, x + width, y + height};
  windowDirty = 1;
  addPending(window, std::max(x, 0), std::max(y, 0), std::min(x + width, window->clientWidth),
             std::min(y + height, window->clientHeight));
}

void validateViewArea() {
  if (!mainWindow) return;
  int32_t x, y, w, h;
  windowHostLinks.viewArea(x, y, w, h);
  if (w <= 0 || h <= 0) return;
  // The view's own window covers that area and the server clips our copies around it; an
  // invalid area that lies wholly inside needs no paint at all.
  GuiRect& p = mainWindow->pendingPaint;
  if (p.left >= x && p.top >= y && p.right <= x + w && p.bottom <= y + h) {
    p = emptyDirtyRect;
  }
}

void paintWindow(GuiWindow* window) {
  if (!window) return;
  window->pendingPaint = {0, 0, window->clientWidth, window->clientHeight};
  paintPending(window);
}

void setGuiWindowTitle(GuiWindow* window, const std::u16string& title) {
  if (!window) return;
  window->windowClassName = title;
  platform::setNativeWindowTitle(window->nativeWindow, title);
}

bool resizeGuiWindowBuffer(GuiWindow* window, int32_t width, int32_t height) {
  if (!window || width <= 0 || height <= 0) return false;
  size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  auto* pixels = static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t)));
  if (!pixels) return false;
  std::free(window->pixels);
  window->pixels = pixels;
  window->clientWidth = width;
  window->clientHeight = height;
  window->stride = width;
  window->outerWidth = width + frameExtraWidth;
  window->outerHeight = height + frameExtraHeight;
  window->pendingPaint = emptyDirtyRect;
  return true;
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(windowHostLinks)
