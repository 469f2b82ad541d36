// Route timing, film length and ease of slot times.
#include "animation/route_timing.h"

#include <cmath>

#include "animation/camera_track.h"
#include "animation/point_table.h"
#include "animation/scene_objects.h"
#include "model/project_settings.h"

// Turns waypoint records into key times and frame counts, and bends a slot's time so motion speeds
// up and slows down around stops. Functions without a slot argument mostly work on
// projectSettings.currentSlot, so code that loops over slots sets that field and restores it
// afterwards. Key times run from 0 to routeTimeUnits and are shared out by stage frames, while
// pauses and stops add only to frame totals. Easing runs on those key times and overwrites
// routeTimes in place.
double routeTimes[kSlotCount];
int32_t playPosition;
// Position of each point by path length alone, from 0 to routeTimeUnits. Key times differ from it
// because they also weigh each stage by its frames.
double waypointPathPositions[kSlotCount][kMaxPoints];

namespace {
// Two points on one spot still need a strictly increasing path.
constexpr double kCoincidentStep = 1e-7;

// Great-circle distance in metres by the haversine formula.
double haversine(double lat1, double lon1, double lat2, double lon2) {
  constexpr double kEarthRadius = 6378137.0;
  const double toRad = 3.14159265358979323846 / 180.0;
  const double dLat = (lat2 - lat1) * toRad;
  const double dLon = (lon2 - lon1) * toRad;
  const double s1 = std::sin(dLat / 2), s2 = std::sin(dLon / 2);
  const double a = s1 * s1 + std::cos(lat2 * toRad) * std::cos(lat1 * toRad) * s2 * s2;
  return 2.0 * kEarthRadius * std::atan2(std::sqrt(a), std::sqrt(1.0 - a));
}

// Restores currentSlot on every way out of a function, so a loop may change the slot freely.
struct SlotScope {
  int32_t saved = projectSettings.currentSlot;
  ~SlotScope() { projectSettings.currentSlot = saved; }
};

// Clamps the stored count to 0..kMaxPoints, which keeps loops inside the fixed-size waypoint and
// key arrays.
int32_t trackCount(int32_t slot, int32_t track) {
  const int32_t n = keyTracks[slot].tracks[track].count;
  return n < 0 ? 0 : (n > kMaxPoints ? kMaxPoints : n);
}

// Lengths of the cumulative path; c is written for 0..n-1, the total is returned.
double cumulativeLengths(int32_t slot, int32_t lonTrack, int32_t latTrack, int32_t n, double* c) {
  const TrackKey* lon = keyTracks[slot].tracks[lonTrack].keys;
  const TrackKey* lat = keyTracks[slot].tracks[latTrack].keys;
  c[0] = 0.0;
  for (int32_t i = 1; i < n; ++i) {
    c[i] = c[i - 1] + haversine(lat[i - 1].value, lon[i - 1].value, lat[i].value, lon[i].value);
    if (c[i] == c[i - 1]) c[i] += kCoincidentStep;
  }
  return c[n - 1] + kCoincidentStep;
}

// All tracks of a slot get the same time for a point, so readers here can take track 0 as the time
// axis.
void setKeyTime(int32_t slot, int32_t index, double time) {
  for (int k = 0; k < kTrackCount; ++k) keyTracks[slot].tracks[k].keys[index].time = time;
}

bool isStopover(const Waypoint* w) { return w && w->stopover == 1; }
}  // namespace

void computeRouteTiming() {
  notePointTablesStale();
  const int32_t s = currentSlotIndex();
  const bool camera = s == cameraTrackSlot;
  // Outside camera mode 1 the camera slot's key times are left untouched.
  if (camera && projectSettings.cameraMode != 1) return;
  // The camera slot keeps longitude and latitude in tracks 2 and 3, the other slots in 0 and 1.
  const int32_t lonTrack = camera ? 2 : 0;
  const int32_t latTrack = camera ? 3 : 1;
  const int32_t n = trackCount(s, lonTrack);
  if (n < 2) return;

  double c[kMaxPoints];
  const double total = cumulativeLengths(s, lonTrack, latTrack, n, c);
  double* pos = waypointPathPositions[s];
  pos[0] = 0.0;
  for (int32_t i = 1; i < n - 1; ++i) pos[i] = routeTimeUnits * c[i] / total;
  pos[n - 1] = routeTimeUnits;

  const int32_t stageSum = sumStageDurations();
  int32_t b = 0, j = 1;
  double used = 0.0;
  for (int32_t k = 1; k < n; ++k) {
    const Waypoint* w = waypoints[s][k];
    if (!w || !w->stageEnd) continue;
    // A slot whose stage frames sum to zero spreads nothing; its ends are still pinned below.
    const double share = stageSum > 0 ? double(routeTimeUnits) * w->stageFrames / stageSum : 0.0;
    const double span = c[k] - c[b];
    // Inside a stage, time follows distance. With stages of 100 and 300 frames and 20,000 units,
    // the first stage's share is 5,000, and a point a quarter of the way along it gets 1,250.
    for (int32_t m = j; m <= k; ++m) setKeyTime(s, m, used + share * (c[m] - c[b]) / span);
    used += share;
    b = k;
    j = k + 1;
  }
  // Both ends are set exactly, whatever rounding the summed shares left behind.
  setKeyTime(s, 0, 0.0);
  setKeyTime(s, n - 1, routeTimeUnits);
  pos[0] = 0.0;
}

