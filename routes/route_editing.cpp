// Editing the points and stages of a route. Point i of a slot lives in its Waypoint record, key i
// of fifteen key tracks, three scene-object tables and control point i of the route object: every
// operation here moves all of them together and shifts the stage boundaries to match.
#include "routes/route_editing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "animation/camera_evaluation.h"
#include "animation/camera_track.h"
#include "animation/route_line.h"
#include "animation/route_timing.h"
#include "globe/earth.h"
#include "gui/text_names.h"
#include "model/frame_counts.h"
#include "model/free_objects.h"
#include "model/model_hooks.h"
#include "model/preferences.h"
#include "model/undo.h"
#include "platform/hook_registry.h"
#include "routes/easy_assist_stages.h"
#include "routes/route_objects.h"
#include "scene/itinerary.h"

// An edit starts from the slot in projectSettings.currentSlot, changes the point tables and then
// moves the boundaries behind the current stage, so the current stage must be the one being
// edited. appendWaypoint, insertWaypoint and deleteWaypointData leave the route object alone,
// while deleteWaypoint and deleteLastRouteStage also remove control points and refresh the window
// through routeEditingHooks. Neighbouring stages share a point: the boundary table holds the first
// point of each stage, and the entry behind the last stage holds the end of the route.
// rebuildWaypointMarkers derives marker kinds and stage-end fields from that table.
RouteEditingHooks routeEditingHooks;
uint8_t gpsImportActive = 0;

namespace {

void noRefill(int32_t, int32_t) {}
void noSelect(int32_t) {}
void nothing() {}

RouteStages& stages() { return projectSettings.routeStages; }
EasyAssistStages& easyStages() { return projectSettings.easyAssistStages; }

// The GPS import options of the preferences, in their stored order.
int32_t gpsOption(int index) { return preferences.gpsImportOptions[index]; }
// Indices into gpsImportOptions. The two rounding options count as angular when they are 0, and
// the stop lengths are used only while the option at kGpsStopTimesOn is 1.
constexpr int kGpsLineRound = 0, kGpsStagePointsRound = 2, kGpsStartStop = 3,
              kGpsStageStop = 4, kGpsEndStop = 5, kGpsStopTimesOn = 6;

// Yields -1 for a slot outside 0..9. Callers test for that before they index a table, because the
// per-slot arrays are not checked again further down.
int32_t routeSlot() {
  const int32_t s = projectSettings.currentSlot;
  return (s >= 0 && s < 10) ? s : -1;
}

// The scene must let go of the object before it is deleted, or it would keep a dangling pointer.
// The parameter is a reference so that the table entry itself becomes null and a second call does
// nothing.
void releaseObject(TLV::Object*& object) {
  if (!object) return;
  if (globeScene) globeScene->removeObject(object);
  delete object;
  object = nullptr;
}

// The fields every new point gets, besides those each operation sets itself.
void fillNewPoint(Waypoint& w, int32_t timed) {
  w.stopover = static_cast<int16_t>(timed);
  w.flightAltitude = 100;
  w.lineStylePreset = 0;
  w.lineSize = 1000;
  w.stopoverObjectSize = 100;
  // The Rovi Zidizo panel has no size switches: a vehicle or stop object there keeps its size
  // on the screen, so that a short section's close camera does not end up inside an object
  // of the size it has at the whole globe's distance.
  w.headSizeStatic = w.stopoverSizeStatic = projectSettings.easyAssistMode == 1 ? 1 : 0;
  // The id comes from a running counter and not from the index, so it stays with the point when
  // insertions and deletions move the point to another index.
  w.pointId = projectSettings.nextPointId++;
  w.headAutoDirection = 1;
  w.stopoverTextAlign = 1;
  // Starting values only: in route stage mode rebuildWaypointMarkers overwrites both stage fields
  // from the stage table, giving 0 frames to points that end no stage.
  w.stageFrames = 25;
  w.stageEnd = 0;
  w.sunMinute = projectSettings.sunStartMinute;
  w.sunDay = projectSettings.sunStartDay;
  w.sunYear = projectSettings.sunStartYear;
}

// Key `i` of every track of `slot` for a new point at (longitude, latitude).
void writeNewKeys(int32_t slot, int32_t i, double longitude, double latitude, double time,
                  int32_t cornerKind) {
  // The entry may still hold the key of a deleted point, since deletions lower the counts without
  // clearing the tail. Each key is therefore reset to its defaults before the time and the few
  // values below are set.
  for (int t = 0; t < kTrackCount; ++t) {
    TrackKey& k = keyTracks[slot].tracks[t].keys[i];
    k = TrackKey{};
    k.time = time;
  }
  auto key = [&](int t) -> TrackKey& { return keyTracks[slot].tracks[t].keys[i]; };
  key(0).value = longitude;
  key(0).kind = cornerKind;
  key(1).value = latitude;
  key(1).kind = cornerKind;
  // Tracks 2 and 3 take the plain position and keep the default kind. The corner choice applies to
  // the line position in tracks 0 and 1 alone.
  key(2).value = longitude;
  key(3).value = latitude;
  key(4).value = 1000000.0;
  key(4).kind = keyLinear;
  key(8).value = 100.0;
}

// The counts of all tracks change together, so that one key index means the same point in each of
// them. Callers read slotPointCount beforehand and go on using that old count for their indices.
void growTracks(int32_t slot, int32_t by) {
  for (KeyTrack& t : keyTracks[slot].tracks) t.count += by;
}

bool easyMode() { return projectSettings.easyAssistMode == 1; }

}  // namespace

