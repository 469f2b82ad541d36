// The size of the desktop the program runs on.
#pragma once

namespace platform {

// The size of the default screen in pixels; false (and 0 x 0) when no display can be opened,
// e.g. without $DISPLAY.
bool desktopSize(int& width, int& height);

}  // namespace platform
