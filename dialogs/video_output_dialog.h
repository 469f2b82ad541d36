// The "Video output settings" dialog the export shows first: the output kind and its options,
// deinterlacing and stereo 3D; the preferences change only on Ok.
#pragma once

#include <cstdint>

#include "gui/control_list.h"
#include "model/preferences.h"
#include "model/project_settings.h"

// Whether the project's format is one the DV writers take: 720 x 576 at exactly 25 fps or
// 720 x 480 at exactly 29.97 fps.
bool projectIsDvCapable(const ProjectSettings& settings);

// Edits the output settings of the preferences over the main window's client area. 0 Ok (the
// twelve values written), 1 Cancel, -1 no control list or the program is quitting. A stored
// QuickTime codec of 4 or more is reset to 0 at once, also when the dialog is cancelled.
int32_t editVideoOutputSettings(Preferences& prefs, int32_t unused, int32_t areaWidth,
                                int32_t areaHeight);

// Knob change callbacks: each stores its value and redraws its label.
void onJpegQualityKnob(Control* controls, int32_t id, int32_t value);
void onDeinterlaceThresholdKnob(Control* controls, int32_t id, int32_t value);
void onDeinterlacePowerKnob(Control* controls, int32_t id, int32_t value);
void onEyeDistanceKnob(Control* controls, int32_t id, int32_t value);
