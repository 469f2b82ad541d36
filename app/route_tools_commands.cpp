// The commands of the Route and Tools tabs: the dispatch into the command groups, and the route
// choice, the stage list and the timing of the current waypoint. The line settings are in
// route_tools_line.cpp, places and GPS tracks in route_tools_places.cpp, the tools in
// route_tools_tools.cpp.
#include "app/route_tools_commands.h"

#include <algorithm>

#include "animation/animation.h"
#include "animation/camera_track.h"
#include "app/app.h"
#include "app/tab_commands.h"
#include "app/ui_services.h"
#include "app/route_tools_internal.h"
#include "app/view_area.h"
#include "dialogs/colour_requester.h"
#include "dialogs/place_search_dialog.h"
#include "globe/editor_view.h"
#include "globe/viewpoint.h"
#include "gui/text_names.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "model/model.h"
#include "model/undo_actions.h"
#include "routes/gps_route_import.h"

// ---- dialogs -------------------------------------------------------------------------------------

namespace {

// The three adapters read the area size at the moment of the call, so a dialog opened after the
// window was resized gets the current size. The table's signatures can then do without it.
int32_t realMessageBox(int textNumber, int32_t flags) {
  return showMessageBox(textOf(textNumber), flags, areaWidth(), areaHeight());
}

PlaceSelection* realPlaceSearch(int32_t flags, int32_t* createText) {
  return placeSearchDialog(flags, areaWidth(), areaHeight(), createText);
}

int32_t realChooseColour(uint32_t* colour, int32_t flags) {
  return chooseColor(colour, flags, areaWidth(), areaHeight());
}

}  // namespace

// Commands open their dialogs through this table, so replacing an entry changes what they call.
// gpsImportCommand needs no adapter, because its entry takes the area size as arguments.
RouteToolsDialogs routeToolsDialogs{realMessageBox, realPlaceSearch, realChooseColour,
                                    gpsImportCommand};

void resetRouteToolsDialogs() {
  routeToolsDialogs = RouteToolsDialogs{realMessageBox, realPlaceSearch, realChooseColour,
                                        gpsImportCommand};
}

// ---- shared steps -----------------------------------------------------------------------------

namespace routeTools {

// The current slot can lie outside the ten routes, and -1 then tells the route commands to do
// nothing. Callers must test for it before indexing the per-route arrays.
int32_t currentRouteSlot() {
  const int32_t slot = projectSettings.currentSlot;
  return slot >= 0 && slot < 10 ? slot : -1;
}

// Null means that no route is current, that the stored point index lies outside the route's
// points, or that the table entry itself is empty. The count is limited to kMaxPoints so that a
// bad count cannot lead past the table.
Waypoint* currentRouteWaypoint() {
  const int32_t slot = currentRouteSlot();
  if (slot < 0) return nullptr;
  const int32_t count = std::clamp(slotPointCount(slot), 0, kMaxPoints);
  const int32_t index = projectSettings.currentPoint[slot];
  return index >= 0 && index < count ? waypoints[slot][index] : nullptr;
}

// Calls the handler attached to the knob as if the user had turned it. False means there are no
// controls, no such knob or no handler, and the caller then has to do the work itself.
bool runKnobHandler(int32_t knob, int32_t value) {
  const int32_t index = mainControls ? findControl(mainControls, knob) : -1;
  if (index < 0) return false;
  auto handler = reinterpret_cast<KnobCallback>(mainControls->items[index].onChange);
  if (!handler) return false;
  handler(mainControls->items, knob, value);
  return true;
}

// Without a window or controls the label is skipped, so the commands can still change the model
// when no window is open.
void drawPanelValue(int32_t label, const char16_t* text) {
  if (mainWindow && mainControls) drawValueLabel(label, text);
}

void refreshPanelAndView() {
  refreshSidePanel();
  invalidateView();
  refreshView(0);
}

void drawRouteInFull(int32_t slot) {
  if (slot < 0 || slot > 9 || !routeItineraries[slot]) return;
  const double kept = routeTimes[slot];
  // The itinerary is drawn according to routeTimes, so the slot's time is replaced for one update
  // and put back afterwards. With line fade-off the time used is 0, otherwise the full
  // routeTimeUnits. The play position's own value is not lost.
  routeTimes[slot] = projectSettings.lineFadeoffOn ? 0.0 : double(routeTimeUnits);
  updateItineraryOfSlot(slot, routeTimeUnits);
  routeTimes[slot] = kept;
}

void redrawOtherRoutes(bool inFull) {
  for (int32_t slot = 0; slot < 10; ++slot) {
    // The current route is left out, as are slots without an itinerary.
    if (slot == projectSettings.currentSlot || !routeItineraries[slot]) continue;
    if (inFull)
      drawRouteInFull(slot);
    else
      updateItineraryOfSlot(slot, routeTimeUnits);
  }
}

void returnToEditorView() {
  if (!mainWindow) return;
  // When the camera track has points, a repaint is enough and the viewpoint is left alone.
  // Otherwise the layout is computed anew and the project's saved editor view is restored.
  if (slotPointCount(cameraTrackSlot) >= 1) {
    repaintMainWindow();
    return;
  }
  computeLayout(windowWidth(), windowHeight());
  placeView(viewX, viewY, viewWidth, viewHeight, 0);
  layoutControls();
  repaintMainWindow();
  const ProjectSettings& p = projectSettings;
  setViewpointClamped(p.savedViewLatitude, p.savedViewLongitude, p.savedViewDistance,
                      p.savedViewHeading, p.savedViewPitch, p.savedViewRoll, true);
  invalidateView();
}

int32_t askWithSuppression(uint32_t bit) { return askWithSuppression(bit, routeToolsDialogs.messageBox); }

int32_t askWithSuppression(uint32_t bit, int32_t (*messageBox)(int32_t textNumber, int32_t flags)) {
  // A waived question counts as agreement without opening a box. Answer 9 agrees and sets the bit,
  // answer 1 agrees once, and other answers return 0. The box is a parameter, so a caller can pass
  // one other than the table's.
  if (preferences.suppressedQuestions & bit) return 1;
  const int32_t answer = messageBox(411, 0xDA);
  if (answer == 9) preferences.suppressedQuestions |= bit;
  return answer == 1 || answer == 9 ? 1 : 0;
}

}  // namespace routeTools

