// Keyboard commands of the main window: point navigation, frame stepping and deletion by key;
// undo, copy and paste, the real-time preview, the display switches and the route choice by
// typed character.
#include <cstdint>

#include "animation/animation.h"
#include "app/app.h"
#include "app/ui_services.h"
#include "app/view_area.h"
#include "globe/editor_view.h"
#include "globe/earth.h"
#include "globe/graphics_settings.h"
#include "globe/map_layers.h"
#include "globe/scene_settings.h"
#include "globe/viewpoint.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "model/model.h"
#include "platform/keys.h"

namespace {

// 1 once something was copied into the point clipboard in this run.
bool clipboardFilled = false;

// Gives 0 for a slot outside 0 to 9, so callers that test the count also turn away a slot that is
// no route.
int32_t currentRoutePointCount() {
  const int32_t slot = projectSettings.currentSlot;
  return slot >= 0 && slot < 10 ? slotPointCount(slot) : 0;
}

// Renders one frame with cameraViewRender raised. The flag is dropped right after, so that later
// refreshes do not inherit it, and the view is invalidated first so that the refresh has something
// to draw.
void cameraRender() {
  invalidateView();
  cameraViewRender = 1;
  refreshView(0);
  cameraViewRender = 0;
}

}  // namespace

// The current waypoint moved: select it on the route, fly there, show its stage and page.
void moveToWaypoint(int32_t index, int32_t startFlag) {
  ProjectSettings& p = projectSettings;
  p.currentPoint[p.currentSlot] = index;
  selectRoutePoint(p.currentSlot, index);
  startFlyTo(0, 0, 0);
  selectStageOfCurrentWaypoint(startFlag);
  refreshSidePanel();
}

// The current camera point moved: select it, put the play position on its frame, show it.
void moveToCameraPoint(int32_t index, bool scrollStrip) {
  selectCameraPoint(index);
  // The order matters: the frame is that of the point just selected, and the camera is then
  // evaluated with the play position already on it.
  playPosition = currentCameraPointFrame();
  evaluateCameraNow();
  updatePlayBar();
  if (scrollStrip) {
    scrollCameraStrip();
    drawCameraStrip(1);
  }
  refreshSidePanel();
  cameraRender();
}

