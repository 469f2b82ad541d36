// The services of the main window, the dialogs, route editing, the scene objects and the undo
// history that the commands call by their names. Those whose subsystem is not part of the
// program yet are defined in service_stand_ins.cpp, each doing nothing visible.
#pragma once

#include <cstdint>

#include "dialogs/dialogs.h"
#include "mainwindow/mainwindow.h"

namespace TLV {
class Object;
}

// --- dialogs not part of the program yet ----------------------------------------------------------
int32_t editCameraPasteOptions(int32_t areaWidth, int32_t areaHeight);
int32_t mapsDialog(int32_t areaWidth, int32_t areaHeight);

// --- undo ------------------------------------------------------------------------------------------
extern int32_t undoStepCount;
void pushUndo(int32_t actionCode);
void undoLastStep();

// --- route editing and scene objects -----------------------------------------------------------
TLV::Object* routeObjectOf(int32_t slot);
void highlightRoute(int32_t slot);
void highlightAllRoutes(bool on);
void highlightRouteByObject(TLV::Object* route);
void selectControlPoint(TLV::Object* route, int32_t index);
void clearRouteCurve(TLV::Object* route);
void drawRouteAt(int32_t slot, double routeTime);
void clearCurrentRouteSamples();
void resetRouteSamplesBuilt();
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
void restartObjectAnimations();
void invalidateGroundCache();
int32_t firstUnusedFreeObject();

// --- animation, camera and view ------------------------------------------------------------------
void evaluateCameraNow();
void evaluateCameraAt(int32_t cameraPoint, int32_t exact);
void setAnimationFrame(int32_t field, int32_t flags);
void openRealtimePreview(int32_t key, int32_t areaWidth, int32_t areaHeight);
void releaseOverlays();
void setManipulatorMode(int32_t quality);

// --- export ------------------------------------------------------------------------------------------
void exportVideo(int32_t format, const char16_t* fileName);
void saveViewImage(const char16_t* fileName, int32_t format);
