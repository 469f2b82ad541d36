// Evaluation of key tracks and small camera-track queries.
#include "animation/key_tracks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "animation/camera_points.h"
#include "animation/field_evaluation.h"
#include "animation/point_table.h"
#include "animation/route_timing.h"
#include "model/project_settings.h"

PresetCurve cameraPresetCurves[kCameraPresetCount][4];

namespace {
int32_t clampedCount(int32_t n) { return n < 0 ? 0 : (n > kMaxPoints ? kMaxPoints : n); }

// Whether an array of n values read through `at` never decreases (a NaN breaks the order).
template <class At>
bool nonDecreasing(int32_t n, At at) {
  for (int32_t i = 1; i < n; ++i)
    if (!(at(i - 1) <= at(i))) return false;
  return true;
}

// Key times and path positions change only with the timing, an edit or a load, yet every track
// evaluation searches them. The order of each key track and each route's path positions is
// checked once and kept across fields until the records change (the change stamp of the point
// tables); an array in order is searched by halving; any other array (or a call outside a field)
// is walked whole as before, which gives the same index. An array kept as ordered is checked
// again around the slot's current and last point on every field, where the panels edit.
struct OrderEntry {
  int32_t slot = 0;
  int32_t n = -1;
  uint64_t stamp = 0;
  uint32_t generation = 0;
  bool ordered = false;
};
OrderEntry keyOrder[kSlotCount][kTrackCount];
OrderEntry positionOrder[kSlotCount];

// The entry of an array of the project's tables, or null for any other array.
OrderEntry* orderEntryOf(const TrackKey* keys) {
  for (int32_t s = 0; s < kSlotCount; ++s) {
    const TrackKey* first = keyTracks[s].tracks[0].keys;
    const TrackKey* last = keyTracks[s].tracks[kTrackCount - 1].keys;
    if (keys < first || keys > last) continue;
    for (int32_t t = 0; t < kTrackCount; ++t)
      if (keyTracks[s].tracks[t].keys == keys) {
        keyOrder[s][t].slot = s;
        return &keyOrder[s][t];
      }
    return nullptr;
  }
  return nullptr;
}
OrderEntry* orderEntryOf(const double* pos) {
  for (int32_t s = 0; s < kSlotCount; ++s)
    if (waypointPathPositions[s] == pos) {
      positionOrder[s].slot = s;
      return &positionOrder[s];
    }
  return nullptr;
}

template <class Data, class At>
bool orderedWithinField(const Data* data, int32_t n, At at) {
  if (fieldInProgress != 1) return false;
  OrderEntry* e = orderEntryOf(data);
  if (!e) return false;
  const uint64_t stamp = recordsChangeStamp();
  bool check = e->n != n || e->stamp != stamp;
  if (!check && e->ordered && e->generation != fieldGeneration && n > 1) {
    const int32_t current = std::clamp<int32_t>(projectSettings.currentPoint[e->slot], 0, n - 1);
    for (int32_t i : {current, n - 1}) {
      if (i > 0 && !(at(i - 1) <= at(i))) check = true;
      if (i + 1 < n && !(at(i) <= at(i + 1))) check = true;
    }
  }
  if (check) {
    e->n = n;
    e->stamp = stamp;
    e->ordered = nonDecreasing(n, at);
  }
  e->generation = fieldGeneration;
  return e->ordered;
}

// The last index i < n with keys[i].time < t (0 when there is none).
int32_t lastKeyBelow(const TrackKey* keys, int32_t n, double t) {
  if (!std::isnan(t) && orderedWithinField(keys, n, [keys](int32_t i) { return keys[i].time; })) {
    int32_t lo = 0, hi = n;
    while (lo < hi) {
      const int32_t mid = lo + (hi - lo) / 2;
      if (keys[mid].time < t) lo = mid + 1;
      else hi = mid;
    }
    return lo > 0 ? lo - 1 : 0;
  }
  int32_t d = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (keys[i].time < t) d = i;
  }
  return d;
}

