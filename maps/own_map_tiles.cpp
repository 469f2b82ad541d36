// The tile pyramid of an own-map import.
#include "maps/own_map_tiles.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "maps/map_folders.h"
#include "maps/map_image_file.h"
#include "maps/maps_hooks.h"
#include "maps/mb_tiles.h"
#include "maps/own_map_import_data.h"

// Encodes 512 x 512 pixel tiles as PNG, and builds coarser tiles from finer ones. The shared
// buffer carries one tile through the steps: loadImportTileQuarter averages a finer tile into a
// quarter, fillMissingQuarters extends the colours of the quarters that were found, and
// storeImportTile encodes the result into mapImportTiles. Filling has to follow the placing,
// because it reads the edges of the placed quarters. Nothing here clears the buffer between tiles,
// so an absent quarter keeps its old pixels until the fill overwrites them. placeTileQuarter and
// fillMissingQuartersOf work on the caller's tile instead.
uint8_t importTileBuffer[kImportTileSize * kImportTileRowBytes];

namespace {

constexpr int kHalf = kImportTileSize / 2;

uint8_t* pixelAt(uint8_t* tile, int y, int x) {
  return tile + static_cast<std::size_t>(y) * kImportTileRowBytes + 4 * x;
}

// Bit 0 of alpha only: a filled pixel carries its neighbour's colour but stays (almost)
// transparent, so coarser levels take the colour without showing the fill.
void copyFilled(uint8_t* tile, int y, int x, int fromY, int fromX) {
  const uint8_t* s = pixelAt(tile, fromY, fromX);
  uint8_t* d = pixelAt(tile, y, x);
  d[0] = s[0];
  d[1] = s[1];
  d[2] = s[2];
  // Alpha 255 becomes 1 and 254 becomes 0. Four pixels of alpha 1 average to alpha 1 again in
  // placeTileQuarter, so the colour reaches the next level too.
  d[3] = s[3] & 1;
}

}  // namespace

namespace {

// libpng delivers the encoded data in pieces; the io pointer is the output vector given to
// png_set_write_fn.
void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Has to exist although it is empty: with a null flush function libpng uses its default, which
// takes the io pointer for a FILE.
void flushNothing(png_structp) {}

}  // namespace

