// Nearest and linear resize: argument checks, clipping, effective size and sample positions.

#include "imaging/resize.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

using namespace imaging;

// A test image with distinct bytes, `channels` per pixel, rows `step` bytes apart.
struct Image {
  // Members are initialised in this order, and bytes is sized from step, so step has to stay ahead
  // of it.
  int32_t width, height, channels, step;
  std::vector<uint8_t> bytes;
  Image(int32_t w, int32_t h, int32_t c, uint8_t fill = 0, int32_t padding = 0)
      : width(w), height(h), channels(c), step(w * c + padding), bytes(static_cast<size_t>(step) * h, fill) {}
  // Points at the first channel of a pixel and checks no bounds. With 20 columns, 3 channels and 5
  // bytes of padding the step is 65, so (4, 3) is at 3 * 65 + 12 = 207.
  uint8_t* at(int32_t x, int32_t y) { return bytes.data() + static_cast<size_t>(y) * step + static_cast<size_t>(x) * channels; }
  ImageSize size() const { return {width, height}; }
};

// Five bytes of padding make the step differ from width * channels, so code that confuses the two
// reads wrong values. The weights separate neighbours in x, y and channel; sums wrap at 256.
Image gradient(int32_t w, int32_t h, int32_t c) {
  Image image(w, h, c, 0, 5);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < c; ++k) image.at(x, y)[k] = static_cast<uint8_t>(x * 13 + y * 29 + k * 71);
  return image;
}

using ResizeEntry = std::function<ImagingStatus(const uint8_t*, ImageSize, int32_t, const ImageRect&,
                                                uint8_t*, int32_t, ImageSize, double, double, int32_t)>;

// Pairs an entry point with its channel count, so one test body can run for all three pixel
// formats.
struct Entry {
  int32_t channels;
  ResizeEntry call;
};
const Entry entries[] = {{4, resizeImageC4}, {3, resizeImageC3}, {1, resizeImageC1}};

TEST(Resize, FactorOneCopiesTheRegionWithEveryMethod) {
  for (const Entry& e : entries) {
    // SuperSample is accepted here because factor 1 does not enlarge.
    for (int32_t method : {Nearest, Linear, SuperSample}) {
      Image src = gradient(20, 15, e.channels);
      Image dst(7, 6, e.channels, 0xEE);
      const ImageRect roi{4, 3, 7, 6};
      ASSERT_EQ(e.call(src.bytes.data(), src.size(), src.step, roi, dst.bytes.data(), dst.step, dst.size(), 1.0, 1.0, method),
                ImagingOk);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x)
          for (int k = 0; k < e.channels; ++k)
            ASSERT_EQ(dst.at(x, y)[k], src.at(x + 4, y + 3)[k]) << "method " << method << " c" << e.channels;
    }
  }
}

TEST(Resize, NearestDoublesAndHalvesBySampleCentres) {
  Image src = gradient(8, 6, 3);
  Image up(16, 12, 3);
  ASSERT_EQ(resizeImageC3(src.bytes.data(), src.size(), src.step, {0, 0, 8, 6}, up.bytes.data(), up.step, up.size(), 2.0, 2.0, Nearest), ImagingOk);
  // Destination centre x + 0.5 divided by the factor picks the source column: x = 5 gives 2.75,
  // hence column 2, the same as 5 / 2.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(up.at(x, y)[1], src.at(x / 2, y / 2)[1]);
  Image down(4, 3, 3);
  ASSERT_EQ(resizeImageC3(src.bytes.data(), src.size(), src.step, {0, 0, 8, 6}, down.bytes.data(), down.step, down.size(), 0.5, 0.5, Nearest), ImagingOk);
  // When halving, x = 1 gives 1.5 / 0.5 = 3, so the odd columns and rows are the ones taken.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) ASSERT_EQ(down.at(x, y)[2], src.at(2 * x + 1, 2 * y + 1)[2]);
}