// The last index i < n with pos[i] <= x (0 when there is none).
int32_t lastPositionAtOrBelow(const double* pos, int32_t n, double x) {
  if (!std::isnan(x) && orderedWithinField(pos, n, [pos](int32_t i) { return pos[i]; })) {
    int32_t lo = 0, hi = n;
    while (lo < hi) {
      const int32_t mid = lo + (hi - lo) / 2;
      if (pos[mid] <= x) lo = mid + 1;
      else hi = mid;
    }
    return lo > 0 ? lo - 1 : 0;
  }
  int32_t S = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (pos[i] <= x) S = i;
  }
  return S;
}

// Maps a slot time onto the path axis: the last key below t, then linear between it and the
// next key's path position.
double pathPositionAt(const TrackKey* keys, const double* pos, int32_t n, double t) {
  const int32_t d = lastKeyBelow(keys, n, t);
  if (d + 1 >= n) return pos[d];
  const double dt = keys[d + 1].time - keys[d].time;
  if (dt == 0.0) return pos[d];  // coincident key times give no interval to interpolate in
  return pos[d] + (pos[d + 1] - pos[d]) * (t - keys[d].time) / dt;
}

// The eased segment's curve parameter for position x, by bisection on X(u).
double easeParameter(double o, double w, double c1, double x) {
  auto X = [&](double u) {
    const double v = 1.0 - u;
    const double b = 3.0 * v * v * u * c1 + 3.0 * v * u * u + u * u * u;
    return o + (w - o) * b;
  };
  double lo = 0.0, hi = 1.0, u = 0.5;
  // The bisection halves the interval each step; 200 steps reach the limits of a double.
  for (int i = 0; i < 200 && std::fabs(x - X(u)) > 1e-4; ++i) {
    if (X(u) > x) hi = u; else lo = u;
    u = lo + (hi - lo) * 0.5;
  }
  return u;
}

// Keys of kind 6 are skipped by the camera and preset evaluators. `axis` gives the position of
// key i; the result follows the camera evaluator's selection of S, P, E and N.
template <class Axis>
double evaluateSkipping(const TrackKey* keys, int32_t n, Axis axis, double x, bool zeroIsDefault,
                        double fallback) {
  auto val = [&](const TrackKey& k) {
    if (zeroIsDefault && k.value == 0.0) {
      TrackKey r = k;
      r.value = fallback;
      return r;
    }
    return k;
  };
  int32_t S = 0;
  bool anyS = false;
  int32_t firstBeyond = -1;
  for (int32_t i = 0; i < n; ++i) {
    if (axis(i) > x) {
      firstBeyond = i;
      break;
    }
    if (keys[i].kind != 6) {
      S = i;
      anyS = true;
    }
  }
  if (!anyS) S = 0;
  const TrackKey startKey = val(keys[S]);
  if (firstBeyond < 0) return startKey.value;
  int32_t P = -1;
  for (int32_t i = S - 1; i >= 0; --i) {
    if (keys[i].kind != 6) {
      P = i;
      break;
    }
  }
  int32_t E = -1;
  for (int32_t i = firstBeyond; i < n; ++i) {
    if (keys[i].kind != 6) {
      E = i;
      break;
    }
  }
  if (E < 0) return 0.0;  // every remaining key is skipped
  int32_t N = n - 1;
  for (int32_t i = E + 1; i < n; ++i) {
    if (keys[i].kind != 6) {
      N = i;
      break;
    }
  }
  const TrackKey endKey = val(keys[E]);
  TrackKey prevKey{}, nextKey{};
  const TrackKey* prev = nullptr;
  const TrackKey* next = nullptr;
  if (P >= 0) {
    prevKey = val(keys[P]);
    prev = &prevKey;
  }
  if (N > E) {
    nextKey = val(keys[N]);
    next = &nextKey;
  }
  return evaluateSegment(startKey, axis(S), endKey, axis(E), prev, P >= 0 ? axis(P) : 0.0, next,
                         N > E ? axis(N) : 0.0, x);
}

