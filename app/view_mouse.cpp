// The mouse in the editor's 3D view. A left press fixes what the gesture does: select a
// waypoint (and drag it), grab a free object or free text (and drag it), insert a waypoint on
// the route line, or hand the gesture to the camera manipulator (a release at the press pixel
// then adds a waypoint). A right press deletes the current waypoint, turns a grabbed item or
// turns the view; hovering highlights the objects the page edits; the wheel zooms in steps of
// the zoom knob's square-root scale.
//
// Sections: view geometry and the drone camera; waypoints under the pointer; free objects and
// texts under the pointer; the gestures; the panel's read-outs of a dragged item; registration
// and the event entry.
#include "app/view_mouse.h"

#include <algorithm>
#include <cmath>

#include "animation/camera_points.h"
#include "animation/camera_track.h"
#include "animation/object_updates.h"
#include "animation/route_timing.h"
#include "app/app.h"
#include "app/ui_services.h"
#include "app/view_area.h"
#include "gui/value_format.h"
#include "maps/elevation.h"
#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/scene_settings.h"
#include "globe/view_navigation.h"
#include "globe/view_picks.h"
#include "globe/viewpoint.h"
#include "gui/control_access.h"
#include "gui/text_tables.h"
#include "gui/toolkit.h"
#include "mainwindow/mainwindow.h"
#include "model/model.h"
#include "routes/gps_route_import.h"
#include "routes/line_bodies.h"
#include "routes/line_style_presets.h"
#include "routes/route_objects.h"
#include "routes/view_picking.h"
#include "scene/itinerary.h"

ViewMouseState viewMouse;

namespace {

// ---- view geometry and the drone camera ---------------------------------------------------------

constexpr int16_t objectsTab = 1, textsTab = 2;
constexpr int16_t freeObjectsPage = 2, dragAndDropPage = 3, freeTextsPage = 1;
constexpr int32_t freeObjectKind = 4, freeTextKind = 8;
// Pixels from the route line within which a press inserts a waypoint.
constexpr int lineInsertRadius = 5;
// Undo codes: route created, waypoint added or inserted, free object and free text grabbed.
constexpr UndoAction routeCreatedUndo = 16, waypointAddedUndo = 19, freeObjectGrabbedUndo = 147,
                     freeTextGrabbedUndo = 226;

bool insideView(int32_t x, int32_t y) {
  return x >= viewX && y >= viewY && x < viewX + viewWidth && y < viewY + viewHeight;
}

// Bottom-up view coordinates: the route picks use the row itself, object picks and drags the
// row below it.
int32_t pickY(int32_t y) { return viewY + viewHeight - y; }
int32_t objectY(int32_t y) { return viewY + viewHeight - y - 1; }

// The manipulator's free-eye mode follows Shift, Ctrl or Alt held during a drag.
void applyModifier() {
  setManipulatorModifier((modifierBits() & (InputShift | InputCtrl | InputAlt)) != 0);
}

void clampToFlatMap() {
  constexpr double flatMapMaximumDistance = 355716;
  const ProjectSettings& p = projectSettings;
  double v[6];
  getViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5]);
  v[1] = std::clamp(v[1], std::min(p.flatMapMinX, p.flatMapMaxX), std::max(p.flatMapMinX, p.flatMapMaxX));
  v[0] = std::clamp(v[0], std::min(p.flatMapMinY, p.flatMapMaxY), std::max(p.flatMapMinY, p.flatMapMaxY));
  v[2] = std::min(v[2], flatMapMaximumDistance);
  setViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5], true);
}

// The Drones camera is on screen: in the camera view, on the Camera tab or in a camera render.
bool droneCameraShown() {
  const ProjectSettings& p = projectSettings;
  return p.cameraMode == cameraDrones &&
         (p.cameraViewOn != 0 || p.mainTab == cameraTab || cameraViewRender != 0);
}

