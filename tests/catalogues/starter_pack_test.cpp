// The starter object packs generated at set-up: found and loaded like any installed pack, with
// names from their locale libraries, thumbnails from their image libraries and readable models;
// the objects a new project names are listed where their references point.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "catalogues/catalogue_hooks.h"
#include "catalogues/object_packs.h"
#include "catalogues/object_page.h"
#include "catalogues/pack_objects.h"
#include "model/free_objects.h"
#include "model/project_reset.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "scene/clw_model.h"

namespace {

// The index of the installed pack whose #PATH is `path`, -1 when none.
int packIndexOf(const std::u16string& path) {
  for (int32_t p = 0; p < objectPackCount; ++p)
    if (platform::u16FromArray(objectPacks[p].path) == path) return p;
  return -1;
}

void loadCatalogueInEnglish(std::u16string* titles = nullptr) {
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "en_US.UTF-8", 1);
  std::u16string loaded = loadObjectCatalogue(GENERATED_DATA_DIR);
  if (titles) *titles = loaded;
}

TEST(StarterPack, LoadsWithNamesThumbnailsAndModels) {
  if (!platform::fileExists(std::string(GENERATED_DATA_DIR) + "/3vozer/info/travel.tlv"))
    GTEST_SKIP() << "no generated data folder";
  std::u16string titles;
  loadCatalogueInEnglish(&titles);
  ASSERT_EQ(objectPackCount, 2);
  EXPECT_EQ(titles, u"Standard objects|Travel pack");
  const int travel = packIndexOf(u"Travel");
  ASSERT_GE(travel, 0);
  const ObjectPack& pack = objectPacks[travel];
  EXPECT_EQ(pack.maxTypes, 3);
  EXPECT_GE(pack.objectCount, 10);
  EXPECT_EQ(packLocaleText(pack, 1), u"Vehicles");

  bool sawPositioned = false;
  for (int32_t i = 0; i < pack.objectCount; ++i) {
    const PackObject& object = packObjects[travel][i];
    std::string folder = platform::utf16ToUtf8(platform::u16FromArray(object.folderName));
    EXPECT_FALSE(packLocaleText(pack, object.nameIndex).empty()) << folder;
    EXPECT_EQ(styleNameOf(travel, object, 0), u"Standard");
    uint8_t* thumbnail = packThumbnail(pack, object.thumbnailIndex);
    ASSERT_NE(thumbnail, nullptr) << folder;
    int opaque = 0;
    for (int p = 0; p < 112 * 84; ++p) opaque += thumbnail[p * 4 + 3] == 255;
    EXPECT_GT(opaque, 300) << folder;  // the object covers a good part of the picture
    TLV::ClwModel model;
    std::string path = std::string(GENERATED_DATA_DIR) + "/3vozer/objects/Travel/" + folder + "/" +
                       folder + ".clw";
    ASSERT_EQ(TLV::readClwModel(path, model), 1) << path;
    EXPECT_GT(model.polygons.size(), 10u) << folder;
    sawPositioned |= (object.flags & ObjectHasPosition) != 0;
  }
  EXPECT_TRUE(sawPositioned);

  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(packLocaleText(pack, 0), u"Reisepaket");
  setenv("LANG", "en_US.UTF-8", 1);

  // The generator's contact sheet of all thumbnails, kept for review.
  std::string folder = std::string(TLV_TEST_OUTPUT_DIR) + "/catalogues";
  platform::makeFolders(folder);
  std::ifstream in(STARTER_THUMBNAIL_SHEET, std::ios::binary);
  std::ofstream(folder + "/starter_thumbnails.png", std::ios::binary) << in.rdbuf();
}

// Every object a new project names (the head and the stopover object templates) has a model
// in the generated data, and the colour its tint replaces is a colour of that model, so the
// object's colour shows.
TEST(StarterPack, NewProjectDefaultObjectsLoadAndTakeTheirTint) {
  if (!platform::fileExists(std::string(GENERATED_DATA_DIR) + "/3vozer/info/travel.tlv"))
    GTEST_SKIP() << "no generated data folder";
  resetProjectDefaults();
  loadCatalogueInEnglish();
  const int system = packIndexOf(u"system");
  ASSERT_GE(system, 0) << "pack \"system\" is installed";
  for (const PoolObjectRef* ref : {&defaultHeadObject, &defaultStopoverObject}) {
    const std::string pack = platform::utf16ToUtf8(platform::u16FromArray(ref->packName));
    const std::string name = platform::utf16ToUtf8(platform::u16FromArray(ref->objectName));
    const std::string folder =
        std::string(GENERATED_DATA_DIR) + "/3vozer/objects/" + pack + "/" + name;
    SCOPED_TRACE(folder);
    TLV::ClwModel model;
    ASSERT_EQ(TLV::readClwModel(folder + "/" + name + ".clw", model), 1);
    EXPECT_GT(model.polygons.size(), 10u);
    EXPECT_TRUE(platform::fileExists(folder + "/style1/info.txt"));
    ASSERT_NE(ref->flags & 0x3, 0u);
    std::vector<unsigned char> table;
    ASSERT_TRUE(platform::readWholeFile(folder + "/style0/color.bin", table, 256));
    ASSERT_GE(table.size(), 3u);
    // The model stores the complement of each shown colour.
    int tinted = 0;
    for (const TLV::ClwPolygon& polygon : model.polygons)
      tinted += polygon.red == 255 - table[0] && polygon.green == 255 - table[1] &&
                polygon.blue == 255 - table[2];
    EXPECT_GT(tinted, 10);

    // The reference's position and category in the pack name this same object, so the side
    // panel's thumbnail and the selection dialog show it and not a neighbour.
    ASSERT_LT(ref->itemIndex, objectPacks[system].objectCount);
    const PackObject& object = packObjects[system][ref->itemIndex];
    EXPECT_EQ(platform::u16FromArray(object.folderName), platform::u16FromArray(ref->objectName));
    EXPECT_EQ(object.category, ref->itemKind);
    EXPECT_LT(object.category, objectPacks[system].maxTypes);
    const uint8_t* thumbnail = packObjectThumbnail(*ref);
    ASSERT_NE(thumbnail, nullptr);
    int opaque = 0;
    for (int p = 0; p < 112 * 84; ++p) opaque += thumbnail[p * 4 + 3] == 255;
    EXPECT_GT(opaque, 300);
  }

  // Every category of the pack has at least one object: the gallery shows none empty.
  std::vector<int> perCategory(size_t(objectPacks[system].maxTypes), 0);
  for (int32_t i = 0; i < objectPacks[system].objectCount; ++i) {
    const int32_t c = packObjects[system][i].category;
    ASSERT_TRUE(c >= 0 && c < objectPacks[system].maxTypes) << i;
    ++perCategory[size_t(c)];
    EXPECT_FALSE(packLocaleText(objectPacks[system], packObjects[system][i].nameIndex).empty());
  }
  for (size_t c = 0; c < perCategory.size(); ++c)
    EXPECT_GT(perCategory[c], 0) << platform::utf16ToUtf8(packLocaleText(objectPacks[system], int32_t(c) + 1));
}

}  // namespace
