// The main window's frame controls: the six tabs, the page selectors, the display switches, the
// navigation buttons, and the view bar (marker size, zoom, camera attitude, camera view, the
// new-point and current-waypoint switches).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "animation/animation.h"
#include "app/app.h"
#include "app/ui_services.h"
#include "app/view_area.h"
#include "catalogues/catalogues.h"
#include "globe/editor_view.h"
#include "globe/earth.h"
#include "globe/graphics_settings.h"
#include "globe/map_layers.h"
#include "globe/scene_settings.h"
#include "globe/viewpoint.h"
#include "gui/text_format.h"
#include "gui/text_names.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "model/model.h"
#include "model/undo_actions.h"

namespace {

// Sorts the events of the main window's frame by control kind and id: onFrameControl hands tabs,
// page selectors and navigation buttons to their handlers and leaves what remains to onViewBar.
// The handlers share projectSettings, where the shown tab, the current slot and each slot's
// current point decide what a button acts on. The Camera tab works on route slot 0: openCameraTab
// notes the former slot in slotBeforeCameraTab and leaveCameraTab puts it back, so the two belong
// together. Zoom runs in steps from 0 to maximumZoomStep, which grow with the square root of the
// distance above 500.
constexpr int32_t maximumZoomStep = 4645;

// A slot outside 0 to 9 counts as a route without points, so the bounds tests in onNavigation fail
// for it and no waypoint is selected.
int32_t routePointCount() {
  const int32_t slot = projectSettings.currentSlot;
  return slot >= 0 && slot < 10 ? slotPointCount(slot) : 0;
}

// Draws at 20000.0, or at 0.0 when the line fade-off is on. The slot's entry in routeTimes is put
// back afterwards, so this drawing leaves the route's stored time as it was.
void drawRouteInFull(int32_t slot) {
  if (slot < 0 || slot > 9 || !routeObjectOf(slot)) return;
  const double saved = routeTimes[slot];
  drawRouteAt(slot, projectSettings.lineFadeoffOn ? 0.0 : 20000.0);
  routeTimes[slot] = saved;
}

void setEditorView() {
  const ProjectSettings& p = projectSettings;
  setViewpointClamped(p.savedViewLatitude, p.savedViewLongitude, p.savedViewDistance,
                      p.savedViewHeading, p.savedViewPitch, p.savedViewRoll, true);
}

// The layout is computed first because placeView takes its rectangle from viewX to viewHeight.
void placeViewInLayout() {
  computeLayout(areaWidth(), areaHeight());
  placeView(viewX, viewY, viewWidth, viewHeight, 0);
  layoutControls();
}

void leaveCameraTab(int32_t tab) {
  ProjectSettings& p = projectSettings;
  p.mainTab = static_cast<int16_t>(tab);
  // Undoes the slot change of openCameraTab. Opened from slot 3, the tab worked on slot 0; here
  // route 0 is drawn in full, slot 3 becomes current again and its object is highlighted. The
  // drawing has to come before the assignment, since it needs the slot being left.
  if (slotBeforeCameraTab != p.currentSlot) {
    drawRouteInFull(p.currentSlot);
    p.currentSlot = slotBeforeCameraTab;
    highlightRouteByObject(p.routeExists[p.currentSlot] == 1 ? routeObjectOf(p.currentSlot) : nullptr);
  }
  placeViewInLayout();
  repaintLayoutArea();
  // With the camera view switched on, the other tabs go on showing the animation camera, so the
  // saved editor view is applied only when it is off.
  if (p.cameraViewOn) evaluateCameraNow();
  else setEditorView();
  invalidateView();
  refreshView(0);
}

void openCameraTab() {
  ProjectSettings& p = projectSettings;
  generateCameraTrack();
  // Manual mode with an empty track gets its first points from the automatic camera: the mode is
  // switched just for this one generation and then set back to manual.
  if (p.cameraMode == cameraManual && slotPointCount(cameraTrackSlot) < 1) {
    p.cameraMode = cameraAutomatic;
    generateCameraTrack();
    p.cameraMode = cameraManual;
  }
  // Tested before the slot, tab or play position is touched, so a refusal leaves the shown tab as
  // it was.
  if (slotPointCount(cameraTrackSlot) < 1) {
    showMessageBox(textOf(txt::ThisFunctionIsNotAvailableFirst), 9, areaWidth(), areaHeight());
    // The tab button was selected by the toolkit: put it back on the tab still shown.
    selectOption(mainWindow, mainControls, 410 + p.mainTab);
    return;
  }
  // Has to be noted before slot 0 becomes current; leaveCameraTab relies on it.
  slotBeforeCameraTab = p.currentSlot;
  if (p.currentSlot != 0) {
    drawRouteInFull(p.currentSlot);
    p.currentSlot = 0;
    highlightRouteByObject(p.routeExists[0] == 1 ? routeObjectOf(0) : nullptr);
  }
  p.mainTab = cameraTab;
  // When no camera point belongs to the play position, the tab starts at point 0 and the play
  // position is reset with it, so that the two agree.
  int32_t point = cameraPointEndingAt(playPosition);
  if (point == -1) {
    point = 0;
    playPosition = 0;
  }
  p.currentPoint[cameraTrackSlot] = point;
  selectCameraPoint(point);
  placeViewInLayout();
  // Stays set from the evaluation through refreshView and is cleared at the end, so that it covers
  // this one rendering only. The evaluation must precede setViewpointClamped, which takes the
  // camera values it leaves.
  cameraViewRender = 1;
  evaluateCameraAt(cameraPointEndingAt(playPosition), 1);
  repaintLayoutArea();
  setViewpointClamped(cameraLatitude, cameraLongitude, cameraDistance, cameraHeading, cameraPitch,
                      cameraRoll, true);
  invalidateView();
  refreshView(0);
  cameraViewRender = 0;
}

void onTab(int32_t id) {
  ProjectSettings& p = projectSettings;
  const int32_t tab = id - 410;
  // Clicking the Camera tab while it is shown does nothing; opening it again would overwrite
  // slotBeforeCameraTab with slot 0.
  if (tab == cameraTab) {
    if (p.mainTab != cameraTab) openCameraTab();
    return;
  }
  if (p.mainTab == cameraTab) {
    leaveCameraTab(tab);
    return;
  }
  p.mainTab = static_cast<int16_t>(tab);
  refreshSidePanel();
  invalidateView();
}

// A free object or text whose waypoint is gone loses its link.
template <typename Item>
void checkLink(Item& item, int32_t linkedSlotValue) {
  // An id of -1 means no link and is passed over. The cast to the field's own type lets the
  // template serve both free objects and free texts.
  if (item.linkedPointId != -1 && waypointIndexOfId(item.linkedPointId) < 0) {
    item.linkedPointId = -1;
    // The slot of the link sits beside it (the record's panel-state word) and goes with it.
    item.panelState = static_cast<decltype(item.panelState)>(linkedSlotValue);
  }
}

// Stores the page that belongs to the id and redraws the side panel; no undo step is recorded. The
// ids do not always follow the page numbers: 419 is route page 1 and 420 is page 0. False tells
// onFrameControl to try the view bar.
bool onPageSelector(int32_t id) {
  ProjectSettings& p = projectSettings;
  switch (id) {
    case 419: p.routePage = 1; break;
    case 420: p.routePage = 0; break;
    case 421: p.routePage = 2; break;
    case 422: p.objectsPage = 0; break;
    case 423: p.objectsPage = 1; break;
    case 424:
      p.objectsPage = 2;
      if (p.currentFreeObject >= 0 && p.currentFreeObject < 5000) checkLink(freeObjects[p.currentFreeObject], -1);
      invalidateView();
      break;
    case 425: {
      p.objectsPage = 3;
      loadFavoriteLists();
      const int32_t first = firstUnusedFreeObject();
      // Both 0xFFFF and a negative result mean that no unused object was found; they become -1,
      // and the link check below is then skipped.
      p.currentFreeObject = static_cast<int16_t>(first == 0xFFFF || first < 0 ? -1 : first);
      if (p.currentFreeObject >= 0) checkLink(freeObjects[p.currentFreeObject], -1);
      invalidateView();
      break;
    }
    case 426: p.textsPage = 0; break;
    case 427:
      p.textsPage = 1;
      if (p.currentFreeText >= 0 && p.currentFreeText < 2500) checkLink(freeTexts[p.currentFreeText], -1);
      invalidateView();
      break;
    case 428: p.textsPage = 2; break;
    case 432: case 433: case 434: case 435: case 436: case 437:
      // The page is the distance from the first id of the group: 435 gives page 3.
      p.opticalFxPage = static_cast<int16_t>(id - 432);
      break;
    case 440: case 441: p.toolsPage = id - 440; break;
    case 442: case 443: p.cameraPage = static_cast<int16_t>(id - 442); break;
    default: return false;
  }
  refreshSidePanel();
  return true;
}

// The navigation buttons (first, previous, next, last, and the stage marks between): they step
// through the camera points on the Camera tab and through the current route's waypoints
// elsewhere, each within the points that exist.
void onNavigation(int32_t id) {
  ProjectSettings& p = projectSettings;
  const bool camera = p.mainTab == cameraTab;
  const int32_t w = routePointCount();
  const int32_t c = slotPointCount(cameraTrackSlot);
  // A reference, so the stage mark loops below move the slot's stored current point itself.
  int32_t& current = p.currentPoint[p.currentSlot];
  const int32_t currentCamera = p.currentPoint[cameraTrackSlot];
  // A missing waypoint record is no mark, so the search walks past it.
  auto isStageMark = [&](int32_t index) {
    const Waypoint* point = waypoints[p.currentSlot][index];
    return point && (point->stopover || point->stageEnd);
  };
  switch (id) {
    case 204:
      // The second argument of moveToWaypoint is 1 for the buttons going back (first, previous)
      // and 0 for those going forward (next, last).
      if (camera) { if (c >= 1) moveToCameraPoint(0, true); }
      else if (w >= 1) moveToWaypoint(0, 1);
      break;
    case 205:
      // Steps back one waypoint at a time, selecting each on the way, until a stopover or stage
      // end is reached. From index 7 with the nearest mark at 4 it passes 6 and 5 and stops at 4;
      // without a mark it ends at 0. Since the index is lowered before the test, a mark at the
      // starting point does not hold it.
      while (current >= 1) {
        --current;
        selectRoutePoint(p.currentSlot, current);
        startFlyTo(0, 0, 0);
        if (isStageMark(current)) break;
      }
      selectStageOfCurrentWaypoint(1);
      break;
    case 206:
      if (camera) { if (currentCamera >= 1) moveToCameraPoint(currentCamera - 1, true); }
      else if (current >= 1) moveToWaypoint(current - 1, 1);
      break;
    case 207:
      if (camera) { if (currentCamera < c - 1) moveToCameraPoint(currentCamera + 1, true); }
      else if (current < w - 1) moveToWaypoint(current + 1, 0);
      break;
    case 208:
      // The same walk forwards, ending at the last waypoint when no mark follows.
      while (current < w - 1) {
        ++current;
        selectRoutePoint(p.currentSlot, current);
        startFlyTo(0, 0, 0);
        if (isStageMark(current)) break;
      }
      selectStageOfCurrentWaypoint(0);
      break;
    case 209:
      if (camera) {
        if (c >= 1) {
          moveToCameraPoint(c - 1, true);
          selectRoutePoint(p.currentSlot, c - 1);
        }
      } else if (w >= 1) {
        moveToWaypoint(w - 1, 0);
      }
      break;
    default:
      return;
  }
  refreshSidePanel();
}

// The Camera tab keeps a marker size apart from the other tabs. The result is a reference, so
// onViewBar changes the setting itself through it.
int16_t& markerSizeOfView() {
  ProjectSettings& p = projectSettings;
  return p.mainTab == cameraTab ? p.routeMarkerSizeCamera : p.routeMarkerSizeEditor;
}

// Shows a size that the caller has already stored; the setting is not written here.
void applyMarkerSize(int32_t value) {
  setKnobValue(mainControls, ctl::MarkerSizeKnob, value);
  invalidateView();
}

void zoomByStep(int32_t delta) {
  ProjectSettings& p = projectSettings;
  if (p.mainTab != cameraTab) {
    int32_t s = zoomStepOfDistance(p.savedViewDistance, rangeCurveFactor);
    // A step that would leave 0 to maximumZoomStep is dropped, though the view is still redrawn
    // below.
    if ((delta > 0 && s < maximumZoomStep) || (delta < 0 && s > 0)) {
      s += delta;
      // The inverse of zoomStepOfDistance. With a factor of 1, distance 10500 is step 100; a delta
      // of 1 makes it step 101 and distance 500 + 10201 = 10701. A distance between two steps is
      // thus first rounded to the nearest one.
      p.savedViewDistance = 500.0 + double(s) * double(s) / rangeCurveFactor;
      // The knob runs against the step: step 0, the closest view, is the knob's highest value.
      setKnobValue(mainControls, ctl::ZoomKnob, maximumZoomStep - s);
      setViewpointClamped(p.savedViewLatitude, p.savedViewLongitude, p.savedViewDistance,
                          p.savedViewHeading, p.savedViewPitch, p.savedViewRoll, false);
      invalidateView();
      char16_t label[32];
      formatZoomLabel(p.savedViewDistance, rangeCurveFactor, label, 32);
      drawCaption(mainWindow, mainControls, ctl::ZoomLabel, label, valueFont);
    }
  }
  invalidateView();
  refreshView(0);
}

// Flies from the present viewpoint to the same place and distance, with the chosen angles brought
// to 0. Entries 3, 4 and 5 are heading, pitch and roll.
void flyToAttitude(bool heading, bool pitch, bool roll) {
  double to[6];
  getViewpointClamped(to[0], to[1], to[2], to[3], to[4], to[5]);
  if (heading) to[3] = 0;
  if (pitch) to[4] = 0;
  if (roll) to[5] = 0;
  startAttitudeFlight(to);
}

// Turns the camera view on (the view shows what the animation camera sees, the editor's own
// view kept for the way back) or off (the editor's view restored). Without a camera track to
// show, the switch goes back off with the program's message.
void switchCameraView(int32_t on) {
  ProjectSettings& p = projectSettings;
  if (on == 1) {
    // The first generation only finds out whether there is a track to show; it is made anew below,
    // once cameraViewOn is set.
    if (slotPointCount(cameraTrackSlot) < 1) generateCameraTrack();
    if (slotPointCount(cameraTrackSlot) < 1) {
      showMessageBox(textOf(txt::ThisFunctionIsNotAvailableFirst), 9, areaWidth(), areaHeight());
      p.cameraViewOn = 0;
      setControlValue(mainControls, ctl::CameraViewSwitch, 0);
      return;
    }
    p.cameraViewOn = 1;
    setControlDisabled(mainControls, ctl::ObjectsTimelineSwitch, 1);
    generateCameraTrack();
    // Kept in the order latitude, longitude, distance, heading, pitch, roll, which
    // startAttitudeFlight takes on the way back.
    editorViewBeforeCameraView[0] = p.savedViewLatitude;
    editorViewBeforeCameraView[1] = p.savedViewLongitude;
    editorViewBeforeCameraView[2] = p.savedViewDistance;
    editorViewBeforeCameraView[3] = p.savedViewHeading;
    editorViewBeforeCameraView[4] = p.savedViewPitch;
    editorViewBeforeCameraView[5] = p.savedViewRoll;
    // The flight starts from the view as the drone camera shows it: turned by the head object's
    // yaw and bank of route 1 in Drones mode.
    double from[6];
    getViewpointClamped(from[0], from[1], from[2], from[3], from[4], from[5]);
    if (p.cameraMode == cameraDrones) {
      // A fifth of the roll also goes into the heading: a yaw of 10 and a roll of 20 turn the
      // heading by 14 and the roll by 20.
      from[3] += headObjectYaw + headObjectRoll / 5;
      from[5] += headObjectRoll;
    }
    cameraViewRender = 1;
    evaluateCameraAt(-1, 1);
    cameraViewRender = 0;
    const double to[6] = {cameraLatitude, cameraLongitude, cameraDistance,
                          cameraHeading, cameraPitch, cameraRoll};
    startAttitudeFlight(to);
    // Written after the flight is started, so that the turned view stands as its starting point.
    std::copy(from, from + 6, cameraFlight.from);
    return;
  }
  p.cameraViewOn = 0;
  setControlDisabled(mainControls, ctl::ObjectsTimelineSwitch, 0);
  startAttitudeFlight(editorViewBeforeCameraView);
  // Back from the drone camera, the flight starts with its yaw and bank taken off again.
  if (p.cameraMode == cameraDrones) {
    cameraFlight.from[3] -= headObjectYaw + headObjectRoll / 5;
    cameraFlight.from[5] -= headObjectRoll;
  }
}

void onCornerSwitch(int32_t value) {
  ProjectSettings& p = projectSettings;
  const int32_t slot = p.currentSlot, index = p.currentPoint[slot];
  // Checked before pushUndo, so a switch without a current waypoint leaves no undo step.
  if (slot < 0 || slot > 9 || index < 0 || index >= slotPointCount(slot) || !waypoints[slot][index]) return;
  pushUndo(undo::LineShape);
  waypoints[slot][index]->angular = value ? 0 : 1;
  // Key and waypoint share one index, and the kind is set in tracks 0 and 1 alike, in step with
  // the waypoint's angular flag. A nonzero switch means a smooth line, 0 a corner.
  const int32_t kind = value ? keySmooth : keyLinear;
  keyTracks[slot].tracks[0].keys[index].kind = kind;
  keyTracks[slot].tracks[1].keys[index].kind = kind;
  clearCurrentRouteSamples();
  drawRouteAt(slot, 20000.0);
  invalidateView();
}

void onPointKindSwitch(int32_t value) {
  ProjectSettings& p = projectSettings;
  const int32_t slot = p.currentSlot, index = p.currentPoint[slot];
  if (slot < 0 || slot > 9 || index < 0 || index >= slotPointCount(slot) || !waypoints[slot][index]) return;
  pushUndo(undo::StopoverSwitched);
  Waypoint& point = *waypoints[slot][index];
  point.stopover = value ? 1 : 0;
  point.stopoverObjectKind = 0;
  // A point that is no longer a stopover gives up its stop time and its object, so recomputeTiming
  // below has to run after this.
  if (!value) {
    point.stopFrames = 0;
    removeStopoverObject(slot, index);
  }
  rebuildWaypointMarkers();
  clearCurrentRouteSamples();
  recomputeTiming();
  if (p.mainTab == cameraTab) evaluateCameraNow();
  else invalidateView();
  refreshSidePanel();
}

// Only the marker size knob looks at the kind; the other controls are recognised by id alone. True
// means that the id was handled, even if a bound prevented a change.
bool onViewBar(int32_t kind, int32_t id) {
  ProjectSettings& p = projectSettings;
  switch (id) {
    case 222:
      if (kind != RotaryKnob) return false;
      markerSizeOfView() = static_cast<int16_t>(knobValueOf(mainControls, ctl::MarkerSizeKnob));
      applyMarkerSize(markerSizeOfView());
      return true;
    case 223:
      // The buttons keep the size within 1 to 200: at 1 this one does nothing, and the next one
      // stops at 200.
      if (markerSizeOfView() >= 2) applyMarkerSize(--markerSizeOfView());
      return true;
    case 224:
      if (markerSizeOfView() <= 199) applyMarkerSize(++markerSizeOfView());
      return true;
    case 230: zoomByStep(1); return true;
    case 231: zoomByStep(-1); return true;
    case 220: flyToAttitude(true, false, false); return true;
    case 233: flyToAttitude(false, true, false); return true;
    case 234: flyToAttitude(false, false, true); return true;
    case 236: flyToAttitude(true, true, true); return true;
    case 232: switchCameraView(controlValueOf(mainControls, ctl::CameraViewSwitch)); return true;
    case 235: p.objectsFollowTimeline = static_cast<int16_t>(controlValueOf(mainControls, ctl::ObjectsTimelineSwitch)); return true;
    // Stored inverted, as in onCornerSwitch: a switch that is on means a smooth line, so angular
    // is 0.
    case 225: p.newWaypointAngular = controlValueOf(mainControls, ctl::NextPointLineCornerSwitch) ? 0 : 1; return true;
    case 227: p.newWaypointStopover = controlValueOf(mainControls, ctl::NextPointStopoverSwitch) ? 1 : 0; return true;
    case 214: onCornerSwitch(controlValueOf(mainControls, ctl::PointLineCornerSwitch)); return true;
    case 216: onPointKindSwitch(controlValueOf(mainControls, ctl::PointStopoverSwitch)); return true;
    default: return false;
  }
}

}  // namespace

