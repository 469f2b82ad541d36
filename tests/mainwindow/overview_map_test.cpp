// The overview map: where a place lands on the map, where a click flies to, and the route dot
// drawn into a laid-out 1024 x 720 main window.
#include <gtest/gtest.h>

#include <cstring>

#include "mainwindow/control_ids.h"
#include "mainwindow/overview_map.h"
#include "model/route_slots.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

TEST(OverviewMapProjection, PlacesWrapIntoTheWorldMap) {
  struct Case {
    double lon, lat;
    int32_t x, y;
  };
  // The map's top-left pixel at (338, 470), as in a 1024-wide window.
  const Case cases[] = {{0, 0, 503, 552},     {540, 0, 668, 552},  {-190, 0, 658, 552},
                        {-180, 90, 338, 470}, {180, -90, 668, 635}, {-720, 45, 503, 511}};
  for (const Case& c : cases) {
    int32_t x = 0, y = 0;
    overviewMapPoint(c.lon, c.lat, 338, 470, x, y);
    EXPECT_EQ(x, c.x) << c.lon << " " << c.lat;
    EXPECT_EQ(y, c.y) << c.lon << " " << c.lat;
  }
}

TEST(OverviewMapClick, ConvertsTheReleasePositionAsItComes) {
  double lon = 0, lat = 0;
  overviewMapClickTarget(338, 470, 338, 470, lon, lat);
  EXPECT_DOUBLE_EQ(lon, -180);
  EXPECT_DOUBLE_EQ(lat, 90);
  overviewMapClickTarget(338 + 165, 470 + 82, 338, 470, lon, lat);
  EXPECT_DOUBLE_EQ(lon, 0);
  EXPECT_NEAR(lat, 0.5454545, 1e-6);
  overviewMapClickTarget(338 + 400, 470 - 10, 338, 470, lon, lat);
  EXPECT_GT(lon, 180);
  EXPECT_GT(lat, 90);
}

class OverviewMapDots : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    std::memset(&keyTracks[0].tracks[0], 0, sizeof(KeyTrack));
    std::memset(&keyTracks[0].tracks[1], 0, sizeof(KeyTrack));
    keyTracks[0].tracks[0].count = 1;
    keyTracks[0].tracks[1].count = 1;
    projectSettings.displayToggles[0] = 1;
    projectSettings.mainTab = TabRoute;
    projectSettings.flatMapMode = 0;
  }
  void TearDown() override {
    keyTracks[0].tracks[0].count = 0;
    keyTracks[0].tracks[1].count = 0;
    MainWindowFixture::TearDown();
  }
};

TEST_F(OverviewMapDots, RoutePointAtZeroZeroIsARedDotWithHalfCoveredNeighbours) {
  const Control& map = control(ctl::OverviewMap);
  ASSERT_EQ(map.x, 338);
  ASSERT_EQ(map.y, 470);
  drawOverviewMap();
  savePng("overview_map_route_dot");
  EXPECT_EQ(pixel(503, 552), 0xFF0000u);
  const uint32_t left = pixel(502, 552);
  EXPECT_NE(left, 0xFF0000u);
  EXPECT_GE(left >> 16, 0x80u) << "the neighbour is red blended at half over the map";

  // Flat map: the picture without dots.
  projectSettings.flatMapMode = 1;
  drawOverviewMap();
  EXPECT_NE(pixel(503, 552), 0xFF0000u);
  // Route display off: no dot either.
  projectSettings.flatMapMode = 0;
  projectSettings.displayToggles[0] = 0;
  drawOverviewMap();
  EXPECT_NE(pixel(503, 552), 0xFF0000u);
}

}  // namespace
