// Camera track generation for the Automatic, Static, Simple, Drones and Extended modes.
#include "animation/camera_track.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "animation/camera_evaluation.h"
#include "animation/camera_points.h"
#include "animation/key_tracks.h"
#include "animation/point_table.h"
#include "animation/route_timing.h"
#include "globe/distance_mapping.h"
#include "globe/viewpoint.h"
#include "model/project_settings.h"

namespace {
constexpr int32_t kRouteSlot = 0;  // the camera follows route 1
// The camera's farthest range less its nearest: 180 degrees of view span map onto it.
constexpr double kRangeSpan = 21576025.0;
// The flat map's farthest internal distance (zoom scale 4645 at k = 60.7405775641): a Static
// camera on a flat map never zooms out beyond it.
constexpr double kFlatMapMaxDistance = 355716.0;
// The globe's farthest internal distance (zoom scale 4645 at k = 1).
constexpr double kGlobeMaxDistance = 21576525.0;

KeyTrack& cameraTrack(int k) { return keyTracks[cameraTrackSlot].tracks[k]; }
KeyTrack& routeTrack(int k) { return keyTracks[kRouteSlot].tracks[k]; }

void setCurve(int preset, int curve, std::initializer_list<std::pair<double, double>> keys,
              int32_t kind) {
  PresetCurve& c = cameraPresetCurves[preset][curve];
  c.count = 0;
  for (const auto& k : keys) {
    c.keys[c.count].time = k.first;
    c.keys[c.count].value = k.second;
    c.keys[c.count].kind = kind;
    ++c.count;
  }
}

// The internal distance of a range: 500 below range 500, else s^2 / k + 500.
double internalDistanceOfRange(double range) {
  if (range < 500.0) return 500.0;
  const double s = rangeToSliderPosition(range);
  return s * s / rangeCurveFactor + 500.0;
}

// Widens (z < 1000) or narrows the view angle by the zoom correction.
double correctedAngle(double angle, double divisor) {
  const double z = projectSettings.zoomCorrection;
  const double delta = (z - 1000.0) * (z - 1000.0) * 180.0 / divisor;
  return z < 1000.0 ? angle + delta : angle - delta;
}

// Route walk of the Automatic, Simple/Drones and Extended modes. `modeKeys` writes the mode's
// keys of camera point m made from route point i.
template <class ModeKeys>
void walkRoute(bool timeOfDay, ModeKeys modeKeys) {
  ProjectSettings& ps = projectSettings;
  freeSlotWaypoints(cameraTrackSlot);
  int32_t n = routeTrack(2).count;
  n = std::clamp(n, 0, kMaxPoints);
  const int32_t keptSlot = ps.currentSlot;
  ps.currentSlot = kRouteSlot;  // stageDurationAt works on the current slot
  int32_t m = 0;
  double a = 0.0, u = 0.0;
  int32_t g = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Waypoint* r = waypoints[kRouteSlot][i];
    if (!r) continue;
    const bool last = i == n - 1;
    if (!(r->stopover == 1 || r->stageEnd || last)) continue;
    cameraPointPathPositions[m] = waypointPathPositions[kRouteSlot][i];
    Waypoint* w = newWaypointRecord();
    if (!w) continue;
    std::memcpy(w, r, sizeof(Waypoint));
    waypoints[cameraTrackSlot][m] = w;
    for (int t = 0; t < kTrackCount; ++t) cameraTrack(t).keys[m] = routeTrack(t).keys[i];

    if (w->stopover == 1) {
      if (w->departureEffect != 0) w->stopFrames = uint16_t(w->stopFrames + w->departurePause);
      if (w->arrivalEffect != 0) w->stopFrames = uint16_t(w->stopFrames + w->arrivalPause);
    }
    w->departureEffect = w->arrivalEffect = 0;
    w->departurePause = w->arrivalPause = 0;

    if (timeOfDay) {
      if (i == 0) {
        w->timeOfDaySet = 1;
        w->sunMinute = ps.sunStartMinute;
        w->sunDay = ps.sunStartDay;
        w->sunYear = ps.sunStartYear;
      } else if (last) {
        w->sunMinute = ps.sunArrivalMinute;
        w->sunDay = ps.sunArrivalDay;
        w->sunYear = ps.sunArrivalYear;
        w->timeOfDaySet = (ps.sunArrivalMinute != ps.sunStartMinute ||
                           ps.sunArrivalDay != ps.sunStartDay ||
                           ps.sunArrivalYear != ps.sunStartYear) ? 1 : 0;
      } else {
        w->timeOfDaySet = 0;
      }
    }

    const double keyTime = routeTrack(0).keys[i].time;
    if (w->stopover == 1 && !r->stageEnd && !last) {
      w->stageEnd = 1;
      double b = routeTimeUnits;
      for (int32_t j = i + 1; j < n; ++j) {
        const Waypoint* next = waypoints[kRouteSlot][j];
        if (next && next->stageEnd) {
          b = routeTrack(0).keys[j].time;
          break;
        }
      }
      const int32_t F = stageDurationAt(i);
      const double span = b - a;
      const int32_t frames = span != 0.0 ? static_cast<int32_t>((keyTime - a - u) * F / span) : 0;
      w->stageFrames = frames;
      if (F != 0) u += frames * span / F;
      g += frames;
    } else {
      w->stageFrames = r->stageFrames - g;
      a = keyTime;
      u = 0.0;
      g = 0;
    }
    w->stopover = 1;
    modeKeys(m, i);
    ++m;
  }
  ps.currentSlot = keptSlot;
  for (int t = 0; t < kTrackCount; ++t) cameraTrack(t).count = m;
  int32_t& current = ps.currentPoint[cameraTrackSlot];
  if (current >= m) current = m > 0 ? m - 1 : 0;
  clearCameraPointSelection();
  selectCameraPoint(current);
}

