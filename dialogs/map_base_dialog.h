// The "Select the map" dialog of a globe project: base map, information layers, three
// additional own maps and the removal of own maps, written to the project on OK.
#pragma once

#include <cstdint>

#include "gui/control_list.h"

// Opens the dialog centred in the area. 1 on Cancel or when no base map is installed; on OK
// 0, or 4 (kMapsChanged) when a map, a switch or the boundaries changed or a map was imported
// or removed. The caller rebuilds the map layers afterwards in every case.
int32_t baseMapDialog(int32_t areaWidth, int32_t areaHeight);

// The Maps command: opens the map dialog of the project's mode with the map layers detached
// (`detachLayers`, set by the program) and the 3D preview window hidden; returns its result.
// The caller rebuilds the map layers afterwards. Flat-map projects get the own-maps dialog.
int32_t mapsDialog(int32_t unused, int32_t areaWidth, int32_t areaHeight);
extern void (*mapsDialogDetachLayers)();
