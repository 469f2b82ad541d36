// Wiring of the scene objects into the globe: how the globe reaches an object's nodes, deletes
// it and empties the object caches.
#pragma once

namespace TLV {

// Sets the globe's scene-object hooks to the scene objects' own services.
void registerSceneHooks();

}  // namespace TLV
