// Catalogue objects of waypoints and free objects: loading a referenced model (tinted when the
// object allows it) and telling region packs apart. (Removing scene objects is the animation
// engine's removeSceneObject.)
#pragma once

#include <string>
#include <vector>

#include "model/pool_object_ref.h"

namespace TLV {
class Object;
class Object3D;
}  // namespace TLV

// Loads the model that `ref` names from the data folder's object catalogue; mode 1 makes a
// screen-fixed object, anything else a globe object. Null when it cannot be loaded: an empty
// reference silently, a reference whose names would leave the catalogue folder or a missing
// model with UI text 30. The working folder is left at the object's style folder.
TLV::Object3D* loadPoolObject(const PoolObjectRef& ref, int32_t mode);
// The folder names of the installed region packs (none by default).
extern std::vector<std::u16string> regionPackNames;
// True when `name` equals one of regionPackNames exactly.
bool isRegionPackName(const char16_t* name);
