// The route slot tables and the waypoint allocation.
#include "model/route_slots.h"

#include <cstdlib>

Waypoint* waypoints[kSlotCount][kMaxPoints] = {};
SlotTracks keyTracks[kSlotCount] = {};
uint8_t* cameraPointPreviews[kMaxPoints] = {};

Waypoint* allocateWaypoint() {
  // calloc rather than new: a failed allocation must come back as null so that the loader can
  // take its documented way out instead of an exception.
  return static_cast<Waypoint*>(std::calloc(1, sizeof(Waypoint)));
}

void releaseWaypoint(Waypoint* point) { std::free(point); }
