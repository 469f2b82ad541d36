// Services of higher layers that the project code calls (message boxes, progress window, file
// dialog, globe, route editing, animation). The program sets these at start-up; tests capture them.
#pragma once

#include <cstdint>
#include <string>

#include "model/pool_object_ref.h"

namespace TLV {
class Object;
}

// Every entry defaults to a harmless stand-in (messages go to stderr, dialogs are cancelled,
// rebuilds do nothing). A higher layer replaces the entries it provides.
struct ModelHooks {
  // --- Dialogs -------------------------------------------------------------------------------
  // The themed message box with UI text `textNumber` (flags 9 information, 10 warning, one "Ok"
  // button); 1 for the button, -1 when it cannot be shown.
  int32_t (*showMessageBox)(int32_t textNumber, int32_t flags);
  // The system error box: UI text `textNumber` as its first line, UI text 48 as the other three.
  void (*showErrorBox)(int32_t textNumber);
  // Ends the program (after the error box of a too small desktop).
  void (*exitProgram)(int32_t exitCode);
  // The progress window titled with UI text `titleTextNumber`; 0 open, -1 failed.
  int32_t (*openProgress)(int32_t titleTextNumber);
  // Sets the progress bar; 1 when Cancel was clicked (ignored by the project code).
  int32_t (*updateProgress)(float percent);
  void (*closeProgress)(int32_t keep);
  // File dialog: kind 1 opens an existing file, kind 2 saves (asks before overwriting). Starts at
  // `path`, filter UI text `filterTextNumber`; non-zero with the chosen name in `path`, 0 on cancel.
  int32_t (*fileDialog)(int32_t kind, std::u16string& path, int32_t filterTextNumber);
  // The UI text of a number in the current language (English stand-ins for the few the model uses).
  std::u16string (*textOf)(int32_t textNumber);
  // Sets the UI language from the preference (0 automatic, 1 German, 2 English, 3 French, 4 Italian).
  void (*setUiLanguage)(int32_t language);

  // --- Globe and view ------------------------------------------------------------------------
  // Frees the elevation tile cache (new project defaults).
  void (*dropElevationCache)();
  // Loads the image at `path` into the globe's cloud layer.
  void (*applyCloudImage)(const std::u16string& path);
  // Copies the saved view of projectSettings (latitude, longitude, distance, heading, pitch,
  // roll) into the view state; rangeCurveFactor is already set.
  void (*applySavedView)();
  // Clears the highlight of the hovered and selected object of the view and forgets both.
  void (*clearViewInteraction)();
  // Removes a scene object from the globe and deletes it (never called with null).
  void (*releaseSceneObject)(TLV::Object* object);
  // Forgets the legacy scene object and the ten route objects (their owners deleted them).
  void (*forgetRouteObjects)();
  // 0 when the applied map configuration equals the one now in projectSettings, else -1.
  int32_t (*mapConfigChanged)();
  void (*detachMapLayers)();
  void (*rebuildMapLayers)();

  // --- Route editing -------------------------------------------------------------------------
  // Deletes the route object of projectSettings.currentSlot with its scene objects.
  void (*deleteRoute)();
  // Resets the template of new waypoints (and every track count to 0).
  void (*resetWaypointDefaults)();
  void (*rebuildAllRouteObjects)();
  void (*rebuildAllLineBodies)();
  void (*rebuildLineStyleSlot)(int32_t slot);
  // Recomputes the stage marks and marker kinds of projectSettings.currentSlot.
  void (*rebuildWaypointMarkers)();
  // Re-resolves an object reference by its pack and object names.
  void (*relinkPoolObjectRef)(PoolObjectRef& ref);

  // --- Animation -----------------------------------------------------------------------------
  // One pass over every object of the project: with create 0 returns how many objects a
  // creating pass makes; with create 1 makes them (progress when progressUnavailable is 0).
  int32_t (*createAllSceneObjects)(int32_t progressUnavailable, int32_t create, int32_t total);
  // Takes the camera's start state from camera point 0 and its keys (camera slot not empty).
  void (*takeCameraStartState)();
  // Regenerates the camera track (Automatic mode).
  void (*generateCameraTrack)();
  // Recomputes the timing of all 11 slots.
  void (*recomputeAllTiming)();
  // Clamps the play position to the film length.
  void (*clampPlayPosition)();
  // After a successful open: panel state, layout, timing, camera track, view placement and
  // refresh (everything the open command does once the file is in the model).
  void (*afterProjectOpened)();
};

extern ModelHooks modelHooks;

// Puts every hook back to its stand-in (tests).
void resetModelHooks();
