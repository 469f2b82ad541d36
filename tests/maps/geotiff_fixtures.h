// Raster sources for the own-map import tests: GeoTIFFs and plain PNGs of a known pattern,
// written through GDAL.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace mapfix {

// Source pixel (x, y) of the fixtures: red from x, green from y, blue a 64-pixel checker.
uint8_t sourceRed(int x, int y);
uint8_t sourceGreen(int x, int y);
uint8_t sourceBlue(int x, int y);

// Writes a GeoTIFF with the geotransform and projection (geo true) or a PNG without
// georeference of the given size and band count (band 4: alpha(x, y), else 255); with `rgb`
// (0xRRGGBB of pixel x, y) its colours in place of the pattern.
bool writeSource(const std::string& path, int width, int height, int bands, bool geo,
                 const double* transform = nullptr, const char* wkt = nullptr,
                 const std::function<uint8_t(int, int)>& alpha = nullptr,
                 const std::function<uint32_t(int, int)>& rgb = nullptr);

// WGS84 geographic and World Mercator projection texts.
extern const char* const kWgs84;
extern const char* const kMercator;

}  // namespace mapfix
