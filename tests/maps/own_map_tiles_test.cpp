// The own-map tile pyramid: storing the tile buffer, averaging finer tiles into quarters
// (plain and alpha-weighted), filling absent quarters, and a small pyramid built from a fixture
// image.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <sqlite3.h>

#include <cstring>

#include "maps/mb_tiles.h"
#include "maps/maps_hooks.h"
#include "maps/own_map_import_data.h"
#include "maps/own_map_tiles.h"
#include "platform/text.h"
#include "tests/maps/map_fixtures.h"

namespace {

uint8_t* px(int y, int x) { return importTileBuffer + y * kImportTileRowBytes + 4 * x; }
uint32_t pixel(int y, int x) {
  uint32_t v;
  std::memcpy(&v, px(y, x), 4);
  return v;
}
void setPixel(int y, int x, uint32_t v) { std::memcpy(px(y, x), &v, 4); }

class OwnMapTilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = temp.file("Import.mbtiles");
    openMbTiles(&db, platform::utf8ToUtf16(path), u"Import", 1, 0, -180, -90, 180, 90);
    mapImportTiles = &db;
    std::memset(importTileBuffer, 0, sizeof importTileBuffer);
  }
  void TearDown() override {
    if (mapImportTiles) closeMbTiles(mapImportTiles);
    mapImportTiles = nullptr;
  }
  void putTile(int zoom, int column, int row, const std::vector<uint8_t>& png) {
    insertMbTilesTile(&db, png.data(), png.size(), zoom, column, row);
  }
  // Counted on the import's own connection: the database gets its name only when closed.
  int countTiles() {
    sqlite3_stmt* s = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db.connection, "SELECT count(*) FROM tiles", -1, &s, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
      n = sqlite3_column_int(s, 0);
    }
    sqlite3_finalize(s);
    return n;
  }
  mapfix::TempFolder temp;
  std::string path;
  MbTiles db;
};

TEST_F(OwnMapTilesTest, StoredTileReadsBackWithItsRowsAndAlpha) {
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) setPixel(y, x, (y == 0 ? 0x80u : 0xFFu) << 24 | y << 8 | (x & 0xFF));
  }
  ASSERT_EQ(storeImportTile(2, 1, 3), 0);
  uint64_t size = 0;
  uint8_t* blob = readMbTilesTile(&db, size, 2, 1, 3);
  ASSERT_NE(blob, nullptr);
  FIMEMORY* stream = FreeImage_OpenMemory(blob, static_cast<DWORD>(size));
  EXPECT_EQ(FreeImage_GetFileTypeFromMemory(stream, 0), FIF_PNG);
  FIBITMAP* image = FreeImage_LoadFromMemory(FIF_PNG, stream, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(FreeImage_GetBPP(image), 32u);
  const BYTE* top = FreeImage_GetScanLine(image, 511);
  EXPECT_EQ(top[0], 0);     // blue of (0, 0)
  EXPECT_EQ(top[3], 0x80);  // alpha of the top row
  const BYTE* row9 = FreeImage_GetScanLine(image, 511 - 9);
  EXPECT_EQ(row9[4 * 7 + 0], 7);
  EXPECT_EQ(row9[4 * 7 + 1], 9);
  FreeImage_Unload(image);
  FreeImage_CloseMemory(stream);
  free(blob);
}

TEST_F(OwnMapTilesTest, OpaqueChildrenGiveThePlainMean) {
  // 24-bit child: pixel (y, x) has blue = x & 3, green = y & 3, red = 200.
  putTile(5, 10, 21, mapfix::colourTilePng(24, 512, [](int y, int x) {
            return 200u << 16 | (y & 3u) << 8 | (x & 3u);
          }));
  // qx 0, qy 0 reads (zoom, column, row + 1): the northern child of coarse row 10.
  EXPECT_EQ(loadImportTileQuarter(5, 10, 20, 0, 0), 1);
  EXPECT_EQ(importImageBits, 24);
  // Pixels 0,1 of rows 0,1: blue (0+1+0+1)/4 = 0, green (0+0+1+1)/4 = 0; red 200; alpha 255.
  EXPECT_EQ(pixel(0, 0), 0xFFC80000u);
  // Pixels 2,3 of rows 2,3: blue (2+3+2+3)>>2 = 2, green 2.
  EXPECT_EQ(pixel(1, 1), 0xFFC80202u);
  EXPECT_EQ(pixel(0, 256), 0u);  // other quarters untouched
}

