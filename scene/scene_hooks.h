// Wiring of the scene objects into the globe: how the globe reaches an object's nodes, deletes
// it and empties the object caches.
#pragma once

namespace TLV {

// Sets the scene-object hooks of the globe (object nodes, deletion, cache clearing), of the
// project code (releasing a scene object, forgetting the route objects) and of the animation
// engine (whether a route object exists, a control point's marker kind).
void registerSceneHooks();

}  // namespace TLV