TEST(Resize, SuperSampleEnlargingIsABadInterpolation) {
  Image src = gradient(4, 4, 1), dst(8, 8, 1, 0x5A);
  // Enlarging on one axis is enough for the refusal, even with the other at 1.
  EXPECT_EQ(resizeImageC1(src.bytes.data(), src.size(), src.step, {0, 0, 4, 4}, dst.bytes.data(), dst.step, dst.size(), 1.5, 1.0, SuperSample),
            ImagingBadInterpolation);
  // Factor 1 suits every named method, so this refusal is due to the method number alone.
  EXPECT_EQ(resizeImageC1(src.bytes.data(), src.size(), src.step, {0, 0, 4, 4}, dst.bytes.data(), dst.step, dst.size(), 1.0, 1.0, 3),
            ImagingBadInterpolation);
  for (uint8_t b : dst.bytes) EXPECT_EQ(b, 0x5A);
}

TEST(Resize, LinearOnAOnePixelImageRepeatsIt) {
  // Linear blends two neighbouring columns, and this image has only one. A read to the right of it
  // would leave the row.
  Image src(1, 5, 4);
  for (int y = 0; y < 5; ++y) src.at(0, y)[0] = static_cast<uint8_t>(10 * y + 1);
  Image dst(3, 5, 4);
  ASSERT_EQ(resizeImageC4(src.bytes.data(), src.size(), src.step, {0, 0, 1, 5}, dst.bytes.data(), dst.step, dst.size(), 3.0, 1.0, Linear), ImagingOk);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dst.at(x, y)[0], 10 * y + 1);
}

TEST(Resize, LinearOneColumnRegionRepeatsThatColumn) {
  Image src = gradient(6, 4, 1);
  // Neighbouring columns differ by 13 before wrapping, so blending in a column from outside the
  // region would change the result.
  for (int32_t column : {2, 5}) {  // inside, and the image's last column (clamped pair)
    Image dst(4, 4, 1);
    ASSERT_EQ(resizeImageC1(src.bytes.data(), src.size(), src.step, {column, 0, 1, 4}, dst.bytes.data(), dst.step, dst.size(), 4.0, 1.0, Linear),
              ImagingOk);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.at(x, y)[0], src.at(column, y)[0]) << column;
  }
}

TEST(Resize, LinearEnlargementEndsExactlyOnTheLastColumn) {
  Image src = gradient(30, 4, 3);
  Image dst(20, 4, 3);
  // The region reaches past the image and is clipped to columns 20..29.
  ASSERT_EQ(resizeImageC3(src.bytes.data(), src.size(), src.step, {20, 0, 50, 4}, dst.bytes.data(), dst.step, dst.size(), 2.0, 1.0, Linear),
            ImagingOk);
  // Ten clipped columns doubled give 20, and the ends are mapped onto each other: destination x
  // sits at x * 9 / 19 in the region, so 0 meets column 20 and 19 meets column 29 exactly.
  for (int y = 0; y < 4; ++y)
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(dst.at(19, y)[k], src.at(29, y)[k]);
      EXPECT_EQ(dst.at(0, y)[k], src.at(20, y)[k]);
    }
  // Positions in between are interpolated: column 1 sits 9/19 of the way from 20 to 21.
  const double expected = src.at(20, 0)[0] + (src.at(21, 0)[0] - src.at(20, 0)[0]) * 9.0 / 19.0;
  // The two source bytes are 260 and 273 wrapped to 4 and 17, so the expected value is about
  // 10.16. The tolerance leaves room for rounding.
  EXPECT_NEAR(dst.at(1, 0)[0], expected, 1.0);
}

TEST(Resize, OnlyTheScaledRegionIsWritten) {
  Image src = gradient(10, 10, 4);
  Image dst(50, 50, 4, 0xAA);
  ASSERT_EQ(resizeImageC4(src.bytes.data(), src.size(), src.step, {0, 0, 10, 10}, dst.bytes.data(), dst.step, dst.size(), 2.0, 2.0, Linear), ImagingOk);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) {
      // Ten pixels times 2 is 20, smaller than the destination; the rest must keep its fill.
      const bool written = x < 20 && y < 20;
      if (!written) {
        ASSERT_EQ(dst.at(x, y)[0], 0xAA) << x << "," << y;
      }
    }
  EXPECT_EQ(dst.at(0, 0)[0], src.at(0, 0)[0]);
}

