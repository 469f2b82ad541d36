// Setting the whole film to one field: each slot's time and phase, then its line, objects and
// the camera.
#include "animation/field_evaluation.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "animation/camera_evaluation.h"
#include "animation/camera_points.h"
#include "animation/object_updates.h"
#include "animation/overlays.h"
#include "animation/point_table.h"
#include "animation/route_line.h"
#include "animation/route_timing.h"
#include "animation/scene_objects.h"
#include "globe/distance_mapping.h"
#include "globe/earth.h"
#include "globe/visual_settings.h"
#include "model/project_settings.h"
#include "platform/clock.h"
#include "platform/hook_registry.h"

int32_t routePhase = phaseMoving;
int32_t phaseWaypointIndex = 0;
double fadeLevel = 0.0;
int32_t arrivalFadeKind = 0;
int32_t departureFadeKind = 0;
int32_t stopPastHalf = 0;
int32_t inStopPhase = 0;
int32_t headObjectStopFlag = 0;
double unitsPerField = 0.0;
double rawRouteTimes[kSlotCount] = {};
double fieldMilliseconds[kSlotCount] = {};
int32_t savedCurrentSlot = 0;
uint32_t fieldGeneration = 1;
int32_t fieldInProgress = 0;
// The globe's editor view and the exporters raise this flag; whichever layer the program links
// first defines it, so this definition gives way to another one.
__attribute__((weak)) int32_t outputRenderActive = 0;
int32_t previewRenderActive = 0;
double sceneTimeOffset = 0.0;
int32_t reportedStopWaypoint = -1;

void distanceToCamera(double lat, double lon, double alt, double& distance, double& cosine) {
  if (globeScene && globeScene->manipulator.valid()) {
    globeScene->distanceToCamera(lat, lon, alt, distance, cosine);
    return;
  }
  constexpr double R = 6378137.0, d2r = 3.14159265358979323846 / 180.0;
  // The camera stands straight above the viewpoint's focal point.
  static double cachedLat = NAN, cachedLon = NAN, cachedDist = NAN, camera[3];
  double vLat, vLon, vDist, heading, pitch, roll;
  readViewpoint(vLat, vLon, vDist, heading, pitch, roll);
  if (vLat != cachedLat || vLon != cachedLon || vDist != cachedDist) {
    const double range = internalDistanceToRange(vDist);
    camera[0] = (R + range) * std::cos(vLat * d2r) * std::cos(vLon * d2r);
    camera[1] = (R + range) * std::cos(vLat * d2r) * std::sin(vLon * d2r);
    camera[2] = (R + range) * std::sin(vLat * d2r);
    cachedLat = vLat;
    cachedLon = vLon;
    cachedDist = vDist;
  }
  const double up[3] = {std::cos(lat * d2r) * std::cos(lon * d2r),
                        std::cos(lat * d2r) * std::sin(lon * d2r), std::sin(lat * d2r)};
  const double dx = camera[0] - (R + alt) * up[0], dy = camera[1] - (R + alt) * up[1],
               dz = camera[2] - (R + alt) * up[2];
  distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  cosine = distance > 0.0 ? (dx * up[0] + dy * up[1] + dz * up[2]) / distance : 1.0;
}

namespace {
// The globe's scene time in seconds drives animated models and particles.
void setSceneTime(double seconds) {
  if (globeScene) globeScene->sceneTime = seconds;
}
uint32_t steadyMilliseconds() { return platform::millisecondClock(); }
}  // namespace

FieldHooks fieldHooks;

void resetFieldHooks() { fieldHooks = FieldHooks{steadyMilliseconds}; }

