// The commands of the Rovi Zidizo panel and its camera column. Each writes the simple mode's
// choices into the stage table or into the waypoints (the Expert data), rebuilds what they show
// and lets the main loop's tail render.
//
// Sections: dialogs and shared steps; sections; route line; transportation; object at the
// waypoint; text at the waypoint; waypoints from places and GPS tracks; the camera column; the
// dialogs' defaults and the command entry.
#include "app/easy_assist_commands.h"

#include <algorithm>
#include <cstring>

#include "animation/camera_evaluation.h"
#include "animation/camera_points.h"
#include "animation/camera_track.h"
#include "animation/overlays.h"
#include "animation/route_line.h"
#include "animation/route_timing.h"
#include "animation/scene_objects.h"
#include "app/app.h"
#include "app/route_tools_internal.h"
#include "app/tab_commands.h"
#include "app/view_area.h"
#include "catalogues/place_selection.h"
#include "dialogs/colour_requester.h"
#include "dialogs/font_requester.h"
#include "dialogs/message_box.h"
#include "dialogs/object_selection_dialog.h"
#include "dialogs/place_search_dialog.h"
#include "globe/editor_view.h"
#include "globe/scene_settings.h"
#include "gui/toolkit.h"
#include "mainwindow/mainwindow.h"
#include "maps/own_map_geometry.h"
#include "model/free_objects.h"
#include "model/line_styles.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"
#include "routes/easy_assist_stages.h"
#include "routes/effect_presets.h"
#include "routes/gps_route_import.h"
#include "routes/line_bodies.h"
#include "routes/route_editing.h"
#include "routes/route_objects.h"
#include "scene/itinerary.h"
#include "scene/text_object.h"

// The choices last made for a waypoint's object and text. objectToggle and textToggle copy them
// onto the next object or text they switch on. Changing one of a set also reads the others back
// from that waypoint, so the remembered values always belong together.
int32_t lastObjectEffect = 0, lastObjectTransition = 0;
int32_t lastTextEffect = 0, lastTextTransition = 0, lastTextAlignment = 1;
// The place search receives the address of this value and it persists from one search to the next.
// addPlaceWaypoint writes the place's lines as a stopover text only when it is exactly 1.
int32_t placeTextWanted = 0;