TEST(Resize, ScaledRegionsBelowHalfAPixelAreTooSmall) {
  Image src = gradient(10, 10, 1);
  Image dst(4, 4, 1, 0x33);
  // One column times 0.6 rounds to 1 and is written; times 0.4 it rounds to 0, which is refused.
  EXPECT_EQ(resizeImageC1(src.bytes.data(), src.size(), src.step, {0, 0, 1, 10}, dst.bytes.data(), dst.step, dst.size(), 0.6, 0.4, Nearest), ImagingOk);
  EXPECT_EQ(dst.at(1, 0)[0], 0x33);  // one column only
  EXPECT_EQ(resizeImageC1(src.bytes.data(), src.size(), src.step, {0, 0, 1, 10}, dst.bytes.data(), dst.step, dst.size(), 0.4, 1.0, Nearest),
            ImagingRegionTooSmall);
}

// Several rows break more than one rule, and the expected status names the check that comes first:
// pointers before sizes, the region's position before the destination size, factors before the
// method. A new check has to be placed in this order, or a row with two faults changes its status.
TEST(Resize, ArgumentChecksComeInTheirOrderAndWriteNothing) {
  Image src = gradient(8, 8, 1);
  Image dst(8, 8, 1, 0x42);
  const uint8_t* s = src.bytes.data();
  uint8_t* d = dst.bytes.data();
  struct Case {
    const char* what;
    const uint8_t* src;
    uint8_t* dst;
    ImageSize srcSize;
    ImageRect roi;
    ImageSize dstSize;
    double fx, fy;
    int32_t method;
    ImagingStatus expected;
  };
  // Only refused calls belong in this table. The buffers hold one channel per pixel but are also
  // passed to the 3- and 4-channel entries, so a row that succeeded there would run past their
  // ends.
  const Case cases[] = {
      {"null src", nullptr, d, {0, 0}, {-1, 0, 0, 0}, {0, 0}, 0, 0, 77, ImagingNullPointer},
      {"null dst", s, nullptr, {8, 8}, {0, 0, 8, 8}, {8, 8}, 1, 1, Linear, ImagingNullPointer},
      {"source width", s, d, {0, 8}, {0, 0, 8, 8}, {8, 8}, 1, 1, Linear, ImagingBadSize},
      {"negative x", s, d, {8, 8}, {-1, 0, 8, 8}, {8, 8}, 1, 1, Linear, ImagingBadSize},
      {"region height", s, d, {8, 8}, {0, 0, 8, 0}, {8, 8}, 1, 1, Linear, ImagingBadSize},
      {"region outside", s, d, {8, 8}, {8, 0, 8, 8}, {8, 8}, 1, 1, Linear, ImagingRegionOutside},
      {"region below", s, d, {8, 8}, {0, 9, 8, 8}, {0, 0}, 1, 1, Linear, ImagingRegionOutside},
      {"destination size", s, d, {8, 8}, {0, 0, 8, 8}, {8, -1}, 1, 1, Linear, ImagingBadSize},
      {"zero factor", s, d, {8, 8}, {0, 0, 8, 8}, {8, 8}, 0, 1, Linear, ImagingBadFactor},
      {"negative factor", s, d, {8, 8}, {0, 0, 8, 8}, {8, 8}, 1, -2, 99, ImagingBadFactor},
      {"zero factor super", s, d, {8, 8}, {0, 0, 8, 8}, {8, 8}, 0, 0.5, SuperSample, ImagingBadFactor},
      {"null super", nullptr, d, {8, 8}, {0, 0, 8, 8}, {8, 8}, 0.5, 0.5, SuperSample, ImagingNullPointer},
      {"method", s, d, {8, 8}, {0, 0, 8, 8}, {8, 8}, 1, 1, 4, ImagingBadInterpolation},
  };
  for (const Case& c : cases) {
    for (const Entry& e : entries) {
      EXPECT_EQ(e.call(c.src, c.srcSize, 8 * e.channels, c.roi, c.dst, 8, c.dstSize, c.fx, c.fy, c.method), c.expected)
          << c.what << " c" << e.channels;
    }
  }
  for (uint8_t b : dst.bytes) ASSERT_EQ(b, 0x42);
}

