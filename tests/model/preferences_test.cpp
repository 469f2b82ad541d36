// The preferences file and the font-style file.
#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "tests/model/model_test_support.h"

using namespace modeltest;

namespace {

// Starts each preferences test with captured hooks and no file. The data folder lasts for the
// whole program, so without the removal a file saved by one test would be loaded by the next.
class PreferencesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    captureHooks();
    platform::removeFile(preferencesFilePath());
  }
  // Ends in a slash, so the tests append a subfolder name directly.
  std::u16string dataFolder() const {
    return u16(DataHomeEnvironment::folder() + "/Qorvane/Trelvana 15/");
  }
};

}  // namespace

TEST_F(PreferencesFile, MissingFileGivesTheDefaults) {
  loadPreferences();
  const Preferences& p = preferences;
  EXPECT_EQ(p.suppressedQuestions, 0u);
  EXPECT_EQ(p.outputQuality, 2);
  EXPECT_EQ(p.videoOutputFormat, 6);
  EXPECT_EQ(p.windowState, 1);
  EXPECT_EQ(p.quickHelpOn, 1);
  EXPECT_EQ(platform::u16FromArray(p.lastProjectPath), dataFolder() + u"Projects/");
  EXPECT_EQ(platform::u16FromArray(p.fontStylesFolder), dataFolder() + u"Font/");
  EXPECT_EQ(platform::u16FromArray(p.lineStylesFolder), dataFolder() + u"LineStyles/");
  EXPECT_EQ(p.gpsImportFolder[0], 0);
  EXPECT_EQ(p.mainWindowRect[0], 65536);
  EXPECT_EQ(p.mainWindowRect[3], 720);
  EXPECT_EQ(p.restoredWindowRect[2], 1024);
  EXPECT_EQ(p.jpegQuality, 85);
  EXPECT_EQ(p.deinterlaceThreshold, 50);
  EXPECT_EQ(p.eyeDistance, 60);
  EXPECT_EQ(p.wmvQuality, 3);
  EXPECT_EQ(p.cameraPreviewCalculation, 2);
  EXPECT_EQ(p.promoIndex, 1);
  EXPECT_EQ(p.cameraPasteMask, -1);
  EXPECT_EQ(p.startDialogChoices[0], 1);
  const int32_t gps[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p.gpsImportOptions[i], gps[i]);
  // Loading alone has to leave the folder in place; this test saves nothing.
  EXPECT_TRUE(platform::folderExists(DataHomeEnvironment::folder() + "/Qorvane/Trelvana 15"));
}

// On a fresh account every default folder of the preferences exists once the program has made
// its folders, so no first file dialog opens on a folder that cannot be read.
TEST_F(PreferencesFile, EveryDefaultFolderIsMadeOnAFreshAccount) {
  loadPreferences();
  ASSERT_TRUE(makeDefaultFolders());
  const Preferences& p = preferences;
  for (const char16_t* folder : {p.videosFolder, p.lastProjectPath, p.imagesFolder,
                                 p.mapCacheFolder, p.mapsFolder, p.fontStylesFolder,
                                 p.lineStylesFolder}) {
    // In this loop folder is a plain pointer, so the array length of 512 has to be given by hand.
    const std::string path = platform::utf16ToUtf8(platform::u16FromArray(folder, 512));
    EXPECT_TRUE(platform::folderExists(path)) << path;
  }
}

