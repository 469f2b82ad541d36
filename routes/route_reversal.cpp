// Turning a route round and copying routes between slots. Reversal works on copies of the
// records, keys and scene-object pointers, so that a failed allocation leaves the route as it was.
#include "routes/route_reversal.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "animation/camera_evaluation.h"
#include "animation/route_line.h"
#include "animation/route_timing.h"
#include "animation/scene_objects.h"
#include "globe/earth.h"
#include "gui/text_names.h"
#include "model/free_objects.h"
#include "model/model_hooks.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"
#include "routes/route_editing.h"
#include "routes/route_objects.h"

namespace {

// The fields that belong to a stop at the point (its timing and identity).
void copyStopGroup(Waypoint& to, const Waypoint& from) {
  // `from` must be a copy and not the record being written: the middle point of a route with an
  // odd number of points is its own partner, and the crossed percentages below would then read a
  // value already overwritten.
  to.stopover = from.stopover;
  to.stopFrames = from.stopFrames;
  to.pointId = from.pointId;
  to.departurePause = from.departurePause;
  to.arrivalPause = from.arrivalPause;
  to.departureEffect = from.departureEffect;
  to.arrivalEffect = from.arrivalEffect;
  // What braked before the point now accelerates after it.
  to.accelerationPercent = from.brakingPercent;
  // Second half of the exchange: a point that accelerated at 20 and braked at 60 ends with 60 and
  // 20.
  to.brakingPercent = from.accelerationPercent;
  to.stageFrames = from.stageFrames;
  to.stageEnd = from.stageEnd;
}

// Carries the settings only. The scene object is a pointer in stopoverObjects, which reverseRoute
// moves by the same index so that settings and object stay paired.
void copyStopoverObjectGroup(Waypoint& to, const Waypoint& from) {
  to.stopoverSizeStatic = from.stopoverSizeStatic;
  to.stopoverObjectKind = from.stopoverObjectKind;
  to.stopoverAnimationOn = from.stopoverAnimationOn;
  to.stopoverObjectSize = from.stopoverObjectSize;
  to.stopoverAutoRotate = from.stopoverAutoRotate;
  to.stopoverEffectPreset = from.stopoverEffectPreset;
  to.stopoverTransitionPreset = from.stopoverTransitionPreset;
  to.stopoverObject = from.stopoverObject;
  to.stopoverObjectOrbit = from.stopoverObjectOrbit;
  to.stopoverObjectDistance = from.stopoverObjectDistance;
  to.stopoverObjectAltitude = from.stopoverObjectAltitude;
  to.stopoverObjectRotX = from.stopoverObjectRotX;
  to.stopoverObjectRotY = from.stopoverObjectRotY;
  to.stopoverObjectRotZ = from.stopoverObjectRotZ;
  to.stopoverModelRadius = from.stopoverModelRadius;
  to.stopoverFadeInTime = from.stopoverFadeInTime;
  to.stopoverFadeInKind = from.stopoverFadeInKind;
  to.stopoverStopTime = from.stopoverStopTime;
  to.stopoverFadeOutTime = from.stopoverFadeOutTime;
  to.stopoverFadeOutKind = from.stopoverFadeOutKind;
  std::copy(std::begin(from.stopoverImage), std::end(from.stopoverImage), to.stopoverImage);
}

void copyStopoverTextGroup(Waypoint& to, const Waypoint& from) {
  to.stopoverTextOn = from.stopoverTextOn;
  // The 5 rows of 41 characters lie one after another, so one run of 205 copies them all.
  std::copy(&from.stopoverText[0][0], &from.stopoverText[0][0] + 5 * 41, &to.stopoverText[0][0]);
  to.stopoverTextOrbit = from.stopoverTextOrbit;
  to.stopoverTextDistance = from.stopoverTextDistance;
  to.stopoverTextAltitude = from.stopoverTextAltitude;
  to.stopoverTextRotX = from.stopoverTextRotX;
  to.stopoverTextRotY = from.stopoverTextRotY;
  to.stopoverTextRotZ = from.stopoverTextRotZ;
  to.stopoverTextStyle = from.stopoverTextStyle;
  to.stopoverTextEffectPreset = from.stopoverTextEffectPreset;
  to.stopoverTextAlign = from.stopoverTextAlign;
  to.stopoverTextTransitionPreset = from.stopoverTextTransitionPreset;
  to.stopoverTextOrientation = from.stopoverTextOrientation;
  to.textFadeInKind = from.textFadeInKind;
  to.textFadeOutKind = from.textFadeOutKind;
  to.textFadeInTime = from.textFadeInTime;
  to.textStopTime = from.textStopTime;
  to.textFadeOutTime = from.textFadeOutTime;
}

// A head covers a stretch of the route while a stop belongs to one point, so reverseRoute writes
// this group at a different index from the stop groups.
void copyHeadGroup(Waypoint& to, const Waypoint& from) {
  to.headSizeStatic = from.headSizeStatic;
  to.flightAltitude = from.flightAltitude;
  to.motionMode = from.motionMode;
  to.headAnimationStops = from.headAnimationStops;
  to.headCalmMovement = from.headCalmMovement;
  to.headObjectKind = from.headObjectKind;
  to.headAutoRotate = from.headAutoRotate;
  to.headBaseSize = from.headBaseSize;
  to.headAutoDirection = from.headAutoDirection;
  to.headObject = from.headObject;
  std::copy(std::begin(from.headImage), std::end(from.headImage), to.headImage);
}

// Placed by the same stretch rule as the head group, but with no scene pointer to move along.
void copyLineGroup(Waypoint& to, const Waypoint& from) {
  to.lineMode = from.lineMode;
  to.lineStylePreset = from.lineStylePreset;
  to.lineStyleSmart = from.lineStyleSmart;
  to.lineSize = from.lineSize;
  to.lineStyleSlot = from.lineStyleSlot;
}

void clearViewSelection() { modelHooks.clearViewInteraction(); }

// The boundaries are mirrored in both modes because the path turns in both. Without swapDurations
// each stage number keeps its duration.
void mirrorStageTable(int32_t r, bool swapDurations) {
  RouteStages& st = projectSettings.routeStages;
  // The clamp keeps old[count] inside the table, which has one entry more than the largest number
  // of stages.
  const int32_t count = std::clamp<int32_t>(st.stageCount[r], 1, kMaxRouteStages);
  if (swapDurations)
    for (int32_t k = 0; k < count / 2; ++k)
      std::swap(st.stageDuration[r][k], st.stageDuration[r][count - 1 - k]);
  int16_t old[kMaxRouteStages + 1];
  std::copy(std::begin(st.stageFirstPoint[r]), std::end(st.stageFirstPoint[r]), old);
  // Entry `count` closes the last stage. Boundaries 0, 4, 6, 9 of three stages become 9-9=0, 9-6=3
  // and 9-4=5, with the closing 9 left in place, so the stage lengths 4, 2, 3 turn into 3, 2, 4.
  const int16_t last = old[count];
  for (int32_t k = 0; k < count; ++k)
    st.stageFirstPoint[r][k] = static_cast<int16_t>(last - old[count - k]);
  // Keeps the same stretch current under its new number: of three stages, 0 becomes 2 and 1 stays
  // 1.
  st.stageCurrent[r] = static_cast<int16_t>(count - st.stageCurrent[r] - 1);
}

}  // namespace

