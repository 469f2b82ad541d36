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
void groupBox(int32_t row, int32_t height) {
  drawOpaqueGroupBox(panelX + 8, panelY + row, panelWidth - 16, height);
}

void boxTitle(int32_t row, int textNumber) {
  drawText(mainWindow, textOf(textNumber), captionFont, panelX + 20, panelY + row + 7);
}

void caption(ControlId id, int textNumber) {
  drawCaption(mainWindow, mainControls, id, textOf(textNumber), valueFont);
}

void enable(ControlId id, bool enabled) { setControlDisabled(mainControls, id, enabled ? 0 : 1); }

void enableAll(std::initializer_list<ControlId> ids, bool enabled) {
  for (ControlId id : ids) enable(id, enabled);
}

void show(ControlId id) { showControl(mainControls, id, 1); }

void moveInPanel(ControlId id, int32_t x, int32_t row) { moveControl(panelX + x, panelY + row, id); }

void valueLabel(ControlId id, const char16_t* text) { drawValueLabel(id, text); }

void percentLabel(ControlId id, int32_t value) {
  if (value == 0) {
    valueLabel(id, textOf(txt::Off_237));
    return;
  }
  formatLabelInt(463, value);
  valueLabel(id, labelText);
}

void timecodeLabel(ControlId id, int32_t frames) {
  formatTimecode(frames, labelText);
  valueLabel(id, labelText);
}

// "%.2f%%" of value / divisor.
void fractionLabel(ControlId id, int32_t value, double divisor) {
  formatLabelDouble(465, value / divisor);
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
  show(button);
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
  resetCombo(mainControls, -1, -1, -1, -1, -1, 7000, -1, count, -1, keepSetting<uint8_t>(),
             keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
             keepSetting<const uint8_t* const>(), -1, keepSetting<int32_t>());
  buildComboImages(mainControls, ctl::StageCombo, items.c_str(), count);
  selectRow(7000, current);
}

