// Builders of the default map packages.
#include "tools/mapgen/map_packages.h"

#include "tools/mapgen/country_borders.h"

#include <geonames.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "maps/map_descriptions.h"
#include "maps/mb_tiles.h"
#include "maps/own_map_import.h"
#include "maps/own_map_import_data.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "tools/mapgen/world_image.h"

namespace mapgen {

namespace {

// Image tiles are 512 pixels square; the world at level z is 2^(z+1) x 2^z tiles.
constexpr int kImageTileSize = 512;
// Levels 0..2 cover the 2700 x 1350 source images (level 2 is 4096 x 2048 pixels).
constexpr int kImageMaxLevel = 2;
// The elevation data set of the smaller editions: level 7, 257 x 257 samples per tile.
constexpr int kHeightLevel = 7;
constexpr int kHeightSamples = 257;
// Tiles are encoded on a few threads; the database is written in tile order by one.
constexpr unsigned kEncoderThreads = 4;

std::string packageFolder(const std::string& outputFolder, const char* name) {
  return outputFolder + "/" + name;
}

// Creates the package database from scratch under its final name.
bool createDatabase(MbTiles& db, const std::string& path, const char* name) {
  platform::removeFile(path);
  openMbTiles(&db, platform::utf8ToUtf16(path), platform::utf8ToUtf16(name), 1, 0, -180.0, -90.0,
              180.0, 90.0);
  return db.connection != nullptr && !db.failed;
}

bool finishDatabase(MbTiles& db, const char* format, int maxLevel, const char* type) {
  bool ok = setMbTilesMetadata(&db, "format", format) &&
            setMbTilesMetadata(&db, "type", type) &&
            setMbTilesMetadata(&db, "minzoom", "0") &&
            setMbTilesMetadata(&db, "maxzoom", std::to_string(maxLevel));
  if (!ok) db.failed = 1;
  optimizeMbTiles(&db);
  return closeMbTiles(&db) && ok;
}

// Cuts a world image of one level into 512-pixel tiles and stores them with TMS rows.
bool storeImageLevel(MbTiles& db, FIBITMAP* world, int level, FREE_IMAGE_FORMAT format,
                     int flags) {
  int columns = 2 << level, rows = 1 << level;
  std::vector<uint8_t> encoded;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      Bitmap tile(FreeImage_Copy(world, column * kImageTileSize, row * kImageTileSize,
                                 (column + 1) * kImageTileSize, (row + 1) * kImageTileSize));
      if (!tile || !encodeImage(tile.get(), format, flags, encoded)) return false;
      insertMbTilesTile(&db, encoded.data(), encoded.size(), level, column, rows - 1 - row);
      if (db.failed) return false;
    }
  }
  return true;
}

Bitmap worldAtLevel(FIBITMAP* source, int level) {
  int width = kImageTileSize * (2 << level), height = kImageTileSize * (1 << level);
  return Bitmap(FreeImage_Rescale(source, width, height, FILTER_BILINEAR));
}

// Writes a UTF-16 little-endian text with a byte-order mark, as map descriptions are stored.
bool writeUtf16File(const std::string& path, const std::u16string& text) {
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return platform::writeFileSafely(path, bytes.data(), bytes.size());
}

// How bright the artificial light of a night-image pixel is: the dark land is blue, the lights
// are yellow to white, so the red-green excess over blue measures the light.
uint8_t lightOf(const BYTE* pixel) {
  int r = pixel[FI_RGBA_RED], g = pixel[FI_RGBA_GREEN], b = pixel[FI_RGBA_BLUE];
  int light = ((r + g) / 2 - (b * 3) / 5 - 10) * 2;
  return static_cast<uint8_t>(std::clamp(light, 0, 255));
}

// Marks the places of the geonames database: bigger marks for bigger towns.
void drawPlaces(FIBITMAP* layer) {
  int width = static_cast<int>(FreeImage_GetWidth(layer));
  int height = static_cast<int>(FreeImage_GetHeight(layer));
  int count = geonames_get_n_cities();
  for (int i = 0; i < count; ++i) {
    GeonamesCity* city = geonames_get_city(i);
    if (!city) continue;
    double lat = geonames_city_get_latitude(city);
    double lon = geonames_city_get_longitude(city);
    unsigned population = geonames_city_get_population(city);
    geonames_city_free(city);
    int radius = population >= 1000000 ? 1 : 0;
    int value = population >= 1000000 ? 255 : (population >= 100000 ? 200 : 120);
    int cx = static_cast<int>((lon + 180.0) / 360.0 * width);
    int cy = static_cast<int>((90.0 - lat) / 180.0 * height);
    for (int y = cy - radius; y <= cy + radius; ++y) {
      if (y < 0 || y >= height) continue;
      BYTE* line = FreeImage_GetScanLine(layer, height - 1 - y);
      for (int x = cx - radius; x <= cx + radius; ++x) {
        int wx = ((x % width) + width) % width;
        BYTE& b = line[4 * wx + FI_RGBA_BLUE];
        b = static_cast<BYTE>(std::max<int>(b, value));
      }
    }
  }
}

