// Everything the rest of the program uses of the scene objects: the object base, pictures,
// texts, 3D models, routes with their styles, the factories and the .clw models.
#pragma once

#include "scene/clw_model.h"
#include "scene/clw_scene.h"
#include "scene/image_object.h"
#include "scene/itinerary.h"
#include "scene/object3d.h"
#include "scene/object_factories.h"
#include "scene/scene_hooks.h"
#include "scene/scene_object.h"
#include "scene/text_object.h"