namespace {

// Moves the play position by one frame, forwards or backwards, and renders the result. On the
// camera tab the strip, the camera panel and the overview map follow; elsewhere the route needs at
// least two points.
void stepFrame(int32_t delta) {
  const ProjectSettings& p = projectSettings;
  const uint32_t length = static_cast<uint32_t>(animationLength());
  if (p.mainTab == cameraTab) {
    // The position stays within 0 and the length, both included: with a length of 100, a step
    // right from 99 reaches 100 and the next one does nothing.
    if (delta > 0 ? static_cast<uint32_t>(playPosition) >= length : playPosition <= 0) return;
    playPosition += delta;
    updatePlayBar();
    // Landing on the frame where a camera point ends also selects that point; a negative result
    // means no point ends here and the selection stays.
    const int32_t ending = cameraPointEndingAt(playPosition);
    if (ending >= 0) {
      selectCameraPoint(ending);
      drawCameraStrip(1);
    } else {
      drawCameraStrip(33);
    }
    cameraRender();
    drawPlayTimecode();
    refreshCameraPanel();
    drawOverviewMap();
    return;
  }
  if (currentRoutePointCount() < 2) return;
  if (delta > 0 ? static_cast<uint32_t>(playPosition) >= length : playPosition <= 0) return;
  playPosition += delta;
  updatePlayBar();
  invalidateView();
  // Outside the camera tab the frame is rendered as the camera's only while the camera view is on,
  // and the flag is cleared again after the refresh.
  if (p.cameraViewOn) cameraViewRender = 1;
  refreshView(0);
  cameraViewRender = 0;
  drawPlayTimecode();
}

// Flips one display switch and brings its on-screen control in line. Without `render` the view is
// only marked out of date and is drawn by a later refresh.
void toggleDisplaySwitch(int32_t index, int32_t controlId, bool render) {
  ProjectSettings& p = projectSettings;
  if (currentRoutePointCount() < 1 || p.mainTab == cameraTab) return;
  p.displayToggles[index] = p.displayToggles[index] ? 0 : 1;
  setControlValue(mainControls, controlId, p.displayToggles[index]);
  invalidateView();
  if (render) refreshView(0);
}

void chooseRouteByDigit(int32_t digit) {
  ProjectSettings& p = projectSettings;
  if (p.mainTab == cameraTab) return;
  const int32_t old = p.currentSlot;
  if (old >= 0 && old < 10 && routeObjectOf(old)) {
    // The old route is redrawn at another time as it stops being the current one; its stored time
    // is put back afterwards so that the switch does not change it.
    const double saved = routeTimes[old];
    drawRouteAt(old, p.lineFadeoffOn ? 0.0 : 20000.0);
    routeTimes[old] = saved;
  }
  // Digits follow the keyboard row: 1 gives slot 0, 9 gives slot 8 and 0 gives slot 9.
  p.currentSlot = digit == 0 ? 9 : digit - 1;
  selectComboValue(mainControls, ctl::RouteCombo, p.currentSlot);
  // A slot without a route passes null here.
  highlightRouteByObject(p.routeExists[p.currentSlot] == 1 ? routeObjectOf(p.currentSlot) : nullptr);
  generateCameraTrack();
  refreshSidePanel();
  invalidateView();
  refreshView(0);
}

void pasteCommand() {
  const ProjectSettings& p = projectSettings;
  if (!clipboardFilled) return;
  if (p.mainTab == cameraTab) {
    // The clipboard's kind must match the tab: 1 for camera points here, 0 for waypoints below. A
    // mismatch pastes nothing.
    if (pointClipboard.kind != 1 || slotPointCount(cameraTrackSlot) < 1) return;
    // A nonzero answer from the options dialog leaves before the project is marked as modified.
    if (editCameraPasteOptions(areaWidth(), areaHeight()) != 0) return;
    projectModified = 1;
    pasteCameraPointSettings();
    recomputeTiming();
    refreshSidePanel();
    invalidateView();
    refreshView(0);
    drawCameraStrip(selectedCameraPointCount() > 1 ? 4 : 12);
    return;
  }
  if (pointClipboard.kind != 0 || currentRoutePointCount() < 1) return;
  projectModified = 1;
  pasteCameraPointSettings();
  recomputeTiming();
  refreshSidePanel();
  invalidateView();
  refreshView(0);
  projectSettings.previewsOutdated = 1;
}

// Opens the preview for the typed character, then puts the editor back: routes, object animations,
// viewpoint and layout are all set again before the view is rendered.
void realtimePreview(int32_t character) {
  if (currentRoutePointCount() < 2) return;
  recomputeTiming();
  openRealtimePreview(character, areaWidth(), areaHeight());
  drawOtherRoutesInFull();
  highlightRoute(projectSettings.currentSlot);
  restartObjectAnimations();
  // The viewpoint comes from the camera if the camera tab or the camera view is on, otherwise from
  // the saved editor view.
  if (projectSettings.mainTab == cameraTab || projectSettings.cameraViewOn) {
    evaluateCameraNow();
  } else {
    const ProjectSettings& p = projectSettings;
    setViewpointClamped(p.savedViewLatitude, p.savedViewLongitude, p.savedViewDistance,
                        p.savedViewHeading, p.savedViewPitch, p.savedViewRoll, true);
  }
  startSceneClock();
  placeView(viewX, viewY, viewWidth, viewHeight, 0);
  refreshSidePanel();
  invalidateView();
  refreshView(0);
}

}  // namespace

// Page Up and Page Down step through points, Home and End jump to the first and last, and the
// arrows step frames. On the camera tab these keys work on camera points, elsewhere on the
// waypoints of the current route.
void onKeyDown(int32_t key) {
  using namespace platform;
  ProjectSettings& p = projectSettings;
  const bool camera = p.mainTab == cameraTab;
  const int32_t points = currentRoutePointCount();
  const int32_t cameraPoints = slotPointCount(cameraTrackSlot);
  int32_t& current = p.currentPoint[p.currentSlot];
  int32_t& currentCamera = p.currentPoint[cameraTrackSlot];
  const bool shift = (modifierBits() & InputShift) != 0;
  switch (key) {
    case VkPrior:
      if (shift) return;
      if (camera) {
        if (cameraPoints <= 1) return;
        // A static camera has just its first point to show, so both page keys go to point 0 and
        // leave the strip unscrolled.
        if (p.cameraMode == cameraStatic) moveToCameraPoint(0, false);
        else if (currentCamera >= 1) moveToCameraPoint(currentCamera - 1, true);
      } else if (points >= 2 && current >= 1) {
        // The start flag is 1 for moves towards the start (Page Up, Home) and 0 for moves towards
        // the end.
        moveToWaypoint(current - 1, 1);
      }
      return;
    case VkNext:
      if (shift) return;
      if (camera) {
        if (cameraPoints <= 1) return;
        if (p.cameraMode == cameraStatic) moveToCameraPoint(0, false);
        else if (currentCamera < cameraPoints - 1) moveToCameraPoint(currentCamera + 1, true);
      } else if (points >= 2 && current < points - 1) {
        moveToWaypoint(current + 1, 0);
      }
      return;
    case VkHome:
      if (camera) {
        if (cameraPoints >= 1) moveToCameraPoint(0, true);
      } else if (points >= 2) {
        moveToWaypoint(0, 1);
      }
      return;
    case VkEnd:
      if (camera) {
        if (cameraPoints >= 1)
          moveToCameraPoint(p.cameraMode == cameraStatic ? 0 : cameraPoints - 1, true);
      } else if (points >= 2) {
        moveToWaypoint(points - 1, 0);
      }
      return;
    case VkDelete:
      if (p.easyAssistMode) deleteEasyAssistWaypoint();
      else if (p.mainTab == 0) deleteWaypoint();
      return;
    case VkRight:
      stepFrame(1);
      return;
    case VkLeft:
      stepFrame(-1);
      return;
    default:
      return;
  }
}

