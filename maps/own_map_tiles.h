// The tile pyramid of an own-map import: one shared 512 x 512 tile buffer that is stored as a
// PNG tile, rebuilt from the four finer tiles below it, and filled where finer tiles are absent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <FreeImage.h>

constexpr int32_t kImportTileSize = 512;
constexpr int32_t kImportTileRowBytes = kImportTileSize * 4;

// 512 x 512 pixels of blue, green, red, alpha; row 0 is the north edge of the tile.
extern uint8_t importTileBuffer[kImportTileSize * kImportTileRowBytes];

// Quarter presence bits of fillMissingQuarters.
enum QuarterBits : int32_t {
  quarterTopLeft = 1,
  quarterTopRight = 2,
  quarterBottomLeft = 4,
  quarterBottomRight = 8,
};

// Encodes 4-byte blue, green, red, alpha pixels as an 8-bit RGBA PNG (never dropping an
// opaque alpha channel) at zlib level 0..9; false when libpng fails.
bool encodeRgbaPng(const uint8_t* bgra, int32_t width, int32_t height, int32_t rowBytes,
                   int32_t level, std::vector<uint8_t>& out);

// Stores the buffer as a PNG tile (zoom, column, TMS row) of mapImportTiles; 0, or -1 when the
// image cannot be made or encoded or the database refused it for another reason than an
// existing tile (the import then ends).
int32_t storeImportTile(int32_t zoom, int32_t column, int32_t row);

// Averages tile (zoom, column + qx, row - qy + 1) of mapImportTiles 2 x 2 into quarter (qx, qy)
// of the buffer; 1 when done, 0 when the tile is absent or not a 512 x 512 image of 24 or 32
// bits. Records the tile's size and bit depth in importImageWidth/Height/Bits.
int32_t loadImportTileQuarter(int32_t zoom, int32_t column, int32_t row, int32_t qx, int32_t qy);

// Fills every quarter whose presence bit is clear from the edges of the present quarters.
void fillMissingQuarters(int32_t bits);

// The same two steps on a tile buffer of the caller's (512 x 512 blue, green, red, alpha), for
// tiles built on worker threads. placeTileQuarter decodes an encoded tile and averages it into
// quarter (qx, qy); `info` (may be null) receives the decoded size and bit depth.
struct TileImageInfo {
  int32_t width = 0, height = 0, bits = 0;
};
int32_t placeTileQuarter(uint8_t* tile, const uint8_t* data, uint64_t size, int32_t qx,
                         int32_t qy, TileImageInfo* info);
void fillMissingQuartersOf(uint8_t* tile, int32_t bits);

// Decodes an image file; null on failure, after text 31 when `report` is 1.
FIBITMAP* loadMapImage(const std::u16string& path, int32_t report);
void releaseImage(FIBITMAP* image);
