// Elevation lookup with its cache of decoded tiles.
#include "maps/elevation.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "edition/edition.h"
#include "maps/map_folders.h"
#include "model/project_settings.h"

ElevationDataSet editionElevationDataSet() {
  const EditionSettings& e = currentEdition();
  return {e.elevationDataSet, e.elevationDatabasePath, e.elevationLevel, e.elevationTileCacheLimit};
}
const ElevationDataSet smallElevationDataSet = {u"LandHeight", u"LandHeight/LandHeight.mbtiles", 7,
                                                1024};

int32_t maxElevationLevel = currentEdition().elevationLevel;
int32_t elevationTileCacheLimit = currentEdition().elevationTileCacheLimit;
std::vector<ElevationTile*> elevationTileGrid;
ElevationTile* const noTileMark = reinterpret_cast<ElevationTile*>(~static_cast<uintptr_t>(0));
ElevationTile* elevationTileLru = nullptr;
int32_t elevationTileCount = 0;
MbTiles* elevationDatabase = nullptr;

namespace {

constexpr int kSamples = 257;
// The cache is used by the GUI thread and the playback threads; its own lock keeps it whole
// whatever lock the callers hold. Recursive, so that a holder of ElevationCacheLock may call
// elevationAt.
std::recursive_mutex cacheMutex;

int gridColumns() { return 2 << maxElevationLevel; }
int gridRows() { return 1 << maxElevationLevel; }
double tileDegrees() { return 180.0 / (1 << maxElevationLevel); }

// The grid position of a longitude (0..360) and colatitude (0..180), kept inside the grid:
// the east edge of the last column and the south pole belong to the last tile.
void gridPosition(double lambda, double colatitude, double& e, double& d, int& column, int& row) {
  e = lambda / tileDegrees();
  d = colatitude / tileDegrees();
  column = static_cast<int>(e);
  row = static_cast<int>(d);
  if (column >= gridColumns()) column = gridColumns() - 1;
  if (row >= gridRows()) row = gridRows() - 1;
  if (column < 0) column = 0;
  if (row < 0) row = 0;
}

ElevationTile*& gridEntry(int column, int row) {
  return elevationTileGrid[static_cast<std::size_t>(column) * gridRows() + row];
}

void unlinkTile(ElevationTile* tile) {
  if (tile->previous) tile->previous->next = tile->next;
  if (tile->next) tile->next->previous = tile->previous;
  if (elevationTileLru == tile) elevationTileLru = tile->next;
  tile->previous = tile->next = nullptr;
}

void pushFront(ElevationTile* tile) {
  tile->previous = nullptr;
  tile->next = elevationTileLru;
  if (elevationTileLru) elevationTileLru->previous = tile;
  elevationTileLru = tile;
}

// Decodes a tile blob; null unless it is a 257 x 257 16-bit greyscale image.
FIBITMAP* decodeTile(uint8_t* blob, uint64_t size) {
  if (size > 0xFFFFFFFFu) return nullptr;
  FIMEMORY* stream = FreeImage_OpenMemory(blob, static_cast<DWORD>(size));
  if (!stream) return nullptr;
  FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(stream, 0);
  FIBITMAP* image = format == FIF_UNKNOWN ? nullptr : FreeImage_LoadFromMemory(format, stream, 0);
  FreeImage_CloseMemory(stream);
  if (image && (FreeImage_GetImageType(image) != FIT_UINT16 ||
                FreeImage_GetWidth(image) != kSamples || FreeImage_GetHeight(image) != kSamples)) {
    FreeImage_Unload(image);
    image = nullptr;
  }
  return image;
}

void emptyCacheLocked() {
  for (ElevationTile* tile = elevationTileLru; tile;) {
    ElevationTile* next = tile->next;
    delete tile;
    tile = next;
  }
  std::fill(elevationTileGrid.begin(), elevationTileGrid.end(), nullptr);
  elevationTileCount = 0;
  elevationTileLru = nullptr;
}

void closeDatabaseLocked() {
  if (elevationDatabase) {
    closeMbTiles(elevationDatabase);
    delete elevationDatabase;
    elevationDatabase = nullptr;
  }
}

}  // namespace

ElevationCacheLock::ElevationCacheLock() { cacheMutex.lock(); }
ElevationCacheLock::~ElevationCacheLock() { cacheMutex.unlock(); }

void openElevationDatabaseAt(const std::u16string& databasePath, int32_t level,
                             int32_t cacheLimit) {
  std::lock_guard<std::recursive_mutex> lock(cacheMutex);
  emptyCacheLocked();
  closeDatabaseLocked();
  // Levels beyond 14 would not fit the int16 tile positions.
  maxElevationLevel = level < 0 ? 0 : (level > 14 ? 14 : level);
  elevationTileCacheLimit = cacheLimit < 2 ? 2 : cacheLimit;
  elevationTileGrid.assign(static_cast<std::size_t>(gridColumns()) * gridRows(), nullptr);
  elevationDatabase = new MbTiles;
  openMbTiles(elevationDatabase, databasePath, u"", 0, 0, 0.0, 0.0, 0.0, 0.0);
}