void resetRouteEditingHooks() {
  routeEditingHooks.refillStageList = noRefill;
  routeEditingHooks.selectStageListEntry = noSelect;
  routeEditingHooks.refreshSidePanel = nothing;
  routeEditingHooks.redrawTimeBar = nothing;
}

namespace {
struct HookInit {
  HookInit() { resetRouteEditingHooks(); }
} hookInit;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Points

int32_t appendWaypoint(double longitude, double latitude, int32_t timed, int16_t stageStart,
                       int16_t lastOfCall) {
  const int32_t slot = routeSlot();
  if (slot < 0) return 0;
  const int32_t n = slotPointCount(slot);
  // A route without points is refused because the longitude below is unwrapped against key n - 1;
  // the first point comes from buildRouteObject. The upper limit keeps index n inside the tables.
  if (n < 1 || n > kMaxPoints - 1) return 0;
  // The record is allocated before anything is changed, so running out of memory leaves the route
  // as it was.
  Waypoint* w = allocateWaypoint();
  if (!w) return 0;
  waypoints[slot][n] = w;
  projectSettings.currentPoint[slot] = n;
  routeSamplesBuilt[slot] = 0;
  growTracks(slot, 1);

  bool angular;
  if (gpsImportActive == 1) {
    // During an import a stage start follows its own rounding option and the other points follow
    // the line option. Outside an import the general setting for new points decides.
    angular = stageStart == 1 ? gpsOption(kGpsStagePointsRound) == 0
                              : gpsOption(kGpsLineRound) == 0;
  } else {
    angular = projectSettings.newWaypointAngular == 1;
  }
  // The longitude is unwrapped against the previous point, so that the line never takes the
  // long way round the date line; track 2 keeps the plain value.
  const double previous = keyTracks[slot].tracks[0].keys[n - 1].value;
  // The base is the number of whole turns already in the previous key. After 170, a longitude of
  // -175 gives d = 345 and is stored as 185; after 370, the base is 360 and a longitude of 10
  // gives d = 0 and is stored as 370.
  const double base = 360.0 * std::trunc(previous / 360.0);
  double unwrapped = longitude;
  const double d = previous - base - longitude;
  if (d >= 180.0)
    unwrapped += 360.0;
  else if (d <= -180.0)
    unwrapped -= 360.0;
  writeNewKeys(slot, n, longitude, latitude, routeTimeUnits, angular ? keyLinear : keySmooth);
  // This replaces the plain longitude that writeNewKeys has just put into track 0, so it has to
  // follow that call.
  keyTracks[slot].tracks[0].keys[n].value = base + unwrapped;
  headObjects[slot][n] = nullptr;
  stopoverObjects[slot][n] = nullptr;
  stopoverTexts[slot][n] = nullptr;

  w->angular = angular ? 1 : 0;
  // A stage start is made a stopover whatever `timed` says.
  fillNewPoint(*w, stageStart == 1 ? 1 : timed);
  // A nonzero lastOfCall picks the stop length for the end of the route, otherwise the one for a
  // stage applies. Without an import, or with stop times off, stopFrames is not touched here.
  if (stageStart == 1 && gpsImportActive == 1 && gpsOption(kGpsStopTimesOn) == 1)
    w->stopFrames = static_cast<uint16_t>(gpsOption(lastOfCall ? kGpsEndStop : kGpsStageStop));
  // The end boundary has to follow the new last point: with five points and boundaries 0, 4 the
  // append gives 0, 5.
  shiftStagesAfterInsert();
  return 1;
}

int32_t insertWaypoint(int32_t index, double longitude, double latitude, int32_t timed) {
  const int32_t slot = routeSlot();
  if (slot < 0) return 0;
  const int32_t n = slotPointCount(slot);
  // An index past the end would leave a hole in the tables; the documented refusal is -1 only.
  if (n >= kMaxPoints || index < 0 || index > n) return 0;
  Waypoint* w = allocateWaypoint();
  if (!w) return 0;
  routeSamplesBuilt[slot] = 0;
  // With n = 5 and index = 2, entries 2..4 move to 3..5 and entry 2 becomes free. With index = n
  // nothing moves and the point goes to the end. The ranges overlap, which is why memmove is used.
  const int32_t moved = n - index;  // only live entries move: the tail beyond n is empty
  for (KeyTrack& t : keyTracks[slot].tracks)
    std::memmove(&t.keys[index + 1], &t.keys[index], sizeof(TrackKey) * moved);
  std::memmove(&waypoints[slot][index + 1], &waypoints[slot][index], sizeof(Waypoint*) * moved);
  std::memmove(&headObjects[slot][index + 1], &headObjects[slot][index],
               sizeof(TLV::Object*) * moved);
  std::memmove(&stopoverObjects[slot][index + 1], &stopoverObjects[slot][index],
               sizeof(TLV::Object*) * moved);
  std::memmove(&stopoverTexts[slot][index + 1], &stopoverTexts[slot][index],
               sizeof(TLV::Object*) * moved);
  projectSettings.currentPoint[slot] = index;
  // The counts grow only after the moves, which are measured with the old count.
  growTracks(slot, 1);
  // The corner is recorded in the record as well as in the keys, so that a save and reload
  // (which derives one from the other) keeps the point as it was inserted.
  const bool angular = projectSettings.newWaypointAngular == 1;
  writeNewKeys(slot, index, longitude, latitude, 0.0, angular ? keyLinear : keySmooth);
  waypoints[slot][index] = w;
  headObjects[slot][index] = nullptr;
  stopoverObjects[slot][index] = nullptr;
  stopoverTexts[slot][index] = nullptr;
  w->angular = angular ? 1 : 0;
  fillNewPoint(*w, timed);
  // Only boundaries behind the current stage move. An insertion at point 2 with boundaries 0, 4, 9
  // and stage 0 current gives 0, 5, 10; another current stage would leave boundary 4 on the wrong
  // point.
  shiftStagesAfterInsert();
  return 1;
}

void deleteWaypointData(int32_t index) {
  const int32_t slot = routeSlot();
  if (slot < 0) return;
  const int32_t n = slotPointCount(slot);
  // The last remaining point is not deleted here; a route goes away as a whole through
  // deleteRoute.
  if (n < 2 || index < 0 || index >= n) return;
  routeSamplesBuilt[slot] = 0;
  // The objects and the record are released before the tables close up, because the moves below
  // overwrite the pointers at this index.
  releaseObject(stopoverObjects[slot][index]);
  releaseObject(stopoverTexts[slot][index]);
  releaseObject(headObjects[slot][index]);
  releaseWaypoint(waypoints[slot][index]);
  waypoints[slot][index] = nullptr;
  const int32_t moved = n - 1 - index;
  for (KeyTrack& t : keyTracks[slot].tracks)
    std::memmove(&t.keys[index], &t.keys[index + 1], sizeof(TrackKey) * moved);
  std::memmove(&waypoints[slot][index], &waypoints[slot][index + 1], sizeof(Waypoint*) * moved);
  std::memmove(&headObjects[slot][index], &headObjects[slot][index + 1],
               sizeof(TLV::Object*) * moved);
  std::memmove(&stopoverObjects[slot][index], &stopoverObjects[slot][index + 1],
               sizeof(TLV::Object*) * moved);
  std::memmove(&stopoverTexts[slot][index], &stopoverTexts[slot][index + 1],
               sizeof(TLV::Object*) * moved);
  // After the move the former last entry still holds the same pointers as the entry before it.
  // Clearing it keeps one record or object from being released twice.
  waypoints[slot][n - 1] = nullptr;
  headObjects[slot][n - 1] = nullptr;
  stopoverObjects[slot][n - 1] = nullptr;
  stopoverTexts[slot][n - 1] = nullptr;
  growTracks(slot, -1);
  // The point before the deleted one becomes current, or point 0 when the first was deleted.
  // deleteWaypoint relies on this to choose the new picked point.
  projectSettings.currentPoint[slot] = std::max(0, index - 1);
  shiftStagesAfterDelete();
  recomputeTiming();
}

void deleteWaypoint() {
  const int32_t slot = routeSlot();
  if (slot < 0) return;
  const int32_t n = slotPointCount(slot);
  TLV::Itinerary* route = routeItineraries[slot];
  if (n <= 1 || !route) return;
  const int32_t current = projectSettings.currentPoint[slot];
  if (easyMode()) {
    // In this mode one stage start may go: the last point of the route while the last stage is
    // current, as happens when that stage has no further points yet.
    const EasyAssistStages& e = easyStages();
    for (int s = 0; s < e.easyStageCount && s < kEasyAssistMaxStages; ++s) {
      if (e.easyStageFirstPoint[s] != current) continue;
      const bool lastOfLastStage =
          current == n - 1 && e.easyStageCurrent == e.easyStageCount - 1;
      if (!lastOfLastStage) {
        modelHooks.showMessageBox(txt::NoStartOrEndPointsCan, 9);
        return;
      }
    }
  } else {
    // The loop stops before the entry behind the last stage, so the end of the route can be
    // deleted although it is a boundary. An exception is a last stage without further points,
    // whose start is that same point.
    for (int s = 0; s < stages().stageCount[slot] && s < kMaxRouteStages; ++s) {
      if (stages().stageFirstPoint[slot][s] == current) {
        modelHooks.showMessageBox(txt::NoStartOrEndPointsCan, 9);
        return;
      }
    }
  }
  // The undo step is recorded after the refusals and before the first change, so a refused command
  // leaves no step behind.
  pushUndo(undo::WaypointDeleted);
  route->removeControlPoint(static_cast<uint32_t>(current));
  deleteWaypointData(current);
  pickedWaypoint = projectSettings.currentPoint[slot];
  TLV::selectControlPoint(route, pickedWaypoint);
  // The route object lost its former end marker with the deleted control point, so the point that
  // is now last takes over that kind.
  if (pickedWaypoint == slotPointCount(slot) - 1)
    route->setControlPointKind(static_cast<uint32_t>(pickedWaypoint), markerStageEnd);
  if (slotPointCount(slot) <= 1) route->clearCurve();
  if (easyMode())
    applyEasyAssistStages();
  else
    rebuildWaypointMarkers();
  recomputeTiming();
  playPosition = currentWaypointFrame();
  routeEditingHooks.redrawTimeBar();
  routeEditingHooks.refreshSidePanel();
  redrawEditorView();
}

// Only the counts drop to 0 and the key values stay in place. Code that adds a point resets its
// keys first, so the old values are not taken over.
void clearRouteKeyTracks() {
  const int32_t slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= kSlotCount) return;
  for (KeyTrack& t : keyTracks[slot].tracks) t.count = 0;
}

