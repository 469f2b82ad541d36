// The value-changed handlers of the side panel's, the Rovi Zidizo panel's and the top bar's
// rotary knobs: each applies the new value to the project at once, records the undo step and
// redraws the knob's value label.
#pragma once

#include "gui/control_access.h"

// The handler of a knob of the main window, or null for a knob without one.
KnobCallback panelKnobHandler(int32_t knob);
