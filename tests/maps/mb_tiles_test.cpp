// The MBTiles database: schema and metadata of a created database, reads, inserts, the
// extension rule, and that a failed build leaves no database behind.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "maps/maps_hooks.h"
#include "maps/mb_tiles.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "tests/maps/map_fixtures.h"

namespace {

using mapfix::queryRows;

// Exercises the whole life of a tile database: opened for building, filled, then closed or
// abandoned, and finally inspected through separate SQL queries or a reading record. While a build
// runs its data sits under a ".partial" name, and only a successful close puts it at the requested
// path, so tests close before they query. Failures reach this shared list through the
// mapsReportProblem hook.
std::vector<std::string> problems;
void captureProblem(const std::string& text) { problems.push_back(text); }

// SetUp empties the problem list and installs the hook before each test, so checks on the list see
// only reports of the running test.
class MbTilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    problems.clear();
    mapsReportProblem = captureProblem;
  }
  // The bounds are west, south, east and north in degrees. Opening is not checked here; a failure
  // shows in a null connection and in the result of closeMbTiles. The caller must close or abandon
  // the returned record.
  MbTiles create(const std::string& path, const std::u16string& name, uint8_t noProfile,
                 double b1 = -180, double b2 = -90, double b3 = 180, double b4 = 90) {
    MbTiles db;
    openMbTiles(&db, platform::utf8ToUtf16(path), name, 1, noProfile, b1, b2, b3, b4);
    return db;
  }
  mapfix::TempFolder temp;
};

TEST_F(MbTilesTest, CreatedDatabaseHasTheSchemaAndSevenMetadataRowsInOrder) {
  std::string path = temp.file("Alps.mbtiles");
  MbTiles db = create(path, u"Alps", 0, 5.5, 45.25, 16.0, 48.125);
  ASSERT_TRUE(closeMbTiles(&db));
  // Sorting by rowid makes the order of creation part of the check: both tables first, then the
  // index.
  EXPECT_EQ(queryRows(path, "SELECT sql FROM sqlite_master ORDER BY rowid"),
            (std::vector<std::string>{
                "CREATE TABLE metadata (name text, value text)",
                "CREATE TABLE tiles (zoom_level integer, tile_column integer, tile_row integer, "
                "tile_data blob)",
                "CREATE UNIQUE INDEX tile_index ON tiles (zoom_level, tile_column, tile_row)"}));
  EXPECT_EQ(queryRows(path, "SELECT name, value FROM metadata ORDER BY rowid"),
            (std::vector<std::string>{
                "name|Alps", "type|overlay", "version|1.0.0",
                "description|Map created with Pathwick / Qorvane", "format|png",
                "profile|global-geodetic",
                "bounds|5.5000000000000000000000000,45.2500000000000000000000000,"
                "16.0000000000000000000000000,48.1250000000000000000000000"}));
  EXPECT_TRUE(problems.empty());
}

TEST_F(MbTilesTest, NoProfileLeavesOutOnlyTheProfileRow) {
  std::string path = temp.file("m.mbtiles");
  // All-zero bounds are still written as a row; they do not count as absent.
  MbTiles db = create(path, u"m", 1, 0, 0, 0, 0);
  ASSERT_TRUE(closeMbTiles(&db));
  EXPECT_EQ(queryRows(path, "SELECT name FROM metadata ORDER BY rowid"),
            (std::vector<std::string>{"name", "type", "version", "description", "format",
                                      "bounds"}));
  EXPECT_EQ(queryRows(path, "SELECT value FROM metadata WHERE name = 'bounds'")[0],
            "0.0000000000000000000000000,0.0000000000000000000000000,"
            "0.0000000000000000000000000,0.0000000000000000000000000");
}

TEST_F(MbTilesTest, BoundsPastTheDateLineBecomeTheWholeWidth) {
  // A west edge below -180 or an east edge above 180 widens the longitudes to -180 and 180, while
  // the latitudes stay: -200, 10, 20, 50 becomes -180, 10, 180, 50. The last case lies exactly on
  // the limits and comes out unchanged.
  struct Case {
    double b[4];
    const char* row;
  } cases[] = {
      {{-200, 10, 20, 50},
       "-180.0000000000000000000000000,10.0000000000000000000000000,"
       "180.0000000000000000000000000,50.0000000000000000000000000"},
      {{-10, -20, 190, 30},
       "-180.0000000000000000000000000,-20.0000000000000000000000000,"
       "180.0000000000000000000000000,30.0000000000000000000000000"},
      {{-180, -90, 180, 90},
       "-180.0000000000000000000000000,-90.0000000000000000000000000,"
       "180.0000000000000000000000000,90.0000000000000000000000000"},
  };
  int i = 0;
  for (const Case& c : cases) {
    std::string path = temp.file("b" + std::to_string(i++) + ".mbtiles");
    MbTiles db = create(path, u"b", 0, c.b[0], c.b[1], c.b[2], c.b[3]);
    ASSERT_TRUE(closeMbTiles(&db));
    EXPECT_EQ(queryRows(path, "SELECT value FROM metadata WHERE name = 'bounds'")[0], c.row);
  }
}

