// The starter object pack generated at set-up: found and loaded like any installed pack, with
// names from its locale library, thumbnails from its image library and readable models.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "catalogues/catalogue_hooks.h"
#include "catalogues/object_packs.h"
#include "catalogues/pack_objects.h"
#include "model/free_objects.h"
#include "model/project_reset.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "scene/clw_model.h"

namespace {

TEST(StarterPack, LoadsWithNamesThumbnailsAndModels) {
  if (!platform::fileExists(std::string(GENERATED_DATA_DIR) + "/3vozer/info/travel.tlv"))
    GTEST_SKIP() << "no generated data folder";
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "en_US.UTF-8", 1);
  std::u16string titles = loadObjectCatalogue(GENERATED_DATA_DIR);
  ASSERT_EQ(objectPackCount, 1);
  EXPECT_EQ(titles, u"Travel pack");
  const ObjectPack& pack = objectPacks[0];
  EXPECT_EQ(platform::u16FromArray(pack.path), u"Travel");
  EXPECT_EQ(pack.maxTypes, 3);
  EXPECT_GE(pack.objectCount, 10);
  EXPECT_EQ(packLocaleText(pack, 1), u"Vehicles");

  bool sawPositioned = false;
  for (int32_t i = 0; i < pack.objectCount; ++i) {
    const PackObject& object = packObjects[0][i];
    std::string folder = platform::utf16ToUtf8(platform::u16FromArray(object.folderName));
    EXPECT_FALSE(packLocaleText(pack, object.nameIndex).empty()) << folder;
    EXPECT_EQ(styleNameOf(0, object, 0), u"Standard");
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
  }
}

}  // namespace
