// Rendering the globe under a real OpenGL context: orientation and row order of read-back
// frames, interlaced fields, the wait for every tile, its time-out, broken map packages, and
// views of the default data written as PNG files for review.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>

#include "globe/frame_render.h"
#include "globe/geo/layer_sampler.h"
#include "globe/geo/shader_composer.h"
#include "globe/geo/tile_source_mbtiles.h"
#include "globe/map_layers.h"
#include "globe/scene_settings.h"
#include "maps/elevation.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "tests/globe/globe_test_support.h"

namespace {

using globe_test::RenderedScene;

// Red east of Greenwich, green north of the equator, blue only in the finest tiles.
void quadrantColour(double lon, double lat, int level, uint8_t rgb[3]) {
  rgb[0] = lon > 0 ? 255 : 0;
  rgb[1] = lat > 0 ? 255 : 0;
  rgb[2] = level == 3 ? 255 : 0;
}

std::vector<std::string> reports;

struct RenderFixture : ::testing::Test {
  void SetUp() override {
    reports.clear();
    globe_hooks::reportProblem = [](const std::string& t) { reports.push_back(t); };
    geo::TileCache::instance().clear();
    folder = globe_test::scratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    globe_hooks::reportProblem = [](const std::string&) {};
  }
  // A scene whose map is the quadrant package (and any further layers), lighting off so the
  // colours arrive unchanged.
  void makeQuadrantScene(RenderedScene& s, int w, int h) {
    std::string path = platform::joinPath(folder, "quad.mbtiles");
    ASSERT_TRUE(globe_test::writeGeodeticMbTiles(path, 3, 64, quadrantColour));
    globe_test::makeScene(s, w, h);
    if (!s.earth || !s.viewClass) GTEST_SKIP() << "no OpenGL context";
    source = new geo::MbTilesSource(path, "png");
    s.earth->mapNode->addLayer(new geo::Layer(geo::Layer::Kind::Image, "quad", source.get()));
    s.earth->viewRoot->getOrCreateStateSet()->getUniform("lighting")->set(false);
  }
  std::string folder;
  osg::ref_ptr<geo::MbTilesSource> source;
};

TEST_F(RenderFixture, FramesAreTopRowFirstWithNorthUpAndEastRight) {
  RenderedScene s;
  makeQuadrantScene(s, 128, 96);
  if (!s.viewClass) return;
  globe_test::lookAt(s.earth, 0, 0, 2e7, 0, -90);
  std::vector<uint8_t> frame = globe_test::render(s, true);
  globe_test::writeBgrPng("quadrants_north_up.png", frame, s.width, s.height);
  uint8_t north[3], south[3], west[3], east[3], corner[3];
  globe_test::pixelRgb(frame, 128, 70, 30, north);
  globe_test::pixelRgb(frame, 128, 70, 66, south);
  globe_test::pixelRgb(frame, 128, 45, 40, west);
  globe_test::pixelRgb(frame, 128, 83, 40, east);
  globe_test::pixelRgb(frame, 128, 1, 1, corner);
  EXPECT_GT(north[1], 200);
  EXPECT_LT(south[1], 50);
  EXPECT_LT(west[0], 50);
  EXPECT_GT(east[0], 200);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 30);  // space around the globe
  EXPECT_EQ(s.viewClass, 1);                       // llvmpipe is neither radeon nor intel
}

TEST_F(RenderFixture, TwoFieldsFillEveryRowOfAnEvenFrameAndStayInsideAnOddOne) {
  for (int height : {64, 63}) {
    RenderedScene s;
    makeQuadrantScene(s, 80, height);
    if (!s.viewClass) return;
    globe_test::lookAt(s.earth, 10, 10, 2e7, 0, -90);
    // Guard rows on both sides catch writes outside the frame.
    std::vector<uint8_t> buffer(static_cast<size_t>(80) * (height + 2) * 3, 0x11);
    uint8_t* frame = buffer.data() + 80 * 3;
    renderFrameToBuffer(s.earth, frame, 80, height, 1, 1, true);
    renderFrameToBuffer(s.earth, frame, 80, height, 2, 0, true);
    int untouched = 0;
    for (int row = 0; row < height; ++row) {
      bool all = true;
      for (int x = 0; x < 80 * 3; ++x) all = all && frame[row * 80 * 3 + x] == 0x11;
      untouched += all;
    }
    EXPECT_EQ(untouched, height % 2) << height;
    for (int i = 0; i < 80 * 3; ++i) {
      EXPECT_EQ(buffer[i], 0x11);
      EXPECT_EQ(buffer[buffer.size() - 1 - i], 0x11);
    }
  }
}

