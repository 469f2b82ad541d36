// The project's visual settings in the globe scene: the cloud-height curve and its join at 100,
// the sun colours, the drop-shadow offset in double precision, depth of field and lens flares.
#include <gtest/gtest.h>

#include <cmath>

#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/visual_settings.h"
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

}  // namespace
