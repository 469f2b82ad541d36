// The undo history: recording, merging and restoring of editing steps.
//
// Index
//   1. State and hook stand-ins
//   2. The table of action codes (what each code saves, its merge class and page section)
//   3. Locating the live bytes of a saved field
//   4. Recording (pushUndo, pushTextEditUndo, dropOldestUndoStep; the camera values an append
//      takes from the former last point, and their restore)
//   5. Restoring elements that were added or deleted (waypoints, free objects, free texts)
//   6. Rebuilding scene objects of restored records
//   7. undoLastStep
#include "model/undo.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "model/change_count.h"
#include "model/line_styles.h"
#include "model/model_hooks.h"
#include "model/project_reset.h"
#include "model/project_snapshot.h"
#include "platform/hook_registry.h"

// ---------------------------------------------------------------------------------------------
// 1. State and hook stand-ins

UndoStep undoHistory[kUndoCapacity];
// The live steps are undoHistory[0 .. undoCount-1], with the newest at undoCount-1. A new step is
// written into undoHistory[undoCount] and counted afterwards, so the count has to be below
// kUndoCapacity before a write; dropOldestUndoStep sees to that.
int32_t undoCount = 0;
uint32_t projectChangeCount = 1;
// pushTextEditUndo takes the recorded value of the edited line from here and the other four lines
// from the model. It must therefore hold the text from before the edit when that function is
// called.
char16_t textFieldOriginal[41] = {};
// Undo sets this when it changes which waypoints exist: the index of a point put back, the current
// point after an added one is taken away, or 0 after a begun route is undone.
int32_t pickedWaypoint = 0;
// 1 when undoing a camera point view changed that point's sun time, 0 when the saved sun time
// already matched. Other steps leave the value of the last such undo standing.
int32_t undoRestoredPointSunTime = 0;
// Undo calls these function pointers without testing them for null, so each member needs at least
// a do-nothing function. resetUndoHooks supplies one for a program part that has not put in its
// own.
UndoHooks undoHooks;

namespace {

void noBool(bool) {}
void noArgs() {}
void noInt(int32_t) {}
void noInt3(int32_t, int32_t, int32_t) {}
void noWater(double, double, double) {}
void noStepW(UndoStep&) {}
void noStep(const UndoStep&) {}
void noMove(int32_t, int32_t, double, double) {}
void noInsert(int32_t, int32_t, double, double, int32_t) {}
void noInt2(int32_t, int32_t) {}
void noTime(double) {}
TLV::Object* noModel(const PoolObjectRef&, int32_t, double&) { return nullptr; }
TLV::Object* noPicture(const char16_t*, int32_t) { return nullptr; }
TLV::Object* noText(const char16_t (*)[41], int32_t, int32_t) { return nullptr; }
void noLines(TLV::Object*, const char16_t (*)[41]) {}
void noFont(TLV::Object*, int32_t) {}
void noSelect(TLV::Object*, bool) {}

// Takes the table entry by reference and clears it after the release. A second call on the same
// entry then does nothing, and no table keeps a pointer to a released object.
void releaseEntry(TLV::Object*& entry) {
  if (entry) modelHooks.releaseSceneObject(entry);
  entry = nullptr;
}

// Without route editing the first waypoint of a simple-mode stage is read from the stage table.
int32_t stageStartFromTable() {
  const EasyAssistStages& e = projectSettings.easyAssistStages;
  const int32_t stage = e.easyStageCurrent;
  if (stage < 0 || stage >= kEasyAssistMaxStages) return 0;
  return std::max<int32_t>(0, e.easyStageFirstPoint[stage]);
}

// Removes waypoint `index` of the current slot: its three scene objects, its record, and moves
// the keys of all tracks, the record pointers and the object tables down by one place.
void deleteWaypointDataInModel(int32_t index) {
  // Works on the current slot, not on a slot passed in, so undo has to make the step's route
  // current before it calls the hook. An invalid slot or index leaves the model untouched.
  const int32_t s = projectSettings.currentSlot;
  if (s < 0 || s >= kSlotCount) return;
  // The count is read once up front because it comes from track 0, which the loop over the tracks
  // below lowers.
  const int32_t n = slotPointCount(s);
  if (index < 0 || index >= n) return;
  // The scene-object tables are touched for route slots only. The camera track's slot has waypoint
  // records and keys but skips these tables here and in the shifts below.
  if (s < kRouteCount) {
    releaseEntry(headObjects[s][index]);
    releaseEntry(stopoverObjects[s][index]);
    releaseEntry(stopoverTexts[s][index]);
  }
  // The record is freed first, and its stale pointer is overwritten by the shift or by the null
  // below. Deleting index 1 of 4 points moves pointers 2 and 3 to places 1 and 2 and clears place
  // 3.
  releaseWaypoint(waypoints[s][index]);
  for (int32_t i = index; i + 1 < n; ++i) {
    waypoints[s][i] = waypoints[s][i + 1];
    if (s < kRouteCount) {
      headObjects[s][i] = headObjects[s][i + 1];
      stopoverObjects[s][i] = stopoverObjects[s][i + 1];
      stopoverTexts[s][i] = stopoverTexts[s][i + 1];
    }
  }
  waypoints[s][n - 1] = nullptr;
  if (s < kRouteCount) {
    // After the shift the last object is listed twice, at n-2 and n-1. Clearing the old place
    // keeps one owner per object, so a later release cannot hit the same object twice.
    headObjects[s][n - 1] = stopoverObjects[s][n - 1] = stopoverTexts[s][n - 1] = nullptr;
  }
  for (KeyTrack& t : keyTracks[s].tracks) {
    // Each track is closed up by its own count, since a track may hold fewer keys than the slot
    // has points. With 5 keys and index 1, three keys move down and the count becomes 4; a track
    // without a key at this index is left alone.
    const int32_t c = std::min<int32_t>(t.count, kMaxPoints);
    if (index < c) {
      std::memmove(&t.keys[index], &t.keys[index + 1], sizeof(TrackKey) * (c - index - 1));
      t.count = c - 1;
    }
  }
}

// These forwarders read modelHooks when they are called instead of copying its pointers at
// start-up, so a model hook that is set later still takes effect.
void deleteRouteThroughModel() { modelHooks.deleteRoute(); }
void rebuildSlotThroughModel(int32_t slot) { modelHooks.rebuildLineStyleSlot(slot); }
void markersThroughModel() { modelHooks.rebuildWaypointMarkers(); }
void releaseNothing() {}

}  // namespace

// Puts every hook back to its default. Five defaults do real work on the model (waypoint markers,
// waypoint data, route deletion, line-style slots and the stage start); the others do nothing or
// return null.
void resetUndoHooks() {
  UndoHooks& h = undoHooks;
  h.setUndoButtonEnabled = noBool;
  h.updateToolbarState = noArgs;
  h.drawCameraStrip = noInt;
  h.scrollCameraStrip = noArgs;
  h.redrawTimeBar = noArgs;
  h.setKnobValue = noInt2;
  h.setEasyAssistLineSize = noInt;
  h.setEasyAssistTextHeight = noInt;
  h.setEasyTextPanelChoices = noInt3;
  h.setDofEnabled = noBool;
  h.setDofStrength = noInt;
  h.setDofFocus = noInt;
  h.setWaterLook = noWater;
  h.recordCameraExtras = noStepW;
  h.restoreCameraStep = noStep;
  h.freeCameraPreviews = noArgs;
  h.recomputeTiming = noArgs;
  h.applyEasyAssistStages = noArgs;
  h.rebuildWaypointMarkers = markersThroughModel;
  h.deleteLastRouteStage = noArgs;
  h.deleteLastEasyAssistStage = noArgs;
  h.deleteWaypointData = deleteWaypointDataInModel;
  h.deleteRoute = deleteRouteThroughModel;
  h.rebuildLineStyleSlot = rebuildSlotThroughModel;
  h.applyEasyAssistLineStyle = noInt;
  h.currentEasyAssistStageStart = stageStartFromTable;
  h.shiftStagesAfterInsert = noArgs;
  h.setStopoverObjectEffect = noInt;
  h.setStopoverObjectTransition = noInt;
  h.setStopoverTextEffect = noInt;
  h.setStopoverTextTransition = noInt;
  h.refreshTextsOfFontStyle = noInt;
  h.moveControlPoint = noMove;
  h.insertControlPoint = noInsert;
  h.removeControlPoint = noInt2;
  h.selectControlPoint = noInt2;
  h.setControlPointKind = noInt3;
  h.resetRouteSamplesBuilt = noArgs;
  h.clearCurrentRouteSamples = noArgs;
  h.updateCurrentItinerary = noTime;
  h.applyCompassRosePreset = noArgs;
  h.applyNavigationGlobePreset = noArgs;
  h.releaseNavigationGlobe = releaseNothing;
  h.loadModelObject = noModel;
  h.createPictureObject = noPicture;
  h.createTextObject = noText;
  h.setTextLines = noLines;
  h.setTextFontStyle = noFont;
  h.selectInView = noSelect;
}

