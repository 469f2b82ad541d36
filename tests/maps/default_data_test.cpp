// The generated default map packages, read the way the program reads them: through the
// settings file the build writes next to the program.
#include <gtest/gtest.h>

#include "maps/elevation.h"
#include "maps/map_descriptions.h"
#include "maps/map_folders.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "tests/maps/map_fixtures.h"

namespace {

class DefaultMapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setSettingsFile(TLV_BINARY_DIR "/app/trelvana.conf");
    ASSERT_FALSE(platform::settingsFilePath().empty());
  }
  void TearDown() override { platform::setSettingsFile(""); }
  // The database of an installed package, found as the program finds it.
  std::string packageDatabase(const std::u16string& name) {
    if (readMapDir(name) != 0) return "";
    return fileSystemPath(mapDirPath + name + u"/" + name + u".mbtiles");
  }
};

TEST_F(DefaultMapsTest, ElevationOfKnownPlacesIsPlausible) {
  openElevationDatabase();
  EXPECT_EQ(maxElevationLevel, 7);  // only the smaller data set is generated
  projectSettings.mountainsOn = 1;
  EXPECT_GT(elevationAt(86.925, 27.988), 5000) << "Everest region";
  EXPECT_LE(elevationAt(35.5, 31.5), 0) << "Dead Sea";
  EXPECT_EQ(elevationAt(-30.0, 0.0), 0) << "Atlantic";
  EXPECT_EQ(elevationAt(-140.0, -30.0), 0) << "Pacific";
  double munich = elevationAt(11.575, 48.137);
  EXPECT_GT(munich, 400);
  EXPECT_LT(munich, 700);
  EXPECT_GT(elevationAt(-105.0, 39.7), 1200) << "Denver";
  projectSettings.mountainsOn = 0;
  closeElevationDatabase();
}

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
  EXPECT_EQ(mapfix::queryRows(bm, "SELECT count(*) FROM tiles"), std::vector<std::string>{"42"});
}

TEST_F(DefaultMapsTest, BaseMapHasItsPreviewAndDescription) {
  ASSERT_EQ(readMapPackPreview(u"BlueMarble"), 0);
  ASSERT_EQ(loadMapPackPreview(), 0);
  EXPECT_EQ(FreeImage_GetWidth(mapPackPreview), 384u);
  EXPECT_EQ(FreeImage_GetHeight(mapPackPreview), 192u);
  freeMapPackPreview();

  std::string gbn = TLV_BINARY_DIR "/data/maps/BaseMaps/BlueMarble.gbn";
  baseLayerCount = 0;
  ASSERT_EQ(readMapDescription(std::fopen(gbn.c_str(), "rb")), 0);
  ASSERT_EQ(baseLayerCount, 1);
  EXPECT_EQ(platform::utf16ToUtf8(platform::u16FromArray(baseLayers[0].Name)), "BlueMarble");
  EXPECT_EQ(platform::utf16ToUtf8(platform::u16FromArray(baseLayers[0].Format)), "JPG");
  EXPECT_EQ(baseLayers[0].MBTiles, 1);
  EXPECT_EQ(baseLayers[0].TileSize, 512);
  EXPECT_EQ(baseLayers[0].maxLevel, 2);
}

}  // namespace
