// The sea of a new project's view in the whole program under Xvfb: the default project, seen
// from space, opened with the waves on (its default) and off. In the 3D view the open Atlantic
// west of Europe is a smooth sheen: no pixel stands out of the 13 x 13 pixels around it by a
// whole level, as the blobs of a lattice over the sea did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/model.h"
#include "tests/app/program_driver.h"
#include "tests/app/program_project_file.h"

using namespace program_test;

namespace {

// The 3D view of the default 1024 x 720 window.
constexpr int viewLeft = 10, viewTop = 42, viewW = 654, viewH = 367;

int channel(uint32_t pixel, int shift) { return int(pixel >> shift & 255); }

// Pixels of the rectangle (x0, y0, w, h of a `width`-wide picture) that differ from the mean of
// the 13 x 13 pixels around them by more than `tolerance` levels in a channel.
int pixelsOffTheirSurroundings(const std::vector<uint32_t>& pixels, int width, int x0, int y0, int w, int h,
                               double tolerance) {
  const int r = 6;
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      for (int shift : {0, 8, 16}) {
        double sum = 0;
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx) sum += channel(pixels[size_t(y + dy) * width + x + dx], shift);
        if (std::fabs(channel(pixels[size_t(y) * width + x], shift) - sum / ((2 * r + 1) * (2 * r + 1))) > tolerance) {
          ++n;
          break;
        }
      }
  return n;
}

// True when every pixel of the rectangle looks like the lit sea (blue above red and green,
// neither black nor bright): the rectangle holds no land, limb or night.
bool allSea(const std::vector<uint32_t>& pixels, int width, int x0, int y0, int w, int h) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const uint32_t p = pixels[size_t(y) * width + x];
      const int r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
      if (b <= std::max(r, g) || b > 200 || b < 40) return false;
    }
  return true;
}

struct SeaCase {
  const char* name;
  uint8_t wavesOn;
};
void PrintTo(const SeaCase& c, std::ostream* os) { *os << c.name; }

class SeaFromSpaceProgram : public ::testing::TestWithParam<SeaCase> {};

TEST_P(SeaFromSpaceProgram, TheOpenSeaOfTheNewProjectViewIsASmoothSheen) {
  const SeaCase& c = GetParam();
  Program program(std::string("sea_from_space_") + c.name);
  resetProjectDefaults();
  projectSettings.waterWavesOn = c.wavesOn;
  const unsigned long window = startOnProjectInMemory(program, program.dataFolder() + "/sea.prj", "sea");
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(program.waitForCompleteFrame(program.viewFrames().drawn, 120000))
      << "no frame of the view with all its tiles";
  ASSERT_TRUE(waitForStill(window, viewLeft, viewTop, viewW, viewH, 120000, 1500));
  const std::string shot = screenshot(window, std::string("sea_from_space_") + c.name + ".png");
  int width = 0, height = 0;
  const std::vector<uint32_t> pixels = picturePixels(shot, width, height);
  ASSERT_GE(width, viewLeft + viewW);
  ASSERT_GE(height, viewTop + viewH);

  // The open Atlantic between Greenland, Ireland and Iberia, left of the view's middle.
  const int x0 = 205, y0 = 185, w = 70, h = 50;
  ASSERT_TRUE(allSea(pixels, width, x0, y0, w, h)) << "the measured rectangle is not all lit sea: " << shot;
  const int off = pixelsOffTheirSurroundings(pixels, width, x0, y0, w, h, 0.75);
  std::printf("waves %s: %d of %d sea pixels stand out of their surroundings by more than 0.75 levels\n",
              c.wavesOn ? "on" : "off", off, w * h);
  EXPECT_LT(off, w * h / 200) << "a lattice lies over the sea: " << shot;
  program.kill(15);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

INSTANTIATE_TEST_SUITE_P(Waves, SeaFromSpaceProgram,
                         ::testing::Values(SeaCase{"waves_on", 1}, SeaCase{"waves_off", 0}),
                         [](const ::testing::TestParamInfo<SeaCase>& info) { return std::string(info.param.name); });

}  // namespace
