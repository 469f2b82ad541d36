// Services of subsystems that are not part of the program yet (settings dialogs, route editing,
// scene objects, the undo history, the animation of a field, the real-time preview, export).
// Each keeps the program consistent and does nothing visible; the commands that reach them
// therefore change nothing on the screen and never fail.
#include <algorithm>
#include <cstdint>

#include "app/ui_services.h"
#include "scene/itinerary.h"
#include "gui/toolkit.h"
#include "model/model.h"

// --- route editing not built yet, and the scene objects' selection -----------------------------------
void clearRouteCurve(TLV::Itinerary*) {}
int32_t firstUnusedFreeObject() { return 0xFFFF; }

void selectRoutePoint(int32_t slot, int32_t index) {
  if (TLV::Itinerary* route = routeObjectOf(slot)) TLV::selectControlPoint(route, index);
}
void removeStopoverObject(int32_t slot, int32_t index) {
  if (slot < 0 || slot > 9 || index < 0 || index >= kMaxPoints) return;
  removeSceneObject(stopoverObjects[slot][index]);
  stopoverObjects[slot][index] = nullptr;
}

// --- animation, camera and view ---------------------------------------------------------------------
void releaseOverlays() {}

