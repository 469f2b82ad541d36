// The sky rendered under a real OpenGL context: the day and night sky at 10 km and at
// 5,000 km, clouds and their drift with the wind as the film plays, the moon lit from the sun's
// side and the sun's lens flare. Every view is
// written as a PNG under the test output folder.
#include <gtest/gtest.h>

#include <osg/AutoTransform>
#include <osg/MatrixTransform>

#include <cmath>
#include <cstring>

#include "globe/frame_render.h"
#include "globe/geo/layer_sampler.h"
#include "globe/map_layers.h"
#include "globe/scene_settings.h"
#include "globe/sky/atmosphere.h"
#include "globe/sky/ephemeris_model.h"
#include "globe/sky/sky_settings.h"
#include "globe/sky/sun_flares.h"
#include "globe/visual_settings.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "tests/globe/globe_test_support.h"

namespace {

using globe_test::RenderedScene;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

struct Brightness {
  double mean = 0;
  int bright = 0;  // pixels with a channel above 100
};

Brightness measure(const std::vector<uint8_t>& bgr, int width, int x0, int y0, int x1, int y1) {
  Brightness b;
  long sum = 0, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
      sum += p[0] + p[1] + p[2];
      ++n;
      if (p[0] > 100 || p[1] > 100 || p[2] > 100) ++b.bright;
    }
  b.mean = n ? sum / (3.0 * n) : 0;
  return b;
}

int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int n = 0;
  for (size_t k = 0; k + 2 < a.size(); k += 3)
    if (std::abs(a[k] - b[k]) + std::abs(a[k + 1] - b[k + 1]) + std::abs(a[k + 2] - b[k + 2]) > 24) ++n;
  return n;
}

