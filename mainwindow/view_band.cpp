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

// Lays out, fills and draws the controls under the view, and turns mouse positions on the time bar
// into play positions. refreshViewControls is the entry: it picks one layout for the current mode,
// tab and page, and that layout moves, shows and fills its controls before updateToolbarState
// settles which are enabled. The layouts share mainControls, projectSettings, playPosition and the
// text buffer labelText, which has to be handed to a label before the next value is formatted into
// it. Dragging on the bar writes playPosition, then redraws the bar, the timecode and the view
// from it.
ProgressBarStyle timeBarSkin;
GuiFont timecodeFont;

void initMainWindowArt() {
  timeBarSkin.strip = progressRamp;
  timeBarSkin.stripRows = 10;
  timeBarSkin.rest[0] = timeBarSkin.rest[1] = timeBarSkin.rest[2] = 37;
  // The face doubles as a done mark: a second call sets the bar style again but does not load the
  // font twice.
  if (!timecodeFont.face) {
    // A small, narrow face for the timecodes of the bar and the players.
    std::string file = fontFileFor(u"Tahoma", 400, false);
    // If neither font has a file, the face stays null and drawPlayTimecode falls back to
    // valueFont.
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

using panel::valueLabel;

using panel::caption;

// The shown argument is passed on for each id, so one call either shows or hides the whole list.
void show(std::initializer_list<int32_t> ids, int32_t shown) {
  for (int32_t id : ids) showControl(mainControls, id, shown);
}

// Both ends are included. The callers rely on the ids of a group being consecutive numbers, so a
// control inserted into such a range is shown and hidden with it.
void showRange(int32_t first, int32_t last, int32_t shown) {
  for (int32_t id = first; id <= last; ++id) showControl(mainControls, id, shown);
}

// Looks the id up first because drawControl takes an index into the control array. An id that is
// not in the list is skipped.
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
  // Written as a negated test so that a NaN also ends here. A curve factor of zero or less gives 0
  // as well, which keeps a negative number out of the square root.
  if (!(d > 0) || !(rangeCurveFactor > 0)) return 0.0;
  return std::sqrt(d * rangeCurveFactor);
}

// The knob runs against the distance: nearest gives the highest value, 4645. With a curve factor
// of 1, a distance of 3000 has the root sqrt(2500) = 50, and the knob stands at 4595. The added
// 0.5 rounds to the nearest whole step.
int32_t zoomKnobValue(double distance) {
  return 4645 - static_cast<int32_t>(zoomRoot(distance) + 0.5);
}

void editorZoomLabel() {
  // The root is first turned into a linear percentage, 4645 / 46.45 being 100, and then bent by
  // the logarithm. A root of 0 gives p = 99.99 and the label 100.0; a root of 50 gives p = 98.91
  // and 99.8. The added 0.5 can push the difference just below zero at the far end, and fabs then
  // keeps the logarithm's argument at 1 or more.
  const double p = std::fabs(100.0 - (zoomRoot(projectSettings.savedViewDistance) + 0.5) / 46.45);
  formatLabelDouble(txt::FormatFixed1Percent, 49.89219858 * std::log10(p + 1.0));
  valueLabel(ctl::ZoomLabel, labelText);
}

void markerSizeLabel() {
  formatLabelInt(txt::FormatIntPercent, projectSettings.routeMarkerSizeEditor);
  valueLabel(ctl::MarkerSizeLabel, labelText);
}

// Writes the shortened position back, so a route that became shorter also moves the play position
// and not just the drawn bar. The comparison is signed, unlike the one in redrawTimeBar, so a
// negative position is left as it is.
void timeBarWithClamp() {
  const int32_t length = animationLength();
  if (length < playPosition) playPosition = length;
  drawTimeBarPercent(length > 0 ? double(playPosition) * 100.0 / length : 0.0);
}

// Leaves playPosition untouched. A length of zero draws an empty bar and avoids the division.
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
  caption(ctl::CameraZoomCaptionLabel, txt::CameraZoom);
  caption(ctl::CameraAzimuthCaptionLabel, txt::Azimuth);
  caption(ctl::CameraPitchCaptionLabel, txt::Pitch);
  caption(ctl::CameraHorizonCaptionLabel, txt::Horizon);
  setKnobValue(mainControls, ctl::CameraZoomKnob, zoomKnobValue(distance));
  // The three angle knobs count tenths of a degree and the cast cuts the rest off: 12.34 degrees
  // puts the knob at 123, while the label below still shows 12.34.
  setKnobValue(mainControls, ctl::CameraAzimuthKnob, static_cast<int32_t>(azimuth * 10));
  setKnobValue(mainControls, ctl::CameraPitchKnob, static_cast<int32_t>(pitch * 10));
  setKnobValue(mainControls, ctl::CameraHorizonKnob, static_cast<int32_t>(horizon * 10));
  // Uses the same logarithmic scale as editorZoomLabel, but without the rounding half and with two
  // decimals. At the nearest distance the root is 0, and 49.89219858 * log10(101) gives 100.00.
  formatLabelDouble(txt::FormatFixed2Percent, 49.89219858 * std::log10(100.0 - zoomRoot(distance) / 46.45 + 1.0));
  valueLabel(ctl::CameraZoomValueLabel, labelText);
  formatLabelDouble(txt::FormatFixed2Degree, azimuth);
  valueLabel(ctl::CameraAzimuthValueLabel, labelText);
  formatLabelDouble(txt::FormatFixed2Degree, pitch);
  valueLabel(ctl::CameraPitchValueLabel, labelText);
  formatLabelDouble(txt::FormatFixed2Degree, horizon);
  valueLabel(ctl::CameraHorizonValueLabel, labelText);
}

