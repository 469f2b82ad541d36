// Own-map import: turns a raster image that GDAL can read into a tiled MBTiles map of 512 x 512
// PNG tiles with its map description, placed from its georeference or by the user.
#pragma once

#include <cstdint>
#include <string>

#include "maps/own_map_import_data.h"

// Set while an import tiles a Mercator source in the spherical-Mercator pyramid.
extern uint8_t importMercator;
// The cache folder followed by the map name: the folder the finished map lives in.
extern std::u16string importFolderPath;
// How many threads encode the tiles of an import; 0 (the default) is one per processor. The
// tiles are the same whatever the number: one thread stores them in a fixed order.
extern int32_t ownMapImportThreads;

// The tile range of one pyramid level for a placement (column and row ends are exclusive).
struct ImportTileGrid {
  int32_t level = 0;
  int32_t columns = 0;  // tiles across the whole world at this level
  int32_t rows = 0;
  int32_t firstColumn = 0, endColumn = 0, firstRow = 0, endRow = 0;
  double dx = 0, dy = 0;          // world units per tile pixel
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // the image's edges from the world's top-left corner
};

// The deepest level an import builds: the deepest a tile folder's description lists. Finer
// sources are sampled down to it, so that tile columns and rows always fit their numbers.
constexpr int32_t kMaxImportLevel = 19;

// The finest level the placement needs, at most kMaxImportLevel; below 1 means the image is too
// small for a map.
int32_t importTopLevel(const MapImportBounds& bounds, bool mercator);
// Whether a placement can be tiled: every value finite, pixel sizes not 0, the west edge within
// a turn of the date line, the image overlapping the world's latitudes and at most one world
// (plus a pixel) in extent each way (degrees, or metres of the Mercator plane).
bool importBoundsUsable(const MapImportBounds& bounds, bool mercator);
// The tiles of the top level `level` that the placement touches.
ImportTileGrid importTileGrid(const MapImportBounds& bounds, bool mercator, int32_t level);
// The tile count of the top level and of every coarser level (for the progress).
int64_t importTileTotal(const ImportTileGrid& top);

// The placement the adapt-map dialog proposes for an image without one: a rectangle centred on
// 0 degrees with the image's aspect, 180 degrees wide at most.
void proposeImportBounds(MapImportBounds& bounds, int32_t width, int32_t height);
// The pixel sizes that confirming a placement writes: (east - west) / width and
// (south - north) / height.
void finishImportBounds(MapImportBounds& bounds, int32_t width, int32_t height);

// A map name usable as a folder and file name: not empty, at most 29 characters, no
// separator, no control character, not starting with a dot.
bool isUsableMapName(const std::u16string& name);

// Imports `imageFile` as the map mapImportName into `cacheFolder` (a separator is added when
// missing), as the flat map or a globe layer (importAsFlatMap). The map is built beside the
// old one and replaces it only when complete, so a failure leaves an earlier map of that name
// as it was. 0 when the map was built; -1 when it was refused, failed (reported) or cancelled.
int32_t importOwnMap(const std::u16string& imageFile, const std::u16string& cacheFolder,
                     const std::u16string& unused, int32_t dialogX, int32_t dialogY);

// Creates importFolderPath and every folder above it; 0, or -1 after text 38.
int32_t createFolderPath();