void clearWaypointTable() {
  for (auto& row : waypoints)
    for (Waypoint*& w : row) w = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Route stages

namespace {

// Returns the first stage whose interval holds the point. With boundaries 0, 4, 9, point 4 is in
// stage 1 when starts are inclusive and in stage 0 otherwise. Point 9 has no stage in the first
// case and point 0 none in the second. A stage with equal boundaries matches no point.
template <typename Boundary>
int32_t stageOf(int32_t point, int32_t count, Boundary boundary, bool startInclusive) {
  for (int32_t s = 0; s < count; ++s) {
    const int32_t a = boundary(s), b = boundary(s + 1);
    if (startInclusive ? (a <= point && point < b) : (a < point && point <= b)) return s;
  }
  return -1;
}

// The clamp keeps stageOf within the table, as it reads the boundary at s + 1 and the last valid
// index is kMaxRouteStages.
int32_t routeStageCount(int32_t slot) {
  return std::clamp<int32_t>(stages().stageCount[slot], 1, kMaxRouteStages);
}

int32_t easyStageCount() {
  return std::clamp<int32_t>(easyStages().easyStageCount, 1, kEasyAssistMaxStages);
}

}  // namespace

int32_t routeStageOfPoint(int32_t point) {
  const int32_t slot = routeSlot();
  if (slot < 0) return -1;
  return stageOf(point, routeStageCount(slot),
                 [&](int32_t s) { return stages().stageFirstPoint[slot][s]; }, true);
}

int32_t routeStageEndingAt(int32_t point) {
  const int32_t slot = routeSlot();
  if (slot < 0) return -1;
  return stageOf(point, routeStageCount(slot),
                 [&](int32_t s) { return stages().stageFirstPoint[slot][s]; }, false);
}

int32_t easyAssistStageOfPoint(int32_t point) {
  return stageOf(point, easyStageCount(),
                 [](int32_t s) { return easyStages().easyStageFirstPoint[s]; }, true);
}

int32_t easyAssistStageEndingAt(int32_t point) {
  return stageOf(point, easyStageCount(),
                 [](int32_t s) { return easyStages().easyStageFirstPoint[s]; }, false);
}

// The unused entries behind the last stage move along with the used ones, so they keep pointing at
// the last point. addRouteStage depends on this: the start of a new stage is already in the table.
void shiftStagesAfterInsert() {
  if (easyMode()) {
    for (int i = std::max(0, easyStages().easyStageCurrent + 1); i <= kEasyAssistMaxStages; ++i)
      ++easyStages().easyStageFirstPoint[i];
    return;
  }
  const int32_t slot = routeSlot();
  if (slot < 0) return;
  for (int i = std::max(0, stages().stageCurrent[slot] + 1); i <= kMaxRouteStages; ++i)
    ++stages().stageFirstPoint[slot][i];
}

void shiftStagesAfterDelete() {
  if (easyMode()) {
    for (int i = std::max(0, easyStages().easyStageCurrent + 1); i <= kEasyAssistMaxStages; ++i)
      --easyStages().easyStageFirstPoint[i];
    return;
  }
  const int32_t slot = routeSlot();
  if (slot < 0) return;
  for (int i = std::max(0, stages().stageCurrent[slot] + 1); i <= kMaxRouteStages; ++i)
    --stages().stageFirstPoint[slot][i];
}

// The value -1 makes the shifts come out right. The first point raises the later entries to 0 and
// two more points raise them to 2, the index of the last of three points.
void resetRouteStageBoundaries() {
  const int32_t slot = routeSlot();
  if (slot < 0) return;
  stages().stageFirstPoint[slot][0] = 0;
  for (int i = 1; i <= kMaxRouteStages; ++i) stages().stageFirstPoint[slot][i] = -1;
}

void resetEasyAssistStageBoundaries() {
  easyStages().easyStageFirstPoint[0] = 0;
  for (int i = 1; i <= kEasyAssistMaxStages; ++i) easyStages().easyStageFirstPoint[i] = -1;
}

namespace {

// The whole field is zeroed first, so a shorter name leaves no tail of the previous one.
void setStageName(int32_t slot, int32_t stage, int number) {
  char16_t* name = stages().stageName[slot][stage];
  std::memset(name, 0, sizeof stages().stageName[slot][stage]);
  const std::u16string text = stageNameText(number);
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 31), name);
}

}  // namespace

