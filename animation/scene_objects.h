// Scene objects made from the project's records: head objects, stopover objects and stopover
// texts of the waypoints, free objects and free texts, the old project-wide object; their
// release, the stale-ground marking, the animation restart and the horizon test.
#pragma once

#include <cstdint>
#include <string>

#include "model/pool_object_ref.h"

namespace TLV {
class Object;
class Object3D;
class Itinerary;
}  // namespace TLV

// One pass over every record that asks for an object. create 0 counts (and returns the count),
// create 1 makes them with progress from 20 % to 100 % when progressUnavailable is 0.
int32_t createAllSceneObjects(int32_t progressUnavailable, int32_t create, int32_t total);
// Head objects, stopover objects and stopover texts of route 0..9 (after a route copy).
void createRouteSceneObjects(int32_t route);
// Removes, deletes and nulls the head objects, stopover objects and stopover texts of a route.
void releaseRouteSceneObjects(int32_t route);
// The head object, stopover object and stopover text of waypoint `index` of route `slot` leave
// the globe, are deleted and their entries nulled (a waypoint about to be overwritten).
void releaseWaypointSceneObjects(int32_t slot, int32_t index);
// Builds the head object, stopover object and stopover text that waypoint `index` of route
// `slot` asks for, registered with the globe and stored in their tables (an entry stays null
// when its object cannot be built). Objects still in the tables are released first.
void createWaypointSceneObjects(int32_t slot, int32_t index);
// Marks the cached ground position of every object stale (after the map changed).
void invalidateGroundCache();
// Resets the particle systems of every 3D model (field 0 of the film).
void restartObjectAnimations();
// Whether an object lies within the horizon of the current camera.
bool objectWithinHorizon(TLV::Object* object);

// The route object of a slot 0..9, or null.
TLV::Itinerary* routeObjectOf(int32_t slot);

// A stopover text of waypoint `index` of route `slot` as the loader makes it; a text that
// cannot be made clears the point's text flag. Registered with the globe; null on failure.
TLV::Object* createStopoverTextObject(int32_t slot, int32_t index);
// A text of five lines in a font style (screen-fixed without globe context); null on failure.
TLV::Object* createTextObject(const char16_t (*lines)[41], int32_t fontStyle, int32_t screenFixed);
// A picture from a file path (screen-fixed without globe context); null on failure.
TLV::Object* createPictureObject(const char16_t* path, int32_t screenFixed);
// A catalogue model loaded through route editing and registered with the globe; its model
// radius is written to `radius`. Null when it cannot be loaded.
TLV::Object* loadModelObject(const PoolObjectRef& ref, int32_t screenFixed, double& radius);
// The five lines joined by line feeds.
std::u16string joinedTextLines(const char16_t (*lines)[41]);
// The font file of a text style: the style's file name through sceneObjectHooks.fontFile; a
// name that is not a plain file name falls back to "arial.ttf".
std::string fontFileOfStyle(int32_t fontStyle);
// Removes an object from the globe and deletes it (null is fine).
void removeSceneObject(TLV::Object* object);

// Services of route editing and the view that object creation needs.
struct SceneObjectHooks {
  // Loads the model of a catalogue entry into a built Object3D (no globe context when
  // screenFixed is 1); null on failure, after telling the user.
  TLV::Object3D* (*loadPoolObject)(const PoolObjectRef& ref, int32_t screenFixed);
  // The path of a font file named by a text style (a plain file name); the stand-in joins it to
  // the system's TrueType folder, the program looks it up among the installed fonts.
  std::string (*fontFile)(const std::string& name);
};
extern SceneObjectHooks sceneObjectHooks;
void resetSceneObjectHooks();