// The "Change waypoint" and "Next waypoint set as" boxes with their four switches; `top` is
// the first box's row (313 at a supporting point, 341 at a stopover point).
void waypointSwitches(int32_t top, const Waypoint* point) {
  groupBox(top, 80);
  boxTitle(top, 73);
  groupBox(top + 84, 80);
  boxTitle(top + 84, 74);
  const struct {
    ControlId toggle, label;
    int32_t row;
    int text;
  } rows[] = {{216, 3510, top + 24, 118},
              {214, 3511, top + 52, 123},
              {227, 3512, top + 108, 118},
              {225, 3513, top + 136, 123}};
  for (const auto& r : rows) {
    moveInPanel(r.toggle, 120, r.row);
    moveInPanel(r.label, 0, r.row);
    show(r.toggle);
    caption(r.label, r.text);
  }
  const int32_t slot = routeSlot();
  if (slot >= 0 && ps().routeExists[slot] == 1 && point) {
    setControlValue(mainControls, ctl::PointStopoverSwitch, point->stopover ? 1 : 0);
    setControlValue(mainControls, ctl::PointLineCornerSwitch, point->angular == 0 ? 1 : 0);
    setControlValue(mainControls, ctl::NextPointStopoverSwitch, ps().newWaypointStopover ? 1 : 0);
    setControlValue(mainControls, ctl::NextPointLineCornerSwitch, ps().newWaypointAngular == 0 ? 1 : 0);
    enableAll({214, 225, 227}, true);
    enable(216, ps().currentPoint[slot] != 0);
  } else {
    enableAll({214, 216, 225, 227}, false);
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
  boxTitle(61, 922);
  caption(7100, 923);
  caption(7101, 208);
  caption(7102, 925);
  const int32_t count = std::clamp<int32_t>(st.stageCount[slot], 1, kMaxRouteStages);
  const int32_t current = std::clamp<int32_t>(st.stageCurrent[slot], 0, count - 1);
  std::memset(stageNameEdit, 0, sizeof stageNameEdit);
  for (int32_t k = 0; k < 30 && st.stageName[slot][current][k]; ++k)
    stageNameEdit[k] = st.stageName[slot][current][k];
  setTextFieldBuffer(7001, stageNameEdit, 31);
  showPanelGroup(7000, 1);

  Waypoint* point = currentWaypoint();
  enableAll({7008, 7009}, point != nullptr);
  enable(7003, routePointCount() >= 1);
  enable(7002, lastRouteStagePointCount() >= 2);
  fillStageList(slot, st.stageCount[slot], st.stageCurrent[slot]);
  setKnob(7004, st.stageDuration[slot][current]);
  timecodeLabel(7103, st.stageDuration[slot][current]);

  if (!point) {
    waypointPageNotice(108, 109, 110, ctl::CreateStartPoint);
    return;
  }
  if (point->stopover == 0) {
    waypointPageNotice(104, 105, 106, ctl::ConvertSupportPoint);
    waypointSwitches(313, point);
    return;
  }
  groupBox(201, 52);
  boxTitle(201, 126);
  groupBox(257, 80);
  boxTitle(257, 303);
  caption(1503, 120);
  caption(1991, 300);
  caption(1994, 302);
  showPanelGroup(505, 1);
  enableAll({505, 506, 507, 509, 510, 511, 513, 514, 515}, true);
  setKnob(509, point->accelerationPercent);
  setKnob(513, point->brakingPercent);
  percentLabel(1992, point->accelerationPercent);
  percentLabel(1995, point->brakingPercent);
  setKnob(505, point->stopFrames);
  timecodeLabel(1504, point->stopFrames);
  waypointSwitches(341, point);
}

// ---- LineSection page -------------------------------------------------------------------------

void paintLineColours(int32_t s) {
  setColourSwatch(mainControls, ctl::LineColor1Button, s >= 0 ? ps().lineStyleColor1[s] : 0xFF808080u, 1);
  setColourSwatch(mainControls, ctl::LineColor2Button, s >= 0 ? ps().lineStyleColor2[s] : 0xFF808080u, 1);
}

void buildSmartLineSection(const Waypoint& point, int32_t s) {
  groupBox(61, 164);
  moveInPanel(2502, 120, 141);
  moveInPanel(2503, 120, 169);
  moveInPanel(3502, 0, 141);
  moveInPanel(3503, 0, 169);
  caption(3500, 135);
  caption(3507, 931);
  caption(3502, 137);
  caption(3503, 138);
  caption(3508, 966);
  showPanelGroup(2510, 1);
  paintLineColours(s);
  selectRow(2500, point.lineMode);
  selectRow(2510, point.lineStylePreset);
  setKnob(2511, point.lineSize);
  enableAll({2500, 2508, 2509}, true);
  if (point.lineMode != 1 || s < 0) {
    enableAll({2502, 2503, 2510, 2511, 2512, 2513}, false);
    notApplicable(3509);
    return;
  }
  enableAll({2502, 2510, 2511, 2512, 2513}, true);
  const int16_t kind = ps().lineStyleBodyKind[s];
  enable(2503, !(kind == 1 || (kind == 0 && ps().lineStyleDash[s] == 0)));
  fractionLabel(3509, point.lineSize, 10.0);
}

// The Expert line settings of the section's style slot s: whether the line is a body or made of
// one or two objects, and that part's shape, texture, shininess, width and height. The values
// can be changed only where the section starts a new line of its own style; elsewhere they are
// greyed and the sizes read as not applicable.
void buildExpertLineSection(const Waypoint& point, int32_t s) {
  groupBox(61, 80);
  boxTitle(61, 159);
  groupBox(145, 164);
  groupBox(313, 136);
  boxTitle(313, 132);
  moveInPanel(2502, 120, 393);
  moveInPanel(2503, 120, 421);
  moveInPanel(3502, 0, 393);
  moveInPanel(3503, 0, 421);
  caption(3500, 135);
  caption(3502, 137);
  caption(3503, 138);
  caption(3504, 141);
  caption(3505, 156);
  showPanelGroup(2500, 1);
  paintLineColours(s);

  const int16_t kind = s >= 0 ? std::clamp<int16_t>(ps().lineStyleBodyKind[s], 0, 2) : 0;
  const LineStyleProfile none{};
  const LineStyleProfile& g =
      s < 0 ? none
            : kind == 0 ? ps().lineStyleBody[s]
                        : (kind == 2 && ps().lineStyleEditedObject[s] != 0 ? ps().lineStyleObject2[s]
                                                                            : ps().lineStyleObject1[s]);
  selectRow(2603, kind);
  if (kind == 0) {
    drawText(mainWindow, textOf(txt::SettingsForLineBody), captionFont, panelX + 20, panelY + 152);
    for (ControlId id : {2606, 2608, 2609, 2611, 2612, 2613, 2614, 2615, 2616}) show(id);
    caption(3602, 148);
    selectRow(2606, g.shape);
  } else {
    if (kind == 1) drawText(mainWindow, textOf(txt::SettingsForLineObject), captionFont, panelX + 20, panelY + 152);
    for (ControlId id : {2607, 2608, 2609, 2611, 2612, 2613, 2614, 2615, 2616}) show(id);
    caption(3602, 152);
    selectRow(2607, g.shape);
  }
  if (kind == 2) {
    show(2604);
    show(2605);
    const int16_t edited = ps().lineStyleEditedObject[s];
    if (edited == 0)
      selectOption(mainWindow, mainControls, ctl::LineObject1Option);
    else if (edited == 1)
      selectOption(mainWindow, mainControls, ctl::LineObject2Option);
  }
  caption(3601, 146);
  caption(3604, 139);
  caption(3605, 144);
  caption(3607, 154);
  caption(3609, 155);
  selectRow(2608, g.texture);
  selectRow(2609, g.shininess);
  // Widths reach 40,000 in a 16-bit field: read as unsigned.
  const int32_t width = static_cast<uint16_t>(g.width), height = static_cast<uint16_t>(g.height);
  setKnob(2611, width);
  setKnob(2614, height);
  const bool newLine = point.lineMode == 1 && s >= 0;
  if (newLine) {
    fractionLabel(3608, width, 100.0);
    fractionLabel(3610, height, 100.0);
  } else {
    notApplicable(3608);
    notApplicable(3610);
  }
  enableAll({2500, 2508, 2509}, true);
  if (newLine) {
    enableAll({2603, 2604, 2605, 2606, 2607, 2608, 2609, 2611, 2612, 2613, 2614, 2615, 2616},
              true);
    const bool distance = kind != 0 || ps().lineStyleDash[s] != 0;
    enable(2502, true);
    enable(2504, kind == 0);
    enableAll({2505, 2506, 2507}, distance);
    enable(2503, kind == 2 || (kind == 0 && ps().lineStyleDash[s] != 0));
    if (distance)
      fractionLabel(3506, ps().lineStyleSpacing[s], 10.0);
    else
      notApplicable(3506);
  } else {
    enableAll({2603, 2604, 2605, 2606, 2607, 2608, 2609, 2611, 2612, 2613, 2614, 2615, 2616,
               2502, 2503, 2504, 2505, 2506, 2507},
              false);
    notApplicable(3506);
  }
  selectRow(2500, point.lineMode);
  selectRow(2504, s >= 0 ? ps().lineStyleDash[s] : 0);
  setKnob(2505, s >= 0 ? ps().lineStyleSpacing[s] : 1);
}

void buildLineSectionPage() {
  Waypoint* point = currentWaypoint();
  if (point) selectOption(mainWindow, mainControls, point->lineStyleSmart == 1 ? 2508 : 2509);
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
  boxTitle(61, 245);
  groupBox(229, 80);
  boxTitle(229, 247);
  setColourSwatch(mainControls, ctl::ProgressionColorButton, p.lineProgressionColor, 1);
  caption(1369, 548);
  caption(1350, 248);
  caption(1368, 261);
  caption(1357, 251);
  caption(1358, 253);
  caption(1351, 249);
  caption(1356, 259);
  showPanelGroup(363, 1);
  enable(374, true);
  enable(363, true);
  switch (p.lineProgressionFlags) {
    case 0:
      enableAll({373, 366, 367, 368, 369}, false);
      enable(364, true);
      break;
    case 1:
      enableAll({373, 366}, true);
      enableAll({367, 368, 369}, p.lineFadeoffOn != 0);
      enable(364, p.lineFadeoffOn == 0);
      break;
    default:
      // With the course shown the line has no fade-off.
      enableAll({373, 364}, true);
      enableAll({366, 367, 368, 369}, false);
      if (p.lineFadeoffOn != 0) markPageRepair();
      p.lineFadeoffOn = 0;
      break;
  }
  enable(365, (p.lineProgressionFlags & 2) != 0);
  setControlValue(mainControls, ctl::LineProgressionSwitch, p.lineProgressionFlags & 1);
  setControlValue(mainControls, ctl::LineCourseSwitch, (p.lineProgressionFlags >> 1) & 1);
  setControlValue(mainControls, ctl::LineStaticWidthSwitch, p.lineStaticWidth ? 1 : 0);
  selectRow(374, p.lineCalculation);
  selectRow(366, p.lineFadeoffOn);
  setKnob(367, p.lineFadeoffLength);
  formatLabelInt(463, p.lineFadeoffLength);
  valueLabel(1359, labelText);
}

// ---- Tools pages ------------------------------------------------------------------------------

void buildInvertRoutePage() {
  groupBox(61, 52);
  boxTitle(61, 881);
  groupBox(117, 52);
  boxTitle(117, 890);
  caption(1771, 883);
  showPanelGroup(770, 1);
}

void buildCopyShiftRoutePage() {
  groupBox(61, 192);
  boxTitle(61, 885);
  groupBox(257, 52);
  boxTitle(257, 890);
  caption(1780, 886);
  caption(1783, 892);
  caption(1784, 893);
  caption(1785, 894);
  caption(1781, 888);
  caption(1782, 889);
  showPanelGroup(780, 1);
}

}  // namespace