// The head-object searches walk the same waypoints once for every track they evaluate. Within
// a field the records do not change: each waypoint's head-object kind is read from its record
// once per field and slot, as far as the searches have reached, and kept in a compact table.
struct HeadPointTable {
  uint32_t generation = 0;
  int32_t read = 0;  // entries 0 .. read - 1 are filled
  int16_t kind[kMaxPoints];
  bool head[kMaxPoints];
};
HeadPointTable headPointTables[kSlotCount];

const HeadPointTable* headPointTable(int32_t slot, int32_t upTo) {
  if (fieldInProgress != 1 || slot < 0 || slot >= kSlotCount || upTo < 0 || upTo >= kMaxPoints)
    return nullptr;
  HeadPointTable& t = headPointTables[slot];
  if (t.generation != fieldGeneration) {
    t.generation = fieldGeneration;
    t.read = 0;
  }
  if (const PointTable* p = fieldPointTable(slot)) {
    for (; t.read <= upTo && t.read < p->count; ++t.read) {
      t.kind[t.read] = p->headKind[t.read];
      t.head[t.read] = p->has(t.read, PointTable::stopover) && p->headKind[t.read] != 0;
    }
  }
  for (; t.read <= upTo; ++t.read) {
    const Waypoint* w = waypoints[slot][t.read];
    t.kind[t.read] = w ? w->headObjectKind : 0;
    t.head[t.read] = w && w->stopover == 1 && w->headObjectKind != 0;
  }
  return &t;
}

bool isHeadPoint(int32_t slot, int32_t i) {
  if (const HeadPointTable* t = headPointTable(slot, i)) return t->head[i];
  const Waypoint* w = waypoints[slot][i];
  return w && w->stopover == 1 && w->headObjectKind != 0;
}

int32_t headKind(int32_t slot, int32_t i) {
  if (const HeadPointTable* t = headPointTable(slot, i)) return t->kind[i];
  const Waypoint* w = waypoints[slot][i];
  return w ? w->headObjectKind : 0;
}
}  // namespace

double evaluateSegment(const TrackKey& start, double o, const TrackKey& end, double w,
                       const TrackKey* prev, double p, const TrackKey* next, double q, double x) {
  const int32_t kS = start.kind, kE = end.kind;
  const double y0 = start.value, y1 = end.value;
  if (kE < 0 || kE > 5) return 0.0;
  const double span = w - o;
  const double H = span != 0.0 ? (x - o) / span : 0.0;
  switch (kE) {
    case 3:
      return y0 + (y1 - y0) * H;
    case 4:
      return y0;
    case 5: {
      if (span == 0.0) return y1;
      const double u = easeParameter(o, w, kS == 5 ? 0.0 : 1.0 / 3.0, x);
      return y0 + (y1 - y0) * (3.0 * u * u - 2.0 * u * u * u);
    }
    default:
      break;
  }
  double m0 = 0.0, m1 = 0.0;
  if (kS == 0 || kS == 3) {
    m0 = (prev && w != p) ? (y1 - prev->value) * span / (w - p) : y1 - y0;
  }
  if (kE == 0) {
    m1 = (next && q != o) ? (next->value - y0) * span / (q - o) : y1 - y0;
  }
  const double H2 = H * H, H3 = H2 * H;
  return y0 * (2 * H3 - 3 * H2 + 1) + y1 * (3 * H2 - 2 * H3) + m0 * (H3 - 2 * H2 + H) +
         m1 * (H3 - H2);
}

