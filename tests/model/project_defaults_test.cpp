// A new project: the bytes of its saved file, the defaults that depend on the frame rate and the
// mode, and the line-style slots.
#include <gtest/gtest.h>

#include <map>

#include "tests/model/model_test_support.h"

using namespace modeltest;

namespace {

// Expected bytes of a saved new project, written from the documented defaults (every byte not
// named here is zero).
class ExpectedBytes {
 public:
  // Stores the value in the machine's byte order, so on a little-endian machine 2816 (0x0B00) at
  // 0x4 gives 00 0B 00 00. A later call for the same offset replaces the earlier bytes.
  template <typename T>
  void at(std::size_t offset, T value) {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof value);
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes_[offset + i] = raw[i];
  }
  // Writes no terminator; check expects zero for bytes without an entry, and that covers it.
  void text(std::size_t offset, const std::u16string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) at<char16_t>(offset + 2 * i, s[i]);
  }
  // Compares every byte of `file`: named bytes by value, all others against zero.
  void check(const Bytes& file) const {
    // Stops reporting after 20 wrong bytes, since one shifted field could otherwise fail for
    // thousands. The loop runs over the file's length, so the caller has to assert the size first.
    int failures = 0;
    for (std::size_t i = 0; i < file.size() && failures < 20; ++i) {
      auto it = bytes_.find(i);
      const unsigned char want = it == bytes_.end() ? 0 : it->second;
      if (file[i] != want) {
        ADD_FAILURE() << "byte at 0x" << std::hex << i << " is 0x" << int(file[i]) << ", want 0x"
                      << int(want);
        ++failures;
      }
    }
  }

 private:
  std::map<std::size_t, unsigned char> bytes_;
};

