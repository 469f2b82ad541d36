// The pages of the Route tab (Waypoint with the stage list, line of the section, line of every
// route) and of the Tools tab (invert a route, copy or shift a route). Each build only shows
// the data: it fills the page's controls from the project and greys what does not apply.
//
// Indices that come from a project file (the line-style slot of a waypoint, the stage count and
// the current stage) are checked here at use: an index outside its table shows the page as if
// the item were missing instead of reading past the table.

#include <algorithm>
#include <cstring>
#include <string>

#include "gui/text_names.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/pages/pages.h"
#include "mainwindow/panel_frames.h"
#include "model/route_slots.h"
#include "routes/route_editing.h"

namespace {

ProjectSettings& ps() { return projectSettings; }

// Panel rows are offsets from the panel's origin.
using panel::groupBox;

void boxTitle(int32_t row, int textNumber) {
  drawText(mainWindow, textOf(textNumber), captionFont, panelX + 20, panelY + row + 7);
}

using panel::caption;

void setEnabled(ControlId id, bool enabled) {
  setControlDisabled(mainControls, id, enabled ? 0 : 1);
}

void enableAll(std::initializer_list<ControlId> ids, bool enabled) {
  for (ControlId id : ids) setEnabled(id, enabled);
}

void showId(ControlId id) { showControl(mainControls, id, 1); }

void moveInPanel(ControlId id, int32_t x, int32_t row) { moveControl(panelX + x, panelY + row, id); }

using panel::valueLabel;

void distancePercentLabel(ControlId id, int32_t value) {
  if (value == 0) {
    valueLabel(id, textOf(txt::Off_237));
    return;
  }
  formatLabelInt(txt::FormatIntPercent, value);
  valueLabel(id, labelText);
}

void timecodeLabel(ControlId id, int32_t frames) {
  formatTimecode(frames, labelText);
  valueLabel(id, labelText);
}

// "%.2f%%" of value / divisor.
void fractionLabel(ControlId id, int32_t value, double divisor) {
  formatLabelDouble(txt::FormatFixed2Percent, value / divisor);
  valueLabel(id, labelText);
}

void notApplicable(ControlId id) { valueLabel(id, textOf(txt::Dashes)); }

// Selects a row of a list; a value from the file outside the list's rows selects the first row
// instead of a cell past the list's pictures.
void selectRow(ControlId id, int32_t value) {
  const Control* c = controlById(mainControls, id);
  if (!c) return;
  selectComboValue(mainControls, id, value >= 0 && value < c->rows ? value : 0);
}

// Sets a knob to a value kept inside the knob's range, so its picture stays one of its frames.
void setKnob(ControlId id, int32_t value) {
  const Control* c = controlById(mainControls, id);
  if (!c) return;
  setKnobValue(mainControls, id, c->position <= c->total ? std::clamp(value, c->position, c->total)
                                                          : value);
}

// The current route slot when it is one of the ten routes, else -1.
int32_t routeSlot() {
  const int32_t slot = ps().currentSlot;
  return slot >= 0 && slot < 10 ? slot : -1;
}

int32_t routePointCount() {
  const int32_t slot = routeSlot();
  return slot < 0 ? 0 : std::clamp(slotPointCount(slot), 0, kMaxPoints);
}

Waypoint* currentWaypoint() {
  const int32_t slot = routeSlot();
  if (slot < 0) return nullptr;
  const int32_t index = ps().currentPoint[slot];
  if (index < 0 || index >= routePointCount()) return nullptr;
  return waypoints[slot][index];
}

// The line-style slot of a waypoint, or -1 when the stored index lies outside the 50 slots.
int32_t lineStyleOf(const Waypoint& point) {
  return point.lineStyleSlot < kLineStyleSlots ? int32_t(point.lineStyleSlot) : -1;
}

// A notice box of the Waypoint page (lower down than the shared one at row 61).
void waypointPageNotice(int headline, int line1, int line2, ControlId button) {
  groupBox(201, 108);
  boxTitle(201, headline);
  drawText(mainWindow, textOf(line1), valueFont, panelX + 20, panelY + 236);
  drawText(mainWindow, textOf(line2), valueFont, panelX + 20, panelY + 264);
  moveInPanel(button, 14, 281);
  showId(button);
  drawControlImage(mainWindow, mainControls, button);
}

// ---- Waypoint page ----------------------------------------------------------------------------

// The name buffer of field 7001: a copy of the current stage's name that the rename command
// commits, so the field never writes into the stage table behind the command's back.
char16_t stageNameEdit[31];

// Fills list 7000 with the names of the route's first `count` stages and selects `current`.
void fillStageList(int32_t slot, int32_t count, int32_t current) {
  const RouteStages& st = ps().routeStages;
  count = std::clamp<int32_t>(count, 1, kMaxRouteStages);
  current = std::clamp<int32_t>(current, 0, count - 1);
  // One row per stage; a "|" typed into a name would split its row in two, so it is shown as
  // "/" in the list.
  std::u16string items;
  for (int32_t s = 0; s < count; ++s) {
    if (s) items.push_back(u'|');
    const char16_t* name = st.stageName[slot][s];
    for (int32_t k = 0; k < 31 && name[k]; ++k) items.push_back(name[k] == u'|' ? u'/' : name[k]);
  }
  freeControlImages(mainControls, ctl::StageCombo);
  resetCombo(mainControls, -1, -1, -1, -1, -1, ctl::StageCombo, -1, count, -1, keepSetting<uint8_t>(),
             keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
             keepSetting<const uint8_t* const>(), -1, keepSetting<int32_t>());
  buildComboImages(mainControls, ctl::StageCombo, items.c_str(), count);
  selectRow(ctl::StageCombo, current);
}

// The "Change waypoint" and "Next waypoint set as" boxes with their four switches; `top` is
// the first box's row (313 at a supporting point, 341 at a stopover point).
void waypointSwitches(int32_t top, const Waypoint* point) {
  groupBox(top, 80);
  boxTitle(top, txt::ChangeWaypoint);
  groupBox(top + 84, 80);
  boxTitle(top + 84, txt::NextWaypointSetAs);
  const struct {
    ControlId toggle, label;
    int32_t row;
    int text;
  } rows[] = {{ctl::PointStopoverSwitch, ctl::PointStopoverCaptionLabel, top + 24, txt::Category},
              {ctl::PointLineCornerSwitch, ctl::PointLineCornerCaptionLabel, top + 52, txt::Line_123},
              {ctl::NextPointStopoverSwitch, ctl::NextPointStopoverCaptionLabel, top + 108, txt::Category},
              {ctl::NextPointLineCornerSwitch, ctl::NextPointLineCornerCaptionLabel, top + 136, txt::Line_123}};
  for (const auto& r : rows) {
    moveInPanel(r.toggle, 120, r.row);
    moveInPanel(r.label, 0, r.row);
    showId(r.toggle);
    caption(r.label, r.text);
  }
  const int32_t slot = routeSlot();
  if (slot >= 0 && ps().routeExists[slot] == 1 && point) {
    setControlValue(mainControls, ctl::PointStopoverSwitch, point->stopover ? 1 : 0);
    setControlValue(mainControls, ctl::PointLineCornerSwitch, point->angular == 0 ? 1 : 0);
    setControlValue(mainControls, ctl::NextPointStopoverSwitch, ps().newWaypointStopover ? 1 : 0);
    setControlValue(mainControls, ctl::NextPointLineCornerSwitch, ps().newWaypointAngular == 0 ? 1 : 0);
    enableAll({ctl::PointLineCornerSwitch, ctl::NextPointLineCornerSwitch, ctl::NextPointStopoverSwitch}, true);
    setEnabled(ctl::PointStopoverSwitch, ps().currentPoint[slot] != 0);
  } else {
    enableAll({ctl::PointLineCornerSwitch, ctl::PointStopoverSwitch, ctl::NextPointLineCornerSwitch, ctl::NextPointStopoverSwitch}, false);
  }
}

// The waypoint page of the Route tab: the route's stage list with the current stage's name and
// duration, then for the current waypoint its stop time, acceleration and braking. Without a
// waypoint, or on a support point (which has no stop), the page shows a notice and the one
// button that makes a waypoint of it.
void buildWaypointPage() {
  const int32_t slot = routeSlot();
  if (slot < 0) return;
  RouteStages& st = ps().routeStages;
  groupBox(61, 136);
  boxTitle(61, txt::TravelSection);
  caption(ctl::StageCaptionLabel, txt::Section);
  caption(ctl::StageNameCaptionLabel, txt::ChangeName);
  caption(ctl::StageTimeCaptionLabel, txt::SectionTime);
  const int32_t count = std::clamp<int32_t>(st.stageCount[slot], 1, kMaxRouteStages);
  const int32_t current = std::clamp<int32_t>(st.stageCurrent[slot], 0, count - 1);
  std::memset(stageNameEdit, 0, sizeof stageNameEdit);
  for (int32_t k = 0; k < 30 && st.stageName[slot][current][k]; ++k)
    stageNameEdit[k] = st.stageName[slot][current][k];
  setTextFieldBuffer(ctl::StageNameField, stageNameEdit, 31);
  showPanelGroup(ctl::StageCombo, 1);

  Waypoint* point = currentWaypoint();
  enableAll({ctl::WaypointToPlaceButton, ctl::DeleteWaypointButton}, point != nullptr);
  setEnabled(ctl::DeleteStageButton, routePointCount() >= 1);
  setEnabled(ctl::AddStageButton, lastRouteStagePointCount() >= 2);
  fillStageList(slot, st.stageCount[slot], st.stageCurrent[slot]);
  setKnob(ctl::StageTimeKnob, st.stageDuration[slot][current]);
  timecodeLabel(ctl::StageTimeValueLabel, st.stageDuration[slot][current]);

  if (!point) {
    waypointPageNotice(txt::InformationForRouteCreation, txt::InOrderToCreateRouteYou, txt::MustFirstSetStartingPoint, ctl::CreateStartPoint);
    return;
  }
  if (point->stopover == 0) {
    waypointPageNotice(txt::InformationOnSupportingPoint, txt::HereFurtherSettingsCanOnlyBe, txt::AdjustedAtStopoverPoint, ctl::ConvertSupportPoint);
    waypointSwitches(313, point);
    return;
  }
  groupBox(201, 52);
  boxTitle(201, txt::TimeSettingsAtStopoverPoint);
  groupBox(257, 80);
  boxTitle(257, txt::AccelerateAndBrakeAtStopoverPoints);
  caption(ctl::WaypointPauseCaptionLabel, txt::Pause);
  caption(ctl::AccelerationDistanceCaptionLabel, txt::Acc);
  caption(ctl::BrakingDistanceCaptionLabel, txt::Bra);
  showPanelGroup(ctl::WaypointPauseKnob, 1);
  enableAll({ctl::WaypointPauseKnob, ctl::WaypointPauseDown, ctl::WaypointPauseUp, ctl::AccelerationDistanceKnob, ctl::AccelerationDistanceDown, ctl::AccelerationDistanceUp, ctl::BrakingDistanceKnob, ctl::BrakingDistanceDown, ctl::BrakingDistanceUp}, true);
  setKnob(ctl::AccelerationDistanceKnob, point->accelerationPercent);
  setKnob(ctl::BrakingDistanceKnob, point->brakingPercent);
  distancePercentLabel(ctl::AccelerationDistanceValueLabel, point->accelerationPercent);
  distancePercentLabel(ctl::BrakingDistanceValueLabel, point->brakingPercent);
  setKnob(ctl::WaypointPauseKnob, point->stopFrames);
  timecodeLabel(ctl::WaypointPauseValueLabel, point->stopFrames);
  waypointSwitches(341, point);
}

// ---- LineSection page -------------------------------------------------------------------------

void paintLineColours(int32_t s) {
  setColourSwatch(mainControls, ctl::LineColor1Button, s >= 0 ? ps().lineStyleColor1[s] : 0xFF808080u, 1);
  setColourSwatch(mainControls, ctl::LineColor2Button, s >= 0 ? ps().lineStyleColor2[s] : 0xFF808080u, 1);
}

void buildSmartLineSection(const Waypoint& point, int32_t s) {
  groupBox(61, 164);
  moveInPanel(ctl::LineColor1Button, 120, 141);
  moveInPanel(ctl::LineColor2Button, 120, 169);
  moveInPanel(ctl::LineColor1CaptionLabel, 0, 141);
  moveInPanel(ctl::LineColor2CaptionLabel, 0, 169);
  caption(ctl::RouteLineCaptionLabel, txt::RouteLine);
  caption(ctl::LineShapeCaptionLabel, txt::LineShape);
  caption(ctl::LineColor1CaptionLabel, txt::Color1_137);
  caption(ctl::LineColor2CaptionLabel, txt::Color2_138);
  caption(ctl::LineSizeCaptionLabel, txt::LinieSize);
  showPanelGroup(ctl::LineShapeCombo, 1);
  paintLineColours(s);
  selectRow(ctl::LineLookCombo, point.lineMode);
  selectRow(ctl::LineShapeCombo, point.lineStylePreset);
  setKnob(ctl::LineSizeKnob, point.lineSize);
  enableAll({ctl::LineLookCombo, ctl::LineSmartModeOption, ctl::LineExpertModeOption}, true);
  if (point.lineMode != 1 || s < 0) {
    enableAll({ctl::LineColor1Button, ctl::LineColor2Button, ctl::LineShapeCombo, ctl::LineSizeKnob, ctl::LineSizeUp, ctl::LineSizeDown}, false);
    notApplicable(ctl::LineSizeValueLabel);
    return;
  }
  enableAll({ctl::LineColor1Button, ctl::LineShapeCombo, ctl::LineSizeKnob, ctl::LineSizeUp, ctl::LineSizeDown}, true);
  const int16_t kind = ps().lineStyleBodyKind[s];
  setEnabled(ctl::LineColor2Button, !(kind == 1 || (kind == 0 && ps().lineStyleDash[s] == 0)));
  fractionLabel(ctl::LineSizeValueLabel, point.lineSize, 10.0);
}

// The Expert line settings of the section's style slot s: whether the line is a body or made of
// one or two objects, and that part's shape, texture, shininess, width and height. The values
// can be changed only where the section starts a new line of its own style; elsewhere they are
// greyed and the sizes read as not applicable.
void buildExpertLineSection(const Waypoint& point, int32_t s) {
  groupBox(61, 80);
  boxTitle(61, txt::SettingsForLineArt);
  groupBox(145, 164);
  groupBox(313, 136);
  boxTitle(313, txt::ExtendedLineSettings);
  moveInPanel(ctl::LineColor1Button, 120, 393);
  moveInPanel(ctl::LineColor2Button, 120, 421);
  moveInPanel(ctl::LineColor1CaptionLabel, 0, 393);
  moveInPanel(ctl::LineColor2CaptionLabel, 0, 421);
  caption(ctl::RouteLineCaptionLabel, txt::RouteLine);
  caption(ctl::LineColor1CaptionLabel, txt::Color1_137);
  caption(ctl::LineColor2CaptionLabel, txt::Color2_138);
  caption(ctl::LineStyleCaptionLabel, txt::Style_141);
  caption(ctl::LineObjectDistanceCaptionLabel, txt::Distance_156);
  showPanelGroup(ctl::LineLookCombo, 1);
  paintLineColours(s);

  const int16_t kind = s >= 0 ? std::clamp<int16_t>(ps().lineStyleBodyKind[s], 0, 2) : 0;
  const LineStyleProfile none{};
  const LineStyleProfile& g =
      s < 0 ? none
            : kind == 0 ? ps().lineStyleBody[s]
                        : (kind == 2 && ps().lineStyleEditedObject[s] != 0 ? ps().lineStyleObject2[s]
                                                                            : ps().lineStyleObject1[s]);
  selectRow(ctl::LineFormCombo, kind);
  if (kind == 0) {
    drawText(mainWindow, textOf(txt::SettingsForLineBody), captionFont, panelX + 20, panelY + 152);
    for (ControlId id : {ctl::LineBodyProfileCombo, ctl::LineBodyTextureCombo, ctl::LineBodyShineCombo, ctl::LineBodyWidthKnob, ctl::LineBodyWidthUp, ctl::LineBodyWidthDown, ctl::LineBodyHeightKnob, ctl::LineBodyHeightUp, ctl::LineBodyHeightDown}) showId(id);
    caption(ctl::LineBodyCaptionLabel, txt::Body);
    selectRow(ctl::LineBodyProfileCombo, g.shape);
  } else {
    if (kind == 1) drawText(mainWindow, textOf(txt::SettingsForLineObject), captionFont, panelX + 20, panelY + 152);
    for (ControlId id : {ctl::LineObjectCombo, ctl::LineBodyTextureCombo, ctl::LineBodyShineCombo, ctl::LineBodyWidthKnob, ctl::LineBodyWidthUp, ctl::LineBodyWidthDown, ctl::LineBodyHeightKnob, ctl::LineBodyHeightUp, ctl::LineBodyHeightDown}) showId(id);
    caption(ctl::LineBodyCaptionLabel, txt::Object_152);
    selectRow(ctl::LineObjectCombo, g.shape);
  }
  if (kind == 2) {
    showId(ctl::LineObject1Option);
    showId(ctl::LineObject2Option);
    const int16_t edited = ps().lineStyleEditedObject[s];
    if (edited == 0)
      selectOption(mainWindow, mainControls, ctl::LineObject1Option);
    else if (edited == 1)
      selectOption(mainWindow, mainControls, ctl::LineObject2Option);
  }
  caption(ctl::LineSetupCaptionLabel, txt::LineSetup);
  caption(ctl::LineBodyTextureCaptionLabel, txt::Texture);
  caption(ctl::LineBodyShineCaptionLabel, txt::Shininess);
  caption(ctl::LineBodyWidthCaptionLabel, txt::Width_154);
  caption(ctl::LineBodyHeightCaptionLabel, txt::Height_155);
  selectRow(ctl::LineBodyTextureCombo, g.texture);
  selectRow(ctl::LineBodyShineCombo, g.shininess);
  // Widths reach 40,000 in a 16-bit field: read as unsigned.
  const int32_t width = static_cast<uint16_t>(g.width), height = static_cast<uint16_t>(g.height);
  setKnob(ctl::LineBodyWidthKnob, width);
  setKnob(ctl::LineBodyHeightKnob, height);
  const bool newLine = point.lineMode == 1 && s >= 0;
  if (newLine) {
    fractionLabel(ctl::LineBodyWidthValueLabel, width, 100.0);
    fractionLabel(ctl::LineBodyHeightValueLabel, height, 100.0);
  } else {
    notApplicable(ctl::LineBodyWidthValueLabel);
    notApplicable(ctl::LineBodyHeightValueLabel);
  }
  enableAll({ctl::LineLookCombo, ctl::LineSmartModeOption, ctl::LineExpertModeOption}, true);
  if (newLine) {
    enableAll({ctl::LineFormCombo, ctl::LineObject1Option, ctl::LineObject2Option, ctl::LineBodyProfileCombo, ctl::LineObjectCombo, ctl::LineBodyTextureCombo, ctl::LineBodyShineCombo, ctl::LineBodyWidthKnob, ctl::LineBodyWidthUp, ctl::LineBodyWidthDown, ctl::LineBodyHeightKnob, ctl::LineBodyHeightUp, ctl::LineBodyHeightDown},
              true);
    const bool distance = kind != 0 || ps().lineStyleDash[s] != 0;
    setEnabled(ctl::LineColor1Button, true);
    setEnabled(ctl::LinePatternCombo, kind == 0);
    enableAll({ctl::LineObjectDistanceKnob, ctl::LineObjectDistanceDown, ctl::LineObjectDistanceUp}, distance);
    setEnabled(ctl::LineColor2Button, kind == 2 || (kind == 0 && ps().lineStyleDash[s] != 0));
    if (distance)
      fractionLabel(ctl::LineObjectDistanceValueLabel, ps().lineStyleSpacing[s], 10.0);
    else
      notApplicable(ctl::LineObjectDistanceValueLabel);
  } else {
    enableAll({ctl::LineFormCombo, ctl::LineObject1Option, ctl::LineObject2Option, ctl::LineBodyProfileCombo, ctl::LineObjectCombo, ctl::LineBodyTextureCombo, ctl::LineBodyShineCombo, ctl::LineBodyWidthKnob, ctl::LineBodyWidthUp, ctl::LineBodyWidthDown, ctl::LineBodyHeightKnob, ctl::LineBodyHeightUp, ctl::LineBodyHeightDown,
               ctl::LineColor1Button, ctl::LineColor2Button, ctl::LinePatternCombo, ctl::LineObjectDistanceKnob, ctl::LineObjectDistanceDown, ctl::LineObjectDistanceUp},
              false);
    notApplicable(ctl::LineObjectDistanceValueLabel);
  }
  selectRow(ctl::LineLookCombo, point.lineMode);
  selectRow(ctl::LinePatternCombo, s >= 0 ? ps().lineStyleDash[s] : 0);
  setKnob(ctl::LineObjectDistanceKnob, s >= 0 ? ps().lineStyleSpacing[s] : 1);
}

void buildLineSectionPage() {
  Waypoint* point = currentWaypoint();
  if (point) selectOption(mainWindow, mainControls, point->lineStyleSmart == 1 ? ctl::LineSmartModeOption : ctl::LineExpertModeOption);
  if (!point) {
    showNoWaypointNotice();
    return;
  }
  if (point->stopover == 0) {
    showSupportingPointNotice();
    return;
  }
  const int32_t s = lineStyleOf(*point);
  if (point->lineStyleSmart == 1)
    buildSmartLineSection(*point, s);
  else
    buildExpertLineSection(*point, s);
}

// ---- LineGlobal page --------------------------------------------------------------------------

// The global line page: the line calculation, the progression and course switches, the static
// width and the fade-off. A course line has no fade-off, so showing the page with both on turns
// the fade-off off, the one place the page changes the project.
void buildLineGlobalPage() {
  ProjectSettings& p = ps();
  groupBox(61, 164);
  boxTitle(61, txt::SettingsForLineProgression);
  groupBox(229, 80);
  boxTitle(229, txt::DesignSettingsForLine);
  setColourSwatch(mainControls, ctl::ProgressionColorButton, p.lineProgressionColor, 1);
  caption(ctl::LineCalculationCaptionLabel, txt::Calculation);
  caption(ctl::LineProgressionCaptionLabel, txt::Progression);
  caption(ctl::LineStaticWidthCaptionLabel, txt::StaticWidth);
  caption(ctl::LineFadeOffCaptionLabel, txt::Fadeoff);
  caption(ctl::LineFadeOffLengthCaptionLabel, txt::FadeoffLength);
  caption(ctl::LineCourseCaptionLabel, txt::Course);
  caption(ctl::ProgressionColorCaptionLabel, txt::Color_259);
  showPanelGroup(ctl::LineProgressionSwitch, 1);
  setEnabled(ctl::LineCalculationCombo, true);
  setEnabled(ctl::LineProgressionSwitch, true);
  switch (p.lineProgressionFlags) {
    case 0:
      enableAll({ctl::LineStaticWidthSwitch, ctl::LineFadeOffCombo, ctl::LineFadeOffLengthKnob, ctl::LineFadeOffLengthDown, ctl::LineFadeOffLengthUp}, false);
      setEnabled(ctl::LineCourseSwitch, true);
      break;
    case 1:
      enableAll({ctl::LineStaticWidthSwitch, ctl::LineFadeOffCombo}, true);
      enableAll({ctl::LineFadeOffLengthKnob, ctl::LineFadeOffLengthDown, ctl::LineFadeOffLengthUp}, p.lineFadeoffOn != 0);
      setEnabled(ctl::LineCourseSwitch, p.lineFadeoffOn == 0);
      break;
    default:
      // With the course shown the line has no fade-off.
      enableAll({ctl::LineStaticWidthSwitch, ctl::LineCourseSwitch}, true);
      enableAll({ctl::LineFadeOffCombo, ctl::LineFadeOffLengthKnob, ctl::LineFadeOffLengthDown, ctl::LineFadeOffLengthUp}, false);
      if (p.lineFadeoffOn != 0) markPageRepair();
      p.lineFadeoffOn = 0;
      break;
  }
  setEnabled(ctl::ProgressionColorButton, (p.lineProgressionFlags & 2) != 0);
  setControlValue(mainControls, ctl::LineProgressionSwitch, p.lineProgressionFlags & 1);
  setControlValue(mainControls, ctl::LineCourseSwitch, (p.lineProgressionFlags >> 1) & 1);
  setControlValue(mainControls, ctl::LineStaticWidthSwitch, p.lineStaticWidth ? 1 : 0);
  selectRow(ctl::LineCalculationCombo, p.lineCalculation);
  selectRow(ctl::LineFadeOffCombo, p.lineFadeoffOn);
  setKnob(ctl::LineFadeOffLengthKnob, p.lineFadeoffLength);
  formatLabelInt(txt::FormatIntPercent, p.lineFadeoffLength);
  valueLabel(ctl::LineFadeOffLengthValueLabel, labelText);
}

// ---- Tools pages ------------------------------------------------------------------------------

void buildInvertRoutePage() {
  groupBox(61, 52);
  boxTitle(61, txt::InvertProcessOfRoute);
  groupBox(117, 52);
  boxTitle(117, txt::StartTransferAndAction);
  caption(ctl::InvertRouteModeCaptionLabel, txt::Mode_883);
  showPanelGroup(ctl::InvertRouteButton, 1);
}

void buildCopyShiftRoutePage() {
  groupBox(61, 192);
  boxTitle(61, txt::CopyOrShiftRoute);
  groupBox(257, 52);
  boxTitle(257, txt::StartTransferAndAction);
  caption(ctl::CopyOrShiftCaptionLabel, txt::Mode_886);
  caption(ctl::CopyHeadObjectsCaptionLabel, txt::HeadObjects);
  caption(ctl::CopyStopoverObjectsCaptionLabel, txt::StopoverObj);
  caption(ctl::CopyTextsCaptionLabel, txt::StopoverTexts);
  caption(ctl::CopySourceRouteCaptionLabel, txt::Source);
  caption(ctl::CopyTargetRouteCaptionLabel, txt::Destination);
  showPanelGroup(ctl::CopyOrShiftCombo, 1);
}

}  // namespace

