// The default-map generator's reading of the source height map: two tiles side by side, signed
// heights in the green and blue bytes, voids and damaged pixels filled from their neighbours.
#include <gtest/gtest.h>

#include "tests/maps/map_fixtures.h"
#include "tools/mapgen/world_image.h"

namespace {

// A 4 x 4 RGB PNG whose pixel (y, x) encodes height(y, x) in green (high) and blue (low).
std::string writeHeightTile(const mapfix::TempFolder& temp, const char* name,
                            int16_t (*height)(int y, int x)) {
  std::vector<uint8_t> png = mapfix::colourTilePng(24, 4, [height](int y, int x) {
    auto bits = static_cast<uint16_t>(height(y, x));
    return static_cast<uint32_t>((bits >> 8) << 8 | (bits & 0xFF));  // green, blue
  });
  std::string path = temp.file(name);
  mapfix::writeFile(path, png);
  return path;
}

TEST(HeightSource, TilesJoinWestToEastWithSignedHeightsAndFilledVoids) {
  mapfix::TempFolder temp;
  std::string west = writeHeightTile(temp, "w.png", [](int y, int x) -> int16_t {
    if (y == 1 && x == 1) return -32768;  // no data
    if (y == 2 && x == 2) return 8200;    // a spike in a plain
    return static_cast<int16_t>(100 + 10 * y + x);
  });
  std::string east = writeHeightTile(temp, "e.png", [](int y, int x) -> int16_t {
    if (y == 0 && x == 3) return 32001;  // beyond any land
    return static_cast<int16_t>(-400 + y);  // below sea level
  });
  mapgen::HeightMap map;
  ASSERT_TRUE(mapgen::loadHeightMap({west, east}, map));
  ASSERT_EQ(map.width, 8);
  ASSERT_EQ(map.height, 4);
  EXPECT_EQ(map.at(0, 0), 100);
  EXPECT_EQ(map.at(3, 2), 123);
  EXPECT_EQ(map.at(4, 3), -397);
  // The void takes the mean of its eight neighbours (the spike beside it is a void too).
  EXPECT_EQ(map.at(1, 1), (100 + 101 + 102 + 110 + 112 + 120 + 121) / 7);
  EXPECT_LT(map.at(2, 2), 200);
  EXPECT_LT(map.at(7, 0), 0);
  for (int16_t v : map.metres) {
    EXPECT_GE(v, -500);
    EXPECT_LE(v, 9000);
  }
  // Samples lie at pixel centres; longitudes wrap across the date line.
  EXPECT_DOUBLE_EQ(map.sample(-180 + 22.5, 90 - 22.5), 100);
  EXPECT_DOUBLE_EQ(map.sample(-180, 90 - 22.5), (100 + map.at(7, 0)) / 2.0);
  EXPECT_FALSE(map.allZero(-180, 90, -90, 0));
}

TEST(HeightSource, MissingOrMismatchedTilesAreRefused) {
  mapfix::TempFolder temp;
  mapgen::HeightMap map;
  EXPECT_FALSE(mapgen::loadHeightMap({temp.file("none.png")}, map));
  std::string small = temp.file("s.png");
  mapfix::writeFile(small, mapfix::colourTilePng(24, 2, [](int, int) { return 0u; }));
  std::string west = writeHeightTile(temp, "w.png", [](int, int) -> int16_t { return 5; });
  EXPECT_FALSE(mapgen::loadHeightMap({west, small}, map));
}

}  // namespace
