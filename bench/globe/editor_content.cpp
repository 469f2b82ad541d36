/*
 * Builds the globe scene and fills it with a fixed load, so that benchmarks sharing it draw
 * comparable content. A caller first makes the scene and goes on only if that succeeded, because
 * the content is added through its earth. The map layer goes through the global project settings,
 * while the route and pictures are attached to the earth directly.
 */
#include "app/wiring/layer_wiring.h"
#include "bench/globe/editor_content.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <osg/Image>
#include <osgDB/WriteFile>

#include "globe/earth.h"
#include "globe/map_layers.h"
#include "model/model.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "scene/scene.h"

bool makeBenchScene(globe_test::RenderedScene& s, int w, int h, const char* benchName, int level) {
  sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
  globe_test::useMapPackages(globe_test::defaultMapsFolder());
  globe_test::makeScene(s, w, h, level);
  if (s.earth && s.viewClass) return true;
  std::fprintf(stderr, "%s: no OpenGL context\n", benchName);
  return false;
}

void showBlueMarbleLayer() {
  std::memset(&projectSettings.mapLayers[0], 0, sizeof(MapLayerConfig));
  // The sizes are bytes of UTF-16 text with its terminator: 10 letters + 1 = 11 units, 22 bytes.
  std::memcpy(projectSettings.mapLayers[0].name, u"BlueMarble", 22);
  std::memcpy(projectSettings.mapLayers[0].format, u"JPG", 8);
  projectSettings.mapLayers[0].tmsSource = 1;
  projectSettings.mapLayers[0].tmsFlags = 1;
  rebuildMapLayers();
}

TLV::Object* addEditorContent(globe_test::RenderedScene& s, const EditorContent& c,
                              const std::string& scratchName) {
  TLV::registerSceneHooks();
  // The installed marker pictures, as the route editor registers them.
  TLV::registerDefaultPointTextures(std::string(TLV_BINARY_DIR) + "/app/gfx/markers/");
  TLV::Itinerary* route = TLV::createItinerary();
  TLV::Itinerary::Style tube;
  tube.curveSegments = 6;
  TLV::Itinerary::StyleImplementation* tubeStyle = TLV::getStyleImplementation(tube, 1);
  for (int i = 0; i < 2500; ++i) {
    // The angle stops one step short of a full turn, so the first point is not repeated. At i =
    // 625 it is a quarter turn: the latitude is the centre plus its radius, the longitude the
    // centre's.
    const double a = i * 2 * 3.141592653589793 / 2500;
    const double lat = c.routeLatitude + c.routeLatRadius * std::sin(a);
    const double lon = c.routeLongitude + c.routeLonRadius * std::cos(a);
    route->addControlPoint(lat, lon, i + 1 == 2500 ? 8 : 6);
    route->addCurvePoint(lat, lon, 0, i * 1000.0, 1, 0.3f, 0.2f, 1, tubeStyle);
  }
  route->setScale(3000);
  s.earth->addObject(route);
  const std::string folder = globe_test::scratchFolder(scratchName);
  osg::ref_ptr<osg::Image> picture = new osg::Image;
  picture->allocateImage(32, 32, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  for (int i = 0; i < 32 * 32; ++i) {
    uint8_t* p = picture->data() + 4 * i;
    p[0] = 255, p[1] = 200, p[2] = 0, p[3] = 255;
  }
  osgDB::writeImageFile(*picture, folder + "/marker.png");
  TLV::Object* first = nullptr;
  for (int i = 0; i < 100; ++i) {
    TLV::Image* o = TLV::createImage(s.earth, platform::utf8ToUtf16(folder + "/marker.png"));
    // A failed picture leaves a gap, since positions follow from i: 37 is row 3, column 7.
    if (!o) continue;
    o->setLatitude(c.gridLatitude + (i / 10) * c.gridLatStep);
    o->setLongitude(c.gridLongitude + (i % 10) * c.gridLonStep);
    o->setAltitude(1000);
    o->setScale(800);
    s.earth->addObject(o);
    if (!first) first = o;
  }
  return first;
}
