// Waypoints from the place database and from GPS tracks: flying to a place (157), appending a
// place as a stopover point with an optional stopover text from its names (7007), moving the
// current waypoint onto a place (7008), and the GPS track import into stages (7010).
#include <algorithm>
#include <cmath>

#include "animation/animation.h"
#include "animation/camera_points.h"
#include "animation/camera_track.h"
#include "app/app.h"
#include "app/route_tools_commands.h"
#include "app/route_tools_internal.h"
#include "app/ui_services.h"
#include "app/view_area.h"
#include "catalogues/place_selection.h"
#include "globe/editor_view.h"
#include "gui/toolkit.h"
#include "maps/own_map_geometry.h"
#include "model/line_styles.h"
#include "model/model.h"
#include "model/undo_actions.h"
#include "routes/gps_route_import.h"
#include "routes/line_bodies.h"
#include "routes/line_style_presets.h"
#include "scene/itinerary.h"

double unwrapLongitude(double previous, double longitude) {
  const double turns = std::trunc(previous / 360.0);
  const double d = previous - 360.0 * turns - longitude;
  if (d >= 180.0) longitude += 360.0;
  if (d <= -180.0) longitude -= 360.0;
  return longitude + 360.0 * turns;
}

namespace {

// A flat map whose four bounds are all 0 has no georeferencing: places cannot be put on it.
bool refusedWithoutGeoreference() {
  const ProjectSettings& p = projectSettings;
  if (p.flatMapMode == 1 && p.ownMapWest == 0 && p.ownMapNorth == 0 && p.ownMapEast == 0 &&
      p.ownMapSouth == 0) {
    routeToolsDialogs.messageBox(446, 0x9);
    return true;
  }
  return false;
}

// The place search and the map test; null when cancelled or when the place lies off the map.
PlaceSelection* searchPlace(int32_t flags, int32_t* createText) {
  PlaceSelection* place = routeToolsDialogs.placeSearch(flags, createText);
  if (!place) return nullptr;
  if (placeOnOwnMap(place) == 0) {
    routeToolsDialogs.messageBox(448, 0x9);
    return nullptr;
  }
  return place;
}

// Copies a place text into a 41-character stopover line: 40 characters at most and the
// terminator (the place texts of the database can be longer).
void copyPlaceLine(char16_t (&line)[41], const char16_t* text) {
  int32_t k = 0;
  for (; text && k < 40 && text[k]; ++k) line[k] = text[k];
  std::fill(line + k, line + 41, u'\0');
}

// The stopover text of the current waypoint from the place's five texts. Without a text object
// the point shows no stopover text and keeps the lines it had.
void buildPlaceText(int32_t slot, int32_t index, const PlaceSelection& place) {
  Waypoint* w = waypoints[slot][index];
  if (!w) return;
  char16_t lines[5][41];
  const char16_t* texts[5] = {place.line1, place.line2, place.line3, place.line4, place.line5};
  for (int32_t i = 0; i < 5; ++i) copyPlaceLine(lines[i], texts[i]);
  // The style index comes from the file: one outside the ten styles takes the first.
  const int32_t style = w->stopoverTextStyle >= 0 && w->stopoverTextStyle < 10 ? w->stopoverTextStyle : 0;
  TLV::Object* text = undoHooks.createTextObject(lines, style, 0);
  if (!text) {
    stopoverTexts[slot][index] = nullptr;
    w->stopoverTextOn = 0;
    return;
  }
  std::copy(&lines[0][0], &lines[0][0] + 5 * 41, &w->stopoverText[0][0]);
  stopoverTexts[slot][index] = text;
  w->stopoverTextOrientation = 0;
  w->stopoverTextOn = 1;
  w->stopoverTextAltitude = 100.0;
}

void rebuildRouteTiming() {
  if (projectSettings.easyAssistMode == 1)
    applyEasyAssistStages();
  else
    rebuildWaypointMarkers();
}

// After a new point: on the Camera tab the camera at its current point, elsewhere a flight to
// the current waypoint; the project is modified and the window repainted.
void newPointTail() {
  if (projectSettings.mainTab == 3) {
    evaluateCameraNow();
    playPosition = static_cast<uint32_t>(std::max(0, currentCameraPointFrame()));
    if (mainWindow) drawPlayBar();
    invalidateView();
    refreshView(0);
  } else {
    startFlyTo(0, 0, 0);
  }
  projectModified = 1;
  refreshSidePanel();
  if (mainWindow) repaintMainWindow();
}

// Starts the current route at a place: one point with its own line-style slot.
void startRouteAt(const PlaceSelection& place, int32_t createText) {
  const int32_t slot = routeTools::currentRouteSlot();
  importRoutePoints(nullptr, 0, place.longitude, place.latitude, 0, true);
  if (slotPointCount(slot) < 1 || !waypoints[slot][0]) return;
  pushUndo(undo::RouteBegun);
  Waypoint* first = waypoints[slot][0];
  const int32_t style = allocLineStyleSlot();
  if (style >= 0) {
    first->lineStyleSlot = static_cast<uint16_t>(style);
    applyWaypointLineStyle();
    rebuildLineStyleSlot(style);
  } else {
    // All 50 slots are taken: the first section draws no line of its own.
    first->lineMode = 2;
    first->lineStyleSlot = 0;
  }
  rebuildRouteTiming();
  generateCameraTrack();
  if (createText == 1) buildPlaceText(slot, projectSettings.currentPoint[slot], place);
}

// Appends a place as a stopover point at the end of a route that has points.
void appendPlace(TLV::Itinerary* route, const PlaceSelection& place, int32_t createText) {
  const int32_t slot = routeTools::currentRouteSlot();
  const uint32_t before = TLV::controlPointCount(route);
  if (appendWaypoint(place.longitude, place.latitude, 1, 0, 0) != 1) return;
  const int32_t count = slotPointCount(slot);
  if (before > 1 && count >= 2 && waypoints[slot][count - 2])
    route->setControlPointKind(before - 1, waypoints[slot][count - 2]->stopover ? markerStopover
                                                                               : markerWaypoint);
  // The control point takes the stored (unwrapped) longitude of the new waypoint.
  route->addControlPoint(place.latitude, keyTracks[slot].tracks[0].keys[count - 1].value,
                         markerStageEnd);
  rebuildRouteTiming();
  recomputeTiming();
  updateItinerary(route, routeTimeUnits);
  const int32_t index = static_cast<int32_t>(TLV::controlPointCount(route)) - 1;
  projectSettings.currentPoint[slot] = std::clamp(index, 0, count - 1);
  TLV::selectControlPoint(route, projectSettings.currentPoint[slot]);
  pushUndo(undo::WaypointAdded);
  if (createText == 1) buildPlaceText(slot, projectSettings.currentPoint[slot], place);
}

void addPlaceAsStopover(PlaceSelection* place, int32_t createText) {
  const int32_t slot = routeTools::currentRouteSlot();
  if (slot < 0) return;
  TLV::Itinerary* route = routeItineraries[slot];
  if (slotPointCount(slot) > 0 && !route) {
    // Points without their route object: build it rather than start the route afresh.
    rebuildRouteObject(slot);
    route = routeItineraries[slot];
    if (!route) return;
  }
  if (route)
    appendPlace(route, *place, createText);
  else
    startRouteAt(*place, createText);
  newPointTail();
}

void flyToPlace() {
  if (refusedWithoutGeoreference()) return;
  int32_t createText = 0;
  if (PlaceSelection* place = searchPlace(0, &createText))
    startFlyTo(1, place->longitude, place->latitude);
  if (mainWindow) repaintMainWindow();
}

void appendPlaceCommand() {
  if (refusedWithoutGeoreference()) return;
  int32_t createText = 0;
  PlaceSelection* place = searchPlace(StopoverPoint, &createText);
  if (!place) return;
  addPlaceAsStopover(place, createText);
}

void movePointToPlace() {
  if (refusedWithoutGeoreference()) return;
  const int32_t slot = routeTools::currentRouteSlot();
  if (slot < 0) return;
  TLV::Itinerary* route = routeItineraries[slot];
  if (!route || slotPointCount(slot) < 1) {
    int32_t createText = 0;
    PlaceSelection* place = searchPlace(StopoverPoint, &createText);
    if (place) addPlaceAsStopover(place, createText);
    return;
  }
  int32_t createText = 0;
  PlaceSelection* place = searchPlace(0, &createText);
  if (!place) return;
  const int32_t index = projectSettings.currentPoint[slot];
  if (index < 0 || index >= slotPointCount(slot)) return;
  // The move is recorded like a drag of the point in the view, so it can be taken back and a
  // save is asked for.
  pushUndo(undo::WaypointDragged);
  double longitude = place->longitude;
  if (index > 0) longitude = unwrapLongitude(keyTracks[slot].tracks[0].keys[index - 1].value, longitude);
  keyTracks[slot].tracks[0].keys[index].value = longitude;
  keyTracks[slot].tracks[1].keys[index].value = place->latitude;
  route->moveControlPoint(static_cast<uint32_t>(index), place->latitude, longitude);
  routeSamplesBuilt[slot] = 0;
  rebuildRouteTiming();
  recomputeTiming();
  playPosition = static_cast<uint32_t>(std::max(0, currentWaypointFrame()));
  if (mainWindow) drawPlayBar();
  if (projectSettings.mainTab == 3)
    evaluateCameraNow();
  else
    startFlyTo(0, 0, 0);
  invalidateView();
  refreshView(0);
  refreshSidePanel();
}

void importGpsTrack() {
  const int32_t slot = routeTools::currentRouteSlot();
  if (slot < 0) return;
  const int32_t result = routeToolsDialogs.gpsImport(areaWidth(), areaHeight());
  if (result == 0) {
    selectRoutePoint(slot, projectSettings.currentPoint[slot]);
    routeSamplesBuilt[slot] = 0;
    startFlyTo(0, 0, 0);
    projectModified = 1;
  }
  refreshSidePanel();
  if (mainWindow) repaintMainWindow();
}

}  // namespace

bool onRoutePlaceCommand(int32_t kind, int32_t id) {
  if (kind != Button) return false;
  switch (id) {
    case 157: flyToPlace(); return true;
    case 7007: appendPlaceCommand(); return true;
    case 7008: movePointToPlace(); return true;
    case 7010: importGpsTrack(); return true;
    default: return false;
  }
}