struct HeightTileJob {
  int level, column, row;  // row counted from the north
  std::vector<uint8_t> png;
  bool failed = false;
};

void encodeHeightTile(const HeightMap& map, HeightTileJob& job) {
  double size = 180.0 / (1 << job.level);
  Bitmap tile(FreeImage_AllocateT(FIT_UINT16, kHeightSamples, kHeightSamples));
  if (!tile) {
    job.failed = true;
    return;
  }
  for (int r = 0; r < kHeightSamples; ++r) {
    auto* line =
        reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(tile.get(), kHeightSamples - 1 - r));
    double lat = 90.0 - (job.row + r / 256.0) * size;
    for (int c = 0; c < kHeightSamples; ++c) {
      double lon = -180.0 + (job.column + c / 256.0) * size;
      long metres = std::lround(map.sample(lon, lat));
      line[c] = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(metres, -32768L, 32767L)));
    }
  }
  if (!encodeImage(tile.get(), FIF_PNG, PNG_Z_DEFAULT_COMPRESSION, job.png)) job.failed = true;
}

}  // namespace

bool buildBlueMarble(const std::string& marbleMaps, const std::string& outputFolder) {
  std::string folder = packageFolder(outputFolder, "BlueMarble");
  Bitmap source = loadRgb(marbleMaps + "/bluemarble/bluemarble.jpg");
  if (!source || !platform::makeFolders(folder)) {
    std::fprintf(stderr, "mapgen: cannot read bluemarble.jpg or create %s\n", folder.c_str());
    return false;
  }
  Bitmap preview(FreeImage_Rescale(source.get(), 384, 192, FILTER_BILINEAR));
  std::vector<uint8_t> png;
  if (!preview || !encodeImage(preview.get(), FIF_PNG, PNG_Z_BEST_COMPRESSION, png) ||
      !platform::writeFileSafely(folder + "/preview.png", png.data(), png.size())) {
    std::fprintf(stderr, "mapgen: cannot write the BlueMarble preview\n");
    return false;
  }
  MbTiles db;
  std::string path = folder + "/BlueMarble.mbtiles";
  bool ok = createDatabase(db, path, "BlueMarble");
  for (int level = 0; ok && level <= kImageMaxLevel; ++level) {
    Bitmap world = worldAtLevel(source.get(), level);
    ok = world && storeImageLevel(db, world.get(), level, FIF_JPEG,
                                  90 | JPEG_OPTIMIZE | JPEG_BASELINE);
  }
  if (!ok) db.failed = 1;
  return finishDatabase(db, "jpg", kImageMaxLevel, "baselayer") && ok;
}

bool buildCityLayer(const std::string& marbleMaps, const std::string& outputFolder,
                    const std::string& bordersFile) {
  std::string folder = packageFolder(outputFolder, "CBLM");
  Bitmap night = loadRgb(marbleMaps + "/citylights/citylights.jpg");
  if (!night || !platform::makeFolders(folder)) {
    std::fprintf(stderr, "mapgen: cannot read citylights.jpg or create %s\n", folder.c_str());
    return false;
  }
  // The layer at its finest level: red = city lights, green = country borders, blue = place
  // marks, alpha opaque.
  Bitmap nightWorld = worldAtLevel(night.get(), kImageMaxLevel);
  if (!nightWorld) return false;
  int width = static_cast<int>(FreeImage_GetWidth(nightWorld.get()));
  int height = static_cast<int>(FreeImage_GetHeight(nightWorld.get()));
  Bitmap layer(FreeImage_Allocate(width, height, 32));
  if (!layer) return false;
  for (int y = 0; y < height; ++y) {
    const BYTE* in = FreeImage_GetScanLine(nightWorld.get(), y);
    BYTE* out = FreeImage_GetScanLine(layer.get(), y);
    for (int x = 0; x < width; ++x) {
      out[4 * x + FI_RGBA_RED] = lightOf(in + 3 * x);
      out[4 * x + FI_RGBA_GREEN] = 0;
      out[4 * x + FI_RGBA_BLUE] = 0;
      out[4 * x + FI_RGBA_ALPHA] = 255;
    }
  }
  drawPlaces(layer.get());
  if (!bordersFile.empty() && !drawCountryBorders(layer.get(), bordersFile)) return false;

  MbTiles db;
  bool ok = createDatabase(db, folder + "/CBLM.mbtiles", "CBLM");
  for (int level = 0; ok && level <= kImageMaxLevel; ++level) {
    Bitmap world;
    if (level == kImageMaxLevel) {
      world = Bitmap(FreeImage_Clone(layer.get()));
    } else {
      world = Bitmap(FreeImage_Rescale(layer.get(), kImageTileSize * (2 << level),
                                       kImageTileSize * (1 << level), FILTER_BOX));
    }
    ok = world && storeImageLevel(db, world.get(), level, FIF_PNG, PNG_Z_DEFAULT_COMPRESSION);
  }
  if (!ok) db.failed = 1;
  return finishDatabase(db, "png", kImageMaxLevel, "overlay") && ok;
}

