// The Camera tab's settings: the page's option buttons, the sun switch and "Set time", the
// camera mode and its lists, the zoom correction, and the step buttons beside the camera knobs.
// The steps change the current camera values only; the camera point commands store them.
#include <algorithm>
#include <cmath>

#include "animation/camera_evaluation.h"
#include "animation/camera_points.h"
#include "animation/camera_track.h"
#include "animation/route_timing.h"
#include "app/camera_fx.h"
#include "app/view_area.h"
#include "dialogs/message_box.h"
#include "globe/editor_view.h"
#include "globe/viewpoint.h"
#include "gui/text_names.h"
#include "gui/toolkit.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/pages/camera_fx_pages.h"
#include "model/distance_scale.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/undo.h"

namespace {

// Gate for the steps that need a camera point: stepPosition leaves values, knob and label alone
// without one, while viewStepsAllowed also lets the view steps through in easy assist mode.
bool haveCameraPoints() { return slotPointCount(cameraTrackSlot) > 0; }
bool flatMap() { return projectSettings.flatMapMode == 1; }

// Rounds to the nearest unit, halves away from zero.
int32_t nearestUnit(double value) { return static_cast<int32_t>(std::lround(value)); }

// ---- position steps (321, 324) ----

void stepPosition(bool longitude, int32_t delta) {
  const ProjectSettings& p = projectSettings;
  // Without camera points no value changes, but the view is still invalidated and refreshed at the
  // end.
  if (haveCameraPoints()) {
    double& value = longitude ? cameraLongitude : cameraLatitude;
    // Outside the flat map the unit is a minute of arc, so the limits are 180 * 60 and 90 * 60. A
    // step past a limit is dropped, not wrapped: at 180 degrees the unit is 10800, and 10801
    // returns at once.
    const int32_t limit = longitude ? 10800 : 5400;
    const ControlId knob = longitude ? 321 : 324;
    // The flat map counts in 3600ths, the globe in 60ths. On the globe 10.5 becomes 630, a step up
    // gives 631, and 631 / 60 is stored, so a value between two units is first rounded to the
    // nearest one.
    const int32_t unit = flatMap() ? static_cast<int32_t>(value * 3600.0 + 0.5) : nearestUnit(value * 60.0);
    const int32_t next = unit + delta;
    if (next < -limit || next > limit) return;
    if (flatMap()) {
      // The two X or Y bounds may come in either order. They are sorted here because std::clamp
      // requires its low bound not to exceed the high one.
      const double lo = longitude ? std::min(p.flatMapMinX, p.flatMapMaxX) : std::min(p.flatMapMinY, p.flatMapMaxY);
      const double hi = longitude ? std::max(p.flatMapMinX, p.flatMapMaxX) : std::max(p.flatMapMinY, p.flatMapMaxY);
      value = std::clamp(next / 3600.0, lo, hi);
      // The knob is set from the clamped value, not from next, so at the map's edge it stops
      // together with the camera.
      setKnobValue(mainControls, knob, static_cast<int32_t>(value * 3600.0));
    } else {
      value = next / 60.0;
      setKnobValue(mainControls, knob, next);
    }
    if (longitude) drawCameraLongitudeLabel(); else drawCameraLatitudeLabel();
    double v[6];
    // The viewpoint array holds latitude, longitude, distance, heading, pitch and roll, in that
    // order. Reading all six first lets one be replaced while the others keep their values.
    getViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5]);
    if (longitude) v[1] = value; else v[0] = value;
    setViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5], true);
  }
  invalidateView();
  refreshView(0);
}

// ---- view steps (327, 330, 333, 336) ----

// After a view value changed: the view follows it where the view is the camera.
void followViewStep(int32_t component, double value) {
  const ProjectSettings& p = projectSettings;
  // The view follows in two cases: easy assist with the camera view on, or no easy assist with the
  // Camera tab open. Otherwise the step still changes the value and its knob, but the view stays
  // put.
  const bool easyCameraView = p.easyAssistMode != 0 && p.cameraViewOn != 0;
  const bool expertCamera = p.easyAssistMode == 0 && p.mainTab == TabCamera;
  if (!easyCameraView && !expertCamera) return;
  double v[6];
  getViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5]);
  // The component is an index into the same six values: 2 distance, 3 heading, 4 pitch, 5 roll.
  // The callers must pass the index that matches the value they changed.
  v[component] = value;
  setViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5], true);
  invalidateView();
  // Easy assist regenerates the track at once and renders the camera view. In the other case the
  // track stays as it is, and the new value waits in the current camera values until the Set
  // command writes it.
  if (easyCameraView) {
    generateCameraTrack();
    renderCameraView();
  } else {
    refreshView(0);
  }
}