void refillStageList(int32_t count, int32_t selected) {
  if (ps().easyAssistMode == 1) {
    // The Rovi Zidizo list keeps its 50 built cells: only its row count and selection change.
    count = std::clamp<int32_t>(count, 1, kEasyAssistMaxStages);
    resetCombo(mainControls, -1, -1, -1, -1, -1, 5000, -1, count, -1, keepSetting<uint8_t>(),
               keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
               keepSetting<const uint8_t* const>(), -1, keepSetting<int32_t>());
    selectRow(5000, selected);
    return;
  }
  const int32_t slot = routeSlot();
  if (slot >= 0) fillStageList(slot, count, selected);
}

void selectStageListEntry(int32_t selected) {
  selectRow(ps().easyAssistMode == 1 ? 5000 : 7000, selected);
}

void registerRouteToolsPages() {
  registerSidePanelPage(TabRoute, PageWaypoint, buildWaypointPage);
  registerSidePanelPage(TabRoute, PageLineSection, buildLineSectionPage);
  registerSidePanelPage(TabRoute, PageLineGlobal, buildLineGlobalPage);
  registerSidePanelPage(TabTools, PageInvertRoute, buildInvertRoutePage);
  registerSidePanelPage(TabTools, PageCopyShiftRoute, buildCopyShiftRoutePage);
}
