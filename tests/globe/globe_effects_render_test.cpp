// The globe's effects under a real OpenGL context: the terrain's day side lit through the air,
// the night side dark, the atmosphere strength switching the aerial perspective, and the
// composite pass's depth of field. The views are written as PNGs under the test output folder.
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

struct EffectsFixture : ::testing::Test {
  void SetUp() override {
    sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
    if (!platform::fileExists(sceneDataPath + "inscatter.raw")) GTEST_SKIP() << "sky data not generated";
    globe_test::useMapPackages(globe_test::defaultMapsFolder());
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
    globe_test::forgetMapPackages();
  }
  std::vector<uint8_t> shot(const char* name) {
    std::vector<uint8_t> frame = globe_test::render(scene, true);
    globe_test::writeBgrPng(std::string("terrain_") + name + ".png", frame, scene.width, scene.height);
    return frame;
  }
  RenderedScene scene;
};

TEST_F(EffectsFixture, DaySideIsLitNightSideIsDarkAndHazeFollowsTheStrength) {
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

int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int n = 0;
  for (size_t k = 0; k + 2 < a.size(); k += 3)
    if (a[k] != b[k] || a[k + 1] != b[k + 1] || a[k + 2] != b[k + 2]) ++n;
  return n;
}

// An oblique view over the Alps has near and far ground: with depth of field off the composite
// pass gives the plain frame exactly; on, the ground away from the focus blurs.
TEST_F(EffectsFixture, DepthOfFieldOffIsThePlainFrameAndOnBlursIt) {
  const int w = scene.width, h = scene.height;
  TLV::Earth* e = scene.earth;
  ASSERT_TRUE(e->compositeQuadState.valid());
  globe_test::lookAt(e, 46.3, 9.0, 150000, 30, -35);
  setSunPosition(23.0 * kDeg, 9.0 * kDeg);
  e->dofEnabled = 0;
  std::vector<uint8_t> off = shot("dof_off");
  osg::ref_ptr<osg::StateAttribute> program = e->compositeQuadState->getAttribute(osg::StateAttribute::PROGRAM);
  ASSERT_TRUE(program.valid());
  // The plain frame: the scene colour copied by the fixed pipeline, no depth input.
  osg::ref_ptr<osg::StateAttribute> depth =
      e->compositeQuadState->getTextureAttribute(1, osg::StateAttribute::TEXTURE);
  e->compositeQuadState->removeAttribute(osg::StateAttribute::PROGRAM);
  e->compositeQuadState->removeTextureAttribute(1, osg::StateAttribute::TEXTURE);
  std::vector<uint8_t> plain = shot("plain");
  e->compositeQuadState->setAttributeAndModes(program.get(), osg::StateAttribute::ON);
  e->compositeQuadState->setTextureAttributeAndModes(1, depth.get(), osg::StateAttribute::ON);
  EXPECT_EQ(differingPixels(off, plain), 0);

  e->dofEnabled = 1;
  e->dofStrength = 200;
  e->dofFocus = 50;
  std::vector<uint8_t> on = shot("dof_on");
  e->dofEnabled = 0;
  const int changed = differingPixels(off, on);
  std::printf("depth of field changes %d of %d pixels\n", changed, w * h);
  EXPECT_GT(changed, w * h / 20);
}

}  // namespace
