// Whole-world raster images for the map generator.
#include "tools/mapgen/world_image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mapgen {

// Reads world images with FreeImage and turns colour-coded tiles into one grid of heights that can
// be sampled by longitude and latitude. loadHeightMap loads each tile as 24-bit, joins the tiles
// in the order given, decodes the metres and then repairs damaged pixels. Sampling and the zero
// test expect that finished map with a width and height above 0, since both divide by or clamp to
// them. Columns wrap around the globe, while rows end at the poles.
Bitmap loadRgb(const std::string& path) {
  FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
  if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
  if (format == FIF_UNKNOWN) return Bitmap();
  Bitmap loaded(FreeImage_Load(format, path.c_str(), 0));
  if (!loaded) return Bitmap();
  if (FreeImage_GetBPP(loaded.get()) == 24 && FreeImage_GetImageType(loaded.get()) == FIT_BITMAP) {
    return loaded;
  }
  // The conversion yields a second bitmap, so `loaded` still frees the source on return. A null
  // result becomes an empty Bitmap.
  return Bitmap(FreeImage_ConvertTo24Bits(loaded.get()));
}

// The acquired pointer belongs to the memory stream, so the bytes are copied to `out` before the
// stream is closed. `out` is cleared first and stays empty when saving fails.
bool encodeImage(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int flags,
                 std::vector<uint8_t>& out) {
  out.clear();
  FIMEMORY* stream = FreeImage_OpenMemory();
  if (!stream) return false;
  bool ok = FreeImage_SaveToMemory(format, bitmap, stream, flags) != 0;
  BYTE* data = nullptr;
  DWORD size = 0;
  if (ok) ok = FreeImage_AcquireMemory(stream, &data, &size) != 0;
  if (ok) out.assign(data, data + size);
  FreeImage_CloseMemory(stream);
  return ok && !out.empty();
}

// Blends the four nearest pixel centres, first along each row, then between the rows. On a
// 360-pixel-wide map longitude -180 gives u = -0.5, so columns 359 and 0 each count half and no
// seam shows at the date line.
double HeightMap::sample(double longitude, double latitude) const {
  double u = (longitude + 180.0) / 360.0 * width - 0.5;
  double v = (90.0 - latitude) / 180.0 * height - 0.5;
  double fx = std::floor(u), fy = std::floor(v);
  double wx = u - fx, wy = v - fy;
  int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  // The remainder of a negative number is negative in C++, hence the added width: -1 becomes 359
  // on a 360-pixel map.
  auto wrapX = [this](int x) { return ((x % width) + width) % width; };
  auto clampY = [this](int y) { return y < 0 ? 0 : (y >= height ? height - 1 : y); };
  int xa = wrapX(x0), xb = wrapX(x0 + 1), ya = clampY(y0), yb = clampY(y0 + 1);
  double top = at(xa, ya) + (at(xb, ya) - at(xa, ya)) * wx;
  double bottom = at(xa, yb) + (at(xb, yb) - at(xa, yb)) * wx;
  return top + (bottom - top) * wy;
}

// Uses the pixel mapping of sample(), widened by one pixel on each side, so pixels that bilinear
// sampling at the area's edge would blend in are tested too.
bool HeightMap::allZero(double west, double north, double east, double south) const {
  int x0 = static_cast<int>(std::floor((west + 180.0) / 360.0 * width - 0.5)) - 1;
  int x1 = static_cast<int>(std::ceil((east + 180.0) / 360.0 * width - 0.5)) + 1;
  int y0 = static_cast<int>(std::floor((90.0 - north) / 180.0 * height - 0.5)) - 1;
  int y1 = static_cast<int>(std::ceil((90.0 - south) / 180.0 * height - 0.5)) + 1;
  if (y0 < 0) y0 = 0;
  if (y1 >= height) y1 = height - 1;
  // A span of a full turn or more is cut to one pass over the columns, so none is read twice.
  if (x1 - x0 >= width) {
    x0 = 0;
    x1 = width - 1;
  }
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (at(((x % width) + width) % width, y) != 0) return false;
    }
  }
  return true;
}