TEST_F(RenderFixture, WaitedFrameShowsTheFinestTilesNotPlaceholders) {
  RenderedScene s;
  makeQuadrantScene(s, 96, 96);
  if (!s.viewClass) return;
  globe_test::lookAt(s.earth, 20, 20, 60000, 0, -90);
  std::vector<uint8_t> waited = globe_test::render(s, true);
  EXPECT_EQ(s.earth->pendingTileRequests(), 0);
  globe_test::writeBgrPng("waited_close_view.png", waited, 96, 96);
  uint8_t c[3];
  for (auto [x, y] : {std::pair<int, int>{5, 5}, {48, 48}, {90, 90}}) {
    globe_test::pixelRgb(waited, 96, x, y, c);
    EXPECT_GT(c[2], 200) << x << "," << y;  // blue: the level-3 tiles, all of them
  }
  // Nothing more arrives later: another waited render is the same picture.
  EXPECT_EQ(globe_test::render(s, true), waited);
  EXPECT_EQ(s.earth->framesLastRender, 2);  // an idle pager: exactly two frames
}

TEST_F(RenderFixture, WaitEndsAtItsTimeOutWhenASourceNeverAnswers) {
  RenderedScene s;
  makeQuadrantScene(s, 64, 64);
  if (!s.viewClass) return;
  globe_test::render(s, true);
  // The source answers long after the time-out, so that frames drawn slowly on a loaded
  // machine (or under ThreadSanitizer) still end well before the answer. Clearing the stall at
  // the end lets the sleeping reads go at once.
  source->stallMilliseconds = 120000;
  geo::TileCache::instance().clear();
  s.earth->waitTimeoutMs = 300;
  globe_test::lookAt(s.earth, -30, 120, 50000, 0, -90);
  auto start = std::chrono::steady_clock::now();
  std::vector<uint8_t> frame(64 * 64 * 3);
  EXPECT_FALSE(s.earth->renderFrame(true));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  source->stallMilliseconds = 0;
  EXPECT_LT(seconds, 60.0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("did not all arrive within 0.300 s"), std::string::npos) << reports[0];
}

TEST_F(RenderFixture, BrokenPackagesLeaveTheGlobeRenderingAndAreReportedOnce) {
  RenderedScene s;
  makeQuadrantScene(s, 64, 64);
  if (!s.viewClass) return;
  std::string corrupt = platform::joinPath(folder, "corrupt.mbtiles");
  std::ofstream(corrupt) << "not a database";
  for (const std::string& p : {corrupt, platform::joinPath(folder, "absent.mbtiles")})
    s.earth->mapNode->addLayer(new geo::Layer(geo::Layer::Kind::Image, p, new geo::MbTilesSource(p, "png")));
  s.earth->mapNode->addLayer(new geo::Layer(geo::Layer::Kind::Elevation, "bad heights",
                                            new geo::MbTilesSource(corrupt, "tif")));
  globe_test::lookAt(s.earth, 30, 30, 2e7, 0, -90);
  std::vector<uint8_t> frame = globe_test::render(s, true);
  size_t afterFirst = reports.size();
  globe_test::lookAt(s.earth, -30, -60, 5e5, 0, -90);
  globe_test::render(s, true);
  EXPECT_EQ(reports.size(), afterFirst);
  EXPECT_EQ(afterFirst, 3u);  // each broken source once
  uint8_t c[3];
  globe_test::pixelRgb(frame, 64, 32, 32, c);
  EXPECT_GT(c[0], 200);  // the good map still shows (lat 30, lon 30: north-east)
  EXPECT_GT(c[1], 200);
}

TEST_F(RenderFixture, PixelAspectClockAndEmptyBufferBehaveAsDocumented) {
  RenderedScene s;
  makeQuadrantScene(s, 720, 576);
  if (!s.viewClass) return;
  EXPECT_EQ(createViewContext(s.earth, s.window, 3), 0);  // unknown mode: nothing is made
  // A second build on the same scene makes nothing either.
  EXPECT_EQ(s.earth->buildMainViewScene(s.earth->mainView->getCamera()->getGraphicsContext()), 0);
  setPixelAspect(0);
  EXPECT_FLOAT_EQ(s.earth->pixelAspect, 1.0f);
  setPixelAspect(1.0926f);
  double fovy, aspect, zn, zf;
  s.earth->mainView->getCamera()->getProjectionMatrixAsPerspective(fovy, aspect, zn, zf);
  EXPECT_NEAR(aspect, 720.0f / 576.0f / 1.0926f, 1e-5);
  stopSceneClock();
  s.earth->sceneTime = 12.5;
  std::vector<uint8_t> untouched(720 * 576 * 3, 0x5A);
  EXPECT_EQ(renderFrameToBuffer(s.earth, nullptr, 720, 576, 0, 0, false), 1);
  EXPECT_EQ(renderFrameToBuffer(s.earth, nullptr, 720, 576, 0, 0, true), 1);
  EXPECT_EQ(s.earth->sceneTime, 12.5);
  startSceneClock();
  EXPECT_EQ(renderFrameToBuffer(nullptr, untouched.data(), 720, 576, 0, 0, false), 0);
  EXPECT_EQ(untouched[0], 0x5A);
}