// The drone camera leans with route 1's head object: the picture is the viewpoint turned by the
// head's yaw and banked by its roll (a fifth of the bank also turns the heading).
void tiltDroneView() {
  double v[6];
  getViewpoint(v[0], v[1], v[2], v[3], v[4], v[5]);
  setViewpoint(v[0], v[1], v[2], v[3] - headObjectYaw + headObjectRoll / 5, v[4],
               v[5] - headObjectRoll, true);
}

// Shows the tilted drone picture once, then takes the tilt off again and keeps the result as
// the Camera tab's values. Taking it off adds the fifth of the bank a second time, so every
// step turns the drone by 2/5 of its bank: a banked drone keeps circling.
// The step renders past the view's paused renders (droneViewDragging).
void renderDroneStep() {
  const ProjectSettings& p = projectSettings;
  highlightAllRoutes(0);
  renderPastPause();
  highlightRoute(p.currentSlot);
  getViewpoint(cameraLatitude, cameraLongitude, cameraDistance, cameraHeading, cameraPitch,
               cameraRoll);
  cameraHeading += headObjectYaw + headObjectRoll / 5;
  cameraRoll += headObjectRoll;
  setViewpoint(cameraLatitude, cameraLongitude, cameraDistance, cameraHeading, cameraPitch,
               cameraRoll, true);
}

// Every timer tick of a drone drag turns the banked drone on.
void driftDrone() {
  if (!viewMouse.droneDragActive || !droneCameraShown()) return;
  tiltDroneView();
  renderDroneStep();
  invalidateView();
}

// ---- waypoints under the pointer ----------------------------------------------------------------

TLV::Itinerary* currentRoute() {
  const int32_t slot = projectSettings.currentSlot;
  return slot >= 0 && slot < 10 ? routeObjectOf(slot) : nullptr;
}

int32_t& currentWaypoint() {
  ProjectSettings& p = projectSettings;
  return p.currentPoint[p.currentSlot];
}

// A left press for the manipulator is held back until the pointer moves: a click (release at
// the press pixel) adds a waypoint where the user saw the globe, and the manipulator's own
// press handling (it re-derives its orbit) must not move the view under that click.
void forwardPress(int32_t x, int32_t y, int button) {
  if (button == 1) {
    viewMouse.leftPressForwarded = true;
    viewMouse.leftPressPending = true;
    return;
  }
  if (TLV::ViewInteraction* vi = interaction()) vi->mousePress(x - viewX, y - viewY, button);
}

void sendPendingLeftPress() {
  ViewMouseState& m = viewMouse;
  if (!m.leftPressPending) return;
  m.leftPressPending = false;
  if (TLV::ViewInteraction* vi = interaction()) vi->mousePress(m.pressX - viewX, m.pressY - viewY, 1);
}

// The play position moved to the current waypoint: bar, timecode and view follow.
void showCurrentWaypointFrame() {
  playPosition = currentWaypointFrame();
  updatePlayBar();
  invalidateView();
  refreshView(0);
}

// Markers after a change of the current route's points, in either panel mode.
void rebuildMarkers() {
  if (projectSettings.easyAssistMode == 1) applyEasyAssistStages();
  else rebuildWaypointMarkers();
}

// The press picked point `index` of the current route (left press, step 3 of the gesture).
void selectPickedWaypoint(int32_t index) {
  ProjectSettings& p = projectSettings;
  if (p.easyAssistMode == 1) {
    pickedWaypoint = index;
    if (!isWaypointInCurrentEasyAssistStage()) {
      pickedWaypoint = -1;
      return;
    }
    currentWaypoint() = index;
    playPosition = currentWaypointFrame();
  } else {
    if (currentWaypoint() == index) playPosition = currentWaypointFrame();
    else currentWaypoint() = index;
    pickedWaypoint = index;
    if (!isWaypointInCurrentRouteStage() && selectStageOfCurrentWaypoint(1) == -1)
      selectStageOfCurrentWaypoint(0);
  }
  updatePlayBar();
  invalidateView();
  refreshView(0);
}

