// What the route costs in the editor frame. The editor view at 1024 x 720 of the frame-pass
// benchmark (a route of 2,500 points with its markers, and 100 pictures) is drawn whole, then
// with the route's line body off, with its markers off, and with both off; the differences are
// their costs, measured in interleaved rounds so a change of the machine's load spreads over
// all of them. The whole frame is written as a PNG for comparing pictures between builds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "bench/globe/editor_content.h"
#include "globe/map_layers.h"
#include "globe/sky/sky_settings.h"
#include "model/model.h"
#include "platform/folders.h"
#include "scene/scene.h"
#include "tests/globe/globe_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Cost {
  double wall = 0, cpu = 0;
};

double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

Cost msPerFrame(TLV::Earth* earth, int frames) {
  earth->renderFrame(false);
  const auto start = Clock::now();
  const double cpu = processSeconds();
  for (int i = 0; i < frames; ++i) earth->renderFrame(false);
  return {1000.0 * std::chrono::duration<double>(Clock::now() - start).count() / frames,
          1000.0 * (processSeconds() - cpu) / frames};
}

void switchMask(osg::Node* n, bool on) {
  if (n) n->setNodeMask(on ? ~0u : 0u);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
  const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
  const int w = 1024, h = 720;
  globe_test::RenderedScene s;
  if (!makeBenchScene(s, w, h, "route cost benchmark")) return 1;
  showBlueMarbleLayer();
  setSkyCalendarTime(2026, 6, 21, 12, 0, 0);
  setSunPosition(0.4, 0.13);
  globe_test::lookAt(s.earth, 44, 8, 1500000, 0, -55);
  addEditorContent(s, {45, 8, 4, 6, 41, 3, 0.8, 1.2}, "route_cost_bench");
  globe_test::render(s, true);
  const std::vector<uint8_t> picture = globe_test::render(s, true);
  globe_test::writeBgrPng("route_cost_bench.png", picture, w, h);

  TLV::Earth* e = s.earth;
  // The route's markers hang under routeGroup, its line body under routeMarkerGroup.
  osg::Node* markers = e->routeGroup.get();
  osg::Node* line = e->routeMarkerGroup.get();
  Cost full, noLine, noMarkers, neither;
  auto add = [&](Cost& into, const Cost& c) {
    into.wall += c.wall / rounds;
    into.cpu += c.cpu / rounds;
  };
  for (int r = 0; r < rounds; ++r) {
    add(full, msPerFrame(e, frames));
    switchMask(line, false);
    add(noLine, msPerFrame(e, frames));
    switchMask(markers, false);
    add(neither, msPerFrame(e, frames));
    switchMask(line, true);
    add(noMarkers, msPerFrame(e, frames));
    switchMask(markers, true);
  }

  std::printf("\nRoute of 2,500 points in the editor frame 1024x720 (%u cores; %d rounds of %d frames)\n",
              std::thread::hardware_concurrency(), rounds, frames);
  std::printf("  %-34s %9s %9s\n", "", "wall ms", "cpu ms");
  std::printf("  %-34s %9.1f %9.1f   (%.1f frames/s)\n", "whole frame (reference)", full.wall, full.cpu,
              1000.0 / full.wall);
  std::printf("  %-34s %9.1f %9.1f\n", "line body (tube)", full.wall - noLine.wall, full.cpu - noLine.cpu);
  std::printf("  %-34s %9.1f %9.1f\n", "2,500 markers", full.wall - noMarkers.wall, full.cpu - noMarkers.cpu);
  std::printf("  %-34s %9.1f %9.1f\n", "route (line body and markers)", full.wall - neither.wall,
              full.cpu - neither.cpu);
  std::printf("  %-34s %9.1f %9.1f\n", "frame without the route", neither.wall, neither.cpu);
  return 0;
}
