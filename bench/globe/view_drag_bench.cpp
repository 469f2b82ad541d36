// The editor view while the user drags the globe with a route of 2,500 points and 100 pictures
// on the globe. The view is 654 x 367, the size the main window gives it at its default size of
// 1024 x 720 with a 1920 x 1080 film; `bench_view_drag WIDTH HEIGHT` measures another size (for
// instance 1024 720, a view as large as that whole window). Measured: frames per second with a pointer motion handed to the manipulator
// before every frame, against plain frames of the same view in the same run; the time from a
// press to the first frame that shows its effect (a pick of the globe point under the pointer
// plus one frame), and from a press on a picture to the frame that shows it highlighted (the
// object pick, the selection and one frame), each against one plain frame.
//
// The editor frame is also set beside the plain globe (the terrain and the sky alone) of the same
// run, the target being at most three times its time, and beside the editor frame with every
// route marker drawn as the full 36-sided cylinder whatever its size on the screen.
//
// Then what each part of the scene (sky, clouds, flares, the route's markers and line, the
// pictures, the terrain, the ocean) adds to the editor frame: the frame without it against the
// whole frame, in alternating turns.
//
// Last, the floor of this renderer: the same window, context, view and passes drawing only the
// terrain as the editor shades it (no sky, stars, clouds, flares, sea, route or pictures), with
// nothing to draw at all, and the plain globe with the route's markers and nothing else. A press
// can show its highlight no sooner than one editor frame after it, and no editor frame of this
// view is cheaper than the terrain alone.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>


#include "globe/map_layers.h"
#include "globe/ocean.h"
#include "globe/view_picks.h"
#include "globe/visual_settings.h"
#include "platform/text.h"
#include "scene/marker_shape.h"
#include "globe/sorted_object_bin.h"
#include "scene/scene.h"
#include "model/model.h"
#include "model/project_reset.h"
#include "platform/folders.h"
#include "bench/globe/editor_content.h"
#include "tests/globe/globe_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

int kWidth = 654, kHeight = 367;
constexpr int kFrames = 60;