// The row is placed at the height the caller passes because the controls above it differ by camera
// mode: easyAssistLayout puts it at t + 128 in mode 0 and at t + 72 in mode 2.
void zoomCorrectionRow(int32_t y) {
  const int32_t r = bandRight();
  moveControl(r - 208, y, ctl::CameraZoomCorrectionKnob);
  moveControl(r - 226, y, ctl::CameraZoomCorrectionDown);
  moveControl(r - 128, y, ctl::CameraZoomCorrectionUp);
  moveControl(r - 346, y, ctl::CameraZoomCorrectionCaptionLabel);
  moveControl(r - 108, y, ctl::CameraZoomCorrectionValueLabel);
  show({ctl::CameraZoomCorrectionKnob, ctl::CameraZoomCorrectionDown, ctl::CameraZoomCorrectionUp}, 1);
  setKnobValue(mainControls, ctl::CameraZoomCorrectionKnob, projectSettings.zoomCorrection);
  caption(ctl::CameraZoomCorrectionCaptionLabel, txt::ZoomCorrection);
  // The setting is kept in tenths of a percent, so 125 turns the knob to 125 and is shown as 12.5.
  formatLabelDouble(txt::FormatFixed1Percent, projectSettings.zoomCorrection / 10.0);
  valueLabel(ctl::CameraZoomCorrectionValueLabel, labelText);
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
  // Ids 204 to 209 are consecutive and stand 28 pixels apart, from l + 10 to l + 150. Renumbering
  // one of them breaks this loop and the same one in editorLayout.
  for (int32_t i = 0; i < 6; ++i) moveControl(l + 10 + 28 * i, t + 44, 204 + i);
  moveControl(l + 184, t + 44, ctl::RouteFromPlace);
  moveControl(l + 212, t + 44, ctl::CameraResetButton);
  moveControl(l + 61, t + 128, ctl::ZoomDown);
  moveControl(l + 79, t + 128, ctl::ZoomKnob);
  moveControl(l + 159, t + 128, ctl::ZoomUp);
  moveControl(l + 177, t + 128, ctl::ZoomLabel);
  iconAt(toolIcons36[0][0], l + 10, t + 124);
  moveControl(l + 61, t + 156, ctl::MarkerSizeDown);
  moveControl(l + 79, t + 156, ctl::MarkerSizeKnob);
  moveControl(l + 159, t + 156, ctl::MarkerSizeUp);
  moveControl(l + 177, t + 156, ctl::MarkerSizeLabel);
  iconAt(toolIcons36[1][0], l + 10, t + 152);
  moveControl(l + 10, t + 184, ctl::CameraViewSwitch);
  moveControl(l + 212, t + 184, ctl::ObjectsTimelineSwitch);
  // The camera column.
  moveControl(r - 346, t + 44, ctl::EasyCameraControlCaptionLabel);
  moveControl(r - 346, t + 72, ctl::CameraCalmMovementCaptionLabel);
  moveControl(r - 346, t + 100, ctl::CameraProfileCaptionLabel);
  // The first knob row shares its height with the profile caption and combo at t + 100. The two do
  // not collide because the camera page shows the combo in mode 0 and the knobs in modes other
  // than 0 and 2.
  const int32_t rows[4] = {t + 100, t + 128, t + 156, t + 184};
  // Each entry holds the knob, the button to its left and the button to its right. The ids are
  // therefore not in rising order: 329 stands left of the knob 327 and 328 stands right of it.
  const int32_t knobs[4][3] = {{327, 329, 328}, {330, 332, 331}, {333, 335, 334}, {336, 338, 337}};
  const ControlId captions[4] = {ctl::CameraZoomCaptionLabel, ctl::CameraAzimuthCaptionLabel, ctl::CameraPitchCaptionLabel, ctl::CameraHorizonCaptionLabel};
  const ControlId values[4] = {ctl::CameraZoomValueLabel, ctl::CameraAzimuthValueLabel, ctl::CameraPitchValueLabel, ctl::CameraHorizonValueLabel};
  for (int i = 0; i < 4; ++i) {
    moveControl(r - 346, rows[i], captions[i]);
    moveControl(r - 208, rows[i], knobs[i][0]);
    moveControl(r - 226, rows[i], knobs[i][1]);
    moveControl(r - 128, rows[i], knobs[i][2]);
    moveControl(r - 108, rows[i], values[i]);
  }
  moveControl(r - 226, t + 44, ctl::EasyCameraCombo);
  moveControl(r - 226, t + 72, ctl::CameraCalmMovementCombo);
  moveControl(r - 226, t + 100, ctl::CameraPerspectiveCombo);
  show({ctl::EasyCameraSettingsOption, ctl::EasyGlobalSettingsOption, ctl::EasyCompassRoseCombo, ctl::EasyNavigationGlobeCombo}, 1);
  // Both knob groups are hidden on each pass. The branch for the knob modes shows the azimuth
  // group again, so knobs left over from a previous mode disappear.
  showPanelGroup(ctl::CameraLongitudeKnob, 0);
  showPanelGroup(ctl::CameraAzimuthKnob, 0);
  const int32_t slot = projectSettings.currentSlot;
  // The range test comes first and stops the evaluation, so slotPointCount is not called with a
  // slot outside 0 to kSlotCount - 1.
  const bool hasPoints = slot >= 0 && slot < kSlotCount && slotPointCount(slot) > 0;
  if (projectSettings.easyAssistCameraPage != 0) {
    selectOption(mainWindow, mainControls, ctl::EasyGlobalSettingsOption);
    showRange(ctl::EasyLineSizeKnob, ctl::EasyFontSizeDown, 1);
    show({ctl::EasyStopTimeCombo, ctl::EasyWaterReflectionsSwitch}, 1);
    show({ctl::EasyCameraCombo}, 0);
    caption(ctl::EasyLineSizeCaptionLabel, txt::LinieSize);
    caption(ctl::EasyObjectSizeCaptionLabel, txt::ObjectSize);
    caption(ctl::EasyFontSizeCaptionLabel, txt::FontSize_965);
    caption(ctl::EasyStopTimeCaptionLabel, txt::StopTime_974);
    caption(ctl::EasyWaterReflectionsCaptionLabel, txt::WaterReflection);
    // Values are read from the project when the current route has points. Otherwise the labels get
    // fixed figures, 100 for the sizes and 0 for the text height, and the controls are disabled.
    if (hasPoints) {
      setKnobValue(mainControls, ctl::EasyLineSizeKnob, projectSettings.easyAssistLineSize);
      // Line size is stored in tenths of a percent and text height further down in hundredths:
      // 1000 here reads 100.00, and 250 there reads 2.50. Object and font size are whole percents.
      formatLabelDouble(txt::FormatFixed2Percent, projectSettings.easyAssistLineSize / 10.0);
      valueLabel(ctl::EasyLineSizeValueLabel, labelText);
      setKnobValue(mainControls, ctl::EasyObjectSizeKnob, projectSettings.global3DObjectSize);
      formatLabelInt(txt::FormatIntPercent, projectSettings.global3DObjectSize);
      valueLabel(ctl::EasyObjectSizeValueLabel, labelText);
      setKnobValue(mainControls, ctl::EasyFontSizeKnob, projectSettings.fontStyles[0].fontSize);
      formatLabelInt(txt::FormatIntPercent, projectSettings.fontStyles[0].fontSize);
      valueLabel(ctl::EasyFontSizeValueLabel, labelText);
      setKnobValue(mainControls, ctl::EasyTextHeightKnob, projectSettings.easyAssistTextHeight);
      formatLabelDouble(txt::FormatFixed2Percent, projectSettings.easyAssistTextHeight / 100.0);
      valueLabel(ctl::EasyTextHeightValueLabel, labelText);
      // The loop walks the ids from the line size knob to the water switch, so new controls of
      // this page belong inside that range. EasyFontButton lies in it too and is left out here.
      for (int32_t id = ctl::EasyLineSizeKnob; id <= ctl::EasyWaterReflectionsSwitch; ++id)
        if (id != ctl::EasyFontButton) setControlDisabled(mainControls, id, 0);
      selectComboValue(mainControls, ctl::EasyStopTimeCombo, projectSettings.easyAssistStopSeconds);
      setControlValue(mainControls, ctl::EasyWaterReflectionsSwitch, projectSettings.waterReflections != 0 ? 1 : 0);
      // The stored number is not the option's number: 1 selects the third option and 2 the second.
      // Code that stores the choice has to use the same crossing. Another value leaves the
      // selection unchanged.
      switch (projectSettings.easyAssistTextOrientation) {
        case 0: selectOption(mainWindow, mainControls, ctl::EasyTextOrientationOption1); break;
        case 1: selectOption(mainWindow, mainControls, ctl::EasyTextOrientationOption3); break;
        case 2: selectOption(mainWindow, mainControls, ctl::EasyTextOrientationOption2); break;
        default: break;
      }
    } else {
      formatLabelDouble(txt::FormatFixed2Percent, 100.0);
      valueLabel(ctl::EasyLineSizeValueLabel, labelText);
      // Object size and font size show the same 100, so the text is formatted once and used for
      // both labels.
      formatLabelInt(txt::FormatIntPercent, 100);
      valueLabel(ctl::EasyObjectSizeValueLabel, labelText);
      valueLabel(ctl::EasyFontSizeValueLabel, labelText);
      formatLabelDouble(txt::FormatFixed2Percent, 0.0);
      valueLabel(ctl::EasyTextHeightValueLabel, labelText);
      for (int32_t id = ctl::EasyLineSizeKnob; id <= ctl::EasyWaterReflectionsSwitch; ++id) setControlDisabled(mainControls, id, 1);
    }
  } else {
    selectOption(mainWindow, mainControls, ctl::EasyCameraSettingsOption);
    for (int32_t id = ctl::EasyLineSizeKnob; id <= ctl::EasyWaterReflectionsSwitch; ++id)
      if (id != ctl::EasyFontButton) showControl(mainControls, id, 0);
    show({ctl::EasyCameraCombo}, 1);
    // The controls that depend on the camera mode are hidden together first, and the branch for
    // the mode then shows those it needs. A control added to a branch has to be added to this list
    // as well, or it stays visible after a change of mode.
    show({ctl::CameraCalmMovementCombo, ctl::CameraRollMovementSwitch, ctl::CameraStartTimeOption, ctl::CameraArrivalTimeOption, ctl::SunTimeSetButton, ctl::CameraPerspectiveCombo, ctl::CameraZoomCorrectionKnob, ctl::CameraZoomCorrectionDown, ctl::CameraZoomCorrectionUp}, 0);
    const uint8_t mode = projectSettings.cameraMode;
    // The combo offers three entries for modes 0, 2 and 3, so the mode number cannot be used as
    // the entry number: mode 3 is entry 2. Other modes, such as 1, leave the combo's selection as
    // it was.
    if (mode == 0) selectComboValue(mainControls, ctl::EasyCameraCombo, 0);
    else if (mode == 2) selectComboValue(mainControls, ctl::EasyCameraCombo, 1);
    else if (mode == 3) selectComboValue(mainControls, ctl::EasyCameraCombo, 2);
    caption(ctl::EasyCameraControlCaptionLabel, txt::CameraControl_979);
    if (mode == 0) {
      show({ctl::CameraCalmMovementCombo, ctl::CameraPerspectiveCombo}, 1);
      selectComboValue(mainControls, ctl::CameraCalmMovementCombo, projectSettings.calmMovement);
      caption(ctl::CameraCalmMovementCaptionLabel, txt::Cam);
      selectComboValue(mainControls, ctl::CameraPerspectiveCombo, projectSettings.cameraPreset);
      caption(ctl::CameraProfileCaptionLabel, txt::CameraProfile);
      zoomCorrectionRow(t + 128);
    } else if (mode == 2) {
      // The calm movement and perspective combos are hidden in this mode, so the row moves up into
      // their place directly below the camera combo.
      zoomCorrectionRow(t + 72);
    } else {
      show({ctl::CameraCalmMovementCombo}, 1);
      selectComboValue(mainControls, ctl::CameraCalmMovementCombo, projectSettings.calmMovement);
      caption(ctl::CameraCalmMovementCaptionLabel, txt::Cam);
      // The zoom knob and its two buttons are shown one by one, next to the group call for the
      // other knobs. The values are filled in afterwards by cameraKnobRows.
      show({ctl::CameraZoomKnob, ctl::CameraZoomUp, ctl::CameraZoomDown}, 1);
      showPanelGroup(ctl::CameraAzimuthKnob, 1);
      cameraKnobRows();
      // Mode 3 keeps the roll movement switch hidden, as set above; modes such as 1 and 4 get it
      // with its stored state.
      if (mode != 3) {
        show({ctl::CameraRollMovementSwitch}, 1);
        setControlValue(mainControls, ctl::CameraRollMovementSwitch, projectSettings.rollMovementOn != 0 ? 1 : 0);
        caption(ctl::CameraRollMovementCaptionLabel, txt::RollMovement);
      }
    }
  }
  // The navigation box.
  show({ctl::DisplayRoute, ctl::DisplayObjects, ctl::DisplayHead, ctl::DisplayTexts, ctl::NorthUp, ctl::CameraPerpendicularButton, ctl::CameraHorizontalButton, ctl::CameraTimelineScroll, ctl::CameraTimeline, ctl::CameraPointFromPlaceButton, ctl::RecalculatePreviewsButton, ctl::SetCameraSettingsButton, ctl::CopyCameraSettingsButton, ctl::PasteCameraSettingsButton, ctl::NewCameraPointButton, ctl::DeleteCameraPointButton, ctl::RouteCombo, ctl::RemoveRoute}, 0);
  show({ctl::CameraViewSwitch, ctl::ObjectsTimelineSwitch, ctl::FirstPointButton, ctl::StageStartButton, ctl::PreviousPointButton, ctl::NextPointButton, ctl::StageEndButton, ctl::LastPointButton, ctl::CameraResetButton, ctl::RouteFromPlace, ctl::MarkerSizeKnob, ctl::MarkerSizeDown, ctl::MarkerSizeUp, ctl::ZoomKnob, ctl::ZoomDown, ctl::ZoomUp}, 1);
  setKnobValue(mainControls, ctl::MarkerSizeKnob, projectSettings.routeMarkerSizeEditor);
  setKnobValue(mainControls, ctl::ZoomKnob, zoomKnobValue(projectSettings.savedViewDistance));
  setControlValue(mainControls, ctl::CameraViewSwitch, projectSettings.cameraViewOn != 0 ? 1 : 0);
  setControlValue(mainControls, ctl::ObjectsTimelineSwitch, projectSettings.objectsFollowTimeline != 0 ? 1 : 0);
  selectComboValue(mainControls, ctl::EasyCompassRoseCombo, projectSettings.easyAssistCompassPreset);
  selectComboValue(mainControls, ctl::EasyNavigationGlobeCombo, projectSettings.easyAssistGlobePreset);
  // While the view follows the camera, the switch cannot be changed but still shows its stored
  // state.
  setControlDisabled(mainControls, ctl::ObjectsTimelineSwitch, projectSettings.cameraViewOn == 1 ? 1 : 0);
  // The four bounds count as unset when they are all zero; one value other than zero is enough to
  // count as set.
  const bool noBounds = projectSettings.ownMapWest == 0 && projectSettings.ownMapNorth == 0 &&
                        projectSettings.ownMapEast == 0 && projectSettings.ownMapSouth == 0;
  // The globe combo is usable with flatMapMode 0, and with flatMapMode 1 once bounds are set. Mode
  // 1 with four zero bounds disables it, and so does mode 2.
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
  // The ids and the x positions are matched by index, so a button added to one array needs its
  // entry in the other and a new count in the loop.
  const ControlId ids[7] = {ctl::NorthUp, ctl::CameraPerpendicularButton, ctl::CameraHorizontalButton, ctl::FirstPointButton, ctl::PreviousPointButton, ctl::NextPointButton, ctl::LastPointButton};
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
    // The trough is 4 pixels larger than the bar on each side: it starts at l + 8 with a width of
    // r - 87, while drawTimeBarPercent fills from l + 12 with a width of r - 95. It is painted
    // before the bar, which would otherwise be covered.
    const uint8_t* pieces[8];
    box8.clockwise(pieces);
    drawBox(mainWindow, l + 8, t - 6, r - 87, 16, 8, 37, 37, 37, 1, pieces);
  }
  panelFrame(l + 4, t + 20, r - 8, 32);
  panelFrame(l + 4, t + 56, w - 8, 138);
  // The track is generated before the scroll range, the strip and the point at the play position
  // are worked out below.
  generateCameraTrack();
  topRightRow(t + 24);
  {
    uint8_t* images[6];
    Control* bar = controlById(mainControls, ctl::CameraTimelineScroll);
    // The six pictures are read as an array that begins at normalOff, so those fields of Control
    // have to stay next to each other and in this order. Without the control, null pictures are
    // passed.
    for (int i = 0; i < 6; ++i) images[i] = bar ? (&bar->normalOff)[i] : nullptr;
    // Each camera point takes 166 pixels, so ten points give a content width of 1660. In mode 2
    // the content is exactly as wide as the visible part, which leaves nothing to scroll.
    const int32_t total =
        projectSettings.cameraMode == 2 ? w - 20 : slotPointCount(cameraTrackSlot) * 166;
    // The current scroll position and the change callback are read from the control and passed
    // back in, so that laying the tab out again keeps both. A route without points still passes a
    // total of 1.
    resetMainScrollBar(l + 10, t + 179, w - 20, 10, 0, ctl::CameraTimelineScroll, scrollPositionOf(mainControls, ctl::CameraTimelineScroll),
                       std::max(total, 1), w - 20, 12, 3, images,
                       bar ? reinterpret_cast<ChangeCallback>(bar->onChange) : nullptr);
  }
  setControlRect(l + 10, t + 61, w - 20, 114, ctl::CameraTimeline);
  const int32_t xs[7] = {l + 10, l + 80, l + 122, l + 150, l + 192, l + 220, l + 290};
  const ControlId ids[7] = {ctl::CameraPointFromPlaceButton, ctl::SetCameraSettingsButton, ctl::CopyCameraSettingsButton, ctl::PasteCameraSettingsButton, ctl::NewCameraPointButton, ctl::DeleteCameraPointButton, ctl::RecalculatePreviewsButton};
  for (int i = 0; i < 7; ++i) moveControl(xs[i], t + 24, ids[i]);
  timeBarUnclamped();
  show({ctl::DisplayRoute, ctl::DisplayObjects, ctl::DisplayHead, ctl::DisplayTexts}, 0);
  show({ctl::FirstPointButton, ctl::PreviousPointButton, ctl::NextPointButton, ctl::LastPointButton, ctl::NorthUp, ctl::CameraPerpendicularButton, ctl::CameraHorizontalButton, ctl::CameraTimelineScroll, ctl::CameraTimeline, ctl::CameraPointFromPlaceButton, ctl::RecalculatePreviewsButton, ctl::SetCameraSettingsButton, ctl::CopyCameraSettingsButton, ctl::PasteCameraSettingsButton, ctl::NewCameraPointButton, ctl::DeleteCameraPointButton}, 1);
  // The strip draws only while its control is shown: shown first, so that the tab opens with
  // every cell drawn.
  scrollCameraStrip();
  // The argument depends on whether a camera point ends at the play position; onTimeBarDrag makes
  // the same choice, and the two have to agree.
  drawCameraStrip(cameraPointEndingAt(playPosition) == -1 ? 33 : 1);
  drawById(ctl::CameraTimelineScroll);
  drawImages({ctl::FirstPointButton, ctl::PreviousPointButton, ctl::NextPointButton, ctl::LastPointButton, ctl::CameraPointFromPlaceButton, ctl::RecalculatePreviewsButton, ctl::SetCameraSettingsButton, ctl::CopyCameraSettingsButton, ctl::PasteCameraSettingsButton, ctl::NewCameraPointButton, ctl::DeleteCameraPointButton, ctl::NorthUp, ctl::CameraPerpendicularButton, ctl::CameraHorizontalButton});
}

