// Gives the globe the scene objects' nodes, their deletion and the cache clearing.
#include "scene/scene_hooks.h"

#include "animation/animation_hooks.h"
#include "globe/earth.h"
#include "globe/globe_hooks.h"
#include "model/model_hooks.h"
#include "scene/clw_scene.h"
#include "scene/image_object.h"
#include "scene/itinerary.h"
#include "scene/object3d.h"

namespace TLV {

namespace {

SceneObjectNodes nodesOf(Object* object) {
  SceneObjectNodes n;
  if (!object) return n;
  n.globeContext = object->globe;
  n.rootNode = object->root.get();
  n.secondNode = object->secondaryNode.get();
  n.isRoute = dynamic_cast<Itinerary*>(object) != nullptr;
  return n;
}

void deleteObject(Object* object) {
  for (Itinerary*& route : itineraries)
    if (route == object) route = nullptr;
  delete object;
}

void clearCaches() {
  clearModelCache();
  clearImageCache();
  clearClwModelCache();
}

void releaseObject(Object* object) {
  if (!object) return;
  if (globeScene) globeScene->removeObject(object);
  deleteObject(object);
}

void forgetRoutes() {
  for (Itinerary*& route : itineraries) route = nullptr;
}

bool routeExists(int32_t slot) { return slot >= 0 && slot < 10 && itineraries[slot] != nullptr; }

void setMarkerKind(int32_t slot, int32_t index, int32_t kind) {
  if (slot < 0 || slot >= 10 || !itineraries[slot] || index < 0) return;
  itineraries[slot]->setControlPointKind(uint32_t(index), kind);
}

}  // namespace

void registerSceneHooks() {
  globe_hooks::sceneObjectNodes = nodesOf;
  globe_hooks::deleteSceneObject = deleteObject;
  globe_hooks::clearObjectCaches = clearCaches;
  modelHooks.releaseSceneObject = releaseObject;
  modelHooks.forgetRouteObjects = forgetRoutes;
  animationHooks.routeObjectExists = routeExists;
  animationHooks.setControlPointKind = setMarkerKind;
}

}  // namespace TLV
