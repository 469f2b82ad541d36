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
  static std::map<int32_t, std::u16string> labels;
  return labels;
}

void showLabel(ControlId label, const char16_t* text) {
  shownLabels()[label] = text ? text : u"";
  drawValueLabel(label, text);
}

}  // namespace

std::u16string cameraFxLabelText(int32_t label) {
  auto it = shownLabels().find(label);
  return it == shownLabels().end() ? std::u16string() : it->second;
}

double cameraZoomScale(double distance, double rangeFactor) {
  // Distances below the nearest one count as the nearest (a NaN root would reach the knob).
  return std::sqrt(std::max(0.0, (distance - 500.0) * rangeFactor));
}

int32_t cameraZoomKnobValue(double distance, double rangeFactor) {
  return 4645 - static_cast<int32_t>(cameraZoomScale(distance, rangeFactor) + 0.5);
}

double cameraZoomPercent(double distance, double rangeFactor) {
  return 49.89219858 * std::log10(101.0 - cameraZoomScale(distance, rangeFactor) / 46.45);
}

int32_t cameraPositionKnobValue(double degrees, bool flatMap) {
  if (flatMap) return static_cast<int32_t>(degrees * 3600.0);
  return static_cast<int32_t>(degrees * 60.0 + 0.5);
}

int32_t cameraAngleKnobValue(double degrees) { return static_cast<int32_t>(degrees * 10.0); }

namespace {

// A UI text's format with up to two integer or one double argument, into labelText.
template <typename... Values>
void formatWith(int textNumber, const char16_t* fallback, Values... values) {
  const char16_t* format = textOf(textNumber);
  if (!format || !*format) format = fallback;
  const std::string f = platform::utf16ToUtf8(format);
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, f.c_str(), values...);
  platform::u16ToArray(labelText, 32, platform::utf8ToUtf16(buffer));
}

bool flatMap() { return projectSettings.flatMapMode == 1; }

double flatMaxX() { return std::max(projectSettings.flatMapMinX, projectSettings.flatMapMaxX); }
double flatMaxY() { return std::max(projectSettings.flatMapMinY, projectSettings.flatMapMaxY); }

// A share of a flat map's maximum; a maximum of 0 shows 0 rather than a division by zero.
double shareOf(double value, double maximum) {
  return maximum != 0.0 ? value * 100.0 / maximum : 0.0;
}

}  // namespace

void formatSunMinute(int32_t minute, char16_t* out) {
  formatWith(470, u"%2d:%02d o'clock", int(minute / 60), int(minute % 60));
  std::copy(labelText, labelText + 32, out);
}

void drawCameraLongitudeLabel() {
  if (flatMap()) {
    formatWith(465, u"%.2f%%", shareOf(cameraLongitude, flatMaxX()));
    showLabel(1322, labelText);
  } else {
    char16_t text[64];
    formatLongitude(text, cameraLongitude);
    showLabel(1322, text);
  }
}

void drawCameraLatitudeLabel() {
  if (flatMap()) {
    formatWith(465, u"%.2f%%", shareOf(cameraLatitude, flatMaxY()));
    showLabel(1324, labelText);
  } else {
    char16_t text[64];
    formatLatitude(text, cameraLatitude);
    showLabel(1324, text);
  }
}

void drawCameraZoomLabel() {
  formatWith(465, u"%.2f%%", cameraZoomPercent(cameraDistance, rangeCurveFactor));
  showLabel(1326, labelText);
}

void drawCameraAngleLabel(int32_t label, double degrees) {
  formatWith(467, u"%.2f\u00b0", degrees);
  showLabel(label, labelText);
}

void drawSunMinuteLabel(int32_t minute) {
  char16_t text[32];
  formatSunMinute(minute, text);
  showLabel(1514, text);
}

void drawSunDayLabel(int32_t day) {
  formatDayOfYear(day);
  showLabel(1516, dayOfYearText);
}

void drawSunYearLabel(int32_t year) {
  formatWith(462, u"%d", int(year));
  showLabel(1518, labelText);
}

void drawDistancePercentLabel(int32_t label, int32_t percent) {
  if (percent == 0) {
    showLabel(label, textOf(txt::Off_237));
    return;
  }
  formatWith(463, u"%d%%", int(percent));
  showLabel(label, labelText);
}

void drawTimecodeLabel(int32_t label, int32_t frame) {
  char16_t text[16];
  formatTimecode(frame, text);
  showLabel(label, text);
}

