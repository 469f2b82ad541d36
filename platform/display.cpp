// The size of the desktop, read from the X server.
#include "platform/display.h"

#include <X11/Xlib.h>

namespace platform {

// Each query opens its own display connection and closes it before returning, so calls share no
// state. Outputs are zeroed first, so a failed open leaves zeros.
bool desktopSize(int& width, int& height) {
  width = 0;
  height = 0;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  int screen = DefaultScreen(display);
  width = DisplayWidth(display, screen);
  height = DisplayHeight(display, screen);
  XCloseDisplay(display);
  return width > 0 && height > 0;
}

bool desktopDepth(int& bits) {
  bits = 0;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  // Depth counts colour planes, not storage: 24-bit colour kept in 32-bit pixels gives 24.
  bits = DefaultDepth(display, DefaultScreen(display));
  XCloseDisplay(display);
  return bits > 0;
}

}  // namespace platform
