// The look of the sea on the real globe (Blue Marble map, atmosphere tables of the build), seen
// straight down on the Gulf of Guinea, whose coast the zero meridian crosses: the sea has no
// column step at 0 degrees longitude, and the three water reflection levels look as they should
// (Off: no sun glint; Middle: a glint; High: a stronger, wider glint), each a smooth sheen over
// the sea rather than white blotches along the map's shading of the sea floor. The views are
// written as PNGs under the test output folder, at the editor view's size and an export frame's.
// Low over the open Atlantic, looking at the horizon, the sea mirrors the sky: no row of it is
// brighter than the sky at the horizon, and without the mirror image it looks the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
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

double brightness(const std::vector<uint8_t>& bgr, int width, int x, int y) {
  const uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
  return (p[0] + p[1] + p[2]) / 3.0;
}

double meanBrightness(const std::vector<uint8_t>& bgr, int width, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) sum += brightness(bgr, width, x, y);
  return n ? sum / n : 0;
}

// The mean brightness step between neighbouring pixels of a rectangle: a smooth sheen has small
// steps, blotches with hard edges large ones.
double roughness(const std::vector<uint8_t>& bgr, int width, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0 + 1; x < x1; ++x, ++n) sum += std::fabs(brightness(bgr, width, x, y) - brightness(bgr, width, x - 1, y));
  return n ? sum / n : 0;
}

struct SeaFixture : ::testing::TestWithParam<std::pair<int, int>> {
  void SetUp() override {
    sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
    if (!platform::fileExists(sceneDataPath + "inscatter.raw")) GTEST_SKIP() << "sky data not generated";
    globe_test::useMapPackages(globe_test::defaultMapsFolder());
    globe_test::makeScene(scene, GetParam().first, GetParam().second);
    if (!scene.viewClass) GTEST_SKIP() << "no OpenGL context";
    std::memset(&projectSettings.mapLayers[0], 0, sizeof(MapLayerConfig));
    std::memcpy(projectSettings.mapLayers[0].name, u"BlueMarble", 22);
    std::memcpy(projectSettings.mapLayers[0].format, u"JPG", 8);
    projectSettings.mapLayers[0].tmsSource = 1;
    projectSettings.mountainsOn = 0;
    projectSettings.flatMapMode = 0;
    setSkyCalendarTime(2026, 3, 20, 12, 0, 0);
    // The sun west of the view: its glint lies on the sea left of the middle.
    setSunPosition(5.0 * kDeg, -10.0 * kDeg);
  }
  void TearDown() override {
    if (scene.viewClass) detachMapLayers();
    globe_test::forgetMapPackages();
  }
  // The view with the water reflection level `level` (0 Off, 1 Middle, 2 High).
  std::vector<uint8_t> shot(int level) {
    projectSettings.waterReflections = static_cast<int16_t>(level);
    rebuildMapLayers();
    // Straight down south of Ghana: the middle column is the zero meridian, the coast crosses
    // the upper third of the view, the sea fills the rest.
    globe_test::lookAt(scene.earth, 2.0, 0.0, 4.0e6, 0, -90);
    scene.earth->sceneTime = 10.0;
    std::vector<uint8_t> frame = globe_test::render(scene, true);
    scene.earth->sceneTime = 10.0;
    globe_test::render(scene, false, 0, 0, &frame);
    char name[64];
    std::snprintf(name, sizeof name, "sea_level%d_%dx%d.png", level, scene.width, scene.height);
    globe_test::writeBgrPng(name, frame, scene.width, scene.height);
    return frame;
  }
  RenderedScene scene;
};

TEST_P(SeaFixture, TheSeaHasNoStepAtTheZeroMeridianAndEachReflectionLevelLooksItsOwn) {
  const int w = scene.width, h = scene.height;
  std::vector<uint8_t> off = shot(0), middle = shot(1), high = shot(2);

  // Column means over the rows of sea below the coast, for each level: the step across the middle
  // column (the zero meridian) against the steps between the other neighbouring columns.
  for (const std::vector<uint8_t>* frame : {&off, &middle, &high}) {
    std::vector<double> column(w);
    for (int x = 0; x < w; ++x) column[x] = meanBrightness(*frame, w, x, 2 * h / 5, x + 1, 2 * h / 3);
    std::vector<double> steps;
    for (int x = w / 8; x < 7 * w / 8; ++x)
      if (std::abs(x - w / 2) > 3) steps.push_back(std::fabs(column[x] - column[x - 1]));
    std::sort(steps.begin(), steps.end());
    const double usual = steps[steps.size() * 9 / 10];
    double seam = 0;
    for (int x = w / 2 - 2; x <= w / 2 + 2; ++x) seam = std::max(seam, std::fabs(column[x] - column[x - 1]));
    std::printf("%dx%d level %d: step at 0 degrees %.2f, usual step %.2f\n", w, h,
                frame == &off ? 0 : frame == &middle ? 1 : 2, seam, usual);
    EXPECT_LE(seam, 2.0 * usual + 0.75) << "a column step in the sea at 0 degrees longitude";
  }

  // The glint lies west of the middle, below the sun: Off shows none, Middle one, High more.
  const int gx0 = w / 4, gx1 = w / 2, gy0 = 3 * h / 8, gy1 = 5 * h / 8;
  const double gOff = meanBrightness(off, w, gx0, gy0, gx1, gy1);
  const double gMiddle = meanBrightness(middle, w, gx0, gy0, gx1, gy1);
  const double gHigh = meanBrightness(high, w, gx0, gy0, gx1, gy1);
  std::printf("glint: off %.1f, middle %.1f, high %.1f\n", gOff, gMiddle, gHigh);
  EXPECT_GT(gMiddle, gOff + 8.0) << "Middle shows a sun glint";
  EXPECT_GT(gHigh, gMiddle + 5.0) << "High shows a stronger one";
  // A sheen, not a white-out: the High sea keeps its blue beside the glint's centre, and the
  // glint is smooth, without the hard-edged blotches of the sea floor's shading.
  const double rough = roughness(high, w, w / 16, h / 2, 5 * w / 8, 15 * h / 16);
  const double roughOff = roughness(off, w, w / 16, h / 2, 5 * w / 8, 15 * h / 16);
  std::printf("roughness: off %.2f, high %.2f\n", roughOff, rough);
  EXPECT_LT(rough, 1.6 * roughOff + 0.15) << "the glint lies in blotches";
  const uint8_t* edge = &high[(static_cast<size_t>(15 * h / 16) * w + 5 * w / 8) * 3];
  std::printf("High sea away from the glint: blue %d, red %d\n", edge[0], edge[2]);
  EXPECT_GT(edge[0], edge[2] + 20) << "the sea away from the glint stays blue";
}

