// Transfer curve, luma and chroma of the DV colour conversion, plane layout and bad input.

#include "video/colour_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace video;

// Pixels are packed as three bytes in the order blue, green, red with no row padding, so the size
// is a multiple of 3 and i + 2 stays inside the vector.
std::vector<uint8_t> uniformFrame(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  std::vector<uint8_t> frame(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < frame.size(); i += 3) {
    frame[i] = b;
    frame[i + 1] = g;
    frame[i + 2] = r;
  }
  return frame;
}

TEST(GammaTable, HasTheDocumentedNonMonotonicDarkEndAndCurve) {
  // The table is a global filled by this call, so it has to run before any entry is read.
  buildGammaTable();
  // Entries 0 to 4 are 4.5 times the index, cut to an integer (3 gives 13.5, stored as 13), then
  // index 5 drops back to 2. The drop is expected behaviour that these values pin down.
  const int32_t darkEnd[12] = {0, 4, 9, 13, 18, 2, 3, 4, 4, 5, 6, 6};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(gammaTable[i], darkEnd[i]) << i;
  const std::pair<int, int32_t> rows[] = {{16, 10}, {32, 23}, {64, 52}, {128, 115}, {192, 183}, {254, 253}, {255, 255}};
  for (auto [index, value] : rows) EXPECT_EQ(gammaTable[index], value) << index;
}

struct ColourCase {
  const char* name;
  uint8_t b, g, r;
  uint8_t y, cr, cb;
};

TEST(RgbToYuv420, BlackWhiteAndPureRedHaveTheirStudioValues) {
  // Components are only 0 or 255, which the gamma table maps to themselves, so these rows check
  // the matrix and its offsets without the curve.
  const ColourCase cases[] = {
      {"black", 0, 0, 0, 16, 128, 128},
      {"white", 255, 255, 255, 235, 128, 128},
      // Y = 0.257 * 255 + 16 = 81.5; v = 0.439 * 255 = 111.9; u = -0.148 * 255 = -37.7.
      {"red", 0, 0, 255, 81, 239, 91},
      {"blue", 255, 0, 0, 40, 110, 239},
  };
  for (const ColourCase& c : cases) {
    std::vector<uint8_t> frame = uniformFrame(4, 2, c.b, c.g, c.r);
    ASSERT_EQ(rgbToYuv420(frame.data(), 4, 2), 0);
    // A 4 x 2 picture gives 8 luma bytes, then 2 Cr and 2 Cb bytes, hence the indices 8 to 11
    // below.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(yuvFrameBuffer[i], c.y) << c.name;
    EXPECT_EQ(yuvFrameBuffer[8], c.cr) << c.name;
    EXPECT_EQ(yuvFrameBuffer[9], c.cr) << c.name;
    EXPECT_EQ(yuvFrameBuffer[10], c.cb) << c.name;
    EXPECT_EQ(yuvFrameBuffer[11], c.cb) << c.name;
  }
}

TEST(RgbToYuv420, DarkLevelFourIsBrighterThanLevelsFiveToSixteen) {
  std::vector<uint8_t> four = uniformFrame(2, 2, 4, 4, 4);
  ASSERT_EQ(rgbToYuv420(four.data(), 2, 2), 0);
  // The level must be copied out, because the next conversion overwrites the shared
  // yuvFrameBuffer.
  const uint8_t lumaOfFour = yuvFrameBuffer[0];
  // Through the table grey 4 becomes 18, while grey 5 becomes 2 and grey 16 becomes 10, so the
  // darker input ends up with the higher luma.
  for (uint8_t level = 5; level <= 16; ++level) {
    std::vector<uint8_t> frame = uniformFrame(2, 2, level, level, level);
    ASSERT_EQ(rgbToYuv420(frame.data(), 2, 2), 0);
    EXPECT_GT(lumaOfFour, yuvFrameBuffer[0]) << int(level);
  }
}

TEST(RgbToYuv420, ChromaAveragesRoundDownOverFourPixels) {
  // Two red and two black pixels: v terms 111, 111, 0, 0 -> 222 >> 2 = 55; u terms -37, -37, 0,
  // 0 -> -74 >> 2 = -19 (rounded down, not towards zero).
  std::vector<uint8_t> frame = {0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255};
  ASSERT_EQ(rgbToYuv420(frame.data(), 2, 2), 0);
  // Four luma bytes come first, so the single Cr sample is at index 4 and the single Cb sample at
  // 5; the expected bytes are 183 and 109.
  EXPECT_EQ(yuvFrameBuffer[4], 128 + 55);
  EXPECT_EQ(yuvFrameBuffer[5], 128 - 19);
}

