// The point clipboard's waypoint side and the lookups by point id and by dropped-object row.
#include "routes/point_lookups.h"

#include <cstring>

#include "animation/camera_points.h"
#include "model/free_objects.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "routes/route_objects.h"

// Moves point settings into the shared clipboard record and answers searches over the route slots
// and the free-object list. The id lookups share findPoint, and the object lookups share one
// filter and one clamped total. Searches report a miss as -1, while a copy without a valid current
// point leaves the clipboard as it was.
void copyWaypoint() {
  const int32_t r = projectSettings.currentSlot;
  if (r < 0 || r >= 10) return;
  const int32_t i = projectSettings.currentPoint[r];
  if (i < 0 || i >= slotPointCount(r) || !waypoints[r][i]) return;
  pointClipboard.kind = 0;
  pointClipboard.point = *waypoints[r][i];
  for (int t = 0; t < kTrackCount; ++t) pointClipboard.keys[t] = keyTracks[r].tracks[t].keys[i];
  // A paste carries the text's look, never the text itself.
  for (auto& line : pointClipboard.point.stopoverText) std::memset(line, 0, 40 * sizeof(char16_t));
}

void resetWaypointDefaults() {
  Waypoint& w = pointClipboard.point;
  // Zeroes the whole record, so only nonzero defaults follow; Waypoint must stay a plain data type
  // for this. The sun values come from the project settings, which must be set beforehand.
  std::memset(&w, 0, sizeof w);
  w.headAutoDirection = 1;
  w.stopoverObjectSize = 50;
  w.lineSize = 1000;
  w.sunMinute = projectSettings.sunStartMinute;
  w.sunDay = projectSettings.sunStartDay;
  w.sunYear = projectSettings.sunStartYear;
  w.stopoverFadeInTime = 25;
  w.stopoverStopTime = 50;
  w.stopoverFadeOutTime = 25;
  w.textFadeInTime = 25;
  w.textStopTime = 50;
  w.textFadeOutTime = 25;
  w.stageFrames = 25;
  for (SlotTracks& slot : keyTracks)
    for (KeyTrack& t : slot.tracks) t.count = 0;
}

namespace {

// Leaves slot and index untouched on a miss, so callers preset them. With duplicate ids the lowest
// slot, then the lowest index, wins.
bool findPoint(int32_t id, int32_t& slot, int32_t& index) {
  for (int32_t s = 0; s < 10; ++s) {
    if (!routeItineraries[s] || projectSettings.routeExists[s] != 1) continue;
    const int32_t n = slotPointCount(s);
    for (int32_t i = 0; i < n && i < kMaxPoints; ++i) {
      if (waypoints[s][i] && waypoints[s][i]->pointId == id) {
        slot = s;
        index = i;
        return true;
      }
    }
  }
  return false;
}

bool isDroppedGlobeObject(int32_t i) {
  return freeObjects[i].kind == 0 && freeObjects[i].screenFixed == 0;
}

// Clamps the stored count so that loops stay inside freeObjects.
int32_t freeObjectTotal() {
  const int32_t n = projectSettings.freeObjectCount;
  return n < 0 ? 0 : (n > kMaxFreeObjects ? kMaxFreeObjects : n);
}

}  // namespace

int32_t routeOfWaypointId(int32_t id) {
  int32_t slot = -1, index = -1;
  return findPoint(id, slot, index) ? slot : -1;
}

int32_t waypointIndexOfId(int32_t id) {
  int32_t slot = -1, index = -1;
  return findPoint(id, slot, index) ? index : -1;
}

// With dropped objects at 2, 5 and 7, n = 1 gives 5, while n = 9 or a negative n gives 7.
int32_t nthDroppedFreeObject(int32_t n) {
  int32_t found = -1, seen = 0;
  for (int32_t i = 0; i < freeObjectTotal(); ++i) {
    if (!isDroppedGlobeObject(i)) continue;
    found = i;
    if (seen++ == n) break;
  }
  return found;
}

int16_t firstDroppedFreeObject() {
  const int32_t total = freeObjectTotal();
  if (total == 0) return -1;
  const int32_t current = projectSettings.currentFreeObject;
  // Here -1 means the current selection can stay, so callers cannot tell it from an empty list.
  if (current >= 0 && current < total && isDroppedGlobeObject(current)) return -1;
  for (int32_t i = 0; i < total; ++i)
    if (isDroppedGlobeObject(i)) return static_cast<int16_t>(i);
  return -1;
}