bool buildLandHeight(const std::string& marbleMaps, const std::string& outputFolder) {
  std::string folder = packageFolder(outputFolder, "LandHeight");
  HeightMap map;
  std::string srtm = marbleMaps + "/srtm2/0/000000/";
  if (!loadHeightMap({srtm + "000000_000000.png", srtm + "000000_000001.png"}, map) ||
      !platform::makeFolders(folder)) {
    return false;
  }
  MbTiles db;
  bool ok = createDatabase(db, folder + "/LandHeight.mbtiles", "LandHeight");
  for (int level = 0; ok && level <= kHeightLevel; ++level) {
    // Tiles that lie wholly at sea (height 0) are left out: a missing tile reads as 0.
    std::vector<HeightTileJob> jobs;
    double size = 180.0 / (1 << level);
    for (int row = 0; row < (1 << level); ++row) {
      for (int column = 0; column < (2 << level); ++column) {
        double west = -180.0 + column * size, north = 90.0 - row * size;
        if (!map.allZero(west, north, west + size, north - size)) {
          jobs.push_back(HeightTileJob{level, column, row, {}, false});
        }
      }
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < kEncoderThreads; ++t) {
      workers.emplace_back([&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) encodeHeightTile(map, jobs[i]);
      });
    }
    for (auto& w : workers) w.join();
    for (const HeightTileJob& job : jobs) {
      if (job.failed) {
        ok = false;
        break;
      }
      insertMbTilesTile(&db, job.png.data(), job.png.size(), level, job.column,
                        (1 << level) - 1 - job.row);
      if (db.failed) ok = false;
    }
  }
  if (!ok) db.failed = 1;
  return finishDatabase(db, "png", kHeightLevel, "overlay") && ok;
}

bool writeBaseMapDescriptions(const std::string& outputFolder) {
  std::string folder = outputFolder + "/BaseMaps";
  if (!platform::makeFolders(folder)) return false;
  return writeUtf16File(folder + "/BlueMarble.gbn",
                        u"BaseLayer\r\nName=BlueMarble\r\nFormat=JPG\r\nWidth=4096\r\n"
                        u"Height=2048\r\nminLevel=0\r\nmaxLevel=2\r\nTileSize=512\r\n"
                        u"MBTiles=1\r\nMode=1\r\n");
}

