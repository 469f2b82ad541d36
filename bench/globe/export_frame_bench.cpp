// One exported frame of the editor's scene (the route of 2,500 points, 100 pictures, the sky and
// the sea of a new project) at 1920 x 1080 and graphics level 2, the export's "Quality", drawn as
// the export loop draws a progressive frame: a render that waits for every tile and reads back,
// then the settling render. The camera turns a little between frames, as a film's does. Beside
// it, in the same run: the plain globe (the terrain and the sky alone) exported the same way, the
// target being at most one and a half times its time; the scene with every settling render
// drawn; and what each part costs (the scene's time less its time without that part).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "bench/globe/editor_content.h"
#include "globe/frame_render.h"
#include "globe/ocean.h"
#include "globe/visual_settings.h"
#include "model/model.h"
#include "model/project_reset.h"
#include "platform/folders.h"
#include "scene/scene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1920, kHeight = 1080, kFrames = 4;
int waitedRenders = 0, framesOfWaitedRenders = 0;

// Seconds per exported frame with only `keep` of the scene's parts drawn.
double exportFrames(globe_test::RenderedScene& s, const std::vector<osg::Node*>& parts,
                    const std::vector<osg::Node*>& keep, double& heading) {
  std::vector<std::pair<osg::Node*, osg::Node::NodeMask>> saved;
  for (osg::Node* n : parts)
    if (n && std::find(keep.begin(), keep.end(), n) == keep.end()) {
      saved.emplace_back(n, n->getNodeMask());
      n->setNodeMask(0);
    }
  std::vector<uint8_t> buffer(size_t(kWidth) * kHeight * 3);
  const auto t = Clock::now();
  for (int i = 0; i < kFrames; ++i) {
    heading += 0.2;
    globe_test::lookAt(s.earth, 47, 8, 3000000, heading, -60);
    renderFrameToBuffer(s.earth, buffer.data(), kWidth, kHeight, 0, 0, true);
    waitedRenders += 1;
    framesOfWaitedRenders += s.earth->framesLastRender;
    if (!settlingRenderWouldRepeat(s.earth, buffer.data(), kWidth, kHeight, 0, 0))
      renderFrameToBuffer(s.earth, buffer.data(), kWidth, kHeight, 0, 0, false);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - t).count() / kFrames;
  for (auto& [n, mask] : saved) n->setNodeMask(mask);
  return seconds;
}

}  // namespace

int main() {
  globe_test::RenderedScene s;
  if (!makeBenchScene(s, kWidth, kHeight, "export frame benchmark", 2)) return 1;
  const bool maps =
      platform::fileExists(std::string(TLV_BINARY_DIR) + "/data/maps/BlueMarble/BlueMarble.mbtiles");
  resetProjectDefaults();
  if (maps) showBlueMarbleLayer();
  updateScene();
  s.earth->clockRunning = false;  // the export stops the scene clock
  globe_test::lookAt(s.earth, 47, 8, 3000000, 0, -60);
  addEditorContent(s, {47, 8, 6, 9, 42, 1, 1.0, 1.5}, "export_frame_bench");
  TLV::Earth* e = s.earth;
  // The export shows no route markers: the route's root (its markers) is left out throughout.
  e->routeGroup->setNodeMask(0);
  std::vector<osg::Node*> parts{e->farCamera.get(),       e->atmosphereNode.get(), e->innerCloudLayer.get(),
                                e->outerCloudLayer.get(), e->flareCamera.get(),    e->routeMarkerGroup.get(),
                                e->objectGroup.get(),     e->terrain.get()};
  if (TLV::Ocean* o = TLV::oceanOf(e)) parts.push_back(o);
  const std::vector<osg::Node*> plainGlobe{e->terrain.get(), e->farCamera.get(), e->atmosphereNode.get()};
  std::vector<uint8_t> warm(size_t(kWidth) * kHeight * 3);
  renderFrameToBuffer(e, warm.data(), kWidth, kHeight, 0, 0, true);

  // In turns, each one's fastest turn taken: other work on the machine only ever slows a turn.
  // The parts beyond the plain globe, each left out in turn.
  const struct {
    const char* name;
    std::vector<osg::Node*> nodes;
  } extras[] = {{"sea", {TLV::oceanOf(e)}},
                {"clouds", {e->innerCloudLayer.get(), e->outerCloudLayer.get()}},
                {"lens flares", {e->flareCamera.get()}},
                {"route line", {e->routeMarkerGroup.get()}},
                {"100 pictures", {e->objectGroup.get()}}};
  double heading = 0, scene = 1e30, globe = 1e30, everyRender = 1e30, without[5] = {1e30, 1e30, 1e30, 1e30, 1e30};
  for (int turn = 0; turn < 3; ++turn) {
    waitedRenders = framesOfWaitedRenders = 0;
    scene = std::min(scene, exportFrames(s, parts, parts, heading));
    std::printf("turn %d: %.1f frames drawn per waited render of the scene\n", turn + 1,
                double(framesOfWaitedRenders) / waitedRenders);
    globe = std::min(globe, exportFrames(s, parts, plainGlobe, heading));
    reuseSettledFrames = false;
    everyRender = std::min(everyRender, exportFrames(s, parts, parts, heading));
    reuseSettledFrames = true;
    for (size_t k = TLV::oceanOf(e) ? 0 : 1; k < 5; ++k) {
      std::vector<osg::Node*> keep;
      for (osg::Node* n : parts)
        if (std::find(extras[k].nodes.begin(), extras[k].nodes.end(), n) == extras[k].nodes.end()) keep.push_back(n);
      without[k] = std::min(without[k], exportFrames(s, parts, keep, heading));
    }
  }
  std::printf("\nExport frame %dx%d at graphics level 2 %s, route of 2,500 points, 100 pictures\n", kWidth,
              kHeight, maps ? "(default maps)" : "(no map packages)");
  std::printf("  the editor's scene:             %.3f s (%.2f frames/s)\n", scene, 1 / scene);
  std::printf("  plain globe (terrain and sky):  %.3f s; scene/plain globe = %.2f (target <= 1.5)\n", globe,
              scene / globe);
  std::printf("  the scene with every settling render drawn: %.3f s (%.2fx the plain globe)\n", everyRender,
              everyRender / globe);
  std::printf("  what each part adds (the scene less the scene without it), of %.3f s beyond the plain globe:\n",
              scene - globe);
  for (size_t k = TLV::oceanOf(e) ? 0 : 1; k < 5; ++k)
    std::printf("    %-13s %+.3f s\n", extras[k].name, scene - without[k]);
  return 0;
}
