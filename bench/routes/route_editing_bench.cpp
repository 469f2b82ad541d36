// Thinning a 500,000-point track to 2,500 points against one linear pass computing the same
// neighbour angles, and inserting a point into a full 2,500-point route with re-timing against
// one copy of the route's key tracks. Prints the times and the ratios measured in this run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "animation/route_timing.h"
#include "model/project_reset.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "routes/gps_route_import.h"
#include "routes/route_editing.h"
#include "routes/route_objects.h"

namespace {

// Measures two route operations, each beside a plain reference loop that gives its time a scale on
// the same machine. main builds `track` once; both track benchmarks copy it into the global
// gpsPoints before every iteration, so thinning starts from the full track each time. The
// insertion benchmark fills slot 0 with a route, and the copy benchmark reads the key tracks of
// that same slot. Each benchmark keeps the best of its own clock readings in a global, from which
// main prints times and ratios.
constexpr int kTrackPoints = 500000;
std::vector<GpsTrackPoint> track;
double thinBest = 0, referenceBest = 0, insertBest = 0, copyBest = 0;

void makeTrack() {
  track.assign(kTrackPoints, GpsTrackPoint{});
  for (int i = 0; i < kTrackPoints; ++i) {
    // The small sine and cosine terms bend an otherwise straight diagonal, so the angles between
    // neighbours vary. Over the whole track the latitude climbs from 40 to about 45 degrees.
    track[i].latitude = 40.0 + 1e-5 * i + 2e-6 * std::sin(i * 0.013);
    track[i].longitude = 5.0 + 1e-5 * i + 1e-6 * std::cos(i * 0.007);
  }
  // The first point opens the single stage that loadTrack announces with gpsStageCount = 1.
  track[0].stageStart = 1;
}

void loadTrack() {
  // Releases the points of the previous iteration before the pointer is replaced; the new block
  // then belongs to gpsPoints until the next freeGpsPoints.
  freeGpsPoints();
  // calloc leaves two zeroed entries behind the last point; gpsPointCount does not include them.
  gpsPoints = static_cast<GpsTrackPoint*>(std::calloc(kTrackPoints + 2, sizeof(GpsTrackPoint)));
  std::memcpy(gpsPoints, track.data(), sizeof(GpsTrackPoint) * kTrackPoints);
  gpsPointCount = kTrackPoints;
  gpsStageCount = 1;
}

double seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ThinTrackTo2500(benchmark::State& state) {
  // A start value above any real time, so the first iteration replaces it.
  double best = 1e300;
  for (auto _ : state) {
    state.PauseTiming();
    loadTrack();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    thinImportedPoints(2500);
    best = std::min(best, seconds(start));
    if (gpsPointCount != 2500) state.SkipWithError("thinning missed its target");
  }
  freeGpsPoints();
  thinBest = best;
}

void BM_ReferenceLinearAnglePass(benchmark::State& state) {
  double best = 1e300;
  for (auto _ : state) {
    state.PauseTiming();
    loadTrack();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    // The first and last points are left out because they lack a neighbour on one side; the other
    // 499,998 points take two angle calls each.
    for (int j = 1; j < gpsPointCount - 1; ++j) {
      gpsPoints[j].gapBefore = angleBetween2(gpsPoints[j], gpsPoints[j - 1]);
      gpsPoints[j].gapAfter = angleBetween2(gpsPoints[j], gpsPoints[j + 1]);
    }
    benchmark::DoNotOptimize(gpsPoints[gpsPointCount / 2].gapAfter);
    best = std::min(best, seconds(start));
  }
  freeGpsPoints();
  referenceBest = best;
}

void makeFullRoute() {
  projectSettings.frameRate = 25.0;
  resetProjectDefaults();
  projectSettings.currentSlot = 0;
  buildRouteObject(5.0, 40.0, 0);
  // Appends kMaxPoints - 2 waypoints, 0.001 degrees of longitude apart, stopping below the limit
  // because the timed step still has to insert one.
  for (int i = 1; i < kMaxPoints - 1; ++i) appendWaypoint(5.0 + 1e-3 * i, 40.0, 0, 0, 0);
}

void BM_InsertIntoFullRouteWithTiming(benchmark::State& state) {
  makeFullRoute();
  double best = 1e300;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Longitude 5.0005 lies midway between the start at 5.0 and the first appended waypoint at
    // 5.001.
    insertWaypoint(1, 5.0005, 40.0, 0);
    recomputeTiming();
    best = std::min(best, seconds(start));
    state.PauseTiming();
    // Takes the inserted waypoint out again, outside the measured time, so every iteration meets a
    // route of the same length.
    deleteWaypointData(1);
    state.ResumeTiming();
  }
  insertBest = best;
}

void BM_ReferenceCopyOfTheKeyTracks(benchmark::State& state) {
  // Static storage keeps the copy off the stack.
  static SlotTracks copy;
  double best = 1e300;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(&copy, &keyTracks[0], sizeof copy);
    benchmark::DoNotOptimize(copy.tracks[7].keys[1200].value);
    best = std::min(best, seconds(start));
  }
  copyBest = best;
}

BENCHMARK(BM_ThinTrackTo2500)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReferenceLinearAnglePass)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InsertIntoFullRouteWithTiming)->Iterations(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceCopyOfTheKeyTracks)->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The route objects read their marker pictures from the build's data, as the program's do.
  routeGraphicsFolder = std::string(TLV_BINARY_DIR) + "/app/gfx/";
  // Must come before the benchmarks run, since loadTrack copies from `track`.
  makeTrack();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("thinning 500,000 -> 2,500 points: best %.1f ms (target below 300 ms)\n",
              thinBest * 1e3);
  std::printf("reference, one linear pass of the same angles: best %.1f ms\n",
              referenceBest * 1e3);
  if (referenceBest > 0)
    std::printf("ratio thinning / linear pass: %.1f\n", thinBest / referenceBest);
  std::printf("insert into a 2,500-point route with re-timing: best %.3f ms (target below 5 ms)\n",
              insertBest * 1e3);
  std::printf("reference, one copy of the route's 15 key tracks: best %.3f ms\n", copyBest * 1e3);
  if (copyBest > 0) std::printf("ratio insert / key-track copy: %.1f\n", insertBest / copyBest);
  deleteAllRoutes();
  return 0;
}
