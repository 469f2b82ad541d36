// The placement of every main-window control that has a fixed place: the top and bottom bars,
// the area below the view, and the side-panel pages on their grid (rows 28 pixels apart from
// y 85 below the panel's origin; captions at x 0, controls at 120, knobs at 138 between their
// step buttons, value labels at 240). Positions only: nothing is shown, hidden or drawn.

#include "mainwindow/mainwindow.h"

namespace {

int32_t rowY(int32_t row) { return 85 + 28 * row; }

// At a panel offset.
void at(ControlId id, int32_t x, int32_t y) { moveControl(panelX + x, panelY + y, id); }
void atRow(ControlId id, int32_t x, int32_t row) { at(id, x, rowY(row)); }

// A knob row K (D, U) of the panel grid.
void knobRow(ControlId knob, ControlId lower, ControlId raise, int32_t row) {
  atRow(knob, 138, row);
  atRow(lower, 120, row);
  atRow(raise, 218, row);
}

void captionRow(std::initializer_list<ControlId> ids, int32_t row) {
  for (ControlId id : ids) atRow(id, 0, row);
}
void valueRow(std::initializer_list<ControlId> ids, int32_t row) {
  for (ControlId id : ids) atRow(id, 240, row);
}
void controlRow(std::initializer_list<ControlId> ids, int32_t row) {
  for (ControlId id : ids) atRow(id, 120, row);
}

void sectionSelector(ControlId position, ControlId view, ControlId fade, ControlId effects,
                     int32_t row) {
  atRow(position, 20, row);
  atRow(view, 99, row);
  atRow(fade, 178, row);
  atRow(effects, 257, row);
}

// The animation effect section of base B from row R.
void effectSection(ControlId b, int32_t r) {
  captionRow({b + 1000}, r);
  controlRow({b}, r);
  captionRow({b + 1001, b + 1004, b + 1007, b + 1020, b + 1030, b + 1040}, r + 1);
  controlRow({b + 1, b + 5, b + 9, b + 20, b + 30, b + 40}, r + 1);
  captionRow({b + 1002, b + 1005, b + 1008, b + 1021, b + 1031, b + 1041}, r + 2);
  knobRow(b + 2, b + 3, b + 4, r + 2);
  knobRow(b + 8, b + 6, b + 7, r + 2);
  knobRow(b + 10, b + 11, b + 12, r + 2);
  knobRow(b + 21, b + 22, b + 23, r + 2);
  knobRow(b + 31, b + 32, b + 33, r + 2);
  knobRow(b + 41, b + 42, b + 43, r + 2);
  valueRow({b + 1003, b + 1006, b + 1009, b + 1022, b + 1032, b + 1042}, r + 2);
  captionRow({b + 1023, b + 1033, b + 1043}, r + 3);
  knobRow(b + 24, b + 25, b + 26, r + 3);
  knobRow(b + 34, b + 35, b + 36, r + 3);
  knobRow(b + 44, b + 45, b + 46, r + 3);
  valueRow({b + 1024, b + 1034, b + 1044}, r + 3);
  captionRow({b + 1035}, r + 4);
  controlRow({b + 37}, r + 4);
}

// The font, colour and frame block of a text page from base T and first row R0.
void textStyleBlock(ControlId t, ControlId fontList, int32_t r0) {
  atRow(t + 5, 14, r0);
  atRow(t + 6, 42, r0);
  atRow(t + 7, 70, r0);
  atRow(t + 8, 307, r0);
  atRow(fontList, 120, r0);
  atRow(t + 9, 14, r0 + 1);
  atRow(t + 10, 175, r0 + 1);
  atRow(t + 17, 120, r0 + 2);
  atRow(t + 25, 0, r0 + 2);
  knobRow(t + 14, t + 15, t + 16, r0 + 3);
  atRow(t + 23, 0, r0 + 3);
  atRow(t + 24, 240, r0 + 3);
  for (int32_t k = 0; k < 3; ++k) {
    atRow(t + 11 + k, 120, r0 + 4 + k);
    atRow(t + 20 + k, 0, r0 + 4 + k);
  }
  for (int32_t k = 0; k < 5; ++k) at(t + k, 24, rowY(r0 + 2) + 4 + 28 * k);
}

void placeTopBar() {
  const int32_t expert = (layoutWidth - 990) / 2, easy = (layoutWidth - 440) / 2;
  const bool easyMode = easyAssistMode != 0;
  moveControl(topBarX + (easyMode ? easy : expert), topBarY, ctl::ProjectButton);
  moveControl(topBarX + (easyMode ? easy : expert) + 110, topBarY, ctl::MapsButton);
  for (int32_t i = 0; i < 6; ++i) moveControl(topBarX + expert + 220 + 110 * i, topBarY, 410 + i);
  moveControl(topBarX + easy + 220, topBarY, ctl::EasyAssistTab);
  moveControl(topBarX + (easyMode ? easy + 330 : expert + 880), topBarY, ctl::ExportButton);
  if (expertModeAvailable()) moveControl(topBarX + layoutWidth - 120, topBarY, ctl::ExpertModeButton);
}

void placeBottomBar() {
  const int32_t fixed[][2] = {{450, 20},  {451, 56},  {452, 92},  {453, 128},
                              {458, 182}, {460, 236}, {464, 290}};
  for (const auto& f : fixed) moveControl(bottomBarX + f[1], bottomBarY, f[0]);
  moveControl(bottomBarX + layoutWidth - 211, bottomBarY, ctl::SettingsButton);
  moveControl(bottomBarX + layoutWidth - 122, bottomBarY, ctl::HelpButton);
  moveControl(bottomBarX + layoutWidth - 50, bottomBarY, ctl::QuitProgram);
}

void placeBelowView() {
  const int32_t r = belowViewX + belowViewWidth;
  moveControl(belowViewX + 10, belowViewY + 72, ctl::RouteCombo);
  moveControl(belowViewX + 212, belowViewY + 72, ctl::RemoveRoute);
  setControlRect(belowViewX + 12, belowViewY - 2, belowViewWidth - 95, 8, ctl::TimeBar);
  setControlRect(r - 69, belowViewY - 4, 50, 16, ctl::PlayTimecodeLabel);
  setControlRect(r - 336, belowViewY + 49, 330, 165, ctl::OverviewMap);
}

void placePanelHead() {
  at(ctl::ConvertSupportPoint, 14, 95);
  atRow(ctl::CreateStartPoint, 14, 2);
  // Page selectors.
  at(ctl::WaypointPageSelector, 14, 20); at(ctl::LineSectionPageSelector, 50, 20); at(ctl::LineGlobalPageSelector, 104, 20);
  at(ctl::HeadObjectPageSelector, 14, 20); at(ctl::StopObjectPageSelector, 50, 20); at(ctl::FreeObjectsPageSelector, 86, 20); at(ctl::DragDropPageSelector, 152, 20);
  at(ctl::StopTextPageSelector, 14, 20); at(ctl::FreeTextsPageSelector, 50, 20); at(ctl::TextStylesPageSelector, 104, 20);
  at(ctl::CameraPointPageSelector, 14, 20); at(ctl::CameraGlobalPageSelector, 50, 20); at(ctl::CameraModeCombo, 104, 24);
  for (int32_t id = ctl::ObjectSizesPageSelector; id <= ctl::CloudsPageSelector; ++id) at(id, 14 + 36 * (id - 432), 20);
  at(ctl::InvertRoutePageSelector, 14, 20); at(ctl::CopyShiftRoutePageSelector, 50, 20);
}

// The Route tab's pages on the panel grid: the waypoint page, the line section page and the
// global line page. They share rows, as only one of them is shown at a time.
void placeRoutePages() {
  // Waypoint page.
  captionRow({ctl::StageCaptionLabel}, 0);
  atRow(ctl::StageCombo, 120, 0);
  atRow(ctl::AddStageButton, 279, 0);
  atRow(ctl::DeleteStageButton, 307, 0);
  captionRow({ctl::StageNameCaptionLabel}, 1);
  at(ctl::StageNameField, 128, 120);
  captionRow({ctl::StageTimeCaptionLabel}, 2);
  knobRow(ctl::StageTimeKnob, ctl::StageTimeDown, ctl::StageTimeUp, 2);
  valueRow({ctl::StageTimeValueLabel}, 2);
  controlRow({ctl::GpsImportButton}, 3);
  atRow(ctl::WaypointFromPlaceButton, 14, 3);
  atRow(ctl::WaypointToPlaceButton, 42, 3);
  atRow(ctl::DeleteWaypointButton, 70, 3);
  knobRow(ctl::WaypointPauseKnob, ctl::WaypointPauseDown, ctl::WaypointPauseUp, 5);
  knobRow(ctl::AccelerationDistanceKnob, ctl::AccelerationDistanceDown, ctl::AccelerationDistanceUp, 7);
  knobRow(ctl::BrakingDistanceKnob, ctl::BrakingDistanceDown, ctl::BrakingDistanceUp, 8);
  // Line of the section.
  at(ctl::LineSmartModeOption, 14, 61);
  at(ctl::LineExpertModeOption, 175, 61);
  captionRow({ctl::RouteLineCaptionLabel}, 0);
  controlRow({ctl::LineLookCombo}, 0);
  captionRow({ctl::LineShapeCaptionLabel, ctl::LineSetupCaptionLabel}, 1);
  controlRow({ctl::LineFormCombo, ctl::LineShapeCombo}, 1);
  at(ctl::LineObject1Option, 20, 143);
  at(ctl::LineObject2Option, 93, 143);
  captionRow({ctl::LineBodyCaptionLabel, ctl::LineBodyExtraCaptionLabel}, 3);
  controlRow({ctl::LineBodyProfileCombo, ctl::LineObjectCombo}, 3);
  captionRow({ctl::LineSizeCaptionLabel, ctl::LineBodyTextureCaptionLabel}, 4);
  controlRow({ctl::LineBodyTextureCombo}, 4);
  knobRow(ctl::LineSizeKnob, ctl::LineSizeDown, ctl::LineSizeUp, 4);
  valueRow({ctl::LineSizeValueLabel}, 4);
  captionRow({ctl::LineBodyShineCaptionLabel, ctl::WaypointPauseCaptionLabel}, 5);
  controlRow({ctl::LineBodyShineCombo}, 5);
  valueRow({ctl::WaypointPauseValueLabel}, 5);
  captionRow({ctl::LineBodyWidthCaptionLabel}, 6);
  knobRow(ctl::LineBodyWidthKnob, ctl::LineBodyWidthDown, ctl::LineBodyWidthUp, 6);
  valueRow({ctl::LineBodyWidthValueLabel}, 6);
  captionRow({ctl::LineBodyHeightCaptionLabel, ctl::AccelerationDistanceCaptionLabel}, 7);
  knobRow(ctl::LineBodyHeightKnob, ctl::LineBodyHeightDown, ctl::LineBodyHeightUp, 7);
  valueRow({ctl::LineBodyHeightValueLabel, ctl::AccelerationDistanceValueLabel}, 7);
  captionRow({ctl::BrakingDistanceCaptionLabel}, 8);
  valueRow({ctl::BrakingDistanceValueLabel}, 8);
  captionRow({ctl::LineStyleCaptionLabel}, 9);
  controlRow({ctl::LinePatternCombo}, 9);
  captionRow({ctl::LineObjectDistanceCaptionLabel}, 10);
  knobRow(ctl::LineObjectDistanceKnob, ctl::LineObjectDistanceDown, ctl::LineObjectDistanceUp, 10);
  valueRow({ctl::LineObjectDistanceValueLabel}, 10);
  captionRow({ctl::LineColor1CaptionLabel}, 11);
  controlRow({ctl::LineColor1Button}, 11);
  captionRow({ctl::LineColor2CaptionLabel}, 12);
  controlRow({ctl::LineColor2Button}, 12);
  // Line global.
  const ControlId captions[] = {ctl::LineCalculationCaptionLabel, ctl::LineProgressionCaptionLabel, ctl::LineStaticWidthCaptionLabel, ctl::LineFadeOffCaptionLabel};
  const ControlId controls[] = {ctl::LineCalculationCombo, ctl::LineProgressionSwitch, ctl::LineStaticWidthSwitch, ctl::LineFadeOffCombo};
  for (int32_t i = 0; i < 4; ++i) {
    atRow(captions[i], 0, i);
    atRow(controls[i], 120, i);
  }
  captionRow({ctl::LineFadeOffLengthCaptionLabel}, 4);
  knobRow(ctl::LineFadeOffLengthKnob, ctl::LineFadeOffLengthDown, ctl::LineFadeOffLengthUp, 4);
  valueRow({ctl::LineFadeOffLengthValueLabel}, 4);
  captionRow({ctl::LineCourseCaptionLabel}, 6);
  controlRow({ctl::LineCourseSwitch}, 6);
  captionRow({ctl::ProgressionColorCaptionLabel}, 7);
  controlRow({ctl::ProgressionColorButton}, 7);
}

void placeStopoverObjectPage() {
  controlRow({ctl::StopObjectKindCombo}, 0);
  at(ctl::StopObjectKindCaptionLabel, 0, 87);
  controlRow({ctl::StopObjectSelectButton}, 2);
  controlRow({ctl::StopObjectAnimationSwitch}, 5);
  at(ctl::StopObjectAnimationCaptionLabel, 0, 227);
  controlRow({ctl::StopObjectSizeStaticSwitch}, 6);
  at(ctl::StopObjectSizeStaticCaptionLabel, 0, 255);
  knobRow(ctl::StopObjectSizeKnob, ctl::StopObjectSizeDown, ctl::StopObjectSizeUp, 7);
  at(ctl::StopObjectSizeCaptionLabel, 0, 283);
  at(ctl::StopObjectSizeValueLabel, 240, 283);
  sectionSelector(ctl::StopObjectPositionOption, ctl::StopObjectViewOption, ctl::StopObjectFadeOption, ctl::StopObjectEffectsOption, 9);
  captionRow({ctl::StopObjectFadeInCaptionLabel}, 10);
  controlRow({ctl::StopObjectOrientationCombo, ctl::StopObjectFadeInCombo}, 10);
  knobRow(ctl::StopObjectRotationAroundPointKnob, ctl::StopObjectRotationAroundPointDown, ctl::StopObjectRotationAroundPointUp, 10);
  at(ctl::StopObjectRotationAroundPointCaptionLabel, 0, 367); at(ctl::StopObjectOrientationCaptionLabel, 0, 367); at(ctl::StopObjectRotationAroundPointValueLabel, 240, 367);
  captionRow({ctl::StopObjectFadeInTimeCaptionLabel}, 11);
  knobRow(ctl::StopObjectDistanceKnob, ctl::StopObjectDistanceDown, ctl::StopObjectDistanceUp, 11);
  knobRow(ctl::StopObjectRotationXKnob, ctl::StopObjectRotationXDown, ctl::StopObjectRotationXUp, 11);
  knobRow(ctl::StopObjectFadeInTimeKnob, ctl::StopObjectFadeInTimeDown, ctl::StopObjectFadeInTimeUp, 11);
  valueRow({ctl::StopObjectFadeInTimeValueLabel}, 11);
  at(ctl::StopObjectDistanceCaptionLabel, 0, 395); at(ctl::StopObjectRotationXCaptionLabel, 0, 395); at(ctl::StopObjectDistanceValueLabel, 240, 395); at(ctl::StopObjectRotationXValueLabel, 240, 395);
  captionRow({ctl::StopObjectFadeOutCaptionLabel}, 12);
  controlRow({ctl::StopObjectFadeOutCombo}, 12);
  knobRow(ctl::StopObjectAltitudeKnob, ctl::StopObjectAltitudeDown, ctl::StopObjectAltitudeUp, 12);
  knobRow(ctl::StopObjectRotationYKnob, ctl::StopObjectRotationYDown, ctl::StopObjectRotationYUp, 12);
  at(ctl::StopObjectAltitudeCaptionLabel, 0, 423); at(ctl::StopObjectRotationYCaptionLabel, 0, 423); at(ctl::StopObjectAltitudeValueLabel, 240, 423); at(ctl::StopObjectRotationYValueLabel, 240, 423);
  captionRow({ctl::StopObjectFadeOutTimeCaptionLabel}, 13);
  knobRow(ctl::StopObjectRotationZKnob, ctl::StopObjectRotationZDown, ctl::StopObjectRotationZUp, 13);
  knobRow(ctl::StopObjectFadeOutTimeKnob, ctl::StopObjectFadeOutTimeDown, ctl::StopObjectFadeOutTimeUp, 13);
  valueRow({ctl::StopObjectFadeOutTimeValueLabel}, 13);
  at(ctl::StopObjectRotationZCaptionLabel, 0, 451); at(ctl::StopObjectRotationZValueLabel, 240, 451);
  captionRow({ctl::StopObjectStopTimeCaptionLabel}, 14);
  knobRow(ctl::StopObjectStopTimeKnob, ctl::StopObjectStopTimeDown, ctl::StopObjectStopTimeUp, 14);
  valueRow({ctl::StopObjectStopTimeValueLabel}, 14);
  effectSection(ctl::StopObjectEffectCombo, 10);
}

void placeHeadObjectPage() {
  controlRow({ctl::HeadObjectKindCombo}, 0);
  at(ctl::HeadObjectKindCaptionLabel, 0, 87);
  controlRow({ctl::HeadObjectSelectButton}, 2);
  controlRow({ctl::HeadObjectAutomaticDirectionSwitch}, 3);
  controlRow({ctl::HeadObjectCalmMovementCombo}, 4);
  controlRow({ctl::HeadObjectMotionModeCombo}, 5);
  at(ctl::HeadObjectMotionModeCaptionLabel, 0, 227);
  knobRow(ctl::HeadObjectFlightAltitudeKnob, ctl::HeadObjectFlightAltitudeDown, ctl::HeadObjectFlightAltitudeUp, 6);
  at(ctl::HeadObjectFlightAltitudeCaptionLabel, 0, 255); at(ctl::HeadObjectFlightAltitudeValueLabel, 240, 255);
  controlRow({ctl::HeadObjectStopAtStopoverSwitch}, 7);
  at(ctl::HeadObjectAnimationCaptionLabel, 0, 283);
  controlRow({ctl::HeadObjectSizeStaticSwitch}, 8);
  at(ctl::HeadObjectSizeStaticCaptionLabel, 0, 311);
  knobRow(ctl::HeadObjectSizeKnob, ctl::HeadObjectSizeDown, ctl::HeadObjectSizeUp, 9);
  at(ctl::HeadObjectSizeCaptionLabel, 0, 339); at(ctl::HeadObjectSizeValueLabel, 240, 339);
  sectionSelector(ctl::HeadObjectPositionOption, ctl::HeadObjectViewOption, ctl::HeadObjectFadeOption, ctl::HeadObjectEffectsOption, 11);
  captionRow({ctl::HeadObjectRotationAroundPointCaptionLabel, ctl::HeadObjectOrientationCaptionLabel, ctl::HeadObjectFadeInCaptionLabel}, 12);
  controlRow({ctl::HeadObjectOrientationCombo, ctl::HeadObjectDepartureFadeCombo}, 12);
  knobRow(ctl::HeadObjectRotationAroundPointKnob, ctl::HeadObjectRotationAroundPointDown, ctl::HeadObjectRotationAroundPointUp, 12);
  at(ctl::HeadObjectRotationAroundPointValueLabel, 240, 423);
  captionRow({ctl::HeadObjectDistanceCaptionLabel, ctl::HeadObjectRotationXCaptionLabel, ctl::HeadObjectFadeInTimeCaptionLabel}, 13);
  knobRow(ctl::HeadObjectDistanceKnob, ctl::HeadObjectDistanceDown, ctl::HeadObjectDistanceUp, 13);
  knobRow(ctl::HeadObjectRotationXKnob, ctl::HeadObjectRotationXDown, ctl::HeadObjectRotationXUp, 13);
  knobRow(ctl::HeadObjectFadeInTimeKnob, ctl::HeadObjectFadeInTimeDown, ctl::HeadObjectFadeInTimeUp, 13);
  valueRow({ctl::HeadObjectFadeInTimeValueLabel}, 13);
  at(ctl::HeadObjectDistanceValueLabel, 240, 451); at(ctl::HeadObjectRotationXValueLabel, 240, 451);
  captionRow({ctl::HeadObjectAltitudeCaptionLabel, ctl::HeadObjectRotationYCaptionLabel, ctl::HeadObjectFadeOutCaptionLabel}, 14);
  controlRow({ctl::HeadObjectArrivalFadeCombo}, 14);
  knobRow(ctl::HeadObjectAltitudeKnob, ctl::HeadObjectAltitudeDown, ctl::HeadObjectAltitudeUp, 14);
  knobRow(ctl::HeadObjectRotationYKnob, ctl::HeadObjectRotationYDown, ctl::HeadObjectRotationYUp, 14);
  at(ctl::HeadObjectAltitudeValueLabel, 240, 479); at(ctl::HeadObjectRotationYValueLabel, 240, 479);
  captionRow({ctl::HeadObjectRotationZCaptionLabel, ctl::HeadObjectFadeOutTimeCaptionLabel}, 15);
  knobRow(ctl::HeadObjectRotationZKnob, ctl::HeadObjectRotationZDown, ctl::HeadObjectRotationZUp, 15);
  knobRow(ctl::HeadObjectFadeOutTimeKnob, ctl::HeadObjectFadeOutTimeDown, ctl::HeadObjectFadeOutTimeUp, 15);
  valueRow({ctl::HeadObjectFadeOutTimeValueLabel}, 15);
  at(ctl::HeadObjectRotationZValueLabel, 240, 507);
  effectSection(ctl::HeadObjectEffectCombo, 12);
}

void placeStopoverTextPage() {
  at(ctl::StopTextSwitch, 14, 62);
  textStyleBlock(ctl::StopTextLine1Field, ctl::StopTextStyleCombo, 0);
  sectionSelector(ctl::StopTextPositionOption, ctl::StopTextViewOption, ctl::StopTextFadeOption, ctl::StopTextEffectsOption, 8);
  captionRow({ctl::StopTextRotationAroundPointCaptionLabel, ctl::StopTextOrientationCaptionLabel, ctl::StopTextFadeInCaptionLabel}, 9);
  controlRow({ctl::StopTextOrientationCombo, ctl::StopTextFadeInCombo}, 9);
  knobRow(ctl::StopTextRotationAroundPointKnob, ctl::StopTextRotationAroundPointDown, ctl::StopTextRotationAroundPointUp, 9);
  valueRow({ctl::StopTextRotationAroundPointValueLabel}, 9);
  captionRow({ctl::StopTextDistanceCaptionLabel, ctl::StopTextRotationXCaptionLabel, ctl::StopTextFadeInTimeCaptionLabel}, 10);
  knobRow(ctl::StopTextDistanceKnob, ctl::StopTextDistanceDown, ctl::StopTextDistanceUp, 10);
  knobRow(ctl::StopTextRotationXKnob, ctl::StopTextRotationXDown, ctl::StopTextRotationXUp, 10);
  knobRow(ctl::StopTextFadeInTimeKnob, ctl::StopTextFadeInTimeDown, ctl::StopTextFadeInTimeUp, 10);
  valueRow({ctl::StopTextDistanceValueLabel, ctl::StopTextRotationXValueLabel, ctl::StopTextFadeInTimeValueLabel}, 10);
  captionRow({ctl::StopTextAltitudeCaptionLabel, ctl::StopTextRotationYCaptionLabel, ctl::StopTextFadeOutCaptionLabel}, 11);
  controlRow({ctl::StopTextFadeOutCombo}, 11);
  knobRow(ctl::StopTextAltitudeKnob, ctl::StopTextAltitudeDown, ctl::StopTextAltitudeUp, 11);
  knobRow(ctl::StopTextRotationYKnob, ctl::StopTextRotationYDown, ctl::StopTextRotationYUp, 11);
  valueRow({ctl::StopTextAltitudeValueLabel, ctl::StopTextRotationYValueLabel}, 11);
  captionRow({ctl::StopTextRotationZCaptionLabel, ctl::StopTextFadeOutTimeCaptionLabel}, 12);
  knobRow(ctl::StopTextRotationZKnob, ctl::StopTextRotationZDown, ctl::StopTextRotationZUp, 12);
  knobRow(ctl::StopTextFadeOutTimeKnob, ctl::StopTextFadeOutTimeDown, ctl::StopTextFadeOutTimeUp, 12);
  valueRow({ctl::StopTextRotationZValueLabel, ctl::StopTextFadeOutTimeValueLabel}, 12);
  captionRow({ctl::StopTextStopTimeCaptionLabel}, 13);
  knobRow(ctl::StopTextStopTimeKnob, ctl::StopTextStopTimeDown, ctl::StopTextStopTimeUp, 13);
  valueRow({ctl::StopTextStopTimeValueLabel}, 13);
  effectSection(ctl::StopTextEffectCombo, 9);
}

// The free texts page: the text list and its buttons, the style block, the section selector and
// the position, size, turn and fade knobs of the section shown.
void placeFreeTextsPage() {
  captionRow({ctl::FreeTextNewCaptionLabel}, 0);
  controlRow({ctl::FreeTextKindCombo}, 0);
  controlRow({ctl::CurrentFreeTextCombo}, 1);
  atRow(ctl::NewFreeTextButton, 20, 1);
  atRow(ctl::FreeTextFromPlaceButton, 48, 1);
  atRow(ctl::DeleteFreeTextButton, 76, 1);
  textStyleBlock(ctl::FreeTextLine1Field, ctl::FreeTextStyleCombo, 3);
  atRow(ctl::FreeTextSetCameraButton, 20, 11);
  atRow(ctl::FreeTextShowCameraButton, 125, 11);
  atRow(ctl::FreeTextDeleteCameraButton, 230, 11);
  sectionSelector(ctl::FreeTextPositionOption, ctl::FreeTextViewOption, ctl::FreeTextFadeOption, ctl::FreeTextEffectsOption, 13);
  captionRow({ctl::FreeTextLongitudeCaptionLabel, ctl::FreeTextOrientationCaptionLabel, ctl::FreeTextFadeInCaptionLabel}, 14);
  controlRow({ctl::FreeTextOrientationCombo, ctl::FreeTextFadeInCombo}, 14);
  knobRow(ctl::FreeTextLongitudeKnob, ctl::FreeTextLongitudeDown, ctl::FreeTextLongitudeUp, 14);
  valueRow({ctl::FreeTextLongitudeValueLabel}, 14);
  captionRow({ctl::FreeTextLatitudeCaptionLabel, ctl::FreeTextRotationXCaptionLabel, ctl::FreeTextFadeInTimeCaptionLabel}, 15);
  knobRow(ctl::FreeTextLatitudeKnob, ctl::FreeTextLatitudeDown, ctl::FreeTextLatitudeUp, 15);
  knobRow(ctl::FreeTextRotationXKnob, ctl::FreeTextRotationXDown, ctl::FreeTextRotationXUp, 15);
  knobRow(ctl::FreeTextFadeInTimeKnob, ctl::FreeTextFadeInTimeDown, ctl::FreeTextFadeInTimeUp, 15);
  valueRow({ctl::FreeTextLatitudeValueLabel, ctl::FreeTextRotationXValueLabel, ctl::FreeTextFadeInTimeValueLabel}, 15);
  captionRow({ctl::FreeTextAltitudeCaptionLabel, ctl::FreeTextRotationYCaptionLabel, ctl::FreeTextFadeOutCaptionLabel}, 16);
  controlRow({ctl::FreeTextFadeOutCombo}, 16);
  knobRow(ctl::FreeTextAltitudeKnob, ctl::FreeTextAltitudeDown, ctl::FreeTextAltitudeUp, 16);
  knobRow(ctl::FreeTextRotationYKnob, ctl::FreeTextRotationYDown, ctl::FreeTextRotationYUp, 16);
  valueRow({ctl::FreeTextAltitudeValueLabel, ctl::FreeTextRotationYValueLabel}, 16);
  captionRow({ctl::FreeTextRotationZCaptionLabel, ctl::FreeTextFadeOutTimeCaptionLabel}, 17);
  knobRow(ctl::FreeTextRotationZKnob, ctl::FreeTextRotationZDown, ctl::FreeTextRotationZUp, 17);
  knobRow(ctl::FreeTextFadeOutTimeKnob, ctl::FreeTextFadeOutTimeDown, ctl::FreeTextFadeOutTimeUp, 17);
  valueRow({ctl::FreeTextRotationZValueLabel, ctl::FreeTextFadeOutTimeValueLabel}, 17);
  captionRow({ctl::FreeTextStopTimeCaptionLabel}, 18);
  knobRow(ctl::FreeTextStopTimeKnob, ctl::FreeTextStopTimeDown, ctl::FreeTextStopTimeUp, 18);
  valueRow({ctl::FreeTextStopTimeValueLabel}, 18);
  effectSection(ctl::FreeTextEffectCombo, 14);
  // Text styles page.
  captionRow({ctl::SelectedFontStyleCaptionLabel}, 0);
  controlRow({ctl::SelectedFontStyleCombo}, 0);
  atRow(ctl::LoadFontStyleButton, 20, 1);
  atRow(ctl::SaveFontStyleButton, 180, 1);
}

// The Camera tab's pages: the camera point page (mode, knobs of the point and their captions and
// values, the camera strip's buttons) and the sun page below it on the same grid.
void placeCameraPages() {
  captionRow({ctl::CameraFollowsCaptionLabel, ctl::CameraArrivalTimeCaptionLabel}, 0);
  controlRow({ctl::CameraFollowsCombo}, 0);
  knobRow(ctl::CameraArrivalTimeKnob, ctl::CameraArrivalTimeDown, ctl::CameraArrivalTimeUp, 0);
  valueRow({ctl::CameraArrivalTimeValueLabel}, 0);
  captionRow({ctl::CameraCalmMovementCaptionLabel, ctl::CameraPauseCaptionLabel}, 1);
  controlRow({ctl::CameraCalmMovementCombo}, 1);
  knobRow(ctl::CameraPauseKnob, ctl::CameraPauseDown, ctl::CameraPauseUp, 1);
  valueRow({ctl::CameraPauseValueLabel}, 1);
  captionRow({ctl::CameraProfileCaptionLabel}, 2);
  controlRow({ctl::CameraPerspectiveCombo}, 2);
  captionRow({ctl::CameraZoomCorrectionCaptionLabel, ctl::CameraAccelerationDistanceCaptionLabel}, 3);
  knobRow(ctl::CameraZoomCorrectionKnob, ctl::CameraZoomCorrectionDown, ctl::CameraZoomCorrectionUp, 3);
  knobRow(ctl::CameraAccelerationDistanceKnob, ctl::CameraAccelerationDistanceDown, ctl::CameraAccelerationDistanceUp, 3);
  valueRow({ctl::CameraZoomCorrectionValueLabel, ctl::CameraAccelerationDistanceValueLabel}, 3);
  captionRow({ctl::CameraBrakingDistanceCaptionLabel}, 4);
  knobRow(ctl::CameraBrakingDistanceKnob, ctl::CameraBrakingDistanceDown, ctl::CameraBrakingDistanceUp, 4);
  valueRow({ctl::CameraBrakingDistanceValueLabel}, 4);
  if (easyAssistMode == 0) {
    int32_t p = -1, k = -1, tY = -1, s = -1, b = -1;
    bool toggle360 = false;
    switch (projectSettings.cameraMode) {
      case 0: tY = 201; s = 5; b = 8; break;
      case 2: p = 61; k = 0; s = 4; break;
      case 3: p = 145; k = 3; tY = 257; s = 7; b = 10; break;
      case 4:
        p = 201; k = 5; tY = 313; s = 9; b = 12;
        atRow(ctl::CameraRollMovementSwitch, 120, 3);
        atRow(ctl::CameraRollMovementCaptionLabel, 0, 3);
        break;
      case 5: p = 145; k = 3; tY = 258; s = 7; toggle360 = true; break;
      default:
        p = 229; k = 6; tY = 342; s = 10; toggle360 = true;
        atRow(ctl::CameraFollowsCombo, 120, 3);
        atRow(ctl::CameraFollowsCaptionLabel, 0, 3);
        atRow(ctl::CameraCalmMovementCombo, 120, 4);
        atRow(ctl::CameraCalmMovementCaptionLabel, 0, 4);
        break;
    }
    if (p >= 0) {
      at(ctl::CameraPositionSection, 14, p);
      at(ctl::CameraViewSection, 175, p);
    }
    if (k >= 0) {
      const ControlId knobs[6][3] = {{321, 323, 322}, {324, 326, 325}, {327, 329, 328},
                                     {330, 332, 331}, {333, 335, 334}, {336, 338, 337}};
      const ControlId captions[6] = {ctl::CameraLongitudeCaptionLabel, ctl::CameraLatitudeCaptionLabel, ctl::CameraZoomCaptionLabel, ctl::CameraAzimuthCaptionLabel, ctl::CameraPitchCaptionLabel, ctl::CameraHorizonCaptionLabel};
      const ControlId values[6] = {ctl::CameraLongitudeValueLabel, ctl::CameraLatitudeValueLabel, ctl::CameraZoomValueLabel, ctl::CameraAzimuthValueLabel, ctl::CameraPitchValueLabel, ctl::CameraHorizonValueLabel};
      for (int32_t i = 0; i < 6; ++i) {
        const int32_t row = k + i % 3;
        knobRow(knobs[i][0], knobs[i][1], knobs[i][2], row);
        atRow(captions[i], 0, row);
        atRow(values[i], 240, row);
      }
    }
    if (tY >= 0) {
      if (toggle360) {
        at(ctl::CameraPointSunSwitch, 14, tY);
      } else {
        at(ctl::CameraStartTimeOption, 14, tY);
        at(ctl::CameraArrivalTimeOption, 175, tY);
      }
    }
    const ControlId sun[3][3] = {{339, 340, 341}, {342, 343, 344}, {345, 346, 347}};
    const ControlId sunCaptions[3] = {ctl::SunMinuteCaptionLabel, ctl::SunDayCaptionLabel, ctl::SunYearCaptionLabel}, sunValues[3] = {ctl::SunMinuteValueLabel, ctl::SunDayValueLabel, ctl::SunYearValueLabel};
    for (int32_t i = 0; i < 3; ++i) {
      knobRow(sun[i][0], sun[i][1], sun[i][2], s + i);
      atRow(sunCaptions[i], 0, s + i);
      atRow(sunValues[i], 240, s + i);
    }
    if (b >= 0) atRow(ctl::SunTimeSetButton, 14, b);
  }
  captionRow({ctl::SunTimeCaptionLabel}, 0);
  controlRow({ctl::SunTimeZoneCombo}, 0);
}

// The Optical FX pages: the three size knobs shared by the effects, the light and shadow page
// and the orientation guide page, each control with its caption at x 0 and its value at 240.
void placeOpticalFxPages() {
  const ControlId sizes[3][3] = {{250, 251, 252}, {253, 254, 255}, {256, 257, 258}};
  for (int32_t i = 0; i < 3; ++i) {
    knobRow(sizes[i][0], sizes[i][1], sizes[i][2], i);
    atRow(1250 + 2 * i, 0, i);
    atRow(1251 + 2 * i, 240, i);
  }
  atRow(ctl::LightColorButton, 120, 0); atRow(ctl::AmbientLightColorButton, 120, 1); atRow(ctl::AtmosphereSwitch, 120, 3); atRow(ctl::DynamicShadowSwitch, 120, 5); atRow(ctl::StaticShadowSwitch, 120, 8);
  knobRow(ctl::DynamicShadowIntensityKnob, ctl::DynamicShadowIntensityDown, ctl::DynamicShadowIntensityUp, 6);
  knobRow(ctl::StaticShadowDistanceKnob, ctl::StaticShadowDistanceDown, ctl::StaticShadowDistanceUp, 9);
  knobRow(ctl::StaticShadowAngleKnob, ctl::StaticShadowAngleDown, ctl::StaticShadowAngleUp, 10);
  knobRow(ctl::StaticShadowIntensityKnob, ctl::StaticShadowIntensityDown, ctl::StaticShadowIntensityUp, 11);
  const ControlId lightCaptions[9] = {ctl::LightColorCaptionLabel, ctl::AmbientLightCaptionLabel, ctl::AtmosphereCaptionLabel, ctl::DynamicShadowCaptionLabel, ctl::DynamicShadowIntensityCaptionLabel, ctl::StaticShadowCaptionLabel, ctl::StaticShadowDistanceCaptionLabel, ctl::StaticShadowAngleCaptionLabel, ctl::StaticShadowIntensityCaptionLabel};
  const int32_t lightRows[9] = {0, 1, 3, 5, 6, 8, 9, 10, 11};
  for (int32_t i = 0; i < 9; ++i) atRow(lightCaptions[i], 0, lightRows[i]);
  valueRow({ctl::DynamicShadowIntensityValueLabel}, 6); valueRow({ctl::StaticShadowDistanceValueLabel}, 9); valueRow({ctl::StaticShadowAngleValueLabel}, 10); valueRow({ctl::StaticShadowIntensityValueLabel}, 11);
  // Orientation guide.
  atRow(ctl::CompassRoseCombo, 120, 0);
  knobRow(ctl::CompassXKnob, ctl::CompassXDown, ctl::CompassXUp, 1);
  knobRow(ctl::CompassYKnob, ctl::CompassYDown, ctl::CompassYUp, 2);
  knobRow(ctl::CompassSizeKnob, ctl::CompassSizeDown, ctl::CompassSizeUp, 3);
  knobRow(ctl::CompassOpacityKnob, ctl::CompassOpacityDown, ctl::CompassOpacityUp, 4);
  atRow(ctl::NavigationGlobeTextureCombo, 120, 6);
  atRow(ctl::NavigationGlobeMarkerCombo, 120, 7);
  knobRow(ctl::NavigationGlobeXKnob, ctl::NavigationGlobeXDown, ctl::NavigationGlobeXUp, 8);
  knobRow(ctl::NavigationGlobeYKnob, ctl::NavigationGlobeYDown, ctl::NavigationGlobeYUp, 9);
  knobRow(ctl::NavigationGlobeSizeKnob, ctl::NavigationGlobeSizeDown, ctl::NavigationGlobeSizeUp, 10);
  const ControlId guideCaptions[10] = {ctl::CompassRoseCaptionLabel, ctl::CompassXCaptionLabel, ctl::CompassYCaptionLabel, ctl::CompassSizeCaptionLabel, ctl::CompassOpacityCaptionLabel, ctl::NavigationGlobeEarthCaptionLabel, ctl::NavigationGlobeMarkCaptionLabel, ctl::NavigationGlobeXCaptionLabel, ctl::NavigationGlobeYCaptionLabel, ctl::NavigationGlobeSizeCaptionLabel};
  const int32_t guideRows[10] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10};
  for (int32_t i = 0; i < 10; ++i) atRow(guideCaptions[i], 0, guideRows[i]);
  const ControlId guideValues[7] = {ctl::CompassXValueLabel, ctl::CompassYValueLabel, ctl::CompassSizeValueLabel, ctl::CompassOpacityValueLabel, ctl::NavigationGlobeXValueLabel, ctl::NavigationGlobeYValueLabel, ctl::NavigationGlobeSizeValueLabel};
  const int32_t guideValueRows[7] = {1, 2, 3, 4, 8, 9, 10};
  for (int32_t i = 0; i < 7; ++i) atRow(guideValues[i], 240, guideValueRows[i]);
  // Effects, ocean, clouds.
  atRow(ctl::ParticlesSwitch, 120, 0); atRow(ctl::LensFlareSwitch, 120, 1); atRow(ctl::MoonAndStarsSwitch, 120, 2);
  knobRow(ctl::MountainHeightKnob, ctl::MountainHeightDown, ctl::MountainHeightUp, 4);
  at(ctl::DepthOfFieldSwitch, 14, 230);
  knobRow(ctl::DepthOfFieldStrengthKnob, ctl::DepthOfFieldStrengthDown, ctl::DepthOfFieldStrengthUp, 6);
  knobRow(ctl::FocalLengthKnob, ctl::FocalLengthDown, ctl::FocalLengthUp, 7);
  atRow(ctl::WaterWavesSwitch, 120, 0); atRow(ctl::WaterMirroringSwitch, 120, 3); atRow(ctl::WaterReflectionsCombo, 120, 4);
  knobRow(ctl::WaveHeightKnob, ctl::WaveHeightDown, ctl::WaveHeightUp, 1);
  knobRow(ctl::WaveDirectionKnob, ctl::WaveDirectionDown, ctl::WaveDirectionUp, 2);
  at(ctl::CloudsSwitch, 14, 62);
  atRow(ctl::CloudKindCombo, 120, 0);
  knobRow(ctl::CloudHeightKnob, ctl::CloudHeightDown, ctl::CloudHeightUp, 1);
  knobRow(ctl::CloudShiftXKnob, ctl::CloudShiftXDown, ctl::CloudShiftXUp, 2);
  knobRow(ctl::CloudShiftYKnob, ctl::CloudShiftYDown, ctl::CloudShiftYUp, 3);
  knobRow(ctl::WindDirectionKnob, ctl::WindDirectionDown, ctl::WindDirectionUp, 4);
  knobRow(ctl::WindSpeedKnob, ctl::WindSpeedDown, ctl::WindSpeedUp, 5);
  captionRow({ctl::ParticlesCaptionLabel, ctl::WaterWavesCaptionLabel, ctl::CloudKindCaptionLabel}, 0);
  captionRow({ctl::LensFlareCaptionLabel, ctl::WaveHeightCaptionLabel, ctl::CloudHeightCaptionLabel}, 1);
  valueRow({ctl::WaveHeightValueLabel, ctl::CloudHeightValueLabel}, 1);
  captionRow({ctl::MoonAndStarsCaptionLabel, ctl::WaveDirectionCaptionLabel, ctl::CloudShiftXCaptionLabel}, 2);
  valueRow({ctl::WaveDirectionValueLabel, ctl::CloudShiftXValueLabel}, 2);
  captionRow({ctl::MirroringOfWaterCaptionLabel, ctl::CloudShiftYCaptionLabel}, 3);
  valueRow({ctl::CloudShiftYValueLabel}, 3);
  captionRow({ctl::WaterReflectionsCaptionLabel, ctl::MountainHeightCaptionLabel, ctl::WindDirectionCaptionLabel}, 4);
  valueRow({ctl::MountainHeightValueLabel, ctl::WindDirectionValueLabel}, 4);
  captionRow({ctl::WindSpeedCaptionLabel}, 5);
  valueRow({ctl::WindSpeedValueLabel}, 5);
  captionRow({ctl::DepthOfFieldStrengthCaptionLabel}, 6);
  valueRow({ctl::DepthOfFieldStrengthValueLabel}, 6);
  captionRow({ctl::FocalLengthCaptionLabel}, 7);
  valueRow({ctl::FocalLengthValueLabel}, 7);
}

