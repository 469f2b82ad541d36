// The camera engine's and the scene objects' part of undoing: camera steps put back into the
// live camera values and the camera track, and the scene-object services the undo calls.
#include "animation/undo_services.h"

#include "animation/camera_evaluation.h"
#include "animation/camera_points.h"
#include "animation/camera_track.h"
#include "animation/overlays.h"
#include "animation/route_line.h"
#include "animation/route_timing.h"
#include "animation/scene_objects.h"
#include "model/model_hooks.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "scene/text_object.h"

namespace {
// Brings the live camera, the camera track and the camera strip back in line after an undo.
// restoreCameraStep picks the work by the step's action number: some actions just regenerate and
// redraw, others copy values saved in the step into the live camera globals and then change or
// select a camera point. The track is regenerated before the camera is evaluated on it, and the
// play position is set last, from the point that ended up current. The remaining services restore
// text objects and redraw the current route.
void trackRebuild() {
  undoHooks.updateToolbarState();
  generateCameraTrack();
  evaluateCameraAt(-1, 1);
  undoHooks.scrollCameraStrip();
  undoHooks.drawCameraStrip(1);
}

// Track keys 2 to 7 hold longitude, latitude, distance, pitch, heading and roll. Without
// withPosition the camera keeps its present place and just its distance and angles change.
void liveViewValues(const UndoStep& step, bool withPosition) {
  if (withPosition) {
    cameraLongitude = step.trackKeys[2].value;
    cameraLatitude = step.trackKeys[3].value;
  }
  cameraDistance = step.trackKeys[4].value;
  cameraPitch = step.trackKeys[5].value;
  cameraHeading = step.trackKeys[6].value;
  cameraRoll = step.trackKeys[7].value;
}

void liveSunTime(const Waypoint& w) {
  sunTimeMinute = w.sunMinute;
  sunTimeDay = w.sunDay;
  sunTimeYear = w.sunYear;
}

// The preview rule after a camera point came back or went: a point without a sun time of its
// own outdates only its own preview.
void previewsAfterPointChange(uint8_t timeOfDaySet) {
  // Works on whichever point is current at this moment, so removeAddedCameraPoint selects the
  // neighbour before calling.
  if (timeOfDaySet == 0) {
    freeCameraPreview(projectSettings.currentPoint[cameraTrackSlot]);
    undoHooks.drawCameraStrip(12);
  } else {
    projectSettings.previewsOutdated = 1;
    undoHooks.drawCameraStrip(1);
  }
}

// Fills the live globals first, because the append and insert calls are given a position and a
// time but none of the saved values.
void reinsertCameraPoint(const UndoStep& step) {
  const Waypoint& saved = step.waypointImage;
  liveViewValues(step, true);
  cameraPointStop = static_cast<int16_t>(saved.stopFrames);
  cameraPointAcceleration = saved.accelerationPercent;
  cameraPointBraking = saved.brakingPercent;
  cameraPointHasTime = saved.timeOfDaySet;
  liveSunTime(saved);
  playPosition = saved.stageFrames;  // the deletion kept the play position here
  // Looked up from the current frame, so playPosition must already hold the saved one.
  const int32_t k = cameraPointAtCurrentFrame();
  const int32_t length = animationLength();
  // Converts frames to route time in floating point: frame 150 of 600 with 1000 units gives 250.
  // An empty animation gives 0 instead of dividing by zero.
  const double t = length > 0 ? double(routeTimeUnits) * playPosition / length : 0.0;
  if (k == cameraPointCount())
    appendCameraPoint(1, t);
  else
    insertCameraPoint(k, 1, t);
  recomputeTiming();
  previewsAfterPointChange(saved.timeOfDaySet);
  playPosition = currentCameraPointFrame();
}

void removeAddedCameraPoint(const UndoStep& step) {
  const int32_t n = cameraPointCount();
  // A stale index leaves the track, the selection and the play position untouched.
  if (step.pointIndex < 0 || step.pointIndex >= n) return;
  deleteCameraPoint(step.pointIndex);
  // Steps back to the previous point, so 3 becomes 2, while 0 stays 0.
  selectCameraPoint(std::max(0, projectSettings.currentPoint[cameraTrackSlot] - 1));
  recomputeTiming();
  undoHooks.drawCameraStrip(1);
  previewsAfterPointChange(step.waypointImage.timeOfDaySet);
  playPosition = currentCameraPointFrame();
}

void restoreCameraViewOfPoint(const UndoStep& step) {
  const int32_t c = projectSettings.currentPoint[cameraTrackSlot];
  if (c < 0 || c >= cameraPointCount() || !waypoints[cameraTrackSlot][c]) return;
  // Action 10 also restores the position, the stop and the speed percentages; action 9 restores
  // distance and angles.
  liveViewValues(step, step.action == 10);
  if (step.action == 10) {
    cameraPointStop = static_cast<int16_t>(step.waypointImage.stopFrames);
    cameraPointAcceleration = step.waypointImage.accelerationPercent;
    cameraPointBraking = step.waypointImage.brakingPercent;
  }
  // With the flag at 1 the sun time comes from the point in the track; otherwise it comes from the
  // step, together with its has-time mark, and the point's preview is dropped.
  if (undoRestoredPointSunTime == 1) {
    liveSunTime(*waypoints[cameraTrackSlot][c]);
    undoHooks.drawCameraStrip(1);
  } else {
    liveSunTime(step.waypointImage);
    cameraPointHasTime = step.waypointImage.timeOfDaySet;
    freeCameraPreview(c);
    undoHooks.drawCameraStrip(12);
  }
  selectCameraPoint(c);
  playPosition = currentCameraPointFrame();
}

}  // namespace