void editorLayout() {
  const int32_t l = bandLeft(), t = bandTop(), r = bandRight();
  timeBarWithClamp();
  panelFrame(l + 4, t + 20, 242, 164);
  drawSeparator(mainWindow, l + 5, t + 41, 240);
  // These are raw ids in the order from left to right. 202 stands before 201, so the position in
  // the row does not follow the numbering used for displayToggles below.
  const int32_t top[7] = {220, 233, 234, 200, 202, 201, 203};
  const int32_t xs[7] = {r - 216, r - 188, r - 160, r - 123, r - 95, r - 67, r - 39};
  for (int i = 0; i < 7; ++i) moveControl(xs[i], t + 22, top[i]);
  for (int32_t i = 0; i < 6; ++i) moveControl(l + 10 + 28 * i, t + 44, 204 + i);
  moveControl(l + 212, t + 44, ctl::RouteFromPlace);
  moveControl(l + 61, t + 100, ctl::ZoomDown);
  moveControl(l + 79, t + 100, ctl::ZoomKnob);
  moveControl(l + 159, t + 100, ctl::ZoomUp);
  moveControl(l + 177, t + 100, ctl::ZoomLabel);
  iconAt(toolIcons36[0][0], l + 10, t + 96);
  moveControl(l + 61, t + 128, ctl::MarkerSizeDown);
  moveControl(l + 79, t + 128, ctl::MarkerSizeKnob);
  moveControl(l + 159, t + 128, ctl::MarkerSizeUp);
  moveControl(l + 177, t + 128, ctl::MarkerSizeLabel);
  iconAt(toolIcons36[1][0], l + 10, t + 124);
  moveControl(l + 10, t + 156, ctl::CameraViewSwitch);
  moveControl(l + 212, t + 156, ctl::ObjectsTimelineSwitch);
  show({ctl::DisplayRoute, ctl::DisplayObjects, ctl::DisplayHead, ctl::DisplayTexts, ctl::CameraViewSwitch, ctl::ObjectsTimelineSwitch, ctl::FirstPointButton, ctl::StageStartButton, ctl::PreviousPointButton, ctl::NextPointButton, ctl::StageEndButton, ctl::LastPointButton, ctl::NorthUp, ctl::CameraPerpendicularButton, ctl::CameraHorizontalButton, ctl::MarkerSizeKnob, ctl::MarkerSizeDown, ctl::MarkerSizeUp,
        ctl::ZoomKnob, ctl::ZoomDown, ctl::ZoomUp},
       1);
  // Toggle i belongs to control 200 + i, whatever its place in the row: displayToggles[1] sets
  // control 201, which is the third of the four from the left.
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

// The slot is checked against 0 to 9 before it is used as an index, so having no current route
// simply counts as not in use.
bool routeInUse() {
  const int32_t slot = projectSettings.currentSlot;
  return slot >= 0 && slot < 10 && projectSettings.routeExists[slot] == 1;
}

// Sets the disabled flag and redraws the control when the flag changed.
void enable(int32_t id, bool enabled) {
  Control* c = controlById(mainControls, id);
  if (!c) return;
  const uint32_t wanted = enabled ? 0u : uint32_t(Disabled);
  // Leaving early when nothing changes keeps the frequent calls from updateToolbarState from
  // redrawing controls. An id without a control is ignored, so the callers may loop over whole id
  // ranges.
  if ((c->flags & Disabled) == wanted) return;
  setControlDisabled(mainControls, id, enabled ? 0 : 1);
}

}  // namespace

