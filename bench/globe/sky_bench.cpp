// Cost of the sky on the machine's OpenGL (run under Xvfb for the software renderer): frame
// time of the editor view with every sky feature on (atmosphere, clouds and their undersides,
// Milky Way, moon, sun and lens flare) beside the same globe with the sky switched off, at
// 1024 x 720 and 1920 x 1080, in the same run. The view looks along the horizon from 10 km with
// the sun in the picture, so every feature is drawn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>

#include "globe/frame_render.h"
#include "globe/map_layers.h"
#include "globe/scene_settings.h"
#include "globe/sky/sky_settings.h"
#include "platform/folders.h"
#include "tests/globe/globe_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string packages;
std::map<std::string, double> msPerFrame;

void showSky(TLV::Earth* e, bool on) {
  const unsigned mask = on ? 0xFFFFFFFFu : 0u;
  e->farCamera->setNodeMask(mask);
  e->atmosphereNode->setNodeMask(mask);
  e->outerCloudLayer->setNodeMask(on ? 0x8001u : 0u);
  e->innerCloudLayer->setNodeMask(on ? 1u : 0u);
  e->setLensFlaresVisible(on);
}

// View 0: along the horizon from 10 km with the sun in the picture; view 1: the whole Earth
// from 20,000 km (the editor's start view) with the sun behind the camera.
void runView(benchmark::State& state, int w, int h, bool sky, int view = 0) {
  globe_test::RenderedScene s;
  globe_test::makeScene(s, w, h, 0);
  if (!s.viewClass) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  std::memset(&projectSettings.mapLayers[0], 0, sizeof(MapLayerConfig));
  std::memcpy(projectSettings.mapLayers[0].name, u"BlueMarble", 22);
  std::memcpy(projectSettings.mapLayers[0].format, u"JPG", 8);
  projectSettings.mapLayers[0].tmsSource = 1;
  rebuildMapLayers();
  applyCloudImage(u"gfx/clouds/clouds_normal.jpg");
  if (view == 0) {
    globe_test::lookAt(s.earth, 0.0, 0.0, 57600, 90, -10);
    setSunPosition(0.0, 89.0 * 3.14159265358979 / 180.0);
  } else {
    globe_test::lookAt(s.earth, 20.0, 10.0, 2e7, 0, -90);
    setSunPosition(0.2, 0.3);
  }
  showSky(s.earth, sky);
  renderFrameToBuffer(s.earth, nullptr, w, h, 0, 0, true);
  int frames = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    renderFrameToBuffer(s.earth, nullptr, w, h, 0, 0, false);
    ++frames;
  }
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
  msPerFrame[std::to_string(w) + (view ? " earth" : "") + (sky ? " sky" : " plain")] = ms;
  state.counters["ms_per_frame"] = ms;
  state.counters["fps"] = 1000.0 / ms;
  detachMapLayers();
}

void BM_PlainGlobe_1024x720(benchmark::State& s) { runView(s, 1024, 720, false); }
void BM_SkyOn_1024x720(benchmark::State& s) { runView(s, 1024, 720, true); }
void BM_PlainGlobe_1920x1080(benchmark::State& s) { runView(s, 1920, 1080, false); }
void BM_SkyOn_1920x1080(benchmark::State& s) { runView(s, 1920, 1080, true); }

void BM_EarthPlain_1024x720(benchmark::State& s) { runView(s, 1024, 720, false, 1); }
void BM_EarthSkyOn_1024x720(benchmark::State& s) { runView(s, 1024, 720, true, 1); }

BENCHMARK(BM_EarthPlain_1024x720)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EarthSkyOn_1024x720)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGlobe_1024x720)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkyOn_1024x720)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGlobe_1920x1080)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkyOn_1920x1080)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
  packages = std::string(TLV_BINARY_DIR) + "/data/maps/";
  globe_hooks::mapPackageFolder = [](const std::string& name) -> std::string {
    return platform::fileExists(packages + name + "/" + name + ".mbtiles") ? packages : "";
  };
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  for (const char* size : {"1024 earth", "1024", "1920"}) {
    double plain = msPerFrame[std::string(size) + " plain"], sky = msPerFrame[std::string(size) + " sky"];
    if (plain > 0 && sky > 0)
      std::printf("%s: sky on %.1f ms (%.1f frames/s) beside the plain globe %.1f ms: ratio %.2f\n", size, sky,
                  1000.0 / sky, plain, sky / plain);
  }
  return 0;
}
