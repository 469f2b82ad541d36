// The scene objects' services set into the hooks of the globe and the project code.
#include "app/wiring/layer_wiring.h"
#include "globe/globe_hooks.h"
#include "globe/view_picks.h"
#include "model/model_hooks.h"
#include "scene/scene_hooks.h"

namespace TLV {

void registerSceneHooks() {
  using namespace scene_services;
  viewPickHooks.objectOfNode = objectOfNode;
  viewPickHooks.setHighlight = setHighlight;
  viewPickHooks.isPickable = pickable;
  viewPickHooks.isRoute = isRoute;
  viewPickHooks.position = positionOf;
  viewPickHooks.routeControlPoint = controlPointOf;
  globe_hooks::sceneObjectNodes = nodesOf;
  globe_hooks::deleteSceneObject = deleteObject;
  globe_hooks::clearObjectCaches = clearCaches;
  modelHooks.releaseSceneObject = releaseObject;
  modelHooks.forgetRouteObjects = forgetRoutes;
}

}  // namespace TLV
