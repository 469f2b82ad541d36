// The elevation lookup on a small fixture data set (level 1: 4 x 2 tiles of 90 degrees): tile
// choice, interpolation, wrapping and clamping, the tile cache and its order, and failures.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "maps/elevation.h"
#include "maps/mb_tiles.h"
#include "model/project_settings.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "tests/maps/map_fixtures.h"

namespace {

// Tile (column x, row y from the north) holds x*1000 + y*500 + r + 2c, except tile (1, 1),
// which holds -(100 + r + 2c) (below sea level), tile (3, 1), which is missing, and tile (0, 1),
// whose data is not an image.
double sampleOf(int x, int y, double r, double c) {
  if (x == 1 && y == 1) return -(100 + r + 2 * c);
  return x * 1000 + y * 500 + r + 2 * c;
}

// The expected height: the samples are linear in r and c, so bilinear interpolation is exact.
double expectedAt(double lon, double lat) {
  double e = std::fmod(lon + 180.0 + 360.0 * 4, 360.0) / 90.0, d = (90.0 - lat) / 90.0;
  int x = std::min(3, static_cast<int>(e)), y = std::min(1, static_cast<int>(d));
  return sampleOf(x, y, (d - y) * 256.0, (e - x) * 256.0);
}

class ElevationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new mapfix::TempFolder;
    path = folder->file("Fixture.mbtiles");
    MbTiles db;
    openMbTiles(&db, platform::utf8ToUtf16(path), u"Fixture", 1, 0, -180, -90, 180, 90);
    for (int x = 0; x < 4; ++x) {
      for (int y = 0; y < 2; ++y) {
        if (x == 3 && y == 1) continue;
        std::vector<uint8_t> png =
            (x == 0 && y == 1) ? std::vector<uint8_t>{'n', 'o', 't', 'p', 'n', 'g'}
                               : mapfix::heightTilePng([&](int r, int c) {
                                   return static_cast<int16_t>(sampleOf(x, y, r, c));
                                 });
        insertMbTilesTile(&db, png.data(), png.size(), 1, x, 1 - y);  // TMS rows
      }
    }
    ASSERT_TRUE(closeMbTiles(&db));
  }
  static void TearDownTestSuite() {
    closeElevationDatabase();
    delete folder;
  }
  void SetUp() override {
    projectSettings.mountainsOn = 1;
    openElevationDatabaseAt(platform::utf8ToUtf16(path), 1, 4096);
  }
  static ElevationTile* entry(int x, int y) { return elevationTileGrid[x * 2 + y]; }

  static mapfix::TempFolder* folder;
  static std::string path;
};
mapfix::TempFolder* ElevationTest::folder = nullptr;
std::string ElevationTest::path;

TEST_F(ElevationTest, HeightsAreInterpolatedInsideTheirTile) {
  struct Case {
    double lon, lat;
  } cases[] = {{0, 90},          {12.5, 47.25},  {-100.3, 10.7}, {170.2, 89.9},
               {-45, -45},       {45.1, -10.01}, {-179.99, 0.5}, {89.999999, 30}};
  for (const Case& c : cases) {
    EXPECT_NEAR(elevationAt(c.lon, c.lat), expectedAt(c.lon, c.lat), 1e-6)
        << c.lon << ", " << c.lat;
  }
}

TEST_F(ElevationTest, NorthWestCornerOfATileIsItsFirstSample) {
  EXPECT_DOUBLE_EQ(elevationAt(0, 90), 2000);  // tile (2, 0), heights[0][0]
  EXPECT_DOUBLE_EQ(elevationAt(-90, 0), -100);  // tile (1, 1), heights[0][0]
  EXPECT_NE(entry(2, 0), nullptr);
}

TEST_F(ElevationTest, JustWestOfTheNextTileUsesTheTilesOwnLastColumn) {
  // The east edge of tile (2, 0) lies at longitude 90; tile (3, 0) starts with 3000.
  double h = elevationAt(90 - 1e-9, 90);
  EXPECT_NEAR(h, 2000 + 2 * 256, 1e-4);
  EXPECT_EQ(entry(3, 0), nullptr);  // the neighbour was not read
}

TEST_F(ElevationTest, LongitudesThatDifferByTurnsGiveTheSameHeight) {
  double h = elevationAt(10, 20);
  EXPECT_DOUBLE_EQ(elevationAt(370, 20), h);
  EXPECT_DOUBLE_EQ(elevationAt(-350, 20), h);
  EXPECT_DOUBLE_EQ(elevationAt(730, 20), h);
  EXPECT_EQ(elevationTileCount, 1);
}

