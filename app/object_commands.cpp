// The commands of the Objects tab: dispatch, the head object page and the stopover object page.
#include "app/object_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "animation/camera_evaluation.h"
#include "animation/scene_objects.h"
#include "app/item_steps.h"
#include "app/tab_commands.h"
#include "app/view_area.h"
#include "catalogues/object_page_panel.h"
#include "dialogs/colour_requester.h"
#include "dialogs/gallery_free_objects.h"
#include "dialogs/message_box.h"
#include "dialogs/object_selection_dialog.h"
#include "globe/editor_view.h"
#include "gui/control_access.h"
#include "gui/file_dialog.h"
#include "gui/gui_window.h"
#include "gui/text_tables.h"
#include "gui/value_format.h"
#include "mainwindow/knobs/knob_handlers.h"
#include "mainwindow/mainwindow.h"
#include "model/free_objects.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"
#include "platform/text.h"

namespace object_commands {

// The text passes through the shared labelText buffer, so it has to be drawn before another format
// call overwrites it.
void drawIntLabel(int32_t label, int32_t textNumber, int32_t value) {
  formatLabelInt(textNumber, value);
  drawValueLabel(label, labelText);
}

// The value counts hundredths: a distance knob at 1250 is shown as 12.50. Like drawIntLabel it
// goes through labelText.
void drawHundredthsLabel(int32_t label, double value) {
  formatLabelDouble(465, value / 100.0);
  drawValueLabel(label, labelText);
}

void drawTimecodeLabel(int32_t label, int32_t frames) {
  char16_t text[32] = {};
  formatTimecode(frames, text);
  drawValueLabel(label, text);
}

// `capacity` must be the size of the array that `start` points to, since that is how far it may be
// read. The result is empty on cancel and also when the dialog returns an empty path, and the
// preference then stays as it was.
std::u16string choosePictureFrom(const char16_t* start, size_t capacity) {
  char16_t path[fileDialogPathSize] = {};
  std::u16string folder = platform::u16FromArray(start, capacity);
  const size_t cut = folder.find_last_of(u"/\\");
  folder = cut == std::u16string::npos ? std::u16string() : folder.substr(0, cut + 1);
  platform::u16ToArray(path, fileDialogPathSize, folder);
  if (!objectCommandDialogs.choosePicture(path)) return std::u16string();
  std::u16string chosen = platform::u16FromArray(path, fileDialogPathSize);
  if (chosen.empty()) return chosen;
  // The full path with the file name goes into imagesFolder, not just its folder. That is why the
  // start is cut again at the next call.
  platform::u16ToArray(preferences.imagesFolder, chosen);
  return chosen;
}

// Bit 0x10 of the dialog result asks for real size, and the model's own radius is then ignored.
// The radius is 500000 divided by the reference's scale: a scale of 2 gives 250000, while 0, a
// negative number or NaN falls back to 500000.
double chosenObjectRadius(const PoolObjectRef& ref, int32_t result, double modelRadius) {
  if (!(result & 0x10)) return modelRadius;
  const float factor = ref.scale;
  // A broken factor would make the object infinitely large.
  return std::isfinite(factor) && factor > 0 ? 500000.0 / factor : 500000.0;
}

void refreshAndInvalidate() {
  refreshSidePanel();
  invalidateView();
}

// The text number doubles as the format selector, so the knob tables need no separate field for
// it. Only the hundredths format receives the double as it is; the other two drop the fraction.
void drawKnobLabel(int32_t label, int32_t text, double value) {
  if (text == 0)
    drawTimecodeLabel(label, int32_t(value));
  else if (text == 465)
    drawHundredthsLabel(label, value);
  else
    drawIntLabel(label, text, int32_t(value));
}

}  // namespace object_commands

