// Compact per-slot copies of the waypoint fields that the field evaluation walks.
#include "animation/point_table.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "animation/field_evaluation.h"
#include "model/change_count.h"
#include "model/project_settings.h"

namespace {
struct KeptTable {
  PointTable table;
  Waypoint* pointers[kMaxPoints];
  // Stage frames that count toward S (those of stage ends and of the last point).
  int32_t stageShare[kMaxPoints];
  bool built = false;
  uint32_t modelCount = 0, staleCount = 0, checkedGeneration = 0;
};
KeptTable keptTables[kSlotCount];
uint32_t staleCount = 0;

int32_t pointCountOf(int32_t slot) {
  return std::clamp<int32_t>(keyTracks[slot].tracks[0].count, 0, kMaxPoints);
}

// One point's entries as its record gives them (all but the head state before it).
struct Entry {
  uint8_t flags = 0;
  int16_t headKind = 0, arrivalEffect = 0, departureEffect = 0;
  int32_t arrivalPause = 0, departurePause = 0;
  uint16_t stopFrames = 0;
  int32_t acceleration = 0, braking = 0, stageShare = 0;
};

Entry entryOf(const Waypoint* w, bool last) {
  Entry e;
  if (!w) return e;
  e.flags = PointTable::present;
  if (w->stopover == 1) {
    e.flags |= PointTable::stopover;
    if (w->arrivalEffect != 0) e.flags |= PointTable::arrivalCounts;
    if (w->departureEffect != 0) e.flags |= PointTable::departureCounts;
  }
  e.headKind = w->headObjectKind;
  e.arrivalEffect = w->arrivalEffect;
  e.departureEffect = w->departureEffect;
  e.arrivalPause = w->arrivalPause;
  e.departurePause = w->departurePause;
  e.stopFrames = w->stopFrames;
  e.acceleration = w->accelerationPercent;
  e.braking = w->brakingPercent;
  e.stageShare = (w->stageEnd == 1 || last) ? w->stageFrames : 0;
  return e;
}

bool sameEntry(const KeptTable& k, int32_t i, const Entry& e) {
  const PointTable& t = k.table;
  return (t.flags[i] & ~PointTable::headActiveBefore) == e.flags && t.headKind[i] == e.headKind &&
         t.arrivalEffect[i] == e.arrivalEffect && t.departureEffect[i] == e.departureEffect &&
         t.arrivalPause[i] == e.arrivalPause && t.departurePause[i] == e.departurePause &&
         t.stopFrames[i] == e.stopFrames && t.acceleration[i] == e.acceleration &&
         t.braking[i] == e.braking && k.stageShare[i] == e.stageShare;
}

// Copies the waypoint fields the field evaluation reads into the slot's compact table, and works
// out once what each evaluation would otherwise search for: the next head object change of each
// kind after every point, the last head start before it, and the stage and field totals.
void build(int32_t slot, KeptTable& k) {
  PointTable& t = k.table;
  const int32_t n = pointCountOf(slot);
  t.count = n;
  int64_t stages = 0, rest = 0;
  bool active = false;
  for (int32_t i = 0; i < n; ++i) {
    // The records lie far apart: the lines of a record some steps ahead are asked for now.
    if (i + 8 < n) {
      if (const char* ahead = reinterpret_cast<const char*>(waypoints[slot][i + 8])) {
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + 890);
        __builtin_prefetch(ahead + 2160);
        __builtin_prefetch(ahead + 2188);
      }
    }
    const Waypoint* w = waypoints[slot][i];
    k.pointers[i] = waypoints[slot][i];
    const Entry e = entryOf(w, i == n - 1);
    t.flags[i] = e.flags | (active ? PointTable::headActiveBefore : 0);
    t.headKind[i] = e.headKind;
    t.arrivalEffect[i] = e.arrivalEffect;
    t.departureEffect[i] = e.departureEffect;
    t.arrivalPause[i] = e.arrivalPause;
    t.departurePause[i] = e.departurePause;
    t.stopFrames[i] = e.stopFrames;
    t.acceleration[i] = e.acceleration;
    t.braking[i] = e.braking;
    k.stageShare[i] = e.stageShare;
    if (!w) continue;
    // A kind 1, 2 or above 4 starts a head object, 4 ends it, 0 and 3 keep the state.
    if (e.headKind == 1 || e.headKind == 2 || e.headKind > 4) active = true;
    else if (e.headKind == 4) active = false;
    stages += e.stageShare;
    if (!(e.flags & PointTable::stopover)) continue;
    if (e.flags & PointTable::departureCounts) rest += e.departurePause;
    if (e.flags & PointTable::arrivalCounts) rest += e.arrivalPause;
    rest += e.stopFrames;
  }
  int16_t head = int16_t(n), not3 = int16_t(n), startOrChange = int16_t(n), change = int16_t(n);
  t.nextHead[n] = t.nextHeadNot3[n] = t.nextHeadStartOrChange[n] = t.nextHeadChange[n] = int16_t(n);
  for (int32_t i = n - 1; i >= 0; --i) {
    if (t.isHead(i)) {
      const int16_t kind = t.headKind[i];
      head = int16_t(i);
      if (kind != 3) not3 = int16_t(i);
      if (kind == 1 || kind == 2 || kind == 3) startOrChange = int16_t(i);
      if (kind == 3) change = int16_t(i);
    }
    t.nextHead[i] = head;
    t.nextHeadNot3[i] = not3;
    t.nextHeadStartOrChange[i] = startOrChange;
    t.nextHeadChange[i] = change;
  }
  int16_t last = -1;
  for (int32_t i = 0; i < n; ++i) {
    if (t.isHead(i) && t.headKind[i] != 4) last = int16_t(i);
    t.lastHeadNot4[i] = last;
  }
  t.stageFrames = static_cast<int32_t>(std::clamp<int64_t>(stages, INT32_MIN / 4, INT32_MAX / 4));
  t.fieldCount =
      static_cast<int32_t>(std::clamp<int64_t>(2 * (stages + rest), INT32_MIN / 2, INT32_MAX / 2));
  k.built = true;
}

