// Top-level X11 windows with a 32-bit back buffer, input translation and window timers.
//
// One display connection serves every window of the process. Each window belongs to the thread
// that created it and its events are handed only to that thread, as the toolkit's windows each
// run their own event loop. All Xlib calls and the shared tables are guarded by one mutex.
//
// Sections: window records and shared state; the display connection and event translation
// (openDisplay, translate); the calling thread's queue and timers (takeOwnEvent, takeDueTimer);
// shared-memory images; windows (create, show, move, size, close, frame extents); overlays and
// presenting; cursor, pointer and timers; waiting for events and input markers (waitNativeEvent:
// input first, a due timer held back no longer than a moment); the program icon.
#include "platform/x11_window.h"

#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/keys.h"
#include "platform/text.h"

namespace platform {

// ---- window records and shared state ------------------------------------------------------------

struct WindowTimer {
  int id = 0;
  uint32_t period = 0;
  int64_t due = 0;
};

struct NativeWindow {
  Window window = 0;
  std::thread::id owner;
  std::deque<NativeEvent> queue;
  std::vector<WindowTimer> timers;
  int width = 0, height = 0;   // client size as last configured
  int x = 0, y = 0;
  bool mapped = false;
  bool hiddenByProgram = true;
  bool minimised = false;
  Cursor hiddenCursor = 0;
  // Shared-memory image used to send the back buffer; recreated when the buffer grows.
  XShmSegmentInfo shm{};
  XImage* shmImage = nullptr;
  int shmWidth = 0, shmHeight = 0;
  // A child window stacked above the other children (the 3D view) that shows a rectangle of
  // the back buffer while a pop-up lies over them; 0 when none.
  Window overlay = 0;
  int overlayX = 0, overlayY = 0, overlayWidth = 0, overlayHeight = 0;
  long markerRead = 0;     // the last input marker read for this window
  long markerPosted = 0;   // the last one posted to it
};

namespace {

std::recursive_mutex stateMutex;
Display* display = nullptr;
bool displayTried = false;
bool shmUsable = false;
bool shmAttachFailed = false;
bool shmWanted = true;
Atom atomDeleteWindow, atomProtocols, atomNetWmName, atomUtf8, atomNetWmState, atomMaxVert,
    atomMaxHorz, atomFrameExtents, atomMotifHints, atomHidden, atomInputMarker;
std::vector<NativeWindow*> windows;

// Input markers (postInputMarker): the last one posted and the last one whose window's thread
// has since taken every event before it.
long markerPosted = 0;
std::mutex markerMutex;
std::condition_variable markerWake;
long markerHandled = 0;

// ---- the display connection and event translation -----------------------------------------------

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The program's icon, given to every top-level window as _NET_WM_ICON (width, height, then
// ARGB pixels, each in a long as the property format 32 requires).
std::vector<unsigned long> programIcon;

int ignoreErrors(Display*, XErrorEvent* error) {
  if (error->request_code && error->error_code) shmAttachFailed = true;
  return 0;
}

Display* openDisplay() {
  if (displayTried) return display;
  displayTried = true;
  XInitThreads();
  display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  atomDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  atomProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
  atomNetWmName = XInternAtom(display, "_NET_WM_NAME", False);
  atomUtf8 = XInternAtom(display, "UTF8_STRING", False);
  atomNetWmState = XInternAtom(display, "_NET_WM_STATE", False);
  atomMaxVert = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  atomMaxHorz = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  atomHidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
  atomFrameExtents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  atomMotifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  atomInputMarker = XInternAtom(display, "_TRELVANA_INPUT_MARKER", False);
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display, True, &supported);
  int major = 0, minor = 0;
  Bool pixmaps = False;
  shmUsable = XShmQueryVersion(display, &major, &minor, &pixmaps) == True;
  // The back buffer is sent as 32-bit pixels with red in bits 16-23: only a 24-bit TrueColor
  // default visual takes that layout unchanged.
  Visual* visual = DefaultVisual(display, DefaultScreen(display));
  if (DefaultDepth(display, DefaultScreen(display)) != 24 || visual->red_mask != 0xFF0000) {
    shmUsable = false;
  }
  return display;
}

NativeWindow* findByXWindow(Window w) {
  for (NativeWindow* nw : windows)
    if (nw->window == w) return nw;
  return nullptr;
}

uint32_t modifiersOf(unsigned int state) {
  uint32_t bits = 0;
  if (state & ShiftMask) bits |= 0x1;
  if (state & ControlMask) bits |= 0x2;
  if (state & Mod1Mask) bits |= 0x4;
  return bits;
}

bool windowMaximised(Window w) {
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool vert = false, horz = false;
  if (XGetWindowProperty(display, w, atomNetWmState, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success && data) {
    Atom* atoms = reinterpret_cast<Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      if (atoms[i] == atomMaxVert) vert = true;
      if (atoms[i] == atomMaxHorz) horz = true;
    }
    XFree(data);
  }
  return vert && horz;
}

void push(NativeWindow* nw, NativeEvent event) {
  event.window = nw;
  nw->queue.push_back(event);
}

void pushResize(NativeWindow* nw, int width, int height, NativeSizeKind sizeKind) {
  NativeEvent ev;
  ev.kind = NativeEventKind::Resize;
  ev.width = width;
  ev.height = height;
  ev.sizeKind = sizeKind;
  push(nw, ev);
}

// How a shown window is sized, as the window manager has it.
NativeSizeKind shownSizeKind(const NativeWindow* nw) {
  return windowMaximised(nw->window) ? NativeSizeKind::Maximised : NativeSizeKind::Restored;
}

// Turns one X event into window events on the owning window's queue.
void translate(XEvent& xe) {
  // Another program (an input method, a test driver typing letters the layout lacks) changed
  // the keyboard map: key symbols must be looked up in the new one.
  if (xe.type == MappingNotify) {
    XRefreshKeyboardMapping(&xe.xmapping);
    return;
  }
  NativeWindow* nw = findByXWindow(xe.xany.window);
  if (!nw) return;
  if (xe.type == ClientMessage && xe.xclient.message_type == atomInputMarker) {
    nw->markerRead = std::max(nw->markerRead, static_cast<long>(xe.xclient.data.l[0]));
    return;
  }
  NativeEvent ev;
  switch (xe.type) {
    case ClientMessage:
      if (xe.xclient.message_type == atomProtocols &&
          static_cast<Atom>(xe.xclient.data.l[0]) == atomDeleteWindow) {
        ev.kind = NativeEventKind::Close;
        push(nw, ev);
      }
      break;
    case KeyPress:
    case KeyRelease: {
      KeySym unshifted = XLookupKeysym(&xe.xkey, 0);
      char buffer[16];
      KeySym typed = NoSymbol;
      XLookupString(&xe.xkey, buffer, sizeof buffer, &typed, nullptr);
      ev.modifiers = modifiersOf(xe.xkey.state);
      ev.key = virtualKeyOfKeysym(unshifted);
      if (ev.key == 0) ev.key = virtualKeyOfKeysym(typed);
      ev.x = xe.xkey.x;
      ev.y = xe.xkey.y;
      if (xe.type == KeyRelease) {
        ev.kind = NativeEventKind::KeyUp;
        if (ev.key) push(nw, ev);
        break;
      }
      ev.kind = NativeEventKind::KeyDown;
      if (ev.key) push(nw, ev);
      // A key press that types something is followed by its character, as a translated
      // key message is; Ctrl with a letter types the control character of that letter.
      char16_t ch = 0;
      if ((ev.modifiers & 0x2) && ev.key >= 'A' && ev.key <= 'Z') {
        ch = static_cast<char16_t>(ev.key - 'A' + 1);
      } else if (!(ev.modifiers & 0x4)) {
        ch = characterOfKeysym(typed);
      }
      if (ch) {
        NativeEvent chEv;
        chEv.kind = NativeEventKind::Char;
        chEv.character = ch;
        chEv.modifiers = ev.modifiers;
        push(nw, chEv);
      }
      break;
    }
    case ButtonPress:
    case ButtonRelease: {
      ev.x = xe.xbutton.x;
      ev.y = xe.xbutton.y;
      ev.modifiers = modifiersOf(xe.xbutton.state);
      unsigned b = xe.xbutton.button;
      if (b == Button4 || b == Button5) {
        if (xe.type == ButtonPress) {
          ev.kind = NativeEventKind::Wheel;
          ev.wheelDelta = b == Button4 ? 120 : -120;
          push(nw, ev);
        }
        break;
      }
      if (b < 1 || b > 3) break;
      ev.button = static_cast<int>(b);
      ev.kind = xe.type == ButtonPress ? NativeEventKind::ButtonDown : NativeEventKind::ButtonUp;
      push(nw, ev);
      break;
    }
    case MotionNotify:
      ev.kind = NativeEventKind::MouseMove;
      ev.x = xe.xmotion.x;
      ev.y = xe.xmotion.y;
      ev.modifiers = modifiersOf(xe.xmotion.state);
      push(nw, ev);
      break;
    case ConfigureNotify: {
      const XConfigureEvent& c = xe.xconfigure;
      if (c.width != nw->width || c.height != nw->height) {
        nw->width = c.width;
        nw->height = c.height;
        pushResize(nw, c.width, c.height, shownSizeKind(nw));
      }
      int rootX = 0, rootY = 0;
      Window child;
      XTranslateCoordinates(display, nw->window, DefaultRootWindow(display), 0, 0, &rootX, &rootY,
                            &child);
      if (rootX != nw->x || rootY != nw->y) {
        nw->x = rootX;
        nw->y = rootY;
        NativeEvent move;
        move.kind = NativeEventKind::Move;
        move.x = rootX;
        move.y = rootY;
        push(nw, move);
      }
      break;
    }
    case MapNotify:
      nw->mapped = true;
      if (nw->minimised) {
        nw->minimised = false;
        pushResize(nw, nw->width, nw->height, shownSizeKind(nw));
      }
      break;
    case UnmapNotify:
      nw->mapped = false;
      if (!nw->hiddenByProgram) {
        nw->minimised = true;
        pushResize(nw, nw->width, nw->height, NativeSizeKind::Minimised);
      }
      break;
    case FocusIn:
    case FocusOut:
      if (xe.xfocus.mode == NotifyGrab || xe.xfocus.mode == NotifyUngrab) break;
      ev.kind = NativeEventKind::Activate;
      ev.active = xe.type == FocusIn ? 1 : 0;
      push(nw, ev);
      break;
    case Expose:
      ev.kind = NativeEventKind::Repaint;
      ev.x = xe.xexpose.x;
      ev.y = xe.xexpose.y;
      ev.width = xe.xexpose.width;
      ev.height = xe.xexpose.height;
      push(nw, ev);
      break;
    default:
      break;
  }
}

void drainXEvents() {
  while (XPending(display) > 0) {
    XEvent xe;
    XNextEvent(display, &xe);
    translate(xe);
  }
}

// ---- the calling thread's queue and timers ------------------------------------------------------

bool takeOwnEvent(NativeEvent& event) {
  std::thread::id self = std::this_thread::get_id();
  for (NativeWindow* nw : windows) {
    if (nw->owner == self && !nw->queue.empty()) {
      event = nw->queue.front();
      nw->queue.pop_front();
      return true;
    }
  }
  return false;
}

// The earliest due time of the calling thread's timers, or -1 when it has none.
int64_t nearestTimer() {
  std::thread::id self = std::this_thread::get_id();
  int64_t nearest = -1;
  for (NativeWindow* nw : windows) {
    if (nw->owner != self) continue;
    for (const WindowTimer& t : nw->timers)
      if (nearest < 0 || t.due < nearest) nearest = t.due;
  }
  return nearest;
}

bool takeDueTimer(NativeEvent& event, int64_t now) {
  std::thread::id self = std::this_thread::get_id();
  for (NativeWindow* nw : windows) {
    if (nw->owner != self) continue;
    for (WindowTimer& t : nw->timers) {
      if (t.due > now) continue;
      // A late loop gets one tick, not a burst of the ticks it missed; the tick tells how many
      // periods it stands for, so that what counts ticks keeps to the clock.
      const int64_t period = std::max<int64_t>(t.period, 1);
      const int64_t ticks = 1 + (now - t.due) / period;
      t.due += t.period;
      if (t.due <= now) t.due = now + t.period;
      event = NativeEvent();
      event.kind = NativeEventKind::Timer;
      event.window = nw;
      event.timerId = t.id;
      event.timerTicks = static_cast<int>(std::min<int64_t>(ticks, 1 << 20));
      return true;
    }
  }
  return false;
}

// ---- shared-memory images -----------------------------------------------------------------------

void releaseShmImage(NativeWindow* nw) {
  if (!nw->shmImage) return;
  XShmDetach(display, &nw->shm);
  XSync(display, False);
  nw->shmImage->data = nullptr;
  XDestroyImage(nw->shmImage);
  shmdt(nw->shm.shmaddr);
  nw->shmImage = nullptr;
  nw->shmWidth = nw->shmHeight = 0;
}

// Makes sure the window has a shared-memory image at least width x height, so the back buffer
// reaches the server without a copy through the socket. Any failure (no extension, no segment,
// a server that cannot attach it, as over a remote display) turns shared memory off for the
// process, and the caller sends the pixels the plain way.
bool ensureShmImage(NativeWindow* nw, int width, int height) {
  if (!shmUsable || !shmWanted) return false;
  if (nw->shmImage && nw->shmWidth >= width && nw->shmHeight >= height) return true;
  releaseShmImage(nw);
  int screen = DefaultScreen(display);
  XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, nullptr,
                                  &nw->shm, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height));
  if (!image) {
    shmUsable = false;
    return false;
  }
  int id = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  if (id < 0) {
    XDestroyImage(image);
    shmUsable = false;
    return false;
  }
  nw->shm.shmid = id;
  nw->shm.shmaddr = image->data = static_cast<char*>(shmat(id, nullptr, 0));
  nw->shm.readOnly = False;
  shmAttachFailed = false;
  XErrorHandler previous = XSetErrorHandler(ignoreErrors);
  Status ok = XShmAttach(display, &nw->shm);
  XSync(display, False);
  XSetErrorHandler(previous);
  // Removing the id now frees the segment once both sides have detached.
  shmctl(id, IPC_RMID, nullptr);
  if (!ok || shmAttachFailed || nw->shm.shmaddr == reinterpret_cast<char*>(-1)) {
    if (nw->shm.shmaddr != reinterpret_cast<char*>(-1)) shmdt(nw->shm.shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    shmUsable = false;
    return false;
  }
  nw->shmImage = image;
  nw->shmWidth = width;
  nw->shmHeight = height;
  return true;
}

}  // namespace