namespace {

using namespace object_commands;

int32_t chooseObjectDefault(PoolObjectRef* ref, int32_t placement, double longitude, double latitude) {
  return objectSelectionDialog(ref, placement, areaWidth(), areaHeight(), longitude, latitude);
}
bool choosePictureDefault(char16_t* path) {
  return fileDialog(mainWindow, path, textOf(txt::ImagesFilter_521), FileDialogOpen, nullptr) != 0;
}
int32_t askDefault(int32_t textNumber, int32_t flags) {
  return showMessageBox(textOf(textNumber), flags, areaWidth(), areaHeight());
}
int32_t chooseTintDefault(uint32_t* colour) { return chooseColor(colour, 0, areaWidth(), areaHeight()); }

// The current waypoint of the current route, or null.
Waypoint* currentPoint(int32_t& slot, int32_t& index) {
  // Both outputs are written before they are checked, so after a null result they may be out of
  // range. Callers must test the pointer before they use slot or index.
  slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= kRouteCount) return nullptr;
  index = projectSettings.currentPoint[slot];
  // The index has to lie within the route's point count and within the array. The entry itself may
  // still be null, which the caller sees as having no current waypoint.
  if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return nullptr;
  return waypoints[slot][index];
}

// Returns a reference into the key tracks, so assigning to it changes the project directly. There
// is no range check here: slot and index must come from a successful currentPoint. Tracks 0 and 1
// are the waypoint's longitude and latitude, 8 is the head object's size, and 9 to 14 are the
// tracks listed in headKnobs.
double& keyValue(int32_t slot, int32_t track, int32_t index) {
  return keyTracks[slot].tracks[track].keys[index].value;
}

// Calls the knob's value handler when the program has one; false without.
bool callKnobHandler(int32_t knob, int32_t value) {
  // Lets a step button take the same path as a turned knob. On false nothing has been stored or
  // drawn, and the caller has to do both itself.
  KnobCallback handler = panelKnobHandler(knob);
  if (!handler || !mainControls) return false;
  handler(mainControls->items, knob, value);
  return true;
}

// ---- head object ----------------------------------------------------------------------------

// The knobs of the head object's key tracks (orbit, distance, altitude, rotations).
struct HeadTrackKnob {
  // Ties one knob with its two step buttons, undo entry, label, format and range to the key track
  // it edits, so that a single loop in onHeadObjectCommand serves all of these knobs.
  KnobRow row;
  int32_t track;
};
// The track numbers must match those that selectHeadObject resets, 9 to 14. Distance and altitude
// count in hundredths, so 10000 is 100.00%. The rotations run over five full turns each way,
// because they are keys that the film moves between, while the stopover object's rotations stop at
// half a turn.
const HeadTrackKnob headKnobs[] = {
    {{ctl::HeadObjectRotationAroundPointKnob, ctl::HeadObjectRotationAroundPointDown,
      ctl::HeadObjectRotationAroundPointUp, undo::HeadObjectRotationAroundPoint,
      ctl::HeadObjectRotationAroundPointValueLabel, txt::FormatIntDegree, 0, 359}, 9},
    {{ctl::HeadObjectDistanceKnob, ctl::HeadObjectDistanceDown, ctl::HeadObjectDistanceUp,
      undo::HeadObjectDistance, ctl::HeadObjectDistanceValueLabel, txt::FormatFixed2Percent, 0,
      10000}, 10},
    {{ctl::HeadObjectAltitudeKnob, ctl::HeadObjectAltitudeDown, ctl::HeadObjectAltitudeUp,
      undo::HeadObjectAltitude, ctl::HeadObjectAltitudeValueLabel, txt::FormatFixed2Percent, 0,
      10000}, 11},
    {{ctl::HeadObjectRotationXKnob, ctl::HeadObjectRotationXDown, ctl::HeadObjectRotationXUp,
      undo::HeadObjectRotationX, ctl::HeadObjectRotationXValueLabel, txt::FormatIntDegree, -1800,
      1800}, 12},
    {{ctl::HeadObjectRotationYKnob, ctl::HeadObjectRotationYDown, ctl::HeadObjectRotationYUp,
      undo::HeadObjectRotationY, ctl::HeadObjectRotationYValueLabel, txt::FormatIntDegree, -1800,
      1800}, 13},
    {{ctl::HeadObjectRotationZKnob, ctl::HeadObjectRotationZDown, ctl::HeadObjectRotationZUp,
      undo::HeadObjectRotationZ, ctl::HeadObjectRotationZValueLabel, txt::FormatIntDegree, -1800,
      1800}, 14},
};

