// Catalogue queries and re-linking on a fixture pack, and the exact bytes of the favourites and
// last-used files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "catalogues/catalogue_queries.h"
#include "catalogues/object_packs.h"
#include "catalogues/pack_objects.h"
#include "platform/text.h"
#include "tests/catalogues/catalogue_fixture.h"

namespace {

using catalogue_test::DataFolder;

// Pack "TestPack": columns car(0) bus(0) tower(1) bridge(1) train(0).
void loadFixturePack(DataFolder& data) {
  // The order of the rows fixes the columns, so a row inserted here shifts the indices that the
  // relink and category tests expect. With #DESCRIPTION 1 the style counts come from the rows, and
  // no style folders are needed.
  data.writeDescription("a.tlv",
                        {"#NAME fixturepack", "#DESCRIPTION 1", "#PATH TestPack", "#MAXTYPES 2",
                         "#TYPE", "car 0 0 3 6 5 0 0 0 0 0 0 1 0 1 0",
                         "bus 0 0 3 6 5 0 0 0 0 0 0 1 0 1 0",
                         "tower 1 1 4 6 0 0 0 0 0 0 0 1 0 1 0",
                         "bridge 1 1 5 6 0 0 0 0 0 0 0 1 0 1 0",
                         "train 0 0 3 6 5 0 0 0 0 0 0 1 0 1 0"});
  // The base name has to equal the #NAME value, and the libraries must be in place before the
  // load, or the pack is not accepted.
  data.installLibraries("fixturepack");
  loadObjectCatalogue(data.path());
  // A fatal assertion leaves only this helper; the calling test carries on with the failure
  // recorded.
  ASSERT_EQ(objectPackCount, 1);
}

PoolObjectRef refTo(const char16_t* pack, const char16_t* object, int kind, int index) {
  PoolObjectRef ref;
  // Clears padding and unused array elements too, because the tests compare whole structures with
  // memcmp.
  std::memset(&ref, 0, sizeof ref);
  platform::u16ToArray(ref.packName, pack);
  platform::u16ToArray(ref.objectName, object);
  platform::u16ToArray(ref.displayName, u"Shown name");
  ref.itemKind = int16_t(kind);
  ref.itemIndex = uint16_t(index);
  // From here on the fields get nonzero values that relinking has no reason to touch, so that a
  // stray write to one of them shows up in the comparison.
  ref.reserved6 = 2;  // style
  ref.flags = 0x8005;
  ref.color = 0xFF336699;
  return ref;
}

std::vector<unsigned char> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

TEST(CatalogueQueries, RelinkFollowsAMovedObjectAndKeepsEverythingElse) {
  DataFolder data;
  loadFixturePack(data);
  // Each case holds a stored reference and the kind and column expected after relinking. The first
  // stores column 1, where bus now stands, so tower is searched by name and found at column 2 with
  // kind 1. The bus case keeps even its odd kind 7, because column 1 still carries its name and no
  // search takes place.
  struct Case {
    PoolObjectRef ref;
    int kind, index;
  } cases[] = {
      {refTo(u"TestPack", u"tower", 0, 1), 1, 2},    // moved from column 1 to 2
      {refTo(u"TestPack", u"train", 1, 900), 0, 4},  // stored column outside the pack
      {refTo(u"TestPack", u"bus", 7, 1), 7, 1},      // still in place: nothing changes
      {refTo(u"OtherPack", u"tower", 0, 1), 0, 1},   // pack not installed
      {refTo(u"TestPack", u"gone", 0, 3), 0, 3},     // object not in the pack
      {refTo(u"TestPack", u"", 0, 3), 0, 3},         // no object chosen
  };
  for (Case& c : cases) {
    PoolObjectRef before = c.ref;
    relinkPoolObjectRef(&c.ref);
    EXPECT_EQ(c.ref.itemKind, c.kind) << platform::utf16ToUtf8(c.ref.objectName);
    EXPECT_EQ(c.ref.itemIndex, c.index) << platform::utf16ToUtf8(c.ref.objectName);
    // Copying the two fields that may change into the old value lets one memcmp prove that all the
    // others are untouched.
    before.itemKind = c.ref.itemKind;
    before.itemIndex = c.ref.itemIndex;
    EXPECT_EQ(std::memcmp(&before, &c.ref, sizeof before), 0);
  }
  relinkPoolObjectRef(nullptr);
}

TEST(CatalogueQueries, CategoryQueriesScanThePackShown) {
  DataFolder data;
  loadFixturePack(data);
  currentPackIndex = 0;
  PoolObjectRef train = refTo(u"TestPack", u"train", 0, 4);
  PoolObjectRef bridge = refTo(u"TestPack", u"bridge", 1, 3);
  // Kind 0 stands in columns 0, 1 and 4, so train is one of three, at position 2, and asking for
  // position 2 gives column 4 back.
  EXPECT_EQ(countCategoryObjects(train), 3);
  EXPECT_EQ(categoryPositionOf(train), 2);
  EXPECT_EQ(categoryPositionOf(bridge), 1);
  // Column 0 is not of kind 1, and the answer is 0, not a negative marker.
  EXPECT_EQ(categoryPositionOf(refTo(u"TestPack", u"x", 1, 0)), 0);
  EXPECT_EQ(nthCategoryObject(train, 0), 0);
  EXPECT_EQ(nthCategoryObject(train, 2), 4);
  EXPECT_EQ(nthCategoryObject(bridge, 1), 3);
  // A position past the end gives the number of objects, which can also be a valid column, so
  // callers have to check the position against the count first.
  EXPECT_EQ(nthCategoryObject(bridge, 2), 2);  // only two objects: their number
  EXPECT_EQ(packIndexOfRef(refTo(u"Unknown", u"x", 0, 0)), 0);

  // The new folder has no list files, so this empties both lists before the counts are set by
  // hand.
  loadFavoriteLists();
  favoriteCount = 3;
  lastUsedCount = 7;
  // An index equal to the pack count shows the favourites and the next one the last-used list.
  // Both count all their entries whatever the kind: 3 and 7 here, although the pack has two
  // objects of bridge's kind.
  currentPackIndex = objectPackCount;
  EXPECT_EQ(countCategoryObjects(bridge), 3);
  currentPackIndex = objectPackCount + 1;
  EXPECT_EQ(countCategoryObjects(bridge), 7);
  lastUsedObjects[1].ref = refTo(u"TestPack", u"bus", 0, 1);
  EXPECT_EQ(nthCategoryObject(train, 1), 1);
  // These globals outlive the test and the DataFolder constructor does not reset the two list
  // counts.
  currentPackIndex = 0;
  favoriteCount = 0;
  lastUsedCount = 0;
}

TEST(ObjectLists, SavedListsHaveTheDocumentedBytesAndReadBack) {
  DataFolder data;
  loadFavoriteLists();
  FavoriteEntry entry;
  std::memset(&entry, 0, sizeof entry);
  entry.ref = refTo(u"TestPack", u"car", 0, 0);
  // The pattern repeats only after 256 bytes, so a picture that is shifted or cut on its way
  // through the file does not compare equal.
  for (int i = 0; i < favoritePictureBytes; ++i) entry.picture[i] = uint8_t(i * 7);
  ASSERT_TRUE(addToObjectList(favoriteObjects, favoriteCount, favoriteCapacity, entry));
  // An entry equal to one already listed is refused. The changed colour below is enough to make
  // the second entry a different one.
  EXPECT_FALSE(addToObjectList(favoriteObjects, favoriteCount, favoriteCapacity, entry));
  FavoriteEntry second = entry;
  second.ref.color = 0xFF000000;
  ASSERT_TRUE(addToObjectList(favoriteObjects, favoriteCount, favoriteCapacity, second));
  ASSERT_TRUE(addToObjectList(lastUsedObjects, lastUsedCount, lastUsedCapacity, entry));
  saveFavoriteLists();

  std::vector<unsigned char> favorites = fileBytes(favoritesListPath());
  // 1423200 is 50 times 28464: the file holds the whole array after the four count bytes, however
  // few entries are in use.
  ASSERT_EQ(favorites.size(), 4u + 1423200u);
  const unsigned char countBytes[4] = {2, 0, 0, 0};
  EXPECT_EQ(std::memcmp(favorites.data(), countBytes, 4), 0);
  // Newest first: the second entry at index 0.
  EXPECT_EQ(std::memcmp(favorites.data() + 4, &second, sizeof second), 0);
  EXPECT_EQ(std::memcmp(favorites.data() + 4 + 28464, &entry, sizeof entry), 0);
  // The unused slots start at 4 + 2 * 28464 = 56932 and have to be zero up to the end of the file.
  for (size_t i = 4 + 2 * 28464; i < favorites.size(); ++i) ASSERT_EQ(favorites[i], 0) << i;
  std::vector<unsigned char> lastUsed = fileBytes(lastUsedListPath());
  ASSERT_EQ(lastUsed.size(), 4u + 569280u);
  EXPECT_EQ(lastUsed[0], 1);
  EXPECT_NE(favoritesListPath().find("/Qorvane/Trelvana 15/FavoritesList.bin"), std::string::npos);

  // Garbage in the array and a wrong count prove that the values checked next come from the file
  // and not from memory left by the save.
  std::memset(favoriteObjects, 0xEE, sizeof favoriteObjects);
  favoriteCount = 99;
  loadFavoriteLists();
  EXPECT_EQ(favoriteCount, 2);
  EXPECT_EQ(lastUsedCount, 1);
  EXPECT_EQ(std::memcmp(&favoriteObjects[1], &entry, sizeof entry), 0);
  EXPECT_EQ(favoriteObjects[2].ref.itemIndex, 0);

  // Removing the newest entry moves the older one down to index 0.
  removeFavorite(0);
  EXPECT_EQ(favoriteCount, 1);
  EXPECT_EQ(std::memcmp(&favoriteObjects[0], &entry, sizeof entry), 0);
}

TEST(ObjectLists, FullListDropsItsOldestEntry) {
  DataFolder data;
  loadFavoriteLists();
  FavoriteEntry entry;
  std::memset(&entry, 0, sizeof entry);
  for (int i = 0; i < lastUsedCapacity + 3; ++i) {
    // A different column in each entry keeps it from being refused as a duplicate. With a capacity
    // of 20 the values run from 0 to 22: 22 ends up first, 3 last, and 0, 1 and 2 drop out.
    entry.ref.itemIndex = uint16_t(i);
    addToObjectList(lastUsedObjects, lastUsedCount, lastUsedCapacity, entry);
  }
  EXPECT_EQ(lastUsedCount, lastUsedCapacity);
  EXPECT_EQ(lastUsedObjects[0].ref.itemIndex, lastUsedCapacity + 2);
  EXPECT_EQ(lastUsedObjects[lastUsedCapacity - 1].ref.itemIndex, 3);
}

TEST(ObjectLists, BadCountsAndShortFilesAreBounded) {
  DataFolder data;
  // A negative count becomes 0 and 500 becomes the capacity, but a count within range is kept even
  // when the file holds fewer entries: 3 stays 3 with one entry present.
  struct Case {
    int32_t storedCount;
    size_t entries;
    int32_t expected;
  } cases[] = {{-5, 1, 0}, {500, 2, favoriteCapacity}, {3, 1, 3}, {2, 0, 2}};
  for (const Case& c : cases) {
    std::string bytes(reinterpret_cast<const char*>(&c.storedCount), 4);
    bytes += std::string(c.entries * sizeof(FavoriteEntry), '\x41');
    data.writeFile("appdata/Qorvane/Trelvana 15/FavoritesList.bin", bytes);
    loadFavoriteLists();
    EXPECT_EQ(favoriteCount, c.expected) << c.storedCount;
    EXPECT_EQ(favoriteObjects[c.entries].ref.itemIndex, 0);  // beyond the file: zero
    if (c.entries) {
      // The file fills every name byte with 0x41, so the loader itself must put the zero into
      // element 31 to end the string.
      EXPECT_EQ(favoriteObjects[0].ref.packName[31], 0);
    }
  }
  // What follows the list in a longer file is not read.
  data.writeFile("appdata/Qorvane/Trelvana 15/FavoritesList.bin",
                 std::string(4 + 51 * sizeof(FavoriteEntry), '\x01'));
  // The count bytes are 0x01 as well, giving 16843009, which is cut to the capacity. The last slot
  // is still filled from the file, hence the 0x0101 in its column.
  loadFavoriteLists();
  EXPECT_EQ(favoriteCount, favoriteCapacity);
  EXPECT_EQ(favoriteObjects[favoriteCapacity - 1].ref.itemIndex, 0x0101);
}

}  // namespace
