// The "Select the map" dialog of a flat-map project: the background colour, the project's own
// flat map (or none), importing a new one and removing own maps, written on OK.
#pragma once

#include <cstdint>

#include "gui/control_list.h"

// Opens the dialog centred in the area. 1 on Cancel or when no base map is installed; on OK
// 0, or 4 when a map was chosen, imported or removed. The caller rebuilds the map layers.
int32_t ownMapsDialog(int32_t areaWidth, int32_t areaHeight);