// Inserts a waypoint where the route line passes within a few pixels of the press; false when
// the line is not there (the press then goes to the manipulator).
bool insertOnRouteLine(int32_t x, int32_t y) {
  ProjectSettings& p = projectSettings;
  const int32_t slot = p.currentSlot;
  const int32_t unit = pickNearestPoint(x - viewX, pickY(y), lineInsertRadius);
  if (unit < 0) return false;
  const KeyTrack& track = keyTracks[slot].tracks[0];
  const double unitTime = static_cast<double>(unit);
  int32_t k = -1;
  for (int32_t i = 0; i < track.count; ++i)
    if (track.keys[i].time > unitTime) {
      k = i;
      break;
    }
  if (k < 0) return true;
  if (p.easyAssistMode == 1) {
    const EasyAssistStages& e = p.easyAssistStages;
    const int32_t first = e.easyStageFirstPoint[e.easyStageCurrent];
    const int32_t last = e.easyStageFirstPoint[e.easyStageCurrent + 1];
    if (!(k > first && k <= last)) return true;
  }
  const std::vector<RouteSample>& samples = routeSamples(slot);
  // Entry t of the samples holds the position at time unit t - 1.
  if (static_cast<size_t>(unit) + 1 >= samples.size()) return true;
  const RouteSample& s = samples[static_cast<size_t>(unit) + 1];
  const int32_t stopover = p.newWaypointStopover != 0;
  // The new point joins the stage that point k ends, or else the one it lies in.
  const int32_t kept = currentWaypoint();
  currentWaypoint() = k;
  if (p.easyAssistMode != 1) {
    int32_t stage = routeStageEndingAt(k);
    if (stage < 0) stage = routeStageOfPoint(k);
    p.routeStages.stageCurrent[slot] = static_cast<int16_t>(std::max(stage, 0));
  }
  currentWaypoint() = kept;
  TLV::Itinerary* route = currentRoute();
  if (insertWaypoint(k, s.longitude, s.latitude, stopover) != 1) return true;
  route->insertControlPoint(static_cast<uint32_t>(k), s.latitude, s.longitude,
                            stopover ? markerStopover : markerWaypoint);
  rebuildMarkers();
  recomputeTiming();
  currentWaypoint() = k;
  pushUndo(waypointAddedUndo);
  pickedWaypoint = k;
  selectRoutePoint(slot, k);
  refreshSidePanel();
  showCurrentWaypointFrame();
  return true;
}

// A click on the globe: the first point of a new route, or a point appended to the route.
void addWaypointAt(int32_t x, int32_t y) {
  ProjectSettings& p = projectSettings;
  const int32_t slot = p.currentSlot;
  TLV::ViewInteraction* vi = interaction();
  double latitude = 0, longitude = 0;
  if (!vi || slot < 0 || slot >= 10 || !vi->windowToGeo(x - viewX, pickY(y), latitude, longitude))
    return;
  if (slotPointCount(slot) == 0) {
    importRoutePoints(nullptr, 0, longitude, latitude, 0, true);
    pushUndo(routeCreatedUndo);
    // With every line-style slot in use the route gets no line style of its own.
    const int32_t style = allocLineStyleSlot();
    if (p.easyAssistMode == 1) {
      const EasyAssistStages& e = p.easyAssistStages;
      const int32_t first = std::max<int32_t>(e.easyStageFirstPoint[e.easyStageCurrent], 0);
      if (style >= 0 && waypoints[slot][first]) {
        waypoints[slot][first]->lineStyleSlot = static_cast<uint16_t>(style);
        undoHooks.applyEasyAssistLineStyle(e.easyStageCurrent);
      }
      applyEasyAssistStages();
    } else {
      const int32_t current = std::max(currentWaypoint(), 0);
      if (style >= 0 && waypoints[slot][current]) {
        waypoints[slot][current]->lineStyleSlot = static_cast<uint16_t>(style);
        applyWaypointLineStyle();
        rebuildLineStyleSlot(style);
      }
      rebuildWaypointMarkers();
    }
    generateCameraTrack();
    projectModified = 1;
    repaintMainWindow();
    return;
  }
  p.routeStages.stageCurrent[slot] =
      static_cast<int16_t>(std::max(p.routeStages.stageCount[slot] - 1, 0));
  const int32_t previous = slotPointCount(slot) - 1;
  if (appendWaypoint(longitude, latitude, p.newWaypointStopover != 0, 0, 0) != 1) return;
  TLV::Itinerary* route = currentRoute();
  if (!route) return;
  const uint32_t n = TLV::controlPointCount(route);
  if (n > 1) {
    const bool stopover = waypoints[slot][previous] && waypoints[slot][previous]->stopover != 0;
    route->setControlPointKind(n - 1, stopover ? markerStopover : markerWaypoint);
  }
  route->addControlPoint(latitude, longitude, markerStageEnd);
  rebuildMarkers();
  recomputeTiming();
  updateItinerary(route, routeTimeUnits);
  const int32_t last = static_cast<int32_t>(TLV::controlPointCount(route)) - 1;
  currentWaypoint() = last;
  pickedWaypoint = last;
  selectRoutePoint(slot, last);
  pushUndo(waypointAddedUndo);
  refreshSidePanel();
}