void drawTimeBarPercent(double percent) {
  // The width r - 95 is also what onTimeBarDrag divides by. Changing it in one place alone would
  // make the filled part end away from the mouse.
  const int32_t x = bandLeft() + 12, y = bandTop() - 2, w = bandRight() - 95;
  // An infinite or NaN percentage is drawn as an empty bar.
  const float p = std::isfinite(percent) ? static_cast<float>(percent) : 0.0f;
  drawProgressBar(x, y, w, 8, 0, timeBarSkin, p);
  // The timecode is drawn with the bar each time, so whoever changes playPosition needs just this
  // one call to bring both up to date.
  drawPlayTimecode();
}

// Goes through a float percentage and cuts the fraction off: position 500 of 2000 on a width of
// 400 gives 25 percent and 100 columns, and 1 of 3 on 100 gives 33. The result is not limited to
// the width, so a position beyond the length gives more columns than the bar has.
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
  // The text is centred by the height of the font actually chosen, so the fallback font also sits
  // in the middle of the label.
  GuiFont& font = timecodeFont.face ? timecodeFont : valueFont;
  drawText(mainWindow, text, font, label->x, label->y + (label->height - font.height) / 2);
}

void redrawTimeBar() {
  // The stages or waypoint markers are brought up to date before the length is read, so the bar is
  // scaled by the route as it is now.
  if (easyAssistMode) applyEasyAssistStages();
  else rebuildWaypointMarkers();
  const int32_t length = animationLength();
  if (length != 0) {
    // Compared as unsigned: a position of -1 counts as 4294967295 and is set to the end of the
    // animation, just like a position that is too large.
    if (uint32_t(length) < uint32_t(playPosition)) playPosition = length;
    drawTimeBarPercent(double(uint32_t(playPosition)) * 100.0 / length);
  } else {
    playPosition = 0;
    drawTimeBarPercent(0.0);
  }
}