namespace {

// ---- dialogs and shared steps -------------------------------------------------------------------

ProjectSettings& ps() { return projectSettings; }
// A reference into the project settings, not a copy, so a write through it changes the project at
// once. Push an undo step before such a write when the old value should be kept.
EasyAssistStages& table() { return projectSettings.easyAssistStages; }

// This and the next four functions are the normal entries of easyAssistDialogs. They add the
// present size of the view area to the call. Commands reach them through that table and not
// directly, so an exchanged entry takes effect in every command that asks through it.
int32_t programMessage(int32_t textNumber, int32_t flags) {
  return showMessageBox(textOf(textNumber), flags, areaWidth(), areaHeight());
}
PlaceSelection* programPlaceSearch(int32_t flags, int32_t* createText) {
  return placeSearchDialog(flags, areaWidth(), areaHeight(), createText);
}
int32_t programSelectObject(PoolObjectRef* ref, double longitude, double latitude) {
  return objectSelectionDialog(ref, 0, areaWidth(), areaHeight(), longitude, latitude);
}
int32_t programChooseColour(uint32_t* colour, int32_t flags) {
  return chooseColor(colour, flags, areaWidth(), areaHeight());
}
const FontFaceEntry* programChooseFont(const char16_t* currentFontFile) {
  return chooseFont(currentFontFile, 1, areaWidth(), areaHeight());
}

// The lower bound of 1 matters twice: currentStage needs a range whose upper end is not below 0,
// and the per-stage arrays are indexed with its result. A stored count of 0 therefore reads as one
// section with index 0.
int32_t stageCount() { return std::clamp<int32_t>(table().easyStageCount, 1, kEasyAssistMaxStages); }
// The stored current stage may lie past the end after a section has gone. With three sections, a
// stored 5 is read as 2, which makes the result usable as an index into the stage arrays without
// another test.
int32_t currentStage() {
  return std::clamp<int32_t>(table().easyStageCurrent, 0, stageCount() - 1);
}

// Ten route slots, 0 to 9, are valid here; for any other current slot the answer is -1. Test for
// it before indexing, or go through pointAt, which returns null in that case.
int32_t routeSlot() {
  const int32_t slot = ps().currentSlot;
  return slot >= 0 && slot < 10 ? slot : -1;
}

// The waypoint `index` of the current route, or null.
Waypoint* pointAt(int32_t index) {
  const int32_t slot = routeSlot();
  if (slot < 0 || index < 0 || index >= kMaxPoints || index >= slotPointCount(slot)) return nullptr;
  return waypoints[slot][index];
}
// The index of the waypoint that begins the current section. Line style, head object, calm
// movement, motion mode and flight altitude of a section are kept on this waypoint, so the
// commands for them work on it and not on the selected waypoint.
int32_t stageStartIndex() { return currentEasyAssistStageStart(); }
// The selected waypoint, which the commands for the stopover object and text work on. It can be -1
// or point past a shortened route, so pass it through pointAt before using it as an index.
int32_t currentIndex() {
  const int32_t slot = routeSlot();
  return slot < 0 ? -1 : ps().currentPoint[slot];
}

// Track 0 holds longitudes and track 1 latitudes, with one key per waypoint. Neither function
// checks slot or index: call them only once pointAt has returned a waypoint for the same index.
double longitudeOf(int32_t index) { return keyTracks[routeSlot()].tracks[0].keys[index].value; }
double latitudeOf(int32_t index) { return keyTracks[routeSlot()].tracks[1].keys[index].value; }

void viewChanged() {
  invalidateView();
  refreshView(0);
}

// A flat map without georeference offers no place or GPS positions.
bool flatMapWithoutGeoreference() {
  // The four borders must all be exactly 0 to count as missing. A map with its west border at 0
  // and its east border at 10 is georeferenced and passes.
  return ps().flatMapMode == 1 && ps().ownMapWest == 0 && ps().ownMapNorth == 0 &&
         ps().ownMapEast == 0 && ps().ownMapSouth == 0;
}

// The knob's own value-changed handler (attached when the control set was made), once more
// with `value`; false when the knob has none.
bool callEasyKnobHandler(ControlId knob, int32_t value) {
  if (!mainControls) return false;
  const int32_t index = findControl(mainControls, knob);
  if (index < 0) return false;
  // The control stores its handler as another type, so the compiler cannot check this cast. The
  // handler attached to a knob must really have the KnobCallback signature, or the call below is
  // undefined.
  auto handler = reinterpret_cast<KnobCallback>(mainControls->items[index].onChange);
  if (!handler) return false;
  handler(mainControls->items, knob, value);
  return true;
}

void drawEasyTimecodeLabel(ControlId label, int32_t frames) {
  char16_t text[32] = {};
  formatTimecode(frames, text);
  if (mainWindow && mainControls) drawValueLabel(label, text);
}

// The section's duration as the knob handler stores it; the handler does it when the program
// has attached one.
void applySectionTime(int32_t value) {
  // The duration is stored as a 16-bit unsigned number, which ends at 65535. Limiting it to 60000
  // before the cast keeps it from wrapping round, and the minimum of 12 keeps a section from
  // having no length.
  value = std::clamp(value, 12, 60000);
  // A handler that exists does the whole job, so nothing below runs after it. The lines below are
  // the replacement for a knob without a handler, and they must leave the same value and label
  // behind.
  if (callEasyKnobHandler(ctl::EasySectionTimeKnob, value)) return;
  pushUndo(undo::EasyAssistSectionTime);
  table().easyStageDuration[currentStage()] = static_cast<uint16_t>(value);
  drawEasyTimecodeLabel(6002, value);
}

// The value is not limited here and ends in a 16-bit field. Both callers keep it within 1 to 1000:
// the knob branch of onPress clamps it, and stepFlightAltitude stops at the ends.
void applyFlightAltitude(int32_t value) {
  if (callEasyKnobHandler(ctl::EasyFlightAltitudeKnob, value)) return;
  if (Waypoint* start = pointAt(stageStartIndex())) start->flightAltitude = static_cast<uint16_t>(value);
  formatLabelInt(463, value);
  if (mainWindow && mainControls) drawValueLabel(6202, labelText);
  invalidateView();
}

// ---- sections -------------------------------------------------------------------------------

void selectSection() {
  // A combo value outside the existing sections is pulled to the nearest one, so a negative value
  // selects the first section.
  table().easyStageCurrent =
      static_cast<int16_t>(std::clamp(selectedValueOf(mainControls, ctl::EasyStageCombo), 0, stageCount() - 1));
  const int32_t slot = routeSlot();
  if (slot < 0 || slotPointCount(slot) == 0) return;
  // The new stage has to be in the table before this line, because stageStartIndex looks up the
  // start of whichever stage is current.
  ps().currentPoint[slot] = stageStartIndex();
  // The selection is held in three places: the route's current point, pickedWaypoint and the
  // selected control point of the itinerary. They are set together here; changing one alone would
  // let panel and globe show different waypoints.
  pickedWaypoint = ps().currentPoint[slot];
  if (TLV::Itinerary* route = currentItinerary()) TLV::selectControlPoint(route, pickedWaypoint);
  applyEasyAssistStages();
  refreshSidePanel();
}

void addSection() {
  // A further section is refused while the last one has at most one point, since such a section
  // has no stretch to travel yet. The table's fixed size is the other limit.
  if (table().easyStageCount >= kEasyAssistMaxStages || lastEasyAssistStagePointCount() <= 1) return;
  addEasyAssistStage();
  // This step is pushed after the stage has been added, whereas the commands that change a setting
  // push theirs before the change. Keep that order when moving lines here.
  pushUndo(undo::StageAdded);
  generateCameraTrack();
  recomputeTiming();
  redrawTimeBar();
  refreshSidePanel();
  viewChanged();
}

// Whether the project holds anything that emptying it would lose: waypoints of a route or of the
// camera track, free objects or free texts.
bool projectHasContent() {
  // The bound is inclusive because the camera track occupies the slot cameraTrackSlot and its
  // points count as content as well.
  for (int32_t slot = 0; slot <= cameraTrackSlot; ++slot)
    if (slotPointCount(slot) > 0) return true;
  return projectSettings.freeObjectCount > 0 || projectSettings.freeTextCount > 0;
}

void deleteSection() {
  const int32_t count = table().easyStageCount;
  // Sections are removed from the end only, as deleteLastEasyAssistStage takes no index. With
  // three sections and the second one current, index 1 differs from 2, so the message appears and
  // nothing is deleted.
  if (count > 1 && currentStage() != stageCount() - 1) {
    easyAssistDialogs.message(929, 9);
    return;
  }
  if (count > 1) {
    deleteLastEasyAssistStage();
    pushUndo(kUndoClearHistory);
  } else {
    // The only section takes every route, the camera track and all free objects and texts
    // with it: asked first as the Expert panel asks before a route goes, and kept as one undo
    // step that brings the whole project back.
    if (projectHasContent() && !routeTools::askWithSuppression(kAskResetRoute, easyAssistDialogs.message))
      return;
    // The step has to be taken before the deletion, while everything it must bring back is still
    // there. An empty project arrives here without a question, because projectHasContent is tested
    // first.
    pushUndo(kUndoProjectReset);
    deleteLastEasyAssistStage();
  }
  redrawTimeBar();
  refreshSidePanel();
  viewChanged();
}

void stepSectionTime(int32_t delta) {
  const int32_t value = table().easyStageDuration[currentStage()];
  // At either end the press is ignored before the undo step, so the history gains no entry that
  // changes nothing. From 59999 one step up gives 60000 and the next press returns here.
  if ((delta < 0 && value <= 12) || (delta > 0 && value >= 60000)) return;
  pushUndo(undo::EasyAssistSectionTime);
  table().easyStageDuration[currentStage()] = static_cast<uint16_t>(value + delta);
  // The knob is set first and the value is then handed to applySectionTime, which calls the knob's
  // handler or does its work. That way knob, table and timecode label agree after a step as they
  // do after a turn.
  setKnobValue(mainControls, ctl::EasySectionTimeKnob, value + delta);
  applySectionTime(value + delta);
  redrawTimeBar();
}

void easeToggle() {
  pushUndo(undo::EasyAssistBrakeAndAccelerate);
  table().easyStageEase[currentStage()] = controlValueOf(mainControls, ctl::EasyBrakeAndAccelerateSwitch) != 0 ? 1 : 0;
  // The table entry is carried to the route first and the timing is computed afterwards. In the
  // reverse order the time bar would be drawn from the timing without the new setting.
  applyEasyAssistStages();
  recomputeTiming();
  redrawTimeBar();
  invalidateView();
}

void cornerToggle() {
  pushUndo(undo::EasyAssistLineShape);
  const uint8_t square = controlValueOf(mainControls, ctl::EasyLineShapeSwitch) != 0 ? 1 : 0;
  table().easyStageAngular[currentStage()] = square;
  // The corner shape is kept twice: for the current section in the stage table, and in the project
  // settings as the shape that new waypoints start with.
  ps().newWaypointAngular = square;
  applyEasyAssistStages();
  // The stored samples still describe the old corners, so they are cleared before the itinerary is
  // updated. The update at time 0 followed by one at the full route time then runs the whole line
  // afresh.
  clearCurrentRouteSamples();
  if (TLV::Itinerary* route = currentItinerary()) {
    updateItinerary(route, 0.0);
    updateItinerary(route, routeTimeUnits);
  }
  invalidateView();
}

// ---- route line ----------------------------------------------------------------------------------

void lineToggle() {
  Waypoint* start = pointAt(stageStartIndex());
  if (!start) return;
  pushUndo(undo::EasyAssistRouteLine);
  const int32_t stage = currentStage();
  const bool on = controlValueOf(mainControls, ctl::EasyRouteLineSwitch) != 0;
  table().easyStageLineOn[stage] = on ? 1 : 0;
  if (on) {
    const int32_t style = allocLineStyleSlot();
    if (style >= 0) {
      start->lineStyleSlot = static_cast<uint16_t>(style);
      // Only the stage number is passed, so the slot must already be stored on the start waypoint
      // when this is called. addPlaceWaypoint keeps the same order.
      applyEasyAssistLineStyle(stage);
    } else {
      // Every slot is taken: the section draws no line of its own, as a GPS import does.
      table().easyStageLineOn[stage] = 0;
      start->lineStyleSlot = 0;
    }
  } else {
    // The slot is released while the waypoint still holds its number. Writing the 0 first would
    // lose the number and leave the slot occupied with no section using it.
    freeLineStyleSlot(start->lineStyleSlot);
    start->lineStyleSlot = 0;
  }
  // Marks the route's samples as not built, so that the line is computed again with the changed
  // style instead of being drawn from the old samples.
  routeSamplesBuilt[routeSlot()] = 0;
  applyEasyAssistStages();
  refreshSidePanel();
  viewChanged();
}

void lineShape() {
  Waypoint* start = pointAt(stageStartIndex());
  if (!start) return;
  const int32_t shape = std::clamp(selectedValueOf(mainControls, ctl::EasyLineLookCombo), 0, 35);
  pushUndo(undo::EasyAssistLineLook);
  // The look is stored on the start waypoint and in the stage table, and both must hold the same
  // number. The clamp to 0 to 35 keeps it valid and small enough for the table's 8-bit entry.
  start->lineStylePreset = shape;
  table().easyStageLinePreset[currentStage()] = static_cast<uint8_t>(shape);
  applyEasyAssistLineStyle(currentStage());
  applyEasyAssistStages();
  refreshSidePanel();
  viewChanged();
}

void lineColour(int32_t which) {
  Waypoint* start = pointAt(stageStartIndex());
  // A section start can carry a slot number outside the style table, and reading a style with it
  // would go past the end. Such a section has no colour to change, so the command ends before the
  // undo step.
  if (!start || start->lineStyleSlot >= kLineStyleSlots) return;
  pushUndo(which == 1 ? undo::EasyAssistLineColor1 : undo::EasyAssistLineColor2);
  const int32_t slot = start->lineStyleSlot;
  // The dialog edits a local copy. Nothing reaches the style table until writeLineStyle, and the
  // slot is rebuilt after that so that the drawn line takes the new colours.
  LineStyle style = readLineStyle(slot);
  easyAssistDialogs.chooseColour(which == 1 ? &style.color1 : &style.color2, 1);
  // With look 18 the second colour follows the first whenever the first is chosen. Choosing the
  // second colour does not touch the first.
  if (which == 1 && table().easyStageLinePreset[currentStage()] == 18) style.color2 = style.color1;
  writeLineStyle(slot, style);
  rebuildLineStyleSlot(slot);
  refreshSidePanel();
  if (TLV::Itinerary* route = currentItinerary()) {
    updateItinerary(route, 0.0);
    updateItinerary(route, routeTimeUnits);
  }
  invalidateView();
}

// ---- transportation ------------------------------------------------------------------------------

void resetHeadKeys(int32_t index) {
  SlotTracks& tracks = keyTracks[routeSlot()];
  tracks.tracks[8].keys[index].value = 100.0;
  for (int32_t t = 9; t <= 14; ++t) tracks.tracks[t].keys[index].value = 0.0;
}

void dropHeadObject(int32_t index) {
  const int32_t slot = routeSlot();
  removeSceneObject(headObjects[slot][index]);
  headObjects[slot][index] = nullptr;
}

// Loads the head object of the section start; with `ask` the selection dialog opens when the
// reference cannot be loaded (or always with `always`). Returns the dialog's result bits, 0
// without a dialog, -1 when nothing could be loaded.
int32_t loadHeadObject(int32_t index, bool always) {
  const int32_t slot = routeSlot();
  Waypoint* w = waypoints[slot][index];
  double radius = 0.0;
  TLV::Object* object = always ? nullptr : loadModelObject(w->headObject, 0, radius);
  if (object) {
    headObjects[slot][index] = object;
    w->headBaseSize = radius;
    resetHeadKeys(index);
    return 0;
  }
  leavePlayback();
  const int32_t result = easyAssistDialogs.selectObject(&w->headObject, longitudeOf(index), latitudeOf(index));
  // The reference is loaded whatever the dialog returned. The callers have already removed the old
  // object, so if the dialog left the reference as it was, this brings the same object back and
  // the section does not lose it.
  object = loadModelObject(w->headObject, 0, radius);
  if (object) {
    headObjects[slot][index] = object;
    // The sign is tested before the bits because a negative result such as -1 has every bit set
    // and would look like a request to reset the keys.
    if (result >= 0 && (result & 0x4)) resetHeadKeys(index);
    // With bit 0x10 the base size comes from the chosen scale instead of the model's radius: a
    // scale of 2 gives 500000 / 2 = 250000. The test for a scale above 0 also prevents a division
    // by zero.
    if (always && result >= 0 && (result & 0x10) && w->headObject.scale > 0.0f)
      w->headBaseSize = 500000.0 / w->headObject.scale;
    else
      w->headBaseSize = radius;
  }
  switchViewForTab();
  return object ? result : -1;
}

void transportToggle() {
  const int32_t start = stageStartIndex();
  Waypoint* w = pointAt(start);
  if (!w) return;
  pushUndo(undo::EasyAssistHeadObject);
  const int32_t slot = routeSlot();
  const int32_t saved = ps().currentPoint[slot];
  // The section start is made the current waypoint while the object is exchanged, and the user's
  // selection is put back further down. Do not return between the two points, or the selection
  // would stay on the section start.
  ps().currentPoint[slot] = start;
  const bool on = controlValueOf(mainControls, ctl::EasyHeadObjectSwitch) != 0;
  table().easyStageTransportOn[currentStage()] = on ? 1 : 0;
  // The head object's kind is 1 when switched on and 4 when switched off; unlike the stopover
  // object, off is not stored as 0.
  w->headObjectKind = on ? 1 : 4;
  dropHeadObject(start);
  if (on) {
    w->headObject = defaultHeadObject;
    const bool placedWithoutDialog = [&] {
      double radius = 0.0;
      TLV::Object* object = loadModelObject(w->headObject, 0, radius);
      if (!object) return false;
      headObjects[slot][start] = object;
      w->headBaseSize = radius;
      resetHeadKeys(start);
      return true;
    }();
    // The dialog opens only when the default object could not be loaded. A choice that loads
    // becomes the new default, so switching on the next section's object does not ask again.
    if (!placedWithoutDialog && loadHeadObject(start, true) >= 0) defaultHeadObject = w->headObject;
  }
  ps().currentPoint[slot] = saved;
  applyEasyAssistStages();
  refreshSidePanel();
  invalidateView();
}

void selectTransport() {
  const int32_t start = stageStartIndex();
  Waypoint* w = pointAt(start);
  if (!w) return;
  pushUndo(undo::EasyAssistHeadObjectReplaced);
  dropHeadObject(start);
  w->headObjectKind = 1;
  // A waypoint that never had a head object has an empty name. It receives the default first, so
  // the dialog starts from a usable reference. The choice made here does not replace the default,
  // in contrast to transportToggle.
  if (w->headObject.objectName[0] == 0) w->headObject = defaultHeadObject;
  loadHeadObject(start, true);
  refreshSidePanel();
  invalidateView();
}

void calmMovement() {
  Waypoint* w = pointAt(stageStartIndex());
  if (!w) return;
  pushUndo(undo::EasyAssistCalmMovement);
  // This setting lives on the waypoint and has no entry in the stage table, so the stages need not
  // be applied again and redrawing the view is enough.
  w->headCalmMovement = static_cast<uint8_t>(std::clamp(selectedValueOf(mainControls, ctl::EasyCalmMovementCombo), 0, 3));
  invalidateView();
}

void sectionTransition() {
  pushUndo(undo::EasyAssistStageTransition);
  table().easyStageTransition[currentStage()] =
      static_cast<uint8_t>(std::clamp(selectedValueOf(mainControls, ctl::EasyStageTransitionCombo), 0, 6));
  applyEasyAssistStages();
  recomputeTiming();
  redrawTimeBar();
  refreshSidePanel();
}

void motionMode() {
  Waypoint* w = pointAt(stageStartIndex());
  if (!w) return;
  pushUndo(undo::EasyAssistMotionMode);
  w->motionMode = static_cast<uint8_t>(std::clamp(selectedValueOf(mainControls, ctl::EasyMotionModeCombo), 0, 2));
  refreshSidePanel();
  invalidateView();
}

void stepFlightAltitude(int32_t delta) {
  Waypoint* w = pointAt(stageStartIndex());
  if (!w) return;
  pushUndo(undo::EasyAssistFlightAltitude);
  const int32_t value = w->flightAltitude;
  // The altitude stays within 1 to 1000, the same range that the knob branch of onPress enforces.
  // A step down from 1 or up from 1000 leaves the value alone.
  if ((delta < 0 && value <= 1) || (delta > 0 && value >= 1000)) return;
  w->flightAltitude = static_cast<uint16_t>(value + delta);
  setKnobValue(mainControls, ctl::EasyFlightAltitudeKnob, value + delta);
  applyFlightAltitude(value + delta);
}

// ---- object at the waypoint ----------------------------------------------------------------------

void dropStopoverObject(int32_t index) {
  const int32_t slot = routeSlot();
  removeSceneObject(stopoverObjects[slot][index]);
  stopoverObjects[slot][index] = nullptr;
}

// Loads the object the waypoint refers to and records its radius. The pointer is simply
// overwritten on success, so an earlier object must have been removed with dropStopoverObject
// first. On failure pointer and radius stay as they were.
bool loadStopoverObject(int32_t index) {
  const int32_t slot = routeSlot();
  Waypoint* w = waypoints[slot][index];
  double radius = 0.0;
  TLV::Object* object = loadModelObject(w->stopoverObject, 0, radius);
  if (!object) return false;
  stopoverObjects[slot][index] = object;
  w->stopoverModelRadius = radius;
  return true;
}

bool chooseStopoverObject(int32_t index) {
  Waypoint* w = pointAt(index);
  leavePlayback();
  easyAssistDialogs.selectObject(&w->stopoverObject, longitudeOf(index), latitudeOf(index));
  const bool loaded = loadStopoverObject(index);
  // An object is remembered as the default only after it has loaded. objectToggle can then place
  // it at the next waypoint without opening the dialog.
  if (loaded) defaultStopoverObject = w->stopoverObject;
  switchViewForTab();
  return loaded;
}

void objectToggle() {
  const int32_t index = currentIndex();
  Waypoint* w = pointAt(index);
  if (!w) return;
  pushUndo(undo::EasyAssistStopObject);
  const bool on = controlValueOf(mainControls, ctl::EasyStopObjectSwitch) != 0;
  w->stopoverObjectKind = on ? 1 : 0;
  dropStopoverObject(index);
  if (on) {
    w->stopoverObject = defaultStopoverObject;
    if (!loadStopoverObject(index)) chooseStopoverObject(index);
    // The stored pointer is tested rather than a return value, which covers both ways to an
    // object: the default that loaded, and the one picked in the dialog. If neither worked, there
    // is nothing to give an effect to.
    if (stopoverObjects[routeSlot()][index]) {
      w->stopoverEffectPreset = static_cast<int8_t>(lastObjectEffect);
      w->stopoverTransitionPreset = static_cast<int8_t>(lastObjectTransition);
      // The two setters take no waypoint and act on the selected one. That fits here because index
      // came from currentIndex; keep it so if this code is moved.
      setStopoverObjectEffect(lastObjectEffect);
      setStopoverObjectTransition(lastObjectTransition);
    }
  }
  applyEasyAssistStages();
  refreshSidePanel();
  invalidateView();
}

void selectStopoverObject() {
  const int32_t index = currentIndex();
  Waypoint* w = pointAt(index);
  if (!w) return;
  pushUndo(undo::EasyAssistStopObjectReplaced);
  dropStopoverObject(index);
  if (w->stopoverObjectKind == 1) {
    if (w->stopoverObject.objectName[0] == 0) w->stopoverObject = defaultStopoverObject;
    chooseStopoverObject(index);
  }
  refreshSidePanel();
  invalidateView();
}

// Serves both combos of the object, transition with 0 to 12 and effect with 0 to 5. The value that
// was not changed is read from the waypoint, so the next object switched on receives this
// waypoint's combination and not a mixture with an older one.
void objectEffect(bool transition) {
  Waypoint* w = pointAt(currentIndex());
  if (!w) return;
  if (transition) {
    pushUndo(undo::EasyAssistObjectTransition);
    lastObjectTransition = std::clamp(selectedValueOf(mainControls, ctl::EasyObjectTransitionCombo), 0, 12);
    w->stopoverTransitionPreset = static_cast<int8_t>(lastObjectTransition);
    lastObjectEffect = w->stopoverEffectPreset;
    setStopoverObjectTransition(lastObjectTransition);
  } else {
    pushUndo(undo::EasyAssistObjectEffect);
    lastObjectEffect = std::clamp(selectedValueOf(mainControls, ctl::EasyObjectEffectCombo), 0, 5);
    w->stopoverEffectPreset = static_cast<int8_t>(lastObjectEffect);
    lastObjectTransition = w->stopoverTransitionPreset;
    setStopoverObjectEffect(lastObjectEffect);
  }
  invalidateView();
}

// ---- text at the waypoint ------------------------------------------------------------------------

void textToggle() {
  const int32_t index = currentIndex();
  Waypoint* w = pointAt(index);
  if (!w) return;
  pushUndo(undo::EasyAssistStopoverText);
  const int32_t slot = routeSlot();
  w->stopoverTextOn = controlValueOf(mainControls, ctl::EasyStopoverTextSwitch) != 0 ? 1 : 0;
  if (w->stopoverTextOn == 0) {
    // Switching off removes the object and clears its pointer. Since a missing object is what
    // marks a text as new, switching on again starts with empty lines and the last used settings.
    removeSceneObject(stopoverTexts[slot][index]);
    stopoverTexts[slot][index] = nullptr;
  } else if (!stopoverTexts[slot][index]) {
    w->stopoverTextAlign = static_cast<int8_t>(lastTextAlignment);
    w->stopoverTextEffectPreset = static_cast<int8_t>(lastTextEffect);
    w->stopoverTextTransitionPreset = static_cast<int8_t>(lastTextTransition);
    for (auto& line : w->stopoverText) std::memset(line, 0, sizeof line);
    // The object is built from the waypoint's lines and style, so the lines are emptied before
    // this call. If no object comes back, the switch is returned to off below and the panel shows
    // no text that does not exist.
    TLV::Object* text = createTextObject(w->stopoverText, w->stopoverTextStyle, 0);
    if (text) {
      stopoverTexts[slot][index] = text;
      setStopoverTextEffect(lastTextEffect);
      setStopoverTextTransition(lastTextTransition);
      w->stopoverTextOrientation = ps().easyAssistTextOrientation;
      // Moves the input focus to the text field, so the user can type straight after switching the
      // text on. It needs the window and the control set, hence the test.
      if (mainWindow && mainControls) mainWindow->pendingFocus = findControl(mainControls, ctl::EasyTextField);
    } else {
      w->stopoverTextOn = 0;
    }
  }
  refreshSidePanel();
  invalidateView();
}

void textAlignment(int32_t align) {
  Waypoint* w = pointAt(currentIndex());
  if (!w) return;
  pushUndo(undo::StopTextAlignment);
  // Remembers the alignment for the next text, and the waypoint's effect and transition with it,
  // so all three defaults come from the same text.
  lastTextAlignment = align;
  w->stopoverTextAlign = static_cast<int8_t>(align);
  lastTextTransition = w->stopoverTextTransitionPreset;
  lastTextEffect = w->stopoverTextEffectPreset;
  refreshSidePanel();
  invalidateView();
}

// Passes the waypoint's lines on to the visible text object. The lines must already contain the
// edit, as they are the source here. The cast is checked because the array holds general scene
// objects and only a text can take new text.
void textEdited() {
  const int32_t index = currentIndex();
  Waypoint* w = pointAt(index);
  if (!w) return;
  pushTextEditUndo(0, 0);
  if (TLV::Object* object = stopoverTexts[routeSlot()][index])
    if (auto* text = dynamic_cast<TLV::TextBase*>(object)) text->setText(joinedTextLines(w->stopoverText));
  invalidateView();
}

// Rebuilds the stopover text of every waypoint whose text uses the style.
void refreshStopoverTextsOfStyle(int32_t style) {
  // A style is shared by all routes, so every slot is searched and not just the current one.
  // Waypoints without a text object are skipped; a text that is switched off is therefore not
  // brought back by a change of font.
  for (int32_t slot = 0; slot < 10; ++slot) {
    for (int32_t i = 0; i < slotPointCount(slot) && i < kMaxPoints; ++i) {
      Waypoint* w = waypoints[slot][i];
      if (!w || !stopoverTexts[slot][i] || w->stopoverTextStyle != style) continue;
      removeSceneObject(stopoverTexts[slot][i]);
      stopoverTexts[slot][i] = createStopoverTextObject(slot, i);
    }
  }
}

void textFont() {
  Waypoint* w = pointAt(currentIndex());
  if (!w) return;
  pushUndo(undo::TextStyleReplaced);
  // The style number indexes the project's font styles and comes from the waypoint, so it is
  // limited to the ten entries 0 to 9 first.
  const int32_t style = std::clamp<int32_t>(w->stopoverTextStyle, 0, 9);
  FontStyle& font = ps().fontStyles[style];
  const FontFaceEntry* chosen = easyAssistDialogs.chooseFontFace(font.fontFile);
  if (!chosen) return;
  // The whole field is copied at its fixed size. A name that fills it would have no end, so the
  // last of the 80 characters is set to 0 afterwards.
  std::memcpy(font.fontFile, chosen->fileName, sizeof font.fontFile);
  font.fontFile[79] = 0;
  // The font belongs to the style, so changing it for one waypoint changes every text that uses
  // the style. The stopover texts are rebuilt here and the hook takes care of the remaining texts.
  refreshStopoverTextsOfStyle(style);
  undoHooks.refreshTextsOfFontStyle(style);
  invalidateView();
}

// The counterpart of objectEffect for texts, with transitions 0 to 12 and effects 0 to 3. The
// alignment is remembered as well, because textToggle gives a new text all three.
void textEffect(bool transition) {
  Waypoint* w = pointAt(currentIndex());
  if (!w) return;
  if (transition) {
    pushUndo(undo::EasyAssistTextTransition);
    lastTextTransition = std::clamp(selectedValueOf(mainControls, ctl::EasyTextTransitionCombo), 0, 12);
    w->stopoverTextTransitionPreset = static_cast<int8_t>(lastTextTransition);
    lastTextEffect = w->stopoverTextEffectPreset;
    lastTextAlignment = w->stopoverTextAlign;
    setStopoverTextTransition(lastTextTransition);
  } else {
    pushUndo(undo::EasyAssistTextEffect);
    lastTextEffect = std::clamp(selectedValueOf(mainControls, ctl::EasyTextEffectCombo), 0, 3);
    w->stopoverTextEffectPreset = static_cast<int8_t>(lastTextEffect);
    lastTextTransition = w->stopoverTextTransitionPreset;
    lastTextAlignment = w->stopoverTextAlign;
    setStopoverTextEffect(lastTextEffect);
  }
  invalidateView();
}

// ---- waypoints from places and GPS tracks ------------------------------------------------------

// The stopover text of the current waypoint from the five lines of a chosen place.
void placeText(const PlaceSelection& place) {
  const int32_t slot = routeSlot();
  if (slot < 0) return;
  const int32_t index = ps().currentPoint[slot];
  Waypoint* w = pointAt(index);
  if (!w) return;
  for (auto& line : w->stopoverText) std::memset(line, 0, sizeof line);
  // A place can lack some of its lines. A missing first line is replaced by the place's name, and
  // other missing ones stay empty. At most 40 characters are taken from each line, and the zeros
  // written above end the shorter ones.
  const char16_t* lines[5] = {place.line1, place.line2, place.line3, place.line4, place.line5};
  if (!lines[0]) lines[0] = place.name;
  for (int32_t l = 0; l < 5; ++l)
    for (int32_t k = 0; lines[l] && k < 40 && lines[l][k]; ++k) w->stopoverText[l][k] = lines[l][k];
  removeSceneObject(stopoverTexts[slot][index]);
  TLV::Object* text = createTextObject(w->stopoverText, w->stopoverTextStyle, 0);
  // Stored even when creation failed. The old object has just been removed, and a null here
  // prevents its pointer from being used again.
  stopoverTexts[slot][index] = text;
  if (!text) {
    w->stopoverTextOn = 0;
    return;
  }
  w->stopoverTextOrientation = 0;
  w->stopoverTextOn = 1;
  w->stopoverTextAlign = 1;
  w->stopoverTextAltitude = 100.0;
}

// Adds a waypoint at a place chosen in the place search: the first one begins the route with a
// line style of its own, a later one ends a new stage; a place off a flat own map is refused.
// The view then flies to the place (or the camera is evaluated there on the Camera tab).
void addPlaceWaypoint() {
  if (flatMapWithoutGeoreference()) {
    easyAssistDialogs.message(446, 9);
    return;
  }
  const int32_t slot = routeSlot();
  if (slot < 0) return;
  PlaceSelection* place = easyAssistDialogs.placeSearch(3, &placeTextWanted);
  if (!place) return;
  if (placeOnOwnMap(place) == 0) {
    easyAssistDialogs.message(448, 9);
    return;
  }
  const double longitude = place->longitude, latitude = place->latitude;
  if (slotPointCount(slot) == 0) {
    // Called without a list and with a count of 0, so the route begins from the single position
    // given. Whether that worked is read from the point count on the next line.
    importRoutePoints(nullptr, 0, longitude, latitude, 0, true);
    if (slotPointCount(slot) == 0) return;
    pushUndo(undo::RouteBegun);
    // The first point belongs to the first section. This has to be set before stageStartIndex is
    // asked for the start waypoint below.
    table().easyStageCurrent = 0;
    if (Waypoint* start = pointAt(stageStartIndex())) {
      const int32_t style = allocLineStyleSlot();
      if (style >= 0) {
        start->lineStyleSlot = static_cast<uint16_t>(style);
        applyEasyAssistLineStyle(currentStage());
      } else {
        // Every line-style slot is taken: the route starts without a line of its own.
        start->lineMode = 2;
        start->lineStyleSlot = 0;
      }
    }
    applyEasyAssistStages();
    generateCameraTrack();
    if (placeTextWanted == 1) placeText(*place);
  } else {
    const int32_t before = slotPointCount(slot);
    if (appendWaypoint(longitude, latitude, 1, 0, 0)) {
      TLV::Itinerary* route = currentItinerary();
      const int32_t n = slotPointCount(slot);
      if (route) {
        if (TLV::controlPointCount(route) > 1) {
          const Waypoint* previous = pointAt(n - 2);
          // The itinerary still lacks the new point, so its last control point is the former end
          // and now becomes an ordinary waypoint or a stopover. With n = 3 it holds two points:
          // index 1 is changed, and pointAt(1) supplies the stopover flag. With a single point the
          // route's start keeps its kind.
          route->setControlPointKind(TLV::controlPointCount(route) - 1,
                                     previous && previous->stopover ? markerStopover : markerWaypoint);
        }
        // This call takes the latitude first, while appendWaypoint above takes the longitude
        // first. Swapping them would compile without complaint and put the marker elsewhere.
        route->addControlPoint(latitudeOf(n - 1), longitudeOf(n - 1), markerStageEnd);
      }
      // The point was appended to the end of the route, so the last section becomes the current
      // one. The combo is set as well, since selectSection reads the section from it.
      table().easyStageCurrent = static_cast<int16_t>(stageCount() - 1);
      selectComboValue(mainControls, ctl::EasyStageCombo, table().easyStageCurrent);
      applyEasyAssistStages();
      recomputeTiming();
      if (route) updateItinerary(route, routeTimeUnits);
      // The new point has to be the current one before placeText runs, because placeText writes to
      // the current waypoint and receives no index.
      ps().currentPoint[slot] = n - 1;
      pickedWaypoint = n - 1;
      if (route) TLV::selectControlPoint(route, pickedWaypoint);
      if (n > before) pushUndo(undo::WaypointAdded);
      if (placeTextWanted == 1) placeText(*place);
      generateCameraTrack();
    }
  }
  if (ps().mainTab != TabCamera) {
    startFlyTo(0, 0, 0);
    takeOverEngineFlight();
  } else {
    // On the Camera tab the view follows the camera track, so the camera is evaluated and the play
    // position moved to its current point instead of starting a flight there.
    evaluateCameraNow();
    playPosition = currentCameraPointFrame();
  }
  projectModified = 1;
  redrawTimeBar();
  refreshSidePanel();
  viewChanged();
}

void movePlaceWaypoint() {
  if (flatMapWithoutGeoreference()) {
    easyAssistDialogs.message(446, 9);
    return;
  }
  TLV::Itinerary* route = currentItinerary();
  const int32_t index = currentIndex();
  if (!route || !pointAt(index)) return;
  PlaceSelection* place = easyAssistDialogs.placeSearch(0, nullptr);
  if (!place) return;
  if (placeOnOwnMap(place) == 0) {
    easyAssistDialogs.message(448, 9);
    return;
  }
  // Adjusted below for any waypoint but the first. With the previous point at 170 and the place at
  // -170, the stored longitude becomes 190, 20 degrees further on, and not a step of 340 degrees
  // back.
  double longitude = place->longitude;
  const double latitude = place->latitude;
  // Within half a turn of the previous point, so the line never wraps the long way round.
  if (index > 0) longitude = unwrapDegrees(longitude, longitudeOf(index - 1));
  SlotTracks& tracks = keyTracks[routeSlot()];
  tracks.tracks[0].keys[index].value = longitude;
  tracks.tracks[1].keys[index].value = latitude;
  // The position is held in the key tracks and in the itinerary, and both must be moved together.
  // The itinerary takes the latitude first.
  route->moveControlPoint(static_cast<uint32_t>(index), latitude, longitude);
  clearCurrentRouteSamples();
  applyEasyAssistStages();
  recomputeTiming();
  // Read after recomputeTiming, since moving a point changes the lengths on either side of it and
  // with them the frame at which the waypoint is reached.
  playPosition = currentWaypointFrame();
  redrawTimeBar();
  startFlyTo(0, 0, 0);
  takeOverEngineFlight();
  viewChanged();
  refreshSidePanel();
}

void importEasyGpsTrack() {
  const int32_t result = gpsImportCommand(areaWidth(), areaHeight());
  const int32_t slot = routeSlot();
  // Only a result of 0 is treated as an import. The selection then goes to the start of the
  // section, in the same three places as in selectSection. For other results the project is left
  // unmarked and the panel is just drawn again.
  if (result == 0 && slot >= 0) {
    ps().currentPoint[slot] = stageStartIndex();
    pickedWaypoint = ps().currentPoint[slot];
    if (TLV::Itinerary* route = currentItinerary()) TLV::selectControlPoint(route, pickedWaypoint);
    clearCurrentRouteSamples();
    generateCameraTrack();
    startFlyTo(0, 0, 0);
    takeOverEngineFlight();
    projectModified = 1;
  }
  redrawTimeBar();
  refreshSidePanel();
  viewChanged();
}

// ---- the camera column ---------------------------------------------------------------------------

// Applies the camera chosen in the camera column's combo. Leaving any camera but the automatic
// one asks first (unless "Do not show again" was ticked), and a No keeps the camera as it is.
void cameraModeChoice() {
  // The combo's entries are not the mode numbers: entries 0, 1 and 2 stand for modes 0, 2 and 3.
  // The range test below must come before the lookup.
  static const uint8_t modes[3] = {0, 2, 3};
  const int32_t entry = selectedValueOf(mainControls, ctl::EasyCameraCombo);
  if (entry < 0 || entry > 2) return;
  const uint8_t mode = modes[entry];
  ProjectSettings& p = ps();
  if (p.cameraMode == mode) return;
  if (p.cameraMode != 0 && (preferences.suppressedQuestions & kAskCameraSettings) == 0) {
    const int32_t answer = easyAssistDialogs.message(445, 0xDA);
    // The -1 is tested by itself because all its bits are set and it would otherwise pass as a Yes
    // with the box ticked. Refreshing the panel puts the combo back to the camera that stays in
    // use.
    if (answer == -1 || (answer & 1) == 0) {
      refreshSidePanel();
      return;
    }
    // Bit 8 is the ticked box. It is honoured together with a Yes only, as a No has already
    // returned above.
    if ((answer & 1) && (answer & 8)) preferences.suppressedQuestions |= kAskCameraSettings;
  }
  p.previewsOutdated = 1;
  // Leaving mode 2 first regenerates the track as the automatic camera does. The new mode is set
  // after that, and its own generation further down starts from this track.
  if (p.cameraMode == 2) {
    p.cameraMode = 0;
    generateCameraTrack();
  }
  p.cameraMode = mode;
  // The time zone and single-time setting are cleared, and the current, start and arrival sun
  // times all receive the same minute, day and year, so the sun does not move along the route. The
  // camera also returns to a fixed distance without pitch, heading or roll.
  if (mode >= 2 && mode <= 4) {
    p.sunTimeZone = 0;
    p.singleSunTime = 0;
    sunTimeMinute = 720;
    sunTimeDay = 181;
    sunTimeYear = 2020;
    p.sunArrivalMinute = 720;
    p.sunArrivalDay = 181;
    p.sunArrivalYear = 2020;
    p.sunStartMinute = 720;
    p.sunStartDay = 181;
    p.sunStartYear = 2020;
    cameraDistance = 10000000.0;
    cameraPitch = 0.0;
    cameraHeading = 0.0;
    cameraRoll = 0.0;
  }
  generateCameraTrack();
  evaluateCameraNow();
  refreshSidePanel();
  if (p.cameraViewOn == 1) {
    const int32_t saved = cameraViewRender;
    // Forced on for this one redraw and restored straight after, so the camera view shows the new
    // camera at once while the user's setting is kept. The redraw has to stay between the two
    // assignments.
    cameraViewRender = 1;
    viewChanged();
    cameraViewRender = saved;
  } else {
    viewChanged();
  }
}

void waterToggle() {
  pushUndo(undo::EasyAssistWaterReflections);
  // On is stored as 2, not 1. waterReflectionLook turns it into shininess 50 and full strength. On
  // a flat map the stored value is still 2, but the look that is applied is the one for 0.
  ps().waterReflections = controlValueOf(mainControls, ctl::EasyWaterReflectionsSwitch) != 0 ? 2 : 0;
  float shininess = 0, specular = 0, strength = 0;
  if (waterReflectionLook(ps().waterReflections, ps().flatMapMode, shininess, specular, strength)) {
    setWaterShininess(shininess);
    setWaterSpecular(specular, specular, specular);
    setOceanSpecularStrength(strength);
  }
  projectModified = 1;
  invalidateView();
}

void textView(int32_t value) {
  pushUndo(undo::EasyAssistTextOrientation);
  ps().easyAssistTextOrientation = static_cast<uint8_t>(value);
  // The orientation is a project setting, and applying the stages passes it on to the route.
  // textToggle additionally copies it to each text it creates.
  applyEasyAssistStages();
  invalidateView();
}

// The step buttons of the column's four knobs: the undo step first, then one step within the
// bound, the knob shows it and the value is passed on.
void stepColumnKnob(ControlId button) {
  ProjectSettings& p = ps();
  switch (button) {
    case 5602:
    case 5601: {
      pushUndo(undo::EasyAssistLineSize);
      // The first button of each group below is handled as a step down and the second as a step
      // up: from 100, button 5601 gives 101 and 5602 gives 99. A result outside the range returns
      // without storing anything.
      const int32_t v = p.easyAssistLineSize + (button == 5601 ? 1 : -1);
      if (v < 1 || v > 10000) return;
      p.easyAssistLineSize = static_cast<int16_t>(v);
      setKnobValue(mainControls, ctl::EasyLineSizeKnob, v);
      undoHooks.setEasyAssistLineSize(v);
      refreshSidePanel();
      return;
    }
    case 5605:
    case 5604: {
      pushUndo(undo::GlobalSize3dObjects);
      const int32_t v = p.global3DObjectSize + (button == 5604 ? 1 : -1);
      if (v < 1 || v > 1000) return;
      p.global3DObjectSize = v;
      setKnobValue(mainControls, ctl::EasyObjectSizeKnob, v);
      // Object size and font size take effect through their knob's own handler, while line size
      // and text height go through a function in undoHooks. Storing the number in the settings
      // alone would not change the scene.
      callEasyKnobHandler(ctl::EasyObjectSizeKnob, v);
      return;
    }
    case 5614:
    case 5613: {
      pushUndo(undo::EasyAssistFontSize);
      // The column's font size is that of style 0, so the step affects this one style and leaves
      // the others as they are.
      const int32_t v = p.fontStyles[0].fontSize + (button == 5613 ? 1 : -1);
      if (v < 1 || v > 1000) return;
      p.fontStyles[0].fontSize = static_cast<int16_t>(v);
      setKnobValue(mainControls, ctl::EasyFontSizeKnob, v);
      callEasyKnobHandler(ctl::EasyFontSizeKnob, v);
      return;
    }
    case 5611:
    case 5610: {
      pushUndo(undo::EasyAssistTextHeight);
      const int32_t v = p.easyAssistTextHeight + (button == 5610 ? 1 : -1);
      // The text height may go down to 0, unlike the other three values, whose smallest size is 1.
      if (v < 0 || v > 10000) return;
      p.easyAssistTextHeight = static_cast<int16_t>(v);
      setKnobValue(mainControls, ctl::EasyTextHeightKnob, v);
      undoHooks.setEasyAssistTextHeight(v);
      applyEasyAssistStages();
      refreshSidePanel();
      return;
    }
    default:
      return;
  }
}

// The presses of the assistant's side panel (combos chosen, knobs taken); false for a control
// that is not the assistant's.
bool onPress(int32_t id) {
  switch (id) {
    case 5000: selectSection(); return true;
    case 5003:
      applySectionTime(knobValueOf(mainControls, ctl::EasySectionTimeKnob));
      redrawTimeBar();
      return true;
    case 5101: lineShape(); return true;
    case 5202: calmMovement(); return true;
    case 5203: sectionTransition(); return true;
    case 5204: motionMode(); return true;
    case 5205:
      // The limits are applied here because applyFlightAltitude has none. The section time above
      // is passed on as it is, since applySectionTime clamps it itself.
      applyFlightAltitude(std::clamp(knobValueOf(mainControls, ctl::EasyFlightAltitudeKnob), 1, 1000));
      return true;
    case 5305: textEffect(false); return true;
    case 5306: textEffect(true); return true;
    case 5402: objectEffect(false); return true;
    case 5403: objectEffect(true); return true;
    case 5460:
      pushUndo(undo::EasyAssistCompassRose);
      ps().easyAssistCompassPreset = static_cast<uint8_t>(std::clamp(selectedValueOf(mainControls, ctl::EasyCompassRoseCombo), 0, 8));
      applyCompassRosePreset();
      invalidateView();
      return true;
    case 5461:
      pushUndo(undo::EasyAssistNavigationGlobe);
      ps().easyAssistGlobePreset = static_cast<uint8_t>(std::clamp(selectedValueOf(mainControls, ctl::EasyNavigationGlobeCombo), 0, 4));
      applyNavigationGlobePreset();
      invalidateView();
      return true;
    case 5500: cameraModeChoice(); return true;
    case 5616:
      pushUndo(undo::EasyAssistStopTime);
      ps().easyAssistStopSeconds = static_cast<uint8_t>(std::clamp(selectedValueOf(mainControls, ctl::EasyStopTimeCombo), 0, 4));
      // The stop time influences how long the stages last, so they are applied before the time bar
      // is drawn again.
      applyEasyAssistStages();
      redrawTimeBar();
      return true;
    case 5600:
    case 5603:
    case 5609:
    case 5612:
      // The knob handlers applied every value while the knob turned.
      viewChanged();
      return true;
    default:
      return false;
  }
}

// The releases of the assistant's side panel (buttons, switches, steps); false for a control
// that is not the assistant's.
bool onRelease(int32_t id) {
  switch (id) {
    case 5001: addSection(); return true;
    case 5002: deleteSection(); return true;
    case 5005: stepSectionTime(-1); return true;
    case 5004: stepSectionTime(1); return true;
    case 5006: easeToggle(); return true;
    case 5007: addPlaceWaypoint(); return true;
    case 5008: movePlaceWaypoint(); return true;
    case 5009: deleteEasyAssistWaypoint(); return true;
    case 5010: cornerToggle(); return true;
    case 5011: importEasyGpsTrack(); return true;
    case 5100: lineToggle(); return true;
    case 5102: lineColour(1); return true;
    case 5103: lineColour(2); return true;
    case 5200: transportToggle(); return true;
    case 5201: selectTransport(); return true;
    case 5206: stepFlightAltitude(-1); return true;
    case 5207: stepFlightAltitude(1); return true;
    case 5300: textToggle(); return true;
    case 5301: textAlignment(0); return true;
    case 5302: textAlignment(1); return true;
    case 5303: textAlignment(2); return true;
    case 5304: textEdited(); return true;
    case 5615: textFont(); return true;
    case 5400: objectToggle(); return true;
    case 5401: selectStopoverObject(); return true;
    case 5450:
    case 5451:
      // Chooses which page of the camera column is shown: 5450 gives page 0 and 5451 page 1. The
      // route is not affected, so refreshing the panel is sufficient.
      ps().easyAssistCameraPage = id == 5450 ? 0 : 1;
      refreshSidePanel();
      return true;
    case 5606: textView(0); return true;
    // The values do not follow the button numbers: 5607 stands for orientation 2 and 5608 for 1.
    case 5607: textView(2); return true;
    case 5608: textView(1); return true;
    case 5617: waterToggle(); return true;
    case 5601: case 5602: case 5604: case 5605: case 5610: case 5611: case 5613: case 5614:
      stepColumnKnob(id);
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- the dialogs' defaults and the command entry ------------------------------------------------

EasyAssistDialogs easyAssistDialogs{programMessage, programPlaceSearch, programSelectObject,
                                    programChooseColour, programChooseFont};

void resetEasyAssistDialogs() {
  // Puts the program's own dialogs back after entries have been exchanged. The functions are
  // listed by position, so this list and the one in the definition above must both follow the
  // order of the struct's members.
  easyAssistDialogs = EasyAssistDialogs{programMessage, programPlaceSearch, programSelectObject,
                                        programChooseColour, programChooseFont};
}

bool waterReflectionLook(int32_t value, int32_t flatMapMode, float& shininess, float& specular,
                         float& strength) {
  // A flat map is always treated as value 0. Value 2 with flatMapMode 1 gives shininess 100,
  // specular 0 and strength 0, and the function still returns true.
  if (flatMapMode != 0) value = 0;
  switch (value) {
    case 0: shininess = 100.0f; specular = 0.0f; strength = 0.0f; return true;
    case 1: shininess = 100.0f; specular = 1.0f; strength = 0.5f; return true;
    case 2: shininess = 50.0f; specular = 1.0f; strength = 1.0f; return true;
    // An unknown value leaves the three outputs untouched, so use them only after a result of
    // true, as waterToggle does.
    default: return false;
  }
}

bool onEasyAssistCommand(int32_t kind, int32_t id) {
  // The range covers the assistant's operating controls; its value labels 6002 and 6202 lie
  // outside it. Without a control set the commands could not read their switches and combos, so
  // nothing is run then.
  if (id < 5000 || id > 5617 || !mainControls) return false;
  // The kind of control decides which table is searched. A new combo or rotary knob needs its case
  // in onPress, and any other control in onRelease; in the wrong one its number would end in the
  // default branch and return false.
  if (kind == Combo || kind == RotaryKnob) return onPress(id);
  return onRelease(id);
}
