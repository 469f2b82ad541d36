// The project's visual settings applied to the globe scene.
#include "globe/visual_settings.h"

#include <osg/DisplaySettings>
#include <osg/Light>
#include <osgUtil/SceneView>

#include <algorithm>
#include <cmath>

#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/globe_hooks.h"
#include "globe/map_layers.h"
#include "globe/postprocess.h"
#include "globe/scene_settings.h"
#include "globe/shadow_map.h"
#include "globe/terrain_shading.h"
#include "globe/viewpoint.h"
#include "model/change_count.h"
#include "model/preferences.h"
#include "model/project_settings.h"

namespace {

// The zoom knob's full scale: sqrt of the largest distance above 500 m.
constexpr double kZoomScale = 4645.0;

// (R, G, B) of a 0xAARRGGBB colour in 0 ... 1, alpha 1.
void colourOf(uint32_t c, float out[4]) {
  out[0] = ((c >> 16) & 0xFF) / 255.0f;
  out[1] = ((c >> 8) & 0xFF) / 255.0f;
  out[2] = (c & 0xFF) / 255.0f;
  out[3] = 1.0f;
}

// Stereo only for renders through the animation camera (player and exports); the editor
// always renders one eye.
void applyStereo(TLV::Earth& e) {
  osg::DisplaySettings* ds = e.displaySettings.get();
  if (!ds) return;
  if (cameraViewRender != 1) {
    ds->setStereo(false);
    ds->setStereoMode(osg::DisplaySettings::LEFT_EYE);
    return;
  }
  switch (preferences.stereoMode) {
    case 1:
    case 2:
      // Side by side: the mode the output writer chose stays.
      ds->setStereo(true);
      break;
    case 3:
      ds->setStereo(true);
      ds->setStereoMode(osg::DisplaySettings::LEFT_EYE);
      break;
    case 4:
      ds->setStereo(true);
      ds->setStereoMode(osg::DisplaySettings::RIGHT_EYE);
      break;
    default:
      ds->setStereo(false);
      ds->setStereoMode(osg::DisplaySettings::LEFT_EYE);
      break;
  }
  ds->setEyeSeparation(static_cast<float>(preferences.eyeDistance / 10000.0));
  if (e.mainView.valid()) e.mainView->setFusionDistance(osgUtil::SceneView::USE_FUSION_DISTANCE_VALUE, 0.02);
}

void applyMountainHeight(TLV::Earth& e, const ProjectSettings& p) {
  if (!e.verticalScale.valid()) return;
  const float scale = static_cast<float>(p.mountainHeight / 100.0);
  // Only a change reaches the uniform (the terrain's vertex stage reads it every frame).
  if (!e.verticalScale->isScaleSet() || e.verticalScale->getScale() != scale)
    e.verticalScale->setScale(scale);
}

// The Rovi Zidizo panel has no depth of field and no ground atmosphere; the Expert panel takes
// both from the project.
void applyPanelMode(TLV::Earth& e, ProjectSettings& p) {
  float strength = e.groundAtmoStrength;
  if (p.easyAssistMode == 1) {
    if (p.depthOfFieldOn != 0) {
      // The switch is saved with the project: clearing it is a change to save.
      p.depthOfFieldOn = 0;
      projectModified = 1;
      noteProjectChange();
    }
    e.dofEnabled = 0;
    strength = 0.0f;
  } else {
    e.dofEnabled = p.depthOfFieldOn;
    if (p.atmosphereOn == 0) strength = 0.0f;
    else if (p.atmosphereOn == 1) strength = 1.0f;
  }
  e.groundAtmoStrength = strength;
  if (e.groundAtmoStrengthUniform.valid()) e.groundAtmoStrengthUniform->set(strength);
}

void applyLighting(TLV::Earth& e) {
  e.lightingEnabled = true;
  if (!e.shadowedScene.valid()) return;
  osg::StateSet* ss = e.shadowedScene->getOrCreateStateSet();
  ss->setMode(GL_LIGHTING, osg::StateAttribute::ON);
  if (osg::Uniform* u = ss->getUniform("lighting")) u->set(true);
  else ss->addUniform(new osg::Uniform("lighting", true));
}

void applyOverlayFades(const ProjectSettings& p, double distance) {
  const double z = fadeZoomOfDistance(distance);
  for (int i = 0; i < 3; ++i) {
    if (p.extraMapLayerIndex[i] == -1) continue;
    setLayerOpacity(p.extraMapLayerIndex[i],
                    overlayFadeOpacity(p.extraMapFadeMode[i], z, static_cast<uint16_t>(p.extraMapFadeStart[i]),
                                       static_cast<uint16_t>(p.extraMapFadeEnd[i])));
  }
}

}  // namespace

double cloudScaleOfHeight(int32_t h) {
  if (h < 100) return std::pow(h / 311.6886416411, 2.2) * 0.1 + 1.0018;
  return (h - 100) / 10000.0 + 1.01;
}

void cloudRotationAt(int16_t shiftX, int16_t shiftY, int16_t windDirection, int16_t windSpeed,
                     double t, double rotation[3]) {
  const double degree = 3.14159265358979323846 / 180.0;
  const double v = (windSpeed / 100.0) * (windSpeed / 100.0);
  const double w = windDirection * degree;
  rotation[0] = 0.0;
  rotation[1] = shiftY * degree + std::cos(w) * v * 0.0025 * t;
  rotation[2] = shiftX * degree + std::sin(w) * v * 0.0025 * t;
}