TEST_F(RenderFixture, ResizedViewRendersWholeFramesAtTheNewSize) {
  RenderedScene s;
  makeQuadrantScene(s, 64, 48);
  if (!s.viewClass) return;
  globe_test::lookAt(s.earth, 0, 0, 2e7, 0, -90);
  globe_test::render(s, true);
  platform::moveResizeGlWindow(s.window, 0, 0, 160, 90);
  s.earth->getInteraction()->resize(160, 90);
  s.width = 160;
  s.height = 90;
  std::vector<uint8_t> frame = globe_test::render(s, true);
  globe_test::writeBgrPng("resized_160x90.png", frame, 160, 90);
  uint8_t ne[3], sw[3], left[3], right[3];
  globe_test::pixelRgb(frame, 160, 88, 37, ne);
  globe_test::pixelRgb(frame, 160, 72, 53, sw);
  globe_test::pixelRgb(frame, 160, 2, 45, left);
  globe_test::pixelRgb(frame, 160, 157, 45, right);
  EXPECT_GT(ne[0], 200);  // the globe sits in the middle of the new frame, round
  EXPECT_GT(ne[1], 200);
  EXPECT_LT(sw[0], 50);
  EXPECT_LT(sw[1], 50);
  EXPECT_LT(left[0] + left[1] + left[2], 30);
  EXPECT_LT(right[0] + right[1] + right[2], 30);
  double fovy, aspect, zn, zf;
  s.earth->mainView->getCamera()->getProjectionMatrixAsPerspective(fovy, aspect, zn, zf);
  EXPECT_NEAR(aspect, 160.0 / 90.0, 1e-6);
}

TEST_F(RenderFixture, LayerAddedLaterAppearsAndItsOpacityChangesWithoutRebuild) {
  RenderedScene s;
  makeQuadrantScene(s, 64, 64);
  if (!s.viewClass) return;
  globe_test::lookAt(s.earth, 20, 20, 2e7, 0, -90);
  globe_test::render(s, true);
  std::string overlay = platform::joinPath(folder, "overlay.mbtiles");
  ASSERT_TRUE(globe_test::writeGeodeticMbTiles(overlay, 1, 32, [](double, double, int, uint8_t c[3]) {
    c[0] = 0;
    c[1] = 0;
    c[2] = 200;
  }));
  s.earth->mapNode->addLayer(new geo::Layer(geo::Layer::Kind::Image, "overlay",
                                            new geo::MbTilesSource(overlay, "png")));
  uint8_t c[3];
  globe_test::pixelRgb(globe_test::render(s, true), 64, 32, 32, c);
  EXPECT_LT(c[0], 30);  // the new layer covers the map
  EXPECT_GT(c[2], 180);
  int tiles = s.earth->terrain->tilesBuilt();
  setLayerOpacity(1, 0.0f);
  globe_test::pixelRgb(globe_test::render(s, true), 64, 32, 32, c);
  EXPECT_GT(c[0], 200);  // the map below again
  EXPECT_GT(c[1], 200);
  setLayerOpacity(1, 0.5f);
  globe_test::pixelRgb(globe_test::render(s, true), 64, 32, 32, c);
  EXPECT_NEAR(c[0], 128, 12);
  EXPECT_EQ(s.earth->terrain->tilesBuilt(), tiles);  // no tile was built again
  setLayerOpacity(7, 0.0f);  // no such layer: nothing happens
  setLayerOpacity(-1, 0.0f);
}

