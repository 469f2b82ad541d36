// The Camera tab's camera point commands: a position from the place database, new previews,
// set the current values into the camera point(s), copy, paste, new and delete; the click on
// the camera timeline strip that picks a camera point or edits the multiple selection; and the
// two route commands of the same block (create a starting point, convert a supporting point).
#include <algorithm>

#include "animation/camera_evaluation.h"
#include "animation/camera_points.h"
#include "animation/camera_track.h"
#include "animation/route_timing.h"
#include "app/app.h"
#include "app/camera_fx.h"
#include "app/ui_services.h"
#include "app/view_area.h"
#include "catalogues/place_selection.h"
#include "dialogs/message_box.h"
#include "dialogs/place_search_dialog.h"
#include "globe/editor_view.h"
#include "globe/viewpoint.h"
#include "gui/text_names.h"
#include "gui/toolkit.h"
#include "mainwindow/camera_strip.h"
#include "mainwindow/mainwindow.h"
#include "maps/own_map_geometry.h"
#include "model/line_styles.h"
#include "routes/gps_route_import.h"
#include "routes/line_bodies.h"
#include "routes/line_style_presets.h"
#include "scene/itinerary.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/undo.h"

namespace {

constexpr uint32_t kMaskStop = 0x1, kMaskAcceleration = 0x2, kMaskBraking = 0x4;
constexpr uint32_t kMaskLongitude = 0x8, kMaskLatitude = 0x10, kMaskDistance = 0x20;
constexpr uint32_t kMaskHeading = 0x40, kMaskPitch = 0x80, kMaskRoll = 0x100;
constexpr uint32_t kMaskMinute = 0x200, kMaskDay = 0x400, kMaskYear = 0x800;
// The fields each group of camera modes writes: Extended the view, the others everything.
constexpr uint32_t kExtendedFields = kMaskDistance | kMaskHeading | kMaskPitch | kMaskRoll;
constexpr uint32_t kAllFields = kExtendedFields | kMaskLongitude | kMaskLatitude | kMaskStop |
                                kMaskAcceleration | kMaskBraking;

int32_t pointCount() { return slotPointCount(cameraTrackSlot); }
int32_t& currentPoint() { return projectSettings.currentPoint[cameraTrackSlot]; }
Waypoint* cameraPointAt(int32_t i) {
  return i >= 0 && i < pointCount() && i < kMaxPoints ? waypoints[cameraTrackSlot][i] : nullptr;
}
TrackKey& cameraKey(int32_t track, int32_t i) { return keyTracks[cameraTrackSlot].tracks[track].keys[i]; }

void message(int textNumber, int32_t flags) {
  showMessageBox(textOf(textNumber), flags, areaWidth(), areaHeight());
}

// Writes the current camera values selected by `fields` into camera point i.
void writeCameraFields(int32_t i, uint32_t fields) {
  Waypoint* w = cameraPointAt(i);
  if (!w) return;
  if (fields & kMaskLongitude) cameraKey(2, i).value = cameraLongitude;
  if (fields & kMaskLatitude) cameraKey(3, i).value = cameraLatitude;
  if (fields & kMaskDistance) cameraKey(4, i).value = cameraDistance;
  if (fields & kMaskPitch) cameraKey(5, i).value = cameraPitch;
  if (fields & kMaskHeading) cameraKey(6, i).value = cameraHeading;
  if (fields & kMaskRoll) cameraKey(7, i).value = cameraRoll;
  if (fields & kMaskStop) w->stopFrames = uint16_t(cameraPointStop);
  if (fields & kMaskAcceleration) w->accelerationPercent = cameraPointAcceleration;
  if (fields & kMaskBraking) w->brakingPercent = cameraPointBraking;
}

void writeSunParts(Waypoint* w, uint32_t mask) {
  if (mask & kMaskMinute) w->sunMinute = sunTimeMinute;
  if (mask & kMaskDay) w->sunDay = sunTimeDay;
  if (mask & kMaskYear) w->sunYear = sunTimeYear;
}

bool startTimeIsCurrentSun() {
  const ProjectSettings& p = projectSettings;
  return p.sunStartDay == sunTimeDay && p.sunStartMinute == sunTimeMinute &&
         p.sunStartYear == sunTimeYear;
}

void setBothProjectSunTimes() {
  ProjectSettings& p = projectSettings;
  p.sunStartMinute = p.sunArrivalMinute = sunTimeMinute;
  p.sunStartDay = p.sunArrivalDay = sunTimeDay;
  p.sunStartYear = p.sunArrivalYear = sunTimeYear;
}

// The frame of a play position on the route clock; an empty film puts it at the start.
double routeTimeOfPlayPosition() {
  const int32_t length = animationLength();
  return length > 0 ? double(routeTimeUnits) * playPosition / length : 0.0;
}

void showPlayPosition() {
  drawPlayBar();
  drawPlayTimecode();
}

// Several points selected: the user chooses the fields in the paste options dialog first.
// Closing the dialog shows the camera of the film again, which sets the current camera values
// from the track: every one of them (view, stop, acceleration, braking, sun time) is kept
// across the dialog, so that the points get what the panel showed when Set was pressed.
void setSelectedPoints(uint32_t groupFields) {
  ProjectSettings& p = projectSettings;
  const double kept[6] = {cameraLongitude, cameraLatitude, cameraDistance,
                          cameraHeading,   cameraPitch,    cameraRoll};
  const uint8_t keptSun = cameraPointHasTime;
  const int16_t keptStop = cameraPointStop;
  const int32_t keptAcceleration = cameraPointAcceleration, keptBraking = cameraPointBraking;
  const int16_t keptMinute = sunTimeMinute, keptDay = sunTimeDay, keptYear = sunTimeYear;
  if (editCameraPasteOptions(areaWidth(), areaHeight()) != 0) return;
  pushUndo(kUndoClearHistory);
  cameraLongitude = kept[0];
  cameraLatitude = kept[1];
  cameraDistance = kept[2];
  cameraHeading = kept[3];
  cameraPitch = kept[4];
  cameraRoll = kept[5];
  cameraPointHasTime = keptSun;
  cameraPointStop = keptStop;
  cameraPointAcceleration = keptAcceleration;
  cameraPointBraking = keptBraking;
  sunTimeMinute = keptMinute;
  sunTimeDay = keptDay;
  sunTimeYear = keptYear;
  const uint32_t mask = uint32_t(preferences.cameraPasteMask);
  const uint32_t fields = groupFields & mask;
  const int32_t n = pointCount();
  if (p.singleSunTime == 1 && !startTimeIsCurrentSun()) {
    for (int32_t i = 0; i < n; ++i)
      if (cameraPointSelection[i]) writeCameraFields(i, fields);
    if (mask & kMaskDay) p.sunStartDay = sunTimeDay;
    if (mask & kMaskMinute) p.sunStartMinute = sunTimeMinute;
    if (mask & kMaskYear) p.sunStartYear = sunTimeYear;
    p.sunArrivalDay = p.sunStartDay;
    p.sunArrivalMinute = p.sunStartMinute;
    p.sunArrivalYear = p.sunStartYear;
    p.previewsOutdated = 1;
    drawCameraStrip(1);
    return;
  }
  const bool sunParts = (mask & (kMaskMinute | kMaskDay | kMaskYear)) != 0;
  for (int32_t i = 0; i < n; ++i) {
    if (!cameraPointSelection[i]) continue;
    writeCameraFields(i, fields);
    if (Waypoint* w = cameraPointAt(i)) {
      writeSunParts(w, mask);
      if (sunParts) w->timeOfDaySet = cameraPointHasTime;
    }
    freeCameraPreview(i);
  }
  drawCameraStrip(4);
}

// One point: the current point gets the values where its stage ends at the play position; in
// Automatic and Manual mode a point ending elsewhere moves to the play position.
void setCurrentPoint(int32_t mode, uint32_t groupFields, UndoAction code) {
  ProjectSettings& p = projectSettings;
  if (currentPoint() == 0 && playPosition != 0) {
    message(41, 10);
    playPosition = 0;
  }
  const int32_t current = currentPoint();
  if (cameraPointEndingAt(playPosition) == current) {
    pushUndo(code);
    writeCameraFields(current, groupFields);
    Waypoint* w = cameraPointAt(current);
    if (!w) return;
    if (p.singleSunTime == 1) {
      const bool same = startTimeIsCurrentSun();
      setBothProjectSunTimes();
      if (same) {
        freeCameraPreview(current);
        drawCameraStrip(12);
      } else {
        p.previewsOutdated = 1;
        drawCameraStrip(1);
      }
    } else {
      const bool flagDiffered = w->timeOfDaySet != cameraPointHasTime;
      const bool allDiffered = w->sunDay != sunTimeDay && w->sunMinute != sunTimeMinute &&
                               w->sunYear != sunTimeYear;
      w->sunDay = sunTimeDay;
      w->sunMinute = sunTimeMinute;
      w->sunYear = sunTimeYear;
      w->timeOfDaySet = cameraPointHasTime;
      if (flagDiffered || (cameraPointHasTime == 1 && allDiffered)) {
        p.previewsOutdated = 1;
        drawCameraStrip(1);
      } else {
        freeCameraPreview(current);
        drawCameraStrip(12);
      }
    }
    return;
  }
  if (mode != cameraAutomatic && mode != cameraManual) return;
  // The move changes the track without an undo step; the project is marked changed all the
  // same, so that closing asks to save it.
  const int32_t kept = playPosition;
  deleteCameraPoint(current);
  selectCameraPoint(current > 0 ? current - 1 : 0);
  recomputeTiming();
  playPosition = kept;
  const int32_t i = cameraPointAtCurrentFrame();
  const double t = routeTimeOfPlayPosition();
  if (i == pointCount())
    appendCameraPoint(1, t);
  else
    insertCameraPoint(i, 1, t);
  projectModified = 1;
  drawCameraStrip(12);
  playPosition = currentCameraPointFrame();
  showPlayPosition();
}

void onSetCameraSettings() {
  ProjectSettings& p = projectSettings;
  const int32_t mode = p.cameraMode;
  if (pointCount() < 1) return;
  if (mode == cameraStatic) {
    selectCameraPoint(0);
    pushUndo(undo::StaticCameraViewTaken);
    writeCameraFields(0, kExtendedFields | kMaskLongitude | kMaskLatitude);
    if (Waypoint* w = cameraPointAt(0)) {
      w->sunDay = sunTimeDay;
      w->sunMinute = sunTimeMinute;
      w->sunYear = sunTimeYear;
      w->stageFrames = 0;
      w->stopFrames = 0;
      w->accelerationPercent = cameraPointAcceleration;
      w->brakingPercent = cameraPointBraking;
    }
    setBothProjectSunTimes();
    freeCameraPreview(0);
    drawCameraStrip(12);
  } else if (mode == cameraSimple || mode == cameraDrones) {
    pushUndo(undo::CameraViewTakenOver);
    for (int32_t i = 0; i < pointCount(); ++i) writeCameraFields(i, kExtendedFields);
    generateCameraTrack();
    p.previewsOutdated = 1;
    drawCameraStrip(1);
  } else {
    const bool extended = mode == cameraExtended;
    const uint32_t fields = extended ? kExtendedFields : kAllFields;
    if (selectedCameraPointCount() > 1)
      setSelectedPoints(fields);
    else
      setCurrentPoint(mode, fields, extended ? 9 : 10);
  }
  recomputeTiming();
  invalidateView();
  renderCameraView();
}

void onCopyCameraPoint() {
  if (pointCount() < 1) return;
  copyCameraPoint();
  drawCameraStrip(1);
}

void onPasteCameraPoint() {
  if (pointCount() < 1 || pointClipboard.kind != 1) return;
  if (editCameraPasteOptions(areaWidth(), areaHeight()) != 0) return;
  const bool several = selectedCameraPointCount() > 1;
  pushUndo(several ? kUndoClearHistory : projectSettings.cameraMode == cameraExtended ? undo::CameraPointView : undo::CameraPointViewAndSettings);
  pasteCameraPointSettings();
  generateCameraTrack();
  evaluateCameraNow();
  refreshSidePanel();
  invalidateView();
  refreshView(0);
  drawCameraStrip(several ? 4 : 12);
}

// The strip's scroll bar after the number of camera points changed: a new range (one cell of
// 166 pixels per point), the position kept within it, and the thumb redrawn at its place.
void resetStripScrollBar() {
  const int32_t index = findControl(mainControls, ctl::CameraTimelineScroll);
  if (index < 0) return;
  const Control& bar = mainControls->items[index];
  const int32_t total = std::max(pointCount() * 166, 1), page = layoutWidth - 20;
  const int32_t position = std::clamp(bar.position, 0, std::max(0, total - page));
  setScrollRange(mainControls, ctl::CameraTimelineScroll, page, position, total);
}

void onNewCameraPoint() {
  const int32_t n = pointCount();
  const int32_t i = cameraPointAtCurrentFrame();
  int64_t start = 0;
  for (int32_t j = 0; j < i && j < n; ++j)
    if (const Waypoint* w = cameraPointAt(j)) start += int64_t(w->stageFrames) + w->stopFrames;
  const Waypoint* wi = cameraPointAt(i);
  const int64_t end = i >= n || !wi ? 1000000000 : start + wi->stageFrames;
  if (playPosition == end) {
    message(43, 9);
    return;
  }
  if (playPosition <= start) {
    char16_t code[16];
    formatTimecode(int32_t(start + 1), code);
    std::u16string text = textOf(txt::PreviousCameraPointContainsStopTimeFormat);
    const size_t at = text.find(u"%s");
    if (at != std::u16string::npos) text.replace(at, 2, code);
    showMessageBox(text.c_str(), 9, areaWidth(), areaHeight());
    return;
  }
  const double t = routeTimeOfPlayPosition();
  const int32_t made = i >= n ? appendCameraPoint(1, t) : insertCameraPoint(i, 1, t);
  if (made == 0) return;  // the track is full or memory ran out: nothing changed
  pushUndo(undo::CameraPointAdded);
  recomputeTiming();
  resetStripScrollBar();
  if (cameraPointHasTime) {
    projectSettings.previewsOutdated = 1;
    drawCameraStrip(1);
  } else {
    freeCameraPreview(currentPoint());
    drawCameraStrip(12);
  }
  playPosition = currentCameraPointFrame();
  showPlayPosition();
}

// Deletes the selected camera points (several at once clear the undo history, one is a single
// undo step) and keeps the first point, which the camera track always starts from; the strip and
// the play position then follow the point selected after the deletion.
void onDeleteCameraPoint() {
  if (pointCount() < 1 || currentPoint() == 0) {
    message(416, 10);
    return;
  }
  if (selectedCameraPointCount() > 1) {
    pushUndo(kUndoClearHistory);
    int32_t firstDeleted = -1;
    for (int32_t i = 1; i < pointCount();) {
      if (cameraPointSelection[i]) {
        if (firstDeleted < 0) firstDeleted = i;
        deleteCameraPoint(i);
        recomputeTiming();
      } else {
        ++i;
      }
    }
    const int32_t next = firstDeleted > 0 ? firstDeleted - 1 : std::max(0, currentPoint());
    selectCameraPoint(std::min(next, pointCount() - 1));
    resetStripScrollBar();
    drawCameraStrip(1);
  } else {
    pushUndo(undo::CameraPointDeleted);
    const int32_t current = currentPoint();
    deleteCameraPoint(current);
    selectCameraPoint(current - 1);
    recomputeTiming();
    resetStripScrollBar();
    drawCameraStrip(1);
    if (cameraPointHasTime) {
      projectSettings.previewsOutdated = 1;
      drawCameraStrip(1);
    } else {
      freeCameraPreview(currentPoint());
      drawCameraStrip(12);
    }
  }
  playPosition = currentCameraPointFrame();
  showPlayPosition();
}

void onPositionFromPlace() {
  const ProjectSettings& p = projectSettings;
  if (p.flatMapMode == 1 && p.ownMapWest == 0 && p.ownMapNorth == 0 && p.ownMapEast == 0 &&
      p.ownMapSouth == 0) {
    message(446, 9);
    return;
  }
  double from[6];
  getViewpointClamped(from[0], from[1], from[2], from[3], from[4], from[5]);
  PlaceSelection* place = placeSearchDialog(0, areaWidth(), areaHeight(), nullptr);
  if (place) {
    if (p.flatMapMode == 1 && placeOnOwnMap(place) == 0) {
      message(448, 9);
    } else {
      cameraLongitude = place->longitude;
      cameraLatitude = place->latitude;
      double to[6] = {cameraLatitude, cameraLongitude, from[2], from[3], from[4], from[5]};
      startAttitudeFlight(to);
      invalidateView();
      refreshView(0);
    }
  }
  flushWindow(mainWindow);
}

void onRecalculatePreviews() {
  freeCameraPreviews();
  projectSettings.previewsOutdated = 0;
  drawCameraStrip(1);
}

void onStripClick() {
  const int32_t hit = mainWindow ? cameraStripHit(mainWindow->pointerX) : -1;
  if (hit < 0) return;
  const uint32_t modifiers = modifierBits() & (InputShift | InputCtrl);
  int32_t current = currentPoint();
  if (applyCameraStripClick(hit, modifiers, pointCount(), current, cameraPointSelection)) {
    selectCameraPoint(hit);
    playPosition = currentCameraPointFrame();
    evaluateCameraNow();
    showPlayPosition();
  } else {
    currentPoint() = current;
  }
  scrollCameraStrip();
  updateToolbarState();
  drawCameraStrip(1);
  refreshSidePanel();
  invalidateView();
  renderCameraView();
  flushWindow(mainWindow);
}

// Create starting point (398): the first point of a route without a line, at the centre of the
// view, with a line style slot of its own when one is free.
void onCreateStartingPoint() {
  ProjectSettings& p = projectSettings;
  const int32_t slot = p.currentSlot;
  if (slot < 0 || slot > 9 || routeObjectOf(slot)) return;
  double lat = 0, lon = 0, distance = 0, heading = 0, pitch = 0, roll = 0;
  getViewpoint(lat, lon, distance, heading, pitch, roll);
  importRoutePoints(nullptr, 0, lon, lat, 0, true);
  pushUndo(undo::RouteBegun);
  if (Waypoint* w = waypoints[slot][0]) {
    const int32_t style = allocLineStyleSlot();
    if (style >= 0) {
      w->lineStyleSlot = uint16_t(style);
      applyWaypointLineStyle();
      rebuildLineStyleSlot(style);
    } else {
      w->lineStyleSlot = 0;
      w->lineMode = 2;
    }
  }
  projectModified = 1;
  repaintMainWindow();
}

// Convert supporting point to stopover point (399).
void onConvertSupportingPoint() {
  ProjectSettings& p = projectSettings;
  const int32_t slot = p.currentSlot;
  if (slot < 0 || slot > 9) return;
  const int32_t index = p.currentPoint[slot];
  if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return;
  Waypoint* w = waypoints[slot][index];
  if (!w) return;
  pushUndo(undo::StopoverSwitched);
  w->stopover = 1;
  w->stopoverObjectKind = 0;
  if (TLV::Itinerary* route = routeObjectOf(slot))
    if (TLV::controlPointKind(route, uint32_t(index)) == 6) route->setControlPointKind(uint32_t(index), 7);
  recomputeTiming();
  if (p.mainTab == TabCamera)
    evaluateCameraNow();
  else
    invalidateView();
  refreshSidePanel();
}

}  // namespace

