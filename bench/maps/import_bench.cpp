// Importing a large GeoTIFF into an own map (512-pixel PNG tiles in MBTiles, every level)
// beside GDAL's own tools on the same file in the same run: gdal_translate into MBTiles plus
// gdaladdo for the coarser levels. Prints both times, the ratio and the peak memory of each.
// The size defaults to 16384 x 8192; TLV_IMPORT_BENCH_WIDTH makes it smaller for a quick run.
#include <gdal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "maps/maps.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace {

double seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A whole-world 3-band GeoTIFF with a smooth pattern (compressible like a real map).
bool writeWorld(const std::string& path, int width, int height) {
  GDALAllRegister();
  GDALSetCacheMax64(64 << 20);
  char* options[] = {const_cast<char*>("BIGTIFF=YES"), const_cast<char*>("TILED=YES"), nullptr};
  GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), width, height, 3,
                               GDT_Byte, options);
  if (!ds) return false;
  double transform[6] = {-180, 360.0 / width, 0, 90, 0, -180.0 / height};
  GDALSetGeoTransform(ds, transform);
  GDALSetProjection(ds,
                    "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
                    "298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433],"
                    "AUTHORITY[\"EPSG\",\"4326\"]]");
  std::vector<uint8_t> row(width);
  bool ok = true;
  for (int b = 1; b <= 3 && ok; ++b) {
    GDALRasterBandH band = GDALGetRasterBand(ds, b);
    for (int y = 0; y < height && ok; ++y) {
      for (int x = 0; x < width; ++x)
        row[x] = static_cast<uint8_t>(b == 1 ? x / 64 + y / 97 : b == 2 ? (x ^ y) / 32 : y / 32);
      ok = GDALRasterIO(band, GF_Write, 0, y, width, 1, row.data(), width, 1, GDT_Byte, 0, 0) ==
           CE_None;
    }
  }
  GDALClose(ds);
  return ok;
}

long childPeakKb() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main() {
  const char* widthText = std::getenv("TLV_IMPORT_BENCH_WIDTH");
  const int width = widthText ? std::atoi(widthText) : 16384;
  const int height = width / 2;
  const std::string folder = platform::makePrivateTempFolder("import-bench");
  setenv("XDG_DATA_HOME", (folder + "/common").c_str(), 1);
  const std::string source = folder + "/world.tif";
  std::printf("writing a %d x %d GeoTIFF ...\n", width, height);
  // Written by a child process, so that GDAL's write cache does not count to the import's peak.
  const pid_t writer = fork();
  if (writer == 0) _exit(writeWorld(source, width, height) ? 0 : 1);
  int writeStatus = 1;
  waitpid(writer, &writeStatus, 0);
  if (writer < 0 || !WIFEXITED(writeStatus) || WEXITSTATUS(writeStatus) != 0) {
    std::fprintf(stderr, "cannot write %s\n", source.c_str());
    return 1;
  }

  // GDAL's tools first, in a child process, so their peak memory is measured apart.
  const std::string gdalOut = folder + "/gdal.mbtiles";
  const std::string command = "gdal_translate -q -of MBTILES -co TILE_FORMAT=PNG " + source + " " +
                              gdalOut + " 2>/dev/null && gdaladdo -q -r average " + gdalOut +
                              " 2 4 8 16 32 2>/dev/null";
  auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double gdalSeconds = seconds(start);
  // The writer (64 MB cache) finished first; the children's peak is the tools' peak.
  const long gdalPeak = childPeakKb();
  if (status != 0) std::fprintf(stderr, "GDAL's tools failed (%d)\n", status);

  platform::u16ToArray(mapImportName, u"Bench");
  importAsFlatMap = 0;
  mapsAskYesNo = [](int, int) { return 1; };
  start = std::chrono::steady_clock::now();
  const int result = importOwnMap(platform::utf8ToUtf16(source),
                                  platform::utf8ToUtf16(folder + "/cache"), u"", 0, 0);
  const double ownSeconds = seconds(start);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);

  std::printf("import %d x %d: own import %.2f s (result %d), gdal_translate + gdaladdo %.2f s\n",
              width, height, ownSeconds, result, gdalSeconds);
  std::printf("ratio (GDAL time / own time): %.2f  (above 1: the import is faster)\n",
              gdalSeconds / ownSeconds);
  std::printf("peak memory: own import %.0f MB (whole process), GDAL's tools %.0f MB\n",
              usage.ru_maxrss / 1024.0, gdalPeak / 1024.0);
  platform::removeFolderTree(folder);
  return result == 0 ? 0 : 1;
}
