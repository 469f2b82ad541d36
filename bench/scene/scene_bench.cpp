// Scene-object speed. (1) The per-frame update of ten routes of 2,500 points each while their
// lines draw themselves (curve refilled and line rebuilt every frame), beside the reference of
// the same number of points written into one plain osg::Geometry and marked for upload.
// (2) Frames per second of the editor view at 1024 x 720 with 200 pack objects and a route on
// the globe, beside the same view without them, on this machine's OpenGL (run under Xvfb for
// the software renderer). Both figures are measured in the same run.
#include <benchmark/benchmark.h>

#include <osg/Geometry>
#include <osgUtil/UpdateVisitor>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/wiring/layer_wiring.h"
#include "globe/earth.h"
#include "globe/scene_settings.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "scene/scene.h"
#include "tests/scene/scene_render_support.h"

namespace {

constexpr int routeCount = 10, pointsPerRoute = 2500;

// The route samples, computed once as the route update keeps them.
struct Samples {
  double lat[routeCount][pointsPerRoute], lon[routeCount][pointsPerRoute];
  Samples() {
    for (int r = 0; r < routeCount; ++r)
      for (int i = 0; i < pointsPerRoute; ++i) {
        lat[r][i] = 35.0 + r * 2.0 + 8.0 * std::sin(i * 0.01);
        lon[r][i] = -10.0 + i * 0.018;
      }
  }
};
const Samples& samples() {
  static Samples s;
  return s;
}
double pointLat(int route, int i) { return samples().lat[route][i]; }
double pointLon(int route, int i) { return samples().lon[route][i]; }

struct Routes {
  TLV::Earth* earth = nullptr;
  TLV::Itinerary* routes[routeCount] = {};
  TLV::Itinerary::StyleImplementation* style = nullptr;
  Routes() {
    TLV::registerSceneHooks();
    // The installed scene data, as the program's globe reads it (this globe is never drawn, but
    // it loads its sky and flare files all the same).
    setSceneDataPath(platform::utf8ToUtf16(scene_test::gfxFolder() + "/"));
    earth = new TLV::Earth(geo::MapNodeOptions{});
    globeScene = earth;
    TLV::Itinerary::Style tube;
    tube.curveSegments = 8;
    style = TLV::getStyleImplementation(tube, 1);
    for (auto*& r : routes) {
      r = TLV::createItinerary();
      earth->addObject(r);
    }
  }
  ~Routes() {
    delete earth;  // deletes the registered routes
    globeScene = nullptr;
  }
  // One frame: every route's curve refilled up to `drawn` points and its line rebuilt.
  void frame(int drawn) {
    for (int r = 0; r < routeCount; ++r) {
      TLV::Itinerary* route = routes[r];
      route->clearCurve();
      for (int i = 0; i < drawn; ++i)
        route->addCurvePoint(pointLat(r, i), pointLon(r, i), 300, i * 2000.0, 1, 0, 1, 1, style);
      TLV::rebuildLine(route);
    }
  }
};

void BM_RouteUpdateWhileDrawing(benchmark::State& state) {
  Routes routes;
  int frame = 0;
  long points = 0;
  for (auto _ : state) {
    // The line grows over 100 frames from 25 points to the whole route, then starts again.
    int drawn = 25 + (frame % 100) * (pointsPerRoute - 25) / 99;
    routes.frame(drawn);
    points += long(drawn) * routeCount;
    ++frame;
  }
  state.counters["points/frame"] = double(points) / double(state.iterations());
}
BENCHMARK(BM_RouteUpdateWhileDrawing)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The worst frame: every route at its full length.
void BM_RouteUpdateFullLength(benchmark::State& state) {
  Routes routes;
  for (auto _ : state) routes.frame(pointsPerRoute);
  state.counters["points/frame"] = double(routeCount * pointsPerRoute);
}
BENCHMARK(BM_RouteUpdateFullLength)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReferencePlainGeometryUpload(benchmark::State& state) {
  osg::ref_ptr<osg::EllipsoidModel> em = new osg::EllipsoidModel;
  osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
  osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
  geometry->setVertexArray(vertices.get());
  osg::ref_ptr<osg::DrawArrays> lines = new osg::DrawArrays(GL_LINE_STRIP, 0, 0);
  geometry->addPrimitiveSet(lines.get());
  int frame = 0;
  long points = 0;
  for (auto _ : state) {
    int drawn = 25 + (frame % 100) * (pointsPerRoute - 25) / 99;
    vertices->clear();
    for (int r = 0; r < routeCount; ++r)
      for (int i = 0; i < drawn; ++i) {
        double x, y, z;
        em->convertLatLongHeightToXYZ(osg::DegreesToRadians(pointLat(r, i)), osg::DegreesToRadians(pointLon(r, i)),
                                      300, x, y, z);
        vertices->push_back(osg::Vec3(float(x), float(y), float(z)));
      }
    lines->setCount(GLsizei(vertices->size()));
    vertices->dirty();
    geometry->dirtyBound();
    benchmark::DoNotOptimize(geometry->getBound());
    points += long(drawn) * routeCount;
    ++frame;
  }
  state.counters["points/frame"] = double(points) / double(state.iterations());
}
BENCHMARK(BM_ReferencePlainGeometryUpload)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The editor view with and without 200 pack objects and a route.
struct PackScene {
  globe_test::RenderedScene scene;
  std::vector<TLV::Object*> objects;
  bool ready = false;
  PackScene() {
    scene_test::makeSceneWithResources(scene, 1024, 720);
    if (!scene.earth || !scene.viewClass) return;
    globe_test::lookAt(scene.earth, 47.0, 10.0, 2500000, 0, -70);
    globe_test::render(scene, true);
    ready = true;
  }
  void addObjects() {
    std::string travel = std::string(TLV_BINARY_DIR) + "/data/3vozer/objects/Travel/";
    const char* models[] = {"car", "bus", "train", "plane", "ship", "bicycle", "walker", "mappin", "flag",
                            "latticetower", "lighthouse", "pyramid", "castle"};
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return;
    for (int i = 0; i < 200; ++i) {
      std::string name = models[i % 13];
      if (chdir((travel + name + "/style1").c_str()) != 0) continue;
      TLV::currentModelPath = platform::utf8ToUtf16(travel + name + "/" + name + ".clw");
      TLV::Object3D* o = TLV::createCentredObject3D();
      if (!o) continue;
      o->setLatitude(40.0 + (i / 20) * 1.2);
      o->setLongitude(-2.0 + (i % 20) * 1.2);
      o->setScale(15000.0 / std::max(1.0, o->getModelRadius()));
      o->setCullFace(true);
      scene.earth->addObject(o);
      objects.push_back(o);
    }
    if (chdir(cwd) != 0) return;
    TLV::Itinerary::Style tube;
    tube.curveSegments = 8;
    TLV::Itinerary* route = TLV::createItinerary();
    scene.earth->addObject(route);
    route->radius = 8000;
    for (int i = 0; i < 10; ++i) route->addControlPoint(38 + i * 1.8, -8 + i * 3.5, 6);
    for (int i = 0; i <= 900; ++i)
      route->addCurvePoint(38 + i * 0.018, -8 + i * 0.035, 0, i * 3000.0, 1, 1, 0, 1,
                           TLV::getStyleImplementation(tube, 2));
    objects.push_back(route);
  }
};

PackScene* packScene = nullptr;

void framesPerSecond(benchmark::State& state, bool withObjects) {
  if (!packScene) packScene = new PackScene;
  if (!packScene->ready) {
    state.SkipWithError("no OpenGL view");
    return;
  }
  if (withObjects && packScene->objects.empty()) {
    packScene->addObjects();
    globe_test::render(packScene->scene, true);
  }
  int frames = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    packScene->scene.earth->renderFrame(false);
    ++frames;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["frames/s"] = frames / seconds;
  state.counters["objects"] = double(packScene->objects.size());
}

void BM_EditorViewGlobeOnly(benchmark::State& state) { framesPerSecond(state, false); }
void BM_EditorView200PackObjectsAndRoute(benchmark::State& state) { framesPerSecond(state, true); }
BENCHMARK(BM_EditorViewGlobeOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_EditorView200PackObjectsAndRoute)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
