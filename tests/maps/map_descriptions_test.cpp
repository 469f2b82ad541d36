// Map descriptions: the .gbn reader's rules and limits, the three import templates, the scan
// of both folders with the migration of old folders, and the folder and cache deletions.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "maps/map_descriptions.h"
#include "maps/map_folders.h"
#include "maps/maps_hooks.h"
#include "model/project_reset.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "tests/maps/map_fixtures.h"

namespace {

// Writes map descriptions and folder trees below a temporary folder, runs the map code on them and
// checks the global layer tables, their counts and the files left on disk. The fixture points the
// XDG folders into the temporary folder and zeroes the counts before each test, because the tables
// are shared by the whole process. Messages of the map code arrive through a hook and collect in
// this list, so tests can also check how many refusals were reported. A derived fixture sends
// descriptions through the writer and back through the reader.
std::vector<std::string> problems;
void captureProblem(const std::string& text) { problems.push_back(text); }

std::string text(const char16_t* field, std::size_t capacity) {
  return platform::utf16ToUtf8(platform::u16FromArray(field, capacity));
}
// Takes the capacity from the array type, so it cannot disagree with the field; a plain pointer
// does not match this overload.
template <std::size_t N>
std::string text(const char16_t (&field)[N]) {
  return text(field, N);
}

// Only the counts start at zero for each test. The table entries keep what earlier tests left in
// them, so a test should look only at entries that it has filled or that the reader has cleared.
class MapDescriptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    problems.clear();
    mapsReportProblem = captureProblem;
    baseLayerCount = imageLayerCount = heightfieldLayerCount = extraLayerCount = 0;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
      const char* value = std::getenv(name);
      // Saved before the variables are overridden below. An unset variable is kept as an empty
      // string, which TearDown turns back into an unset one.
      savedEnvironment.emplace_back(name, value ? value : "");
    }
    // Two separate roots: the migration test puts the old per-user folders below `user` and
    // expects their files below `common`.
    setenv("XDG_DATA_HOME", temp.file("common").c_str(), 1);
    setenv("XDG_CONFIG_HOME", temp.file("user").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : savedEnvironment) {
      if (value.empty()) unsetenv(name.c_str());
      else setenv(name.c_str(), value.c_str(), 1);
    }
  }
  std::vector<std::pair<std::string, std::string>> savedEnvironment;
  // Reads one description given as text (a byte-order mark is put in front).
  int32_t read(const std::u16string& body) {
    // The same file is overwritten by each call, so only the tables carry anything from one read
    // to the next.
    std::string path = temp.file("one.gbn");
    mapfix::writeUtf16File(path, body);
    FILE* f = std::fopen(path.c_str(), "rb");
    return readMapDescription(f);
  }
  mapfix::TempFolder temp;
};

// The section line picks the table. The other tables must stay untouched, and a key the file does
// not give, here the one behind `kind`, reads as 0.
TEST_F(MapDescriptionsTest, ImageLayerFileAddsOneEntryToItsTable) {
  EXPECT_EQ(read(u"ImageLayer\r\nName=Alps\r\nMBTiles=1\r\nMode=3\r\n"), 0);
  ASSERT_EQ(imageLayerCount, 1);
  EXPECT_EQ(baseLayerCount, 0);
  EXPECT_EQ(text(imageLayers[0].Name), "Alps");
  EXPECT_EQ(imageLayers[0].MBTiles, 1);
  EXPECT_EQ(imageLayers[0].Mode, 3);
  EXPECT_EQ(imageLayers[0].kind, 0);
}

// A body without a section line goes to the base table, and it adds an entry even when none of its
// keys is recognised: "name=Alps" still counts one base layer, with an empty name.
TEST_F(MapDescriptionsTest, KeysAndSectionsFollowTheExactRules) {
  struct Case {
    const char16_t* body;
    int32_t* count;       // the table that must grow
    // Points at the start of the table; entry 0 is the one filled, because the counts are zeroed
    // before each case.
    MapDescription* entry;
    const char* name;
  } cases[] = {
      // Keys compare with case; blanks around "=" make another key; unknown keys are ignored.
      {u"name=Alps\r\n", &baseLayerCount, baseLayers, ""},
      {u"Name = Alps\r\n", &baseLayerCount, baseLayers, ""},
      {u"Colour=red\r\nName=Alps\r\n", &baseLayerCount, baseLayers, "Alps"},
      // A value equal to a section name switches the section.
      {u"Name=ExtraLayer\r\n", &extraLayerCount, extraLayers, ""},
      // No final line end: the last value is still stored.
      {u"HeightfieldLayer\r\nName=Relief", &heightfieldLayerCount, heightfieldLayers, "Relief"},
      // Blanks before a value are skipped; a value runs to the tab or CR.
      {u"Name=  Big Alps\tignored\r\n", &baseLayerCount, baseLayers, "Big Alps"},
  };
  for (const Case& c : cases) {
    baseLayerCount = imageLayerCount = heightfieldLayerCount = extraLayerCount = 0;
    EXPECT_EQ(read(c.body), 0);
    EXPECT_EQ(*c.count, 1) << platform::utf16ToUtf8(c.body);
    EXPECT_EQ(text(c.entry[0].Name), c.name) << platform::utf16ToUtf8(c.body);
  }
}

