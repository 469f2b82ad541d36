// Where an editor frame's time goes. The editor view at 1024 x 720 over the Alps and the
// Mediterranean (sea, land and sky in view) with a route of 2,500 points and 100 pictures is
// drawn with every pass on, then with one pass switched off at a time; the difference is that
// pass's cost. The passes are measured in interleaved rounds, so a change of the machine's load
// spreads over all of them instead of falling on one.
//
// The scene clock stands still while frames are timed, so every frame draws the same picture,
// and the frames after a switch are not timed until the renderer has settled. Each pass is
// timed on and then off right after, and its cost is the mean of these paired differences, so
// the slow first frames of a run or a change of the machine's load do not show up as a cost of
// every pass. A control row switches nothing and is measured the same way: its difference is the
// noise of the measurement. Rows of passes that this view does not draw at all are marked. The
// frame's own thread (culling, state, the software renderer's vertex work and binning) is shown
// beside the whole process, whose other threads rasterise the pixels.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>


#include "globe/map_layers.h"
#include "globe/ocean.h"
#include "globe/sky/sky_settings.h"
#include "globe/view_picks.h"
#include "globe/visual_settings.h"
#include "model/model.h"
#include "model/project_reset.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "scene/scene.h"
#include "bench/globe/editor_content.h"
#include "tests/globe/globe_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall time and processor time (all threads of the process: the renderer's own threads do
// the rasterising) per frame. Processor time hardly depends on the machine's load; wall time
// does.
struct Cost {
  double wall = 0, cpu = 0, main = 0;
  Cost& operator+=(const Cost& c) {
    wall += c.wall;
    cpu += c.cpu;
    main += c.main;
    return *this;
  }
};

double seconds(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// Two untimed frames after a switch: the first one after a change of what is drawn also pays
// for the renderer's new shader variants.
Cost msPerFrame(TLV::Earth* earth, int frames) {
  earth->renderFrame(false);
  earth->renderFrame(false);
  const auto start = Clock::now();
  const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID), main = seconds(CLOCK_THREAD_CPUTIME_ID);
  for (int i = 0; i < frames; ++i) earth->renderFrame(false);
  return {1000.0 * std::chrono::duration<double>(Clock::now() - start).count() / frames,
          1000.0 * (seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) / frames,
          1000.0 * (seconds(CLOCK_THREAD_CPUTIME_ID) - main) / frames};
}

struct Pass {
  const char* name;
  std::function<void(bool on)> set;
  Cost saved;  // on minus off, averaged over the rounds
  // False when the frame does not draw the pass at all in this view: its row then shows only
  // the measurement's noise.
  std::function<bool()> drawn = [] { return true; };
  // False when the scene has every node of the pass switched off already.
  bool inScene = true;
};

float uniformValue(osg::StateSet* ss, const char* name) {
  float v = 0;
  if (ss && ss->getUniform(name)) ss->getUniform(name)->get(v);
  return v;
}

// How many of the nodes switched off since it was last reset the scene had on.
int switchedOffShown = 0;

// Switching a pass off keeps its node mask, and switching it on gives that mask back: a pass the
// scene has off (the sea's wave passes while the waves are computed on the processor, the cloud
// shells without clouds) stays off, so the reference frame is the one the scene draws.
void switchMask(osg::Node* n, bool on) {
  static std::map<osg::Node*, unsigned> kept;
  if (!n) return;
  if (!on) {
    kept.emplace(n, n->getNodeMask());
    if (n->getNodeMask() != 0u) ++switchedOffShown;
    n->setNodeMask(0u);
  } else if (auto it = kept.find(n); it != kept.end()) {
    n->setNodeMask(it->second);
    kept.erase(it);
  }
}

void addContent(globe_test::RenderedScene& s) {
  addEditorContent(s, {45, 8, 4, 6, 41, 3, 0.8, 1.2}, "frame_passes_bench");
}

}  // namespace

