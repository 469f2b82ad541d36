// Fill and copy of 4-channel rectangles: runs, gaps between rows, alignment and streaming sizes.

#include "imaging/fill_copy.h"

#include "imaging/imaging_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace imaging;

// Fills and copies rectangles inside buffers preset to a known byte, then checks both the pixels
// and the bytes around them, so a write too many shows as well as one too few. The four bytes of
// the pixel differ, which exposes a fill that starts out of phase. One test replaces the processor
// identification reader and clears the remembered cache size; that state outlives a test, so it is
// put back at the end.
const uint8_t pixel[4] = {0x11, 0x22, 0x33, 0x44};

bool isPixel(const uint8_t* p) { return std::memcmp(p, pixel, 4) == 0; }

TEST(FillImageC4, ChecksPointersBeforeSizes) {
  std::vector<uint8_t> image(64, 0);
  EXPECT_EQ(fillImageC4(pixel, image.data(), 16, {0, 4}), ImagingBadSize);
  EXPECT_EQ(fillImageC4(pixel, image.data(), 16, {4, -1}), ImagingBadSize);
  // Size and pointer are both bad here, and the pointer decides the status.
  EXPECT_EQ(fillImageC4(nullptr, image.data(), 16, {0, 0}), ImagingNullPointer);
  EXPECT_EQ(fillImageC4(pixel, nullptr, 16, {4, 4}), ImagingNullPointer);
  for (uint8_t b : image) EXPECT_EQ(b, 0);
}

TEST(FillImageC4, PackedRowsAndPaddedRowsFillOnlyThePixels) {
  // A step of 400 is exactly 100 pixels, so the rows touch and the gap loop has nothing to do. A
  // step of 512 leaves 112 bytes after each row that must keep 0x77.
  for (int32_t step : {400, 512}) {
    std::vector<uint8_t> image(static_cast<size_t>(step) * 100, 0x77);
    ASSERT_EQ(fillImageC4(pixel, image.data(), step, {100, 100}), ImagingOk);
    for (int y = 0; y < 100; ++y) {
      const uint8_t* row = image.data() + static_cast<size_t>(y) * step;
      for (int x = 0; x < 100; ++x) ASSERT_TRUE(isPixel(row + 4 * x)) << step << " " << x << "," << y;
      for (int b = 400; b < step; ++b) ASSERT_EQ(row[b], 0x77);
    }
  }
}

TEST(FillImageC4, EveryRunLengthAndStartOffsetKeepsPixelsInPhase) {
  // Rounding down moves the start back by at most 15 bytes, so start[-1] is still at index 16 or
  // later. The longest run, 2000 bytes at offset 20, has its end guard at index 2052 or earlier.
  std::vector<uint8_t> buffer(2048 + 64);
  for (int32_t offset : {0, 4, 8, 12, 16, 20}) {
    for (int32_t width : {1, 2, 3, 4, 15, 16, 17, 31, 33, 100, 500}) {
      std::fill(buffer.begin(), buffer.end(), 0x99);
      uint8_t* start = buffer.data() + 32 + offset;
      // Force start to be `offset` past a 16-byte boundary.
      start = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buffer.data() + 32) & ~uintptr_t(15)) + offset);
      ASSERT_EQ(fillImageC4(pixel, start, 4 * width, {width, 1}), ImagingOk);
      for (int x = 0; x < width; ++x) ASSERT_TRUE(isPixel(start + 4 * x)) << offset << " " << width;
      EXPECT_EQ(start[-1], 0x99);
      EXPECT_EQ(start[4 * width], 0x99) << offset << " " << width;
    }
  }
}

TEST(FillImageC4, OnlyFillsAboveHalfAMebibyteAskForTheCacheSize) {
  // Counted through the identification hook: a fill of exactly 0x80000 bytes never asks.
  static int calls = 0;
  // The lambda captures nothing; it can reach the counter only because that is static.
  setCpuidReaderForTesting([](CpuidResult* out, int32_t leaf, int32_t subLeaf) {
    ++calls;
    *out = CpuidResult{};
    if (leaf == 0) {
      out->eax = 4;
      std::memcpy(&out->ebx, "Genu", 4);
      std::memcpy(&out->edx, "ineI", 4);
      std::memcpy(&out->ecx, "ntel", 4);
    } else if (leaf == 4 && subLeaf == 0) {
      out->eax = 3;  // unified cache of 1 MiB: 16 ways x 64-byte lines x 1024 sets
      out->ebx = (15u << 22) | 63u;
      out->ecx = 1023;
    }
  });
  // A cache size remembered from an earlier test would answer the large fill without a query, and
  // the last count would stay 0.
  resetCacheSizeMemoForTesting();
  std::vector<uint8_t> image(1024u * 1024u * 4u, 0);
  // 256 * 4 * 512 bytes is exactly 0x80000, the largest size that must not ask.
  ASSERT_EQ(fillImageC4(pixel, image.data(), 1024, {256, 512}), ImagingOk);
  EXPECT_EQ(calls, 0);
  ASSERT_EQ(fillImageC4(pixel, image.data(), 4096, {1024, 1024}), ImagingOk);  // streams
  EXPECT_GT(calls, 0);
  for (size_t i = 0; i < 1024u * 1024u; ++i) ASSERT_TRUE(isPixel(image.data() + 4 * i)) << i;
  setCpuidReaderForTesting(nullptr);
  resetCacheSizeMemoForTesting();
}

