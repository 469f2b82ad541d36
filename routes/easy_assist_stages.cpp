// The simple mode's stage list. Its choices never live in the waypoints: applyEasyAssistStages
// derives every point's stop, fades, ease, line and marker from the list whenever it changes.
#include "routes/easy_assist_stages.h"

#include <algorithm>
#include <cmath>

#include "animation/camera_evaluation.h"
#include "animation/camera_track.h"
#include "animation/route_line.h"
#include "animation/route_timing.h"
#include "globe/earth.h"
#include "model/change_count.h"
#include "model/frame_counts.h"
#include "model/free_objects.h"
#include "model/line_styles.h"
#include "model/model_hooks.h"
#include "model/project_reset.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"
#include "routes/line_style_presets.h"
#include "routes/route_editing.h"
#include "routes/route_objects.h"

namespace {

// Returns a reference into the project settings, so writes through it change the stored stage list
// directly.
EasyAssistStages& table() { return projectSettings.easyAssistStages; }

// The clamp keeps stage n - 1 and boundary n inside the table even when the stored count is 0 or
// too large.
int32_t stageCount() { return std::clamp<int32_t>(table().easyStageCount, 1, kEasyAssistMaxStages); }

// Fade kind and frames of a stage transition (0 none, 1..6 fade, zoom, dive of 1 or 2 seconds).
void transitionOf(int32_t transition, int16_t& kind, int32_t& frames) {
  // Any value outside 1..6 counts as no transition, so both outputs are set on every path.
  if (transition < 1 || transition > 6) {
    kind = 0;
    frames = 0;
    return;
  }
  // Two neighbouring values share a kind and differ in length: 3 gives (3 + 1) / 2 = 2 with one
  // second, 4 gives 5 / 2 = 2 with two seconds.
  kind = static_cast<int16_t>((transition + 1) / 2);
  frames = secondInFrames(projectSettings.frameRate) * (transition % 2 == 1 ? 1 : 2);
}

// The flag on the waypoint and the key kinds of tracks 0 and 1 are set together so that they agree
// about the corner.
void setCorner(int32_t slot, int32_t i, Waypoint& w, bool angular) {
  w.angular = angular ? 1 : 0;
  keyTracks[slot].tracks[0].keys[i].kind = angular ? keyLinear : keySmooth;
  keyTracks[slot].tracks[1].keys[i].kind = angular ? keyLinear : keySmooth;
}

}  // namespace

// Rounds to the nearest whole frame, with an exact half going down: 29.97 gives 30, 12.5 gives 12.
int32_t secondInFrames(double frameRate) {
  const double whole = std::floor(frameRate);
  return static_cast<int32_t>(frameRate - whole > 0.5 ? whole + 1 : whole);
}

