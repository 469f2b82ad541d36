// The catalogue work behind the object selection dialog: the last-used and favourites updates
// and their files, the keyed list pictures, the strip's pixels and the preview's height factor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "catalogues/object_packs.h"
#include "catalogues/object_page.h"
#include "catalogues/object_selection.h"
#include "catalogues/pack_objects.h"
#include "platform/text.h"
#include "tests/catalogues/catalogue_fixture.h"

namespace {

using catalogue_test::DataFolder;

// Runs the catalogue functions directly and compares their results with worked numbers. The list
// tests load the global lists from their own data folder, push references built here, save, and
// then check the raw bytes of the file. The reference and thumbnail tests first write a small pack
// into such a folder and load it as the catalogue. The picture, strip, preview and scroll tests
// need no files, since those functions work only on their arguments and the buffers passed in.
PoolObjectRef objectRef(uint16_t index, uint16_t style, uint32_t colour) {
  PoolObjectRef r{};
  setRefObjectIndex(r, index);
  setRefStyle(r, style);
  r.color = colour;
  platform::u16ToArray(r.packName, u"travel");
  platform::u16ToArray(r.objectName, u"car");
  return r;
}

// A file that can't be opened gives an empty vector, so a missing list file shows up as a size of
// 0.
std::vector<unsigned char> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

TEST(ObjectSelectionLists, OkRecordsNewObjectsFirstAndKeepsKnownOnesWhereTheyAre) {
  DataFolder data;
  loadFavoriteLists();
  uint8_t picture[favoritePictureBytes];
  // With 58 in every byte, the picture's last byte would turn to 0 if storing it ran the thumbnail
  // key again; the file checks below expect 58 there.
  std::memset(picture, 58, sizeof picture);
  for (uint16_t i = 0; i < 20; ++i)
    ASSERT_TRUE(pushListEntry(lastUsedObjects, lastUsedCount, lastUsedCapacity, objectRef(i, 0, 1), picture));
  EXPECT_EQ(lastUsedCount, 20);
  // New entries go to the front: after objects 0 to 19 the list reads 19, 18, ... 0.
  EXPECT_EQ(refObjectIndex(lastUsedObjects[0].ref), 19);
  // The same object, style and colour again changes nothing, wherever it stands.
  EXPECT_FALSE(pushListEntry(lastUsedObjects, lastUsedCount, lastUsedCapacity, objectRef(3, 0, 1), picture));
  EXPECT_EQ(refObjectIndex(lastUsedObjects[0].ref), 19);
  // Another style or colour is another entry; the 21st pushes out the oldest (object 0).
  ASSERT_TRUE(pushListEntry(lastUsedObjects, lastUsedCount, lastUsedCapacity, objectRef(3, 1, 1), picture));
  EXPECT_EQ(lastUsedCount, 20);
  // The new entry takes place 0 and the others move down one, so object 1 lands in place 19.
  // Object 3 now stands twice, with style 1 at place 0 and with style 0 at place 17.
  EXPECT_EQ(refObjectIndex(lastUsedObjects[19].ref), 1);
  EXPECT_EQ(findListObject(lastUsedObjects, lastUsedCount, objectRef(0, 0, 1)), -1);
  EXPECT_EQ(findListObject(lastUsedObjects, lastUsedCount, objectRef(3, 1, 1)), 0);
  // Index and style match the entry at place 0, but colour 2 was never pushed; the lookup compares
  // all three.
  EXPECT_EQ(findListObject(lastUsedObjects, lastUsedCount, objectRef(3, 1, 2)), -1);
  saveFavoriteLists();

  const std::vector<unsigned char> file = bytesOf(lastUsedListPath());
  // 4 bytes of count plus 20 entries of 28464 bytes. The assertion also guards the fixed offsets
  // read below.
  ASSERT_EQ(file.size(), 569284u);
  EXPECT_EQ(file[0], 20);
  // Entry 0 at offset 4: its reference with the folder name at +112, its keyed picture at +240.
  PoolObjectRef stored;
  // Copied rather than cast, because the bytes at offset 4 are no PoolObjectRef object and need
  // not be aligned for one.
  std::memcpy(&stored, file.data() + 4, sizeof stored);
  EXPECT_EQ(refStyle(stored), 1);
  EXPECT_EQ(platform::u16FromArray(stored.objectName), u"car");
  EXPECT_EQ(file[4 + 240], 58);
  EXPECT_EQ(file[4 + 240 + favoritePictureBytes - 1], 58);
}

TEST(ObjectSelectionLists, AFullFavouritesListDropsItsLastEntry) {
  DataFolder data;
  loadFavoriteLists();
  // Entries can be pushed without a picture: the count still reaches 50.
  for (uint16_t i = 0; i < 50; ++i)
    pushListEntry(favoriteObjects, favoriteCount, favoriteCapacity, objectRef(i, 0, 0), nullptr);
  ASSERT_EQ(favoriteCount, 50);
  EXPECT_EQ(refObjectIndex(favoriteObjects[49].ref), 0);
  pushListEntry(favoriteObjects, favoriteCount, favoriteCapacity, objectRef(77, 0, 0), nullptr);
  EXPECT_EQ(favoriteCount, 50);
  EXPECT_EQ(refObjectIndex(favoriteObjects[0].ref), 77);
  // Objects 49 to 0 filled the list; 77 at the front pushes out object 0 and leaves object 1 last.
  EXPECT_EQ(refObjectIndex(favoriteObjects[49].ref), 1);
  saveFavoriteLists();
  // 4 + 50 * 28464, the same entry size as in the last-used file.
  EXPECT_EQ(bytesOf(favoritesListPath()).size(), 1423204u);
}

TEST(ObjectSelectionPictures, ThumbnailKeyTakesOnlyPixelsWithAllBytesIn57To59) {
  std::vector<uint8_t> thumb(112 * 84 * 4, 200), out(112 * 84 * 4);
  // The first pixel lies inside the range, the second has one byte just below it and the third one
  // just above. The fourth byte takes no part in the test: 200 is far outside the range, yet the
  // first pixel is keyed.
  const uint8_t cases[3][4] = {{57, 58, 59, 200}, {56, 58, 59, 200}, {59, 59, 60, 77}};
  for (int i = 0; i < 3; ++i) std::memcpy(&thumb[i * 4], cases[i], 4);
  keyThumbnail(thumb.data(), out.data());
  // Keying sets only the fourth byte to 0. The other pixels keep theirs, 200, 77 and the 200 of
  // the untouched fourth pixel.
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(out[7], 200);
  EXPECT_EQ(out[11], 77);
  EXPECT_EQ(out[15], 200);
}

TEST(ObjectSelectionStrip, BackgroundRowsFallFromALightEdge) {
  std::vector<uint32_t> pixels(size_t(stripWidth) * stripHeight);
  fillStripBackground(pixels.data());
  // The samples cover the light top edge, the step from 45 to 31 between rows 54 and 55, and row
  // 109. Only the low byte is compared.
  const struct { int row; uint32_t grey; } rows[] = {{0, 118}, {1, 78}, {54, 45}, {55, 31}, {109, 24}};
  for (auto r : rows) {
    EXPECT_EQ(pixels[size_t(r.row) * stripWidth] & 0xFF, r.grey) << r.row;
    EXPECT_EQ(pixels[size_t(r.row) * stripWidth + stripWidth - 1], pixels[size_t(r.row) * stripWidth]);
  }
}

TEST(ObjectSelectionPreview, HeightFactorStaysFiniteForModelsWithoutExtent) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A NaN radius fails every ordered comparison, so a guard such as radius <= 0 alone would let it
  // through; it has its own case for that reason.
  const struct { double minZ, maxZ, radius, factor; } cases[] = {
      {0, 0, 5, 0},            // flat model
      {-5, 5, 5, 1.95},        // height twice the radius
      {0, 1, 100, 0},          // small heights clamp at 0
      {0, 10, 0, 0},           // radius 0 never divides
      {0, 10, -1, 0},          // no model loaded
      {0, 10, nan, 0},
  };
  for (auto c : cases) {
    const double l = previewHeightFactor(c.minZ, c.maxZ, c.radius);
    EXPECT_TRUE(std::isfinite(l));
    EXPECT_NEAR(l, c.factor, 1e-12) << c.minZ << " " << c.maxZ << " " << c.radius;
  }
}

