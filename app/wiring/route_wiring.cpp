// The route editor's services set into the hooks of the undo history, the project code and the
// scene objects.
#include "animation/scene_objects.h"
#include "app/wiring/layer_wiring.h"
#include "model/model_hooks.h"
#include "model/undo.h"
#include "routes/easy_assist_stages.h"
#include "routes/effect_presets.h"
#include "routes/line_bodies.h"
#include "routes/pool_objects.h"
#include "routes/route_editing.h"
#include "routes/route_objects.h"
#include "scene/itinerary.h"

namespace {

// Connects route functions to undoHooks, modelHooks and sceneObjectHooks, by direct assignment or
// through small lambdas. The control-point hooks receive a slot number instead of a route, so
// their lambdas translate it through routeOf and do nothing when it returns null. That happens for
// a slot outside 0 to 9, such as -1 or 10, and for a slot whose entry in routeItineraries is null.
TLV::Itinerary* routeOf(int32_t slot) {
  return (slot >= 0 && slot < 10) ? routeItineraries[slot] : nullptr;
}

}  // namespace

void registerRouteEditingServices() {
  undoHooks.deleteWaypointData = deleteWaypointData;
  undoHooks.deleteRoute = deleteRoute;
  undoHooks.deleteLastRouteStage = deleteLastRouteStage;
  undoHooks.deleteLastEasyAssistStage = deleteLastEasyAssistStage;
  undoHooks.applyEasyAssistStages = applyEasyAssistStages;
  undoHooks.currentEasyAssistStageStart = currentEasyAssistStageStart;
  undoHooks.applyEasyAssistLineStyle = applyEasyAssistLineStyle;
  undoHooks.rebuildWaypointMarkers = rebuildWaypointMarkers;
  undoHooks.shiftStagesAfterInsert = shiftStagesAfterInsert;
  // The route is looked up at each call, not at registration, so the hook works on whatever route
  // the slot holds at that moment. Only the slot is checked here; index must arrive non-negative,
  // since the cast would turn -1 into 4294967295.
  undoHooks.moveControlPoint = [](int32_t slot, int32_t index, double lat, double lon) {
    if (TLV::Itinerary* r = routeOf(slot)) r->moveControlPoint(uint32_t(index), lat, lon);
  };
  undoHooks.insertControlPoint = [](int32_t slot, int32_t index, double lat, double lon,
                                    int32_t kind) {
    if (TLV::Itinerary* r = routeOf(slot)) r->insertControlPoint(uint32_t(index), lat, lon, kind);
  };
  undoHooks.removeControlPoint = [](int32_t slot, int32_t index) {
    if (TLV::Itinerary* r = routeOf(slot)) r->removeControlPoint(uint32_t(index));
  };
  // Goes through TLV::selectControlPoint rather than a member of the route, and index stays
  // signed, so a negative value arrives there unchanged.
  undoHooks.selectControlPoint = [](int32_t slot, int32_t index) {
    if (TLV::Itinerary* r = routeOf(slot)) TLV::selectControlPoint(r, index);
  };
  undoHooks.setControlPointKind = [](int32_t slot, int32_t index, int32_t kind) {
    if (TLV::Itinerary* r = routeOf(slot)) r->setControlPointKind(uint32_t(index), kind);
  };
  undoHooks.setStopoverObjectEffect = setStopoverObjectEffect;
  undoHooks.setStopoverObjectTransition = setStopoverObjectTransition;
  undoHooks.setStopoverTextEffect = setStopoverTextEffect;
  undoHooks.setStopoverTextTransition = setStopoverTextTransition;
  undoHooks.rebuildLineStyleSlot = rebuildLineStyleSlot;
  sceneObjectHooks.loadPoolObject = loadPoolObject;
  modelHooks.rebuildLineStyleSlot = rebuildLineStyleSlot;
  modelHooks.rebuildAllLineBodies = rebuildAllLineBodies;
  modelHooks.deleteRoute = deleteRoute;
  modelHooks.rebuildAllRouteObjects = rebuildAllRouteObjects;
  // Same hook name as in undoHooks but a different function: rebuildWaypointMarkers there,
  // rebuildMarkersForMode here.
  modelHooks.rebuildWaypointMarkers = rebuildMarkersForMode;
}