void positionKeys(int32_t m, int32_t i) {
  cameraTrack(2).keys[m] = routeTrack(0).keys[i];
  cameraTrack(3).keys[m] = routeTrack(1).keys[i];
}

void setValueKind(int track, int32_t m, double value, int32_t kind) {
  cameraTrack(track).keys[m].value = value;
  cameraTrack(track).keys[m].kind = kind;
}

void generateAutomatic() {
  double lonSpan, latSpan;
  routeExtent(lonSpan, latSpan);
  double angle = std::min(180.0, std::max(0.0, std::max(lonSpan, latSpan) - 0.5));
  angle = correctedAngle(angle, projectSettings.flatMapMode == 1 ? 100000000.0 : 1000000.0);
  const double defaultRange = angle * kRangeSpan / 180.0 + 500.0;
  const int32_t preset = projectSettings.cameraPreset;
  walkRoute(true, [&](int32_t m, int32_t i) {
    positionKeys(m, i);
    const double t = routeTrack(0).keys[i].time;
    const double range = evaluatePresetCurve(preset, 0, t, defaultRange);
    setValueKind(4, m, internalDistanceOfRange(range), keyLinear);
    setValueKind(5, m, evaluatePresetCurve(preset, 1, t, 0.0), keySmooth);
    setValueKind(6, m, evaluatePresetCurve(preset, 2, t, 0.0), keySmooth);
    setValueKind(7, m, evaluatePresetCurve(preset, 3, t, 0.0), keySmooth);
  });
}

void generateSimple() {
  walkRoute(true, [&](int32_t m, int32_t i) {
    positionKeys(m, i);
    setValueKind(4, m, cameraDistance, keyLinear);
    setValueKind(5, m, cameraPitch, keySmooth);
    setValueKind(6, m, cameraHeading, keySmooth);
    setValueKind(7, m, cameraRoll, keySmooth);
  });
}

// The static camera of the simple mode: one camera point over the centre of the route, far
// enough away to frame all of it in the film's aspect, with the first waypoint's pauses folded
// into its stop so the still view lasts as long. The sun starts at the project's start time.
void generateStatic() {
  ProjectSettings& ps = projectSettings;
  freeSlotWaypoints(cameraTrackSlot);
  for (int t = 0; t < kTrackCount; ++t) cameraTrack(t).count = 0;
  const int32_t n = std::clamp(routeTrack(0).count, 0, kMaxPoints);
  if (n == 0 || !waypoints[kRouteSlot][0]) return;
  Waypoint* w = newWaypointRecord();
  if (!w) return;

  ps.sunArrivalMinute = sunTimeMinute = ps.sunStartMinute;
  ps.sunArrivalDay = sunTimeDay = ps.sunStartDay;
  ps.sunArrivalYear = sunTimeYear = ps.sunStartYear;

  // On the globe the route's longitudes are taken on the circle: the span and the centre are
  // those of the shortest arc that holds every point, so a route across the date line (Tokyo to
  // San Francisco) is framed over the Pacific rather than from the far side of the Earth. The
  // flat map keeps its plain minimum and maximum.
  const bool globe = ps.flatMapMode != 1;
  double lonSpan, latSpan, centreLon, centreLat;
  routeExtent(lonSpan, latSpan);
  routeCentre(centreLon, centreLat);
  if (globe)
    shortestLongitudeArc(routeTrack(0).keys, std::min(n, routeTrack(1).count), centreLon, lonSpan);
  const double aspect =
      ps.frameHeight != 0 ? ps.frameWidth * pixelAspectFactor(ps.pixelAspectKind) / ps.frameHeight
                          : 1.0;
  double angle = std::min(180.0, std::max(0.0, std::max(lonSpan * aspect, latSpan)));
  angle = correctedAngle(angle, 1000000.0);
  const double range = angle * 1.5 * kRangeSpan / 180.0;
  const double distance =
      std::min(internalDistanceOfRange(range), globe ? kGlobeMaxDistance : kFlatMapMaxDistance);

  std::memcpy(w, waypoints[kRouteSlot][0], sizeof(Waypoint));
  waypoints[cameraTrackSlot][0] = w;
  for (int t = 0; t < kTrackCount; ++t) cameraTrack(t).keys[0] = routeTrack(t).keys[0];
  if (w->departureEffect != 0) {
    w->stopFrames = uint16_t(w->stopFrames + w->departurePause);
    w->departureEffect = 0;
    w->departurePause = 0;
  }
  if (w->arrivalEffect != 0) {
    w->stopFrames = uint16_t(w->stopFrames + w->arrivalPause);
    w->arrivalEffect = 0;
    w->arrivalPause = 0;
  }
  w->stopover = 1;
  w->stageEnd = 1;
  w->stageFrames = 0;

  cameraTrack(2).keys[0] = TrackKey{0.0, centreLon, keySmooth, {}};
  cameraTrack(3).keys[0] = TrackKey{0.0, centreLat, keySmooth, {}};
  setValueKind(4, 0, distance, keyLinear);
  for (int t = 5; t <= 7; ++t) setValueKind(t, 0, 0.0, keySmooth);
  for (int t = 0; t < kTrackCount; ++t) cameraTrack(t).count = 1;
  ps.currentPoint[cameraTrackSlot] = 0;
  clearCameraPointSelection();
  selectCameraPoint(0);
}

}  // namespace