using namespace routeTools;

// ---- route choice and the stage list ----------------------------------------------------------

namespace {

void chooseRoute(int32_t slot) {
  ProjectSettings& p = projectSettings;
  if (slot < 0 || slot > 9 || slot == p.currentSlot) return;
  // The route being left is drawn in full first, while currentSlot still names it. The new slot
  // must be stored before the markers and the camera track are rebuilt for it.
  drawRouteInFull(p.currentSlot);
  p.currentSlot = slot;
  // A route that does not exist yet passes null, so no itinerary is highlighted in its place.
  highlightRouteByObject(p.routeExists[slot] == 1 ? routeItineraries[slot] : nullptr);
  rebuildWaypointMarkers();
  generateCameraTrack();
  refreshPanelAndView();
}

void removeRoute() {
  if (!askWithSuppression(kAskResetRoute)) return;
  projectModified = 1;
  // Deleting a route cannot be undone, so the earlier steps go too; they could refer to waypoints
  // that no longer exist.
  pushUndo(kUndoClearHistory);
  deleteRoute();
  if (mainControls) selectComboValue(mainControls, ctl::RouteCombo, projectSettings.currentSlot);
  refreshSidePanel();
  returnToEditorView();
}

void chooseStage(int32_t stage) {
  const int32_t slot = currentRouteSlot();
  if (slot < 0) return;
  RouteStages& st = projectSettings.routeStages;
  const int32_t count = std::clamp<int32_t>(st.stageCount[slot], 1, kMaxRouteStages);
  // The stage is held within the route's own stages: with 3 stages, a request for 7 selects index
  // 2. It is stored before currentRouteStageStart is called, because that function takes no
  // argument and relies on the current state.
  st.stageCurrent[slot] = static_cast<int16_t>(std::clamp(stage, 0, count - 1));
  // A route without points keeps the chosen stage, but there is no waypoint to select.
  if (slotPointCount(slot) < 1) return;
  const int32_t start = currentRouteStageStart();
  projectSettings.currentPoint[slot] = start;
  selectRoutePoint(slot, start);
  rebuildWaypointMarkers();
  refreshSidePanel();
}

void renameStage() {
  const int32_t slot = currentRouteSlot();
  const Control* field = mainControls ? controlById(mainControls, ctl::StageNameField) : nullptr;
  if (slot < 0 || !field || !field->text) return;
  RouteStages& st = projectSettings.routeStages;
  const int32_t count = std::clamp<int32_t>(st.stageCount[slot], 1, kMaxRouteStages);
  const int32_t stage = std::clamp<int32_t>(st.stageCurrent[slot], 0, count - 1);
  char16_t* name = st.stageName[slot][stage];
  // At most 30 characters are taken, and fewer if the field is smaller: a capacity of 21 gives 20,
  // leaving room for the terminator. A capacity of 0 gives an empty name.
  const int32_t limit = std::min(30, field->capacity > 0 ? field->capacity - 1 : 0);
  int32_t k = 0;
  for (; k < limit && field->text[k]; ++k) name[k] = field->text[k];
  // The rest of the 32 places is zeroed, which ends the text and removes the tail of a longer old
  // name.
  std::fill(name + k, name + 32, u'\0');
  // A renamed stage is a change of the project that a save must keep.
  projectModified = 1;
  refreshSidePanel();
}

void addStage() {
  const int32_t slot = currentRouteSlot();
  if (slot < 0) return;
  // A new stage is refused at the stage limit, and also while the last stage has one point or
  // none, so unfinished stages cannot pile up.
  if (projectSettings.routeStages.stageCount[slot] >= kMaxRouteStages ||
      lastRouteStagePointCount() <= 1)
    return;
  addRouteStage();
  pushUndo(undo::StageAdded);
  refreshSidePanel();
}

void deleteStage() {
  const int32_t slot = currentRouteSlot();
  if (slot < 0) return;
  RouteStages& st = projectSettings.routeStages;
  const int32_t count = st.stageCount[slot];
  if (count <= 1) {
    // Deleting the only stage takes the whole route, which no undo brings back: it is asked
    // like the remove-route button when the route holds points.
    if (slotPointCount(slot) > 0 && !askWithSuppression(kAskResetRoute)) return;
    deleteRoute();
    pushUndo(kUndoClearHistory);
    // The play position belonged to the route just deleted, so it returns to the start before the
    // time bar, markers and timing are renewed.
    playPosition = 0;
    if (mainWindow) {
      drawTimeBarPercent(0.0);
      drawPlayTimecode();
    }
    rebuildWaypointMarkers();
    recomputeTiming();
    // The current itinerary may be null after the deletion, so it is checked before the update.
    if (TLV::Itinerary* route = currentItinerary()) updateItinerary(route, routeTimeUnits);
    if (mainControls) selectComboValue(mainControls, ctl::RouteCombo, projectSettings.currentSlot);
    invalidateView();
    refreshView(0);
    refreshSidePanel();
    return;
  }
  // Stages are removed from the end only: with 4 stages, index 3 must be the current one. For an
  // earlier stage a message is shown and nothing changes.
  if (st.stageCurrent[slot] != count - 1) {
    routeToolsDialogs.messageBox(929, 0x9);
    return;
  }
  deleteLastRouteStage();
  pushUndo(kUndoClearHistory);
  refreshSidePanel();
}

// Returns a reference into the project, so assigning to the result changes the stored duration.
// The stage index is clamped, so a stale current stage still reaches a stage in use.
uint16_t& currentStageDuration(int32_t slot) {
  RouteStages& st = projectSettings.routeStages;
  const int32_t count = std::clamp<int32_t>(st.stageCount[slot], 1, kMaxRouteStages);
  return st.stageDuration[slot][std::clamp<int32_t>(st.stageCurrent[slot], 0, count - 1)];
}

// The stage-time knob's own work when the control set attached no handler to it: one undo
// step, the duration and its label.
void setStageTimeDirectly(int32_t slot, int32_t frames) {
  pushUndo(undo::EasyAssistStageTime);
  // The range is 12 to 60000 frames, and the upper end still fits the 16-bit field.
  currentStageDuration(slot) = static_cast<uint16_t>(std::clamp(frames, 12, 60000));
  formatTimecode(currentStageDuration(slot), labelText);
  drawPanelValue(7103, labelText);
}

void afterStageTime(int32_t slot) {
  if (mainWindow) redrawTimeBar();
  recomputeTiming();
  // A new stage time shifts the route's timing, so its samples are marked as not built and will
  // not be reused with the old times.
  routeSamplesBuilt[slot] = 0;
}

void stageTimeKnob() {
  const int32_t slot = currentRouteSlot();
  if (slot < 0) return;
  const int32_t value = std::clamp(knobValueOf(mainControls, ctl::StageTimeKnob), 12, 60000);
  // The attached handler is preferred, and the direct path is the fallback. The follow-up work is
  // the same for both, so it stands outside them.
  if (!runKnobHandler(ctl::StageTimeKnob, value)) setStageTimeDirectly(slot, value);
  afterStageTime(slot);
}

void stepStageTime(int32_t step) {
  const int32_t slot = currentRouteSlot();
  if (slot < 0) return;
  uint16_t& duration = currentStageDuration(slot);
  // The limits are tested before the step, so the 16-bit value cannot wrap: 13 may still go down
  // to 12, but 12 stays, and 60000 does not go up.
  if (step > 0 && duration >= 60000) return;
  if (step < 0 && duration < 13) return;
  pushUndo(undo::EasyAssistStageTime);
  duration = static_cast<uint16_t>(duration + step);
  // The knob is set to the stepped value first, so that it agrees with the duration when its
  // handler runs.
  setKnobValue(mainControls, ctl::StageTimeKnob, duration);
  if (!runKnobHandler(ctl::StageTimeKnob, duration)) setStageTimeDirectly(slot, duration);
  afterStageTime(slot);
}

// ---- pause, acceleration and braking of the current waypoint ---------------------------------

struct TimingRow {
  // One row ties a knob to its two step buttons, its label, its upper limit and its undo code, so
  // onTimingControl can treat the three settings alike. The lower limit is always 0.
  int32_t knob, lower, raise, label, maximum, undoCode;
};
// The rows are, in order, the stop time in frames, acceleration and braking, the last two up to
// 100.
constexpr TimingRow timingRows[] = {{505, 506, 507, 1504, 15000, 23},
                                    {509, 510, 511, 1992, 100, 137},
                                    {513, 514, 515, 1995, 100, 138}};

int32_t timingValue(const Waypoint& w, const TimingRow& row) {
  if (row.knob == 505) return w.stopFrames;
  // Knob ids other than 505 and 509 are taken as braking here and in storeTimingValue. A further
  // row in the table would need its own case in both functions.
  return row.knob == 509 ? w.accelerationPercent : w.brakingPercent;
}

void storeTimingValue(Waypoint& w, const TimingRow& row, int32_t value) {
  // Clamping here covers both the knob and the buttons, and keeps the stop time within its 16-bit
  // field.
  value = std::clamp(value, 0, row.maximum);
  if (row.knob == 505)
    w.stopFrames = static_cast<uint16_t>(value);
  else if (row.knob == 509)
    w.accelerationPercent = value;
  else
    w.brakingPercent = value;
}

void drawTimingLabel(const TimingRow& row, int32_t value) {
  // The stop time is shown as a time code, even at zero. For acceleration and braking, zero is
  // shown as the Off text and other values as a number.
  if (row.knob == 505) {
    formatTimecode(value, labelText);
    drawPanelValue(row.label, labelText);
  } else if (value == 0) {
    drawPanelValue(row.label, textOf(txt::Off_237));
  } else {
    formatLabelInt(463, value);
    drawPanelValue(row.label, labelText);
  }
}

bool onTimingControl(int32_t id) {
  for (const TimingRow& row : timingRows) {
    if (id != row.knob && id != row.lower && id != row.raise) continue;
    Waypoint* w = currentRouteWaypoint();
    // The id belongs to this group even when there is no waypoint to change, so it is reported as
    // handled and not offered to the other groups.
    if (!w) return true;
    pushUndo(row.undoCode);
    if (id == row.knob) {
      storeTimingValue(*w, row, knobValueOf(mainControls, row.knob));
    } else {
      const int32_t value = timingValue(*w, row);
      // The test depends on the button: lowering stops at 0 and raising stops at the row's
      // maximum, so a braking value of 100 is not raised to 101.
      if (id == row.lower ? value <= 0 : value >= row.maximum) return true;
      storeTimingValue(*w, row, value + (id == row.lower ? -1 : 1));
      // The buttons change the value behind the knob's back, so the knob is set to the stored
      // result. A turn of the knob itself needs no such step.
      setKnobValue(mainControls, row.knob, timingValue(*w, row));
    }
    drawTimingLabel(row, timingValue(*w, row));
    return true;
  }
  return false;
}

}  // namespace

