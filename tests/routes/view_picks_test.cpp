// Picking in a rendered 3D view: a press on a route's control point finds the route and the
// point's index (also a few pixels beside it, not farther), a press on a picture on the globe
// finds the picture and selecting it highlights it; empty sky finds nothing.
#include <gtest/gtest.h>

#include <osg/Image>
#include <osgDB/WriteFile>

#include "app/wiring/layer_wiring.h"
#include "globe/view_picks.h"
#include "platform/text.h"
#include "scene/scene.h"
#include "tests/globe/globe_test_support.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;

struct ViewPicks : ::testing::Test {
  void SetUp() override {
    TLV::registerSceneHooks();
    globe_test::makeScene(s, kWidth, kHeight);
    if (!s.earth || !s.viewClass) GTEST_SKIP() << "no OpenGL context";
    globeScene = s.earth;
    globe_test::lookAt(s.earth, 20, 10, 3000000, 0, -90);
  }
  void TearDown() override { globeScene = nullptr; }
  globe_test::RenderedScene s;
};

TEST_F(ViewPicks, ControlPointsArePickedWithinTheirMarkerAndNotBeside) {
  TLV::Itinerary* route = TLV::createItinerary();
  ASSERT_NE(route, nullptr);
  const double lons[3] = {6.0, 10.0, 14.0};
  for (int i = 0; i < 3; ++i) route->addControlPoint(20.0, lons[i], i == 2 ? 8 : 6);
  route->setScale(3000);
  route->setPickable(true);
  s.earth->addObject(route);
  globe_test::render(s, true);
  TLV::ViewInteraction& view = *s.earth->getInteraction();
  struct Case {
    int point, dx, dy;
    int expected;
  };
  const Case cases[] = {{1, 0, 0, 1}, {0, 3, 0, 0}, {2, 0, -4, 2}, {1, 30, 0, -1}, {1, 0, 20, -1}};
  for (const Case& c : cases) {
    int x = 0, y = 0;
    ASSERT_TRUE(view.geoToWindow(20.0, lons[c.point], 0.0, x, y));
    int32_t index = 77;
    TLV::Object* hit = TLV::pickItinerary(view, x + c.dx, y + c.dy, index);
    EXPECT_EQ(index, c.expected) << c.point << " " << c.dx << " " << c.dy;
    EXPECT_EQ(hit, c.expected >= 0 ? static_cast<TLV::Object*>(route) : nullptr);
  }
  // The far side of the globe is never picked: the sky beside it finds nothing either.
  int32_t index = 5;
  EXPECT_EQ(TLV::pickItinerary(view, 2, kHeight - 2, index), nullptr);
  EXPECT_EQ(index, -1);
}

TEST_F(ViewPicks, APictureOnTheGlobeIsPickedAndSelectionHighlightsIt) {
  const std::string folder = globe_test::scratchFolder("view_picks");
  osg::ref_ptr<osg::Image> picture = new osg::Image;
  picture->allocateImage(32, 32, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  for (int i = 0; i < 32 * 32; ++i) {
    uint8_t* p = picture->data() + 4 * i;
    p[0] = 255, p[1] = 0, p[2] = 255, p[3] = 255;
  }
  ASSERT_TRUE(osgDB::writeImageFile(*picture, folder + "/magenta.png"));
  TLV::Image* o = TLV::createImage(s.earth, platform::utf8ToUtf16(folder + "/magenta.png"));
  ASSERT_NE(o, nullptr);
  o->setLatitude(20.0);
  o->setLongitude(10.0);
  o->setAltitude(1000);
  o->setScale(4000);
  s.earth->addObject(o);
  globe_test::render(s, true);
  TLV::ViewInteraction& view = *s.earth->getInteraction();
  int x = 0, y = 0;
  ASSERT_TRUE(view.geoToWindow(20.0, 10.0, 1000.0, x, y));
  EXPECT_EQ(TLV::pickObject(view, x, y), static_cast<TLV::Object*>(o));
  EXPECT_EQ(TLV::pickObject(view, 2, kHeight - 2), nullptr);
  TLV::selectObject(view, o);
  EXPECT_EQ(o->highlightState, TLV::HighlightSelected);
  TLV::hoverObject(view, o);
  EXPECT_EQ(o->highlightState, TLV::HighlightHovered);
  TLV::hoverObject(view, nullptr);
  EXPECT_EQ(o->highlightState, TLV::HighlightSelected);
  TLV::selectObject(view, nullptr);
  EXPECT_EQ(o->highlightState, TLV::HighlightNone);
  globe_test::writeBgrPng("view_picks_picture.png", globe_test::render(s, true), kWidth, kHeight);
}

}  // namespace
