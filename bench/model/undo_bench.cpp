// Recording and undoing one edit on a full project (10 routes of 2,500 points, 5,000 free
// objects, 2,500 free texts), beside a plain copy of the bytes one undo step keeps, in the same
// run: a knob edit, a waypoint deleted and put back, and a knob edit on a full history.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "model/model.h"
#include "model/undo_actions.h"

namespace {

void buildFullProject() {
  static bool built = false;
  if (built) return;
  built = true;
  projectSettings.frameRate = 25.0;
  resetProjectDefaults();
  for (int s = 0; s < kRouteCount; ++s) {
    for (int i = 0; i < kMaxPoints; ++i) {
      Waypoint* w = allocateWaypoint();
      w->pointId = s * kMaxPoints + i;
      w->stageFrames = 25;
      waypoints[s][i] = w;
      for (int t = 0; t < kTrackCount; ++t)
        keyTracks[s].tracks[t].keys[i] = TrackKey{i * 8.0, t + i * 0.001, 0, {}};
    }
    for (KeyTrack& t : keyTracks[s].tracks) t.count = kMaxPoints;
  }
  projectSettings.freeObjectCount = kMaxFreeObjects;
  projectSettings.freeTextCount = kMaxFreeTexts;
  projectSettings.currentSlot = 3;
  projectSettings.currentPoint[3] = 0;
  undoCount = 0;
}

void BM_RecordAndUndoAKnobEdit(benchmark::State& state) {
  buildFullProject();
  undoCount = 0;
  for (auto _ : state) {
    pushUndo(undo::WaveHeight);
    projectSettings.waveHeight = 1234;
    undoLastStep();
    benchmark::DoNotOptimize(projectSettings.waveHeight);
  }
}
BENCHMARK(BM_RecordAndUndoAKnobEdit)->Unit(benchmark::kMicrosecond);

// The costliest step: the first waypoint of a full route deleted and put back (every key of the
// fifteen tracks moves twice).
void BM_RecordAndUndoAWaypointDeletion(benchmark::State& state) {
  buildFullProject();
  undoCount = 0;
  for (auto _ : state) {
    projectSettings.currentPoint[3] = 0;
    pushUndo(undo::WaypointDeleted);
    undoHooks.deleteWaypointData(0);
    undoLastStep();
    benchmark::DoNotOptimize(waypoints[3][0]);
  }
}
BENCHMARK(BM_RecordAndUndoAWaypointDeletion)->Unit(benchmark::kMicrosecond);

// On a full history every recording first drops the oldest of 1,000 steps.
void BM_RecordAndUndoOnAFullHistory(benchmark::State& state) {
  buildFullProject();
  for (auto _ : state) {
    state.PauseTiming();
    undoCount = kUndoCapacity;
    state.ResumeTiming();
    pushUndo(undo::WaveHeight);
    undoLastStep();
    benchmark::DoNotOptimize(undoCount);
  }
}
BENCHMARK(BM_RecordAndUndoOnAFullHistory)->Unit(benchmark::kMicrosecond);

// Reference: a plain copy of the bytes one step keeps.
void BM_ReferenceCopyOfOneStep(benchmark::State& state) {
  static UndoStep copy;
  for (auto _ : state) {
    std::memcpy(&copy, &undoHistory[0], sizeof copy);
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReferenceCopyOfOneStep)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const std::string name = r.benchmark_name();
      const double us = r.GetAdjustedRealTime();
      if (name.find("Knob") != std::string::npos) knob = us;
      if (name.find("Deletion") != std::string::npos) deletion = us;
      if (name.find("FullHistory") != std::string::npos) full = us;
      if (name.find("Reference") != std::string::npos) reference = us;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (reference <= 0) return;
    const double worst = std::max(knob, std::max(deletion, full));
    std::printf("record + undo: knob %.2f us, waypoint deletion %.2f us, full history %.2f us; "
                "reference copy of one step %.3f us (ratios %.0f, %.0f, %.0f); target under 5 ms: "
                "%s (%u cores)\n",
                knob, deletion, full, reference, knob / reference, deletion / reference,
                full / reference, worst < 5000 ? "met" : "MISSED",
                std::thread::hardware_concurrency());
  }
  double knob = 0, deletion = 0, full = 0, reference = 0;
};
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return 0;
}