void openElevationDatabase() {
  const ElevationDataSet own = editionElevationDataSet();
  ElevationDataSet dataSet = own;
  std::u16string path;
  if (readMapDir(own.name) == 0) {
    path = mapDirPath + own.databasePath;
  } else if (std::u16string(own.name) != smallElevationDataSet.name &&
             readMapDir(smallElevationDataSet.name) == 0) {
    // Only the smaller data set is installed (the default data): read it at its own level.
    dataSet = smallElevationDataSet;
    path = mapDirPath + dataSet.databasePath;
  } else {
    path = mapDirPath;  // yields no tiles, as a missing package should
  }
  openElevationDatabaseAt(path, dataSet.level, own.cacheLimit);
}

void closeElevationDatabase() {
  std::lock_guard<std::recursive_mutex> lock(cacheMutex);
  emptyCacheLocked();
  closeDatabaseLocked();
}

void emptyElevationCache() {
  std::lock_guard<std::recursive_mutex> lock(cacheMutex);
  emptyCacheLocked();
}

ElevationTile* loadElevationTile(double lambda, double colatitude) {
  if (elevationTileGrid.empty()) return nullptr;
  double e, d;
  int column, row;
  gridPosition(lambda, colatitude, e, d, column, row);
  ElevationTile*& entry = gridEntry(column, row);
  if (entry) return entry;

  uint64_t size = 0;
  uint8_t* blob = readMbTilesTile(elevationDatabase, size, maxElevationLevel, column,
                                  gridRows() - 1 - row);
  if (!blob || size == 0) {
    std::free(blob);
    return nullptr;  // asked again at the next lookup
  }
  FIBITMAP* image = decodeTile(blob, size);
  std::free(blob);
  if (!image) {
    entry = noTileMark;  // never asked again until the cache is emptied
    return noTileMark;
  }
  ElevationTile* tile = nullptr;
  if (elevationTileCount >= elevationTileCacheLimit - 1 && elevationTileLru) {
    // Full: the least recently used tile (the end of the list) gives up its node.
    tile = elevationTileLru;
    while (tile->next) tile = tile->next;
    unlinkTile(tile);
    gridEntry(tile->column, tile->row) = nullptr;
  } else {
    tile = new (std::nothrow) ElevationTile;
    if (!tile) {
      FreeImage_Unload(image);
      return nullptr;
    }
    ++elevationTileCount;
  }
  tile->column = static_cast<int16_t>(column);
  tile->row = static_cast<int16_t>(row);
  pushFront(tile);
  // The image library keeps rows bottom-up: its last row is the tile's north row.
  for (int r = 0; r < kSamples; ++r) {
    std::memcpy(tile->heights[r], FreeImage_GetScanLine(image, kSamples - 1 - r),
                kSamples * sizeof(int16_t));
  }
  FreeImage_Unload(image);
  entry = tile;
  return tile;
}

double elevationAt(double longitude, double latitude) {
  if (projectSettings.mountainsOn == 0) return 0.0;
  if (!std::isfinite(longitude) || !std::isfinite(latitude)) return 0.0;
  double lambda = std::fmod(longitude + 180.0, 360.0);
  if (lambda < 0) lambda += 360.0;
  double colatitude = 180.0 - (latitude + 90.0);
  if (colatitude < 0) colatitude = 0;
  if (colatitude > 180.0) colatitude = 180.0;

  std::lock_guard<std::recursive_mutex> lock(cacheMutex);
  if (elevationTileGrid.empty()) return 0.0;
  double e, d;
  int column, row;
  gridPosition(lambda, colatitude, e, d, column, row);
  ElevationTile* tile = gridEntry(column, row);
  if (!tile) tile = loadElevationTile(lambda, colatitude);
  if (!tile || tile == noTileMark) return 0.0;

  double fx = (e - column) * 256.0, fy = (d - row) * 256.0;
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  // Only at the clamped edges (east edge of the last column, the south pole) can these reach
  // 256; the tile's own last sample is then used with full weight.
  if (ix > 255) ix = 255;
  if (iy > 255) iy = 255;
  double wx = fx - ix, wy = fy - iy;
  double h00 = tile->heights[iy][ix], h01 = tile->heights[iy][ix + 1];
  double h10 = tile->heights[iy + 1][ix], h11 = tile->heights[iy + 1][ix + 1];
  double top = h00 + (h01 - h00) * wx;
  double bottom = h10 + (h11 - h10) * wx;
  double height = top + (bottom - top) * wy;
  if (tile != elevationTileLru) {
    unlinkTile(tile);
    pushFront(tile);
  }
  return height;
}
