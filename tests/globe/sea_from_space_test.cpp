// The sea seen from space on the real globe (Blue Marble map, atmosphere tables of the build):
// the open sea is a smooth sheen, with no lattice of the terrain mesh's cells over it. Each pixel
// of an open-sea rectangle is compared with the mean of the 13 x 13 pixels around it: a smooth
// sheen, even one banded by the 8-bit steps of a gradient, stays within half a level of it, while
// the lattice's blobs, one level deep and about 9 pixels apart, stand out by a whole level.
// The views are written as PNGs under the test output folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "globe/frame_render.h"
#include "globe/map_layers.h"
#include "globe/sky/sky_settings.h"
#include "globe/visual_settings.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "tests/globe/globe_test_support.h"

namespace {

using globe_test::RenderedScene;
constexpr double kDeg = 3.14159265358979323846 / 180.0;
// About the size of the main window's 3D view, where the lattice was seen.
constexpr int kWidth = 1000, kHeight = 700;
// The range of a new project's view: the whole Earth in the window.
constexpr double kRange = 21577000.0;

struct SeaView {
  const char* name;
  double lat, lon;      // the point in the middle of the view
  int x0, y0, x1, y1;   // a rectangle of open sea (pixels, rows from the top)
};
void PrintTo(const SeaView& v, std::ostream* os) { *os << v.name; }

// Pixels of the rectangle that differ from the mean of the 13 x 13 pixels around them by more
// than `tolerance` levels in any channel.
int pixelsOffTheirSurroundings(const std::vector<uint8_t>& bgr, int width, const SeaView& v, double tolerance) {
  const int r = 6;
  int n = 0;
  for (int y = v.y0; y < v.y1; ++y)
    for (int x = v.x0; x < v.x1; ++x)
      for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx) sum += bgr[(static_cast<size_t>(y + dy) * width + x + dx) * 3 + c];
        const double mean = sum / ((2 * r + 1) * (2 * r + 1));
        if (std::fabs(bgr[(static_cast<size_t>(y) * width + x) * 3 + c] - mean) > tolerance) {
          ++n;
          break;
        }
      }
  return n;
}

// True when every pixel of the rectangle is blue-dominated and dim, as the lit sea is: the
// rectangle holds no land, cloud or night.
bool allSea(const std::vector<uint8_t>& bgr, int width, const SeaView& v) {
  for (int y = v.y0; y < v.y1; ++y)
    for (int x = v.x0; x < v.x1; ++x) {
      const uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
      if (p[0] <= std::max(p[1], p[2]) || p[0] > 200 || p[0] < 40) return false;
    }
  return true;
}

struct SeaFromSpace : ::testing::TestWithParam<SeaView> {
  void SetUp() override {
    sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
    if (!platform::fileExists(sceneDataPath + "inscatter.raw")) GTEST_SKIP() << "sky data not generated";
    globe_test::useMapPackages(globe_test::defaultMapsFolder());
    globe_test::makeScene(scene, kWidth, kHeight);
    if (!scene.viewClass) GTEST_SKIP() << "no OpenGL context";
    std::memset(&projectSettings.mapLayers[0], 0, sizeof(MapLayerConfig));
    std::memcpy(projectSettings.mapLayers[0].name, u"BlueMarble", 22);
    std::memcpy(projectSettings.mapLayers[0].format, u"JPG", 8);
    projectSettings.mapLayers[0].tmsSource = 1;
    projectSettings.mountainsOn = 1;
    projectSettings.flatMapMode = 0;
    rebuildMapLayers();
    setSkyCalendarTime(2026, 3, 20, 12, 0, 0);
    // The sun over the Atlantic: both views look at the lit sea.
    setSunPosition(20.0 * kDeg, -20.0 * kDeg);
  }
  void TearDown() override {
    if (scene.viewClass) detachMapLayers();
    globe_test::forgetMapPackages();
  }
  RenderedScene scene;
};

TEST_P(SeaFromSpace, TheOpenSeaIsASmoothSheenWithoutALatticeOfTheMeshCells) {
  const SeaView& v = GetParam();
  globe_test::lookAt(scene.earth, v.lat, v.lon, kRange, 0, -90);
  scene.earth->sceneTime = 10.0;
  std::vector<uint8_t> frame = globe_test::render(scene, true);
  // Once more with every tile there, at the same time.
  scene.earth->sceneTime = 10.0;
  globe_test::render(scene, false, 0, 0, &frame);
  globe_test::writeBgrPng(std::string("sea_from_space_") + v.name + ".png", frame, kWidth, kHeight);
  ASSERT_TRUE(allSea(frame, kWidth, v)) << "the measured rectangle is not all lit sea";

  const int pixels = (v.x1 - v.x0) * (v.y1 - v.y0);
  const int off = pixelsOffTheirSurroundings(frame, kWidth, v, 0.75);
  std::printf("%s: %d of %d sea pixels stand out of their surroundings by more than 0.75 levels\n", v.name, off,
              pixels);
  EXPECT_LT(off, pixels / 200) << "a lattice lies over the sea";
}

INSTANTIATE_TEST_SUITE_P(
    Views, SeaFromSpace,
    ::testing::Values(
        // A new project's view: the Atlantic west of Ireland, seen at a slant.
        SeaView{"new_project_view", 50.0, 10.0, 240, 280, 370, 380},
        // Straight down on the open Atlantic, where the mesh's cells lie square on the screen.
        SeaView{"mid_atlantic", 35.0, -40.0, 400, 275, 600, 415}),
    [](const ::testing::TestParamInfo<SeaView>& info) { return std::string(info.param.name); });

}  // namespace