TEST(Resize, WorkTablesTooLargeForTheHeapAreOutOfMemory) {
  Image src = gradient(2, 2, 4);
  uint8_t dst[16] = {};
  // Only the effective size decides the tables; nothing is written when they cannot exist.
  for (int32_t method : {Nearest, Linear}) {
    // The destination size is only a claim, since dst has 16 bytes. The failure must therefore
    // come before the first pixel is written.
    EXPECT_EQ(resizeImageC4(src.bytes.data(), src.size(), src.step, {0, 0, 2, 2}, dst, 16, {1 << 30, 1}, double(1 << 30), 1.0, method),
              ImagingOutOfMemory);
    EXPECT_EQ(resizeImageC4(src.bytes.data(), src.size(), src.step, {0, 0, 2, 2}, dst, 16, {1, 1 << 30}, 1.0, double(1 << 30), method),
              ImagingOutOfMemory);
  }
  for (uint8_t b : dst) EXPECT_EQ(b, 0);
}

TEST(Resize, HugeFactorsKeepReadsInsideTheImage) {
  Image src = gradient(3, 3, 4);
  Image dst(64, 64, 4);
  // The region is the image's last pixel and grows to ten million columns, of which the
  // destination takes 64. Any source position rounded past column or row 2 would be outside the
  // image.
  EXPECT_EQ(resizeImageC4(src.bytes.data(), src.size(), src.step, {2, 2, 1, 1}, dst.bytes.data(), dst.step, dst.size(), 1e7, 1e7, Nearest), ImagingOk);
  EXPECT_EQ(dst.at(63, 63)[0], src.at(2, 2)[0]);
  // Linear also has a right and a lower neighbour to look up, and neither exists for this pixel.
  EXPECT_EQ(resizeImageC4(src.bytes.data(), src.size(), src.step, {2, 2, 1, 1}, dst.bytes.data(), dst.step, dst.size(), 1e7, 1e7, Linear), ImagingOk);
  EXPECT_EQ(dst.at(63, 63)[1], src.at(2, 2)[1]);
  // Clipping leaves one pixel, and 1 * 0.5 is exactly half. That still counts as one pixel; only
  // less is too small.
  EXPECT_EQ(resizeImageC4(src.bytes.data(), src.size(), src.step, {2, 2, 5, 5}, dst.bytes.data(), dst.step, dst.size(), 0.5, 0.5, Nearest), ImagingOk);
}

TEST(Resize, RandomArgumentsNeverReadOrWriteOutsideTheBuffers) {
  // Buffers are exactly as large as their sizes say, so AddressSanitizer sees any stray access.
  std::mt19937 random(2024);
  // Both bounds are included. The seed is fixed, so a failing round comes back on the next run
  // with the same library.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const double factors[] = {0.05, 0.1, 0.25, 0.33, 0.5, 0.6, 0.75, 1.0, 1.3, 2.0, 3.7, 10.0};
  for (int n = 0; n < 1500; ++n) {
    const Entry& e = entries[n % 3];
    const int w = pick(1, 40), h = pick(1, 40);
    std::vector<uint8_t> src(static_cast<size_t>(w) * h * e.channels, 77);
    // An origin equal to the width or height lies just outside, and lengths up to 45 exceed the
    // largest image, so both refusal and clipping occur.
    const ImageRect roi{pick(0, w), pick(0, h), pick(1, 45), pick(1, 45)};
    const int dw = pick(1, 60), dh = pick(1, 60);
    // Prefilled with 1, so a successful call that wrote nothing is told apart from one that wrote
    // 77.
    std::vector<uint8_t> dst(static_cast<size_t>(dw) * dh * e.channels, 1);
    const double fx = factors[pick(0, 11)], fy = factors[pick(0, 11)];
    const int32_t method = std::vector<int32_t>{Nearest, Linear, SuperSample}[pick(0, 2)];
    const ImagingStatus status = e.call(src.data(), {w, h}, w * e.channels, roi, dst.data(), dw * e.channels, {dw, dh}, fx, fy, method);
    // These outcomes can follow from valid pointers, sizes and factors; SuperSample with a factor
    // above 1 accounts for the last. A size, factor or memory error here is a failure.
    ASSERT_TRUE(status == ImagingOk || status == ImagingRegionOutside || status == ImagingRegionTooSmall ||
                status == ImagingBadInterpolation)
        << status;
    if (status == ImagingOk && method != SuperSample) {
      // Every written sample is a blend of source samples, all 77.
      ASSERT_EQ(dst[0], 77);
    }
  }
}

}  // namespace
