// The ocean drawn on the real globe (Blue Marble map, atmosphere tables of the build): over the
// Ligurian Sea, looking south towards the sun, the sea moves with the scene time, reflects the
// sky, and the flat program gives a calm sea unlike the waves; the land beside it stays as it
// was. The views are written as PNGs under the test output folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "globe/frame_render.h"
#include "globe/map_layers.h"
#include "globe/ocean.h"
#include "globe/sky/sky_settings.h"
#include "globe/visual_settings.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "tests/globe/globe_test_support.h"

namespace {

using globe_test::RenderedScene;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Pixels of a rectangle whose colour differs by more than `threshold` in any channel.
int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int x0, int y0, int x1,
              int y1, int threshold = 2) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const size_t k = (static_cast<size_t>(y) * width + x) * 3;
      for (int c = 0; c < 3; ++c)
        if (std::abs(a[k + c] - b[k + c]) > threshold) {
          ++n;
          break;
        }
    }
  return n;
}

double meanChannel(const std::vector<uint8_t>& bgr, int width, int x0, int y0, int x1, int y1, int channel) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) sum += bgr[(static_cast<size_t>(y) * width + x) * 3 + channel];
  return n ? sum / n : 0;
}

struct OceanFixture : ::testing::Test {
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
    ocean = TLV::oceanOf(scene.earth);
  }
  void TearDown() override {
    if (scene.viewClass) detachMapLayers();
    globe_test::forgetMapPackages();
  }
  std::vector<uint8_t> shot(const std::string& name, double time) {
    scene.earth->sceneTime = time;
    std::vector<uint8_t> frame = globe_test::render(scene, true);
    // Once more with every tile there, at the same time.
    scene.earth->sceneTime = time;
    globe_test::render(scene, false, 0, 0, &frame);
    globe_test::writeBgrPng("ocean_" + name + ".png", frame, scene.width, scene.height);
    return frame;
  }
  // Low over the Ligurian Sea south of Nice, looking north towards a sun 20 degrees high:
  // the horizon in view and the sun's glitter on the waves below it.
  void overTheSea() {
    globe_test::lookAt(scene.earth, 42.9, 7.6, 6000, 0, -12);
    setSunPosition(67.1 * kDeg, -172.4 * kDeg);
  }
  // Close above the same sea, where single waves span several pixels.
  void justAboveTheSea() {
    globe_test::lookAt(scene.earth, 42.9, 7.6, 300, 0, -20);
    setSunPosition(67.1 * kDeg, -172.4 * kDeg);
  }
  RenderedScene scene;
  TLV::Ocean* ocean = nullptr;
};

TEST_F(OceanFixture, TheSceneHoldsTheOceanWithItsPassesAndCameras) {
  ASSERT_NE(ocean, nullptr);
  // The CPU computes the waves; the graphics card's passes are kept, switched off.
  EXPECT_TRUE(ocean->wavesOnCpu());
  // The slope-variance group, the init pass, 16 transform passes, then the ocean camera.
  ASSERT_EQ(ocean->getNumChildren(), 1u + 1u + 16u + 1u);
  EXPECT_EQ(ocean->getChild(ocean->getNumChildren() - 1), ocean->oceanCamera.get());
  EXPECT_EQ(ocean->getNodeMask() & 0x80u, 0u) << "the sea casts no shadow";
  for (unsigned i = 1; i < ocean->getNumChildren() - 1; ++i) {
    osg::Camera* pass = ocean->getChild(i)->asCamera();
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->getRenderOrder(), osg::Camera::PRE_RENDER);
    // Only the last transform pass builds the mipmaps the surface samples.
    const auto& attachments = pass->getBufferAttachmentMap();
    ASSERT_EQ(attachments.size(), 5u) << pass->getName();
    EXPECT_EQ(attachments.begin()->second._mipMapGeneration, i == ocean->getNumChildren() - 2) << i;
    EXPECT_EQ(pass->getNodeMask(), 0u) << "switched off while the CPU computes the waves";
  }
  ASSERT_TRUE(ocean->reflectionCamera.valid());
  EXPECT_EQ(ocean->reflectionCamera->getName(), "Reflection");
  EXPECT_EQ(ocean->reflectionCamera->getChild(0), scene.earth->reflectionGroup.get());
}

