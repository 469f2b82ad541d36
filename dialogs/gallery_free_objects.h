// Free objects placed from the object catalogue or a picture file: the record a new object
// gets, its reference radius, appending and removing records with their scene objects, the
// view's selection and a catalogue object's tint. Shared by the Objects tab's commands and the
// gallery's drag and drop.
#pragma once

#include <cstdint>

#include "model/free_objects.h"
#include "model/pool_object_ref.h"

namespace TLV {
class Object;
}

// One second of fade at the project frame rate: (int)(frameRate + 0.5) frames.
int32_t oneSecondOfFrames();
// The fields every new free object gets: no rotation, fades of one second with no effect, no
// stop time, linked to no waypoint. The other fields stay as they are.
void initialiseNewFreeObject(FreeObject& object);
// The reference radius of an object inserted in real size: 500,000 for a region pack, else
// 500,000 over the reference's real-size factor; on a georeferenced flat map scaled by the map's
// latitude span over its height in map units.
double realSizeRadius(const PoolObjectRef& ref);
// Whether a catalogue object's own position may be used on the map shown: the globe, or a flat
// map that is georeferenced.
bool cataloguePositionUsable();

// How a catalogue object is placed by appendCatalogueFreeObject.
struct CataloguePlacement {
  double longitude = 0, latitude = 0;   // where it goes unless its own position is used
  bool useOwnPosition = false;          // take the reference's position (flying there)
  bool realSize = false;                // size 100 % with the real-size radius
  bool realSizeRadiusOnly = false;      // the real-size radius but nextObjectSize
};
// Appends a globe free object for `ref` (a full table or a model that cannot be loaded adds
// nothing): loads and registers it, fills the record, makes it current and selected, and
// pushes undo step 139 after it exists. Returns its index, or -1.
int32_t appendCatalogueFreeObject(const PoolObjectRef& ref, const CataloguePlacement& placement);
// Removes record `index` with its scene object: later records and nodes move down one place,
// the freed last place is emptied and the count falls by one. Nothing for a bad index.
void removeFreeObjectRecord(int32_t index);

// The 3D view's selection: an object (null clears it) with the hover cleared.
void selectObjectInView(TLV::Object* object);
// The current free object's node selected, or the selection cleared when there is none.
void selectCurrentFreeObjectInView();

// The tint of a tintable catalogue object: the first four bytes of its "color.prf" in the data
// folder, 0xFFFF0000 when the file cannot be read or the names would leave the data folder.
uint32_t readObjectTint(const PoolObjectRef& ref);