namespace {
// The static object runs this at program start. It has to stay below undoHooks, because objects of
// one source file are initialised in the order of their definitions.
struct HookInit {
  HookInit() { resetUndoHooks(); }
} hookInit;

// ---------------------------------------------------------------------------------------------
// 2. The table of action codes

// Where a saved field lives.
enum Where : uint8_t {
  wPoint,        // the identified waypoint (or camera point), image waypointImage
  wStageFirst,   // the first waypoint of the current simple-mode stage
  wKeyValue,     // value of the point's key in `track`
  wKeyKind,      // kind of the point's key in `track`
  wKeyWhole,     // the point's whole key in `track`
  wFreeObject,   // freeObjects[freeObjectIndex], image freeObjectImage
  wFreeText,     // freeTexts[freeTextIndex], image freeTextImage
  wStyle,        // fontStyles[shortValue], image fontStyleImage
  wSetting,      // a ProjectSettings field saved in a step value
  wEasyStage,    // an element [easyStageCurrent] of a simple-mode stage array, in a step value
  wStageTime,    // stageDuration[slot][stage], in shortValue
  wLineColor1,   // lineStyleColor1 of the stage's first waypoint's line-style slot
  wLineColor2,
  wSunTimes,     // the six project sun times
};

// Names the step member that holds a saved setting. A step has one member of each kind, so a code
// can save one short, one int, one byte and one double at most. Fields that go into one of the
// step's record images use vNone. The style groups already use shortValue for the style index, so
// their codes must not save a vShort field.
enum StepValue : uint8_t { vNone, vShort, vInt, vByte, vDouble };

// The group decides three things that have to agree: what recordIdentity stores in the step, what
// makeCurrent selects before the undo, and what resolve looks up in the live model. A new group
// needs a case in each of them, or a deliberate fall to the default.
enum Group : uint8_t {
  gNone,      // project settings: no identity
  gPoint,     // route point of currentSlot
  gEasy,      // simple-mode stage codes (point identity, stage = easyStageCurrent)
  gStage,     // route stage codes: slot and stage recorded, nothing made current
  gCamera,    // current camera point
  // Recorded and resolved as camera point 0 whatever point is current. makeCurrent has no case for
  // it, so undo leaves the user's current camera point alone.
  gCamera0,   // camera point 0
  gFreeObject,
  gFreeText,
  gStyleOfPoint,  // style of the current waypoint's stopover text
  gStyleOfText,   // style of the current free text
  gStyleWhole,    // currentFontStyle
  gStyleZero,     // style 0 (simple-mode font size)
};

// One saved piece of a step. For records the same offset serves the live record and its image in
// the step, because both have the same type; for settings it is an offset into ProjectSettings.
// Key fields use the track number instead and leave the offset at 0.
struct Field {
  Where where;
  StepValue value;
  int16_t track;
  uint16_t offset;
  uint16_t size;
};

// What the history knows about one action code. used without records marks a code that is valid
// but leaves no step, such as the route-line style edits 25 to 28; pushUndo then just notes the
// change.
struct CodeInfo {
  bool used = false;
  bool records = false;
  Group group = gNone;
  UndoMerge merge = undoMergeNever;
  // Panel section that setSection reopens when the step is undone; -1 leaves the open section as
  // it is.
  int8_t section = -1;
  uint8_t count = 0;
  // define copies its list in without comparing it with this size, so a code may have at most 24
  // fields. The longest lists now, WaypointDeleted and StopTextOn, have 16.
  Field fields[24];
};

// Indexed directly by action code. Codes that no define call names keep used and records false, so
// they are reported as undefined and never make a step.
CodeInfo codes[kUndoClearHistory + 1];

// These macros take offset and size from the member itself, so a field that moves or changes width
// needs no edit here. The WPO, FOO and FTO forms take a raw record offset of a two-byte effect
// word and do not follow such a change.
#define WP(f) Field{wPoint, vNone, 0, offsetof(Waypoint, f), sizeof(Waypoint::f)}
#define WPO(off) Field{wPoint, vNone, 0, static_cast<uint16_t>(off), 2}
#define FIRST(f) Field{wStageFirst, vNone, 0, offsetof(Waypoint, f), sizeof(Waypoint::f)}
#define FO(f) Field{wFreeObject, vNone, 0, offsetof(FreeObject, f), sizeof(FreeObject::f)}
#define FOO(off) Field{wFreeObject, vNone, 0, static_cast<uint16_t>(off), 2}
#define FT(f) Field{wFreeText, vNone, 0, offsetof(FreeText, f), sizeof(FreeText::f)}
#define FTO(off) Field{wFreeText, vNone, 0, static_cast<uint16_t>(off), 2}
#define ST(f) Field{wStyle, vNone, 0, offsetof(FontStyle, f), sizeof(FontStyle::f)}
#define SET(f, v) Field{wSetting, v, 0, offsetof(ProjectSettings, f), sizeof(ProjectSettings::f)}
// The offset is that of the array's first element and the size that of one element. locate adds
// size times the current stage, so for two-byte elements stage 3 lies 6 bytes past the start.
#define EASY(f, v)                                                                  \
  Field{wEasyStage, v, 0, offsetof(ProjectSettings, easyAssistStages.f),            \
        sizeof(EasyAssistStages::f[0])}
// The sizes 8, 4 and 24 are the value, the kind and the whole of a TrackKey, the last being the
// size its static_assert fixes.
#define KEYV(t) Field{wKeyValue, vNone, (t), 0, 8}
#define KEYK(t) Field{wKeyKind, vNone, (t), 0, 4}
#define KEYW(t) Field{wKeyWhole, vNone, (t), 0, 24}

struct Def {
  int code;
  Group group;
  UndoMerge merge;
  int section;
  std::initializer_list<Field> fields;
};

// The count starts again at 0, so defining a code twice replaces its field list instead of adding
// to it.
void define(const Def& d) {
  CodeInfo& c = codes[d.code];
  c.used = true;
  c.records = true;
  c.group = d.group;
  c.merge = d.merge;
  c.section = static_cast<int8_t>(d.section);
  c.count = 0;
  for (const Field& f : d.fields) c.fields[c.count++] = f;
}

// One-letter names keep the table rows short. A merging code keeps only the state from before the
// first edit of a run: a knob turned from 10 through 11 and 12 to 13 leaves one step, and undoing
// it gives 10.
constexpr UndoMerge N = undoMergeNever, A = undoMergeByAction, P = undoMergeByPoint,
                    S = undoMergeByStage, O = undoMergeByFreeObject, T = undoMergeByFreeText;

// The camera codes (1..13) and the route codes (15..38): what each saves of the camera points,
// the waypoints and their keys, and how repeated edits merge.
void defineCameraAndRoute() {
  define({undo::CameraFollows, gNone, N, -1, {SET(cameraFollows, vShort)}});
  define({undo::CameraCalmMovement, gNone, N, -1, {SET(calmMovement, vByte)}});
  define({undo::CameraPerspectivePreset, gNone, N, -1, {SET(cameraPreset, vShort)}});
  define({undo::CameraZoomCorrection, gNone, A, -1, {SET(zoomCorrection, vShort)}});
  define({undo::CameraRollMovement, gNone, N, -1, {SET(rollMovementOn, vInt)}});
  // The six sun times are handled as one special field, because they are separate members of the
  // settings; copySunTimes pairs each with its place in the step's array.
  define({undo::CameraSunTime, gNone, N, -1,
          {SET(sunTimePage, vByte), Field{wSunTimes, vNone, 0, 0, 12}}});
  // Works on camera point 0. Its sun fields are written back like any others, since the separate
  // sun rule covers the gCamera group only, and restoreSpecial then copies them to the project's
  // start and arrival times.
  define({undo::StaticCameraViewTaken, gCamera0, N, -1,
          {SET(cameraPointSection, vShort), WP(sunMinute), WP(sunDay), WP(sunYear), KEYV(2),
           KEYV(3), KEYV(4), KEYV(5), KEYV(6), KEYV(7)}});
  // The key values are saved but writeBack passes over them. They stay in the step, which
  // undoLastStep hands to the restoreCameraStep hook.
  define({undo::CameraViewTakenOver, gCamera0, N, -1,
          {SET(cameraPointSection, vShort), KEYV(4), KEYV(5), KEYV(6), KEYV(7)}});
  define({undo::CameraPointView, gCamera, N, -1,
          {SET(cameraPointSection, vShort), KEYV(4), KEYV(5), KEYV(6), KEYV(7),
           WP(timeOfDaySet), WP(sunMinute), WP(sunDay), WP(sunYear)}});
  // Both codes save the same state, but they are undone differently: the values of a deleted point
  // are not written back here, because its index may now belong to another point. The step goes to
  // restoreCameraStep instead.
  for (int code : {undo::CameraPointViewAndSettings, undo::CameraPointDeleted}) {
    define({code, gCamera, N, -1,
            {SET(cameraPointSection, vShort), KEYV(2), KEYV(3), KEYV(4), KEYV(5), KEYV(6),
             KEYV(7), WP(timeOfDaySet), WP(sunMinute), WP(sunDay), WP(sunYear),
             WP(stageFrames), WP(stopFrames), WP(accelerationPercent), WP(brakingPercent)}});
  }
  define({undo::CameraPointAdded, gCamera, N, -1,
          {SET(cameraPointSection, vShort), WP(timeOfDaySet)}});
  define({undo::SunTimeZone, gNone, N, -1, {SET(sunTimeZone, vShort)}});

  // Tracks 0 and 1 hold the position, longitude in 0 and latitude in 1. The undo also moves the
  // control point, in restoreSpecial.
  define({undo::WaypointDragged, gPoint, N, -1, {KEYV(0), KEYV(1)}});
  // Codes with an empty list save just the identity of what was added. Undoing them means removing
  // that element, which restoreSpecial does.
  define({undo::RouteBegun, gPoint, N, -1, {}});
  define({undo::StageAdded, gStage, N, -1, {}});
  define({undo::WaypointAdded, gPoint, N, -1, {}});
  // Saves the whole record and the point's key in all fifteen tracks. The step must be recorded
  // while the point still exists, because afterwards the same index names its neighbour or
  // nothing.
  define({undo::WaypointDeleted, gPoint, N, -1,
          {Field{wPoint, vNone, 0, 0, sizeof(Waypoint)}, KEYW(0), KEYW(1), KEYW(2), KEYW(3),
           KEYW(4), KEYW(5), KEYW(6), KEYW(7), KEYW(8), KEYW(9), KEYW(10), KEYW(11), KEYW(12),
           KEYW(13), KEYW(14)}});
  define({undo::StopoverSwitched, gPoint, N, -1, {WP(stopover)}});
  // The shape lives in two places, the point's flag and the interpolation kind of its two position
  // keys. Restoring one without the other would leave them in disagreement.
  define({undo::LineShape, gPoint, N, -1, {WP(angular), KEYK(0), KEYK(1)}});
  define({undo::WaypointPause, gPoint, P, -1, {WP(stopFrames)}});
  define({undo::LineLook, gPoint, N, -1, {WP(lineMode)}});
  // 25..28: route-line style edits mark the project modified and record nothing.
  for (int code : {undo::LineColor1, undo::LineColor2, undo::LinePattern, undo::LineObjectDistance})
    codes[code].used = true;
  define({undo::LineCalculation, gNone, N, -1, {SET(lineCalculation, vInt)}});
  // This code and LineCourse save the same flags byte, each as a whole. That works because steps
  // are undone newest first, so the byte passes back through its earlier states in order.
  define({undo::LineProgression, gNone, N, -1, {SET(lineProgressionFlags, vByte)}});
  define({undo::LineCourse, gNone, N, -1, {SET(lineProgressionFlags, vByte)}});
  define({undo::ProgressionColor, gNone, N, -1, {SET(lineProgressionColor, vInt)}});
  define({undo::FadeOff, gNone, N, -1, {SET(lineFadeoffOn, vByte)}});
  define({undo::FadeOffLength, gNone, A, -1, {SET(lineFadeoffLength, vInt)}});
}

// The simple mode's codes (39..67): most save fields of the current stage's points or of its
// stage arrays, so that undo finds them again through the stage current at recording.
void defineEasyAssist() {
  // The simple mode's font size is that of font style 0, so the group fixes the style index at 0
  // and the size can merge by action alone.
  define({undo::EasyAssistFontSize, gStyleZero, A, -1, {ST(fontSize)}});
  define({undo::EasyAssistLineSize, gNone, A, -1, {SET(easyAssistLineSize, vShort)}});
  define({undo::EasyAssistTextHeight, gNone, A, -1, {SET(easyAssistTextHeight, vInt)}});
  define({undo::EasyAssistTextOrientation, gNone, N, -1, {SET(easyAssistTextOrientation, vShort)}});
  define({undo::EasyAssistStopoverText, gEasy, N, -1,
          {WP(stopoverTextOn), WP(stopoverText), WP(stopoverTextEffectPreset),
           WP(stopoverTextAlign), WP(stopoverTextTransitionPreset)}});
  define({undo::EasyAssistTextEffect, gEasy, N, -1, {WP(stopoverTextEffectPreset)}});
  define({undo::EasyAssistTextTransition, gEasy, N, -1, {WP(stopoverTextTransitionPreset)}});
  define({undo::EasyAssistStopObject, gEasy, N, -1,
          {WP(stopoverObjectKind), WP(stopoverObject), WP(stopoverModelRadius),
           WP(stopoverEffectPreset), WP(stopoverTransitionPreset)}});
  define({undo::EasyAssistStopObjectReplaced, gEasy, N, -1,
          {WP(stopoverObject), WP(stopoverModelRadius), WP(stopoverEffectPreset),
           WP(stopoverTransitionPreset)}});
  define({undo::EasyAssistObjectEffect, gEasy, N, -1, {WP(stopoverEffectPreset)}});
  define({undo::EasyAssistObjectTransition, gEasy, N, -1, {WP(stopoverTransitionPreset)}});
  // The switch is kept in byteValue, while the two record fields of the stage's first point go
  // into waypointImage. Fields of the current point use that same image, so one code must not save
  // the same member of both points.
  define({undo::EasyAssistHeadObject, gEasy, N, -1,
          {EASY(easyStageTransportOn, vByte), FIRST(headObject), FIRST(headBaseSize)}});
  define({undo::EasyAssistHeadObjectReplaced, gEasy, N, -1,
          {FIRST(headObject), FIRST(headBaseSize)}});
  define({undo::EasyAssistCalmMovement, gEasy, N, -1, {FIRST(headCalmMovement)}});
  define({undo::EasyAssistStageTransition, gEasy, N, -1, {EASY(easyStageTransition, vByte)}});
  define({undo::EasyAssistMotionMode, gEasy, N, -1, {FIRST(motionMode)}});
  // Merges by stage, because the value sits in the stage's first point whichever point of the
  // stage is current.
  define({undo::EasyAssistFlightAltitude, gEasy, S, -1, {FIRST(flightAltitude)}});
  define({undo::EasyAssistRouteLine, gEasy, N, -1,
          {EASY(easyStageLineOn, vByte), Field{wLineColor1, vNone, 0, 0, 4},
           Field{wLineColor2, vNone, 0, 0, 4}}});
  define({undo::EasyAssistLineLook, gEasy, N, -1,
          {EASY(easyStageLinePreset, vByte), Field{wLineColor1, vNone, 0, 0, 4},
           Field{wLineColor2, vNone, 0, 0, 4}}});
  define({undo::EasyAssistLineColor1, gEasy, N, -1, {Field{wLineColor1, vNone, 0, 0, 4}}});
  define({undo::EasyAssistLineColor2, gEasy, N, -1, {Field{wLineColor2, vNone, 0, 0, 4}}});
  define({undo::EasyAssistBrakeAndAccelerate, gEasy, N, -1, {EASY(easyStageEase, vByte)}});
  define({undo::EasyAssistLineShape, gEasy, N, -1, {EASY(easyStageAngular, vByte)}});
  define({undo::EasyAssistCompassRose, gEasy, N, -1, {SET(easyAssistCompassPreset, vByte)}});
  define({undo::EasyAssistNavigationGlobe, gEasy, N, -1, {SET(easyAssistGlobePreset, vByte)}});
  define({undo::EasyAssistStopTime, gEasy, N, -1, {SET(easyAssistStopSeconds, vByte)}});
  define({undo::EasyAssistWaterReflections, gEasy, N, -1, {SET(waterReflections, vShort)}});
  define({undo::EasyAssistSectionTime, gNone, A, -1, {EASY(easyStageDuration, vShort)}});
  // The duration is found by the slot and stage stored in the step, so undo changes the stage that
  // was edited even when another one has been chosen since.
  define({undo::EasyAssistStageTime, gStage, S, -1, {Field{wStageTime, vShort, 0, 0, 2}}});
}

// The stopover object and head object codes (68..138), with the effect words the effect groups
// record by their offset in the waypoint record.
void defineStopoverAndHead() {
  define({undo::StopObjectKind, gPoint, N, -1, {WP(stopoverObjectKind)}});
  define({undo::StopObjectSizeStatic, gPoint, N, -1, {WP(stopoverSizeStatic)}});
  define({undo::StopObjectReplaced, gPoint, N, -1,
          {WP(stopoverObject), WP(stopoverObjectRotX), WP(stopoverObjectRotY),
           WP(stopoverObjectRotZ), WP(stopoverObjectSize)}});
  define({undo::StopObjectAnimation, gPoint, N, -1, {WP(stopoverAnimationOn)}});
  define({undo::StopObjectSize, gPoint, P, -1, {WP(stopoverObjectSize)}});
  // The number after the merge class is the panel section to reopen. In these groups 0 holds the
  // position fields, 1 the rotations, 2 the fades and stop time, and 3 the effects.
  define({undo::StopObjectRotationAroundPoint, gPoint, P, 0, {WP(stopoverObjectOrbit)}});
  define({undo::StopObjectDistance, gPoint, P, 0, {WP(stopoverObjectDistance)}});
  define({undo::StopObjectAltitude, gPoint, P, 0, {WP(stopoverObjectAltitude)}});
  define({undo::StopObjectRotationX, gPoint, P, 1, {WP(stopoverObjectRotX)}});
  define({undo::StopObjectRotationY, gPoint, P, 1, {WP(stopoverObjectRotY)}});
  define({undo::StopObjectRotationZ, gPoint, P, 1, {WP(stopoverObjectRotZ)}});
  define({undo::StopObjectOrientation, gPoint, N, -1, {WP(stopoverAutoRotate)}});
  // Choosing a fade kind saves the time as well, so undo restores the pair together. The time has
  // a code of its own for edits that change it alone.
  define({undo::StopObjectFadeInKind, gPoint, N, 2,
          {WP(stopoverFadeInKind), WP(stopoverFadeInTime)}});
  define({undo::StopObjectFadeOutKind, gPoint, N, 2,
          {WP(stopoverFadeOutKind), WP(stopoverFadeOutTime)}});
  define({undo::StopObjectFadeInTime, gPoint, P, 2, {WP(stopoverFadeInTime)}});
  define({undo::StopObjectFadeOutTime, gPoint, P, 2, {WP(stopoverFadeOutTime)}});
  define({undo::StopObjectStopTime, gPoint, P, 2, {WP(stopoverStopTime)}});
  // Effect words of the stopover object (code, record offset, merge).
  const struct { int code, offset; UndoMerge merge; } objectEffects[] = {
      {undo::StopObjectRotateXSpeed, 2200, P}, {undo::StopObjectRotateYSpeed, 2204, P},
      {undo::StopObjectRotateZSpeed, 2208, P}, {undo::StopObjectRotateXOn, 2198, N},
      {undo::StopObjectRotateYOn, 2202, N}, {undo::StopObjectRotateZOn, 2206, N},
      {undo::StopObjectBounceOn, 2254, N}, {undo::StopObjectBounceSpeed, 2256, P},
      {undo::StopObjectBounceHeight, 2258, P}, {undo::StopObjectScaleOn, 2260, N},
      {undo::StopObjectScaleSpeed, 2262, P}, {undo::StopObjectScaleRange, 2264, P},
      {undo::StopObjectScaleMode, 2266, N}, {undo::StopObjectOrbitOn, 2268, N},
      {undo::StopObjectOrbitSpeed, 2270, P}, {undo::StopObjectOrbitDistance, 2272, P}};
  // Each effect is one 16-bit word addressed by its record offset; 2200, for example, is
  // effects[(2200 - 2198) / 2] = effects[1]. Switches and modes do not merge, while speeds,
  // heights, ranges and distances merge per point.
  for (const auto& e : objectEffects) define({e.code, gPoint, e.merge, 3, {WPO(e.offset)}});

  // The head object's sixteen words lie in one unbroken run, 2222 to 2252, unlike those of the
  // stopover object and text, which are split into two runs.
  const struct { int code, offset; UndoMerge merge; } headEffects[] = {
      {undo::HeadObjectRotateXSpeed, 2224, P}, {undo::HeadObjectRotateYSpeed, 2228, P},
      {undo::HeadObjectRotateZSpeed, 2232, P}, {undo::HeadObjectRotateXOn, 2222, N},
      {undo::HeadObjectRotateYOn, 2226, N}, {undo::HeadObjectRotateZOn, 2230, N},
      {undo::HeadObjectBounceOn, 2234, N}, {undo::HeadObjectBounceSpeed, 2236, P},
      {undo::HeadObjectBounceHeight, 2238, P}, {undo::HeadObjectScaleOn, 2240, N},
      {undo::HeadObjectScaleSpeed, 2242, P}, {undo::HeadObjectScaleRange, 2244, P},
      {undo::HeadObjectScaleMode, 2246, N}, {undo::HeadObjectOrbitOn, 2248, N},
      {undo::HeadObjectOrbitSpeed, 2250, P}, {undo::HeadObjectOrbitDistance, 2252, P}};
  for (const auto& e : headEffects) define({e.code, gPoint, e.merge, 3, {WPO(e.offset)}});
  define({undo::HeadObjectKind, gPoint, N, -1, {WP(headObjectKind)}});
  // The head object's size and its three rotations are key values in tracks 8 and 12 to 14, not
  // members of the record, so they have to be saved next to the object reference.
  define({undo::HeadObjectReplaced, gPoint, N, -1,
          {WP(headObject), KEYV(8), KEYV(12), KEYV(13), KEYV(14)}});
  define({undo::HeadObjectAutomaticDirection, gPoint, N, -1, {WP(headAutoDirection)}});
  define({undo::HeadObjectCalmMovement, gPoint, N, -1, {WP(headCalmMovement)}});
  define({undo::HeadObjectMotionMode, gPoint, N, -1, {WP(motionMode)}});
  define({undo::HeadObjectFlightAltitude, gPoint, P, -1, {WP(flightAltitude)}});
  define({undo::HeadObjectStopAtStopover, gPoint, N, -1, {WP(headAnimationStops)}});
  define({undo::HeadObjectSizeStatic, gPoint, N, -1, {WP(headSizeStatic)}});
  // From here to HeadObjectRotationZ the values are read from tracks 8 to 14. A restore goes
  // through the point's key and needs the track to have a key at that index.
  define({undo::HeadObjectSize, gPoint, P, -1, {KEYV(8)}});
  define({undo::HeadObjectRotationAroundPoint, gPoint, P, 0, {KEYV(9)}});
  define({undo::HeadObjectDistance, gPoint, P, 0, {KEYV(10)}});
  define({undo::HeadObjectAltitude, gPoint, P, 0, {KEYV(11)}});
  define({undo::HeadObjectRotationX, gPoint, P, 1, {KEYV(12)}});
  define({undo::HeadObjectRotationY, gPoint, P, 1, {KEYV(13)}});
  define({undo::HeadObjectRotationZ, gPoint, P, 1, {KEYV(14)}});
  define({undo::HeadObjectOrientation, gPoint, N, -1, {WP(headAutoRotate)}});
  define({undo::HeadObjectDepartureFade, gPoint, N, 2, {WP(departureEffect), WP(departurePause)}});
  define({undo::HeadObjectFadeInTime, gPoint, P, 2, {WP(departurePause)}});
  define({undo::HeadObjectArrivalFade, gPoint, N, 2, {WP(arrivalEffect), WP(arrivalPause)}});
  define({undo::HeadObjectFadeOutTime, gPoint, P, 2, {WP(arrivalPause)}});
  define({undo::StopoverAcceleration, gPoint, P, -1, {WP(accelerationPercent)}});
  define({undo::StopoverBraking, gPoint, P, -1, {WP(brakingPercent)}});
}

// The free object codes (139..178), the stopover text codes (179..217, 249), the free text codes
// (218..255) and the text style codes (256..264), with the effect words of each.
void defineFreeObjectsAndTexts() {
  define({undo::FreeObjectAdded, gFreeObject, N, -1, {}});
  define({undo::FreeObjectReplaced, gFreeObject, N, -1, {FO(object), FO(imagePath)}});
  // A deleted free object is saved whole, so that it comes back exactly as it was (its effects
  // and base size too, which a field list would take from the neighbour that moved up).
  define({undo::FreeObjectDeleted, gFreeObject, N, -1,
          {Field{wFreeObject, vNone, 0, 0, sizeof(FreeObject)}}});
  define({undo::FreeObjectLink, gFreeObject, N, -1, {FO(linkedPointId)}});
  define({undo::FreeObjectSize, gFreeObject, O, -1, {FO(size)}});
  define({undo::FreeObjectLongitude, gFreeObject, O, 0, {FO(longitude)}});
  define({undo::FreeObjectLatitude, gFreeObject, O, 0, {FO(latitude)}});
  define({undo::FreeObjectAltitude, gFreeObject, O, 0, {FO(altitude)}});
  define({undo::FreeObjectDragged, gFreeObject, N, -1,
          {FO(longitude), FO(latitude), FO(altitude)}});
  define({undo::FreeObjectRotationX, gFreeObject, O, 1, {FO(rotX)}});
  define({undo::FreeObjectRotationY, gFreeObject, O, 1, {FO(rotY)}});
  define({undo::FreeObjectRotationZ, gFreeObject, O, 1, {FO(rotZ)}});
  // The offsets here count from the start of FreeObject. Unlike the waypoint effects, the switches
  // and the scale mode carry section -1 and so leave the open section alone.
  const struct { int code, offset; UndoMerge merge; int section; } objectEffects[] = {
      {undo::FreeObjectRotateXSpeed, 874, O, 3}, {undo::FreeObjectRotateYSpeed, 878, O, 3},
      {undo::FreeObjectRotateZSpeed, 882, O, 3}, {undo::FreeObjectRotateXOn, 872, N, -1},
      {undo::FreeObjectRotateYOn, 876, N, -1}, {undo::FreeObjectRotateZOn, 880, N, -1},
      {undo::FreeObjectBounceOn, 884, N, -1}, {undo::FreeObjectBounceSpeed, 886, O, 3},
      {undo::FreeObjectBounceHeight, 888, O, 3}, {undo::FreeObjectScaleOn, 890, N, -1},
      {undo::FreeObjectScaleSpeed, 892, O, 3}, {undo::FreeObjectScaleRange, 894, O, 3},
      {undo::FreeObjectScaleMode, 896, N, -1}, {undo::FreeObjectOrbitOn, 898, N, -1},
      {undo::FreeObjectOrbitSpeed, 900, O, 3}, {undo::FreeObjectOrbitDistance, 902, O, 3}};
  for (const auto& e : objectEffects)
    define({e.code, gFreeObject, e.merge, e.section, {FOO(e.offset)}});
  define({undo::FreeObjectOrientation, gFreeObject, N, -1, {FO(autoRotate)}});
  define({undo::FreeObjectSizeStatic, gFreeObject, N, -1, {FO(sizeStatic)}});
  define({undo::FreeObjectFadeInTime, gFreeObject, O, 2, {FO(fadeInTime)}});
  define({undo::FreeObjectFadeOutTime, gFreeObject, O, 2, {FO(fadeOutTime)}});
  define({undo::FreeObjectStopTime, gFreeObject, O, 2, {FO(stopTime)}});
  define({undo::FreeObjectFadeInKind, gFreeObject, N, 2, {FO(fadeInKind), FO(fadeInTime)}});
  define({undo::FreeObjectFadeOutKind, gFreeObject, N, 2, {FO(fadeOutKind), FO(fadeOutTime)}});
  define({undo::FreeObjectAnimation, gFreeObject, N, -1, {FO(animationOn)}});
  define({undo::FreeObjectFlags, gFreeObject, N, -1,
          {Field{wFreeObject, vNone, 0, offsetof(FreeObject, object) + 8, 4}}});

  const struct { int code, offset; UndoMerge merge; } textEffects[] = {
      {undo::StopTextRotateXSpeed, 2212, P}, {undo::StopTextRotateYSpeed, 2216, P},
      {undo::StopTextRotateZSpeed, 2220, P}, {undo::StopTextRotateXOn, 2210, N},
      {undo::StopTextRotateYOn, 2214, N}, {undo::StopTextRotateZOn, 2218, N},
      {undo::StopTextBounceOn, 2274, N}, {undo::StopTextBounceSpeed, 2276, P},
      {undo::StopTextBounceHeight, 2278, P}, {undo::StopTextScaleOn, 2280, N},
      {undo::StopTextScaleSpeed, 2282, P}, {undo::StopTextScaleRange, 2284, P},
      {undo::StopTextScaleMode, 2286, N}, {undo::StopTextOrbitOn, 2288, N},
      {undo::StopTextOrbitSpeed, 2290, P}, {undo::StopTextOrbitDistance, 2292, P}};
  for (const auto& e : textEffects) define({e.code, gPoint, e.merge, 3, {WPO(e.offset)}});
  define({undo::StopTextRotationAroundPoint, gPoint, P, 0, {WP(stopoverTextOrbit)}});
  define({undo::StopTextDistance, gPoint, P, 0, {WP(stopoverTextDistance)}});
  define({undo::StopTextAltitude, gPoint, P, 0, {WP(stopoverTextAltitude)}});
  define({undo::StopTextRotationX, gPoint, P, 1, {WP(stopoverTextRotX)}});
  define({undo::StopTextRotationY, gPoint, P, 1, {WP(stopoverTextRotY)}});
  define({undo::StopTextRotationZ, gPoint, P, 1, {WP(stopoverTextRotZ)}});
  define({undo::StopTextOrientation, gPoint, N, -1, {WP(stopoverTextOrientation)}});
  // This code and FreeTextLine are recorded by pushTextEditUndo and not by pushUndo. They still
  // need an entry here, because undo restores them through the same table as the other codes.
  define({undo::StopTextLine, gPoint, N, -1, {WP(stopoverText)}});
  define({undo::StopTextOn, gPoint, N, -1,
          {WP(stopoverTextOn), WP(stopoverText), WP(textFadeInKind), WP(textFadeOutKind),
           WP(textFadeInTime), WP(textStopTime), WP(textFadeOutTime), WP(stopoverTextOrbit),
           WP(stopoverTextDistance), WP(stopoverTextAltitude), WP(stopoverTextRotX),
           WP(stopoverTextRotY), WP(stopoverTextRotZ), WP(stopoverTextAlign),
           WP(stopoverTextOrientation), WP(stopoverTextStyle)}});
  define({undo::StopTextStyle, gPoint, N, -1, {WP(stopoverTextStyle)}});
  define({undo::StopTextFadeInTime, gPoint, P, -1, {WP(textFadeInTime)}});
  define({undo::StopTextFadeInKind, gPoint, N, -1, {WP(textFadeInKind), WP(textFadeInTime)}});
  define({undo::StopTextStopTime, gPoint, P, -1, {WP(textStopTime)}});
  define({undo::StopTextFadeOutTime, gPoint, P, -1, {WP(textFadeOutTime)}});
  define({undo::StopTextFadeOutKind, gPoint, N, -1, {WP(textFadeOutKind), WP(textFadeOutTime)}});
  define({undo::StopTextAlignment, gPoint, N, -1, {WP(stopoverTextAlign)}});

  define({undo::FreeTextAdded, gFreeText, N, -1, {}});
  define({undo::FreeTextDeleted, gFreeText, N, -1,
          {Field{wFreeText, vNone, 0, 0, sizeof(FreeText)}}});
  define({undo::FreeTextLink, gFreeText, N, -1, {FT(linkedPointId)}});
  define({undo::FreeTextStyle, gFreeText, N, -1, {FT(fontStyle)}});
  define({undo::FreeTextLongitude, gFreeText, T, 0, {FT(longitude)}});
  define({undo::FreeTextLatitude, gFreeText, T, 0, {FT(latitude)}});
  define({undo::FreeTextAltitude, gFreeText, T, 0, {FT(altitude)}});
  define({undo::FreeTextDragged, gFreeText, N, -1, {FT(longitude), FT(latitude), FT(altitude)}});
  define({undo::FreeTextRotationX, gFreeText, T, 1, {FT(rotX)}});
  define({undo::FreeTextRotationY, gFreeText, T, 1, {FT(rotY)}});
  define({undo::FreeTextRotationZ, gFreeText, T, 1, {FT(rotZ)}});
  const struct { int code, offset; UndoMerge merge; int section; } freeTextEffects[] = {
      {undo::FreeTextRotateXSpeed, 492, T, 3}, {undo::FreeTextRotateYSpeed, 496, T, 3},
      {undo::FreeTextRotateZSpeed, 500, T, 3}, {undo::FreeTextRotateXOn, 490, N, -1},
      {undo::FreeTextRotateYOn, 494, N, -1}, {undo::FreeTextRotateZOn, 498, N, -1},
      {undo::FreeTextBounceOn, 502, N, -1}, {undo::FreeTextBounceSpeed, 504, T, 3},
      {undo::FreeTextBounceHeight, 506, T, 3}, {undo::FreeTextScaleOn, 508, N, -1},
      {undo::FreeTextScaleSpeed, 510, T, 3}, {undo::FreeTextScaleRange, 512, T, 3},
      {undo::FreeTextScaleMode, 514, N, -1}, {undo::FreeTextOrbitOn, 516, N, -1},
      {undo::FreeTextOrbitSpeed, 518, T, 3}, {undo::FreeTextOrbitDistance, 520, T, 3}};
  for (const auto& e : freeTextEffects)
    define({e.code, gFreeText, e.merge, e.section, {FTO(e.offset)}});
  define({undo::FreeTextOrientation, gFreeText, N, -1, {FT(autoRotate)}});
  define({undo::FreeTextLine, gFreeText, N, -1, {FT(lines)}});
  define({undo::FreeTextAlignment, gFreeText, N, -1, {FT(align)}});
  // One code covers the change of either fade kind, so both kinds and both times are saved
  // together.
  define({undo::FreeTextFadeKinds, gFreeText, N, 2,
          {FT(fadeInKind), FT(fadeInTime), FT(fadeOutTime), FT(fadeOutKind)}});
  define({undo::FreeTextFadeInTime, gFreeText, T, 2, {FT(fadeInTime)}});
  define({undo::FreeTextFadeOutTime, gFreeText, T, 2, {FT(fadeOutTime)}});
  define({undo::FreeTextStopTime, gFreeText, T, 2, {FT(stopTime)}});

  // A font style can be used by several texts. The step therefore records the style's index in
  // shortValue and saves the style's own field in fontStyleImage, not anything of the text.
  define({undo::StopTextStyleSizeStatic, gStyleOfPoint, N, -1, {ST(sizeStatic)}});
  define({undo::FreeTextStyleSizeStatic, gStyleOfText, N, -1, {ST(sizeStatic)}});
  define({undo::StopTextStyleFontSize, gStyleOfPoint, A, -1, {ST(fontSize)}});
  define({undo::FreeTextStyleFontSize, gStyleOfText, A, -1, {ST(fontSize)}});
  define({undo::StopTextStyleBorder, gStyleOfPoint, N, -1, {ST(borderOn)}});
  define({undo::FreeTextStyleBorder, gStyleOfText, N, -1, {ST(borderOn)}});
  define({undo::StopTextStyleFontColor, gStyleOfPoint, N, -1, {ST(fontColor)}});
  define({undo::FreeTextStyleFontColor, gStyleOfText, N, -1, {ST(fontColor)}});
  define({undo::StopTextStyleBorderColor, gStyleOfPoint, N, -1, {ST(borderColor)}});
  define({undo::FreeTextStyleBorderColor, gStyleOfText, N, -1, {ST(borderColor)}});
  define({undo::TextStyleReplaced, gStyleWhole, N, -1,
          {Field{wStyle, vNone, 0, 0, sizeof(FontStyle)}}});
}

// The Optical FX codes (265..311): each saves one project setting, and the knobs' codes merge
// the steps of one drag into one.
void defineOpticalEffects() {
  define({undo::LightColor, gNone, N, -1, {SET(lightColor, vInt)}});
  define({undo::AmbientLightColor, gNone, N, -1, {SET(ambientLightColor, vInt)}});
  define({undo::Atmosphere, gNone, N, -1, {SET(atmosphereOn, vByte)}});
  define({undo::MoonAndStars, gNone, N, -1, {SET(moonAndStarsOn, vByte)}});
  define({undo::MountainHeight, gNone, A, -1, {SET(mountainHeight, vShort)}});
  define({undo::DepthOfField, gNone, N, -1, {SET(depthOfFieldOn, vByte)}});
  define({undo::DepthOfFieldStrength, gNone, A, -1, {SET(depthOfFieldStrength, vShort)}});
  define({undo::FocalLength, gNone, A, -1, {SET(depthOfFieldFocalLength, vShort)}});
  define({undo::WaterWaves, gNone, N, -1, {SET(waterWavesOn, vByte)}});
  define({undo::WaveHeight, gNone, A, -1, {SET(waveHeight, vShort)}});
  define({undo::WaveDirection, gNone, A, -1, {SET(waveDirection, vShort)}});
  define({undo::WaterMirroring, gNone, N, -1, {SET(waterMirroringOn, vShort)}});
  define({undo::CloudKind, gNone, N, -1, {SET(cloudKind, vShort)}});
  define({undo::CloudShiftX, gNone, A, -1, {SET(cloudShiftX, vShort)}});
  define({undo::CloudShiftY, gNone, A, -1, {SET(cloudShiftY, vShort)}});
  define({undo::WindDirection, gNone, A, -1, {SET(cloudWindDirection, vShort)}});
  define({undo::WindSpeed, gNone, A, -1, {SET(cloudWindSpeed, vShort)}});
  define({undo::CloudHeight, gNone, A, -1, {SET(cloudHeight, vShort)}});
  define({undo::DynamicObjectShadows, gNone, N, -1, {SET(dynamicShadowOn, vInt)}});
  define({undo::StaticObjectShadows, gNone, N, -1, {SET(staticShadowOn, vInt)}});
  define({undo::GlobalSize3dObjects, gNone, A, -1, {SET(global3DObjectSize, vDouble)}});
  define({undo::GlobalSizeImageObjects, gNone, A, -1, {SET(globalImageObjectSize, vDouble)}});
  define({undo::GlobalSizeTextObjects, gNone, A, -1, {SET(globalTextObjectSize, vDouble)}});
  define({undo::Particles, gNone, N, -1, {SET(particlesOn, vShort)}});
  define({undo::LensFlare, gNone, N, -1, {SET(lensFlareOn, vShort)}});
  define({undo::WaterReflections, gNone, N, -1, {SET(waterReflections, vShort)}});
  define({undo::CompassRoseMode, gNone, N, -1, {SET(compassRoseMode, vShort)}});
  define({undo::CompassX, gNone, A, -1, {SET(compassPositionX, vShort)}});
  define({undo::CompassY, gNone, A, -1, {SET(compassPositionY, vShort)}});
  define({undo::CompassSize, gNone, A, -1, {SET(compassSize, vShort)}});
  define({undo::CompassOpacity, gNone, A, -1, {SET(compassOpacity, vShort)}});
  define({undo::NavigationGlobeTexture, gNone, N, -1, {SET(navigationGlobeMode, vShort)}});
  define({undo::NavigationGlobeMarker, gNone, N, -1, {SET(navigationGlobeMarker, vShort)}});
  define({undo::NavigationGlobeX, gNone, A, -1, {SET(guidePositionX, vShort)}});
  define({undo::NavigationGlobeY, gNone, A, -1, {SET(guidePositionY, vShort)}});
  define({undo::NavigationGlobeSize, gNone, A, -1, {SET(guideSize, vShort)}});
  define({undo::Clouds, gNone, N, -1, {SET(cloudsOn, vInt)}});
  define({undo::DynamicShadowIntensity, gNone, A, -1, {SET(dynamicShadowIntensity, vShort)}});
  define({undo::StaticShadowIntensity, gNone, A, -1, {SET(staticShadowIntensity, vShort)}});
  define({undo::RouteLineStaticWidth, gNone, N, -1, {SET(lineStaticWidth, vInt)}});
  // The distance is saved with the two bytes after it, as one 32-bit value.
  define({undo::StaticShadowDistance, gNone, A, -1,
          {Field{wSetting, vInt, 0, offsetof(ProjectSettings, staticShadowDistance), 4}}});
  define({undo::StaticShadowAngle, gNone, A, -1, {SET(staticShadowAngle, vShort)}});
}

// Fills the table once at program start. Nothing in this file writes to it later, so looking a
// code up is a plain array read.
struct TableInit {
  TableInit() {
    defineCameraAndRoute();
    defineEasyAssist();
    defineStopoverAndHead();
    defineFreeObjectsAndTexts();
    defineOpticalEffects();
  }
} tableInit;

#undef WP
#undef WPO
#undef FIRST
#undef FO
#undef FOO
#undef FT
#undef FTO
#undef ST
#undef SET
#undef EASY
#undef KEYV
#undef KEYK
#undef KEYW

// Text edits need the wording from before typing began, which pushUndo has no access to. It skips
// these codes, and pushTextEditUndo records them.
bool isTextEditCode(UndoAction a) { return a == undo::StopTextLine || a == undo::FreeTextLine; }

// ---------------------------------------------------------------------------------------------
// 3. Locating the live bytes of a saved field

ProjectSettings& ps() { return projectSettings; }

// The element a step concerns, resolved against the live model; null members when it does not
// exist (any more).
struct Target {
  // Null when the recorded point no longer exists. The slot and index below can still be set in
  // that case, so a caller tests this pointer and not the index before it uses the point.
  Waypoint* point = nullptr;
  Waypoint* stageFirst = nullptr;
  int32_t slot = -1;
  int32_t index = -1;
  FreeObject* freeObject = nullptr;
  FreeText* freeText = nullptr;
  FontStyle* style = nullptr;
  // The simple mode's current stage at the moment of resolving, or -1 when it is out of range.
  int32_t easyStage = -1;
  // Taken from the stage's first point, and -1 when that point is missing or its number is not
  // below kLineStyleSlots. The line colours are then neither saved nor restored.
  int32_t lineStyleSlot = -1;
};

// Checks the slot before the count is read and the index before the pointer is read, so it accepts
// any integers, including the -1 that currentPointOf returns.
bool pointExists(int32_t slot, int32_t index) {
  return slot >= 0 && slot < kSlotCount && index >= 0 && index < slotPointCount(slot) &&
         index < kMaxPoints && waypoints[slot][index] != nullptr;
}

int32_t firstPointOfStage() {
  const int32_t i = undoHooks.currentEasyAssistStageStart();
  return i < 0 ? 0 : i;
}

// Finds the element a step was recorded for in the live model by the step's identity (slot,
// point, stage, free object, free text or style): undo writes only into what still exists, and
// a step whose element has gone is consumed without writing.
Target resolve(const CodeInfo& info, const UndoStep& step) {
  // Used both when a step is recorded and when it is undone, so the two directions address the
  // same bytes.
  Target t;
  switch (info.group) {
    case gPoint:
    case gEasy:
      // A slot that is not a route leaves t.slot at -1, and with it t.point at null. Fields of
      // that point are then skipped by locate.
      if (step.slot >= 0 && step.slot < kRouteCount) t.slot = step.slot;
      t.index = step.pointIndex;
      break;
    case gCamera:
      t.slot = cameraTrackSlot;
      t.index = step.pointIndex;
      break;
    case gCamera0:
      t.slot = cameraTrackSlot;
      t.index = 0;
      break;
    default:
      break;
  }
  if (t.slot >= 0 && pointExists(t.slot, t.index)) t.point = waypoints[t.slot][t.index];
  // The stage's first point is looked up through the current slot and stage, not through the step.
  // On undo makeCurrent therefore has to run first, or the values would land in the stage the user
  // has chosen since.
  if (info.group == gEasy) {
    const int32_t s = ps().currentSlot;
    const int32_t first = firstPointOfStage();
    if (pointExists(s, first)) t.stageFirst = waypoints[s][first];
    const int32_t stage = ps().easyAssistStages.easyStageCurrent;
    if (stage >= 0 && stage < kEasyAssistMaxStages) t.easyStage = stage;
    if (t.stageFirst && t.stageFirst->lineStyleSlot < kLineStyleSlots)
      t.lineStyleSlot = t.stageFirst->lineStyleSlot;
  }
  // EasyAssistSectionTime belongs to this group yet saves an element of a stage array, so the
  // current stage is needed here too.
  if (info.group == gNone) {
    const int32_t stage = ps().easyAssistStages.easyStageCurrent;
    if (stage >= 0 && stage < kEasyAssistMaxStages) t.easyStage = stage;
  }
  // Tested against the live count as well as the table size: a place beyond the count is still
  // valid memory but holds no object.
  if (info.group == gFreeObject && step.freeObjectIndex >= 0 &&
      step.freeObjectIndex < ps().freeObjectCount && step.freeObjectIndex < kMaxFreeObjects)
    t.freeObject = &freeObjects[step.freeObjectIndex];
  if (info.group == gFreeText && step.freeTextIndex >= 0 &&
      step.freeTextIndex < ps().freeTextCount && step.freeTextIndex < kMaxFreeTexts)
    t.freeText = &freeTexts[step.freeTextIndex];
  if (info.group == gStyleOfPoint || info.group == gStyleOfText ||
      info.group == gStyleWhole || info.group == gStyleZero) {
    // For the style groups shortValue is the style index, and the settings are taken to hold ten
    // styles, 0 to 9. Any other index leaves the style null.
    if (step.shortValue >= 0 && step.shortValue < 10)
      t.style = &ps().fontStyles[step.shortValue];
  }
  return t;
}

// The live bytes and the step's bytes of a field; false when the field's element is missing.
bool locate(const Field& f, const Target& t, UndoStep& step, uint8_t*& live, uint8_t*& saved) {
  // Yields two pointers of the same layout, one into the model and one into the step, so that
  // transfer can copy either way. A null saved pointer means that the value is kept in one of the
  // step's value members.
  auto bytes = [](auto* p) { return reinterpret_cast<uint8_t*>(p); };
  switch (f.where) {
    case wPoint:
      if (!t.point) return false;
      live = bytes(t.point) + f.offset;
      saved = bytes(&step.waypointImage) + f.offset;
      return true;
    case wStageFirst:
      if (!t.stageFirst) return false;
      live = bytes(t.stageFirst) + f.offset;
      saved = bytes(&step.waypointImage) + f.offset;
      return true;
    case wKeyValue:
    case wKeyKind:
    case wKeyWhole: {
      if (!t.point || f.track < 0 || f.track >= kTrackCount) return false;
      KeyTrack& track = keyTracks[t.slot].tracks[f.track];
      // Each track has its own count, which can be lower than the slot's point count, so the key
      // is checked against its own track.
      if (t.index >= track.count) return false;
      TrackKey& key = track.keys[t.index];
      TrackKey& keep = step.trackKeys[f.track];
      if (f.where == wKeyValue) {
        live = bytes(&key.value);
        saved = bytes(&keep.value);
      } else if (f.where == wKeyKind) {
        live = bytes(&key.kind);
        saved = bytes(&keep.kind);
      } else {
        live = bytes(&key);
        saved = bytes(&keep);
      }
      return true;
    }
    case wFreeObject:
      if (!t.freeObject) return false;
      live = bytes(t.freeObject) + f.offset;
      saved = bytes(&step.freeObjectImage) + f.offset;
      return true;
    case wFreeText:
      if (!t.freeText) return false;
      live = bytes(t.freeText) + f.offset;
      saved = bytes(&step.freeTextImage) + f.offset;
      return true;
    case wStyle:
      if (!t.style) return false;
      live = bytes(t.style) + f.offset;
      saved = bytes(&step.fontStyleImage) + f.offset;
      return true;
    case wSetting:
      live = bytes(&ps()) + f.offset;
      saved = nullptr;
      return true;
    case wEasyStage:
      if (t.easyStage < 0) return false;
      // The table's offset leads to the array's first element; the current stage selects the
      // element within it.
      live = bytes(&ps()) + f.offset + f.size * t.easyStage;
      saved = nullptr;
      return true;
    case wStageTime: {
      // Takes slot and stage straight from the step, because the gStage group resolves no point
      // and sets neither of them in the target.
      if (step.slot < 0 || step.slot >= kRouteCount || step.stage < 0 ||
          step.stage >= kMaxRouteStages)
        return false;
      live = bytes(&ps().routeStages.stageDuration[step.slot][step.stage]);
      saved = nullptr;
      return true;
    }
    case wLineColor1:
      if (t.lineStyleSlot < 0) return false;
      live = bytes(&ps().lineStyleColor1[t.lineStyleSlot]);
      saved = bytes(&step.lineColor1);
      return true;
    case wLineColor2:
      if (t.lineStyleSlot < 0) return false;
      live = bytes(&ps().lineStyleColor2[t.lineStyleSlot]);
      saved = bytes(&step.lineColor2);
      return true;
    case wSunTimes:
      // There is no single live address for the six values, so live stays null. transfer has to
      // handle this case before any memcpy.
      live = nullptr;
      saved = bytes(step.sunTimes);
      return true;
  }
  return false;
}

// A field of `size` bytes read as a signed integer (the settings' own width).
int64_t readInt(const uint8_t* p, uint16_t size) {
  // A one-byte field is read as unsigned and the wider ones as signed: the byte 0xFF gives 255,
  // the two bytes 0xFFFF give -1. memcpy avoids reading through a pointer of the wrong type or
  // alignment.
  switch (size) {
    case 1: return *p;
    case 2: { int16_t v; std::memcpy(&v, p, 2); return v; }
    case 4: { int32_t v; std::memcpy(&v, p, 4); return v; }
    default: { int64_t v; std::memcpy(&v, p, 8); return v; }
  }
}

// Writes exactly the field's own bytes, so neighbouring settings stay untouched even when the step
// kept the value in a wider member.
void writeInt(uint8_t* p, uint16_t size, int64_t value) {
  switch (size) {
    case 1: { uint8_t v = static_cast<uint8_t>(value); std::memcpy(p, &v, 1); break; }
    case 2: { int16_t v = static_cast<int16_t>(value); std::memcpy(p, &v, 2); break; }
    case 4: { int32_t v = static_cast<int32_t>(value); std::memcpy(p, &v, 4); break; }
    default: std::memcpy(p, &value, 8); break;
  }
}

// One list of six pointers serves both directions, so a value cannot be saved to one place and
// read back from another.
void copySunTimes(UndoStep& step, bool save) {
  int16_t* fields[6] = {&ps().sunStartDay,   &ps().sunStartMinute,   &ps().sunStartYear,
                        &ps().sunArrivalDay, &ps().sunArrivalMinute, &ps().sunArrivalYear};
  for (int i = 0; i < 6; ++i) {
    if (save)
      step.sunTimes[i] = *fields[i];
    else
      *fields[i] = step.sunTimes[i];
  }
}

// Copies one field between the model and the step (save: model -> step).
void transfer(const Field& f, const Target& t, UndoStep& step, bool save) {
  // A field whose element is missing is passed over and the remaining fields are still copied.
  uint8_t* live = nullptr;
  uint8_t* saved = nullptr;
  if (!locate(f, t, step, live, saved)) return;
  if (f.where == wSunTimes) {
    copySunTimes(step, save);
    return;
  }
  // Record images and keys are copied byte for byte. Only settings and stage values go on to the
  // conversions below.
  if (saved) {
    if (save)
      std::memcpy(saved, live, f.size);
    else
      std::memcpy(live, saved, f.size);
    return;
  }
  // A setting kept in one of the step's value fields, restored at the field's own width.
  switch (f.value) {
    case vShort:
      if (save) step.shortValue = static_cast<int16_t>(readInt(live, f.size));
      else writeInt(live, f.size, step.shortValue);
      break;
    case vInt:
      if (save) step.intValue = static_cast<int32_t>(readInt(live, f.size));
      else writeInt(live, f.size, step.intValue);
      break;
    case vByte:
      if (save) step.byteValue = static_cast<uint8_t>(readInt(live, f.size));
      else writeInt(live, f.size, step.byteValue);
      break;
    case vDouble:
      if (save) step.doubleValue = static_cast<double>(readInt(live, f.size));
      else writeInt(live, f.size, static_cast<int64_t>(std::trunc(step.doubleValue)));
      break;
    case vNone:
      break;
  }
}

}  // namespace

