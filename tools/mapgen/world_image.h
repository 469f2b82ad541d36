// Whole-world raster images for the map generator: loading with FreeImage, the height map of
// signed metres, resampling and tile encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <FreeImage.h>

namespace mapgen {

// Owns one FreeImage bitmap.
class Bitmap {
 public:
  Bitmap() = default;
  explicit Bitmap(FIBITMAP* b) : bitmap_(b) {}
  ~Bitmap() { reset(); }
  Bitmap(Bitmap&& o) noexcept : bitmap_(o.bitmap_) { o.bitmap_ = nullptr; }
  Bitmap& operator=(Bitmap&& o) noexcept {
    if (this != &o) {
      reset();
      bitmap_ = o.bitmap_;
      o.bitmap_ = nullptr;
    }
    return *this;
  }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  FIBITMAP* get() const { return bitmap_; }
  explicit operator bool() const { return bitmap_ != nullptr; }
  void reset() {
    if (bitmap_) FreeImage_Unload(bitmap_);
    bitmap_ = nullptr;
  }

 private:
  FIBITMAP* bitmap_ = nullptr;
};

// Loads a JPEG or PNG file as a 24-bit bitmap; empty on failure.
Bitmap loadRgb(const std::string& path);

// Encodes a bitmap into memory (FreeImage format and flags); false on failure.
bool encodeImage(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int flags,
                 std::vector<uint8_t>& out);

// A world height map in signed metres, row 0 at the north edge, column 0 at longitude -180.
struct HeightMap {
  int width = 0;
  int height = 0;
  std::vector<int16_t> metres;

  int16_t at(int x, int y) const { return metres[static_cast<std::size_t>(y) * width + x]; }
  // Bilinear height at a longitude and latitude; samples lie at pixel centres, longitudes wrap
  // and latitudes clamp to the first and last rows.
  double sample(double longitude, double latitude) const;
  // True when every source pixel that can reach the given area is 0 (sea or no data).
  bool allZero(double west, double north, double east, double south) const;
};

// Joins height-map tiles that lie side by side (west to east) into one map. Each pixel holds a
// signed 16-bit height in metres: the green byte is the high byte, the blue byte the low byte.
bool loadHeightMap(const std::vector<std::string>& tilesWestToEast, HeightMap& map);

}  // namespace mapgen