struct SkyFixture : ::testing::Test {
  void SetUp() override {
    sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
    if (!platform::fileExists(sceneDataPath + "inscatter.raw")) GTEST_SKIP() << "sky data not generated";
    globe_test::useMapPackages(globe_test::defaultMapsFolder());
    globe_test::makeScene(scene, 640, 360);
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
  // The sub-solar point in degrees.
  void sunAt(double lat, double lon) { setSunPosition(lat * kDeg, lon * kDeg); }
  std::vector<uint8_t> shot(const char* name) {
    std::vector<uint8_t> frame = globe_test::render(scene, true);
    globe_test::writeBgrPng(std::string("sky_") + name + ".png", frame, scene.width, scene.height);
    return frame;
  }
  RenderedScene scene;
};

// 10 km above the Alps' foreland looking north at the horizon: a blue day sky with the sun
// high behind the camera, a dark starry sky at night.
TEST_F(SkyFixture, LowViewShowsABlueDayAndAStarryNight) {
  const int w = scene.width;
  globe_test::lookAt(scene.earth, 46.0, 8.0, 57600, 0, -10);
  sunAt(23.0, 8.0);
  std::vector<uint8_t> day = shot("day_10km");
  // Near the ground and looking almost at the horizon the atmosphere is (nearly) whole: the
  // radii are those of the eye's height and tilt.
  float Rt = 0, Rg = 0, wantRg, wantRt, wantRL;
  scene.earth->RtUniform->get(Rt);
  scene.earth->RgUniform->get(Rg);
  double lat, lon, alt, tilt, heading, roll;
  scene.earth->getCameraEye(lat, lon, alt, tilt, heading, roll);
  const double f = atmosphere::fadeFactor(alt, tilt);
  atmosphere::fadedRadii(f, wantRg, wantRt, wantRL);
  std::printf("eye at %.0f m, tilt %.2f: fade %.3f, Rt %.0f\n", alt, tilt, f, Rt);
  EXPECT_GT(f, 0.9);
  EXPECT_NEAR(Rt, wantRt, 1.0f);
  EXPECT_NEAR(Rg, wantRg, 1.0f);
  sunAt(-23.0, 188.0);
  std::vector<uint8_t> night = shot("night_10km");
  Brightness daySky = measure(day, w, 0, 0, w, 60), nightSky = measure(night, w, 0, 0, w, 60);
  uint8_t top[3];
  globe_test::pixelRgb(day, w, w / 2, 10, top);
  std::printf("day sky mean %.1f, top (%d, %d, %d); night sky mean %.1f with %d bright pixels\n", daySky.mean,
              top[0], top[1], top[2], nightSky.mean, nightSky.bright);
  EXPECT_GT(top[2], 120);           // a bright sky ...
  EXPECT_GT(top[2], top[0] + 30);   // ... that is blue
  EXPECT_LT(nightSky.mean, 25.0);   // dark at night ...
  EXPECT_GT(daySky.mean, 3 * nightSky.mean);
  // ... with stars (and none of them in the day sky).
  Brightness nightStars = measure(night, w, 0, 0, w, 120);
  EXPECT_GT(nightStars.bright, 0);
  // From below, the clouds' undersides cover part of the sky.
  sunAt(23.0, 8.0);
  applyCloudImage(u"gfx/clouds/clouds_storm.jpg");
  std::vector<uint8_t> overcast = shot("day_10km_clouds");
  EXPECT_GT(differingPixels(day, overcast), w * 20);
}

// From 5,000 km the atmosphere is a thin halo at the sunlit limb, space stays black, and the
// cloud picture changes the globe.
TEST_F(SkyFixture, HighViewShowsTheHaloAndTheClouds) {
  const int w = scene.width, h = scene.height;
  // Range 6,758 km at 30 degrees below the horizontal puts the eye 5,000 km up, with the
  // limb in the upper part of the view.
  globe_test::lookAt(scene.earth, 20.0, 10.0, 6.758e6, 0, -30);
  double lat, lon, alt, tilt, heading, roll;
  scene.earth->getCameraEye(lat, lon, alt, tilt, heading, roll);
  EXPECT_NEAR(alt, 5.0e6, 1.0e5);
  sunAt(20.0, 10.0);
  std::vector<uint8_t> day = shot("day_5000km");
  // From 4,500 km up the atmosphere is faded out completely.
  float Rt = 0;
  scene.earth->RtUniform->get(Rt);
  EXPECT_EQ(Rt, 6720000.0f);
  sunAt(-20.0, 190.0);
  std::vector<uint8_t> night = shot("night_5000km");
  sunAt(20.0, 10.0);
  applyCloudImage(u"gfx/clouds/clouds_normal.jpg");
  std::vector<uint8_t> clouds = shot("day_5000km_clouds");
  sunAt(20.0, 60.0);
  std::vector<uint8_t> dusk = shot("dusk_5000km_clouds");
  uint8_t corner[3];
  globe_test::pixelRgb(day, w, 2, 2, corner);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 60) << "space around the globe stays dark";
  const int changed = differingPixels(day, clouds);
  std::printf("clouds change %d of %d pixels; day/night differ in %d\n", changed, w * h, differingPixels(day, night));
  EXPECT_GT(changed, w * h / 20);
  EXPECT_GT(differingPixels(day, night), w * h / 20);
  EXPECT_GT(differingPixels(clouds, dusk), w * h / 50);
  // The editor's start view, the whole Earth from 20,000 km with the terminator in view.
  globe_test::lookAt(scene.earth, 20.0, 10.0, 2.0e7, 0, -90);
  sunAt(10.0, 70.0);
  std::vector<uint8_t> whole = shot("earth_20000km");
  globe_test::pixelRgb(whole, w, 2, 2, corner);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 60);
}

