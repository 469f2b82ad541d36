// The camera page's knobs, the top bar's zoom and marker-size knobs and the position knobs of
// free objects and free texts: most of them move the viewpoint at once.
#include <algorithm>
#include <cmath>

#include "animation/camera_points.h"
#include "animation/camera_track.h"
#include "animation/route_timing.h"
#include "globe/editor_view.h"
#include "globe/viewpoint.h"
#include "gui/control_list.h"
#include "gui/text_format.h"
#include "gui/text_tables.h"
#include "gui/value_format.h"
#include "mainwindow/knobs/knob_handlers.h"
#include "mainwindow/mainwindow.h"
#include "model/free_objects.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/undo.h"

namespace {

bool inFlatMap() { return projectSettings.flatMapMode == 1; }
bool inCameraView() { return projectSettings.mainTab == 3; }
int32_t cameraPoints() { return slotPointCount(cameraTrackSlot); }

void renderView() {
  invalidateView();
  refreshView(0);
}

// Renders one frame through the camera track, as the film shows it.
void renderAsFilm() {
  // The flag is a global, so its former value is put back instead of a fixed 0, which would also
  // end a film rendering that was already on. Both callers invalidate the view first.
  const int32_t previous = cameraViewRender;
  cameraViewRender = 1;
  refreshView(0);
  cameraViewRender = previous;
}

// The viewpoint as the camera knobs read it: the range lifted to 500, the distance on the zoom
// scale (at least 500).
struct View {
  double latitude = 0, longitude = 0, distance = 500, heading = 0, pitchArg = 90, roll = 0;
};
// A handler reads the whole view, changes one part and writes everything back through applyView,
// so the other parts stay as they were read. As the reading is clamped, a distance below 500 comes
// back as 500 even if the handler changes something else.
View readView() {
  View v;
  getViewpointClamped(v.latitude, v.longitude, v.distance, v.heading, v.pitchArg, v.roll);
  return v;
}
// The zoom in setViewZoom passes false for rederive; the other callers pass true.
void applyView(const View& v, bool rederive) {
  setViewpoint(v.latitude, v.longitude, v.distance, v.heading, v.pitchArg, v.roll, rederive);
}

// A flat-map coordinate of a knob value (1/3600 of a frame unit), pulled into the frame's bounds;
// when pulled, the knob jumps to the bound.
double flatMapCoordinate(int32_t value, double minimum, double maximum, int32_t knob) {
  // For example, the value 7200 is 2.0 frame units. With a maximum of 1.5 the result becomes 1.5
  // and the knob is set to 5400, so that it agrees with the coordinate that is stored.
  double c = value / 3600.0;
  if (c < minimum || c > maximum) {
    c = c < minimum ? minimum : maximum;
    setKnobValue(mainControls, knob, static_cast<int32_t>(std::trunc(c * 3600.0)));
  }
  return c;
}

// "%.2f%%" of a flat-map coordinate as a share of the frame's maximum.
void flatMapLabel(double c, double maximum) {
  // The share is taken from the maximum alone, not from the span between the bounds: 0.5 of a
  // maximum of 2.0 shows 25 percent. A maximum of zero shows 0 instead of dividing by it.
  formatLabelDouble(txt::FormatFixed2Percent, maximum != 0.0 ? c * 100.0 / maximum : 0.0);
}

void positionLabel(double degrees, bool latitude) {
  char16_t text[64];
  if (latitude) formatLatitude(text, degrees);
  else formatLongitude(text, degrees);
  size_t n = 0;
  // At most 31 characters are copied, which leaves room for the closing zero in the 32 characters
  // of labelText.
  for (; text[n] && n < 31; ++n) labelText[n] = text[n];
  labelText[n] = 0;
}

void setCameraPosition(int32_t value, bool latitude) {
  View v = readView();
  double c;
  if (inFlatMap()) {
    c = latitude ? flatMapCoordinate(value, projectSettings.flatMapMinY,
                                     projectSettings.flatMapMaxY, ctl::CameraLatitudeKnob)
                 : flatMapCoordinate(value, projectSettings.flatMapMinX,
                                     projectSettings.flatMapMaxX, ctl::CameraLongitudeKnob);
    flatMapLabel(c, latitude ? projectSettings.flatMapMaxY : projectSettings.flatMapMaxX);
  } else {
    // Outside the flat map the knob counts sixtieths of a degree: 3030 is 50.5 degrees. The flat
    // map branch has a finer scale of 3600 steps to a unit.
    c = value / 60.0;
    positionLabel(c, latitude);
  }
  (latitude ? v.latitude : v.longitude) = c;
  applyView(v, true);
  (latitude ? cameraLatitude : cameraLongitude) = c;
  drawValueLabel(latitude ? ctl::CameraLatitudeValueLabel : ctl::CameraLongitudeValueLabel,
                 labelText);
  renderView();
}

enum class CameraPart { horizon, pitch, azimuth, zoom };

// The horizon, pitch, azimuth and zoom knobs: stores the camera value, shows it in the knob's
// label and applies the changed view, in the simple mode as a new camera track played as film,
// otherwise to the camera view only while it is shown.
void setCameraPart(CameraPart part, int32_t value) {
  const bool easy = projectSettings.easyAssistMode == 1;
  // Without camera points there is no camera value to edit, so the knob does nothing, not even its
  // label. The easy mode goes on, as it generates its track itself further down.
  if (cameraPoints() == 0 && !easy) return;
  View v = readView();
  switch (part) {
    case CameraPart::horizon:
      // The three angle knobs count tenths of a degree, so 125 becomes 12.5. Each case stores the
      // camera value, draws the label and puts the value into v, which is not applied before the
      // switch has ended.
      cameraRoll = value / 10.0;
      formatLabelDouble(txt::FormatFixed2Degree, cameraRoll);
      drawValueLabel(ctl::CameraHorizonValueLabel, labelText);
      v.roll = cameraRoll;
      break;
    case CameraPart::pitch:
      cameraPitch = value / 10.0;
      formatLabelDouble(txt::FormatFixed2Degree, cameraPitch);
      drawValueLabel(ctl::CameraPitchValueLabel, labelText);
      v.pitchArg = cameraPitch;
      break;
    case CameraPart::azimuth:
      cameraHeading = value / 10.0;
      formatLabelDouble(txt::FormatFixed2Degree, cameraHeading);
      drawValueLabel(ctl::CameraAzimuthValueLabel, labelText);
      v.heading = cameraHeading;
      break;
    case CameraPart::zoom: {
      // The distance falls with the square of what is left to the top value 4645, so steps get
      // finer when close. At 4645 w is 0 and the distance is 500. Beyond that value it would grow
      // again. setViewZoom repeats this formula, so both have to change together.
      const double w = 4645.0 - value;
      cameraDistance = w * w / rangeCurveFactor + 500.0;
      formatLabelDouble(txt::FormatFixed2Percent, zoomKnobPercent(value));
      drawValueLabel(ctl::CameraZoomValueLabel, labelText);
      v.distance = std::max(500.0, cameraDistance);
      break;
    }
  }
  if (easy) {
    // The return comes after the switch on purpose of order: the camera value and its label are
    // already updated, and only the view and the track stay as they are while the camera view is
    // off.
    if (projectSettings.cameraViewOn != 1) return;
    applyView(v, true);
    invalidateView();
    generateCameraTrack();
    renderAsFilm();
  } else if (projectSettings.easyAssistMode == 0 && inCameraView()) {
    applyView(v, true);
    renderView();
  }
}

void percentOrOffLabel(int32_t label, int32_t value) {
  // Zero shows the word from the text table in place of a number. It is passed as an argument to
  // %s, so a percent sign in a translation is not read as a format.
  if (value == 0) formatText(labelText, 32, u"%s", textOf(txt::Off_237));
  else formatLabelInt(txt::FormatIntPercent, value);
  drawValueLabel(label, labelText);
}

// The position knobs of the current free object or free text.
void setFreeItemPosition(int32_t value, bool text, bool latitude) {
  const int32_t index = text ? projectSettings.currentFreeText : projectSettings.currentFreeObject;
  const int32_t count = text ? projectSettings.freeTextCount : projectSettings.freeObjectCount;
  const int32_t capacity = text ? kMaxFreeTexts : kMaxFreeObjects;
  // Without a current item there is nothing to record or move.
  if (index < 0 || index >= count || index >= capacity) return;
  // The undo step has to be taken before the field is written, as it would otherwise record the
  // new position. It comes after the index check, so a rejected call leaves no step behind.
  pushUndo(text ? (latitude ? undo::FreeTextLatitude : undo::FreeTextLongitude)
                : (latitude ? undo::FreeObjectLatitude : undo::FreeObjectLongitude));
  const int32_t section =
      text ? projectSettings.freeTextSection : projectSettings.freeObjectSection;
  if (section == 0) {
    double* longitude = text ? &freeTexts[index].longitude : &freeObjects[index].longitude;
    double* latitudeField = text ? &freeTexts[index].latitude : &freeObjects[index].latitude;
    // The reference points straight into the array of texts or objects, so the assignments below
    // change the item itself.
    double& field = latitude ? *latitudeField : *longitude;
    const bool onScreen =
        (text ? freeTexts[index].screenFixed : freeObjects[index].screenFixed) != 0;
    const int32_t knob =
        text ? (latitude ? ctl::FreeTextLatitudeKnob : ctl::FreeTextLongitudeKnob)
             : (latitude ? ctl::FreeObjectLatitudeKnob : ctl::FreeObjectLongitudeKnob);
    // The same knob value has three meanings, and a fixed place on the screen takes precedence
    // over the flat map. The value 3600 is 36 percent of the screen, 1.0 frame unit on the flat
    // map or 60 degrees on the globe.
    if (onScreen) {
      field = value / 100.0;
      formatLabelDouble(txt::FormatFixed2Percent, field);
    } else if (inFlatMap()) {
      field = latitude ? flatMapCoordinate(value, projectSettings.flatMapMinY,
                                           projectSettings.flatMapMaxY, knob)
                       : flatMapCoordinate(value, projectSettings.flatMapMinX,
                                           projectSettings.flatMapMaxX, knob);
      flatMapLabel(field, latitude ? projectSettings.flatMapMaxY : projectSettings.flatMapMaxX);
    } else {
      field = value / 60.0;
      positionLabel(field, latitude);
    }
    drawValueLabel(
        text ? (latitude ? ctl::FreeTextLatitudeValueLabel : ctl::FreeTextLongitudeValueLabel)
             : (latitude ? ctl::FreeObjectLatitudeValueLabel : ctl::FreeObjectLongitudeValueLabel),
        labelText);
  }
  renderView();
}

}  // namespace