bool applyCameraStripClick(int32_t hit, uint32_t modifiers, int32_t count, int32_t& current,
                           uint8_t* selection) {
  const int32_t n = std::clamp(count, 0, int32_t(kMaxPoints));
  if (hit < 0 || hit >= n) return false;
  int32_t selected = 0;
  for (int32_t i = 0; i < n; ++i)
    if (selection[i]) ++selected;
  const bool ctrl = (modifiers & 0x2) != 0, shift = (modifiers & 0x1) != 0;
  if (!ctrl && !shift) return true;
  if (selected == 0) {
    current = hit;
    selection[hit] = 1;
    return false;
  }
  if (ctrl) {
    if (hit == current) {
      if (selected > 1) {
        selection[hit] = uint8_t(selection[hit] ? 0 : 1);
        for (int32_t i = 0; i < n; ++i)
          if (selection[i]) {
            current = i;
            break;
          }
      }
    } else {
      selection[hit] = uint8_t(selection[hit] ? 0 : 1);
    }
    return false;
  }
  const int32_t a = std::min(hit, current), b = std::max(hit, current);
  for (int32_t i = 0; i < n; ++i) selection[i] = uint8_t(i >= a && i <= b ? 1 : 0);
  return false;
}

bool onCameraPointCommand(int32_t kind, int32_t id) {
  if (kind == Area && id == ctl::CameraTimeline) {
    onStripClick();
    return true;
  }
  if (kind != Button) return false;
  switch (id) {
    case 390: onPositionFromPlace(); return true;
    case 391: onRecalculatePreviews(); return true;
    case 392: onSetCameraSettings(); return true;
    case 393: onCopyCameraPoint(); return true;
    case 394: onPasteCameraPoint(); return true;
    case 395: onNewCameraPoint(); return true;
    case 396: onDeleteCameraPoint(); return true;
    case ctl::CreateStartPoint: onCreateStartingPoint(); return true;
    case ctl::ConvertSupportPoint: onConvertSupportingPoint(); return true;
    default: return false;
  }
}
