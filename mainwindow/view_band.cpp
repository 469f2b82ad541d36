// The band below the 3D view: the time bar with its timecode, the navigation and view box,
// the camera strip row of the Camera tab, the reduced row of the drag-and-drop page and the
// Rovi Zidizo camera column; and the enabled states of the bars' buttons.

#include <algorithm>
#include <cmath>

#include "animation/camera_points.h"
#include "animation/camera_track.h"
#include "animation/route_timing.h"
#include "globe/editor_view.h"
#include "gui/text_names.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/panel_frames.h"
#include "model/preferences.h"
#include "model/undo.h"
#include "routes/easy_assist_stages.h"
#include "routes/route_editing.h"

ProgressBarStyle timeBarSkin;
GuiFont timecodeFont;

void initMainWindowArt() {
  timeBarSkin.strip = progressRamp;
  timeBarSkin.stripRows = 10;
  timeBarSkin.rest[0] = timeBarSkin.rest[1] = timeBarSkin.rest[2] = 37;
  if (!timecodeFont.face) {
    // A small, narrow face for the timecodes of the bar and the players.
    std::string file = fontFileFor(u"Tahoma", 400, false);
    if (file.empty()) file = fontFileFor(u"Arial", 400, false);
    if (!file.empty()) createGuiFontFromFile(timecodeFont, file, 12);
    setFontColour(timecodeFont, 0xFFFFFF);
  }
}

namespace {

int32_t bandLeft() { return belowViewX; }
int32_t bandTop() { return belowViewY; }
int32_t bandRight() { return belowViewX + belowViewWidth; }

void panelFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
  drawOpaquePanel(x, y, width, height);
}

void valueLabel(ControlId id, const char16_t* text) { drawValueLabel(id, text); }

void caption(ControlId id, int textNumber) {
  drawCaption(mainWindow, mainControls, id, textOf(textNumber), valueFont);
}

void show(std::initializer_list<int32_t> ids, int32_t shown) {
  for (int32_t id : ids) showControl(mainControls, id, shown);
}

void showRange(int32_t first, int32_t last, int32_t shown) {
  for (int32_t id = first; id <= last; ++id) showControl(mainControls, id, shown);
}

void drawById(ControlId id) {
  const int32_t index = findControl(mainControls, id);
  if (index >= 0) drawControl(mainWindow, mainControls->items, index);
}

void drawImages(std::initializer_list<int32_t> ids) {
  for (int32_t id : ids) drawControlImage(mainWindow, mainControls, id);
}

// Zoom knob from an internal distance; a distance below the nearest range counts as nearest.
double zoomRoot(double distance) {
  const double d = distance - 500.0;
  if (!(d > 0) || !(rangeCurveFactor > 0)) return 0.0;
  return std::sqrt(d * rangeCurveFactor);
}

int32_t zoomKnobValue(double distance) {
  return 4645 - static_cast<int32_t>(zoomRoot(distance) + 0.5);
}

void editorZoomLabel() {
  const double p = std::fabs(100.0 - (zoomRoot(projectSettings.savedViewDistance) + 0.5) / 46.45);
  formatLabelDouble(469, 49.89219858 * std::log10(p + 1.0));
  valueLabel(1201, labelText);
}

void markerSizeLabel() {
  formatLabelInt(463, projectSettings.routeMarkerSizeEditor);
  valueLabel(1200, labelText);
}

void timeBarWithClamp() {
  const int32_t length = animationLength();
  if (length < playPosition) playPosition = length;
  drawTimeBarPercent(length > 0 ? double(playPosition) * 100.0 / length : 0.0);
}

void timeBarUnclamped() {
  const int32_t length = animationLength();
  drawTimeBarPercent(length > 0 ? double(playPosition) * 100.0 / length : 0.0);
}

void iconAt(const uint8_t* picture, int32_t x, int32_t y) {
  blitImage(mainWindow, picture, x, y, 36, 33, BlitRgbaBlend, nullptr);
}

