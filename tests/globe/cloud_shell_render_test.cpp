// The cloud shells on the real globe (Blue Marble map, atmosphere tables and cloud pictures of
// the build), seen over the North Pole with the sun over the 23rd parallel: the far rim of the
// globe lies past the terminator, where the ground shows the air's dusk haze. The clouds there
// must take on that air too, not lie over it as a dark brown band along the globe's edge; and
// the pole itself shows no star of cloud streaks. The views are written as PNGs under the test
// output folder, at the editor view's size and an export frame's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "globe/frame_render.h"
#include "globe/map_layers.h"
#include "globe/scene_settings.h"
#include "globe/sky/sky_settings.h"
#include "globe/visual_settings.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "tests/globe/globe_test_support.h"

namespace {

using globe_test::RenderedScene;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb meanColour(const std::vector<uint8_t>& bgr, int width, int x0, int y0, int x1, int y1) {
  Rgb m;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
      m.b += p[0];
      m.g += p[1];
      m.r += p[2];
    }
  m.r /= n;
  m.g /= n;
  m.b /= n;
  return m;
}

class CloudShellFixture : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
    if (!platform::fileExists(sceneDataPath + "inscatter.raw") ||
        !platform::fileExists(sceneDataPath + "clouds/clouds_storm.jpg"))
      GTEST_SKIP() << "sky data not generated";
    globe_test::useMapPackages(globe_test::defaultMapsFolder());
    globe_test::makeScene(scene, GetParam().first, GetParam().second);
    if (!scene.viewClass) GTEST_SKIP() << "no OpenGL context";
    std::memset(&projectSettings.mapLayers[0], 0, sizeof(MapLayerConfig));
    std::memcpy(projectSettings.mapLayers[0].name, u"BlueMarble", 22);
    std::memcpy(projectSettings.mapLayers[0].format, u"JPG", 8);
    projectSettings.mapLayers[0].tmsSource = 1;
    projectSettings.mountainsOn = 0;
    rebuildMapLayers();
    applyCloudImage(u"gfx/clouds/clouds_storm.jpg");
    setCloudScale(cloudScaleOfHeight(100));
  }
  void TearDown() override {
    if (scene.viewClass) detachMapLayers();
    globe_test::forgetMapPackages();
  }
  std::vector<uint8_t> shot(bool clouds) {
    setCloudsVisible(clouds);
    setCloudUndersideVisible(clouds);
    globe_test::lookAt(scene.earth, 89.0, 0.0, 1.2e7, 0, -90);
    setSunPosition(23.0 * kDeg, 0.0);
    std::vector<uint8_t> frame = globe_test::render(scene, true);
    char name[64];
    std::snprintf(name, sizeof name, "clouds_pole_%s_%dx%d.png", clouds ? "on" : "off", scene.width, scene.height);
    globe_test::writeBgrPng(name, frame, scene.width, scene.height);
    return frame;
  }
  RenderedScene scene;
};

TEST_P(CloudShellFixture, CloudsAtTheDuskRimTakeTheAirsHazeInsteadOfADarkBrownBand) {
  const int w = scene.width, h = scene.height;
  const std::vector<uint8_t> bare = shot(false), clouded = shot(true);
  // A strip just inside the far rim, across the middle of the view.
  const int x0 = w * 227 / 654, x1 = w * 427 / 654, y0 = h * 20 / 367, y1 = h * 45 / 367;
  const Rgb ground = meanColour(bare, w, x0, y0, x1, y1), cloud = meanColour(clouded, w, x0, y0, x1, y1);
  std::printf("%dx%d rim: ground %.0f %.0f %.0f, with clouds %.0f %.0f %.0f\n", w, h, ground.r, ground.g, ground.b,
              cloud.r, cloud.g, cloud.b);
  const double groundLevel = (ground.r + ground.g + ground.b) / 3, cloudLevel = (cloud.r + cloud.g + cloud.b) / 3;
  EXPECT_GE(cloudLevel, groundLevel - 5.0) << "the clouds darken the rim";
  EXPECT_GE(cloud.b, 0.7 * cloud.r) << "the clouds at the rim are brown";
}

INSTANTIATE_TEST_SUITE_P(EditorAndExport, CloudShellFixture,
                         ::testing::Values(std::make_pair(654, 367), std::make_pair(1920, 1080)));

}  // namespace
