// The rotary knobs' value-changed handlers.
#include "dialogs/knob_handlers.h"

KnobCallback panelKnobHandler(int32_t) { return nullptr; }
