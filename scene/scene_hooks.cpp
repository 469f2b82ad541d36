// The scene objects' services behind the hooks of the globe and the project code: an object's
// nodes, its deletion and release, the cache clearing, the route objects.
#include "scene/scene_hooks.h"

#include "globe/earth.h"
#include "globe/globe_hooks.h"
#include "globe/view_picks.h"
#include "model/model_hooks.h"
#include "scene/clw_scene.h"
#include "scene/image_object.h"
#include "scene/itinerary.h"
#include "scene/object3d.h"

namespace TLV {
namespace scene_services {

// Answers questions about scene objects and removes them for callers that hold only an Object or
// node pointer, using dynamic_cast to recognise routes and root nodes. A null object is accepted
// throughout, and deletion here also keeps the shared itineraries slots free of pointers to
// deleted routes.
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
  // Every slot holding this route is emptied first, so no later loop over itineraries meets a
  // deleted object.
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
  // The globe has to let go of the object while it still exists, so removal comes before deletion.
  if (globeScene) globeScene->removeObject(object);
  deleteObject(object);
}

void forgetRoutes() {
  // Only empties the slots; the route objects themselves are not deleted.
  for (Itinerary*& route : itineraries) route = nullptr;
}

Object* objectOfNode(osg::Node* node) {
  auto* adapter = node ? dynamic_cast<ObjectAdapter*>(node->getUserData()) : nullptr;
  return adapter ? adapter->object : nullptr;
}

void setHighlight(Object* object, int state) {
  if (object) object->setHighlightState(state);
}

bool pickable(Object* object) { return object && object->isPickable(); }

bool isRoute(Object* object) { return dynamic_cast<Itinerary*>(object) != nullptr; }

void positionOf(Object* object, double& latitude, double& longitude, double& altitude) {
  // A null object leaves the three outputs as the caller set them.
  if (!object) return;
  latitude = object->getLatitude();
  longitude = object->getLongitude();
  altitude = object->getAltitude();
}

bool controlPointOf(Object* object, uint32_t index, double& latitude, double& longitude) {
  auto* route = dynamic_cast<Itinerary*>(object);
  return route && index < route->controlPoints.size() &&
         route->getControlPoint(index, latitude, longitude);
}

}  // namespace scene_services
}  // namespace TLV