// Blocks of 16 x 16 pixels of the rectangle whose mean brightness differs by more than
// `tolerance` between two views, and the number of blocks: the sea's light, not its waves, which
// the mirror image smooths a little.
std::pair<int, int> differingBlocks(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width,
                                    int x0, int y0, int x1, int y1, double tolerance) {
  int n = 0, blocks = 0;
  for (int y = y0; y + 16 <= y1; y += 16)
    for (int x = x0; x + 16 <= x1; x += 16, ++blocks)
      n += std::fabs(meanBrightness(a, width, x, y, x + 16, y + 16) - meanBrightness(b, width, x, y, x + 16, y + 16)) >
           tolerance;
  return {n, blocks};
}

// The brightest row of the sea against the sky's last row above the horizon (mean brightness
// over the middle half of the view): the sky brightens slowly towards the horizon, which is the
// first row where the brightness changes by more than 8 within three rows. False when there is
// no such row.
bool seaAgainstSky(const std::vector<uint8_t>& bgr, int width, int height, double& sky, double& sea, int& horizon) {
  std::vector<double> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = meanBrightness(bgr, width, width / 4, y, 3 * width / 4, y + 1);
  horizon = -1;
  for (int y = height / 8; y + 3 < 7 * height / 8 && horizon < 0; ++y)
    if (std::fabs(rows[y + 3] - rows[y]) > 8.0) horizon = y;
  if (horizon < 0) return false;
  sky = rows[horizon];
  sea = *std::max_element(rows.begin() + horizon + 4, rows.end());
  return true;
}

TEST_P(SeaFixture, TheSeaAtTheHorizonMirrorsTheSkyWithoutAWhiteBandWithOrWithoutTheMirrorImage) {
  const int w = scene.width, h = scene.height;
  projectSettings.waterWavesOn = 1;
  projectSettings.waveHeight = 1000;
  projectSettings.waterReflections = 1;
  auto view = [&](int mirroring) {
    projectSettings.waterMirroringOn = static_cast<int16_t>(mirroring);
    rebuildMapLayers();
    applyWaterSettings();
    // A hundred and fifty metres above the open Atlantic (40 N, 30 W), looking north just below
    // the horizon: sky in the upper part of the view, sea below it.
    globe_test::lookAt(scene.earth, 40.0, -30.0, 3000.0, 0, -3);
    scene.earth->sceneTime = 10.0;
    std::vector<uint8_t> frame = globe_test::render(scene, true);
    scene.earth->sceneTime = 10.0;
    globe_test::render(scene, false, 0, 0, &frame);
    char name[64];
    std::snprintf(name, sizeof name, "sea_horizon_mirror%d_%dx%d.png", mirroring, w, h);
    globe_test::writeBgrPng(name, frame, w, h);
    return frame;
  };
  const std::vector<uint8_t> mirrored = view(1), plain = view(0);

  // The sky is palest just above the horizon; a band of sea lit by the mean sky light instead of
  // mirroring it is a cream white, brighter than the sky above it and the sea below.
  for (const std::vector<uint8_t>* frame : {&mirrored, &plain}) {
    double sky = 0, sea = 0;
    int horizon = 0;
    ASSERT_TRUE(seaAgainstSky(*frame, w, h, sky, sea, horizon)) << "no horizon in the view";
    std::printf("%dx%d mirror %s: horizon at row %d, sky there %.1f, brightest sea row %.1f\n", w, h,
                frame == &mirrored ? "on" : "off", horizon, sky, sea);
    EXPECT_LE(sea, sky + 3.0) << "sea brighter than the sky at the horizon, mirror " << (frame == &mirrored ? "on" : "off");
  }

  // Open sea mirrors nothing but the sky: without the mirror image it looks the same.
  const int seaTop = 3 * h / 5;
  const std::pair<int, int> changed = differingBlocks(mirrored, plain, w, 0, seaTop, w, h, 10.0);
  std::printf("sea below the horizon: mean %.1f with the mirror image, %.1f without; %d of %d blocks differ\n",
              meanBrightness(mirrored, w, 0, seaTop, w, h), meanBrightness(plain, w, 0, seaTop, w, h), changed.first,
              changed.second);
  EXPECT_LT(changed.first, changed.second / 50) << "the sea without the mirror image is not the sea mirroring the sky";
}

INSTANTIATE_TEST_SUITE_P(EditorAndExport, SeaFixture,
                         ::testing::Values(std::make_pair(654, 367), std::make_pair(1920, 1080)));

}  // namespace