double zoomKnobPercent(int32_t value) {
  const double w = 4645.0 - value;
  // Turns the knob's range into 0 to 100 percent on a logarithmic curve: at 0 the logarithm is
  // that of 1, giving 0, and at 4645 that of 101, giving 100. The value 418 already gives about
  // 50. The argument stays positive only for values above -46.45.
  return 49.89219858 * std::log10(101.0 - w / 46.45);
}

void setCameraLongitude(Control*, int32_t, int32_t value) { setCameraPosition(value, false); }
void setCameraLatitude(Control*, int32_t, int32_t value) { setCameraPosition(value, true); }
void setCameraZoom(Control*, int32_t, int32_t value) { setCameraPart(CameraPart::zoom, value); }
void setCameraAzimuth(Control*, int32_t, int32_t value) {
  setCameraPart(CameraPart::azimuth, value);
}
void setCameraPitch(Control*, int32_t, int32_t value) { setCameraPart(CameraPart::pitch, value); }
void setCameraHorizon(Control*, int32_t, int32_t value) {
  setCameraPart(CameraPart::horizon, value);
}

void setSunTime(Control*, int32_t, int32_t value) {
  sunTimeMinute = static_cast<int16_t>(value);
  // The value counts minutes of the day: 870 gives 14 and 30.
  formatText(labelText, 32, textOf(txt::OclockFormat), value / 60, value % 60);
  drawValueLabel(ctl::SunMinuteValueLabel, labelText);
  renderView();
}

