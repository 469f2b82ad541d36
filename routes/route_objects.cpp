// The route objects: creating a route with its first point, building route objects from existing
// points after a load or a copy, deleting routes and showing the current route's markers.
#include "routes/route_objects.h"

#include <algorithm>
#include <cstring>

#include "animation/route_line.h"
#include "animation/scene_objects.h"
#include "animation/route_timing.h"
#include "globe/earth.h"
#include "model/frame_counts.h"
#include "model/free_objects.h"
#include "model/model_hooks.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"
#include "routes/easy_assist_stages.h"
#include "routes/effect_presets.h"
#include "routes/line_bodies.h"
#include "routes/pool_objects.h"
#include "routes/route_editing.h"
#include "scene/object_factories.h"

std::string routeGraphicsFolder = "gfx/";

namespace {

// Removal from the scene comes before the delete so that the scene holds no dangling pointer, and
// the table entry is nulled through the reference.
void releaseRouteObject(TLV::Object*& object) {
  if (!object) return;
  if (globeScene) globeScene->removeObject(object);
  delete object;
  object = nullptr;
}

// Markers shown and the route pickable, or neither; the line stays visible either way.
void setHighlighted(TLV::Itinerary* route, bool on) {
  route->setMarkerMaskBits(TLV::node_mask::visible, on);
  route->setPickable(on);
}

// Marker pictures are registered again for every route object, as a later registration of a
// kind replaces the picture of every route.
void prepareRouteObject(TLV::Itinerary* route) {
  TLV::registerDefaultPointTextures(routeGraphicsFolder + "markers/");
  route->setAltitude(300.0);
  route->setColor(1.0, 1.0, 0.0, 1.0);
}

// Treats the whole route as one stage, whatever the stage table says; rebuildWaypointMarkers sets
// the kinds by stage. With a single point the start kind wins, as i == 0 is tested first.
int32_t initialMarkerKind(int32_t slot, int32_t i, int32_t n) {
  if (i == 0) return markerStageStart;
  if (i == n - 1) return markerStageEnd;
  const Waypoint* w = waypoints[slot][i];
  return (w && w->stopover) ? markerStopover : markerWaypoint;
}

// Builds the route object of a used slot from its points; null when it cannot be built.
TLV::Itinerary* buildFromPoints(int32_t slot) {
  if (projectSettings.routeExists[slot] != 1) return nullptr;
  TLV::Itinerary* route = TLV::createItinerary();
  if (!route) return nullptr;
  // The entry is overwritten without a look at its old value, so the slot must not own a route
  // object at this point.
  routeItineraries[slot] = route;
  prepareRouteObject(route);
  const int32_t n = slotPointCount(slot);
  // Control points take the latitude first, which is track 1, and then the longitude from track 0.
  for (int32_t i = 0; i < n; ++i)
    route->addControlPoint(keyTracks[slot].tracks[1].keys[i].value,
                           keyTracks[slot].tracks[0].keys[i].value, initialMarkerKind(slot, i, n));
  TLV::selectControlPoint(route, projectSettings.currentPoint[slot]);
  if (globeScene) globeScene->addObject(route);
  setHighlighted(route, slot == projectSettings.currentSlot);
  return route;
}

}  // namespace

TLV::Itinerary* currentItinerary() {
  const int32_t s = projectSettings.currentSlot;
  return (s >= 0 && s < 10) ? routeItineraries[s] : nullptr;
}

// A slot number that matches no route, such as -1, takes the markers off all of them.
void highlightRoute(int32_t slot) {
  for (int s = 0; s < 10; ++s)
    if (routeItineraries[s]) setHighlighted(routeItineraries[s], s == slot);
}

void highlightAllRoutes(int32_t on) {
  for (TLV::Itinerary* route : routeItineraries)
    if (route) setHighlighted(route, on != 0);
}

// A null or unknown route leaves the slot at -1, so no route stays highlighted.
void highlightRouteByObject(TLV::Itinerary* route) {
  int32_t slot = -1;
  for (int s = 0; s < 10 && route; ++s)
    if (routeItineraries[s] == route) slot = s;
  highlightRoute(slot);
}

void deleteRoute() {
  const int32_t r = projectSettings.currentSlot;
  // A slot without a route object is left entirely alone, including any points and stages it
  // holds.
  if (r < 0 || r >= 10 || !routeItineraries[r]) return;
  modelHooks.clearViewInteraction();
  RouteStages& st = projectSettings.routeStages;
  for (int s = 0; s < kMaxRouteStages; ++s) {
    st.stageDuration[r][s] = framesOf(projectSettings.frameRate * 10.0);
    std::fill_n(st.stageName[r][s], 16, u'\0');
  }
  const std::u16string first = stageNameText(1);
  for (std::size_t i = 0; i < first.size() && i < 31; ++i) st.stageName[r][0][i] = first[i];
  st.stageCount[r] = 1;
  st.stageCurrent[r] = 0;
  st.stageFirstPoint[r][0] = 0;
  // With -1 in the later boundaries, the shift made for each new point brings them to the index of
  // the last point.
  for (int i = 1; i <= kMaxRouteStages; ++i) st.stageFirstPoint[r][i] = -1;
  // The record marks which entries are in use, so the scene objects go first and the records are
  // released in the loop after this one.
  for (int k = 0; k < kMaxPoints; ++k) {
    if (!waypoints[r][k]) continue;
    releaseRouteObject(headObjects[r][k]);
    releaseRouteObject(stopoverObjects[r][k]);
    releaseRouteObject(stopoverTexts[r][k]);
  }
  for (Waypoint*& w : waypoints[r]) {
    releaseWaypoint(w);
    w = nullptr;
  }
  clearRouteKeyTracks();
  routeSamplesBuilt[r] = 0;
  TLV::Itinerary* route = routeItineraries[r];
  if (globeScene) globeScene->removeObject(route);
  delete route;
  routeItineraries[r] = nullptr;
  projectSettings.currentPoint[r] = 0;
  projectSettings.routeExists[r] = 0;
  // Slot 0 becomes current even when it holds no route; the highlight call then gets null and
  // turns the markers of all routes off.
  projectSettings.currentSlot = 0;
  highlightRouteByObject(routeItineraries[0]);
}

