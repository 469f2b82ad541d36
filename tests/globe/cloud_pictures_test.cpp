// The generated cloud pictures of the three weathers, as the cloud shells drape them over the
// globe (longitude -180 ... 180 across, latitude 90 ... -90 down): the top and the bottom row are
// each one point, a pole, so each must be nearly one value (else the clouds pinch into a star
// there); the first and the last column meet at the date line, so they may differ no more than
// any two neighbouring columns do.
#include <gtest/gtest.h>

#include <osg/Image>
#include <osgDB/ReadFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/folders.h"

namespace {

int grey(const osg::Image& im, int x, int y) {
  const unsigned char* p = im.data(x, y);
  return im.getPixelFormat() == GL_LUMINANCE ? p[0] : (p[0] + p[1] + p[2]) / 3;
}

// The mean absolute difference between columns a and b.
double columnDifference(const osg::Image& im, int a, int b) {
  long sum = 0;
  for (int y = 0; y < im.t(); ++y) sum += std::abs(grey(im, a, y) - grey(im, b, y));
  return static_cast<double>(sum) / im.t();
}

class CloudPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(CloudPicture, IsSeamlessOnTheSphere) {
  const std::string path = std::string(TLV_BINARY_DIR) + "/data/clouds/" + GetParam();
  if (!platform::fileExists(path)) GTEST_SKIP() << "cloud pictures not generated";
  osg::ref_ptr<osg::Image> im = osgDB::readRefImageFile(path);
  ASSERT_TRUE(im.valid()) << path;
  ASSERT_EQ(im->s(), 2048);
  ASSERT_EQ(im->t(), 1024);

  // Some cover and some clear sky: a picture of one value would pass the rest trivially.
  int lowest = 255, highest = 0;
  for (int y = 0; y < im->t(); y += 7)
    for (int x = 0; x < im->s(); x += 7) {
      lowest = std::min(lowest, grey(*im, x, y));
      highest = std::max(highest, grey(*im, x, y));
    }
  EXPECT_LT(lowest, 40);
  EXPECT_GT(highest, 200);

  // Each pole row: one point, one value (a few levels of the picture's compression aside).
  for (int row : {0, im->t() - 1}) {
    int lo = 255, hi = 0;
    for (int x = 0; x < im->s(); ++x) {
      lo = std::min(lo, grey(*im, x, row));
      hi = std::max(hi, grey(*im, x, row));
    }
    EXPECT_LE(hi - lo, 12) << GetParam() << ": row " << row << " spans " << lo << " ... " << hi;
  }

  // The date line: the last column against the first, beside the steps between neighbours.
  double neighbours = 0;
  for (int x = 1; x < im->s(); ++x) neighbours = std::max(neighbours, columnDifference(*im, x - 1, x));
  const double seam = columnDifference(*im, im->s() - 1, 0);
  std::printf("%s: seam %.2f, largest neighbour step %.2f\n", GetParam(), seam, neighbours);
  EXPECT_LE(seam, neighbours) << GetParam() << ": a seam at the date line";
}

INSTANTIATE_TEST_SUITE_P(Weathers, CloudPicture,
                         ::testing::Values("clouds_fair.jpg", "clouds_normal.jpg", "clouds_storm.jpg"));

}  // namespace