// " 7e2x" loses its leading blank, takes the exponent and stops at the x, which gives 700. "512px"
// gives 512, and "abc" has no leading number and gives 0. Mode 65539 is 65536 + 3, so 3 remains,
// while the negative level keeps its sign.
TEST_F(MapDescriptionsTest, NumbersTakeTheirLongestLeadingPart) {
  read(u"Width=1024.5\r\nHeight= 7e2x\r\nTileSize=512px\r\nminLevel=abc\r\nMode=65539\r\n"
       u"maxLevel=-3\r\n");
  ASSERT_EQ(baseLayerCount, 1);
  EXPECT_EQ(baseLayers[0].Width, 1024.5);
  EXPECT_EQ(baseLayers[0].Height, 700.0);
  EXPECT_EQ(baseLayers[0].TileSize, 512);
  EXPECT_EQ(baseLayers[0].minLevel, 0);
  EXPECT_EQ(baseLayers[0].Mode, 3);  // low 16 bits
  EXPECT_EQ(baseLayers[0].maxLevel, -3);
}

// One file adds at most one entry, to the table of its last section. The values read before the
// switch are written into the first free base entry, but the base count does not move, so that
// entry is still free for the next file.
TEST_F(MapDescriptionsTest, SecondSectionLineCountsOnlyInTheLastTable) {
  read(u"BaseLayer\r\nName=First\r\nImageLayer\r\nWidth=5\r\n");
  EXPECT_EQ(baseLayerCount, 0);
  ASSERT_EQ(imageLayerCount, 1);
  EXPECT_EQ(text(baseLayers[0].Name), "First");  // left in the next base entry
  EXPECT_EQ(imageLayers[0].Width, 5);
  // This file gives no name, so an empty name afterwards shows that the entry was cleared before
  // reading and not just overwritten key by key.
  read(u"BaseLayer\r\nWidth=7\r\n");  // the next file clears it
  EXPECT_EQ(text(baseLayers[0].Name), "");
  EXPECT_EQ(baseLayers[0].Width, 7);
}

// The first text is a globe map and the second a flat one with bounds. Both go into the image
// table in reading order, so the second read must leave entry 0 alone.
TEST_F(MapDescriptionsTest, ImportTemplatesReadBackIntoEveryField) {
  read(u"ImageLayer\r\nName=Alps\r\nWidth=4000\r\nHeight=3000\r\nminLevel=1\r\nmaxLevel=6\r\n"
       u"TileSize=512\r\nFormat=PNG\r\nMode=3\r\nMBTiles=1\r\nFilename=/maps/alps.tif\r\n"
       u"CachePath=/cache/\r\n");
  read(u"ImageLayer\r\nName=Town\r\nWidth=800\r\nHeight=600\r\nminLevel=1\r\nmaxLevel=3\r\n"
       u"TileSize=512\r\nFormat=PNG\r\nMode=1\r\nMBTiles=1\r\nSimple=1\r\n"
       u"MapMinLon=0.00000000\r\nMapMaxLon=1.00000000\r\nMapMinLat=0.00000000\r\n"
       u"MapMaxLat=0.75000000\r\nMapMinLonOriGPS=11.50000000\r\nMapMaxLonOriGPS=11.70000000\r\n"
       u"MapMinLatOriGPS=48.10000000\r\nMapMaxLatOriGPS=48.20000000\r\nMercator=1\r\n"
       u"Filename=C:\\maps\\town.png\r\nCachePath=C:\\cache\\\r\n");
  ASSERT_EQ(imageLayerCount, 2);
  const MapDescription& a = imageLayers[0];
  EXPECT_EQ(text(a.Name), "Alps");
  EXPECT_EQ(a.Width, 4000);
  EXPECT_EQ(a.Height, 3000);
  EXPECT_EQ(a.minLevel, 1);
  EXPECT_EQ(a.maxLevel, 6);
  EXPECT_EQ(a.TileSize, 512);
  EXPECT_EQ(text(a.Format), "PNG");
  EXPECT_EQ(a.Mode, 3);
  EXPECT_EQ(a.MBTiles, 1);
  EXPECT_EQ(text(a.Filename), "/maps/alps.tif");
  EXPECT_EQ(text(a.CachePath), "/cache/");
  // The first text has no Simple key, so the field must read as 0 and not take anything from the
  // flat map read after it.
  EXPECT_EQ(a.Simple, 0);
  const MapDescription& t = imageLayers[1];
  EXPECT_EQ(t.Simple, 1);
  EXPECT_EQ(t.Mode, 1);
  EXPECT_EQ(t.MapMinLon, 0);
  EXPECT_EQ(t.MapMaxLon, 1);
  EXPECT_EQ(t.MapMinLat, 0);
  EXPECT_EQ(t.MapMaxLat, 0.75);
  // These comparisons are exact: the reader must turn "11.50000000" or "48.10000000" into the same
  // double as the literal here.
  EXPECT_EQ(t.MapMinLonOriGPS, 11.5);
  EXPECT_EQ(t.MapMaxLonOriGPS, 11.7);
  EXPECT_EQ(t.MapMinLatOriGPS, 48.1);
  EXPECT_EQ(t.MapMaxLatOriGPS, 48.2);
  EXPECT_EQ(t.Mercator, 1);
  // Backslashes are stored as they stand; the reader does not convert separators.
  EXPECT_EQ(text(t.Filename), "C:\\maps\\town.png");
}

