// The route objects: one TLV::Itinerary per route slot, built from the slot's points, with the
// first point of a new route, route deletion and which route shows its markers.
#pragma once

#include <cstdint>
#include <string>

#include "scene/itinerary.h"

// The route object of each route slot (the scene's own table; null while a slot has no route).
inline TLV::Itinerary* (&routeItineraries)[10] = TLV::itineraries;

// The graphics folder (with its trailing separator) that holds the marker pictures under
// "markers/" and the line objects under "itinerary/objects/"; the program sets it at start-up.
extern std::string routeGraphicsFolder;

// routeItineraries[currentSlot] (may be null).
TLV::Itinerary* currentItinerary();
// Shows the markers of `slot` and makes it pickable; every other route hides them.
void highlightRoute(int32_t slot);
// Shows (nonzero) or hides the markers of every route and makes all pickable or none.
void highlightAllRoutes(int32_t on);
// highlightRoute for the slot of `route`; null hides every route's markers.
void highlightRouteByObject(TLV::Itinerary* route);
// Deletes the route of the current slot with its points, stages and scene objects, then makes
// slot 0 current. Nothing when the slot has no route object.
void deleteRoute();
// deleteRoute for slots 0..9, keeping the current slot.
void deleteAllRoutes();
// Starts a new route in the current slot with its first point; the new route object, or null
// when it cannot be built (nothing then remains of the new route).
TLV::Itinerary* buildRouteObject(double longitude, double latitude, int16_t stageStart);
// Builds the route object of a slot that holds points but no route object.
void rebuildRouteObject(int32_t slot);
// Builds the route objects of every used slot after a project load.
void rebuildAllRouteObjects();