namespace {
struct InitialFieldHooks {
  InitialFieldHooks() { resetFieldHooks(); }
} initialFieldHooks;

int32_t slotCount(int32_t slot) {
  return std::clamp<int32_t>(keyTracks[slot].tracks[0].count, 0, kMaxPoints);
}

// The pause, stop and departure spans of waypoint i in time units (0 for a supporting point).
struct Spans {
  double arrival = 0, stop = 0, departure = 0;
};

Spans spansOf(const Waypoint* w) {
  Spans s;
  if (!w || w->stopover != 1) return s;
  if (w->arrivalEffect != 0) s.arrival = 2.0 * w->arrivalPause * unitsPerField;
  if (w->departureEffect != 0) s.departure = 2.0 * w->departurePause * unitsPerField;
  s.stop = 2.0 * w->stopFrames * unitsPerField;
  return s;
}

Spans spansOf(const PointTable& t, int32_t i) {
  Spans s;
  if (!t.has(i, PointTable::stopover)) return s;
  if (t.has(i, PointTable::arrivalCounts)) s.arrival = 2.0 * t.arrivalPause[i] * unitsPerField;
  if (t.has(i, PointTable::departureCounts)) s.departure = 2.0 * t.departurePause[i] * unitsPerField;
  s.stop = 2.0 * t.stopFrames[i] * unitsPerField;
  return s;
}

void updateObjectsOfSlot() {
  updateHeadObject();
  updateStopoverObjectsAndTexts();
  updateFreeObjectsAndTexts();
}

// Camera slot: the camera, the route-line lift for its range, and the scene.
void cameraStep(int32_t cameraPoint, int32_t exact) {
  evaluateCameraAt(cameraPoint, exact);
  const double range = currentCameraRange();
  const double altitude = routeLineAltitudeForRange(range);
  setRouteLineAltitudes(altitude);
  updateScene();
}

// Whether the head object of a route is active at the stop of waypoint i: the rule that keeps
// a standing head object visible through its stop.
int32_t stopFlagAt(int32_t s, int32_t i, double departure) {
  if (const PointTable* t = fieldPointTable(s)) {
    if (t->arrivalEffect[i] != 0) return 1;
    if (i == 0) return departure > 0 ? 1 : 0;
    if (!t->has(i, PointTable::headActiveBefore)) return 1;
    return departure > 0 ? 1 : 0;
  }
  const Waypoint* w = waypoints[s][i];
  if (w && w->arrivalEffect != 0) return 1;
  if (i == 0) return departure > 0 ? 1 : 0;
  bool active = false;
  for (int32_t k = 0; k < i; ++k) {
    const Waypoint* p = waypoints[s][k];
    if (!p) continue;
    const int16_t kind = p->headObjectKind;
    if (kind == 1 || kind == 2 || kind > 4) active = true;
    else if (kind == 4) active = false;
  }
  if (!active) return 1;
  return departure > 0 ? 1 : 0;
}

bool finiteLevel(double v) { return std::isfinite(v); }

// The stage frames S and the field count F of a slot, summed once per field.
uint32_t sumsGeneration[kSlotCount] = {};
int32_t stageSums[kSlotCount], fieldSums[kSlotCount];
void slotSums(int32_t s, int32_t& S, int32_t& F) {
  if (fieldInProgress == 1 && sumsGeneration[s] == fieldGeneration) {
    S = stageSums[s];
    F = fieldSums[s];
    return;
  }
  if (const PointTable* t = fieldPointTable(s)) {
    S = stageSums[s] = t->stageFrames;
    F = fieldSums[s] = t->fieldCount;
    sumsGeneration[s] = fieldGeneration;
    return;
  }
  // One walk gives the three sums (the same rules as sumStageDurations, sumPauses, sumStops).
  const int32_t n = slotCount(s);
  int64_t stages = 0, rest = 0;
  for (int32_t i = 0; i < n; ++i) {
    // The records lie far apart: the lines of a record some steps ahead are asked for now.
    if (i + 8 < n) {
      if (const char* ahead = reinterpret_cast<const char*>(waypoints[s][i + 8])) {
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + 2160);
        __builtin_prefetch(ahead + 2188);
      }
    }
    const Waypoint* w = waypoints[s][i];
    if (!w) continue;
    if (w->stageEnd == 1 || i == n - 1) stages += w->stageFrames;
    if (w->stopover != 1) continue;
    if (w->departureEffect != 0) rest += w->departurePause;
    if (w->arrivalEffect != 0) rest += w->arrivalPause;
    rest += w->stopFrames;
  }
  S = static_cast<int32_t>(std::clamp<int64_t>(stages, INT32_MIN / 4, INT32_MAX / 4));
  F = static_cast<int32_t>(std::clamp<int64_t>(2 * (stages + rest), INT32_MIN / 2, INT32_MAX / 2));
  stageSums[s] = S;
  fieldSums[s] = F;
  sumsGeneration[s] = fieldInProgress == 1 ? fieldGeneration : 0;
}
}  // namespace

