// A 10-s film of a GPX trip made as a new user makes it: a new project, the trip imported from
// a GPS file through the route panel's import, and the film written by the program's export
// loop with the program's wiring, as H.264 at the project's 1920 x 1080 and as PAL DV (720 x 576,
// interlaced). Each prints its frames per second beside a reference from the same run: the
// plain globe (terrain and sky, no route, clouds, flare or sea) drawn as the export draws a
// frame, at the same size and from the same film camera, without writing. The argument gives the
// number of turns (1 unless given); the fastest of each is kept, since other work on the machine
// only ever slows a turn. Run under a display (tools/with-xvfb.sh).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "animation/animation.h"
#include "animation/field_evaluation.h"
#include "animation/route_timing.h"
#include "app/service_wiring.h"
#include "dialogs/project_settings_dialog.h"
#include "globe/earth.h"
#include "globe/ocean.h"
#include "model/model.h"
#include "model/model_hooks.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "routes/gps_route_import.h"
#include "routes/route_objects.h"
#include "tests/globe/globe_test_support.h"
#include "tests/scene/scene_render_support.h"
#include "video/export_hooks.h"
#include "video/export_loop.h"
#include "video/export_view.h"
#include "video/exporters.h"

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::string gpxPath;

struct FilmFormat {
  const char* name;
  int32_t width, height, fieldOrder, pixelAspectKind;
  int32_t (*write)(const char16_t*);
  const char* extension;
  bool overlap;  // frames written while the next one renders
};

void useFormat(const FilmFormat& f) {
  projectSettings.frameWidth = f.width;
  projectSettings.frameHeight = f.height;
  projectSettings.fieldOrder = f.fieldOrder;
  projectSettings.pixelAspectKind = f.pixelAspectKind;
  projectSettings.frameRate = 25.0;
}