// Of 100, 13 and 5000 characters the fields keep 31, 7 and 259. Name and Format are checked after
// the huge Filename has been read, so a value running over into its neighbours would show.
TEST_F(MapDescriptionsTest, OverlongValuesAndTokensAreCut) {
  std::u16string longName(100, u'N');
  std::u16string hugeToken(5000, u'x');
  read(u"Name=" + longName + u"\r\nFormat=TOOLONGFORMAT\r\nFilename=" + hugeToken + u"\r\n");
  ASSERT_EQ(baseLayerCount, 1);
  EXPECT_EQ(text(baseLayers[0].Name), std::string(31, 'N'));
  EXPECT_EQ(text(baseLayers[0].Format), "TOOLONG");
  EXPECT_EQ(text(baseLayers[0].Filename), std::string(259, 'x'));
}

// The file beyond the capacity returns -1, leaves the count alone and reports once. The loop at
// the end checks that it did not overwrite an entry already stored.
TEST_F(MapDescriptionsTest, FullTableSkipsTheFileWithAMessage) {
  for (int i = 0; i < kHeightfieldLayerCapacity; ++i) read(u"HeightfieldLayer\r\nName=h\r\n");
  EXPECT_EQ(heightfieldLayerCount, kHeightfieldLayerCapacity);
  EXPECT_EQ(read(u"HeightfieldLayer\r\nName=overflow\r\n"), -1);
  EXPECT_EQ(heightfieldLayerCount, kHeightfieldLayerCapacity);
  EXPECT_EQ(problems.size(), 1u);
  for (int i = 0; i < kHeightfieldLayerCapacity; ++i) {
    EXPECT_EQ(text(heightfieldLayers[i].Name), "h");
  }
}

TEST_F(MapDescriptionsTest, BinaryGarbageIsReadWithoutHarm) {
  std::string path = temp.file("garbage.gbn");
  // An odd number of bytes, so the last UTF-16 unit is only half there.
  std::vector<uint8_t> bytes(20001);
  uint32_t x = 12345;
  for (auto& b : bytes) {
    x = x * 1103515245 + 12345;
    // The seed is fixed, so each run reads the same bytes. The higher bits are taken because the
    // low bits of such a generator repeat after a short period.
    b = static_cast<uint8_t>(x >> 16);
  }
  mapfix::writeFile(path, bytes);
  EXPECT_EQ(readMapDescription(std::fopen(path.c_str(), "rb")), 0);
  // Even a file without one usable line counts as exactly one entry in one table.
  EXPECT_EQ(baseLayerCount + imageLayerCount + heightfieldLayerCount + extraLayerCount, 1);
}

// The tokenizer returns 1 for a token ended by "=", 0 for one ended by a tab or CR, 2 for a line
// end and -1 at the end of the file. "Mode" is therefore a value here, since a tab follows it, and
// the blanks before it are skipped.
TEST_F(MapDescriptionsTest, TokenizerReportsKeysValuesLineEndsAndTheEnd) {
  std::string path = temp.file("t.gbn");
  mapfix::writeUtf16File(path, u"Name=Alps\r\n  Mode\t");
  FILE* f = std::fopen(path.c_str(), "rb");
  // The tokenizer expects to start behind the byte-order mark, so its two bytes are taken off by
  // hand.
  std::fgetc(f);
  std::fgetc(f);
  EXPECT_EQ(readDescriptionToken(f), 1);
  EXPECT_EQ(descriptionToken, u"Name");
  EXPECT_EQ(readDescriptionToken(f), 0);
  EXPECT_EQ(descriptionToken, u"Alps");
  EXPECT_EQ(readDescriptionToken(f), 2);
  EXPECT_EQ(readDescriptionToken(f), 0);
  EXPECT_EQ(descriptionToken, u"Mode");
  EXPECT_EQ(readDescriptionToken(f), -1);
  std::fclose(f);
}