bool viewStepsAllowed() {
  return haveCameraPoints() || projectSettings.easyAssistMode != 0;
}

// Steps run on a square-root scale, so they grow with distance. With a factor of 1, a distance of
// 10500 gives n = 100; one step out gives 101 and 500 + 10201 = 10701, while from 500 the first
// step adds only 1.
void stepZoom(int32_t delta) {
  if (!viewStepsAllowed()) return;
  // A factor of zero or less is replaced by 1, since the distance is divided by it below.
  const double k = rangeCurveFactor > 0.0 ? rangeCurveFactor : 1.0;
  // A distance below 500 counts as position 0, which keeps a negative number out of the square
  // root.
  const int32_t n = nearestUnit(std::sqrt(std::max(0.0, (cameraDistance - 500.0) * k)));
  const int32_t next = n + delta;
  if (next < 0 || next > 4645) return;
  cameraDistance = 500.0 + double(next) * double(next) / k;
  // The knob runs opposite to the distance: position 0, the closest, shows as 4645, and the
  // farthest shows as 0.
  setKnobValue(mainControls, ctl::CameraZoomKnob, 4645 - next);
  drawCameraZoomLabel();
  followViewStep(2, cameraDistance);
}

void stepAngle(ControlId knob, ControlId label, double& value, int32_t lo, int32_t hi,
               int32_t component, int32_t delta) {
  if (!viewStepsAllowed()) return;
  const int32_t next = nearestUnit(value * 10.0) + delta;
  if (next < lo || next > hi) return;
  value = next / 10.0;
  setKnobValue(mainControls, knob, next);
  drawCameraAngleLabel(label, value);
  followViewStep(component, value);
}

// ---- sun steps (339, 342, 345): from the knob's own value, through the knob's handler ----

void stepSun(ControlId knob, int32_t lo, int32_t hi, int32_t delta) {
  // A step beyond either end is ignored and does not carry over: at minute 1439 a step forward
  // leaves both the minute and the day unchanged.
  const int32_t next = knobValueOf(mainControls, knob) + delta;
  if (next < lo || next > hi) return;
  setKnobValue(mainControls, knob, next);
  switch (knob) {
    case 339: sunTimeMinute = int16_t(next); drawSunMinuteLabel(next); break;
    case 342: sunTimeDay = int16_t(next); drawSunDayLabel(next); break;
    default: sunTimeYear = int16_t(next); drawSunYearLabel(next); break;
  }
  // The handler runs last, when the knob, the sun value and the label already agree on the new
  // number.
  callKnobHandler(knob, next);
}

// ---- acceleration, braking, arrival and pause ----

void stepPercent(ControlId knob, ControlId label, int32_t& value, int32_t delta) {
  // Shared by acceleration and braking: the reference decides which current value changes, so knob
  // and label must be passed to match it.
  const int32_t next = value + delta;
  if (next < 0 || next > 100) return;
  value = next;
  setKnobValue(mainControls, knob, next);
  // The label is drawn from the shared labelText, so the formatting has to come directly before
  // the drawing.
  formatLabelInt(463, next);
  drawValueLabel(label, labelText);
}

// This moves the play position itself, not a separate arrival value, hence the invalidated view.
// In Automatic and Manual mode the Set command later moves the current camera point to that
// position if its stage ends elsewhere.
void stepArrival(int32_t delta) {
  const int32_t next = playPosition + delta;
  if (next < 0 || next > 60000) return;
  playPosition = next;
  setKnobValue(mainControls, ctl::CameraArrivalTimeKnob, next);
  drawTimecodeLabel(1987, next);
  invalidateView();
}

// The sum is formed in 32 bits and checked before narrowing; the upper limit of 15000 fits in
// int16_t. The view is not touched, because only the pause of the current values changes.
void stepPause(int32_t delta) {
  const int32_t next = int32_t(cameraPointStop) + delta;
  if (next < 0 || next > 15000) return;
  cameraPointStop = int16_t(next);
  setKnobValue(mainControls, ctl::CameraPauseKnob, next);
  drawTimecodeLabel(1989, next);
}

