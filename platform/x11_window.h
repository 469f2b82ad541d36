// Top-level windows on the X server: a window per toolkit window, its 32-bit back buffer
// copied to the screen, its input translated into window events, and its periodic timers.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct NativeWindow;

// Window styles: a framed resizable window, a borderless popup, a popup that fills the screen.
enum class NativeWindowStyle { Framed, Borderless, Maximised };

enum class NativeEventKind {
  NoEvent,
  Close,        // the user asked to close the window (it stays open)
  KeyDown,      // key: virtual key
  KeyUp,
  Char,         // character: UTF-16 unit typed
  MouseMove,    // x, y
  ButtonDown,   // button 1 left, 2 middle, 3 right; x, y
  ButtonUp,
  Wheel,        // wheelDelta: +120 per notch away from the user, -120 toward
  Timer,        // timerId
  Resize,       // width, height: new client size; sizeKind
  Move,         // x, y: new position of the window's outer top-left corner
  Activate,     // active: 1 gained the focus, 0 lost it
  Repaint       // x, y, width, height: area the server asks to repaint
};

enum class NativeSizeKind { Restored, Minimised, Maximised };

struct NativeEvent {
  NativeEventKind kind = NativeEventKind::NoEvent;
  NativeWindow* window = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
  int button = 0;
  int32_t key = 0;
  char16_t character = 0;
  int wheelDelta = 0;
  int timerId = 0;
  // A Timer event stands for this many periods of its timer: more than 1 when the loop came
  // late and the missed ticks were folded into this one.
  int timerTicks = 1;
  int active = 0;
  NativeSizeKind sizeKind = NativeSizeKind::Restored;
  uint32_t modifiers = 0;   // 0x1 Shift, 0x2 Ctrl, 0x4 Alt held when the event happened
};

enum class NativeCursor { Arrow, Hidden, Hand, Wait, Move };

// True when a display can be opened (it stays open for the life of the process).
bool windowSystemAvailable();

// Creates a top-level window with the given client size at (x, y), not yet shown; null when
// there is no display or the server refuses the window.
NativeWindow* createNativeWindow(const std::u16string& title, int x, int y, int width, int height,
                                 NativeWindowStyle style);

// The icon of every top-level window created from now on (ARGB pixels, rows from the top);
// null or an empty size removes it.
void setProgramIcon(const uint32_t* argb, int width, int height);

// Destroys the window, its timers and its image resources; null does nothing.
void destroyNativeWindow(NativeWindow* window);

// Maps or unmaps the window.
void showNativeWindow(NativeWindow* window, bool shown);
void setNativeWindowTitle(NativeWindow* window, const std::u16string& title);
void moveNativeWindow(NativeWindow* window, int x, int y);
// The outer top-left corner of the window on the screen; false when it cannot be read.
bool nativeWindowPosition(NativeWindow* window, int& x, int& y);
// Sets the client size of the window.
void resizeNativeWindow(NativeWindow* window, int width, int height);
// Iconifies the window.
void minimiseNativeWindow(NativeWindow* window);

// Asks the window to close as the window manager does (a WM_DELETE_WINDOW message through the
// server); the window receives a Close event and stays open.
void requestNativeWindowClose(NativeWindow* window);

// Outer minus client size as the window manager reports it (0, 0 without a window manager).
void nativeFrameExtra(NativeWindow* window, int& extraWidth, int& extraHeight);

// The size of the screen the windows open on; false without a display.
bool nativeScreenSize(int& width, int& height);

// True when the calling thread created the window (its events and paints belong to it).
bool nativeWindowIsOwn(NativeWindow* window);

// The X window id (for child windows and screenshots); 0 for null.
unsigned long nativeWindowId(NativeWindow* window);

// Copies the rectangle (x, y, width, height) of a 32-bit buffer (bytes blue, green, red, unused;
// `stride` pixels per row; bufferWidth x bufferHeight) to the same place of the window. The
// rectangle is cut to the buffer; shared memory is used when the server offers it.
void presentPixels(NativeWindow* window, const uint32_t* pixels, int bufferWidth, int bufferHeight,
                   int stride, int x, int y, int width, int height);

// Shows the rectangle (x, y, width, height) of the window's client area above the window's
// child windows (the 3D view) until hideNativeOverlay: what presentPixels sends to that area is
// shown there too, so a pop-up drawn into the back buffer is not hidden behind a child. The
// pointer's input over it still reaches the window. A second call moves the rectangle.
void showNativeOverlay(NativeWindow* window, int x, int y, int width, int height);
void hideNativeOverlay(NativeWindow* window);

// Turns the shared-memory transfer of presentPixels off (plain XPutImage) or back on where the
// server offers it; for displays on other machines and for tests of both paths.
void setSharedMemoryTransfer(bool enabled);

// Sends everything drawn so far to the server and waits until it has been processed.
void syncWindowSystem();

void setNativeCursor(NativeWindow* window, NativeCursor cursor);
// Moves the pointer to (x, y) of the window's client area.
void warpPointer(NativeWindow* window, int x, int y);

// Starts (or restarts) timer `id` of the window with the given period; events come from
// waitNativeEvent.
void startWindowTimer(NativeWindow* window, int id, uint32_t periodMs);
void stopWindowTimer(NativeWindow* window, int id);

// Takes the next event of any window: pending X input first, then a due timer, except that a
// due timer goes ahead of waiting input once the last tick was handled a quarter of a second
// ago (a stream of input never stops the timers, nor slow ticks the input). With
// timeoutMs < 0 it waits until one comes; 0 only polls. False when nothing came in time or
// there is no display. The wait is one poll() on the X connection bounded by the nearest timer.
bool waitNativeEvent(NativeEvent& event, int timeoutMs);

// Called when the connection to the X server is lost (the server ended or closed it); the
// process ends with `exitCode` after the handler returns. Null keeps the default (exit 1).
void setDisplayLostHandler(void (*handler)(), int exitCode);
// True when an X event is queued or readable without waiting.
bool nativeEventPending();

// Input markers let another thread (a test driving the program through the X server) wait until
// the window's thread has handled every event that reached the server before the marker:
// postInputMarker queues one for the window (its X id) behind them and answers its number (-1
// when no such window is open: nothing is left to wait for); waitInputMarker waits until the
// window's thread, having taken them all, asks for more, or the window is destroyed (false after
// timeoutMs).
long postInputMarker(unsigned long windowId);
bool waitInputMarker(long marker, int timeoutMs);

}  // namespace platform
