// The generated default map packages, read the way the program reads them: through the
// settings file the build writes next to the program.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cstdlib>
#include <memory>

#include "maps/elevation.h"
#include "maps/map_descriptions.h"
#include "maps/map_folders.h"
#include "maps/map_selection.h"
#include "maps/mb_tiles.h"
#include "model/project_reset.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "tests/maps/map_fixtures.h"

namespace {

// The tests read packages generated in the build folder, so these must exist before the tests run.
// Pointing the settings at the build's own file makes the normal package lookup find them instead
// of maps installed for the user.
class DefaultMapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setSettingsFile(TLV_BINARY_DIR "/app/trelvana.conf");
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
    // without its settings file.
    ASSERT_FALSE(platform::settingsFilePath().empty());
  }
  void TearDown() override { platform::setSettingsFile(""); }
  // The database of an installed package, found as the program finds it.
  std::string packageDatabase(const std::u16string& name) {
    // A successful readMapDir returns 0 and leaves the folder in mapDirPath, which is used right
    // after. BlueMarble thus becomes <folder>BlueMarble/BlueMarble.mbtiles. An unknown package
    // gives an empty path, which the callers' file checks and queries then report.
    if (readMapDir(name) != 0) return "";
    return fileSystemPath(mapDirPath + name + u"/" + name + u".mbtiles");
  }
};

TEST_F(DefaultMapsTest, ElevationOfKnownPlacesIsPlausible) {
  openElevationDatabase();
  EXPECT_EQ(maxElevationLevel, 7);  // only the smaller data set is generated
  // With relief off every lookup returns 0, and the sea and Dead Sea checks would pass without
  // reading any data.
  projectSettings.mountainsOn = 1;
  EXPECT_GT(elevationAt(86.925, 27.988), 5000) << "Everest region";
  EXPECT_LE(elevationAt(35.5, 31.5), 0) << "Dead Sea";
  EXPECT_EQ(elevationAt(-30.0, 0.0), 0) << "Atlantic";
  EXPECT_EQ(elevationAt(-140.0, -30.0), 0) << "Pacific";
  // The arguments are longitude, then latitude. The limits are wide because the height is
  // interpolated from a coarse grid and not surveyed at the place.
  double munich = elevationAt(11.575, 48.137);
  EXPECT_GT(munich, 400);
  EXPECT_LT(munich, 700);
  EXPECT_GT(elevationAt(-105.0, 39.7), 1200) << "Denver";
  // Switch and database are global, so both are put back for the tests that follow.
  projectSettings.mountainsOn = 0;
  closeElevationDatabase();
}

// Needs the sqlite3 and gdalinfo command line tools. The schema is compared as literal text, so
// even a changed space in a CREATE statement fails here.
TEST_F(DefaultMapsTest, EveryPackageOpensInSqliteAndGdal) {
  for (const char16_t* name : {u"BlueMarble", u"CBLM", u"LandHeight"}) {
    std::string db = packageDatabase(name);
    ASSERT_TRUE(platform::fileExists(db)) << db;
    std::string out;
    EXPECT_EQ(mapfix::runCommand("sqlite3 '" + db + "' .schema", out), 0);
    EXPECT_NE(out.find("CREATE TABLE metadata (name text, value text);"), std::string::npos);
    EXPECT_NE(out.find("CREATE TABLE tiles (zoom_level integer, tile_column integer, tile_row "
                       "integer, tile_data blob);"),
              std::string::npos);
    EXPECT_NE(out.find("CREATE UNIQUE INDEX tile_index ON tiles (zoom_level, tile_column, "
                       "tile_row);"),
              std::string::npos);
    EXPECT_EQ(mapfix::runCommand("gdalinfo '" + db + "'", out), 0) << out;
    EXPECT_NE(out.find("Driver: MBTiles/MBTiles"), std::string::npos);
    EXPECT_EQ(mapfix::queryRows(db, "SELECT value FROM metadata WHERE name = 'profile'"),
              std::vector<std::string>{"global-geodetic"});
  }
  std::string bm = packageDatabase(u"BlueMarble");
  // Levels 0 to 2 of a geodetic pyramid, two tiles wide at the top, hold 2 * 1 + 4 * 2 + 8 * 4 =
  // 42 tiles, so the count shows that none is missing.
  EXPECT_EQ(mapfix::queryRows(bm, "SELECT count(*) FROM tiles"), std::vector<std::string>{"42"});
}