// Lists the saved file by offset as a new project at 25 frames per second must store it. It works
// from plain numbers and not from the model's structures, so a moved field or a changed default
// shows up as a wrong byte.
ExpectedBytes newProjectBytes() {
  ExpectedBytes e;
  // The low byte 0x35 comes first in the file, which is the '5' the test looks for.
  e.at<int32_t>(0x0, 0x4B5A5835);
  // The file carries 2816 here, while projectSettings.version reads 1792 after a reset.
  e.at<int32_t>(0x4, 2816);
  e.at<double>(0x10, 25.0);
  e.at<int32_t>(0x1c, 1920);
  e.at<int32_t>(0x20, 1080);
  e.at<uint8_t>(0x6c, 1);
  e.at<int32_t>(0x74, 5000);
  e.at<int32_t>(0x78, 20);
  e.at<uint32_t>(0x7c, 0xFFFFFFFF);
  e.at<uint32_t>(0x80, 0xFF646464);
  e.at<uint32_t>(0x88, 0xFF808080);
  e.at<int32_t>(0x8c, 1);
  e.at<int16_t>(0x9a, 1);
  e.at<int16_t>(0xb2, -1);
  e.at<int16_t>(0xb6, -1);
  e.at<int16_t>(0xb8, 50);
  e.at<int16_t>(0xbc, 50);
  e.at<int16_t>(0xd8, 50);
  e.at<int16_t>(0x200, 25);
  e.at<int16_t>(0x202, 50);
  e.at<int16_t>(0x204, 25);
  const char16_t* fonts[5] = {u"arial.ttf", u"tahoma.ttf", u"times.ttf", u"verdana.ttf", u"pala.ttf"};
  for (int i = 0; i < 10; ++i) {
    // Ten records of 188 bytes: the last starts at 0x8a4 and ends at 0x960, where the next value
    // stands.
    const std::size_t f = 0x208 + 188 * i;
    // Slots 5 to 9 get no name, so their name bytes have to be zero.
    if (i < 5) e.text(f, fonts[i]);
    e.at<uint32_t>(f + 160, 0xFFE0E0E0);
    e.at<uint32_t>(f + 164, 0xFF202020);
    e.at<uint32_t>(f + 168, 0x80000000);
    e.at<int16_t>(f + 172, 1);
    e.at<int16_t>(f + 174, 135);
    e.at<int16_t>(f + 176, 10);
    e.at<int16_t>(f + 178, 4);
    e.at<uint8_t>(f + 180, 1);
    e.at<int16_t>(f + 184, static_cast<int16_t>(100 + 20 * i));
  }
  e.at<int32_t>(0x960, 1);
  e.at<uint8_t>(0x964, 1);
  e.at<uint8_t>(0x965, 1);
  e.at<uint8_t>(0x966, 4);
  e.at<int16_t>(0x968, 1);
  e.at<uint8_t>(0x96a, 1);
  e.at<uint8_t>(0x96b, 1);
  for (int i = 0; i < 4; ++i) e.at<int16_t>(0x96c + 2 * i, 1);
  e.at<uint32_t>(0x97c, 0xFFFF0000);
  e.at<int16_t>(0x980, 1);
  e.at<int16_t>(0x982, 135);
  e.at<int16_t>(0x984, 20);
  e.at<int16_t>(0xbb2, 1);
  e.at<int16_t>(0xbb4, 1000);
  e.at<int16_t>(0xbb6, 90);
  e.at<int16_t>(0xbb8, 100);
  e.at<int16_t>(0xbba, 100);
  e.at<int16_t>(0xbe0, 75);
  e.at<int16_t>(0xbe2, 50);
  e.at<uint8_t>(0xbe4, 1);
  e.at<int16_t>(0xbe6, 100);
  e.at<int16_t>(0xbec, 50);
  e.at<int16_t>(0xbee, 50);
  for (int s = 0; s < 50; ++s) {
    // Ten seconds at 25 frames per second. The 50 words end at 0xc58, the offset of the next
    // single value.
    e.at<uint16_t>(0xbf4 + 2 * s, 250);
    e.at<uint8_t>(0xcf2 + s, 1);
  }
  e.at<int16_t>(0xc58, 1);
  // Starts at 1: the word at 0xdba itself has to stay zero. The last one, for s = 50, lies at
  // 0xe1e.
  for (int s = 1; s <= 50; ++s) e.at<int16_t>(0xdba + 2 * s, -1);
  e.at<int16_t>(0xe20, 1000);
  e.at<uint8_t>(0xe27, 1);
  e.at<int16_t>(0xe28, 1);
  e.at<double>(0xe40, 1.0);
  e.at<double>(0xe48, 1.0);
  e.at<double>(0xe50, 80.0);
  e.at<int16_t>(0xe5a, 1000);
  e.at<uint32_t>(0xe5c, 0xFF000000);
  e.at<int16_t>(0xe62, 2);
  e.at<int16_t>(0xe64, 2);
  e.at<int16_t>(0xe66, 2);
  e.at<int16_t>(0xe68, 2022);
  e.at<int16_t>(0xe6a, 1);
  e.at<int16_t>(0xe8a, 15);
  e.at<int16_t>(0xe8c, 77);
  e.at<int16_t>(0xe8e, 75);
  e.at<int16_t>(0xe90, 100);
  e.at<int16_t>(0xe98, 85);
  e.at<int16_t>(0xe9a, 77);
  e.at<int16_t>(0xe9c, 75);
  e.at<int16_t>(0xe9e, 100);
  for (int i = 0; i < 3; ++i) {
    e.at<int16_t>(0xea8 + 2 * i, -1);
    e.at<int16_t>(0xeb4 + 2 * i, 3484);
    e.at<int16_t>(0xeba + 2 * i, 1161);
  }
  e.at<int32_t>(0xec0, 1);
  e.at<uint8_t>(0xec6, 1);
  e.at<uint32_t>(0xec8, 0xFF000000);
  e.at<int16_t>(0xecc, 720);
  e.at<int16_t>(0xece, 181);
  e.at<int32_t>(0xed4, 100);
  e.at<int32_t>(0xed8, 100);
  e.at<int32_t>(0xedc, 100);
  e.at<double>(0xee0, 50.0);
  e.at<double>(0xee8, 10.0);
  e.at<double>(0xef0, 21576525.0);
  e.at<int16_t>(0xf08, 64);
  e.at<int16_t>(0xf0a, 64);
  e.at<int16_t>(0xf0e, 720);
  e.at<int16_t>(0xf10, 181);
  e.at<int16_t>(0xf1c, 5000);
  e.at<int16_t>(0xf20, 7000);
  struct Layer {
    int n, kind;
    const char16_t *name, *format;
    double width, height;
    int tile;
  };
  // Slots 0, 4 and 7 are filled and the slots between have to be all zero. Slot 7 starts at 0x2ee0
  // and its 1160 bytes end at 0x3368, the next named offset.
  for (const Layer& l : {Layer{0, 0, u"BlueMarble", u"JPG", 131072, 65536, 512},
                         Layer{4, 3, u"CBLM", u"PNG", 131072, 65536, 512},
                         Layer{7, 2, u"LandHeight", u"TIF", 16384, 8192, 257}}) {
    const std::size_t m = 0xf28 + 1160 * l.n;
    e.at<int32_t>(m, l.kind);
    e.text(m + 4, l.name);
    e.text(m + 68, l.format);
    e.at<double>(m + 1128, l.width);
    e.at<double>(m + 1136, l.height);
    e.at<int32_t>(m + 1148, 8);
    e.at<int32_t>(m + 1152, l.tile);
    e.at<int16_t>(m + 1156, 1);
    e.at<int16_t>(m + 1158, 1);
  }
  e.at<int32_t>(0x3368, 500);
  e.at<int32_t>(0x3370, 60);
  e.at<int16_t>(0x3374, 2022);
  for (int r = 0; r < 10; ++r) {
    for (int s = 0; s < 200; ++s) e.at<uint16_t>(0x3e04 + 400 * r + 2 * s, 250);
    e.at<int16_t>(0x4da4 + 2 * r, 1);
    // Rows here hold 201 words, hence the step of 402. Word 0 of each row stays zero.
    for (int s = 1; s <= 200; ++s) e.at<int16_t>(0x4dcc + 402 * r + 2 * s, -1);
    // The tenth text area ends at 0x5d80 + 128000 = 151936, the end of the block.
    e.text(0x5d80 + 12800 * r, u"Stage 1");
  }
  return e;
}

class ProjectDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    captureHooks();
    newProject(25.0);
  }
};

}  // namespace

TEST_F(ProjectDefaults, SavedNewProjectHasDefaultBytes) {
  const std::string path = tempPath("new.prj");
  ASSERT_EQ(writeProjectFile(u16(path)), 0);
  const Bytes file = readBytes(path);
  ASSERT_EQ(file.size(), 151980u);  // the block and eleven empty slot counts
  EXPECT_EQ(file[0], '5');
  newProjectBytes().check(file);
}

TEST_F(ProjectDefaults, ResetKeepsFrameRateAndModeAndRescalesStages) {
  struct Case {
    double rate;
    uint8_t easyMode;
    uint16_t frames;
    int16_t sizeStatic;
  };
  // A stage lasts ten seconds, cut to whole frames: 23.976 gives 239.76 and so 239. sizeStatic
  // follows the mode.
  for (const Case& c : {Case{30.0, 0, 300, 0}, Case{23.976, 1, 239, 1}, Case{120.0, 0, 1200, 0}}) {
    projectSettings.frameRate = c.rate;
    projectSettings.easyAssistMode = c.easyMode;
    // Set off its default, so that the 0 expected below proves the reset ran.
    projectSettings.cameraMode = 3;
    resetProjectDefaults();
    EXPECT_EQ(projectSettings.frameRate, c.rate);
    EXPECT_EQ(projectSettings.easyAssistMode, c.easyMode);
    EXPECT_EQ(projectSettings.cameraMode, 0);
    EXPECT_EQ(projectSettings.version, 1792);
    // The last entry of the last row, so a loop that stops early is caught.
    EXPECT_EQ(projectSettings.routeStages.stageDuration[9][199], c.frames) << c.rate;
    EXPECT_EQ(projectSettings.easyAssistStages.easyStageDuration[0], c.frames) << c.rate;
    for (const FontStyle& f : projectSettings.fontStyles) EXPECT_EQ(f.sizeStatic, c.sizeStatic);
  }
}

TEST_F(ProjectDefaults, FontStyleSevenIsEmptyAtSize240) {
  const FontStyle& f = projectSettings.fontStyles[7];
  EXPECT_EQ(f.fontFile[0], 0);
  EXPECT_EQ(f.fontSize, 240);
}

