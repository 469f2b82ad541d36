// The pages of the Camera and Optical FX tabs: the camera point page laid out by camera mode,
// the project-wide sun page, the six optical effect pages, and the in-place refresh of the
// camera knobs while the play position or the camera moves.
//
// Sections: scales and label writers; Camera tab pages; refreshCameraPanel; Optical FX pages;
// registration.

#include "mainwindow/pages/camera_fx_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "animation/camera_points.h"
#include "animation/route_timing.h"
#include "globe/viewpoint.h"
#include "gui/text_names.h"
#include "gui/toolkit.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/pages/pages.h"
#include "mainwindow/panel_frames.h"
#include "model/distance_scale.h"
#include "model/project_settings.h"
#include "platform/text.h"

// ---- scales and label writers -----------------------------------------------------------------

namespace {

// The text each value label of the two tabs shows now.
std::map<int32_t, std::u16string>& shownLabels() {
  // Built on first use and kept for the whole run. Entries are overwritten but not removed when
  // the page changes, so a label that is no longer on screen still has its last text here.
  static std::map<int32_t, std::u16string> labels;
  return labels;
}

void showLabel(ControlId label, const char16_t* text) {
  // The text is recorded before it is drawn, and a null text is recorded as an empty one. Labels
  // on these pages should be written through here; a direct drawValueLabel call would leave the
  // record behind what the screen shows.
  shownLabels()[label] = text ? text : u"";
  drawValueLabel(label, text);
}

}  // namespace

std::u16string cameraFxLabelText(int32_t label) {
  // Looks the label up with find, because indexing the map would add an empty entry for each
  // unknown label asked about. An empty result can mean either that the label was never written or
  // that it was written empty.
  auto it = shownLabels().find(label);
  return it == shownLabels().end() ? std::u16string() : it->second;
}

// The square root makes a knob step cover little distance near the ground and much far away. With
// a range factor of 1, a distance of 10500 gives the root of 10000, which is 100, and a distance
// of 500 or less gives 0.
double cameraZoomScale(double distance, double rangeFactor) {
  // Distances below the nearest one count as the nearest (a NaN root would reach the knob).
  return std::sqrt(std::max(0.0, (distance - 500.0) * rangeFactor));
}

int32_t cameraZoomKnobValue(double distance, double rangeFactor) {
  // The knob runs against the distance: the nearest position is 4645 and moving away lowers it.
  // Adding 0.5 before the cast rounds to the nearest step, so a scale of 100 gives 4545.
  return 4645 - static_cast<int32_t>(cameraZoomScale(distance, rangeFactor) + 0.5);
}

double cameraZoomPercent(double distance, double rangeFactor) {
  // Turns the scale into a logarithmic percentage. Scale 0 gives 49.89 * log10(101) = 100 %, scale
  // 4645 gives log10(1) = 0 %, and the halfway scale 2322.5 gives about 85.19 %. The logarithm
  // needs a positive argument, so the scale has to stay below 101 * 46.45 = 4691.45.
  return 49.89219858 * std::log10(101.0 - cameraZoomScale(distance, rangeFactor) / 46.45);
}

int32_t cameraPositionKnobValue(double degrees, bool flatMap) {
  // The two maps use different knob units: 3600 steps per unit on a flat map, 60 per degree on the
  // globe. A flat position of 0.25 becomes 900, and 10.51 degrees becomes 630.6 + 0.5, cut to 631.
  // Code that reads these knobs back has to divide by the factor of the same map mode.
  if (flatMap) return static_cast<int32_t>(degrees * 3600.0);
  return static_cast<int32_t>(degrees * 60.0 + 0.5);
}

// Angles are held in tenths of a degree, and the cast cuts towards zero: 45.27 becomes 452 and
// -45.27 becomes -452.
int32_t cameraAngleKnobValue(double degrees) { return static_cast<int32_t>(degrees * 10.0); }

namespace {

// A UI text's format with up to two integer or one double argument, into labelText.
template <typename... Values>
void formatWith(int textNumber, const char16_t* fallback, Values... values) {
  const char16_t* format = textOf(textNumber);
  // A text that is missing or empty in the text table falls back to the built-in format, so the
  // label still shows its value.
  if (!format || !*format) format = fallback;
  const std::string f = platform::utf16ToUtf8(format);
  char buffer[128];
  // The format is only known at run time, so the compiler can't check it against the arguments.
  // Each text number used here must therefore hold a format whose placeholders match the caller's
  // types, an int or a double. The result is cut to the 128-byte buffer and then has to fit the 32
  // units of labelText.
  std::snprintf(buffer, sizeof buffer, f.c_str(), values...);
  platform::u16ToArray(labelText, 32, platform::utf8ToUtf16(buffer));
}

bool flatMap() { return projectSettings.flatMapMode == 1; }

// The larger of the two stored bounds counts as the maximum, so a project whose bounds are stored
// in reverse order still works. clampCameraToFlatMap takes the smaller one as the minimum in the
// same way.
double flatMaxX() { return std::max(projectSettings.flatMapMinX, projectSettings.flatMapMaxX); }
double flatMaxY() { return std::max(projectSettings.flatMapMinY, projectSettings.flatMapMaxY); }

// A share of a flat map's maximum; a maximum of 0 shows 0 rather than a division by zero.
double shareOf(double value, double maximum) {
  return maximum != 0.0 ? value * 100.0 / maximum : 0.0;
}

}  // namespace

void formatSunMinute(int32_t minute, char16_t* out) {
  // Splits minutes since midnight into hours and minutes: 615 gives 10 and 15, shown as 10:15.
  formatWith(txt::OclockFormat, u"%2d:%02d o'clock", int(minute / 60), int(minute % 60));
  // Copies all 32 units whatever the length of the text, so the caller's buffer must have room for
  // 32. labelText is overwritten on the way, and any text still needed from it must be used before
  // this call.
  std::copy(labelText, labelText + 32, out);
}

void drawCameraLongitudeLabel() {
  if (flatMap()) {
    // On a flat map the position is shown as a share of the map's maximum, not as degrees: 50 on a
    // map that reaches 200 reads 25.00%. The share is counted from 0, not from the map's minimum.
    formatWith(txt::FormatFixed2Percent, u"%.2f%%", shareOf(cameraLongitude, flatMaxX()));
    showLabel(ctl::CameraLongitudeValueLabel, labelText);
  } else {
    char16_t text[64];
    formatLongitude(text, cameraLongitude);
    showLabel(ctl::CameraLongitudeValueLabel, text);
  }
}