void setSunDate(Control*, int32_t, int32_t value) {
  sunTimeDay = static_cast<int16_t>(value);
  // formatDayOfYear fills dayOfYearText, not labelText, so it must run before the label is drawn
  // from that buffer.
  formatDayOfYear(value);
  drawValueLabel(ctl::SunDayValueLabel, dayOfYearText);
  renderView();
}

void setSunYear(Control*, int32_t, int32_t value) {
  sunTimeYear = static_cast<int16_t>(value);
  formatText(labelText, 32, u"%d", value);
  drawValueLabel(ctl::SunYearValueLabel, labelText);
  renderView();
}

void setCameraAccelerationDistance(Control*, int32_t, int32_t value) {
  // Only the stored value and the label change here; neither the track nor the view is renewed.
  // The braking and pause knobs behave the same.
  cameraPointAcceleration = value;
  percentOrOffLabel(ctl::CameraAccelerationDistanceValueLabel, value);
}

void setCameraBrakingDistance(Control*, int32_t, int32_t value) {
  cameraPointBraking = value;
  percentOrOffLabel(ctl::CameraBrakingDistanceValueLabel, value);
}

void setCameraPause(Control*, int32_t, int32_t value) {
  cameraPointStop = static_cast<int16_t>(value);
  formatTimecode(value, labelText);
  drawValueLabel(ctl::CameraPauseValueLabel, labelText);
}