// ---- windows ------------------------------------------------------------------------------------

bool windowSystemAvailable() {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  return openDisplay() != nullptr;
}

NativeWindow* createNativeWindow(const std::u16string& title, int x, int y, int width, int height,
                                 NativeWindowStyle style) {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  if (!openDisplay() || width <= 0 || height <= 0) return nullptr;
  int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.bit_gravity = NorthWestGravity;
  attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                          ButtonReleaseMask | PointerMotionMask | StructureNotifyMask |
                          FocusChangeMask | PropertyChangeMask;
  Window w = XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
  if (!w) return nullptr;
  auto* nw = new NativeWindow();
  nw->window = w;
  nw->owner = std::this_thread::get_id();
  nw->width = width;
  nw->height = height;
  nw->x = x;
  nw->y = y;
  XSetWMProtocols(display, w, &atomDeleteWindow, 1);
  XSizeHints hints{};
  hints.flags = USPosition | USSize | PPosition | PSize;
  hints.x = x;
  hints.y = y;
  hints.width = width;
  hints.height = height;
  XSetWMNormalHints(display, w, &hints);
  XWMHints wmHints{};
  wmHints.flags = InputHint | StateHint;
  wmHints.input = True;
  wmHints.initial_state = NormalState;
  XSetWMHints(display, w, &wmHints);
  if (!programIcon.empty()) {
    XChangeProperty(display, w, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(programIcon.data()),
                    static_cast<int>(programIcon.size()));
  }
  if (style != NativeWindowStyle::Framed) {
    // Motif hints: flags = decorations, decorations = none.
    long motif[5] = {2, 0, 0, 0, 0};
    XChangeProperty(display, w, atomMotifHints, atomMotifHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(motif), 5);
  }
  if (style == NativeWindowStyle::Maximised) {
    Atom states[2] = {atomMaxVert, atomMaxHorz};
    XChangeProperty(display, w, atomNetWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states), 2);
  }
  static char noData[8] = {0};
  Pixmap blank = XCreateBitmapFromData(display, w, noData, 8, 8);
  XColor black{};
  nw->hiddenCursor = XCreatePixmapCursor(display, blank, blank, &black, &black, 0, 0);
  XFreePixmap(display, blank);
  windows.push_back(nw);
  setNativeWindowTitle(nw, title);
  return nw;
}

