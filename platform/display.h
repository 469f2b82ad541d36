// The size of the desktop the program runs on.
#pragma once

namespace platform {

// The size of the default screen in pixels; false (and 0 x 0) when no display can be opened,
// e.g. without $DISPLAY.
bool desktopSize(int& width, int& height);

// The colour depth of the default screen in bits per pixel; false without a display.
bool desktopDepth(int& bits);

}  // namespace platform