// Walks the points of the current route once, with j as the stage being walked. A stage boundary
// is one point shared by two stages: with first points 0, 3 and 5, point 3 ends stage 0 and starts
// stage 1, so it takes its arrival from stage 0 and its departure from stage 1. Run it after any
// change to the list or its boundaries, because values set by hand in these waypoint fields are
// overwritten.
void applyEasyAssistStages() {
  const int32_t slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= 10) return;
  EasyAssistStages& e = table();
  noteProjectChange();  // every point of the route is rewritten
  const int32_t n = slotPointCount(slot);
  const int32_t current = e.easyStageCurrent;
  TLV::Itinerary* route = routeItineraries[slot];
  int32_t j = 0;
  bool first = false;
  for (int32_t i = 0; i < n; ++i) {
    Waypoint* w = waypoints[slot][i];
    if (!w) continue;
    // Every derived field is cleared first, so a point that has stopped being a boundary keeps no
    // stop, fade or ease from an earlier run.
    w->departureEffect = 0;
    w->arrivalEffect = 0;
    w->departurePause = 0;
    w->arrivalPause = 0;
    w->stopover = 0;
    w->accelerationPercent = 0;
    w->brakingPercent = 0;
    w->stageEnd = 0;
    w->stageFrames = 0;
    w->lineMode = 0;
    w->stopFrames = 0;
    w->lineStyleSmart = 1;
    w->stopoverAnimationOn = 1;
    w->headAnimationStops = 1;
    w->stopoverTextAltitude = projectSettings.easyAssistTextHeight;
    w->stopoverTextOrientation = projectSettings.easyAssistTextOrientation;
    // Boundary j + 1 is the end of stage j, so reaching it moves on to the next stage. If stage 1
    // also starts at point 0, j is already 1 at the first point, and `first` records this for the
    // marker choice below.
    if (j < kEasyAssistMaxStages && i >= e.easyStageFirstPoint[j + 1]) {
      ++j;
      if (i == 0) first = true;
    }
    int32_t marker;
    if (i == e.easyStageFirstPoint[j]) {
      w->stopFrames = static_cast<uint16_t>(
          framesOf(projectSettings.easyAssistStopSeconds * projectSettings.frameRate));
      // At the end of the last possible stage j equals kEasyAssistMaxStages, one past the
      // per-stage settings, so the index is held at the last stage.
      if (e.easyStageLineOn[std::min(j, kEasyAssistMaxStages - 1)] == 1) {
        // The route's last point keeps line mode 0, as no stretch follows it; a route of a single
        // point still gets 1.
        if (!(i == n - 1 && i != 0)) w->lineMode = 1;
      } else {
        w->lineMode = 2;
      }
      setCorner(slot, i, *w, true);
      // The start test comes first, so when stages 0 and 1 both begin at point 0, that point is
      // marked as a start and not as the end of stage 0.
      if (j == current || (i == 0 && first))
        marker = markerStageStart;
      else if (j > 0 && j - 1 == current)
        marker = markerStageEnd;
      else
        marker = markerNone;
      // Departure belongs to the stage that begins here; the end of the last possible stage has
      // none.
      if (j < kEasyAssistMaxStages) {
        int32_t frames = 0;
        transitionOf(e.easyStageTransition[j], w->departureEffect, frames);
        w->departurePause = frames;
        if (e.easyStageEase[j] == 1) w->accelerationPercent = 100;
      }
      w->stopover = 1;
      // Arrival, braking and duration come from stage j - 1, which ends here. Point 0 normally has
      // j = 0 and so no arrival.
      if (j > 0) {
        int32_t frames = 0;
        transitionOf(e.easyStageTransition[j - 1], w->arrivalEffect, frames);
        w->arrivalPause = frames;
        if (e.easyStageEase[j - 1] == 1) w->brakingPercent = 100;
        w->stageEnd = 1;
        w->stageFrames = e.easyStageDuration[j - 1];
      }
    } else {
      setCorner(slot, i, *w, e.easyStageAngular[std::min(j, kEasyAssistMaxStages - 1)] == 1);
      marker = j == current ? markerWaypoint : markerNone;
    }
    if (route) route->setControlPointKind(static_cast<uint32_t>(i), marker);
  }
}

// Both ends count, so a boundary point belongs to the stage before it as well as the one after:
// with first points 3 and 7, picks 3 to 7 answer 1.
int32_t isWaypointInCurrentEasyAssistStage() {
  const int32_t c = std::clamp<int32_t>(table().easyStageCurrent, 0, kEasyAssistMaxStages - 1);
  return table().easyStageFirstPoint[c] <= pickedWaypoint &&
                 pickedWaypoint <= table().easyStageFirstPoint[c + 1]
             ? 1
             : 0;
}

// Outside the simple mode the answer is 0, whatever the list holds.
int32_t currentEasyAssistStageStart() {
  if (projectSettings.easyAssistMode != 1) return 0;
  const int32_t c = std::clamp<int32_t>(table().easyStageCurrent, 0, kEasyAssistMaxStages - 1);
  return table().easyStageFirstPoint[c];
}

// Counts both boundary points: a last stage running from point 4 to point 7 has 7 - 4 + 1 = 4
// points.
int32_t lastEasyAssistStagePointCount() {
  const int32_t n = stageCount();
  return table().easyStageFirstPoint[n] - table().easyStageFirstPoint[n - 1] + 1;
}

