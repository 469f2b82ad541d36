// The route, free-object and overlay services of the main loop's commands: the control point
// shown as selected, a stopover object taken off the globe, a route line emptied, the
// drag-and-drop page's first object and the screen overlays let go of.
#include "app/ui_services.h"

#include <cstdint>

#include "animation/overlays.h"
#include "animation/scene_objects.h"
#include "model/model.h"
#include "routes/point_lookups.h"
#include "scene/itinerary.h"

void selectRoutePoint(int32_t slot, int32_t index) {
  if (TLV::Itinerary* route = routeObjectOf(slot)) TLV::selectControlPoint(route, index);
}

void removeStopoverObject(int32_t slot, int32_t index) {
  if (slot < 0 || slot > 9 || index < 0 || index >= kMaxPoints) return;
  removeSceneObject(stopoverObjects[slot][index]);
  stopoverObjects[slot][index] = nullptr;
}

// Undoing down to fewer than two points leaves no line to draw: its curve goes with it.
void clearRouteCurve(TLV::Itinerary* route) {
  if (route) route->clearCurve();
}

// The drag-and-drop page shows the 3D objects on the globe only; 0xFFFF (none) when there is
// none or when the current free object already is one.
int32_t firstUnusedFreeObject() {
  const int16_t first = firstDroppedFreeObject();
  return first < 0 ? 0xFFFF : first;
}

// The three screen overlays are built again at the next frame from the settings of then: a
// changed safe-area width or overlay choice shows at once.
void releaseOverlays() {
  releaseLetterbox();
  releaseNavigationGlobe();
  releaseCompassRose();
}
