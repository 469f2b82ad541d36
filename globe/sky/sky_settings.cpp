// Sky settings reached through the globe scene.
#include "globe/sky/sky_settings.h"

#include <osg/MatrixTransform>
#include <osgDB/ReadFile>
#include <osgTerrain/Layer>
#include <osgTerrain/TerrainTile>

#include "globe/earth.h"
#include "globe/sky/ephemeris_model.h"
#include "globe/sky/sky_layers.h"
#include "globe/sky/sky_resources.h"
#include "platform/text.h"

// The time goes straight into the model. With no globe scene, or with a sky model of another type,
// nothing is kept for later, so the call has to be repeated once the model exists.
void setSkyCalendarTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                        int32_t second) {
  if (!globeScene) return;
  auto* model = dynamic_cast<osgEphemeris::EphemerisModel*>(globeScene->skyModel.get());
  if (model) model->setCalendarTime(osgEphemeris::makeCalendarTime(year, month, day, hour, minute, second));
}

// Only stores the angles in the scene; no light is moved here.
void setSunPosition(double latitude, double longitude) {
  if (!globeScene) return;
  globeScene->sunLatitude = latitude;
  globeScene->sunLongitude = longitude;
}

void applyCloudImage(const std::u16string& path) {
  TLV::Earth* e = globeScene;
  if (!e) return;
  std::string name = platform::utf16ToUtf8(path);
  // Read before anything is changed, so a failed read leaves both the stored path and the shells
  // as they were.
  osg::ref_ptr<osg::Image> image = osgDB::readRefImageFile(sky::installationFile(name));
  if (!image.valid()) return;
  e->cloudImagePath = name;
  const bool translucent = sky::hasTranslucentPixels(image.get());
  for (osg::Node* layer : {e->outerCloudLayer.get(), e->innerCloudLayer.get()}) {
    osg::Group* g = layer ? layer->asGroup() : nullptr;
    if (!g) continue;
    // Children that are not terrain tiles, or have no image as colour layer 0, are skipped.
    for (unsigned k = 0; k < g->getNumChildren(); ++k) {
      auto* tile = dynamic_cast<osgTerrain::TerrainTile*>(g->getChild(k));
      if (!tile) continue;
      auto* colour = dynamic_cast<osgTerrain::ImageLayer*>(tile->getColorLayer(0));
      if (!colour) continue;
      colour->setImage(image.get());
      // Layer and tile are both marked dirty so that the tile is built again with the new picture.
      colour->dirty();
      tile->setDirty(true);
      if (osg::StateSet* ss = tile->getStateSet())
        if (osg::Uniform* u = ss->getUniform("trans")) u->set(translucent);
    }
  }
}
