// The two small dialogs the map dialogs open: "Select your own map" (image, cache folder and name
// of a map to import, then the import) and "Visibility settings" of an additional map.
#pragma once

#include <cstdint>
#include <string>

#include "gui/control_list.h"

// Asks for the image, the cache folder and the map's name, and imports the map on Ok
// (importOwnMap; importAsFlatMap is set by the caller). The image path and the cache folder are
// kept in the preferences, also on Cancel. 0 when a map was imported, 1 when cancelled (also
// when the controls cannot be made).
int32_t selectOwnMapDialog(int32_t unused, int32_t areaWidth, int32_t areaHeight);

// Edits the zoom fade of additional map `slot` (0..2) in the project. 0 Ok, 1 Cancel, -1 when
// the program is quitting or the controls cannot be made.
int32_t visibilitySettingsDialog(int32_t slot, int32_t unused, int32_t areaWidth,
                                 int32_t areaHeight);

// Writes into mapImportName the file name of `path` up to its first '.', at most 29 characters.
void mapNameFromPath(const std::u16string& path);

// Knob callbacks of the visibility dialog: keep the value and draw it as a percentage.
void onVisibilityStartKnob(Control* controls, int32_t id, int32_t value);
void onVisibilityEndKnob(Control* controls, int32_t id, int32_t value);

// The percentage text of a zoom-knob value ("24.99%"), or "--.--%" for a map always shown.
std::u16string visibilityValueText(int32_t knobValue, bool alwaysVisible);
