// The undo history: every editing command records what it is about to change (or what it has just
// added) as one step; undo takes the newest step back. There is no redo.
#pragma once

#include <cstdint>

#include "model/free_objects.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo_actions.h"  // undo:: names of the action codes

namespace TLV {
class Object;
}

// The action code of a step: 1..312 name one kind of edit each; 313 empties the history.
using UndoAction = int32_t;
constexpr UndoAction kUndoClearHistory = undo::ClearHistory;
// Emptying the whole project (deleting the only Rovi Zidizo section): the history is emptied
// and keeps this one step, which reads a copy of the project written when it was pushed back
// in. When the copy cannot be written, it only empties the history, as 313 does.
constexpr UndoAction kUndoProjectReset = undo::ProjectReset;
constexpr int kUndoCapacity = 1000;

// One recorded edit. A step is never cleared: only the fields its action names hold meaning.
// The four images mirror their records, so a saved field lies at its own offset.
struct UndoStep {
  int32_t action;
  int32_t pointIndex;
  int32_t slot;
  uint32_t lineColor1;
  uint32_t lineColor2;
  int16_t stage;
  // The simple mode's current stage when a point step was recorded: its stage boundaries move
  // with the points the step takes away or puts back.
  int16_t easyStage;
  int16_t freeObjectIndex;
  int16_t freeTextIndex;
  int16_t mainTab;
  int16_t routePage;
  int16_t objectsPage;
  int16_t opticalFxPage;
  int16_t cameraPage;
  int16_t textsPage;
  // sunStartDay, sunStartMinute, sunStartYear, sunArrivalDay, sunArrivalMinute, sunArrivalYear.
  int16_t sunTimes[6];
  double doubleValue;
  int32_t intValue;
  int16_t shortValue;
  uint8_t byteValue;
  FontStyle fontStyleImage;
  Waypoint waypointImage;
  FreeObject freeObjectImage;
  FreeText freeTextImage;
  TrackKey trackKeys[kTrackCount];
};

// undoHistory[0 .. undoCount-1], oldest first; index undoCount is the next step's scratch slot.
extern UndoStep undoHistory[kUndoCapacity];
extern int32_t undoCount;
// The text of the text field being edited as it was when the edit began (pushTextEditUndo).
extern char16_t textFieldOriginal[41];

// Records the state that the coming edit changes (or, for additions, where the added element is)
// and marks the project modified. Code 313 empties the history. Never fails.
void pushUndo(UndoAction action);
// Records the five lines of the current stopover text (freeText 0, code 203) or free text
// (non-zero, code 248), taking line `line` from textFieldOriginal. Leaves projectModified alone.
void pushTextEditUndo(int32_t freeText, int32_t line);
// A full history loses its oldest step; otherwise nothing happens.
void dropOldestUndoStep();
// Takes the newest step back: its page, its element and the saved values. Nothing on an empty
// history. A step whose element no longer exists is consumed without writing anything.
void undoLastStep();
// Puts the waypoint saved by a deletion step back at `index` of projectSettings.currentSlot,
// with its keys and scene objects; nothing when the slot is full or memory is exhausted.
void restoreDeletedWaypoint(int32_t index);

// The last waypoint of the current route picked in the view (route editing reads it).
extern int32_t pickedWaypoint;
// 1 when the last camera-view undo (codes 9, 10) wrote the saved sun time back into its camera
// point, 0 when the point kept its own (the camera engine then only discards its preview).
extern int32_t undoRestoredPointSunTime;

// Services of higher layers that undoing calls: the toolkit's undo button, the main window's
// strips and knobs, route editing, the route objects, the scene objects and the camera. Each
// defaults to a harmless stand-in; the program wires the real ones at start-up.
struct UndoHooks {
  // --- Toolkit and main window -------------------------------------------------------------
  void (*setUndoButtonEnabled)(bool enabled);
  void (*updateToolbarState)();
  void (*drawCameraStrip)(int32_t mode);
  void (*scrollCameraStrip)();
  void (*redrawTimeBar)();
  // Sets a knob (control id) and, for the two stage-time knobs, redraws its timecode label.
  void (*setKnobValue)(int32_t controlId, int32_t value);
  void (*setEasyAssistLineSize)(int32_t value);
  void (*setEasyAssistTextHeight)(int32_t value);
  // The three choices of the simple mode's text panel (effect, transition, alignment).
  void (*setEasyTextPanelChoices)(int32_t effect, int32_t transition, int32_t align);
  // Globe effects restored by the optical codes.
  void (*setDofEnabled)(bool on);
  void (*setDofStrength)(int32_t value);
  void (*setDofFocus)(int32_t value);
  void (*setWaterLook)(double shininess, double specular, double oceanSpecularStrength);