bool encodeRgbaPng(const uint8_t* bgra, int32_t width, int32_t height, int32_t rowBytes,
                   int32_t level, std::vector<uint8_t>& out) {
  out.clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A libpng error in any later call jumps back to here, so this stands before the first of them.
  // Half-written output is dropped.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return false;
  }
  png_set_write_fn(png, &out, appendPngBytes, flushNothing);
  png_set_compression_level(png, level);
  // Always colour type RGBA with 8 bits: readers of the map take the alpha channel from every
  // tile, also from one that happens to be opaque throughout.
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The rows are blue first in memory and PNG stores red first; libpng swaps them while writing,
  // so this must be set before the first row.
  png_set_bgr(png);
  for (int32_t y = 0; y < height; ++y) {
    png_write_row(png, const_cast<png_bytep>(bgra + static_cast<std::size_t>(y) * rowBytes));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

int32_t storeImportTile(int32_t zoom, int32_t column, int32_t row) {
  std::vector<uint8_t> encoded;
  if (!encodeRgbaPng(importTileBuffer, kImportTileSize, kImportTileSize, kImportTileRowBytes, 9,
                     encoded) ||
      encoded.empty()) {
    mapsReportProblem("a map tile could not be encoded");
    return -1;
  }
  insertMbTilesTile(encoded.data(), encoded.size(), zoom, column, row);
  // A tile already there is kept (the database refuses the copy); any other refusal ends it.
  return (mapImportTiles && !mapImportTiles->failed) ? 0 : -1;
}

// The tile is written only after every check has passed, so a return of 0 leaves it untouched.
// `info` is filled as soon as the image decodes, even when its size or depth is then refused.
// Quarter (1, 0) covers columns 256 to 511 of rows 0 to 255.
int32_t placeTileQuarter(uint8_t* tile, const uint8_t* data, uint64_t size, int32_t qx,
                         int32_t qy, TileImageInfo* info) {
  if (!data || size == 0 || size > 0xFFFFFFFFu) return 0;
  FIMEMORY* stream = FreeImage_OpenMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size));
  FIBITMAP* image = nullptr;
  if (stream) {
    FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(stream, 0);
    if (format != FIF_UNKNOWN) image = FreeImage_LoadFromMemory(format, stream, 0);
    FreeImage_CloseMemory(stream);
  }
  if (!image) return 0;
  const int32_t width = static_cast<int32_t>(FreeImage_GetWidth(image));
  const int32_t height = static_cast<int32_t>(FreeImage_GetHeight(image));
  const int32_t bits = static_cast<int32_t>(FreeImage_GetBPP(image));
  if (info) *info = TileImageInfo{width, height, bits};
  if (width != kImportTileSize || height != kImportTileSize ||
      FreeImage_GetImageType(image) != FIT_BITMAP || (bits != 24 && bits != 32)) {
    FreeImage_Unload(image);
    return 0;
  }
  const int bytes = bits / 8;
  for (int k = 0; k < kHalf; ++k) {
    const BYTE* upper = FreeImage_GetScanLine(image, kImportTileSize - 1 - 2 * k);
    const BYTE* lower = FreeImage_GetScanLine(image, kImportTileSize - 2 - 2 * k);
    uint8_t* out = pixelAt(tile, qy * kHalf + k, qx * kHalf);
    for (int m = 0; m < kHalf; ++m, out += 4) {
      const BYTE* p[4] = {upper + 2 * m * bytes, upper + (2 * m + 1) * bytes,
                          lower + 2 * m * bytes, lower + (2 * m + 1) * bytes};
      if (bytes == 3) {
        for (int ch = 0; ch < 3; ++ch) {
          out[ch] = static_cast<uint8_t>((p[0][ch] + p[1][ch] + p[2][ch] + p[3][ch]) >> 2);
        }
        out[3] = 255;
        continue;
      }
      unsigned alphaSum = p[0][3] + p[1][3] + p[2][3] + p[3][3];
      // Avoids a division by zero below and also wipes what an earlier tile left in this pixel.
      if (alphaSum == 0) {
        std::memset(out, 0, 4);
        continue;
      }
      // Weighted by alpha, so transparent pixels do not darken the colour of the opaque ones.
      for (int ch = 0; ch < 3; ++ch) {
        unsigned sum = 0;
        for (const BYTE* q : p) sum += static_cast<unsigned>(q[ch]) * q[3];
        // Blue 200 and 100 at alpha 255 beside two transparent pixels give 300 * 255 / 510 = 150,
        // with alpha 510 >> 2 = 127.
        out[ch] = static_cast<uint8_t>(sum / alphaSum);
      }
      out[3] = static_cast<uint8_t>(alphaSum >> 2);
    }
  }
  FreeImage_Unload(image);
  return 1;
}

int32_t loadImportTileQuarter(int32_t zoom, int32_t column, int32_t row, int32_t qx, int32_t qy) {
  uint64_t size = 0;
  // TMS rows count from the south, so `column` and `row` name the south-west one of the four finer
  // tiles at `zoom`. With row 10, the north quarters (qy 0) read row 11 and the south quarters (qy
  // 1) row 10.
  uint8_t* blob = readMbTilesTile(mapImportTiles, size, zoom, column + qx, row - qy + 1);
  // Starts from the present values, so a tile that is absent or cannot be decoded leaves the
  // globals unchanged.
  TileImageInfo info{importImageWidth, importImageHeight, importImageBits};
  const int32_t placed = placeTileQuarter(importTileBuffer, blob, size, qx, qy, &info);
  std::free(blob);
  // From here on the globals describe the decoded tile, no longer the source image that
  // allocateImportImage sized.
  importImageWidth = info.width;
  importImageHeight = info.height;
  importImageBits = info.bits;
  return placed;
}

void fillMissingQuarters(int32_t bits) { fillMissingQuartersOf(importTileBuffer, bits); }

