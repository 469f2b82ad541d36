// The own-map import on GeoTIFF and PNG sources made here through GDAL: the tile pyramid, the
// database rows, the placement of images without georeference, refusals, and that a failed
// import never costs the user an earlier map of the same name.
#include <gdal.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "maps/maps.h"
#include "platform/gdal_library.h"
#include "geotiff_fixtures.h"
#include "map_fixtures.h"
#include "model/project_settings.h"
#include "platform/text.h"

namespace {

std::vector<int> shownTexts;
std::vector<int> askedTexts;
std::vector<std::string> problems;
int answer = 1;             // what the questions are answered
int adaptCalls = 0;
int adaptHaveBounds = -1;
bool adaptCancels = false;

using mapfix::kMercator;
using mapfix::kWgs84;
using mapfix::sourceBlue;
using mapfix::sourceGreen;
using mapfix::sourceRed;
using mapfix::writeSource;

// Decodes a PNG blob: colour type, bit depth and the RGBA pixels.
struct DecodedPng {
  int colourType = -1;
  int bitDepth = 0;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

DecodedPng decodePng(const std::string& blob) {
  DecodedPng d;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, blob.data(), blob.size())) return d;
  d.width = image.width;
  d.height = image.height;
  d.colourType = (image.format & PNG_FORMAT_FLAG_ALPHA) ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
  d.bitDepth = 8;
  image.format = PNG_FORMAT_RGBA;
  d.rgba.resize(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr);
  return d;
}

