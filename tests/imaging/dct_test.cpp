// The fixed-point 8x8 DCT against its exact values, and the scaled multiply's rounding.

#include "imaging/dct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace imaging;

// Compares the fixed-point transform with a slow double-precision sum, and the scaled multiply
// with worked and computed products. Both functions under test overwrite an argument: the
// transform works in place, and the multiply leaves its result in its second array. A test that
// still needs the old input therefore sets it aside, or computes its expected values, before the
// call. exactDct works from such a saved block, and its frequency u across and v down belongs to
// output index 8 * v + u.
double exactDct(const int16_t* in, int u, int v) {
  double sum = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      sum += in[8 * y + x] * std::cos((2 * x + 1) * u * M_PI / 16) * std::cos((2 * y + 1) * v * M_PI / 16);
  // Frequency zero is weighted by 1/sqrt(2) on each axis. For a constant block of 100 the sum is
  // 6400, and 6400 * 0.25 * 0.5 is the DC of 800 expected below.
  const double cu = u == 0 ? 1 / std::sqrt(2.0) : 1.0, cv = v == 0 ? 1 / std::sqrt(2.0) : 1.0;
  return 0.25 * cu * cv * sum;
}

TEST(ForwardDct8x8, ConstantBlocksGiveOnlyADc) {
  struct Case {
    int16_t value;
    int16_t dc;
  };
  for (Case c : {Case{100, 800}, Case{255, 2040}, Case{-256, -2048}, Case{0, 0}, Case{-128, -1024}}) {
    int16_t block[64];
    std::fill(block, block + 64, c.value);
    ASSERT_EQ(forwardDct8x8(block), ImagingOk);
    EXPECT_EQ(block[0], c.dc) << c.value;
    for (int i = 1; i < 64; ++i) EXPECT_EQ(block[i], 0) << c.value << " at " << i;
  }
}

TEST(ForwardDct8x8, SingleSampleSpreadsOverAllFrequencies) {
  int16_t block[64] = {};
  block[0] = 255;
  ASSERT_EQ(forwardDct8x8(block), ImagingOk);
  // The DC is 255 / 8 = 31.875, rounded to 32. The first frequency on either axis is 255 * 0.25 *
  // 0.7071 * 0.9808 = 44.2, so indexes 1 and 8 agree.
  EXPECT_EQ(block[0], 32);
  EXPECT_EQ(block[1], 44);
  EXPECT_EQ(block[8], 44);
}

TEST(ForwardDct8x8, RandomBlocksStayWithinOneOfTheExactTransform) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> sample(-256, 255);
  int exactCount = 0;
  for (int n = 0; n < 2000; ++n) {
    // One element more than a block, so that an odd n can start two bytes later and still have 64
    // samples.
    alignas(16) int16_t storage[65];
    // Odd blocks sit at an address that is not 16-byte aligned.
    int16_t* block = storage + (n & 1);
    int16_t input[64];
    for (int i = 0; i < 64; ++i) input[i] = block[i] = static_cast<int16_t>(sample(random));
    // The ramp runs from -200 to 38 and so stays inside the range of the random samples it
    // replaces.
    if (n % 3 == 0)  // smooth blocks as well as noise
      for (int i = 0; i < 64; ++i) input[i] = block[i] = static_cast<int16_t>((i % 8) * 30 + (i / 8) * 4 - 200);
    ASSERT_EQ(forwardDct8x8(block), ImagingOk);
    for (int v = 0; v < 8; ++v)
      for (int u = 0; u < 8; ++u) {
        const double exact = exactDct(input, u, v);
        ASSERT_LE(std::fabs(block[8 * v + u] - std::round(exact)), 1.0) << "u " << u << " v " << v;
        exactCount += block[8 * v + u] == std::lround(exact);
      }
  }
  EXPECT_GT(exactCount, 2000 * 64 / 2);  // most outputs are the exactly rounded value
}

TEST(ForwardDct8x8, NullBlockIsRefused) { EXPECT_EQ(forwardDct8x8(nullptr), ImagingNullPointer); }