// The moon seen from 600 km, enlarged twentyfold: the half towards the sun is bright, the
// other half dark.
TEST_F(SkyFixture, MoonIsLitFromTheSunsSide) {
  auto* model = dynamic_cast<osgEphemeris::EphemerisModel*>(scene.earth->skyModel.get());
  ASSERT_NE(model, nullptr);
  setMoonScale(20.0f);
  globe_test::lookAt(scene.earth, 0, 0, 2e7, 0, -90);
  globe_test::render(scene, false);  // places the moon
  ASSERT_TRUE(model->moonTransform.valid());
  auto* frame = dynamic_cast<osg::MatrixTransform*>(scene.earth->farCamera->getChild(0));
  ASSERT_NE(frame, nullptr);
  osg::Vec3d moon = model->moonTransform->getMatrix().getTrans() * frame->getMatrix();
  osg::Vec3d m = moon;
  m.normalize();
  osg::Vec3d side = m ^ osg::Vec3d(0, 0, 1);
  if (side.length() < 0.1) side = m ^ osg::Vec3d(1, 0, 0);
  side.normalize();
  osg::Vec3d up = side ^ m;
  // The sun a quarter turn from the moon, to the right of the view: a half moon.
  sunAt(std::asin(side.z()) / kDeg, std::atan2(side.y(), side.x()) / kDeg);
  osg::Vec3d eye = m * 7.0e6;
  scene.earth->manipulator->setByLookAt(eye, eye + m * 1.0e6, up);
  std::vector<uint8_t> frameBgr = shot("moon_half");
  // In the view, `side` points right: screen x grows along side, y along up.
  const int w = scene.width, h = scene.height, cx = w / 2, cy = h / 2;
  double fovy, aspect, zn, zf;
  scene.earth->mainView->getCamera()->getProjectionMatrixAsPerspective(fovy, aspect, zn, zf);
  const double radiusPx = 20.0 * 1738000.0 / (moon - eye).length() / (fovy * kDeg) * h;
  const int off = static_cast<int>(radiusPx * 0.5);
  Brightness lit = measure(frameBgr, w, cx + off - 3, cy - 3, cx + off + 3, cy + 3);
  Brightness dark = measure(frameBgr, w, cx - off - 3, cy - 3, cx - off + 3, cy + 3);
  std::printf("moon radius %.0f px: lit side %.1f, far side %.1f\n", radiusPx, lit.mean, dark.mean);
  EXPECT_GT(radiusPx, 10.0);
  EXPECT_GT(lit.mean, 40.0);
  EXPECT_GT(lit.mean, 4 * dark.mean + 10);
  setMoonScale(1.0f);
}

// Looking east at a low sun from 10 km: 23 flare elements, a visible flare on the line from the
// sun through the screen centre, gone when the flares are switched off.
TEST_F(SkyFixture, LowSunInViewDrawsTheLensFlare) {
  ASSERT_EQ(scene.earth->flareCamera->getNumChildren(), 23u);
  for (unsigned k = 0; k < 23; ++k)
    EXPECT_NE(dynamic_cast<FlareTransform*>(scene.earth->flareCamera->getChild(k)), nullptr);
  globe_test::lookAt(scene.earth, 0.0, 0.0, 57600, 90, -10);
  sunAt(0.0, 89.0);
  std::vector<uint8_t> withFlare = shot("flare_on");
  // Every element sits on the line from the sun through the screen centre, at its offset:
  // in normalised device coordinates at -offset times the sun's place.
  osg::Camera* flares = scene.earth->flareCamera.get();
  const osg::Matrixd M = flares->getViewMatrix() * flares->getProjectionMatrix();
  const osg::Vec4& lp = scene.earth->sunLight->getLight()->getPosition();
  const osg::Vec3d sun = osg::Vec3d(lp.x(), lp.y(), lp.z()) * M;
  EXPECT_LT(std::fabs(sun.x()), 1.0);
  EXPECT_LT(std::fabs(sun.y()), 1.0);
  for (unsigned k = 0; k < flares->getNumChildren(); ++k) {
    auto* f = dynamic_cast<FlareTransform*>(flares->getChild(k));
    const osg::Vec3d p = f->getPosition() * M;
    EXPECT_NEAR(p.x(), -f->offset * sun.x(), 1e-3) << "element " << k;
    EXPECT_NEAR(p.y(), -f->offset * sun.y(), 1e-3) << "element " << k;
    EXPECT_GT(f->getScale().x(), 0.0);
  }
  float intensity = 0;
  osg::Uniform* u = scene.earth->flareCamera->getOrCreateStateSet()->getUniform("intensity");
  ASSERT_NE(u, nullptr);
  u->get(intensity);
  scene.earth->setLensFlaresVisible(false);
  std::vector<uint8_t> without = shot("flare_off");
  scene.earth->setLensFlaresVisible(true);
  const int changed = differingPixels(withFlare, without);
  std::printf("flare intensity %.3f, %d pixels changed by the flare\n", intensity, changed);
  EXPECT_GT(intensity, 0.2f);
  EXPECT_GT(changed, 200);
  EXPECT_EQ(scene.earth->flareCamera->getNodeMask(), 0x800000u);
  // The sun disc is sized like the sun times the scale.
  auto* disc = dynamic_cast<osg::AutoTransform*>(scene.earth->sunTransform.get());
  ASSERT_NE(disc, nullptr);
  EXPECT_EQ(disc->getNodeMask(), 1u);
  EXPECT_NEAR(disc->getScale().x(), 1.5 * 696342000.0, 200.0);  // kept in single precision
  setSunScale(4.0);
  EXPECT_NEAR(disc->getScale().x(), 2785368000.0, 200.0);
  setSunScale(1.5);
}