void drawCameraLatitudeLabel() {
  if (flatMap()) {
    formatWith(txt::FormatFixed2Percent, u"%.2f%%", shareOf(cameraLatitude, flatMaxY()));
    showLabel(ctl::CameraLatitudeValueLabel, labelText);
  } else {
    char16_t text[64];
    formatLatitude(text, cameraLatitude);
    showLabel(ctl::CameraLatitudeValueLabel, text);
  }
}

void drawCameraZoomLabel() {
  // The percentage comes from the same distance and range factor as the zoom knob, but on the
  // logarithmic curve. Half the knob's travel therefore doesn't read as 50 %.
  formatWith(txt::FormatFixed2Percent, u"%.2f%%", cameraZoomPercent(cameraDistance, rangeCurveFactor));
  showLabel(ctl::CameraZoomValueLabel, labelText);
}

void drawCameraAngleLabel(int32_t label, double degrees) {
  // Takes the angle itself, not the knob's value, so the label can show 45.27 while the knob
  // stands at 452.
  formatWith(txt::FormatFixed2Degree, u"%.2f\u00b0", degrees);
  showLabel(label, labelText);
}

void drawSunMinuteLabel(int32_t minute) {
  // formatSunMinute fills 32 units, so this buffer can't be made smaller.
  char16_t text[32];
  formatSunMinute(minute, text);
  showLabel(ctl::SunMinuteValueLabel, text);
}

void drawSunDayLabel(int32_t day) {
  // formatDayOfYear leaves its result in the shared dayOfYearText, which has to be shown before
  // another call replaces it.
  formatDayOfYear(day);
  showLabel(ctl::SunDayValueLabel, dayOfYearText);
}

void drawSunYearLabel(int32_t year) {
  formatWith(txt::FormatInt, u"%d", int(year));
  showLabel(ctl::SunYearValueLabel, labelText);
}

void drawDistancePercentLabel(int32_t label, int32_t percent) {
  // A distance of 0 means that the camera point doesn't accelerate or brake, so the label shows
  // the text for off instead of 0%. percentLabel further down has no such case and writes 0%.
  if (percent == 0) {
    showLabel(label, textOf(txt::Off_237));
    return;
  }
  formatWith(txt::FormatIntPercent, u"%d%%", int(percent));
  showLabel(label, labelText);
}

void drawTimecodeLabel(int32_t label, int32_t frame) {
  char16_t text[16];
  formatTimecode(frame, text);
  showLabel(label, text);
}

void drawZoomCorrectionLabel(int32_t value) {
  // The correction is stored in tenths of a percent, so 125 reads 12.5%.
  formatWith(txt::FormatFixed1Percent, u"%.1f%%", value / 10.0);
  showLabel(ctl::CameraZoomCorrectionValueLabel, labelText);
}

// ---- Camera tab pages --------------------------------------------------------------------------