TEST_F(RenderFixture, SharedLayerReachesTheTerrainShadersOnly) {
  RenderedScene s;
  makeQuadrantScene(s, 64, 64);
  if (!s.viewClass) return;
  std::string shared = platform::joinPath(folder, "cblm.mbtiles");
  ASSERT_TRUE(globe_test::writeGeodeticMbTiles(shared, 1, 32, [](double, double, int, uint8_t c[3]) {
    c[0] = 10;
    c[1] = 220;
    c[2] = 10;
  }));
  osg::ref_ptr<geo::Layer> layer =
      new geo::Layer(geo::Layer::Kind::Image, "CBLM", new geo::MbTilesSource(shared, "png"));
  layer->sharedTextureUniform = "textureCitiesBoundariesLightsLayer";
  layer->sharedMatrixUniform = "cblmMat";
  s.earth->mapNode->addLayer(layer.get());
  globe_test::lookAt(s.earth, -20, -20, 2e7, 0, -90);
  uint8_t c[3];
  globe_test::pixelRgb(globe_test::render(s, true), 64, 32, 32, c);
  EXPECT_LT(c[1], 30);  // south-west: black in the map; the shared layer is not drawn
  s.earth->terrain->shaderComposer()->setFunction(
      "show_cblm", geo::ShaderComposer::Stage::FragmentColor, 1.0f,
      // The terrain's own overlay function declares the sampler and the matrix already.
      "void show_cblm(inout vec4 color) {\n"
      "  color.rgb = texture2D(textureCitiesBoundariesLightsLayer, (cblmMat * vec4(tlv_uv, 0.0, 1.0)).xy).rgb;\n"
      "}\n");
  s.earth->terrain->rebuild();
  globe_test::pixelRgb(globe_test::render(s, true), 64, 32, 32, c);
  EXPECT_GT(c[1], 200);  // a shader function reading it sees the shared layer
}

TEST_F(RenderFixture, EyeBelowTheTerrainIsLiftedAboveIt) {
  RenderedScene s;
  makeQuadrantScene(s, 64, 64);
  if (!s.viewClass) return;
  std::string heights = platform::joinPath(folder, "heights.mbtiles");
  ASSERT_TRUE(globe_test::writeHeightMbTiles(heights, 1, [](double, double) { return 3000.0; }));
  s.earth->mapNode->addLayer(new geo::Layer(geo::Layer::Kind::Elevation, "h",
                                            new geo::MbTilesSource(heights, "tif")));
  globe_test::render(s, true);
  // The focal point at sea level (no elevation hook), the eye 500 m above it: inside the
  // 3000 m plateau.
  globe_test::lookAt(s.earth, 10, 10, 1000, 0, -30);
  double before = s.earth->manipulator->getEyeAltitude();
  ASSERT_LT(before, 3000.0);
  // The height under the eye is read on the loader's threads: frames go on until it has come
  // and a frame applied it, however long a busy machine takes to read it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (s.earth->manipulator->getEyeAltitude() < 3000.0 &&
         std::chrono::steady_clock::now() < deadline) {
    globe_test::render(s, false);
    platform::sleepMilliseconds(20);
  }
  ASSERT_GE(s.earth->manipulator->getEyeAltitude(), 3000.0) << "the eye was not lifted within 120 s";
  EXPECT_NEAR(s.earth->manipulator->getEyeAltitude(), before + 3000.0, 1.0);
}

// Views of the default map packages, for review; skipped when the data was not generated.
TEST_F(RenderFixture, DefaultDataShowsTheEarthAndTheAlps) {
  std::string maps = std::string(TLV_BINARY_DIR) + "/data/maps/";
  if (!platform::fileExists(maps + "BlueMarble/BlueMarble.mbtiles"))
    GTEST_SKIP() << "default map packages not generated";
  globe_test::useMapPackages(maps);
  // The program's height lookup reads the installed elevation package.
  openElevationDatabase();
  RenderedScene s;
  globe_test::makeScene(s, 256, 256);
  if (!s.viewClass) GTEST_SKIP() << "no OpenGL context";
  std::memset(&projectSettings.mapLayers[0], 0, sizeof(MapLayerConfig));
  std::memcpy(projectSettings.mapLayers[0].name, u"BlueMarble", 22);
  std::memcpy(projectSettings.mapLayers[0].format, u"JPG", 8);
  projectSettings.mapLayers[0].tmsSource = 1;
  projectSettings.mountainsOn = 1;
  rebuildMapLayers();
  globe_test::lookAt(s.earth, 20, 10, 2e7, 0, -90);
  std::vector<uint8_t> earth = globe_test::render(s, true);
  globe_test::writeBgrPng("default_earth_20000km.png", earth, 256, 256);
  uint8_t sahara[3], space[3];
  globe_test::pixelRgb(earth, 256, 128, 128, sahara);  // 10 E, 20 N: the Sahara
  globe_test::pixelRgb(earth, 256, 2, 2, space);
  EXPECT_GT(sahara[0], sahara[2] + 40);  // sand, not sea
  EXPECT_LT(space[0] + space[1] + space[2], 30);
  globe_test::lookAt(s.earth, 46.3, 9.0, 150000, 30, -35);
  std::vector<uint8_t> alps = globe_test::render(s, true);
  globe_test::writeBgrPng("default_alps_150km.png", alps, 256, 256);
  uint8_t middle[3];
  globe_test::pixelRgb(alps, 256, 128, 128, middle);
  EXPECT_GT(middle[0] + middle[1] + middle[2], 60);  // terrain fills the view
  detachMapLayers();
  globe_test::forgetMapPackages();
  closeElevationDatabase();
}

}  // namespace