// The ending is matched without regard to case, so Sat.GBN is read. Notes.txt is skipped although
// it holds a valid description.
TEST_F(MapDescriptionsTest, ScanReadsBothFoldersAndInstallsPackageDescriptions) {
  platform::makeFolders(baseMapsFolder());
  platform::makeFolders(ownMapsFolder());
  mapfix::writeUtf16File(ownMapsFolder() + "Alps.gbn", u"ImageLayer\r\nName=Alps\r\n");
  mapfix::writeUtf16File(ownMapsFolder() + "Notes.txt", u"ImageLayer\r\nName=Notes\r\n");
  mapfix::writeUtf16File(baseMapsFolder() + "Sat.GBN", u"BaseLayer\r\nName=Sat\r\n");
  // A package description in the data folder is installed once.
  std::string data = temp.file("data");
  platform::makeFolders(data + "/maps/BaseMaps");
  mapfix::writeUtf16File(data + "/maps/BaseMaps/BlueMarble.gbn", u"BaseLayer\r\nName=BlueMarble\r\n");
  std::u16string savedData = databaseDir;
  databaseDir = platform::utf8ToUtf16(data);
  scanMapDescriptions();
  // Restored before the second scan, which still finds two base layers: BlueMarble now comes from
  // the installed copy in the base folder and no longer from the data folder.
  databaseDir = savedData;
  ASSERT_EQ(baseLayerCount, 2);
  EXPECT_EQ(text(baseLayers[0].Name), "BlueMarble");
  EXPECT_EQ(text(baseLayers[1].Name), "Sat");
  ASSERT_EQ(imageLayerCount, 1);
  EXPECT_EQ(text(imageLayers[0].Name), "Alps");
  scanMapDescriptions();  // counts start again
  EXPECT_EQ(baseLayerCount, 2);
  EXPECT_EQ(imageLayerCount, 1);
}

// The files are only moved, never parsed, so plain bytes do as content. Subfolders move along,
// files already in the new folder stay, and the old OwnMaps folder is gone afterwards. The old
// Citynames.gbn must not turn up in the new base folder.
TEST_F(MapDescriptionsTest, MigrationMovesOldDescriptionsAndKeepsExistingOnes) {
  std::string user = temp.file("user/Qorvane/Globion/");
  platform::makeFolders(user + "OwnMaps/sub");
  platform::makeFolders(user + "BaseMaps");
  mapfix::writeFile(user + "OwnMaps/Old.gbn", std::string("old"));
  mapfix::writeFile(user + "OwnMaps/sub/x.bin", std::string("x"));
  mapfix::writeFile(user + "BaseMaps/Citynames.gbn", std::string("gone"));
  platform::makeFolders(ownMapsFolder());
  mapfix::writeFile(ownMapsFolder() + "Kept.gbn", std::string("kept"));
  migrateMapFolders();
  EXPECT_EQ(mapfix::readFile(ownMapsFolder() + "Old.gbn"), "old");
  EXPECT_EQ(mapfix::readFile(ownMapsFolder() + "sub/x.bin"), "x");
  EXPECT_EQ(mapfix::readFile(ownMapsFolder() + "Kept.gbn"), "kept");
  EXPECT_FALSE(platform::folderExists(user + "OwnMaps"));
  EXPECT_FALSE(platform::fileExists(baseMapsFolder() + "Citynames.gbn"));
}

// The second change of XDG_CONFIG_HOME needs no undoing here, because TearDown restores the value
// saved before SetUp.
TEST_F(MapDescriptionsTest, MigrationNeverDeletesWhenBothFoldersAreOne) {
  // Per-user and machine-wide folders that are the same place must survive the move.
  setenv("XDG_CONFIG_HOME", temp.file("common").c_str(), 1);
  platform::makeFolders(ownMapsFolder());
  mapfix::writeFile(ownMapsFolder() + "Mine.gbn", std::string("mine"));
  migrateMapFolders();
  EXPECT_EQ(mapfix::readFile(ownMapsFolder() + "Mine.gbn"), "mine");
}