namespace {

using panel::groupBox;

void boxTitle(int textNumber, int32_t x, int32_t y) {
  drawText(mainWindow, textOf(textNumber), captionFont, panelX + x, panelY + y);
}

using panel::caption;

void show(std::initializer_list<ControlId> ids) {
  for (ControlId id : ids) showControl(mainControls, id, 1);
}

void redraw(std::initializer_list<ControlId> ids) {
  for (ControlId id : ids) drawControlImage(mainWindow, mainControls, id);
}

void redrawRange(ControlId first, ControlId last) {
  // Walks the numeric control ids from first to last, both included, so it relies on a group's
  // controls being numbered without gaps or strangers. The last id differs between groups: the
  // zoom group ends with its Down button, the pause group with its Up button. Check the id order
  // before changing an end, or a button is left out.
  for (ControlId id = first; id <= last; ++id) drawControlImage(mainWindow, mainControls, id);
}

using panel::disableRange;

// Flat map: the camera is kept inside the map (stored back) and the view moved there at once.
void clampCameraToFlatMap() {
  const ProjectSettings& p = projectSettings;
  // Sorting both pairs of bounds first matters because std::clamp requires a lower bound that
  // isn't above the upper one. With stored bounds 200 and 0, a camera at 250 is brought back to
  // 200.
  const double minX = std::min(p.flatMapMinX, p.flatMapMaxX), maxX = flatMaxX();
  const double minY = std::min(p.flatMapMinY, p.flatMapMaxY), maxY = flatMaxY();
  cameraLongitude = std::clamp(cameraLongitude, minX, maxX);
  cameraLatitude = std::clamp(cameraLatitude, minY, maxY);
  // The distance is raised to 500 for this call alone; cameraDistance keeps its value, unlike the
  // longitude and latitude stored above.
  setViewpointClamped(cameraLatitude, cameraLongitude, std::max(500.0, cameraDistance),
                      cameraHeading, cameraPitch, cameraRoll, true);
}

void setPositionKnobs() {
  // Has to run before the knobs are set, so that they show the position after clamping. On a flat
  // map this makes setting the knobs more than a display step: it can change the stored position,
  // and it moves the view.
  if (flatMap()) clampCameraToFlatMap();
  setKnobValue(mainControls, ctl::CameraLongitudeKnob, cameraPositionKnobValue(cameraLongitude, flatMap()));
  setKnobValue(mainControls, ctl::CameraLatitudeKnob, cameraPositionKnobValue(cameraLatitude, flatMap()));
}

void positionSection(int32_t mode) {
  selectOption(mainWindow, mainControls, ctl::CameraPositionSection);
  // Each section shows and draws its own knobs, so buildCameraPointPage calls this or viewSection,
  // depending on the section chosen, and not both.
  showPanelGroup(ctl::CameraLongitudeKnob, 1);
  redrawRange(ctl::CameraLongitudeKnob, ctl::CameraZoomDown);
  // Simple, Drones and Extended cameras follow the route: their position is not the user's.
  disableRange(ctl::CameraLongitudeKnob, ctl::CameraLatitudeDown, mode == 3 || mode == 4 || mode == 5);
  caption(ctl::CameraZoomCaptionLabel, txt::CameraZoom);
  caption(ctl::CameraLongitudeCaptionLabel, flatMap() ? txt::Horizontal : txt::Longitude_308);
  caption(ctl::CameraLatitudeCaptionLabel, flatMap() ? txt::Vertical : txt::Latitude_309);
  // Comes before the longitude and latitude labels are drawn, because on a flat map it may clamp
  // the values they read. In the reverse order the labels could show a position outside the map.
  setPositionKnobs();
  setKnobValue(mainControls, ctl::CameraZoomKnob, cameraZoomKnobValue(cameraDistance, rangeCurveFactor));
  drawCameraLongitudeLabel();
  drawCameraLatitudeLabel();
  drawCameraZoomLabel();
}

// Unlike the position section, this one greys nothing: heading, pitch and roll stay adjustable in
// each mode that reaches it. The knobs get the angles in tenths of a degree, the labels get them
// with two decimals.
void viewSection() {
  selectOption(mainWindow, mainControls, ctl::CameraViewSection);
  showPanelGroup(ctl::CameraAzimuthKnob, 1);
  redrawRange(ctl::CameraAzimuthKnob, ctl::CameraHorizonDown);
  caption(ctl::CameraAzimuthCaptionLabel, txt::Azimuth);
  caption(ctl::CameraPitchCaptionLabel, txt::Pitch);
  caption(ctl::CameraHorizonCaptionLabel, txt::Horizon);
  setKnobValue(mainControls, ctl::CameraAzimuthKnob, cameraAngleKnobValue(cameraHeading));
  setKnobValue(mainControls, ctl::CameraPitchKnob, cameraAngleKnobValue(cameraPitch));
  setKnobValue(mainControls, ctl::CameraHorizonKnob, cameraAngleKnobValue(cameraRoll));
  drawCameraAngleLabel(ctl::CameraAzimuthValueLabel, cameraHeading);
  drawCameraAngleLabel(ctl::CameraPitchValueLabel, cameraPitch);
  drawCameraAngleLabel(ctl::CameraHorizonValueLabel, cameraRoll);
}

void sunLabels(int32_t minute, int32_t day, int32_t year) {
  drawSunMinuteLabel(minute);
  drawSunDayLabel(day);
  drawSunYearLabel(year);
}

// The sun box of the camera point page for camera mode `mode`. Where a camera point can carry its
// own time of day (Manual, Extended) the knobs show the current point's time, greyed unless the
// point has a time of its own; the static camera shows its one time; the other modes show the
// project's start or arrival time, as the option chosen above the knobs says.
void sunSection(int32_t mode) {
  const ProjectSettings& p = projectSettings;
  showPanelGroup(ctl::SunMinuteKnob, 1);
  redraw({ctl::SunMinuteDown, ctl::SunMinuteUp, ctl::SunDayDown, ctl::SunDayUp, ctl::SunYearDown, ctl::SunYearUp});
  caption(ctl::SunMinuteCaptionLabel, txt::Time_351);
  caption(ctl::SunDayCaptionLabel, txt::Date);
  caption(ctl::SunYearCaptionLabel, txt::Year);
  // True for modes 1, 2 and 5 and for any value outside 0 to 5, which leaves 0, 3 and 4 to the
  // project's start and arrival times. refreshCameraPanel tests for the same three modes before it
  // touches the sun knobs, so the two must be changed together.
  const bool ownTime = mode == 1 || mode == 2 || mode == 5 || mode < 0 || mode > 5;
  // Any page value other than 1 puts the start time on the knobs.
  const bool arrival = p.sunTimePage == 1;
  if (ownTime) {
    setKnobValue(mainControls, ctl::SunMinuteKnob, sunTimeMinute);
    setKnobValue(mainControls, ctl::SunDayKnob, sunTimeDay);
    setKnobValue(mainControls, ctl::SunYearKnob, sunTimeYear);
  } else {
    setKnobValue(mainControls, ctl::SunMinuteKnob, arrival ? p.sunArrivalMinute : p.sunStartMinute);
    setKnobValue(mainControls, ctl::SunDayKnob, arrival ? p.sunArrivalDay : p.sunStartDay);
    setKnobValue(mainControls, ctl::SunYearKnob, arrival ? p.sunArrivalYear : p.sunStartYear);
  }
  // The title sits 7 pixels below the top of its group box. buildCameraPointPage puts that box at
  // 257 for mode 5 and at 341 for Manual, which gives 264 and 348; moving a box means changing
  // these numbers too.
  const int32_t titleY = mode == 5 ? 264 : 348;
  // What remains is Manual, Extended and unknown modes. The static camera is left out although it
  // uses the same sun time, because its title is drawn by buildCameraPointPage and it has no
  // switch per point.
  if (mode != 0 && mode != 2 && mode != 3 && mode != 4) {
    // Manual and Extended: each camera point may carry its own time of day.
    if (p.singleSunTime == 0) {
      showControl(mainControls, ctl::CameraPointSunSwitch, 1);
      setControlValue(mainControls, ctl::CameraPointSunSwitch, cameraPointHasTime);
      drawControlImage(mainWindow, mainControls, ctl::CameraPointSunSwitch);
      // The title starts at 41 when the switch is shown, and at 20 in the branch without it.
      boxTitle(txt::SettingsForSunPositioning, 41, titleY);
      // The knobs are greyed until the point has its own time, but the labels below still show the
      // numbers. The Optical FX pages do it differently and replace the values of a greyed knob
      // with dashes.
      disableRange(ctl::SunMinuteKnob, ctl::SunYearUp, cameraPointHasTime != 1);
    } else {
      // With one sun time for the whole project there is no choice per point: the switch isn't
      // shown and the knobs are enabled.
      boxTitle(txt::SettingsForSunPositioning, 20, titleY);
      disableRange(ctl::SunMinuteKnob, ctl::SunYearUp, false);
    }
    sunLabels(sunTimeMinute, sunTimeDay, sunTimeYear);
  } else if (mode == 2) {
    // The range is enabled explicitly because the same knobs may still be greyed from a camera
    // point shown earlier.
    disableRange(ctl::SunMinuteKnob, ctl::SunYearUp, false);
    sunLabels(sunTimeMinute, sunTimeDay, sunTimeYear);
  } else {
    disableRange(ctl::SunMinuteKnob, ctl::SunYearUp, false);
    if (p.sunTimePage == 0) {
      selectOption(mainWindow, mainControls, ctl::CameraStartTimeOption);
      sunLabels(p.sunStartMinute, p.sunStartDay, p.sunStartYear);
    } else if (p.sunTimePage == 1) {
      selectOption(mainWindow, mainControls, ctl::CameraArrivalTimeOption);
      sunLabels(p.sunArrivalMinute, p.sunArrivalDay, p.sunArrivalYear);
    } else {
      // A page value other than 0 or 1 selects neither option but still shows the start time,
      // which matches what the knobs got above.
      sunLabels(p.sunStartMinute, p.sunStartDay, p.sunStartYear);
    }
  }
}

void cameraLists() {
  selectComboValue(mainControls, ctl::CameraCalmMovementCombo, projectSettings.calmMovement);
  selectComboValue(mainControls, ctl::CameraFollowsCombo, projectSettings.cameraFollows);
}

// The camera point page, laid out by camera mode: the automatic mode shows only the perspective
// lists and zoom correction; the other modes get their own group boxes and knobs, and Manual adds
// the point's arrival time and pause and the sections of its values. The sun box follows.
void buildCameraPointPage() {
  const ProjectSettings& p = projectSettings;
  const int32_t mode = p.cameraMode;
  // The automatic mode is complete in this block and returns early, since it has no position or
  // view section. For the same reason refreshCameraPanel stops before its labels in this mode.
  if (mode == 0) {
    // The first number is the box's top inside the panel, the second its height. Boxes are stacked
    // with a gap of 4 pixels: 61 + 136 + 4 = 201, where the next one starts. Titles are placed 7
    // pixels below the top of their box.
    groupBox(61, 136);
    groupBox(201, 136);
    boxTitle(txt::CameraSettings_384, 20, 68);
    cameraLists();
    selectComboValue(mainControls, ctl::CameraPerspectiveCombo, p.cameraPreset);
    setKnobValue(mainControls, ctl::CameraZoomCorrectionKnob, p.zoomCorrection);
    show({ctl::CameraCalmMovementCombo, ctl::CameraFollowsCombo, ctl::CameraPerspectiveCombo, ctl::CameraZoomCorrectionKnob, ctl::CameraZoomCorrectionDown, ctl::CameraZoomCorrectionUp, ctl::CameraStartTimeOption, ctl::CameraArrivalTimeOption, ctl::SunTimeSetButton});
    redraw({ctl::CameraCalmMovementCombo, ctl::CameraFollowsCombo, ctl::CameraPerspectiveCombo, ctl::CameraStartTimeOption, ctl::CameraArrivalTimeOption, ctl::SunTimeSetButton});
    caption(ctl::CameraCalmMovementCaptionLabel, txt::Cam);
    caption(ctl::CameraFollowsCaptionLabel, txt::CameraFollows);
    caption(ctl::CameraProfileCaptionLabel, txt::CameraProfile);
    caption(ctl::CameraZoomCorrectionCaptionLabel, txt::ZoomCorrection);
    drawZoomCorrectionLabel(p.zoomCorrection);
    sunSection(mode);
    return;
  }
  // The two section buttons belong to every mode that gets this far. The cases below draw them
  // after their group boxes, so that a box doesn't cover them.
  showPanelGroup(ctl::CameraPositionSection, 1);
  switch (mode) {
    // The static camera has one box for the position or view values and one for the sun. It shows
    // no lists for movement or for what the camera follows.
    case 2:
      groupBox(61, 108);
      groupBox(173, 108);
      boxTitle(txt::SettingsForSunPositioning, 20, 180);
      redraw({ctl::CameraPositionSection, ctl::CameraViewSection});
      break;
    case 3:
      groupBox(61, 80);
      groupBox(145, 108);
      groupBox(257, 136);
      boxTitle(txt::CameraSettings_384, 20, 68);
      cameraLists();
      show({ctl::CameraCalmMovementCombo, ctl::CameraFollowsCombo, ctl::CameraStartTimeOption, ctl::CameraArrivalTimeOption, ctl::SunTimeSetButton});
      redraw({ctl::CameraPositionSection, ctl::CameraViewSection, ctl::CameraCalmMovementCombo, ctl::CameraFollowsCombo, ctl::CameraStartTimeOption, ctl::CameraArrivalTimeOption, ctl::SunTimeSetButton});
      caption(ctl::CameraCalmMovementCaptionLabel, txt::Cam);
      caption(ctl::CameraFollowsCaptionLabel, txt::CameraFollows);
      break;
    // Laid out like mode 3 with one more box for the roll switch. That box is 52 high, so with the
    // gap of 4 the two boxes below it start 56 pixels lower: 201 instead of 145, and 313 instead
    // of 257.
    case 4:
      groupBox(61, 80);
      groupBox(145, 52);
      groupBox(201, 108);
      groupBox(313, 136);
      boxTitle(txt::CameraSettings_384, 20, 68);
      boxTitle(txt::CopyRollMovementFromHeaderObject, 20, 152);
      cameraLists();
      setControlValue(mainControls, ctl::CameraRollMovementSwitch, p.rollMovementOn);
      show({ctl::CameraCalmMovementCombo, ctl::CameraFollowsCombo, ctl::CameraRollMovementSwitch, ctl::CameraStartTimeOption, ctl::CameraArrivalTimeOption, ctl::SunTimeSetButton});
      redraw({ctl::CameraPositionSection, ctl::CameraViewSection, ctl::CameraCalmMovementCombo, ctl::CameraFollowsCombo, ctl::CameraRollMovementSwitch, ctl::CameraStartTimeOption, ctl::CameraArrivalTimeOption, ctl::SunTimeSetButton});
      caption(ctl::CameraCalmMovementCaptionLabel, txt::Cam);
      caption(ctl::CameraFollowsCaptionLabel, txt::CameraFollows);
      caption(ctl::CameraRollMovementCaptionLabel, txt::RollMovement);
      break;
    // The start and arrival options are left out here because sunSection shows this mode the
    // current point's time instead of the project's times.
    case 5:
      groupBox(61, 80);
      groupBox(145, 108);
      groupBox(257, 108);
      boxTitle(txt::CameraSettings_384, 20, 68);
      cameraLists();
      show({ctl::CameraCalmMovementCombo, ctl::CameraFollowsCombo});
      redraw({ctl::CameraPositionSection, ctl::CameraViewSection, ctl::CameraCalmMovementCombo, ctl::CameraFollowsCombo});
      caption(ctl::CameraCalmMovementCaptionLabel, txt::Cam);
      caption(ctl::CameraFollowsCaptionLabel, txt::CameraFollows);
      break;
    default:  // Manual, and any mode the program does not know
      showPanelGroup(ctl::CameraArrivalTimeKnob, 1);
      showPanelGroup(ctl::CameraAccelerationDistanceKnob, 1);
      groupBox(61, 80);
      groupBox(145, 80);
      groupBox(229, 108);
      groupBox(341, 108);
      boxTitle(txt::AccelerateAndBrakeAtStopoverPoints, 20, 152);
      boxTitle(txt::TimeSettingsAtStopoverPoint, 20, 68);
      caption(ctl::CameraArrivalTimeCaptionLabel, txt::ArrivalTime_122);
      caption(ctl::CameraPauseCaptionLabel, txt::Pause);
      caption(ctl::CameraAccelerationDistanceCaptionLabel, txt::Acc);
      caption(ctl::CameraBrakingDistanceCaptionLabel, txt::Bra);
      redrawRange(ctl::CameraArrivalTimeKnob, ctl::CameraPauseUp);
      redrawRange(ctl::CameraAccelerationDistanceKnob, ctl::CameraBrakingDistanceUp);
      redraw({ctl::CameraPositionSection, ctl::CameraViewSection});
      // The arrival time of the current camera point is the play position itself; there is no
      // separate value for it on this page.
      setKnobValue(mainControls, ctl::CameraArrivalTimeKnob, playPosition);
      setKnobValue(mainControls, ctl::CameraPauseKnob, cameraPointStop);
      setKnobValue(mainControls, ctl::CameraAccelerationDistanceKnob, cameraPointAcceleration);
      setKnobValue(mainControls, ctl::CameraBrakingDistanceKnob, cameraPointBraking);
      drawDistancePercentLabel(ctl::CameraAccelerationDistanceValueLabel, cameraPointAcceleration);
      drawDistancePercentLabel(ctl::CameraBrakingDistanceValueLabel, cameraPointBraking);
      drawTimecodeLabel(ctl::CameraArrivalTimeValueLabel, playPosition);
      drawTimecodeLabel(ctl::CameraPauseValueLabel, cameraPointStop);
      disableRange(ctl::CameraAccelerationDistanceKnob, ctl::CameraBrakingDistanceUp, false);
      break;
  }
  // Any other section value draws neither group and leaves the box empty.
  if (p.cameraPointSection == 0)
    positionSection(mode);
  else if (p.cameraPointSection == 1)
    viewSection();
  // Comes last because the sun controls and their title are drawn on top of the group box that the
  // chosen mode has just drawn.
  sunSection(mode);
}

// The sun's time zone is the one setting here. It applies to the whole project, so the page
// doesn't depend on the camera mode.
void buildCameraGlobalPage() {
  groupBox(61, 52);
  boxTitle(txt::SettingsForSunPositioning, 20, 68);
  caption(ctl::SunTimeCaptionLabel, txt::Time_404);
  showPanelGroup(ctl::SunTimeZoneCombo, 1);
  selectComboValue(mainControls, ctl::SunTimeZoneCombo, projectSettings.sunTimeZone);
  drawControlImage(mainWindow, mainControls, ctl::SunTimeZoneCombo);
}

}  // namespace