// The sun's disc is hidden (and reported once) when its picture is missing; the build goes on.
TEST(SkyMissingData, SceneBuildsWithoutPicturesOrTables) {
  sceneDataPath = platform::makePrivateTempFolder("sky-empty") + "/gfx/";
  testing::internal::CaptureStderr();
  RenderedScene s;
  globe_test::makeScene(s, 160, 120);
  std::string err = testing::internal::GetCapturedStderr();
  if (!s.viewClass) GTEST_SKIP() << "no OpenGL context";
  EXPECT_EQ(s.earth->sunTransform->getNodeMask(), 0u);
  EXPECT_EQ(s.earth->flareCamera->getNumChildren(), 0u);
  EXPECT_NE(err.find("transmittance.raw"), std::string::npos);
  globe_test::lookAt(s.earth, 0, 0, 2e7, 0, -90);
  std::vector<uint8_t> frame = globe_test::render(s, true);
  uint8_t corner[3];
  globe_test::pixelRgb(frame, 160, 1, 1, corner);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 30);
}

double playedFields = 0;

// The project's wind moves the clouds as the current route plays: two fields of one film show
// them in different places, over the same globe.
TEST_F(SkyFixture, CloudsDriftWithTheWindAsTheFilmPlays) {
  const int w = scene.width, h = scene.height;
  globe_test::lookAt(scene.earth, 20.0, 10.0, 1.2e7, 0, -90);
  sunAt(20.0, 10.0);
  applyCloudImage(u"gfx/clouds/clouds_normal.jpg");
  const ProjectSettings saved = projectSettings;
  ProjectSettings& p = projectSettings;
  p.cloudsOn = 1;
  p.cloudHeight = 100;
  p.cloudShiftX = p.cloudShiftY = 0;
  p.cloudWindDirection = 90;
  p.cloudWindSpeed = 1000;  // (1000 / 100)^2 x 0.0025 = 0.25 radians per field-per-frame-rate
  p.frameRate = 25;
  p.mountainHeight = 100;
  p.lightColor = 0xFFFFFFFF;
  p.ambientLightColor = 0xFF404040;
  globe_hooks::fieldsPlayed = [] { return playedFields; };
  auto shotAt = [&](double fields, const char* name) {
    playedFields = fields;
    updateScene();
    return shot(name);
  };
  const std::vector<uint8_t> start = shotAt(0, "clouds_drift_field_0");
  const std::vector<uint8_t> again = shotAt(0, "clouds_drift_field_0_again");
  const std::vector<uint8_t> later = shotAt(50, "clouds_drift_field_50");  // 0.5 radians on
  const int drifted = differingPixels(start, later), still = differingPixels(start, again);
  std::printf("clouds drift: %d of %d pixels changed (%d without drift)\n", drifted, w * h, still);
  EXPECT_GT(drifted, w * h / 20);
  EXPECT_LT(still, w * h / 200);
  EXPECT_NEAR(scene.earth->cloudRotation[2], 0.5, 1e-6);
  globe_hooks::fieldsPlayed = [] { return 0.0; };
  projectSettings = saved;
}

}  // namespace