// Appends a stage that inherits the settings of the last one, p. It does nothing when the list is
// empty or full. With two stages p is 1, the new stage c is 2 and the count becomes 3.
void addEasyAssistStage() {
  const int32_t slot = projectSettings.currentSlot;
  EasyAssistStages& e = table();
  const int32_t p = e.easyStageCount - 1;
  const int32_t c = p + 1;
  if (slot < 0 || slot >= 10 || p < 0 || c >= kEasyAssistMaxStages) return;
  e.easyStageCount = static_cast<int16_t>(c + 1);
  routeEditingHooks.refillStageList(c + 1, c);
  e.easyStageCurrent = static_cast<int16_t>(c);
  const int32_t prev = e.easyStageFirstPoint[p];
  // No waypoint is created: the new stage begins at the point where the previous one ends.
  const int32_t start = e.easyStageFirstPoint[c];
  projectSettings.currentPoint[slot] = start;
  pickedWaypoint = start;
  if (routeItineraries[slot]) TLV::selectControlPoint(routeItineraries[slot], start);
  e.easyStageDuration[c] = e.easyStageDuration[p];
  e.easyStageTransportOn[c] = e.easyStageTransportOn[p];
  e.easyStageTransition[c] = e.easyStageTransition[p];
  e.easyStageLineOn[c] = e.easyStageLineOn[p];
  e.easyStageAngular[c] = e.easyStageAngular[p];
  e.easyStageEase[c] = e.easyStageEase[p];
  e.easyStageLinePreset[c] = e.easyStageLinePreset[p];
  Waypoint* w = (start >= 0 && start < kMaxPoints) ? waypoints[slot][start] : nullptr;
  const Waypoint* from = (prev >= 0 && prev < kMaxPoints) ? waypoints[slot][prev] : nullptr;
  if (w && from) {
    // This value stays only when the stage gets no line style slot of its own; otherwise the
    // previous start point's preset replaces it below.
    w->lineStylePreset = e.easyStageLinePreset[p];
    // Without a free line-style slot the stage draws with the previous one's line.
    const int32_t style = e.easyStageLineOn[c] == 1 ? allocLineStyleSlot() : -1;
    if (style >= 0) {
      w->lineStyleSlot = static_cast<uint16_t>(style);
      w->lineStyleSmart = 1;
      w->lineStylePreset = from->lineStylePreset;
      w->lineSize = from->lineSize;
      w->headCalmMovement = from->headCalmMovement;
      LineStyle copied = readLineStyle(from->lineStyleSlot);
      // The write replaces the slot's whole record, so the copy has to carry the mark that the
      // slot is taken.
      copied.used = 1;
      writeLineStyle(style, copied);
      undoHooks.rebuildLineStyleSlot(style);
    } else {
      w->lineStyleSlot = 0;
    }
    if (headObjects[slot][start]) {
      // The object leaves the scene before it is deleted, so the scene is not left holding a
      // pointer to freed memory.
      if (globeScene) globeScene->removeObject(headObjects[slot][start]);
      delete headObjects[slot][start];
      headObjects[slot][start] = nullptr;
    }
    // Kind 4 remains when transport is off or the model fails to load; a successful load changes
    // it to 1.
    w->headObjectKind = 4;
    if (e.easyStageTransportOn[c] == 1) {
      w->headCalmMovement = from->headCalmMovement;
      w->headObject = from->headObject;
      double radius = 0.0;
      if (TLV::Object* head = undoHooks.loadModelObject(w->headObject, 0, radius)) {
        headObjects[slot][start] = head;
        w->headObjectKind = 1;
        w->headBaseSize = radius;
        for (int t = 9; t < kTrackCount; ++t) keyTracks[slot].tracks[t].keys[start].value = 0.0;
        keyTracks[slot].tracks[8].keys[start].value = 100.0;
      }
    }
  }
  // Runs after the settings are copied, since the shared point's departure fade, ease and line
  // mode are read from the new stage's entry.
  applyEasyAssistStages();
  generateCameraTrack();
  startFlyTo(0, 0, 0);
  projectModified = 1;
}

void deleteLastEasyAssistStage() {
  const int32_t slot = projectSettings.currentSlot;
  EasyAssistStages& e = table();
  if (slot < 0 || slot >= 10) return;
  // Always the last stage, whichever one the list shows (with one stage the whole project is
  // started over): the boundary shifts of the deletions below start after the current stage,
  // so it is made current first, and the first stage is never emptied while others follow it.
  const int32_t c = std::clamp<int32_t>(e.easyStageCount - 1, 0, kEasyAssistMaxStages - 1);
  e.easyStageCurrent = static_cast<int16_t>(c);
  const int32_t start = e.easyStageFirstPoint[c];
  // Must run before the entry is reset below, because that sets the line switch back to 1 whatever
  // it was.
  if (e.easyStageLineOn[c] == 1 && start >= 0 && start < kMaxPoints && waypoints[slot][start]) {
    freeLineStyleSlot(waypoints[slot][start]->lineStyleSlot);
    waypoints[slot][start]->lineStyleSlot = 0;
  }
  e.easyStageDuration[c] = framesOf(projectSettings.frameRate * 10.0);
  e.easyStageTransportOn[c] = 0;
  e.easyStageTransition[c] = 0;
  e.reserved[c] = 0;
  e.easyStageAngular[c] = 0;
  e.easyStageEase[c] = 0;
  e.easyStageLinePreset[c] = 0;
  e.easyStageLineOn[c] = 1;
  if (e.easyStageCount <= 1) {
    resetRouteSamplesBuilt();
    clearProjectScene();
    freeAllWaypoints();
    deleteAllRoutes();
    freeAllCameraPointPreviews();
    clearWaypointTable();
    clearFreeObjectsAndTexts();
    modelHooks.resetWaypointDefaults();
    resetEasyAssistStageBoundaries();
    playPosition = 0;
    routeEditingHooks.redrawTimeBar();
  } else {
    // The stage's start point survives because it is also the end of the previous stage: with
    // start 4 and points 0 to 7, points 7, 6 and 5 go.
    const int32_t keep = start > 0 ? start + 1 : start;
    TLV::Itinerary* route = routeItineraries[slot];
    // Going from the end down keeps the remaining indexes valid, and the control point and the
    // waypoint data of one index are removed together so that both lists stay in step. Point 0 is
    // never removed here.
    for (int32_t i = slotPointCount(slot) - 1; i >= keep && i >= 1; --i) {
      projectSettings.currentPoint[slot] = i;
      if (route) route->removeControlPoint(static_cast<uint32_t>(i));
      deleteWaypointData(i);
    }
    // The count and the current stage drop only after the loop, as the boundary shifts during the
    // deletions depend on the deleted stage being current.
    e.easyStageCount = static_cast<int16_t>(e.easyStageCount - 1);
    e.easyStageCurrent = static_cast<int16_t>(e.easyStageCount - 1);
    routeEditingHooks.refillStageList(e.easyStageCount, e.easyStageCurrent);
    // Selects the last point left, which the play position then follows; the lower bound of 0
    // covers a route without points.
    projectSettings.currentPoint[slot] = std::max(0, slotPointCount(slot) - 1);
    pickedWaypoint = projectSettings.currentPoint[slot];
    if (route) TLV::selectControlPoint(route, pickedWaypoint);
    playPosition = currentWaypointFrame();
    routeEditingHooks.redrawTimeBar();
  }
  applyEasyAssistStages();
  if (projectSettings.cameraMode == 0) generateCameraTrack();
  clampPlayPosition();
  recomputeTiming();
  generateCameraTrack();
  redrawEditorView();
  routeEditingHooks.refreshSidePanel();
}