void refillStageList(int32_t count, int32_t selected) {
  if (ps().easyAssistMode == 1) {
    // The Rovi Zidizo list keeps its 50 built cells: only its row count and selection change.
    count = std::clamp<int32_t>(count, 1, kEasyAssistMaxStages);
    resetCombo(mainControls, -1, -1, -1, -1, -1, ctl::EasyStageCombo, -1, count, -1, keepSetting<uint8_t>(),
               keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
               keepSetting<const uint8_t* const>(), -1, keepSetting<int32_t>());
    selectRow(ctl::EasyStageCombo, selected);
    return;
  }
  const int32_t slot = routeSlot();
  if (slot >= 0) fillStageList(slot, count, selected);
}

void selectStageListEntry(int32_t selected) {
  selectRow(ps().easyAssistMode == 1 ? ctl::EasyStageCombo : ctl::StageCombo, selected);
}

void registerRouteToolsPages() {
  registerSidePanelPage(TabRoute, PageWaypoint, buildWaypointPage);
  registerSidePanelPage(TabRoute, PageLineSection, buildLineSectionPage);
  registerSidePanelPage(TabRoute, PageLineGlobal, buildLineGlobalPage);
  registerSidePanelPage(TabTools, PageInvertRoute, buildInvertRoutePage);
  registerSidePanelPage(TabTools, PageCopyShiftRoute, buildCopyShiftRoutePage);
}