namespace {

// Half the width of the spherical-Mercator plane in metres (latitudes to about 85.05 degrees).
constexpr double kMercatorHalfMetres = 20037508.342789244;
// The world map of flat-map mode: a square Mercator picture of this size. Coarse (two levels of
// tiles) so that it is made in a moment; a user wanting detail imports a map of their own.
constexpr int kFlatWorldSize = 1024;

// The Blue Marble picture (longitudes and latitudes in equal steps) reprojected to Mercator.
Bitmap mercatorWorld(FIBITMAP* source) {
  Bitmap wide(FreeImage_Rescale(source, kFlatWorldSize, static_cast<int>(FreeImage_GetHeight(source)),
                                FILTER_BILINEAR));
  if (!wide) return Bitmap();
  Bitmap world(FreeImage_Allocate(kFlatWorldSize, kFlatWorldSize, 24));
  if (!world) return Bitmap();
  const int sourceRows = static_cast<int>(FreeImage_GetHeight(wide.get()));
  const double pi = 3.14159265358979323846;
  for (int y = 0; y < kFlatWorldSize; ++y) {
    const double mercator = pi * (1.0 - 2.0 * (y + 0.5) / kFlatWorldSize);
    const double latitude = std::atan(std::sinh(mercator)) * 180.0 / pi;
    const int row = std::clamp(static_cast<int>((90.0 - latitude) / 180.0 * sourceRows), 0,
                               sourceRows - 1);
    // FreeImage keeps the bottom row first.
    std::memcpy(FreeImage_GetScanLine(world.get(), kFlatWorldSize - 1 - y),
                FreeImage_GetScanLine(wide.get(), sourceRows - 1 - row),
                static_cast<std::size_t>(kFlatWorldSize) * 3);
  }
  return world;
}

// The side file that gives GDAL the picture's Mercator placement.
bool writeMercatorPlacement(const std::string& imagePath) {
  const double pixel = 2 * kMercatorHalfMetres / kFlatWorldSize;
  char transform[200];
  std::snprintf(transform, sizeof transform, "%.10f, %.15f, 0, %.10f, 0, %.15f",
                -kMercatorHalfMetres, pixel, kMercatorHalfMetres, -pixel);
  const std::string text =
      "<PAMDataset>\n  <SRS>PROJCS[\"WGS 84 / Pseudo-Mercator\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\","
      "SPHEROID[\"WGS 84\",6378137,298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\","
      "0.0174532925199433]],PROJECTION[\"Mercator_1SP\"],PARAMETER[\"central_meridian\",0],"
      "PARAMETER[\"scale_factor\",1],PARAMETER[\"false_easting\",0],PARAMETER[\"false_northing\",0],"
      "UNIT[\"metre\",1]]</SRS>\n  <GeoTransform>" +
      std::string(transform) + "</GeoTransform>\n</PAMDataset>\n";
  return platform::writeFileSafely(imagePath + ".aux.xml", text.data(), text.size());
}

// The description of a map in the data folder names no folder: the program fills in where its
// data folder is when it reads the description. The image it was made from is not kept.
std::u16string withoutPaths(const std::u16string& description) {
  std::u16string out;
  std::size_t start = 0;
  while (start < description.size()) {
    std::size_t end = description.find(u"\r\n", start);
    end = end == std::u16string::npos ? description.size() : end + 2;
    std::u16string line = description.substr(start, end - start);
    if (line.rfind(u"Filename=", 0) == 0) line = u"Filename=\r\n";
    if (line.rfind(u"CachePath=", 0) == 0) line = u"CachePath=\r\n";
    out += line;
    start = end;
  }
  return out;
}

}  // namespace

bool buildFlatWorldMap(const std::string& marbleMaps, const std::string& outputFolder) {
  namespace fs = std::filesystem;
  const std::string name = "QDR_WorldMap";
  Bitmap source = loadRgb(marbleMaps + "/bluemarble/bluemarble.jpg");
  Bitmap world = source ? mercatorWorld(source.get()) : Bitmap();
  // The import writes its description into the per-user own-maps folder: here that is a
  // scratch folder, so that making the default data never touches the user's maps.
  const std::string scratch = outputFolder + "/." + name + ".work";
  std::error_code error;
  fs::remove_all(scratch, error);
  fs::remove_all(outputFolder + "/" + name, error);
  std::vector<uint8_t> png;
  const std::string image = scratch + "/" + name + ".png";
  if (!world || !platform::makeFolders(scratch) || !encodeImage(world.get(), FIF_PNG, PNG_Z_BEST_SPEED, png) ||
      !platform::writeFileSafely(image, png.data(), png.size()) || !writeMercatorPlacement(image)) {
    std::fprintf(stderr, "mapgen: cannot make the flat world map's picture in %s\n", scratch.c_str());
    fs::remove_all(scratch, error);
    return false;
  }
  setenv("XDG_DATA_HOME", scratch.c_str(), 1);
  const std::string written = ownMapsFolder() + name + ".gbn";
  platform::u16ToArray(mapImportName, platform::utf8ToUtf16(name));
  importAsFlatMap = 1;
  const bool imported = importOwnMap(platform::utf8ToUtf16(image), platform::utf8ToUtf16(outputFolder),
                                     u"", 0, 0) == 0;
  unsetenv("XDG_DATA_HOME");
  std::vector<unsigned char> bytes;
  bool ok = imported && platform::readWholeFile(written, bytes, 1 << 20) && bytes.size() >= 2 &&
            bytes[0] == 0xFF && bytes[1] == 0xFE;
  if (ok) {
    std::u16string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    ok = platform::makeFolders(outputFolder + "/BaseMaps") &&
         writeUtf16File(outputFolder + "/BaseMaps/" + name + ".gbn", withoutPaths(text));
  }
  fs::remove_all(scratch, error);
  if (!ok) std::fprintf(stderr, "mapgen: the flat world map could not be made\n");
  return ok;
}

}  // namespace mapgen
