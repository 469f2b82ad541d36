// Cost of the sky on the machine's OpenGL (run under Xvfb for the software renderer): frame
// time of the editor view with every sky feature on (atmosphere, clouds and their undersides,
// Milky Way, moon, sun and lens flare) beside the same globe with the sky switched off, at
// 1024 x 720 and 1920 x 1080, in the same run. The view looks along the horizon from 10 km with
// the sun in the picture, so every feature is drawn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <map>

#include "globe/frame_render.h"
#include "globe/map_layers.h"
#include "globe/scene_settings.h"
#include "globe/sky/sky_settings.h"
#include "platform/folders.h"
#include "tests/globe/globe_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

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
// from 20,000 km (the editor's start view). The sky is switched on and off in alternating
// blocks of frames in one scene, so a changing load on the machine hits both alike.
void runPair(benchmark::State& state, int w, int h, int view) {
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
  renderFrameToBuffer(s.earth, nullptr, w, h, 0, 0, true);
  double total[2] = {0, 0};
  int frames[2] = {0, 0};
  int block = 0;
  for (auto _ : state) {
    const int sky = block & 1;
    showSky(s.earth, sky != 0);
    renderFrameToBuffer(s.earth, nullptr, w, h, 0, 0, false);  // settles the switch
    for (int k = 0; k < 4; ++k) {
      auto start = Clock::now();
      renderFrameToBuffer(s.earth, nullptr, w, h, 0, 0, false);
      total[sky] += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      ++frames[sky];
    }
    ++block;
  }
  const std::string name = std::to_string(w) + "x" + std::to_string(h) + (view ? " whole Earth" : " horizon, sun in view");
  msPerFrame[name + " plain"] = total[0] / std::max(1, frames[0]);
  msPerFrame[name + " sky"] = total[1] / std::max(1, frames[1]);
  state.counters["plain_ms"] = msPerFrame[name + " plain"];
  state.counters["sky_ms"] = msPerFrame[name + " sky"];
  detachMapLayers();
}

void BM_WholeEarth_1024x720(benchmark::State& s) { runPair(s, 1024, 720, 1); }
void BM_Horizon_1024x720(benchmark::State& s) { runPair(s, 1024, 720, 0); }
void BM_WholeEarth_1920x1080(benchmark::State& s) { runPair(s, 1920, 1080, 1); }
void BM_Horizon_1920x1080(benchmark::State& s) { runPair(s, 1920, 1080, 0); }

BENCHMARK(BM_WholeEarth_1024x720)->Iterations(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Horizon_1024x720)->Iterations(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeEarth_1920x1080)->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Horizon_1920x1080)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
  globe_test::useMapPackages(globe_test::defaultMapsFolder());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  for (auto& entry : msPerFrame) {
    const std::string& key = entry.first;
    if (key.size() < 4 || key.compare(key.size() - 4, 4, " sky") != 0) continue;
    const std::string name = key.substr(0, key.size() - 4);
    const double sky = entry.second, plain = msPerFrame[name + " plain"];
    if (plain > 0 && sky > 0)
      std::printf("%s: sky on %.1f ms (%.1f frames/s) beside the plain globe %.1f ms (%.1f frames/s): ratio %.2f\n",
                  name.c_str(), sky, 1000.0 / sky, plain, 1000.0 / plain, sky / plain);
  }
  return 0;
}
