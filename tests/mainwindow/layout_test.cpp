// Layout metrics of the main window and the places of the bar controls.

#include <gtest/gtest.h>

#include "mainwindow/mainwindow.h"
#include "model/project_reset.h"

namespace {

struct LayoutCase {
  int32_t width, height, outputWidth, outputHeight, aspect;
  int32_t viewX, viewWidth, viewHeight, belowViewY, objectStrip;
};

class LayoutMetricsTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutMetricsTest, ViewRectangleKeepsTheOutputAspect) {
  const LayoutCase& c = GetParam();
  projectSettings.frameWidth = c.outputWidth;
  projectSettings.frameHeight = c.outputHeight;
  projectSettings.pixelAspectKind = c.aspect;
  computeLayout(c.width, c.height);
  EXPECT_EQ(viewX, c.viewX);
  EXPECT_EQ(viewY, 42);
  EXPECT_EQ(viewWidth, c.viewWidth);
  EXPECT_EQ(viewHeight, c.viewHeight);
  EXPECT_EQ(belowViewY, c.belowViewY);
  EXPECT_EQ(belowViewHeight, c.height - c.viewHeight - 98);
  EXPECT_EQ(objectStripWidth, c.objectStrip);
  EXPECT_EQ(panelX, c.width - 350);
  EXPECT_EQ(bottomBarY, c.height - 38);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LayoutMetricsTest,
    ::testing::Values(
        // 1024 x 720 with the default 1920 x 1080 square-pixel output.
        LayoutCase{1024, 720, 1920, 1080, 0, 10, 654, 367, 421, 666},
        // The height clamp: 871 > 760.
        LayoutCase{1920, 1080, 1920, 1080, 0, 109, 1351, 760, 814, 1908},
        // PAL 4:3: the first pass gives 490 > 400.
        LayoutCase{1024, 720, 720, 576, 1, 70, 533, 400, 454, 666},
        // An unknown pixel aspect lays out with factor 1.
        LayoutCase{1024, 720, 1920, 1080, 9, 10, 654, 367, 421, 666},
        // The object strip's boundary: view height 418 and 417.
        LayoutCase{1114, 738, 1920, 1080, 0, 10, 744, 418, 472, 1102},
        LayoutCase{1113, 738, 1920, 1080, 0, 10, 743, 417, 471, 755}));

TEST(LayoutMetrics, BrokenOutputSizeDoesNotDivideByZero) {
  projectSettings.frameWidth = 0;
  projectSettings.frameHeight = 0;
  projectSettings.pixelAspectKind = 0;
  computeLayout(1024, 720);
  EXPECT_EQ(viewWidth, 654);
  EXPECT_EQ(viewHeight, 367);
}

TEST(LayoutMetrics, LogoIsCentredInTheFreeStretchOfTheBottomBar) {
  computeLayout(1024, 720);
  EXPECT_EQ(logoX(), 444);
  EXPECT_EQ(logoY(), 681);
  computeLayout(1920, 1080);
  EXPECT_EQ(logoX(), 892);
  EXPECT_EQ(logoY(), 1041);
}

}  // namespace