double evaluateRouteTrack(int32_t track) {
  const int32_t s = currentSlotIndex();
  if (track < 0 || track >= kTrackCount) return 0.0;
  const KeyTrack& kt = keyTracks[s].tracks[track];
  const int32_t n = clampedCount(kt.count);
  if (n <= 1) return kt.keys[0].value;
  const double* pos = waypointPathPositions[s];
  const double x = pathPositionAt(kt.keys, pos, n, routeTimes[s]);
  const int32_t S = lastPositionAtOrBelow(pos, n, x);
  if (S >= n - 1) return kt.keys[S].value;
  const int32_t E = S + 1;
  const TrackKey* prev = S > 0 ? &kt.keys[S - 1] : nullptr;
  const TrackKey* next = E + 1 < n ? &kt.keys[E + 1] : nullptr;
  return evaluateSegment(kt.keys[S], pos[S], kt.keys[E], pos[E], prev, S > 0 ? pos[S - 1] : 0.0,
                         next, next ? pos[E + 1] : 0.0, x);
}

double evaluateCameraTrack(int32_t track) {
  if (track < 0 || track >= kTrackCount) return 0.0;
  const KeyTrack& kt = keyTracks[cameraTrackSlot].tracks[track];
  const int32_t n = clampedCount(kt.count);
  if (n <= 1) return kt.keys[0].value;
  const double x =
      pathPositionAt(kt.keys, cameraPointPathPositions, n, routeTimes[cameraTrackSlot]);
  return evaluateSkipping(kt.keys, n, [](int32_t i) { return cameraPointPathPositions[i]; }, x,
                          false, 0.0);
}

double evaluatePresetCurve(int32_t preset, int32_t curve, double time, double fallback) {
  if (preset < 0 || preset >= kCameraPresetCount || curve < 0 || curve > 3) return fallback;
  const PresetCurve& pc = cameraPresetCurves[preset][curve];
  const int32_t n = pc.count < 0 ? 0 : (pc.count > 64 ? 64 : pc.count);
  const bool zeroIsDefault = curve == 0;
  if (n == 0) return fallback;
  if (n == 1) {
    const double v = pc.keys[0].value;
    return (zeroIsDefault && v == 0.0) ? fallback : v;
  }
  const TrackKey* keys = pc.keys;
  return evaluateSkipping(keys, n, [keys](int32_t i) { return keys[i].time; }, time, zeroIsDefault,
                          fallback);
}

