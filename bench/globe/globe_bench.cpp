// Globe rendering speed on the machine's OpenGL (run under Xvfb for the software renderer):
// the editor view's frames per second with every tile loaded (1024 x 720), the time from a
// cold start to the first complete export frame and the steady time per exported frame
// (1920 x 1080, with read-back). Each figure is compared with a plain scene-graph viewer
// drawing a textured sphere of the same triangle count and texture size, in the same run.
#include <benchmark/benchmark.h>

#include <osg/GLObjects>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Texture2D>
#include <osgViewer/Viewer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "globe/frame_render.h"
#include "globe/geo/layer_sampler.h"
#include "globe/map_layers.h"
#include "platform/folders.h"
#include "tests/globe/globe_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

std::string packages;

void loadDefaultMaps() {
  std::memset(&projectSettings.mapLayers[0], 0, sizeof(MapLayerConfig));
  std::memcpy(projectSettings.mapLayers[0].name, u"BlueMarble", 22);
  std::memcpy(projectSettings.mapLayers[0].format, u"JPG", 8);
  projectSettings.mapLayers[0].tmsSource = 1;
  projectSettings.mapLayers[0].tmsFlags = 1;
  projectSettings.mountainsOn = 1;
  rebuildMapLayers();
}

// What the last frame of the main camera drew: triangles and the texels of its textures.
struct SceneLoad {
  double triangles = 0;
  double texels = 0;
};

SceneLoad measureLoad(TLV::Earth* earth) {
  SceneLoad load;
  osg::Camera* cam = earth->mainView->getCamera();
  cam->getStats()->collectStats("scene", true);
  earth->renderFrame(false);
  unsigned frame = earth->viewer->getFrameStamp()->getFrameNumber();
  double v = 0;
  if (cam->getStats()->getAttribute(frame, "Visible number of GL_TRIANGLES", v)) load.triangles = v;
  double drawables = 0;
  cam->getStats()->getAttribute(frame, "Visible number of drawables", drawables);
  cam->getStats()->collectStats("scene", false);
  // Every terrain drawable carries one tile texture of the terrain's texture size.
  int tex = earth->mapNode->options().terrain.textureSize;
  load.texels = drawables * tex * tex;
  return load;
}

// The reference: a plain viewer drawing a lit, textured sphere of about `triangles`
// triangles with one texture of `texels` texels, in a window of the same size.
struct ReferenceSphere {
  platform::NativeWindow window = 0;
  osg::ref_ptr<osgViewer::Viewer> viewer;
  std::vector<uint8_t> readBack;

  bool build(int w, int h, const SceneLoad& load) {
    window = platform::createGlChildWindow(0, 0, 0, w, h, true);
    osg::ref_ptr<osg::GraphicsContext> gc = platform::createWindowGraphicsContext(window, 0);
    if (!gc.valid()) return false;
    viewer = new osgViewer::Viewer;
    viewer->setThreadingModel(osgViewer::ViewerBase::SingleThreaded);
    viewer->getCamera()->setGraphicsContext(gc.get());
    viewer->getCamera()->setViewport(0, 0, w, h);
    viewer->getCamera()->setProjectionMatrixAsPerspective(30, double(w) / h, 1, 100);
    viewer->getCamera()->setClearColor(osg::Vec4(0, 0, 0, 0));
    int segments = std::max(8, static_cast<int>(std::sqrt(load.triangles / 2.0)));
    osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> v = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec3Array> n = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec2Array> t = new osg::Vec2Array;
    for (int j = 0; j <= segments; ++j)
      for (int i = 0; i <= segments; ++i) {
        double lat = M_PI * (double(j) / segments - 0.5), lon = 2 * M_PI * i / segments;
        osg::Vec3 p(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat));
        v->push_back(p);
        n->push_back(p);
        t->push_back(osg::Vec2(float(i) / segments, float(j) / segments));
      }
    osg::ref_ptr<osg::DrawElementsUInt> e = new osg::DrawElementsUInt(GL_TRIANGLES);
    for (int j = 0; j < segments; ++j)
      for (int i = 0; i < segments; ++i) {
        unsigned a = j * (segments + 1) + i, b = a + 1, c = a + segments + 1, d = c + 1;
        e->push_back(a); e->push_back(b); e->push_back(d);
        e->push_back(a); e->push_back(d); e->push_back(c);
      }
    g->setVertexArray(v.get());
    g->setNormalArray(n.get(), osg::Array::BIND_PER_VERTEX);
    g->setTexCoordArray(0, t.get());
    g->addPrimitiveSet(e.get());
    g->setUseVertexBufferObjects(true);
    int side = std::clamp(static_cast<int>(std::sqrt(load.texels)), 64, 4096);
    osg::ref_ptr<osg::Image> img = new osg::Image;
    img->allocateImage(side, side, 1, GL_RGB, GL_UNSIGNED_BYTE);
    for (int i = 0; i < side * side * 3; ++i) img->data()[i] = static_cast<uint8_t>(i * 7);
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(g.get());
    geode->getOrCreateStateSet()->setTextureAttributeAndModes(0, new osg::Texture2D(img.get()));
    viewer->setSceneData(geode.get());
    viewer->getCamera()->setViewMatrixAsLookAt(osg::Vec3(0, -3.2, 0), osg::Vec3(), osg::Vec3(0, 0, 1));
    viewer->realize();
    viewer->frame();
    return true;
  }
  // One frame; with `read` the frame is read back as an export would.
  void frame(bool read, int w, int h) {
    viewer->frame();
    if (read) {
      readBack.resize(static_cast<size_t>(w) * h * 3);
      viewer->getCamera()->getGraphicsContext()->makeCurrent();
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, readBack.data());
    }
  }
  ~ReferenceSphere() {
    if (viewer.valid()) {
      viewer->setDone(true);
      // Leave no GL objects behind for a later context that reuses this context's number.
      if (osg::GraphicsContext* gc = viewer->getCamera()->getGraphicsContext()) {
        gc->makeCurrent();
        osg::deleteAllGLObjects(gc->getState()->getContextID());
        gc->close(true);
      }
    }
    viewer = nullptr;
    if (window) platform::destroyGlWindow(window);
  }
};