void destroyNativeWindow(NativeWindow* nw) {
  if (!nw) return;
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  hideNativeOverlay(nw);
  releaseShmImage(nw);
  if (nw->hiddenCursor) XFreeCursor(display, nw->hiddenCursor);
  XDestroyWindow(display, nw->window);
  XSync(display, False);
  windows.erase(std::remove(windows.begin(), windows.end(), nw), windows.end());
  // Events already read for the window are dropped with it; so nothing is left to wait for.
  if (nw->markerPosted > 0) {
    std::lock_guard<std::mutex> hold(markerMutex);
    markerHandled = std::max(markerHandled, nw->markerPosted);
    markerWake.notify_all();
  }
  delete nw;
}

void showNativeWindow(NativeWindow* nw, bool shown) {
  if (!nw) return;
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  nw->hiddenByProgram = !shown;
  if (shown) {
    XMapRaised(display, nw->window);
  } else {
    XUnmapWindow(display, nw->window);
  }
  XFlush(display);
}

void setNativeWindowTitle(NativeWindow* nw, const std::u16string& title) {
  if (!nw) return;
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  std::string utf8 = utf16ToUtf8(shownText(title));  // the name property must be valid UTF-8
  XChangeProperty(display, nw->window, atomNetWmName, atomUtf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()),
                  static_cast<int>(utf8.size()));
  XStoreName(display, nw->window, utf8.c_str());
  XFlush(display);
}