// Returns true for each known step button, even when the step itself was refused at a limit, so
// the caller treats the command as handled. The sign depends on the group: the first button of a
// pair adds for position and angles, but subtracts for zoom, sun, percentages, arrival and pause.
bool onCameraStep(int32_t id) {
  switch (id) {
    case 322: stepPosition(true, 1); return true;
    case 323: stepPosition(true, -1); return true;
    case 325: stepPosition(false, 1); return true;
    case 326: stepPosition(false, -1); return true;
    case 328: stepZoom(-1); return true;  // closer
    case 329: stepZoom(1); return true;
    // The heading does not wrap at a full turn: 36000 tenths allow ten turns either way.
    case 331: stepAngle(330, 1328, cameraHeading, -36000, 36000, 3, 1); return true;
    case 332: stepAngle(330, 1328, cameraHeading, -36000, 36000, 3, -1); return true;
    case 334: stepAngle(333, 1330, cameraPitch, 0, 900, 4, 1); return true;
    case 335: stepAngle(333, 1330, cameraPitch, 0, 900, 4, -1); return true;
    case 337: stepAngle(336, 1332, cameraRoll, -900, 900, 5, 1); return true;
    case 338: stepAngle(336, 1332, cameraRoll, -900, 900, 5, -1); return true;
    case 340: stepSun(339, 0, 1439, -1); return true;
    case 341: stepSun(339, 0, 1439, 1); return true;
    // The day counts from 0, so 0 to 364 covers 365 days.
    case 343: stepSun(342, 0, 364, -1); return true;
    case 344: stepSun(342, 0, 364, 1); return true;
    case 346: stepSun(345, 1900, 2100, -1); return true;
    case 347: stepSun(345, 1900, 2100, 1); return true;
    case 349: stepPercent(348, 1982, cameraPointAcceleration, -1); return true;
    case 350: stepPercent(348, 1982, cameraPointAcceleration, 1); return true;
    case 352: stepPercent(351, 1985, cameraPointBraking, -1); return true;
    case 353: stepPercent(351, 1985, cameraPointBraking, 1); return true;
    case 355: stepArrival(-1); return true;
    case 356: stepArrival(1); return true;
    case 358: stepPause(-1); return true;
    case 359: stepPause(1); return true;
    default: return false;
  }
}

// ---- zoom correction (753-755) ----

void afterZoomCorrection() {
  // The previews are only marked as outdated here; onRecalculatePreviews clears the mark. The
  // strip is redrawn only outside easy assist mode.
  projectSettings.previewsOutdated = 1;
  if (projectSettings.easyAssistMode == 0) drawCameraStrip(1);
}

void stepZoomCorrection(int32_t delta) {
  ProjectSettings& p = projectSettings;
  const int32_t next = p.zoomCorrection + delta;
  if (next < 0 || next > 2000) return;
  // The undo step comes after the range check and before the change, so a refused step leaves no
  // entry in the history.
  pushUndo(undo::CameraZoomCorrection);
  p.zoomCorrection = int16_t(next);
  setKnobValue(mainControls, ctl::CameraZoomCorrectionKnob, next);
  drawZoomCorrectionLabel(next);
  callKnobHandler(ctl::CameraZoomCorrectionKnob, next);
  afterZoomCorrection();
}

// ---- lists and switches ----

void afterTrackChange() {
  // Common ending for changes to the whole track. Callers regenerate the track first, as the
  // camera is evaluated on it here.
  evaluateCameraAt(-1, 1);
  scrollCameraStrip();
  drawCameraStrip(1);
  invalidateView();
  refreshView(0);
}

void onCameraFollows(int32_t value) {
  ProjectSettings& p = projectSettings;
  // Choosing the entry already in force stops here, without an undo step, outdated previews or a
  // new track.
  if (value == p.cameraFollows) return;
  pushUndo(undo::CameraFollows);
  p.cameraFollows = int16_t(value);
  p.previewsOutdated = 1;
  updateToolbarState();
  generateCameraTrack();
  afterTrackChange();
  refreshSidePanel();
}