void addRouteStage() {
  const int32_t slot = routeSlot();
  if (slot < 0) return;
  const int32_t n = stages().stageCount[slot];
  if (n < 1 || n >= kMaxRouteStages) return;  // a full table has no entry to add
  setStageName(slot, n, n + 1);
  stages().stageCount[slot] = static_cast<int16_t>(n + 1);
  stages().stageCurrent[slot] = static_cast<int16_t>(n);
  routeEditingHooks.refillStageList(n + 1, n);
  // The new stage begins at the present end of the route and holds no further points yet. With
  // boundaries 0, 4, 4 its start is point 4, which also ends stage 0.
  projectSettings.currentPoint[slot] = stages().stageFirstPoint[slot][n];
  pickedWaypoint = projectSettings.currentPoint[slot];
  if (routeItineraries[slot]) TLV::selectControlPoint(routeItineraries[slot], pickedWaypoint);
  stages().stageDuration[slot][n] = stages().stageDuration[slot][n - 1];
  rebuildWaypointMarkers();
  generateCameraTrack();
  startFlyTo(0, 0, 0);
  projectModified = 1;
}

void deleteLastRouteStage() {
  const int32_t slot = routeSlot();
  if (slot < 0) return;
  // Always the last stage, whichever one the list shows: the boundary shifts of the deletions
  // below start after the current stage, so it is made current first.
  const int32_t c = stages().stageCount[slot] - 1;
  if (c < 1 || c >= kMaxRouteStages) return;
  stages().stageCurrent[slot] = static_cast<int16_t>(c);
  stages().stageDuration[slot][c] = framesOf(projectSettings.frameRate * 10.0);
  setStageName(slot, c, c + 1);
  const int32_t start = stages().stageFirstPoint[slot][c];
  // The start point is shared with the stage before and therefore stays. With boundaries 0, 4, 9
  // the loop deletes points 9 down to 5, and the entry behind the stage falls from 9 to 4.
  const int32_t keep = start > 0 ? start + 1 : start;
  TLV::Itinerary* route = routeItineraries[slot];
  // Going from the end downwards keeps the remaining indices valid while points disappear. The
  // test i >= 1 protects point 0 even when the stage start is 0 or unset.
  for (int32_t i = slotPointCount(slot) - 1; i >= keep && i >= 1; --i) {
    projectSettings.currentPoint[slot] = i;
    if (route) route->removeControlPoint(static_cast<uint32_t>(i));
    deleteWaypointData(i);
  }
  stages().stageCount[slot] = static_cast<int16_t>(stages().stageCount[slot] - 1);
  stages().stageCurrent[slot] = static_cast<int16_t>(stages().stageCount[slot] - 1);
  routeEditingHooks.refillStageList(stages().stageCount[slot], stages().stageCurrent[slot]);
  projectSettings.currentPoint[slot] = std::max(0, slotPointCount(slot) - 1);
  pickedWaypoint = projectSettings.currentPoint[slot];
  if (route) TLV::selectControlPoint(route, pickedWaypoint);
  playPosition = currentWaypointFrame();
  routeEditingHooks.redrawTimeBar();
  rebuildWaypointMarkers();
  if (projectSettings.cameraMode == 0) generateCameraTrack();
  clampPlayPosition();
  recomputeTiming();
  generateCameraTrack();
  redrawEditorView();
  routeEditingHooks.refreshSidePanel();
}