void computeAllSlotTiming() {
  SlotScope scope;
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    projectSettings.currentSlot = slot;
    computeRouteTiming();
  }
}

int32_t sumStageDurations() {
  const int32_t s = currentSlotIndex();
  const int32_t n = trackCount(s, 0);
  int32_t sum = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Waypoint* w = waypoints[s][i];
    if (!w) continue;
    // The last point closes a stage even without its flag, so its frames still count.
    if (w->stageEnd == 1 || i == n - 1) sum += w->stageFrames;
  }
  return sum;
}

int32_t sumPauses() {
  const int32_t s = currentSlotIndex();
  const int32_t n = trackCount(s, 0);
  int32_t sum = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Waypoint* w = waypoints[s][i];
    if (!isStopover(w)) continue;
    if (w->departureEffect != 0) sum += w->departurePause;
    if (w->arrivalEffect != 0) sum += w->arrivalPause;
  }
  return sum;
}

int32_t sumStops() {
  const int32_t s = currentSlotIndex();
  const int32_t n = trackCount(s, 0);
  int32_t sum = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Waypoint* w = waypoints[s][i];
    if (isStopover(w)) sum += w->stopFrames;
  }
  return sum;
}

int32_t stageDurationAt(int32_t index) {
  const int32_t s = currentSlotIndex();
  const int32_t n = trackCount(s, 0);
  if (n == 0) return 0;
  int32_t last = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Waypoint* w = waypoints[s][i];
    if (!w) continue;
    if (w->stageEnd == 1 || i == n - 1) {
      // Returns the first stage end at or after index. With ends at points 2 and 5, index 2 gives
      // the first stage and 3 the second; an index past the last end falls back to the last stage
      // found.
      if (i >= index) return w->stageFrames;
      last = w->stageFrames;
    }
  }
  return last;
}

int32_t animationLength() {
  SlotScope scope;
  int32_t result = 0;
  for (int32_t slot = 0; slot < 10; ++slot) {
    if (projectSettings.routeExists[slot] != 1) continue;
    // A slot without a route object has no film length.
    if (!routeObjectOf(slot)) continue;
    projectSettings.currentSlot = slot;
    const int32_t length = sumStageDurations() + sumPauses() + sumStops();
    // The longest slot sets the length; slots are not added together.
    if (length > result) result = length;
  }
  const int32_t n = trackCount(cameraTrackSlot, 0);
  if (n >= 1 && projectSettings.cameraMode == 1) {
    int32_t length = 0;
    for (int32_t i = 0; i < n; ++i) {
      const Waypoint* w = waypoints[cameraTrackSlot][i];
      if (!w) continue;
      if (w->stageEnd == 1 || i == n - 1) length += w->stageFrames;
      // Camera stops count their stop frames only, without arrival or departure pauses.
      if (w->stopover == 1) length += w->stopFrames;
    }
    if (length > result) result = length;
  }
  return result;
}

// Frame at which the current point is reached: finished stages, earlier pauses and stops, then the
// share of the running stage.
int32_t currentWaypointFrame() {
  const int32_t s = currentSlotIndex();
  const int32_t n = trackCount(s, 0);
  if (n < 2) return 0;
  int32_t c = projectSettings.currentPoint[s];
  if (c < 0) c = 0;
  if (c >= n) c = n - 1;
  const TrackKey* keys = keyTracks[s].tracks[0].keys;
  int32_t frames = 0;
  double h = 0.0;
  for (int32_t i = 0; i < c; ++i) {
    const Waypoint* w = waypoints[s][i];
    if (!w) continue;
    if (w->stageEnd == 1) {
      frames += w->stageFrames;
      // h keeps the key time of the last stage end before the current point, where the running
      // stage starts.
      h = keys[i].time;
    }
    if (w->stopover == 1) {
      if (w->departureEffect != 0) frames += w->departurePause;
      if (w->arrivalEffect != 0) frames += w->arrivalPause;
      frames += w->stopFrames;
    }
  }
  const Waypoint* current = waypoints[s][c];
  if (isStopover(current)) {
    if (current->arrivalEffect != 0) frames += current->arrivalPause;
    // Half the stop puts the frame in the middle of the halt.
    frames += current->stopFrames / 2;
  }
  const double timeC = keys[c].time;
  if (timeC > h) {
    for (int32_t j = c; j < n; ++j) {
      const Waypoint* w = waypoints[s][j];
      if (!w || !(w->stageEnd == 1 || j == n - 1)) continue;
      const double span = keys[j].time - h;
      if (span <= 0.0) return frames;
      // With h at 5,000, the point at 12,500 and the stage end at 20,000, a stage of 300 frames
      // adds 300 * 7,500 / 15,000 = 150.
      return frames + static_cast<int32_t>(w->stageFrames * (timeC - h) / span);
    }
  }
  return frames;
}