// The test pack: a car (category 0, thumbnail 0, flags 0x100005: tintable, real size 1.25) and a tower.
void loadTestPack(DataFolder& data) {
  // In the car's row 1048581 is the decimal form of 0x100005. The tower has flags 0 but 100 in the
  // column where the car has 1.25, so a scale taken over without its flag would show.
  data.writeDescription("a.tlv", {"#NAME fixturepack", "#DESCRIPTION 1", "#PRODNAME 0",
                                  "#PRODNUM 4711", "#PATH TestPack", "#MAXTYPES 2", "#TYPE",
                                  "car 0 0 3 6 1048581 11.5 48.25 1 2 3 4 2 0.5 1.25 7.5",
                                  "tower 1 1 4 6 0 -3 -2 0 0 0 0 1 0 100 -0.5"});
  // The description and the libraries must be in the folder before the catalogue is loaded from
  // it.
  data.installLibraries("fixturepack");
  loadObjectCatalogue(data.path());
}

TEST(ObjectSelectionReference, FillingFromAPackObjectWritesTheStoredFields) {
  DataFolder data;
  loadTestPack(data);
  ASSERT_EQ(objectPackCount, 1);
  PoolObjectRef ref{};
  // The zeroed reference means object index 0, the car. Style 1 is set beforehand to show that
  // filling leaves it alone.
  setRefStyle(ref, 1);
  ASSERT_TRUE(fillRefFromPackObject(ref, 0));
  EXPECT_EQ(platform::u16FromArray(ref.packName), u"TestPack");
  EXPECT_EQ(platform::u16FromArray(ref.objectName), u"car");
  EXPECT_EQ(platform::u16FromArray(ref.displayName), u"Car");
  EXPECT_EQ(refStyle(ref), 1);   // the command that fills sets the style
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&ref);
  float value;
  // Offsets are checked instead of members because the list files hold the reference as raw bytes;
  // moving a field would break lists already saved.
  const struct { int offset; float value; } fields[] = {
      {12, 11.5f}, {16, 48.25f}, {20, 1}, {32, 4}, {36, 1.25f}, {40, 7.5f}};
  for (auto f : fields) {
    std::memcpy(&value, bytes + f.offset, 4);
    EXPECT_FLOAT_EQ(value, f.value) << f.offset;
  }
  // Without the real-size flag the scale is 1.
  setRefObjectIndex(ref, 1);
  ASSERT_TRUE(fillRefFromPackObject(ref, 0));
  EXPECT_FLOAT_EQ(refFloatAt(ref, 36), 1.0f);
  // Index 2 lies just past the pack's two objects, and pack 1 just past the single loaded pack.
  setRefObjectIndex(ref, 2);
  EXPECT_FALSE(fillRefFromPackObject(ref, 0));
  EXPECT_FALSE(fillRefFromPackObject(ref, 1));
}