TEST_F(MbTilesTest, MapNameIsStoredAsUtf8) {
  std::string path = temp.file("u.mbtiles");
  MbTiles db = create(path, u"M\u00fcnchen \u6771\u4eac", 0);
  ASSERT_TRUE(closeMbTiles(&db));
  // The comparison is made on bytes: the u with umlaut takes two bytes in UTF-8 and the last two
  // characters take three each.
  EXPECT_EQ(queryRows(path, "SELECT value FROM metadata WHERE name = 'name'")[0],
            "M\xc3\xbc" "nchen \xe6\x9d\xb1\xe4\xba\xac");
}

TEST_F(MbTilesTest, TilesReadBackAndDuplicatesKeepTheFirst) {
  std::string path = temp.file("t.mbtiles");
  MbTiles db = create(path, u"t", 0);
  const char first[] = "first", second[] = "second";
  // An insert returns no rows, so success is SQLITE_DONE and not SQLITE_OK.
  EXPECT_EQ(insertMbTilesTile(&db, first, 5, 3, 4, 5), SQLITE_DONE);
  // The unique index refuses a second tile at the same place. The mask reduces an extended result
  // code to its primary one, for example 2067 & 0xFF = 19, which is SQLITE_CONSTRAINT.
  EXPECT_EQ(insertMbTilesTile(&db, second, 6, 3, 4, 5) & 0xFF, SQLITE_CONSTRAINT);
  insertMbTilesTile(&db, "", 0, 3, 4, 6);
  optimizeMbTiles(&db);
  ASSERT_TRUE(closeMbTiles(&db));
  // A duplicate is tolerated: it is not reported, and the close above still succeeds, unlike after
  // a failed store.
  EXPECT_TRUE(problems.empty());

  MbTiles reader;
  // The 0 after the name opens the database for reading; name and bounds are left blank here.
  openMbTiles(&reader, platform::utf8ToUtf16(path), u"", 0, 0, 0, 0, 0, 0);
  // Starting from 99 shows that the call really sets the size, also when it finds no tile.
  uint64_t size = 99;
  // The caller owns the returned buffer and releases it with std::free.
  uint8_t* data = readMbTilesTile(&reader, size, 3, 4, 5);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "first");
  std::free(data);

  size = 99;
  // Column and row are swapped compared with the stored tile 4, 5, so mixing them up in the query
  // would be noticed.
  EXPECT_EQ(readMbTilesTile(&reader, size, 3, 5, 4), nullptr);  // missing
  EXPECT_EQ(size, 0u);

  size = 99;
  data = readMbTilesTile(&reader, size, 3, 4, 6);  // empty blob
  EXPECT_EQ(size, 0u);
  // Whether an empty blob gives a null pointer is left open; std::free accepts null, so both
  // outcomes work.
  std::free(data);
  closeMbTiles(&reader);
}

TEST_F(MbTilesTest, ReadOnlyRecordOnAMissingFileYieldsNoTiles) {
  MbTiles reader;
  openMbTiles(&reader, platform::utf8ToUtf16(temp.file("none.mbtiles")), u"", 0, 0, 0, 0, 0, 0);
  uint64_t size = 7;
  EXPECT_EQ(readMbTilesTile(&reader, size, 0, 0, 0), nullptr);
  EXPECT_EQ(size, 0u);
  closeMbTiles(&reader);
  // Reading must not create the file, which SQLite does by default when a missing database is
  // opened for writing.
  EXPECT_FALSE(platform::fileExists(temp.file("none.mbtiles")));
}

TEST_F(MbTilesTest, DatabaseKeepsItsPartialNameUntilACleanClose) {
  std::string path = temp.file("p.mbtiles");
  MbTiles db = create(path, u"p", 0);
  insertMbTilesTile(&db, "x", 1, 0, 0, 0);
  // Until the close, nothing may appear at the final path, so a half-built database cannot be
  // mistaken for a finished one.
  EXPECT_FALSE(platform::fileExists(path));
  ASSERT_TRUE(closeMbTiles(&db));
  EXPECT_TRUE(platform::fileExists(path));
  EXPECT_FALSE(platform::fileExists(path + ".partial"));
}