namespace {

// The first waypoint of a stage of the current route, or null.
Waypoint* stageStartPoint(int32_t stage) {
  const int32_t slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= 10 || stage < 0 || stage >= kEasyAssistMaxStages) return nullptr;
  const int32_t i = table().easyStageFirstPoint[stage];
  // A boundary can lie past the points the route has, so the index is checked against the point
  // count as well as the array size.
  if (i < 0 || i >= kMaxPoints || i >= slotPointCount(slot)) return nullptr;
  return waypoints[slot][i];
}

}  // namespace

// Copies the stage's preset and the common line size to its first waypoint, then applies them to
// that point's style slot. A stage without a start point is left alone.
void applyEasyAssistLineStyle(int32_t stage) {
  Waypoint* w = stageStartPoint(stage);
  if (!w) return;
  w->lineStyleSmart = 1;
  w->lineStylePreset = table().easyStageLinePreset[stage];
  w->lineSize = projectSettings.easyAssistLineSize;
  applyLineStylePreset(w->lineStyleSlot, w->lineStylePreset, w->lineSize);
  if (w->lineStyleSlot < kLineStyleSlots) undoHooks.rebuildLineStyleSlot(w->lineStyleSlot);
}

// Brings the stages in use to the common line size. Unlike the single-stage function it does not
// reapply the preset: it changes just the spacing in the style record and keeps the rest.
void applyAllEasyAssistLineStyles() {
  const int32_t size = projectSettings.easyAssistLineSize;
  for (int32_t stage = 0; stage < stageCount(); ++stage) {
    Waypoint* w = stageStartPoint(stage);
    if (!w || w->lineStyleSlot >= kLineStyleSlots) continue;
    // Read as a signed byte, so a stored 255 counts as -1 and takes the spacing for shapes below
    // 6.
    const int32_t shape = static_cast<int8_t>(table().easyStageLinePreset[stage]);
    LineStyle style = readLineStyle(w->lineStyleSlot);
    // Shapes from 6 up use 8 percent of the size in whole numbers: size 500 gives 40, while a size
    // below 13 gives 0.
    style.spacing = static_cast<int16_t>(shape >= 6 ? size * 80 / 1000 : dashDistance(size));
    writeLineStyle(w->lineStyleSlot, style);
    w->lineStyleSmart = 1;
    w->lineStylePreset = table().easyStageLinePreset[stage];
    w->lineSize = static_cast<int16_t>(size);
    undoHooks.rebuildLineStyleSlot(w->lineStyleSlot);
  }
}

void deleteEasyAssistWaypoint() {
  // The route editor's delete command already guards the simple mode's section starts and
  // re-applies the stage list in that mode.
  deleteWaypoint();
}

// In the simple mode the markers come out of the stage list, so this also rewrites the stops,
// fades and corners of the current route's points.
void rebuildMarkersForMode() {
  if (projectSettings.easyAssistMode == 1)
    applyEasyAssistStages();
  else
    rebuildWaypointMarkers();
}
