// Saving and loading a full project (10 routes of 2,500 points, 5,000 free objects, 2,500 free
// texts), each measured beside a plain copy of the same file in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "model/model.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace {

// Set by main before anything else runs; every path here is built from it, and main removes the
// folder once the results are printed.
std::string folder;
std::string projectPath() { return folder + "/full.prj"; }

// Fills the model's global tables directly, with every route, track and list at its maximum.
// Existing waypoints are freed first because the loop overwrites their slots with new pointers.
void buildFullProject() {
  freeAllWaypoints();
  projectSettings.frameRate = 25.0;
  resetProjectDefaults();
  for (int s = 0; s < kRouteCount; ++s) {
    for (int i = 0; i < kMaxPoints; ++i) {
      Waypoint* w = allocateWaypoint();
      // Ids stay unique across routes: with 2,500 points a route, point 7 of route 3 gets 7507.
      w->pointId = s * kMaxPoints + i;
      w->stageFrames = 25;
      w->flightAltitude = 100;
      waypoints[s][i] = w;
      for (int t = 0; t < kTrackCount; ++t) {
        TrackKey& k = keyTracks[s].tracks[t].keys[i];
        // Times rise by 8 from key to key, so each track is in ascending order. Values differ by
        // track and key: key 500 of track 2 holds 2.5.
        k.time = i * 8.0;
        k.value = t + i * 0.001;
        k.kind = 0;
      }
    }
    for (KeyTrack& t : keyTracks[s].tracks) t.count = kMaxPoints;
  }
  projectSettings.freeObjectCount = kMaxFreeObjects;
  projectSettings.freeTextCount = kMaxFreeTexts;
  for (int i = 0; i < kMaxFreeObjects; ++i) freeObjects[i].longitude = i;
  for (int i = 0; i < kMaxFreeTexts; ++i) freeTexts[i].latitude = i;
}

// A plain copy: the whole file read with stdio and written to another file; `durable` also
// flushes it to the disk as every save does, so that the save can be compared like for like.
void copyFile(const std::string& from, const std::string& to, bool durable) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  std::FILE* out = std::fopen(to.c_str(), "wb");
  std::vector<char> buffer(1 << 20);
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) std::fwrite(buffer.data(), 1, n, out);
  std::fclose(in);
  // fsync flushes only what the kernel already holds, so stdio's own buffer has to be emptied
  // first.
  std::fflush(out);
  if (durable) fsync(fileno(out));
  std::fclose(out);
}

int64_t fileBytes() { return platform::fileSize(projectPath()); }

void plainCopy(benchmark::State& state) {
  for (auto _ : state) copyFile(projectPath(), folder + "/copy.prj", false);
  state.SetBytesProcessed(state.iterations() * fileBytes());
}

void durableCopy(benchmark::State& state) {
  for (auto _ : state) copyFile(projectPath(), folder + "/copy.prj", true);
  state.SetBytesProcessed(state.iterations() * fileBytes());
}

void saveProjectFile(benchmark::State& state) {
  // The save goes to its own file, so full.prj stays unchanged as the source for both copies and
  // the load. The path is converted outside the timed loop.
  const std::u16string path = platform::utf8ToUtf16(folder + "/saved.prj");
  for (auto _ : state) {
    if (writeProjectFile(path) != 0) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() * fileBytes());
}

void loadProjectFile(benchmark::State& state) {
  const std::u16string path = platform::utf8ToUtf16(projectPath());
  for (auto _ : state) {
    if (loadProject(path, 1) != 0) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(state.iterations() * fileBytes());
}

// Benchmarks run in the order registered, so the save measures the project as built, before any
// load. The minimum time becomes part of each benchmark's name, which Finalize looks up: changing
// it here means changing those keys too.
BENCHMARK(plainCopy)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(durableCopy)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(saveProjectFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(loadProjectFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Prints the usual table, then each measurement's time as a multiple of the plain copy.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // The time is per iteration in the benchmark's own unit, milliseconds here as the printed
    // table expects. A later run of the same name replaces the earlier one.
    for (const Run& run : runs) seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // A benchmark left out by a filter is inserted with time 0, and the ratios against it print as
    // 0.00 instead of dividing by zero. A 30 ms save beside a 20 ms copy prints 1.50x.
    const double copy = seconds_["plainCopy/min_time:1.000"];
    const double durable = seconds_["durableCopy/min_time:1.000"];
    std::printf("\nfile: %.1f MB (target: save and load at most 2x the plain copy)\n",
                fileBytes() / 1e6);
    for (const auto& [name, time] : seconds_)
      std::printf("%-32s %8.2f ms  %6.2fx the plain copy  %6.2fx the flushed copy\n", name.c_str(),
                  time, copy > 0 ? time / copy : 0.0, durable > 0 ? time / durable : 0.0);
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  folder = platform::makePrivateTempFolder("tlv-model-bench");
  // Set before the model is used, so that data-folder lookups through this variable land in the
  // temporary folder.
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  buildFullProject();
  if (writeProjectFile(platform::utf8ToUtf16(projectPath())) != 0) {
    std::fprintf(stderr, "cannot write %s\n", projectPath().c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  platform::removeFolderTree(folder);
  return 0;
}
