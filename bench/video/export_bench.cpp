// The export of a 1920 x 1080 H.264 film of 250 fields from the real globe, its time per frame
// split into render, read-back, conversion and encoding, beside FFmpeg's own libx264 encode of
// the same raw frames; and image-sequence PNG writing beside FFmpeg's PNG encoder on the same
// frames. Run under a display (tools/with-xvfb.sh); the figures are printed after the runs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "animation/field_evaluation.h"
#include "globe/frame_render.h"
#include "globe/geo/tile_source_mbtiles.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "platform/display.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tests/globe/globe_test_support.h"
#include "video/export_hooks.h"
#include "video/export_loop.h"
#include "video/ffmpeg_writer.h"
#include "video/image_export.h"

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

constexpr int width = 1920, height = 1080, frames = 125;  // 250 fields
constexpr int rawFrames = 50;                             // kept for the references
constexpr int pngFrames = 12;

struct Figures {
  double total = 0, renderHook = 0, conversion = 0, encoding = 0;
  double readBackPerRender = 0;
  double ffmpegH264 = 0;  // per frame
  double ourPng = 0, ffmpegPng[3] = {0, 0, 0};
} figures;

std::string folder;

void mapColour(double lon, double lat, int level, uint8_t rgb[3]) {
  const double f = std::sin(lon * 0.3 + level) * std::cos(lat * 0.25);
  rgb[0] = static_cast<uint8_t>(90 + 80 * f);
  rgb[1] = static_cast<uint8_t>(lat > 0 ? 150 + 60 * f : 80);
  rgb[2] = static_cast<uint8_t>((std::fmod(std::fabs(lon), 10.0) < 0.4) ? 255 : 60 + 40 * f);
}

void viewpointOfField(int32_t field, int32_t) {
  globe_test::lookAt(globeScene, 35.0 + field * 0.02, 5.0 + field * 0.06, 2.5e6, field * 0.2, -60);
}

// The animation's field as the export last set it.
int32_t animationField() {
  return static_cast<int32_t>(std::lround(fieldMilliseconds[0] * 2.0 * projectSettings.frameRate / 1000.0));
}

// The film: a camera track of one point whose section lasts `frames` frames; the flight of
// viewpointOfField stands in for the camera.
void cameraTrackOfFilm() {
  Waypoint* point = allocateWaypoint();
  point->stageFrames = frames;
  waypoints[cameraTrackSlot][0] = point;
  for (auto& track : keyTracks[cameraTrackSlot].tracks) {
    track.count = 1;
    track.keys[0] = TrackKey{};
  }
  projectSettings.cameraMode = 1;
}

double hookSeconds = 0;
uint32_t placedGeneration = 0;
int32_t timedRender(uint8_t* buffer, int32_t w, int32_t h, int32_t mode, int32_t parity, bool wait) {
  if (fieldGeneration != placedGeneration) {
    viewpointOfField(animationField(), 0);
    placedGeneration = fieldGeneration;
  }
  const auto t = Clock::now();
  const int32_t r = renderFrameToBuffer(globeScene, buffer, w, h, mode, parity, wait);
  hookSeconds += secondsSince(t);
  return r;
}

// The H.264 writer, also keeping the first frames raw for the reference encode.
class KeepingWriter : public video::FfmpegWriter {
 public:
  KeepingWriter() : FfmpegWriter(video::movieCodecId(3), video::movieBitRateOf(3), nullptr, false) {}
  bool addFrame(const uint8_t* frame) override {
    if (kept_++ < rawFrames) raw_.write(reinterpret_cast<const char*>(frame), width * height * 3);
    return FfmpegWriter::addFrame(frame);
  }
  bool close() override {
    raw_.flush();  // open() closes first too, so the raw file stays open here
    return FfmpegWriter::close();
  }
  std::ofstream raw_{folder + "/frames.bgr", std::ios::binary};
  int kept_ = 0;
};

// A Full HD H.264 export of 250 fields over a generated map, split into the cost of rendering,
// of reading the pixels back (the same view rendered with and without the copy), of converting
// and of encoding per frame.
void BM_ExportH264_1920x1080_250Fields(benchmark::State& state) {
  globe_test::RenderedScene scene;
  globe_test::makeScene(scene, width, height, 2);
  if (!scene.viewClass) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  const std::string tiles = platform::joinPath(folder, "map.mbtiles");
  globe_test::writeGeodeticMbTiles(tiles, 5, 256, mapColour);
  osg::ref_ptr<geo::MbTilesSource> source = new geo::MbTilesSource(tiles, "png");
  scene.earth->mapNode->addLayer(new geo::Layer(geo::Layer::Kind::Image, "map", source.get()));

  // Read-back cost: the same view rendered with and without copying the pixels.
  viewpointOfField(0, 0);
  std::vector<uint8_t> buffer(static_cast<size_t>(width) * height * 3);
  renderFrameToBuffer(globeScene, buffer.data(), width, height, 0, 0, true);
  double withCopy = 0, without = 0;
  for (int k = 0; k < 10; ++k) {
    auto t = Clock::now();
    renderFrameToBuffer(globeScene, buffer.data(), width, height, 0, 0, false);
    withCopy += secondsSince(t);
    t = Clock::now();
    renderFrameToBuffer(globeScene, nullptr, width, height, 0, 0, false);
    without += secondsSince(t);
  }
  figures.readBackPerRender = std::max(0.0, (withCopy - without) / 10);

  projectSettings.frameWidth = width;
  projectSettings.frameHeight = height;
  projectSettings.frameRate = 25.0;
  projectSettings.fieldOrder = 0;
  projectSettings.pixelAspectKind = 0;
  preferences.movieCodec = 3;
  preferences.movieBitRate = 3;
  preferences.stereoMode = 0;
  preferences.outputQuality = preferences.previewQuality = 2;  // the scene's graphics level
  cameraTrackOfFilm();
  placedGeneration = fieldGeneration - 1;
  video::exportHooks.renderViewFrame = timedRender;
  for (auto _ : state) {
    KeepingWriter writer;
    hookSeconds = 0;
    const auto start = Clock::now();
    video::exportFrameLoop(writer, platform::utf8ToUtf16(folder + "/flight.mov"), {});
    figures.total = secondsSince(start) / frames;
    figures.renderHook = hookSeconds / frames;
    figures.conversion = writer.conversionSeconds() / frames;
    figures.encoding = writer.encodingSeconds() / frames;
  }
  video::resetExportHooks();
  state.counters["s_per_frame"] = figures.total;
}