int32_t isWaypointInCurrentRouteStage() {
  const int32_t slot = routeSlot();
  if (slot < 0) return 0;
  const int32_t c = std::clamp<int32_t>(stages().stageCurrent[slot], 0, kMaxRouteStages - 1);
  // Both ends count as inside, so a shared boundary point belongs to either of its stages, unlike
  // in stageOf.
  return stages().stageFirstPoint[slot][c] <= pickedWaypoint &&
                 pickedWaypoint <= stages().stageFirstPoint[slot][c + 1]
             ? 1
             : 0;
}

int32_t currentRouteStageStart() {
  const int32_t slot = routeSlot();
  if (slot < 0) return 0;
  const int32_t c = std::clamp<int32_t>(stages().stageCurrent[slot], 0, kMaxRouteStages - 1);
  return stages().stageFirstPoint[slot][c];
}

int32_t lastRouteStagePointCount() {
  const int32_t slot = routeSlot();
  if (slot < 0) return 0;
  const int32_t n = routeStageCount(slot);
  // Both ends are counted: boundaries 4 and 9 give 9 - 4 + 1 = 6 points.
  return stages().stageFirstPoint[slot][n] - stages().stageFirstPoint[slot][n - 1] + 1;
}

int32_t selectStageOfCurrentWaypoint(int32_t startInclusive) {
  const int32_t slot = routeSlot();
  if (slot < 0) return -1;
  // On a shared boundary startInclusive decides between the stage that begins there and the one
  // that ends there. When no stage matches, the current stage stays as it is.
  const int32_t p = projectSettings.currentPoint[slot];
  if (easyMode()) {
    const int32_t s = startInclusive ? easyAssistStageOfPoint(p) : easyAssistStageEndingAt(p);
    if (s < 0) return -1;
    easyStages().easyStageCurrent = static_cast<int16_t>(s);
    applyEasyAssistStages();
    return s;
  }
  const int32_t s = startInclusive ? routeStageOfPoint(p) : routeStageEndingAt(p);
  if (s < 0) return -1;
  stages().stageCurrent[slot] = static_cast<int16_t>(s);
  routeEditingHooks.selectStageListEntry(s);
  rebuildWaypointMarkers();
  return s;
}