// Frames per second of the plain globe drawn as the export draws `frames` frames spread over
// the film (a progressive frame: the waited render and the settling render where it can
// differ; an interlaced one: both fields), with everything but the terrain and the sky hidden.
double plainGlobeFramesPerSecond(TLV::Earth* e, int32_t filmFrames, int frames) {
  std::vector<osg::Node*> hidden{e->objectGroup.get(),     e->routeGroup.get(),  e->routeMarkerGroup.get(),
                                 e->innerCloudLayer.get(), e->outerCloudLayer.get(), e->flareCamera.get()};
  if (TLV::Ocean* o = TLV::oceanOf(e)) hidden.push_back(o);
  const int32_t w = projectSettings.frameWidth, h = projectSettings.frameHeight;
  std::vector<uint8_t> buffer(static_cast<size_t>(w) * h * 3);
  const bool interlaced = projectSettings.fieldOrder != video::Progressive;
  video::setExportRenderFlags(1, 1, 1);
  video::beginExportRender();
  std::vector<std::pair<osg::Node*, osg::Node::NodeMask>> saved;
  double seconds = 0;
  for (int k = 0; k < frames; ++k) {
    const int32_t field = 2 * (k * filmFrames / frames);
    setAnimationFrame(field, 0);
    for (osg::Node* n : hidden)
      if (n) {
        saved.emplace_back(n, n->getNodeMask());
        n->setNodeMask(0);
      }
    const auto t = Clock::now();
    const int32_t mode = interlaced ? 1 : 0;
    video::exportHooks.renderViewFrame(buffer.data(), w, h, mode, 1, true);
    if (!video::settlingRenderRepeats(buffer.data(), w, h, mode, 1))
      video::exportHooks.renderViewFrame(buffer.data(), w, h, mode, 1, false);
    if (interlaced) video::exportHooks.renderViewFrame(buffer.data(), w, h, 2, 0, true);
    seconds += secondsSince(t);
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) it->first->setNodeMask(it->second);
    saved.clear();
  }
  video::endExportRender();
  video::setExportRenderFlags(0, 0, 0);
  return frames / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int turns = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  wireServices();
  // No windows here: no progress window, no preview window, no import dialog (its options as
  // they are), messages on stderr.
  gpsImportDialogHook = [](int32_t, int32_t) { return 0; };
  video::exportHooks.openProgress = [](int32_t, const char*, int32_t) { return -1; };
  video::showExportMessage = video::showExportErrorBox = [](int32_t text, const char* english) {
    std::fprintf(stderr, "export message %d: %s\n", text, english);
  };
  modelHooks.showMessageBox = [](int32_t text, int32_t) {
    std::fprintf(stderr, "message %d\n", text);
    return 1;
  };

  globe_test::RenderedScene scene;
  scene_test::makeSceneWithResources(scene, 1920, 1080);
  if (!scene.earth || !scene.viewClass) {
    std::fprintf(stderr, "GPX film benchmark: no OpenGL context\n");
    return 1;
  }
  scene.earth->clockRunning = false;  // the export stops the scene clock
  routeGraphicsFolder = scene_test::gfxFolder() + "/";  // where the program finds its marker pictures

  // A new project and the trip of the GPS file on its first route.
  projectSettings.frameRate = 25.0;
  resetProjectDefaults();
  gpxPath = std::string(TLV_SOURCE_DIR) + "/bench/video/coast_trip.gpx";
  modelHooks.fileDialog = [](int32_t, std::u16string& path, int32_t) {
    path = platform::utf8ToUtf16(gpxPath);
    return 1;
  };
  projectSettings.currentSlot = 0;
  const int32_t imported = gpsImportCommand(1024, 768);
  computeAllSlotTiming();
  const int32_t filmFrames = animationLength();
  if (imported != 0 || filmFrames <= 0) {
    std::fprintf(stderr, "GPX film benchmark: the trip was not imported (%d, %d frames)\n", imported, filmFrames);
    return 1;
  }

  const std::string folder = globe_test::scratchFolder("gpx_film_bench");
  preferences.movieCodec = 3;  // H.264
  const VideoPreset& pal = videoPresets[0];
  const FilmFormat formats[] = {
      {"H.264", projectSettings.frameWidth, projectSettings.frameHeight, projectSettings.fieldOrder,
       projectSettings.pixelAspectKind, video::exportQuickTime, ".mov", true},
      {"PAL DV", pal.width, pal.height, pal.fieldOrder, pal.pixelAspectKind, video::exportDvRaw, ".dv", true},
      // The same again with every frame written before the next one renders: what the overlap
      // of writing and rendering gains.
      {"PAL DV", pal.width, pal.height, pal.fieldOrder, pal.pixelAspectKind, video::exportDvRaw, ".dv", false},
  };
  constexpr int kFormats = 3;
  double film[kFormats] = {}, plain[kFormats] = {};
  long long bytes[kFormats] = {};
  for (int turn = 0; turn < turns; ++turn) {
    for (int k = 0; k < kFormats; ++k) {
      const FilmFormat& f = formats[k];
      useFormat(f);
      plain[k] = k == 2 ? plain[1] : std::max(plain[k], plainGlobeFramesPerSecond(scene.earth, filmFrames, 10));
      const std::string path = platform::joinPath(folder, std::string("trip") + f.extension);
      platform::removeFile(path);
      video::overlapFrameWriting = f.overlap;
      const auto t = Clock::now();
      f.write(platform::utf8ToUtf16(path).c_str());
      const double seconds = secondsSince(t);
      video::overlapFrameWriting = true;
      film[k] = std::max(film[k], filmFrames / seconds);
      bytes[k] = platform::fileSize(path);
      std::printf("turn %d, %s%s: %.2f frames/s, plain globe %.2f frames/s\n", turn + 1, f.name,
                  f.overlap ? "" : " (no overlap)", filmFrames / seconds, plain[k]);
      std::fflush(stdout);
    }
  }
  std::printf("\nA %.1f-s film (%d frames) of a GPX trip of %d points, exported through the program's loop\n",
              filmFrames / 25.0, filmFrames, 240);
  for (int k = 0; k < kFormats; ++k)
    std::printf("  %-6s %4dx%-4d %s%s: %.2f frames/s (%lld bytes); plain globe at that size %.2f frames/s; "
                "film/plain globe = %.2f\n",
                formats[k].name, formats[k].width, formats[k].height,
                formats[k].fieldOrder ? "interlaced" : "progressive",
                formats[k].overlap ? "" : ", each frame written before the next render", film[k], bytes[k],
                plain[k], film[k] / plain[k]);
  return 0;
}
