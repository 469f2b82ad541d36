// A fixture project rendered on the globe at given fields: the route line grows with the film,
// the stopover text and a free text stand where they belong, the safe-area frame shows on a
// preview. Each field is written as a PNG under TLV_TEST_OUTPUT_DIR/animation/ with its phase,
// fade level and time printed.
#include <gtest/gtest.h>

#include <osg/Image>
#include <osgDB/WriteFile>

#include <cstdio>
#include <string>
#include <vector>

#include "animation/animation.h"
#include "globe/geo/tile_source_mbtiles.h"
#include "globe/editor_view.h"
#include "model/model.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "scene/object_factories.h"
#include "app/wiring/layer_wiring.h"
#include "tests/scene/scene_render_support.h"

namespace {

using globe_test::RenderedScene;

constexpr int kWidth = 480, kHeight = 384;

std::string writePng(const std::string& name, const std::vector<uint8_t>& bgr) {
  const std::string folder = std::string(TLV_TEST_OUTPUT_DIR) + "/animation";
  platform::makeFolders(folder);
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(kWidth, kHeight, 1, GL_RGB, GL_UNSIGNED_BYTE);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = &bgr[(static_cast<size_t>(y) * kWidth + x) * 3];
      uint8_t* q = image->data(x, kHeight - 1 - y);
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
    }
  const std::string path = folder + "/" + name;
  osgDB::writeImageFile(*image, path);
  return path;
}

// Pixels that are clearly the red route line.
int redPixels(const std::vector<uint8_t>& bgr) {
  int n = 0;
  for (size_t i = 0; i + 2 < bgr.size(); i += 3)
    if (bgr[i + 2] > 150 && bgr[i + 1] < 90 && bgr[i] < 90) ++n;
  return n;
}

Waypoint* addPoint(int slot, double lon, double lat, int16_t stopover, uint8_t stageEnd,
                   int32_t stageFrames) {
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
  return w;
}