TEST(ObjectPage, GalleryScrollRangeFollowsTheCategorySize) {
  // A row takes 116 units and the total is never less than the page: 3 * 116 = 348 becomes 350, 10
  // * 116 = 1160. The scroll is position * 116, at most total - page: position 2 gives 232,
  // position 7 gives 812 and is held at 1160 - 350 = 810.
  const struct { int count, position, page, total, scroll; } cases[] = {
      {3, 0, 350, 350, 0}, {10, 7, 350, 1160, 810}, {10, 2, 350, 1160, 232}, {0, 0, 350, 350, 0}};
  for (auto c : cases) {
    int32_t total = 0, scroll = -1;
    objectPageScrollRange(c.count, c.position, c.page, total, scroll);
    EXPECT_EQ(total, c.total) << c.count;
    EXPECT_EQ(scroll, c.scroll) << c.count;
  }
}

TEST(ObjectPage, ThumbnailOfAnObjectInUseIsKeyedInPlace) {
  DataFolder data;
  loadTestPack(data);
  ASSERT_EQ(objectPackCount, 1);
  PoolObjectRef ref{};
  platform::u16ToArray(ref.packName, u"TestPack");
  uint8_t* pixels = packThumbnail(objectPacks[0], 0);
  ASSERT_NE(pixels, nullptr);
  const uint8_t keyedPixel[4] = {57, 58, 59, 200}, keptPixel[4] = {56, 58, 59, 200};
  // Bytes 4 to 11 are the second and third pixel; their fourth bytes are the 7 and 11 checked
  // below.
  std::memcpy(pixels + 4, keyedPixel, 4);
  std::memcpy(pixels + 8, keptPixel, 4);
  uint8_t* shown = packObjectThumbnail(ref);
  // The same pointer comes back, so the key changes the loaded library's own pixels and no copy is
  // made.
  ASSERT_EQ(shown, pixels);
  EXPECT_EQ(shown[7], 0);
  EXPECT_EQ(shown[11], 200);
  platform::u16ToArray(ref.packName, u"Missing");
  EXPECT_EQ(packObjectThumbnail(ref), nullptr);

  // The drag image copies the library's pixels unchanged.
  currentPackIndex = 0;
  // The name was changed to a missing pack above and must be valid again for the drag image.
  platform::u16ToArray(ref.packName, u"TestPack");
  DragImage image;
  objectDragImage(image, ref);
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(image.width, 112);
  EXPECT_EQ(image.height, 84);
  // The library's pixels were already keyed above, so the copy carries the 0 at byte 7 too.
  EXPECT_EQ(std::memcmp(image.pixels, pixels, 112 * 84 * 4), 0);
  // The drag image owns its own array, and the caller has to free it.
  delete[] image.pixels;
}

}  // namespace
