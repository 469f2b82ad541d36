// Re-timing plus camera-track generation of a full project (10 routes of 2,500 points), which
// runs after every edit. The reference in the same run is a plain copy of every key track.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "animation/animation.h"
#include "model/model.h"

namespace {
void buildFullProject() {
  for (int s = 0; s < 10; ++s) {
    projectSettings.routeExists[s] = 1;
    for (int i = 0; i < kMaxPoints; ++i) {
      Waypoint* w = waypoints[s][i];
      if (!w) w = waypoints[s][i] = allocateWaypoint();
      w->stopover = (i % 10 == 0) ? 1 : 0;
      w->stageEnd = (i % 100 == 99 || i == kMaxPoints - 1) ? 1 : 0;
      w->stageFrames = 50;
      w->stopFrames = 10;
      w->accelerationPercent = 30;
      w->brakingPercent = 30;
      for (int t = 0; t < kTrackCount; ++t) {
        keyTracks[s].tracks[t].keys[i] = TrackKey{0, 0, keySmooth, {}};
        keyTracks[s].tracks[t].count = kMaxPoints;
      }
      keyTracks[s].tracks[0].keys[i].value = -170 + 0.12 * i + s;
      keyTracks[s].tracks[1].keys[i].value = 40 * std::sin(i * 0.01 + s);
      keyTracks[s].tracks[2].keys[i].value = keyTracks[s].tracks[0].keys[i].value;
    }
  }
  projectSettings.cameraMode = cameraAutomatic;
  projectSettings.cameraPreset = 7;
}

void BM_RecomputeTimingAndCameraTrack(benchmark::State& state) {
  buildFullProject();
  for (auto _ : state) {
    recomputeTiming();
    benchmark::DoNotOptimize(keyTracks[cameraTrackSlot].tracks[4].keys[0].value);
  }
  state.counters["camera_points"] = keyTracks[cameraTrackSlot].tracks[0].count;
}
BENCHMARK(BM_RecomputeTimingAndCameraTrack)->Unit(benchmark::kMillisecond);

// Reference: copying every key track of the eleven slots once (the memory the re-timing touches).
void BM_ReferenceCopyOfAllKeyTracks(benchmark::State& state) {
  static SlotTracks copy[kSlotCount];
  for (auto _ : state) {
    benchmark::DoNotOptimize(copy);
    std::memcpy(copy, keyTracks, sizeof(copy));
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReferenceCopyOfAllKeyTracks)->Unit(benchmark::kMillisecond);

// Prints the ratio of the two runs, and the verdict against the 20 ms budget of an edit.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const double ms = r.GetAdjustedRealTime();
      if (r.benchmark_name().find("Recompute") != std::string::npos) recompute = ms;
      if (r.benchmark_name().find("Reference") != std::string::npos) reference = ms;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (recompute > 0 && reference > 0) {
      std::printf("re-timing + camera track: %.2f ms, reference copy: %.2f ms, ratio %.2f; "
                  "target under 20 ms: %s (%u cores)\n",
                  recompute, reference, recompute / reference, recompute < 20 ? "met" : "MISSED",
                  std::thread::hardware_concurrency());
    }
  }
  double recompute = 0, reference = 0;
};
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return 0;
}
