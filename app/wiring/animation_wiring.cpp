// The animation engine's services set into the hooks of the project code and the undo history.
#include "animation/camera_points.h"
#include "animation/camera_track.h"
#include "animation/overlays.h"
#include "animation/route_line.h"
#include "animation/route_timing.h"
#include "animation/scene_objects.h"
#include "animation/undo_services.h"
#include "app/wiring/layer_wiring.h"
#include "model/model_hooks.h"
#include "model/undo.h"

// Assigns animation functions to modelHooks and then, through registerUndoServices, to undoHooks,
// so one call to registerAnimationHooks covers both tables. Nothing is computed at this point: the
// functions run later, when a hook is called, so registration has to come before the first use of
// a hook.
void registerAnimationHooks() {
  modelHooks.createAllSceneObjects = createAllSceneObjects;
  modelHooks.takeCameraStartState = takeCameraStartState;
  modelHooks.generateCameraTrack = generateCameraTrack;
  modelHooks.recomputeAllTiming = computeAllSlotTiming;
  modelHooks.clampPlayPosition = clampPlayPosition;
  registerUndoServices();
}

void registerUndoServices() {
  using namespace undo_services;
  UndoHooks& h = undoHooks;
  // The using directive ends with this function, and the h. prefix keeps each hook apart from the
  // service of the same name.
  h.recordCameraExtras = recordCameraExtras;
  h.restoreCameraStep = restoreCameraStep;
  h.freeCameraPreviews = freeCameraPreviews;
  h.recomputeTiming = recomputeTiming;
  h.resetRouteSamplesBuilt = resetRouteSamplesBuilt;
  h.clearCurrentRouteSamples = clearCurrentRouteSamples;
  // Hook and service names differ here: updateCurrentItinerary runs redrawCurrentRoute.
  h.updateCurrentItinerary = redrawCurrentRoute;
  h.applyCompassRosePreset = applyCompassRosePreset;
  h.applyNavigationGlobePreset = applyNavigationGlobePreset;
  h.releaseNavigationGlobe = releaseNavigationGlobe;
  h.loadModelObject = loadModelObject;
  h.createPictureObject = createPictureObject;
  h.createTextObject = createTextObject;
  h.setTextLines = setTextLines;
  h.setTextFontStyle = setTextFontStyle;
}