void deleteAllRoutes() {
  const int32_t kept = projectSettings.currentSlot;
  for (int s = 0; s < 10; ++s) {
    // Set anew on each pass, because deleteRoute takes its slot from here and changes it.
    projectSettings.currentSlot = s;
    deleteRoute();
  }
  projectSettings.currentSlot = kept;
}

TLV::Itinerary* buildRouteObject(double longitude, double latitude, int16_t stageStart) {
  const int32_t r = projectSettings.currentSlot;
  if (r < 0 || r >= 10) return nullptr;
  if (routeItineraries[r]) {
    deleteRoute();
    projectSettings.currentSlot = r;  // the slot starts over; deleteRoute moved to slot 0
  }
  TLV::Itinerary* route = TLV::createItinerary();
  if (!route) return nullptr;
  // Both the object and the record exist before the slot is written, so a failure leaves it
  // without a half-made route.
  Waypoint* w = allocateWaypoint();
  if (!w) {
    // Without its first record the route cannot exist: take the new object back.
    delete route;
    return nullptr;
  }
  projectSettings.routeExists[r] = 1;
  routeItineraries[r] = route;
  projectSettings.currentPoint[r] = 0;
  prepareRouteObject(route);
  setHighlighted(route, true);
  route->addControlPoint(latitude, longitude, markerStageStart);

  SlotTracks& tracks = keyTracks[r];
  // Key 0 is reset in each track because an earlier route may have left its values there. The
  // count of 1 is what lets appendWaypoint add further points.
  for (KeyTrack& t : tracks.tracks) {
    t.keys[0] = TrackKey{};
    t.count = 1;
  }
  tracks.tracks[0].keys[0].value = longitude;
  tracks.tracks[1].keys[0].value = latitude;
  tracks.tracks[2].keys[0].value = longitude;
  tracks.tracks[3].keys[0].value = latitude;
  tracks.tracks[4].keys[0].value = 1000000.0;
  tracks.tracks[4].keys[0].kind = keyLinear;

  waypoints[r][0] = w;
  bool angular = false;
  if (gpsImportActive == 1) {
    // The indices are those named in route_editing.cpp: 6 switches the stop times on, 3 is the
    // stop at the start, and 2 and 0 are the rounding of stage points and of the line, where 0
    // means angular.
    const int32_t* gps = preferences.gpsImportOptions;
    if (stageStart == 1) {
      if (gps[6] == 1) w->stopFrames = static_cast<uint16_t>(gps[3]);
      angular = gps[2] == 0;
    } else {
      angular = gps[0] == 0;
    }
  }
  if (angular) {
    // The corner goes into the record as well as into both position keys, so that the two agree.
    w->angular = 1;
    tracks.tracks[0].keys[0].kind = keyLinear;
    tracks.tracks[1].keys[0].kind = keyLinear;
  }
  headObjects[r][0] = nullptr;
  stopoverObjects[r][0] = nullptr;
  stopoverTexts[r][0] = nullptr;
  // The first point is a stopover in any case, as it starts a stage.
  w->stopover = 1;
  w->headAutoDirection = 1;
  w->stopoverObjectSize = 100;
  // As every new point (fillNewPoint): sizes kept on the screen in the Rovi Zidizo.
  w->headSizeStatic = w->stopoverSizeStatic = projectSettings.easyAssistMode == 1 ? 1 : 0;
  w->textFadeInTime = 25;
  w->textStopTime = 50;
  w->textFadeOutTime = 25;
  w->stopoverTextAlign = 1;
  w->stopoverFadeInTime = 25;
  w->stopoverStopTime = 50;
  w->stopoverFadeOutTime = 25;
  w->lineMode = 1;
  w->lineStylePreset = 0;
  w->lineSize = 1000;
  w->pointId = projectSettings.nextPointId++;
  w->sunMinute = projectSettings.sunStartMinute;
  w->sunDay = projectSettings.sunStartDay;
  w->sunYear = projectSettings.sunStartYear;
  w->flightAltitude = 100;

  projectSettings.currentPoint[r] = 0;
  routeSamplesBuilt[r] = 0;
  highlightRouteByObject(route);
  if (globeScene) globeScene->addObject(route);
  // This counts the first point: boundaries reset to -1 become 0, so the first stage starts and
  // ends at point 0. It acts on the current slot, which must still be this one.
  shiftStagesAfterInsert();
  return route;
}

void rebuildRouteObject(int32_t slot) {
  if (slot < 0 || slot >= 10) return;
  const int32_t kept = projectSettings.currentSlot;
  projectSettings.currentSlot = slot;
  // Does nothing for a slot without a route object, so points that were just loaded or copied are
  // still there for buildFromPoints.
  deleteRoute();
  projectSettings.currentSlot = kept;
  buildFromPoints(slot);
}

void rebuildAllRouteObjects() {
  // As in rebuildRouteObject, slots that hold points but no route object yet pass through this
  // unchanged and are built in the loop.
  deleteAllRoutes();
  for (int s = 0; s < 10; ++s) buildFromPoints(s);
  highlightRouteByObject(currentItinerary());
}
