// The route line as the viewer sees it: a route of three points over Europe rendered on the
// globe, looked at straight down. The red pixels of the line must lie on the route (through its
// waypoints, along the line the route object computed) and nowhere else, and part-way through
// the film only the travelled part is red. The frames are written to
// TLV_TEST_OUTPUT_DIR/scene/route_pixels_*.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "animation/animation.h"
#include "globe/editor_view.h"
#include "model/model.h"
#include "scene/object_factories.h"
#include "app/wiring/layer_wiring.h"
#include "tests/scene/scene_render_support.h"

namespace {

using globe_test::RenderedScene;

constexpr int kWidth = 480, kHeight = 384;

bool isRed(int r, int g, int b) { return r > 150 && g < 90 && b < 90; }

void addPoint(int slot, double lon, double lat, int16_t stopover, uint8_t stageEnd, int32_t stageFrames) {
  const int i = keyTracks[slot].tracks[0].count;
  Waypoint* w = allocateWaypoint();
  w->stopover = stopover;
  w->stageEnd = stageEnd;
  w->stageFrames = stageFrames;
  w->pointId = projectSettings.nextPointId++;
  waypoints[slot][i] = w;
  for (int t = 0; t < kTrackCount; ++t) {
    keyTracks[slot].tracks[t].keys[i] = TrackKey{0, 0, keyLinear, {}};
    keyTracks[slot].tracks[t].count = i + 1;
  }
  keyTracks[slot].tracks[0].keys[i].value = lon;
  keyTracks[slot].tracks[1].keys[i].value = lat;
}

struct Pixel {
  double x, row;
};

class RoutePixels : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_test::makeSceneWithResources(scene, kWidth, kHeight);
    if (!scene.earth || !scene.viewClass) GTEST_SKIP() << "no OpenGL context";
    scene.earth->clockRunning = false;
    drawInstancedSupported = true;
    registerAnimationHooks();
    previewWidth = kWidth;
    previewHeight = kHeight;
    projectSettings.frameRate = 25.0;
    resetProjectDefaults();
    projectSettings.routeExists[0] = 1;
    projectSettings.lineProgressionFlags = 1;
    projectSettings.lineFadeoffOn = 0;
    projectSettings.mountainsOn = 0;
    projectSettings.lineCalculation = 0;
    for (int k = 0; k < 4; ++k) projectSettings.displayToggles[k] = 1;
    // One stage of 100 frames from the Gulf of Lion over Bavaria to the Adriatic; the middle
    // point is a plain waypoint, so the film is nothing but movement.
    addPoint(0, 3, 42, 1, 0, 0);
    addPoint(0, 10, 48, 0, 0, 0);
    addPoint(0, 17, 42, 1, 1, 100);
    computeAllSlotTiming();

    route = TLV::createItinerary();
    ASSERT_NE(route, nullptr);
    for (int i = 0; i < 3; ++i)
      route->addControlPoint(keyTracks[0].tracks[1].keys[i].value, keyTracks[0].tracks[0].keys[i].value, 6);
    route->radius = 40000.0;
    route->setColor(1, 1, 1, 1);
    scene.earth->addObject(route);
    TLV::itineraries[0] = route;
    TLV::Itinerary::Style tube;
    tube.curveSegments = 8;
    tube.flatShading = 0;
    tube.diffuseColor[0] = tube.diffuseColor[1] = tube.diffuseColor[2] = 0.8f;
    tube.patternColorA = 0xffffffffu;
    tube.plainWhite = 1;
    TLV::Itinerary::StyleImplementation* body = TLV::getStyleImplementation(tube, 0);
    for (int set = 0; set < 4; ++set) lineBodies[set][0] = body;
    defaultLineBodies[0] = body;
    projectSettings.lineStyleBodyKind[0] = 0;
    projectSettings.lineStyleBody[0].texture = 1;
    projectSettings.lineStyleColor1[0] = 0xffff2020;