void shortestLongitudeArc(const TrackKey* keys, int32_t count, double& centre, double& span) {
  if (!keys || count <= 0) return;
  std::vector<double> lon;
  lon.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    const double v = keys[i].value;
    if (!std::isfinite(v)) continue;
    double w = std::fmod(v, 360.0);
    if (w < -180.0) w += 360.0;
    if (w >= 180.0) w -= 360.0;
    lon.push_back(w);
  }
  if (lon.empty()) return;
  std::sort(lon.begin(), lon.end());
  // The widest gap between neighbours on the circle is what the arc leaves out; the arc starts
  // right after it.
  double widest = lon.front() + 360.0 - lon.back();
  double start = lon.front();
  for (size_t i = 1; i < lon.size(); ++i) {
    const double gap = lon[i] - lon[i - 1];
    if (gap > widest) {
      widest = gap;
      start = lon[i];
    }
  }
  span = 360.0 - widest;
  double mid = start + span / 2.0;
  if (mid >= 180.0) mid -= 360.0;
  centre = mid;
}

namespace {

// Splits a time of day in minutes into year, day of the year and minute of the day.
void splitTimeOfDay(double minutes, int16_t& year, int16_t& day, int16_t& minute) {
  const int64_t total = static_cast<int64_t>(minutes);
  const int64_t y = total / 525600;
  const int64_t rest = total - y * 525600;
  year = static_cast<int16_t>(y);
  day = static_cast<int16_t>(rest / 1440);
  minute = static_cast<int16_t>(rest % 1440);
}

// Before the extended track is made again, the camera values (distance, angles) and the time of
// day already chosen at each stopover, stage end and the last point are copied onto the route
// points, so a rebuild keeps them. A point the camera track does not have takes the values the
// old track shows at its time; the last point takes its predecessor's or the start's.
void carryExtendedValues() {
  ProjectSettings& ps = projectSettings;
  const int32_t cameraCount = std::clamp(cameraTrack(0).count, 0, kMaxPoints);
  const int32_t n = std::clamp(routeTrack(2).count, 0, kMaxPoints);
  if (cameraCount == 0 || n == 0) return;
  const double keptCameraTime = routeTimes[cameraTrackSlot];
  for (int32_t r = 0; r < n; ++r) {
    Waypoint* rp = waypoints[kRouteSlot][r];
    if (!rp) continue;
    const bool last = r == n - 1;
    if (!(rp->stopover == 1 || rp->stageEnd || last)) continue;
    int32_t j = -1;
    for (int32_t c = 0; c < cameraCount; ++c) {
      if (waypoints[cameraTrackSlot][c] && waypoints[cameraTrackSlot][c]->pointId == rp->pointId) {
        j = c;
        break;
      }
    }
    // The values and kinds are carried; the time stays the route point's own. A camera key
    // holds the time its point had when the track was last made, which an edit of the route
    // has moved since, and every key of a point has one time in all fifteen tracks.
    const double routeTime = routeTrack(0).keys[r].time;
    if (j >= 0) {
      for (int t = 4; t <= 7; ++t) {
        routeTrack(t).keys[r] = cameraTrack(t).keys[j];
        routeTrack(t).keys[r].time = routeTime;
      }
      const Waypoint* cp = waypoints[cameraTrackSlot][j];
      rp->sunMinute = cp->sunMinute;
      rp->sunDay = cp->sunDay;
      rp->sunYear = cp->sunYear;
      rp->timeOfDaySet = cp->timeOfDaySet;
    } else if (last && r > 0) {
      for (int t = 2; t <= 7; ++t) {
        routeTrack(t).keys[r] = routeTrack(t).keys[r - 1];
        routeTrack(t).keys[r].time = routeTime;
      }
      const Waypoint* prev = waypoints[kRouteSlot][r - 1];
      if (prev) {
        rp->sunMinute = prev->sunMinute;
        rp->sunDay = prev->sunDay;
        rp->sunYear = prev->sunYear;
      }
      rp->timeOfDaySet = 0;
    } else if (last) {
      rp->sunMinute = ps.sunArrivalMinute = sunTimeMinute = ps.sunStartMinute;
      rp->sunDay = ps.sunArrivalDay = sunTimeDay = ps.sunStartDay;
      rp->sunYear = ps.sunArrivalYear = sunTimeYear = ps.sunStartYear;
      rp->timeOfDaySet = 0;
    } else {
      const double time = routeTime;
      routeTimes[cameraTrackSlot] = time;
      for (int t = 4; t <= 7; ++t) routeTrack(t).keys[r].value = evaluateCameraTrack(t);
      splitTimeOfDay(cameraTimeOfDayAt(cameraKeyIndexAt(static_cast<int32_t>(time))), rp->sunYear,
                     rp->sunDay, rp->sunMinute);
      rp->timeOfDaySet = 0;
    }
  }
  routeTimes[cameraTrackSlot] = keptCameraTime;
}

void generateExtended() {
  carryExtendedValues();
  walkRoute(false, [&](int32_t m, int32_t i) {
    positionKeys(m, i);
    cameraTrack(4).keys[m].kind = keyLinear;
    for (int t = 5; t <= 7; ++t) cameraTrack(t).keys[m].kind = keySmooth;
  });
}
}  // namespace

