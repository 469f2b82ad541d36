// The "Waypoints optimise" dialog of a GPS import: how many of the read points to keep, the line
// shape at ordinary and stage points, stage names, one or several stages and the stop times.
#pragma once

#include <cstdint>

#include "gui/control_list.h"

// Shows the dialog over the main window's client area (areaWidth x areaHeight). Every option but
// the point count is stored in the preferences at once, also when the dialog is cancelled; the
// point count is left in gpsOptimiseText. 0 Ok, 1 Cancel, -1 when the program is quitting or
// the controls cannot be made.
int32_t gpsImportDialog(int32_t areaWidth, int32_t areaHeight);

// Knob callbacks of the three stop times: store the value and draw its time code.
void showStartStopTime(Control* controls, int32_t id, int32_t value);
void showStageStopTime(Control* controls, int32_t id, int32_t value);
void showEndStopTime(Control* controls, int32_t id, int32_t value);

// The text "Optimize to" starts with: 100 for 100 points or more, else the point count.
int32_t gpsOptimiseDefault(int32_t pointCount);
// Holds a typed point count to what the import can keep: above 2,500 it becomes 2500, then
// above the points read it becomes their count. True when the text changed.
bool limitGpsOptimiseText(char16_t* text, int32_t pointCount);