TEST_F(OceanFixture, TheSeaMovesReflectsTheSkyAndTheFlatProgramCalmsIt) {
  ASSERT_NE(ocean, nullptr);
  const int w = scene.width, h = scene.height;
  justAboveTheSea();
  ocean->selectProgram(0);
  std::vector<uint8_t> first = shot("waves_t10", 10.0);
  std::vector<uint8_t> later = shot("waves_t13", 13.0);
  // The lower half is sea (the Ligurian Sea south of the coast); the moving waves change it.
  const int seaPixels = w * (h - h / 2);
  const int moved = differing(first, later, w, 0, h / 2, w, h);
  std::printf("waves: %d of %d sea pixels change in 3 s\n", moved, seaPixels);
  EXPECT_GT(moved, seaPixels / 20);
  // The same time again gives the same sea: the change is the waves', not noise.
  std::vector<uint8_t> again = shot("waves_t10_again", 10.0);
  EXPECT_LT(differing(first, again, w, 0, h / 2, w, h), seaPixels / 200);

  // The flat program: no waves, a calm mirror.
  ocean->selectProgram(1);
  std::vector<uint8_t> flat = shot("flat_t10", 10.0);
  const int calm = differing(first, flat, w, 0, h / 2, w, h);
  std::printf("flat program changes %d sea pixels\n", calm);
  EXPECT_GT(calm, seaPixels / 10);
  std::vector<uint8_t> flatLater = shot("flat_t13", 13.0);
  EXPECT_LT(differing(flat, flatLater, w, 0, h / 2, w, h), seaPixels / 100) << "a flat sea does not move";
  ocean->selectProgram(0);

  // Without the mirror image of the scene the sea still mirrors the sky, but the scene's own
  // reflection is gone, so the sea changes.
  scene.earth->reflectionUniform->set(false);
  std::vector<uint8_t> unmirrored = shot("no_mirror_t10", 10.0);
  scene.earth->reflectionUniform->set(true);
  const int mirror = differing(first, unmirrored, w, 0, h / 2, w, h);
  std::printf("the mirror image changes %d sea pixels\n", mirror);
  EXPECT_GT(mirror, seaPixels / 10);

  // The ocean off: the map's own sea, and the ocean is what made the sea blue-grey with light.
  scene.earth->oceanEnabledUniform->set(false);
  std::vector<uint8_t> off = shot("off", 10.0);
  scene.earth->oceanEnabledUniform->set(true);
  EXPECT_GT(differing(first, off, w, 0, h / 2, w, h), seaPixels / 2);
  std::printf("sea blue: ocean %.1f, map only %.1f\n", meanChannel(first, w, 0, h / 2, w, h, 0),
              meanChannel(off, w, 0, h / 2, w, h, 0));
}

// Pixels of the lower half (sea) brighter than both their neighbours three pixels to the left
// and right by more than 15 levels a channel on average: glints of single pixels or short runs
// that no wave seen from that far can make.
int strayBrightPixels(const std::vector<uint8_t>& bgr, int width, int height) {
  int n = 0;
  auto level = [&](int x, int y) {
    const uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
    return p[0] + p[1] + p[2];
  };
  for (int y = height / 2; y < height; ++y)
    for (int x = 3; x + 3 < width; ++x)
      if (level(x, y) > (level(x - 3, y) + level(x + 3, y)) / 2 + 45) ++n;
  return n;
}

// Near-white pixels of the lower half (every channel 220 or more).
int nearWhitePixels(const std::vector<uint8_t>& bgr, int width, int height) {
  int n = 0;
  for (int y = height / 2; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
      n += p[0] >= 220 && p[1] >= 220 && p[2] >= 220;
    }
  return n;
}