double currentCameraRange() {
  double lat, lon, dist, heading, pitch, roll;
  readViewpoint(lat, lon, dist, heading, pitch, roll);
  return std::max(500.0, internalDistanceToRange(dist));
}

double routeLineAltitudeForRange(double range) {
  const double r = std::min(range, distance_mapping::kMaxRange);
  const double k = rangeCurveFactor;
  const double s = distance_mapping::kScale * std::log10(std::max(r - 500.0 + 1.0, 1.0) * k);
  const double c = s * s / k + 500.0;
  return c < 62500.0 ? 5.0 * c / 62500.0 : 5.0;
}

void updateRouteAtField(int32_t g, int32_t exact, int32_t cameraPoint) {
  const int32_t s = currentSlotIndex();
  const bool camera = s == cameraTrackSlot;
  arrivalFadeKind = 0;
  departureFadeKind = 0;
  stopPastHalf = 0;
  routePhase = phaseMoving;
  int32_t S, F;
  slotSums(s, S, F);
  unitsPerField = (F != 0 && S != 0) ? routeTimeUnits / (2.0 * S) : double(routeTimeUnits);
  const double x0 = g * unitsPerField;
  rawRouteTimes[s] = x0;
  const int32_t n = slotCount(s);

  if (n == 0) {
    if (!camera) updateFreeObjectsAndTexts();
    if (camera) {
      updateFreeObjectsAndTexts();
      evaluateCameraAt(cameraPoint, exact);
      updateScene();
    }
    return;
  }
  if (n == 1) {
    if (!camera) {
      updateHeadObject();
      updateStopoverObjectsAndTexts();
    } else {
      evaluateCameraAt(cameraPoint, exact);
      updateScene();
    }
  }

  if (g >= F) {
    routeTimes[s] = routeTimeUnits;
    if (camera) {
      cameraStep(cameraPoint, exact);
      return;
    }
    routePhase = phaseMoving;
    updateItinerary(routeObjectOf(s), rawRouteTimes[s]);
    const Waypoint* last = waypoints[s][n - 1];
    headObjectStopFlag = (last && last->arrivalEffect != 0) ? 1 : 0;
    updateObjectsOfSlot();
    headObjectStopFlag = 0;
    return;
  }

  inStopPhase = 0;
  double x = x0;
  const TrackKey* keys = keyTracks[s].tracks[0].keys;
  const PointTable* table = fieldPointTable(s);
  // The arrival and departure effects of waypoint i (0 for a missing record).
  auto arrivalEffectOf = [&](int32_t i) -> int16_t {
    if (table) return table->arrivalEffect[i];
    return waypoints[s][i] ? waypoints[s][i]->arrivalEffect : 0;
  };
  auto departureEffectOf = [&](int32_t i) -> int16_t {
    if (table) return table->departureEffect[i];
    return waypoints[s][i] ? waypoints[s][i]->departureEffect : 0;
  };
  for (int32_t i = 0; i < n; ++i) {
    const double t = keys[i].time;
    const Spans sp = table ? spansOf(*table, i) : spansOf(waypoints[s][i]);
    phaseWaypointIndex = i;
    if (t >= x) {  // moving toward waypoint i (or exactly at it)
      routeTimes[s] = x;
      routePhase = phaseMoving;
      if (camera) {
        cameraStep(cameraPoint, exact);
        return;
      }
      updateItinerary(routeObjectOf(s), rawRouteTimes[s]);
      const int16_t departureEffect = departureEffectOf(i);
      if (g == 0 && departureEffect >= 1 && departureEffect <= 3) {
        departureFadeKind = departureEffect;
        // A departure of zero length has not begun at field 0.
        const double level = sp.departure > 0 ? (x - (t + sp.arrival + sp.stop)) / sp.departure : 0.0;
        fadeLevel = departureFadeKind == 1 ? level * 255.0 : level;
      }
      updateObjectsOfSlot();
      return;
    }
    if (t + sp.arrival >= x) {
      routePhase = phaseArrivalPause;
      routeTimes[s] = t;
      if (camera) cameraStep(cameraPoint, exact);
      else updateItinerary(routeObjectOf(s), rawRouteTimes[s]);
      const int16_t effect = arrivalEffectOf(i);
      if (sp.arrival > 0 && (effect == 2 || effect == 3)) {
        arrivalFadeKind = effect;
        fadeLevel = 1.0 - (x - t) / sp.arrival;
      } else if (sp.arrival > 0 && effect == 1) {
        arrivalFadeKind = 1;
        fadeLevel = 255.0 - (x - t) * 255.0 / sp.arrival;
      }
      if (!camera) updateObjectsOfSlot();
      return;
    }
    if (t + sp.arrival + sp.stop >= x) {
      routePhase = phaseStop;
      inStopPhase = 1;
      routeTimes[s] = t;
      stopPastHalf = x >= t + sp.arrival + sp.stop * 0.5 ? 1 : 0;
      if (camera) {
        cameraStep(cameraPoint, exact);
        return;
      }
      updateItinerary(routeObjectOf(s), rawRouteTimes[s]);
      headObjectStopFlag = stopFlagAt(s, i, sp.departure);
      updateObjectsOfSlot();
      headObjectStopFlag = 0;
      return;
    }
    if (t + sp.arrival + sp.stop + sp.departure >= x) {
      routePhase = phaseDeparturePause;
      routeTimes[s] = t;
      if (camera) cameraStep(cameraPoint, exact);
      else updateItinerary(routeObjectOf(s), rawRouteTimes[s]);
      const int16_t effect = departureEffectOf(i);
      const double into = x - (t + sp.arrival + sp.stop);
      if (sp.departure > 0 && (effect == 2 || effect == 3)) {
        departureFadeKind = effect;
        fadeLevel = into / sp.departure;
      } else if (sp.departure > 0 && effect == 1) {
        departureFadeKind = 1;
        fadeLevel = into * 255.0 / sp.departure;
      }
      if (!camera) updateObjectsOfSlot();
      return;
    }
    x -= sp.arrival + sp.stop + sp.departure;
  }
  // The walk found no phase: the slot's objects keep their last state.
  if (!finiteLevel(fadeLevel)) fadeLevel = 0.0;
}