    globe_test::lookAt(scene.earth, 44, 10, 3.5e6, 0, -90);
    outputRenderActive = 1;
    renderFromCameraTrack = 0;
  }

  void TearDown() override {
    outputRenderActive = 0;
    clearProjectScene();
    for (auto& it : TLV::itineraries) it = nullptr;
    for (auto& l : lineBodies[0]) l = nullptr;
    freeAllWaypoints();
    for (auto& slot : keyTracks)
      for (auto& t : slot.tracks) t.count = 0;
  }

  // The frame of a field (the line is rebuilt by the first frame's update pass).
  std::vector<uint8_t> frameAt(int field, const std::string& name) {
    setAnimationFrame(field, 0);
    globe_test::render(scene, true);
    std::vector<uint8_t> frame = globe_test::render(scene, true);
    scene_test::writePng("route_pixels_" + name + ".png", frame, kWidth, kHeight);
    return frame;
  }

  Pixel pixelOf(double lat, double lon, double alt) {
    Pixel p{-1, -1};
    EXPECT_TRUE(scene_test::projectToPixel(scene, scene_test::worldPoint(scene, lat, lon, alt), p.x, p.row));
    return p;
  }

  int redNear(const std::vector<uint8_t>& frame, const Pixel& p, int radius) {
    return scene_test::countPixels(frame, kWidth, kHeight, p.x, p.row, radius, isRed);
  }

  // The travelled points of the line the route object computed (red in its colour data), in
  // pixels, as far as they lie inside the picture.
  std::vector<Pixel> travelledCurve() {
    std::vector<Pixel> pixels;
    for (size_t i = 0; i < route->curvePositions.size() && i < route->curveColors.size(); ++i) {
      const auto& c = route->curveColors[i];
      if (!(c.r > 0.9f && c.g < 0.5f)) continue;
      const auto& q = route->curvePositions[i];
      const Pixel p = pixelOf(q.latitude, q.longitude, q.altitude);
      if (p.x >= 3 && p.row >= 3 && p.x < kWidth - 3 && p.row < kHeight - 3) pixels.push_back(p);
    }
    return pixels;
  }

  // Red pixels farther than `distance` from every travelled curve point.
  static int redAwayFrom(const std::vector<uint8_t>& frame, const std::vector<Pixel>& curve,
                         double distance) {
    int away = 0;
    for (int row = 0; row < kHeight; ++row)
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t* p = &frame[(static_cast<size_t>(row) * kWidth + x) * 3];
        if (!isRed(p[2], p[1], p[0])) continue;
        bool near = false;
        for (const Pixel& c : curve)
          if (std::hypot(c.x - x, c.row - row) <= distance) {
            near = true;
            break;
          }
        away += near ? 0 : 1;
      }
    return away;
  }

  RenderedScene scene;
  TLV::Itinerary* route = nullptr;
};

TEST_F(RoutePixels, TheWholeLineShowsOnTheRouteAndNowhereElse) {
  const std::vector<uint8_t> frame = frameAt(200, "end");
  int red = 0;
  for (size_t i = 0; i + 2 < frame.size(); i += 3) red += isRed(frame[i + 2], frame[i + 1], frame[i]);
  std::printf("red pixels of the whole line: %d\n", red);
  // A 40 km tube along about 2,000 km of route at 3,500 km range is a few pixels wide.
  EXPECT_GT(red, 400);
  // Through every waypoint.
  const double lonLat[3][2] = {{3, 42}, {10, 48}, {17, 42}};
  for (const auto& w : lonLat)
    EXPECT_GT(redNear(frame, pixelOf(w[1], w[0], 0), 4), 3) << "no line at " << w[0] << "," << w[1];
  // Along the whole computed line: nearly every travelled curve point has red under it (a few
  // may be hidden where the tube turns away), and no red stands off the line.
  const std::vector<Pixel> curve = travelledCurve();
  ASSERT_GT(curve.size(), 20u);
  int covered = 0;
  for (const Pixel& p : curve) covered += redNear(frame, p, 2) > 0 ? 1 : 0;
  std::printf("curve points %zu, with red under them %d\n", curve.size(), covered);
  EXPECT_GE(covered * 10, static_cast<int>(curve.size()) * 9);
  EXPECT_LE(redAwayFrom(frame, curve, 6.0), red / 100) << "red pixels away from the route";
}

TEST_F(RoutePixels, PartWayOnlyTheTravelledPartIsRed) {
  const std::vector<uint8_t> frame = frameAt(50, "quarter");
  std::printf("route time at field 50: %.1f\n", routeTimes[0]);
  ASSERT_GT(routeTimes[0], 1000.0);
  ASSERT_LT(routeTimes[0], 9000.0);
  EXPECT_GT(redNear(frame, pixelOf(42, 3, 0), 4), 3) << "the start is travelled";
  EXPECT_EQ(redNear(frame, pixelOf(48, 10, 0), 15), 0) << "the middle point is still ahead";
  EXPECT_EQ(redNear(frame, pixelOf(42, 17, 0), 15), 0) << "the end is still ahead";
  const std::vector<Pixel> curve = travelledCurve();
  ASSERT_GT(curve.size(), 5u);
  int covered = 0;
  for (const Pixel& p : curve) covered += redNear(frame, p, 2) > 0 ? 1 : 0;
  EXPECT_GE(covered * 10, static_cast<int>(curve.size()) * 9);
  int red = 0;
  for (size_t i = 0; i + 2 < frame.size(); i += 3) red += isRed(frame[i + 2], frame[i + 1], frame[i]);
  EXPECT_LE(redAwayFrom(frame, curve, 6.0), red / 100 + 1) << "red pixels ahead of the film";
}

}  // namespace