struct Figures {
  double editorFps = 0, editorReferenceFps = 0, editorFpsQuality = 0, editorFpsPerformance = 0;
  double coldStartSeconds = 0;
  double exportSeconds = 0, exportReferenceSeconds = 0;
  double exportViewerFrames = 0, exportTiles = 0;
  double coldStartSecondsBalanced = 0, exportSecondsBalanced = 0;
  SceneLoad editorLoad, exportLoad;
} figures;

void BM_EditorView_1024x720(benchmark::State& state) {
  globe_test::RenderedScene s;
  const int level = static_cast<int>(state.range(0));
  globe_test::makeScene(s, 1024, 720, level);
  if (!s.viewClass) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  loadDefaultMaps();
  globe_test::lookAt(s.earth, 20, 10, 2e7, 0, -90);
  renderFrameToBuffer(s.earth, nullptr, 1024, 720, 0, 0, true);
  SceneLoad load = measureLoad(s.earth);
  if (level == 0) figures.editorLoad = load;
  int frames = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    renderFrameToBuffer(s.earth, nullptr, 1024, 720, 0, 0, false);
    ++frames;
  }
  double fps = frames / secondsSince(start);
  if (level == 0) figures.editorFps = fps;
  else if (level == 1) figures.editorFpsPerformance = fps;
  else figures.editorFpsQuality = fps;
  state.counters["fps"] = fps;
  state.counters["triangles"] = load.triangles;
  detachMapLayers();
}

void BM_ReferenceSphere_1024x720(benchmark::State& state) {
  ReferenceSphere ref;
  if (!ref.build(1024, 720, figures.editorLoad)) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  int frames = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    ref.frame(false, 1024, 720);
    ++frames;
  }
  figures.editorReferenceFps = frames / secondsSince(start);
  state.counters["fps"] = figures.editorReferenceFps;
}