// The entry is cleared together with the removal, because other code tests this pointer to learn
// whether the waypoint has an object in the scene, as the kind combo does.
void removeHeadSceneObject(int32_t slot, int32_t index) {
  removeSceneObject(headObjects[slot][index]);
  headObjects[slot][index] = nullptr;
}

// Replaces the object according to the waypoint's kind: 1 opens the catalogue, 2 the picture
// dialog, and any other kind just removes what was there. The undo step comes first, so that it
// records the waypoint before its object and keys change.
void selectHeadObject(Waypoint& p, int32_t slot, int32_t index) {
  pushUndo(undo::HeadObjectReplaced);
  removeHeadSceneObject(slot, index);
  if (p.headObjectKind == 1) {
    // Playback is left before the dialog opens, and switchViewForTab below brings the tab's view
    // back. That call stands outside the result test, so it also runs after a cancel or a failed
    // load.
    leavePlayback();
    const int32_t r = objectCommandDialogs.chooseObject(&p.headObject, 0, keyValue(slot, 0, index),
                                                        keyValue(slot, 1, index));
    if (r != 0) {
      double radius = 0;
      if (TLV::Object* object = loadModelObject(p.headObject, 0, radius)) {
        headObjects[slot][index] = object;
        // Bit 0x4 asks for a fresh placement: orbit, distance, altitude and the three rotations go
        // to 0 and the size to that of the last new object. Without the bit the new model takes
        // over the old one's keys. Only the key of this waypoint is touched.
        if (r & 0x4) {
          for (int32_t t = 9; t <= 14; ++t) keyValue(slot, t, index) = 0;
          keyValue(slot, 8, index) = nextObjectSize;
        }
        p.headBaseSize = chosenObjectRadius(p.headObject, r, radius);
      }
    }
    switchViewForTab();
  } else if (p.headObjectKind == 2) {
    // The start and its capacity must be chosen by the same test: 260 belongs to the waypoint's
    // image path and 512 to the preference.
    const char16_t* start = p.headImage[0] ? p.headImage : preferences.imagesFolder;
    const std::u16string path = choosePictureFrom(start, p.headImage[0] ? 260 : 512);
    if (!path.empty()) {
      platform::u16ToArray(p.headImage, path);
      if (TLV::Object* picture = createPictureObject(p.headImage, 0)) {
        headObjects[slot][index] = picture;
        // A size key of 0 means that no size has been set here yet, as the size steps do not go
        // below 1. Only then are the defaults written, so exchanging one picture for another keeps
        // its size and rotation.
        if (keyValue(slot, 8, index) == 0) {
          for (int32_t t = 9; t <= 14; ++t) keyValue(slot, t, index) = 0;
          keyValue(slot, 8, index) = nextObjectSize;
        }
        p.headBaseSize = 100;
      }
    }
  }
  refreshAndInvalidate();
}