// ---- refreshCameraPanel ---------------------------------------------------------------------------

void refreshCameraPanel() {
  // Can be called before the controls exist and then does nothing.
  if (!mainControls) return;
  const ProjectSettings& p = projectSettings;
  const int32_t mode = p.cameraMode;
  // On a flat map this also clamps the camera and moves the view, so a refresh is not a pure
  // display update.
  setPositionKnobs();
  setKnobValue(mainControls, ctl::CameraZoomKnob, cameraZoomKnobValue(cameraDistance, rangeCurveFactor));
  setKnobValue(mainControls, ctl::CameraAzimuthKnob, cameraAngleKnobValue(cameraHeading));
  setKnobValue(mainControls, ctl::CameraPitchKnob, cameraAngleKnobValue(cameraPitch));
  setKnobValue(mainControls, ctl::CameraHorizonKnob, cameraAngleKnobValue(cameraRoll));
  // In modes 0, 3 and 4 these knobs hold the project's start or arrival time. Writing the current
  // sun time into them would replace the values the user is setting.
  if (mode != 0 && mode != 3 && mode != 4) {
    setKnobValue(mainControls, ctl::SunMinuteKnob, sunTimeMinute);
    setKnobValue(mainControls, ctl::SunDayKnob, sunTimeDay);
    setKnobValue(mainControls, ctl::SunYearKnob, sunTimeYear);
  }
  // The knobs are set whichever section or page is showing, so they hold current values when their
  // page is built. What follows is limited to what is on screen, because it draws.
  setKnobValue(mainControls, ctl::CameraArrivalTimeKnob, playPosition);
  setKnobValue(mainControls, ctl::CameraPauseKnob, cameraPointStop);
  setKnobValue(mainControls, ctl::CameraAccelerationDistanceKnob, cameraPointAcceleration);
  setKnobValue(mainControls, ctl::CameraBrakingDistanceKnob, cameraPointBraking);
  // From here on labels are painted into the window's buffer. That needs the buffer to exist and
  // the camera point page to be the one chosen, or the text would land on another page.
  if (p.cameraPage != PageCameraPoint || mode == 0 || !mainWindow || !mainWindow->pixels) return;
  if (mode == 1) {
    drawTimecodeLabel(ctl::CameraArrivalTimeValueLabel, playPosition);
    drawTimecodeLabel(ctl::CameraPauseValueLabel, cameraPointStop);
    drawDistancePercentLabel(ctl::CameraAccelerationDistanceValueLabel, cameraPointAcceleration);
    drawDistancePercentLabel(ctl::CameraBrakingDistanceValueLabel, cameraPointBraking);
  }
  // Only the labels of the section that is showing are redrawn, as both sections use the same area
  // of the panel.
  if (p.cameraPointSection == 0) {
    drawCameraLongitudeLabel();
    drawCameraLatitudeLabel();
    drawCameraZoomLabel();
  } else if (p.cameraPointSection == 1) {
    drawCameraAngleLabel(ctl::CameraAzimuthValueLabel, cameraHeading);
    drawCameraAngleLabel(ctl::CameraPitchValueLabel, cameraPitch);
    drawCameraAngleLabel(ctl::CameraHorizonValueLabel, cameraRoll);
  }
  // Mode 0 has already returned, so testing 3 and 4 is enough to leave the project's start and
  // arrival times alone.
  if (mode != 3 && mode != 4) sunLabels(sunTimeMinute, sunTimeDay, sunTimeYear);
}

