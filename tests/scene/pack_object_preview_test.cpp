// The selection dialog's live preview built from the generated starter pack (copied into a
// scratch data folder so colour files can be taken away): colour files, recolouring, pose,
// style folder and the two warnings.
#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/wiring/layer_wiring.h"
#include "catalogues/catalogue_queries.h"
#include "catalogues/object_packs.h"
#include "catalogues/pack_object_preview.h"
#include "catalogues/pack_objects.h"
#include "globe/earth.h"
#include "platform/text.h"
#include "scene/scene.h"

namespace fs = std::filesystem;

namespace {

std::vector<int32_t> warnings;
// A plain function with a global list behind it, installed through previewWarningHook. SetUp
// clears the list, so each test counts from zero.
void captureWarning(int32_t text) { warnings.push_back(text); }

// The scratch copy and the earth are made once and shared by the whole suite. Changes to files in
// the folder, such as the removed colour file or the shortened model, therefore stay in effect for
// tests that run later.
struct PackObjectPreview : ::testing::Test {
  static void SetUpTestSuite() {
    fs::path generated = fs::path(TLV_BINARY_DIR) / "data" / "3vozer";
    // Returning here leaves earth null. SetUp then skips each test and TearDownTestSuite does
    // nothing.
    if (!fs::exists(generated)) return;
    folder = fs::temp_directory_path() / ("tlv_preview_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(generated, folder / "3vozer", fs::copy_options::recursive);
    // The catalogue has to be loaded before the loop below, which searches the installed packs for
    // the one named Travel and keeps its index.
    loadObjectCatalogue(folder.string());
    for (int32_t p = 0; p < objectPackCount; ++p)
      if (platform::u16FromArray(objectPacks[p].path) == u"Travel") travel = p;
    TLV::registerSceneHooks();
    earth = new TLV::Earth(geo::MapNodeOptions{});
    globeScene = earth;
    char buffer[4096];
    // Building a preview changes the working directory to the object's style folder. The starting
    // folder is kept so the teardown can leave the scratch folder before deleting it.
    if (getcwd(buffer, sizeof buffer)) startFolder = buffer;
  }
  static void TearDownTestSuite() {
    if (!earth) return;
    // The preview belongs to this earth, so it is removed while the earth still exists.
    removePreviewObject(earth);
    delete earth;
    earth = nullptr;
    globeScene = nullptr;
    if (chdir(startFolder.c_str()) != 0) ADD_FAILURE();
    fs::remove_all(folder);
  }
  void SetUp() override {
    if (!earth || travel < 0) GTEST_SKIP() << "starter pack not generated";
    previewWarningHook = captureWarning;
    warnings.clear();
    currentPackIndex = travel;
    ref = PoolObjectRef{};
    // The builders read the selection through this global pointer. The reference is a member of
    // the fixture, and each test has its own fixture object, so the pointer must be set anew every
    // time.
    selectedObjectRef = &ref;
    previewLongitude = 11.5;
    previewLatitude = 48.1;
  }
  // Points the reference at the travel pack's object with this folder name.
  int choose(const char* name) {
    // Besides finding the index, this fills the reference with category, flags and names, as the
    // builders expect. An unknown name gives -1 and leaves the reference untouched, which is why
    // callers assert on the result.
    std::u16string wanted = platform::utf8ToUtf16(name);
    for (int i = 0; i < objectPacks[travel].objectCount; ++i) {
      const PackObject& o = packObjects[travel][i];
      if (platform::u16FromArray(o.folderName, 32) != wanted) continue;
      ref.itemIndex = uint16_t(i);
      ref.itemKind = int16_t(o.category);
      ref.flags = uint32_t(o.flags);
      platform::u16ToArray(ref.packName, platform::u16FromArray(objectPacks[travel].path));
      platform::u16ToArray(ref.objectName, wanted);
      return i;
    }
    return -1;
  }
  fs::path objectFolder(const char* name) {
    return folder / "3vozer" / "objects" / platform::utf16ToUtf8(platform::u16FromArray(objectPacks[travel].path)) / name;
  }
  static fs::path folder;
  static int32_t travel;  // the travel pack's index among the installed packs, -1 when missing
  static std::string startFolder;
  static TLV::Earth* earth;
  PoolObjectRef ref;
};
fs::path PackObjectPreview::folder;
int32_t PackObjectPreview::travel = -1;
std::string PackObjectPreview::startFolder;
TLV::Earth* PackObjectPreview::earth = nullptr;

// Whether any vertex colour of the model is within 0.01 of (r, g, b).
bool modelShowsColour(osg::Node* node, float r, float g, float b) {
  struct Find : osg::NodeVisitor {
    Find() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
    void apply(osg::Geode& geode) override {
      for (unsigned i = 0; i < geode.getNumDrawables(); ++i) {
        // Drawables that are not geometries, or whose colours are not a Vec4 array, are passed
        // over. Alpha is not compared.
        osg::Geometry* g = geode.getDrawable(i)->asGeometry();
        auto* c = g ? dynamic_cast<osg::Vec4Array*>(g->getColorArray()) : nullptr;
        if (!c) continue;
        for (const osg::Vec4& v : *c)
          if (std::fabs(v.r() - want.r()) < 0.01f && std::fabs(v.g() - want.g()) < 0.01f &&
              std::fabs(v.b() - want.b()) < 0.01f)
            found = true;
      }
      traverse(geode);
    }
    osg::Vec4 want;
    bool found = false;
  } find;
  find.want = osg::Vec4(r, g, b, 1);
  node->accept(find);
  return find.found;
}

}  // namespace

TEST_F(PackObjectPreview, TintableObjectWithoutColourFileTakesTheDefaultRed) {
  ASSERT_GE(choose("car"), 0);
  fs::remove(objectFolder("car") / "color.prf");
  ASSERT_EQ(buildPackObjectPreview(0, 11.5, 48.1), 0);
  // The colour is packed as alpha, red, green, blue, so this is opaque red. The build writes it
  // back into the reference.
  EXPECT_EQ(ref.color, 0xFFFF0000u);
  ASSERT_NE(previewObject, nullptr);
  EXPECT_TRUE(modelShowsColour(previewObject->root.get(), 1, 0, 0));
  EXPECT_NEAR(previewObject->getScale() * previewObject->getModelRadius(), 600000.0, 1e-6);
  EXPECT_NEAR(previewObject->getLongitude(), 11.5, 1e-9);
  EXPECT_EQ(previewObject->getAltitude(), 1.0);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // getcwd returns a path with links resolved while the temporary folder may be reached through
  // one, so the expected path is made canonical first.
  EXPECT_EQ(fs::path(cwd), fs::canonical(objectFolder("car") / "style1"));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PackObjectPreview, PickedColourIsUsedWithoutReadingTheColourFile) {
  ASSERT_GE(choose("car"), 0);
  // The two colours differ so the source can be told apart: the build with 1 must show the global
  // green and leave the reference's own value as it was.
  ref.color = 0x12345678;
  currentObjectColour = 0xFF00FF00u;  // green, as the colour button sets it
  ASSERT_EQ(buildPackObjectPreview(1, 11.5, 48.1), 0);
  EXPECT_EQ(ref.color, 0x12345678u);
  EXPECT_TRUE(modelShowsColour(previewObject->root.get(), 0, 1, 0));
  EXPECT_FALSE(modelShowsColour(previewObject->root.get(), 1, 0, 0));
  // The list builder takes the reference's own colour.
  ref.color = 0xFF0000FFu;  // blue
  // currentObjectColour is still green at this point, so a blue model can only come from the
  // reference.
  ASSERT_EQ(buildListEntryPreview(0, 11.5, 48.1), 0);
  EXPECT_TRUE(modelShowsColour(previewObject->root.get(), 0, 0, 1));
}

TEST_F(PackObjectPreview, BothFacesFlagSwitchesFaceCullingOff) {
  ASSERT_GE(choose("ship"), 0);
  ASSERT_EQ(buildPackObjectPreview(0, 11.5, 48.1), 0);
  EXPECT_EQ(previewObject->root->getStateSet()->getMode(GL_CULL_FACE) & osg::StateAttribute::ON,
            osg::StateAttribute::ON);
  // Bit 0x4 of the flags asks for both faces to be drawn, so the rebuilt preview must have culling
  // off.
  ref.flags |= 0x4;
  ASSERT_EQ(buildPackObjectPreview(0, 11.5, 48.1), 0);
  EXPECT_EQ(previewObject->root->getStateSet()->getMode(GL_CULL_FACE) & osg::StateAttribute::ON, 0u);
  EXPECT_EQ(earth->ownedObjects.size(), 1u) << "each build replaces the previous preview";
}

TEST_F(PackObjectPreview, EmptyCategoryAndBrokenModelWarnAndLeaveNoPreview) {
  ASSERT_GE(choose("bus"), 0);
  // No object of the pack is meant to match category 77, so the build ends with warning 32 and -1,
  // and the earlier preview is gone.
  ref.itemKind = 77;
  EXPECT_EQ(buildPackObjectPreview(0, 0, 0), -1);
  EXPECT_EQ(previewObject, nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], 32);
  // Choosing again restores the real category, so the second failure comes from the damaged file
  // and not from the kind set above.
  ASSERT_GE(choose("bus"), 0);
  fs::path model = objectFolder("bus") / "bus.clw";
  fs::resize_file(model, 40);  // damaged: cut inside its first chunk
  EXPECT_EQ(buildPackObjectPreview(0, 0, 0), -1);
  EXPECT_EQ(previewObject, nullptr);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[1], 30);
}