// The head object's controls of the current waypoint: its kind and object, orientation,
// motion, sizes, times and switches, then the knobs of its key tracks. True when `id` was one
// of them.
bool onHeadObjectCommand(int32_t id, Waypoint& p, int32_t slot, int32_t index) {
  switch (id) {
    case 615: {
      pushUndo(undo::HeadObjectKind);
      const int32_t chosen = selectedValueOf(mainControls, ctl::HeadObjectKindCombo);
      // The old object belongs to the former kind and has to leave the scene when the kind
      // changes. Picking the same kind again keeps it. No new object is loaded here; that happens
      // in selectHeadObject.
      if (chosen != p.headObjectKind && headObjects[slot][index]) removeHeadSceneObject(slot, index);
      p.headObjectKind = int16_t(chosen);
      refreshAndInvalidate();
      return true;
    }
    case 616:
      selectHeadObject(p, slot, index);
      return true;
    case 643: {
      pushUndo(undo::HeadObjectOrientation);
      p.headAutoRotate = int16_t(selectedValueOf(mainControls, ctl::HeadObjectOrientationCombo));
      // An automatic orientation replaces the manual one, so the three rotation keys of this
      // waypoint are cleared and the panel redrawn to show the zeros. Choosing 0 leaves the
      // rotations alone.
      if (p.headAutoRotate != 0) {
        for (int32_t t = 12; t <= 14; ++t) keyValue(slot, t, index) = 0;
        refreshSidePanel();
      }
      return true;
    }
    case 850:
    case 854: {
      // The two combos share this code, and `id` is itself the control that is read. The departure
      // fields serve the fade-in and the arrival fields the fade-out.
      const bool in = id == 850;
      pushUndo(in ? undo::HeadObjectDepartureFade : undo::HeadObjectArrivalFade);
      int16_t& effect = in ? p.departureEffect : p.arrivalEffect;
      int32_t& time = in ? p.departurePause : p.arrivalPause;
      const int32_t chosen = selectedValueOf(mainControls, id);
      // The time changes only when the fade is switched on or off. Going from 0 to 2 sets one
      // second, 2 to 1 keeps the length the user has set, and 1 to 0 clears it.
      if (effect != 0) {
        effect = int16_t(chosen);
        if (chosen == 0) time = 0;
      } else {
        effect = int16_t(chosen);
        if (chosen != 0) time = oneSecondOfFrames();
      }
      refreshSidePanel();
      return true;
    }
    case 645:
      pushUndo(undo::HeadObjectCalmMovement);
      p.headCalmMovement = uint8_t(selectedValueOf(mainControls, ctl::HeadObjectCalmMovementCombo));
      invalidateView();
      return true;
    case 648:
      pushUndo(undo::HeadObjectMotionMode);
      p.motionMode = uint8_t(selectedValueOf(mainControls, ctl::HeadObjectMotionModeCombo));
      projectSettings.previewsOutdated = 1;
      refreshAndInvalidate();
      return true;
    case 638:
      setFromSwitch(undo::HeadObjectAutomaticDirection, ctl::HeadObjectAutomaticDirectionSwitch, p.headAutoDirection);
      return true;
    case 644:
      setFromSwitch(undo::HeadObjectSizeStatic, ctl::HeadObjectSizeStaticSwitch, p.headSizeStatic);
      return true;
    case 647:
      pushUndo(undo::HeadObjectStopAtStopover);
      // The field holds the opposite of the switch: on stores 0 and off stores 1. Code that reads
      // or presets it must invert it in the same way.
      p.headAnimationStops = uint8_t(1 - controlValueOf(mainControls, ctl::HeadObjectStopAtStopoverSwitch));
      invalidateView();
      return true;
    case 851:
    case 855: {
      const bool in = id == 851;
      pushUndo(in ? undo::HeadObjectFadeInTime : undo::HeadObjectFadeOutTime);
      const int32_t v = knobValueOf(mainControls, id);
      (in ? p.departurePause : p.arrivalPause) = v;
      drawTimecodeLabel(in ? 1852 : 1855, v);
      return true;
    }
    case 618:
    case 619: {
      int32_t v = int32_t(keyValue(slot, 8, index));
      // When stepValue reports no step there is nothing to store, yet the id was one of ours, so
      // the result is still true. The lower limit of 1 keeps the size from reaching 0, which
      // selectHeadObject takes as unset.
      if (!stepValue(undo::HeadObjectSize, ctl::HeadObjectSizeKnob, v, 1, 1000, id == 619)) return true;
      // Storing, remembering the size for the next new object and drawing are done here only when
      // no handler took the value, so a step is not applied twice.
      if (!callKnobHandler(ctl::HeadObjectSizeKnob, v)) {
        keyValue(slot, 8, index) = v;
        nextObjectSize = v;
        drawIntLabel(1613, 463, v);
        invalidateView();
      }
      return true;
    }
    case 650:
    case 651: {
      int32_t v = p.flightAltitude;
      if (!stepValue(undo::HeadObjectFlightAltitude, ctl::HeadObjectFlightAltitudeKnob, v, 1, 1000, id == 651)) return true;
      if (!callKnobHandler(ctl::HeadObjectFlightAltitudeKnob, v)) {
        p.flightAltitude = uint16_t(v);
        drawIntLabel(1633, 463, v);
        invalidateView();
      }
      return true;
    }
    case 852:
    case 853:
    case 856:
    case 857: {
      // Of the four buttons that reach this point, 852 and 853 belong to the fade-in and 856 and
      // 857 to the fade-out, the higher of each pair counting up. The range is 0 to 300 frames.
      const bool in = id <= 853;
      int32_t& time = in ? p.departurePause : p.arrivalPause;
      int32_t v = time;
      if (!stepValue(in ? 134 : 136, in ? 851 : 855, v, 0, 300, id == 853 || id == 857)) return true;
      time = v;
      drawTimecodeLabel(in ? 1852 : 1855, v);
      return true;
    }
    default:
      break;
  }
  // Each row recognises its knob and its two buttons. Other means that the id is not in this row,
  // so the search goes on; Unchanged means it was, but the value stays, so nothing is stored or
  // redrawn.
  for (const HeadTrackKnob& k : headKnobs) {
    int32_t v = 0;
    // The key is a double but the knobs work in whole steps, so a key of 12.7 counts as 12 here.
    const int32_t current = int32_t(keyValue(slot, k.track, index));
    const KnobInput input = readKnobRow(k.row, id, current, true, v);
    if (input == KnobInput::Other) continue;
    if (input == KnobInput::Unchanged) return true;
    // A step goes through the knob's value handler when the program has one.
    if (id != k.row.knob && callKnobHandler(k.row.knob, v)) return true;
    keyValue(slot, k.track, index) = v;
    drawKnobLabel(k.row.label, k.row.text, v);
    invalidateView();
    return true;
  }
  return false;
}