TEST_F(MbTilesTest, AbandonedBuildLeavesThePreviousDatabaseAlone) {
  std::string path = temp.file("keep.mbtiles");
  MbTiles old = create(path, u"old", 0);
  insertMbTilesTile(&old, "old", 3, 0, 0, 0);
  ASSERT_TRUE(closeMbTiles(&old));

  // The second build targets the same path while the finished database stays in place.
  MbTiles db = create(path, u"new", 0);
  insertMbTilesTile(&db, "new", 3, 0, 0, 1);
  abandonMbTiles(&db);
  EXPECT_FALSE(platform::fileExists(path + ".partial"));
  // The new tile has another row number, so a count of 2 would mean that it was added to the old
  // database.
  EXPECT_EQ(queryRows(path, "SELECT count(*) FROM tiles")[0], "1");
}

TEST_F(MbTilesTest, FailedStoreIsReportedAndLeavesNoDatabase) {
  std::string path = temp.file("fail.mbtiles");
  MbTiles db = create(path, u"f", 0);
  // The table disappears under the build, so the next tile cannot be stored.
  ASSERT_EQ(sqlite3_exec(db.connection, "DROP TABLE tiles", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_NE(insertMbTilesTile(&db, "x", 1, 0, 0, 0), SQLITE_DONE);
  EXPECT_EQ(problems.size(), 1u);
  // The close remembers the failed insert and returns false, so a builder that ignores insert
  // results, as useTerrain does, still learns of the failure here.
  EXPECT_FALSE(closeMbTiles(&db));
  EXPECT_FALSE(platform::fileExists(path));
  EXPECT_FALSE(platform::fileExists(path + ".partial"));
}

TEST_F(MbTilesTest, DatabaseInAFolderThatCannotBeWrittenIsReported) {
  std::string path = temp.file("missing-folder/x.mbtiles");
  MbTiles db = create(path, u"x", 0);
  // The parent folder does not exist, so no connection is made. closeMbTiles must accept such a
  // record and return false.
  EXPECT_EQ(db.connection, nullptr);
  EXPECT_FALSE(closeMbTiles(&db));
  EXPECT_FALSE(problems.empty());
  EXPECT_FALSE(platform::fileExists(path));
}

TEST_F(MbTilesTest, CreatedDatabaseOpensInGdalAndShowsItsSchemaInSqlite) {
  std::string path = temp.file("Gdal.mbtiles");
  MbTiles db = create(path, u"Gdal", 1, 5, 45, 6, 46);
  // Every pixel is opaque and its colour follows its position: y = 300, x = 5 gives 0xFF012C05,
  // which is blue 05, green 2C, red 01.
  std::vector<uint8_t> png =
      mapfix::colourTilePng(32, 512, [](int y, int x) { return 0xFF000000u | (y << 8) | x; });
  insertMbTilesTile(&db, png.data(), png.size(), 0, 0, 0);
  optimizeMbTiles(&db);
  ASSERT_TRUE(closeMbTiles(&db));
  std::string out;
  // This test needs the gdalinfo and sqlite3 programs on the machine. The single quotes keep the
  // shell from splitting the path.
  EXPECT_EQ(mapfix::runCommand("gdalinfo '" + path + "'", out), 0) << out;
  EXPECT_NE(out.find("Driver: MBTiles/MBTiles"), std::string::npos) << out;
  EXPECT_EQ(mapfix::runCommand("sqlite3 '" + path + "' .schema", out), 0);
  // The shell's schema output ends each statement with a semicolon, which the text stored in
  // sqlite_master does not have.
  EXPECT_NE(out.find("CREATE UNIQUE INDEX tile_index ON tiles (zoom_level, tile_column, tile_row);"),
            std::string::npos) << out;
}

// The extension is recognised whatever its case and rewritten in lower case; the rest of the name
// keeps its capitals. Near misses do not count: "tiles" has no dot, and "map.mbtile" lacks the
// last letter, so both get the full extension appended.
TEST(MbtilesExtension, IsLowerCasedOrAppended) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"Alps.MBTiles", u"Alps.mbtiles"}, {u"x.mbtiles", u"x.mbtiles"},
      {u"Alps", u"Alps.mbtiles"},         {u"tiles", u"tiles.mbtiles"},
      {u"a/b.MBTILES", u"a/b.mbtiles"},   {u"map.mbtile", u"map.mbtile.mbtiles"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::utf16ToUtf8(ensureMbtilesExtension(c.in)), platform::utf16ToUtf8(c.out));
  }
}

}  // namespace
