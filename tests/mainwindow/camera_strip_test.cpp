// The camera strip's scroll and hit test at the 1024-wide layout (strip 1004 pixels wide).
#include <gtest/gtest.h>

#include "mainwindow/camera_strip.h"

namespace {

TEST(CameraStripScroll, KeepsTheCurrentCellInView) {
  struct Case {
    int32_t position, current, count;
    bool staticCamera;
    int32_t expected;
  };
  const Case cases[] = {
      {0, 7, 10, false, 324},    // right of the view: its right end at the strip's right edge
      {324, 7, 10, false, 324},  // visible: unchanged
      {900, 2, 10, false, 332},  // left of the view: its left end at the left edge
      {0, 3, 10, false, 0},      // visible from the start
      {0, -1, 10, false, 822},   // no current point counts as the cell after the last
      {500, 7, 10, true, 0},     // Static camera: always 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(cameraStripScrollFor(c.position, c.current, c.count, 1004, c.staticCamera), c.expected)
        << c.position << " " << c.current;
}

TEST(CameraStripHit, FindsTheCellUnderTheClick) {
  struct Case {
    int32_t x, position, count;
    bool staticCamera;
    int32_t expected;
  };
  const Case cases[] = {
      {853, 324, 10, false, 7}, {852, 324, 10, false, 6}, {14, 0, 10, false, -1},
      {15, 0, 10, false, 0},    {180, 0, 10, false, 0},   {181, 0, 10, false, 1},
      {853, 324, 10, true, 0},  {2000, 0, 3, false, -1},  {20, 0, 0, false, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cameraStripHitAt(c.x, c.position, c.count, 0, c.staticCamera), c.expected)
        << c.x << " " << c.position;
}

}  // namespace
