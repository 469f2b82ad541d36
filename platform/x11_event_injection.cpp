// Input sent through the X server.
#include "platform/x11_event_injection.h"

#include <X11/Xlib.h>

#include <mutex>

namespace platform {
namespace {

// Builds synthetic pointer events and sends them to a window over a separate X connection, opened
// on first use and shared by both senders. The mutex is held for the whole of each call, covering
// both the opening and the use of that connection.
std::mutex injectionLock;
Display* injectionDisplay = nullptr;

Display* displayForInjection() {
  // A failed open leaves the pointer null, so the next call tries again.
  if (!injectionDisplay) injectionDisplay = XOpenDisplay(nullptr);
  return injectionDisplay;
}

}  // namespace

bool sendButtonEvent(NativeWindow* window, int button, bool press, int x, int y) {
  std::lock_guard<std::mutex> hold(injectionLock);
  Display* d = displayForInjection();
  Window w = nativeWindowId(window);
  if (!d || !w) return false;
  XEvent e{};
  e.xbutton.type = press ? ButtonPress : ButtonRelease;
  e.xbutton.display = d;
  e.xbutton.window = w;
  e.xbutton.root = DefaultRootWindow(d);
  e.xbutton.x = x;
  e.xbutton.y = y;
  e.xbutton.button = unsigned(button);
  e.xbutton.same_screen = True;
  // X reports the buttons held just before the event: releasing button 3 gives Button1Mask << 2,
  // which is Button3Mask.
  e.xbutton.state = press ? 0 : (Button1Mask << (button - 1));
  long mask = press ? ButtonPressMask : ButtonReleaseMask;
  Status ok = XSendEvent(d, w, True, mask, &e);
  // Nothing reads from this connection, so without the flush the event could stay in Xlib's output
  // buffer.
  XFlush(d);
  return ok != 0;
}

bool sendMotionEvent(NativeWindow* window, int x, int y) {
  std::lock_guard<std::mutex> hold(injectionLock);
  Display* d = displayForInjection();
  Window w = nativeWindowId(window);
  if (!d || !w) return false;
  XEvent e{};
  e.xmotion.type = MotionNotify;
  e.xmotion.display = d;
  e.xmotion.window = w;
  e.xmotion.root = DefaultRootWindow(d);
  e.xmotion.x = x;
  e.xmotion.y = y;
  e.xmotion.same_screen = True;
  Status ok = XSendEvent(d, w, True, PointerMotionMask, &e);
  XFlush(d);
  // Nonzero means that Xlib could encode the event, not that a client received it.
  return ok != 0;
}

}  // namespace platform