// The range test comes first because the code is used as an array index. Code 0 and
// kUndoClearHistory itself are never recording codes.
bool undoCodeRecords(UndoAction action) {
  return action >= 1 && action < kUndoClearHistory && codes[action].records;
}

UndoMerge undoCodeMerge(UndoAction action) {
  return undoCodeRecords(action) ? codes[action].merge : undoMergeNever;
}

// True also for the codes that are known but leave no step, where undoCodeRecords is false.
bool undoCodeDefined(UndoAction action) {
  return action >= 1 && action < kUndoClearHistory && codes[action].used;
}

// ---------------------------------------------------------------------------------------------
// 4. Recording

namespace {

void refreshUndoButton() { undoHooks.setUndoButtonEnabled(undoCount > 0); }

// Stores the page of every panel, although undo puts back only the main tab and the one page that
// belongs to the action.
void copyPanelSelectors(UndoStep& step) {
  step.mainTab = ps().mainTab;
  step.routePage = ps().routePage;
  step.objectsPage = ps().objectsPage;
  step.opticalFxPage = ps().opticalFxPage;
  step.cameraPage = ps().cameraPage;
  step.textsPage = ps().textsPage;
}

int32_t currentPointOf(int32_t slot) {
  return (slot >= 0 && slot < kSlotCount) ? ps().currentPoint[slot] : -1;
}

// The camera track has no route stages, so stage 0 is stored while it is current.
int32_t currentRouteStage() {
  const int32_t s = ps().currentSlot;
  return (s >= 0 && s < kRouteCount) ? ps().routeStages.stageCurrent[s] : 0;
}

// Whether the newest step is the same edit of the same element.
bool mergesWithNewest(const CodeInfo& info, UndoAction action) {
  // When this returns true no step is written, and the older one keeps the value from before the
  // whole run of edits. Only the newest step is compared, so any other recorded edit in between
  // starts a new step.
  if (info.merge == undoMergeNever || undoCount <= 0) return false;
  const UndoStep& newest = undoHistory[undoCount - 1];
  if (newest.action != action) return false;
  const int32_t s = ps().currentSlot;
  switch (info.merge) {
    case undoMergeByAction:
      return true;
    case undoMergeByPoint:
      // Changing a knob on point 3, then on point 4, then on point 3 again gives three steps,
      // because each time the newest step names another point.
      return newest.slot == s && newest.pointIndex == currentPointOf(s);
    case undoMergeByStage: {
      const int32_t stage =
          info.group == gEasy ? ps().easyAssistStages.easyStageCurrent : currentRouteStage();
      return newest.slot == s && newest.stage == stage;
    }
    case undoMergeByFreeObject:
      return newest.freeObjectIndex == ps().currentFreeObject;
    case undoMergeByFreeText:
      return newest.freeTextIndex == ps().currentFreeText;
    default:
      return false;
  }
}

// Writes into the step which element the coming edit concerns (by the code's group): the
// current point, stage, camera point, free object, free text or font style, so that undo later
// finds the same element even when the user has chosen another one since.
void recordIdentity(const CodeInfo& info, UndoStep& step) {
  const int32_t s = ps().currentSlot;
  switch (info.group) {
    case gPoint:
      // Both stage numbers are kept, since the point belongs to a stage of the route and, in the
      // simple mode, also to one of that mode's list. makeCurrent puts back the second one only
      // while that mode is on.
      step.pointIndex = currentPointOf(s);
      step.slot = s;
      step.stage = static_cast<int16_t>(currentRouteStage());
      step.easyStage = ps().easyAssistStages.easyStageCurrent;
      break;
    case gEasy:
      step.pointIndex = currentPointOf(s);
      step.slot = s;
      // For this group step.stage holds the stage of the simple mode's list, not the route stage
      // that gPoint stores in the same member.
      step.stage = ps().easyAssistStages.easyStageCurrent;
      break;
    case gStage:
      // The stage just added: the simple mode's list in that mode, else the route's.
      step.slot = s;
      step.stage = static_cast<int16_t>(ps().easyAssistMode == 1
                                            ? ps().easyAssistStages.easyStageCurrent
                                            : currentRouteStage());
      break;
    case gCamera:
      step.pointIndex = ps().currentPoint[cameraTrackSlot];
      step.slot = cameraTrackSlot;
      break;
    case gCamera0:
      step.pointIndex = 0;
      step.slot = cameraTrackSlot;
      break;
    case gFreeObject:
      step.freeObjectIndex = ps().currentFreeObject;
      break;
    case gFreeText:
      step.freeTextIndex = ps().currentFreeText;
      break;
    // The style index goes into shortValue, where resolve and undoLastStep look for it. Style 0
    // stands in when there is no current point.
    case gStyleOfPoint: {
      const int32_t i = currentPointOf(s);
      step.shortValue = pointExists(s, i) ? waypoints[s][i]->stopoverTextStyle : 0;
      break;
    }
    case gStyleOfText: {
      const int32_t i = ps().currentFreeText;
      step.shortValue = (i >= 0 && i < kMaxFreeTexts) ? freeTexts[i].fontStyle : 0;
      break;
    }
    case gStyleWhole:
      step.shortValue = ps().currentFontStyle;
      break;
    case gStyleZero:
      step.shortValue = 0;
      break;
    case gNone:
      break;
  }
}

// A point appended at the end of a route takes over the end: in the Extended camera mode the
// former last point then leaves the camera track, and the track made again after the point is
// taken back would give that point the values of the one before it. The step of the addition
// keeps the former last point's camera values (keys of tracks 2..7, its sun time and its id)
// so that undoing it gives them back. intValue 1 marks a step that holds them.
constexpr int32_t kExtendedCameraMode = 5;

void recordReplacedLastPoint(UndoStep& step) {
  // Step records are reused without being cleared, so the mark is reset before the checks. An
  // early return then cannot leave a 1 behind from an older step.
  step.intValue = 0;
  const int32_t s = step.slot;
  if (s < 0 || s >= kRouteCount) return;
  // Called after the point has been added, so the count includes it. In a route grown to 4 points
  // the new index is 3 and the former last point is 2; a point inserted before the end fails the
  // test below and saves nothing.
  const int32_t n = slotPointCount(s);
  const int32_t previous = step.pointIndex - 1;
  if (step.pointIndex != n - 1 || previous < 0 || !waypoints[s][previous]) return;
  for (int t = 2; t <= 7; ++t) step.trackKeys[t] = keyTracks[s].tracks[t].keys[previous];
  const Waypoint& w = *waypoints[s][previous];
  // The id lets the undo check that the point it finds at this index is still the one whose values
  // were saved.
  step.waypointImage.pointId = w.pointId;
  step.waypointImage.sunMinute = w.sunMinute;
  step.waypointImage.sunDay = w.sunDay;
  step.waypointImage.sunYear = w.sunYear;
  step.waypointImage.timeOfDaySet = w.timeOfDaySet;
  step.intValue = 1;
}

// After the appended point `removedId` is gone again: the former last point gets its camera
// values back, and in the Extended camera mode so does its camera point (or the one that
// followed the removed end follows it again), so that the next track generation carries those
// values instead of copying the ones of the point before. Key times are left to the timing.
void restoreReplacedLastPoint(const UndoStep& step, int32_t s, int32_t removedId) {
  // The mark and the slot are checked first. The saved values go back only if the appended point
  // is gone and the former last one is the end again: for a step with pointIndex 3 the last index
  // has to be 2.
  if (step.intValue != 1 || s < 0 || s >= kRouteCount) return;
  const int32_t last = slotPointCount(s) - 1;
  if (last != step.pointIndex - 1 || last < 0 || !waypoints[s][last]) return;
  Waypoint& w = *waypoints[s][last];
  // A different id means that another point now stands at the end, and it must not receive the
  // saved values.
  if (w.pointId != step.waypointImage.pointId) return;
  for (int t = 2; t <= 7; ++t) {
    TrackKey& key = keyTracks[s].tracks[t].keys[last];
    key.value = step.trackKeys[t].value;
    key.kind = step.trackKeys[t].kind;
  }
  w.sunMinute = step.waypointImage.sunMinute;
  w.sunDay = step.waypointImage.sunDay;
  w.sunYear = step.waypointImage.sunYear;
  w.timeOfDaySet = step.waypointImage.timeOfDaySet;
  // The camera point is touched only for route slot 0 in the Extended camera mode. In other cases
  // restoring the route point is all that is needed.
  if (s != 0 || ps().cameraMode != kExtendedCameraMode) return;
  const int32_t cameraCount = std::clamp(keyTracks[cameraTrackSlot].tracks[0].count, 0, kMaxPoints);
  // Its own camera point (the deletion may already have made the track again, with the values
  // of the point before), else the one that followed the removed end.
  int32_t own = -1, follower = -1;
  for (int32_t c = 0; c < cameraCount; ++c) {
    const Waypoint* cp = waypoints[cameraTrackSlot][c];
    if (!cp) continue;
    // The first match of each kind wins, and the point's own camera point is preferred to the one
    // that still carries the removed point's id. With neither present the camera track stays as it
    // is.
    if (own < 0 && cp->pointId == w.pointId) own = c;
    if (follower < 0 && cp->pointId == removedId) follower = c;
  }
  const int32_t target = own >= 0 ? own : follower;
  if (target < 0) return;
  Waypoint& cp = *waypoints[cameraTrackSlot][target];
  // Gives the camera point the id of the restored last point, so that it follows that point again
  // instead of the removed one.
  cp.pointId = w.pointId;
  cp.sunMinute = w.sunMinute;
  cp.sunDay = w.sunDay;
  cp.sunYear = w.sunYear;
  cp.timeOfDaySet = w.timeOfDaySet;
  // Only tracks 4 to 7 are copied to the camera point, although the route point got tracks 2 to 7
  // back. As above, the key times stay untouched.
  for (int t = 4; t <= 7; ++t) {
    TrackKey& key = keyTracks[cameraTrackSlot].tracks[t].keys[target];
    key.value = step.trackKeys[t].value;
    key.kind = step.trackKeys[t].kind;
  }
}

}  // namespace