int main(int argc, char** argv) {
  const bool pictureOnly = argc > 1 && std::string(argv[1]) == "picture";
  const int rounds = argc > 1 && !pictureOnly ? std::max(1, std::atoi(argv[1])) : 3;
  const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
  // TLV_BENCH_VIEW=new-project: the view a new project opens with, in the editor's 3D view of
  // the default main window (654 x 367), without clouds, route or pictures: what most frames
  // of a session at the globe draw.
  const char* view = std::getenv("TLV_BENCH_VIEW");
  const bool newProjectView = view && std::string(view) == "new-project";
  const int w = newProjectView ? 654 : 1024, h = newProjectView ? 367 : 720;
  globe_test::RenderedScene s;
  if (!makeBenchScene(s, w, h, "frame passes benchmark")) return 1;
  // The scene as the editor shows a new project, with the clouds switched on: the project's
  // visual settings decide what is drawn and into which passes (without them the sea and the
  // cloud shells would also be drawn into the shadow passes, which the editor never does).
  resetProjectDefaults();
  projectSettings.cloudsOn = newProjectView ? 0 : 1;
  showBlueMarbleLayer();
  updateScene();
  setSkyCalendarTime(2026, 6, 21, 12, 0, 0);
  setSunPosition(0.4, 0.13);
  if (newProjectView) {
    const ProjectSettings& p = projectSettings;
    globe_test::lookAt(s.earth, p.savedViewLatitude, p.savedViewLongitude, p.savedViewDistance, 0, -90);
  } else {
    globe_test::lookAt(s.earth, 44, 8, 1500000, 0, -55);
    addContent(s);
  }
  // The scene clock stands still from here on, at a set time (the sea's waves follow it): the
  // picture written below is the same in every run, so two builds can be compared pixel by
  // pixel.
  s.earth->clockRunning = false;
  s.earth->sceneTime = 10.0;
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
  passes.push_back({"Milky Way sphere", [e](bool on) { switchMask(e->milkyWaySphere.get(), on); }});
  passes.push_back({"inner cloud shell", [e](bool on) { switchMask(e->innerCloudLayer.get(), on); }});
  passes.push_back({"outer cloud shell", [e](bool on) { switchMask(e->outerCloudLayer.get(), on); }});
  passes.push_back({"lens flares", [e](bool on) { switchMask(e->flareCamera.get(), on); }, {}, [e] {
                      // The elements are drawn only with the sun in view and not behind terrain.
                      return uniformValue(e->flareCamera->getStateSet(), "intensity") > 0 &&
                             uniformValue(e->mapNode->getStateSet(), "specIntensity") > 0;
                    }});
  passes.push_back({"terrain", [e](bool on) { switchMask(e->terrain.get(), on); }});
  passes.push_back({"route (2,500 points)", [e](bool on) {
                      switchMask(e->routeGroup.get(), on);
                      switchMask(e->routeMarkerGroup.get(), on);
                    }});
  passes.push_back({"100 pictures", [e](bool on) { switchMask(e->objectGroup.get(), on); }});
  // The frame shows the drop-shadow layer only with screen-fixed objects, and composes through
  // the capture camera only for a read-back, screen-fixed objects or the depth of field.
  passes.push_back({"screen-fixed shadow layer", [e](bool on) {
                      for (unsigned i = 0; i < e->staticGroup->getNumChildren(); ++i)
                        switchMask(e->staticGroup->getChild(i), on);
                    }, {}, [e] { return e->staticGroup->getNodeMask() != 0; }});
  passes.push_back({"composition quad (depth of field program)", [e](bool on) {
                      osg::Group* post = e->captureView->getSceneData()->asGroup();
                      if (post && post->getNumChildren() > 0) switchMask(post->getChild(0), on);
                    }, {}, [e] { return e->captureCamera->getNodeMask() != 0; }});

  // "picture" as the first argument: only the picture is written (to compare two builds).
  if (pictureOnly) return 0;
  // A third argument keeps only the passes whose name contains it (more rounds for fewer rows).
  if (argc > 3) {
    const std::string only = argv[3];
    passes.erase(std::remove_if(passes.begin(), passes.end(),
                                [&](const Pass& p) { return std::string(p.name).find(only) == std::string::npos; }),
                 passes.end());
  }

  // The control: nothing is switched; it is measured like the passes.
  Pass control{"(control: nothing switched = noise)", [](bool) {}, {}};
  std::vector<Pass*> order{&control};
  for (Pass& p : passes) order.push_back(&p);
  double loadBefore = 0;
  getloadavg(&loadBefore, 1);
  Cost full;
  for (int r = 0; r < rounds; ++r) {
    for (Pass* p : order) {
      const Cost on = msPerFrame(e, frames);
      full += Cost{on.wall / (rounds * order.size()), on.cpu / (rounds * order.size()),
                   on.main / (rounds * order.size())};
      switchedOffShown = 0;
      p->set(false);
      if (p != &control && switchedOffShown == 0) p->inScene = false;
      const Cost off = msPerFrame(e, frames);
      p->set(true);
      p->saved += Cost{(on.wall - off.wall) / rounds, (on.cpu - off.cpu) / rounds, (on.main - off.main) / rounds};
    }
  }

  // Everything off at once: what is left is the frame's fixed work (cull, composition, clears).
  for (Pass& p : passes) p.set(false);
  const Cost bare = msPerFrame(e, frames);
  for (Pass& p : passes) p.set(true);
  double loadAfter = 0;
  getloadavg(&loadAfter, 1);

  std::printf("\nEditor frame %dx%d by pass (%u cores; %d rounds of %d frames on and off; load %.1f -> %.1f)\n",
              w, h, std::thread::hardware_concurrency(), rounds, frames, loadBefore, loadAfter);
  std::printf("  %-42s %9s %9s %9s %7s\n", "", "wall ms", "cpu ms", "main ms", "cpu %");
  std::printf("  %-42s %9.1f %9.1f %9.1f %7s   (%.1f frames/s)\n", "every pass on (reference)", full.wall,
              full.cpu, full.main, "100", 1000.0 / full.wall);
  std::printf("  saved by switching off:\n");
  for (const Pass* p : order)
    std::printf("  %-42s %9.1f %9.1f %9.1f %7.1f%s\n", p->name, p->saved.wall, p->saved.cpu, p->saved.main,
                100.0 * p->saved.cpu / full.cpu, p->drawn() && p->inScene ? "" : "   (not drawn in this view)");
  std::printf("  %-42s %9.1f %9.1f %9.1f %7.1f\n", "left with all of these off", bare.wall, bare.cpu,
              bare.main, 100.0 * bare.cpu / full.cpu);
  return 0;
}