void onCharacter(int32_t c) {
  ProjectSettings& p = projectSettings;
  const bool camera = p.mainTab == cameraTab;
  switch (c) {
    // Ctrl with a letter arrives as the letter's place in the alphabet: 26 is Ctrl+Z, 3 Ctrl+C, 4
    // Ctrl+D, 22 Ctrl+V, 23 Ctrl+W and 16 Ctrl+P.
    case 26:
      undoCommand();
      return;
    case 3:
      if (currentRoutePointCount() < 1) return;
      if (camera) copyCameraPoint();
      else copyWaypoint();
      clipboardFilled = true;
      return;
    case 4:
      if (camera && currentRoutePointCount() >= 1) {
        copyCameraPoint();
        clipboardFilled = true;
      }
      return;
    case 22:
      pasteCommand();
      return;
    case 23:
      // The altitude curve is project data: the change must be saved like any other.
      p.altitudeCurve = p.altitudeCurve ? 0 : 1;
      projectModified = 1;
      return;
    case 16:
    case 'p':
      realtimePreview(c);
      return;
    case 'q':
      toggleDisplaySwitch(0, 200, true);
      return;
    case 'w':
      // The switch index is the control id less 200, so the keys q, w, e, r reach the switches in
      // the order 0, 2, 1, 3.
      toggleDisplaySwitch(2, 202, false);
      return;
    case 'e':
      toggleDisplaySwitch(1, 201, false);
      return;
    case 'r':
      toggleDisplaySwitch(3, 203, false);
      return;
    default:
      if (c >= '0' && c <= '9') chooseRouteByDigit(c - '0');
      return;
  }
}

void undoCommand() {
  ProjectSettings& p = projectSettings;
  // An undo can change the tab and the number of points, so both are noted beforehand to choose
  // the refresh afterwards.
  const int32_t tabBefore = p.mainTab;
  const int32_t countBefore = currentRoutePointCount();
  // Looked up before undoLastStep runs, while the step to be undone is still the last entry of the
  // history.
  const bool wholeProject = undoCount > 0 && undoHistory[undoCount - 1].action == kUndoProjectReset;
  undoLastStep();
  if (wholeProject) {
    rebuildAfterProjectRead();
    generateCameraTrack();
  }
  clearCurrentRouteSamples();
  const int32_t count = currentRoutePointCount();
  // Fewer than two points make no curve: the old one is cleared, and the timing and play bar steps
  // below are skipped.
  if (count < 2) {
    clearRouteCurve(routeObjectOf(p.currentSlot));
    invalidateView();
    refreshSidePanel();
    return;
  }
  recomputeTiming();
  clampPlayPosition();
  updatePlayBar();
  selectRoutePoint(p.currentSlot, p.currentPoint[p.currentSlot]);
  const bool cameraBefore = tabBefore == cameraTab, cameraNow = p.mainTab == cameraTab;
  // Four cases by the tab before and after: staying on the camera tab redraws its strip, entering
  // or leaving it needs a new layout, and staying off it needs just the panel.
  if (cameraBefore && cameraNow) {
    refreshSidePanel();
    evaluateCameraNow();
    drawCameraStrip(1);
  } else if (cameraBefore) {
    computeLayout(areaWidth(), areaHeight());
    placeView(viewX, viewY, viewWidth, viewHeight, 0);
    layoutControls();
    repaintMainWindow();
    // The view flies to the current waypoint only if the undo added or removed points; undoing a
    // mere settings change leaves it in place.
    if (count != countBefore) startFlyTo(0, 0, 0);
    invalidateView();
  } else if (cameraNow) {
    computeLayout(areaWidth(), areaHeight());
    placeView(viewX, viewY, viewWidth, viewHeight, 0);
    layoutControls();
    // The track is generated before the camera is evaluated, so that the view shows the route as
    // it is after the undo.
    generateCameraTrack();
    repaintMainWindow();
    evaluateCameraNow();
    invalidateView();
    refreshView(0);
    drawCameraStrip(1);
  } else {
    if (count != countBefore) startFlyTo(0, 0, 0);
    refreshSidePanel();
  }
  invalidateView();
  refreshView(0);
  refreshSidePanel();
}