TEST_F(DefaultMapsTest, BaseMapHasItsPreviewAndDescription) {
  // The preview takes two steps: the read fetches it from the package, then the load turns it into
  // the bitmap mapPackPreview, which has to be freed afterwards.
  ASSERT_EQ(readMapPackPreview(u"BlueMarble"), 0);
  ASSERT_EQ(loadMapPackPreview(), 0);
  EXPECT_EQ(FreeImage_GetWidth(mapPackPreview), 384u);
  EXPECT_EQ(FreeImage_GetHeight(mapPackPreview), 192u);
  freeMapPackPreview();

  std::string gbn = TLV_BINARY_DIR "/data/maps/BaseMaps/BlueMarble.gbn";
  // Set to 0 so that the description read next lands in baseLayers[0], where the checks look for
  // it.
  baseLayerCount = 0;
  ASSERT_EQ(readMapDescription(std::fopen(gbn.c_str(), "rb")), 0);
  ASSERT_EQ(baseLayerCount, 1);
  EXPECT_EQ(platform::utf16ToUtf8(platform::u16FromArray(baseLayers[0].Name)), "BlueMarble");
  EXPECT_EQ(platform::utf16ToUtf8(platform::u16FromArray(baseLayers[0].Format)), "JPG");
  EXPECT_EQ(baseLayers[0].MBTiles, 1);
  EXPECT_EQ(baseLayers[0].TileSize, 512);
  EXPECT_EQ(baseLayers[0].maxLevel, 2);
}

// The world map of flat-map mode comes with the data folder as an own map: its description is
// installed into the user's BaseMaps folder, gets the data folder's maps as its folder, and a new
// flat-map project's map choice opens on it, while it can never be deleted from there.
TEST_F(DefaultMapsTest, FlatWorldMapIsInstalledAndChosenForANewFlatMapProject) {
  mapfix::TempFolder temp;
  const char* value = std::getenv("XDG_DATA_HOME");
  // The value is copied at once because the setenv below may invalidate the pointer from getenv.
  // Unset and empty both end up as an empty string, and the end of the test unsets the variable
  // for either.
  const std::string savedData = value ? value : "";
  // Both the data home and databaseDir must be redirected before the scan, since the scan installs
  // the description into the user's folder. This way it writes to the temporary folder and not to
  // real user data.
  setenv("XDG_DATA_HOME", temp.file("common").c_str(), 1);
  const std::u16string savedDatabase = databaseDir;
  databaseDir = platform::utf8ToUtf16(TLV_BINARY_DIR "/data");
  scanMapDescriptions();

  const std::u16string packages = platform::utf8ToUtf16(TLV_BINARY_DIR "/data/maps/");
  int32_t found = -1;
  for (int32_t i = 0; i < imageLayerCount; ++i)
    if (platform::u16FromArray(imageLayers[i].Name) == u"QDR_WorldMap") found = i;
  // Has to be fatal, as found is used as an array index on the next line and -1 would read before
  // the first entry.
  ASSERT_GE(found, 0) << "no flat world map among the descriptions";
  const MapDescription& d = imageLayers[found];
  EXPECT_TRUE(platform::fileExists(baseMapsFolder() + "QDR_WorldMap.gbn"));
  EXPECT_EQ(d.Simple, 1);
  EXPECT_EQ(d.MBTiles, 1);
  EXPECT_EQ(d.Mercator, 1);
  EXPECT_EQ(platform::u16FromArray(d.CachePath), packages);
  EXPECT_TRUE(isKnownOwnMapCachePath(u"QDR_WorldMap", packages));
  EXPECT_NEAR(d.MapMinLonOriGPS, -180, 1e-6);
  EXPECT_NEAR(d.MapMaxLonOriGPS, 180, 1e-6);
  // Web Mercator ends at atan(sinh(pi)), about 85.0511 degrees, where the world becomes a square.
  EXPECT_NEAR(d.MapMaxLatOriGPS, 85.0511, 1e-3);
  const std::string db = TLV_BINARY_DIR "/data/maps/QDR_WorldMap/QDR_WorldMap.mbtiles";
  // sqlite3 joins columns with a bar, so a map with maxLevel 3 would have to answer "0|3". The
  // description must not promise levels that the database lacks.
  EXPECT_EQ(mapfix::queryRows(db, "SELECT min(zoom_level), max(zoom_level) FROM tiles"),
            (std::vector<std::string>{"0|" + std::to_string(d.maxLevel)}));

  projectSettings = ProjectSettings{};
  OwnMapSelection work = ownMapSelectionFromProject();
  const OwnMapSelectionLists lists = buildOwnMapSelectionLists(work);
  // Row 0 of the choice is "Off", so row n stands for maps[n - 1] and a chosen row below 1 means
  // that no map is selected.
  ASSERT_GE(lists.chosen, 1) << "the map choice opens on \"Off\"";
  EXPECT_EQ(lists.maps[lists.chosen - 1], found);
  for (int32_t i : lists.deletable) EXPECT_NE(i, found) << "the world map is offered for deletion";
  applyOwnMapSelection(work, lists);
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[1].cachePath), packages);
  EXPECT_EQ(projectSettings.ownMapMercator, 1);

  projectSettings = ProjectSettings{};
  databaseDir = savedDatabase;
  if (savedData.empty()) unsetenv("XDG_DATA_HOME");
  else setenv("XDG_DATA_HOME", savedData.c_str(), 1);
}