// ---- free objects and texts under the pointer ---------------------------------------------------

// The free object or free text a press (or the hover) finds under the pointer, with the kind
// the page edits: 4 free objects on the Objects tab, 8 free texts on the Texts tab.
int32_t pageItemKind() {
  const ProjectSettings& p = projectSettings;
  if (p.mainTab == objectsTab && p.objectsPage == freeObjectsPage) return freeObjectKind;
  if (p.mainTab == textsTab && p.textsPage == freeTextsPage) return freeTextKind;
  return 0;
}

bool isGlobeModel(TLV::Object* object) {
  for (int32_t i = 0; i < kMaxFreeObjects; ++i)
    if (freeObjectNodes[i] == object) return freeObjects[i].kind == 0 && !object->isStatic();
  return false;
}

// Grabs the free object or free text under the pointer on the Objects and Texts tabs (left:
// with an undo step for the drag; right: for turning it). False when nothing is grabbed.
bool grabItem(int32_t x, int32_t y, bool left) {
  ProjectSettings& p = projectSettings;
  TLV::ViewInteraction* vi = interaction();
  ViewDragState& d = viewDrag;
  d.draggedObject = vi ? TLV::pickObject(*vi, x - viewX, objectY(y)) : nullptr;
  d.dragKind = 0;
  if (!d.draggedObject) return false;
  if (p.mainTab == objectsTab && p.objectsPage == dragAndDropPage) {
    if (classifyPick(d.draggedObject, 0) != freeObjectKind || !isGlobeModel(d.draggedObject)) {
      if (!left) d.draggedObject = nullptr;
      return true;
    }
    classifyPick(d.draggedObject, 1);
    d.dragKind = freeObjectKind;
    if (left) pushUndo(freeObjectGrabbedUndo);
    TLV::selectObject(*vi, d.draggedObject);
    if (left) {
      // The grab keeps the offset between the pointer and the object's anchor on the ground.
      const FreeObject& item = freeObjects[p.currentFreeObject];
      const double ground = elevationAt(item.longitude, item.latitude);
      int ax = 0, ay = 0;
      if (vi->geoToWindow(item.latitude, item.longitude, std::max(ground, item.altitude), ax, ay)) {
        d.dragGrabOffsetX = ax + viewX - x;
        d.dragGrabOffsetY = ay + y - viewHeight - viewY + 1;
      }
    }
    refreshSidePanel();
    return true;
  }
  const int32_t kind = pageItemKind();
  if (kind != 0 && classifyPick(d.draggedObject, 1) == kind) {
    if (left) pushUndo(kind == freeObjectKind ? freeObjectGrabbedUndo : freeTextGrabbedUndo);
    d.dragKind = kind;
    d.dragGrabOffsetX = d.dragGrabOffsetY = 0;
    TLV::selectObject(*vi, d.draggedObject);
  } else {
    d.draggedObject = nullptr;
  }
  return true;
}