// ---- Optical FX pages ---------------------------------------------------------------------------

namespace {

struct KnobRow {
  ControlId knob, lower, raise, captionLabel, valueLabel;
  int textNumber;
};

void percentLabel(ControlId label, int32_t value) {
  // Writes whole percents, and 0 as 0%, for settings where 0 is an ordinary value.
  formatWith(txt::FormatIntPercent, u"%d%%", int(value));
  showLabel(label, labelText);
}

void degreeLabel(ControlId label, int32_t value) {
  formatWith(txt::FormatIntDegree, u"%d\u00b0", int(value));
  showLabel(label, labelText);
}

void tenthsLabel(ControlId label, int32_t value) {
  // For values stored in tenths of a percent: 35 reads 3.5%.
  formatWith(txt::FormatFixed1Percent, u"%.1f%%", value / 10.0);
  showLabel(label, labelText);
}

// Goes through showLabel like a number does, so cameraFxLabelText returns the dashes for a setting
// that is off.
void unavailable(ControlId label) { showLabel(label, textOf(txt::Dashes)); }

// A knob with its two step buttons enabled or greyed together.
void knobEnabled(ControlId knob, ControlId lower, ControlId raise, bool on) {
  // setControlDisabled takes 1 for greyed, so the flag is turned round. The three ids are named
  // one by one, which works even if they aren't numbered in a row, as disableRange needs.
  for (ControlId id : {knob, lower, raise}) setControlDisabled(mainControls, id, on ? 0 : 1);
}

// The three sizes have no switch, so nothing on this page is greyed and the labels always show
// numbers.
void buildObjectSizesPage() {
  const ProjectSettings& p = projectSettings;
  groupBox(61, 108);
  boxTitle(txt::GlobalSizeSettingForObjects, 20, 68);
  caption(ctl::GlobalSize3dObjectsCaptionLabel, txt::Text3DObjects);
  caption(ctl::GlobalSizeImageObjectsCaptionLabel, txt::ImageObjects);
  caption(ctl::GlobalSizeTextObjectsCaptionLabel, txt::TextObjects);
  showPanelGroup(ctl::GlobalSize3dObjectsKnob, 1);
  redrawRange(ctl::GlobalSize3dObjectsKnob, ctl::GlobalSizeTextObjectsUp);
  setKnobValue(mainControls, ctl::GlobalSize3dObjectsKnob, p.global3DObjectSize);
  setKnobValue(mainControls, ctl::GlobalSizeImageObjectsKnob, p.globalImageObjectSize);
  setKnobValue(mainControls, ctl::GlobalSizeTextObjectsKnob, p.globalTextObjectSize);
  percentLabel(ctl::GlobalSize3dObjectsValueLabel, p.global3DObjectSize);
  percentLabel(ctl::GlobalSizeImageObjectsValueLabel, p.globalImageObjectSize);
  percentLabel(ctl::GlobalSizeTextObjectsValueLabel, p.globalTextObjectSize);
}

// The light and shadow page: the atmosphere switch, the two light colours and the dynamic and
// static shadows. A shadow kind that is off greys its knobs and shows its values as unavailable
// rather than numbers that do nothing.
void buildLightShadowPage() {
  const ProjectSettings& p = projectSettings;
  groupBox(61, 80);
  groupBox(145, 52);
  groupBox(201, 80);
  groupBox(285, 136);
  boxTitle(txt::LightSettings, 20, 68);
  boxTitle(txt::AtmosphereSettings, 20, 152);
  boxTitle(txt::ShadowSettingsForDynamicObjects, 20, 208);
  boxTitle(txt::ShadowSettingsForStaticObjects, 20, 292);
  caption(ctl::LightColorCaptionLabel, txt::LightColor);
  caption(ctl::AmbientLightCaptionLabel, txt::AmbientLight);
  caption(ctl::AtmosphereCaptionLabel, txt::Atmosphere);
  caption(ctl::DynamicShadowCaptionLabel, txt::Shadow_333);
  caption(ctl::DynamicShadowIntensityCaptionLabel, txt::Intensity);
  caption(ctl::StaticShadowCaptionLabel, txt::Shadow_368);
  caption(ctl::StaticShadowDistanceCaptionLabel, txt::Distance_369);
  caption(ctl::StaticShadowAngleCaptionLabel, txt::Angle_370);
  caption(ctl::StaticShadowIntensityCaptionLabel, txt::Intensity);
  showPanelGroup(ctl::LightColorButton, 1);
  // Switches and knobs get their values before redraw below draws the controls, so that the images
  // show the project's state and not that of the page's last visit.
  setControlValue(mainControls, ctl::AtmosphereSwitch, p.atmosphereOn);
  setControlValue(mainControls, ctl::DynamicShadowSwitch, p.dynamicShadowOn);
  setControlValue(mainControls, ctl::StaticShadowSwitch, p.staticShadowOn);
  setKnobValue(mainControls, ctl::DynamicShadowIntensityKnob, p.dynamicShadowIntensity);
  setKnobValue(mainControls, ctl::StaticShadowDistanceKnob, p.staticShadowDistance);
  setKnobValue(mainControls, ctl::StaticShadowAngleKnob, p.staticShadowAngle);
  setKnobValue(mainControls, ctl::StaticShadowIntensityKnob, p.staticShadowIntensity);
  setControlDisabled(mainControls, ctl::LightColorButton, 0);
  setControlDisabled(mainControls, ctl::AmbientLightColorButton, 0);
  setColourSwatch(mainControls, ctl::LightColorButton, p.lightColor, 0);
  setColourSwatch(mainControls, ctl::AmbientLightColorButton, p.ambientLightColor, 0);
  // Each shadow kind is decided by its own switch: one can be off with its values dashed while the
  // other stays adjustable.
  const bool dynamicOn = p.dynamicShadowOn == 1, staticOn = p.staticShadowOn == 1;
  knobEnabled(ctl::DynamicShadowIntensityKnob, ctl::DynamicShadowIntensityDown, ctl::DynamicShadowIntensityUp, dynamicOn);
  // The static shadow's distance, angle and intensity are greyed as one range. It starts at the
  // distance knob and so leaves the switch itself usable, or the shadow could not be turned on
  // again.
  disableRange(ctl::StaticShadowDistanceKnob, ctl::StaticShadowIntensityUp, !staticOn);
  redraw({ctl::LightColorButton, ctl::AmbientLightColorButton, ctl::AtmosphereSwitch, ctl::DynamicShadowSwitch, ctl::StaticShadowSwitch});
  if (dynamicOn) percentLabel(ctl::DynamicShadowIntensityValueLabel, p.dynamicShadowIntensity); else unavailable(ctl::DynamicShadowIntensityValueLabel);
  if (staticOn) {
    percentLabel(ctl::StaticShadowDistanceValueLabel, p.staticShadowDistance);
    degreeLabel(ctl::StaticShadowAngleValueLabel, p.staticShadowAngle);
    percentLabel(ctl::StaticShadowIntensityValueLabel, p.staticShadowIntensity);
  } else {
    unavailable(ctl::StaticShadowDistanceValueLabel);
    unavailable(ctl::StaticShadowAngleValueLabel);
    unavailable(ctl::StaticShadowIntensityValueLabel);
  }
}

// The orientation guide page: the compass rose (its choice, place, size and opacity) and the
// navigation globe (texture, marker, place and size); the knobs of a guide that is off are greyed
// and their values show as unavailable.
void buildOrientationGuidePage() {
  const ProjectSettings& p = projectSettings;
  groupBox(61, 164);
  groupBox(229, 164);
  boxTitle(txt::SettingsForCompassRose, 20, 68);
  boxTitle(txt::SettingsForOrientationGuide_378, 20, 236);
  caption(ctl::CompassRoseCaptionLabel, txt::CompassRose_372);
  caption(ctl::CompassXCaptionLabel, txt::PositionX);
  caption(ctl::CompassYCaptionLabel, txt::PositionY);
  caption(ctl::CompassSizeCaptionLabel, txt::Size_376);
  caption(ctl::CompassOpacityCaptionLabel, txt::Opaque);
  caption(ctl::NavigationGlobeEarthCaptionLabel, txt::Earth);
  caption(ctl::NavigationGlobeMarkCaptionLabel, txt::Mark);
  caption(ctl::NavigationGlobeXCaptionLabel, txt::PositionX);
  caption(ctl::NavigationGlobeYCaptionLabel, txt::PositionY);
  caption(ctl::NavigationGlobeSizeCaptionLabel, txt::Size_376);
  showPanelGroup(ctl::CompassRoseCombo, 1);
  selectComboValue(mainControls, ctl::CompassRoseCombo, p.compassRoseMode);
  selectComboValue(mainControls, ctl::NavigationGlobeTextureCombo, p.navigationGlobeMode);
  selectComboValue(mainControls, ctl::NavigationGlobeMarkerCombo, p.navigationGlobeMarker);
  setKnobValue(mainControls, ctl::CompassXKnob, p.compassPositionX);
  setKnobValue(mainControls, ctl::CompassYKnob, p.compassPositionY);
  setKnobValue(mainControls, ctl::CompassSizeKnob, p.compassSize);
  setKnobValue(mainControls, ctl::CompassOpacityKnob, p.compassOpacity);
  setKnobValue(mainControls, ctl::NavigationGlobeXKnob, p.guidePositionX);
  setKnobValue(mainControls, ctl::NavigationGlobeYKnob, p.guidePositionY);
  setKnobValue(mainControls, ctl::NavigationGlobeSizeKnob, p.guideSize);
  redraw({ctl::CompassRoseCombo, ctl::NavigationGlobeTextureCombo});
  // Choice 0 in either list turns that guide off; any other value is a kind of rose or globe.
  const bool compass = p.compassRoseMode != 0, guide = p.navigationGlobeMode != 0;
  // Both ranges start after the list that turns the guide on, so that list stays usable. The
  // globe's range does include the marker list, which means nothing without a globe.
  disableRange(ctl::CompassXKnob, ctl::CompassOpacityDown, !compass);
  disableRange(ctl::NavigationGlobeMarkerCombo, ctl::NavigationGlobeSizeDown, !guide);
  const ControlId compassLabels[4] = {ctl::CompassXValueLabel, ctl::CompassYValueLabel, ctl::CompassSizeValueLabel, ctl::CompassOpacityValueLabel};
  // The values stand in the same order as the labels above, and the loop pairs them by index. A
  // new entry has to go into both arrays at the same place, with the size and the loop limit
  // raised.
  const int32_t compassValues[4] = {p.compassPositionX, p.compassPositionY, p.compassSize,
                                    p.compassOpacity};
  for (int i = 0; i < 4; ++i)
    if (compass) percentLabel(compassLabels[i], compassValues[i]); else unavailable(compassLabels[i]);
  const ControlId guideLabels[3] = {ctl::NavigationGlobeXValueLabel, ctl::NavigationGlobeYValueLabel, ctl::NavigationGlobeSizeValueLabel};
  const int32_t guideValues[3] = {p.guidePositionX, p.guidePositionY, p.guideSize};
  for (int i = 0; i < 3; ++i)
    if (guide) percentLabel(guideLabels[i], guideValues[i]); else unavailable(guideLabels[i]);
}

void buildEffectsPage() {
  const ProjectSettings& p = projectSettings;
  groupBox(61, 108);
  groupBox(173, 52);
  groupBox(229, 80);
  boxTitle(txt::SettingsForDifferentEffects, 20, 68);
  boxTitle(txt::SettingsOfMountainHeights, 20, 180);
  boxTitle(txt::DepthOfFieldSettings, 41, 236);
  caption(ctl::ParticlesCaptionLabel, txt::Particle_337);
  caption(ctl::LensFlareCaptionLabel, txt::LensFlare);
  caption(ctl::MoonAndStarsCaptionLabel, txt::MoonAndStars);
  caption(ctl::MountainHeightCaptionLabel, txt::MountainHeight);
  caption(ctl::DepthOfFieldStrengthCaptionLabel, txt::Strength_995);
  caption(ctl::FocalLengthCaptionLabel, txt::FocalLength);
  showPanelGroup(ctl::ParticlesSwitch, 1);
  setControlValue(mainControls, ctl::ParticlesSwitch, p.particlesOn);
  setControlValue(mainControls, ctl::LensFlareSwitch, p.lensFlareOn);
  setControlValue(mainControls, ctl::MoonAndStarsSwitch, p.moonAndStarsOn);
  setControlValue(mainControls, ctl::DepthOfFieldSwitch, p.depthOfFieldOn);
  setKnobValue(mainControls, ctl::MountainHeightKnob, p.mountainHeight);
  setKnobValue(mainControls, ctl::DepthOfFieldStrengthKnob, p.depthOfFieldStrength);
  setKnobValue(mainControls, ctl::FocalLengthKnob, p.depthOfFieldFocalLength);
  redraw({ctl::ParticlesSwitch, ctl::LensFlareSwitch, ctl::MoonAndStarsSwitch, ctl::DepthOfFieldSwitch});
  // The mountain height depends on mountainsOn, which has no switch on this page. Where the
  // mountains are switched on or off, this page needs building again for the knob and its label to
  // follow.
  const bool relief = p.mountainsOn == 1, dof = p.depthOfFieldOn == 1;
  knobEnabled(ctl::MountainHeightKnob, ctl::MountainHeightDown, ctl::MountainHeightUp, relief);
  // Greys strength and focal length together and leaves out the depth of field switch, so the
  // effect can be turned back on.
  disableRange(ctl::DepthOfFieldStrengthKnob, ctl::FocalLengthDown, !dof);
  if (relief) percentLabel(ctl::MountainHeightValueLabel, p.mountainHeight); else unavailable(ctl::MountainHeightValueLabel);
  if (dof) {
    percentLabel(ctl::DepthOfFieldStrengthValueLabel, p.depthOfFieldStrength);
    percentLabel(ctl::FocalLengthValueLabel, p.depthOfFieldFocalLength);
  } else {
    unavailable(ctl::DepthOfFieldStrengthValueLabel);
    unavailable(ctl::FocalLengthValueLabel);
  }
}

void buildOceanPage() {
  const ProjectSettings& p = projectSettings;
  groupBox(61, 164);
  boxTitle(txt::SettingsForWater, 20, 68);
  caption(ctl::WaterWavesCaptionLabel, txt::WaterWaves);
  caption(ctl::WaveHeightCaptionLabel, txt::WaveHeight);
  caption(ctl::WaveDirectionCaptionLabel, txt::WaveDirection);
  caption(ctl::MirroringOfWaterCaptionLabel, txt::MirroringOfWater);
  caption(ctl::WaterReflectionsCaptionLabel, txt::WaterReflections);
  showPanelGroup(ctl::WaterWavesSwitch, 1);
  setControlValue(mainControls, ctl::WaterWavesSwitch, p.waterWavesOn);
  setControlValue(mainControls, ctl::WaterMirroringSwitch, p.waterMirroringOn);
  selectComboValue(mainControls, ctl::WaterReflectionsCombo, p.waterReflections);
  setKnobValue(mainControls, ctl::WaveHeightKnob, p.waveHeight);
  setKnobValue(mainControls, ctl::WaveDirectionKnob, p.waveDirection);
  redraw({ctl::WaterWavesSwitch, ctl::WaterMirroringSwitch, ctl::WaterReflectionsCombo});
  // Greying the wave knobs and writing their labels is left to the shared function, so that it can
  // also run on its own without the whole page being built again. Mirroring and reflections don't
  // depend on the wave switch and stay enabled.
  applyWaveControlsState();
}

void buildCloudsPage() {
  const ProjectSettings& p = projectSettings;
  groupBox(61, 192);
  boxTitle(txt::SettingsForClouds_356, 41, 68);
  caption(ctl::CloudKindCaptionLabel, txt::CloudType);
  caption(ctl::CloudHeightCaptionLabel, txt::Height_361);
  caption(ctl::CloudShiftXCaptionLabel, txt::ShiftX);
  caption(ctl::CloudShiftYCaptionLabel, txt::ShiftY);
  caption(ctl::WindDirectionCaptionLabel, txt::WindDirection);
  caption(ctl::WindSpeedCaptionLabel, txt::WindSpeed);
  showPanelGroup(ctl::CloudsSwitch, 1);
  setControlValue(mainControls, ctl::CloudsSwitch, p.cloudsOn);
  selectComboValue(mainControls, ctl::CloudKindCombo, p.cloudKind);
  setKnobValue(mainControls, ctl::CloudHeightKnob, p.cloudHeight);
  setKnobValue(mainControls, ctl::CloudShiftXKnob, p.cloudShiftX);
  setKnobValue(mainControls, ctl::CloudShiftYKnob, p.cloudShiftY);
  setKnobValue(mainControls, ctl::WindDirectionKnob, p.cloudWindDirection);
  setKnobValue(mainControls, ctl::WindSpeedKnob, p.cloudWindSpeed);
  redraw({ctl::CloudsSwitch, ctl::CloudKindCombo});
  const bool on = p.cloudsOn == 1;
  // The cloud kind lies outside the range greyed on the next line, so it is greyed separately. The
  // switch belongs to neither and stays usable.
  setControlDisabled(mainControls, ctl::CloudKindCombo, on ? 0 : 1);
  disableRange(ctl::CloudShiftXKnob, ctl::CloudHeightDown, !on);
  if (on) {
    percentLabel(ctl::CloudHeightValueLabel, p.cloudHeight);
    percentLabel(ctl::CloudShiftXValueLabel, p.cloudShiftX);
    percentLabel(ctl::CloudShiftYValueLabel, p.cloudShiftY);
    percentLabel(ctl::WindDirectionValueLabel, p.cloudWindDirection);
    // Wind speed is stored in tenths, unlike the other cloud values: 25 reads 2.5%.
    tenthsLabel(ctl::WindSpeedValueLabel, p.cloudWindSpeed);
  } else {
    for (ControlId label : {7509, 7501, 7503, 7505, 7507}) unavailable(label);
  }
}

}  // namespace