double pixelAspectFactor(int32_t kind) {
  switch (kind) {
    case 1: return 1.0666667;
    case 2: return 1.4222222;
    case 3: return 0.8888889;
    case 4: return 1.1851852;
    case 5: return 1.3333334;
    default: return 1.0;
  }
}

void fillCameraPresetCurves() {
  std::memset(cameraPresetCurves, 0, sizeof(cameraPresetCurves));
  const double far = distance_mapping::kMaxRange;
  setCurve(1, 1, {{0, 30}}, keySmooth);
  setCurve(2, 1, {{0, 45}}, keySmooth);
  setCurve(3, 1, {{0, 70}}, keySmooth);
  setCurve(4, 1, {{0, 70}}, keySmooth);
  setCurve(4, 2, {{0, 0}, {20000, 180}}, keySmooth);
  setCurve(5, 1, {{0, 70}}, keySmooth);
  setCurve(5, 2, {{0, 0}, {20000, -180}}, keySmooth);
  for (int p : {6, 7}) {
    setCurve(p, 0, {{0, far}, {4000, 0}, {16000, 0}, {20000, far}}, keyLinear);
    setCurve(p, 1, {{0, 0}, {4000, 60}, {16000, 60}, {20000, 0}}, keySmooth);
  }
  setCurve(7, 2, {{0, 0}, {20000, 360}}, keySmooth);
  setCurve(8, 1, {{0, 70}}, keySmooth);
  setCurve(8, 2, {{0, 0}, {20000, -90}}, keySmooth);
  setCurve(8, 3, {{0, 0}, {5000, 30}, {15000, -30}, {20000, 0}}, keySmooth);
}

void generateCameraTrack() {
  notePointTablesStale();
  double lat, lon, dist, heading, pitch, roll;
  readViewpoint(lat, lon, dist, heading, pitch, roll);
  if (dist < 500.0) dist = 500.0;
  fillCameraPresetCurves();
  ProjectSettings& ps = projectSettings;
  if (ps.easyAssistMode == 1) {
    ps.sunTimeZone = 0;
    ps.singleSunTime = 1;
  } else {
    ps.singleSunTime = 0;
  }
  switch (ps.cameraMode) {
    case cameraAutomatic:
      generateAutomatic();
      break;
    case cameraStatic:
      if (ps.easyAssistMode == 1) generateStatic();
      break;
    case cameraSimple:
    case cameraDrones:
      generateSimple();
      break;
    case cameraExtended:
      generateExtended();
      break;
    default:
      break;
  }
  setViewpoint(lat, lon, std::max(dist, 500.0), heading, pitch, roll, true);
}