// ---- stopover object ------------------------------------------------------------------------

// The stopover object's knobs of its own fields (position and rotations).
struct StopoverKnob {
  // The member pointer names the waypoint field that the knob edits. These values belong to the
  // waypoint itself, unlike the head object's, which are keys in the tracks.
  KnobRow row;
  double Waypoint::*field;
};
const StopoverKnob stopoverKnobs[] = {
    {{ctl::StopObjectRotationAroundPointKnob, ctl::StopObjectRotationAroundPointDown,
      ctl::StopObjectRotationAroundPointUp, undo::StopObjectRotationAroundPoint,
      ctl::StopObjectRotationAroundPointValueLabel, txt::FormatIntDegree, 0, 359},
     &Waypoint::stopoverObjectOrbit},
    {{ctl::StopObjectDistanceKnob, ctl::StopObjectDistanceDown, ctl::StopObjectDistanceUp,
      undo::StopObjectDistance, ctl::StopObjectDistanceValueLabel, txt::FormatFixed2Percent, 0,
      10000}, &Waypoint::stopoverObjectDistance},
    {{ctl::StopObjectAltitudeKnob, ctl::StopObjectAltitudeDown, ctl::StopObjectAltitudeUp,
      undo::StopObjectAltitude, ctl::StopObjectAltitudeValueLabel, txt::FormatFixed2Percent, 0,
      10000}, &Waypoint::stopoverObjectAltitude},
    {{ctl::StopObjectRotationXKnob, ctl::StopObjectRotationXDown, ctl::StopObjectRotationXUp,
      undo::StopObjectRotationX, ctl::StopObjectRotationXValueLabel, txt::FormatIntDegree, -180,
      180}, &Waypoint::stopoverObjectRotX},
    {{ctl::StopObjectRotationYKnob, ctl::StopObjectRotationYDown, ctl::StopObjectRotationYUp,
      undo::StopObjectRotationY, ctl::StopObjectRotationYValueLabel, txt::FormatIntDegree, -180,
      180}, &Waypoint::stopoverObjectRotY},
    {{ctl::StopObjectRotationZKnob, ctl::StopObjectRotationZDown, ctl::StopObjectRotationZUp,
      undo::StopObjectRotationZ, ctl::StopObjectRotationZValueLabel, txt::FormatIntDegree, -180,
      180}, &Waypoint::stopoverObjectRotZ},
};