// The Rovi Zidizo camera column's camera knob rows (327, 330, 333, 336) with their labels.
void cameraKnobRows() {
  // The camera's own distance, azimuth, pitch and horizon at the play position.
  const double distance = cameraDistance, azimuth = cameraHeading, pitch = cameraPitch,
               horizon = cameraRoll;
  caption(1325, 310);
  caption(1327, 311);
  caption(1329, 312);
  caption(1331, 313);
  setKnobValue(mainControls, ctl::CameraZoomKnob, zoomKnobValue(distance));
  setKnobValue(mainControls, ctl::CameraAzimuthKnob, static_cast<int32_t>(azimuth * 10));
  setKnobValue(mainControls, ctl::CameraPitchKnob, static_cast<int32_t>(pitch * 10));
  setKnobValue(mainControls, ctl::CameraHorizonKnob, static_cast<int32_t>(horizon * 10));
  formatLabelDouble(465, 49.89219858 * std::log10(100.0 - zoomRoot(distance) / 46.45 + 1.0));
  valueLabel(1326, labelText);
  formatLabelDouble(467, azimuth);
  valueLabel(1328, labelText);
  formatLabelDouble(467, pitch);
  valueLabel(1330, labelText);
  formatLabelDouble(467, horizon);
  valueLabel(1332, labelText);
}

void zoomCorrectionRow(int32_t y) {
  const int32_t r = bandRight();
  moveControl(r - 208, y, 753);
  moveControl(r - 226, y, 754);
  moveControl(r - 128, y, 755);
  moveControl(r - 346, y, 1753);
  moveControl(r - 108, y, 1754);
  show({753, 754, 755}, 1);
  setKnobValue(mainControls, ctl::CameraZoomCorrectionKnob, projectSettings.zoomCorrection);
  caption(1753, 396);
  formatLabelDouble(469, projectSettings.zoomCorrection / 10.0);
  valueLabel(1754, labelText);
}

