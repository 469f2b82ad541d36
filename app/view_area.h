// What the commands of the program read of the main window: the size of its client area (with
// the size a window not yet made is laid out for), the 3D view's interaction and the held keys.
#pragma once

#include <cstdint>

namespace TLV {
struct ViewInteraction;
}

// The client area the dialogs centre in: the main window's, or 1024 x 720 before it exists.
int32_t areaWidth();
int32_t areaHeight();
// The picks, drags and hover of the 3D view; null while there is no globe scene.
TLV::ViewInteraction* interaction();
// The input bits (buttons, Shift, Ctrl, Alt) the main window holds now; 0 without a window.
uint32_t modifierBits();
