// Toolkit windows: native top-level windows whose client area shows one software-drawn pixel
// buffer, the record of their last input, and the repaint bookkeeping of the drawing code.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
struct NativeWindow;
struct NativeEvent;
}

// Kinds of input the event fetch reports.
enum EventKind : int32_t {
  EventNone = -1,
  EventMouseMove = 1,
  EventLeftDown = 2,
  EventLeftUp = 3,
  EventClose = 4,
  EventKeyDown = 5,
  EventTimer = 6,
  EventRightDown = 7,
  EventRightUp = 8,
  EventChar = 10,
  EventWheel = 11,
  EventKeyUp = 12,
  EventMiddleDown = 13,
  EventMiddleUp = 14
};

// Bits of GuiWindow::inputBits.
enum InputBits : uint32_t {
  InputShift = 0x1, InputCtrl = 0x2, InputAlt = 0x4,
  InputLeftButton = 0x8, InputMiddleButton = 0x10, InputRightButton = 0x20
};

// createGuiWindow styles; bit 0x1 makes a maximised popup.
enum GuiWindowStyle : int32_t { WindowFramed = 0, WindowMaximisedPopup = 1, WindowBorderless = 2 };

struct GuiRect {
  int32_t left, top, right, bottom;
};

// The repaint rectangle that means "nothing handed to the window system".
constexpr GuiRect emptyDirtyRect{16384, 16384, 0, 0};

struct GuiWindow {
  platform::NativeWindow* nativeWindow = nullptr;
  void* instance = nullptr;
  GuiRect dirtyRect = emptyDirtyRect;
  void* deviceContext = nullptr;
  int32_t controlCount = 0;
  int16_t pointerX16 = 0, pointerY16 = 0;
  int32_t pointerX = 0, pointerY = 0;
  uint32_t highlightColour = 0xFFFFFF;
  int32_t pendingFocus = -1;
  int32_t pressedControl = -1;
  // A press on a list that ended a text field's editing: the next event hands it on to the
  // list, so that one click both leaves the field and opens the list.
  bool replayPress = false;
  int32_t lastKind = EventNone;
  int32_t lastValue = -1;
  uint32_t inputBits = 0;
  int32_t clientWidth = 0, clientHeight = 0;
  int32_t outerWidth = 0, outerHeight = 0;
  uint32_t* pixels = nullptr;
  uint32_t* background = nullptr;   // the caller's; same size and layout as pixels
  int32_t stride = 0;
  uint8_t tint[3] = {255, 255, 255};  // blue, green, red
  std::u16string windowClassName;     // the title
  // The area handed to the window system for repaint and not yet painted (the union of every
  // invalidated rectangle since the last paint); empty when right <= left.
  GuiRect pendingPaint = emptyDirtyRect;
  // Set by a colour requester when it closes: the next paint covers the whole client area.
  uint8_t fullRepaint = 0;
};

constexpr int maxGuiWindows = 10;

extern GuiWindow* guiWindows[maxGuiWindows];
extern GuiWindow* mainWindow;
extern int32_t frameExtraWidth, frameExtraHeight;
extern uint8_t windowDirty;
extern int32_t windowCloseSeen;

// What the window procedure keeps for, or reads from, the program above the toolkit. The
// application points these at the preferences and its own state at start-up; until then they
// point at stand-ins with the documented defaults.
struct WindowHostLinks {
  int32_t* windowState;        // preferences: 0x1 normal, 0x8 minimised, 0x10 inactive
  int32_t* windowRect;         // preferences: x, y, width, height (x, y 65536 = not set)
  int32_t* normalWindowRect;   // preferences: rectangle before maximising
  const uint8_t* mainLoopRunning;
  const int32_t* overlayLevel;
  GuiWindow* const* startScreenWindow;
  // The 3D view rectangle of the main window (left empty when there is no view).
  void (*viewArea)(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
};
extern WindowHostLinks windowHostLinks;

// Creates a toolkit window with a client area of width x height, centred on the screen, not
// shown, with its 25 ms timer running and the background copied into its pixel buffer. Null
// when all ten slots are taken, the size is not positive, there is no display or memory runs
// out; nothing of the attempt remains then.
GuiWindow* createGuiWindow(const std::u16string& title, uint32_t* background, int32_t width,
                           int32_t height, int32_t x, int32_t y, int32_t style);

// Destroys the window and frees its record and pixel buffer (not the background); null does nothing.
void destroyGuiWindow(GuiWindow* window);

// Shows or hides the window on the screen.
void showGuiWindow(GuiWindow* window, bool shown);

// Applies one native event to the record of its window (the window procedure): sets lastKind,
// lastValue, the pointer, the input bits and the window-state bookkeeping, and paints on an
// expose. Returns the window it went to, or null when it belongs to no toolkit window.
GuiWindow* guiWindowProc(const platform::NativeEvent& event);

// Takes the next native event for the calling thread's windows, applies it with guiWindowProc
// and returns its window (null when nothing came within timeoutMs; < 0 waits). Before waiting
// it paints every window whose invalid area is not yet painted, as a repaint message would.
GuiWindow* pumpWindowMessage(int timeoutMs);

// True when a window message of this thread's windows (input, a repaint, a resize …) is already
// waiting, so that the next pumpWindowMessage returns at once; the timers do not count.
bool windowMessageWaiting();

// Paints the window's invalid area now, unless the main window is minimised or nothing has
// been drawn yet (windowDirty 0).
void flushWindow(GuiWindow* window);

// Marks (x, y, width, height) for repaint: dirtyRect, windowDirty and the invalid area.
void invalidateWindowRect(GuiWindow* window, int32_t x, int32_t y, int32_t width, int32_t height);

// Marks the 3D view area of the main window as painted: the view's own window lies there.
void validateViewArea();

// Copies the whole pixel buffer to the screen at once (the paint step for everything).
void paintWindow(GuiWindow* window);

// Sets the window's title shown by the window manager.
void setGuiWindowTitle(GuiWindow* window, const std::u16string& title);

// Replaces the pixel buffer after a resize: a new buffer of width x height, cleared to black,
// and the client and outer sizes; false (and the old buffer kept) when memory runs out.
bool resizeGuiWindowBuffer(GuiWindow* window, int32_t width, int32_t height);