// The preset and calm-movement lists re-time the whole track.
void onPresetOrCalm(ControlId id, int32_t value) {
  ProjectSettings& p = projectSettings;
  // Id 752 is the preset list; the other caller, 760, is the calm-movement list. The same test
  // picks the stored field, the undo action and the redraw path, so all of them must stay in step.
  const int32_t stored = id == 752 ? p.cameraPreset : p.calmMovement;
  if (value == stored) return;
  pushUndo(id == 752 ? undo::CameraPerspectivePreset : undo::CameraCalmMovement);
  if (id == 752) p.cameraPreset = int16_t(value); else p.calmMovement = uint8_t(value);
  p.previewsOutdated = 1;
  updateToolbarState();
  generateCameraTrack();
  if (p.easyAssistMode == 0) {
    if (id == 752) {
      evaluateCameraNow();
      invalidateView();
      scrollCameraStrip();
      drawCameraStrip(1);
      refreshView(0);
    } else {
      afterTrackChange();
    }
  } else if (p.cameraViewOn != 0) {
    // In easy assist the view is rendered only when it shows the camera; with the camera view off,
    // just the side panel is refreshed.
    invalidateView();
    renderCameraView();
  }
  refreshSidePanel();
}

void onSunTimeBase(int32_t value) {
  ProjectSettings& p = projectSettings;
  if (value == p.sunTimeZone) return;
  pushUndo(undo::SunTimeZone);
  p.sunTimeZone = int16_t(value);
  p.previewsOutdated = 1;
  // The time zone leaves the track as it is, so the camera is evaluated again without
  // generateCameraTrack.
  evaluateCameraNow();
  scrollCameraStrip();
  drawCameraStrip(1);
  invalidateView();
  refreshView(0);
  refreshSidePanel();
}

void onRollFromHead() {
  ProjectSettings& p = projectSettings;
  pushUndo(undo::CameraRollMovement);
  // The control already holds the new state, so it is read rather than toggled, after the undo
  // step has been pushed.
  p.rollMovementOn = controlValueOf(mainControls, ctl::CameraRollMovementSwitch);
  p.previewsOutdated = 1;
  evaluateCameraAt(-1, 1);
  scrollCameraStrip();
  drawCameraStrip(1);
  invalidateView();
  renderCameraView();
  drawPlayTimecode();
  refreshCameraPanel();
  drawOverviewMap();
}

// The camera mode: a new mode replaces the camera track, so the user is asked first; the undo
// history is emptied only for a real change the user agreed to.
void onCameraMode(int32_t chosen) {
  ProjectSettings& p = projectSettings;
  const int32_t old = p.cameraMode;
  if (chosen == old) return;
  // A suppressed question counts as agreement, so the mode then changes without asking.
  bool yes = (preferences.suppressedQuestions & kAskCameraSettings) != 0;
  if (!yes) {
    const int32_t answer = showMessageBox(textOf(txt::BySwitchYouWillLoseAll), 218, areaWidth(), areaHeight());
    // The answer is a set of bits, and a negative number would have many of them set, so it must
    // be positive before the bit is tested.
    yes = answer > 0 && (answer & MessageFirst) != 0;
    // The wish not to be asked again is kept only together with a yes. Stored with a refusal, it
    // would make the next mode change go through unasked.
    if (yes && (answer & MessageDoNotAskAgain)) preferences.suppressedQuestions |= kAskCameraSettings;
  }
  if (!yes) {
    // The list already shows the refused choice: put the mode still in force back.
    selectComboValue(mainControls, ctl::CameraModeCombo, old);
    drawControlImage(mainWindow, mainControls, ctl::CameraModeCombo);
    return;
  }
  pushUndo(kUndoClearHistory);
  p.previewsOutdated = 1;
  // Leaving Static mode goes through Automatic first: a track is generated in that mode, and the
  // chosen mode then generates its own from it.
  if (old == cameraStatic) {
    p.cameraMode = cameraAutomatic;
    generateCameraTrack();
  }
  p.cameraMode = uint8_t(chosen);
  if (chosen == cameraStatic || chosen == cameraSimple || chosen == cameraDrones) {
    p.singleSunTime = 0;
    // These three modes start from one common sun time: the current values, the start and the
    // arrival all become minute 720, which is noon, on day 181 of 2020.
    sunTimeMinute = p.sunStartMinute = p.sunArrivalMinute = 720;
    sunTimeDay = p.sunStartDay = p.sunArrivalDay = 181;
    sunTimeYear = p.sunStartYear = p.sunArrivalYear = 2020;
  }
  generateCameraTrack();
  // The new track can make the film shorter: a play position past its end goes to the end, as
  // the time bar puts it.
  const int32_t length = std::max(animationLength(), 0);
  // The unsigned comparison also catches a negative play position, which turns into a very large
  // number and goes to the end as well.
  if (uint32_t(playPosition) > uint32_t(length)) playPosition = length;
  evaluateCameraAt(-1, 1);
  scrollCameraStrip();
  drawCameraStrip(1);
  evaluateCameraNow();
  invalidateView();
  refreshView(0);
  layoutControls();
  refreshSidePanel();
}