void BM_FfmpegLibx264_SameFrames(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::string cmd = "ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt bgr24 -s 1920x1080 -r 25 -i '" + folder +
                            "/frames.bgr' -c:v libx264 -b:v 20M -maxrate 20M -bufsize 10M -g 5 -keyint_min 5 -bf 0 "
                            "-refs 1 -qmin 10 -qmax 51 -qdiff 4 -threads 2 -pix_fmt yuv420p '" +
                            folder + "/reference.mov'";
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("ffmpeg failed");
    figures.ffmpegH264 = secondsSince(start) / rawFrames;
  }
}

std::vector<uint8_t> rawFrame(int index) {
  std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 3);
  std::ifstream in(folder + "/frames.bgr", std::ios::binary);
  in.seekg(static_cast<std::streamoff>(index) * static_cast<std::streamoff>(frame.size()));
  in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
  return frame;
}

void BM_ImageSequencePng(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> input;
  for (int k = 0; k < pngFrames; ++k) input.push_back(rawFrame(k));
  for (auto _ : state) {
    video::ImageSequenceWriter writer(video::Png, true, 85);
    writer.open(platform::utf8ToUtf16(folder + "/ours.png"), width, height, 25.0);
    const auto start = Clock::now();
    for (const auto& f : input) writer.addFrame(f.data());
    figures.ourPng = secondsSince(start) / pngFrames;
  }
}

// Argument: 0 FFmpeg's defaults (no row filter, its own level, frame threads); 1 level 9;
// 2 level 9 with the adaptive row filters libpng uses (what the program's files carry), one
// thread like the program.
void BM_FfmpegPng_SameFrames(benchmark::State& state) {
  const int variant = static_cast<int>(state.range(0));
  const char* options[] = {"", "-compression_level 9 ", "-compression_level 9 -pred mixed -threads 1 "};
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::string cmd = "ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt bgr24 -s 1920x1080 -r 25 -i '" + folder +
                            "/frames.bgr' -frames:v " + std::to_string(pngFrames) + " -c:v png " + options[variant] +
                            "'" + folder + "/reference_%05d.png'";
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("ffmpeg failed");
    figures.ffmpegPng[variant] = secondsSince(start) / pngFrames;
  }
}

BENCHMARK(BM_ExportH264_1920x1080_250Fields)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FfmpegLibx264_SameFrames)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ImageSequencePng)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FfmpegPng_SameFrames)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  folder = globe_test::scratchFolder("video_export_bench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const Figures& f = figures;
  const double readBack = 2 * f.readBackPerRender;  // two renders per progressive frame
  const double render = std::max(0.0, f.renderHook - readBack);
  std::printf("\nExport of 250 fields at 1920x1080, H.264 (seconds per frame)\n");
  std::printf("  total %.3f = render %.3f + read-back %.3f + conversion %.4f + encoding %.4f (+ loop %.4f)\n", f.total,
              render, readBack, f.conversion, f.encoding,
              std::max(0.0, f.total - f.renderHook - f.conversion - f.encoding));
  if (f.total > 0)
    std::printf("  conversion and encoding: %.1f%% of the total (target under 20%%)\n",
                100.0 * (f.conversion + f.encoding) / f.total);
  if (f.ffmpegH264 > 0)
    std::printf("  our conversion + encoding %.4f s/frame beside ffmpeg -c:v libx264 on the same raw frames %.4f "
                "s/frame: ratio %.2f\n",
                f.conversion + f.encoding, f.ffmpegH264, (f.conversion + f.encoding) / f.ffmpegH264);
  const char* pngReferences[] = {"ffmpeg -c:v png (defaults: no row filter, frame threads)",
                                  "ffmpeg -c:v png at level 9 (no row filter)",
                                  "ffmpeg -c:v png at level 9 with adaptive row filters, one thread"};
  std::printf("Image sequence PNG (FreeImage, level 9, adaptive row filters): %.3f s/frame\n", f.ourPng);
  for (int k = 0; k < 3; ++k)
    if (f.ffmpegPng[k] > 0)
      std::printf("  beside %s: %.3f s/frame, ratio %.2f\n", pngReferences[k], f.ffmpegPng[k], f.ourPng / f.ffmpegPng[k]);
  return 0;
}