void applyWaveControlsState() {
  if (!mainControls) return;
  const ProjectSettings& p = projectSettings;
  const bool on = p.waterWavesOn == 1;
  // The knobs are greyed before the window is checked, so their state is right even while there is
  // no picture to draw into; the labels below need the buffer.
  disableRange(ctl::WaveHeightKnob, ctl::WaveDirectionDown, !on);
  if (!mainWindow || !mainWindow->pixels) return;
  if (on) {
    // Wave height is held in tenths, so 15 reads 1.5%, while the direction is in whole degrees.
    tenthsLabel(ctl::WaveHeightValueLabel, p.waveHeight);
    degreeLabel(ctl::WaveDirectionValueLabel, p.waveDirection);
  } else {
    unavailable(ctl::WaveHeightValueLabel);
    unavailable(ctl::WaveDirectionValueLabel);
  }
}

// ---- registration ---------------------------------------------------------------------------------

void registerCameraFxPages() {
  // Ties each builder to its tab and page. The builders are local to this file and nothing here
  // calls them directly, so a page left out of this list can't be reached.
  // registerAllSidePanelPages calls this together with the other tabs' registrations, which has to
  // happen before the side panel first looks up a page.
  registerSidePanelPage(TabCamera, PageCameraPoint, buildCameraPointPage);
  registerSidePanelPage(TabCamera, PageCameraGlobal, buildCameraGlobalPage);
  registerSidePanelPage(TabOpticalFx, PageObjectSizes, buildObjectSizesPage);
  registerSidePanelPage(TabOpticalFx, PageLightShadow, buildLightShadowPage);
  registerSidePanelPage(TabOpticalFx, PageOrientationGuide, buildOrientationGuidePage);
  registerSidePanelPage(TabOpticalFx, PageEffects, buildEffectsPage);
  registerSidePanelPage(TabOpticalFx, PageOcean, buildOceanPage);
  registerSidePanelPage(TabOpticalFx, PageClouds, buildCloudsPage);
}