// Only what the map code itself writes is removed: the .mbtiles file, the level folders and
// tms.xml. A file of the user in the same folder stays, and so does the folder of another map.
TEST_F(MapDescriptionsTest, DeletingAMapCacheRemovesOnlyThatMapsFiles) {
  std::string cache = temp.file("cache");
  platform::makeFolders(cache + "/Alps/3");
  platform::makeFolders(cache + "/Other");
  mapfix::writeFile(cache + "/Alps/Alps.mbtiles", std::string("db"));
  mapfix::writeFile(cache + "/Alps/3/0.png", std::string("t"));
  mapfix::writeFile(cache + "/Alps/tms.xml", std::string("x"));
  mapfix::writeFile(cache + "/Alps/notes.txt", std::string("user file"));
  mapfix::writeFile(cache + "/Other/Other.mbtiles", std::string("db"));
  EXPECT_EQ(deleteMapCache(platform::utf8ToUtf16(cache), u"Alps"), 1);
  EXPECT_FALSE(platform::fileExists(cache + "/Alps/Alps.mbtiles"));
  EXPECT_FALSE(platform::folderExists(cache + "/Alps/3"));
  EXPECT_FALSE(platform::fileExists(cache + "/Alps/tms.xml"));
  EXPECT_TRUE(platform::fileExists(cache + "/Alps/notes.txt"));
  EXPECT_TRUE(platform::fileExists(cache + "/Other/Other.mbtiles"));

  // Joined to the Alps folder, ".." would lead to the whole cache and "..\\Other" to the other
  // map. Such names return 0 and delete nothing.
  for (const char16_t* bad : {u"..", u"", u"a/b", u"..\\Other", u"."}) {
    EXPECT_EQ(deleteMapCache(platform::utf8ToUtf16(cache + "/Alps"), bad), 0);
  }
  EXPECT_TRUE(platform::fileExists(cache + "/Other/Other.mbtiles"));
  // One message for each of the five bad names, so the valid deletion above reported nothing.
  EXPECT_EQ(problems.size(), 5u);
}

TEST_F(MapDescriptionsTest, FolderTreesAreCopiedAndDeletedWithoutFollowingLinks) {
  std::string src = temp.file("src"), dst = temp.file("dst"), outside = temp.file("outside");
  platform::makeFolders(src + "/a/b");
  platform::makeFolders(outside);
  mapfix::writeFile(src + "/a/b/f.txt", std::string("f"));
  mapfix::writeFile(outside + "/precious.txt", std::string("p"));
  // A read-only file must not stop the copy or the later deletion.
  chmod((src + "/a/b/f.txt").c_str(), 0444);
  // The link leads to a folder outside the tree. Deleting the tree must remove the link itself and
  // leave the file behind it alone.
  ASSERT_EQ(symlink(outside.c_str(), (src + "/link").c_str()), 0);
  EXPECT_EQ(copyFolderTree(src, dst), 1);
  EXPECT_EQ(mapfix::readFile(dst + "/a/b/f.txt"), "f");
  EXPECT_EQ(copyFolderTree(src, dst), 0);  // existing files are not replaced
  EXPECT_EQ(deleteFolderTree(src), 1);
  EXPECT_FALSE(platform::folderExists(src));
  EXPECT_TRUE(platform::fileExists(outside + "/precious.txt"));
  // A missing folder and an empty path both return 0.
  EXPECT_EQ(deleteFolderTree(temp.file("missing")), 0);
  EXPECT_EQ(deleteFolderTree(""), 0);
}

// A symbolic link inside OwnMaps (in place of the cache folder or of the map's own folder) is
// judged by where it leads: outside OwnMaps a record is refused and no tms.xml is written there.
TEST_F(MapDescriptionsTest, LinksInsideOwnMapsNeverLeadAMapRecordOutOfIt) {
  const std::string own = ownMapsFolder();
  const std::string outside = temp.file("outside");
  // The target folders exist on both sides, so the cases "Evil" and "Linked" cannot be refused
  // merely because nothing is there.
  platform::makeFolders(outside + "/Evil/0");
  platform::makeFolders(own + "Real/Mine/0");
  ASSERT_EQ(symlink(outside.c_str(), (own + "Away").c_str()), 0);
  ASSERT_EQ(symlink((outside + "/Evil").c_str(), (own + "Linked").c_str()), 0);
  ASSERT_EQ(symlink((own + "Real").c_str(), (own + "Alias").c_str()), 0);
  const std::u16string ownWide = platform::utf8ToUtf16(own);
  struct Case {
    std::u16string name, cache;
    bool known;
  };
  const Case cases[] = {
      {u"Evil", ownWide + u"Away/", false},    // the cache folder is a link out of OwnMaps
      {u"Linked", ownWide, false},             // the map's own folder is one
      {u"Later", ownWide + u"Away/", false},   // a map folder not made yet, behind the link
      {u"Mine", ownWide + u"Alias/", true},    // a link that stays inside OwnMaps
      {u"Mine", ownWide + u"Real/", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::utf16ToUtf8(c.name) + " in " + platform::utf16ToUtf8(c.cache));
    EXPECT_EQ(isKnownOwnMapCachePath(c.name, c.cache), c.known);
    // Refused records end here, as in the program only an accepted folder gets its levels scanned
    // and its tms.xml written.
    if (!c.known) continue;
    // What the layer builder does next for an accepted tile folder.
    const std::string folder = fileSystemPath(c.cache + c.name);
    scanTileFolderLevels(folder);
    EXPECT_TRUE(writeTmsXml(folder, "png", 512, 1));
  }
  EXPECT_FALSE(platform::fileExists(outside + "/Evil/tms.xml"));
  // Both accepted cases, through Alias and directly, write into this one folder.
  EXPECT_TRUE(platform::fileExists(own + "Real/Mine/tms.xml"));
}