// The inverse of the bar's fill. With a width of 600 and a length of 2000, offset 150 is 25
// percent and gives 500. Offsets left of the bar give 0 and those right of it the full length, so
// a drag may leave the bar. A width or length of zero or less gives 0, and fractions are cut off.
uint32_t timeBarPositionAt(int32_t offset, int32_t width, int32_t length) {
  double f = width > 0 ? double(offset) * 100.0 / width : 0.0;
  f = std::clamp(f, 0.0, 100.0);
  const double position = std::max(length, 0) * f / 100.0;
  return static_cast<uint32_t>(position);
}

// Handles one mouse step on the bar; press and release end up here too. The bar is drawn first,
// then the Camera tab's selection is moved, and the view is rendered last.
void onTimeBarDrag(Control*, int32_t, int32_t, intptr_t x, int32_t, int32_t controlX, int32_t,
                   int32_t) {
  playPosition = static_cast<int32_t>(
      timeBarPositionAt(int32_t(x) - controlX, bandRight() - 95, animationLength()));
  const int32_t length = animationLength();
  drawTimeBarPercent(length > 0 ? double(uint32_t(playPosition)) * 100.0 / length : 0.0);
  // The bar is brought to the screen before the view is rendered, so it follows the mouse even
  // when rendering takes long. A minimised or unchanged window is not flushed.
  if (!windowMinimised() && windowDirty) flushWindow(mainWindow);
  invalidateView();
  if (mainTab == TabCamera) {
    const int32_t point = cameraPointEndingAt(playPosition);
    if (point != -1) {
      // Reaching a camera point makes it the current one and clears the other selections, so
      // exactly one point stays selected. Between points, the current point and the selection are
      // kept.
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
  // The flag is raised just for this refresh and has to be reset right after it, or later
  // refreshes would also run with it set. An early return must not be placed between the two.
  if (film) cameraViewRender = 1;
  refreshView(0);
  if (film) cameraViewRender = 0;
}

void onTimeBarPress(Control* controls, int32_t index, int32_t code, intptr_t x, int32_t y,
                    int32_t controlX, int32_t controlY, int32_t eventKind) {
  // With the camera view on, the track is generated once when the mouse goes down; the drag
  // handler does not do it itself. In the Camera tab this is left to cameraTabLayout.
  if (projectSettings.cameraViewOn == 1 && mainTab != TabCamera)
    generateCameraTrack();
  onTimeBarDrag(controls, index, code, x, y, controlX, controlY, eventKind);
}

void onTimeBarRelease(Control* controls, int32_t index, int32_t code, intptr_t x, int32_t y,
                      int32_t controlX, int32_t controlY, int32_t eventKind) {
  // Runs the drag step once more with the coordinates of the release, so the final position counts
  // even if no move came before it.
  onTimeBarDrag(controls, index, code, x, y, controlX, controlY, eventKind);
}

void refreshViewControls() {
  if (!mainWindow || !mainWindow->pixels || !mainControls) return;
  showControl(mainControls, ctl::TimeBar, 1);
  if (easyAssistMode != 0) {
    easyAssistLayout();
  } else {
    // Outside the simple mode, the controls of the band are hidden first, and the chosen layout
    // then shows its own. Without this, buttons of the previous tab would remain; a new control of
    // the band therefore has to be listed here too.
    for (int32_t id : {ctl::EasyCameraSettingsOption, ctl::EasyGlobalSettingsOption, ctl::EasyCompassRoseCombo, ctl::EasyNavigationGlobeCombo, ctl::EasyCameraCombo}) showControl(mainControls, id, 0);
    for (int32_t id = ctl::EasyLineSizeKnob; id <= ctl::EasyWaterReflectionsSwitch; ++id)
      if (id != ctl::EasyFontButton) showControl(mainControls, id, 0);
    showRange(ctl::DisplayRoute, ctl::LastPointButton, 0);
    show({ctl::CameraTimelineScroll, ctl::CameraTimeline, ctl::NorthUp, ctl::MarkerSizeKnob, ctl::MarkerSizeDown, ctl::MarkerSizeUp, ctl::ZoomKnob, ctl::ZoomDown, ctl::ZoomUp, ctl::CameraViewSwitch, ctl::CameraPerpendicularButton, ctl::CameraHorizontalButton, ctl::ObjectsTimelineSwitch, ctl::CameraResetButton, ctl::RouteCombo, ctl::RemoveRoute, ctl::RouteFromPlace}, 0);
    showRange(ctl::CameraPointFromPlaceButton, ctl::DeleteCameraPointButton, 0);
    if (mainTab == TabObjects && projectSettings.objectsPage == PageDragAndDrop)
      dragAndDropLayout();
    else if (mainTab == TabCamera)
      cameraTabLayout();
    else
      editorLayout();
  }
  // Runs after the layout, so the enabled states are set on controls that already have their place
  // and visibility.
  updateToolbarState();
  if (easyAssistMode == 0) {
    if (mainTab == TabCamera) {
      // In the Camera tab the route combo takes the current slot but is not shown here, as it is
      // in the editor branch below.
      selectComboValue(mainControls, ctl::RouteCombo, projectSettings.currentSlot);
    } else if (!(mainTab == TabObjects && projectSettings.objectsPage == PageDragAndDrop)) {
      show({ctl::RouteFromPlace, ctl::RouteCombo, ctl::RemoveRoute}, 1);
      selectComboValue(mainControls, ctl::RouteCombo, projectSettings.currentSlot);
      drawById(ctl::RouteFromPlace);
      drawById(ctl::RouteCombo);
      drawById(ctl::RemoveRoute);
    }
  }
  validateViewArea();
}

// The argument is 1 when the play position lies between camera points; other values count as
// standing on one. Between points, setting, pasting and deleting are off in mode 1: with a camera
// in the clipboard, just the buttons for a point from a place, copying and a new point stay
// enabled.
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
    // Mode 2 does not look at pointBetween: its camera can be set at any play position.
    case 2: e390 = true; e392 = true; break;
    case 3:
    case 4: e392 = !between; break;
    default: e392 = !between; e393 = true; e394 = clipboardCamera && !between; break;
  }
  enable(ctl::CameraPointFromPlaceButton, e390);
  enable(ctl::SetCameraSettingsButton, e392);
  enable(ctl::CopyCameraSettingsButton, e393);
  enable(ctl::PasteCameraSettingsButton, e394);
  enable(ctl::NewCameraPointButton, e395);
  enable(ctl::DeleteCameraPointButton, e396);
}

