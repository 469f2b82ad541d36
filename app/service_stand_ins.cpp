// Services of subsystems that are not part of the program yet (settings dialogs, route editing,
// scene objects, the undo history, the animation of a field, the real-time preview, export).
// Each keeps the program consistent and does nothing visible; the commands that reach them
// therefore change nothing on the screen and never fail.
#include <algorithm>
#include <cstdint>

#include "app/ui_services.h"
#include "gui/toolkit.h"
#include "model/model.h"

// --- dialogs not built yet: cancelled ---------------------------------------------------------------
int32_t editCameraPasteOptions(int32_t, int32_t) { return 1; }
int32_t mapsDialog(int32_t, int32_t) { return 1; }

// --- undo: until the history exists, the steps are only counted (for the undo button) ----------------
int32_t undoStepCount = 0;
void pushUndo(int32_t actionCode) {
  projectModified = 1;
  // Code 313 empties the history; every other code adds a step (at most 1,000 are kept).
  undoStepCount = actionCode == 313 ? 0 : std::min(undoStepCount + 1, 1000);
  if (mainControls) setControlDisabled(mainControls, 464, undoStepCount == 0 ? 1 : 0);
}
void undoLastStep() {}

// --- route editing and scene objects ----------------------------------------------------------------
TLV::Object* routeObjectOf(int32_t) { return nullptr; }
void highlightRoute(int32_t) {}
void highlightAllRoutes(bool) {}
void highlightRouteByObject(TLV::Object*) {}
void selectControlPoint(TLV::Object*, int32_t) {}
void clearRouteCurve(TLV::Object*) {}
void drawRouteAt(int32_t, double) {}
void clearCurrentRouteSamples() {}
void resetRouteSamplesBuilt() {}
void deleteWaypoint() {}
void deleteEasyAssistWaypoint() {}
void copyWaypoint() {}
int32_t waypointIndexOfId(int32_t) { return -1; }
int32_t selectStageOfCurrentWaypoint(int32_t) { return -1; }
void rebuildWaypointMarkers() {}
void applyEasyAssistStages() {}
void rebuildAllLineBodies() {}
void rebuildLineStyleSlot(int32_t) {}
void deleteAllRoutes() {}
void clearWaypointTable() {
  for (auto& slot : waypoints)
    for (Waypoint*& point : slot) point = nullptr;
}
void resetWaypointDefaults() {
  for (SlotTracks& slot : keyTracks)
    for (KeyTrack& track : slot.tracks) track.count = 0;
}
void removeStopoverObject(int32_t, int32_t) {}
void restartObjectAnimations() {}
void invalidateGroundCache() {}
int32_t firstUnusedFreeObject() { return 0xFFFF; }

// --- animation, camera and view ---------------------------------------------------------------------
void evaluateCameraNow() {}
void evaluateCameraAt(int32_t, int32_t) {}
void setAnimationFrame(int32_t, int32_t) {}
void openRealtimePreview(int32_t, int32_t, int32_t) {}
void releaseOverlays() {}

// --- export -------------------------------------------------------------------------------------------
void exportVideo(int32_t, const char16_t*) {}
void saveViewImage(const char16_t*, int32_t) {}