// The band below the view in the simple mode: the navigation box on the left and the camera
// column on the right, which shows either the camera mode with the knobs that mode uses or, on
// its global settings page, the line and view knobs, the stop time and the water switch. The
// Expert mode's controls of the band are hidden, and the shown ones enabled only when there is a
// route to act on.
void easyAssistLayout() {
  const int32_t l = bandLeft(), t = bandTop(), r = bandRight();
  timeBarWithClamp();
  drawOpaqueGroupBox(l + 4, t + 20, 242, 194);
  drawOpaqueGroupBox(r - 338, t + 20, 334, 193);
  drawText(mainWindow, textOf(txt::NavigationAndView), captionFont, l + 11, t + 27);
  for (int32_t i = 0; i < 6; ++i) moveControl(l + 10 + 28 * i, t + 44, 204 + i);
  moveControl(l + 184, t + 44, 157);
  moveControl(l + 212, t + 44, 236);
  moveControl(l + 61, t + 128, 230);
  moveControl(l + 79, t + 128, 229);
  moveControl(l + 159, t + 128, 231);
  moveControl(l + 177, t + 128, 1201);
  iconAt(toolIcons36[0][0], l + 10, t + 124);
  moveControl(l + 61, t + 156, 223);
  moveControl(l + 79, t + 156, 222);
  moveControl(l + 159, t + 156, 224);
  moveControl(l + 177, t + 156, 1200);
  iconAt(toolIcons36[1][0], l + 10, t + 152);
  moveControl(l + 10, t + 184, 232);
  moveControl(l + 212, t + 184, 235);
  // The camera column.
  moveControl(r - 346, t + 44, 6501);
  moveControl(r - 346, t + 72, 1758);
  moveControl(r - 346, t + 100, 1752);
  const int32_t rows[4] = {t + 100, t + 128, t + 156, t + 184};
  const int32_t knobs[4][3] = {{327, 329, 328}, {330, 332, 331}, {333, 335, 334}, {336, 338, 337}};
  const int32_t captions[4] = {1325, 1327, 1329, 1331};
  const int32_t values[4] = {1326, 1328, 1330, 1332};
  for (int i = 0; i < 4; ++i) {
    moveControl(r - 346, rows[i], captions[i]);
    moveControl(r - 208, rows[i], knobs[i][0]);
    moveControl(r - 226, rows[i], knobs[i][1]);
    moveControl(r - 128, rows[i], knobs[i][2]);
    moveControl(r - 108, rows[i], values[i]);
  }
  moveControl(r - 226, t + 44, 5500);
  moveControl(r - 226, t + 72, 760);
  moveControl(r - 226, t + 100, 752);
  show({5450, 5451, 5460, 5461}, 1);
  showPanelGroup(321, 0);
  showPanelGroup(330, 0);
  const int32_t slot = projectSettings.currentSlot;
  const bool hasPoints = slot >= 0 && slot < kSlotCount && slotPointCount(slot) > 0;
  if (projectSettings.easyAssistCameraPage != 0) {
    selectOption(mainWindow, mainControls, ctl::EasyGlobalSettingsOption);
    showRange(5600, 5614, 1);
    show({5616, 5617}, 1);
    show({5500}, 0);
    caption(6600, 966);
    caption(6602, 964);
    caption(6604, 965);
    caption(6609, 974);
    caption(6610, 976);
    if (hasPoints) {
      setKnobValue(mainControls, ctl::EasyLineSizeKnob, projectSettings.easyAssistLineSize);
      formatLabelDouble(465, projectSettings.easyAssistLineSize / 10.0);
      valueLabel(6601, labelText);
      setKnobValue(mainControls, ctl::EasyObjectSizeKnob, projectSettings.global3DObjectSize);
      formatLabelInt(463, projectSettings.global3DObjectSize);
      valueLabel(6603, labelText);
      setKnobValue(mainControls, ctl::EasyFontSizeKnob, projectSettings.fontStyles[0].fontSize);
      formatLabelInt(463, projectSettings.fontStyles[0].fontSize);
      valueLabel(6605, labelText);
      setKnobValue(mainControls, ctl::EasyTextHeightKnob, projectSettings.easyAssistTextHeight);
      formatLabelDouble(465, projectSettings.easyAssistTextHeight / 100.0);
      valueLabel(6607, labelText);
      for (int32_t id = 5600; id <= 5617; ++id)
        if (id != 5615) setControlDisabled(mainControls, id, 0);
      selectComboValue(mainControls, ctl::EasyStopTimeCombo, projectSettings.easyAssistStopSeconds);
      setControlValue(mainControls, ctl::EasyWaterReflectionsSwitch, projectSettings.waterReflections != 0 ? 1 : 0);
      switch (projectSettings.easyAssistTextOrientation) {
        case 0: selectOption(mainWindow, mainControls, ctl::EasyTextOrientationOption1); break;
        case 1: selectOption(mainWindow, mainControls, ctl::EasyTextOrientationOption3); break;
        case 2: selectOption(mainWindow, mainControls, ctl::EasyTextOrientationOption2); break;
        default: break;
      }
    } else {
      formatLabelDouble(465, 100.0);
      valueLabel(6601, labelText);
      formatLabelInt(463, 100);
      valueLabel(6603, labelText);
      valueLabel(6605, labelText);
      formatLabelDouble(465, 0.0);
      valueLabel(6607, labelText);
      for (int32_t id = 5600; id <= 5617; ++id) setControlDisabled(mainControls, id, 1);
    }
  } else {
    selectOption(mainWindow, mainControls, ctl::EasyCameraSettingsOption);
    for (int32_t id = 5600; id <= 5617; ++id)
      if (id != 5615) showControl(mainControls, id, 0);
    show({5500}, 1);
    show({760, 761, 361, 362, 377, 752, 753, 754, 755}, 0);
    const uint8_t mode = projectSettings.cameraMode;
    if (mode == 0) selectComboValue(mainControls, ctl::EasyCameraCombo, 0);
    else if (mode == 2) selectComboValue(mainControls, ctl::EasyCameraCombo, 1);
    else if (mode == 3) selectComboValue(mainControls, ctl::EasyCameraCombo, 2);
    caption(6501, 979);
    if (mode == 0) {
      show({760, 752}, 1);
      selectComboValue(mainControls, ctl::CameraCalmMovementCombo, projectSettings.calmMovement);
      caption(1758, 388);
      selectComboValue(mainControls, ctl::CameraPerspectiveCombo, projectSettings.cameraPreset);
      caption(1752, 394);
      zoomCorrectionRow(t + 128);
    } else if (mode == 2) {
      zoomCorrectionRow(t + 72);
    } else {
      show({760}, 1);
      selectComboValue(mainControls, ctl::CameraCalmMovementCombo, projectSettings.calmMovement);
      caption(1758, 388);
      show({327, 328, 329}, 1);
      showPanelGroup(330, 1);
      cameraKnobRows();
      if (mode != 3) {
        show({761}, 1);
        setControlValue(mainControls, ctl::CameraRollMovementSwitch, projectSettings.rollMovementOn != 0 ? 1 : 0);
        caption(1761, 391);
      }
    }
  }
  // The navigation box.
  show({200, 201, 202, 203, 220, 233, 234, 218, 219, 390, 391, 392, 393, 394, 395, 396, 151, 152}, 0);
  show({232, 235, 204, 205, 206, 207, 208, 209, 236, 157, 222, 223, 224, 229, 230, 231}, 1);
  setKnobValue(mainControls, ctl::MarkerSizeKnob, projectSettings.routeMarkerSizeEditor);
  setKnobValue(mainControls, ctl::ZoomKnob, zoomKnobValue(projectSettings.savedViewDistance));
  setControlValue(mainControls, ctl::CameraViewSwitch, projectSettings.cameraViewOn != 0 ? 1 : 0);
  setControlValue(mainControls, ctl::ObjectsTimelineSwitch, projectSettings.objectsFollowTimeline != 0 ? 1 : 0);
  selectComboValue(mainControls, ctl::EasyCompassRoseCombo, projectSettings.easyAssistCompassPreset);
  selectComboValue(mainControls, ctl::EasyNavigationGlobeCombo, projectSettings.easyAssistGlobePreset);
  setControlDisabled(mainControls, ctl::ObjectsTimelineSwitch, projectSettings.cameraViewOn == 1 ? 1 : 0);
  const bool noBounds = projectSettings.ownMapWest == 0 && projectSettings.ownMapNorth == 0 &&
                        projectSettings.ownMapEast == 0 && projectSettings.ownMapSouth == 0;
  setControlDisabled(mainControls, ctl::EasyNavigationGlobeCombo,
                     projectSettings.flatMapMode != 0 &&
                             (projectSettings.flatMapMode != 1 || noBounds)
                         ? 1
                         : 0);
  markerSizeLabel();
  editorZoomLabel();
}