bool onRouteStageCommand(int32_t kind, int32_t id) {
  switch (id) {
    case 151:
      // For the two lists and the stage-time knob the kind must match as well as the id, otherwise
      // the event is passed on. The buttons are recognised by id alone.
      if (kind != Combo) return false;
      chooseRoute(selectedValueOf(mainControls, ctl::RouteCombo));
      return true;
    case 152: removeRoute(); return true;
    case 7000:
      if (kind != Combo) return false;
      chooseStage(selectedValueOf(mainControls, ctl::StageCombo));
      return true;
    case 7001: renameStage(); return true;
    case 7002: addStage(); return true;
    case 7003: deleteStage(); return true;
    case 7004:
      if (kind != RotaryKnob) return false;
      stageTimeKnob();
      return true;
    case 7005: stepStageTime(1); return true;
    case 7006: stepStageTime(-1); return true;
    case 7009: deleteWaypoint(); return true;
    // Ids not listed here may still be waypoint timing controls, so that table has the last word
    // for this group.
    default: return onTimingControl(id);
  }
}

bool onRouteToolsCommand(int32_t kind, int32_t id) {
  // The groups read values straight from mainControls, so nothing is dispatched without it. They
  // are tried in this order and the first to return true ends the search, so an id claimed by two
  // groups would reach the earlier one.
  if (!mainControls) return false;
  return onRouteStageCommand(kind, id) || onRouteLineCommand(kind, id) ||
         onRoutePlaceCommand(kind, id) || onToolsCommand(kind, id);
}
