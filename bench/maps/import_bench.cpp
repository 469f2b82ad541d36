// Importing a large photo-like GeoTIFF into an own map (512-pixel PNG tiles at level 9 in
// MBTiles, every level) beside GDAL's own tools on the same file in the same run:
// gdal_translate into MBTiles plus gdaladdo for the coarser levels, with the same tile size and
// PNG level. Prints both times, the ratio and the peak memory of each.
//
// The picture is the default data's Blue Marble base map (its finest level, 4096 x 2048 JPEG
// tiles) scaled up to 16384 x 8192, so the tiles compress like a real photograph, not like a
// synthetic pattern. TLV_IMPORT_BENCH_WIDTH makes it smaller for a quick run.
#include <gdal.h>
#include <gdal_utils.h>
#include <cpl_vsi.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "maps/maps.h"
#include "maps/mb_tiles.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace {

const std::string kBaseMap = TLV_BINARY_DIR "/data/maps/BlueMarble/BlueMarble.mbtiles";
// The base map's finest level: 8 x 4 JPEG tiles of 512 pixels, rows from the south.
constexpr int kBaseLevel = 2, kBaseColumns = 8, kBaseRows = 4, kBaseTile = 512;

double seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const char* kWgs84 =
    "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433],AUTHORITY[\"EPSG\",\"4326\"]]";

// Puts the base map's finest level together in memory and writes it scaled to width x height
// as a tiled, uncompressed whole-world GeoTIFF.
bool writeWorld(const std::string& path, int width, int height) {
  GDALAllRegister();
  GDALSetCacheMax64(64 << 20);
  const int w = kBaseColumns * kBaseTile, h = kBaseRows * kBaseTile;
  GDALDatasetH mosaic = GDALCreate(GDALGetDriverByName("MEM"), "", w, h, 3, GDT_Byte, nullptr);
  if (!mosaic) return false;
  MbTiles base;
  openMbTiles(&base, platform::utf8ToUtf16(kBaseMap), u"BlueMarble", 0, 0, 0, 0, 0, 0);
  int placed = 0;
  std::vector<uint8_t> pixels(static_cast<std::size_t>(kBaseTile) * kBaseTile * 3);
  for (int row = 0; row < kBaseRows; ++row) {
    for (int column = 0; column < kBaseColumns; ++column) {
      uint64_t size = 0;
      uint8_t* blob = readMbTilesTile(&base, size, kBaseLevel, column, row);
      if (!blob) continue;
      const std::string name = "/vsimem/bluemarble_tile";
      VSIFCloseL(VSIFileFromMemBuffer(name.c_str(), blob, size, FALSE));
      GDALDatasetH tile = GDALOpen(name.c_str(), GA_ReadOnly);
      if (tile && GDALGetRasterCount(tile) >= 3 &&
          GDALDatasetRasterIO(tile, GF_Read, 0, 0, kBaseTile, kBaseTile, pixels.data(), kBaseTile,
                              kBaseTile, GDT_Byte, 3, nullptr, 3, kBaseTile * 3, 1) == CE_None &&
          GDALDatasetRasterIO(mosaic, GF_Write, column * kBaseTile,
                              (kBaseRows - 1 - row) * kBaseTile, kBaseTile, kBaseTile,
                              pixels.data(), kBaseTile, kBaseTile, GDT_Byte, 3, nullptr, 3,
                              kBaseTile * 3, 1) == CE_None)
        ++placed;
      if (tile) GDALClose(tile);
      VSIUnlink(name.c_str());
      std::free(blob);
    }
  }
  closeMbTiles(&base);
  if (placed != kBaseColumns * kBaseRows) {
    std::fprintf(stderr, "the base map %s has %d of its %d tiles at level %d\n", kBaseMap.c_str(),
                 placed, kBaseColumns * kBaseRows, kBaseLevel);
    GDALClose(mosaic);
    return false;
  }
  double transform[6] = {-180, 360.0 / w, 0, 90, 0, -180.0 / h};
  GDALSetGeoTransform(mosaic, transform);
  GDALSetProjection(mosaic, kWgs84);
  const std::string widthText = std::to_string(width), heightText = std::to_string(height);
  const char* args[] = {"-of", "GTiff", "-outsize", widthText.c_str(), heightText.c_str(), "-r",
                        "bilinear", "-co", "TILED=YES", "-co", "BIGTIFF=IF_NEEDED", nullptr};
  GDALTranslateOptions* options = GDALTranslateOptionsNew(const_cast<char**>(args), nullptr);
  int failed = 0;
  GDALDatasetH out = GDALTranslate(path.c_str(), mosaic, options, &failed);
  GDALTranslateOptionsFree(options);
  if (out) GDALClose(out);
  GDALClose(mosaic);
  return out && !failed;
}

