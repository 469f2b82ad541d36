// Copying a waypoint's settings into the point clipboard, the default settings a paste gives
// after a new project, and finding points by id and dropped free objects by list row.
#pragma once

#include <cstdint>

// Copies the current waypoint of the current route (without its stopover text lines).
void copyWaypoint();
// Default point settings into the clipboard record; every key track of every slot emptied.
void resetWaypointDefaults();
// The first used route slot holding a point with this id; -1 when none.
int32_t routeOfWaypointId(int32_t id);
// The index of that point in its route; -1 when none.
int32_t waypointIndexOfId(int32_t id);
// The free-object index of the n-th dropped globe object (the last one when there are fewer);
// -1 when there is none.
int32_t nthDroppedFreeObject(int32_t n);
// The first dropped globe object, or -1 (also when the current free object already is one).
int16_t firstDroppedFreeObject();