void drawZoomCorrectionLabel(int32_t value) {
  formatWith(469, u"%.1f%%", value / 10.0);
  showLabel(1754, labelText);
}

// ---- Camera tab pages --------------------------------------------------------------------------

namespace {

void groupBox(int32_t y, int32_t height) {
  drawOpaqueGroupBox(panelX + 8, panelY + y, panelWidth - 16, height);
}

void boxTitle(int textNumber, int32_t x, int32_t y) {
  drawText(mainWindow, textOf(textNumber), captionFont, panelX + x, panelY + y);
}

void caption(ControlId id, int textNumber) {
  drawCaption(mainWindow, mainControls, id, textOf(textNumber), valueFont);
}

void show(std::initializer_list<ControlId> ids) {
  for (ControlId id : ids) showControl(mainControls, id, 1);
}

void redraw(std::initializer_list<ControlId> ids) {
  for (ControlId id : ids) drawControlImage(mainWindow, mainControls, id);
}

void redrawRange(ControlId first, ControlId last) {
  for (ControlId id = first; id <= last; ++id) drawControlImage(mainWindow, mainControls, id);
}

void disableRange(ControlId first, ControlId last, bool disabled) {
  for (ControlId id = first; id <= last; ++id) setControlDisabled(mainControls, id, disabled ? 1 : 0);
}

// Flat map: the camera is kept inside the map (stored back) and the view moved there at once.
void clampCameraToFlatMap() {
  const ProjectSettings& p = projectSettings;
  const double minX = std::min(p.flatMapMinX, p.flatMapMaxX), maxX = flatMaxX();
  const double minY = std::min(p.flatMapMinY, p.flatMapMaxY), maxY = flatMaxY();
  cameraLongitude = std::clamp(cameraLongitude, minX, maxX);
  cameraLatitude = std::clamp(cameraLatitude, minY, maxY);
  setViewpointClamped(cameraLatitude, cameraLongitude, std::max(500.0, cameraDistance),
                      cameraHeading, cameraPitch, cameraRoll, true);
}

void setPositionKnobs() {
  if (flatMap()) clampCameraToFlatMap();
  setKnobValue(mainControls, ctl::CameraLongitudeKnob, cameraPositionKnobValue(cameraLongitude, flatMap()));
  setKnobValue(mainControls, ctl::CameraLatitudeKnob, cameraPositionKnobValue(cameraLatitude, flatMap()));
}

void positionSection(int32_t mode) {
  selectOption(mainWindow, mainControls, ctl::CameraPositionSection);
  showPanelGroup(321, 1);
  redrawRange(321, 329);
  // Simple, Drones and Extended cameras follow the route: their position is not the user's.
  disableRange(321, 326, mode == 3 || mode == 4 || mode == 5);
  caption(1325, 310);
  caption(1321, flatMap() ? 305 : 308);
  caption(1323, flatMap() ? 306 : 309);
  setPositionKnobs();
  setKnobValue(mainControls, ctl::CameraZoomKnob, cameraZoomKnobValue(cameraDistance, rangeCurveFactor));
  drawCameraLongitudeLabel();
  drawCameraLatitudeLabel();
  drawCameraZoomLabel();
}

void viewSection() {
  selectOption(mainWindow, mainControls, ctl::CameraViewSection);
  showPanelGroup(330, 1);
  redrawRange(330, 338);
  caption(1327, 311);
  caption(1329, 312);
  caption(1331, 313);
  setKnobValue(mainControls, ctl::CameraAzimuthKnob, cameraAngleKnobValue(cameraHeading));
  setKnobValue(mainControls, ctl::CameraPitchKnob, cameraAngleKnobValue(cameraPitch));
  setKnobValue(mainControls, ctl::CameraHorizonKnob, cameraAngleKnobValue(cameraRoll));
  drawCameraAngleLabel(1328, cameraHeading);
  drawCameraAngleLabel(1330, cameraPitch);
  drawCameraAngleLabel(1332, cameraRoll);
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
  showPanelGroup(339, 1);
  redraw({340, 341, 343, 344, 346, 347});
  caption(1513, 351);
  caption(1515, 352);
  caption(1517, 354);
  const bool ownTime = mode == 1 || mode == 2 || mode == 5 || mode < 0 || mode > 5;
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
  const int32_t titleY = mode == 5 ? 264 : 348;
  if (mode != 0 && mode != 2 && mode != 3 && mode != 4) {
    // Manual and Extended: each camera point may carry its own time of day.
    if (p.singleSunTime == 0) {
      showControl(mainControls, ctl::CameraPointSunSwitch, 1);
      setControlValue(mainControls, ctl::CameraPointSunSwitch, cameraPointHasTime);
      drawControlImage(mainWindow, mainControls, ctl::CameraPointSunSwitch);
      boxTitle(401, 41, titleY);
      disableRange(339, 347, cameraPointHasTime != 1);
    } else {
      boxTitle(401, 20, titleY);
      disableRange(339, 347, false);
    }
    sunLabels(sunTimeMinute, sunTimeDay, sunTimeYear);
  } else if (mode == 2) {
    disableRange(339, 347, false);
    sunLabels(sunTimeMinute, sunTimeDay, sunTimeYear);
  } else {
    disableRange(339, 347, false);
    if (p.sunTimePage == 0) {
      selectOption(mainWindow, mainControls, ctl::CameraStartTimeOption);
      sunLabels(p.sunStartMinute, p.sunStartDay, p.sunStartYear);
    } else if (p.sunTimePage == 1) {
      selectOption(mainWindow, mainControls, ctl::CameraArrivalTimeOption);
      sunLabels(p.sunArrivalMinute, p.sunArrivalDay, p.sunArrivalYear);
    } else {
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
  if (mode == 0) {
    groupBox(61, 136);
    groupBox(201, 136);
    boxTitle(384, 20, 68);
    cameraLists();
    selectComboValue(mainControls, ctl::CameraPerspectiveCombo, p.cameraPreset);
    setKnobValue(mainControls, ctl::CameraZoomCorrectionKnob, p.zoomCorrection);
    show({760, 751, 752, 753, 754, 755, 361, 362, 377});
    redraw({760, 751, 752, 361, 362, 377});
    caption(1758, 388);
    caption(1751, 392);
    caption(1752, 394);
    caption(1753, 396);
    drawZoomCorrectionLabel(p.zoomCorrection);
    sunSection(mode);
    return;
  }
  showPanelGroup(319, 1);
  switch (mode) {
    case 2:
      groupBox(61, 108);
      groupBox(173, 108);
      boxTitle(401, 20, 180);
      redraw({319, 320});
      break;
    case 3:
      groupBox(61, 80);
      groupBox(145, 108);
      groupBox(257, 136);
      boxTitle(384, 20, 68);
      cameraLists();
      show({760, 751, 361, 362, 377});
      redraw({319, 320, 760, 751, 361, 362, 377});
      caption(1758, 388);
      caption(1751, 392);
      break;
    case 4:
      groupBox(61, 80);
      groupBox(145, 52);
      groupBox(201, 108);
      groupBox(313, 136);
      boxTitle(384, 20, 68);
      boxTitle(390, 20, 152);
      cameraLists();
      setControlValue(mainControls, ctl::CameraRollMovementSwitch, p.rollMovementOn);
      show({760, 751, 761, 361, 362, 377});
      redraw({319, 320, 760, 751, 761, 361, 362, 377});
      caption(1758, 388);
      caption(1751, 392);
      caption(1761, 391);
      break;
    case 5:
      groupBox(61, 80);
      groupBox(145, 108);
      groupBox(257, 108);
      boxTitle(384, 20, 68);
      cameraLists();
      show({760, 751});
      redraw({319, 320, 760, 751});
      caption(1758, 388);
      caption(1751, 392);
      break;
    default:  // Manual, and any mode the program does not know
      showPanelGroup(354, 1);
      showPanelGroup(348, 1);
      groupBox(61, 80);
      groupBox(145, 80);
      groupBox(229, 108);
      groupBox(341, 108);
      boxTitle(303, 20, 152);
      boxTitle(126, 20, 68);
      caption(1986, 122);
      caption(1988, 120);
      caption(1981, 300);
      caption(1984, 302);
      redrawRange(354, 359);
      redrawRange(348, 353);
      redraw({319, 320});
      setKnobValue(mainControls, ctl::CameraArrivalTimeKnob, playPosition);
      setKnobValue(mainControls, ctl::CameraPauseKnob, cameraPointStop);
      setKnobValue(mainControls, ctl::CameraAccelerationDistanceKnob, cameraPointAcceleration);
      setKnobValue(mainControls, ctl::CameraBrakingDistanceKnob, cameraPointBraking);
      drawDistancePercentLabel(1982, cameraPointAcceleration);
      drawDistancePercentLabel(1985, cameraPointBraking);
      drawTimecodeLabel(1987, playPosition);
      drawTimecodeLabel(1989, cameraPointStop);
      disableRange(348, 353, false);
      break;
  }
  if (p.cameraPointSection == 0)
    positionSection(mode);
  else if (p.cameraPointSection == 1)
    viewSection();
  sunSection(mode);
}

void buildCameraGlobalPage() {
  groupBox(61, 52);
  boxTitle(401, 20, 68);
  caption(1659, 404);
  showPanelGroup(659, 1);
  selectComboValue(mainControls, ctl::SunTimeZoneCombo, projectSettings.sunTimeZone);
  drawControlImage(mainWindow, mainControls, ctl::SunTimeZoneCombo);
}

}  // namespace

// ---- refreshCameraPanel ---------------------------------------------------------------------------

void refreshCameraPanel() {
  if (!mainControls) return;
  const ProjectSettings& p = projectSettings;
  const int32_t mode = p.cameraMode;
  setPositionKnobs();
  setKnobValue(mainControls, ctl::CameraZoomKnob, cameraZoomKnobValue(cameraDistance, rangeCurveFactor));
  setKnobValue(mainControls, ctl::CameraAzimuthKnob, cameraAngleKnobValue(cameraHeading));
  setKnobValue(mainControls, ctl::CameraPitchKnob, cameraAngleKnobValue(cameraPitch));
  setKnobValue(mainControls, ctl::CameraHorizonKnob, cameraAngleKnobValue(cameraRoll));
  if (mode != 0 && mode != 3 && mode != 4) {
    setKnobValue(mainControls, ctl::SunMinuteKnob, sunTimeMinute);
    setKnobValue(mainControls, ctl::SunDayKnob, sunTimeDay);
    setKnobValue(mainControls, ctl::SunYearKnob, sunTimeYear);
  }
  setKnobValue(mainControls, ctl::CameraArrivalTimeKnob, playPosition);
  setKnobValue(mainControls, ctl::CameraPauseKnob, cameraPointStop);
  setKnobValue(mainControls, ctl::CameraAccelerationDistanceKnob, cameraPointAcceleration);
  setKnobValue(mainControls, ctl::CameraBrakingDistanceKnob, cameraPointBraking);
  if (p.cameraPage != PageCameraPoint || mode == 0 || !mainWindow || !mainWindow->pixels) return;
  if (mode == 1) {
    drawTimecodeLabel(1987, playPosition);
    drawTimecodeLabel(1989, cameraPointStop);
    drawDistancePercentLabel(1982, cameraPointAcceleration);
    drawDistancePercentLabel(1985, cameraPointBraking);
  }
  if (p.cameraPointSection == 0) {
    drawCameraLongitudeLabel();
    drawCameraLatitudeLabel();
    drawCameraZoomLabel();
  } else if (p.cameraPointSection == 1) {
    drawCameraAngleLabel(1328, cameraHeading);
    drawCameraAngleLabel(1330, cameraPitch);
    drawCameraAngleLabel(1332, cameraRoll);
  }
  if (mode != 3 && mode != 4) sunLabels(sunTimeMinute, sunTimeDay, sunTimeYear);
}

// ---- Optical FX pages ---------------------------------------------------------------------------

namespace {

struct KnobRow {
  ControlId knob, lower, raise, captionLabel, valueLabel;
  int textNumber;
};

void percentLabel(ControlId label, int32_t value) {
  formatWith(463, u"%d%%", int(value));
  showLabel(label, labelText);
}

void degreeLabel(ControlId label, int32_t value) {
  formatWith(464, u"%d\u00b0", int(value));
  showLabel(label, labelText);
}

void tenthsLabel(ControlId label, int32_t value) {
  formatWith(469, u"%.1f%%", value / 10.0);
  showLabel(label, labelText);
}

void unavailable(ControlId label) { showLabel(label, textOf(txt::Dashes)); }

// A knob with its two step buttons enabled or greyed together.
void knobEnabled(ControlId knob, ControlId lower, ControlId raise, bool on) {
  for (ControlId id : {knob, lower, raise}) setControlDisabled(mainControls, id, on ? 0 : 1);
}

void buildObjectSizesPage() {
  const ProjectSettings& p = projectSettings;
  groupBox(61, 108);
  boxTitle(262, 20, 68);
  caption(1250, 263);
  caption(1252, 264);
  caption(1254, 265);
  showPanelGroup(250, 1);
  redrawRange(250, 258);
  setKnobValue(mainControls, ctl::GlobalSize3dObjectsKnob, p.global3DObjectSize);
  setKnobValue(mainControls, ctl::GlobalSizeImageObjectsKnob, p.globalImageObjectSize);
  setKnobValue(mainControls, ctl::GlobalSizeTextObjectsKnob, p.globalTextObjectSize);
  percentLabel(1251, p.global3DObjectSize);
  percentLabel(1253, p.globalImageObjectSize);
  percentLabel(1255, p.globalTextObjectSize);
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
  boxTitle(323, 20, 68);
  boxTitle(329, 20, 152);
  boxTitle(332, 20, 208);
  boxTitle(367, 20, 292);
  caption(1661, 328);
  caption(1662, 355);
  caption(1663, 330);
  caption(1666, 333);
  caption(1668, 366);
  caption(1670, 368);
  caption(1671, 369);
  caption(1673, 370);
  caption(1675, 366);
  showPanelGroup(661, 1);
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
  const bool dynamicOn = p.dynamicShadowOn == 1, staticOn = p.staticShadowOn == 1;
  knobEnabled(669, 670, 671, dynamicOn);
  disableRange(673, 681, !staticOn);
  redraw({661, 662, 663, 667, 672});
  if (dynamicOn) percentLabel(1669, p.dynamicShadowIntensity); else unavailable(1669);
  if (staticOn) {
    percentLabel(1672, p.staticShadowDistance);
    degreeLabel(1674, p.staticShadowAngle);
    percentLabel(1676, p.staticShadowIntensity);
  } else {
    unavailable(1672);
    unavailable(1674);
    unavailable(1676);
  }
}

// The orientation guide page: the compass rose (its choice, place, size and opacity) and the
// navigation globe (texture, marker, place and size); the knobs of a guide that is off are greyed
// and their values show as unavailable.
void buildOrientationGuidePage() {
  const ProjectSettings& p = projectSettings;
  groupBox(61, 164);
  groupBox(229, 164);
  boxTitle(371, 20, 68);
  boxTitle(378, 20, 236);
  caption(1678, 372);
  caption(1679, 374);
  caption(1681, 375);
  caption(1683, 376);
  caption(1685, 377);
  caption(1860, 379);
  caption(1861, 381);
  caption(1863, 374);
  caption(1866, 375);
  caption(1869, 376);
  showPanelGroup(682, 1);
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
  redraw({682, 860});
  const bool compass = p.compassRoseMode != 0, guide = p.navigationGlobeMode != 0;
  disableRange(683, 694, !compass);
  disableRange(861, 870, !guide);
  const ControlId compassLabels[4] = {1680, 1682, 1684, 1686};
  const int32_t compassValues[4] = {p.compassPositionX, p.compassPositionY, p.compassSize,
                                    p.compassOpacity};
  for (int i = 0; i < 4; ++i)
    if (compass) percentLabel(compassLabels[i], compassValues[i]); else unavailable(compassLabels[i]);
  const ControlId guideLabels[3] = {1864, 1867, 1870};
  const int32_t guideValues[3] = {p.guidePositionX, p.guidePositionY, p.guideSize};
  for (int i = 0; i < 3; ++i)
    if (guide) percentLabel(guideLabels[i], guideValues[i]); else unavailable(guideLabels[i]);
}

void buildEffectsPage() {
  const ProjectSettings& p = projectSettings;
  groupBox(61, 108);
  groupBox(173, 52);
  groupBox(229, 80);
  boxTitle(336, 20, 68);
  boxTitle(346, 20, 180);
  boxTitle(993, 41, 236);
  caption(1667, 337);
  caption(1687, 339);
  caption(3719, 998);
  caption(7514, 347);
  caption(3715, 995);
  caption(3717, 996);
  showPanelGroup(668, 1);
  setControlValue(mainControls, ctl::ParticlesSwitch, p.particlesOn);
  setControlValue(mainControls, ctl::LensFlareSwitch, p.lensFlareOn);
  setControlValue(mainControls, ctl::MoonAndStarsSwitch, p.moonAndStarsOn);
  setControlValue(mainControls, ctl::DepthOfFieldSwitch, p.depthOfFieldOn);
  setKnobValue(mainControls, ctl::MountainHeightKnob, p.mountainHeight);
  setKnobValue(mainControls, ctl::DepthOfFieldStrengthKnob, p.depthOfFieldStrength);
  setKnobValue(mainControls, ctl::FocalLengthKnob, p.depthOfFieldFocalLength);
  redraw({668, 695, 2710, 2700});
  const bool relief = p.mountainsOn == 1, dof = p.depthOfFieldOn == 1;
  knobEnabled(4522, 4524, 4523, relief);
  disableRange(2701, 2706, !dof);
  if (relief) percentLabel(7515, p.mountainHeight); else unavailable(7515);
  if (dof) {
    percentLabel(3716, p.depthOfFieldStrength);
    percentLabel(3718, p.depthOfFieldFocalLength);
  } else {
    unavailable(3716);
    unavailable(3718);
  }
}

void buildOceanPage() {
  const ProjectSettings& p = projectSettings;
  groupBox(61, 164);
  boxTitle(340, 20, 68);
  caption(1688, 342);
  caption(7510, 343);
  caption(7512, 344);
  caption(7516, 345);
  caption(1689, 341);
  showPanelGroup(696, 1);
  setControlValue(mainControls, ctl::WaterWavesSwitch, p.waterWavesOn);
  setControlValue(mainControls, ctl::WaterMirroringSwitch, p.waterMirroringOn);
  selectComboValue(mainControls, ctl::WaterReflectionsCombo, p.waterReflections);
  setKnobValue(mainControls, ctl::WaveHeightKnob, p.waveHeight);
  setKnobValue(mainControls, ctl::WaveDirectionKnob, p.waveDirection);
  redraw({696, 4525, 697});
  applyWaveControlsState();
}

void buildCloudsPage() {
  const ProjectSettings& p = projectSettings;
  groupBox(61, 192);
  boxTitle(356, 41, 68);
  caption(1690, 357);
  caption(7508, 361);
  caption(7500, 362);
  caption(7502, 363);
  caption(7504, 364);
  caption(7506, 365);
  showPanelGroup(698, 1);
  setControlValue(mainControls, ctl::CloudsSwitch, p.cloudsOn);
  selectComboValue(mainControls, ctl::CloudKindCombo, p.cloudKind);
  setKnobValue(mainControls, ctl::CloudHeightKnob, p.cloudHeight);
  setKnobValue(mainControls, ctl::CloudShiftXKnob, p.cloudShiftX);
  setKnobValue(mainControls, ctl::CloudShiftYKnob, p.cloudShiftY);
  setKnobValue(mainControls, ctl::WindDirectionKnob, p.cloudWindDirection);
  setKnobValue(mainControls, ctl::WindSpeedKnob, p.cloudWindSpeed);
  redraw({698, 699});
  const bool on = p.cloudsOn == 1;
  setControlDisabled(mainControls, ctl::CloudKindCombo, on ? 0 : 1);
  disableRange(4500, 4515, !on);
  if (on) {
    percentLabel(7509, p.cloudHeight);
    percentLabel(7501, p.cloudShiftX);
    percentLabel(7503, p.cloudShiftY);
    percentLabel(7505, p.cloudWindDirection);
    tenthsLabel(7507, p.cloudWindSpeed);
  } else {
    for (ControlId label : {7509, 7501, 7503, 7505, 7507}) unavailable(label);
  }
}

}  // namespace

void applyWaveControlsState() {
  if (!mainControls) return;
  const ProjectSettings& p = projectSettings;
  const bool on = p.waterWavesOn == 1;
  disableRange(4516, 4521, !on);
  if (!mainWindow || !mainWindow->pixels) return;
  if (on) {
    tenthsLabel(7511, p.waveHeight);
    degreeLabel(7513, p.waveDirection);
  } else {
    unavailable(7511);
    unavailable(7513);
  }
}

// ---- registration ---------------------------------------------------------------------------------

void registerCameraFxPages() {
  registerSidePanelPage(TabCamera, PageCameraPoint, buildCameraPointPage);
  registerSidePanelPage(TabCamera, PageCameraGlobal, buildCameraGlobalPage);
  registerSidePanelPage(TabOpticalFx, PageObjectSizes, buildObjectSizesPage);
  registerSidePanelPage(TabOpticalFx, PageLightShadow, buildLightShadowPage);
  registerSidePanelPage(TabOpticalFx, PageOrientationGuide, buildOrientationGuidePage);
  registerSidePanelPage(TabOpticalFx, PageEffects, buildEffectsPage);
  registerSidePanelPage(TabOpticalFx, PageOcean, buildOceanPage);
  registerSidePanelPage(TabOpticalFx, PageClouds, buildCloudsPage);
}
