// The project's visual settings applied to the globe scene.
#include "globe/visual_settings.h"

#include <osg/Light>

#include <cmath>

#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/postprocess.h"
#include "globe/scene_settings.h"
#include "model/project_settings.h"

namespace {

// (R, G, B) of a 0xAARRGGBB colour in 0 ... 1, alpha 1.
void colourOf(uint32_t c, float out[4]) {
  out[0] = ((c >> 16) & 0xFF) / 255.0f;
  out[1] = ((c >> 8) & 0xFF) / 255.0f;
  out[2] = (c & 0xFF) / 255.0f;
  out[3] = 1.0f;
}

}  // namespace

double cloudScaleOfHeight(int32_t h) {
  if (h < 100) return std::pow(h / 311.6886416411, 2.2) * 0.1 + 1.0018;
  return (h - 100) / 10000.0 + 1.01;
}

void updateScene() {
  TLV::Earth* e = globeScene;
  if (!e) return;
  const ProjectSettings& p = projectSettings;
  // Clouds: shown or not, and the height of their shells.
  if (e->outerCloudLayer.valid()) e->outerCloudLayer->setNodeMask(p.cloudsOn ? 0x8001 : 0);
  if (e->innerCloudLayer.valid()) e->innerCloudLayer->setNodeMask(p.cloudsOn ? 1 : 0);
  // The shells' matrices are rebuilt only when the height changed.
  static double lastCloudScale = -1.0;
  const double cloudScale = cloudScaleOfHeight(p.cloudHeight);
  if (cloudScale != lastCloudScale) {
    lastCloudScale = cloudScale;
    setCloudScale(cloudScale);
  }
  // Sun colours, also into the light itself.
  colourOf(p.ambientLightColor, e->sunAmbient);
  colourOf(p.lightColor, e->sunDiffuse);
  if (e->sunLight.valid() && e->sunLight->getLight()) {
    osg::Light* light = e->sunLight->getLight();
    light->setAmbient(osg::Vec4(e->sunAmbient[0], e->sunAmbient[1], e->sunAmbient[2], 1));
    light->setDiffuse(osg::Vec4(e->sunDiffuse[0], e->sunDiffuse[1], e->sunDiffuse[2], 1));
  }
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
  // Moon, planets, stars and the Milky Way; lens flares.
  if (e->skyModel.valid()) e->skyModel->setNodeMask(p.moonAndStarsOn ? 1 : 0);
  if (e->milkyWaySphere.valid()) e->milkyWaySphere->setNodeMask(p.moonAndStarsOn ? 1 : 0);
  e->setLensFlaresVisible(p.lensFlareOn != 0);
  // Waves and mirroring of the sea.
  applyWaterSettings();
}
