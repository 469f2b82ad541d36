// The editor view while the user drags the globe (1024 x 720) with a route of 2,500 points and
// 100 pictures on the globe: frames per second with a pointer motion handed to the manipulator
// before every frame, against plain frames of the same view in the same run; the time from a
// press to the first frame that shows its effect (a pick of the globe point under the pointer
// plus one frame), and from a press on a picture to the frame that shows it highlighted (the
// object pick, the selection and one frame), each against one plain frame.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>


#include "globe/map_layers.h"
#include "globe/view_picks.h"
#include "platform/text.h"
#include "scene/scene.h"
#include "model/model.h"
#include "platform/folders.h"
#include "bench/globe/editor_content.h"
#include "tests/globe/globe_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

std::string packages;
std::string packageFolder(const std::string& name) {
  return platform::fileExists(packages + name + "/" + name + ".mbtiles") ? packages : "";
}

constexpr int kWidth = 1024, kHeight = 720, kFrames = 60;

}  // namespace

int main() {
  // The installed scene data (atmosphere tables, sky, cloud and flare pictures and shaders), so
  // the view is drawn as the editor draws it.
  sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
  packages = std::string(TLV_BINARY_DIR) + "/data/maps/";
  globe_hooks::mapPackageFolder = packageFolder;
  globe_test::RenderedScene s;
  globe_test::makeScene(s, kWidth, kHeight);
  if (!s.earth || !s.viewClass) {
    std::fprintf(stderr, "view drag benchmark: no OpenGL context\n");
    return 1;
  }
  const bool maps = platform::fileExists(packages + "BlueMarble/BlueMarble.mbtiles");
  if (maps) {
    std::memset(&projectSettings.mapLayers[0], 0, sizeof(MapLayerConfig));
    std::memcpy(projectSettings.mapLayers[0].name, u"BlueMarble", 22);
    std::memcpy(projectSettings.mapLayers[0].format, u"JPG", 8);
    projectSettings.mapLayers[0].tmsSource = 1;
    projectSettings.mapLayers[0].tmsFlags = 1;
    rebuildMapLayers();
  }
  globe_test::lookAt(s.earth, 47, 8, 3000000, 0, -60);
  globe_test::render(s, true);
  TLV::ViewInteraction& view = *s.earth->getInteraction();

  // A route of 2,500 points round the view centre, and 100 pictures on a grid over the view.
  TLV::Object* firstPicture =
      addEditorContent(s, {47, 8, 6, 9, 42, 1, 1.0, 1.5}, "view_drag_bench");
  globe_test::render(s, true);

  // Reference: plain frames of the resting view.
  auto t = Clock::now();
  for (int i = 0; i < kFrames; ++i) s.earth->renderFrame(false);
  const double plainFrame = secondsSince(t) / kFrames;

  // Dragging: the pointer circles round the view centre, one motion per frame.
  view.mousePress(kWidth / 2, kHeight / 2, 1);
  s.earth->renderFrame(false);
  t = Clock::now();
  for (int i = 0; i < kFrames; ++i) {
    const double a = i * 0.1;
    view.mouseMove(kWidth / 2 + static_cast<int>(80 * std::sin(a)),
                   kHeight / 2 + static_cast<int>(60 * (1 - std::cos(a))));
    s.earth->renderFrame(false);
  }
  const double dragFrame = secondsSince(t) / kFrames;
  view.mouseRelease(kWidth / 2, kHeight / 2, 1);
  s.earth->renderFrame(false);

  // Press to shown: the globe point under the pointer is picked, then one frame is drawn.
  double pressToShown = 0;
  for (int i = 0; i < 10; ++i) {
    t = Clock::now();
    double lat = 0, lon = 0;
    view.mousePress(kWidth / 3, kHeight / 3, 1);
    view.pickGeo(kWidth / 3, kHeight - kHeight / 3, lat, lon);
    s.earth->renderFrame(false);
    pressToShown += secondsSince(t);
    view.mouseRelease(kWidth / 3, kHeight / 3, 1);
    s.earth->renderFrame(false);
  }
  pressToShown /= 10;

  // Press on a picture to its highlight on screen: the object pick, the selection, one frame.
  double pressToHighlight = 0;
  int picked = 0;
  int px = 0, py = 0;
  if (firstPicture) view.geoToWindow(firstPicture->getLatitude(), firstPicture->getLongitude(), 1000, px, py);
  for (int i = 0; i < 10; ++i) {
    t = Clock::now();
    TLV::Object* o = TLV::pickObject(view, px, py);
    TLV::selectObject(view, o);
    s.earth->renderFrame(false);
    pressToHighlight += secondsSince(t);
    if (o) ++picked;
    TLV::selectObject(view, nullptr);
    s.earth->renderFrame(false);
  }
  pressToHighlight /= 10;

  std::printf("\nEditor view 1024x720 %s, route of 2,500 points, 100 pictures\n",
              maps ? "(default maps)" : "(no map packages)");
  std::printf("  plain frames (reference):   %.1f frames/s\n", 1.0 / plainFrame);
  std::printf("  dragging the globe:         %.1f frames/s (target >= 15); drag/plain = %.2f\n",
              1.0 / dragFrame, plainFrame / dragFrame);
  std::printf("  press to shown:             %.1f ms (target < 30); one plain frame %.1f ms; "
              "ratio %.2f\n",
              pressToShown * 1000, plainFrame * 1000, pressToShown / plainFrame);
  std::printf("  press to highlight:         %.1f ms (target < 30; %d of 10 presses picked); "
              "ratio to a plain frame %.2f\n",
              pressToHighlight * 1000, picked, pressToHighlight / plainFrame);
  return 0;
}
