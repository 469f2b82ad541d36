// The route line commands: the settings of every route's line (calculation, progression,
// static width, fade-off, course and its colour) and the line of the section that starts at
// the current stopover point (line mode, Smart preset and size, Expert setup, shapes, colours,
// dash style and object distance).
//
// Every change of the line marks the project modified, also those that record no undo step, so
// that closing the program asks to save them.
#include <algorithm>

#include "animation/animation.h"
#include "app/app.h"
#include "app/route_tools_commands.h"
#include "app/route_tools_internal.h"
#include "app/ui_services.h"
#include "globe/editor_view.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "model/line_styles.h"
#include "model/model.h"
#include "model/undo_actions.h"
#include "routes/line_bodies.h"
#include "routes/line_style_presets.h"

using namespace routeTools;

namespace {

ProjectSettings& ps() { return projectSettings; }

void markFullRepaint() {
  if (mainWindow) mainWindow->fullRepaint = 1;
}

// ---- the line of every route ---------------------------------------------------------------

void drawFadeoffLength() {
  formatLabelInt(463, ps().lineFadeoffLength);
  drawPanelValue(1359, labelText);
}

// The controls of the line page that hold for every route of the project: how the line is
// calculated, the progression and course lines, the static width and the fade-off and its
// length. kind is the control's kind, so a combo or knob id is taken only from its own kind of
// event; false for anything else.
bool onLineGlobalControl(int32_t kind, int32_t id) {
  ProjectSettings& p = ps();
  switch (id) {
    case 374:
      if (kind != Combo) return false;
      pushUndo(undo::LineCalculation);
      p.lineCalculation = std::clamp(selectedValueOf(mainControls, ctl::LineCalculationCombo), 0, 1);
      resetRouteSamplesBuilt();
      redrawOtherRoutes(true);
      invalidateView();
      refreshView(0);
      return true;
    case 363:
      pushUndo(undo::LineProgression);
      p.lineProgressionFlags = static_cast<uint8_t>((p.lineProgressionFlags & ~1u) |
                                                    (controlValueOf(mainControls, ctl::LineProgressionSwitch) ? 1u : 0u));
      redrawOtherRoutes(false);
      refreshPanelAndView();
      return true;
    case 373:
      pushUndo(undo::RouteLineStaticWidth);
      p.lineStaticWidth = controlValueOf(mainControls, ctl::LineStaticWidthSwitch) ? 1 : 0;
      refreshPanelAndView();
      return true;
    case 366:
      if (kind != Combo) return false;
      pushUndo(undo::FadeOff);
      p.lineFadeoffOn = static_cast<uint8_t>(std::clamp(selectedValueOf(mainControls, ctl::LineFadeOffCombo), 0, 2));
      refreshPanelAndView();
      return true;
    case 367:
      if (kind != RotaryKnob) return false;
      pushUndo(undo::FadeOffLength);
      p.lineFadeoffLength = std::clamp(knobValueOf(mainControls, ctl::LineFadeOffLengthKnob), 1, 100);
      drawFadeoffLength();
      invalidateView();
      refreshView(0);
      return true;
    case 368:
    case 369:
      pushUndo(undo::FadeOffLength);
      if (id == 368 ? p.lineFadeoffLength <= 1 : p.lineFadeoffLength >= 100) return true;
      p.lineFadeoffLength += id == 368 ? -1 : 1;
      setKnobValue(mainControls, ctl::LineFadeOffLengthKnob, p.lineFadeoffLength);
      drawFadeoffLength();
      invalidateView();
      refreshView(0);
      return true;
    case 364:
      pushUndo(undo::LineCourse);
      p.lineProgressionFlags = static_cast<uint8_t>((p.lineProgressionFlags & ~2u) |
                                                    (controlValueOf(mainControls, ctl::LineCourseSwitch) ? 2u : 0u));
      // A course line has no fade-off: it is switched off here, inside the undo step, rather
      // than behind the user's back when the page is next shown.
      if (p.lineProgressionFlags & 2) p.lineFadeoffOn = 0;
      refreshPanelAndView();
      return true;
    case 365:
      pushUndo(undo::ProgressionColor);
      routeToolsDialogs.chooseColour(&p.lineProgressionColor, 1);
      markFullRepaint();
      rebuildLineBodies();
      refreshPanelAndView();
      return true;
    default:
      return false;
  }
}

// ---- the line of the section ---------------------------------------------------------------

// The line-style slot of the current waypoint, or -1 (no waypoint, or an index from the file
// outside the 50 slots).
int32_t currentLineStyle(const Waypoint& w) {
  return w.lineStyleSlot < kLineStyleSlots ? int32_t(w.lineStyleSlot) : -1;
}

// The profile the texture, shininess, width and height controls edit.
LineStyleProfile& currentProfile(int32_t s) {
  if (ps().lineStyleBodyKind[s] == 0) return ps().lineStyleBody[s];
  return ps().lineStyleEditedObject[s] == 1 ? ps().lineStyleObject2[s] : ps().lineStyleObject1[s];
}

void rebuildStyle(int32_t s) {
  projectModified = 1;
  rebuildLineStyleSlot(s);
  refreshPanelAndView();
}

void clearCurrentRouteSamples() {
  const int32_t slot = currentRouteSlot();
  if (slot >= 0) routeSamplesBuilt[slot] = 0;
}

void changeLineMode(Waypoint& w, int32_t mode) {
  pushUndo(undo::LineLook);
  mode = std::clamp(mode, 0, 2);
  const int32_t old = w.lineMode;
  if (old == 1 && mode != 1) {
    if (currentLineStyle(w) >= 0) freeLineStyleSlot(currentLineStyle(w));
  } else if (old != 1 && mode == 1) {
    const int32_t slot = allocLineStyleSlot();
    // With all 50 slots in use the section cannot start a line of its own and keeps its mode.
    if (slot < 0) {
      refreshSidePanel();
      return;
    }
    w.lineStyleSlot = static_cast<uint16_t>(slot);
  }
  w.lineMode = static_cast<int16_t>(mode);
  if (w.lineStyleSmart == 1)
    applyWaypointLineStyle();
  else if (currentLineStyle(w) >= 0)
    rebuildLineStyleSlot(currentLineStyle(w));
  clearCurrentRouteSamples();
  refreshPanelAndView();
}

void chooseSmartMode(Waypoint& w) {
  if (w.lineStyleSmart == 1) return;
  if (!askWithSuppression(kAskSmartMode)) return;
  w.lineStyleSmart = 1;
  projectModified = 1;
  applyWaypointLineStyle();
  refreshSidePanel();
}

// The line-size knob's own work when it has no handler: the size, the slot from the preset at
// that size, the label.
void setLineSizeDirectly(Waypoint& w, int32_t size) {
  w.lineSize = static_cast<int16_t>(std::clamp(size, 1, 10000));
  projectModified = 1;
  applyWaypointLineStyle();
  formatLabelDouble(465, w.lineSize / 10.0);
  drawPanelValue(3509, labelText);
}

void lineSize(Waypoint& w, int32_t size, int32_t s) {
  if (!runKnobHandler(ctl::LineSizeKnob, size)) setLineSizeDirectly(w, size);
  rebuildStyle(s);
}

// Width (2611) and height (2614) of the current profile: the knob's handler (or its label),
// then the final value stored once more and the slot rebuilt.
void setProfileSize(int32_t s, int32_t knob, int32_t value) {
  const bool width = knob == 2611;
  const int32_t maximum = width ? 40000 : 10000;
  value = std::clamp(value, 1, maximum);
  if (!runKnobHandler(knob, value)) {
    formatLabelDouble(465, value / 100.0);
    drawPanelValue(width ? 3608 : 3610, labelText);
  }
  // The record's field is 16 bits wide; widths above 32,767 keep their bits as unsigned.
  LineStyleProfile& g = currentProfile(s);
  (width ? g.width : g.height) = static_cast<int16_t>(static_cast<uint16_t>(value));
  rebuildStyle(s);
}

// The object distance knob's work (its handler records undo code 28 itself).
void setObjectDistance(int32_t s, int32_t value) {
  value = std::clamp(value, 1, 1000);
  if (!runKnobHandler(ctl::LineObjectDistanceKnob, value)) {
    pushUndo(undo::LineObjectDistance);
    ps().lineStyleSpacing[s] = static_cast<int16_t>(value);
    formatLabelDouble(465, value / 10.0);
    drawPanelValue(3506, labelText);
    if (ps().lineStyleBodyKind[s] != 0) clearCurrentRouteSamples();
  }
  rebuildStyle(s);
}

// The controls of the line section page, which edit the current waypoint's line: its look and
// smart mode first, then, on the section's own style slot, shape, size, colours, widths and the
// other style values. A combo or knob acts on its press, a button on its release; an event of
// the other kind, or an id not on the page, gives false.
bool onLineSectionControl(int32_t kind, int32_t id) {
  static constexpr int32_t ids[] = {2500, 2502, 2503, 2504, 2505, 2506, 2507, 2508, 2509, 2510,
                                    2511, 2512, 2513, 2603, 2604, 2605, 2606, 2607, 2608, 2609,
                                    2611, 2612, 2613, 2614, 2615, 2616};
  if (std::find(std::begin(ids), std::end(ids), id) == std::end(ids)) return false;
  const bool pressKind = id == 2500 || id == 2504 || id == 2505 || id == 2510 || id == 2511 ||
                         id == 2603 || (id >= 2606 && id <= 2609) || id == 2611 || id == 2614;
  if (pressKind != (kind == Combo || kind == RotaryKnob)) return false;
  Waypoint* w = currentRouteWaypoint();
  if (!w) return true;
  const int32_t s = currentLineStyle(*w);
  switch (id) {
    case 2500: changeLineMode(*w, selectedValueOf(mainControls, ctl::LineLookCombo)); return true;
    case 2508: chooseSmartMode(*w); return true;
    case 2509:
      w->lineStyleSmart = 0;
      projectModified = 1;
      refreshSidePanel();
      return true;
    default: break;
  }
  // Every further control edits the section's own slot.
  if (s < 0) return true;
  switch (id) {
    case 2510:
      w->lineStylePreset = std::clamp(selectedValueOf(mainControls, ctl::LineShapeCombo), 0, kLineStylePresetCount - 1);
      applyWaypointLineStyle();
      rebuildStyle(s);
      break;
    case 2511: lineSize(*w, knobValueOf(mainControls, ctl::LineSizeKnob), s); break;
    case 2512:
    case 2513: {
      const int32_t size = w->lineSize;
      if (id == 2512 ? size >= 10000 : size <= 1) break;
      setKnobValue(mainControls, ctl::LineSizeKnob, size + (id == 2512 ? 1 : -1));
      lineSize(*w, size + (id == 2512 ? 1 : -1), s);
      break;
    }
    case 2502:
    case 2503:
      pushUndo(id == 2502 ? undo::LineColor1 : undo::LineColor2);
      routeToolsDialogs.chooseColour(id == 2502 ? &ps().lineStyleColor1[s] : &ps().lineStyleColor2[s], 1);
      rebuildLineStyleSlot(s);
      markFullRepaint();
      refreshSidePanel();
      if (TLV::Itinerary* route = currentItinerary()) updateItinerary(route, routeTimeUnits);
      // The line in its new colour is drawn at once.
      invalidateView();
      refreshView(0);
      break;
    case 2603: {
      const int16_t setup = static_cast<int16_t>(std::clamp(selectedValueOf(mainControls, ctl::LineFormCombo), 0, 2));
      ps().lineStyleBodyKind[s] = setup;
      ps().lineStyleSpacing[s] = setup != 0 ? 100 : 930;
      if (setup != 2) ps().lineStyleEditedObject[s] = 0;
      clearCurrentRouteSamples();
      rebuildStyle(s);
      break;
    }
    case 2604:
    case 2605:
      ps().lineStyleEditedObject[s] = id == 2604 ? 0 : 1;
      projectModified = 1;
      refreshSidePanel();
      break;
    case 2606:
      ps().lineStyleBody[s].shape = static_cast<int16_t>(std::clamp(selectedValueOf(mainControls, ctl::LineBodyProfileCombo), 0, 4));
      clearCurrentRouteSamples();
      rebuildStyle(s);
      break;
    case 2607: {
      LineStyleProfile& g = ps().lineStyleEditedObject[s] == 1 ? ps().lineStyleObject2[s] : ps().lineStyleObject1[s];
      g.shape = static_cast<int16_t>(std::clamp(selectedValueOf(mainControls, ctl::LineObjectCombo), 0, 21));
      rebuildStyle(s);
      break;
    }
    case 2608:
      currentProfile(s).texture = static_cast<int16_t>(std::clamp(selectedValueOf(mainControls, ctl::LineBodyTextureCombo), 0, 32));
      rebuildStyle(s);
      break;
    case 2609:
      currentProfile(s).shininess = static_cast<int16_t>(std::clamp(selectedValueOf(mainControls, ctl::LineBodyShineCombo), 0, 2));
      rebuildStyle(s);
      break;
    case 2611:
    case 2614: setProfileSize(s, id, knobValueOf(mainControls, id)); break;
    case 2612:
    case 2613:
    case 2615:
    case 2616: {
      const bool width = id == 2612 || id == 2613;
      const bool up = id == 2612 || id == 2615;
      const int32_t knob = width ? 2611 : 2614;
      LineStyleProfile& g = currentProfile(s);
      int32_t value = static_cast<uint16_t>(width ? g.width : g.height);
      if (up && value < (width ? 40000 : 10000)) ++value;
      if (!up && value > 1) --value;
      setKnobValue(mainControls, knob, value);
      setProfileSize(s, knob, value);
      break;
    }
    case 2504:
      pushUndo(undo::LinePattern);
      ps().lineStyleDash[s] = static_cast<int16_t>(std::clamp(selectedValueOf(mainControls, ctl::LinePatternCombo), 0, 4));
      rebuildStyle(s);
      break;
    case 2505: setObjectDistance(s, knobValueOf(mainControls, ctl::LineObjectDistanceKnob)); break;
    case 2506:
    case 2507: {
      pushUndo(undo::LineObjectDistance);
      const int32_t value = ps().lineStyleSpacing[s];
      if (id == 2506 ? value <= 1 : value >= 1000) break;
      setKnobValue(mainControls, ctl::LineObjectDistanceKnob, value + (id == 2506 ? -1 : 1));
      setObjectDistance(s, value + (id == 2506 ? -1 : 1));
      break;
    }
    default: break;
  }
  return true;
}

}  // namespace

bool onRouteLineCommand(int32_t kind, int32_t id) {
  return onLineGlobalControl(kind, id) || onLineSectionControl(kind, id);
}