// A left press in the 3D view: on the current route's waypoint it selects it for a drag, on the
// Objects and Texts tabs it grabs the item under the pointer, near the route line it inserts a
// waypoint; anything else goes to the view's navigation.
void onLeftDown(int32_t x, int32_t y) {
  ViewMouseState& m = viewMouse;
  ProjectSettings& p = projectSettings;
  m.viewLeftPressed = 1;
  cameraFlight.active = 0;
  m.pressX = m.lastPointerX = x;
  m.pressY = m.lastPointerY = y;
  m.leftPressForwarded = false;
  m.leftPressPending = false;
  TLV::ViewInteraction* vi = interaction();
  TLV::Itinerary* route = currentRoute();
  const bool cameraSide = p.mainTab == cameraTab || p.cameraViewOn != 0;

  int32_t index = pickedWaypoint;
  TLV::Object* picked = vi ? TLV::pickItinerary(*vi, x - viewX, pickY(y), index) : nullptr;
  pickedWaypoint = index;
  if (picked && route && picked == static_cast<TLV::Object*>(route) && !cameraSide) {
    selectPickedWaypoint(index);
    if (pickedWaypoint < 0) picked = nullptr;
  } else {
    pickedWaypoint = -1;
    picked = nullptr;
  }

  if (route && picked && p.mainTab != cameraTab && currentWaypoint() >= 0) {
    viewDrag.dragUndoPending = 1;
    selectRoutePoint(p.currentSlot, currentWaypoint());
    pickedWaypoint = currentWaypoint();
    refreshSidePanel();
  } else if (!route || p.mainTab == objectsTab || p.mainTab == textsTab || cameraSide) {
    if ((p.mainTab == objectsTab || p.mainTab == textsTab) && grabItem(x, y, true)) {
      // Grabbed (or deliberately ignored): the press is the item's.
    } else {
      forwardPress(x, y, 1);
    }
  } else if (!insertOnRouteLine(x, y)) {
    forwardPress(x, y, 1);
  }
  invalidateView();
}

void onLeftUp(int32_t x, int32_t y) {
  ViewMouseState& m = viewMouse;
  const ProjectSettings& p = projectSettings;
  viewDrag.dragUndoPending = 0;
  m.viewLeftPressed = 0;
  viewDrag.draggedObject = nullptr;
  viewDrag.dragKind = 0;
  m.lastPointerX = m.lastPointerY = 0;
  if (p.mainTab != cameraTab && insideView(x, y) && x == m.pressX && y == m.pressY &&
      m.leftPressForwarded)
    addWaypointAt(x, y);
  // Only a drag that reached the manipulator is released there and has its free eye re-applied:
  // after a plain click the view stays exactly as it was (looking straight down, the eye's
  // heading and roll are not unique, and re-applying them could turn the picture).
  const bool manipulatorDrag = m.leftPressForwarded && !m.leftPressPending;
  if (manipulatorDrag)
    if (TLV::ViewInteraction* vi = interaction()) vi->mouseRelease(x - viewX, y - viewY, 1);
  m.leftPressPending = false;
  m.leftPressForwarded = false;
  loopState.dragPanActive = false;
  if (globeScene && manipulatorDrag) {
    double e[6] = {};
    globeScene->getCameraEye(e[0], e[1], e[2], e[3], e[4], e[5]);
    setCameraEye(e[0], e[1], e[2], e[3], e[4], e[5]);
  }
  invalidateView();
}