std::string tileBlob(const std::string& db, int z, int c, int r) {
  std::vector<std::string> rows = mapfix::queryRows(
      db, "SELECT hex(tile_data) FROM tiles WHERE zoom_level=" + std::to_string(z) +
              " AND tile_column=" + std::to_string(c) + " AND tile_row=" + std::to_string(r));
  if (rows.empty()) return {};
  std::string bytes;
  const std::string& hex = rows[0];
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

class OwnMapImport : public ::testing::Test {
 protected:
  mapfix::TempFolder temp;
  std::string oldData;
  void SetUp() override {
    const char* value = std::getenv("XDG_DATA_HOME");
    oldData = value ? value : "";
    setenv("XDG_DATA_HOME", temp.file("common").c_str(), 1);
    shownTexts.clear();
    askedTexts.clear();
    problems.clear();
    answer = 1;
    adaptCalls = 0;
    adaptHaveBounds = -1;
    adaptCancels = false;
    mapsShowMessageText = [](int text) { shownTexts.push_back(text); };
    mapsReportProblem = [](const std::string& text) { problems.push_back(text); };
    mapsAskYesNo = [](int text, int) {
      askedTexts.push_back(text);
      return answer;
    };
    // OK pressed at once: the dialog's proposal for an image without placement.
    mapsAdaptMapDialog = [](MapImportBounds* b, int, int, int haveBounds) {
      ++adaptCalls;
      adaptHaveBounds = haveBounds;
      if (adaptCancels) return 1;
      if (haveBounds == 0) proposeImportBounds(*b, importImageWidth, importImageHeight);
      finishImportBounds(*b, importImageWidth, importImageHeight);
      return 0;
    };
    importAsFlatMap = 0;
    projectSettings = ProjectSettings{};
  }
  void TearDown() override {
    if (oldData.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", oldData.c_str(), 1);
  }
  int runImport(const std::string& source, const std::u16string& name) {
    platform::u16ToArray(mapImportName, name);
    return importOwnMap(platform::utf8ToUtf16(source), platform::utf8ToUtf16(cache()), u"", 0, 0);
  }
  std::string cache() const { return temp.file("cache"); }
  std::string database(const std::string& name) const {
    return cache() + "/" + name + "/" + name + ".mbtiles";
  }
};

const double kWorld[6] = {-180, 0.087890625, 0, 90, 0, -0.087890625};

TEST_F(OwnMapImport, WholeWorldGeoTiffGivesFortySixTilesOfThreeLevels) {
  ASSERT_TRUE(writeSource(temp.file("world.tif"), 4096, 2048, 3, true, kWorld, kWgs84));
  ASSERT_EQ(runImport(temp.file("world.tif"), u"World"), 0);
  EXPECT_EQ(askedTexts, std::vector<int>{430});
  EXPECT_EQ(adaptCalls, 0);
  const std::string db = database("World");
  EXPECT_EQ(mapfix::queryRows(db, "SELECT count(*) FROM tiles"), std::vector<std::string>{"46"});
  EXPECT_EQ(mapfix::queryRows(db, "SELECT zoom_level, count(*), max(tile_column), max(tile_row) "
                                  "FROM tiles GROUP BY zoom_level"),
            (std::vector<std::string>{"0|2|1|0", "1|8|3|1", "2|36|8|3"}));
  EXPECT_EQ(mapfix::queryRows(db, "SELECT name || '=' || value FROM metadata"),
            (std::vector<std::string>{
                "name=World", "type=overlay", "version=1.0.0",
                "description=Map created with Pathwick / Qorvane", "format=png",
                "profile=global-geodetic",
                "bounds=-180.0000000000000000000000000,90.0000000000000000000000000,"
                "180.0000000000000000000000000,-90.0000000000000000000000000"}));
  // Tile (2, 0, 3) is the source's top-left 512 x 512 pixels, opaque, in a 32-bit PNG.
  DecodedPng tile = decodePng(tileBlob(db, 2, 0, 3));
  ASSERT_EQ(tile.width, 512);
  EXPECT_EQ(tile.colourType, PNG_COLOR_TYPE_RGB_ALPHA);
  int wrong = 0;
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      const uint8_t* p = &tile.rgba[4 * (y * 512 + x)];
      if (p[0] != sourceRed(x, y) || p[1] != sourceGreen(x, y) || p[2] != sourceBlue(x, y) ||
          p[3] != 255)
        ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  // Level 1 halves level 2: its north-west tile starts with the mean of the source's first 2 x 2.
  DecodedPng coarse = decodePng(tileBlob(db, 1, 0, 1));
  ASSERT_EQ(coarse.width, 512);
  EXPECT_EQ(std::vector<int>(coarse.rgba.begin(), coarse.rgba.begin() + 4),
            (std::vector<int>{3, 1, 40, 255}));
  // Column 8 lies beyond the world's 8 columns and is fully transparent.
  DecodedPng beyond = decodePng(tileBlob(db, 2, 8, 0));
  ASSERT_EQ(beyond.width, 512);
  EXPECT_EQ(beyond.rgba[3], 0);
  // Every tile is an RGBA PNG, including the fully opaque ones.
  for (const std::string& key : mapfix::queryRows(db, "SELECT zoom_level||' '||tile_column||' '||tile_row FROM tiles")) {
    int z, c, r;
    std::sscanf(key.c_str(), "%d %d %d", &z, &c, &r);
    EXPECT_EQ(decodePng(tileBlob(db, z, c, r)).colourType, PNG_COLOR_TYPE_RGB_ALPHA) << key;
  }
  // The tile-map document and the description.
  const std::string tms = mapfix::readFile(cache() + "/World/tms.xml");
  EXPECT_NE(tms.find("epsg:4326"), std::string::npos);
  EXPECT_NE(tms.find("order=\"2\""), std::string::npos);
  const std::string gbn = mapfix::readFile(temp.file("common") +
                                           "/Qorvane/Globion/OwnMaps/World.gbn");
  ASSERT_GT(gbn.size(), 2u);
  std::u16string text;
  for (std::size_t i = 2; i + 1 < gbn.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<uint8_t>(gbn[i]) | (static_cast<uint8_t>(gbn[i + 1]) << 8)));
  EXPECT_EQ(text.rfind(u"ImageLayer\r\nName=World\r\nWidth=4096\r\nHeight=2048\r\nminLevel=1\r\n"
                       u"maxLevel=2\r\nTileSize=512\r\nFormat=PNG\r\nMode=1\r\nMBTiles=1\r\nFilename=",
                       0),
            0u);
  // Nothing of the build is left beside the map.
  struct stat st;
  EXPECT_NE(::stat((cache() + "/.World.import").c_str(), &st), 0);
}

TEST_F(OwnMapImport, PictureWithoutGeoreferenceIsPlacedByTheDialogsProposal) {
  struct Case {
    int width, height;
    double west, north, east, south;
    int maxLevel;
  };
  for (const Case& c : {Case{2000, 1000, -90, 45, 90, -45, 2}, Case{5000, 1000, -90, 18, 90, -18, 4}}) {
    SCOPED_TRACE(c.width);
    const std::string file = temp.file("plain" + std::to_string(c.width) + ".png");
    ASSERT_TRUE(writeSource(file, c.width, c.height, 3, false));
    const std::u16string name = u"Plain" + platform::utf8ToUtf16(std::to_string(c.width));
    ASSERT_EQ(runImport(file, name), 0);
    EXPECT_EQ(adaptHaveBounds, 0);
    EXPECT_DOUBLE_EQ(mapImportBounds.west, c.west);
    EXPECT_DOUBLE_EQ(mapImportBounds.north, c.north);
    EXPECT_DOUBLE_EQ(mapImportBounds.east, c.east);
    EXPECT_DOUBLE_EQ(mapImportBounds.south, c.south);
    EXPECT_EQ(importTopLevel(mapImportBounds, false), c.maxLevel);
    const std::string db = database(platform::utf16ToUtf8(name));
    EXPECT_EQ(mapfix::queryRows(db, "SELECT max(zoom_level) FROM tiles"),
              std::vector<std::string>{std::to_string(c.maxLevel)});
  }
}

TEST_F(OwnMapImport, TooSmallOrUnreadableSourcesAreRefusedWithTheirText) {
  struct Case {
    int width, height, bands;
    int text;
  };
  for (const Case& c : {Case{1023, 2000, 3, 37}, Case{2000, 511, 3, 37}, Case{1024, 512, 2, 36}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    shownTexts.clear();
    const std::string file = temp.file("small.tif");
    ASSERT_TRUE(writeSource(file, c.width, c.height, c.bands, false));
    EXPECT_EQ(runImport(file, u"Small"), -1);
    EXPECT_EQ(shownTexts, std::vector<int>{c.text});
  }
  shownTexts.clear();
  mapfix::writeFile(temp.file("garbage.tif"), std::string("not an image"));
  EXPECT_EQ(runImport(temp.file("garbage.tif"), u"Small"), -1);
  EXPECT_EQ(shownTexts, std::vector<int>{31});
  // 1024 x 512 is just large enough.
  ASSERT_TRUE(writeSource(temp.file("least.png"), 1024, 512, 3, false));
  EXPECT_EQ(runImport(temp.file("least.png"), u"Least"), 0);
}

TEST_F(OwnMapImport, UnreadableSourceUnderAnExistingNameKeepsTheOldMap) {
  ASSERT_TRUE(writeSource(temp.file("world.tif"), 4096, 2048, 3, true, kWorld, kWgs84));
  ASSERT_EQ(runImport(temp.file("world.tif"), u"Alps"), 0);
  const std::string before = mapfix::readFile(database("Alps"));
  mapfix::writeFile(temp.file("broken.tif"), std::string("II*\0broken", 10));
  askedTexts.clear();
  EXPECT_EQ(runImport(temp.file("broken.tif"), u"Alps"), -1);
  EXPECT_EQ(askedTexts, std::vector<int>{432});
  EXPECT_EQ(shownTexts.back(), 31);
  EXPECT_EQ(mapfix::readFile(database("Alps")), before);
  struct stat st;
  EXPECT_EQ(::stat((temp.file("common") + "/Qorvane/Globion/OwnMaps/Alps.gbn").c_str(), &st), 0);
  // Answering No leaves everything as it was without reading the source.
  answer = 0;
  EXPECT_EQ(runImport(temp.file("world.tif"), u"Alps"), -1);
  EXPECT_EQ(mapfix::readFile(database("Alps")), before);
}

TEST_F(OwnMapImport, WithoutGdalAGoodSourceIsRefusedLikeAnUnreadableOne) {
  ASSERT_TRUE(writeSource(temp.file("world.tif"), 4096, 2048, 3, true, kWorld, kWgs84));
  struct RestoreGdal {
    ~RestoreGdal() { platform::setGdalLibraryNameForTests(""); }
  } restore;
  // GDAL not installed, and a library under its name that lacks its functions.
  for (const char* wrong : {"libtlv_no_such_gdal.so.1", "libz.so.1"}) {
    SCOPED_TRACE(wrong);
    platform::setGdalLibraryNameForTests(wrong);
    shownTexts.clear();
    EXPECT_EQ(runImport(temp.file("world.tif"), u"Alps"), -1);
    EXPECT_EQ(shownTexts, std::vector<int>{31});
    struct stat st;
    EXPECT_NE(::stat(database("Alps").c_str(), &st), 0);
  }
  platform::setGdalLibraryNameForTests("");
  shownTexts.clear();
  EXPECT_EQ(runImport(temp.file("world.tif"), u"Alps"), 0);
  EXPECT_TRUE(shownTexts.empty());
}

TEST_F(OwnMapImport, FailedTileStoreIsReportedAndLeavesNoPartialMap) {
  ASSERT_TRUE(writeSource(temp.file("world.tif"), 4096, 2048, 3, true, kWorld, kWgs84));
  ASSERT_EQ(runImport(temp.file("world.tif"), u"Broken"), 0);
  const std::string before = mapfix::readFile(database("Broken"));
  // The database refuses a tile after the first row (as on a full disk).
  mapsRenderView = [] {
    if (mapImportTiles) mapImportTiles->failed = 1;
  };
  const int result = runImport(temp.file("world.tif"), u"Broken");
  mapsRenderView = [] {};
  EXPECT_EQ(result, -1);
  ASSERT_FALSE(shownTexts.empty());
  EXPECT_EQ(shownTexts.back(), 38);
  EXPECT_EQ(mapImportTiles, nullptr);
  // The earlier map stays, and nothing of the failed build is left.
  EXPECT_EQ(mapfix::readFile(database("Broken")), before);
  struct stat st;
  EXPECT_NE(::stat((cache() + "/.Broken.import").c_str(), &st), 0);
}

TEST_F(OwnMapImport, NamesThatWouldLeaveTheCacheFolderAreRefused) {
  ASSERT_TRUE(writeSource(temp.file("world.tif"), 4096, 2048, 3, true, kWorld, kWgs84));
  for (const std::u16string& name : {std::u16string(u"../escape"), std::u16string(u".."),
                                     std::u16string(u"a/b"), std::u16string(u"a\\b"),
                                     std::u16string(u".hidden"), std::u16string(u"")}) {
    problems.clear();
    EXPECT_EQ(runImport(temp.file("world.tif"), name), -1);
    EXPECT_EQ(problems.size(), 1u);
  }
  struct stat st;
  EXPECT_NE(::stat(temp.file("escape").c_str(), &st), 0);
}

TEST_F(OwnMapImport, MapAcrossTheAntimeridianKeepsBothPartsOnEveryLevel) {
  // 160E to 200E (= 160W), 40 degrees by 20, north up.
  const double transform[6] = {160, 40.0 / 2048, 0, 10, 0, -20.0 / 1024};
  ASSERT_TRUE(writeSource(temp.file("pacific.tif"), 2048, 1024, 3, true, transform, kWgs84));
  ASSERT_EQ(runImport(temp.file("pacific.tif"), u"Pacific"), 0);
  const std::string db = database("Pacific");
  const int top = std::stoi(mapfix::queryRows(db, "SELECT max(zoom_level) FROM tiles")[0]);
  for (int level = 0; level <= top; ++level) {
    SCOPED_TRACE(level);
    const int columns = 2 << level;
    // Both the east end (last column) and the part past 180 degrees (column 0) have tiles.
    const auto west = mapfix::queryRows(db, "SELECT count(*) FROM tiles WHERE zoom_level=" +
                                                std::to_string(level) + " AND tile_column=0");
    const auto east = mapfix::queryRows(db, "SELECT count(*) FROM tiles WHERE zoom_level=" +
                                                std::to_string(level) + " AND tile_column=" +
                                                std::to_string(columns - 1));
    EXPECT_NE(west[0], "0");
    EXPECT_NE(east[0], "0");
  }
}

TEST_F(OwnMapImport, MercatorSourceBecomesAMercatorLayerWithoutProfileRow) {
  const double transform[6] = {-20037508.3428, 40075016.6856 / 2048, 0, 20037508.3428, 0,
                               -40075016.6856 / 2048};
  ASSERT_TRUE(writeSource(temp.file("merc.tif"), 2048, 2048, 3, true, transform, kMercator));
  ASSERT_EQ(runImport(temp.file("merc.tif"), u"Merc"), 0);
  const std::string db = database("Merc");
  EXPECT_EQ(mapfix::queryRows(db, "SELECT count(*) FROM metadata"), std::vector<std::string>{"6"});
  EXPECT_EQ(mapfix::queryRows(db, "SELECT count(*) FROM metadata WHERE name='profile'"),
            std::vector<std::string>{"0"});
  // Bounds in degrees, so readers can use them.
  const std::string bounds = mapfix::queryRows(db, "SELECT value FROM metadata WHERE name='bounds'")[0];
  EXPECT_EQ(bounds.substr(0, 6), "-180.0");
  EXPECT_NE(bounds.find(",85.05"), std::string::npos);
  const std::string tms = mapfix::readFile(cache() + "/Merc/tms.xml");
  EXPECT_NE(tms.find("epsg:900913"), std::string::npos);
  // Imported as the flat map, the same source is tiled geographically with the Mercator flag.
  importAsFlatMap = 1;
  ASSERT_EQ(runImport(temp.file("merc.tif"), u"MercFlat"), 0);
  EXPECT_EQ(projectSettings.ownMapMercator, 1);
  EXPECT_NEAR(projectSettings.ownMapNorth, 85.0511, 1e-3);
  EXPECT_NEAR(projectSettings.ownMapWest, -180, 1e-9);
  EXPECT_DOUBLE_EQ(projectSettings.flatMapMaxY, 1.0);
  EXPECT_EQ(mapfix::queryRows(database("MercFlat"), "SELECT value FROM metadata WHERE name='profile'"),
            std::vector<std::string>{"global-geodetic"});
}

// The four numbers of a database's bounds row (west, north, east, south as the import writes them).
std::vector<double> boundsRow(const std::string& db) {
  const std::vector<std::string> rows =
      mapfix::queryRows(db, "SELECT value FROM metadata WHERE name='bounds'");
  std::vector<double> v(4, std::numeric_limits<double>::quiet_NaN());
  if (!rows.empty()) std::sscanf(rows[0].c_str(), "%lf,%lf,%lf,%lf", &v[0], &v[1], &v[2], &v[3]);
  return v;
}

double mercatorMetres(double latitude) {
  return std::log(std::tan((90 + latitude) * M_PI / 360)) * 20037508.3428 / M_PI;
}

MapImportBounds boundsSeenByTheDialog;

// A Mercator source is written with its bounds in degrees (the globe reads the row as degrees),
// the clamp of the date line applying to degrees; placed by hand, its metres reach the adapt-map
// dialog as the degrees they stand for, and the rectangle the user confirms is where the map goes.
TEST_F(OwnMapImport, MercatorBoundsAreDegreesAlsoWhenPlacedByHand) {
  const double half = 20037508.3428;
  struct Case {
    const char* name;
    double west, east, north, south;  // degrees of the source's edges
    int answer;                        // 1: use the file's coordinates, 0: place by hand
    std::vector<double> bounds;        // the row: west, north, east, south
    const char* profile;               // "" for none
  };
  const Case cases[] = {
      {"Europe", -10, 30, 60, 35, 1, {-10, 60, 30, 35}, ""},
      {"Pacific", 170, 190, 10, -10, 1, {-180, 10, 180, -10}, ""},
      {"ByHand", -10, 30, 60, 35, 0, {-10, 60, 30, 35}, "global-geodetic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double west = c.west * half / 180, east = c.east * half / 180;
    const double north = mercatorMetres(c.north), south = mercatorMetres(c.south);
    const double t[6] = {west, (east - west) / 2048, 0, north, 0, (south - north) / 1536};
    const std::string file = temp.file(std::string(c.name) + ".tif");
    ASSERT_TRUE(writeSource(file, 2048, 1536, 3, true, t, kMercator));
    answer = c.answer;
    adaptCalls = 0;
    boundsSeenByTheDialog = MapImportBounds{};
    mapsAdaptMapDialog = [](MapImportBounds* b, int, int, int) {
      ++adaptCalls;
      boundsSeenByTheDialog = *b;
      finishImportBounds(*b, importImageWidth, importImageHeight);  // OK at once
      return 0;
    };
    const std::u16string name = platform::utf8ToUtf16(c.name);
    ASSERT_EQ(runImport(file, name), 0);
    const std::string db = database(c.name);
    const std::vector<double> bounds = boundsRow(db);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(bounds[i], c.bounds[i], 1e-6) << i;
    EXPECT_EQ(mapfix::queryRows(db, "SELECT value FROM metadata WHERE name='profile'"),
              c.profile[0] ? std::vector<std::string>{c.profile} : std::vector<std::string>{});
    if (c.answer == 0) {
      EXPECT_EQ(adaptCalls, 1);
      EXPECT_NEAR(boundsSeenByTheDialog.west, c.west, 1e-6);
      EXPECT_NEAR(boundsSeenByTheDialog.east, c.east, 1e-6);
      EXPECT_NEAR(boundsSeenByTheDialog.north, c.north, 1e-6);
      EXPECT_NEAR(boundsSeenByTheDialog.south, c.south, 1e-6);
      EXPECT_NE(mapfix::readFile(cache() + "/" + c.name + "/tms.xml").find("epsg:4326"),
                std::string::npos);
      // Level 3 of the geographic tiling (16 x 8 tiles of 22.5 degrees): the map starts in
      // column 7 (from -22.5 degrees) and the northern row 1 (from 67.5 degrees).
      EXPECT_EQ(mapfix::queryRows(db, "SELECT min(tile_column) || ' ' || max(tile_row) FROM tiles "
                                      "WHERE zoom_level=3"),
                std::vector<std::string>{"7 6"});
    }
  }
}

TEST_F(OwnMapImport, FourBandSourceKeepsItsTransparency) {
  ASSERT_TRUE(writeSource(temp.file("holes.tif"), 4096, 2048, 4, true, kWorld, kWgs84,
              [](int x, int) { return static_cast<uint8_t>(x < 1024 ? 0 : 255); }));
  ASSERT_EQ(runImport(temp.file("holes.tif"), u"Holes"), 0);
  DecodedPng clear = decodePng(tileBlob(database("Holes"), 2, 0, 3));
  DecodedPng solid = decodePng(tileBlob(database("Holes"), 2, 3, 3));
  ASSERT_EQ(clear.width, 512);
  ASSERT_EQ(solid.width, 512);
  EXPECT_EQ(clear.rgba[3], 0);
  EXPECT_EQ(solid.rgba[3], 255);
}

// A georeference that cannot be placed (not a number, infinite, or an origin or extent far
// beyond the world) is refused with the import's message at once, and leaves nothing behind.
TEST_F(OwnMapImport, BrokenGeoreferenceIsRefusedWithoutHanging) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    double transform[6];
    const char* wkt;
  };
  const Case cases[] = {
      {"far west origin", {-1e30, 0.01, 0, 50, 0, -0.01}, kWgs84},
      {"far east origin", {1e30, 0.01, 0, 50, 0, -0.01}, kWgs84},
      {"far Mercator origin", {-1e30, 100, 0, 0, 0, -100}, kMercator},
      {"not-a-number origin", {nan, 0.01, 0, 50, 0, -0.01}, kWgs84},
      {"infinite origin", {-inf, 0.01, 0, 50, 0, -0.01}, kWgs84},
      {"infinite pixel size", {10, inf, 0, 50, 0, -0.01}, kWgs84},
      {"north far above the pole", {10, 0.01, 0, 1e30, 0, -0.01}, kWgs84},
      {"wider than the world", {-180, 1.0, 0, 50, 0, -0.01}, kWgs84},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shownTexts.clear();
    askedTexts.clear();
    ASSERT_TRUE(writeSource(temp.file("far.tif"), 1024, 512, 3, true, c.transform, c.wkt));
    EXPECT_EQ(runImport(temp.file("far.tif"), u"Far"), -1);
    EXPECT_EQ(shownTexts, std::vector<int>{38});
    EXPECT_TRUE(askedTexts.empty());
    struct stat st;
    EXPECT_NE(::stat((cache() + "/Far").c_str(), &st), 0);
    EXPECT_NE(::stat((temp.file("common") + "/Qorvane/Globion/OwnMaps/Far.gbn").c_str(), &st), 0);
  }
}

// The top level is limited to what tile numbers hold, however small the source's pixels; the
// levels of ordinary sources are unchanged.
TEST_F(OwnMapImport, TopLevelIsCappedForTinyPixels) {
  struct Case {
    double pixel;
    int level;
  };
  for (const Case& c : {Case{0.087890625, 2}, Case{1e-6, kMaxImportLevel}, Case{1e-12, kMaxImportLevel},
                        Case{1e-300, kMaxImportLevel}}) {
    SCOPED_TRACE(c.pixel);
    MapImportBounds b{};
    b.west = 10;
    b.north = 50;
    b.east = 10 + 1024 * c.pixel;
    b.south = 50 - 512 * c.pixel;
    b.pixelWidth = c.pixel;
    b.pixelHeight = -c.pixel;
    EXPECT_EQ(importTopLevel(b, false), c.level);
    EXPECT_LE(importTopLevel(b, true), kMaxImportLevel);
    const ImportTileGrid g = importTileGrid(b, false, importTopLevel(b, false));
    EXPECT_EQ(g.columns, 2 << g.level);
    EXPECT_GT(g.endColumn, g.firstColumn);
    EXPECT_GT(g.endRow, g.firstRow);
  }
  // A whole import of such a source stores real tiles at the capped level.
  const double tiny[6] = {10, 1e-12, 0, 50, 0, -1e-12};
  ASSERT_TRUE(writeSource(temp.file("tiny.tif"), 1024, 512, 3, true, tiny, kWgs84));
  ASSERT_EQ(runImport(temp.file("tiny.tif"), u"Tiny"), 0);
  EXPECT_EQ(mapfix::queryRows(database("Tiny"), "SELECT max(zoom_level) FROM tiles"),
            std::vector<std::string>{std::to_string(kMaxImportLevel)});
  EXPECT_NE(mapfix::queryRows(database("Tiny"), "SELECT count(*) FROM tiles WHERE zoom_level=" +
                                                    std::to_string(kMaxImportLevel)),
            std::vector<std::string>{"0"});
}

// A placement that touches no tile of the world (here a mirrored source whose east edge lies
// west of the date line) makes no map: the import fails with its message and leaves nothing.
TEST_F(OwnMapImport, ImportThatStoresNoTileFails) {
  const double mirrored[6] = {-180, -0.01, 0, 50, 0, -0.01};
  ASSERT_TRUE(writeSource(temp.file("mirrored.tif"), 1024, 512, 3, true, mirrored, kWgs84));
  EXPECT_EQ(runImport(temp.file("mirrored.tif"), u"Mirrored"), -1);
  ASSERT_FALSE(shownTexts.empty());
  EXPECT_EQ(shownTexts.back(), 38);
  struct stat st;
  EXPECT_NE(::stat((cache() + "/Mirrored").c_str(), &st), 0);
  EXPECT_NE(::stat((cache() + "/.Mirrored.import").c_str(), &st), 0);
  EXPECT_NE(::stat((temp.file("common") + "/Qorvane/Globion/OwnMaps/Mirrored.gbn").c_str(), &st), 0);
}

}  // namespace