void topRightRow(int32_t y) {
  const int32_t r = bandRight();
  const int32_t ids[7] = {220, 233, 234, 204, 206, 207, 209};
  const int32_t xs[7] = {r - 215, r - 187, r - 159, r - 122, r - 94, r - 66, r - 38};
  for (int i = 0; i < 7; ++i) {
    moveControl(xs[i], y, ids[i]);
    showControl(mainControls, ids[i], 1);
  }
}

void dragAndDropLayout() {
  timeBarWithClamp();
  topRightRow(bandTop() + 24);
}

void cameraTabLayout() {
  const int32_t l = bandLeft(), t = bandTop(), r = bandRight();
  const int32_t w = layoutWidth;
  panelFrame(topBarX + 4, viewY - 8, r - 8, viewHeight + 16);
  {
    const uint8_t* pieces[8];
    box8.clockwise(pieces);
    drawBox(mainWindow, l + 8, t - 6, r - 87, 16, 8, 37, 37, 37, 1, pieces);
  }
  panelFrame(l + 4, t + 20, r - 8, 32);
  panelFrame(l + 4, t + 56, w - 8, 138);
  generateCameraTrack();
  topRightRow(t + 24);
  {
    uint8_t* images[6];
    Control* bar = controlById(mainControls, ctl::CameraTimelineScroll);
    for (int i = 0; i < 6; ++i) images[i] = bar ? (&bar->normalOff)[i] : nullptr;
    const int32_t total =
        projectSettings.cameraMode == 2 ? w - 20 : slotPointCount(cameraTrackSlot) * 166;
    resetMainScrollBar(l + 10, t + 179, w - 20, 10, 0, 218, scrollPositionOf(mainControls, ctl::CameraTimelineScroll),
                       std::max(total, 1), w - 20, 12, 3, images,
                       bar ? reinterpret_cast<ChangeCallback>(bar->onChange) : nullptr);
  }
  setControlRect(l + 10, t + 61, w - 20, 114, 219);
  const int32_t xs[7] = {l + 10, l + 80, l + 122, l + 150, l + 192, l + 220, l + 290};
  const int32_t ids[7] = {390, 392, 393, 394, 395, 396, 391};
  for (int i = 0; i < 7; ++i) moveControl(xs[i], t + 24, ids[i]);
  timeBarUnclamped();
  show({200, 201, 202, 203}, 0);
  show({204, 206, 207, 209, 220, 233, 234, 218, 219, 390, 391, 392, 393, 394, 395, 396}, 1);
  // The strip draws only while its control is shown: shown first, so that the tab opens with
  // every cell drawn.
  scrollCameraStrip();
  drawCameraStrip(cameraPointEndingAt(playPosition) == -1 ? 33 : 1);
  drawById(218);
  drawImages({204, 206, 207, 209, 390, 391, 392, 393, 394, 395, 396, 220, 233, 234});
}

