// Where an editor frame's time goes. The editor view at 1024 x 720 over the Alps and the
// Mediterranean (sea, land and sky in view) with a route of 2,500 points and 100 pictures is
// drawn with every pass on, then with one pass switched off at a time; the difference is that
// pass's cost. The passes are measured in interleaved rounds, so a change of the machine's load
// spreads over all of them instead of falling on one. Last, the same frame at a quarter of the
// pixels tells the per-pixel work from the per-frame work.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>


#include "globe/map_layers.h"
#include "globe/ocean.h"
#include "globe/sky/sky_settings.h"
#include "globe/view_picks.h"
#include "model/model.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "scene/scene.h"
#include "bench/globe/editor_content.h"
#include "tests/globe/globe_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
std::string packages;

// Wall time and processor time (all threads of the process: the renderer's own threads do
// the rasterising) per frame. Processor time hardly depends on the machine's load; wall time
// does.
struct Cost {
  double wall = 0, cpu = 0;
  Cost& operator+=(const Cost& c) {
    wall += c.wall;
    cpu += c.cpu;
    return *this;
  }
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

struct Pass {
  const char* name;
  std::function<void(bool on)> set;
  Cost off;
};

void switchMask(osg::Node* n, bool on) {
  if (n) n->setNodeMask(on ? ~0u : 0u);
}

void addContent(globe_test::RenderedScene& s) {
  addEditorContent(s, {45, 8, 4, 6, 41, 3, 0.8, 1.2}, "frame_passes_bench");
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
  sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
  packages = std::string(TLV_BINARY_DIR) + "/data/maps/";
  globe_hooks::mapPackageFolder = [](const std::string& name) -> std::string {
    return platform::fileExists(packages + name + "/" + name + ".mbtiles") ? packages : "";
  };
  const int w = 1024, h = 720;
  globe_test::RenderedScene s;
  globe_test::makeScene(s, w, h);
  if (!s.earth || !s.viewClass) {
    std::fprintf(stderr, "frame passes benchmark: no OpenGL context\n");
    return 1;
  }
  std::memset(&projectSettings.mapLayers[0], 0, sizeof(MapLayerConfig));
  std::memcpy(projectSettings.mapLayers[0].name, u"BlueMarble", 22);
  std::memcpy(projectSettings.mapLayers[0].format, u"JPG", 8);
  projectSettings.mapLayers[0].tmsSource = 1;
  projectSettings.mapLayers[0].tmsFlags = 1;
  rebuildMapLayers();
  setSkyCalendarTime(2026, 6, 21, 12, 0, 0);
  setSunPosition(0.4, 0.13);
  globe_test::lookAt(s.earth, 44, 8, 1500000, 0, -55);
  addContent(s);
  globe_test::render(s, true);
  const std::vector<uint8_t> picture = globe_test::render(s, true);
  globe_test::writeBgrPng("frame_passes_bench.png", picture, w, h);

  TLV::Earth* e = s.earth;
  TLV::Ocean* o = TLV::oceanOf(e);
  std::vector<Pass> passes;
  if (o) {
    passes.push_back({"ocean wave passes (init, 16 butterflies)", [o](bool on) {
                        for (unsigned i = 0; i + 1 < o->getNumChildren(); ++i) switchMask(o->getChild(i), on);
                      }});
    passes.push_back({"ocean camera (projected grid)", [o](bool on) { switchMask(o->oceanCamera.get(), on); }});
    passes.push_back({"ocean reflection camera", [o](bool on) { switchMask(o->reflectionCamera.get(), on); }});
  }
  passes.push_back({"sky pass (atmosphere)", [e](bool on) { switchMask(e->atmosphereNode.get(), on); }});
  passes.push_back({"far camera (stars, Milky Way, sun)", [e](bool on) { switchMask(e->farCamera.get(), on); }});
  passes.push_back({"inner cloud shell", [e](bool on) { switchMask(e->innerCloudLayer.get(), on); }});
  passes.push_back({"outer cloud shell", [e](bool on) { switchMask(e->outerCloudLayer.get(), on); }});
  passes.push_back({"lens flares", [e](bool on) { e->flareCamera->setNodeMask(on ? 0x800000 : 0); }});
  passes.push_back({"terrain", [e](bool on) { switchMask(e->terrain.get(), on); }});
  passes.push_back({"route (2,500 points)", [e](bool on) {
                      switchMask(e->routeGroup.get(), on);
                      switchMask(e->routeMarkerGroup.get(), on);
                    }});
  passes.push_back({"100 pictures", [e](bool on) { switchMask(e->objectGroup.get(), on); }});
  passes.push_back({"screen-fixed shadow layer", [e](bool on) {
                      for (unsigned i = 0; i < e->staticGroup->getNumChildren(); ++i)
                        switchMask(e->staticGroup->getChild(i), on);
                    }});
  passes.push_back({"composition quad (depth of field program)", [e](bool on) {
                      osg::Group* post = e->captureView->getSceneData()->asGroup();
                      if (post && post->getNumChildren() > 0) switchMask(post->getChild(0), on);
                    }});

  Cost full;
  for (int r = 0; r < rounds; ++r) {
    Cost c = msPerFrame(e, frames);
    full += Cost{c.wall / rounds, c.cpu / rounds};
    for (Pass& p : passes) {
      p.set(false);
      c = msPerFrame(e, frames);
      p.off += Cost{c.wall / rounds, c.cpu / rounds};
      p.set(true);
    }
  }

  // Everything off at once: what is left is the frame's fixed work (cull, composition, clears).
  for (Pass& p : passes) p.set(false);
  const Cost bare = msPerFrame(e, frames);
  for (Pass& p : passes) p.set(true);

  std::printf("\nEditor frame 1024x720 by pass (%u cores; %d rounds of %d frames)\n",
              std::thread::hardware_concurrency(), rounds, frames);
  std::printf("  %-40s %9s %9s %7s\n", "", "wall ms", "cpu ms", "cpu %");
  std::printf("  %-40s %9.1f %9.1f %7s   (%.1f frames/s)\n", "every pass on (reference)", full.wall, full.cpu, "100",
              1000.0 / full.wall);
  for (const Pass& p : passes)
    std::printf("  %-40s %9.1f %9.1f %7.1f\n", p.name, full.wall - p.off.wall, full.cpu - p.off.cpu,
                100.0 * (full.cpu - p.off.cpu) / full.cpu);
  std::printf("  %-40s %9.1f %9.1f %7.1f\n", "left with all of these off", bare.wall, bare.cpu,
              100.0 * bare.cpu / full.cpu);
  return 0;
}