void placeToolsPages() {
  controlRow({ctl::InvertRouteModeCombo}, 0);
  captionRow({ctl::InvertRouteModeCaptionLabel}, 0);
  atRow(ctl::InvertRouteButton, 20, 2);
  const ControlId controls[6] = {ctl::CopyOrShiftCombo, ctl::CopyHeadObjectsSwitch, ctl::CopyStopoverObjectsSwitch, ctl::CopyTextsSwitch, ctl::CopySourceRouteCombo, ctl::CopyTargetRouteCombo};
  const ControlId captions[6] = {ctl::CopyOrShiftCaptionLabel, ctl::CopyHeadObjectsCaptionLabel, ctl::CopyStopoverObjectsCaptionLabel, ctl::CopyTextsCaptionLabel, ctl::CopySourceRouteCaptionLabel, ctl::CopyTargetRouteCaptionLabel};
  for (int32_t i = 0; i < 6; ++i) {
    atRow(controls[i], 120, i);
    atRow(captions[i], 0, i);
  }
  atRow(ctl::CopyShiftStartButton, 20, 7);
}

// The Rovi Zidizo panel, which lays out its own groups rather than the common grid, and its
// camera column beside the 3D view, placed from the right edge of the area below the view.
void placeEasyAssistPanel() {
  at(ctl::EasyGpsImportButton, 14, 39); at(ctl::EasyStageCombo, 120, 39); at(ctl::EasyAddStageButton, 279, 39); at(ctl::EasyDeleteStageButton, 307, 39);
  at(ctl::EasySectionCaptionLabel, 0, 41);
  at(ctl::EasySectionTimeKnob, 138, 67); at(ctl::EasySectionTimeDown, 120, 67); at(ctl::EasySectionTimeUp, 218, 67);
  at(ctl::EasySectionTimeCaptionLabel, 0, 69); at(ctl::EasySectionTimeValueLabel, 240, 69);
  at(ctl::EasyBrakeAndAccelerateSwitch, 14, 95);
  at(ctl::EasyAccelerationCaptionLabel, 48, 97);
  at(ctl::EasyWaypointFromPlaceButton, 14, 123); at(ctl::EasyWaypointToPlaceButton, 42, 123); at(ctl::EasyDeleteWaypointButton, 70, 123); at(ctl::EasyLineShapeSwitch, 120, 123);
  at(ctl::EasyRouteLineSwitch, 14, 156);
  at(ctl::EasyLineLookCombo, 120, 179);
  at(ctl::EasyLineShapeCaptionLabel, 0, 181);
  at(ctl::EasyLineColor1Button, 120, 207); at(ctl::EasyLineColor2Button, 229, 207);
  at(ctl::EasyLineColorCaptionLabel, 0, 209);
  at(ctl::EasyHeadObjectSwitch, 14, 240);
  at(ctl::EasyHeadObjectSelectButton, 120, 263); at(ctl::EasyCalmMovementCombo, 120, 291); at(ctl::EasyStageTransitionCombo, 120, 319); at(ctl::EasyMotionModeCombo, 120, 347);
  at(ctl::EasyMotionModeCaptionLabel, 0, 349);
  at(ctl::EasyFlightAltitudeKnob, 138, 375); at(ctl::EasyFlightAltitudeDown, 120, 375); at(ctl::EasyFlightAltitudeUp, 218, 375);
  at(ctl::EasyFlightAltitudeCaptionLabel, 0, 377); at(ctl::EasyFlightAltitudeValueLabel, 240, 377);
  at(ctl::EasyStopObjectSwitch, 14, 408);
  at(ctl::EasyStopObjectSelectButton, 120, 431); at(ctl::EasyObjectEffectCombo, 120, 459); at(ctl::EasyObjectTransitionCombo, 120, 487);
  at(ctl::EasyStopoverTextSwitch, 14, 520);
  at(ctl::EasyTextAlignLeftOption, 14, 543); at(ctl::EasyTextAlignCentreOption, 42, 543); at(ctl::EasyTextAlignRightOption, 70, 543); at(ctl::EasyFontButton, 307, 543);
  at(ctl::EasyTextField, 128, 550);
  at(ctl::EasyTextEffectCombo, 120, 571);
  at(ctl::EasyTextEffectsCaptionLabel, 0, 573);
  at(ctl::EasyTextTransitionCombo, 120, 599);
  at(ctl::EasyFadeInOutCaptionLabel, 0, 601);
  // The column beside the 3D view.
  const int32_t r = belowViewX + belowViewWidth, t = belowViewY;
  moveControl(r - 333, t + 20, ctl::EasyCameraSettingsOption);
  moveControl(r - 172, t + 20, ctl::EasyGlobalSettingsOption);
  const int32_t rows[4] = {t + 44, t + 72, t + 100, t + 128};
  const ControlId knobs[4][3] = {{5600, 5602, 5601}, {5603, 5605, 5604}, {5612, 5614, 5613},
                                 {5609, 5611, 5610}};
  const ControlId values[4] = {ctl::EasyLineSizeValueLabel, ctl::EasyObjectSizeValueLabel, ctl::EasyFontSizeValueLabel, ctl::EasyTextHeightValueLabel};
  for (int32_t i = 0; i < 4; ++i) {
    moveControl(r - 208, rows[i], knobs[i][0]);
    moveControl(r - 226, rows[i], knobs[i][1]);
    moveControl(r - 128, rows[i], knobs[i][2]);
    moveControl(r - 108, rows[i], values[i]);
  }
  moveControl(r - 346, t + 44, ctl::EasyLineSizeCaptionLabel);
  moveControl(r - 346, t + 72, ctl::EasyObjectSizeCaptionLabel);
  moveControl(r - 346, t + 100, ctl::EasyFontSizeCaptionLabel);
  moveControl(belowViewX + 10, t + 72, ctl::EasyCompassRoseCombo);
  moveControl(belowViewX + 10, t + 100, ctl::EasyNavigationGlobeCombo);
  moveControl(r - 333, t + 128, ctl::EasyTextOrientationOption1);
  moveControl(r - 305, t + 128, ctl::EasyTextOrientationOption2);
  moveControl(r - 277, t + 128, ctl::EasyTextOrientationOption3);
  moveControl(r - 346, t + 156, ctl::EasyStopTimeCaptionLabel);
  moveControl(r - 226, t + 156, ctl::EasyStopTimeCombo);
  moveControl(r - 346, t + 184, ctl::EasyWaterReflectionsCaptionLabel);
  moveControl(r - 226, t + 184, ctl::EasyWaterReflectionsSwitch);
}

}  // namespace

void layoutControls() {
  if (!mainControls) return;
  placeTopBar();
  placeBottomBar();
  placeBelowView();
  placePanelHead();
  placeRoutePages();
  placeStopoverObjectPage();
  placeHeadObjectPage();
  placeStopoverTextPage();
  placeFreeTextsPage();
  placeCameraPages();
  placeOpticalFxPages();
  placeToolsPages();
  placeEasyAssistPanel();
}