void editorLayout() {
  const int32_t l = bandLeft(), t = bandTop(), r = bandRight();
  timeBarWithClamp();
  panelFrame(l + 4, t + 20, 242, 164);
  drawSeparator(mainWindow, l + 5, t + 41, 240);
  const int32_t top[7] = {220, 233, 234, 200, 202, 201, 203};
  const int32_t xs[7] = {r - 216, r - 188, r - 160, r - 123, r - 95, r - 67, r - 39};
  for (int i = 0; i < 7; ++i) moveControl(xs[i], t + 22, top[i]);
  for (int32_t i = 0; i < 6; ++i) moveControl(l + 10 + 28 * i, t + 44, 204 + i);
  moveControl(l + 212, t + 44, 157);
  moveControl(l + 61, t + 100, 230);
  moveControl(l + 79, t + 100, 229);
  moveControl(l + 159, t + 100, 231);
  moveControl(l + 177, t + 100, 1201);
  iconAt(toolIcons36[0][0], l + 10, t + 96);
  moveControl(l + 61, t + 128, 223);
  moveControl(l + 79, t + 128, 222);
  moveControl(l + 159, t + 128, 224);
  moveControl(l + 177, t + 128, 1200);
  iconAt(toolIcons36[1][0], l + 10, t + 124);
  moveControl(l + 10, t + 156, 232);
  moveControl(l + 212, t + 156, 235);
  show({200, 201, 202, 203, 232, 235, 204, 205, 206, 207, 208, 209, 220, 233, 234, 222, 223, 224,
        229, 230, 231},
       1);
  for (int i = 0; i < 4; ++i)
    setControlValue(mainControls, 200 + i, projectSettings.displayToggles[i] != 0 ? 1 : 0);
  setKnobValue(mainControls, ctl::MarkerSizeKnob, projectSettings.routeMarkerSizeEditor);
  setKnobValue(mainControls, ctl::ZoomKnob, zoomKnobValue(projectSettings.savedViewDistance));
  setControlValue(mainControls, ctl::CameraViewSwitch, projectSettings.cameraViewOn != 0 ? 1 : 0);
  setControlValue(mainControls, ctl::ObjectsTimelineSwitch, projectSettings.objectsFollowTimeline != 0 ? 1 : 0);
  setControlDisabled(mainControls, ctl::ObjectsTimelineSwitch, projectSettings.cameraViewOn == 1 ? 1 : 0);
  drawText(mainWindow, textOf(txt::NavigationAndView), captionFont, l + 11, t + 27);
  markerSizeLabel();
  editorZoomLabel();
}

bool windowMinimised() { return (preferences.windowState & 0x8) != 0; }

bool routeInUse() {
  const int32_t slot = projectSettings.currentSlot;
  return slot >= 0 && slot < 10 && projectSettings.routeExists[slot] == 1;
}