void setAnimationFrame(int32_t field, int32_t exact) {
  ++fieldGeneration;
  fieldInProgress = 1;
  savedCurrentSlot = projectSettings.currentSlot;
  double fps = projectSettings.frameRate;
  if (!(fps > 0.0) || !std::isfinite(fps)) fps = 25.0;
  if (field <= 0) {
    field = 0;
    restartObjectAnimations();
    sceneTimeOffset = 0.0;
    setSceneTime(0.0);
    restartObjectAnimations();
  } else {
    setSceneTime(field / (2.0 * fps) + sceneTimeOffset);
  }
  auto evaluateSlot = [&](int32_t s) {
    projectSettings.currentSlot = s;
    fieldMilliseconds[s] = field * 1000.0 / (2.0 * fps);
    int32_t S, F;
    slotSums(s, S, F);
    const bool evaluated = s == cameraTrackSlot || s == 0 ||
                           (projectSettings.routeExists[s] == 1 && routeObjectOf(s) != nullptr);
    if (!evaluated) return;
    const int32_t cameraPoint = cameraPointEndingAt(field / 2);
    updateRouteAtField(F == 0 ? 0 : (field > F ? F : field), exact, cameraPoint);
  };
  // The camera of this field first: the overlays turn with it, the route lines are lifted for its
  // range and the objects are sized for it. Otherwise they follow the camera of the field drawn
  // before, which for a film's first frame is the editor's view. The camera slot is evaluated
  // again last, so that the phase and fade values it publishes stay the last slot's.
  evaluateSlot(cameraTrackSlot);
  updateLetterboxOverlay();
  updateNavigationGlobeOverlay();
  updateCompassRoseOverlay();
  for (int32_t s = 0; s < kSlotCount; ++s) evaluateSlot(s);
  projectSettings.currentSlot = savedCurrentSlot;
  fieldInProgress = 0;
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(fieldHooks)
