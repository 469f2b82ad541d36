// Gives the globe the scene objects' nodes, their deletion and the cache clearing.
#include "scene/scene_hooks.h"

#include "globe/globe_hooks.h"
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

}  // namespace

void registerSceneHooks() {
  globe_hooks::sceneObjectNodes = nodesOf;
  globe_hooks::deleteSceneObject = deleteObject;
  globe_hooks::clearObjectCaches = clearCaches;
}

}  // namespace TLV