// The hover highlight of the objects the page edits.
void updateHover(int32_t x, int32_t y) {
  TLV::ViewInteraction* vi = interaction();
  if (!vi) return;
  const ProjectSettings& p = projectSettings;
  TLV::Object* before = vi->hovered;
  TLV::Object* o = TLV::pickObject(*vi, x - viewX, objectY(y));
  if (p.mainTab == objectsTab && p.objectsPage == dragAndDropPage) {
    if (o && classifyPick(o, 0) == freeObjectKind && isGlobeModel(o)) TLV::hoverObject(*vi, o);
  } else {
    const int32_t kind = pageItemKind();
    TLV::hoverObject(*vi, o && kind != 0 && classifyPick(o, 0) == kind ? o : nullptr);
  }
  // Only a change of the highlight needs a new frame.
  if (vi->hovered != before) invalidateView();
}

// True when a left drag moves the view rather than an item or the current waypoint.
bool leftDragMovesView() {
  const ProjectSettings& p = projectSettings;
  if (p.mainTab == cameraTab) return true;
  if (viewDrag.draggedObject) return false;
  return currentWaypoint() < 0 || pickedWaypoint < 0 || p.mainTab == objectsTab ||
         p.mainTab == textsTab;
}

// A pointer move in the 3D view: a right drag turns the grabbed object or the view (the drone
// rendering its own steps), a left drag moves the view or the grabbed waypoint.
void onMove(int32_t x, int32_t y) {
  ViewMouseState& m = viewMouse;
  const ProjectSettings& p = projectSettings;
  TLV::ViewInteraction* vi = interaction();
  const int32_t dx = x - m.lastPointerX;
  const int32_t dy = y - m.lastPointerY;
  m.lastPointerX = x;
  m.lastPointerY = y;
  if (m.viewRightPressed) {
    if (viewDrag.draggedObject) {
      rotateObjectByDrag(dx);
    } else if (!(p.mainTab == cameraTab && p.cameraMode == cameraAutomatic) && vi) {
      // The drone turns from the attitude the user sees, not from the untilted viewpoint.
      const bool drone = droneCameraShown();
      if (drone) tiltDroneView();
      applyModifier();
      vi->mouseMove(x - viewX, y - viewY);
      if (drone) {
        // From now until the release the drag renders its own steps and the view's refreshes
        // pause, so each step costs one frame.
        m.droneDragActive = true;
        droneViewDragging = 1;
        renderDroneStep();
      }
    }
  }
  if (m.viewLeftPressed) {
    if (leftDragMovesView()) {
      // The generated cameras own their view: only Manual and Static ones follow a drag.
      const bool generated = p.mainTab == cameraTab && p.cameraMode != cameraManual &&
                             p.cameraMode != cameraStatic;
      if (!generated && vi) {
        applyModifier();
        sendPendingLeftPress();
        vi->mouseMove(x - viewX, y - viewY);
        loopState.dragPanActive = true;
        if (p.flatMapMode == 1) clampToFlatMap();
      }
    } else {
      dragWaypoint(x - viewX, objectY(y), dy);
    }
  }
  invalidateView();
  m.hoverClearedOutside = false;
}

void onRightDown(int32_t x, int32_t y) {
  ViewMouseState& m = viewMouse;
  const ProjectSettings& p = projectSettings;
  m.viewRightPressed = 1;
  cameraFlight.active = 0;
  m.lastPointerX = x;
  m.lastPointerY = y;
  TLV::ViewInteraction* vi = interaction();
  if (p.mainTab == objectsTab || p.mainTab == textsTab) {
    // Nothing under the pointer: the press turns the view.
    if (!grabItem(x, y, false)) forwardPress(x, y, 3);
    invalidateView();
    return;
  }
  int32_t index = pickedWaypoint;
  TLV::Object* picked = vi ? TLV::pickItinerary(*vi, x - viewX, pickY(y), index) : nullptr;
  TLV::Itinerary* route = currentRoute();
  if (!picked || !route || picked != static_cast<TLV::Object*>(route) || p.cameraViewOn != 0 ||
      p.mainTab == cameraTab) {
    pickedWaypoint = -1;
    forwardPress(x, y, 3);
    invalidateView();
    return;
  }
  pickedWaypoint = index;
  if (index == currentWaypoint()) {
    if (p.easyAssistMode == 1) deleteEasyAssistWaypoint();
    else deleteWaypoint();
  }
  invalidateView();
}

