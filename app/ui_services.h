// The services of the main window, the dialogs, route editing, the scene objects and the undo
// history that the commands call by their names. Those whose subsystem is not part of the
// program yet are defined in service_stand_ins.cpp, each doing nothing visible.
#pragma once

#include <cstdint>

#include "dialogs/dialogs.h"
#include "animation/camera_evaluation.h"
#include "animation/field_evaluation.h"
#include "animation/route_line.h"
#include "animation/scene_objects.h"
#include "mainwindow/mainwindow.h"
#include "model/undo.h"

namespace TLV {
class Object;
class Itinerary;
}

// --- dialogs not part of the program yet ----------------------------------------------------------
int32_t editCameraPasteOptions(int32_t areaWidth, int32_t areaHeight);
int32_t mapsDialog(int32_t areaWidth, int32_t areaHeight);


// --- route editing and scene objects -----------------------------------------------------------
void highlightRoute(int32_t slot);
void highlightAllRoutes(bool on);
void highlightRouteByObject(TLV::Itinerary* route);
// Shows a route's control point as the selected one (nothing without a route object).
void selectRoutePoint(int32_t slot, int32_t index);
void clearRouteCurve(TLV::Itinerary* route);
void drawRouteAt(int32_t slot, double routeTime);
void deleteWaypoint();
void deleteEasyAssistWaypoint();
void copyWaypoint();
int32_t waypointIndexOfId(int32_t pointId);
int32_t selectStageOfCurrentWaypoint(int32_t startInclusive);
void rebuildWaypointMarkers();
void applyEasyAssistStages();
void rebuildAllLineBodies();
void rebuildLineStyleSlot(int32_t slot);
void deleteAllRoutes();
void clearWaypointTable();
void resetWaypointDefaults();
void removeStopoverObject(int32_t slot, int32_t index);
int32_t firstUnusedFreeObject();

// --- animation, camera and view ------------------------------------------------------------------
void openRealtimePreview(int32_t key, int32_t areaWidth, int32_t areaHeight);
void releaseOverlays();
void setManipulatorMode(int32_t quality);

