// Compact per-slot copies of the stopover object and text fields that the field update reads.
#include "animation/stopover_table.h"

#include <algorithm>
#include <cstring>

#include "animation/field_evaluation.h"
#include "animation/point_table.h"
#include "model/project_settings.h"

namespace {
struct KeptStopovers {
  StopoverTable table;
  Waypoint* pointers[kMaxPoints];
  int32_t pointCount = 0;
  bool built = false;
  uint64_t stamp = 0;
  uint32_t checkedGeneration = 0;
};
KeptStopovers keptStopovers[kRouteCount];

int32_t slotWaypointCount(int32_t slot) {
  return std::clamp<int32_t>(keyTracks[slot].tracks[0].count, 0, kMaxPoints);
}

// The number of text lines up to the last one that is not empty.
int16_t lineCount(const char16_t (*lines)[41]) {
  int16_t L = 5;
  while (L > 0 && lines[L - 1][0] == 0) --L;
  return L;
}

void build(int32_t slot, KeptStopovers& k) {
  StopoverTable& t = k.table;
  const int32_t n = slotWaypointCount(slot);
  k.pointCount = n;
  t.count = 0;
  for (int32_t i = 0; i < n; ++i) {
    // The records lie far apart: the two words that decide are asked for some records ahead.
    if (i + 8 < n) {
      if (const char* ahead = reinterpret_cast<const char*>(waypoints[slot][i + 8])) {
        __builtin_prefetch(ahead + 28);
        __builtin_prefetch(ahead + 1676);
      }
    }
    const Waypoint* w = waypoints[slot][i];
    k.pointers[i] = waypoints[slot][i];
    t.entryOf[i] = -1;
    if (!w || !asksForStopoverItem(*w)) continue;
    StopoverEntry& e = t.entries[t.count];
    fillStopoverEntry(*w, e);
    e.point = i;
    t.entryOf[i] = static_cast<int16_t>(t.count++);
  }
  k.built = true;
}

// Whether the kept entries still describe the slot's records.
bool stillValid(int32_t slot, const KeptStopovers& k) {
  if (!k.built || k.stamp != recordsChangeStamp()) return false;
  const int32_t n = slotWaypointCount(slot);
  if (k.pointCount != n) return false;
  if (n == 0) return true;
  if (std::memcmp(k.pointers, waypoints[slot], sizeof(Waypoint*) * std::size_t(n)) != 0) return false;
  // The panels change the current point in place without recording a step: it is read again
  // on every field.
  const int32_t current = std::clamp<int32_t>(projectSettings.currentPoint[slot], 0, n - 1);
  const Waypoint* w = waypoints[slot][current];
  const int16_t index = k.table.entryOf[current];
  const bool asks = w && asksForStopoverItem(*w);
  if (!asks) return index < 0;
  if (index < 0) return false;
  StopoverEntry fresh;
  fillStopoverEntry(*w, fresh);
  fresh.point = current;
  return std::memcmp(&fresh, &k.table.entries[index], sizeof fresh) == 0;
}
}  // namespace

void fillStopoverEntry(const Waypoint& w, StopoverEntry& e) {
  // Cleared first, so that entries compare byte for byte (padding included).
  std::memset(&e, 0, sizeof e);
  e.objectKind = w.stopoverObjectKind;
  e.animationOn = w.stopoverAnimationOn;
  e.sizeStatic = w.stopoverSizeStatic;
  e.objectSize = w.stopoverObjectSize;
  e.autoRotate = w.stopoverAutoRotate;
  e.fadeInTime = w.stopoverFadeInTime;
  e.fadeInKind = w.stopoverFadeInKind;
  e.stopTime = w.stopoverStopTime;
  e.fadeOutTime = w.stopoverFadeOutTime;
  e.fadeOutKind = w.stopoverFadeOutKind;
  e.poolFlags = w.stopoverObject.flags;
  e.orbit = w.stopoverObjectOrbit;
  e.distance = w.stopoverObjectDistance;
  e.altitude = w.stopoverObjectAltitude;
  e.rotX = w.stopoverObjectRotX;
  e.rotY = w.stopoverObjectRotY;
  e.rotZ = w.stopoverObjectRotZ;
  e.modelRadius = w.stopoverModelRadius;
  copyWaypointEffects(w, StopoverObjectEffects, e.objectEffects);
  e.textOn = w.stopoverTextOn;
  e.textStyle = w.stopoverTextStyle;
  e.textAlign = w.stopoverTextAlign;
  e.textOrientation = w.stopoverTextOrientation;
  e.textLines = lineCount(w.stopoverText);
  e.textFadeInKind = w.textFadeInKind;
  e.textFadeOutKind = w.textFadeOutKind;
  e.textFadeInTime = w.textFadeInTime;
  e.textStopTime = w.textStopTime;
  e.textFadeOutTime = w.textFadeOutTime;
  e.textOrbit = w.stopoverTextOrbit;
  e.textDistance = w.stopoverTextDistance;
  e.textAltitude = w.stopoverTextAltitude;
  e.textRotX = w.stopoverTextRotX;
  e.textRotY = w.stopoverTextRotY;
  e.textRotZ = w.stopoverTextRotZ;
  copyWaypointEffects(w, StopoverTextEffects, e.textEffects);
}

const StopoverTable* fieldStopoverTable(int32_t slot) {
  if (fieldInProgress != 1 || slot < 0 || slot >= kRouteCount) return nullptr;
  KeptStopovers& k = keptStopovers[slot];
  const uint64_t stamp = recordsChangeStamp();
  if (k.checkedGeneration == fieldGeneration && k.stamp == stamp) return &k.table;
  if (!stillValid(slot, k)) build(slot, k);
  k.stamp = stamp;
  k.checkedGeneration = fieldGeneration;
  return &k.table;
}