namespace {
// The height map marks places without data with -32768, and it holds a few hundred damaged
// pixels: values beyond any height on land, and single spikes far above or below all their
// neighbours (8,200 m in a plain). Both count as voids. Voids take the mean of their known
// neighbours, repeated until every void is filled, so no tile ever holds one.
constexpr int16_t kVoid = -32768;
constexpr int kHighestLand = 9000;   // above Everest
constexpr int kLowestLand = -500;    // below the Dead Sea shore
constexpr int kSpikeMetres = 2000;   // more than this above the highest or below the lowest neighbour

bool outOfRange(int h) { return h == kVoid || h > kHighestLand || h < kLowestLand; }

void markDamagedPixels(HeightMap& map) {
  for (auto& v : map.metres) {
    if (outOfRange(v)) v = kVoid;
  }
  // Spikes are collected first and voided after the scan, so the verdict on one pixel does not
  // depend on neighbours already struck out.
  std::vector<std::size_t> spikes;
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      int h = map.at(x, y);
      if (h == kVoid) continue;
      int highest = -100000, lowest = 100000, known = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          int yy = y + dy, xx = ((x + dx) % map.width + map.width) % map.width;
          if ((dx == 0 && dy == 0) || yy < 0 || yy >= map.height || map.at(xx, yy) == kVoid) continue;
          highest = std::max<int>(highest, map.at(xx, yy));
          lowest = std::min<int>(lowest, map.at(xx, yy));
          ++known;
        }
      }
      // With no known neighbour the start values would make any height a spike, so three are
      // required. A pixel of 8,200 m whose highest neighbour has 300 m exceeds 2,300 and becomes a
      // void.
      if (known >= 3 && (h > highest + kSpikeMetres || h < lowest - kSpikeMetres)) {
        spikes.push_back(static_cast<std::size_t>(y) * map.width + x);
      }
    }
  }
  for (std::size_t i : spikes) map.metres[i] = kVoid;
}

void fillVoids(HeightMap& map) {
  markDamagedPixels(map);
  for (int pass = 0; pass < 64; ++pass) {
    // Each pass reads the old map and writes a copy, so known heights advance by one ring of
    // pixels per pass whatever the scan direction. Voids still left after 64 passes become 0.
    std::vector<int16_t> next = map.metres;
    int remaining = 0;
    for (int y = 0; y < map.height; ++y) {
      for (int x = 0; x < map.width; ++x) {
        if (map.at(x, y) != kVoid) continue;
        long sum = 0;
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int yy = y + dy, xx = ((x + dx) % map.width + map.width) % map.width;
            if (yy < 0 || yy >= map.height || map.at(xx, yy) == kVoid) continue;
            sum += map.at(xx, yy);
            ++count;
          }
        }
        if (count > 0) {
          next[static_cast<std::size_t>(y) * map.width + x] = static_cast<int16_t>(sum / count);
        } else {
          ++remaining;
        }
      }
    }
    map.metres.swap(next);
    if (remaining == 0) return;
  }
  for (auto& v : map.metres) {
    if (v == kVoid) v = 0;
  }
}
}  // namespace

// Checks every tile before it touches `map`, so a failed call leaves the caller's map as it was.
// Tiles may differ in width but not in height.
bool loadHeightMap(const std::vector<std::string>& tilesWestToEast, HeightMap& map) {
  std::vector<Bitmap> parts;
  int width = 0, height = -1;
  for (const std::string& path : tilesWestToEast) {
    Bitmap b = loadRgb(path);
    if (!b) {
      std::fprintf(stderr, "mapgen: cannot read the height map %s\n", path.c_str());
      return false;
    }
    int h = static_cast<int>(FreeImage_GetHeight(b.get()));
    if (height >= 0 && h != height) {
      std::fprintf(stderr, "mapgen: height map tiles differ in height\n");
      return false;
    }
    height = h;
    width += static_cast<int>(FreeImage_GetWidth(b.get()));
    parts.push_back(std::move(b));
  }
  if (parts.empty()) return false;
  map.width = width;
  map.height = height;
  map.metres.assign(static_cast<std::size_t>(width) * height, 0);
  int x0 = 0;
  for (const Bitmap& b : parts) {
    int w = static_cast<int>(FreeImage_GetWidth(b.get()));
    for (int y = 0; y < height; ++y) {
      // FreeImage keeps rows bottom-up.
      const BYTE* line = FreeImage_GetScanLine(b.get(), height - 1 - y);
      for (int x = 0; x < w; ++x) {
        const BYTE* p = line + 3 * x;
        // Bytes 0x01 and 0x2C give 300 m, 0xFF and 0x9C give -100 m, and 0x80 and 0x00 give the
        // void mark.
        uint16_t bits = static_cast<uint16_t>((p[FI_RGBA_GREEN] << 8) | p[FI_RGBA_BLUE]);
        map.metres[static_cast<std::size_t>(y) * width + x0 + x] = static_cast<int16_t>(bits);
      }
    }
    x0 += w;
  }
  fillVoids(map);
  return true;
}

}  // namespace mapgen