namespace {
// evaluateHead with the searches among the head points taken from the slot's point table: the
// same indices as the walks below, found without walking.
double evaluateHeadFromTable(const KeyTrack& kt, const double* pos, int32_t n, double x,
                             int32_t limitIndex, const PointTable& t) {
  // The search ends at the first point past x, or at a later object's start.
  int32_t searchEnd = 0;
  if (!std::isnan(x) && orderedWithinField(pos, n, [pos](int32_t i) { return pos[i]; })) {
    searchEnd = int32_t(std::upper_bound(pos, pos + n, x) - pos);
  } else {
    while (searchEnd < n && !(pos[searchEnd] > x)) ++searchEnd;
  }
  if (limitIndex >= 0 && limitIndex + 1 < n)
    searchEnd = std::min<int32_t>(searchEnd, t.nextHeadNot3[limitIndex + 1]);
  int32_t S = searchEnd > 0 ? t.lastHeadNot4[searchEnd - 1] : -1;
  if (S < 0) S = 0;
  int32_t P = S > 0 ? t.lastHeadNot4[S - 1] : -1;
  const int32_t kindS = t.headKind[S];
  if (t.isHead(S) && (kindS == 1 || kindS == 2)) P = S;  // the object begins at S

  int32_t E = -1, N = -1;
  if (limitIndex < 0) {
    const int32_t from = std::max(searchEnd, S + 1);
    if (from < n && t.nextHead[from] < n) E = t.nextHead[from];
    if (E < 0) return kt.keys[S].value;
    if (E + 1 < n && t.nextHead[E + 1] < n) N = t.nextHead[E + 1];
  } else {
    const int32_t j = S + 1 < n ? t.nextHeadStartOrChange[S + 1] : n;
    if (j >= n) return kt.keys[S].value;
    if (t.headKind[j] == 1 || t.headKind[j] == 2) return kt.keys[S].value;  // the next object starts first
    E = j;
    if (E + 1 < n && t.nextHeadChange[E + 1] < n) N = t.nextHeadChange[E + 1];
  }
  const TrackKey* prev = P >= 0 ? &kt.keys[P] : nullptr;
  const TrackKey* next = N >= 0 ? &kt.keys[N] : nullptr;
  return evaluateSegment(kt.keys[S], pos[S], kt.keys[E], pos[E], prev, P >= 0 ? pos[P] : 0.0, next,
                         N >= 0 ? pos[N] : 0.0, x);
}

// Shared by the two head-object evaluators. `limitIndex` < 0: the altitude track rules.
double evaluateHead(int32_t track, int32_t limitIndex) {
  const int32_t s = currentSlotIndex();
  const KeyTrack& kt = keyTracks[s].tracks[track];
  const int32_t n = clampedCount(kt.count);
  if (n <= 1) return kt.keys[0].value;
  const double* pos = waypointPathPositions[s];
  const double x = pathPositionAt(kt.keys, pos, n, routeTimes[s]);
  const PointTable* table = fieldPointTable(s);
  if (table && table->count == n) return evaluateHeadFromTable(kt, pos, n, x, limitIndex, *table);

  int32_t S = 0;
  int32_t searchEnd = 0;  // the index after the last point the search looked at
  for (int32_t i = 0; i < n; ++i) {
    if (pos[i] > x) break;
    // A later object's start ends the search for this object's values.
    if (limitIndex >= 0 && i > limitIndex && isHeadPoint(s, i) && headKind(s, i) != 3) break;
    searchEnd = i + 1;
    if (isHeadPoint(s, i) && headKind(s, i) != 4) S = i;
  }
  int32_t P = -1;
  for (int32_t i = S - 1; i >= 0; --i) {
    if (isHeadPoint(s, i) && headKind(s, i) != 4) {
      P = i;
      break;
    }
  }
  const int32_t kindS = headKind(s, S);
  if (isHeadPoint(s, S) && (kindS == 1 || kindS == 2)) P = S;  // the object begins at S

  int32_t E = -1, N = -1;
  if (limitIndex < 0) {
    for (int32_t i = searchEnd; i < n; ++i) {
      if (i > S && isHeadPoint(s, i)) {
        E = i;
        break;
      }
    }
    if (E < 0) return kt.keys[S].value;
    for (int32_t i = E + 1; i < n; ++i) {
      if (isHeadPoint(s, i)) {
        N = i;
        break;
      }
    }
  } else {
    for (int32_t i = S + 1; i < n; ++i) {
      if (!isHeadPoint(s, i)) continue;
      const int32_t k = headKind(s, i);
      if (k == 1 || k == 2) return kt.keys[S].value;  // the next object starts first
      if (k == 3) {
        E = i;
        break;
      }
    }
    if (E < 0) return kt.keys[S].value;
    for (int32_t i = E + 1; i < n; ++i) {
      if (isHeadPoint(s, i) && headKind(s, i) == 3) {
        N = i;
        break;
      }
    }
  }
  const TrackKey* prev = P >= 0 ? &kt.keys[P] : nullptr;
  const TrackKey* next = N >= 0 ? &kt.keys[N] : nullptr;
  return evaluateSegment(kt.keys[S], pos[S], kt.keys[E], pos[E], prev, P >= 0 ? pos[P] : 0.0, next,
                         N >= 0 ? pos[N] : 0.0, x);
}
}  // namespace

double evaluateHeadAltitudeTrack() { return evaluateHead(11, -1); }

double evaluateHeadObjectTrack(int32_t track, int32_t index) {
  if (track < 0 || track >= kTrackCount) return 0.0;
  return evaluateHead(track, index < 0 ? 0 : index);
}