TEST_F(PreferencesFile, SavedFileIsTheRecordAndReadsBack) {
  loadPreferences();
  preferences.uiLanguage = 3;
  // Bits 0, 4 and 16 are set, so a field cut to 16 bits would come back as 0x11 and fail.
  preferences.suppressedQuestions = 0x10011;
  platform::u16ToArray(preferences.gpsImportFolder, u"/home/me/tracks");
  ASSERT_TRUE(savePreferences());
  EXPECT_EQ(preferencesFilePath(), DataHomeEnvironment::folder() + "/Qorvane/Trelvana 15/Trelvana 15.prf");
  const Bytes file = readBytes(preferencesFilePath());
  ASSERT_EQ(file.size(), 8352u);
  EXPECT_EQ(getAt<int32_t>(file, 0x1c34), 3);
  // Static, because the lambda below captures nothing and could not reach an ordinary local.
  static int32_t language = -1;
  modelHooks.setUiLanguage = [](int32_t l) { language = l; };
  // Cleared so that the 3 expected after the load can come only from the file.
  preferences.uiLanguage = 0;
  loadPreferences();
  EXPECT_EQ(preferences.uiLanguage, 3);
  EXPECT_EQ(language, 3);
  EXPECT_EQ(preferences.suppressedQuestions, 0x10011u);
  EXPECT_EQ(platform::u16FromArray(preferences.gpsImportFolder), u"/home/me/tracks");
}

TEST_F(PreferencesFile, QualityValuesOutOfRangeAreRepaired) {
  struct Case {
    int32_t preview, output, wantPreview, wantOutput;
  };
  // Values 0 to 2 are kept. Others get a fixed value, not the nearest bound: preview 7 and -1 both
  // give 1, output -1 and 3 both give 2.
  for (const Case& c : {Case{7, -1, 1, 2}, Case{-1, 3, 1, 2}, Case{2, 0, 2, 0}, Case{0, 1, 0, 1}}) {
    // Full record size, so that the result comes from the range check and not from the handling of
    // short files.
    Bytes b(8352, 0);
    putAt<int32_t>(b, 0x4, c.preview);
    putAt<int32_t>(b, 0x8, c.output);
    writeBytes(preferencesFilePath(), b);
    loadPreferences();
    EXPECT_EQ(preferences.previewQuality, c.wantPreview) << c.preview;
    EXPECT_EQ(preferences.outputQuality, c.wantOutput) << c.output;
  }
}

TEST_F(PreferencesFile, ShortFileChangesOnlyItsOwnBytes) {
  writeBytes(preferencesFilePath(), Bytes(100, 0));
  loadPreferences();
  EXPECT_EQ(preferences.outputQuality, 0);      // inside the 100 bytes
  // The folder at 0x18: its first 38 units (up to byte 0x63) are zeroed, the rest is the default.
  const std::u16string videos = dataFolder() + u"Videos/";
  // At 38 units or fewer, index 38 would be the terminator or lie past it, and the check of the
  // first kept unit would prove nothing.
  ASSERT_GT(videos.size(), 38u);
  EXPECT_EQ(preferences.videosFolder[0], 0);
  EXPECT_EQ(preferences.videosFolder[37], 0);
  EXPECT_EQ(preferences.videosFolder[38], videos[38]);
  EXPECT_EQ(preferences.windowState, 0);        // read after being set to 1
  EXPECT_EQ(preferences.jpegQuality, 85);
  EXPECT_EQ(preferences.cameraPasteMask, -1);
}

TEST_F(PreferencesFile, FailedSaveKeepsThePreviousFile) {
  loadPreferences();
  ASSERT_TRUE(savePreferences());
  const Bytes before = readBytes(preferencesFilePath());
  // Makes the record differ from the file, so a save that got through would show in the
  // comparison.
  preferences.jpegQuality = 12;
  platform::failNthFileWrite(1);
  EXPECT_FALSE(savePreferences());
  // Zero switches the forced failure off again, for the tests that follow.
  platform::failNthFileWrite(0);
  EXPECT_TRUE(readBytes(preferencesFilePath()) == before);
}

namespace {

// Starts each font-style test from a new project with slot 2 current, the slot whose default font
// is times.ttf.
class FontStyleFile : public ::testing::Test {
 protected:
  void SetUp() override {
    captureHooks();
    newProject();
    projectSettings.currentFontStyle = 2;
  }
};

}  // namespace

