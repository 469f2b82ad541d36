// The modal loops that follow the pointer after a press: sliders, scroll thumbs, rotary knobs
// (by drag and by wheel), relative drags, mouse areas, and drag and drop between controls.
#pragma once

#include <cstdint>

#include "gui/control_drawing.h"
#include "gui/control_list.h"
#include "gui/gui_window.h"

// The Slider's knob follows the pointer until the left release.
void dragSlider(GuiWindow* window, Control* controls, int32_t index);
// The scroll bar's thumb follows the pointer until the left release.
void dragScrollThumb(GuiWindow* window, Control* controls, int32_t index);
// Turns the knob one unit per pixel with the pointer hidden at the window's centre; a left
// release commits, a right press restores the value of the press.
void turnKnobByDrag(GuiWindow* window, Control* controls, int32_t index);
// Turns the knob by the wheel and the arrow keys; a left press or Enter commits, a right press
// restores the value of the press.
void turnKnobByWheel(GuiWindow* window, Control* controls, int32_t index);
// Reports pointer movement as deltas with the pointer hidden, until the left release.
void trackRelativeDrag(GuiWindow* window, Control* controls, int32_t index);
// Calls the area's callbacks while the pointer is dragged and at the release.
void trackMouseArea(GuiWindow* window, Control* controls, int32_t index, int32_t pressKind);
// Drags the control's drag image (its DragImageCallback, control_access.h; without one the press
// is a click) over drop targets and drops on the target under the release
// when that target accepts (nothing is dropped otherwise); 1 when the pointer never moved, else 0.
int32_t dragAndDrop(GuiWindow* window, Control* controls, int32_t index);