// The sea shows no stray bright pixels, whichever path computes the waves: from 6 km the
// waves are far smaller than a pixel and the surface must average them (sampled at full
// resolution they alias into scattered glints); from 300 m the waves are seen one by one, and
// nothing on them is near white.
TEST_F(OceanFixture, TheSeaHasNoStrayBrightPixels) {
  ASSERT_NE(ocean, nullptr);
  ASSERT_TRUE(ocean->wavesOnCpu()) << "the CPU computes the waves by default";
  const int w = scene.width, h = scene.height;
  std::vector<uint8_t> nearCpu;
  for (bool onCpu : {true, false}) {
    ocean->setWavesOnCpu(onCpu);
    overTheSea();
    std::vector<uint8_t> far = shot(onCpu ? "specks_cpu" : "specks_gpu", 10.0);
    justAboveTheSea();
    std::vector<uint8_t> near = shot(onCpu ? "specks_cpu_near" : "specks_gpu_near", 10.0);
    const int specks = strayBrightPixels(far, w, h), white = nearWhitePixels(near, w, h);
    std::printf("%s: %d stray bright pixels from 6 km, %d near-white pixels from 300 m\n",
                onCpu ? "CPU waves" : "GPU waves", specks, white);
    EXPECT_LE(specks, 2) << (onCpu ? "CPU" : "GPU");
    EXPECT_EQ(white, 0) << (onCpu ? "CPU" : "GPU");
    // Both paths draw the same sea (the layers agree to float precision).
    if (onCpu) nearCpu = near;
    else EXPECT_LT(differing(nearCpu, near, w, 0, h / 2, w, h, 4), w * (h - h / 2) / 50);
  }
  ocean->setWavesOnCpu(true);
}

// The project's water settings reach the ocean: the waves' program, the mirror and the
// direction (sent only when it changed).
TEST_F(OceanFixture, TheWaterSettingsSwitchProgramMirrorAndHeight) {
  ASSERT_NE(ocean, nullptr);
  projectSettings.flatMapMode = 0;
  projectSettings.waterWavesOn = 0;
  projectSettings.waterMirroringOn = 1;
  projectSettings.waveHeight = 500;
  projectSettings.waveDirection = 45;
  applyWaterSettings();
  EXPECT_EQ(ocean->selectedProgram, 1);
  float height = 0;
  ocean->waveHeightUniform->get(height);
  EXPECT_FLOAT_EQ(height, 50.0f);
  bool mirrored = false;
  scene.earth->reflectionUniform->get(mirrored);
  EXPECT_TRUE(mirrored);
  projectSettings.waterWavesOn = 1;
  projectSettings.flatMapMode = 1;
  applyWaterSettings();
  EXPECT_EQ(ocean->selectedProgram, 1) << "a flat map never shows waves";
  scene.earth->reflectionUniform->get(mirrored);
  EXPECT_FALSE(mirrored) << "nor a mirror image";
  projectSettings.flatMapMode = 0;
  applyWaterSettings();
  EXPECT_EQ(ocean->selectedProgram, 0);
  projectSettings.waveHeight = 1000;
  applyWaterSettings();
}

TEST_F(OceanFixture, TheWholeEarthShowsItsSeas) {
  ASSERT_NE(ocean, nullptr);
  const int w = scene.width, h = scene.height;
  // The Atlantic from 20,000 km with the sun over it: the sun's glitter lies on the sea.
  globe_test::lookAt(scene.earth, 10.0, -30.0, 2.0e7, 0, -90);
  setSunPosition(15.0 * kDeg, -25.0 * kDeg);
  std::vector<uint8_t> on = shot("globe", 10.0);
  scene.earth->oceanEnabledUniform->set(false);
  std::vector<uint8_t> off = shot("globe_map_only", 10.0);
  scene.earth->oceanEnabledUniform->set(true);
  const int changed = differing(on, off, w, w / 2 - 60, h / 2 - 60, w / 2 + 60, h / 2 + 60);
  std::printf("the ocean changes %d of %d pixels in the middle of the globe\n", changed, 120 * 120);
  EXPECT_GT(changed, 120 * 120 / 4);
}

