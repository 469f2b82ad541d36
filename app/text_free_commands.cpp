// The free texts page: new texts (on the globe, on the screen, at a place of the place
// database), choosing and deleting them, their lines, style, alignment, link to a waypoint,
// position, orientation and fades.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "animation/animation.h"
#include "animation/scene_objects.h"
#include "app/app.h"
#include "app/item_steps.h"
#include "app/tab_commands.h"
#include "app/text_command_parts.h"
#include "app/text_knobs.h"
#include "app/ui_services.h"
#include "app/view_area.h"
#include "catalogues/place_selection.h"
#include "dialogs/place_search_dialog.h"
#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/viewpoint.h"
#include "gui/text_names.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "maps/own_map_geometry.h"
#include "model/undo_actions.h"

namespace {

// Marks a text's node as the selected object of the 3D view, or clears the mark when given null.
// Without a globe scene, interaction() returns null and nothing happens.
void selectInView(TLV::Object* node) {
  if (TLV::ViewInteraction* vi = interaction()) vi->selected = node;
}

// Clears both pointers the view may hold to a node. deleteText calls it before removing a node, so
// that neither selection nor hover goes on pointing at the removed object.
void forgetViewSelectionAndHover() {
  TLV::ViewInteraction* vi = interaction();
  if (!vi) return;
  vi->selected = nullptr;
  vi->hovered = nullptr;
}

// The values every new free text starts with (the places beyond the count are kept empty, so
// the effects start at 0).
void initialiseNewText(FreeText& t) {
  t.fontStyle = 0;
  t.align = 1;
  t.autoRotate = 0;
  t.altitude = 100;
  t.rotX = t.rotY = t.rotZ = 0;
  for (auto& line : t.lines) line[0] = 0;
  t.fadeInKind = t.fadeOutKind = 0;
  t.fadeInTime = t.fadeOutTime = int16_t(oneSecondOfFrames());
  t.stopTime = 0;
  // -1 stands for no link. The zeroes left by appendFreeText would not do here, because 0 is a
  // valid route slot for panelState.
  t.linkedPointId = -1;
  t.panelState = -1;
}

// Takes the next free place for a new text with its node; -1 when the table is full.
int32_t appendFreeText(TLV::Object* node) {
  // The new text's index is the old count: with 3 texts stored it goes to index 3 and the count
  // becomes 4. There is no bound check here, so callers must test tableFull() first.
  const int32_t index = projectSettings.freeTextCount;
  std::memset(&freeTexts[index], 0, sizeof(FreeText));
  freeTextNodes[index] = node;
  projectSettings.currentFreeText = int16_t(index);
  projectSettings.freeTextCount = int16_t(index + 1);
  initialiseNewText(freeTexts[index]);
  return index;
}

// Both ways of adding a text ask this before they create a node, so a full table leaves the scene
// as it was.
bool tableFull() { return projectSettings.freeTextCount >= kMaxFreeTexts; }

// Adds an empty text in the middle of the screen or at the current viewpoint, depending on the
// kind combo, then makes it current and selected.
void newText() {
  if (tableFull()) return;
  const bool onScreen = selectedValueOf(mainControls, ctl::FreeTextKindCombo) == 1;
  static const char16_t noLines[5][41] = {};
  TLV::Object* node = createTextObject(noLines, 0, onScreen ? 1 : 0);
  // The node is made before a record is taken, so a failure here leaves the table and its count
  // unchanged.
  if (!node) return;
  FreeText& t = freeTexts[appendFreeText(node)];
  if (onScreen) {
    t.screenFixed = 1;
    // Screen positions run from 0 to 100, so 50 and 50 are the middle of both ranges.
    t.longitude = 50;
    t.latitude = 50;
  } else {
    t.screenFixed = 0;
    double lat = 0, lon = 0, distance = 0, heading = 0, pitch = 0, roll = 0;
    getViewpoint(lat, lon, distance, heading, pitch, roll);
    t.longitude = lon;
    t.latitude = lat;
  }
  selectInView(node);
  // The step is recorded after the text has been stored and made current. Deleting does the
  // reverse and records first, while the record still exists.
  pushUndo(undo::FreeTextAdded);
  projectSettings.freeTextSubPage = 0;
  refreshSidePanel();
  flushWindow(mainWindow);
  invalidateView();
}

// Adds a text at a place picked in the search dialog, filled with that place's lines. A missing
// map position, a full table, a cancelled search or a place off the own map ends it before
// anything is created.
void newTextAtPlace() {
  const ProjectSettings& p = projectSettings;
  // A flat map with all four edges at 0 has no position to place a search result by, so the user
  // gets a message before the search opens.
  if (p.flatMapMode == 1 && p.ownMapWest == 0 && p.ownMapNorth == 0 && p.ownMapEast == 0 &&
      p.ownMapSouth == 0) {
    textCommandDialogs.message(446, 9);
    return;
  }
  if (tableFull()) return;
  int32_t createStopoverText = 0;
  PlaceSelection* place = textCommandDialogs.placeSearch(TextLines, &createStopoverText);
  if (!place) return;
  if (!placeOnOwnMap(place)) {
    textCommandDialogs.message(448, 9);
    return;
  }
  // The place's five texts, each cut to 40 characters (a place text can be longer).
  char16_t lines[5][41] = {};
  const char16_t* texts[5] = {place->line1, place->line2, place->line3, place->line4, place->line5};
  // At most 40 characters are copied, so element 40 of each line keeps its initial zero and ends
  // the string. A null text leaves its line empty.
  for (int32_t i = 0; i < 5; ++i)
    for (int32_t k = 0; k < 40 && texts[i] && texts[i][k]; ++k) lines[i][k] = texts[i][k];
  TLV::Object* node = createTextObject(lines, 0, 0);
  if (!node) return;
  FreeText& t = freeTexts[appendFreeText(node)];
  t.longitude = place->longitude;
  t.latitude = place->latitude;
  // This has to follow appendFreeText, which empties the lines of the new record. The node was
  // already built from the same array.
  std::memcpy(t.lines, lines, sizeof lines);
  selectInView(node);
  pushUndo(undo::FreeTextAdded);
  // On the Camera tab the view comes from the camera settings, so the camera is evaluated again;
  // elsewhere the view flies to the new text.
  if (projectSettings.mainTab == 3)
    evaluateCameraNow();
  else
    startFlyTo(1, t.longitude, t.latitude);
  projectSettings.freeTextSubPage = 0;
  projectModified = 1;
  repaintMainWindow();
  invalidateView();
}

// Default search behind textCommandDialogs; it adds the size of the main window's area for
// centring.
PlaceSelection* textCommandPlaceSearch(int32_t flags, int32_t* createText) {
  return placeSearchDialog(flags, areaWidth(), areaHeight(), createText);
}

int32_t textCommandMessage(int32_t textNumber, int32_t flags) {
  return showMessageBox(textOf(textNumber), flags, areaWidth(), areaHeight());
}

// A link whose waypoint no route holds any more is cleared.
void dropStaleLink(FreeText& t) {
  // The link stores a point id rather than an index, so it has to be looked up again to learn
  // whether the waypoint still exists.
  if (t.linkedPointId != -1 && waypointIndexOfId(t.linkedPointId) == -1) {
    t.linkedPointId = -1;
    t.panelState = -1;
  }
}

// Makes the text picked in the combo current and selects its node. With no texts left, the current
// index becomes -1 and the selection is cleared.
void chooseText() {
  ProjectSettings& p = projectSettings;
  if (p.freeTextCount < 1) {
    p.currentFreeText = -1;
    selectInView(nullptr);
  } else {
    const int32_t chosen = selectedValueOf(mainControls, ctl::CurrentFreeTextCombo);
    // A combo value outside the table leaves the current text and the view untouched.
    if (chosen < 0 || chosen >= p.freeTextCount) return;
    p.currentFreeText = int16_t(chosen);
    FreeText& t = freeTexts[chosen];
    selectInView(freeTextNodes[chosen]);
    // Only a text on the globe has a place to fly to, and the flight is left out while the camera
    // view is on.
    if (t.screenFixed == 0 && p.cameraViewOn == 0) {
      double to[6];
      // The whole present viewpoint is read first and only latitude and longitude are replaced, so
      // the flight keeps distance, heading, pitch and roll.
      getViewpointClamped(to[0], to[1], to[2], to[3], to[4], to[5]);
      to[0] = t.latitude;
      to[1] = t.longitude;
      startAttitudeFlight(to);
    }
    // Done before the side panel is refreshed, so that the panel does not show a link to a
    // waypoint that is gone.
    dropStaleLink(t);
  }
  refreshSidePanel();
  invalidateView();
}

// Removes the current text after a question, closing the gap in the records and the nodes alike.
// Both arrays share one index and must be moved together.
void deleteText() {
  ProjectSettings& p = projectSettings;
  const int32_t index = p.currentFreeText;
  if (index < 0 || index >= p.freeTextCount || index >= kMaxFreeTexts) return;
  // The preference bit means the user chose not to be asked again, which counts as a yes.
  bool yes = (preferences.suppressedQuestions & kAskRemoveFreeText) != 0;
  if (!yes) {
    const int32_t answer = showMessageBox(textOf(txt::ConfirmRemoveThisText), 1242, areaWidth(), areaHeight());
    yes = answer != MessageFailed && (answer & MessageFirst) != 0;
    // The choice not to be asked again is kept only together with a yes; kept with a no, it would
    // make later deletions go through unasked.
    if (yes && (answer & MessageDoNotAskAgain)) preferences.suppressedQuestions |= kAskRemoveFreeText;
  }
  if (yes) {
    // The step keeps the whole record, recorded only when the text really goes.
    pushUndo(undo::FreeTextDeleted);
    if (TLV::Object* node = freeTextNodes[index]) {
      forgetViewSelectionAndHover();
      removeSceneObject(node);
    }
    const int32_t count = std::min<int32_t>(p.freeTextCount, kMaxFreeTexts);
    // With 5 texts and index 1, the 3 records at 2 to 4 move down to 1 to 3. For the last text the
    // length is 0 and nothing moves.
    std::memmove(&freeTexts[index], &freeTexts[index + 1], sizeof(FreeText) * size_t(count - index - 1));
    std::memmove(&freeTextNodes[index], &freeTextNodes[index + 1],
                 sizeof(TLV::Object*) * size_t(count - index - 1));
    // The last used place now holds a duplicate of its neighbour, or the deleted text itself, so
    // record and node pointer are emptied.
    std::memset(&freeTexts[count - 1], 0, sizeof(FreeText));
    freeTextNodes[count - 1] = nullptr;
    p.freeTextCount = int16_t(count - 1);
    // The index stays put when a later text has moved into it. Deleting the last of 3 gives index
    // 1, and deleting the only text gives -1.
    if (p.currentFreeText >= p.freeTextCount) p.currentFreeText = int16_t(p.freeTextCount - 1);
  }
  refreshSidePanel();
  invalidateView();
}

// Links the current text to the current waypoint, which needs a route with at least two points.
// The note shown beforehand is information only: whatever the answer, the link is made.
void setLink() {
  FreeText* t = currentFreeTextRecord();
  const int32_t slot = projectSettings.currentSlot;
  // The slot is checked before it is used, and a slot outside 0 to 9 counts as a route without
  // points.
  const int32_t points = slot >= 0 && slot < 10 ? slotPointCount(slot) : 0;
  if (points < 2) {
    showMessageBox(textOf(txt::ThisFunctionIsNotAvailableFirst), 9, areaWidth(), areaHeight());
    return;
  }
  const Waypoint* w = currentTextWaypoint();
  if (!t || !w) return;
  if (!(preferences.suppressedQuestions & kAskLinkNote)) {
    const int32_t answer = showMessageBox(textOf(txt::NoteThatCurrentlySelectedSupportingPoint), 137, areaWidth(), areaHeight());
    if (answer != MessageFailed && (answer & MessageFirst) && (answer & MessageDoNotAskAgain))
      preferences.suppressedQuestions |= kAskLinkNote;
  }
  pushUndo(undo::FreeTextLink);
  t->linkedPointId = w->pointId;
  // The route slot is stored beside the point id; the two are set and cleared together.
  t->panelState = slot;
  refreshSidePanel();
  invalidateView();
}

// Goes to the waypoint the current text is linked to, switching routes if needed. The route is
// looked up from the point id and not taken from panelState, and a link that no longer resolves is
// cleared.
void showLink() {
  FreeText* t = currentFreeTextRecord();
  if (t && t->linkedPointId != -1) {
    const int32_t index = waypointIndexOfId(t->linkedPointId);
    const int32_t route = index == -1 ? -1 : routeOfWaypointId(t->linkedPointId);
    if (index == -1 || route < 0 || route >= 10) {
      t->linkedPointId = -1;
      t->panelState = -1;
    } else {
      ProjectSettings& p = projectSettings;
      // Each route keeps its own current point, so this is set for the target route before that
      // route becomes the current one.
      p.currentPoint[route] = index;
      if (route != p.currentSlot) {
        // Leaving the route draws it once more in full; the new one shows its markers.
        const int32_t old = p.currentSlot;
        if (old >= 0 && old < 10) updateItinerary(routeObjectOf(old), routeTimes[old]);
        p.currentSlot = int16_t(route);
        highlightRouteByObject(routeObjectOf(route));
      }
      selectRoutePoint(route, index);
      if (p.mainTab == 3)
        evaluateCameraNow();
      else
        startFlyTo(0, 0, 0);
    }
  }
  refreshSidePanel();
  invalidateView();
  refreshView(0);
}

// ---- position, altitude, rotations and times ---------------------------------------------------

// The free text's altitude, times and rotations; only the rotations' knob presses store.
const TextKnob<FreeText> kKnobs[] = {
    {ctl::FreeTextAltitudeKnob, &FreeText::altitude, nullptr, 0, 10000, undo::FreeTextAltitude,
     ctl::FreeTextAltitudeValueLabel, kHundredths, false, true},
    {ctl::FreeTextFadeInTimeKnob, nullptr, &FreeText::fadeInTime, 0, 300, undo::FreeTextFadeInTime,
     ctl::FreeTextFadeInTimeValueLabel, kTime, false, false},
    {ctl::FreeTextFadeOutTimeKnob, nullptr, &FreeText::fadeOutTime, 0, 300,
     undo::FreeTextFadeOutTime, ctl::FreeTextFadeOutTimeValueLabel, kTime, false, false},
    {ctl::FreeTextStopTimeKnob, nullptr, &FreeText::stopTime, 0, 300, undo::FreeTextStopTime,
     ctl::FreeTextStopTimeValueLabel, kTime, false, false},
    {ctl::FreeTextRotationXKnob, &FreeText::rotX, nullptr, -180, 180, undo::FreeTextRotationX,
     ctl::FreeTextRotationXValueLabel, kDegrees, true, true},
    {ctl::FreeTextRotationYKnob, &FreeText::rotY, nullptr, -180, 180, undo::FreeTextRotationY,
     ctl::FreeTextRotationYValueLabel, kDegrees, true, true},
    {ctl::FreeTextRotationZKnob, &FreeText::rotZ, nullptr, -180, 180, undo::FreeTextRotationZ,
     ctl::FreeTextRotationZValueLabel, kDegrees, true, true},
};

// The position label of longitude (knob 961) or latitude (knob 964).
void drawPositionLabel(const FreeText& t, bool longitude) {
  const double coordinate = longitude ? t.longitude : t.latitude;
  const int32_t label = longitude ? 1962 : 1964;
  const ProjectSettings& p = projectSettings;
  // Three scales share one label: screen texts show their stored number, own-map texts a
  // percentage of the map's upper bound, globe texts formatted degrees. An own-map coordinate of
  // 0.5 with a bound of 2 shows 25.
  if (t.screenFixed != 0) {
    formatLabelDouble(465, coordinate);
  } else if (p.flatMapMode == 1) {
    const double bound = longitude ? p.flatMapMaxX : p.flatMapMaxY;
    formatLabelDouble(465, bound != 0 ? coordinate * 100.0 / bound : 0.0);
  } else {
    char16_t text[64] = {};
    if (longitude)
      formatLongitude(text, coordinate);
    else
      formatLatitude(text, coordinate);
    // The degree text sits in a local buffer, so it is drawn here; the other two branches leave
    // their result in labelText for the call at the end.
    drawValueLabel(label, text);
    return;
  }
  drawValueLabel(label, labelText);
}

// A flat-map coordinate clamped into the map's bounds; true when it was moved.
bool clampToMap(double& coordinate, bool longitude) {
  const ProjectSettings& p = projectSettings;
  const double low = longitude ? p.flatMapMinX : p.flatMapMinY;
  const double high = longitude ? p.flatMapMaxX : p.flatMapMaxY;
  const double before = coordinate;
  // The two bounds are sorted first because std::clamp requires the lower one not to exceed the
  // upper one.
  coordinate = std::clamp(coordinate, std::min(low, high), std::max(low, high));
  return coordinate != before;
}

// Steps (direction -1 or +1) or, with direction 0, stores the knob's value.
void positionCommand(bool longitude, int32_t direction) {
  FreeText* t = currentFreeTextRecord();
  if (!t) return;
  const int32_t knob = longitude ? 961 : 964;
  double& coordinate = longitude ? t->longitude : t->latitude;
  const bool flat = projectSettings.flatMapMode == 1 && t->screenFixed == 0;
  // Knob units per stored unit: 100 for screen positions, 3600 on an own map, 60 per degree on the
  // globe. A longitude of 12.5 degrees is knob value 750.
  const double unit = t->screenFixed != 0 ? 100.0 : flat ? 3600.0 : 60.0;
  // The limits are in knob units: 10000 is 100 on the screen, 10800 is 180 degrees of longitude or
  // 3 own-map units, and 5400 is 90 degrees of latitude.
  const int32_t bound = t->screenFixed != 0 ? 10000 : longitude || flat ? 10800 : 5400;
  const int32_t low = t->screenFixed != 0 ? 0 : -bound;
  int32_t v =
      direction == 0 ? knobValueOf(mainControls, knob) : truncatedKnobValue(coordinate * unit);
  // A step at the end of the knob's range returns before the undo step is recorded.
  if (direction < 0 && v <= low) return;
  if (direction > 0 && v >= bound) return;
  pushUndo(longitude ? undo::FreeTextLongitude : undo::FreeTextLatitude);
  // A step starts from the truncated value, so a fraction left by dragging is dropped: 750.6 steps
  // up to 751. Direction 0 adds nothing and stores the knob as it stands.
  v += direction;
  coordinate = v / unit;
  // The knob range can be wider than the map. If the map's bound moved the coordinate, the knob
  // value is derived again so that knob and record agree.
  if (flat && clampToMap(coordinate, longitude)) v = truncatedKnobValue(coordinate * unit);
  setKnobValue(mainControls, knob, v);
  drawPositionLabel(*t, longitude);
  invalidateView();
}

void editLine(int32_t line) {
  FreeText* t = currentFreeTextRecord();
  if (!t) return;
  // The node is passed along with the record's lines, as both carry the text. Both belong to the
  // same current index.
  editTextLine(1, line, freeTextNodes[projectSettings.currentFreeText], t->lines);
}

}  // namespace

