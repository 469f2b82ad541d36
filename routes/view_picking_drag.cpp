// Dragging in the 3D view: the current waypoint or a grabbed free object or free text follows
// the pointer, the view scrolls while the pointer is held outside it, a horizontal drag turns a
// grabbed item, and a picked scene object is classified (and made current).
#include <cmath>

#include "animation/camera_evaluation.h"
#include "animation/route_line.h"
#include "animation/route_timing.h"
#include "globe/earth.h"
#include "globe/editor_view.h"
#include "gui/gui_window.h"
#include "model/change_count.h"
#include "model/free_objects.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"
#include "platform/hook_registry.h"
#include "routes/route_objects.h"
#include "routes/view_picking.h"
#include "scene/itinerary.h"

ViewDragState viewDrag;
ViewDragHooks viewDragHooks;

namespace {

constexpr int16_t objectsTab = 1, textsTab = 2, cameraTab = 3;
constexpr int32_t freeObjectKind = 4, freeTextKind = 8;
constexpr uint32_t shiftBit = 0x1, ctrlBit = 0x2;
// Undo code of a waypoint moved in the view.
constexpr UndoAction waypointMovedUndo = static_cast<UndoAction>(15);

void noViewSize(int32_t& width, int32_t& height) { width = height = 0; }
// The modifier keys held now, as the main window's last input event left them.
uint32_t modifierBits() { return mainWindow ? mainWindow->inputBits : 0; }
void noDragAction() {}
void nothingFor(int32_t) {}

TLV::ViewInteraction* interaction() {
  return globeScene ? globeScene->getInteraction() : nullptr;
}

bool lookUp(int x, int y, double& latitude, double& longitude) {
  TLV::ViewInteraction* vi = interaction();
  return vi && vi->pickGeo(x, y, latitude, longitude);
}

void renderNow() {
  invalidateView();
  refreshView(0);
}

// The track-0 longitude of point i: within half a turn of point i-1's, as appending keeps it.
double unwrappedLongitude(const KeyTrack& track, int32_t i, double longitude) {
  if (i <= 0) return longitude;
  const double previous = track.keys[i - 1].value;
  const double base = 360.0 * std::trunc(previous / 360.0);
  double unwrapped = longitude;
  const double d = previous - base - longitude;
  if (d >= 180.0)
    unwrapped += 360.0;
  else if (d <= -180.0)
    unwrapped -= 360.0;
  return base + unwrapped;
}

// Moves a free object (kind 4) or free text (kind 8) to the window point (x, y from the bottom)
// or to the looked-up globe position; a Ctrl drag of a free object changes its size only.
void dragItem(int x, int y, double latitude, double longitude, bool found, int sizeDelta) {
  ProjectSettings& p = projectSettings;
  noteProjectChange();  // the drag writes the record in place, without a step
  TLV::Object* node = viewDrag.draggedObject;
  double *itemLongitude = nullptr, *itemLatitude = nullptr;
  int16_t screenFixed = 0;
  if (viewDrag.dragKind == freeObjectKind && p.mainTab == objectsTab) {
    if (p.currentFreeObject < 0 || p.currentFreeObject >= kMaxFreeObjects) return;
    FreeObject& item = freeObjects[p.currentFreeObject];
    if (modifierBits() & ctrlBit) {
      item.size = static_cast<int16_t>(item.size + sizeDelta);
      viewDragHooks.showFreeObjectSize();
      return;
    }
    itemLongitude = &item.longitude;
    itemLatitude = &item.latitude;
    screenFixed = item.screenFixed;
  } else if (viewDrag.dragKind == freeTextKind && p.mainTab == textsTab) {
    if (p.currentFreeText < 0 || p.currentFreeText >= kMaxFreeTexts) return;
    FreeText& item = freeTexts[p.currentFreeText];
    itemLongitude = &item.longitude;
    itemLatitude = &item.latitude;
    screenFixed = item.screenFixed;
  } else {
    return;
  }
  if (screenFixed) {
    int32_t w = 0, h = 0;
    viewDragHooks.viewSize(w, h);
    if (w <= 0 || h <= 0) return;
    *itemLongitude = 100.0 * x / w;
    *itemLatitude = 100.0 - 100.0 * y / h;
    node->setLongitude(x);
    node->setLatitude(y);
  } else {
    if (!found) return;
    *itemLongitude = longitude;
    *itemLatitude = latitude;
    node->setLongitude(longitude);
    node->setLatitude(latitude);
  }
  viewDragHooks.showItemPosition(viewDrag.dragKind);
}

// Scrolls the view towards the pointer while it is held outside the view: the globe point
// under the clamped pointer moves to where the pointer's own globe point lies.
void panAtEdge(int x, int y, double pointerLatitude, double pointerLongitude) {
  int32_t w = 0, h = 0;
  viewDragHooks.viewSize(w, h);
  if (w <= 0 || h <= 0) return;
  if (x >= 0 && x < w && y >= 0 && y < h) return;
  const int cx = std::min(std::max(x, 0), w - 1), cy = std::min(std::max(y, 0), h - 1);
  double edgeLatitude = 0, edgeLongitude = 0;
  if (!lookUp(cx, cy, edgeLatitude, edgeLongitude)) return;
  if (!globeScene || !globeScene->manipulator.valid()) return;
  TLVEarthManipulator& m = *globeScene->manipulator;
  CameraViewpoint vp = m.getViewpoint();
  vp.longitude += pointerLongitude - edgeLongitude;
  vp.latitude += pointerLatitude - edgeLatitude;
  vp.altitude = 0;
  m.setViewpoint(vp, osg::RadiansToDegrees(m.roll), 0.0, true);
}

}  // namespace

