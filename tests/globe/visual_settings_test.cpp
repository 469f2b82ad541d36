// The project's visual settings in the globe scene: the cloud-height curve and its join at 100,
// the sun colours, the drop-shadow offset in double precision, depth of field and lens flares,
// stereo by the preference, the route lines' width and shadows, the mountain height, the Rovi
// Zidizo panel without depth of field, the fades of the additional map layers, and the clouds'
// fixed shift and their drift with the wind as the current route plays.
#include <gtest/gtest.h>

#include <osg/DisplaySettings>
#include <osg/MatrixTransform>

#include <cmath>

#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/globe_hooks.h"
#include "globe/visual_settings.h"
#include "model/preferences.h"
#include "model/project_settings.h"

namespace {

TEST(VisualSettings, CloudHeightCurveJoinsTheLineAtOneHundred) {
  EXPECT_NEAR(cloudScaleOfHeight(99), 1.0098207, 1e-6);
  EXPECT_DOUBLE_EQ(cloudScaleOfHeight(100), 1.01);
  EXPECT_DOUBLE_EQ(cloudScaleOfHeight(500), 1.05);
  // The curve itself, carried on to 100, meets the line within 0.0001.
  EXPECT_NEAR(std::pow(100 / 311.6886416411, 2.2) * 0.1 + 1.0018, cloudScaleOfHeight(100), 1e-4);
}

TEST(VisualSettings, ProjectValuesReachTheScene) {
  TLV::Earth earth(geo::MapNodeOptions{});
  globeScene = &earth;
  ProjectSettings& p = projectSettings;
  p.lightColor = 0xFFFF8000;
  p.ambientLightColor = 0xFF646464;
  p.staticShadowAngle = 120;
  p.staticShadowDistance = 20;
  p.depthOfFieldOn = 1;
  p.depthOfFieldStrength = 70;
  p.depthOfFieldFocalLength = 30;
  p.lensFlareOn = 0;
  p.cloudHeight = 100;
  previewWidth = 840;
  updateScene();
  EXPECT_FLOAT_EQ(earth.sunDiffuse[0], 1.0f);
  EXPECT_FLOAT_EQ(earth.sunDiffuse[1], 128 / 255.0f);
  EXPECT_FLOAT_EQ(earth.sunDiffuse[2], 0.0f);
  EXPECT_FLOAT_EQ(earth.sunAmbient[0], 100 / 255.0f);
  EXPECT_DOUBLE_EQ(earth.staticLightAngle, 120.0);
  // 840 / 2880 x 20, not 0 as an integer division would give.
  EXPECT_NEAR(earth.staticOffset, 5.8333, 1e-4);
  EXPECT_EQ(earth.dofEnabled, 1);
  EXPECT_EQ(earth.dofStrength, 70);
  EXPECT_EQ(earth.dofFocus, 30);
  EXPECT_FALSE(earth.lensFlaresVisible);
  EXPECT_DOUBLE_EQ(earth.cloudScale, 1.01);
  globeScene = nullptr;
}

// The zoom-knob value of a distance: 4645 at 500 m, 0 at the far end (and beyond it, where the
// logarithm would leave its domain).
TEST(VisualSettings, FadeZoomRunsFromTheNearToTheFarEnd) {
  EXPECT_NEAR(fadeZoomOfDistance(500), 4645.0, 1e-6);
  EXPECT_NEAR(fadeZoomOfDistance(500 + 4645.0 * 4645.0), 0.0, 1e-6);
  EXPECT_EQ(fadeZoomOfDistance(1e15), 0.0);
  // Half way along the knob's square-root scale: 49.89219858 x log10(51) x 46.45.
  EXPECT_NEAR(fadeZoomOfDistance(500 + 2322.5 * 2322.5), 49.89219858 * std::log10(51.0) * 46.45, 1e-6);
  EXPECT_GT(fadeZoomOfDistance(1e6), fadeZoomOfDistance(2e6));
}

TEST(VisualSettings, OverlayFadesFollowTheirModeAndRange) {
  struct Case {
    int16_t mode;
    double z;
    int32_t start, end;
    float opacity;
  } cases[] = {
      {0, 0, 4000, 3000, 1.0f},     // always shown
      {1, 500, 4000, 3000, 0.0f},   // fade in: before a = 645
      {1, 1145, 4000, 3000, 0.5f},  // half way from a = 645 to b = 1645
      {1, 1645, 4000, 3000, 1.0f},  // at b
      {2, 500, 4000, 3000, 1.0f},   // fade out
      {2, 1145, 4000, 3000, 0.5f},
      {2, 4000, 4000, 3000, 0.0f},
      // Start = end: a jump at that zoom value.
      {1, 1644.9, 3000, 3000, 0.0f},
      {1, 1645, 3000, 3000, 1.0f},
      {2, 1644.9, 3000, 3000, 1.0f},
      {2, 1645, 3000, 3000, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(overlayFadeOpacity(c.mode, c.z, c.start, c.end), c.opacity)
        << "mode " << c.mode << " z " << c.z;
}

struct RouteLook {
  int calls = 0;
  double distance = 0, radius = 0;
  bool shadows = false;
};
RouteLook routeLook;

struct SceneUpdate : ::testing::Test {
  void SetUp() override {
    globeScene = &earth;
    earth.displaySettings = new osg::DisplaySettings;
    routeLook = RouteLook{};
    globe_hooks::applyRouteLineLook = [](double d, double r, bool s) {
      ++routeLook.calls;
      routeLook.distance = d;
      routeLook.radius = r;
      routeLook.shadows = s;
    };
    savedProject = projectSettings;
    savedPreferences = preferences;
    savedCameraViewRender = cameraViewRender;
  }
  void TearDown() override {
    globe_hooks::applyRouteLineLook = [](double, double, bool) {};
    globe_hooks::fieldsPlayed = [] { return 0.0; };
    globeScene = nullptr;
    projectSettings = savedProject;
    preferences = savedPreferences;
    cameraViewRender = savedCameraViewRender;
  }
  TLV::Earth earth{geo::MapNodeOptions{}};
  ProjectSettings savedProject;
  Preferences savedPreferences;
  int32_t savedCameraViewRender = 0;
};

// Stereo only for renders through the animation camera, in the preference's mode, with the
// eye distance in tenths of millimetres turned into the separation.
TEST_F(SceneUpdate, StereoFollowsThePreferenceOnlyInCameraRenders) {
  osg::DisplaySettings& ds = *earth.displaySettings;
  struct Case {
    int16_t mode;
    bool stereo;
    osg::DisplaySettings::StereoMode stereoMode;
  } cases[] = {{0, false, osg::DisplaySettings::LEFT_EYE},
               {3, true, osg::DisplaySettings::LEFT_EYE},
               {4, true, osg::DisplaySettings::RIGHT_EYE}};
  preferences.eyeDistance = 650;
  for (const Case& c : cases) {
    preferences.stereoMode = c.mode;
    cameraViewRender = 1;
    updateScene();
    EXPECT_EQ(ds.getStereo(), c.stereo) << c.mode;
    EXPECT_EQ(ds.getStereoMode(), c.stereoMode) << c.mode;
    EXPECT_FLOAT_EQ(ds.getEyeSeparation(), 0.065f);
  }
  // Side by side keeps the mode the writer set.
  ds.setStereoMode(osg::DisplaySettings::HORIZONTAL_SPLIT);
  preferences.stereoMode = 1;
  updateScene();
  EXPECT_TRUE(ds.getStereo());
  EXPECT_EQ(ds.getStereoMode(), osg::DisplaySettings::HORIZONTAL_SPLIT);
  // The editor's own renders: one eye.
  cameraViewRender = 0;
  updateScene();
  EXPECT_FALSE(ds.getStereo());
  EXPECT_EQ(ds.getStereoMode(), osg::DisplaySettings::LEFT_EYE);
}

TEST_F(SceneUpdate, RouteLinesTakeTheirWidthAndShadowsFromTheProject) {
  EXPECT_DOUBLE_EQ(routeTubeRadius(0, 12500000), 20000.0);
  EXPECT_DOUBLE_EQ(routeTubeRadius(1, 12500000), 40000.0);
  EXPECT_DOUBLE_EQ(routeTubeRadius(1, 625000), 2000.0);
  projectSettings.lineStaticWidth = 0;
  projectSettings.dynamicShadowOn = 1;
  updateScene();
  EXPECT_EQ(routeLook.calls, 1);
  EXPECT_DOUBLE_EQ(routeLook.radius, 20000.0);
  EXPECT_TRUE(routeLook.shadows);
  projectSettings.dynamicShadowOn = 0;
  updateScene();
  EXPECT_FALSE(routeLook.shadows);
}

// The relief scale reaches the terrain effect only when it changed.
TEST_F(SceneUpdate, MountainHeightSetsTheVerticalScale) {
  ASSERT_TRUE(earth.verticalScale.valid());
  projectSettings.mountainHeight = 150;
  updateScene();
  EXPECT_FLOAT_EQ(earth.verticalScale->getScale(), 1.5f);
  projectSettings.mountainHeight = 1;
  updateScene();
  EXPECT_FLOAT_EQ(earth.verticalScale->getScale(), 0.01f);
}

// The Rovi Zidizo panel clears the project's depth of field for good (a change of the project
// to save, once) and has no ground atmosphere; the Expert panel takes both from the project again.
TEST_F(SceneUpdate, RoviZidizoPanelClearsDepthOfFieldForGood) {
  ProjectSettings& p = projectSettings;
  p.depthOfFieldOn = 1;
  p.atmosphereOn = 1;
  p.easyAssistMode = 1;
  projectModified = 0;
  updateScene();
  EXPECT_EQ(p.depthOfFieldOn, 0);
  EXPECT_EQ(projectModified, 1) << "the cleared switch is saved with the project";
  EXPECT_EQ(earth.dofEnabled, 0);
  EXPECT_FLOAT_EQ(earth.groundAtmoStrength, 0.0f);
  projectModified = 0;
  updateScene();
  EXPECT_EQ(projectModified, 0) << "nothing left to clear";
  p.easyAssistMode = 0;
  updateScene();
  EXPECT_EQ(p.depthOfFieldOn, 0) << "the switch stays cleared";
  EXPECT_EQ(earth.dofEnabled, 0);
  EXPECT_FLOAT_EQ(earth.groundAtmoStrength, 1.0f);
  p.atmosphereOn = 0;
  updateScene();
  EXPECT_FLOAT_EQ(earth.groundAtmoStrength, 0.0f);
  // Other values leave the strength as it is.
  p.atmosphereOn = 7;
  updateScene();
  EXPECT_FLOAT_EQ(earth.groundAtmoStrength, 0.0f);
}

double playedFields = 0;

// The cloud image keeps its fixed shift and drifts with the wind by the fields the current
// route has played: (speed / 100)^2 x 0.0025 radians per field-per-frame-rate, split by the
// wind direction between the turn about the y axis (cos) and the z axis (sin).
TEST_F(SceneUpdate, CloudsDriftWithTheWindAsTheRoutePlays) {
  constexpr double deg = 3.14159265358979323846 / 180.0;
  osg::ref_ptr<osg::MatrixTransform> shells = new osg::MatrixTransform;
  earth.outerCloudLayer = shells;
  globe_hooks::fieldsPlayed = [] { return playedFields; };
  ProjectSettings& p = projectSettings;
  p.cloudsOn = 1;
  p.cloudHeight = 100;
  p.frameRate = 25;
  struct Case {
    int16_t shiftX, shiftY, direction, speed;
    double fields, frameRate;
    double y, z;  // radians about the y and z axes
  } cases[] = {
      {30, 10, 90, 200, 0, 25, 10 * deg, 30 * deg},           // no field played: the shift alone
      {30, 10, 90, 200, 500, 25, 10 * deg, 30 * deg + 0.2},   // 4 x 0.0025 x 20 about z
      {0, 0, 0, 200, 500, 25, 0.2, 0},                        // northwards: about y
      {0, 0, 180, 100, 1000, 50, -0.05, 0},                   // 1 x 0.0025 x 20, southwards
      {0, 0, 90, 0, 1000, 25, 0, 0},                          // no wind
      {15, 0, 90, 200, 500, 0, 0, 15 * deg},                  // no frame rate: no drift
  };
  for (const Case& c : cases) {
    p.cloudShiftX = c.shiftX;
    p.cloudShiftY = c.shiftY;
    p.cloudWindDirection = c.direction;
    p.cloudWindSpeed = c.speed;
    p.frameRate = c.frameRate;
    playedFields = c.fields;
    updateScene();
    EXPECT_FLOAT_EQ(earth.cloudRotation[0], 0.0f);
    EXPECT_NEAR(earth.cloudRotation[1], c.y, 1e-6) << c.direction << " " << c.fields;
    EXPECT_NEAR(earth.cloudRotation[2], c.z, 1e-6) << c.direction << " " << c.fields;
  }

  // On the shells: a point of the equator turns eastwards about the axis by the drift between
  // two fields, at the shell's scale.
  p.cloudShiftX = p.cloudShiftY = 0;
  p.cloudWindDirection = 90;
  p.cloudWindSpeed = 200;
  p.frameRate = 25;
  auto longitudeOfShellPoint = [&](double fields) {
    playedFields = fields;
    updateScene();
    const osg::Vec3d q = osg::Vec3d(1, 0, 0) * shells->getMatrix();
    EXPECT_NEAR(q.length(), 1.01, 1e-9);
    EXPECT_NEAR(q.z(), 0, 1e-9);
    return std::atan2(q.y(), q.x());
  };
  const double first = longitudeOfShellPoint(100), later = longitudeOfShellPoint(350);
  EXPECT_NEAR(std::fabs(later - first), 4 * 0.0025 * 10, 1e-6);

  // The program's stand-in: no route played, no drift.
  globe_hooks::fieldsPlayed = [] { return 0.0; };
  updateScene();
  EXPECT_FLOAT_EQ(earth.cloudRotation[2], 0.0f);
}

}  // namespace
