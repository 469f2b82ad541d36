// Editing the points and stages of a route: appending, inserting and deleting waypoints with
// their keys and scene objects, the route stage table and the stage markers of the route object.
#pragma once

#include <cstdint>
#include <string>

#include "model/project_settings.h"
#include "model/route_slots.h"

namespace TLV {
class Itinerary;
}

// Services of the main window that the editing commands call. Each
// defaults to a harmless stand-in; the program sets the real ones at start-up.
struct RouteEditingHooks {
  // Refills the stage list (control 7000) with `count` names and selects `selected`.
  void (*refillStageList)(int32_t count, int32_t selected);
  // Selects entry `selected` of the stage list without refilling it.
  void (*selectStageListEntry)(int32_t selected);
  // Rebuilds the side panel after a command.
  void (*refreshSidePanel)();
  // Repaints the time bar and the play timecode for the current play position.
  void (*redrawTimeBar)();
};
extern RouteEditingHooks routeEditingHooks;
void resetRouteEditingHooks();

// 1 while a GPS import appends its points (the import options then decide corners and stops).
extern uint8_t gpsImportActive;

// Marker kinds of the route points.
enum MarkerKind : int32_t {
  markerNone = 0,
  markerWaypointOther = 1,
  markerStopoverOther = 2,
  markerBoundaryOther = 3,
  markerRouteEndOther = 4,
  markerStageStart = 5,
  markerWaypoint = 6,
  markerStopover = 7,
  markerStageEnd = 8,
};

// --- Points ------------------------------------------------------------------------------------
// Appends a point after the last one of the current route. 1 on success; 0 when the route has
// no point yet or already 2,500, or memory is exhausted (nothing changes then). The route
// object is left to the caller.
int32_t appendWaypoint(double longitude, double latitude, int32_t timed, int16_t stageStart,
                       int16_t lastOfCall);
// Inserts a point at `index` (later points move up) and makes it current. 1 on success; 0 when
// the route is full, the index is outside 0..count or memory is exhausted. The caller inserts
// the control point and records the undo step (code 19) afterwards.
int32_t insertWaypoint(int32_t index, double longitude, double latitude, int32_t timed);
// Removes point `index` of the current route from the data model (scene objects, record, keys,
// stage boundaries); nothing when the route has fewer than two points or the index is outside it.
void deleteWaypointData(int32_t index);
// The delete command: refuses stage starts with UI text 447, else records undo code 20, removes
// the current point with its control point and refreshes markers, timing and view.
void deleteWaypoint();
// Sets the key count of all fifteen tracks of the current slot to 0.
void clearRouteKeyTracks();
// Nulls every waypoint pointer (after the records were freed elsewhere).
void clearWaypointTable();

// --- Route stages ------------------------------------------------------------------------------
// The first stage s with boundary[s] <= point < boundary[s+1]; -1 when none.
int32_t routeStageOfPoint(int32_t point);
// The first stage s with boundary[s] < point <= boundary[s+1]; -1 when none.
int32_t routeStageEndingAt(int32_t point);
int32_t easyAssistStageOfPoint(int32_t point);
int32_t easyAssistStageEndingAt(int32_t point);
// Moves the boundaries after the current stage up (insert) or down (delete) by one; in Rovi
// Zidizo mode those of its own stage list.
void shiftStagesAfterInsert();
void shiftStagesAfterDelete();
void resetRouteStageBoundaries();
void resetEasyAssistStageBoundaries();
// Appends a stage after the last one and makes it current (limits are the caller's).
void addRouteStage();
// Removes the last stage (made current) with its points except its shared start point; nothing
// with one stage.
void deleteLastRouteStage();
int32_t isWaypointInCurrentRouteStage();
int32_t currentRouteStageStart();
// Points of the last stage; 0 for a route without points.
int32_t lastRouteStagePointCount();
// Makes the stage that holds the current point current; -1 when none holds it.
int32_t selectStageOfCurrentWaypoint(int32_t startInclusive);

// --- Markers -----------------------------------------------------------------------------------
// Recomputes the marker kind of every point of the current route and the stage-end fields of
// its waypoints from the stage table.
void rebuildWaypointMarkers();