  // --- Camera (the animation engine registers these) -----------------------------------------
  // Records what the camera codes keep beyond the camera point's fields (the play position of
  // a deleted point, code 11).
  void (*recordCameraExtras)(UndoStep& step);
  // Puts a camera step (codes 1..13) back: live camera values, points re-inserted or deleted,
  // previews, the camera track and the strip.
  void (*restoreCameraStep)(const UndoStep& step);
  void (*freeCameraPreviews)();
  void (*recomputeTiming)();

  // --- Route editing and route objects -------------------------------------------------------
  void (*applyEasyAssistStages)();
  void (*rebuildWaypointMarkers)();
  void (*deleteLastRouteStage)();
  void (*deleteLastEasyAssistStage)();
  // Removes waypoint `index` of the current route with its keys and scene objects.
  void (*deleteWaypointData)(int32_t index);
  void (*deleteRoute)();
  void (*rebuildLineStyleSlot)(int32_t slot);
  void (*applyEasyAssistLineStyle)(int32_t stage);
  int32_t (*currentEasyAssistStageStart)();
  void (*shiftStagesAfterInsert)();
  void (*setStopoverObjectEffect)(int32_t preset);
  void (*setStopoverObjectTransition)(int32_t preset);
  void (*setStopoverTextEffect)(int32_t preset);
  void (*setStopoverTextTransition)(int32_t preset);
  void (*refreshTextsOfFontStyle)(int32_t style);
  void (*moveControlPoint)(int32_t slot, int32_t index, double latitude, double longitude);
  void (*insertControlPoint)(int32_t slot, int32_t index, double latitude, double longitude,
                             int32_t markerKind);
  void (*removeControlPoint)(int32_t slot, int32_t index);
  void (*selectControlPoint)(int32_t slot, int32_t index);
  void (*setControlPointKind)(int32_t slot, int32_t index, int32_t markerKind);
  void (*resetRouteSamplesBuilt)();
  void (*clearCurrentRouteSamples)();
  // Redraws the current route object at a route time.
  void (*updateCurrentItinerary)(double time);

  // --- Overlays ------------------------------------------------------------------------------
  void (*applyCompassRosePreset)();
  void (*applyNavigationGlobePreset)();
  void (*releaseNavigationGlobe)();

  // --- Scene objects -------------------------------------------------------------------------
  // Loads a catalogue model into a new object registered with the globe (screen-fixed without
  // globe context); writes its model radius. Null when it cannot be loaded.
  TLV::Object* (*loadModelObject)(const PoolObjectRef& ref, int32_t screenFixed, double& radius);
  // A picture object from a file, registered with the globe; null on failure.
  TLV::Object* (*createPictureObject)(const char16_t* path, int32_t screenFixed);
  // A text object of five lines in a font style, registered with the globe; null on failure.
  TLV::Object* (*createTextObject)(const char16_t (*lines)[41], int32_t fontStyle,
                                   int32_t screenFixed);
  void (*setTextLines)(TLV::Object* text, const char16_t (*lines)[41]);
  void (*setTextFontStyle)(TLV::Object* text, int32_t fontStyle);
  // Makes an object the view's selection (null clears selection and hover) and forgets the main
  // window's picked object when `forgetPicked` is set.
  void (*selectInView)(TLV::Object* object, bool forgetPicked);
};

extern UndoHooks undoHooks;

// Puts every undo hook back to its stand-in.
void resetUndoHooks();

// Merge classes of the action codes (whether a repeated edit records a new step).
enum UndoMerge : uint8_t {
  undoMergeNever = 0,
  undoMergeByAction,
  undoMergeByPoint,
  undoMergeByStage,
  undoMergeByFreeObject,
  undoMergeByFreeText,
};

// Whether a code records a step, and how it merges (tests and the panels' knob handlers).
bool undoCodeRecords(UndoAction action);
UndoMerge undoCodeMerge(UndoAction action);
// Whether the table of action codes defines the code (it records a step or only marks the
// project modified); every such code has an undo:: name.
bool undoCodeDefined(UndoAction action);