TEST(FieldRender, TheFixtureFilmAtItsFields) {
  RenderedScene scene;
  scene_test::makeSceneWithResources(scene, kWidth, kHeight);
  if (!scene.earth || !scene.viewClass) GTEST_SKIP() << "no OpenGL context";
  scene.earth->clockRunning = false;
  drawInstancedSupported = true;
  registerAnimationHooks();
  previewWidth = kWidth;
  previewHeight = kHeight;

  // The project: one route of one 100-frame stage over Europe; the middle point is a stopover
  // with an arrival pause of 10 frames (fade) and a stop of 20 frames, and a text.
  projectSettings.frameRate = 25.0;
  resetProjectDefaults();
  projectSettings.routeExists[0] = 1;
  projectSettings.lineProgressionFlags = 1;
  projectSettings.lineFadeoffOn = 0;
  projectSettings.mountainsOn = 0;
  projectSettings.lineCalculation = 0;
  for (int k = 0; k < 4; ++k) projectSettings.displayToggles[k] = 1;
  addPoint(0, -5, 40, 1, 0, 0);
  Waypoint* stop = addPoint(0, 10, 48, 1, 0, 0);
  stop->arrivalPause = 10;
  stop->arrivalEffect = 1;
  stop->stopFrames = 20;
  stop->stopoverTextOn = 1;
  stop->stopoverTextAltitude = 20;
  platform::u16ToArray(stop->stopoverText[0], u"Munich");
  addPoint(0, 25, 40, 1, 1, 100);
  computeAllSlotTiming();
  projectSettings.freeTextCount = 1;
  FreeText& title = freeTexts[0];
  title.linkedPointId = -1;
  title.screenFixed = 1;
  title.longitude = 5;
  title.latitude = 8;
  platform::u16ToArray(title.lines[0], u"Trelvana");
  projectSettings.fontStyles[0].fontSize = 100;
  projectSettings.globalTextObjectSize = 100;

  // The route object with a red tube body for line style 0.
  TLV::Itinerary* route = TLV::createItinerary();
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

  ASSERT_GE(createAllSceneObjects(1, 1, 2), 0);
  ASSERT_NE(stopoverTexts[0][1], nullptr);
  ASSERT_NE(freeTextNodes[0], nullptr);

  globe_test::lookAt(scene.earth, 44, 10, 3.5e6, 0, -90);
  outputRenderActive = 1;
  renderFromCameraTrack = 0;
  struct Shot {
    int field;
    int phase;
    int red = 0;
    size_t curve = 0;
  };
  std::vector<Shot> shots = {{60, phaseMoving}, {110, phaseArrivalPause}, {140, phaseStop},
                             {200, phaseMoving}, {260, phaseMoving}};
  for (Shot& shot : shots) {
    setAnimationFrame(shot.field, 0);
    // Travelled points carry the style's red; the preview of the route ahead is white.
    for (const auto& c : route->curveColors) shot.curve += (c.r > 0.9f && c.g < 0.5f) ? 1 : 0;
    globe_test::render(scene, true);  // the line is rebuilt by the frame's update pass
    std::vector<uint8_t> frame = globe_test::render(scene, true);
    shot.red = redPixels(frame);
    writePng("field_" + std::to_string(shot.field) + ".png", frame);
    // The phase of the route slot (the published values hold the last slot evaluated).
    projectSettings.currentSlot = 0;
    updateRouteAtField(shot.field, 0, -1);
    std::printf("field %3d: phase %d, fade level %7.2f, time %8.1f, travelled curve points %zu, red pixels %d\n",
                shot.field, routePhase, fadeLevel, routeTimes[0], shot.curve, shot.red);
    EXPECT_EQ(routePhase, shot.phase) << shot.field;
  }
  EXPECT_GT(shots[0].curve, 0u);
  EXPECT_GT(shots[1].curve, shots[0].curve);
  EXPECT_EQ(shots[2].curve, shots[1].curve);  // standing at the stopover
  EXPECT_GT(shots[3].curve, shots[2].curve);
  EXPECT_GT(shots[4].curve, shots[3].curve);

  // The safe-area frame of a preview darkens the top band of the picture.
  preferences.showVideoSafeArea = 1;
  preferences.videoSafeAreaPercent = 10;
  previewRenderActive = 1;
  setAnimationFrame(140, 0);
  ASSERT_NE(letterboxOverlay, nullptr);
  std::vector<uint8_t> framed = globe_test::render(scene, true);
  writePng("field_140_safe_area.png", framed);
  previewRenderActive = 0;
  setAnimationFrame(140, 0);
  EXPECT_EQ(letterboxOverlay, nullptr);
  std::vector<uint8_t> plain = globe_test::render(scene, true);
  uint8_t a[3], b[3];
  globe_test::pixelRgb(framed, kWidth, kWidth / 2, kHeight / 2, a);
  globe_test::pixelRgb(plain, kWidth, kWidth / 2, kHeight / 2, b);
  EXPECT_NEAR(a[0] + a[1] + a[2], b[0] + b[1] + b[2], 12);  // inside the frame: unchanged
  int darker = 0;
  for (int x = kWidth / 4; x < 3 * kWidth / 4; x += 8) {
    globe_test::pixelRgb(framed, kWidth, x, kHeight - 3, a);
    globe_test::pixelRgb(plain, kWidth, x, kHeight - 3, b);
    darker += (a[0] + a[1] + a[2]) < (b[0] + b[1] + b[2]) || (b[0] + b[1] + b[2]) < 10;
  }
  EXPECT_GT(darker, 20);

  outputRenderActive = 0;
  clearProjectScene();
  for (auto& it : TLV::itineraries) it = nullptr;
  for (auto& l : lineBodies[0]) l = nullptr;
  freeAllWaypoints();
  for (auto& slot : keyTracks)
    for (auto& t : slot.tracks) t.count = 0;
}

}  // namespace