TEST(FillImageC4, LargeFillsReachEveryPixel) {
  // The eight extra bytes leave four on each side of the filled area. They stay 0, a value no byte
  // of the pixel has.
  std::vector<uint8_t> image(1024u * 1024u * 4u + 8u, 0);
  ASSERT_EQ(fillImageC4(pixel, image.data() + 4, 4096, {1024, 1024}), ImagingOk);
  for (size_t i = 0; i < 1024u * 1024u; ++i) ASSERT_TRUE(isPixel(image.data() + 4 + 4 * i)) << i;
  EXPECT_EQ(image[3], 0);
  EXPECT_EQ(image[image.size() - 4], 0);
}

std::vector<uint8_t> pattern(size_t n) {
  std::vector<uint8_t> v(n);
  // i * 7 alone repeats every 256 bytes; the second term breaks that. Index 0 gives 0 and index
  // 256 gives 1, so a row copied from the wrong place is noticed even when steps are multiples of
  // 256.
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return v;
}

TEST(CopyImageC4, ChecksPointersBeforeSizes) {
  std::vector<uint8_t> a(64, 1), b(64, 2);
  EXPECT_EQ(copyImageC4(nullptr, 16, b.data(), 16, {0, 0}), ImagingNullPointer);
  EXPECT_EQ(copyImageC4(a.data(), 16, nullptr, 16, {4, 4}), ImagingNullPointer);
  EXPECT_EQ(copyImageC4(a.data(), 16, b.data(), 16, {4, 0}), ImagingBadSize);
  for (uint8_t v : b) EXPECT_EQ(v, 2);
}

TEST(CopyImageC4, CopiesPackedAndStridedRectanglesOfManySizes) {
  struct Case {
    int32_t width, height, srcStep, dstStep;
  };
  const Case cases[] = {{1, 1, 4, 4},     {3, 2, 12, 12},   {17, 5, 80, 68},   {100, 7, 400, 448},
                        {512, 512, 2048, 2048}, {513, 512, 2052, 2052}, {64, 3, 260, 256}};
  for (const Case& c : cases) {
    // Starting three bytes in gives the source a different alignment from the destination, which
    // starts four bytes in.
    std::vector<uint8_t> src = pattern(static_cast<size_t>(c.srcStep) * c.height + 3);
    std::vector<uint8_t> dst(static_cast<size_t>(c.dstStep) * c.height + 8, 0xCD);
    ASSERT_EQ(copyImageC4(src.data() + 3, c.srcStep, dst.data() + 4, c.dstStep, {c.width, c.height}), ImagingOk);
    for (int y = 0; y < c.height; ++y) {
      const uint8_t* s = src.data() + 3 + static_cast<size_t>(y) * c.srcStep;
      const uint8_t* d = dst.data() + 4 + static_cast<size_t>(y) * c.dstStep;
      ASSERT_EQ(std::memcmp(s, d, 4u * c.width), 0) << c.width << "x" << c.height << " row " << y;
      // Padding is checked between rows only; the loop skips what follows the last row.
      for (int b = 4 * c.width; b < c.dstStep && y + 1 < c.height; ++b) ASSERT_EQ(d[b], 0xCD);
    }
    EXPECT_EQ(dst[3], 0xCD);
  }
}

TEST(CopyImageC4, NegativeStepsCopyRowsUpward) {
  std::vector<uint8_t> src = pattern(4 * 10 * 6);
  std::vector<uint8_t> dst(4 * 10 * 6, 0);
  // Both pointers name the last of six 40-byte rows, and each step of -40 moves to the row above.
  // Row 5 goes to row 5 and row 0 to row 0, so the whole buffers must match.
  const uint8_t* srcLast = src.data() + 5 * 40;
  uint8_t* dstLast = dst.data() + 5 * 40;
  ASSERT_EQ(copyImageC4(srcLast, -40, dstLast, -40, {10, 6}), ImagingOk);
  EXPECT_EQ(src, dst);
}

}  // namespace