int32_t cameraKeyIndexAt(int32_t time) {
  const KeyTrack& kt = keyTracks[cameraTrackSlot].tracks[0];
  const int32_t n = clampedCount(kt.count);
  int32_t result = -1;
  for (int32_t i = 0; i < n; ++i) {
    if (kt.keys[i].time <= static_cast<double>(time)) result = i;
  }
  return result;
}

namespace {
double pointTimeOfDay(const Waypoint* w) {
  return (double(w->sunYear) * 365.0 + w->sunDay) * 1440.0 + w->sunMinute;
}
}  // namespace

double cameraTimeOfDayAt(int32_t index) {
  const int32_t n = clampedCount(keyTracks[cameraTrackSlot].tracks[0].count);
  const Waypoint* first = waypoints[cameraTrackSlot][0];
  if (n < 2) {
    if (n == 1 && first && first->timeOfDaySet) return pointTimeOfDay(first);
    const ProjectSettings& p = projectSettings;
    return (double(p.sunStartYear) * 365.0 + p.sunStartDay) * 1440.0 + p.sunStartMinute;
  }
  if (index < 0) index = 0;
  if (index > n - 1) index = n - 1;
  int32_t i = index;
  while (i > 0 && !(waypoints[cameraTrackSlot][i] && waypoints[cameraTrackSlot][i]->timeOfDaySet))
    --i;
  int32_t j = -1;
  for (int32_t k = index + 1; k < n; ++k) {
    if (waypoints[cameraTrackSlot][k] && waypoints[cameraTrackSlot][k]->timeOfDaySet) {
      j = k;
      break;
    }
  }
  const Waypoint* wi = waypoints[cameraTrackSlot][i];
  if (!wi) return 0.0;
  const double ti = pointTimeOfDay(wi);
  if (j < 0) return ti;
  const TrackKey* keys = keyTracks[cameraTrackSlot].tracks[0].keys;
  const double span = keys[j].time - keys[i].time;
  if (span == 0.0) return ti;
  const double tj = pointTimeOfDay(waypoints[cameraTrackSlot][j]);
  return ti + (tj - ti) * (routeTimes[cameraTrackSlot] - keys[i].time) / span;
}

namespace {
bool routeBounds(double& minLon, double& maxLon, double& minLat, double& maxLat) {
  const int32_t n = clampedCount(keyTracks[0].tracks[0].count);
  if (n == 0) return false;
  const TrackKey* lon = keyTracks[0].tracks[0].keys;
  const TrackKey* lat = keyTracks[0].tracks[1].keys;
  minLon = maxLon = lon[0].value;
  minLat = maxLat = lat[0].value;
  for (int32_t i = 1; i < n; ++i) {
    minLon = std::fmin(minLon, lon[i].value);
    maxLon = std::fmax(maxLon, lon[i].value);
    minLat = std::fmin(minLat, lat[i].value);
    maxLat = std::fmax(maxLat, lat[i].value);
  }
  return true;
}
}  // namespace

void routeCentre(double& longitude, double& latitude) {
  double a, b, c, d;
  if (!routeBounds(a, b, c, d)) {
    longitude = latitude = 0.0;  // a route without points has its centre at the origin
    return;
  }
  longitude = (b + a) / 2.0;
  latitude = (d + c) / 2.0;
}

void routeExtent(double& longitudeSpan, double& latitudeSpan) {
  double a, b, c, d;
  if (!routeBounds(a, b, c, d)) {
    longitudeSpan = latitudeSpan = 0.0;
    return;
  }
  longitudeSpan = b - a;
  latitudeSpan = d - c;
}

void clearCameraPointSelection() {
  const int32_t n = clampedCount(keyTracks[cameraTrackSlot].tracks[0].count);
  for (int32_t i = 0; i < n; ++i) cameraPointSelection[i] = 0;
}