bool onFreeTextCommand(int32_t kind, int32_t id) {
  // This is null without a current text, so the cases below that use the record test it first.
  FreeText* t = currentFreeTextRecord();
  switch (id) {
    case 953: if (kind == Button) newText(); return true;
    case 946: if (kind == Button) newTextAtPlace(); return true;
    case 954: if (kind == Button) deleteText(); return true;
    case 952: if (kind == Combo) chooseText(); return true;
    case 950: return true;  // read by the new-text button
    case 955: if (kind == Button) showLink(); return true;
    case 956: if (kind == Button) setLink(); return true;
    case 957:
      if (kind != Button || !t) return true;
      pushUndo(undo::FreeTextLink);
      t->linkedPointId = -1;
      t->panelState = -1;
      refreshSidePanel();
      invalidateView();
      return true;
    case 958:
      if (kind != Combo || !t) return true;
      pushUndo(undo::FreeTextStyle);
      if (selectedValueOf(mainControls, ctl::FreeTextStyleCombo) == t->fontStyle) return true;
      t->fontStyle = int16_t(selectedValueOf(mainControls, ctl::FreeTextStyleCombo));
      if (TLV::Object* node = freeTextNodes[projectSettings.currentFreeText])
        setNodeFont(node, t->fontStyle);
      refreshSidePanel();
      invalidateView();
      return true;
    case 4155: case 4156: case 4157:
      if (!t) return true;
      pushUndo(undo::FreeTextAlignment);
      // The three buttons have consecutive ids, giving alignment 0, 1 or 2; new texts start with
      // 1.
      t->align = int16_t(id - 4155);
      refreshSidePanel();
      invalidateView();
      return true;
    case 4159: case 4160:
      projectSettings.freeTextSubPage = int16_t(id - 4159);
      refreshSidePanel();
      return true;
    case 980: case 981: case 982: case 3099:
      // The fourth section's button lies outside the run of ids, so 3099 is mapped to 3 by hand
      // while 980 to 982 give 0 to 2.
      projectSettings.freeTextSection = int16_t(id == 3099 ? 3 : id - 980);
      refreshSidePanel();
      return true;
    case 947:
      if (kind != Combo || !t) return true;
      chooseAutoRotate(undo::FreeTextOrientation, ctl::FreeTextOrientationCombo, t->autoRotate, t->rotX, t->rotY, t->rotZ);
      invalidateView();
      return true;
    case 948:
      if (kind == Combo && t) chooseFade(undo::FreeTextFadeKinds, ctl::FreeTextFadeInCombo, t->fadeInKind, t->fadeInTime);
      return true;
    case 949:
      if (kind == Combo && t) chooseFade(undo::FreeTextFadeKinds, ctl::FreeTextFadeOutCombo, t->fadeOutKind, t->fadeOutTime);
      return true;
    case 961: case 964:
      // Here the knob's own value is stored, while the buttons below step by one: 962 and 963
      // change longitude, 965 and 966 latitude, the lower id of each pair going down.
      if (kind == RotaryKnob) positionCommand(id == 961, 0);
      return true;
    case 962: case 963: case 965: case 966:
      if (kind == Button) positionCommand(id <= 963, id == 962 || id == 965 ? -1 : 1);
      return true;
    default:
      break;
  }
  if (id >= 4150 && id <= 4154) {
    if (kind == TextField) editLine(id - 4150);
    return true;
  }
  // Both helpers return false for an id that is not theirs. Pressing the altitude knob or a time
  // knob also gives false, since only the rotation knobs store on a press.
  if (kind == RotaryKnob) return pressTextKnob(kKnobs, id, t);
  if (kind == Button) return stepTextKnob(kKnobs, id, t);
  return false;
}

// newTextAtPlace reaches its search and messages through this table, so other functions can be put
// in their place. Deleting and linking call showMessageBox directly and are not affected.
TextCommandDialogs textCommandDialogs = {textCommandPlaceSearch, textCommandMessage};

// Puts both default dialogs back after the table has been changed.
void resetTextCommandDialogs() {
  textCommandDialogs = {textCommandPlaceSearch, textCommandMessage};
}