void resetViewDragHooks() {
  viewDragHooks.viewSize = noViewSize;
  viewDragHooks.showFreeObjectSize = noDragAction;
  viewDragHooks.showItemPosition = nothingFor;
  viewDragHooks.showItemAngles = nothingFor;
  viewDragHooks.drawPlayBar = noDragAction;
  viewDragHooks.refreshSidePanel = noDragAction;
}

namespace {
// The stand-ins are in place before any caller can reach the hooks.
const bool hooksReady = (resetViewDragHooks(), true);
}  // namespace

bool moveDraggedWaypoint(double latitude, double longitude) {
  const ProjectSettings& p = projectSettings;
  const int32_t slot = p.currentSlot;
  if (slot < 0 || slot >= 10) return false;
  const int32_t i = p.currentPoint[slot];
  TLV::Itinerary* route = routeItineraries[slot];
  if (!route || i < 0 || i >= slotPointCount(slot)) return false;
  routeSamplesBuilt[slot] = 0;
  if (viewDrag.dragUndoPending == 1) {
    viewDrag.dragUndoPending = 0;
    pushUndo(waypointMovedUndo);
  }
  route->moveControlPoint(static_cast<uint32_t>(i), latitude, longitude);
  KeyTrack* tracks = keyTracks[slot].tracks;
  tracks[0].keys[i].value = unwrappedLongitude(tracks[0], i, longitude);
  tracks[1].keys[i].value = latitude;
  return true;
}

void dragWaypoint(int x, int y, int sizeDelta) {
  const ProjectSettings& p = projectSettings;
  const int32_t slot = p.currentSlot;
  const bool waypointDrag = slot >= 0 && slot < 10 && p.currentPoint[slot] >= 0 &&
                            routeItineraries[slot] && p.mainTab != objectsTab &&
                            p.mainTab != textsTab;
  double latitude = 0, longitude = 0;
  bool found = false;
  if (waypointDrag) {
    found = lookUp(x, y, latitude, longitude);
    if (p.mainTab == cameraTab) {
      // The camera's own view: nothing moves, the camera is shown where the film has it.
      evaluateCameraNow();
      renderNow();
      return;
    }
    if (found && moveDraggedWaypoint(latitude, longitude)) {
      recomputeTiming();
      playPosition = currentWaypointFrame();
      viewDragHooks.drawPlayBar();
      renderNow();
    }
  } else if (viewDrag.draggedObject) {
    found = lookUp(x + viewDrag.dragGrabOffsetX, y + viewDrag.dragGrabOffsetY, latitude,
                   longitude);
    dragItem(x, y, latitude, longitude, found, sizeDelta);
  } else {
    // Nothing is dragged: the pointer's own globe point steers the edge scrolling.
    found = lookUp(x, y, latitude, longitude);
  }
  if (p.mainTab == cameraTab || (modifierBits() & shiftBit) || !found) return;
  panAtEdge(x, y, latitude, longitude);
}

void rotateObjectByDrag(int dx) {
  const ProjectSettings& p = projectSettings;
  noteProjectChange();  // the drag writes the record in place, without a step
  TLV::Object* node = viewDrag.draggedObject;
  if (!node) return;
  double *x = nullptr, *y = nullptr, *z = nullptr;
  if (viewDrag.dragKind == freeObjectKind && p.mainTab == objectsTab && p.currentFreeObject >= 0 &&
      p.currentFreeObject < kMaxFreeObjects) {
    FreeObject& item = freeObjects[p.currentFreeObject];
    x = &item.rotX, y = &item.rotY, z = &item.rotZ;
  } else if (viewDrag.dragKind == freeTextKind && p.mainTab == textsTab &&
             p.currentFreeText >= 0 && p.currentFreeText < kMaxFreeTexts) {
    FreeText& item = freeTexts[p.currentFreeText];
    x = &item.rotX, y = &item.rotY, z = &item.rotZ;
  } else {
    return;
  }
  int32_t w = 0, h = 0;
  viewDragHooks.viewSize(w, h);
  const uint32_t bits = modifierBits();
  // A drag across the whole scale turns the item once round.
  if (bits & ctrlBit) {
    if (w <= 0) return;
    *y += dx * 360.0 / w;
    node->setPitch(*y);
  } else if (bits & shiftBit) {
    if (h <= 0) return;
    *x += dx * 360.0 / h;
    node->setHeading(*x);
  } else {
    if (w <= 0) return;
    *z += dx * 360.0 / w;
    node->setRoll(*z);
  }
  viewDragHooks.showItemAngles(viewDrag.dragKind);
}

int32_t classifyPick(TLV::Object* object, int32_t select) {
  if (!object) return 0;
  ProjectSettings& p = projectSettings;
  const int32_t slot = p.currentSlot;
  int32_t kind = 0, index = -1;
  if (slot >= 0 && slot < 10) {
    const int32_t n = slotPointCount(slot);
    for (int32_t i = 0; i < n && kind == 0; ++i) {
      if (stopoverObjects[slot][i] == object) kind = 1, index = i;
      else if (stopoverTexts[slot][i] == object) kind = 2, index = i;
    }
  }
  for (int32_t i = 0; i < kMaxFreeObjects && kind == 0; ++i)
    if (freeObjectNodes[i] == object) kind = freeObjectKind, index = i;
  for (int32_t i = 0; i < kMaxFreeTexts && kind == 0; ++i)
    if (freeTextNodes[i] == object) kind = freeTextKind, index = i;
  if (kind == 0 || select != 1) return kind;
  if (kind <= 2) {
    p.currentPoint[slot] = index;
  } else if (kind == freeObjectKind) {
    p.currentFreeObject = static_cast<int16_t>(index);
  } else {
    p.currentFreeText = static_cast<int16_t>(index);
  }
  viewDragHooks.refreshSidePanel();
  return kind;
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(viewDragHooks)