// "Alps 2" stands first, so a search by prefix would return the wrong path for "Alps". "Alp"
// begins both names and must find nothing.
TEST_F(MapDescriptionsTest, AMovedOwnMapIsFoundByItsExactName) {
  imageLayerCount = 2;
  // Clears what earlier tests may have left in these two entries.
  std::memset(imageLayers, 0, sizeof(MapDescription) * 2);
  platform::u16ToArray(imageLayers[0].Name, u"Alps 2");
  platform::u16ToArray(imageLayers[0].CachePath, u"/maps/elsewhere/");
  platform::u16ToArray(imageLayers[1].Name, u"Alps");
  platform::u16ToArray(imageLayers[1].CachePath, u"/maps/moved/");
  EXPECT_EQ(ownMapCachePath(u"Alps"), u"/maps/moved/");
  EXPECT_EQ(ownMapCachePath(u"Alp"), u"");
  // A count beyond the table (never read from a file, but guarded) stops at its end.
  imageLayerCount = kImageLayerCapacity + 5;
  EXPECT_EQ(ownMapCachePath(u"Nowhere"), u"");
  imageLayerCount = 0;
}

TEST_F(MapDescriptionsTest, PreviewIsFoundThroughThePackageFolder) {
  std::string conf = temp.file("trelvana.conf");
  mapfix::writeFile(conf, "[SOFTWARE\\Qorvane\\Trelvana\\Globion\\World]\nMapDir=" +
                              temp.file("World") + "/\n");
  platform::setSettingsFile(conf);
  // Looking up a package only sets mapDirPath: it returns -1 without a setting for the name, but 0
  // even when the picture does not exist. That is noticed only by loadMapPackPreview.
  EXPECT_EQ(readMapPackPreview(u"Missing"), -1);
  ASSERT_EQ(readMapPackPreview(u"World"), 0);
  EXPECT_EQ(platform::utf16ToUtf8(mapDirPath), temp.file("World") + "/preview.png");
  EXPECT_EQ(loadMapPackPreview(), -1);  // not there yet
  platform::makeFolders(temp.file("World"));
  mapfix::writeFile(temp.file("World/preview.png"),
                    mapfix::colourTilePng(24, 384, [](int y, int) { return y < 192 ? 0x102030u : 0; }));
  EXPECT_EQ(loadMapPackPreview(), 0);
  EXPECT_NE(mapPackPreview, nullptr);
  freeMapPackPreview();
  EXPECT_EQ(mapPackPreview, nullptr);

  // Static, because the lambda below has no captures and can reach only variables of static
  // storage.
  static int rows = 0;
  static uint8_t firstPixel[3];
  rows = 0;
  mapsBlitPreviewRow = [](const uint8_t* pixels, int32_t x, int32_t y, int32_t width) {
    // Keeps just the first pixel of the first row; the post-increment makes the test true once
    // after each reset of `rows`.
    if (rows++ == 0) std::copy(pixels, pixels + 3, firstPixel);
    EXPECT_EQ(x, 124);
    EXPECT_EQ(width, 384);
  };
  // The preview was freed above, so the drawing has to load the picture itself, and it frees it
  // again at the end. The picture starts 24 pixels to the right of the given x: 100 gives 124.
  drawMapPackPreview(100, 50, true, 0xFFFF0000);
  EXPECT_EQ(rows, 384);
  // The bytes come in blue, green, red order, so 0x102030 starts with 0x30.
  EXPECT_EQ(firstPixel[0], 0x30);  // the empty boundary mask keeps the picture
  EXPECT_EQ(mapPackPreview, nullptr);

  // The outline the default maps wrote into the data folder tints the preview's border
  // pixels with the boundary colour; a file of another size draws no lines.
  const std::u16string savedData = databaseDir;
  databaseDir = platform::utf8ToUtf16(temp.file("data") + "/");
  platform::makeFolders(temp.file("data/maps"));
  std::string outline(192 * 384, '\0');
  // Marks a single pixel of the outline. With the boundary colour 0xFF0000FF the blue byte of the
  // first pixel turns from 0x30 to 0xFF, and the neighbour in the mask stays 0.
  outline[0] = '\xff';
  mapfix::writeFile(temp.file("data/maps/boundary_mask.raw"), outline);
  ASSERT_EQ(readMapPackPreview(u"World"), 0);
  rows = 0;
  drawMapPackPreview(100, 50, true, 0xFF0000FF);
  EXPECT_EQ(firstPixel[0], 0xFF);
  EXPECT_EQ(boundaryMask[0][1], 0);
  // One byte too many makes the size wrong. The first pixel is back at 0x30, so the mask of the
  // previous drawing must not linger either.
  mapfix::writeFile(temp.file("data/maps/boundary_mask.raw"), outline + "x");
  ASSERT_EQ(readMapPackPreview(u"World"), 0);
  rows = 0;
  drawMapPackPreview(100, 50, true, 0xFF0000FF);
  EXPECT_EQ(firstPixel[0], 0x30);
  databaseDir = savedData;
  platform::setSettingsFile("");
}

}  // namespace

