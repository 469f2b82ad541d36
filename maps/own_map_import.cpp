// Own-map import through GDAL: read the source, place it, tile the top level from the image,
// build every coarser level from the finer tiles, and publish the finished map.
//
// The map is built in a hidden staging folder beside its final one (".<name>.import") and moved
// into place only after every tile, the database and tms.xml were written, so that a source
// that cannot be read or a tile that cannot be stored never costs the user an earlier map.
//
// Sections: texts, levels and sampling the source; the tiles of one level on worker threads;
// placing the map; the import.
#include "maps/own_map_import.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "maps/map_descriptions.h"
#include "maps/map_folders.h"
#include "maps/maps_hooks.h"
#include "maps/mb_tiles.h"
#include "maps/own_map_tiles.h"
#include "model/project_settings.h"
#include "platform/file_io.h"
#include "platform/angles.h"
#include "platform/folders.h"
#include "platform/gdal_library.h"
#include "platform/paths.h"
#include "platform/text.h"

uint8_t importMercator = 0;
std::u16string importFolderPath;
int32_t ownMapImportThreads = 0;

namespace {

// ---- texts, levels and sampling the source ------------------------------------------------------

constexpr double kMercatorHalf = 20037508.3428;
constexpr double kMercatorWorld = 40075016.6856;
constexpr double kPi = 3.14159265358979323846;

// UI texts of the import.
constexpr int kTextNotEnoughMemory = 16;
constexpr int kTextCannotLoad = 31;
constexpr int kTextWrongFormat = 36;
constexpr int kTextTooSmall = 37;
constexpr int kTextNotApplied = 38;
constexpr int kTextUseCoordinates = 430;
constexpr int kTextNameExists = 432;
constexpr int kTextCreating = 455;
constexpr int kTextLoading = 456;

int32_t levelFor(double worldPixels) {
  const double tiles = std::trunc(worldPixels / 512 + 0.5);
  for (int32_t n = 0; n < 63; ++n) {
    if (std::ldexp(1.0, n) >= tiles) return n;
  }
  return 63;
}

double mercatorLatitude(double metres) {
  return std::atan(std::exp(metres / 111319.490778 * kPi / 180)) * 360 / kPi - 90;
}

// Closes the GDAL dataset and frees the image when the import leaves early.
struct SourceGuard {
  const platform::GdalLibrary* gdal = nullptr;
  GDALDatasetH dataset = nullptr;
  ~SourceGuard() {
    if (dataset) gdal->GDALClose(dataset);
    freeImportImage();
  }
  void close() {
    if (dataset) gdal->GDALClose(dataset);
    dataset = nullptr;
  }
};

// Copies the image's alpha bytes into the alpha plane, which only the adapt-map dialog reads: it
// is filled just before the dialog opens, so that an import placed from the file's own
// coordinates never spends the plane's memory (a fifth of the image's) on it.
void fillImportAlpha() {
  if (!importImage || !importImageAlpha) return;
  const std::size_t pixels = static_cast<std::size_t>(importImageWidth) * importImageHeight;
  for (std::size_t p = 0; p < pixels; ++p) importImageAlpha[p] = importImage[4 * p + 3];
}

// Whether a path names an existing folder (links are not followed).
bool isFolder(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Samples the source bilinearly into the tile buffer for tile (column, row) of the top level.
void fillTopTile(uint8_t* tile, const ImportTileGrid& g, const MapImportBounds& b, int32_t column,
                 int32_t row, int32_t width, int32_t height) {
  std::memset(tile, 0, sizeof importTileBuffer);
  const double pw = std::fabs(b.pixelWidth);
  const double ph = std::fabs(b.pixelHeight);
  const std::size_t pitch = static_cast<std::size_t>(width) * 4;
  // Per tile column: source column, its right neighbour and the weight; -1 outside the image.
  int32_t colI[kImportTileSize], colJ[kImportTileSize];
  double colF[kImportTileSize];
  for (int px = 0; px < kImportTileSize; ++px) {
    const double x = (static_cast<double>(column) * kImportTileSize + px) * g.dx;
    if (x < g.x0 || x >= g.x1) {
      colI[px] = -1;
      continue;
    }
    const double sc = (x - g.x0) / pw;
    const int32_t i = static_cast<int32_t>(std::trunc(sc));
    colF[px] = std::max(0.0, sc - i);
    colI[px] = std::clamp(i, 0, width - 1);
    colJ[px] = std::clamp(i + 1, 0, width - 1);
  }
  for (int py = 0; py < kImportTileSize; ++py) {
    const double y = (static_cast<double>(row) * kImportTileSize + py) * g.dy;
    if (y < g.y0 || y >= g.y1) continue;
    const double sr = (y - g.y0) / ph;
    const int32_t j = static_cast<int32_t>(std::trunc(sr));
    const double fy = std::max(0.0, sr - j);
    const uint8_t* upper = importImage + static_cast<std::size_t>(std::clamp(j, 0, height - 1)) * pitch;
    const uint8_t* lower = importImage + static_cast<std::size_t>(std::clamp(j + 1, 0, height - 1)) * pitch;
    uint8_t* out = tile + static_cast<std::size_t>(py) * kImportTileRowBytes;
    for (int px = 0; px < kImportTileSize; ++px) {
      if (colI[px] < 0) continue;
      const double fx = colF[px];
      const uint8_t* p00 = upper + 4 * colI[px];
      const uint8_t* p10 = upper + 4 * colJ[px];
      const uint8_t* p01 = lower + 4 * colI[px];
      const uint8_t* p11 = lower + 4 * colJ[px];
      for (int k = 0; k < 4; ++k) {
        const double top = p00[k] + (p10[k] - p00[k]) * fx;
        const double bottom = p01[k] + (p11[k] - p01[k]) * fx;
        out[4 * px + k] = static_cast<uint8_t>(std::trunc(top + (bottom - top) * fy));
      }
    }
  }
}

// ---- the tiles of one level on worker threads --------------------------------------------------

// One tile under way: where it goes, the finer tiles it is built from (coarser levels only;
// empty when absent) and the PNG it became (empty: nothing to store).
struct TileJob {
  int32_t column = 0, row = 0;
  std::vector<uint8_t> below[4];
  std::vector<uint8_t> png;
  bool failed = false;
};

// How many threads build tiles: ownMapImportThreads, or one per processor.
int32_t tileThreads() {
  if (ownMapImportThreads > 0) return ownMapImportThreads;
  return static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

// Runs the tiles 0 .. count - 1 of one level: `prepare` (on this thread, the only one that
// reads the database) fills a job, `make` (on a worker, with a tile buffer of its own) turns it
// into a PNG, and `finish` (on this thread again, in tile order, so that the database and the
// progress see the tiles exactly as one thread would make them) stores it. At most a few jobs
// per worker are under way, so memory stays bounded whatever the level's size. False as soon as
// `finish` returns false.
template <class Prepare, class Make, class Finish>
bool runTileJobs(int64_t count, int32_t threads, Prepare prepare, Make make, Finish finish) {
  if (count <= 0) return true;
  if (threads <= 1) {
    TileJob job;
    std::vector<uint8_t> tile(sizeof importTileBuffer);
    for (int64_t k = 0; k < count; ++k) {
      prepare(k, job);
      make(job, tile.data());
      if (!finish(k, job)) return false;
    }
    return true;
  }
  const int64_t window = std::min<int64_t>(count, 2 * threads);
  std::vector<TileJob> jobs(static_cast<std::size_t>(window));
  std::vector<uint8_t> made(static_cast<std::size_t>(window), 0);
  std::mutex lock;
  std::condition_variable jobsWaiting, jobMade;
  int64_t issued = 0, taken = 0;
  bool stopping = false;
  auto work = [&] {
    std::vector<uint8_t> tile(sizeof importTileBuffer);
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      jobsWaiting.wait(hold, [&] { return stopping || taken < issued; });
      if (taken >= issued) return;  // stopping, and nothing left to make
      const int64_t k = taken++;
      hold.unlock();
      make(jobs[static_cast<std::size_t>(k % window)], tile.data());
      hold.lock();
      made[static_cast<std::size_t>(k % window)] = 1;
      jobMade.notify_all();
    }
  };
  std::vector<std::thread> workers;
  const int32_t started = static_cast<int32_t>(std::min<int64_t>(threads, count));
  for (int32_t w = 0; w < started; ++w) workers.emplace_back(work);
  bool ok = true;
  for (int64_t done = 0; done < count && ok; ++done) {
    // Keep the window full: the jobs after `done` are prepared while the workers make earlier ones.
    while (issued < count && issued - done < window) {
      prepare(issued, jobs[static_cast<std::size_t>(issued % window)]);
      std::lock_guard<std::mutex> hold(lock);
      ++issued;
      jobsWaiting.notify_one();
    }
    TileJob& job = jobs[static_cast<std::size_t>(done % window)];
    {
      std::unique_lock<std::mutex> hold(lock);
      jobMade.wait(hold, [&] { return made[static_cast<std::size_t>(done % window)] != 0; });
      made[static_cast<std::size_t>(done % window)] = 0;
    }
    ok = finish(done, job);
  }
  {
    std::lock_guard<std::mutex> hold(lock);
    stopping = true;
    // Jobs prepared but not yet taken are dropped.
    taken = issued;
  }
  jobsWaiting.notify_all();
  for (std::thread& t : workers) t.join();
  return ok;
}

// A finer tile as the database holds it; empty when absent.
void readBelow(MbTiles& database, int32_t zoom, int32_t column, int32_t row,
               std::vector<uint8_t>& out) {
  out.clear();
  uint64_t size = 0;
  uint8_t* blob = readMbTilesTile(&database, size, zoom, column, row);
  if (blob && size > 0) out.assign(blob, blob + size);
  std::free(blob);
}

// Ends a failed tiling: the partial database and the staging folder go, the user is told.
int32_t failTiling(MbTiles& database, const std::string& staging) {
  abandonMbTiles(&database);
  mapImportTiles = nullptr;
  mapsCloseProgress();
  deleteFolderTree(staging);
  mapsShowMessageText(kTextNotApplied);
  return -1;
}

}  // namespace

// ---- placing the map ----------------------------------------------------------------------------

int32_t importTopLevel(const MapImportBounds& b, bool mercator) {
  const double pw = std::fabs(b.pixelWidth);
  const double ph = std::fabs(b.pixelHeight);
  if (!(pw > 0) || !(ph > 0)) return -1;
  const double px = mercator ? kMercatorWorld / pw : 360 / pw;
  const double py = mercator ? kMercatorWorld / pw : 180 / ph;
  int32_t levelX = levelFor(px);
  const int32_t levelY = levelFor(py);
  if (levelX <= levelY) levelX = levelY + 1;
  return std::min(levelX - 1, kMaxImportLevel);
}

bool importBoundsUsable(const MapImportBounds& b, bool mercator) {
  for (double v : {b.west, b.north, b.east, b.south, b.pixelWidth, b.pixelHeight})
    if (!std::isfinite(v)) return false;
  if (b.pixelWidth == 0 || b.pixelHeight == 0) return false;
  const double halfWidth = mercator ? kMercatorHalf : 180;
  const double halfHeight = mercator ? kMercatorHalf : 90;
  const double top = std::max(b.north, b.south);
  const double bottom = std::min(b.north, b.south);
  // One pixel of slack: sources often end a rounding error beyond the world's edge.
  const double spanX = std::fabs(b.east - b.west) - std::fabs(b.pixelWidth);
  const double spanY = top - bottom - std::fabs(b.pixelHeight);
  return std::fabs(b.west) <= 2 * halfWidth && spanX <= 2 * halfWidth && spanY <= 2 * halfHeight &&
         top > -halfHeight && bottom < halfHeight;
}

ImportTileGrid importTileGrid(const MapImportBounds& b, bool mercator, int32_t level) {
  ImportTileGrid g;
  level = std::clamp(level, 0, kMaxImportLevel);
  g.level = level;
  if (mercator) {
    g.columns = g.rows = 1 << level;
    g.dx = g.dy = kMercatorWorld / (std::ldexp(1.0, level) * kImportTileSize);
    g.x0 = b.west + kMercatorHalf;
    g.x1 = b.east + kMercatorHalf;
    g.y0 = kMercatorHalf - b.north;
    g.y1 = kMercatorHalf - b.south;
  } else {
    g.columns = 2 << level;
    g.rows = 1 << level;
    g.dx = 360 / (std::ldexp(2.0, level) * kImportTileSize);
    g.dy = 180 / (std::ldexp(1.0, level) * kImportTileSize);
    g.x0 = b.west + 180;
    g.x1 = b.east + 180;
    g.y0 = 180 - (b.north + 90);
    g.y1 = 180 - (b.south + 90);
  }
  g.firstColumn = static_cast<int32_t>(std::trunc(g.x0 / g.dx / kImportTileSize));
  g.endColumn = 1 - static_cast<int32_t>(std::trunc(-g.x1 / g.dx / kImportTileSize));
  g.firstRow = static_cast<int32_t>(std::trunc(g.y0 / g.dy / kImportTileSize));
  g.endRow = std::min(1 - static_cast<int32_t>(std::trunc(-g.y1 / g.dy / kImportTileSize)), g.rows);
  // A placement partly above the north edge starts at the top row.
  g.firstRow = std::max(g.firstRow, 0);
  g.firstColumn = std::max(g.firstColumn, 0);
  return g;
}

int64_t importTileTotal(const ImportTileGrid& top) {
  int64_t total = 0;
  int32_t c0 = top.firstColumn, c1 = top.endColumn, r0 = top.firstRow, r1 = top.endRow;
  for (int32_t level = top.level; level >= 0; --level) {
    total += static_cast<int64_t>(std::max(0, c1 - c0)) * std::max(0, r1 - r0);
    c0 /= 2;
    r0 /= 2;
    c1 = (c1 + 1) / 2;
    r1 = (r1 + 1) / 2;
  }
  return total;
}

void proposeImportBounds(MapImportBounds& b, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  const double g = static_cast<double>(width) * 45 / height;
  if (g > 180) {
    b.west = -90;
    b.east = 90;
    b.north = static_cast<double>(height) * 90 / width;
    b.south = -b.north;
  } else {
    b.west = -g;
    b.east = g;
    b.north = 45;
    b.south = -45;
  }
}

void finishImportBounds(MapImportBounds& b, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  b.pixelWidth = (b.east - b.west) / width;
  b.pixelHeight = (b.south - b.north) / height;
}

// ---- the import ---------------------------------------------------------------------------------

bool isUsableMapName(const std::u16string& name) {
  if (name.empty() || name.size() > 29 || name[0] == u'.') return false;
  for (char16_t c : name) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return platform::isSafeChildName(name);
}

int32_t createFolderPath() {
  const std::string path = fileSystemPath(importFolderPath);
  if (!platform::makeFolders(path)) {
    mapsShowMessageText(kTextNotApplied);
    return -1;
  }
  return 0;
}

int32_t importOwnMap(const std::u16string& imageFile, const std::u16string& cacheFolder,
                     const std::u16string& /*unused*/, int32_t dialogX, int32_t dialogY) {
  const std::string sourcePath = fileSystemPath(imageFile);
  if (sourcePath.empty() || sourcePath.size() > 1023) {
    mapsShowMessageText(kTextCannotLoad);
    return -1;
  }
  importMercator = 0;
  mapImportTiles = nullptr;

  // The name becomes a folder and file names: only a plain name is taken.
  const std::u16string name = platform::u16FromArray(mapImportName);
  if (!isUsableMapName(name)) {
    mapsReportProblem("\"" + platform::utf16ToUtf8(name) +
                      "\" cannot be used as a map name (no separators, dots at the start or "
                      "control characters, at most 29 characters)");
    return -1;
  }
  std::u16string cache = cacheFolder;
  if (cache.empty()) {
    mapsShowMessageText(kTextNotApplied);
    return -1;
  }
  if (!platform::isPathSeparator(cache.back())) cache += u'/';
  importFolderPath = cache + name;
  const std::string cacheDir = fileSystemPath(cache);
  const std::string nameUtf8 = platform::utf16ToUtf8(name);
  const std::string finalFolder = cacheDir + nameUtf8;
  const std::string staging = cacheDir + "." + nameUtf8 + ".import";

  // An existing map is replaced only with the user's consent, and only once the new one is
  // complete (see below).
  const bool replacing = isFolder(finalFolder) ||
                          platform::fileExists(ownMapsFolder() + nameUtf8 + ".gbn");
  if (replacing && mapsAskYesNo(kTextNameExists, 2) != 1) return -1;

  SourceGuard source;
  // GDAL is loaded on the first import; without it no source can be read.
  source.gdal = platform::gdalLibrary();
  if (!source.gdal) {
    mapsShowMessageText(kTextCannotLoad);
    return -1;
  }
  const platform::GdalLibrary* gdal = source.gdal;
  gdal->GDALAllRegister();
  // The source is read once, row by row: a cache for one row of blocks of every band is enough
  // (16384 pixels of 256-pixel blocks in three bands take 12 MB), and the whole image is held
  // in memory anyway.
  if (gdal->GDALGetCacheMax64() > (32 << 20)) gdal->GDALSetCacheMax64(32 << 20);
  const std::string gdalData = platform::executableFolder() + "/gdal-data";
  // Only an installed folder is named: GDAL otherwise finds its own data.
  if (isFolder(gdalData)) gdal->CPLSetConfigOption("GDAL_DATA", gdalData.c_str());

  gdal->CPLPushErrorHandler(gdal->CPLQuietErrorHandler);
  source.dataset = gdal->GDALOpen(sourcePath.c_str(), GA_ReadOnly);
  gdal->CPLPopErrorHandler();
  if (!source.dataset) {
    mapsShowMessageText(kTextCannotLoad);
    return -1;
  }
  const int32_t width = gdal->GDALGetRasterXSize(source.dataset);
  const int32_t height = gdal->GDALGetRasterYSize(source.dataset);
  const int bands = gdal->GDALGetRasterCount(source.dataset);
  if (width < 1024 || height < 512) {
    mapsShowMessageText(kTextTooSmall);
    return -1;
  }
  if (bands != 3 && bands != 4) {
    mapsShowMessageText(kTextWrongFormat);
    return -1;
  }
  if (!allocateImportImage(width, height)) {
    mapsShowMessageText(kTextWrongFormat);
    return -1;
  }
  importImageBits = 32;
  importImagePitch = width * 4;
  importBandCount = bands;
  // The pyramid reads tiles back into importImageWidth/Height; the description needs these.
  const int32_t sourceWidth = width;
  const int32_t sourceHeight = height;

  // Bands 1, 2, 3 (and 4) are red, green, blue (and alpha); the image keeps blue first.
  mapsOpenProgress(kTextLoading);
  const int byteOf[4] = {2, 1, 0, 3};
  bool readOk = true;
  for (int32_t row = 0; row < height && readOk; ++row) {
    uint8_t* line = importImage + static_cast<std::size_t>(row) * importImagePitch;
    for (int band = 0; band < bands && readOk; ++band) {
      GDALRasterBandH h = gdal->GDALGetRasterBand(source.dataset, band + 1);
      const int32_t rowLength = std::min(gdal->GDALGetRasterBandXSize(h), width);
      readOk = gdal->GDALRasterIO(h, GF_Read, 0, row, rowLength, 1, line + byteOf[band], rowLength,
                                  1, GDT_Byte, 4, 0) == CE_None;
    }
    if (bands == 3) {
      for (int32_t x = 0; x < width; ++x) line[4 * x + 3] = 255;
    }
    mapsUpdateProgress(static_cast<int>(100LL * row / height));
  }
  mapsCloseProgress();
  if (!readOk) {
    mapsShowMessageText(kTextCannotLoad);
    return -1;
  }

  const char* wkt = gdal->GDALGetProjectionRef(source.dataset);
  if (wkt && std::strstr(wkt, "PROJECTION[\"Mercator")) importMercator = 1;
  double g[6] = {0, 1, 0, 0, 0, 1};
  if (gdal->GDALGetGeoTransform(source.dataset, g) != CE_None) {
    g[0] = 0, g[1] = 1, g[2] = 0, g[3] = 0, g[4] = 0, g[5] = 1;
  }
  // A broken georeference (not a number, or an origin many turns around the world) cannot be
  // placed; it is refused rather than guessed at.
  const double turn = importMercator ? kMercatorWorld : 360.0;
  const bool finite = std::all_of(g, g + 6, [](double v) { return std::isfinite(v); });
  if (!finite || std::fabs(g[0]) > 2 * turn) {
    mapsShowMessageText(kTextNotApplied);
    return -1;
  }
  g[0] = platform::wrapLongitude(g[0], turn / 2);
  bool georeferenced = true;
  if (g[0] == 0 && g[1] == 1 && g[2] == 0 && g[3] == 0 && g[4] == 0 && g[5] == 1) {
    georeferenced = false;
    importMercator = 0;
  } else if (g[2] != 0 || g[4] != 0) {
    georeferenced = false;
  }
  MapImportBounds& b = mapImportBounds;
  b.west = g[0];
  b.north = g[3];
  b.east = g[0] + width * g[1];
  b.south = g[3] + height * g[5];
  b.pixelWidth = g[1];
  b.pixelHeight = g[5];
  source.close();
  if (georeferenced && !importBoundsUsable(b, importMercator != 0)) {
    mapsShowMessageText(kTextNotApplied);
    return -1;
  }

  if (importAsFlatMap == 0) {
    if (georeferenced) {
      if (mapsAskYesNo(kTextUseCoordinates, 1) != 1) {
        // The adapt-map dialog places the picture in degrees. A Mercator source's metres are
        // handed to it as the degrees they stand for, and the rectangle the user confirms is
        // tiled in the geographic tiling, as the dialog showed it, like any placement by hand.
        if (importMercator) {
          b.west = b.west / kMercatorHalf * 180;
          b.east = b.east / kMercatorHalf * 180;
          b.north = mercatorLatitude(b.north);
          b.south = mercatorLatitude(b.south);
          finishImportBounds(b, width, height);
          importMercator = 0;
        }
        fillImportAlpha();
        if (mapsAdaptMapDialog(&b, dialogX, dialogY, 1) == 1) return -1;
      }
    } else {
      fillImportAlpha();
      if (mapsAdaptMapDialog(&b, dialogX, dialogY, 0) == 1) return -1;
    }
    // The placement from the dialog is in degrees.
    if (!georeferenced) importMercator = 0;
  } else {
    ProjectSettings& p = projectSettings;
    if (georeferenced && importMercator) {
      importMercator = 0;
      p.ownMapMercator = 1;
      p.ownMapEast = b.east / kMercatorHalf * 180;
      p.ownMapWest = b.west / kMercatorHalf * 180;
      p.ownMapNorth = mercatorLatitude(b.north);
      p.ownMapSouth = mercatorLatitude(b.south);
      p.flatMapMaxY = static_cast<double>(height) / width;
    } else if (georeferenced) {
      p.ownMapSouth = b.south;
      p.ownMapWest = b.west;
      p.ownMapEast = b.east;
      p.ownMapNorth = b.north;
      p.ownMapMercator = 0;
      auto mx = [](double lon) { return lon * kMercatorHalf / 180; };
      auto my = [](double lat) {
        return std::log(std::tan((lat + 90) * kPi / 360)) / 0.017453292519943295 * 20037508.34 /
               180;
      };
      const double spanX = std::fabs(mx(b.east) - mx(b.west));
      const double aspect = std::fabs(my(b.north) - my(b.south)) / spanX;
      p.flatMapMaxY = (spanX > 0 && std::isfinite(aspect)) ? aspect
                                                           : static_cast<double>(height) / width;
    } else {
      p.ownMapSouth = p.ownMapWest = p.ownMapEast = p.ownMapNorth = 0;
      p.ownMapMercator = 0;
      p.flatMapMaxY = static_cast<double>(height) / width;
    }
    p.reservedE50 = 80.0;
    p.flatMapMaxX = 1.0;
    p.flatMapMinX = 0;
    p.flatMapMinY = 0;
    b.west = 0;
    b.north = p.flatMapMaxY;
    b.east = 1;
    b.south = 0;
    b.pixelWidth = 1.0 / width;
    b.pixelHeight = p.flatMapMaxY / height;
  }

  const bool mercator = importMercator != 0;
  // A placement from the dialog is checked like one from the file.
  if (!importBoundsUsable(b, mercator)) {
    mapsShowMessageText(kTextNotApplied);
    return -1;
  }
  const int32_t top = importTopLevel(b, mercator);
  if (top < 1) {
    mapsShowMessageText(kTextTooSmall);
    return -1;
  }
  const ImportTileGrid grid = importTileGrid(b, mercator, top);
  const int64_t total = std::max<int64_t>(1, importTileTotal(grid));

  // Build in the staging folder; an earlier attempt's leftovers go first.
  if (!platform::makeFolders(cacheDir) || (isFolder(staging) && !deleteFolderTree(staging)) ||
      !platform::makeFolders(staging)) {
    mapsShowMessageText(kTextNotApplied);
    return -1;
  }

  mapsOpenProgress(kTextCreating);
  MbTiles database;
  const std::u16string dbPath = ensureMbtilesExtension(platform::utf8ToUtf16(staging) + u"/" + name);
  // The bounds row is written west, north, east, south; a Mercator source's metres are given
  // in degrees so that readers can use them.
  double bw = b.west, bn = b.north, be = b.east, bs = b.south;
  if (mercator) {
    bw = b.west / kMercatorHalf * 180;
    be = b.east / kMercatorHalf * 180;
    bn = mercatorLatitude(b.north);
    bs = mercatorLatitude(b.south);
  }
  openMbTiles(&database, dbPath, name, 1, mercator ? 1 : 0, bw, bn, be, bs);
  if (!database.connection || database.failed) return failTiling(database, staging);
  mapImportTiles = &database;

  // Each level's tiles are sampled (or reduced from the finer level) and encoded on worker
  // threads, and stored here in the order one thread would store them.
  const int32_t threads = tileThreads();
  int64_t done = 0;
  bool storedAny = false;
  auto stored = [&](int64_t k, int32_t rowLength) {
    ++done;
    mapsUpdateProgress(static_cast<int>(100 * done / total));
    // After each row of tiles the window behind the progress box is drawn again.
    if ((k + 1) % rowLength == 0) mapsRenderView();
  };
  const int32_t rowTiles = std::max(0, grid.endColumn - grid.firstColumn);
  const int64_t topTiles = static_cast<int64_t>(rowTiles) * std::max(0, grid.endRow - grid.firstRow);
  const bool topOk = runTileJobs(
      topTiles, threads,
      [&](int64_t k, TileJob& job) {
        job.column = grid.firstColumn + static_cast<int32_t>(k % rowTiles);
        job.row = grid.firstRow + static_cast<int32_t>(k / rowTiles);
      },
      [&](TileJob& job, uint8_t* tile) {
        fillTopTile(tile, grid, b, job.column, job.row, sourceWidth, sourceHeight);
        job.failed = !encodeRgbaPng(tile, kImportTileSize, kImportTileSize, kImportTileRowBytes, 9,
                                    job.png) || job.png.empty();
      },
      [&](int64_t k, TileJob& job) {
        if (job.failed) {
          mapsReportProblem("a map tile could not be encoded");
          return false;
        }
        const int32_t tmsRow = grid.rows - 1 - job.row;
        insertMbTilesTile(&database, job.png.data(), job.png.size(), top, job.column, tmsRow);
        // A map across the antimeridian: its far part is stored again at the wrapped column,
        // where the globe and the coarser levels look for it (an existing tile there is kept).
        if (job.column >= grid.columns)
          insertMbTilesTile(&database, job.png.data(), job.png.size(), top,
                            job.column - grid.columns, tmsRow);
        if (database.failed) return false;
        storedAny = true;
        stored(k, rowTiles);
        return true;
      });
  if (!topOk) return failTiling(database, staging);
  // A placement that touches no tile of the world would leave a map without a single tile.
  if (!storedAny) return failTiling(database, staging);
  // The coarser levels are made from the stored tiles alone: the source image's memory goes
  // now, not after the whole pyramid.
  freeImportImage();

  int32_t c0 = grid.firstColumn, c1 = grid.endColumn, r0 = grid.firstRow, r1 = grid.endRow;
  int32_t columns = grid.columns, rows = grid.rows;
  for (int32_t level = top - 1; level >= 0; --level) {
    columns /= 2;
    rows /= 2;
    c0 /= 2;
    r0 /= 2;
    c1 = (c1 + 1) / 2;
    r1 = (r1 + 1) / 2;
    const int32_t width = std::max(0, c1 - c0);
    const int64_t count = static_cast<int64_t>(width) * std::max(0, r1 - r0);
    const bool ok = runTileJobs(
        count, threads,
        [&](int64_t k, TileJob& job) {
          const int32_t column = c0 + static_cast<int32_t>(k % width);
          job.column = column >= columns ? column - columns : column;
          job.row = rows - 1 - (r0 + static_cast<int32_t>(k / width));  // TMS row
          // The four tiles below: top-left, top-right, bottom-left, bottom-right.
          for (int q = 0; q < 4; ++q)
            readBelow(database, level + 1, 2 * job.column + (q & 1), 2 * job.row + 1 - (q >> 1),
                      job.below[q]);
        },
        [&](TileJob& job, uint8_t* tile) {
          std::memset(tile, 0, sizeof importTileBuffer);
          int32_t bits = 0;
          for (int q = 0; q < 4; ++q) {
            const std::vector<uint8_t>& b4 = job.below[q];
            if (!b4.empty() && placeTileQuarter(tile, b4.data(), b4.size(), q & 1, q >> 1, nullptr))
              bits |= 1 << q;
          }
          job.png.clear();
          job.failed = false;
          if (bits == 0) return;  // nothing below: no tile here
          fillMissingQuartersOf(tile, bits);
          job.failed = !encodeRgbaPng(tile, kImportTileSize, kImportTileSize, kImportTileRowBytes,
                                      9, job.png) || job.png.empty();
        },
        [&](int64_t k, TileJob& job) {
          if (job.failed) {
            mapsReportProblem("a map tile could not be encoded");
            return false;
          }
          if (!job.png.empty()) {
            insertMbTilesTile(&database, job.png.data(), job.png.size(), level, job.column, job.row);
            if (database.failed) return false;
          }
          stored(k, width);
          return true;
        });
    if (!ok) return failTiling(database, staging);
  }
  optimizeMbTiles(&database);
  mapImportTiles = nullptr;
  if (!closeMbTiles(&database)) {
    mapsCloseProgress();
    deleteFolderTree(staging);
    mapsShowMessageText(kTextNotApplied);
    return -1;
  }
  mapsCloseProgress();
  freeImportImage();

  // The tile-map document of the folder: levels 0 to the top level.
  tileFolderMinLevel = 0;
  tileFolderMaxLevel = top;
  if (!writeTmsXml(staging, "png", kImportTileSize, mercator ? 3 : 1)) {
    deleteFolderTree(staging);
    mapsShowMessageText(kTextNotApplied);
    return -1;
  }

  // Publish: the old map (confirmed above) makes way for the new one.
  if (isFolder(finalFolder) && !deleteFolderTree(finalFolder)) {
    deleteFolderTree(staging);
    mapsShowMessageText(kTextNotApplied);
    return -1;
  }
  if (std::rename(staging.c_str(), finalFolder.c_str()) != 0) {
    deleteFolderTree(staging);
    mapsShowMessageText(kTextNotApplied);
    return -1;
  }

  OwnMapDescriptionValues d;
  d.name = name;
  d.width = sourceWidth;
  d.height = sourceHeight;
  d.minLevel = 1;
  d.maxLevel = top;
  d.tileSize = kImportTileSize;
  d.flatMap = importAsFlatMap == 1;
  d.mercator = d.flatMap ? projectSettings.ownMapMercator == 1 : mercator;
  d.flatBounds[0] = projectSettings.flatMapMinX;
  d.flatBounds[1] = projectSettings.flatMapMaxX;
  d.flatBounds[2] = projectSettings.flatMapMinY;
  d.flatBounds[3] = projectSettings.flatMapMaxY;
  d.gpsBounds[0] = projectSettings.ownMapWest;
  d.gpsBounds[1] = projectSettings.ownMapEast;
  d.gpsBounds[2] = projectSettings.ownMapSouth;
  d.gpsBounds[3] = projectSettings.ownMapNorth;
  d.filename = imageFile;
  d.cachePath = cache;
  writeOwnMapDescription(d);
  return 0;
}