// Each block reads only quarters whose bit is set and the bits never change, so filled pixels are
// never a source and the order of the blocks does not matter. With no quarter present there is no
// colour to spread and the tile stays as it is.
void fillMissingQuartersOf(uint8_t* tile, int32_t bits) {
  if (bits == 0) return;
  const bool tl = bits & quarterTopLeft, tr = bits & quarterTopRight;
  const bool bl = bits & quarterBottomLeft, br = bits & quarterBottomRight;
  if (!tl) {  // horizontal neighbour top-right, vertical bottom-left, diagonal bottom-right
    for (int r = 0; r < kHalf; ++r) {
      for (int c = 0; c < kHalf; ++c) {
        if (tr && bl) {
          // With two neighbours, the nearer edge wins. Pixel r = 10, c = 3 is closer to the bottom
          // and copies row 256, column 3; r = 3, c = 10 copies row 3, column 256.
          if (c < r) copyFilled(tile, r, c, 256, c);
          else copyFilled(tile, r, c, r, 256);
        } else if (tr) {
          copyFilled(tile, r, c, r, 256);
        } else if (bl) {
          copyFilled(tile, r, c, 256, c);
        } else if (br) {
          // Only the diagonal quarter exists, so its corner pixel at the tile's centre colours the
          // whole quarter.
          copyFilled(tile, r, c, 256, 256);
        }
      }
    }
  }
  if (!tr) {  // horizontal top-left, vertical bottom-right, diagonal bottom-left
    for (int r = 0; r < kHalf; ++r) {
      for (int c = 0; c < kHalf; ++c) {
        if (tl && br) {
          // The dividing line runs along the other diagonal here: r = 200, c = 10 passes 10 < 56
          // and copies from the left quarter.
          if (c < 256 - r) copyFilled(tile, r, 256 + c, r, 255);
          else copyFilled(tile, r, 256 + c, 256, 256 + c);
        } else if (tl) {
          copyFilled(tile, r, 256 + c, r, 255);
        } else if (br) {
          copyFilled(tile, r, 256 + c, 256, 256 + c);
        } else if (bl) {
          copyFilled(tile, r, 256 + c, 256, 255);
        }
      }
    }
  }
  if (!bl) {  // horizontal bottom-right, vertical top-left, diagonal top-right
    for (int r = 0; r < kHalf; ++r) {
      for (int c = 0; c < kHalf; ++c) {
        if (br && tl) {
          // Same test as for the top-right quarter, but passing it now means that the upper edge
          // is nearer.
          if (c < 256 - r) copyFilled(tile, 256 + r, c, 255, c);
          else copyFilled(tile, 256 + r, c, 256 + r, 256);
        } else if (br) {
          copyFilled(tile, 256 + r, c, 256 + r, 256);
        } else if (tl) {
          copyFilled(tile, 256 + r, c, 255, c);
        } else if (tr) {
          copyFilled(tile, 256 + r, c, 255, 256);
        }
      }
    }
  }
  if (!br) {  // horizontal bottom-left, vertical top-right, diagonal top-left
    for (int r = 0; r < kHalf; ++r) {
      for (int c = 0; c < kHalf; ++c) {
        if (bl && tr) {
          // Here c < r means that the left edge is nearer.
          if (c < r) copyFilled(tile, 256 + r, 256 + c, 256 + r, 255);
          else copyFilled(tile, 256 + r, 256 + c, 255, 256 + c);
        } else if (bl) {
          copyFilled(tile, 256 + r, 256 + c, 256 + r, 255);
        } else if (tr) {
          copyFilled(tile, 256 + r, 256 + c, 255, 256 + c);
        } else if (tl) {
          copyFilled(tile, 256 + r, 256 + c, 255, 255);
        }
      }
    }
  }
}

FIBITMAP* loadMapImage(const std::u16string& path, int32_t report) {
  std::string file = fileSystemPath(path);
  // The format is chosen from the file name, whereas placeTileQuarter detects it from the data.
  // The caller owns the returned bitmap and hands it to releaseImage, which also accepts null.
  FIBITMAP* image = loadRegularImageFile(file, FreeImage_GetFIFFromFilename(file.c_str()));
  if (!image && report == 1) mapsShowMessageText(31);  // "Error: Map could not be loaded!"
  return image;
}

void releaseImage(FIBITMAP* image) {
  if (image) FreeImage_Unload(image);
}