namespace {

std::vector<int> progressSteps;
int viewRenders = 0;

// Every tile of a database: level, column, row and the tile's bytes in hex, in key order.
std::vector<std::string> allTiles(const std::string& db) {
  return mapfix::queryRows(db, "SELECT zoom_level || ' ' || tile_column || ' ' || tile_row || ' ' "
                               "|| hex(tile_data) FROM tiles ORDER BY zoom_level, tile_column, "
                               "tile_row");
}

// The tiles are encoded on several threads and stored by one: the map, the progress and the
// redraws behind the progress box are those of a one-thread import, tile for tile and byte
// for byte (a transparent 4-band source across the antimeridian, so that wrapped columns, absent
// quarters and filled edges all take part).
TEST_F(OwnMapImport, ThreadedImportWritesTheSameTilesAsOneThread) {
  const double transform[6] = {150, 50.0 / 2560, 0, 30, 0, -40.0 / 2048};
  ASSERT_TRUE(writeSource(temp.file("pacific.tif"), 2560, 2048, 4, true, transform, kWgs84,
                          [](int x, int y) { return (x / 97 + y / 61) % 3 == 0 ? 0 : 255; }));
  auto* const oldProgress = mapsUpdateProgress;
  auto* const oldRender = mapsRenderView;
  mapsUpdateProgress = [](int percent) { progressSteps.push_back(percent); };
  mapsRenderView = [] { ++viewRenders; };
  struct Run {
    int threads;
    std::vector<std::string> tiles;
    std::vector<int> progress;
    int renders;
  };
  std::vector<Run> runs;
  for (int threads : {1, 2, 7}) {
    SCOPED_TRACE(threads);
    ownMapImportThreads = threads;
    progressSteps.clear();
    viewRenders = 0;
    const std::u16string name = u"Pacific" + platform::utf8ToUtf16(std::to_string(threads));
    ASSERT_EQ(runImport(temp.file("pacific.tif"), name), 0);
    runs.push_back({threads, allTiles(database(platform::utf16ToUtf8(name))), progressSteps,
                    viewRenders});
  }
  ownMapImportThreads = 0;
  mapsUpdateProgress = oldProgress;
  mapsRenderView = oldRender;
  ASSERT_GT(runs[0].tiles.size(), 20u);
  // The progress climbs twice, while the source loads and while the tiles are made, one step a
  // tile.
  int restarts = 0;
  for (std::size_t i = 1; i < runs[0].progress.size(); ++i)
    if (runs[0].progress[i] < runs[0].progress[i - 1]) ++restarts;
  EXPECT_EQ(restarts, 1);
  EXPECT_GT(runs[0].progress.size(), 2048u + 20u);
  EXPECT_GT(runs[0].renders, 4);
  for (const Run& run : runs) {
    SCOPED_TRACE(run.threads);
    EXPECT_TRUE(run.tiles == runs[0].tiles) << run.tiles.size() << " tiles against "
                                            << runs[0].tiles.size();
    EXPECT_EQ(run.progress, runs[0].progress);
    EXPECT_EQ(run.renders, runs[0].renders);
  }
}

}  // namespace