// Sets the disabled flag and redraws the control when the flag changed.
void enable(int32_t id, bool enabled) {
  Control* c = controlById(mainControls, id);
  if (!c) return;
  const uint32_t wanted = enabled ? 0u : uint32_t(Disabled);
  if ((c->flags & Disabled) == wanted) return;
  setControlDisabled(mainControls, id, enabled ? 0 : 1);
}

}  // namespace

void drawTimeBarPercent(double percent) {
  const int32_t x = bandLeft() + 12, y = bandTop() - 2, w = bandRight() - 95;
  const float p = std::isfinite(percent) ? static_cast<float>(percent) : 0.0f;
  drawProgressBar(x, y, w, 8, 0, timeBarSkin, p);
  drawPlayTimecode();
}

int32_t timeBarFilledColumns(uint32_t position, int32_t length, int32_t width) {
  if (length <= 0) return 0;
  const float p = static_cast<float>(double(position) * 100.0 / length);
  const float product = float(width) * p;
  return static_cast<int32_t>(double(product) / 100.0);
}

void drawPlayTimecode() {
  if (!mainWindow || !mainWindow->pixels) return;
  const int32_t t = bandTop(), r = bandRight();
  const uint8_t* pieces[8];
  box8.clockwise(pieces);
  drawBox(mainWindow, r - 77, t - 6, 67, 16, 8, 37, 37, 37, 1, pieces);
  char16_t text[16];
  formatTimecode(playPosition, text);
  Control* label = controlById(mainControls, ctl::PlayTimecodeLabel);
  if (!label) return;
  // The label lies inside the box: its background is the box's fill.
  fillRect(mainWindow, label->x, label->y, label->width, label->height, 37, 37, 37);
  GuiFont& font = timecodeFont.face ? timecodeFont : valueFont;
  drawText(mainWindow, text, font, label->x, label->y + (label->height - font.height) / 2);
}

void redrawTimeBar() {
  if (easyAssistMode) applyEasyAssistStages();
  else rebuildWaypointMarkers();
  const int32_t length = animationLength();
  if (length != 0) {
    if (uint32_t(length) < uint32_t(playPosition)) playPosition = length;
    drawTimeBarPercent(double(uint32_t(playPosition)) * 100.0 / length);
  } else {
    playPosition = 0;
    drawTimeBarPercent(0.0);
  }
}

uint32_t timeBarPositionAt(int32_t offset, int32_t width, int32_t length) {
  double f = width > 0 ? double(offset) * 100.0 / width : 0.0;
  f = std::clamp(f, 0.0, 100.0);
  const double position = std::max(length, 0) * f / 100.0;
  return static_cast<uint32_t>(position);
}

void onTimeBarDrag(Control*, int32_t, int32_t, intptr_t x, int32_t, int32_t controlX, int32_t,
                   int32_t) {
  playPosition = static_cast<int32_t>(
      timeBarPositionAt(int32_t(x) - controlX, bandRight() - 95, animationLength()));
  const int32_t length = animationLength();
  drawTimeBarPercent(length > 0 ? double(uint32_t(playPosition)) * 100.0 / length : 0.0);
  if (!windowMinimised() && windowDirty) flushWindow(mainWindow);
  invalidateView();
  if (mainTab == TabCamera) {
    const int32_t point = cameraPointEndingAt(playPosition);
    if (point != -1) {
      projectSettings.currentPoint[cameraTrackSlot] = point;
      for (uint8_t& selected : cameraPointSelection) selected = 0;
      if (point >= 0 && point < kMaxPoints) cameraPointSelection[point] = 1;
      drawCameraStrip(1);
    } else {
      drawCameraStrip(33);
    }
    refreshCameraPanel();
    drawOverviewMap();
  }
  invalidateView();
  const bool film = projectSettings.cameraViewOn == 1 || mainTab == TabCamera;
  if (film) cameraViewRender = 1;
  refreshView(0);
  if (film) cameraViewRender = 0;
}