// Does nothing until the history is full. Then it moves all steps down by one and frees the last
// place, so a caller can write to undoHistory[undoCount] straight after it.
void dropOldestUndoStep() {
  if (undoCount < kUndoCapacity) return;
  std::memmove(&undoHistory[0], &undoHistory[1], sizeof(UndoStep) * (kUndoCapacity - 1));
  undoCount = kUndoCapacity - 1;
}

// For edits of a value it has to be called before the model changes, because it saves what it
// finds there. The codes for added points and stages are the other way round: they store the index
// of the new element, so they are pushed once it exists and is current.
void pushUndo(UndoAction action) {
  noteProjectChange();
  projectModified = 1;
  if (action == kUndoClearHistory || action == kUndoProjectReset) {
    // Older steps name elements by index and mean nothing after a reset or a clearing, so the
    // history is emptied first.
    undoCount = 0;
    // The copy has to be written while the project is still whole, so this call must come before
    // the project is emptied. If writing fails there is no step, the history stays empty and the
    // button goes off.
    if (action == kUndoProjectReset && writeProjectSnapshot()) {
      UndoStep& step = undoHistory[0];
      copyPanelSelectors(step);
      step.action = kUndoProjectReset;
      undoCount = 1;
    }
    refreshUndoButton();
    return;
  }
  dropOldestUndoStep();
  // The record is the next free place and does not count yet. When the edit merges or its code
  // records nothing, undoCount stays as it is and what was written here is simply overwritten by
  // the next push.
  UndoStep& step = undoHistory[undoCount];
  copyPanelSelectors(step);
  if (undoCodeRecords(action) && !isTextEditCode(action)) {
    const CodeInfo& info = codes[action];
    if (!mergesWithNewest(info, action)) {
      step.action = action;
      // The identity has to be in the step before resolve runs, because resolve finds the element
      // through the step's own indices.
      recordIdentity(info, step);
      const Target t = resolve(info, step);
      for (int i = 0; i < info.count; ++i) transfer(info.fields[i], t, step, true);
      // WaypointAdded has no fields of its own, so its trackKeys and waypointImage are free to
      // carry the values of the former last point.
      if (action == undo::WaypointAdded) recordReplacedLastPoint(step);
      if (info.group == gCamera || info.group == gCamera0) undoHooks.recordCameraExtras(step);
      // Counted last, once the step is complete.
      ++undoCount;
    }
  }
  refreshUndoButton();
}