void moveNativeWindow(NativeWindow* nw, int x, int y) {
  if (!nw) return;
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  XMoveWindow(display, nw->window, x, y);
  XFlush(display);
}

bool nativeWindowPosition(NativeWindow* nw, int& x, int& y) {
  x = y = 0;
  if (!nw || !display) return false;
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  // The frame's corner: the window's own corner less the frame extents of a window manager.
  Window child = 0;
  int rootX = 0, rootY = 0;
  if (!XTranslateCoordinates(display, nw->window, DefaultRootWindow(display), 0, 0, &rootX, &rootY,
                             &child)) {
    return false;
  }
  int extraWidth = 0, extraHeight = 0;
  nativeFrameExtra(nw, extraWidth, extraHeight);
  x = rootX - extraWidth / 2;
  y = rootY - (extraHeight - extraWidth / 2);
  return true;
}

namespace {
void (*displayLostHandler)() = nullptr;
int displayLostExitCode = 1;

int onDisplayLost(Display*) {
  if (displayLostHandler) displayLostHandler();
  std::_Exit(displayLostExitCode);
}
}  // namespace

void setDisplayLostHandler(void (*handler)(), int exitCode) {
  displayLostHandler = handler;
  displayLostExitCode = exitCode;
  XSetIOErrorHandler(handler ? onDisplayLost : nullptr);
}