TEST_F(ProjectDefaults, ObjectTemplatesNameTheSystemPack) {
  // The expected bytes of the saved file contain none of these names, so the templates need a
  // check of their own.
  EXPECT_EQ(std::u16string(defaultStopoverObject.objectName), u"pin2");
  EXPECT_EQ(defaultStopoverObject.itemIndex, 4);
  EXPECT_FLOAT_EQ(defaultStopoverObject.placement[0], -1.5f);
  EXPECT_EQ(std::u16string(defaultHeadObject.displayName), u"Flugzeug");
  EXPECT_EQ(defaultHeadObject.flags, 0xC402u);
  EXPECT_EQ(defaultHeadObject.color, 0xFF0000FFu);
}

TEST_F(ProjectDefaults, LineStyleSlotsAreAllocatedLowestFirstUntilFull) {
  for (int16_t used : projectSettings.lineStyleUsed) EXPECT_EQ(used, 0);
  EXPECT_EQ(allocLineStyleSlot(), 0);
  EXPECT_EQ(projectSettings.lineStyleColor1[0], 0xFFFFFF00u);
  EXPECT_EQ(projectSettings.lineStyleColor2[0], 0xFFFF0000u);
  EXPECT_EQ(projectSettings.lineStyleSpacing[0], 930);
  EXPECT_EQ(projectSettings.lineStyleBody[0].shape, 0);  // flat without mountains
  EXPECT_EQ(projectSettings.lineStyleObject2[0].shape, 1);
  // Slot 0 is taken above; with 1 to 49 all 50 are in use, and the next request has to give -1.
  for (int i = 1; i < 50; ++i) EXPECT_EQ(allocLineStyleSlot(), i);
  EXPECT_EQ(allocLineStyleSlot(), -1);
  freeLineStyleSlot(17);
  // The shape is chosen when a slot is handed out, so the setting has to change before the call.
  projectSettings.mountainsOn = 1;
  EXPECT_EQ(allocLineStyleSlot(), 17);
  EXPECT_EQ(projectSettings.lineStyleBody[17].shape, 2);  // square with mountains
  EXPECT_EQ(projectSettings.cameraViewOn, 0);             // the word among the arrays is untouched
}

TEST_F(ProjectDefaults, ClearingAnEmptyProjectReleasesNothing) {
  static int released = 0;
  released = 0;
  modelHooks.releaseSceneObject = [](TLV::Object*) { ++released; };
  clearProjectScene();
  EXPECT_EQ(released, 0);
  // Entries that hold objects are released once and nulled.
  auto* fake = reinterpret_cast<TLV::Object*>(uintptr_t{0x1000});
  // The hook above only counts and does not follow this made-up address. As the same pointer
  // stands in three places, the count of 3 shows that releases go by entry.
  headObjects[3][7] = fake;
  freeTextNodes[2499] = fake;
  legacySceneObjectNode = fake;
  clearProjectScene();
  EXPECT_EQ(released, 3);
  EXPECT_EQ(headObjects[3][7], nullptr);
  EXPECT_EQ(freeTextNodes[2499], nullptr);
  EXPECT_EQ(legacySceneObjectNode, nullptr);
}

TEST_F(ProjectDefaults, CloudTextureFollowsCloudKind) {
  static std::u16string loaded;
  modelHooks.applyCloudImage = [](const std::u16string& path) { loaded = path; };
  databaseDir = u"/data/";
  // The folder is joined to the name as it is and so needs its closing slash. Kind 5 has no image,
  // which leaves the bare folder.
  const std::pair<int16_t, std::u16string> cases[] = {{0, u"/data/clouds/clouds_fair.jpg"},
                                                      {1, u"/data/clouds/clouds_normal.jpg"},
                                                      {2, u"/data/clouds/clouds_storm.jpg"},
                                                      {5, u"/data/"}};
  for (const auto& c : cases) {
    projectSettings.cloudKind = c.first;
    applyWeatherClouds();
    // No two rows expect the same path, so a value left from the row before cannot pass.
    EXPECT_EQ(loaded, c.second);
  }
  databaseDir.clear();
}