TEST_F(OwnMapTilesTest, TransparentPixelsDoNotDarkenTheMean) {
  // In every 2 x 2 block the left pixels are opaque red/green mixes, the right ones transparent.
  putTile(3, 5, 2, mapfix::colourTilePng(32, 512, [](int y, int x) {
            if (x & 1) return 0x00000000u;
            return 0xFF000000u | (y & 1 ? 0x0000F000u : 0x00A00000u);
          }));
  putTile(3, 4, 2, mapfix::colourTilePng(32, 512, [](int, int) { return 0u; }));
  // qy 1 reads (zoom, column + qx, row): the southern child.
  EXPECT_EQ(loadImportTileQuarter(3, 4, 2, 1, 1), 1);
  // red (0xA0*255 + 0) / 510 = 80, green (0xF0*255)/510 = 120, alpha 510 >> 2 = 127.
  EXPECT_EQ(pixel(256, 256), 0x7F507800u);
  EXPECT_EQ(loadImportTileQuarter(3, 4, 2, 0, 1), 1);
  EXPECT_EQ(pixel(300, 10), 0u);  // fully transparent children stay all zero
}

TEST_F(OwnMapTilesTest, AbsentOrOddChildrenCountAsAbsent) {
  putTile(1, 0, 1, mapfix::colourTilePng(32, 256, [](int, int) { return 0xFFFFFFFFu; }));
  putTile(1, 1, 1, std::vector<uint8_t>{'j', 'u', 'n', 'k'});
  setPixel(0, 0, 0x12345678u);
  EXPECT_EQ(loadImportTileQuarter(1, 0, 0, 0, 0), 0);  // 256 x 256
  EXPECT_EQ(importImageWidth, 256);
  EXPECT_EQ(loadImportTileQuarter(1, 0, 0, 1, 0), 0);  // not an image
  EXPECT_EQ(loadImportTileQuarter(1, 0, 0, 0, 1), 0);  // missing
  EXPECT_EQ(pixel(0, 0), 0x12345678u);
}

void fillQuarter(int qx, int qy, uint32_t base) {
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) setPixel(qy * 256 + y, qx * 256 + x, base | (y << 8) | x);
}

TEST_F(OwnMapTilesTest, OnlyTopLeftPresentStretchesItsEdgesAndCorner) {
  fillQuarter(0, 0, 0xFF000000u);
  fillMissingQuarters(quarterTopLeft);
  for (int r : {0, 7, 255}) {
    for (int c : {0, 100, 255}) {
      EXPECT_EQ(pixel(r, 256 + c), (pixel(r, 255) & 0xFFFFFFu) | 0x01000000u);  // last column
      EXPECT_EQ(pixel(256 + r, c), (pixel(255, c) & 0xFFFFFFu) | 0x01000000u);  // last row
      EXPECT_EQ(pixel(256 + r, 256 + c), (pixel(255, 255) & 0xFFFFFFu) | 0x01000000u);
    }
  }
}

TEST_F(OwnMapTilesTest, TwoSideNeighboursSplitTheQuarterAlongTheDiagonal) {
  fillQuarter(1, 0, 0xFE100000u);  // even alpha: filled pixels get alpha 0
  fillQuarter(0, 1, 0xFF200000u);
  fillMissingQuarters(quarterTopRight | quarterBottomLeft);
  EXPECT_EQ(pixel(10, 3), pixel(256, 3) & 0x01FFFFFFu);
  EXPECT_EQ(pixel(3, 10), pixel(3, 256) & 0x01FFFFFFu);
  EXPECT_EQ(pixel(3, 10) >> 24, 0u);
  EXPECT_EQ(pixel(10, 3) >> 24, 1u);
  // The bottom-right quarter: bottom-left's last column below the diagonal, top-right's last
  // row above it.
  EXPECT_EQ(pixel(256 + 10, 256 + 3), pixel(256 + 10, 255) & 0x01FFFFFFu);
  EXPECT_EQ(pixel(256 + 3, 256 + 10), pixel(255, 256 + 10) & 0x01FFFFFFu);
}