namespace undo_services {

void restoreCameraStep(const UndoStep& step) {
  const bool easy = projectSettings.easyAssistMode == 1;
  switch (step.action) {
    case 1:
    case 5:
      trackRebuild();
      break;
    case 2:
    case 3:
      // Easy assist mode regenerates the track but neither evaluates the camera nor redraws the
      // strip.
      if (easy) {
        undoHooks.updateToolbarState();
        generateCameraTrack();
      } else {
        trackRebuild();
      }
      break;
    case 4:
      // In easy assist mode this action does nothing at all.
      if (!easy) {
        generateCameraTrack();
        undoHooks.drawCameraStrip(1);
      }
      break;
    case 6:
      generateCameraTrack();
      undoHooks.drawCameraStrip(1);
      break;
    case 7:
      undoHooks.updateToolbarState();
      generateCameraTrack();
      freeCameraPreview(0);
      undoHooks.drawCameraStrip(12);
      break;
    case 8:
      liveViewValues(step, false);
      undoHooks.updateToolbarState();
      generateCameraTrack();
      undoHooks.drawCameraStrip(1);
      break;
    case 9:
    case 10:
      restoreCameraViewOfPoint(step);
      break;
    case 11:
      reinsertCameraPoint(step);
      break;
    case 12:
      removeAddedCameraPoint(step);
      break;
    case 13:
      // The track itself is kept; the camera is just evaluated again on it.
      evaluateCameraNow();
      undoHooks.scrollCameraStrip();
      undoHooks.drawCameraStrip(1);
      break;
    default:
      break;
  }
}

// Counterpart of reinsertCameraPoint: for a deletion, the stageFrames field of the saved image
// carries the play position, which is read back from there on undo.
void recordCameraExtras(UndoStep& step) {
  if (step.action == 11) step.waypointImage.stageFrames = playPosition;
}

// A null object or one that is not a text fails the cast and is left alone. Each line is a row of
// 41 UTF-16 units.
void setTextLines(TLV::Object* object, const char16_t (*lines)[41]) {
  if (auto* text = dynamic_cast<TLV::Text*>(object)) text->setText(joinedTextLines(lines));
}

// Ignores null and non-text objects in the same way as setTextLines.
void setTextFontStyle(TLV::Object* object, int32_t style) {
  if (auto* text = dynamic_cast<TLV::Text*>(object)) text->setFont(fontFileOfStyle(style));
}

void redrawCurrentRoute(double time) {
  updateItinerary(routeObjectOf(currentSlotIndex()), time);
}
}  // namespace undo_services
