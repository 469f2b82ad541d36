// Picking the route line in a rendered 3D view: a click 3 pixels beside the line finds the
// nearest time unit, 6 pixels beside it finds nothing, and of equal samples the first wins.
#include <gtest/gtest.h>

#include "routes/view_picking.h"
#include "tests/globe/globe_test_support.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;

struct RouteLinePick : ::testing::Test {
  void SetUp() override {
    globe_test::makeScene(s, kWidth, kHeight);
    if (!s.earth || !s.viewClass) GTEST_SKIP() << "no OpenGL context";
    globe_test::lookAt(s.earth, 20, 10, 3000000, 0, -90);
    globe_test::render(s, true);
    // A line along the parallel 20 N from 5 E to 15 E, one sample every 0.005 degrees.
    for (int i = 0; i <= 2000; ++i) samples.push_back({5.0 + i * 0.005, 20.0, 0.0});
  }
  globe_test::RenderedScene s;
  std::vector<RouteSample> samples;
};

TEST_F(RouteLinePick, ClickWithinFivePixelsPicksTheLineAndSixPixelsDoNot) {
  int sx = 0, sy = 0;
  ASSERT_TRUE(s.earth->getInteraction()->geoToWindow(20.0, 10.0, 0.0, sx, sy));
  ASSERT_NEAR(sx, kWidth / 2, 3);
  struct Case {
    int dx, dy;
    bool picks;
  };
  const Case cases[] = {{0, 0, true},  {0, 3, true},   {0, -3, true},  {0, 6, false},
                        {0, -6, false}, {40, 3, true}, {-40, -6, false}};
  for (const Case& c : cases) {
    const int32_t unit = nearestSampleOnScreen(s.earth, samples, sx + c.dx, sy + c.dy, 5);
    if (!c.picks) {
      EXPECT_EQ(unit, -1) << c.dx << " " << c.dy;
      continue;
    }
    ASSERT_GE(unit, 0) << c.dx << " " << c.dy;
    // The picked sample lies under the click's column.
    int px = 0, py = 0;
    s.earth->getInteraction()->geoToWindow(samples[unit].latitude, samples[unit].longitude, 0, px, py);
    EXPECT_NEAR(px, sx + c.dx, 2) << c.dx << " " << c.dy;
  }
}

TEST_F(RouteLinePick, EqualSamplesGiveTheEarliestUnitAndNoSamplesGiveNone) {
  int sx = 0, sy = 0;
  ASSERT_TRUE(s.earth->getInteraction()->geoToWindow(20.0, 10.0, 0.0, sx, sy));
  const std::vector<RouteSample> repeated = {{0.0, 0.0, 0.0}, {10.0, 20.0, 0.0}, {10.0, 20.0, 0.0}};
  EXPECT_EQ(nearestSampleOnScreen(s.earth, repeated, sx, sy, 5), 1);
  EXPECT_EQ(nearestSampleOnScreen(s.earth, {}, sx, sy, 5), -1);
  EXPECT_EQ(nearestSampleOnScreen(nullptr, samples, sx, sy, 5), -1);
}

}  // namespace
