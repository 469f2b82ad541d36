// The program settings dialog: safe-area frame, coordinate format, graphics quality, camera
// preview calculation, language, quick help and rotary control mode, kept in the preferences.
#pragma once

#include <cstdint>

#include "gui/control_list.h"
#include "model/preferences.h"

// Edits the program's settings over the main window's client area. 0 Ok, 2 Ok with a changed
// language (the links' resizePending is set; the caller re-captions the window), 1 Cancel, -1
// quit or no control list. Only Ok writes to the record.
int32_t editProgramSettings(Preferences& prefs, int32_t areaWidth, int32_t areaHeight);

// The safe-area size knob's change callback: stores the size and redraws its label.
void onSafeAreaKnob(Control* controls, int32_t id, int32_t value);
