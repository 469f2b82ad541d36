// What other parts of the program may call of the map code: MBTiles access, the elevation
// lookup, map package folders, map descriptions and the own-map import's tiles and records.
#pragma once

#include "maps/elevation.h"
#include "maps/map_descriptions.h"
#include "maps/map_folders.h"
#include "maps/maps_hooks.h"
#include "maps/mb_tiles.h"
#include "maps/own_map_geometry.h"
#include "maps/map_selection.h"
#include "maps/own_map_import.h"
#include "maps/own_map_import_data.h"
#include "maps/own_map_tiles.h"