// Frames of the view with only `keep` of the scene's parts drawn (the others' node masks at 0);
// seconds a frame. The last frame is written to `png` when one is named.
double framesWith(globe_test::RenderedScene& s, const std::vector<osg::Node*>& parts,
                  const std::vector<osg::Node*>& keep, int frames, const char* png) {
  std::vector<std::pair<osg::Node*, osg::Node::NodeMask>> saved;
  for (osg::Node* n : parts)
    if (n && std::find(keep.begin(), keep.end(), n) == keep.end()) {
      saved.emplace_back(n, n->getNodeMask());
      n->setNodeMask(0);
    }
  s.earth->renderFrame(false);
  const auto t = Clock::now();
  for (int i = 0; i < frames; ++i) s.earth->renderFrame(false);
  const double seconds = secondsSince(t) / frames;
  if (png) globe_test::writeBgrPng(png, globe_test::render(s, false), s.width, s.height);
  for (auto& [n, mask] : saved) n->setNodeMask(mask);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) {
    kWidth = std::max(64, std::atoi(argv[1]));
    kHeight = std::max(64, std::atoi(argv[2]));
  }
  // The installed scene data (atmosphere tables, sky, cloud and flare pictures and shaders), so
  // the view is drawn as the editor draws it.
  globe_test::RenderedScene s;
  if (!makeBenchScene(s, kWidth, kHeight, "view drag benchmark")) return 1;
  const bool maps =
      platform::fileExists(std::string(TLV_BINARY_DIR) + "/data/maps/BlueMarble/BlueMarble.mbtiles");
  // The scene as the editor shows a new project: the project's visual settings decide what is
  // drawn and into which passes.
  resetProjectDefaults();
  if (maps) showBlueMarbleLayer();
  updateScene();
  globe_test::lookAt(s.earth, 47, 8, 3000000, 0, -60);
  globe_test::render(s, true);
  TLV::ViewInteraction& view = *s.earth->getInteraction();

  // A route of 2,500 points round the view centre, and 100 pictures on a grid over the view.
  TLV::Object* firstPicture =
      addEditorContent(s, {47, 8, 6, 9, 42, 1, 1.0, 1.5}, "view_drag_bench");
  globe_test::writeBgrPng("view_drag_editor.png", globe_test::render(s, true), kWidth, kHeight);

  // Reference: plain frames of the resting view.
  auto t = Clock::now();
  for (int i = 0; i < kFrames; ++i) s.earth->renderFrame(false);
  const double plainFrame = secondsSince(t) / kFrames;

  // The editor frame against the plain globe (the terrain and the sky alone) in the same run,
  // and against the editor frame with every marker drawn as the full 36-sided cylinder. The
  // three are measured in turns, and each one's fastest turn is taken: the machine's other
  // work slows a turn down, never speeds it up.
  TLV::Earth* e = s.earth;
  std::vector<osg::Node*> parts{e->farCamera.get(),       e->atmosphereNode.get(), e->innerCloudLayer.get(),
                                e->outerCloudLayer.get(), e->flareCamera.get(),    e->routeGroup.get(),
                                e->routeMarkerGroup.get(), e->objectGroup.get(),   e->terrain.get()};
  if (TLV::Ocean* o = TLV::oceanOf(e)) parts.push_back(o);
  const std::vector<osg::Node*> plainGlobe{e->terrain.get(), e->farCamera.get(), e->atmosphereNode.get()};
  double editorFrame = 1e30, globeFrame = 1e30, fullMarkerFrame = 1e30;
  for (int turn = 0; turn < 5; ++turn) {
    editorFrame = std::min(editorFrame, framesWith(s, parts, parts, kFrames / 3, nullptr));
    globeFrame = std::min(globeFrame, framesWith(s, parts, plainGlobe, kFrames / 3,
                                                 turn == 0 ? "view_drag_plain_globe.png" : nullptr));
    TLV::markerLevelsOfDetail = false;
    fullMarkerFrame = std::min(fullMarkerFrame, framesWith(s, parts, parts, kFrames / 3, nullptr));
    TLV::markerLevelsOfDetail = true;
  }
  const TLV::SortedObjectBinCounts countsBefore = TLV::sortedObjectBinCounts();
  s.earth->renderFrame(false);
  const TLV::SortedObjectBinCounts counts = TLV::sortedObjectBinCounts();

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
  // The pick and the frame are timed apart too, and the frames drawn are counted: the
  // highlight must come with the first frame after the press, not a later one.
  double pressToHighlight = 0, pickTime = 0;
  int picked = 0, framesDrawn = 0;
  int px = 0, py = 0;
  if (firstPicture) view.geoToWindow(firstPicture->getLatitude(), firstPicture->getLongitude(), 1000, px, py);
  for (int i = 0; i < 10; ++i) {
    t = Clock::now();
    TLV::Object* o = TLV::pickObject(view, px, py);
    TLV::selectObject(view, o);
    pickTime += secondsSince(t);
    s.earth->renderFrame(false);
    pressToHighlight += secondsSince(t);
    framesDrawn += s.earth->framesLastRender;
    if (o) ++picked;
    TLV::selectObject(view, nullptr);
    s.earth->renderFrame(false);
  }
  pressToHighlight /= 10;
  pickTime /= 10;

  // What each part adds to the editor frame: the frame without it, against the whole frame,
  // measured in alternating turns (each one's fastest turn taken).
  const char* partNames[] = {"far camera (stars, Milky Way, sun)", "sky pass (atmosphere)", "inner cloud shell",
                             "outer cloud shell", "lens flares", "route markers", "route line", "100 pictures",
                             "terrain", "ocean (its camera and the mirror)"};
  std::vector<double> partCost(parts.size(), 0.0);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::vector<osg::Node*> without = parts;
    without.erase(without.begin() + long(i));
    double whole = 1e30, less = 1e30;
    for (int turn = 0; turn < 3; ++turn) {
      whole = std::min(whole, framesWith(s, parts, parts, kFrames / 6, nullptr));
      less = std::min(less, framesWith(s, parts, without, kFrames / 6, nullptr));
    }
    partCost[i] = whole - less;
  }

  // The floor: the same view, context and passes with everything but the terrain switched
  // off (sky, stars, sun, clouds, flares, sea, route and pictures), and with nothing at all.
  const double terrainFrame = framesWith(s, parts, {e->terrain.get()}, kFrames, "view_drag_floor.png");
  // The plain globe with the route's markers and nothing else: what the markers' pixels cost on
  // this renderer, drawn as they must be drawn for the picture to stay the same.
  double markersOnGlobeFrame = 1e30;
  for (int turn = 0; turn < 3; ++turn) {
    std::vector<osg::Node*> keep = plainGlobe;
    keep.push_back(e->routeGroup.get());
    markersOnGlobeFrame = std::min(markersOnGlobeFrame, framesWith(s, parts, keep, kFrames / 3, nullptr));
  }
  const double emptyFrame = framesWith(s, parts, {}, kFrames, nullptr);

  std::printf("\nEditor view %dx%d%s %s, route of 2,500 points, 100 pictures\n", kWidth, kHeight,
              kWidth == 654 && kHeight == 367 ? " (the main window at 1024x720)" : "",
              maps ? "(default maps)" : "(no map packages)");
  std::printf("  plain frames (reference):   %.1f frames/s\n", 1.0 / plainFrame);
  std::printf("  editor frame %.1f ms against the plain globe (terrain and sky alone) %.1f ms: "
              "%.2fx (target <= 3)\n",
              editorFrame * 1000, globeFrame * 1000, editorFrame / globeFrame);
  std::printf("    small markers drawn together: %zu draws carry %zu markers a frame, leaving out %zu faces turned away\n",
              counts.batches - countsBefore.batches, counts.batchedMarkers - countsBefore.batchedMarkers,
              counts.droppedTriangles - countsBefore.droppedTriangles);
  std::printf("    with every marker the full 36-sided cylinder: %.1f ms (%.2fx the plain globe)\n",
              fullMarkerFrame * 1000, fullMarkerFrame / globeFrame);
  std::printf("  dragging the globe:         %.1f frames/s (target >= 15); drag/plain = %.2f\n",
              1.0 / dragFrame, plainFrame / dragFrame);
  std::printf("  press to shown:             %.1f ms (target < 30); one plain frame %.1f ms; "
              "ratio %.2f\n",
              pressToShown * 1000, plainFrame * 1000, pressToShown / plainFrame);
  std::printf("  press to highlight:         %.1f ms (target < 30; %d of 10 presses picked); "
              "ratio to a plain frame %.2f\n",
              pressToHighlight * 1000, picked, pressToHighlight / plainFrame);
  std::printf("    of which pick and selection %.2f ms; frames drawn per press %.1f\n", pickTime * 1000,
              framesDrawn / 10.0);
  std::printf("  what each part adds to the editor frame:\n");
  for (std::size_t i = 0; i < parts.size() && i < std::size(partNames); ++i)
    std::printf("    %-40s %6.1f ms\n", partNames[i], partCost[i] * 1000);
  std::printf("  floor of this renderer, same view, context and passes:\n");
  std::printf("    the terrain alone, as the editor shades it:  %.1f ms (%.1f frames/s)\n",
              terrainFrame * 1000, 1.0 / terrainFrame);
  std::printf("    nothing to draw (clear and show):            %.1f ms (%.1f frames/s)\n",
              emptyFrame * 1000, 1.0 / emptyFrame);
  std::printf("    the plain globe and the route's markers alone: %.1f ms (%.1f frames/s, %.2fx the plain globe)\n",
              markersOnGlobeFrame * 1000, 1.0 / markersOnGlobeFrame, markersOnGlobeFrame / globeFrame);
  return 0;
}
