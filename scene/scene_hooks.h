// The scene objects' services behind the hooks of the globe (an object's nodes, its deletion,
// the cache clearing, what the view picks) and of the project code (releasing a scene object,
// forgetting the route objects). The program's wiring sets the hooks to them.
#pragma once

#include <cstdint>

#include "globe/globe_hooks.h"

namespace osg {
class Node;
}

namespace TLV {
class Object;

namespace scene_services {
SceneObjectNodes nodesOf(Object* object);
void deleteObject(Object* object);
void clearCaches();
void releaseObject(Object* object);
void forgetRoutes();
Object* objectOfNode(osg::Node* node);
void setHighlight(Object* object, int state);
bool pickable(Object* object);
bool isRoute(Object* object);
void positionOf(Object* object, double& latitude, double& longitude, double& altitude);
bool controlPointOf(Object* object, uint32_t index, double& latitude, double& longitude);
}  // namespace scene_services

}  // namespace TLV
