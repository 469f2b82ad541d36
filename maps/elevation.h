// Terrain height at a longitude and latitude from the tiled elevation data set (an MBTiles
// database of 257 x 257 16-bit tiles at one level), through a cache of decoded tiles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maps/mb_tiles.h"

// One decoded tile, a node of the most-recently-used list.
struct ElevationTile {
  ElevationTile* previous;
  ElevationTile* next;
  int16_t column;
  int16_t row;  // counted from the north
  int16_t heights[257][257];  // row 0 at the north edge, value 0 of a row at the west edge
};

// The elevation data set of one edition.
struct ElevationDataSet {
  const char16_t* name;          // package name in the machine settings
  const char16_t* databasePath;  // appended to the package folder
  int32_t level;                 // the one level read
  int32_t cacheLimit;            // the cache holds cacheLimit - 1 tiles
};

// The current edition's own data set, and the data set of the smaller editions that is used
// when the edition's own is not installed.
ElevationDataSet editionElevationDataSet();
extern const ElevationDataSet smallElevationDataSet;

// State of the lookup (read-only outside maps/elevation.cpp; tests inspect it).
extern int32_t maxElevationLevel;
extern int32_t elevationTileCacheLimit;
extern std::vector<ElevationTile*> elevationTileGrid;  // column * rows + row
extern ElevationTile* const noTileMark;                 // decoding that position failed
extern ElevationTile* elevationTileLru;                 // head of the list, most recent first
extern int32_t elevationTileCount;
extern MbTiles* elevationDatabase;

// Opens the data set named in the machine settings (start-up). Missing data is not reported:
// every lookup then returns 0.
void openElevationDatabase();

// Opens the data set at `databasePath` with the given level and cache limit (tests, tools).
void openElevationDatabaseAt(const std::u16string& databasePath, int32_t level, int32_t cacheLimit);

// Closes the data set and empties the cache (tests; the program keeps it for the whole run).
void closeElevationDatabase();

// Frees every cached tile and clears the grid (new project defaults).
void emptyElevationCache();

// The terrain height in metres at a position (degrees); 0 where there is no data or when the
// project's relief is switched off. Longitudes wrap, latitudes clamp at the poles. Safe to call
// from any thread.
double elevationAt(double longitude, double latitude);

// The cached tile at a position (longitude 0 <= l < 360 from -180, colatitude 0 <= c <= 180),
// loading it when needed: the tile, null when it is missing, or noTileMark. Caller holds the
// cache lock (see lockElevationCache).
ElevationTile* loadElevationTile(double lambda, double colatitude);

// The cache's own lock, for code that walks the cache itself (the route-height fill).
class ElevationCacheLock {
 public:
  ElevationCacheLock();
  ~ElevationCacheLock();
  ElevationCacheLock(const ElevationCacheLock&) = delete;
  ElevationCacheLock& operator=(const ElevationCacheLock&) = delete;
};