// Its size and times; the stop time's knob press stores nothing.
struct StopoverShortKnob {
  // `redraw` says whether a change needs the 3D view drawn again, and `pressStores` is handed to
  // readKnobRow for the press of the knob itself. The separate table is needed because these
  // fields are int16_t and not double.
  KnobRow row;
  bool redraw, pressStores;
  int16_t Waypoint::*field;
};
// A text number of 0 makes drawKnobLabel show a timecode. The two fade times change nothing in the
// still view and so do not redraw it.
const StopoverShortKnob stopoverShortKnobs[] = {
    {{ctl::StopObjectSizeKnob, ctl::StopObjectSizeDown, ctl::StopObjectSizeUp, undo::StopObjectSize,
      ctl::StopObjectSizeValueLabel, txt::FormatIntPercent, 1, 1000}, true, true,
     &Waypoint::stopoverObjectSize},
    {{ctl::StopObjectFadeInTimeKnob, ctl::StopObjectFadeInTimeDown, ctl::StopObjectFadeInTimeUp,
      undo::StopObjectFadeInTime, ctl::StopObjectFadeInTimeValueLabel, 0, 0, 300}, false, true,
     &Waypoint::stopoverFadeInTime},
    {{ctl::StopObjectFadeOutTimeKnob, ctl::StopObjectFadeOutTimeDown, ctl::StopObjectFadeOutTimeUp,
      undo::StopObjectFadeOutTime, ctl::StopObjectFadeOutTimeValueLabel, 0, 0, 300}, false, true,
     &Waypoint::stopoverFadeOutTime},
    {{ctl::StopObjectStopTimeKnob, ctl::StopObjectStopTimeDown, ctl::StopObjectStopTimeUp,
      undo::StopObjectStopTime, ctl::StopObjectStopTimeValueLabel, 0, 0, 15000}, true, false,
     &Waypoint::stopoverStopTime},
};

void removeStopoverSceneObject(int32_t slot, int32_t index) {
  removeSceneObject(stopoverObjects[slot][index]);
  stopoverObjects[slot][index] = nullptr;
}

// Works like selectHeadObject, with the waypoint's own fields in place of key tracks. Here each
// newly built object or picture takes nextObjectSize, while the head object may keep its former
// size. The position and rotation fields are left as they are.
void selectStopoverObject(Waypoint& p, int32_t slot, int32_t index) {
  pushUndo(undo::StopObjectReplaced);
  removeStopoverSceneObject(slot, index);
  if (p.stopoverObjectKind == 1) {
    leavePlayback();
    const int32_t r = objectCommandDialogs.chooseObject(&p.stopoverObject, 0,
                                                        keyValue(slot, 0, index), keyValue(slot, 1, index));
    // A non-zero result is enough here, as for the head object. The free object commands test bit
    // 0x1 instead.
    if (r != 0) {
      double radius = 0;
      if (TLV::Object* object = loadModelObject(p.stopoverObject, 0, radius)) {
        stopoverObjects[slot][index] = object;
        p.stopoverObjectSize = int16_t(nextObjectSize);
        p.stopoverModelRadius = chosenObjectRadius(p.stopoverObject, r, radius);
      }
    }
    switchViewForTab();
  } else if (p.stopoverObjectKind == 2) {
    const char16_t* start = p.stopoverImage[0] ? p.stopoverImage : preferences.imagesFolder;
    const std::u16string path = choosePictureFrom(start, p.stopoverImage[0] ? 260 : 512);
    if (!path.empty()) {
      platform::u16ToArray(p.stopoverImage, path);
      if (TLV::Object* picture = createPictureObject(p.stopoverImage, 0)) {
        stopoverObjects[slot][index] = picture;
        p.stopoverObjectSize = int16_t(nextObjectSize);
        p.stopoverModelRadius = 100;
      }
    }
  }
  refreshAndInvalidate();
}

