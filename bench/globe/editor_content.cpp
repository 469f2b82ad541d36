#include "bench/globe/editor_content.h"

#include <cmath>
#include <cstdint>

#include <osg/Image>
#include <osgDB/WriteFile>

#include "platform/text.h"
#include "scene/scene.h"

TLV::Object* addEditorContent(globe_test::RenderedScene& s, const EditorContent& c,
                              const std::string& scratchName) {
  TLV::registerSceneHooks();
  TLV::Itinerary* route = TLV::createItinerary();
  TLV::Itinerary::Style tube;
  tube.curveSegments = 6;
  TLV::Itinerary::StyleImplementation* tubeStyle = TLV::getStyleImplementation(tube, 1);
  for (int i = 0; i < 2500; ++i) {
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
