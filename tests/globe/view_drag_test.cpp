// Mouse navigation of a rendered globe through the view interaction: a left drag carries the
// grabbed globe point along with the pointer, a right drag turns the view, a press and release
// at one place leaves the view where it was; frames of each are written for review.
#include <gtest/gtest.h>

#include <cmath>

#include "globe/geo/tile_source_mbtiles.h"
#include "platform/paths.h"
#include "tests/globe/globe_test_support.h"

namespace {

using globe_test::RenderedScene;

// Red east of Greenwich, green north of the equator, a grid line every 10 degrees.
void gridColour(double lon, double lat, int, uint8_t rgb[3]) {
  rgb[0] = lon > 0 ? 200 : 40;
  rgb[1] = lat > 0 ? 200 : 40;
  const bool line = std::fabs(std::remainder(lon, 10.0)) < 0.6 ||
                    std::fabs(std::remainder(lat, 10.0)) < 0.6;
  rgb[2] = line ? 255 : 0;
}

constexpr int kWidth = 480, kHeight = 360;

struct ViewDrag : ::testing::Test {
  void SetUp() override {
    folder = globe_test::scratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    const std::string path = platform::joinPath(folder, "grid.mbtiles");
    ASSERT_TRUE(globe_test::writeGeodeticMbTiles(path, 3, 64, gridColour));
    globe_test::makeScene(s, kWidth, kHeight);
    if (!s.earth || !s.viewClass) GTEST_SKIP() << "no OpenGL context";
    source = new geo::MbTilesSource(path, "png");
    s.earth->mapNode->addLayer(new geo::Layer(geo::Layer::Kind::Image, "grid", source.get()));
    s.earth->viewRoot->getOrCreateStateSet()->getUniform("lighting")->set(false);
    globe_test::lookAt(s.earth, 20, 10, 12000000, 0, -90);
    globe_test::render(s, true);
  }
  TLV::ViewInteraction& view() { return *s.earth->getInteraction(); }
  // Geographic point under a window point given from the top.
  bool geoAt(int x, int yFromTop, double& lat, double& lon) {
    return view().windowToGeo(x, kHeight - yFromTop, lat, lon);
  }
  // A drag in steps, each followed by a frame (the manipulator acts on events in frames).
  void drag(int button, int x0, int y0, int x1, int y1, int steps) {
    view().mousePress(x0, y0, button);
    globe_test::render(s, false);
    for (int i = 1; i <= steps; ++i) {
      view().mouseMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
      globe_test::render(s, false);
    }
    view().mouseRelease(x1, y1, button);
    globe_test::render(s, false);
  }
  RenderedScene s;
  std::string folder;
  osg::ref_ptr<geo::MbTilesSource> source;
};

TEST_F(ViewDrag, LeftDragKeepsTheGrabbedPointUnderThePointer) {
  const int x0 = kWidth / 2, y0 = kHeight / 2, x1 = x0 + 90, y1 = y0 + 40;
  double lat0 = 0, lon0 = 0;
  ASSERT_TRUE(geoAt(x0, y0, lat0, lon0));
  EXPECT_NEAR(lat0, 20, 0.5);
  EXPECT_NEAR(lon0, 10, 0.5);
  globe_test::writeBgrPng("view_drag_before_drag.png", globe_test::render(s, true), kWidth, kHeight);

  drag(1, x0, y0, x1, y1, 6);
  double lat1 = 0, lon1 = 0;
  ASSERT_TRUE(geoAt(x1, y1, lat1, lon1));
  EXPECT_NEAR(lat1, lat0, 0.3);
  EXPECT_NEAR(lon1, lon0, 0.3);
  // The view centre moved against the drag: west and north of where it was.
  const CameraViewpoint vp = s.earth->manipulator->getViewpoint();
  EXPECT_LT(vp.longitude, 10 - 2);
  EXPECT_GT(vp.latitude, 20 + 1);
  EXPECT_NEAR(vp.range, 12000000, 1000) << "a pan keeps the distance";
  globe_test::writeBgrPng("view_drag_after_left_drag.png", globe_test::render(s, true), kWidth, kHeight);
}

TEST_F(ViewDrag, PressAndReleaseAtOnePlaceLeaveTheView) {
  const CameraViewpoint before = s.earth->manipulator->getViewpoint();
  drag(1, 200, 150, 200, 150, 0);
  const CameraViewpoint after = s.earth->manipulator->getViewpoint();
  // The press re-derives the focal point from the eye: it may settle by a few metres.
  EXPECT_NEAR(after.latitude, before.latitude, 0.01);
  EXPECT_NEAR(after.longitude, before.longitude, 0.01);
  EXPECT_NEAR(after.range, before.range, 1.0);
}

TEST_F(ViewDrag, RightDragTurnsTheViewWithoutMovingItsCentre) {
  globe_test::lookAt(s.earth, 20, 10, 12000000, 0, -60);
  globe_test::render(s, true);
  const CameraViewpoint before = s.earth->manipulator->getViewpoint();
  drag(3, kWidth / 2, kHeight / 2, kWidth / 2 + 120, kHeight / 2, 8);
  const CameraViewpoint after = s.earth->manipulator->getViewpoint();
  EXPECT_GT(std::fabs(after.heading - before.heading), 0.5) << "the heading turned";
  EXPECT_NEAR(after.latitude, before.latitude, 0.5);
  EXPECT_NEAR(after.longitude, before.longitude, 0.5);
  EXPECT_GE(after.pitch, -90.0);
  EXPECT_LE(after.pitch, 0.0);
  globe_test::writeBgrPng("view_drag_after_right_drag.png", globe_test::render(s, true), kWidth, kHeight);
}

TEST_F(ViewDrag, GeoAndWindowConversionsAreInverse) {
  int x = 0, y = 0;
  ASSERT_TRUE(view().geoToWindow(20, 10, 0, x, y));
  EXPECT_NEAR(x, kWidth / 2, 2);
  EXPECT_NEAR(y, kHeight / 2, 2);
  double lat = 0, lon = 0;
  ASSERT_TRUE(view().geoToWindow(25, 15, 0, x, y));
  ASSERT_TRUE(view().windowToGeo(x, y, lat, lon));
  EXPECT_NEAR(lat, 25, 0.2);
  EXPECT_NEAR(lon, 15, 0.2);
}

}  // namespace