TEST(MultiplyScaled16, RoundsHalvesToEvenAndSaturates) {
  struct Case {
    int16_t a, b;
    int32_t scale;
    int16_t expected;
  };
  // The result is a * b / 2^scale, clamped to 16 bits; a negative scale multiplies. So 3 * 4 at
  // scale -2 gives 48, and 1 * 1 at scale -16 gives 65536, which saturates to 32767.
  const Case cases[] = {
      {3, 32767, 16, 1},                // 98301 / 65536 = 1.4999...
      {3, -32768, 16, -2},              // -98304: tie, even is -2
      {1, -32768, 16, 0},               // -32768: tie, even is 0
      {-32768, -32768, 16, 16384},
      {-32768, -32768, 0, 32767},
      {-32768, 32767, 0, -32768},
      {5, 7, 1, 18},                    // 17.5 -> 18
      {5, 5, 1, 12},                    // 12.5 -> 12
      {100, 200, 31, 0},
      {-32768, -32768, 31, 0},
      {1, 1, -16, 32767},
      {-1, 1, -20, -32768},
      {0, 9, -20, 0},
      {3, 4, -2, 48},
  };
  for (const Case& c : cases) {
    int16_t a[1] = {c.a}, b[1] = {c.b};
    ASSERT_EQ(multiplyScaled16(a, b, 1, c.scale), ImagingOk);
    EXPECT_EQ(b[0], c.expected) << c.a << " * " << c.b << " scale " << c.scale;
  }
}

TEST(MultiplyScaled16, TiesAtScale16GoToEvenInEveryLane) {
  // Products -98304, -32768, 98304 and 32768 give -2, 0, 2 and 0, in vector and tail lanes.
  int16_t a[19], b[19];
  const int16_t factors[4] = {3, 1, -3, -1};
  const int16_t expected[4] = {-2, 0, 2, 0};
  for (int i = 0; i < 19; ++i) {
    a[i] = factors[i % 4];
    b[i] = -32768;
  }
  ASSERT_EQ(multiplyScaled16(a, b, 19, 16), ImagingOk);
  for (int i = 0; i < 19; ++i) EXPECT_EQ(b[i], expected[i % 4]) << i;
}

TEST(MultiplyScaled16, VectorLanesMatchTheElementDefinitionForEveryScale) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> value(-32768, 32767);
  for (int32_t scale = 1; scale <= 30; ++scale) {
    int16_t a[37], b[37], expected[37];
    for (int i = 0; i < 37; ++i) {
      a[i] = static_cast<int16_t>(value(random));
      b[i] = static_cast<int16_t>(value(random));
      const int64_t p = int64_t(a[i]) * b[i];
      // The product is at most 2^30 in size, so the double and its division by a power of two are
      // exact. The only rounding is nearbyint's, to even on ties in the default mode.
      const int64_t scaled = static_cast<int64_t>(std::nearbyint(std::ldexp(static_cast<double>(p), -scale)));
      // Clamped while still 64 bits wide; narrowing first would wrap instead of saturate.
      expected[i] = static_cast<int16_t>(std::max<int64_t>(-32768, std::min<int64_t>(32767, scaled)));
    }
    ASSERT_EQ(multiplyScaled16(a, b, 37, scale), ImagingOk);
    for (int i = 0; i < 37; ++i) ASSERT_EQ(b[i], expected[i]) << "scale " << scale << " lane " << i;
  }
}

TEST(MultiplyScaled16, ChecksPointersBeforeLength) {
  int16_t a[2] = {1, 2}, b[2] = {3, 4};
  EXPECT_EQ(multiplyScaled16(a, b, 0, 16), ImagingBadSize);
  EXPECT_EQ(multiplyScaled16(nullptr, b, 0, 16), ImagingNullPointer);
  EXPECT_EQ(multiplyScaled16(a, nullptr, 2, 16), ImagingNullPointer);
  // The refused calls left the output array as it was.
  EXPECT_EQ(b[0], 3);
}

}  // namespace
