// Super-sampling reduction: whole and fractional boxes, and the edge of the region.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "imaging/resize.h"

namespace {

using namespace imaging;

// Runs resizeImageC1, C3 and C4 in SuperSample mode and checks the status before the pixels. Small
// cases compare against exact bytes worked out by hand, while the large three-channel and
// four-channel ones compare against boxAverage, a slow reference that weighs source pixels by
// overlap, and allow a difference of 1. The scale factors are destination over source, so their
// inverse is the box size that boxAverage takes.
TEST(SuperSample, HalvingAveragesTwoByTwoBoxesWithHalvesRoundingUp) {
  // Box of 1,2,2,2 -> trunc(7/4 + 0.5) = 2; box of 1,1,2,2 -> 2; box of 0,0,0,1 -> 0.
  const uint8_t src[2 * 6] = {1, 2, 1, 1, 0, 0,
                              2, 2, 2, 2, 0, 1};
  uint8_t dst[3] = {9, 9, 9};
  ASSERT_EQ(resizeImageC1(src, {6, 2}, 6, {0, 0, 6, 2}, dst, 3, {3, 1}, 0.5, 0.5, SuperSample), ImagingOk);
  EXPECT_EQ(dst[0], 2);
  EXPECT_EQ(dst[1], 2);
  EXPECT_EQ(dst[2], 0);
}

TEST(SuperSample, OneAxisWholeTheOtherHalved) {
  const uint8_t src[4] = {10, 20, 30, 41};
  uint8_t across[2], down[2];
  ASSERT_EQ(resizeImageC1(src, {4, 1}, 4, {0, 0, 4, 1}, across, 2, {2, 1}, 0.5, 1.0, SuperSample), ImagingOk);
  EXPECT_EQ(across[0], 15);
  EXPECT_EQ(across[1], 36);  // 35.5 rounds up
  // The same four bytes are now read as a column: the row step is 1, so the vertical pass must
  // give the results of the horizontal one.
  ASSERT_EQ(resizeImageC1(src, {1, 4}, 1, {0, 0, 1, 4}, down, 1, {1, 2}, 1.0, 0.5, SuperSample), ImagingOk);
  EXPECT_EQ(down[0], 15);
  EXPECT_EQ(down[1], 36);
}

// The area-weighted average of the source under destination pixel (i, k), in double precision.
double boxAverage(const std::vector<uint8_t>& src, int w, int h, int channels, int c, double xr, double yr, int i, int k) {
  double sum = 0;
  for (int y = 0; y < h; ++y) {
    const double wy = std::max(0.0, std::min(y + 1.0, (k + 1) * yr) - std::max<double>(y, k * yr));
    if (wy <= 0) continue;
    for (int x = 0; x < w; ++x) {
      // Overlap of column x with the box, clamped at 0 when they are apart. With xr = 4.1875 and i
      // = 1 the box runs from 4.1875 to 8.375: column 4 weighs 0.8125, columns 5 to 7 weigh 1 and
      // column 8 weighs 0.375, together 4.1875.
      const double wx = std::max(0.0, std::min(x + 1.0, (i + 1) * xr) - std::max<double>(x, i * xr));
      if (wx > 0) sum += wx * wy * src[(static_cast<size_t>(y) * w + x) * channels + c];
    }
  }
  // Divides by the full box area, not by the weights summed, so a box reaching past the image
  // would count the outside as 0.
  return sum / (xr * yr);
}

TEST(SuperSample, FractionalPreviewReductionMatchesTheAreaAverage) {
  const int w = 469, h = 352;
  std::vector<uint8_t> src(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        src[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint8_t>((x * 3 + y * 5 + c * 40 + ((x / 7 + y / 5) % 2) * 60) & 255);
  std::vector<uint8_t> dst(112 * 84 * 3, 0);
  ASSERT_EQ(resizeImageC3(src.data(), {w, h}, w * 3, {0, 0, w, h}, dst.data(), 112 * 3, {112, 84}, 112.0 / 469, 84.0 / 352, SuperSample),
            ImagingOk);
  const double xr = 469.0 / 112, yr = 352.0 / 84;
  for (int k = 0; k < 84; k += 7)
    for (int i = 0; i < 112; i += 5)
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(dst[(static_cast<size_t>(k) * 112 + i) * 3 + c], boxAverage(src, w, h, 3, c, xr, yr, i, k), 1.0)
            << i << "," << k << " c" << c;
}

TEST(SuperSample, BoxPartlyPastAOnePixelRegionCountsOnlyTheRegion) {
  // Column 2 (value 200) alone at factor 0.5: its box reaches one column past the region, which
  // contributes 0, so the result is 200 * 0.5.
  const uint8_t src[5] = {50, 60, 200, 70, 80};
  uint8_t dst[1] = {0};
  // Averaging in column 3 as well would give (200 + 70) / 2 = 135, so 100 shows that the neighbour
  // outside the region is not read into the result.
  ASSERT_EQ(resizeImageC1(src, {5, 1}, 5, {2, 0, 1, 1}, dst, 1, {1, 1}, 0.5, 1.0, SuperSample), ImagingOk);
  EXPECT_EQ(dst[0], 100);
  // At 0.4 the box is 2.5 columns wide and the region fills just 0.4 of it; this is refused with a
  // status.
  EXPECT_EQ(resizeImageC1(src, {5, 1}, 5, {2, 0, 1, 1}, dst, 1, {1, 1}, 0.4, 1.0, SuperSample), ImagingRegionTooSmall);
}

TEST(SuperSample, FourChannelThirdsStayWithinOneOfTheAverage) {
  const int w = 30, h = 9;
  std::vector<uint8_t> src(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>((i * 37) % 251);
  std::vector<uint8_t> dst(10 * 3 * 4);
  ASSERT_EQ(resizeImageC4(src.data(), {w, h}, w * 4, {0, 0, w, h}, dst.data(), 40, {10, 3}, 1.0 / 3, 1.0 / 3, SuperSample), ImagingOk);
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 10; ++i)
      for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(dst[(static_cast<size_t>(k) * 10 + i) * 4 + c], boxAverage(src, w, h, 4, c, 3.0, 3.0, i, k), 1.0);
}

}  // namespace