// Saves the old state, writes the path keys backwards, then in true-to-route mode redistributes
// the records and scene objects. In mirrored mode the records and the tracks from 8 up stay at
// their indices.
int32_t reverseRoute(int32_t mode) {
  const int32_t r = projectSettings.currentSlot;
  if (r < 0 || r >= 10 || !routeItineraries[r]) return 0;
  const int32_t n = slotPointCount(r);
  clearViewSelection();
  std::vector<Waypoint> records;
  std::vector<TrackKey> keys;
  std::vector<TLV::Object*> heads, stopovers, texts;
  // These copies are made before the first key is written, so running out of memory here can
  // simply return 0.
  try {
    records.resize(n);
    keys.resize(static_cast<std::size_t>(n) * kTrackCount);
    heads.assign(headObjects[r], headObjects[r] + n);
    stopovers.assign(stopoverObjects[r], stopoverObjects[r] + n);
    texts.assign(stopoverTexts[r], stopoverTexts[r] + n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int32_t i = 0; i < n; ++i) {
    if (waypoints[r][i]) records[i] = *waypoints[r][i];
    for (int t = 0; t < kTrackCount; ++t)
      keys[static_cast<std::size_t>(i) * kTrackCount + t] = keyTracks[r].tracks[t].keys[i];
  }
  // The copy is flat, with the tracks of one point side by side. Reading from it matters because
  // the keys are rewritten in place: by the time the last point needs old key 0, that key has been
  // replaced.
  auto key = [&](int32_t i, int t) -> const TrackKey& {
    return keys[static_cast<std::size_t>(i) * kTrackCount + t];
  };
  // The path (tracks 0..7) runs the other way in both modes.
  for (int32_t i = 0; i < n; ++i)
    for (int t = 0; t < 8; ++t) keyTracks[r].tracks[t].keys[i] = key(n - 1 - i, t);

  if (mode == reverseTrueToRoute) {
    for (int32_t i = 0; i < n; ++i) {
      Waypoint& w = *waypoints[r][i];
      const Waypoint& f = records[n - 1 - i];
      copyStopGroup(w, f);
      copyStopoverObjectGroup(w, f);
      copyStopoverTextGroup(w, f);
      // The pointer moves with the settings copied above; moving one without the other would show
      // an object at a point that describes a different one.
      stopoverObjects[r][i] = stopovers[n - 1 - i];
      stopoverTexts[r][i] = texts[n - 1 - i];
    }
    // A head object travels from its point to the next point that sets one, so after the turn
    // it starts at the new index of that next point.
    std::vector<bool> gotHead(n, false);
    std::vector<TLV::Object*> newHeads(n, nullptr);
    int32_t d = 0;
    // Walks the old route from its end; `d` is the new index where the next head found will start.
    // With 4 points and heads set at old points 0 and 2, the head of 2 goes to new index 0 and `d`
    // becomes 1; the head of 0 then goes to index 1 and `d` becomes 3, where no head starts.
    for (int32_t s = n - 1; s >= 0; --s) {
      const int32_t i = n - 1 - s;
      if (records[s].headObjectKind != 0) {
        if (gotHead[d] && newHeads[d] && newHeads[d] != heads[s]) {
          // The route's last point set a head object that travelled nowhere: it is replaced.
          if (globeScene) globeScene->removeObject(newHeads[d]);
          delete newHeads[d];
        }
        copyHeadGroup(*waypoints[r][d], records[s]);
        // The tracks from 8 up belong to the head here, so they follow it to `d` instead of being
        // mirrored point by point.
        for (int t = 8; t < kTrackCount; ++t) keyTracks[r].tracks[t].keys[d] = key(s, t);
        newHeads[d] = heads[s];
        gotHead[d] = true;
        d = i;
      } else if (!gotHead[i]) {
        waypoints[r][i]->headObjectKind = 0;
        newHeads[i] = nullptr;
      }
    }
    // The point that set `d` took the first branch above, so its new index has not been cleared.
    // Without this step it would keep the head settings of the old order.
    if (!gotHead[d]) {
      waypoints[r][d]->headObjectKind = 0;
      newHeads[d] = nullptr;
    }
    // Written back in one go, after the walk has placed each moved pointer at a single index.
    std::copy(newHeads.begin(), newHeads.end(), headObjects[r]);

    std::vector<bool> gotLine(n, false);
    // Same walk for the line styles: a style set at old point 2 and valid up to the next setting
    // now starts at that setting's new index. An overwritten style needs no deletion.
    d = 0;
    for (int32_t s = n - 1; s >= 0; --s) {
      const int32_t i = n - 1 - s;
      if (records[s].lineMode != 0) {
        copyLineGroup(*waypoints[r][d], records[s]);
        gotLine[d] = true;
        d = i;
      } else if (!gotLine[i]) {
        waypoints[r][i]->lineMode = 0;
      }
    }
    if (!gotLine[d]) waypoints[r][d]->lineMode = 0;
  }
  mirrorStageTable(r, mode == reverseTrueToRoute);
  // The samples were computed from the old key order, so they must be built again before the line
  // is used.
  routeSamplesBuilt[r] = 0;
  return 1;
}

int32_t copyRoute(int32_t from, int32_t to, int32_t mode, int32_t keepHeadObjects,
                  int32_t keepStopoverObjects, int32_t keepStopoverTexts) {
  if (from < 0 || from >= 10 || to < 0 || to >= 10 || from == to) return 0;
  // The destination must have neither a route object nor points, since the loop below overwrites
  // its pointers without releasing anything.
  if (!routeItineraries[from] || routeItineraries[to] || slotPointCount(to) != 0) return 0;
  clearViewSelection();
  const int32_t n = slotPointCount(from);
  for (int32_t i = 0; i < n; ++i) {
    Waypoint* w = allocateWaypoint();
    if (!w) {
      // No half-copied route: the records made so far go again.
      for (int32_t k = 0; k < i; ++k) {
        releaseWaypoint(waypoints[to][k]);
        waypoints[to][k] = nullptr;
      }
      // Key counts, stages and routeExists are still unwritten at this point, so releasing the
      // records is enough to undo the copy.
      return 0;
    }
    *w = *waypoints[from][i];
    // The keep flags switch things off in the copied record only; the source record is not
    // touched.
    if (!keepHeadObjects) w->headObjectKind = 0;
    if (!keepStopoverObjects) w->stopoverObjectKind = 0;
    if (!keepStopoverTexts) w->stopoverTextOn = 0;
    waypoints[to][i] = w;
    // The copy must not share scene objects with the source, because Shift mode deletes those with
    // the source route. createRouteSceneObjects is called for the new slot further down.
    headObjects[to][i] = nullptr;
    stopoverObjects[to][i] = nullptr;
    stopoverTexts[to][i] = nullptr;
  }
  for (int t = 0; t < kTrackCount; ++t) {
    keyTracks[to].tracks[t].count = n;
    std::copy_n(keyTracks[from].tracks[t].keys, n, keyTracks[to].tracks[t].keys);
  }
  projectSettings.routeExists[to] = 1;
  RouteStages& st = projectSettings.routeStages;
  std::copy(std::begin(st.stageDuration[from]), std::end(st.stageDuration[from]),
            st.stageDuration[to]);
  std::copy(std::begin(st.stageFirstPoint[from]), std::end(st.stageFirstPoint[from]),
            st.stageFirstPoint[to]);
  std::copy(&st.stageName[from][0][0], &st.stageName[from][0][0] + kMaxRouteStages * 32,
            &st.stageName[to][0][0]);
  st.stageCount[to] = st.stageCount[from];
  st.stageCurrent[to] = st.stageCurrent[from];
  // Needs the points and keys written above, and comes before the scene objects of the slot are
  // created.
  rebuildRouteObject(to);
  createRouteSceneObjects(to);
  projectSettings.currentPoint[to] = 0;
  if (mode == copyRouteShift) {
    // deleteRoute works on the current slot and leaves slot 0 current, so the selection is set
    // aside. Shifting 5 to 7 while 2 is current goes to 5, then 0, then back to 2.
    const int32_t kept = projectSettings.currentSlot;
    projectSettings.currentPoint[from] = 0;
    projectSettings.currentSlot = from;
    deleteRoute();
    projectSettings.currentSlot = kept;
  }
  return 1;
}

void invertRouteCommand(int32_t mode) {
  const int32_t r = projectSettings.currentSlot;
  if (r < 0 || r >= 10 || !routeItineraries[r]) {
    modelHooks.showMessageBox(txt::NoRouteIsPresent, 10);
    return;
  }
  // The history is emptied only when the route is really turned round: an undo step recorded
  // before the turn would put values back at the wrong points.
  pushUndo(kUndoClearHistory);
  // A missing route was reported above, so a 0 here means the working copies could not be
  // allocated; it ends without a message.
  if (!reverseRoute(mode)) return;
  rebuildWaypointMarkers();
  recomputeTiming();
  modelHooks.showMessageBox(txt::RouteWasSuccessfullyInverted, 9);
  redrawEditorView();
}

void copyRouteCommand(int32_t from, int32_t to, int32_t mode, int32_t keepHeadObjects,
                      int32_t keepStopoverObjects, int32_t keepStopoverTexts) {
  if (from < 0 || from >= 10 || !routeItineraries[from]) {
    modelHooks.showMessageBox(txt::NoRouteIsPresentWithSelected, 10);
    return;
  }
  // Must come before the occupied test: a slot copied to itself holds a route and would otherwise
  // get the wrong message.
  if (from == to) {
    modelHooks.showMessageBox(txt::SourceAndGoalMayNotBe, 10);
    return;
  }
  if (to < 0 || to >= 10 || routeItineraries[to]) {
    modelHooks.showMessageBox(txt::RouteIsAlreadyPresentOnIndicated, 10);
    return;
  }
  pushUndo(kUndoClearHistory);
  if (!copyRoute(from, to, mode, keepHeadObjects, keepStopoverObjects, keepStopoverTexts)) return;
  recomputeTiming();
  // The rebuilt route may not be the current one, so the markers are set again to show those of
  // the current slot only.
  highlightRoute(projectSettings.currentSlot);
  modelHooks.showMessageBox(txt::CopyShiftingSuccessfullyAccomplished, 9);
  redrawEditorView();
}