bool onFrameControl(int32_t kind, int32_t id) {
  ProjectSettings& p = projectSettings;
  if (kind == Tab && id >= 410 && id <= 415) {
    onTab(id);
    return true;
  }
  // An option button that is no page selector is not refused here but falls through to onViewBar.
  if (kind == OptionButton && onPageSelector(id)) return true;
  if (kind == Toggle && id >= 200 && id <= 203) {
    p.displayToggles[id - 200] = static_cast<int16_t>(controlValueOf(mainControls, id));
    invalidateView();
    if (id == 200) refreshView(0);
    return true;
  }
  if (kind == Button && id >= 204 && id <= 209) {
    onNavigation(id);
    return true;
  }
  return onViewBar(kind, id);
}

// Distances of 500 and less give step 0, which also keeps the square root from a negative
// argument. No upper limit is applied; zoomByStep checks it.
int32_t zoomStepOfDistance(double distance, double rangeFactor) {
  const double d = std::max(distance - 500.0, 0.0);
  return static_cast<int32_t>(std::lround(std::sqrt(d * rangeFactor)));
}

void formatZoomLabel(double distance, double rangeFactor, char16_t* out, int capacity) {
  const double s = std::sqrt(std::max(distance - 500.0, 0.0) * rangeFactor);
  // Turns the step into a share counted down from 100. At step 4645 the quotient is slightly above
  // 100, and fabs keeps the logarithm's argument at 1 or more.
  const double x = std::fabs(100.0 - (s + 0.5) / 46.45);
  // The factor is 100 / log10(101), so x = 100 gives 100. In between the scale is logarithmic:
  // step 2322 gives x = 50 and about 85.2, step 4645 about 0.2.
  const double value = std::log10(x + 1.0) * 49.89219858;
  formatText(out, capacity, textOf(txt::FormatFixed1Percent), value);
}

// Passes the level on to applyQualityLevel; its second argument is true for flatMapMode 1 alone,
// not for other nonzero modes.
void setManipulatorMode(int32_t quality) {
  applyQualityLevel(quality, projectSettings.flatMapMode == 1);
}
