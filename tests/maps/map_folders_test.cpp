// Map package folders from the machine settings, level scans of tile folders, and the exact
// tms.xml documents of the geographic, Mercator and compatible modes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "maps/map_folders.h"
#include "model/preferences.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "tests/maps/map_fixtures.h"

namespace {

// Checks how map folders are read from settings, how database paths are formed, and how tms.xml is
// formatted and written. The level scan stores its result in tileFolderMinLevel and
// tileFolderMaxLevel, and the document functions take their levels from there, so tests that check
// tilesets either scan a folder or set both variables first. These variables, mapDirPath and the
// preferences are program-wide and survive from one test to the next. Files live in a temporary
// folder that belongs to each test object.
class MapFoldersTest : public ::testing::Test {
 protected:
  // Runs before the temp member is destroyed, so the settings no longer name a file in the folder
  // about to be removed.
  void TearDown() override { platform::setSettingsFile(""); }
  // Replaces the whole settings file of this test and makes it the active one until TearDown.
  void useSettings(const std::string& text) {
    std::string file = temp.file("trelvana.conf");
    mapfix::writeFile(file, text);
    platform::setSettingsFile(file);
  }
  mapfix::TempFolder temp;
};

TEST_F(MapFoldersTest, MapDirNamesThePackageFolderWhoseParentIsKept) {
  // A and B differ only in the trailing separator, C uses forward slashes, and D has no separator
  // at all. E is 301 characters long, 300 letters and a slash, to exceed the accepted length.
  useSettings(
      "[SOFTWARE\\Qorvane\\Trelvana\\Globion\\A]\nMapDir=D:\\MapData\\LandHeight10\\\n"
      "[SOFTWARE\\Qorvane\\Trelvana\\Globion\\B]\nMapDir=D:\\MapData\\LandHeight10\n"
      "[SOFTWARE\\Qorvane\\Trelvana\\Globion\\C]\nMapDir=/data/maps/BlueMarble/\n"
      "[SOFTWARE\\Qorvane\\Trelvana\\Globion\\D]\nMapDir=NoSeparator\n"
      "[SOFTWARE\\Qorvane\\Trelvana\\Globion\\E]\nMapDir=" + std::string(300, 'x') + "/\n");
  struct Case {
    const char16_t* name;
    int32_t result;
    const char* folder;
  } cases[] = {{u"A", 0, "D:\\MapData\\"}, {u"B", 0, "D:\\MapData\\"},
               {u"C", 0, "/data/maps/"},   {u"D", 0, ""}};
  for (const Case& c : cases) {
    // The marker text shows whether the call wrote anything: D has no parent folder, yet it
    // succeeds and must replace the marker with an empty string.
    mapDirPath = u"previous";
    EXPECT_EQ(readMapDir(c.name), c.result);
    EXPECT_EQ(platform::utf16ToUtf8(mapDirPath), c.folder);
  }
  // Missing and over-long values fail and leave the previous text.
  for (const char16_t* name : {u"Missing", u"E"}) {
    mapDirPath = u"previous";
    EXPECT_EQ(readMapDir(name), -1);
    EXPECT_EQ(mapDirPath, u"previous");
  }
}

// The name is used twice, as folder and as file name. A slash is put after the folder only if it
// does not already end in a slash or backslash, so "/cache" and "C:\cache\" both work. An empty
// name, ".." or a name with a separator gives an empty path, which keeps the result below the
// given folder.
TEST(MapDatabasePath, IsBuiltFromPlainNamesOnly) {
  struct Case {
    const char16_t* folder;
    const char16_t* name;
    const char* path;
  } cases[] = {{u"/data/maps/", u"BlueMarble", "/data/maps/BlueMarble/BlueMarble.mbtiles"},
               {u"/cache", u"Alps", "/cache/Alps/Alps.mbtiles"},
               {u"C:\\cache\\", u"Alps", "C:\\cache\\Alps/Alps.mbtiles"},
               {u"/cache/", u"../etc", ""},
               {u"/cache/", u"..", ""},
               {u"/cache/", u"a\\b", ""},
               {u"/cache/", u"", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(platform::utf16ToUtf8(mapDatabasePath(c.folder, c.name)), c.path);
  }
}

TEST_F(MapFoldersTest, LevelScanFindsTheLowestAndHighestLevelFolder) {
  // The gap after 4 must not end the scan, since 7 is still expected as the highest level. The
  // folders "20" and "x" must not count as levels.
  for (const char* level : {"3", "4", "7", "20", "x"}) {
    platform::makeFolders(temp.file("Map/" + std::string(level)));
  }
  scanTileFolderLevels(temp.file("Map"));
  EXPECT_EQ(tileFolderMinLevel, 3);
  EXPECT_EQ(tileFolderMaxLevel, 7);
  // This folder was never created. The scan must then set both levels to -1 instead of keeping 3
  // and 7 from the call before.
  scanTileFolderLevels(temp.file("Empty"));
  EXPECT_EQ(tileFolderMinLevel, -1);
  EXPECT_EQ(tileFolderMaxLevel, -1);
}

const char kGeographicHead[] =
    "<?xml version=\"1.0\"?>\n"
    "<tilemap tilemapservice=\"\" version=\"\">\n"
    "    <title>\n    </title>\n"
    "    <abstract>\n    </abstract>\n"
    "    <srs>\n        epsg:4326\n    </srs>\n";

TEST_F(MapFoldersTest, GeographicDocumentListsEveryLevelBetweenTheFoundOnes) {
  // Setting the levels directly is enough, because formatting reads these variables and needs no
  // folders on disk.
  tileFolderMinLevel = 3;
  tileFolderMaxLevel = 7;
  // Level 3 has 0.3515625 / 8 = 0.0439453125 degrees per pixel, and each further level halves
  // that. The whole document is compared, so spacing, attribute order and the 25 decimals are all
  // fixed by this text.
  std::string expected = std::string(kGeographicHead) +
      "    <boundingbox maxx=\"180.0000000000000000000000000\" maxy=\"90.0000000000000000000000000\" "
      "minx=\"-180.0000000000000000000000000\" miny=\"-90.0000000000000000000000000\">\n"
      "    </boundingbox>\n"
      "    <origin x=\"-180.0000000000000000000000000\" y=\"-90.0000000000000000000000000\">\n"
      "    </origin>\n"
      "    <tileformat extension=\"jpg\" height=\"256\" mime-type=\"\" width=\"256\">\n"
      "    </tileformat>\n"
      "    <tilesets profile=\"global-geodetic\">\n"
      "        <tileset href=\"\" order=\"3\" units-per-pixel=\"0.0439453125000000000000000\">\n"
      "        </tileset>\n"
      "        <tileset href=\"\" order=\"4\" units-per-pixel=\"0.0219726562500000000000000\">\n"
      "        </tileset>\n"
      "        <tileset href=\"\" order=\"5\" units-per-pixel=\"0.0109863281250000000000000\">\n"
      "        </tileset>\n"
      "        <tileset href=\"\" order=\"6\" units-per-pixel=\"0.0054931640625000000000000\">\n"
      "        </tileset>\n"
      "        <tileset href=\"\" order=\"7\" units-per-pixel=\"0.0027465820312500000000000\">\n"
      "        </tileset>\n"
      "    </tilesets>\n"
      "</tilemap>\n";
  EXPECT_EQ(formatTmsXml("jpg", 256, 1, false), expected);
}

TEST_F(MapFoldersTest, ModeBitTwoWritesTheSphericalMercatorDocument) {
  tileFolderMinLevel = 0;
  tileFolderMaxLevel = 1;
  // Level 1 has half the units per pixel of level 0. The digits after 78271.51695 are the rounding
  // of a double made visible by printing 25 decimals. The bounding box and origin, in contrast,
  // are expected with two decimals.
  std::string expected =
      "<?xml version=\"1.0\"?>\n"
      "<tilemap tilemapservice=\"\" version=\"\">\n"
      "    <title>\n    </title>\n"
      "    <abstract>\n    </abstract>\n"
      "    <srs>\n        epsg:900913\n    </srs>\n"
      "    <boundingbox maxx=\"20037508.34\" maxy=\"20037508.34\" minx=\"-20037508.34\" "
      "miny=\"-20037508.34\">\n    </boundingbox>\n"
      "    <origin x=\"-20037508.34\" y=\"-20037508.34\">\n    </origin>\n"
      "    <tileformat extension=\"PNG\" height=\"512\" mime-type=\"\" width=\"512\">\n"
      "    </tileformat>\n"
      "    <tilesets profile=\"spherical-mercator\">\n"
      "        <tileset href=\"\" order=\"0\" units-per-pixel=\"78271.5169500000047264620661736\">\n"
      "        </tileset>\n"
      "        <tileset href=\"\" order=\"1\" units-per-pixel=\"39135.7584750000023632310330868\">\n"
      "        </tileset>\n"
      "    </tilesets>\n"
      "</tilemap>\n";
  // Mode 3 has bit two set (3 & 2 = 2), which selects this document; the other tests pass mode 1.
  // The extension must keep its upper case.
  EXPECT_EQ(formatTmsXml("PNG", 512, 3, false), expected);
  // The compatible numbers belong to the geographic document only.
  EXPECT_EQ(formatTmsXml("PNG", 512, 3, true), expected);
}

TEST_F(MapFoldersTest, CompatibleModeWritesTheShortenedLatitudeAndLevelZeroValue) {
  tileFolderMinLevel = 0;
  tileFolderMaxLevel = 0;
  std::string xml = formatTmsXml("png", 512, 1, true);
  EXPECT_NE(xml.find("miny=\"-89.9999999999990052401699359\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("order=\"0\" units-per-pixel=\"0.3515624980468750049311666\""),
            std::string::npos) << xml;
  // The same level without the flag gives exactly 180 / 512 = 0.3515625, which shows that the flag
  // alone causes the different value.
  std::string normal = formatTmsXml("png", 512, 1, false);
  EXPECT_NE(normal.find("order=\"0\" units-per-pixel=\"0.3515625000000000000000000\""),
            std::string::npos);
}

TEST_F(MapFoldersTest, CompatibleModeFollowsTheGraphicsSetting) {
  // Mode 2 is compatible even with context 1, and mode 1 is not even with context 2. Mode 0 leaves
  // the choice to the context, where of the values 1, 2 and 3 only 2 is compatible.
  struct Case {
    int16_t mode;
    int32_t context;
    bool compatible;
  } cases[] = {{2, 1, true}, {0, 2, true}, {0, 1, false}, {1, 2, false}, {0, 3, false}};
  // Static storage lets the lambda below read the variable without a capture, so each case can
  // change what the hook returns.
  static int32_t context = 1;
  auto saved = mapsViewContextKind;
  mapsViewContextKind = [] { return context; };
  for (const Case& c : cases) {
    preferences.tileExtentMode = c.mode;
    context = c.context;
    EXPECT_EQ(tmsCompatibleMode(), c.compatible) << c.mode << " " << c.context;
  }
  // The hook and the preference are shared by the whole program, so both are put back for the
  // tests that follow.
  mapsViewContextKind = saved;
  preferences.tileExtentMode = 0;
}

TEST_F(MapFoldersTest, DocumentWithoutLevelsHasNoTilesetAndGoesIntoTheFolder) {
  // Scanning before the folder exists sets both levels to -1, and writeTmsXml must then produce an
  // empty tilesets element.
  scanTileFolderLevels(temp.file("NoLevels"));
  platform::makeFolders(temp.file("NoLevels"));
  EXPECT_TRUE(writeTmsXml(temp.file("NoLevels"), "png", 512, 1));
  std::string xml = mapfix::readFile(temp.file("NoLevels/tms.xml"));
  EXPECT_EQ(xml.find("<tileset "), std::string::npos);
  EXPECT_NE(xml.find("    <tilesets profile=\"global-geodetic\">\n    </tilesets>\n</tilemap>\n"),
            std::string::npos);
}

// The document only ever goes into an existing folder: a path naming a file (as a project's map
// record can) leaves that file as it was, and a missing folder is not created.
TEST_F(MapFoldersTest, DocumentIsNeverWrittenOntoAFileOrIntoAMissingFolder) {
  const std::string victim = temp.file("victim.txt");
  mapfix::writeFile(victim, std::string("keep me"));
  // Here the path of the supposed folder is itself a file. The call must fail, and the content
  // check shows that the file was not truncated either.
  EXPECT_FALSE(writeTmsXml(victim, "png", 512, 1));
  EXPECT_EQ(mapfix::readFile(victim), "keep me");
  EXPECT_FALSE(writeTmsXml(temp.file("no-such-folder"), "png", 512, 1));
  EXPECT_FALSE(platform::folderExists(temp.file("no-such-folder")));
  EXPECT_FALSE(platform::fileExists(temp.file("no-such-folder/tms.xml")));
  // A folder in the document's place is not replaced.
  platform::makeFolders(temp.file("Odd/tms.xml"));
  EXPECT_FALSE(writeTmsXml(temp.file("Odd"), "png", 512, 1));
  EXPECT_TRUE(platform::folderExists(temp.file("Odd/tms.xml")));
}

// A link named tms.xml is replaced by the document; the file it pointed at is not written.
TEST_F(MapFoldersTest, DocumentReplacesALinkInItsPlaceWithoutWritingThroughIt) {
  const std::string victim = temp.file("victim.txt");
  mapfix::writeFile(victim, std::string("keep me"));
  // The level folder 0 gives the document one tileset, which the last check uses to recognise the
  // new content.
  platform::makeFolders(temp.file("Map/0"));
  // Without the link the later checks would prove nothing, so a failure here ends the test.
  ASSERT_EQ(symlink(victim.c_str(), temp.file("Map/tms.xml").c_str()), 0);
  scanTileFolderLevels(temp.file("Map"));
  EXPECT_TRUE(writeTmsXml(temp.file("Map"), "png", 512, 1));
  EXPECT_EQ(mapfix::readFile(victim), "keep me");
  struct stat st {};
  // lstat looks at the entry itself, whereas stat would follow a remaining link and report the
  // regular file behind it.
  ASSERT_EQ(lstat(temp.file("Map/tms.xml").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_NE(mapfix::readFile(temp.file("Map/tms.xml")).find("<tileset "), std::string::npos);
}

}  // namespace