// The day side from 20,000 km: with the full inscatter of the tables the ground is a milky
// blue; the share the terrain uses keeps the map's contrast (deserts, forests, sea).
TEST_F(OceanFixture, TheDaySideReadsClearlyFromFarAway) {
  const int w = scene.width, h = scene.height;
  globe_test::lookAt(scene.earth, 10.0, 10.0, 2.0e7, 0, -90);
  setSunPosition(10.0 * kDeg, 10.0 * kDeg);
  osg::Uniform* haze = scene.earth->mapNode->getOrCreateStateSet()->getUniform("groundHaze");
  ASSERT_NE(haze, nullptr);
  float tuned = 0;
  haze->get(tuned);
  auto spread = [&](const std::vector<uint8_t>& f) {
    // Standard deviation of the brightness over the middle of the disc, and its mean.
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = h / 2 - 60; y < h / 2 + 60; ++y)
      for (int x = w / 2 - 60; x < w / 2 + 60; ++x, ++n) {
        const uint8_t* p = &f[(static_cast<size_t>(y) * w + x) * 3];
        const double v = (p[0] + p[1] + p[2]) / 3.0;
        sum += v;
        sq += v * v;
      }
    const double mean = sum / n;
    return std::pair<double, double>(std::sqrt(std::max(sq / n - mean * mean, 0.0)), mean);
  };
  haze->set(1.0f);
  const auto before = spread(shot("haze_full", 10.0));
  haze->set(tuned);
  const auto after = spread(shot("haze_tuned", 10.0));
  std::printf("day side contrast %.1f (mean %.0f) with the full haze, %.1f (mean %.0f) tuned\n", before.first,
              before.second, after.first, after.second);
  EXPECT_GT(after.first, before.first * 1.2) << "the map's contrast comes through";
  EXPECT_GT(after.second, 60.0) << "the day side stays bright";
  EXPECT_LT(after.second, before.second);
}

// A waited render draws frames for the pager until every tile is in, then its last frame: the
// frames before it draw nothing (the sea, its mirror image and the one-time table of the sea's
// slope variances are drawn in that last frame only), and the picture is the one a render
// drawing every pass in every frame gives.
TEST_F(OceanFixture, AWaitedRenderDrawsTheSeaInItsLastFrameOnlyAndThePictureStaysTheSame) {
  ASSERT_NE(ocean, nullptr);
  ASSERT_TRUE(ocean->reflectionCamera.valid());
  const int w = scene.width, h = scene.height;
  osg::ref_ptr<globe_test::PassDraws> surface = new globe_test::PassDraws, mirror = new globe_test::PassDraws,
                                      slopes = new globe_test::PassDraws;
  ocean->oceanCamera->setInitialDrawCallback(surface.get());
  ocean->reflectionCamera->setInitialDrawCallback(mirror.get());
  osg::Camera* slopeSlice = nullptr;
  for (unsigned i = 0; i < ocean->getNumChildren() && !slopeSlice; ++i) {
    osg::Group* g = ocean->getChild(i)->asGroup();
    if (g && g->getName() == "Slope variance" && g->getNumChildren() > 0) slopeSlice = g->getChild(0)->asCamera();
  }
  ASSERT_NE(slopeSlice, nullptr);
  slopeSlice->setInitialDrawCallback(slopes.get());
  scene.earth->clockRunning = false;
  overTheSea();
  scene.earth->sceneTime = 10.0;
  const std::vector<uint8_t> saving = globe_test::render(scene, true);
  const int frames = scene.earth->framesLastRender;
  EXPECT_GE(frames, 2);
  EXPECT_EQ(surface->draws, 1) << "of " << frames << " frames";
  EXPECT_EQ(mirror->draws, 1) << "of " << frames << " frames";
  // The table is drawn once, in the first frame that draws anything.
  EXPECT_EQ(slopes->draws, 1) << "of " << frames << " frames";

  // The same view again (every tile in) with every frame drawing every pass.
  leaveOutUnseenPasses = false;
  surface->draws = mirror->draws = 0;
  const std::vector<uint8_t> everyPass = globe_test::render(scene, true);
  leaveOutUnseenPasses = true;
  EXPECT_EQ(surface->draws, scene.earth->framesLastRender);
  EXPECT_GE(surface->draws, 2);
  globe_test::writeBgrPng("ocean_waited_last_frame.png", saving, w, h);
  EXPECT_EQ(differing(saving, everyPass, w, 0, 0, w, h, 0), 0);
  EXPECT_EQ(slopes->draws, 1);
  ocean->oceanCamera->setInitialDrawCallback(nullptr);
  ocean->reflectionCamera->setInitialDrawCallback(nullptr);
  slopeSlice->setInitialDrawCallback(nullptr);
}

}  // namespace