// The stopover object's controls of the current waypoint: its kind and object, orientation,
// fades and switches, then its position, rotation, size and time knobs. True when `id` was one
// of them.
bool onStopoverObjectCommand(int32_t id, Waypoint& p, int32_t slot, int32_t index) {
  switch (id) {
    case 520: {
      pushUndo(undo::StopObjectKind);
      const int32_t chosen = selectedValueOf(mainControls, ctl::StopObjectKindCombo);
      // The object is removed only when the kind really changes and one is present; the next one
      // comes from selectStopoverObject.
      if (chosen != p.stopoverObjectKind && stopoverObjects[slot][index])
        removeStopoverSceneObject(slot, index);
      p.stopoverObjectKind = uint8_t(chosen);
      refreshAndInvalidate();
      return true;
    }
    case 521:
      selectStopoverObject(p, slot, index);
      return true;
    case 548:
      chooseAutoRotate(undo::StopObjectOrientation, ctl::StopObjectOrientationCombo, p.stopoverAutoRotate, p.stopoverObjectRotX, p.stopoverObjectRotY,
                       p.stopoverObjectRotZ);
      return true;
    case 800:
      chooseFade(undo::StopObjectFadeInKind, ctl::StopObjectFadeInCombo, p.stopoverFadeInKind, p.stopoverFadeInTime);
      return true;
    case 804:
      chooseFade(undo::StopObjectFadeOutKind, ctl::StopObjectFadeOutCombo, p.stopoverFadeOutKind, p.stopoverFadeOutTime);
      return true;
    case 518:
      setFromSwitch(undo::StopObjectAnimation, ctl::StopObjectAnimationSwitch, p.stopoverAnimationOn);
      return true;
    case 549:
      setFromSwitch(undo::StopObjectSizeStatic, ctl::StopObjectSizeStaticSwitch, p.stopoverSizeStatic);
      return true;
    default:
      break;
  }
  int32_t v = 0;
  // The double fields are tried first, then the int16_t ones. `v` is shared by both loops and
  // holds a usable value only after Changed.
  for (const StopoverKnob& k : stopoverKnobs) {
    const KnobInput input = readKnobRow(k.row, id, int32_t(p.*k.field), true, v);
    if (input == KnobInput::Other) continue;
    if (input == KnobInput::Changed) {
      p.*k.field = v;
      drawKnobLabel(k.row.label, k.row.text, v);
      invalidateView();
    }
    return true;
  }
  for (const StopoverShortKnob& k : stopoverShortKnobs) {
    const KnobInput input = readKnobRow(k.row, id, p.*k.field, k.pressStores, v);
    if (input == KnobInput::Other) continue;
    if (input == KnobInput::Changed) {
      // A stepped size is also the size of the next new object.
      if (k.row.knob == 522 && id != k.row.knob) nextObjectSize = v;
      // The cast loses nothing, as the largest limit in the table is 15000.
      p.*k.field = int16_t(v);
      drawKnobLabel(k.row.label, k.row.text, v);
      if (k.redraw) invalidateView();
    }
    return true;
  }
  return false;
}

// Ids of the two waypoint pages (controls that only work with a current waypoint).
bool isHeadPageControl(int32_t id) {
  // A new control of this page must fall within these ranges, or onPointObjectCommand will not
  // pass it on. The head and stopover ranges must not overlap, since the head page is asked first.
  return (id >= 615 && id <= 651) || (id >= 850 && id <= 857);
}
bool isStopoverPageControl(int32_t id) {
  return (id >= 518 && id <= 549) || (id >= 800 && id <= 810);
}

}  // namespace

// The entries are matched by position, so their order has to follow the members of
// ObjectCommandDialogs. The table can be changed at run time, which is how the commands run with
// other dialogs.
ObjectCommandDialogs objectCommandDialogs = {chooseObjectDefault, choosePictureDefault, askDefault,
                                             chooseTintDefault};

bool onPointObjectCommand(int32_t, int32_t id) {
  // The section selectors work without a waypoint.
  switch (id) {
    case 639: case 640: case 641: case 588:
      // The ids 639, 640 and 641 give sections 0, 1 and 2, while 588 lies outside that row and is
      // section 3. These cases must come before the range checks below, where 639 to 641 would be
      // swallowed when there is no waypoint.
      projectSettings.headObjectSection = int16_t(id == 588 ? 3 : id - 639);
      refreshSidePanel();
      return true;
    case 545: case 546: case 547: case 519:
      projectSettings.stopoverObjectSection = int16_t(id == 519 ? 3 : id - 545);
      refreshSidePanel();
      return true;
    default:
      break;
  }
  const bool head = isHeadPageControl(id), stopover = isStopoverPageControl(id);
  if (!head && !stopover) return false;
  int32_t slot = 0, index = 0;
  Waypoint* p = currentPoint(slot, index);
  // Without a current waypoint the command counts as handled, so it is not offered to the free
  // object commands.
  if (!p) return true;
  return head ? onHeadObjectCommand(id, *p, slot, index)
              : onStopoverObjectCommand(id, *p, slot, index);
}

bool onObjectCommand(int32_t kind, int32_t id) {
  // The free object commands are asked only when the waypoint pages did not claim the id.
  return onPointObjectCommand(kind, id) || onFreeObjectCommand(kind, id);
}
