// Image sequences and the single-image save: names, numbering, half-height images, the format
// flags each file carries, replaced files and failures.

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "export_test_support.h"
#include "animation/field_evaluation.h"
#include "animation/route_timing.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "video/exporters.h"
#include "video/image_export.h"
#include "video_test_support.h"

namespace {

using namespace exporttest;

// Exports a synthetic film of 64 x 48 pixels and three frames into a folder of its own for each
// test, then reads the written files back and compares their sizes, pixels and format bytes with
// the drawn pattern. Options go in through the globals preferences and projectSettings, and what
// the renderer and the message hook saw comes back in hookLog. SetUp resets these, so a test
// changes them after it and before its export.
class ImageExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = videotest::outputFolder() + "/images/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Images left by an earlier run would satisfy the checks that a file exists and break those
    // that it does not, so the folder starts empty.
    platform::removeFolderTree(folder_);
    platform::makeFolders(folder_);
    setUpSyntheticFilm(64, 48, 25.0, 3);
  }
  void TearDown() override { tearDownSyntheticFilm(); }
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  void exportImages(const std::string& name, int32_t format) {
    // The exporter takes its options from the global preferences, so both are set before the call;
    // the name goes in without a number, which the export adds.
    preferences.imageFormat = format;
    preferences.videoOutputFormat = 7;
    video::exportVideo(platform::utf8ToUtf16(path(name)).c_str());
  }
  std::string folder_;
};

// Width, height and bits per pixel of an image file; 0s when it cannot be loaded.
struct ImageInfo {
  unsigned width = 0, height = 0, bpp = 0;
  std::vector<uint8_t> topRow;  // blue, green, red
};
ImageInfo loadImage(const std::string& file) {
  ImageInfo info;
  // FreeImage tells the type from the file's content, so a file whose bytes do not match its
  // extension is still loaded as what it is.
  FIBITMAP* bitmap = FreeImage_Load(FreeImage_GetFileType(file.c_str()), file.c_str());
  if (!bitmap) return info;
  info.width = FreeImage_GetWidth(bitmap);
  info.height = FreeImage_GetHeight(bitmap);
  info.bpp = FreeImage_GetBPP(bitmap);
  const uint8_t* top = FreeImage_GetScanLine(bitmap, static_cast<int>(info.height) - 1);
  // Three bytes per pixel are copied, 192 for 64 pixels, which presumes an image of at least 24
  // bits; the copy must come before the bitmap is unloaded.
  info.topRow.assign(top, top + info.width * 3);
  FreeImage_Unload(bitmap);
  return info;
}

// Draws the whole frame and cuts out one row, counted from the top: row 1 of a 64-pixel frame is
// bytes 192 to 383.
std::vector<uint8_t> patternRow(int32_t width, int32_t height, int32_t frame, int32_t row) {
  std::vector<uint8_t> frameBytes(static_cast<size_t>(width) * height * 3);
  drawPattern(frameBytes.data(), width, height, frame);
  return std::vector<uint8_t>(frameBytes.begin() + row * width * 3, frameBytes.begin() + (row + 1) * width * 3);
}

TEST_F(ImageExportTest, FullFramesGiveOneNumberedImagePerFrame) {
  exportImages("film", video::Png);
  // File numbers start at 1 but frames at 0, so film_00003 holds frame 2.
  for (int n = 1; n <= 3; ++n) {
    const ImageInfo info = loadImage(path("film_0000" + std::to_string(n) + ".png"));
    EXPECT_EQ(info.width, 64u);
    EXPECT_EQ(info.height, 48u);
    EXPECT_EQ(info.bpp, 24u);
    EXPECT_EQ(info.topRow, patternRow(64, 48, n - 1, 0));
  }
  // A fourth file would mean that the export ran past the film's three frames.
  EXPECT_FALSE(platform::fileExists(path("film_00004.png")));
  EXPECT_TRUE(hookLog.messages.empty());
}

TEST_F(ImageExportTest, HalfFramesGiveTheEvenRowsThenTheOddRows) {
  preferences.fullFrameImages = 0;
  projectSettings.frameHeight = 49;  // odd: the last row goes into no image
  // The name already ends in the format's extension, which is not doubled: the files are
  // film_00001.png and so on.
  exportImages("film.png", video::Png);
  for (int n = 1; n <= 6; ++n) {
    const ImageInfo info = loadImage(path("film_0000" + std::to_string(n) + ".png"));
    EXPECT_EQ(info.height, 24u);
    // Two images come from each frame: n = 3 is frame 1 from row 0, n = 4 is frame 1 from row 1.
    // With 49 rows each image has 24.
    EXPECT_EQ(info.topRow, patternRow(64, 49, (n - 1) / 2, n % 2 ? 0 : 1)) << n;
  }
  EXPECT_FALSE(platform::fileExists(path("film_00007.png")));
}

std::vector<uint8_t> readAll(const std::string& file) { return videotest::readFile(file); }

bool contains(const std::vector<uint8_t>& data, const std::vector<uint8_t>& needle) {
  return std::search(data.begin(), data.end(), needle.begin(), needle.end()) != data.end();
}