void updateToolbarState() {
  if (!mainControls) return;
  enable(ctl::UndoButton, undoCount != 0);
  const bool camera = mainTab == TabCamera;
  // The same four buttons step through camera points here and through route points elsewhere, so
  // their tooltips have to be set again at each change of tab.
  if (camera) {
    setTooltip(ctl::FirstPointButton, txt::GoToFirstPoint_745);
    setTooltip(ctl::PreviousPointButton, txt::GoToPreviousCameraPoint);
    setTooltip(ctl::NextPointButton, txt::GoToNextCameraPoint);
    setTooltip(ctl::LastPointButton, txt::GoToLastPoint_752);
    layoutControls();
  } else {
    setTooltip(ctl::FirstPointButton, txt::GoToStartingPointOfRoute);
    setTooltip(ctl::StageStartButton, txt::ChangeToStartingPointOfStage);
    setTooltip(ctl::PreviousPointButton, txt::GoToPreviousSupportingPoint_755);
    setTooltip(ctl::NextPointButton, txt::GoToNextSupportingPoint_756);
    setTooltip(ctl::StageEndButton, txt::GoToEndOfStage);
    setTooltip(ctl::LastPointButton, txt::GoToEndPointOfRoute);
  }
  if (routeInUse()) {
    if (camera) {
      // The display switches are disabled in the Camera tab, whose layout also hides them.
      for (int32_t id = ctl::DisplayRoute; id <= ctl::DisplayTexts; ++id) enable(id, false);
      // In mode 2 there are no points to step through, so the four navigation buttons are disabled
      // even though a route exists.
      const bool staticCamera = projectSettings.cameraMode == 2;
      for (int32_t id : {ctl::FirstPointButton, ctl::PreviousPointButton, ctl::NextPointButton, ctl::LastPointButton}) enable(id, !staticCamera);
      for (int32_t id : {ctl::NorthUp, ctl::MarkerSizeKnob, ctl::MarkerSizeDown, ctl::MarkerSizeUp, ctl::ZoomKnob, ctl::ZoomDown, ctl::ZoomUp}) enable(id, true);
    } else {
      // This range runs from the display switches through the stage and point buttons, so it also
      // enables again what the Camera tab or a missing route had disabled.
      for (int32_t id = ctl::DisplayRoute; id <= ctl::LastPointButton; ++id) enable(id, true);
      for (int32_t id : {ctl::PointLineCornerSwitch, ctl::NorthUp, ctl::MarkerSizeKnob, ctl::MarkerSizeDown, ctl::MarkerSizeUp, ctl::ZoomKnob, ctl::ZoomDown, ctl::ZoomUp}) enable(id, true);
    }
  } else {
    // Without a route the same range is disabled, while NorthUp stays usable. The zoom controls
    // are not touched and keep their state.
    for (int32_t id = ctl::DisplayRoute; id <= ctl::LastPointButton; ++id) enable(id, false);
    enable(ctl::NorthUp, true);
    for (int32_t id : {ctl::MarkerSizeKnob, ctl::MarkerSizeDown, ctl::MarkerSizeUp}) enable(id, false);
  }
}