void resizeNativeWindow(NativeWindow* nw, int width, int height) {
  if (!nw || width <= 0 || height <= 0) return;
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  XResizeWindow(display, nw->window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(display);
}

void minimiseNativeWindow(NativeWindow* nw) {
  if (!nw) return;
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  XIconifyWindow(display, nw->window, DefaultScreen(display));
  XFlush(display);
}

void requestNativeWindowClose(NativeWindow* nw) {
  if (!nw) return;
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = nw->window;
  e.xclient.message_type = atomProtocols;
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(atomDeleteWindow);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, nw->window, False, NoEventMask, &e);
  XFlush(display);
}

namespace {

bool readFrameExtents(Window w, int& extraWidth, int& extraHeight) {
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, w, atomFrameExtents, 0, 4, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success && data) {
    if (count == 4 && format == 32) {
      long* extents = reinterpret_cast<long*>(data);
      extraWidth = static_cast<int>(extents[0] + extents[1]);
      extraHeight = static_cast<int>(extents[2] + extents[3]);
      found = true;
    }
    XFree(data);
  }
  return found;
}

bool windowManagerRunning() {
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool running = false;
  if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) == Success && data) {
    running = count == 1;
    XFree(data);
  }
  return running;
}

}  // namespace

void nativeFrameExtra(NativeWindow* nw, int& extraWidth, int& extraHeight) {
  extraWidth = extraHeight = 0;
  if (!nw) return;
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  if (readFrameExtents(nw->window, extraWidth, extraHeight) || !windowManagerRunning()) return;
  // A window that was never mapped has no frame yet: ask the window manager what it will add
  // (the extended window manager hints' frame-extents request) and wait briefly for the answer.
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = nw->window;
  e.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  e.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &e);
  for (int attempt = 0; attempt < 40; ++attempt) {
    XSync(display, False);
    if (readFrameExtents(nw->window, extraWidth, extraHeight)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool nativeScreenSize(int& width, int& height) {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  width = height = 0;
  if (!openDisplay()) return false;
  width = DisplayWidth(display, DefaultScreen(display));
  height = DisplayHeight(display, DefaultScreen(display));
  return true;
}

unsigned long nativeWindowId(NativeWindow* nw) { return nw ? nw->window : 0; }

bool nativeWindowIsOwn(NativeWindow* nw) {
  return nw && nw->owner == std::this_thread::get_id();
}

// ---- overlays and presenting --------------------------------------------------------------------

void showNativeOverlay(NativeWindow* nw, int x, int y, int width, int height) {
  if (!nw || width <= 0 || height <= 0) return;
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  if (!display) return;
  if (!nw->overlay) {
    XSetWindowAttributes attributes{};
    // No background (the first present fills it) and no input selected: the pointer's events
    // over it go on to the window below it in the tree, the toolkit window.
    attributes.background_pixmap = None;
    attributes.event_mask = NoEventMask;
    nw->overlay = XCreateWindow(display, nw->window, x, y, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    if (!nw->overlay) return;
  } else {
    XMoveResizeWindow(display, nw->overlay, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
  }
  nw->overlayX = x;
  nw->overlayY = y;
  nw->overlayWidth = width;
  nw->overlayHeight = height;
  XMapRaised(display, nw->overlay);
  XFlush(display);
}

void hideNativeOverlay(NativeWindow* nw) {
  if (!nw || !nw->overlay) return;
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  XDestroyWindow(display, nw->overlay);
  nw->overlay = 0;
  nw->overlayWidth = nw->overlayHeight = 0;
  XFlush(display);
}

namespace {

// The part of a presented rectangle that lies under the window's overlay, sent there as well
// from the same image (shared memory or not).
void presentToOverlay(NativeWindow* nw, GC gc, XImage* image, bool shared, int left, int top,
                      int right, int bottom) {
  if (!nw->overlay) return;
  const int l = std::max(left, nw->overlayX), t = std::max(top, nw->overlayY);
  const int r = std::min(right, nw->overlayX + nw->overlayWidth);
  const int b = std::min(bottom, nw->overlayY + nw->overlayHeight);
  if (r <= l || b <= t) return;
  if (shared) {
    XShmPutImage(display, nw->overlay, gc, image, l, t, l - nw->overlayX, t - nw->overlayY,
                 static_cast<unsigned>(r - l), static_cast<unsigned>(b - t), False);
  } else {
    XPutImage(display, nw->overlay, gc, image, l, t, l - nw->overlayX, t - nw->overlayY,
              static_cast<unsigned>(r - l), static_cast<unsigned>(b - t));
  }
}

}  // namespace

void presentPixels(NativeWindow* nw, const uint32_t* pixels, int bufferWidth, int bufferHeight,
                   int stride, int x, int y, int width, int height) {
  if (!nw || !pixels) return;
  // Cut the rectangle to the buffer: the caller may pass a repaint area larger than it.
  int left = std::max(x, 0), top = std::max(y, 0);
  int right = std::min(x + width, bufferWidth), bottom = std::min(y + height, bufferHeight);
  if (right <= left || bottom <= top) return;
  int w = right - left, h = bottom - top;
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  GC gc = DefaultGC(display, DefaultScreen(display));
  if (ensureShmImage(nw, bufferWidth, bufferHeight)) {
    char* base = nw->shmImage->data;
    int line = nw->shmImage->bytes_per_line;
    for (int row = top; row < bottom; ++row) {
      std::memcpy(base + static_cast<size_t>(row) * line + static_cast<size_t>(left) * 4,
                  pixels + static_cast<size_t>(row) * stride + left, static_cast<size_t>(w) * 4);
    }
    XShmPutImage(display, nw->window, gc, nw->shmImage, left, top, left, top,
                 static_cast<unsigned>(w), static_cast<unsigned>(h), False);
    presentToOverlay(nw, gc, nw->shmImage, true, left, top, right, bottom);
    // The segment is written again by the next call: wait until the server has read it.
    XSync(display, False);
    return;
  }
  int screen = DefaultScreen(display);
  XImage* image = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0,
                               const_cast<char*>(reinterpret_cast<const char*>(pixels)),
                               static_cast<unsigned>(stride), static_cast<unsigned>(bufferHeight),
                               32, stride * 4);
  if (!image) return;
  XPutImage(display, nw->window, gc, image, left, top, left, top, static_cast<unsigned>(w),
            static_cast<unsigned>(h));
  presentToOverlay(nw, gc, image, false, left, top, right, bottom);
  image->data = nullptr;
  XDestroyImage(image);
  XFlush(display);
}

void setSharedMemoryTransfer(bool enabled) {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  shmWanted = enabled;
}

void syncWindowSystem() {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  if (display) XSync(display, False);
}

// ---- cursor, pointer and timers -----------------------------------------------------------------

void setNativeCursor(NativeWindow* nw, NativeCursor cursor) {
  if (!nw) return;
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  static Cursor arrow = 0, hand = 0, wait = 0, move = 0;
  auto font = [](Cursor& c, unsigned shape) {
    if (!c) c = XCreateFontCursor(display, shape);
    return c;
  };
  Cursor c = 0;
  switch (cursor) {
    case NativeCursor::Arrow: c = font(arrow, 68); break;   // XC_left_ptr
    case NativeCursor::Hand: c = font(hand, 60); break;     // XC_hand2
    case NativeCursor::Wait: c = font(wait, 150); break;    // XC_watch
    case NativeCursor::Move: c = font(move, 52); break;     // XC_fleur
    case NativeCursor::Hidden: c = nw->hiddenCursor; break;
  }
  XDefineCursor(display, nw->window, c);
  XFlush(display);
}

void warpPointer(NativeWindow* nw, int x, int y) {
  if (!nw) return;
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  XWarpPointer(display, None, nw->window, 0, 0, 0, 0, x, y);
  XFlush(display);
}

void startWindowTimer(NativeWindow* nw, int id, uint32_t periodMs) {
  if (!nw || periodMs == 0) return;
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  for (WindowTimer& t : nw->timers) {
    if (t.id == id) {
      t.period = periodMs;
      t.due = nowMs() + periodMs;
      return;
    }
  }
  nw->timers.push_back({id, periodMs, nowMs() + periodMs});
}

void stopWindowTimer(NativeWindow* nw, int id) {
  if (!nw) return;
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  nw->timers.erase(std::remove_if(nw->timers.begin(), nw->timers.end(),
                                  [id](const WindowTimer& t) { return t.id == id; }),
                   nw->timers.end());
}

// ---- waiting for events and input markers -------------------------------------------------------

bool nativeEventPending() {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  if (!display) return false;
  std::thread::id self = std::this_thread::get_id();
  for (NativeWindow* nw : windows)
    if (nw->owner == self && !nw->queue.empty()) return true;
  return XPending(display) > 0;
}

bool waitNativeEvent(NativeEvent& event, int timeoutMs) {
  // Input goes first, but a due timer tick does not wait behind it for ever: a stream of
  // pointer moves that never lets the queue run empty would hold the timers back (the crash
  // backup counts their ticks). Once the last tick has been handled for kInputOnlyMs, a due
  // tick goes ahead of the waiting input. The pause keeps the input flowing when each tick is
  // slow (a dialog renders the view behind it on every tick).
  constexpr int64_t kInputOnlyMs = 250;
  thread_local bool lastWasTimer = false;
  thread_local int64_t inputOnlyUntil = 0;
  if (lastWasTimer) {
    lastWasTimer = false;
    inputOnlyUntil = nowMs() + kInputOnlyMs;
  }
  int64_t deadline = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
  for (;;) {
    int fd = -1;
    int wait = 0;
    {
      std::lock_guard<std::recursive_mutex> lock(stateMutex);
      if (!openDisplay()) return false;
      const int64_t start = nowMs();
      if (start >= inputOnlyUntil && takeDueTimer(event, start)) {
        lastWasTimer = true;
        return true;
      }
      if (takeOwnEvent(event)) return true;
      drainXEvents();
      if (takeOwnEvent(event)) return true;
      // The loop asks for more with nothing of its own left: every event read before the last
      // marker has been handed out and handled.
      for (NativeWindow* nw : windows) {
        if (nw->owner != std::this_thread::get_id() || nw->markerRead <= markerHandled) continue;
        std::lock_guard<std::mutex> hold(markerMutex);
        markerHandled = nw->markerRead;
        markerWake.notify_all();
      }
      int64_t now = nowMs();
      if (takeDueTimer(event, now)) {
        lastWasTimer = true;
        return true;
      }
      if (deadline >= 0 && now >= deadline) return false;
      int64_t until = nearestTimer();
      if (deadline >= 0 && (until < 0 || deadline < until)) until = deadline;
      wait = until < 0 ? -1 : static_cast<int>(std::max<int64_t>(0, until - now));
      XFlush(display);
      fd = ConnectionNumber(display);
    }
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, wait);
  }
}

long postInputMarker(unsigned long windowId) {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  NativeWindow* nw = findByXWindow(static_cast<Window>(windowId));
  if (!nw || !openDisplay()) return -1;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = nw->window;
  e.xclient.message_type = atomInputMarker;
  e.xclient.format = 32;
  e.xclient.data.l[0] = nw->markerPosted = ++markerPosted;
  XSendEvent(display, nw->window, False, NoEventMask, &e);
  XFlush(display);
  return markerPosted;
}

bool waitInputMarker(long marker, int timeoutMs) {
  if (marker < 0) return true;
  std::unique_lock<std::mutex> hold(markerMutex);
  return markerWake.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                             [marker] { return markerHandled >= marker; });
}

// ---- the program icon ---------------------------------------------------------------------------

void setProgramIcon(const uint32_t* argb, int width, int height) {
  std::lock_guard<std::recursive_mutex> lock(stateMutex);
  programIcon.clear();
  if (!argb || width <= 0 || height <= 0) return;
  programIcon.push_back(static_cast<unsigned long>(width));
  programIcon.push_back(static_cast<unsigned long>(height));
  programIcon.insert(programIcon.end(), argb, argb + static_cast<std::size_t>(width) * height);
}

}  // namespace platform