double cpuSeconds(const rusage& usage) {
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What the processes of a command used: peak memory (kB; -1 when the command failed) and
// processor time (s).
struct Measured {
  long peakKb = -1;
  double cpu = 0;
};

// Runs `command` through the shell in a child process, so that only its own processes count.
Measured runMeasured(const std::string& command) {
  Measured m;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return m;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    Measured r;
    if (std::system(command.c_str()) == 0) {
      rusage usage{};
      getrusage(RUSAGE_CHILDREN, &usage);
      r.peakKb = usage.ru_maxrss;
      r.cpu = cpuSeconds(usage);
    }
    const ssize_t n = write(pipeFds[1], &r, sizeof r);
    _exit(n == sizeof r ? 0 : 1);
  }
  close(pipeFds[1]);
  if (child < 0 || read(pipeFds[0], &m, sizeof m) != sizeof m) m = Measured{};
  close(pipeFds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return m;
}

// "<tiles> tiles, <top-level tiles> at level <top>" of an MBTiles file.
std::string tileCounts(const std::string& path) {
  sqlite3* db = nullptr;
  std::string text = "unreadable";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "SELECT (SELECT count(*) FROM tiles), count(*), zoom_level FROM tiles "
        "WHERE zoom_level = (SELECT max(zoom_level) FROM tiles)";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      text = std::to_string(sqlite3_column_int(st, 0)) + " tiles, " +
             std::to_string(sqlite3_column_int(st, 1)) + " at level " +
             std::to_string(sqlite3_column_int(st, 2));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return text;
}

}  // namespace

int main() {
  const char* widthText = std::getenv("TLV_IMPORT_BENCH_WIDTH");
  const int width = widthText ? std::atoi(widthText) : 16384;
  const int height = width / 2;
  const std::string folder = platform::makePrivateTempFolder("import-bench");
  setenv("XDG_DATA_HOME", (folder + "/common").c_str(), 1);
  const std::string source = folder + "/world.tif";
  std::printf("writing the Blue Marble scaled to %d x %d as a GeoTIFF ...\n", width, height);
  // Written by a child process, so that GDAL's caches there count to neither peak.
  const pid_t writer = fork();
  if (writer == 0) _exit(writeWorld(source, width, height) ? 0 : 1);
  int writeStatus = 1;
  waitpid(writer, &writeStatus, 0);
  if (writer < 0 || !WIFEXITED(writeStatus) || WEXITSTATUS(writeStatus) != 0) {
    std::fprintf(stderr, "cannot write %s\n", source.c_str());
    platform::removeFolderTree(folder);
    return 1;
  }

  // GDAL's tools first, with the import's tile size and PNG level (9) at every level.
  const std::string gdalOut = folder + "/gdal.mbtiles";
  const std::string command =
      "gdal_translate -q -of MBTILES -co TILE_FORMAT=PNG -co ZLEVEL=9 -co BLOCKSIZE=512 " +
      source + " " + gdalOut + " 2>/dev/null && gdaladdo -q -r average -oo TILE_FORMAT=PNG " +
      "-oo ZLEVEL=9 " + gdalOut + " 2 4 8 16 32 2>/dev/null";
  double load[1] = {0};
  getloadavg(load, 1);
  auto start = std::chrono::steady_clock::now();
  const Measured gdal = runMeasured(command);
  const double gdalSeconds = seconds(start);
  if (gdal.peakKb < 0) std::fprintf(stderr, "GDAL's tools failed\n");

  platform::u16ToArray(mapImportName, u"Bench");
  importAsFlatMap = 0;
  mapsAskYesNo = [](int, int) { return 1; };
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  start = std::chrono::steady_clock::now();
  const int result = importOwnMap(platform::utf8ToUtf16(source),
                                  platform::utf8ToUtf16(folder + "/cache"), u"", 0, 0);
  const double ownSeconds = seconds(start);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double ownCpu = cpuSeconds(usage) - cpuSeconds(before);

  std::printf("import %d x %d (Blue Marble, PNG level 9, 512-pixel tiles): own import %.2f s "
              "(result %d), gdal_translate + gdaladdo %.2f s\n",
              width, height, ownSeconds, result, gdalSeconds);
  std::printf("ratio (GDAL time / own time): %.2f  (above 1: the import is faster)\n",
              gdalSeconds / ownSeconds);
  std::printf("peak memory: own import %.0f MB (whole process), GDAL's tools %.0f MB\n",
              usage.ru_maxrss / 1024.0, gdal.peakKb / 1024.0);
  // The import encodes on every processor, GDAL's tools on one: on a busy machine the ratio
  // of the times depends on the load, that of the processor times does not.
  std::printf("processor time: own import %.1f s on %u processors, GDAL's tools %.1f s "
              "(load average %.1f at the start)\n",
              ownCpu, std::thread::hardware_concurrency(), gdal.cpu, load[0]);
  // GDAL picks its own zoom level (for this picture one below the source's resolution, in the
  // Web-Mercator tiling); the import keeps the source's resolution in its own tiling.
  std::printf("tiles: own import %s, GDAL %s\n",
              tileCounts(folder + "/cache/Bench/Bench.mbtiles").c_str(), tileCounts(gdalOut).c_str());
  platform::removeFolderTree(folder);
  return result == 0 && gdal.peakKb >= 0 ? 0 : 1;
}