TEST_F(OwnMapTilesTest, FillLeavesPresentQuartersAndDoesNothingForNoBits) {
  fillQuarter(0, 0, 0xFF000000u);
  fillQuarter(1, 1, 0xFF300000u);
  std::vector<uint8_t> before(importTileBuffer, importTileBuffer + sizeof importTileBuffer);
  fillMissingQuarters(0);
  EXPECT_EQ(std::memcmp(before.data(), importTileBuffer, before.size()), 0);
  fillMissingQuarters(quarterTopLeft | quarterBottomRight);
  EXPECT_EQ(pixel(5, 5), 0xFF000505u);
  EXPECT_EQ(pixel(300, 300), 0xFF302C2Cu);
  // Top-right: both side neighbours (top-left and bottom-right) present.
  EXPECT_EQ(pixel(3, 256 + 10), pixel(3, 255) & 0x01FFFFFFu);          // c < 256 - r
  EXPECT_EQ(pixel(250, 256 + 10), pixel(256, 256 + 10) & 0x01FFFFFFu);  // c >= 256 - r
}

TEST_F(OwnMapTilesTest, PyramidOfAFixtureImageHasItsTileCountAndAverages) {
  // A 1024 x 512 fixture image covering the western half of level 1 (2 x 1 tiles at level 1):
  // its left half is opaque blue, its right half 50% transparent red.
  auto image = [](int, int x) { return x < 512 ? 0xFF0000FFu : 0x80FF0000u; };
  const int finest = 1;
  int stored = 0;
  for (int t = 0; t < 2; ++t) {
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) setPixel(y, x, image(y, t * 512 + x));
    ASSERT_EQ(storeImportTile(finest, t, 1), 0);  // TMS row 1: the northern row
    ++stored;
  }
  // Level 0 tile (0, 0) from its four children at level 1 (columns 0, 1; rows 1 and 0).
  std::memset(importTileBuffer, 0, sizeof importTileBuffer);
  int bits = 0;
  for (int q = 0; q < 4; ++q) {
    if (loadImportTileQuarter(finest, 0, 0, q & 1, q >> 1)) bits |= 1 << q;
  }
  EXPECT_EQ(bits, quarterTopLeft | quarterTopRight);
  fillMissingQuarters(bits);
  ASSERT_EQ(storeImportTile(0, 0, 0), 0);
  ++stored;
  EXPECT_EQ(countTiles(), stored);
  EXPECT_EQ(pixel(10, 10), 0xFF0000FFu);   // blue, opaque
  EXPECT_EQ(pixel(10, 300), 0x80FF0000u);  // red keeps its colour and alpha (128*4 >> 2)
  EXPECT_EQ(pixel(400, 10), 0x010000FFu);  // filled from the row above, alpha bit 0 only
  EXPECT_EQ(pixel(400, 300), 0x00FF0000u);
}

int shownText = 0;
int problemCount = 0;

TEST_F(OwnMapTilesTest, StoreFailureEndsTheImportAndUnreadableImagesAreReported) {
  mapsShowMessageText = [](int textNumber) { shownText = textNumber; };
  mapsReportProblem = [](const std::string&) { ++problemCount; };
  ASSERT_EQ(sqlite3_exec(db.connection, "DROP TABLE tiles", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(storeImportTile(0, 0, 0), -1);
  EXPECT_EQ(problemCount, 1);
  EXPECT_FALSE(closeMbTiles(&db));
  mapImportTiles = nullptr;
  EXPECT_EQ(mapfix::queryRows(path, "SELECT 1").size(), 0u);  // no database left behind

  EXPECT_EQ(loadMapImage(platform::utf8ToUtf16(temp.file("none.png")), 0), nullptr);
  EXPECT_EQ(shownText, 0);
  EXPECT_EQ(loadMapImage(platform::utf8ToUtf16(temp.file("none.png")), 1), nullptr);
  EXPECT_EQ(shownText, 31);
  mapfix::writeFile(temp.file("one.png"), mapfix::colourTilePng(24, 16, [](int, int) { return 0u; }));
  FIBITMAP* image = loadMapImage(platform::utf8ToUtf16(temp.file("one.png")), 1);
  EXPECT_NE(image, nullptr);
  releaseImage(image);
  releaseImage(nullptr);
}

}  // namespace