TEST_F(ElevationTest, PolesDateLineAndBadInputStayInsideTheGrid) {
  EXPECT_DOUBLE_EQ(elevationAt(0, 90), 2000);           // row 0
  EXPECT_DOUBLE_EQ(elevationAt(0, 95), 2000);           // beyond the pole: clamped
  EXPECT_NEAR(elevationAt(10, -90), 2500 + 256 + 2 * 256 * (190.0 / 90 - 2), 1e-9);  // last row
  EXPECT_DOUBLE_EQ(elevationAt(10, -120), elevationAt(10, -90));
  // Longitude 180 wraps to -180 (column 0); just below it stays in column 3.
  EXPECT_DOUBLE_EQ(elevationAt(180, 45), elevationAt(-180, 45));
  EXPECT_NEAR(elevationAt(180 - 1e-12, 45), 3000 + 128 + 512, 1e-3);
  EXPECT_EQ(elevationAt(NAN, 10), 0);
  EXPECT_EQ(elevationAt(10, INFINITY), 0);
}

TEST_F(ElevationTest, NegativeSamplesAreSignedHeights) {
  EXPECT_NEAR(elevationAt(-45, -45), -(100 + 128 + 256), 1e-9);
}

TEST_F(ElevationTest, ReliefSwitchedOffGivesZeroWithoutTouchingTheCache) {
  projectSettings.mountainsOn = 0;
  EXPECT_EQ(elevationAt(12, 47), 0);
  EXPECT_EQ(elevationTileCount, 0);
  EXPECT_EQ(elevationTileLru, nullptr);
}

TEST_F(ElevationTest, MissingTileGivesZeroAndIsAskedAgain) {
  EXPECT_EQ(elevationAt(135, -45), 0);  // tile (3, 1)
  EXPECT_EQ(entry(3, 1), nullptr);
  EXPECT_EQ(elevationTileCount, 0);
}

TEST_F(ElevationTest, UndecodableTileIsMarkedAndNeverAskedAgain) {
  EXPECT_EQ(elevationAt(-135, -45), 0);  // tile (0, 1)
  EXPECT_EQ(entry(0, 1), noTileMark);
  EXPECT_EQ(elevationAt(-130, -40), 0);
  EXPECT_EQ(elevationTileCount, 0);
  emptyElevationCache();
  EXPECT_EQ(entry(0, 1), nullptr);
}

TEST_F(ElevationTest, LookupMovesItsTileToTheHeadAndKeepsTheOthersInOrder) {
  elevationAt(-170, 80);  // (0, 0)
  elevationAt(-80, 80);   // (1, 0)
  elevationAt(10, 80);    // (2, 0)
  ASSERT_EQ(elevationTileLru, entry(2, 0));
  elevationAt(-75, 70);  // (1, 0) to the front
  EXPECT_EQ(elevationTileLru, entry(1, 0));
  EXPECT_EQ(elevationTileLru->next, entry(2, 0));
  EXPECT_EQ(elevationTileLru->next->next, entry(0, 0));
  for (int i = 0; i < 5; ++i) elevationAt(-70 + i, 60);
  EXPECT_EQ(elevationTileLru, entry(1, 0));
  EXPECT_EQ(elevationTileLru->next, entry(2, 0));
  EXPECT_EQ(elevationTileLru->previous, nullptr);
  EXPECT_EQ(elevationTileLru->next->previous, elevationTileLru);
}

TEST_F(ElevationTest, FullCacheDropsTheTileUsedLongestAgo) {
  openElevationDatabaseAt(platform::utf8ToUtf16(path), 1, 3);  // holds 2 tiles
  elevationAt(-170, 80);  // (0, 0)
  elevationAt(-80, 80);   // (1, 0)
  elevationAt(-170, 70);  // (0, 0) again: (1, 0) is now the oldest
  elevationAt(10, 80);    // (2, 0) drops (1, 0)
  EXPECT_EQ(elevationTileCount, 2);
  EXPECT_EQ(entry(1, 0), nullptr);
  EXPECT_NE(entry(0, 0), nullptr);
  EXPECT_DOUBLE_EQ(elevationAt(-80, 80), expectedAt(-80, 80));  // reloaded
  EXPECT_NE(entry(1, 0), nullptr);
  EXPECT_EQ(entry(0, 0), nullptr);
  EXPECT_EQ(elevationTileCount, 2);
}