// The value of a TIFF tag in the first directory of a little-endian file; -1 when missing.
int64_t tiffTag(const std::vector<uint8_t>& d, uint16_t tag) {
  auto u16 = [&](size_t p) { return static_cast<uint32_t>(d[p] | d[p + 1] << 8); };
  auto u32 = [&](size_t p) { return u16(p) | u16(p + 2) << 16; };
  // Only the little-endian byte order, marked by the letter I, is read; the offset of the first
  // directory is at byte 4.
  if (d.size() < 8 || d[0] != 'I') return -1;
  const size_t ifd = u32(4);
  for (uint32_t k = 0; k < u16(ifd); ++k) {
    // A directory is a two-byte count followed by 12-byte entries, so entry 2 starts 26 bytes
    // after the directory.
    const size_t e = ifd + 2 + 12 * k;
    // Type 3 is a 16-bit value that fills only the first two bytes of the value field; other types
    // are read as 32 bits.
    if (u16(e) == tag) return u16(e + 2) == 3 ? u16(e + 8) : u32(e + 8);
  }
  return -1;
}

TEST_F(ImageExportTest, EachFormatCarriesItsSaveFlags) {
  setFilmFrames(1);
  // Unlike .png above, .jpeg is not the extension the exporter writes, so it stays part of the
  // name: film.jpeg_00001.jpg.
  exportImages("film.jpeg", video::Jpeg);
  const std::vector<uint8_t> jpeg = readAll(path("film.jpeg_00001.jpg"));
  EXPECT_TRUE(contains(jpeg, {0xFF, 0xC2}));  // progressive
  exportImages("film", video::Tiff);
  EXPECT_EQ(tiffTag(readAll(path("film_00001.tif")), 0x0103), 5);  // LZW
  exportImages("film", video::Webp);
  const std::vector<uint8_t> webp = readAll(path("film_00001.webp"));
  EXPECT_TRUE(contains(webp, {'V', 'P', '8', 'L'}));  // lossless
  for (int32_t format : {video::Bmp, video::Ppm, video::Tga}) {
    exportImages("film", format);
  }
  for (const char* name : {"film_00001.bmp", "film_00001.ppm", "film_00001.tga", "film_00001.tif", "film_00001.webp",
                           "film.jpeg_00001.jpg"}) {
    const ImageInfo info = loadImage(path(name));
    EXPECT_EQ(info.width, 64u) << name;
    EXPECT_EQ(info.bpp, 24u) << name;
  }
  exportImages("unknown", 9);  // an unknown format is written as JPEG
  EXPECT_TRUE(platform::fileExists(path("unknown_00001.jpg")));
  EXPECT_TRUE(hookLog.messages.empty());
}

TEST_F(ImageExportTest, StereoImagesAreTwiceAsWideAndExistingImagesAreReplaced) {
  setFilmFrames(1);
  // The text file has the name of the first image, so the width can be read only if the export has
  // overwritten it.
  std::ofstream(path("film_00001.bmp")) << "not an image";
  preferences.stereoMode = 2;
  exportImages("film", video::Bmp);
  EXPECT_EQ(loadImage(path("film_00001.bmp")).width, 128u);
}

TEST_F(ImageExportTest, AnImageThatCannotBeSavedEndsTheSequenceWithOneMessage) {
  // The folder "missing" is not created, so saving the first of three images fails; going on would
  // add more messages.
  exportImages("missing/film", video::Png);
  ASSERT_EQ(hookLog.messages.size(), 1u);
  EXPECT_EQ(hookLog.messages[0].first, video::textFileNotCreated);
  // The loop ended at the first image: the frame rendered while it was being saved is dropped.
  EXPECT_LE(hookLog.fields.size(), 2u);
  resetHookLog();
  // A film without frames writes no image at all.
  setFilmFrames(0);
  exportImages("empty", video::Png);
  EXPECT_FALSE(platform::fileExists(path("empty_00001.png")));
}

TEST_F(ImageExportTest, TheViewImageIsTheFilmsFrameAtThePlayPositionAtTheOutputSize) {
  playPosition = 3;
  sceneTimeOffset = 0.5;
  video::saveViewImage(platform::utf8ToUtf16(path("view.png")).c_str(), video::Png);
  // The view is rendered ten times for one image, yet the log takes a field only at the first
  // render after the animation is set, so a single entry below shows that it was set once.
  EXPECT_EQ(hookLog.renders, 10);
  // The whole scene is set to the play position's frame, as the film renders it.
  EXPECT_EQ(hookLog.fields, (std::vector<int32_t>{6}));
  ASSERT_EQ(hookLog.sceneTimes.size(), 1u);
  // Frame 3 at 25 frames per second is 0.12 s, plus the offset of 0.5 gives 0.62.
  EXPECT_NEAR(hookLog.sceneTimes[0], 3 / 25.0 + 0.5, 1e-12);
  const ImageInfo info = loadImage(path("view.png"));
  EXPECT_EQ(info.width, 64u);
  EXPECT_EQ(info.height, 48u);
  EXPECT_EQ(hookLog.renderFlags, 111) << "rendered as the output";
  // The three render flags must be down again after the save, or the view would go on rendering as
  // an export.
  EXPECT_EQ(renderFlagsNow(), 0);
  EXPECT_EQ(projectSettings.mainTab, 1);
  video::saveViewImage(platform::utf8ToUtf16(path("view.bmp")).c_str(), 42);  // unknown: BMP
  EXPECT_EQ(FreeImage_GetFileType(path("view.bmp").c_str()), FIF_BMP);
  EXPECT_TRUE(hookLog.messages.empty());
  // No message had come up to here, so the one counted below belongs to this failed save.
  video::saveViewImage(platform::utf8ToUtf16(path("missing/view.png")).c_str(), video::Png);
  ASSERT_EQ(hookLog.messages.size(), 1u);
  EXPECT_EQ(hookLog.messages[0].first, video::textFileNotCreated);
}

}  // namespace