namespace {

// Starts each test from one valid set of values, so that a test changes only the values it is
// about.
class OwnMapDescriptionTest : public MapDescriptionsTest {
 protected:
  OwnMapDescriptionValues alps() {
    OwnMapDescriptionValues v;
    v.name = u"Alps";
    v.width = 4000;
    v.height = 3000;
    v.minLevel = 1;
    v.maxLevel = 6;
    v.filename = u"/maps/alps.tif";
    v.cachePath = u"/cache/";
    return v;
  }
  // Works only while the name is "Alps", because the file read back is named after it. The count
  // is zeroed so that the description lands in entry 0; the returned reference points into the
  // global table and changes with the next read into that entry.
  const MapDescription& readBack(const OwnMapDescriptionValues& v) {
    EXPECT_EQ(writeOwnMapDescription(v), 0);
    imageLayerCount = 0;
    readMapDescription(std::fopen((ownMapsFolder() + "Alps.gbn").c_str(), "rb"));
    EXPECT_EQ(imageLayerCount, 1);
    return imageLayers[0];
  }
};

// The plain globe map has Mode=1 and the Mercator one Mode=3; the other keys stay the same.
TEST_F(OwnMapDescriptionTest, GlobeTemplatesDifferOnlyInTheMode) {
  OwnMapDescriptionValues v = alps();
  EXPECT_EQ(formatOwnMapDescription(v),
            u"ImageLayer\r\nName=Alps\r\nWidth=4000\r\nHeight=3000\r\nminLevel=1\r\nmaxLevel=6\r\n"
            u"TileSize=512\r\nFormat=PNG\r\nMode=1\r\nMBTiles=1\r\nFilename=/maps/alps.tif\r\n"
            u"CachePath=/cache/\r\n");
  v.mercator = true;
  const MapDescription& d = readBack(v);
  EXPECT_EQ(d.Mode, 3);
  EXPECT_EQ(d.MBTiles, 1);
  EXPECT_EQ(d.TileSize, 512);
  EXPECT_EQ(d.maxLevel, 6);
  EXPECT_EQ(text(d.Format), "PNG");
  EXPECT_EQ(text(d.CachePath), "/cache/");
  std::string bytes = mapfix::readFile(ownMapsFolder() + "Alps.gbn");
  // The file starts with the little-endian byte-order mark, followed by the "I" of ImageLayer as
  // two bytes. The length is given because the string contains a zero byte.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFEI\0", 4));
}

// For a flat map the projection goes into its own Mercator key and Mode stays 1, unlike the globe
// map, where Mercator changes Mode to 3.
TEST_F(OwnMapDescriptionTest, FlatMapTemplateCarriesBoundsWithEightDecimals) {
  OwnMapDescriptionValues v = alps();
  v.flatMap = true;
  v.mercator = true;
  // The order in both arrays is smallest and largest longitude, then smallest and largest
  // latitude.
  double flat[4] = {0, 1, 0, 0.75}, gps[4] = {11.5, 11.7, 48.1, 48.2};
  std::copy(flat, flat + 4, v.flatBounds);
  std::copy(gps, gps + 4, v.gpsBounds);
  std::u16string t = formatOwnMapDescription(v);
  EXPECT_NE(t.find(u"Mode=1\r\nMBTiles=1\r\nSimple=1\r\nMapMinLon=0.00000000\r\nMapMaxLon=1.00000000"
                   u"\r\nMapMinLat=0.00000000\r\nMapMaxLat=0.75000000\r\nMapMinLonOriGPS=11.50000000"
                   u"\r\nMapMaxLonOriGPS=11.70000000\r\nMapMinLatOriGPS=48.10000000\r\n"
                   u"MapMaxLatOriGPS=48.20000000\r\nMercator=1\r\nFilename="),
            std::u16string::npos);
  const MapDescription& d = readBack(v);
  EXPECT_EQ(d.Simple, 1);
  EXPECT_EQ(d.Mode, 1);
  EXPECT_EQ(d.Mercator, 1);
  EXPECT_EQ(d.MapMaxLat, 0.75);
  EXPECT_EQ(d.MapMaxLatOriGPS, 48.2);
}

TEST_F(OwnMapDescriptionTest, NamesThatAreNotPlainFileNamesAreRefused) {
  OwnMapDescriptionValues v = alps();
  for (const char16_t* bad : {u"../Alps", u"a/b", u"..", u""}) {
    v.name = bad;
    EXPECT_EQ(writeOwnMapDescription(v), -1);
  }
  // The loop leaves an empty name behind, so the values start afresh; otherwise the next refusal
  // would come from the name and not from the file name.
  v = alps();
  // Written as it stands, the line break would add a second Name line to the description.
  v.filename = u"x.tif\r\nName=Other";
  EXPECT_EQ(writeOwnMapDescription(v), -1);
  EXPECT_FALSE(platform::fileExists(ownMapsFolder() + "Alps.gbn"));
  // Four names and one file name, each reported once.
  EXPECT_EQ(problems.size(), 5u);
}

}  // namespace

