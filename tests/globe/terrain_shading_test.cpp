// The terrain's shading under a real OpenGL context: the day side lit through the air, the
// night side dark, the hazy limb, and the atmosphere strength switching the aerial
// perspective. The views are written as PNGs under the test output folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "globe/geo/shader_composer.h"
#include "globe/geo/terrain_engine.h"
#include "globe/map_layers.h"
#include "globe/scene_settings.h"
#include "globe/sky/sky_settings.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "tests/globe/globe_test_support.h"

namespace {

using globe_test::RenderedScene;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

double meanLevel(const std::vector<uint8_t>& bgr, int width, int x0, int y0, int x1, int y1) {
  long sum = 0, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
      sum += p[0] + p[1] + p[2];
    }
  return n ? sum / (3.0 * n) : 0;
}

struct TerrainShadingFixture : ::testing::Test {
  void SetUp() override {
    sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
    if (!platform::fileExists(sceneDataPath + "inscatter.raw")) GTEST_SKIP() << "sky data not generated";
    maps = std::string(TLV_BINARY_DIR) + "/data/maps/";
    globe_hooks::mapPackageFolder = [](const std::string& name) -> std::string {
      return platform::fileExists(maps + name + "/" + name + ".mbtiles") ? maps : "";
    };
    globe_test::makeScene(scene, 480, 270);
    if (!scene.viewClass) GTEST_SKIP() << "no OpenGL context";
    std::memset(&projectSettings.mapLayers[0], 0, sizeof(MapLayerConfig));
    std::memcpy(projectSettings.mapLayers[0].name, u"BlueMarble", 22);
    std::memcpy(projectSettings.mapLayers[0].format, u"JPG", 8);
    projectSettings.mapLayers[0].tmsSource = 1;
    projectSettings.mountainsOn = 0;
    rebuildMapLayers();
    setSkyCalendarTime(2026, 6, 21, 12, 0, 0);
  }
  void TearDown() override {
    if (scene.viewClass) detachMapLayers();
    globe_hooks::mapPackageFolder = [](const std::string&) { return std::string(); };
  }
  std::vector<uint8_t> shot(const char* name) {
    std::vector<uint8_t> frame = globe_test::render(scene, true);
    globe_test::writeBgrPng(std::string("terrain_") + name + ".png", frame, scene.width, scene.height);
    return frame;
  }
  static std::string maps;
  RenderedScene scene;
};
std::string TerrainShadingFixture::maps;

TEST_F(TerrainShadingFixture, DaySideIsLitNightSideIsDarkAndHazeFollowsTheStrength) {
  const int w = scene.width, h = scene.height;
  geo::ShaderComposer* composer = scene.earth->mapNode->getTerrainEngine()->shaderComposer();
  ASSERT_TRUE(composer->hasFunction("atmo_apply"));
  ASSERT_TRUE(composer->hasFunction("atmo_setup"));
  std::ofstream(std::string(TLV_TEST_OUTPUT_DIR) + "/globe/terrain_fragment.glsl") << composer->fragmentSource();
  // The whole Earth from 20,000 km over East Africa with the terminator through the middle of
  // the view: the west is day, the east night.
  globe_test::lookAt(scene.earth, 0.0, 40.0, 2.0e7, 0, -90);
  setSunPosition(0.0, -50.0 * kDeg);
  std::vector<uint8_t> frame = shot("day_night");
  const double west = meanLevel(frame, w, w / 2 - 60, h / 2 - 20, w / 2 - 30, h / 2 + 20);
  const double east = meanLevel(frame, w, w / 2 + 50, h / 2 - 20, w / 2 + 80, h / 2 + 20);
  std::printf("sunlit side %.1f, night side %.1f\n", west, east);
  EXPECT_GT(west, 30.0);
  EXPECT_LT(east, west / 2);
  EXPECT_LT(west, 235.0) << "the lit ground keeps its map colours instead of burning out";

  // Without the atmosphere term the ground shows the map without the haze: the sunlit half
  // changes, and it gets darker (the inscatter is gone).
  scene.earth->groundAtmoStrengthUniform->set(0.0f);
  std::vector<uint8_t> bare = shot("no_haze");
  const double westBare = meanLevel(bare, w, w / 2 - 60, h / 2 - 20, w / 2 - 30, h / 2 + 20);
  std::printf("sunlit side without haze %.1f\n", westBare);
  EXPECT_LT(westBare, west - 5.0);
  scene.earth->groundAtmoStrengthUniform->set(1.0f);
}

}  // namespace
