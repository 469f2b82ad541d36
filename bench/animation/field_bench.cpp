// Evaluating one field of a full project (10 routes of 2,500 points with their objects, 5,000
// free objects, 2,500 free texts) without rendering, as a player or exporter does for every
// field. The reference in the same run is one pass over the same records.
#include <benchmark/benchmark.h>

#include <osg/Group>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "animation/animation.h"
#include "globe/distance_mapping.h"
#include "model/model.h"
#include "scene/itinerary.h"
#include "scene/scene_object.h"

namespace {
std::vector<std::unique_ptr<TLV::Object>> objects;
std::vector<std::unique_ptr<TLV::Itinerary>> routes;

TLV::Object* newObject() {
  objects.push_back(std::make_unique<TLV::Object>(nullptr));
  objects.back()->root = new osg::Group;
  return objects.back().get();
}

// Without a globe the engine's camera is the project's saved editor view: a camera 2,000 km up,
// looking down at 30 degrees, over the given latitude.
void placeCamera(double latitude) {
  ProjectSettings& p = projectSettings;
  p.savedViewLatitude = latitude;
  p.savedViewLongitude = -100;
  p.savedViewDistance = rangeToInternalDistance(2.0e6);
  p.savedViewHeading = 0;
  p.savedViewPitch = 60;
  p.savedViewRoll = 0;
}

// A project at every limit, built once: ten routes of the most waypoints, with stopovers, stage
// ends, head and stopover objects and texts on a regular pattern, and all free objects and free
// texts, some linked to waypoints, under an automatic camera 2,000 km above the routes.
void buildFullProject() {
  static bool built = false;
  if (built) return;
  built = true;
  projectSettings.lineProgressionFlags = 1;
  projectSettings.mountainsOn = 0;
  projectSettings.displayToggles[0] = projectSettings.displayToggles[1] = 1;
  projectSettings.displayToggles[2] = projectSettings.displayToggles[3] = 1;
  for (int s = 0; s < 10; ++s) {
    projectSettings.routeExists[s] = 1;
    routes.push_back(std::make_unique<TLV::Itinerary>(nullptr));
    TLV::itineraries[s] = routes.back().get();
    for (int i = 0; i < kMaxPoints; ++i) {
      Waypoint* w = waypoints[s][i];
      if (!w) w = waypoints[s][i] = allocateWaypoint();
      w->stopover = (i % 10 == 0) ? 1 : 0;
      w->stageEnd = (i % 100 == 99 || i == kMaxPoints - 1) ? 1 : 0;
      w->stageFrames = 50;
      w->stopFrames = 10;
      w->arrivalEffect = 1;
      w->arrivalPause = 5;
      w->pointId = s * kMaxPoints + i;
      w->headObjectKind = (i % 250 == 0) ? 2 : 0;
      w->headBaseSize = 100;
      w->stopoverObjectKind = (i % 10 == 0) ? 2 : 0;
      w->stopoverModelRadius = 100;
      w->stopoverObjectSize = 100;
      w->stopoverTextOn = (i % 20 == 0) ? 1 : 0;
      w->stopoverText[0][0] = u'A';
      if (w->headObjectKind) headObjects[s][i] = newObject();
      if (w->stopoverObjectKind) stopoverObjects[s][i] = newObject();
      if (w->stopoverTextOn) stopoverTexts[s][i] = newObject();
      for (int t = 0; t < kTrackCount; ++t) {
        keyTracks[s].tracks[t].keys[i] = TrackKey{0, 0, keyLinear, {}};
        keyTracks[s].tracks[t].count = kMaxPoints;
      }
      keyTracks[s].tracks[0].keys[i].value = -170 + 0.12 * i + s;
      keyTracks[s].tracks[1].keys[i].value = 40 * std::sin(i * 0.01 + s);
      keyTracks[s].tracks[8].keys[i].value = 100;
    }
  }
  projectSettings.freeObjectCount = kMaxFreeObjects;
  for (int j = 0; j < kMaxFreeObjects; ++j) {
    FreeObject& o = freeObjects[j];
    o.kind = 1;
    o.size = 100;
    o.baseSize = 100;
    o.linkedPointId = (j % 5 == 0) ? (j % 10) * kMaxPoints + j % kMaxPoints : -1;
    o.fadeInKind = 1;
    o.fadeInTime = 25;
    o.longitude = (j % 360) - 180.0;
    o.latitude = (j % 160) - 80.0;
    o.screenFixed = (j % 50 == 0) ? 1 : 0;
    freeObjectNodes[j] = newObject();
  }
  projectSettings.freeTextCount = kMaxFreeTexts;
  for (int j = 0; j < kMaxFreeTexts; ++j) {
    FreeText& t = freeTexts[j];
    t.linkedPointId = (j % 7 == 0) ? (j % 10) * kMaxPoints + j % kMaxPoints : -1;
    t.lines[0][0] = u'T';
    t.longitude = (j % 360) - 180.0;
    t.latitude = (j % 160) - 80.0;
    freeTextNodes[j] = newObject();
  }
  projectSettings.cameraMode = cameraAutomatic;
  projectSettings.cameraPreset = 7;
  recomputeTiming();
  // A typical editor camera: 2,000 km over the routes.
  placeCamera(20);
  // The samples and line points are built by the first field after an edit, not per field.
  outputRenderActive = 1;
  renderFromCameraTrack = 1;
  setAnimationFrame(1000, 0);
}

void BM_EvaluateOneField(benchmark::State& state) {
  buildFullProject();
  int32_t field = 1000;
  for (auto _ : state) {
    setAnimationFrame(field, 0);
    field = field == 1000 ? 1001 : 1000;
    benchmark::DoNotOptimize(routeTimes[0]);
  }
}
BENCHMARK(BM_EvaluateOneField)->Unit(benchmark::kMillisecond);

// The same near the end of the film (field 9,000 of 10,000), where the searches and the line
// walks along the routes run furthest. The 2 ms target holds for it too.
void BM_EvaluateOneLateField(benchmark::State& state) {
  buildFullProject();
  int32_t field = 9000;
  for (auto _ : state) {
    setAnimationFrame(field, 0);
    field = field == 9000 ? 9001 : 9000;
    benchmark::DoNotOptimize(routeTimes[0]);
  }
}
BENCHMARK(BM_EvaluateOneLateField)->Unit(benchmark::kMillisecond);

// The field above while the camera moves between fields (as in a film rendered from a moving
// camera): every object's horizon test is asked of the globe again. The 2 ms target holds for it
// too.
void BM_EvaluateOneFieldMovingCamera(benchmark::State& state) {
  buildFullProject();
  int32_t field = 1000;
  double latitude = 20;
  for (auto _ : state) {
    latitude = latitude == 20 ? 20.001 : 20;
    placeCamera(latitude);
    setAnimationFrame(field, 0);
    field = field == 1000 ? 1001 : 1000;
    benchmark::DoNotOptimize(routeTimes[0]);
  }
  placeCamera(20);
}
BENCHMARK(BM_EvaluateOneFieldMovingCamera)->Unit(benchmark::kMillisecond);

// Reference: one pass over the same records (every waypoint, free object and free text), reading
// the fields the evaluation reads.
void BM_ReferenceOnePassOverTheRecords(benchmark::State& state) {
  buildFullProject();
  for (auto _ : state) {
    double sum = 0;
    for (int s = 0; s < 10; ++s)
      for (int i = 0; i < kMaxPoints; ++i) {
        const Waypoint* w = waypoints[s][i];
        sum += w->stopFrames + w->arrivalPause + w->stopoverObjectSize + w->stopoverObjectAltitude +
               keyTracks[s].tracks[0].keys[i].time;
      }
    for (int j = 0; j < kMaxFreeObjects; ++j)
      sum += freeObjects[j].longitude + freeObjects[j].latitude + freeObjects[j].size;
    for (int j = 0; j < kMaxFreeTexts; ++j) sum += freeTexts[j].longitude + freeTexts[j].altitude;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReferenceOnePassOverTheRecords)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // On a shared machine other work stretches some runs: with repetitions
  // (--benchmark_repetitions=N) the fastest plain run of each benchmark counts.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    auto keep = [](double& best, double t) { best = best > 0 ? std::min(best, t) : t; };
    for (const Run& r : runs) {
      if (!r.aggregate_name.empty()) continue;
      const std::string name = r.benchmark_name();
      if (name.find("EvaluateOneFieldMovingCamera") != std::string::npos)
        keep(moving, r.GetAdjustedRealTime());
      else if (name.find("EvaluateOneField") != std::string::npos)
        keep(field, r.GetAdjustedRealTime());
      if (name.find("EvaluateOneLateField") != std::string::npos) keep(late, r.GetAdjustedRealTime());
      if (name.find("Reference") != std::string::npos) keep(reference, r.GetAdjustedRealTime());
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (field > 0 && reference > 0)
      std::printf("one field: %.3f ms, reference pass: %.3f ms, ratio %.2f; target under 2 ms: %s "
                  "(%u cores)\n",
                  field, reference, field / reference, field < 2 ? "met" : "MISSED",
                  std::thread::hardware_concurrency());
    if (moving > 0 && reference > 0)
      std::printf("one field, camera moving: %.3f ms, ratio %.2f to the reference pass; under 2 ms: "
                  "%s\n",
                  moving, moving / reference, moving < 2 ? "met" : "MISSED");
    if (late > 0 && reference > 0)
      std::printf("a late field: %.3f ms, ratio %.2f to the reference pass; under 2 ms: %s\n", late,
                  late / reference, late < 2 ? "met" : "MISSED");
  }
  double field = 0, late = 0, moving = 0, reference = 0;
};
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return 0;
}
