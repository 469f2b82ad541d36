// The services of the main window, the dialogs, route editing, the scene objects and the undo
// history that the commands call by their names (the route and overlay ones in ui_services.cpp).
#pragma once

#include <cstdint>

#include "dialogs/dialogs.h"
#include "animation/camera_evaluation.h"
#include "animation/field_evaluation.h"
#include "animation/route_line.h"
#include "animation/scene_objects.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/view_services.h"
#include "model/undo.h"
#include "dialogs/map_base_dialog.h"
#include "dialogs/paste_options_dialog.h"
#include "routes/easy_assist_stages.h"
#include "routes/line_bodies.h"
#include "routes/point_lookups.h"
#include "routes/route_editing.h"
#include "routes/route_objects.h"

namespace TLV {
class Object;
class Itinerary;
}

// projectSettings.mainTab of the Camera tab.
constexpr int32_t cameraTab = 3;



// --- route editing and scene objects (the rest is in routes/) -----------------------------------
// Shows a route's control point as the selected one (nothing without a route object).
void selectRoutePoint(int32_t slot, int32_t index);
void clearRouteCurve(TLV::Itinerary* route);
void deleteEasyAssistWaypoint();
void removeStopoverObject(int32_t slot, int32_t index);
int32_t firstUnusedFreeObject();

// --- animation, camera and view ------------------------------------------------------------------
// The "Realtime preview" panel centred in the area: start key 0 waits, 112 (p) plays the whole
// animation at once, 16 (Ctrl+P) the marked range. 1 after Cancel, -1 after a quit or failure.
int32_t openRealtimePreview(int32_t key, int32_t areaWidth, int32_t areaHeight);
void releaseOverlays();
void setManipulatorMode(int32_t quality);

