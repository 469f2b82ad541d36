// Raster sources for the own-map import tests, written through GDAL.
#include "geotiff_fixtures.h"

#include <gdal.h>

#include <vector>

namespace mapfix {

// Fills a raster in memory band by band and row by row, from the test pattern or the caller's
// colour function, and copies it to disk as GeoTIFF or PNG. The pattern functions stand apart from
// the writer, so a test can compute the value it expects at a source pixel. Red wraps at 256: x =
// 37 gives 259, stored as 3.
uint8_t sourceRed(int x, int) { return static_cast<uint8_t>(x * 7); }
uint8_t sourceGreen(int, int y) { return static_cast<uint8_t>(y * 3); }
// Pixel (64, 0) has cell sum 1 and gives 200; (64, 64) has sum 2 and gives 40.
uint8_t sourceBlue(int x, int y) { return static_cast<uint8_t>(((x / 64) + (y / 64)) % 2 ? 200 : 40); }

bool writeSource(const std::string& path, int width, int height, int bands, bool geo,
                 const double* transform, const char* wkt,
                 const std::function<uint8_t(int, int)>& alpha,
                 const std::function<uint32_t(int, int)>& rgb) {
  GDALAllRegister();
  GDALDriverH mem = GDALGetDriverByName("MEM");
  GDALDatasetH ds = GDALCreate(mem, "", width, height, bands, GDT_Byte, nullptr);
  std::vector<uint8_t> row(width);
  for (int b = 1; b <= bands; ++b) {
    GDALRasterBandH band = GDALGetRasterBand(ds, b);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (rgb && b <= 3) {
          // Bands count from 1, so the shifts are 16, 8 and 0: 0x102030 gives 0x10, 0x20 and 0x30.
          row[x] = static_cast<uint8_t>(rgb(x, y) >> (8 * (3 - b)));
          continue;
        }
        row[x] = b == 1 ? sourceRed(x, y) : b == 2 ? sourceGreen(x, y)
                 : b == 3 ? sourceBlue(x, y) : (alpha ? alpha(x, y) : 255);
      }
      if (GDALRasterIO(band, GF_Write, 0, y, width, 1, row.data(), width, 1, GDT_Byte, 0, 0) !=
          CE_None) {
        GDALClose(ds);
        return false;
      }
    }
  }
  if (geo) {
    // `transform` must point at GDAL's six coefficients when `geo` is true; its null default suits
    // only the PNG.
    GDALSetGeoTransform(ds, const_cast<double*>(transform));
    if (wkt) GDALSetProjection(ds, wkt);
  }
  GDALDatasetH out = GDALCreateCopy(GDALGetDriverByName(geo ? "GTiff" : "PNG"), path.c_str(), ds,
                                    FALSE, nullptr, nullptr, nullptr);
  if (!out) {
    GDALClose(ds);
    return false;
  }
  // Closing the copy flushes it to disk, so the file is complete before true is returned.
  GDALClose(out);
  GDALClose(ds);
  return true;
}

const char* const kWgs84 =
    "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433],AUTHORITY[\"EPSG\",\"4326\"]]";
const char* const kMercator =
    "PROJCS[\"WGS 84 / World Mercator\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\","
    "6378137,298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],"
    "PROJECTION[\"Mercator_1SP\"],PARAMETER[\"central_meridian\",0],PARAMETER[\"scale_factor\",1],"
    "PARAMETER[\"false_easting\",0],PARAMETER[\"false_northing\",0],UNIT[\"metre\",1]]";

}  // namespace mapfix