TEST_F(FontStyleFile, SavedStyleIsMagicVersionAndRecord) {
  FontStyle& style = projectSettings.fontStyles[2];
  style.fontColor = 0xFF123456;
  // The answer has a capital extension and the file is read back under .fnt, so the saved name
  // must have been lowered on the way.
  hookLog.dialogAnswer = u16(tempPath("Style.FNT"));
  ASSERT_EQ(saveFontStyleFile(), 0);
  const Bytes file = readBytes(tempPath("Style.fnt"));
  // Eight bytes of magic and version, then the 188-byte style record.
  ASSERT_EQ(file.size(), 196u);
  EXPECT_EQ(getAt<int32_t>(file, 0), 0x57515A32);
  EXPECT_EQ(getAt<int32_t>(file, 4), 256);
  EXPECT_EQ(getU16(file, 8, 80), u"times.ttf");
  EXPECT_EQ(getAt<uint32_t>(file, 8 + 160), 0xFF123456u);
  EXPECT_EQ(platform::u16FromArray(preferences.fontStylesFolder), u16(tempPath("Style.fnt")));

  // Loaded into another style slot.
  projectSettings.currentFontStyle = 6;
  hookLog.dialogAnswer = u16(tempPath("Style.fnt"));
  ASSERT_EQ(loadFontStyleFile(), 0);
  EXPECT_EQ(projectSettings.fontStyles[6].fontColor, 0xFF123456u);
  // A new project leaves slot 6 without a font name, so this text can only come from the file.
  EXPECT_EQ(platform::u16FromArray(projectSettings.fontStyles[6].fontFile), u"times.ttf");
}

TEST_F(FontStyleFile, ForeignOrShortFilesLeaveTheStyleUnchanged) {
  hookLog.dialogAnswer = u16(tempPath("good.fnt"));
  ASSERT_EQ(saveFontStyleFile(), 0);
  const Bytes good = readBytes(tempPath("good.fnt"));
  const FontStyle before = projectSettings.fontStyles[2];
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes wrongVersion = good, wrongMagic = good;
  putAt<int32_t>(wrongVersion, 4, 255);
  putAt<int32_t>(wrongMagic, 0, 0x12345678);
  for (const Case& c : {Case{"version 255", wrongVersion}, Case{"magic", wrongMagic},
                        Case{"short", Bytes(good.begin(), good.end() - 1)}, Case{"empty", Bytes{}}}) {
    Bytes bytes = c.bytes;
    // Gives the bad file a colour the style does not have, so even a partly applied load would
    // fail the memcmp.
    putAt<uint32_t>(bytes, 8 + 160, 0xFFFFFFFF);
    // putAt grows a short buffer: the empty case would become 8 + 160 + 4 = 172 bytes. This cuts
    // it back to the length under test.
    bytes.resize(c.bytes.size());
    writeBytes(tempPath("bad.fnt"), bytes);
    hookLog.dialogAnswer = u16(tempPath("bad.fnt"));
    EXPECT_EQ(loadFontStyleFile(), -1) << c.what;
    EXPECT_EQ(std::memcmp(&projectSettings.fontStyles[2], &before, sizeof before), 0) << c.what;
  }
  hookLog.dialogAnswer.clear();
  EXPECT_EQ(loadFontStyleFile(), -1);  // cancelled
  EXPECT_EQ(saveFontStyleFile(), -1);
}

TEST_F(FontStyleFile, StyleExtensionIsAddedOrLowered) {
  // Only the end of the name counts. In Style.fnt.old the inner .fnt is no extension, so another
  // one is added.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"Style.FNT", u"Style.fnt"}, {u"Style", u"Style.fnt"}, {u"Style.fnt.old", u"Style.fnt.old.fnt"}};
  for (const auto& c : cases) {
    std::u16string name = c.first;
    ensureFontStyleExtension(name);
    EXPECT_EQ(name, c.second);
  }
}