// The city-lights layer carries Natural Earth's country borders in its green channel. Europe's
// tile of level 2 (0 to 45 E, 45 to 90 N) is written with the borders painted yellow over the
// base map, for review.
TEST_F(DefaultMapsTest, CityLayerCarriesCountryBordersOverEurope) {
  // Level 2 has 8 by 4 tiles of 45 degrees. Column 4 starts at -180 + 4 * 45 = 0 E, and row 3,
  // counted from the south, at -90 + 3 * 45 = 45 N. The caller owns the returned bitmap; a missing
  // tile gives null.
  auto decodeTile = [&](const std::u16string& package) -> FIBITMAP* {
    MbTiles db;
    openMbTiles(&db, platform::utf8ToUtf16(packageDatabase(package)), u"", 0, 0, 0, 0, 0, 0);
    uint64_t size = 0;
    uint8_t* blob = readMbTilesTile(&db, size, 2, 4, 3);
    closeMbTiles(&db);
    if (!blob) return nullptr;
    // The stream reads straight from blob without copying it, so blob is freed only after the
    // decoding is done and the stream closed.
    FIMEMORY* stream = FreeImage_OpenMemory(blob, static_cast<DWORD>(size));
    FIBITMAP* image = FreeImage_LoadFromMemory(FreeImage_GetFileTypeFromMemory(stream, 0), stream, 0);
    FreeImage_CloseMemory(stream);
    std::free(blob);
    return image;
  };
  FIBITMAP* borders = decodeTile(u"CBLM");
  FIBITMAP* base = decodeTile(u"BlueMarble");
  ASSERT_NE(borders, nullptr);
  ASSERT_NE(base, nullptr);
  // The layer may come with 3 or 4 bytes per pixel, and the loop steps through it by this number.
  const unsigned bytes = FreeImage_GetBPP(borders) / 8;  // an opaque layer is stored as RGB
  ASSERT_GE(bytes, 3u);
  FIBITMAP* picture = FreeImage_ConvertTo24Bits(base);
  int borderPixels = 0;
  bool rhine = false;  // the French-German border on the Rhine near Strasbourg, 7.8 E 48.6 N
  for (int y = 0; y < 512; ++y) {
    const BYTE* in = FreeImage_GetScanLine(borders, 511 - y);
    BYTE* out = FreeImage_GetScanLine(picture, 511 - y);
    for (int x = 0; x < 512; ++x) {
      if (in[bytes * x + FI_RGBA_GREEN] < 128) continue;
      ++borderPixels;
      out[3 * x + FI_RGBA_RED] = 255;
      out[3 * x + FI_RGBA_GREEN] = 255;
      out[3 * x + FI_RGBA_BLUE] = 0;
      // 7.8 E is 7.8 / 45 * 512 = 89 pixels from the west edge, and 48.6 N is (90 - 48.6) / 45 *
      // 512 = 471 from the north. Five pixels of tolerance are a little under half a degree.
      if (std::abs(x - 89) <= 5 && std::abs(y - 471) <= 5) rhine = true;
    }
  }
  EXPECT_GT(borderPixels, 2000);
  EXPECT_TRUE(rhine);
  const char* output = std::getenv("TLV_TEST_OUTPUT_DIR");
  // The picture is for looking at and is written only when an output folder is set; the checks
  // above do not depend on it.
  if (output) {
    const std::string folder = std::string(output) + "/maps";
    platform::makeFolders(folder);
    FreeImage_Save(FIF_PNG, picture, (folder + "/europe_borders_level2.png").c_str(), 0);
  }
  // The 24-bit conversion made a bitmap of its own, so three are unloaded and not two.
  FreeImage_Unload(picture);
  FreeImage_Unload(base);
  FreeImage_Unload(borders);
}

}  // namespace