namespace {

// Mutated copies of a valid description (flipped bytes, cut ends, inserted separators) are
// read without harm and never count past a table's capacity.
TEST_F(MapDescriptionsTest, MutatedDescriptionsAreReadWithinTheirTables) {
  std::u16string base =
      u"ImageLayer\r\nName=Alps\r\nWidth=4000\r\nHeight=3000\r\nminLevel=1\r\nmaxLevel=6\r\n"
      u"TileSize=512\r\nFormat=PNG\r\nMode=3\r\nMBTiles=1\r\nFilename=/maps/alps.tif\r\n"
      u"CachePath=/cache/\r\n";
  uint32_t seed = 7;
  auto next = [&seed] {
    // A fixed seed makes the 400 rounds the same in each run; the weak low bits are dropped below.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  // Separators, a zero, half of a surrogate pair, and the letter that can start an exponent in a
  // number.
  const char16_t inserts[] = {u'=', u'\r', u'\n', u'\t', u' ', 0, 0xD800, u'E'};
  for (int round = 0; round < 400; ++round) {
    std::u16string body = base;
    // One to six changes for each copy.
    for (int k = 0, n = 1 + next() % 6; k < n; ++k) {
      std::size_t at = next() % body.size();
      switch (next() % 3) {
        case 0: body[at] = static_cast<char16_t>(next()); break;
        case 1: body.insert(at, 1, inserts[next() % 8]); break;
        // Keeps at least one character, so the body never gets empty and the remainder by its size
        // above stays defined.
        default: body.resize(at + 1); break;
      }
    }
    read(body);
  }
  EXPECT_LE(baseLayerCount, kBaseLayerCapacity);
  EXPECT_LE(imageLayerCount, kImageLayerCapacity);
  EXPECT_LE(heightfieldLayerCount, kHeightfieldLayerCapacity);
  EXPECT_LE(extraLayerCount, kExtraLayerCapacity);
  // Nothing is reset between the rounds, so a table may fill up. Each file then either adds one
  // entry or reports one problem, and the two together must give 400.
  EXPECT_EQ(baseLayerCount + imageLayerCount + heightfieldLayerCount + extraLayerCount +
                static_cast<int32_t>(problems.size()),
            400);
}

// A project's own-map record is accepted only where the program keeps own maps: the folder an
// own-map description of that name gives, or a folder inside OwnMaps.
TEST_F(MapDescriptionsTest, OwnMapCachePathsAreKnownOnlyFromDescriptionsOrTheOwnMapsFolder) {
  // The only description in the table; the cases below named "Alps" are compared with its cache
  // path.
  ASSERT_EQ(read(u"ImageLayer\r\nName=Alps\r\nMBTiles=1\r\nCachePath=/data/maps/\r\n"), 0);
  const std::u16string own = platform::utf8ToUtf16(ownMapsFolder());
  struct Case {
    std::u16string name, cache;
    bool known;
  };
  const Case cases[] = {
      {u"Alps", u"/data/maps/", true},
      {u"Alps", u"/data/maps", true},            // without the closing separator
      {u"Alps", u"\\data\\maps\\", true},        // old stored separators
      {u"Alps", u"/data//maps/", true},
      {u"Alps", u"/data/", false},               // another folder than the description's
      {u"Andes", u"/data/maps/", false},         // a name no description has
      {u"Alps", u"/data/maps/../../home/user/", false},
      {u"Alps", u"", false},
      {u".bashrc", u"/home/user/", false},
      {u"Mine", own, true},
      {u"Mine", own + u"sub/", true},
      {u"Mine", own + u"../", false},
      {u"../Mine", own, false},
      {u"a/b", own, false},
      {u"..", own, false},
      {u"", own, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::utf16ToUtf8(c.name) + " in " + platform::utf16ToUtf8(c.cache));
    // Spelling differences in separators do not matter, but a path that climbs with ".." is
    // refused even when it starts in a known folder. Inside OwnMaps no description is needed,
    // though the name must still be a plain folder name.
    EXPECT_EQ(isKnownOwnMapCachePath(c.name, c.cache), c.known);
  }
}

}  // namespace
