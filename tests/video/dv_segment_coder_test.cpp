// Macroblock fetch, classes, codes, the zig-zag word list and the quantiser search.

#include "video/dv_segment_coder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "video/dv_encoder.h"
#include "video/dv_tables.h"

namespace {

using namespace video;

struct Origin {
  int x, y;
};

// Turns the luma pointer left by the last fetch back into picture coordinates. The next fetch
// refills the entries, so the origin must be read before it.
Origin lumaOrigin(const DvMacroblockFetch& fetch, int k) {
  const ptrdiff_t offset = fetch.entries[k].luma - fetch.planes;
  return {static_cast<int>(offset % 720), static_cast<int>(offset / 720)};
}

TEST(DvFetch, FirstPalSegmentTakesMacroblockZeroOfFiveSuperBlocks) {
  std::vector<uint8_t> planes(720 * 576 * 3 / 2, 128);
  DvSegmentCoder coder{};
  ASSERT_EQ(initDvSegmentCoder(&coder), 0);
  DvMacroblockFetch fetch{fetchDvSegment420, planes.data(), {}};
  fetch.fetch(&fetch, &coder, 0, 0);
  // The super blocks are 144 x 48 samples. These origins are super block columns 2, 1, 3, 0, 4 in
  // rows 2, 6, 8, 0, 4, so one segment draws on the whole picture.
  const Origin expected[5] = {{288, 96}, {144, 288}, {432, 384}, {0, 0}, {576, 192}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(lumaOrigin(fetch, k).x, expected[k].x) << k;
    EXPECT_EQ(lumaOrigin(fetch, k).y, expected[k].y) << k;
  }
  // Macroblock 4 of a super block: column 1, going up the odd column (row 2 - 1 = 1).
  fetch.fetch(&fetch, &coder, 0, 4);
  // Entry 3 belongs to the super block at the picture's origin, so its coordinates are also the
  // offsets within that super block.
  EXPECT_EQ(lumaOrigin(fetch, 3).x, 16);
  EXPECT_EQ(lumaOrigin(fetch, 3).y, 16);
  fetch.fetch(&fetch, &coder, 0, 3);
  // Macroblock 3 begins column 1 at the bottom, in row 2, so y is 32. The order is a snake: down
  // column 0, then up column 1.
  EXPECT_EQ(lumaOrigin(fetch, 3).y, 32);
  freeDvSegmentCoder(&coder);
}

TEST(DvFetch, NtscSegmentsUseWideMacroblocksAndSquareOnesAtTheRightEdge) {
  std::vector<uint8_t> planes(720 * 480 * 3 / 2, 128);
  DvSegmentCoder coder{};
  ASSERT_EQ(initDvSegmentCoder(&coder), 0);
  DvMacroblockFetch fetch{fetchDvSegment411, planes.data(), {}};
  fetch.fetch(&fetch, &coder, 0, 24);
  // Wide macroblocks cover 32 x 8 samples. At x = 704 only 16 samples of the row remain, so the
  // edge uses 16 x 16 blocks.
  EXPECT_EQ(lumaOrigin(fetch, 4).x, 704);
  EXPECT_EQ(lumaOrigin(fetch, 4).y, 192);
  EXPECT_EQ(fetch.entries[4].chroma - (planes.data() + 720 * 480), 192 * 180 + 176);
  // Column 1 starts with the lower half of a 32-sample column; column 0 ends with the upper half.
  fetch.fetch(&fetch, &coder, 0, 0);
  EXPECT_EQ(lumaOrigin(fetch, 1).x, 128);
  EXPECT_EQ(lumaOrigin(fetch, 1).y, 6 * 48 + 24);
  fetch.fetch(&fetch, &coder, 0, 26);
  EXPECT_EQ(lumaOrigin(fetch, 3).x, 128);
  // Macroblock 26 sits in the third row of 8 lines, so its y is 16 in the super block row at the
  // top.
  EXPECT_EQ(lumaOrigin(fetch, 3).y, 16);
  freeDvSegmentCoder(&coder);
}

TEST(DvFetch, RightEdgeChromaIsFoldedIntoOneBlock) {
  std::vector<uint8_t> planes(720 * 480 * 3 / 2, 128);
  uint8_t* cr = planes.data() + 720 * 480;
  // The strip is 4 samples wide and 16 lines high. Lines differ by 10 and columns by 1, so each
  // value names its own position, up to 60 + 150 + 3 = 213.
  for (int r = 0; r < 16; ++r)
    for (int i = 0; i < 4; ++i) cr[(192 + r) * 180 + 176 + i] = static_cast<uint8_t>(60 + 10 * r + i);
  DvSegmentCoder coder{};
  ASSERT_EQ(initDvSegmentCoder(&coder), 0);
  DvMacroblockFetch fetch{fetchDvSegment411, planes.data(), {}};
  fetch.fetch(&fetch, &coder, 0, 24);
  // Block 4 of a macroblock is Cr. The values are still samples less 128, because fetching comes
  // before the transform.
  const int16_t* block = coder.macroblocks[4].blocks[4].coefficients;
  EXPECT_EQ(block[0], 60 - 128);
  EXPECT_EQ(block[3], 63 - 128);
  EXPECT_EQ(block[4], 140 - 128);          // line 8, column 0
  EXPECT_EQ(block[8 * 7 + 7], 213 - 128);  // line 15, column 3
  freeDvSegmentCoder(&coder);
}

TEST(DvClass, ThresholdsOfLumaAndChroma) {
  const struct {
    uint16_t largest;
    // Luma goes up one class at 12, 24 and 36. Cr is one class higher and Cb two, both capped at
    // 3: at 24, luma is 2 and Cb stays at 3 instead of 4.
    uint8_t y, cr, cb;
  } cases[] = {{0, 0, 1, 2}, {11, 0, 1, 2}, {12, 1, 2, 3}, {23, 1, 2, 3}, {24, 2, 3, 3}, {35, 2, 3, 3}, {36, 3, 3, 3}};
  for (auto c : cases) {
    EXPECT_EQ(dvBlockClass(0, c.largest), c.y) << c.largest;
    EXPECT_EQ(dvBlockClass(3, c.largest), c.y) << c.largest;
    EXPECT_EQ(dvBlockClass(4, c.largest), c.cr) << c.largest;
    EXPECT_EQ(dvBlockClass(5, c.largest), c.cb) << c.largest;
  }
}

TEST(DvCodes, PairsWithoutACodeOfTheirOwnUseARunThenTheAmplitude) {
  buildDvCodeTables();
  const struct {
    int zeros, amplitude;
    uint32_t bits;
    int length;
  } cases[] = {
      {0, 1, 0b00, 2},
      {1, 1, 0b0111, 4},
      {0, 22, 0b111101111, 9},
      {1, 18, 0b11111001110'111101011, 20},       // run-only for one zero, then (0, 18)
      {0, 23, 0b1111111'00010111, 15},            // escape
      {0, 255, 0b1111111'11111111, 15},
      {2, 11, 0b111110111100, 12},
      {6, 2, 0b111100101, 9},
      {11, 2, 0b1111110'001010'010, 16},          // 13-bit run-only (run 10 means 11 zeros)
      {62, 1, 0b1111110'111101'00, 15},
      {3, 1, 0b110000, 6},
  };
  // The length is checked as well as the bits, since leading zeros vanish in the number: the code
  // for (0, 1) is the value 0 with length 2. For (62, 1) the parts are 7 + 6 + 2 = 15 bits.
  for (auto c : cases) {
    EXPECT_EQ(dvCodes[c.zeros][c.amplitude].bits, c.bits) << c.zeros << "," << c.amplitude;
    EXPECT_EQ(dvCodes[c.zeros][c.amplitude].length, c.length) << c.zeros << "," << c.amplitude;
  }
}

TEST(DvQuantShift, ClassesShareStaggeredRowsAndClassThreeShiftsOnceMore) {
  // The row is the quantiser number plus an offset for the class: 6 for class 0, 0 for class 2 and
  // 1 for class 3. Here class 0 reads row 21, the fine end of the table.
  EXPECT_EQ(dvQuantShift(15, 0, 3), 0);
  EXPECT_EQ(dvQuantShift(15, 3, 0), 1);
  EXPECT_EQ(dvQuantShift(0, 0, 3), 3);   // row 6
  EXPECT_EQ(dvQuantShift(0, 2, 3), 4);   // row 0
  EXPECT_EQ(dvQuantShift(0, 3, 3), 5);   // row 1, plus one
  EXPECT_EQ(dvQuantShift(9, 2, 1), 1);
}

TEST(DvZigzag, WordListHoldsMagnitudeSignPositionAndRun) {
  int16_t block[64] = {};
  block[0] = -40;
  block[1] = 5;    // position 1
  block[16] = -7;  // position 3
  block[63] = 300; // position 63
  // The worst case is the DC word, 63 coefficients and the end word, 65 in all.
  uint32_t words[65];
  uint32_t* cursor = words;
  const uint16_t largest = zigzagDvBlock(&cursor, block, dvZigzag88);
  EXPECT_EQ(largest, 300);
  ASSERT_EQ(cursor - words, 5);
  EXPECT_EQ(static_cast<int32_t>(words[0]), -40);
  EXPECT_EQ(words[1], (5u << 16) | (1u << 8) | 0u);
  // Position 2 is the one zero between positions 1 and 3, so the run is 1. Bit 15 holds the sign,
  // apart from the magnitude.
  EXPECT_EQ(words[2], (7u << 16) | 0x8000u | (3u << 8) | 1u);
  // The run counts the zeros from position 4 to 62: 63 - 3 - 1 = 59.
  EXPECT_EQ(words[3], (300u << 16) | (63u << 8) | 59u);
  // The list is closed by a word that has only the end flag set.
  EXPECT_EQ(words[4], 0x4000u);
}

TEST(DvQuantizerSearch, StepsFromThePreviousNumberToTheFirstThatFits) {
  DvEncoder* e = createDvEncoder(720, 576);
  ASSERT_NE(e, nullptr);
  std::mt19937 random(5);
  std::vector<uint8_t> planes(720 * 576 * 3 / 2);
  for (auto& b : planes) b = static_cast<uint8_t>(random() % 200 + 20);
  // encodeDvFrame is bypassed here, so the test has to supply the planes before it calls the fetch
  // function.
  e->fetch->planes = planes.data();
  uint8_t blocks[400] = {};
  // The starts cover the top, the bottom and the middle of the range, so that the search is
  // entered from both ends.
  for (int32_t start : {15, 0, 7}) {
    for (int j = 0; j < 3; ++j) {
      // The search leaves its result in this global, so it is set again for each segment;
      // otherwise the start would be the last result.
      dvQuantizerNumber = start;
      e->fetch->fetch(e->fetch, e->segmentCoder, 0, j);
      encodeDvVideoSegment(e->segmentCoder, blocks);
      const int32_t q = dvQuantizerNumber;
      EXPECT_EQ(blocks[3], q);
      // Five blocks with 76 coded bytes each hold 5 * 76 * 8 = 3040 bits.
      const int32_t budget = 3040;
      if (dvSegmentBits(e->segmentCoder, start) > budget) {
        // Down one at a time: every number between the start and q is too big, q fits or is 0.
        EXPECT_LE(q, start);
        // A start of 0 cannot step down, so there q equals the start even though the segment is
        // too big.
        EXPECT_TRUE(q < start || q == 0);
        for (int32_t k = q + 1; k <= start; ++k) EXPECT_GT(dvSegmentBits(e->segmentCoder, k), budget);
        if (q > 0) {
          EXPECT_LE(dvSegmentBits(e->segmentCoder, q), budget);
        }
      } else {
        EXPECT_GE(q, start);
        for (int32_t k = start; k <= q; ++k) EXPECT_LE(dvSegmentBits(e->segmentCoder, k), budget);
        // 15 is the highest number, so the next step can only be tested below it.
        if (q < 15) {
          EXPECT_GT(dvSegmentBits(e->segmentCoder, q + 1), budget);
        }
      }
      // The coded bits of the segment never exceed its five DIF blocks unless q reached 0.
      int32_t total = 0;
      // Five macroblocks of six blocks make 30 counts, and their sum must agree with the estimate
      // that guided the search.
      for (int b = 0; b < 30; ++b) total += e->segmentCoder->bitCount[b];
      EXPECT_EQ(total, dvSegmentBits(e->segmentCoder, q));
      if (q > 0) {
        EXPECT_LE(total, budget);
      }
    }
  }
  destroyDvEncoder(e);
}

TEST(DvQuantizerSearch, NoiseThatFitsNowhereTakesZeroAndDropsOnlyItsOverflow) {
  DvEncoder* e = createDvEncoder(720, 480);
  ASSERT_NE(e, nullptr);
  std::vector<uint8_t> planes(720 * 480 * 3 / 2);
  std::mt19937 random(11);
  for (auto& b : planes) b = (random() & 1) ? 255 : 0;  // worst case: full-swing noise
  // Starting at the top makes the search walk all the way down; the frame must still be encoded
  // with the result 0.
  dvQuantizerNumber = 15;
  EXPECT_EQ(encodeDvFrame(e, planes.data(), 0, 0), 0);
  EXPECT_EQ(dvQuantizerNumber, 0);
  destroyDvEncoder(e);
}

}  // namespace