// ---------------------------------------------------------------------------------------------
// Markers

void rebuildWaypointMarkers() {
  const int32_t slot = routeSlot();
  if (slot < 0) return;
  const int32_t n = slotPointCount(slot);
  TLV::Itinerary* route = routeItineraries[slot];
  const int16_t* boundary = stages().stageFirstPoint[slot];
  const int32_t e = stages().stageCurrent[slot];
  const int32_t lastStage = routeStageCount(slot);
  int32_t j = 0;
  bool first = false;
  for (int32_t i = 0; i < n; ++i) {
    Waypoint* w = waypoints[slot][i];
    if (!w) continue;
    w->stageEnd = 0;
    w->stageFrames = 0;
    // At most one boundary is passed per point, and j then names the stage that begins here. A
    // route with a single point has boundary 1 at 0 as well, so j moves on at once and `first`
    // keeps that point a stage start.
    if (j < kMaxRouteStages && i >= boundary[j + 1]) {
      ++j;
      if (i == 0) first = true;
    }
    int32_t kind;
    if (i == boundary[j]) {
      // The order of these tests decides for shared points. With boundaries 0, 2, 4 and stage 0
      // current, point 2 is the stage end and point 4 the route end of another stage; with stage 1
      // current, point 2 is the stage start.
      if (j == e || first)
        kind = markerStageStart;
      else if (j > 0 && j - 1 == e)
        kind = markerStageEnd;
      else if (i == n - 1)
        kind = markerRouteEndOther;
      else
        kind = markerBoundaryOther;
      // The duration belongs to the stage that ends at this point, hence j - 1. Point 0 of a
      // longer route ends no stage and keeps the zeros set above.
      if (j > 0 && j - 1 < lastStage) {
        w->stageEnd = 1;
        w->stageFrames = stages().stageDuration[slot][j - 1];
      }
    } else if (j == e) {
      kind = w->stopover ? markerStopover : markerWaypoint;
    } else {
      kind = w->stopover ? markerStopoverOther : markerWaypointOther;
    }
    if (route)
      route->setControlPoint(static_cast<uint32_t>(i), keyTracks[slot].tracks[1].keys[i].value,
                             keyTracks[slot].tracks[0].keys[i].value, kind, 1.0f);
  }
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(routeEditingHooks)
