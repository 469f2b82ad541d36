// The globe view of the map dialogs' test: an imported own map as additional map 1, seen from
// above 0/0 and above 75 N, written as PNGs for review.
#include <cstring>
#include <string>
#include <vector>

#include "globe/earth.h"
#include "globe/map_layers.h"
#include "maps/map_descriptions.h"
#include "model/project_settings.h"
#include "platform/text.h"
#include "tests/globe/globe_test_support.h"

bool renderPlacedMap(const std::u16string& name, const std::string& cacheFolder,
                     uint8_t centre[3], uint8_t north[3]) {
  MapLayerConfig& r = projectSettings.mapLayers[1];
  std::memset(&r, 0, sizeof r);
  r.kind = 3;
  platform::u16ToArray(r.name, name);
  platform::u16ToArray(r.format, u"PNG");
  platform::u16ToArray(r.cachePath, platform::utf8ToUtf16(cacheFolder));
  r.tileSize = 512;
  r.tmsSource = 1;
  r.tmsFlags = 1;
  // As the own-maps dialog does after an import: the new map's description is read back, and
  // the rebuild believes the record's cache folder because that description names it.
  scanMapDescriptions();
  globe_test::RenderedScene s;
  globe_test::makeScene(s, 256, 256);
  if (!s.earth || !s.viewClass) return false;
  s.earth->viewRoot->getOrCreateStateSet()->getUniform("lighting")->set(false);
  rebuildMapLayers();
  globe_test::lookAt(s.earth, 0, 0, 1.6e7, 0, -90);
  std::vector<uint8_t> view = globe_test::render(s, true);
  globe_test::writeBgrPng("adapted_map_on_globe.png", view, 256, 256);
  globe_test::pixelRgb(view, 256, 128, 128, centre);  // 0/0: inside the placed picture
  globe_test::lookAt(s.earth, 75, 0, 2e6, 0, -90);
  view = globe_test::render(s, true);
  globe_test::writeBgrPng("adapted_map_north.png", view, 256, 256);
  globe_test::pixelRgb(view, 256, 128, 128, north);  // 75 N: north of the picture
  detachMapLayers();
  std::memset(&r, 0, sizeof r);
  return true;
}