// Full HD export frames over the Alps: the cold start (first frame with an empty tile cache),
// then frames whose camera turns a little each time and waits for its tiles, as an export does.
// Level 2 fills the main figures, any other level the balanced ones.
void BM_ExportFrames_1920x1080(benchmark::State& state) {
  geo::TileCache::instance().clear();
  auto cold = Clock::now();
  globe_test::RenderedScene s;
  const int level = static_cast<int>(state.range(0));
  globe_test::makeScene(s, 1920, 1080, level);
  if (!s.viewClass) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  loadDefaultMaps();
  std::vector<uint8_t> buffer(1920 * 1080 * 3);
  globe_test::lookAt(s.earth, 46.3, 9.0, 1500000, 0, -50);
  renderFrameToBuffer(s.earth, buffer.data(), 1920, 1080, 0, 0, true);
  double coldSeconds = secondsSince(cold);
  SceneLoad load = measureLoad(s.earth);
  int frames = 0, rendered = 0;
  int tilesBefore = s.earth->terrain->tilesBuilt();
  double heading = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    // An export moves the camera a little every frame and waits for its tiles.
    heading += 0.2;
    globe_test::lookAt(s.earth, 46.3, 9.0, 1500000, heading, -50);
    renderFrameToBuffer(s.earth, buffer.data(), 1920, 1080, 0, 0, true);
    rendered += s.earth->framesLastRender;
    ++frames;
  }
  double perFrame = secondsSince(start) / frames;
  if (level == 2) {
    figures.coldStartSeconds = coldSeconds;
    figures.exportLoad = load;
    figures.exportSeconds = perFrame;
    figures.exportViewerFrames = double(rendered) / frames;
    figures.exportTiles = double(s.earth->terrain->tilesBuilt() - tilesBefore) / frames;
  } else {
    figures.coldStartSecondsBalanced = coldSeconds;
    figures.exportSecondsBalanced = perFrame;
  }
  state.counters["cold_start_s"] = coldSeconds;
  state.counters["s_per_frame"] = perFrame;
  detachMapLayers();
}

void BM_ReferenceSphere_1920x1080(benchmark::State& state) {
  ReferenceSphere ref;
  if (!ref.build(1920, 1080, figures.exportLoad)) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  int frames = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    ref.frame(true, 1920, 1080);
    ++frames;
  }
  figures.exportReferenceSeconds = secondsSince(start) / frames;
  state.counters["s_per_frame"] = figures.exportReferenceSeconds;
}

// The globe first: the references reuse the loads the globe measured.
// Argument: the graphics level (1 "Performance", the editor's default; 0 "Balanced";
// 2 "Quality": 65-vertex tiles).
BENCHMARK(BM_EditorView_1024x720)->Arg(0)->Arg(1)->Arg(2)->Iterations(60)->Unit(benchmark::kMillisecond);
// Exports render at the output quality, "Quality" (level 2) by default; level 0 for comparison.
BENCHMARK(BM_ExportFrames_1920x1080)->Arg(2)->Arg(0)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceSphere_1024x720)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceSphere_1920x1080)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The installed scene data (atmosphere tables, sky, cloud and flare pictures and shaders), so
  // the view is drawn as the editor draws it.
  sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
  packages = std::string(TLV_BINARY_DIR) + "/data/maps/";
  if (!platform::fileExists(packages + "BlueMarble/BlueMarble.mbtiles")) {
    std::fprintf(stderr, "globe benchmark: the default map packages are missing (%s)\n",
                 packages.c_str());
    return 1;
  }
  globe_test::useMapPackages(packages);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  unsigned cores = std::thread::hardware_concurrency();
  std::printf("\nGlobe rendering on %u cores (%s)\n", cores, primaryDisplayDevice().c_str());
  std::printf("  editor view 1024x720, all tiles loaded, level 0: %.1f frames/s (target >= 15); "
              "%.0f triangles, %.1f Mtexels\n",
              figures.editorFps, figures.editorLoad.triangles, figures.editorLoad.texels / 1e6);
  std::printf("  editor view at graphics level 1 (default): %.1f frames/s; level 2: %.1f frames/s\n",
              figures.editorFpsPerformance, figures.editorFpsQuality);
  std::printf("  reference sphere, same load:            %.1f frames/s; globe/reference = %.2f\n",
              figures.editorReferenceFps,
              figures.editorReferenceFps > 0 ? figures.editorFps / figures.editorReferenceFps : 0);
  std::printf("  1920x1080 cold start to complete frame: %.2f s (level 0: %.2f s)\n",
              figures.coldStartSeconds, figures.coldStartSecondsBalanced);
  std::printf("  1920x1080 steady export frame, level 0: %.3f s\n", figures.exportSecondsBalanced);
  std::printf("  1920x1080 steady export frame, level 2: %.3f s (target <= 0.25); "
              "%.0f triangles\n",
              figures.exportSeconds, figures.exportLoad.triangles);
  std::printf("    (%.1f scene frames and %.1f new tiles per exported frame)\n",
              figures.exportViewerFrames, figures.exportTiles);
  std::printf("  reference sphere frame with read-back:  %.3f s; globe/reference = %.2f\n",
              figures.exportReferenceSeconds,
              figures.exportReferenceSeconds > 0 ? figures.exportSeconds / figures.exportReferenceSeconds
                                                 : 0);
  return 0;
}
