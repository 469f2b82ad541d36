// An imported own map on the globe: a geographic map (bounds stored west, north, east, south)
// and a Mercator map (no profile row) both show where they belong. The views are written as
// PNG files for review.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "geotiff_fixtures.h"
#include "globe/geo/tile_source_mbtiles.h"
#include "globe/map_layers.h"
#include "maps/map_descriptions.h"
#include "maps/map_folders.h"
#include "maps/maps.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "tests/globe/globe_test_support.h"

namespace {

constexpr double kHalf = 20037508.3428;

double mercatorMetres(double latitude) {
  return std::log(std::tan((90 + latitude) * M_PI / 360)) * kHalf / M_PI;
}

// Imports `file` as an image layer and makes it the project's additional map 1.
bool importAsLayer(const std::string& file, const std::u16string& name, const std::string& cache,
                   int modeFlags) {
  platform::u16ToArray(mapImportName, name);
  importAsFlatMap = 0;
  mapsAskYesNo = [](int, int) { return 1; };  // use the file's coordinates
  if (importOwnMap(platform::utf8ToUtf16(file), platform::utf8ToUtf16(cache), u"", 0, 0) != 0)
    return false;
  MapLayerConfig& r = projectSettings.mapLayers[1];
  std::memset(&r, 0, sizeof r);
  r.kind = 3;
  platform::u16ToArray(r.name, name);
  platform::u16ToArray(r.format, u"PNG");
  platform::u16ToArray(r.cachePath, platform::utf8ToUtf16(cache + "/"));
  r.tileSize = 512;
  r.tmsSource = 1;
  r.tmsFlags = static_cast<int16_t>(modeFlags);
  return true;
}

bool near(const uint8_t rgb[3], int r, int g, int b) {
  return std::abs(rgb[0] - r) < 40 && std::abs(rgb[1] - g) < 40 && std::abs(rgb[2] - b) < 40;
}

struct Case {
  const char* name;
  bool mercator;
  uint32_t colour;
};

TEST(OwnMapOnGlobe, ImportedMapsShowOverEurope) {
  for (const Case& c : {Case{"europe_geographic", false, 0xFF00FF}, Case{"europe_mercator", true, 0x00FFFF}}) {
    SCOPED_TRACE(c.name);
    const std::string folder = globe_test::scratchFolder(c.name);
    setenv("XDG_DATA_HOME", (folder + "/common").c_str(), 1);
    // 10 W to 30 E, 60 N to 35 N.
    const std::string file = folder + "/europe.tif";
    if (c.mercator) {
      const double north = mercatorMetres(60), south = mercatorMetres(35);
      const double west = -10 * kHalf / 180, east = 30 * kHalf / 180;
      const double t[6] = {west, (east - west) / 2048, 0, north, 0, (south - north) / 1536};
      ASSERT_TRUE(mapfix::writeSource(file, 2048, 1536, 3, true, t, mapfix::kMercator, nullptr,
                                      [&](int, int) { return c.colour; }));
    } else {
      const double t[6] = {-10, 40.0 / 2048, 0, 60, 0, -25.0 / 1280};
      ASSERT_TRUE(mapfix::writeSource(file, 2048, 1280, 3, true, t, mapfix::kWgs84, nullptr,
                                      [&](int, int) { return c.colour; }));
    }
    // The tiles go where the program puts own maps: a map record is only believed there.
    ASSERT_TRUE(importAsLayer(file, u"Europe", ownMapsFolder() + "Europe", c.mercator ? 3 : 1));

    globe_test::RenderedScene s;
    globe_test::makeScene(s, 256, 256);
    if (!s.earth || !s.viewClass) GTEST_SKIP() << "no OpenGL context";
    s.earth->viewRoot->getOrCreateStateSet()->getUniform("lighting")->set(false);
    rebuildMapLayers();
    globe_test::lookAt(s.earth, 47, 10, 1.2e7, 0, -90);
    std::vector<uint8_t> view = globe_test::render(s, true);
    globe_test::writeBgrPng(std::string("own_map_") + c.name + ".png", view, 256, 256);
    const int r = (c.colour >> 16) & 0xFF, g = (c.colour >> 8) & 0xFF, b = c.colour & 0xFF;
    uint8_t centre[3], east[3];
    globe_test::pixelRgb(view, 256, 128, 128, centre);  // 47 N, 10 E: inside the map
    globe_test::pixelRgb(view, 256, 250, 128, east);    // about 40 E: outside it
    EXPECT_TRUE(near(centre, r, g, b)) << int(centre[0]) << "," << int(centre[1]) << "," << int(centre[2]);
    EXPECT_FALSE(near(east, r, g, b)) << int(east[0]) << "," << int(east[1]) << "," << int(east[2]);
    detachMapLayers();
    std::memset(&projectSettings.mapLayers[1], 0, sizeof(MapLayerConfig));
  }
}

// What the globe reads back from an imported Mercator map's bounds row: the source's extent in
// degrees (west, south, east, north), the whole longitude range for a map across the date line.
TEST(OwnMapOnGlobe, MercatorMapExtentReadsBackInDegrees) {
  struct Extent {
    const char* name;
    double west, east, north, south;  // the source's edges in degrees
    geo::GeoExtent read;
  };
  for (const Extent& c : {Extent{"Europe", -10, 30, 60, 35, {-10, 35, 30, 60}},
                          Extent{"Pacific", 170, 190, 10, -10, {-180, -10, 180, 10}}}) {
    SCOPED_TRACE(c.name);
    const std::string folder = globe_test::scratchFolder(std::string("extent_") + c.name);
    setenv("XDG_DATA_HOME", (folder + "/common").c_str(), 1);
    const double west = c.west * kHalf / 180, east = c.east * kHalf / 180;
    const double north = mercatorMetres(c.north), south = mercatorMetres(c.south);
    const double t[6] = {west, (east - west) / 2048, 0, north, 0, (south - north) / 1536};
    const std::string file = folder + "/source.tif";
    ASSERT_TRUE(mapfix::writeSource(file, 2048, 1536, 3, true, t, mapfix::kMercator, nullptr,
                                    [](int, int) { return 0x336699u; }));
    const std::string cache = ownMapsFolder() + "Extent";
    ASSERT_TRUE(importAsLayer(file, platform::utf8ToUtf16(c.name), cache, 3));
    osg::ref_ptr<geo::MbTilesSource> source =
        new geo::MbTilesSource(cache + "/" + c.name + "/" + c.name + ".mbtiles", "png",
                               geo::Profile::SphericalMercator);
    ASSERT_TRUE(source->open());
    EXPECT_EQ(source->profile(), geo::Profile::SphericalMercator);
    EXPECT_NEAR(source->extent().west, c.read.west, 1e-6);
    EXPECT_NEAR(source->extent().south, c.read.south, 1e-6);
    EXPECT_NEAR(source->extent().east, c.read.east, 1e-6);
    EXPECT_NEAR(source->extent().north, c.read.north, 1e-6);
    std::memset(&projectSettings.mapLayers[1], 0, sizeof(MapLayerConfig));
  }
}

// Copies every tile of an imported map's database into a tile folder
// <folder>/<level>/<column>/<row>.png with rows counted from the north, the "google" tiling that
// mode bit 0 asks for. False when the database cannot be read or has no tile.
bool exportTileFolder(const std::string& database, const std::string& folder) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  sqlite3_stmt* st = nullptr;
  int count = 0;
  if (sqlite3_prepare_v2(db, "SELECT zoom_level, tile_column, tile_row, tile_data FROM tiles", -1,
                         &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const int z = sqlite3_column_int(st, 0), x = sqlite3_column_int(st, 1);
      const int y = (1 << z) - 1 - sqlite3_column_int(st, 2);
      const std::string columnFolder = folder + "/" + std::to_string(z) + "/" + std::to_string(x);
      if (!platform::makeFolders(columnFolder)) break;
      std::ofstream(columnFolder + "/" + std::to_string(y) + ".png", std::ios::binary)
          .write(static_cast<const char*>(sqlite3_column_blob(st, 3)), sqlite3_column_bytes(st, 3));
      ++count;
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return count > 0;
}

// The same tiles as a tile folder, described by the tms.xml that the program writes when it
// builds the layers, show on the globe exactly as from the database.
TEST(OwnMapOnGlobe, TileFolderWithTheProgramsTileMapIsDrawnLikeItsDatabase) {
  for (const Case& c : {Case{"folder_geographic", false, 0xFF00FF}, Case{"folder_mercator", true, 0x00FFFF}}) {
    SCOPED_TRACE(c.name);
    const std::string folder = globe_test::scratchFolder(c.name);
    setenv("XDG_DATA_HOME", (folder + "/common").c_str(), 1);
    // 10 W to 30 E, 60 N to 35 N, one colour in each half from west to east.
    const std::string file = folder + "/europe.tif";
    auto colour = [&](int x, int) { return x < 1024 ? c.colour : 0xFFFF00u; };
    if (c.mercator) {
      const double north = mercatorMetres(60), south = mercatorMetres(35);
      const double west = -10 * kHalf / 180, east = 30 * kHalf / 180;
      const double t[6] = {west, (east - west) / 2048, 0, north, 0, (south - north) / 1536};
      ASSERT_TRUE(mapfix::writeSource(file, 2048, 1536, 3, true, t, mapfix::kMercator, nullptr, colour));
    } else {
      const double t[6] = {-10, 40.0 / 2048, 0, 60, 0, -25.0 / 1280};
      ASSERT_TRUE(mapfix::writeSource(file, 2048, 1280, 3, true, t, mapfix::kWgs84, nullptr, colour));
    }
    const std::string cache = ownMapsFolder() + "Tiles";
    const int mode = c.mercator ? 3 : 1;
    ASSERT_TRUE(importAsLayer(file, u"Europe", cache, mode));
    ASSERT_TRUE(exportTileFolder(cache + "/Europe/Europe.mbtiles", cache + "/EuropeTiles"));

    globe_test::RenderedScene s;
    globe_test::makeScene(s, 256, 256);
    if (!s.earth || !s.viewClass) GTEST_SKIP() << "no OpenGL context";
    s.earth->viewRoot->getOrCreateStateSet()->getUniform("lighting")->set(false);
    auto view = [&](const char* png) {
      rebuildMapLayers();
      globe_test::lookAt(s.earth, 47, 10, 1.2e7, 0, -90);
      std::vector<uint8_t> v = globe_test::render(s, true);
      globe_test::writeBgrPng(std::string("own_map_") + c.name + png, v, 256, 256);
      detachMapLayers();
      return v;
    };
    const std::vector<uint8_t> fromDatabase = view("_database.png");
    MapLayerConfig& r = projectSettings.mapLayers[1];
    platform::u16ToArray(r.name, u"EuropeTiles");
    r.tmsSource = 0;  // a tile folder
    const std::vector<uint8_t> fromFolder = view("_folder.png");
    EXPECT_TRUE(platform::fileExists(cache + "/EuropeTiles/tms.xml"));

    const int red = (c.colour >> 16) & 0xFF, green = (c.colour >> 8) & 0xFF, blue = c.colour & 0xFF;
    uint8_t west[3], east[3];
    globe_test::pixelRgb(fromFolder, 256, 118, 128, west);  // 47 N, about 5 E: the first colour
    globe_test::pixelRgb(fromFolder, 256, 150, 128, east);  // 47 N, about 20 E: yellow
    EXPECT_TRUE(near(west, red, green, blue)) << int(west[0]) << "," << int(west[1]) << "," << int(west[2]);
    EXPECT_TRUE(near(east, 255, 255, 0)) << int(east[0]) << "," << int(east[1]) << "," << int(east[2]);
    // Pixel for pixel the view of the database.
    int differing = 0;
    for (std::size_t i = 0; i < fromFolder.size(); ++i)
      if (std::abs(fromFolder[i] - fromDatabase[i]) > 8) ++differing;
    EXPECT_LE(differing, static_cast<int>(fromFolder.size() / 200));
    std::memset(&projectSettings.mapLayers[1], 0, sizeof(MapLayerConfig));
  }
}

}  // namespace