void onRightUp(int32_t x, int32_t y) {
  ViewMouseState& m = viewMouse;
  viewDrag.dragUndoPending = 0;
  m.droneDragActive = false;
  droneViewDragging = 0;
  if (m.viewRightPressed != 1) return;
  m.viewRightPressed = 0;
  viewDrag.draggedObject = nullptr;
  viewDrag.dragKind = 0;
  m.lastPointerX = m.lastPointerY = 0;
  if (TLV::ViewInteraction* vi = interaction()) vi->mouseRelease(x - viewX, y - viewY, 3);
  invalidateView();
}

void onWheel(int32_t value) {
  ProjectSettings& p = projectSettings;
  if (p.mainTab == cameraTab && p.cameraMode == cameraAutomatic) return;
  double v[6];
  getViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5]);
  v[2] = wheelZoomDistance(v[2], value, rangeCurveFactor);
  setViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5], false);
  if (p.mainTab == cameraTab) cameraDistance = v[2];
  else p.savedViewDistance = v[2];
  invalidateView();
}

// A left drag goes on while the pointer is held outside the view: every timer tick moves the
// dragged item or waypoint to the pointer (which scrolls the view).
void continueDragOutside(int32_t x, int32_t y) {
  ViewMouseState& m = viewMouse;
  const ProjectSettings& p = projectSettings;
  if (!m.viewLeftPressed || insideView(x, y)) return;
  const int32_t dy = y - m.lastPointerY;
  m.lastPointerX = x;
  m.lastPointerY = y;
  const bool waypoint = currentWaypoint() >= 0 && pickedWaypoint >= 0 &&
                        p.mainTab != objectsTab && p.mainTab != textsTab;
  if (viewDrag.draggedObject || waypoint) {
    dragWaypoint(x - viewX, objectY(y), dy);
    invalidateView();
  }
}

// ---- the panel's read-outs of a dragged item ----------------------------------------------------

void dragViewSize(int32_t& width, int32_t& height) {
  width = viewWidth;
  height = viewHeight;
}

void showKnob(ControlId knob, int32_t value) { setKnobValue(mainControls, knob, value); }

void showFreeObjectSize() {
  const FreeObject& item = freeObjects[projectSettings.currentFreeObject];
  showKnob(904, item.size);
  formatLabelInt(463, item.size);
  drawValueLabel(1904, labelText);
}

// Percent of the view, own-map units or degrees, as the Position section shows them.
void showPosition(bool screenFixed, double longitude, double latitude, ControlId lonKnob,
                  ControlId latKnob, ControlId lonLabel, ControlId latLabel) {
  const ProjectSettings& p = projectSettings;
  if (screenFixed) {
    showKnob(lonKnob, static_cast<int32_t>(longitude * 100));
    showKnob(latKnob, static_cast<int32_t>(latitude * 100));
    formatLabelDouble(465, longitude);
    drawValueLabel(lonLabel, labelText);
    formatLabelDouble(465, latitude);
    drawValueLabel(latLabel, labelText);
  } else if (p.flatMapMode == 1) {
    showKnob(lonKnob, static_cast<int32_t>(longitude * 3600 + 0.5));
    showKnob(latKnob, static_cast<int32_t>(latitude * 3600 + 0.5));
    formatLabelDouble(465, p.flatMapMaxX != 0 ? longitude * 100 / p.flatMapMaxX : 0.0);
    drawValueLabel(lonLabel, labelText);
    formatLabelDouble(465, p.flatMapMaxY != 0 ? latitude * 100 / p.flatMapMaxY : 0.0);
    drawValueLabel(latLabel, labelText);
  } else {
    showKnob(lonKnob, static_cast<int32_t>(longitude * 60 + 0.5));
    showKnob(latKnob, static_cast<int32_t>(latitude * 60 + 0.5));
    char16_t text[32] = {};
    formatLongitude(text, longitude);
    drawValueLabel(lonLabel, text);
    formatLatitude(text, latitude);
    drawValueLabel(latLabel, text);
  }
}