double fadeZoomOfDistance(double d) {
  const double s = std::sqrt(std::max(0.0, d - 500.0)) / 46.45;
  // Beyond the knob's far end the logarithm would leave its domain: that is the far end, 0.
  const double inner = 100.0 - s + 1.0;
  if (!(inner >= 1.0)) return 0.0;
  return 49.89219858 * std::log10(inner) * kZoomScale / 100.0;
}

float overlayFadeOpacity(int16_t mode, double z, int32_t start, int32_t end) {
  if (mode == 0) return 1.0f;
  const double a = kZoomScale - start, b = kZoomScale - end;
  double in;  // how far the fade-in has gone, 0 ... 1
  if (z < a) in = 0.0;
  else if (z >= b) in = 1.0;
  else in = (z - a) / (b - a);
  return static_cast<float>(mode == 1 ? in : 1.0 - in);
}

double routeTubeRadius(int32_t staticWidth, double range) {
  return staticWidth != 0 ? range * 20000.0 / 6250000.0 : 20000.0;
}

void updateScene() {
  TLV::Earth* e = globeScene;
  if (!e) return;
  ProjectSettings& p = projectSettings;
  applyStereo(*e);
  double lat = 0, lon = 0, distance = 500, heading = 0, pitch = 0, roll = 0;
  if (e->manipulator.valid()) getViewpoint(lat, lon, distance, heading, pitch, roll);
  // Route lines at the radius for this range, with or without shadows.
  globe_hooks::applyRouteLineLook(distance, routeTubeRadius(p.lineStaticWidth, viewpointRange()),
                                  p.dynamicShadowOn != 0);
  // Clouds: shown or not, and the height of their shells.
  if (e->outerCloudLayer.valid()) e->outerCloudLayer->setNodeMask(p.cloudsOn ? 0x8001 : 0);
  if (e->innerCloudLayer.valid()) e->innerCloudLayer->setNodeMask(p.cloudsOn ? 1 : 0);
  // The clouds drift with the wind as the current route plays; without a frame rate they keep
  // their fixed shift.
  const double t = p.frameRate > 0 ? globe_hooks::fieldsPlayed() / p.frameRate : 0.0;
  double rotation[3];
  cloudRotationAt(p.cloudShiftX, p.cloudShiftY, p.cloudWindDirection, p.cloudWindSpeed,
                  std::isfinite(t) ? t : 0.0, rotation);
  if (static_cast<float>(rotation[1]) != e->cloudRotation[1] ||
      static_cast<float>(rotation[2]) != e->cloudRotation[2] || e->cloudRotation[0] != 0.0f)
    setCloudRotation(rotation[0], rotation[1], rotation[2]);
  // The shells' matrices are rebuilt only when the scene's height differs (a scene of its own
  // each: a new scene takes the height even when the project's did not change).
  const double cloudScale = cloudScaleOfHeight(p.cloudHeight);
  if (cloudScale != e->cloudScale) setCloudScale(cloudScale);
  applyMountainHeight(*e, p);
  // Sun colours, also into the light itself.
  colourOf(p.ambientLightColor, e->sunAmbient);
  colourOf(p.lightColor, e->sunDiffuse);
  if (e->sunLight.valid() && e->sunLight->getLight()) {
    osg::Light* light = e->sunLight->getLight();
    light->setAmbient(osg::Vec4(e->sunAmbient[0], e->sunAmbient[1], e->sunAmbient[2], 1));
    light->setDiffuse(osg::Vec4(e->sunDiffuse[0], e->sunDiffuse[1], e->sunDiffuse[2], 1));
  }
  applyPanelMode(*e, p);
  // Object shadows: their strength reaches the ground through the shadow map's ambient bias.
  if (osgShadow::ShadowMapEx* shadows = TLV::shadowMapOf(e))
    shadows->setAmbientBias(static_cast<float>(p.dynamicShadowIntensity / 50.0), 0.5f);
  // Drop shadows of screen-fixed objects: strength, direction and length (in double: an
  // integer division would make every view narrower than 2,880 pixels shadowless).
  if (e->staticGroup.valid() && e->staticGroup->getNumChildren() > 0) {
    osg::StateSet* ss = e->staticGroup->getChild(0)->getStateSet();
    if (ss && ss->getUniform("alpha"))
      ss->getUniform("alpha")->set(static_cast<float>(p.staticShadowIntensity / 100.0));
  }
  e->staticLightAngle = p.staticShadowAngle;
  e->staticOffset = TLV::staticShadowOffset(previewWidth, p.staticShadowDistance);
  // Depth of field for the next render.
  setDofEnabled(p.depthOfFieldOn);
  setDofStrength(p.depthOfFieldStrength);
  setDofFocus(p.depthOfFieldFocalLength);
  applyLighting(*e);
  // Moon, planets, stars and the Milky Way; lens flares.
  if (e->skyModel.valid()) e->skyModel->setNodeMask(p.moonAndStarsOn ? 1 : 0);
  if (e->milkyWaySphere.valid()) e->milkyWaySphere->setNodeMask(p.moonAndStarsOn ? 1 : 0);
  e->setLensFlaresVisible(p.lensFlareOn != 0);
  // Waves and mirroring of the sea.
  applyWaterSettings();
  // A flat map's surroundings take the background colour: one filter blacks the transparent
  // part out, the other adds the colour.
  if (p.flatMapMode == 1 && flatMapBlackFilter.valid() && flatMapTintFilter.valid()) {
    const uint32_t c = p.ownMapBackgroundColor;
    flatMapBlackFilter->offset.set(-1, -1, -1);
    flatMapTintFilter->offset.set(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f);
  }
  terrain_shading::applyOverlayColours(*e, p.boundariesColor, p.mapBoundaries, p.cityNamesColor);
  applyOverlayFades(p, distance);
}
