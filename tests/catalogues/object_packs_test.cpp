// Object packs and pack objects read from fixture packs made here: description tags and object
// rows, pack acceptance and its messages, the libraries' texts and thumbnails, style folders,
// positions files and style info texts.
#include <gtest/gtest.h>

#include <climits>

#include "catalogues/catalogue_hooks.h"
#include "catalogues/object_packs.h"
#include "catalogues/pack_numbers.h"
#include "catalogues/pack_objects.h"
#include "platform/text.h"
#include "tests/catalogues/catalogue_fixture.h"

namespace {

using catalogue_test::DataFolder;
using platform::u16FromArray;

// Builds small packs in a DataFolder, loads them through the real catalogue code and checks the
// global tables, captured messages and texts that result. Descriptions, libraries and style or
// positions files have to be written before the load, which reads them from disk. Most tests load
// whole packs, while a few call a single reader for descriptions, numbers, libraries, style names
// or tokens. The rows below are shared, so a changed value in them affects several tests.
const std::string carRow = "car 0 0 3 6 5 11.5 48.25 1 2 3 4 2 0.5 1.25 7.5";
// The decimal fields accept an exponent, so 1e2 is read as 100, unlike the integer fields, which
// stop at the first other character.
const std::string towerRow = "tower 1 1 4 6 0x20000 -3 -2 0 0 0 0 1 0 1e2 -0.5";

// Tags come first and #TYPE opens the object rows. car takes column 0 and tower column 1 in the
// tests that use this description.
std::vector<std::string> fixtureDescription(const std::string& name) {
  return {"#NAME " + name, "#DESCRIPTION 1", "#PRODNAME 0", "#PRODNUM 4711",
          "#PATH TestPack", "#MAXTYPES 2", "#TYPE", carRow, towerRow};
}

TEST(ObjectPacks, DescriptionTagsAndObjectRowsAreRead) {
  DataFolder data;
  // The lines probe one rule each: a tab separates like a blank, an unknown tag is passed over,
  // and +3x reads as 3.
  data.writeDescription("a.tlv", {"#NAME fixturepack extra", "#DESCRIPTION\t1", "#PRODNAME -7",
                                  "#PRODNUM", "12", "#PATH TestPack", "#UNKNOWN 5",
                                  "#MAXTYPES +3x", "#TYPE", carRow, "", towerRow},
                         false);
  // Starting from zero shows which fields the reader leaves alone, such as the product number
  // below.
  ObjectPack pack{};
  // Reads the description alone, so no libraries have to be installed and the library pointer
  // stays null.
  ASSERT_EQ(readPackDescription(u"a.tlv", pack), 0);
  EXPECT_EQ(u16FromArray(pack.name), u"fixturepack");  // second value on the line ignored
  EXPECT_EQ(pack.descriptionKind, 1);
  EXPECT_EQ(pack.titleIndex, -7);
  EXPECT_EQ(pack.productNumber, 0);  // value on the line after its tag ignored
  EXPECT_EQ(u16FromArray(pack.path), u"TestPack");
  EXPECT_EQ(pack.maxTypes, 3);
  // The empty line is no object; the last row, without a final line end, still counts.
  EXPECT_EQ(pack.objectCount, 2);
  EXPECT_EQ(pack.localeLibrary, nullptr);
  EXPECT_NE(readPackDescription(u"missing.tlv", pack), 0);
  EXPECT_NE(readPackDescription(u"../a.tlv", pack), 0);
}

// Pack heads and object rows share one number reader; its edges decide what a malformed or
// oversized value becomes.
TEST(PackNumbers, IntegersStopAtTheFirstOtherCharacterAndSaturateAtThirtyTwoBits) {
  struct Case {
    const char16_t* text;
    int32_t expected;
  };
  // 4294967296 would wrap to 0 in 32 bits, and the 23-digit values do not fit in 64 bits either,
  // so the limit has to act while the digits are being read.
  const Case cases[] = {
      {u"", 0},
      {u"abc", 0},
      {u"-", 0},
      {u" \t+42", 42},
      {u"-7x9", -7},
      {u"12 34", 12},
      {u"2147483647", INT32_MAX},
      {u"2147483648", INT32_MAX},
      {u"-2147483648", INT32_MIN},
      {u"-2147483649", INT32_MIN},
      {u"4294967296", INT32_MAX},
      {u"-99999999999999999999999", INT32_MIN},
      {u"99999999999999999999999", INT32_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parsePackInteger(c.text), c.expected) << platform::utf16ToUtf8(c.text);
  }
}

// a.tlv is read into the first slot and dropped for want of an image library; b.tlv is then read
// into the same slot without clearing it. Tags present in b.tlv replace the old values, as 2
// replaces 9 for the type limit, while the product number, which b.tlv lacks, keeps the 99.
TEST(ObjectPacks, DroppedPackLeavesOnlyTheFieldsTheNextFileLacks) {
  DataFolder data;
  data.writeDescription("a.tlv", {"#NAME broken", "#PATH BrokenPack", "#PRODNUM 99", "#MAXTYPES 9"});
  data.installLibraries("broken", true, false);  // no image library
  data.writeDescription("b.tlv", {"#NAME fixturepack", "#PATH TestPack", "#MAXTYPES 2", "#TYPE",
                                  carRow});
  data.installLibraries("fixturepack");
  ASSERT_EQ(loadObjectPacks(), 0);
  ASSERT_EQ(objectPackCount, 1);
  const ObjectPack& pack = objectPacks[0];
  EXPECT_EQ(u16FromArray(pack.path), u"TestPack");
  EXPECT_EQ(u16FromArray(pack.descriptionFile), u"b.tlv");
  EXPECT_EQ(pack.maxTypes, 2);
  EXPECT_EQ(pack.productNumber, 99);  // left over from the dropped pack
  EXPECT_EQ(pack.objectCount, 1);
  // A missing library raises no error box; that message is kept for packs that have only an old
  // .dll.
  EXPECT_TRUE(catalogue_test::errorBoxes.empty());
}

TEST(ObjectPacks, ObsoletePackIsReportedWithItsPath) {
  DataFolder data;
  data.writeDescription("old.tlv", {"#NAME oldpack", "#PATH OldObjects"});
  // A .dll under the pack's name, with no .so libraries beside it, is what makes the pack obsolete
  // and not simply missing.
  data.writeFile("3vozer/info/images/oldpack.dll", "MZ");
  loadObjectPacks();
  EXPECT_EQ(objectPackCount, 0);
  ASSERT_EQ(catalogue_test::errorBoxes.size(), 1u);
  const std::vector<std::u16string> expected = {
      u"The object package", u"OldObjects", u"is obsolete and does not contain 64Bit components",
      u"and can therefore not be used."};
  EXPECT_EQ(catalogue_test::errorBoxes[0], expected);
}

TEST(ObjectPacks, UnsafeLibraryNamesAndLibrariesWithoutTheExportAreSkipped) {
  // Letters, digits, hyphen and underscore pass, while dots, slashes, blanks, non-ASCII letters
  // and the empty name do not. The name becomes part of a library path, so it must not be able to
  // lead out of the folder.
  struct Case {
    const char* name;
    bool plain;
  } cases[] = {{"fixturepack", true}, {"pack-2_b", true}, {"../fixturepack", false},
               {"a b", false}, {"x/y", false}, {"caf\xC3\xA9", false}, {"", false}};
  for (const Case& c : cases)
    EXPECT_EQ(isAcceptablePackLibraryName(platform::utf8ToUtf16(c.name)), c.plain) << c.name;

  DataFolder data;
  data.writeDescription("a.tlv", {"#NAME ../info/locales/libfixturepack", "#PATH Evil"});
  data.writeDescription("b.tlv", {"#NAME noexport", "#PATH NoExport"});
  // Both library files exist here, so the missing export is the only reason for dropping this
  // pack.
  data.installLibrariesWithoutExport("noexport");
  // Comes last in name order, which shows that the load goes on after the two refused packs.
  data.writeDescription("c.tlv", {"#NAME fixturepack", "#PATH TestPack"});
  data.installLibraries("fixturepack");
  loadObjectPacks();
  ASSERT_EQ(objectPackCount, 1);
  EXPECT_EQ(u16FromArray(objectPacks[0].path), u"TestPack");
  ASSERT_GE(catalogue_test::notices.size(), 2u);
  // The flags are gathered over all notices, so neither their order nor additional messages
  // matter.
  bool sawName = false, sawExport = false;
  for (const std::string& n : catalogue_test::notices) {
    sawName |= n.find("not a plain name") != std::string::npos;
    sawExport |= n.find("no DLLApplyEffect") != std::string::npos;
  }
  EXPECT_TRUE(sawName);
  EXPECT_TRUE(sawExport);
}

TEST(ObjectPacks, LibraryLoadReportsObsoleteAndMissingLibraries) {
  DataFolder data;
  data.installLibraries("fixturepack");
  data.writeFile("3vozer/info/images/oldpack.dll", "MZ");
  // Result -1 stands for a pack with only an old .dll, and -2 for one without a usable library at
  // all.
  struct Case {
    const char16_t* name;
    int expected;
  } cases[] = {{u"fixturepack", 0}, {u"oldpack", -1}, {u"nothing", -2}, {u"../oldpack", -2}};
  for (const Case& c : cases) {
    // The call works on the entry at objectPackCount, the slot being filled, so the count goes
    // back to 0 and the name into entry 0 for each case.
    objectPackCount = 0;
    platform::u16ToArray(objectPacks[0].name, c.name);
    EXPECT_EQ(loadPackLibraries(), c.expected) << platform::utf16ToUtf8(c.name);
  }
  EXPECT_EQ(objectPackCount, 0);
}

TEST(ObjectPacks, OverlongValuesAreCutAndNoMoreThanTwentyPacksAreAccepted) {
  DataFolder data;
  data.installLibraries("fixturepack");
  // 40 characters do not fit: 31 are kept, which leaves room for the terminating zero.
  const std::string longPath(40, 'p');
  for (int i = 0; i < 22; ++i) {
    char name[16];
    // Two digits make the order by name equal the order by number, so entry 19 must be p19.tlv,
    // and p20 and p21 are the ones left out. All of them share one #NAME, so a single pair of
    // libraries serves every pack.
    std::snprintf(name, sizeof name, "p%02d.tlv", i);
    data.writeDescription(name, {"#NAME fixturepack", "#PATH " + longPath, "#TYPE", carRow});
  }
  loadObjectPacks();
  EXPECT_EQ(objectPackCount, 20);
  EXPECT_EQ(u16FromArray(objectPacks[19].descriptionFile), u"p19.tlv");
  EXPECT_EQ(u16FromArray(objectPacks[0].path), std::u16string(31, u'p'));
}

TEST(ObjectPacks, CatalogueLoadGivesTitlesObjectsTextsAndThumbnails) {
  DataFolder data;
  data.writeDescription("a.tlv", fixtureDescription("fixturepack"));
  data.installLibraries("fixturepack");
  std::u16string titles = loadObjectCatalogue(data.path());
  ASSERT_EQ(objectPackCount, 1);
  EXPECT_EQ(titles, u"Test pack");  // the test runs under an English-speaking environment
  const ObjectPack& pack = objectPacks[0];
  EXPECT_EQ(packLocaleText(pack, 1), u"Vehicles");
  // A text number the library does not have gives an empty string and no failure.
  EXPECT_EQ(packLocaleText(pack, 99), u"");
  const PackObject& car = packObjects[0][0];
  EXPECT_EQ(u16FromArray(car.folderName), u"car");
  EXPECT_EQ(car.category, 0);
  EXPECT_EQ(packLocaleText(pack, car.nameIndex), u"Car");
  EXPECT_EQ(car.styleNameIndex, 6);
  EXPECT_EQ(car.flags, 5);
  EXPECT_FLOAT_EQ(car.longitude, 11.5f);
  EXPECT_FLOAT_EQ(car.latitude, 48.25f);
  EXPECT_FLOAT_EQ(car.placementValues[3], 4.0f);
  EXPECT_EQ(car.styleCount, 2);  // from the row, descriptionKind 1
  EXPECT_FLOAT_EQ(car.spareValue, 0.5f);
  EXPECT_FLOAT_EQ(car.realSizeScale, 1.25f);
  EXPECT_FLOAT_EQ(car.lastValue, 7.5f);
  // This test writes no style folders, so the name can only come from the pack's locale library.
  EXPECT_EQ(styleNameOf(0, car, 1), u"Blue");
  const PackObject& tower = packObjects[0][1];
  EXPECT_EQ(tower.flags, 0);  // "0x20000" reads as 0: digits stop at the x
  EXPECT_FLOAT_EQ(tower.realSizeScale, 100.0f);
  EXPECT_FLOAT_EQ(tower.lastValue, -0.5f);

  uint8_t* thumbnail = packThumbnail(pack, car.thumbnailIndex);
  ASSERT_NE(thumbnail, nullptr);
  EXPECT_EQ(thumbnail[0], 10);
  thumbnail[3] = 0;  // the object page writes the alpha of key-colour pixels in place
  // The write through the first pointer is visible here, so both calls return the same pixels; a
  // fresh copy per call would lose the change.
  EXPECT_EQ(packThumbnail(pack, 0)[3], 0);
  EXPECT_EQ(packThumbnail(pack, 1)[0], 40);
  // The fixture's image library has thumbnails 0 and 1, and numbers outside that range on either
  // side give null.
  EXPECT_EQ(packThumbnail(pack, 2), nullptr);
  EXPECT_EQ(packThumbnail(pack, -5), nullptr);
}

TEST(PackObjects, RowValuesBeyondSixteenAreIgnoredAndShortRowsAreOverwritten) {
  DataFolder data;
  // carRow already has 16 values, so 99 and 98 are surplus and must not replace the last value,
  // 7.5. The row "half" stops after three and never completes its entry.
  data.writeDescription("a.tlv", {"#NAME fixturepack", "#DESCRIPTION 1", "#PATH TestPack", "#TYPE",
                                  carRow + " 99 98", "half 1 2", towerRow});
  data.installLibraries("fixturepack");
  loadObjectCatalogue(data.path());
  ASSERT_EQ(objectPackCount, 1);
  EXPECT_EQ(objectPacks[0].objectCount, 3);  // every row with a first value
  EXPECT_EQ(u16FromArray(packObjects[0][0].folderName), u"car");
  EXPECT_FLOAT_EQ(packObjects[0][0].lastValue, 7.5f);
  // The short row did not advance the column, so tower overwrote it in column 1. The row count is
  // still 3, which leaves the last entry empty; code that walks the rows must expect an empty
  // folder name.
  EXPECT_EQ(u16FromArray(packObjects[0][1].folderName), u"tower");
  EXPECT_EQ(packObjects[0][2].folderName[0], 0);
}

TEST(PackObjects, StyleFoldersAreCountedUpToTheFirstGap) {
  DataFolder data;
  data.writeDescription("a.tlv", {"#NAME fixturepack", "#DESCRIPTION 0", "#PATH TestPack", "#TYPE",
                                  carRow, towerRow});
  data.installLibraries("fixturepack");
  // Without a style3 folder the count stops at 2, although style4 exists.
  for (int n : {1, 2, 4})
    data.writeUtf16File("3vozer/objects/TestPack/car/style" + std::to_string(n) + "/info.txt",
                        u"#NAME_ENG Style" + platform::utf8ToUtf16(std::to_string(n)) + u"\r\n");
  loadObjectCatalogue(data.path());
  EXPECT_EQ(packObjects[0][0].styleCount, 2);
  // tower's row says 1, but it has no folders, so the 0 proves that #DESCRIPTION 0 takes the count
  // from disk and not from the row.
  EXPECT_EQ(packObjects[0][1].styleCount, 0);
  // Style numbers start at 0 in the call and at 1 in the folder names, so 1 selects style2.
  EXPECT_EQ(styleNameOf(0, packObjects[0][0], 1), u"Style2");
}

TEST(PackObjects, PositionsFileSetsPositionsByExactFolderName) {
  DataFolder data;
  data.writeDescription("a.tlv", fixtureDescription("fixturepack"));
  data.installLibraries("fixturepack");
  // Has to be written before the load, which applies the positions after the rows and so replaces
  // the row's 11.5 and 48.25 for car.
  data.writeFile("3vozer/info/agps.xml",
                 "<?xml version=\"1.0\"?>\n<Points>\n"
                 "<Point id=\"car\" lon=\"1.5\" lat=\"2.5\"/>\n"
                 "<Point id=\"car\" lon=\"3.25\" lat=\"4.75\"/>\n"
                 "<Point id=\"Tower\" lon=\"9\" lat=\"9\"/>\n"
                 "<Point id=\"tower\" lat=\"9\"/>\n"
                 "<Point id=\"nothing\" lon=\"9\" lat=\"9\"/>\n</Points>\n");
  loadObjectCatalogue(data.path());
  const PackObject& car = packObjects[0][0];
  EXPECT_FLOAT_EQ(car.longitude, 3.25f);  // the later Point wins
  EXPECT_FLOAT_EQ(car.latitude, 4.75f);
  EXPECT_EQ(car.flags & ObjectHasPosition, ObjectHasPosition);
  const PackObject& tower = packObjects[0][1];
  EXPECT_FLOAT_EQ(tower.longitude, -3.0f);  // case differs; the Point without lon is skipped
  // Coordinates given in the row do not set the flag: tower keeps -3 and -2 with the flag clear.
  EXPECT_EQ(tower.flags & ObjectHasPosition, 0);
}

TEST(PackObjects, StyleNameFollowsTheUserLanguage) {
  DataFolder data;
  // Language 0 defers to the system language id, where 12 selects the FRA name and 7 the GER one.
  // Language 4 has no name of its own in the text and falls back to ENG, as does a GER tag whose
  // value is not on its line.
  struct Case {
    std::u16string text;
    int language;
    int systemLanguage;
    std::u16string expected;
  } cases[] = {
      {u"#NAME_GER \"Rot lackiert\"\r\n#NAME_ENG \"Red paint\"\r\n", 3, 0, u"Red paint"},
      {u"#NAME_GER \"Rot lackiert\"\r\n#NAME_ENG \"Red paint\"\r\n", 1, 0, u"Rot lackiert"},
      {u"#NAME_GER Rot\r\n#NAME_ENG Red\r\n#NAME_FRA Rouge", 0, 12, u"Rouge"},
      {u"#NAME_GER Rot\r\n#NAME_ENG Red\r\n#NAME_FRA Rouge", 0, 7, u"Rot"},
      {u"#NAME_GER Rot\r\n#NAME_ENG Red\r\n#NAME_FRA Rouge", 4, 16, u"Red"},
      {u"#NAME_ENG Red\r\n#NAME_GER\r\nRot\r\n", 1, 0, u"Red"},  // name on the next line
      {u"#OTHER x\r\n", 2, 0, u""},
  };
  for (const Case& c : cases) {
    data.writeUtf16File("info.txt", c.text);
    catalogueLanguage = c.language;
    catalogueSystemLanguageId = c.systemLanguage;
    EXPECT_EQ(std::u16string(readStyleName(data.path() + "/info.txt")), c.expected)
        << platform::utf16ToUtf8(c.text);
  }
  catalogueLanguage = 2;
  // The DataFolder constructor sets the language again but not this id, so a value left here would
  // reach later tests.
  catalogueSystemLanguageId = 0;
}

// A quoted token runs to a tab or carriage return; a blank does not end it.
TEST(PackObjects, PlainTokensKeepQuotedBlanks) {
  DataFolder data;
  data.writeUtf16File("t.txt", u"#TAG \"two words\"\tplain \"#notag\"\r\nlast \"open");
  TokenSource file;
  ASSERT_TRUE(file.open(data.path() + "/t.txt"));
  // A quoted #notag counts as a value, CR LF gives a single line end, and the last token arrives
  // together with TokenEnd. A caller that stops at TokenEnd without looking at tokenBuffer would
  // lose "open".
  struct Step {
    int result;
    std::u16string token;
  } steps[] = {{TokenTag, u"#TAG"}, {TokenValue, u"two words"}, {TokenValue, u"plain"},
               {TokenValue, u"#notag"}, {TokenLineEnd, u""}, {TokenValue, u"last"},
               {TokenEnd, u"open"}};
  for (const Step& s : steps) {
    EXPECT_EQ(readPlainToken(file), s.result);
    EXPECT_EQ(std::u16string(tokenBuffer), s.token);
  }
}

}  // namespace