// freeText 0 selects the current waypoint's stopover text and any other value the current free
// text; line is the edited line, 0 to 4. Each call adds a step of its own, without the merge test
// of pushUndo.
void pushTextEditUndo(int32_t freeText, int32_t line) {
  noteProjectChange();
  dropOldestUndoStep();
  UndoStep& step = undoHistory[undoCount];
  copyPanelSelectors(step);
  const int32_t s = ps().currentSlot;
  // Points into the step's own image, at the same member the table saves for the code. The
  // ordinary write-back can therefore restore the lines without a special case.
  char16_t(*lines)[41] = nullptr;
  const char16_t(*source)[41] = nullptr;
  if (freeText == 0) {
    step.action = undo::StopTextLine;
    step.pointIndex = currentPointOf(s);
    step.slot = s;
    step.stage = static_cast<int16_t>(currentRouteStage());
    lines = step.waypointImage.stopoverText;
    if (pointExists(s, step.pointIndex)) source = waypoints[s][step.pointIndex]->stopoverText;
  } else {
    step.action = undo::FreeTextLine;
    step.freeTextIndex = ps().currentFreeText;
    // The slot and stage are not needed to find a free text. They are kept so that undo can return
    // to the route that was current during the edit.
    step.slot = s;
    step.stage = static_cast<int16_t>(currentRouteStage());
    lines = step.freeTextImage.lines;
    if (step.freeTextIndex >= 0 && step.freeTextIndex < ps().freeTextCount)
      source = freeTexts[step.freeTextIndex].lines;
  }
  // A step that does not know the text before the edit would write leftovers of an earlier
  // step back; lines it cannot take from anywhere are recorded as they stand in the record.
  for (int i = 0; i < 5; ++i) {
    // Only this line takes its text from textFieldOriginal, as the model may already hold the new
    // wording. The others are copied from the model, or set to empty when the element is missing.
    if (i == line) {
      std::memcpy(lines[i], textFieldOriginal, sizeof textFieldOriginal);
      // A line has 41 characters of storage, the last for the terminator. Setting it here bounds
      // the text at 40 characters whatever the source held.
      lines[i][40] = 0;
    } else if (source) {
      std::memcpy(lines[i], source[i], sizeof lines[i]);
    } else {
      std::memset(lines[i], 0, sizeof lines[i]);
    }
  }
  ++undoCount;
  undoHooks.setUndoButtonEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// 5. Restoring elements that were added or deleted

namespace {

void markerUpdate() {
  // The simple mode's stages are applied through their own hook; otherwise rebuilding the waypoint
  // markers is enough.
  if (ps().easyAssistMode == 1)
    undoHooks.applyEasyAssistStages();
  else
    undoHooks.rebuildWaypointMarkers();
}

// A stopover text as the scene-object creation makes it; a failure clears the point's text flag.
void buildStopoverText(int32_t slot, int32_t index) {
  Waypoint* w = waypoints[slot][index];
  // The entry is cleared without a release, so it must not own an object at this point.
  // restoreTextOnOff calls this for an empty entry, and restoreDeletedWaypoint after the old entry
  // has moved up one place.
  stopoverTexts[slot][index] = nullptr;
  if (w->stopoverTextOn != 1) return;
  TLV::Object* text = undoHooks.createTextObject(w->stopoverText, w->stopoverTextStyle, 0);
  if (text)
    stopoverTexts[slot][index] = text;
  else
    w->stopoverTextOn = 0;
}

void removeFreeObjectAt(int32_t index) {
  // A reference to the setting itself, so the decrement below changes the project's count
  // directly.
  int16_t& count = ps().freeObjectCount;
  if (index < 0 || count <= 0 || index >= count) return;
  // The selection is dropped before the node is released, so that the view is not left with a
  // released object selected.
  undoHooks.selectInView(nullptr, false);
  releaseEntry(freeObjectNodes[index]);
  for (int32_t i = index; i + 1 < count; ++i) {
    freeObjects[i] = freeObjects[i + 1];
    freeObjectNodes[i] = freeObjectNodes[i + 1];
  }
  // The last record was copied down by the shift, so its old place is zeroed and its node pointer
  // cleared to leave no second copy.
  std::memset(&freeObjects[count - 1], 0, sizeof(FreeObject));
  freeObjectNodes[count - 1] = nullptr;
  --count;
  // The count is already lowered here, so the last valid index is count - 1. Removing the only
  // object gives -1, which means that no free object is current.
  if (ps().currentFreeObject >= count) ps().currentFreeObject = static_cast<int16_t>(count - 1);
}

// The same steps as for a free object: drop the selection, release the node, close the gap in both
// tables, clear the last place and pull the current index back into range.
void removeFreeTextAt(int32_t index) {
  int16_t& count = ps().freeTextCount;
  if (index < 0 || count <= 0 || index >= count) return;
  undoHooks.selectInView(nullptr, false);
  releaseEntry(freeTextNodes[index]);
  for (int32_t i = index; i + 1 < count; ++i) {
    freeTexts[i] = freeTexts[i + 1];
    freeTextNodes[i] = freeTextNodes[i + 1];
  }
  std::memset(&freeTexts[count - 1], 0, sizeof(FreeText));
  freeTextNodes[count - 1] = nullptr;
  --count;
  if (ps().currentFreeText >= count) ps().currentFreeText = static_cast<int16_t>(count - 1);
}

// The file name part of a picture path (after the last '\' or '/'), at most 30 characters.
void setDisplayNameFromPath(FreeObject& o) {
  // Every separator moves the start of the name forward, so the last one decides: pics\flag.png
  // gives flag.png, and a path without a separator is taken whole. Both loops stop at the end of
  // the 260-character path even without a terminator.
  const char16_t* path = o.imagePath;
  const char16_t* name = path;
  for (int i = 0; i < 260 && path[i]; ++i)
    if (path[i] == u'\\' || path[i] == u'/') name = path + i + 1;
  // The whole name is zeroed first, so a shorter name leaves nothing of the old one behind and is
  // terminated.
  std::memset(o.object.displayName, 0, sizeof o.object.displayName);
  for (int i = 0; i < 30 && name[i] && name + i < path + 260; ++i) o.object.displayName[i] = name[i];
}

// The scene node of free object `index` from its record (model or picture); null on failure.
TLV::Object* buildFreeObjectNode(int32_t index) {
  FreeObject& o = freeObjects[index];
  // Kind 0 is a model and kind 1 a picture; other kinds have no node. A model sets baseSize from
  // the loaded radius and keeps the old value when loading fails, while a picture uses 100.
  if (o.kind == 0) {
    double radius = 0.0;
    TLV::Object* node = undoHooks.loadModelObject(o.object, o.screenFixed, radius);
    if (node) o.baseSize = radius;
    return node;
  }
  if (o.kind == 1) {
    // The path is cut at its last place before it is used as a string, so a full array cannot be
    // read past its end.
    o.imagePath[259] = 0;
    setDisplayNameFromPath(o);
    o.baseSize = 100.0;
    return undoHooks.createPictureObject(o.imagePath, o.screenFixed);
  }
  return nullptr;
}

// With a full table nothing is inserted and the step is used up without effect.
void reinsertFreeObject(const UndoStep& step) {
  int16_t& count = ps().freeObjectCount;
  if (count >= kMaxFreeObjects || count < 0) return;
  // The index is held to the present list: a step for place 5 in a list that now has 2 objects
  // puts the object at place 2, the end.
  const int32_t index = std::clamp<int32_t>(step.freeObjectIndex, 0, count);
  ps().currentFreeObject = static_cast<int16_t>(index);
  // Runs from the end down, so each record is copied before its place is overwritten.
  for (int32_t i = count; i > index; --i) {
    freeObjects[i] = freeObjects[i - 1];
    freeObjectNodes[i] = freeObjectNodes[i - 1];
  }
  freeObjects[index] = step.freeObjectImage;
  // The old pointer now belongs to index + 1. It is cleared here so that a failed build leaves
  // null instead of a second reference to the neighbour's node.
  freeObjectNodes[index] = nullptr;
  ++count;
  freeObjectNodes[index] = buildFreeObjectNode(index);
  undoHooks.selectInView(freeObjectNodes[index], false);
}

// Works like reinsertFreeObject, with the same limit and clamped index. The record comes back even
// when no text object can be made; its node is then null.
void reinsertFreeText(const UndoStep& step) {
  int16_t& count = ps().freeTextCount;
  if (count >= kMaxFreeTexts || count < 0) return;
  const int32_t index = std::clamp<int32_t>(step.freeTextIndex, 0, count);
  ps().currentFreeText = static_cast<int16_t>(index);
  for (int32_t i = count; i > index; --i) {
    freeTexts[i] = freeTexts[i - 1];
    freeTextNodes[i] = freeTextNodes[i - 1];
  }
  freeTexts[index] = step.freeTextImage;
  ++count;
  FreeText& t = freeTexts[index];
  freeTextNodes[index] = undoHooks.createTextObject(t.lines, t.fontStyle, t.screenFixed);
  undoHooks.selectInView(freeTextNodes[index], false);
}

// Hands the step to restoreDeletedWaypoint, whose only parameter is an index. It is set just for
// the length of that call; at other times the function notes a change and returns without touching
// the points.
const UndoStep* restoringStep = nullptr;

}  // namespace

void restoreDeletedWaypoint(int32_t i) {
  // Puts a deleted point back at place i of the current route. It opens a gap in the keys, records
  // and object tables, fills it from the step and loads the scene objects afresh.
  noteProjectChange();
  const int32_t s = ps().currentSlot;
  if (!restoringStep || s < 0 || s >= kRouteCount) return;
  const UndoStep& step = *restoringStep;
  const int32_t n = slotPointCount(s);
  // i may equal n, which puts the point at the end. A full slot or an index beyond the end changes
  // nothing.
  if (n >= kMaxPoints || n < 0 || i < 0 || i > n) return;
  // Allocated before anything is shifted, so running out of memory leaves the route as it was.
  Waypoint* record = allocateWaypoint();
  if (!record) return;
  for (KeyTrack& t : keyTracks[s].tracks) {
    // Limited to one less than the table size, so that the block moved up by one key still ends
    // inside the array.
    const int32_t c = std::clamp<int32_t>(t.count, 0, kMaxPoints - 1);
    if (i < c) std::memmove(&t.keys[i + 1], &t.keys[i], sizeof(TrackKey) * (c - i));
  }
  for (int32_t k = n; k > i; --k) {
    waypoints[s][k] = waypoints[s][k - 1];
    stopoverObjects[s][k] = stopoverObjects[s][k - 1];
    headObjects[s][k] = headObjects[s][k - 1];
    stopoverTexts[s][k] = stopoverTexts[s][k - 1];
  }
  // The point that came back becomes the current one.
  ps().currentPoint[s] = i;
  for (int t = 0; t < kTrackCount; ++t) {
    KeyTrack& track = keyTracks[s].tracks[t];
    // All fifteen tracks grow together, and track 0 carries the slot's point count. The count
    // taken before the loop is therefore out of date from here on.
    track.count = std::min<int32_t>(track.count + 1, kMaxPoints);
    track.keys[i] = step.trackKeys[t];
  }
  *record = step.waypointImage;
  waypoints[s][i] = record;

  // The entry still holds the pointer that was copied to i + 1, so it is cleared and not released.
  // The deleted point's own object went with the deletion, hence the new load.
  stopoverObjects[s][i] = nullptr;
  if (record->stopoverObjectKind == 1) {
    double radius = 0.0;
    TLV::Object* o = undoHooks.loadModelObject(record->stopoverObject, 0, radius);
    if (o) {
      stopoverObjects[s][i] = o;
      record->stopoverModelRadius = radius;
    }
  }
  headObjects[s][i] = nullptr;
  if (record->headObjectKind == 1) {
    double radius = 0.0;
    TLV::Object* o = undoHooks.loadModelObject(record->headObject, 0, radius);
    if (o) {
      headObjects[s][i] = o;
      // The size is taken from the fresh load. If the load fails, the value that was saved with
      // the record stays.
      record->headBaseSize = radius;
    }
  }
  const double lon = step.trackKeys[0].value, lat = step.trackKeys[1].value;
  // Read again after the tracks have grown, so it includes the restored point.
  const int32_t count = slotPointCount(s);
  const bool last = i == count - 1;
  // Latitude is passed before longitude, the reverse of the track order. The control point's kind
  // is 8 for the last point, 7 for a stopover and 6 for any other.
  undoHooks.insertControlPoint(s, i, lat, lon, last ? 8 : (record->stopover ? 7 : 6));
  // When the point returns to the end, the one before it is no longer last and gives up kind 8.
  // Point 0 is left alone, hence the test for i > 1.
  if (last && i > 1) {
    const Waypoint* before = waypoints[s][i - 1];
    undoHooks.setControlPointKind(s, i - 1, before && before->stopover ? 7 : 6);
  }
  buildStopoverText(s, i);
  undoHooks.recomputeTiming();
  pickedWaypoint = i;
  undoHooks.selectControlPoint(s, i);
  undoHooks.shiftStagesAfterInsert();
}

// ---------------------------------------------------------------------------------------------
// 6. Rebuilding scene objects of restored records

namespace {

// Replaces a waypoint's stopover or head object by a fresh load of its reference when the kind
// asks for a model.
void rebuildPointObject(TLV::Object*& entry, const PoolObjectRef& ref, bool load,
                        double& radiusField) {
  // The old object is released even when no new one is wanted, which is how a change of kind takes
  // it away. After a failed load the entry is null and the radius keeps its value.
  releaseEntry(entry);
  if (!load) return;
  double radius = 0.0;
  TLV::Object* o = undoHooks.loadModelObject(ref, 0, radius);
  if (o) {
    entry = o;
    radiusField = radius;
  }
}

void restoreTextOnOff(int32_t s, int32_t i, UndoAction code) {
  // Brings the text object into line with the restored flag. A text that is on and already has an
  // object is left as it is, and if building fails buildStopoverText sets the flag back to 0.
  Waypoint* w = waypoints[s][i];
  if (w->stopoverTextOn == 0) {
    releaseEntry(stopoverTexts[s][i]);
  } else if (w->stopoverTextOn == 1 && !stopoverTexts[s][i]) {
    buildStopoverText(s, i);
    // Only the simple mode's code applies the presets and that mode's common text orientation, and
    // only to a newly built text.
    if (code == undo::EasyAssistStopoverText) {
      undoHooks.setStopoverTextEffect(w->stopoverTextEffectPreset);
      undoHooks.setStopoverTextTransition(w->stopoverTextTransitionPreset);
      w->stopoverTextOrientation = ps().easyAssistTextOrientation;
    }
  }
}

void setSection(UndoAction code, int8_t section) {
  // The code ranges choose which panel the section belongs to: code 120, for instance, lies in 101
  // to 136 and sets the head object's section. A code outside all ranges changes none, whatever
  // section its table entry has.
  if (section < 0) return;
  if (code >= 73 && code <= 100) ps().stopoverObjectSection = section;
  else if (code >= 101 && code <= 136) ps().headObjectSection = section;
  else if (code >= 144 && code <= 175) ps().freeObjectSection = section;
  else if (code >= 179 && code <= 201) ps().stopoverTextSection = section;
  else if (code >= 223 && code <= 255) ps().freeTextSection = section;
}

void restorePageSelector(const UndoStep& step) {
  // Only the page of the panel that owns the action is put back. Codes 43 to 67 match no range and
  // leave all pages as they are.
  const UndoAction a = step.action;
  if (a >= 1 && a <= 13) ps().cameraPage = step.cameraPage;
  else if (a >= 14 && a <= 42) ps().routePage = step.routePage;
  else if (a >= 68 && a <= 178) ps().objectsPage = step.objectsPage;
  else if (a >= 179 && a <= 264) ps().textsPage = step.textsPage;
  else if (a >= 265 && a <= 311) ps().opticalFxPage = step.opticalFxPage;
}

// Makes the step's element current again (route and point, stage, camera point, free object or
// free text) before its values are written back, so that the panels show what undo changed.
void makeCurrent(const CodeInfo& info, const UndoStep& step) {
  // Runs before resolve in undoLastStep, because the stage lookups there go by the current slot
  // and stage. An invalid slot returns before anything is changed.
  switch (info.group) {
    case gPoint:
    case gEasy:
      if (step.slot < 0 || step.slot >= kRouteCount) return;
      ps().currentSlot = step.slot;
      ps().currentPoint[step.slot] = step.pointIndex;
      if (info.group == gEasy) {
        if (step.stage >= 0 && step.stage < kEasyAssistMaxStages)
          ps().easyAssistStages.easyStageCurrent = step.stage;
      } else {
        if (step.stage >= 0 && step.stage < kMaxRouteStages)
          ps().routeStages.stageCurrent[step.slot] = step.stage;
        // In the simple mode a point's stage is the one of the simple mode's list: the boundary
        // shifts of a point taken away or put back start after that stage.
        const EasyAssistStages& e = ps().easyAssistStages;
        if (ps().easyAssistMode == 1 && step.easyStage >= 0 && step.easyStage < e.easyStageCount &&
            step.easyStage < kEasyAssistMaxStages)
          ps().easyAssistStages.easyStageCurrent = step.easyStage;
      }
      break;
    case gStage:
      // The stage the step added becomes current: removing it again acts on that stage, never
      // on the one the user has chosen since.
      if (step.slot < 0 || step.slot >= kRouteCount) return;
      ps().currentSlot = step.slot;
      if (ps().easyAssistMode == 1) {
        if (step.stage >= 0 && step.stage < kEasyAssistMaxStages)
          ps().easyAssistStages.easyStageCurrent = step.stage;
      } else if (step.stage >= 0 && step.stage < kMaxRouteStages) {
        ps().routeStages.stageCurrent[step.slot] = step.stage;
      }
      break;
    case gCamera:
      ps().currentPoint[cameraTrackSlot] = step.pointIndex;
      break;
    case gFreeObject:
      ps().currentFreeObject = step.freeObjectIndex;
      break;
    case gFreeText:
      ps().currentFreeText = step.freeTextIndex;
      break;
    default:
      break;
  }
}

void applyWaterLook() {
  // A flat map turns the water look off whatever the setting says. On the globe 1 and 2 select two
  // different looks and 0 turns it off; any other value makes no call and leaves the look as it
  // is.
  const int16_t v = ps().waterReflections;
  if (ps().flatMapMode == 0 && v == 1)
    undoHooks.setWaterLook(100.0, 1.0, 0.5);
  else if (ps().flatMapMode == 0 && v == 2)
    undoHooks.setWaterLook(50.0, 1.0, 1.0);
  else if (v == 0 || v == 1 || v == 2 || ps().flatMapMode != 0)
    undoHooks.setWaterLook(100.0, 0.0, 0.0);
}

// The camera point's sun time rule of codes 9 and 10.
void restoreCameraPointSun(const UndoStep& step, Waypoint* w) {
  // When both flags are equal and not 1, the stored day, minute and year are ignored, because a
  // point without a sun time of its own has nothing to compare. Only a real difference writes the
  // values and marks the previews as outdated.
  const Waypoint& saved = step.waypointImage;
  const bool differs =
      w->timeOfDaySet != saved.timeOfDaySet ||
      (w->timeOfDaySet == 1 && (w->sunDay != saved.sunDay || w->sunMinute != saved.sunMinute ||
                                w->sunYear != saved.sunYear));
  undoRestoredPointSunTime = differs ? 1 : 0;
  if (differs) {
    w->sunDay = saved.sunDay;
    w->sunMinute = saved.sunMinute;
    w->sunYear = saved.sunYear;
    w->timeOfDaySet = saved.timeOfDaySet;
    ps().previewsOutdated = 1;
  }
}

// Writes the step's fields back; the camera point's sun fields of codes 9..11 follow their own
// rule, and codes that put whole elements back do their own writing.
void writeBack(const CodeInfo& info, const Target& t, UndoStep& step) {
  // The fields go back in table order, and those whose element has gone are skipped by transfer.
  for (int i = 0; i < info.count; ++i) {
    const Field& f = info.fields[i];
    // The sun fields of a camera point are held back so that restoreCameraPointSun, called below,
    // can still compare the live values with the saved ones.
    if (info.group == gCamera && f.where == wPoint &&
        (f.offset == offsetof(Waypoint, timeOfDaySet) || f.offset == offsetof(Waypoint, sunDay) ||
         f.offset == offsetof(Waypoint, sunMinute) || f.offset == offsetof(Waypoint, sunYear)))
      continue;
    // The Simple/Drones view values go to the live camera, not to the track.
    if (step.action == undo::CameraViewTakenOver && f.where == wKeyValue) continue;
    transfer(f, t, step, false);
  }
  if (info.group == gCamera && t.point &&
      (step.action == undo::CameraPointView || step.action == undo::CameraPointViewAndSettings))
    restoreCameraPointSun(step, t.point);
}

// The work a code needs beyond putting its saved bytes back: elements the step added are
// removed and deleted ones put back, scene objects, control points and line styles are rebuilt
// from the restored records, the knobs and lists that show a restored value are set, and the
// simple mode's stages, the time bar and the overlays are brought up to date. One case per code
// (or group of codes that share the work); codes whose bytes are all they need have none.
void restoreSpecial(const UndoStep& step, const Target& t) {
  // After makeCurrent this is the step's own route for point and simple-mode steps. i is a usable
  // index only when t.point is set, which is why the cases test the pointer first.
  const int32_t s = ps().currentSlot;
  const int32_t i = t.index;
  switch (step.action) {
    case undo::StaticCameraViewTaken:
      if (t.point) {
        ps().sunStartMinute = ps().sunArrivalMinute = t.point->sunMinute;
        ps().sunStartDay = ps().sunArrivalDay = t.point->sunDay;
        ps().sunStartYear = ps().sunArrivalYear = t.point->sunYear;
      }
      break;
    case undo::WaypointDragged:
      if (t.point) {
        undoHooks.moveControlPoint(s, i, step.trackKeys[1].value, step.trackKeys[0].value);
        markerUpdate();
      }
      break;
    case undo::RouteBegun: {
      if (s < 0 || s >= kRouteCount) break;
      // The line-style slot is freed while the point that names it still exists; the calls below
      // take the point away.
      if (t.point) freeLineStyleSlot(t.point->lineStyleSlot);
      undoHooks.removeControlPoint(s, step.pointIndex);
      if (ps().easyAssistMode == 1)
        undoHooks.deleteLastEasyAssistStage();
      else
        undoHooks.deleteRoute();
      pickedWaypoint = 0;
      break;
    }
    case undo::StageAdded: {
      // Only the stage the step added is taken away, and only while it is still the last of
      // two or more: anything else would delete points of a stage the step never made.
      if (s < 0 || s >= kRouteCount) break;
      if (ps().easyAssistMode == 1) {
        const int32_t count = ps().easyAssistStages.easyStageCount;
        // Both stage numbers count from 0, so with 3 stages only a step for stage 2 removes
        // anything.
        if (count >= 2 && step.stage == count - 1) undoHooks.deleteLastEasyAssistStage();
      } else {
        const int32_t count = ps().routeStages.stageCount[s];
        if (count >= 2 && step.stage == count - 1) undoHooks.deleteLastRouteStage();
      }
      break;
    }
    case undo::WaypointAdded: {
      if (!t.point) break;
      // The id is read before the deletion, because the record is freed by it and t.point must not
      // be used afterwards.
      const int32_t removedId = t.point->pointId;
      undoHooks.deleteWaypointData(step.pointIndex);
      undoHooks.removeControlPoint(s, step.pointIndex);
      pickedWaypoint = ps().currentPoint[s];
      undoHooks.selectControlPoint(s, pickedWaypoint);
      // The point that has become the end of the route takes over the control point kind for last
      // points.
      if (pickedWaypoint == slotPointCount(s) - 1)
        undoHooks.setControlPointKind(s, pickedWaypoint, 8);
      // Has to follow the deletion, as it expects the former last point to be the end again, and
      // comes before the marker update so that the update works with the restored values.
      restoreReplacedLastPoint(step, s, removedId);
      markerUpdate();
      break;
    }
    case undo::WaypointDeleted:
      // The step is handed over through restoringStep and withdrawn straight after the call, so
      // that no later call can pick up an old step.
      restoringStep = &step;
      restoreDeletedWaypoint(step.pointIndex);
      restoringStep = nullptr;
      markerUpdate();
      break;
    case undo::StopoverSwitched:
      if (t.point) markerUpdate();
      break;
    case undo::LineCalculation:
      undoHooks.resetRouteSamplesBuilt();
      break;
    case undo::EasyAssistFontSize:
      ps().currentFontStyle = 0;
      break;
    case undo::EasyAssistLineSize:
      undoHooks.setKnobValue(5600, ps().easyAssistLineSize);
      undoHooks.setEasyAssistLineSize(ps().easyAssistLineSize);
      break;
    case undo::EasyAssistTextHeight:
      undoHooks.setKnobValue(5609, ps().easyAssistTextHeight);
      undoHooks.setEasyAssistTextHeight(ps().easyAssistTextHeight);
      break;
    case undo::EasyAssistTextOrientation:
    case undo::EasyAssistBrakeAndAccelerate:
      undoHooks.applyEasyAssistStages();
      break;
    case undo::EasyAssistStopoverText:
      if (t.point) restoreTextOnOff(s, i, 43);
      break;
    case undo::EasyAssistTextEffect:
    case undo::EasyAssistTextTransition:
      if (t.point) {
        undoHooks.setEasyTextPanelChoices(t.point->stopoverTextEffectPreset,
                                          t.point->stopoverTextTransitionPreset,
                                          t.point->stopoverTextAlign);
        if (step.action == undo::EasyAssistTextEffect)
          undoHooks.setStopoverTextEffect(t.point->stopoverTextEffectPreset);
        else undoHooks.setStopoverTextTransition(t.point->stopoverTextTransitionPreset);
      }
      break;
    case undo::EasyAssistStopObject:
    case undo::EasyAssistStopObjectReplaced:
      if (t.point) {
        Waypoint* w = t.point;
        // EasyAssistStopObjectReplaced does not save the kind, so there the live kind decides. For
        // EasyAssistStopObject the write-back has just restored it.
        if (w->stopoverObjectKind == 0) {
          releaseEntry(stopoverObjects[s][i]);
        } else {
          defaultStopoverObject = w->stopoverObject;
          rebuildPointObject(stopoverObjects[s][i], w->stopoverObject, true,
                             w->stopoverModelRadius);
          undoHooks.setStopoverObjectEffect(w->stopoverEffectPreset);
          undoHooks.setStopoverObjectTransition(w->stopoverTransitionPreset);
        }
        undoHooks.applyEasyAssistStages();
      }
      break;
    case undo::EasyAssistObjectEffect:
      if (t.point) undoHooks.setStopoverObjectEffect(t.point->stopoverEffectPreset);
      break;
    case undo::EasyAssistObjectTransition:
      if (t.point) undoHooks.setStopoverObjectTransition(t.point->stopoverTransitionPreset);
      break;
    case undo::EasyAssistHeadObject:
    case undo::EasyAssistHeadObjectReplaced: {
      const int32_t first = firstPointOfStage();
      if (!t.stageFirst || s < 0 || s >= kRouteCount) break;
      Waypoint* w = t.stageFirst;
      // A replaced head object means that there was a model before. For the other code the
      // restored transport switch decides, and headObjectKind is then set to 1 for a model or 4
      // for none.
      const bool model = step.action == undo::EasyAssistHeadObjectReplaced ||
                         ps().easyAssistStages.easyStageTransportOn[t.easyStage] == 1;
      if (step.action == undo::EasyAssistHeadObject) w->headObjectKind = model ? 1 : 4;
      releaseEntry(headObjects[s][first]);
      if (model) {
        defaultHeadObject = w->headObject;
        double radius = 0.0;
        TLV::Object* o = undoHooks.loadModelObject(w->headObject, 0, radius);
        if (o) {
          headObjects[s][first] = o;
          w->headBaseSize = radius;
          // After a successful load the head object's placement and rotation values in tracks 9 to
          // 14 go to 0 and its size in track 8 to 100. A failed load leaves the keys alone.
          for (int k = 9; k <= 14; ++k) keyTracks[s].tracks[k].keys[first].value = 0.0;
          keyTracks[s].tracks[8].keys[first].value = 100.0;
        }
      }
      if (step.action == undo::EasyAssistHeadObject) undoHooks.applyEasyAssistStages();
      break;
    }
    case undo::EasyAssistStageTransition:
      undoHooks.applyEasyAssistStages();
      undoHooks.redrawTimeBar();
      break;
    case undo::EasyAssistRouteLine:
    case undo::EasyAssistLineLook: {
      const int32_t stage = t.easyStage;
      if (stage < 0 || !t.stageFirst) break;
      Waypoint* w = t.stageFirst;
      EasyAssistStages& e = ps().easyAssistStages;
      // Stays -1 when no line is to be coloured. The three branches give the stage a new slot,
      // take its slot away, or apply the restored preset to the slot it has.
      int32_t slot = -1;
      if (step.action == undo::EasyAssistRouteLine && e.easyStageLineOn[stage] == 1) {
        // With all 50 line-style slots in use the stage keeps no line of its own.
        slot = allocLineStyleSlot();
        if (slot >= 0 && slot < kLineStyleSlots) {
          w->lineStyleSlot = static_cast<uint16_t>(slot);
          undoHooks.applyEasyAssistLineStyle(stage);
        } else {
          slot = -1;
        }
      } else if (step.action == undo::EasyAssistRouteLine) {
        // The stage's line is off again, so its slot goes back to the pool and the point's number
        // is reset to 0.
        freeLineStyleSlot(w->lineStyleSlot);
        w->lineStyleSlot = 0;
      } else {
        const int16_t firstIndex = e.easyStageFirstPoint[stage];
        if (pointExists(s, firstIndex))
          waypoints[s][firstIndex]->lineStylePreset = e.easyStageLinePreset[stage];
        undoHooks.applyEasyAssistLineStyle(stage);
        if (w->lineStyleSlot < kLineStyleSlots) slot = w->lineStyleSlot;
      }
      // The saved colours are written after applyEasyAssistLineStyle, so that the step's colours
      // are the ones that remain, and the slot is rebuilt once they are in place.
      if (slot >= 0) {
        ps().lineStyleColor1[slot] = step.lineColor1;
        ps().lineStyleColor2[slot] = step.lineColor2;
        undoHooks.rebuildLineStyleSlot(slot);
      }
      if (step.action == undo::EasyAssistRouteLine) undoHooks.clearCurrentRouteSamples();
      undoHooks.applyEasyAssistStages();
      break;
    }
    case undo::EasyAssistLineColor1:
    case undo::EasyAssistLineColor2:
      if (t.lineStyleSlot >= 0) undoHooks.rebuildLineStyleSlot(t.lineStyleSlot);
      break;
    case undo::EasyAssistLineShape:
      // The setting for new waypoints follows the restored stage, so points added after the undo
      // get the same line shape.
      if (t.easyStage >= 0)
        ps().newWaypointAngular = ps().easyAssistStages.easyStageAngular[t.easyStage];
      undoHooks.applyEasyAssistStages();
      undoHooks.clearCurrentRouteSamples();
      undoHooks.updateCurrentItinerary(20000.0);  // the whole route
      break;
    case undo::EasyAssistCompassRose:
      undoHooks.applyCompassRosePreset();
      break;
    case undo::EasyAssistNavigationGlobe:
      undoHooks.applyNavigationGlobePreset();
      break;
    case undo::EasyAssistStopTime:
      undoHooks.redrawTimeBar();
      break;
    case undo::EasyAssistWaterReflections:
      applyWaterLook();
      break;
    case undo::EasyAssistSectionTime:
      if (t.easyStage >= 0) {
        undoHooks.setKnobValue(5003, ps().easyAssistStages.easyStageDuration[t.easyStage]);
        undoHooks.redrawTimeBar();
      }
      break;
    case undo::EasyAssistStageTime:
      if (step.slot >= 0 && step.slot < kRouteCount && step.stage >= 0 &&
          step.stage < kMaxRouteStages) {
        undoHooks.setKnobValue(7004, ps().routeStages.stageDuration[step.slot][step.stage]);
        undoHooks.redrawTimeBar();
      }
      break;
    case undo::StopObjectKind:
    case undo::StopObjectReplaced:
      if (t.point)
        rebuildPointObject(
            stopoverObjects[s][i], t.point->stopoverObject,
            step.action == undo::StopObjectReplaced || t.point->stopoverObjectKind == 1,
            t.point->stopoverModelRadius);
      break;
    case undo::HeadObjectKind:
    case undo::HeadObjectReplaced:
      if (t.point) {
        rebuildPointObject(headObjects[s][i], t.point->headObject,
                           step.action == undo::HeadObjectReplaced || t.point->headObjectKind == 1,
                           t.point->headBaseSize);
        // The four key values are put in once more after the object has been loaded, so they end
        // as saved.
        if (step.action == undo::HeadObjectReplaced)
          for (int k : {12, 13, 14, 8}) keyTracks[s].tracks[k].keys[i].value = step.trackKeys[k].value;
      }
      break;
    case undo::HeadObjectMotionMode:
      if (t.point) ps().previewsOutdated = 1;
      break;
    case undo::FreeObjectAdded:
      removeFreeObjectAt(step.freeObjectIndex);
      break;
    case undo::FreeObjectReplaced: {
      if (!t.freeObject) break;
      const int32_t k = step.freeObjectIndex;
      undoHooks.selectInView(nullptr, true);
      releaseEntry(freeObjectNodes[k]);
      freeObjectNodes[k] = buildFreeObjectNode(k);
      // A model that cannot be loaded takes its free object out of the list, and the selection
      // moves to the object that is then current, if there is one. A picture without a node keeps
      // its record.
      if (!freeObjectNodes[k] && freeObjects[k].kind == 0) {
        removeFreeObjectAt(k);
        const int32_t c = ps().currentFreeObject;
        undoHooks.selectInView(c >= 0 && c < ps().freeObjectCount ? freeObjectNodes[c] : nullptr,
                               false);
      } else {
        undoHooks.selectInView(freeObjectNodes[k], false);
      }
      break;
    }
    case undo::FreeObjectDeleted:
      reinsertFreeObject(step);
      break;
    case undo::StopTextLine:
      if (t.point && stopoverTexts[s][i]) undoHooks.setTextLines(stopoverTexts[s][i], t.point->stopoverText);
      break;
    case undo::StopTextOn:
      if (t.point) restoreTextOnOff(s, i, 204);
      break;
    case undo::StopTextStyle:
      if (t.point && stopoverTexts[s][i])
        undoHooks.setTextFontStyle(stopoverTexts[s][i], t.point->stopoverTextStyle);
      break;
    case undo::FreeTextAdded:
      removeFreeTextAt(step.freeTextIndex);
      break;
    case undo::FreeTextDeleted:
      reinsertFreeText(step);
      break;
    case undo::FreeTextStyle:
      if (t.freeText && freeTextNodes[step.freeTextIndex])
        undoHooks.setTextFontStyle(freeTextNodes[step.freeTextIndex], t.freeText->fontStyle);
      break;
    case undo::FreeTextLine:
      // The group of this code makes only the free text current, so the route and stage stored by
      // pushTextEditUndo are put back here.
      if (step.slot >= 0 && step.slot < kRouteCount) {
        ps().currentSlot = step.slot;
        if (step.stage >= 0 && step.stage < kMaxRouteStages)
          ps().routeStages.stageCurrent[step.slot] = step.stage;
      }
      if (t.freeText && freeTextNodes[step.freeTextIndex])
        undoHooks.setTextLines(freeTextNodes[step.freeTextIndex], t.freeText->lines);
      break;
    case undo::TextStyleReplaced:
      if (t.style) {
        ps().currentFontStyle = step.shortValue;
        undoHooks.refreshTextsOfFontStyle(step.shortValue);
      }
      break;
    case undo::DepthOfField:
      undoHooks.setDofEnabled(ps().depthOfFieldOn != 0);
      break;
    case undo::DepthOfFieldStrength:
      undoHooks.setDofStrength(ps().depthOfFieldStrength);
      break;
    case undo::FocalLength:
      undoHooks.setDofFocus(ps().depthOfFieldFocalLength);
      break;
    case undo::CloudKind:
      applyWeatherClouds();
      undoHooks.freeCameraPreviews();
      break;
    case undo::WaterReflections:
      undoHooks.freeCameraPreviews();
      applyWaterLook();
      break;
    default:
      break;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 7. undoLastStep

void undoLastStep() {
  noteProjectChange();
  if (undoCount > 0) {
    // The step is taken off the history before it is applied, so it is used up even when its
    // element has gone and nothing can be written.
    --undoCount;
    projectModified = 1;
    UndoStep& step = undoHistory[undoCount];
    const UndoAction a = step.action;
    ps().mainTab = step.mainTab;
    restorePageSelector(step);
    // Reading the copy back replaces the whole model (and empties the history once more).
    if (a == kUndoProjectReset) restoreProjectSnapshot();
    if (a >= 1 && a < kUndoClearHistory && codes[a].records) {
      const CodeInfo& info = codes[a];
      // The order from here on matters: make the element current, resolve it, write the bytes
      // back, then rebuild what depends on them. Each stage reads what the one before it has set.
      makeCurrent(info, step);
      // The camera section of camera-point steps is part of what they make current.
      if (info.group == gCamera) ps().cameraPointSection = step.shortValue;
      // A style step writes the style index back into the text that uses it.
      const int32_t s = ps().currentSlot;
      // The index is checked against the ten styles and the point against the live model. Without
      // this a text that had been given another style since would not show the style being
      // restored.
      if (info.group == gStyleOfPoint && pointExists(s, currentPointOf(s)) &&
          step.shortValue >= 0 && step.shortValue < 10)
        waypoints[s][ps().currentPoint[s]]->stopoverTextStyle = static_cast<int8_t>(step.shortValue);
      if (info.group == gStyleOfText && ps().currentFreeText >= 0 &&
          ps().currentFreeText < ps().freeTextCount && step.shortValue >= 0 &&
          step.shortValue < 10)
        freeTexts[ps().currentFreeText].fontStyle = step.shortValue;
      // Has to come before the write-back, as it compares the live setting with the saved one. The
      // globe is released only if the value really changes.
      if ((a == undo::NavigationGlobeTexture && ps().navigationGlobeMode != step.shortValue) ||
          (a == undo::NavigationGlobeMarker && ps().navigationGlobeMarker != step.shortValue))
        undoHooks.releaseNavigationGlobe();
      const Target t = resolve(info, step);
      // Codes that put whole elements back, or take them away, write their own fields.
      if (a != undo::WaypointDeleted && a != undo::FreeObjectDeleted &&
          a != undo::FreeTextDeleted && a != undo::CameraPointDeleted &&
          a != undo::CameraPointAdded)
        writeBack(info, t, step);
      // Runs for every recorded code, also when the element was not found, so the panel still
      // opens where the edit was made.
      setSection(a, info.section);
      // Comes after the write-back because it loads objects and sets knobs from the restored
      // values.
      restoreSpecial(step, t);
      if (info.group == gCamera || info.group == gCamera0 ||
          (a >= undo::CameraFollows && a <= undo::SunTimeZone)) {
        if ((a >= undo::CameraFollows && a <= undo::CameraViewTakenOver) || a == undo::SunTimeZone)
          ps().previewsOutdated = 1;
        // Camera steps go to the hook last, with the whole step. It can use the values that were
        // saved but not written back, such as the keys of CameraViewTakenOver or of a deleted
        // camera point.
        undoHooks.restoreCameraStep(step);
      }
    }
  }
  // Also reached when the history was empty, so the button ends up matching the count in either
  // case.
  refreshUndoButton();
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(undoHooks)