void showItemPosition(int32_t kind) {
  const ProjectSettings& p = projectSettings;
  if (kind == freeObjectKind) {
    if (p.freeObjectSection != 0) return;
    const FreeObject& item = freeObjects[p.currentFreeObject];
    showPosition(item.screenFixed != 0, item.longitude, item.latitude, 907, 910, 1907, 1909);
  } else {
    if (p.freeTextSection != 0) return;
    const FreeText& item = freeTexts[p.currentFreeText];
    showPosition(item.screenFixed != 0, item.longitude, item.latitude, 961, 964, 1962, 1964);
  }
}

void showItemAngles(int32_t kind) {
  const ProjectSettings& p = projectSettings;
  const bool object = kind == freeObjectKind;
  if ((object ? p.freeObjectSection : p.freeTextSection) != 1) return;
  double angles[3];
  if (object) {
    const FreeObject& o = freeObjects[p.currentFreeObject];
    angles[0] = o.rotX, angles[1] = o.rotY, angles[2] = o.rotZ;
  } else {
    const FreeText& t = freeTexts[p.currentFreeText];
    angles[0] = t.rotX, angles[1] = t.rotY, angles[2] = t.rotZ;
  }
  const ControlId knobs[3] = {object ? 916 : 983, object ? 919 : 986, object ? 922 : 989};
  const ControlId labels[3] = {object ? 1914 : 1975, object ? 1916 : 1977, object ? 1918 : 1979};
  for (int i = 0; i < 3; ++i) {
    showKnob(knobs[i], static_cast<int32_t>(angles[i]));
    formatLabelInt(464, controlValueOf(mainControls, knobs[i]));
    drawValueLabel(labels[i], labelText);
  }
}

}  // namespace

// ---- registration and the event entry -----------------------------------------------------------

void registerViewMouseServices() {
  viewDragHooks.viewSize = dragViewSize;
  viewDragHooks.showFreeObjectSize = showFreeObjectSize;
  viewDragHooks.showItemPosition = showItemPosition;
  viewDragHooks.showItemAngles = showItemAngles;
  viewDragHooks.drawPlayBar = updatePlayBar;
  viewDragHooks.refreshSidePanel = refreshSidePanel;
}

bool handleViewMouse(const GuiEvent& event) {
  const int32_t x = mainWindow ? mainWindow->pointerX : event.x;
  const int32_t y = mainWindow ? mainWindow->pointerY : event.y;
  ViewMouseState& m = viewMouse;
  switch (event.kind) {
    case EventLeftDown:
      if (!insideView(x, y) || m.viewRightPressed) return false;
      onLeftDown(x, y);
      return true;
    case EventLeftUp:
      if (!m.viewLeftPressed) return false;
      onLeftUp(x, y);
      return true;
    case EventRightDown:
      if (!insideView(x, y) || m.viewLeftPressed) return false;
      onRightDown(x, y);
      return true;
    case EventRightUp:
      if (!m.viewRightPressed) return false;
      onRightUp(x, y);
      return true;
    case EventMouseMove:
      if (!m.viewLeftPressed && !m.viewRightPressed) {
        // Hovering leaves the event to the tooltips as well.
        if (insideView(x, y)) {
          updateHover(x, y);
          m.hoverClearedOutside = false;
        } else if (!m.hoverClearedOutside) {
          TLV::ViewInteraction* vi = interaction();
          if (vi && vi->hovered) {
            TLV::hoverObject(*vi, nullptr);
            invalidateView();
          }
          m.hoverClearedOutside = true;
        }
        return false;
      }
      onMove(x, y);
      return true;
    case EventWheel:
      onWheel(event.value);
      return true;
    case EventTimer:
      // The timer work itself follows in the dispatch.
      continueDragOutside(x, y);
      driftDrone();
      return false;
    default:
      return false;
  }
}