// "Set time": the sun knobs' values become the project's start or arrival time.
void onSetTime() {
  ProjectSettings& p = projectSettings;
  pushUndo(undo::CameraSunTime);
  if (p.sunTimePage == 1) {
    p.sunArrivalMinute = sunTimeMinute;
    p.sunArrivalDay = sunTimeDay;
    p.sunArrivalYear = sunTimeYear;
  } else if (p.sunTimePage == 0) {
    // The comparison must come before the start is overwritten. If start and arrival were equal,
    // they stay equal: with both at minute 720, setting 600 on the start page moves both. If the
    // arrival was already at 900, only the start changes.
    const bool same = p.sunStartMinute == p.sunArrivalMinute && p.sunStartDay == p.sunArrivalDay &&
                      p.sunStartYear == p.sunArrivalYear;
    p.sunStartMinute = sunTimeMinute;
    p.sunStartDay = sunTimeDay;
    p.sunStartYear = sunTimeYear;
    if (same) {
      p.sunArrivalMinute = sunTimeMinute;
      p.sunArrivalDay = sunTimeDay;
      p.sunArrivalYear = sunTimeYear;
    }
  }
  generateCameraTrack();
  p.previewsOutdated = 1;
  drawCameraStrip(1);
}

}  // namespace

// Returns true when the command belongs to this page, and false so that the caller can offer it
// elsewhere.
bool onCameraSettingsCommand(int32_t kind, int32_t id) {
  ProjectSettings& p = projectSettings;
  switch (kind) {
    case OptionButton:
      if (id == 319 || id == 320) {
        // The buttons' ids are consecutive, so the offset is the page number: 319 gives 0 and 320
        // gives 1. In the same way 361 selects the start time and 362 the arrival time that
        // onSetTime writes.
        p.cameraPointSection = int16_t(id - 319);
      } else if (id == 361 || id == 362) {
        p.sunTimePage = uint8_t(id - 361);
      } else {
        return false;
      }
      refreshSidePanel();
      return true;
    case Toggle:
      if (id == 360) {
        // Only the current value changes; the camera point receives it when the Set command or a
        // new point stores it.
        cameraPointHasTime = uint8_t(controlValueOf(mainControls, ctl::CameraPointSunSwitch));
        refreshSidePanel();
        invalidateView();
        return true;
      }
      if (id == 761) {
        onRollFromHead();
        return true;
      }
      return false;
    case Button:
      if (id == 377) {
        onSetTime();
        return true;
      }
      if (id == 754 || id == 755) {
        stepZoomCorrection(id == 755 ? 1 : -1);
        return true;
      }
      // Button ids not handled above are tried as step buttons, and that result decides whether
      // the command was handled.
      return onCameraStep(id);
    case Combo: {
      const int32_t value = selectedValueOf(mainControls, id);
      switch (id) {
        case 750: onCameraMode(value); return true;
        case 751: onCameraFollows(value); return true;
        case 752:
        case 760: onPresetOrCalm(id, value); return true;
        case 659: onSunTimeBase(value); return true;
        default: return false;
      }
    }
    case RotaryKnob:
      if (id == 753) {
        // Turning the knob by hand ends in the same handler and preview marking as the step
        // buttons.
        callKnobHandler(ctl::CameraZoomCorrectionKnob, knobValueOf(mainControls, ctl::CameraZoomCorrectionKnob));
        afterZoomCorrection();
        return true;
      }
      if (id == 348 || id == 351) {
        // The acceleration and braking knobs write the same current values as stepPercent, so
        // turning and stepping continue from each other.
        const int32_t value = knobValueOf(mainControls, id);
        (id == 348 ? cameraPointAcceleration : cameraPointBraking) = value;
        formatLabelInt(463, value);
        drawValueLabel(id == 348 ? 1982 : 1985, labelText);
        return true;
      }
      return false;
    default:
      return false;
  }
}