int32_t currentSlotIndex() {
  const int32_t s = projectSettings.currentSlot;
  return (s >= 0 && s < kSlotCount) ? s : 0;
}

void clampPlayPosition() {
  const int32_t length = animationLength();
  if (playPosition > length) playPosition = length;
}

void recomputeTiming() {
  notePointTablesStale();
  if (projectSettings.cameraMode == 0) generateCameraTrack();
  // The clamp may come before the slot timing because animationLength reads frame counts, not key
  // times.
  clampPlayPosition();
  computeAllSlotTiming();
  // Runs after every slot's key times have been rewritten.
  generateCameraTrack();
}

namespace {
// Bends routeTimes[slot]; `everyPoint` makes every point bound a segment (the camera track).
void easeSlotTime(int32_t slot, bool everyPoint) {
  const int32_t n = trackCount(slot, 0);
  if (n < 2) return;
  // A reference: the eased time replaces the raw one, so a second call would bend it again.
  // updateItinerary saves and restores the value around its call.
  double& t = routeTimes[slot];
  // At the very end the search steps back one unit, so the last segment is found instead of an
  // empty one starting at the last key.
  const double search = (t == routeTimeUnits) ? routeTimeUnits - 1 : t;
  const TrackKey* keys = keyTracks[slot].tracks[0].keys;
  double a = keys[0].time, b = keys[n - 1].time;
  double pA, pB;
  if (const PointTable* table = fieldPointTable(slot)) {
    // Within a field the compact table holds the same fields (zero for a missing record).
    const PointTable& p = *table;
    // The first and last points bound the segment even when neither is a stopover.
    pA = p.acceleration[0];
    pB = p.braking[n - 1];
    const uint8_t wanted = everyPoint ? PointTable::present : PointTable::stopover;
    for (int32_t i = 0; i < n; ++i) {
      if (!(p.flags[i] & wanted)) continue;
      if (keys[i].time <= search) {
        a = keys[i].time;
        pA = p.acceleration[i];
      } else {
        b = keys[i].time;
        pB = p.braking[i];
        break;
      }
    }
  } else {
    pA = waypoints[slot][0] ? waypoints[slot][0]->accelerationPercent : 0;
    pB = waypoints[slot][n - 1] ? waypoints[slot][n - 1]->brakingPercent : 0;
    for (int32_t i = 0; i < n; ++i) {
      const Waypoint* w = waypoints[slot][i];
      if (!w || !(everyPoint || w->stopover == 1)) continue;
      if (keys[i].time <= search) {
        a = keys[i].time;
        pA = w->accelerationPercent;
      } else {
        b = keys[i].time;
        pB = w->brakingPercent;
        break;
      }
    }
  }
  const double L = b - a;
  // The ramp is a share of half the segment: 100 percent on 10,000 units gives 2,500.
  const double A = pA * (L * 0.5) / 200.0;
  const double B = pB * (L * 0.5) / 200.0;
  // Equals 1 - cos(1), about 0.46, the part of a ramp's length covered by its end. A ramp of 2,500
  // units thus covers 1,149 whole units.
  const double k = 1.0 - std::sin(2.570796327);
  const double iA = std::trunc(k * A);
  const double iB = std::trunc(k * B);
  const double M = L - (A + B);
  // True when both ramps are zero, including an empty segment, so time stays linear and nothing is
  // divided by zero.
  if (M == L - (iA + iB)) return;
  const double d = t - a;
  if (A > d && A > 0) {
    // The sine is cos(d / A), so progress starts near zero and reaches k * A at the ramp's end.
    t = a + (1.0 - std::sin(d / A + 1.570796327)) * d;
  } else if (d < A + M) {
    // The middle runs at constant speed, faster than the raw time, to make up what the ramps lose.
    t = a + iA + (d - A) * (L - iA - iB) / M;
  } else if (B > 0) {
    const double e = b - t;
    // Mirror of the first ramp, measured back from b: the sine equals -cos(e / B), so t lands
    // exactly on b when e is 0.
    t = b - (1.0 + std::sin((B - e) / B + 3.712388981)) * e;
  }
}
}  // namespace

void easeRouteTime() { easeSlotTime(currentSlotIndex(), false); }
void easeCameraTime() { easeSlotTime(cameraTrackSlot, true); }

void freeSlotWaypoints(int32_t slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  for (int32_t i = 0; i < kMaxPoints; ++i) {
    releaseWaypoint(waypoints[slot][i]);
    // Cleared so no pointer to a released record remains; the loops above skip null entries, and
    // the key count is not changed here.
    waypoints[slot][i] = nullptr;
  }
}

Waypoint* newWaypointRecord() { return allocateWaypoint(); }