void setCameraArrivalTime(Control*, int32_t, int32_t value) {
  // The knob moves the play position itself, so the view rendered at the end is the one for the
  // new time.
  playPosition = value;
  formatTimecode(value, labelText);
  drawValueLabel(ctl::CameraArrivalTimeValueLabel, labelText);
  // The bar's fill at the new position, without re-timing; drawTimeBarPercent also redraws
  // the timecode.
  const int32_t length = animationLength();
  // An empty animation gives 0 instead of a division by zero, and a position past the end stops at
  // 100. The cast to double comes before the multiplication, which keeps large positions from
  // overflowing and keeps the fraction: 250 of 1000 gives 25.
  const double percent = length > 0 ? std::min(100.0, double(playPosition) * 100.0 / length) : 0.0;
  drawTimeBarPercent(percent);
  renderView();
}

void setZoomCorrection(Control*, int32_t, int32_t value) {
  pushUndo(undo::CameraZoomCorrection);
  projectSettings.zoomCorrection = static_cast<int16_t>(value);
  // The setting is stored in tenths of a percent: 125 shows as 12.5.
  formatLabelDouble(txt::FormatFixed1Percent, value / 10.0);
  drawValueLabel(ctl::CameraZoomCorrectionValueLabel, labelText);
  // The track is generated anew in every case, so it is up to date when the camera view is opened
  // later. Only the rendering depends on whether the camera is shown now.
  generateCameraTrack();
  if ((projectSettings.easyAssistMode == 1 && projectSettings.cameraViewOn == 1) ||
      inCameraView()) {
    invalidateView();
    renderAsFilm();
  }
}

void setViewZoom(Control*, int32_t, int32_t value) {
  const double w = 4645.0 - value;
  const double p = zoomKnobPercent(value);
  const double c = w * w / rangeCurveFactor + 500.0;
  if (inCameraView()) {
    // In the camera view the camera page's own zoom knob and label follow the top bar, also when
    // there are no points. The view distance and cameraDistance change only if a point exists.
    setKnobValue(mainControls, ctl::CameraZoomKnob, value);
    formatLabelDouble(txt::FormatFixed2Percent, p);
    drawValueLabel(ctl::CameraZoomValueLabel, labelText);
    if (cameraPoints() > 0) {
      View v = readView();
      v.distance = std::max(500.0, c);
      applyView(v, false);
      cameraDistance = c;
    }
  } else {
    View v = readView();
    // Outside the camera view the distance goes into the project settings and cameraDistance is
    // left alone, so zooming in the editor does not alter the camera.
    projectSettings.savedViewDistance = c;
    v.distance = std::max(500.0, c);
    applyView(v, false);
  }
  // labelText is shared, so the camera label above had to be drawn before this line overwrites it
  // with the one-decimal form for the top bar.
  formatLabelDouble(txt::FormatFixed1Percent, p);
  drawValueLabel(ctl::ZoomLabel, labelText);
  renderView();
}

void setRouteMarkerSize(Control*, int32_t, int32_t value) {
  // The camera view and the editor keep separate marker sizes, so the knob changes the one for the
  // view now shown.
  if (inCameraView()) projectSettings.routeMarkerSizeCamera = static_cast<int16_t>(value);
  else projectSettings.routeMarkerSizeEditor = static_cast<int16_t>(value);
  formatLabelInt(txt::FormatIntPercent, value);
  drawValueLabel(ctl::MarkerSizeLabel, labelText);
  renderView();
}

void setFreeObjectLongitude(Control*, int32_t, int32_t value) {
  // The two flags after the value are text and latitude, in that order; swapping them would move
  // the other kind of item.
  setFreeItemPosition(value, false, false);
}
void setFreeObjectLatitude(Control*, int32_t, int32_t value) {
  setFreeItemPosition(value, false, true);
}
void setFreeTextLongitude(Control*, int32_t, int32_t value) {
  setFreeItemPosition(value, true, false);
}
void setFreeTextLatitude(Control*, int32_t, int32_t value) {
  setFreeItemPosition(value, true, true);
}

void onTimelineScroll() {
  drawCameraStrip(1);
  // The strip follows the thumb at once, unless the window-state flags ask for deferred paints.
  if (!(preferences.windowState & 0x8) && windowDirty && mainWindow) flushWindow(mainWindow);
}