TEST_F(ElevationTest, MissingDatabaseGivesZeroEverywhere) {
  openElevationDatabaseAt(platform::utf8ToUtf16(folder->file("none.mbtiles")), 1, 4096);
  EXPECT_EQ(elevationAt(12, 47), 0);
  EXPECT_EQ(elevationAt(-100, -10), 0);
  EXPECT_EQ(elevationTileCount, 0);
}

// The edition's own data set is preferred; the smaller one is read at its own level when only it
// is installed.
TEST(ElevationDataSets, EditionDataSetFirstThenTheSmallerOne) {
  mapfix::TempFolder folder;
  std::string conf = folder.file("trelvana.conf");
  struct Case {
    const char* settings;
    int32_t level;
  } cases[] = {
      {"[SOFTWARE\\Qorvane\\Trelvana\\Globion\\LandHeight10]\nMapDir=/d/LandHeight10/\n"
       "[SOFTWARE\\Qorvane\\Trelvana\\Globion\\LandHeight]\nMapDir=/d/LandHeight/\n",
       editionElevationDataSet().level},
      {"[SOFTWARE\\Qorvane\\Trelvana\\Globion\\LandHeight]\nMapDir=/d/LandHeight/\n", 7},
      {"", editionElevationDataSet().level},
  };
  for (const Case& c : cases) {
    mapfix::writeFile(conf, std::string(c.settings));
    platform::setSettingsFile(conf);
    openElevationDatabase();
    EXPECT_EQ(maxElevationLevel, c.level) << c.settings;
    EXPECT_EQ(elevationTileGrid.size(), static_cast<std::size_t>(2 << c.level) << c.level);
    EXPECT_EQ(elevationTileCacheLimit, editionElevationDataSet().cacheLimit);
  }
  platform::setSettingsFile("");
  closeElevationDatabase();
}

// Damaged tiles (cut, flipped bytes, another size or depth) read as no data and never crash.
TEST(ElevationDamagedTiles, AreMarkedAndReadAsZero) {
  mapfix::TempFolder folder;
  std::string path = folder.file("Damaged.mbtiles");
  MbTiles db;
  openMbTiles(&db, platform::utf8ToUtf16(path), u"Damaged", 1, 0, -180, -90, 180, 90);
  std::vector<uint8_t> good = mapfix::heightTilePng([](int r, int c) { return int16_t(r + c); });
  uint32_t seed = 3;
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 2; ++y) {
      std::vector<uint8_t> tile = good;
      if (x == 0) tile.resize(tile.size() / (2 + y));  // cut short
      if (x == 1) {
        for (int k = 0; k < 40; ++k) {
          seed = seed * 1664525u + 1013904223u;
          tile[8 + (seed >> 8) % (tile.size() - 8)] ^= static_cast<uint8_t>(seed);
        }
      }
      if (x == 2) tile = mapfix::colourTilePng(24, 257, [](int, int) { return 0x010203u; });
      if (x == 3 && y == 0) tile = mapfix::colourTilePng(32, 512, [](int, int) { return 0u; });
      insertMbTilesTile(&db, tile.data(), tile.size(), 1, x, y);
    }
  }
  ASSERT_TRUE(closeMbTiles(&db));
  openElevationDatabaseAt(platform::utf8ToUtf16(path), 1, 4096);
  projectSettings.mountainsOn = 1;
  for (double lon = -170; lon < 180; lon += 45) {
    for (double lat = -80; lat < 90; lat += 40) {
      double h = elevationAt(lon, lat);
      if (lon > 90 && lat > 0) {
        EXPECT_GT(h, 0);  // the one good tile (TMS row 1 is the northern row)
      } else if (lon < -90 || lon > 0) {
        EXPECT_EQ(h, 0) << lon << " " << lat;
      }
    }
  }
  EXPECT_EQ(elevationTileGrid[2 * 2 + 0], noTileMark);  // 24-bit colour is not a height tile
  closeElevationDatabase();
}

TEST_F(ElevationTest, LookupsFromSeveralThreadsAgreeWithTheData) {
  openElevationDatabaseAt(platform::utf8ToUtf16(path), 1, 3);  // constant eviction
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 600; ++i) {
        double lon = -179.0 + std::fmod(i * 37.0 + t * 91.0, 268.0);  // columns 0..2
        double lat = 89.0 - std::fmod(i * 13.0 + t * 7.0, 88.0);      // row 0
        if (std::fabs(elevationAt(lon, lat) - expectedAt(lon, lat)) > 1e-6) ++wrong;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_LE(elevationTileCount, 2);
}

}  // namespace
