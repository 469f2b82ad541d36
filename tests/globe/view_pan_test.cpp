// Panning the globe seen straight down through the view interaction: the grabbed point follows
// the pointer, the picture moves without turning (a second point keeps its place beside the
// grabbed one), and the press and release that wrap the drag leave the picture as it is.
#include <gtest/gtest.h>

#include <cmath>

#include "globe/geo/tile_source_mbtiles.h"
#include "globe/scene_settings.h"
#include "platform/paths.h"
#include "tests/globe/globe_test_support.h"

namespace {

using globe_test::RenderedScene;

void gridColour(double lon, double lat, int, uint8_t rgb[3]) {
  rgb[0] = lon > 0 ? 200 : 40;
  rgb[1] = lat > 0 ? 200 : 40;
  const bool line = std::fabs(std::remainder(lon, 10.0)) < 0.6 ||
                    std::fabs(std::remainder(lat, 10.0)) < 0.6;
  rgb[2] = line ? 255 : 0;
}

constexpr int kWidth = 480, kHeight = 360;

struct ViewPan : ::testing::Test {
  void SetUp() override {
    folder = globe_test::scratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    const std::string path = platform::joinPath(folder, "grid.mbtiles");
    ASSERT_TRUE(globe_test::writeGeodeticMbTiles(path, 3, 64, gridColour));
    globe_test::makeScene(s, kWidth, kHeight);
    if (!s.earth || !s.viewClass) GTEST_SKIP() << "no OpenGL context";
    source = new geo::MbTilesSource(path, "png");
    s.earth->mapNode->addLayer(new geo::Layer(geo::Layer::Kind::Image, "grid", source.get()));
    s.earth->viewRoot->getOrCreateStateSet()->getUniform("lighting")->set(false);
  }
  TLV::ViewInteraction& view() { return *s.earth->getInteraction(); }
  // Window position (y from the top) of a geographic point.
  bool windowOf(double lat, double lon, double& x, double& y) {
    int ix = 0, iy = 0;
    if (!view().geoToWindow(lat, lon, 0, ix, iy)) return false;
    x = ix;
    y = kHeight - iy;
    return true;
  }
  // Screen angle (degrees) of the line from one geographic point to another.
  double screenAngle(double lat0, double lon0, double lat1, double lon1) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_TRUE(windowOf(lat0, lon0, x0, y0));
    EXPECT_TRUE(windowOf(lat1, lon1, x1, y1));
    return std::atan2(y1 - y0, x1 - x0) * 180 / M_PI;
  }
  void frame() { globe_test::render(s, false); }
  RenderedScene s;
  std::string folder;
  osg::ref_ptr<geo::MbTilesSource> source;
};

// A left drag across the globe seen straight down, wrapped as the editor wraps it: the press
// reaches the manipulator with the first move, and after the release the eye is set again from
// its own position and attitude. East stays to the right and north up all along.
TEST_F(ViewPan, StraightDownPanMovesThePictureWithoutTurningIt) {
  struct Case {
    double heading;  // the picture's north, clockwise from up
    int dx, dy;      // the drag in pixels
  } cases[] = {{0, 90, -60}, {0, -120, 80}, {0, 0, 100}, {40, 100, 40}};
  for (const Case& c : cases) {
    globe_test::lookAt(s.earth, 20, 10, 12000000, c.heading, -90);
    globe_test::render(s, true);
    const double before = screenAngle(20, 10, 20, 20);
    const int x0 = kWidth / 2, y0 = kHeight / 2;
    view().mousePress(x0, y0, 1);
    for (int i = 1; i <= 6; ++i) {
      view().mouseMove(x0 + c.dx * i / 6, y0 + c.dy * i / 6);
      frame();
    }
    double lat = 0, lon = 0;
    ASSERT_TRUE(view().windowToGeo(x0 + c.dx, kHeight - (y0 + c.dy), lat, lon));
    view().mouseRelease(x0 + c.dx, y0 + c.dy, 1);
    frame();
    const double released = screenAngle(lat, lon, lat, lon + 10);
    double e[6];
    s.earth->getCameraEye(e[0], e[1], e[2], e[3], e[4], e[5]);
    setCameraEye(e[0], e[1], e[2], e[3], e[4], e[5]);
    frame();
    // The grabbed point is still under the pointer, and a line to the east has kept its
    // direction on the screen.
    double x, y;
    ASSERT_TRUE(windowOf(lat, lon, x, y));
    EXPECT_NEAR(x, x0 + c.dx, 3) << "heading " << c.heading;
    EXPECT_NEAR(y, y0 + c.dy, 3) << "heading " << c.heading;
    // Setting the eye again changes nothing; the drag itself moved the globe as a whole (the
    // parallel keeps its direction up to the curvature of the globe in perspective).
    const double after = screenAngle(lat, lon, lat, lon + 10);
    // (Positions are whole pixels: about a degree of slack on a 100-pixel line.)
    EXPECT_NEAR(std::remainder(after - released, 360.0), 0.0, 2.0)
        << "heading " << c.heading << ": the picture turned at the release";
    EXPECT_NEAR(std::remainder(after - before, 360.0), 0.0, 8.0)
        << "heading " << c.heading << ": the picture turned";
  }
  globe_test::writeBgrPng("view_pan_straight_down.png", globe_test::render(s, true), kWidth, kHeight);
}

// The point grabbed at the press ends under the pointer whether each move of the drag had a
// frame of its own or all of them came before one frame (a slow view takes in the moves that
// waited during its frame at once): no move may turn the globe again by the ones before it.
TEST_F(ViewPan, TheGrabbedPointFollowsThePointerHoweverManyMovesCameBetweenFrames) {
  for (int movesPerFrame : {1, 6, 30}) {
    globe_test::lookAt(s.earth, 20, 10, 12000000, 0, -90);
    globe_test::render(s, true);
    const int x0 = kWidth / 2, y0 = kHeight / 2, dx = 90, dy = -60, moves = 30;
    double lat = 0, lon = 0;
    ASSERT_TRUE(view().windowToGeo(x0, kHeight - y0, lat, lon));
    view().mousePress(x0, y0, 1);
    for (int i = 1; i <= moves; ++i) {
      view().mouseMove(x0 + dx * i / moves, y0 + dy * i / moves);
      if (i % movesPerFrame == 0) frame();
    }
    view().mouseRelease(x0 + dx, y0 + dy, 1);
    frame();
    double x = 0, y = 0;
    ASSERT_TRUE(windowOf(lat, lon, x, y));
    EXPECT_NEAR(x, x0 + dx, 3) << movesPerFrame << " moves a frame";
    EXPECT_NEAR(y, y0 + dy, 3) << movesPerFrame << " moves a frame";
  }
}

// Setting the eye to what it reads leaves a straight-down view as it is, at any heading.
TEST_F(ViewPan, EyeReadBackKeepsAStraightDownView) {
  for (double heading : {0.0, 30.0, 135.0, -60.0}) {
    globe_test::lookAt(s.earth, -35, 140, 5000000, heading, -90);
    globe_test::render(s, true);
    const double before = screenAngle(-35, 140, -35, 150);
    double e[6];
    s.earth->getCameraEye(e[0], e[1], e[2], e[3], e[4], e[5]);
    EXPECT_NEAR(e[5], 0.0, 1e-6) << "no roll in a straight-down view, heading " << heading;
    setCameraEye(e[0], e[1], e[2], e[3], e[4], e[5]);
    frame();
    EXPECT_NEAR(std::remainder(screenAngle(-35, 140, -35, 150) - before, 360.0), 0.0, 1.0)
        << "heading " << heading;
  }
}

}  // namespace