TEST(RgbToYuv, PlanesStartAtTheirDocumentedOffsets) {
  struct Case {
    int height;
    int32_t crOffset, cbOffset;
    int32_t (*convert)(const uint8_t*, int32_t, int32_t);
  };
  // Cr starts after the luma plane, 720 * 576 = 414720, and Cb a quarter of that later, 414720 +
  // 103680 = 518400. For 480 lines the quarter is 86400.
  const Case cases[] = {{576, 414720, 518400, rgbToYuv420}, {480, 345600, 432000, rgbToYuv411}};
  for (const Case& c : cases) {
    std::vector<uint8_t> frame = uniformFrame(720, c.height, 0, 0, 255);
    ASSERT_EQ(c.convert(frame.data(), 720, c.height), 0);
    // The bytes on both sides of each plane boundary are read, so a plane that starts one byte
    // early or late is noticed.
    EXPECT_EQ(yuvFrameBuffer[c.crOffset - 1], 81);
    EXPECT_EQ(yuvFrameBuffer[c.crOffset], 239);
    EXPECT_EQ(yuvFrameBuffer[c.cbOffset - 1], 239);
    EXPECT_EQ(yuvFrameBuffer[c.cbOffset], 91);
    EXPECT_EQ(yuvFrameBuffer[c.cbOffset + (c.cbOffset - c.crOffset) - 1], 91);
  }
}

TEST(RgbToYuv411, ChromaSamplesCoverFourPixelsOfOneRow) {
  // Row 0: four red then four black pixels; row 1 all black.
  std::vector<uint8_t> frame(8 * 2 * 3, 0);
  // Offset 2 within a pixel is the red byte.
  for (int x = 0; x < 4; ++x) frame[3 * x + 2] = 255;
  ASSERT_EQ(rgbToYuv411(frame.data(), 8, 2), 0);
  // 8 x 2 pixels give 16 luma bytes, then two Cr samples for each row, four in all, then four Cb
  // samples.
  const uint8_t* cr = yuvFrameBuffer + 16;
  const uint8_t* cb = cr + 4;
  EXPECT_EQ(cr[0], 239);
  EXPECT_EQ(cr[1], 128);
  // cr[2] is the first sample of row 1. It stays neutral only if the red of row 0 is not averaged
  // downwards, as 4:2:0 would do.
  EXPECT_EQ(cr[2], 128);
  EXPECT_EQ(cb[0], 91);
  EXPECT_EQ(cb[3], 128);
}

TEST(RgbToYuv, OddEdgesAreLeftAndBadFramesRefused) {
  std::vector<uint8_t> frame = uniformFrame(5, 3, 255, 255, 255);
  std::memset(yuvFrameBuffer, 0x11, 32);
  ASSERT_EQ(rgbToYuv420(frame.data(), 5, 3), 0);
  EXPECT_EQ(yuvFrameBuffer[3], 235);
  // The luma rows keep a stride of 5. If they were packed to the four converted columns, index 4
  // would hold 235 from the second row.
  EXPECT_EQ(yuvFrameBuffer[4], 0x11);  // last column not converted

  // A marker in the first luma byte, checked after the calls below, shows that a refused frame
  // leaves it alone.
  yuvFrameBuffer[0] = 0x22;
  // The buffer really holds 577 rows, so the height alone is the reason for the refusal.
  std::vector<uint8_t> big(720u * 577u * 3u, 0);
  EXPECT_EQ(rgbToYuv420(nullptr, 720, 576), -1);
  EXPECT_EQ(rgbToYuv420(frame.data(), 1, 3), -1);
  EXPECT_EQ(rgbToYuv420(frame.data(), 5, 0), -1);
  EXPECT_EQ(rgbToYuv420(big.data(), 720, 577), -1);
  EXPECT_EQ(rgbToYuv411(big.data(), 720, 577), -1);
  // One 4:1:1 chroma sample needs four pixels, so width 3 is too narrow here, just as width 1 is
  // for the 2 x 2 blocks of 4:2:0.
  EXPECT_EQ(rgbToYuv411(frame.data(), 3, 3), -1);
  EXPECT_EQ(rgbToYuv411(nullptr, 720, 480), -1);
  EXPECT_EQ(yuvFrameBuffer[0], 0x22);
}

TEST(YuvaToRgb, ConvertsAndClampsWithAlphaKept) {
  // Two pixels in the order Y, U, V, alpha. The first has neutral chroma and must come out as grey
  // 100; the second drives red beyond 255.
  const uint8_t source[8] = {100, 128, 128, 7, 250, 60, 250, 200};
  uint8_t bgra[8], argb[8];
  yuvaToBgra(source, bgra, 2, 1);
  yuvaToArgb(source, argb, 2, 1);
  EXPECT_EQ(bgra[0], 100);
  EXPECT_EQ(bgra[1], 100);
  EXPECT_EQ(bgra[2], 100);
  EXPECT_EQ(bgra[3], 7);
  // Y 250, d = -68, e = 122: R = 250 + 171 -> 255, G = 250 + 24 - 87 = 187, B = 250 - 121 = 129.
  EXPECT_EQ(bgra[6], 255);
  EXPECT_EQ(bgra[5], 187);
  EXPECT_EQ(bgra[4], 129);
  // This order is the exact reverse of BGRA: alpha first, then red, green and blue.
  EXPECT_EQ(argb[4], 200);
  EXPECT_EQ(argb[5], 255);
  EXPECT_EQ(argb[6], 187);
  EXPECT_EQ(argb[7], 129);
}

}  // namespace
