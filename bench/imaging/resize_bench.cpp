// Resize throughput (destination megapixels per second) of the imaging routines beside
// libswscale scaling the same 4-channel image with the matching method, one thread each.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "imaging/resize.h"

namespace {

// Each job is one resize case that both benchmarks run on the same generated picture, so their
// rates can be compared in pairs. The benchmark argument picks the job, and each function stores
// its rate in a shared map under its own prefix plus the job's name. main reads that map once the
// runs are over, so it needs both halves of a pair to print a ratio.
struct Job {
  const char* name;
  int srcW, srcH, dstW, dstH;
  int32_t method;
  int swsFlags;
};

// The name is part of the key in rate, so two rows with the same name would overwrite each other's
// result.
const Job jobs[] = {
    {"linear enlarge 640x360->1920x1080", 640, 360, 1920, 1080, imaging::Linear, SWS_BILINEAR},
    {"linear reduce 1920x1080->1280x720", 1920, 1080, 1280, 720, imaging::Linear, SWS_BILINEAR},
    {"nearest 1024x768->1600x1200", 1024, 768, 1600, 1200, imaging::Nearest, SWS_POINT},
    {"super-sample 1920x1080->640x360", 1920, 1080, 640, 360, imaging::SuperSample, SWS_AREA},
    {"super-sample 469x352->112x84", 469, 352, 112, 84, imaging::SuperSample, SWS_AREA},
};

std::vector<uint8_t> image(int w, int h) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / w);
      p[1] = static_cast<uint8_t>(y * 255 / h);
      // Squares of 16 pixels put hard edges beside the two smooth ramps: x = 16, y = 0 gives an
      // odd sum and 200, x = 16, y = 16 an even one and 30.
      p[2] = static_cast<uint8_t>(((x / 16 + y / 16) & 1) ? 200 : 30);
      p[3] = 255;
    }
  return pixels;
}

std::map<std::string, double> rate;

void ours(benchmark::State& state) {
  const Job& job = jobs[state.range(0)];
  const std::vector<uint8_t> src = image(job.srcW, job.srcH);
  std::vector<uint8_t> dst(static_cast<size_t>(job.dstW) * job.dstH * 4);
  // Factors are destination over source: 640 to 1920 gives 3.0, 469 to 112 about 0.24.
  const double fx = static_cast<double>(job.dstW) / job.srcW, fy = static_cast<double>(job.dstH) / job.srcH;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    imaging::resizeImageC4(src.data(), {job.srcW, job.srcH}, job.srcW * 4, {0, 0, job.srcW, job.srcH}, dst.data(),
                           job.dstW * 4, {job.dstW, job.dstH}, fx, fy, job.method);
    benchmark::DoNotOptimize(dst[0]);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Only destination pixels count: 100 passes at 1920x1080 in 2 s give 207.36 / 2, about 103.7.
  // The library may call this function several times while it settles the iteration count; the
  // last call's rate stays.
  rate[std::string("ours ") + job.name] = state.iterations() * (job.dstW * double(job.dstH)) / 1e6 / seconds;
  state.SetLabel(job.name);
}

void swscale(benchmark::State& state) {
  const Job& job = jobs[state.range(0)];
  const std::vector<uint8_t> src = image(job.srcW, job.srcH);
  std::vector<uint8_t> dst(static_cast<size_t>(job.dstW) * job.dstH * 4);
  // Built before the clock starts, so the scaler's setup is not part of its rate.
  SwsContext* sws = sws_getContext(job.srcW, job.srcH, AV_PIX_FMT_BGRA, job.dstW, job.dstH, AV_PIX_FMT_BGRA,
                                   job.swsFlags, nullptr, nullptr, nullptr);
  const uint8_t* srcPlanes[1] = {src.data()};
  const int srcStride[1] = {job.srcW * 4};
  uint8_t* dstPlanes[1] = {dst.data()};
  const int dstStride[1] = {job.dstW * 4};
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    sws_scale(sws, srcPlanes, srcStride, 0, job.srcH, dstPlanes, dstStride);
    benchmark::DoNotOptimize(dst[0]);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rate[std::string("swscale ") + job.name] = state.iterations() * (job.dstW * double(job.dstH)) / 1e6 / seconds;
  state.SetLabel(job.name);
  sws_freeContext(sws);
}

}  // namespace

// The arguments index jobs unchecked, so a change in the number of rows needs both ranges changed.
BENCHMARK(ours)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(swscale)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const Job& job : jobs) {
    // A benchmark left out by a filter has no entry; the lookup then yields 0 and the pair is not
    // printed.
    const double a = rate[std::string("ours ") + job.name], b = rate[std::string("swscale ") + job.name];
    if (a > 0 && b > 0)
      std::printf("%-36s ours %8.1f Mpixel/s, libswscale %8.1f Mpixel/s, ratio %.2f\n", job.name, a, b, a / b);
  }
  return 0;
}