void onTimeBarPress(Control* controls, int32_t index, int32_t code, intptr_t x, int32_t y,
                    int32_t controlX, int32_t controlY, int32_t eventKind) {
  if (projectSettings.cameraViewOn == 1 && mainTab != TabCamera)
    generateCameraTrack();
  onTimeBarDrag(controls, index, code, x, y, controlX, controlY, eventKind);
}

void onTimeBarRelease(Control* controls, int32_t index, int32_t code, intptr_t x, int32_t y,
                      int32_t controlX, int32_t controlY, int32_t eventKind) {
  onTimeBarDrag(controls, index, code, x, y, controlX, controlY, eventKind);
}

void refreshViewControls() {
  if (!mainWindow || !mainWindow->pixels || !mainControls) return;
  showControl(mainControls, ctl::TimeBar, 1);
  if (easyAssistMode != 0) {
    easyAssistLayout();
  } else {
    for (int32_t id : {5450, 5451, 5460, 5461, 5500}) showControl(mainControls, id, 0);
    for (int32_t id = 5600; id <= 5617; ++id)
      if (id != 5615) showControl(mainControls, id, 0);
    showRange(200, 209, 0);
    show({218, 219, 220, 222, 223, 224, 229, 230, 231, 232, 233, 234, 235, 236, 151, 152, 157}, 0);
    showRange(390, 396, 0);
    if (mainTab == TabObjects && projectSettings.objectsPage == PageDragAndDrop)
      dragAndDropLayout();
    else if (mainTab == TabCamera)
      cameraTabLayout();
    else
      editorLayout();
  }
  updateToolbarState();
  if (easyAssistMode == 0) {
    if (mainTab == TabCamera) {
      selectComboValue(mainControls, ctl::RouteCombo, projectSettings.currentSlot);
    } else if (!(mainTab == TabObjects && projectSettings.objectsPage == PageDragAndDrop)) {
      show({157, 151, 152}, 1);
      selectComboValue(mainControls, ctl::RouteCombo, projectSettings.currentSlot);
      drawById(157);
      drawById(151);
      drawById(152);
    }
  }
  validateViewArea();
}

void updateCameraButtons(int32_t pointBetween) {
  const bool between = pointBetween == 1;
  const bool clipboardCamera = pointClipboard.kind == 1;
  bool e390 = false, e392 = false, e393 = false, e394 = false, e395 = false, e396 = false;
  switch (projectSettings.cameraMode) {
    case 0: break;
    case 1:
      e390 = true; e392 = !between; e393 = true; e394 = clipboardCamera && !between;
      e395 = true; e396 = !between;
      break;
    case 2: e390 = true; e392 = true; break;
    case 3:
    case 4: e392 = !between; break;
    default: e392 = !between; e393 = true; e394 = clipboardCamera && !between; break;
  }
  enable(390, e390);
  enable(392, e392);
  enable(393, e393);
  enable(394, e394);
  enable(395, e395);
  enable(396, e396);
}

void updateToolbarState() {
  if (!mainControls) return;
  enable(ctl::UndoButton, undoCount != 0);
  const bool camera = mainTab == TabCamera;
  if (camera) {
    setTooltip(204, 745);
    setTooltip(206, 750);
    setTooltip(207, 751);
    setTooltip(209, 752);
    layoutControls();
  } else {
    setTooltip(204, 753);
    setTooltip(205, 757);
    setTooltip(206, 755);
    setTooltip(207, 756);
    setTooltip(208, 758);
    setTooltip(209, 754);
  }
  if (routeInUse()) {
    if (camera) {
      for (int32_t id = 200; id <= 203; ++id) enable(id, false);
      const bool staticCamera = projectSettings.cameraMode == 2;
      for (int32_t id : {204, 206, 207, 209}) enable(id, !staticCamera);
      for (int32_t id : {220, 222, 223, 224, 229, 230, 231}) enable(id, true);
    } else {
      for (int32_t id = 200; id <= 209; ++id) enable(id, true);
      for (int32_t id : {214, 220, 222, 223, 224, 229, 230, 231}) enable(id, true);
    }
  } else {
    for (int32_t id = 200; id <= 209; ++id) enable(id, false);
    enable(220, true);
    for (int32_t id : {222, 223, 224}) enable(id, false);
  }
}