// Whether the kept table still describes the slot's records.
bool stillValid(int32_t slot, const KeptTable& k) {
  if (!k.built || k.modelCount != projectChangeCount || k.staleCount != staleCount) return false;
  const int32_t n = pointCountOf(slot);
  if (k.table.count != n) return false;
  if (n > 0 && std::memcmp(k.pointers, waypoints[slot], sizeof(Waypoint*) * std::size_t(n)) != 0)
    return false;
  // The panels change the current point in place (and correct the last one's effects) without
  // recording a step: these two are read again on every field.
  if (n == 0) return true;
  const int32_t current = std::clamp<int32_t>(projectSettings.currentPoint[slot], 0, n - 1);
  for (int32_t i : {current, n - 1})
    if (!sameEntry(k, i, entryOf(waypoints[slot][i], i == n - 1))) return false;
  return true;
}
}  // namespace

const PointTable* fieldPointTable(int32_t slot) {
  if (fieldInProgress != 1 || slot < 0 || slot >= kSlotCount) return nullptr;
  KeptTable& k = keptTables[slot];
  if (k.checkedGeneration == fieldGeneration && k.modelCount == projectChangeCount &&
      k.staleCount == staleCount)
    return &k.table;
  if (!stillValid(slot, k)) build(slot, k);
  k.modelCount = projectChangeCount;
  k.staleCount = staleCount;
  k.checkedGeneration = fieldGeneration;
  return &k.table;
}

void notePointTablesStale() { ++staleCount; }

uint64_t recordsChangeStamp() { return (uint64_t(projectChangeCount) << 32) | staleCount; }
