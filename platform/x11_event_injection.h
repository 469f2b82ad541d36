// Input sent to a window through the X server from a connection of its own, as another
// program would send it: used to measure the way from an event to the program's reaction.
#pragma once

#include "platform/x11_window.h"

namespace platform {

// Sends a button press or release (button 1 left, 2 middle, 3 right) at (x, y) of the window's
// client area; false without a display or window. The event arrives through the server.
bool sendButtonEvent(NativeWindow* window, int button, bool press, int x, int y);

// Sends a pointer move to (x, y) of the window's client area.
bool sendMotionEvent(NativeWindow* window, int x, int y);

}  // namespace platform
