// Steps that the command files of the Route and Tools tabs share.
#pragma once

#include <cstdint>

#include "model/route_slots.h"

namespace routeTools {

// The current route slot when it is one of the ten routes, else -1.
int32_t currentRouteSlot();
// The current waypoint of the current route, or null (no point, or an index outside the route).
Waypoint* currentRouteWaypoint();
// Runs the value handler the control set attached to a knob; false when it has none.
bool runKnobHandler(int32_t knob, int32_t value);
// Draws a value label of the side panel (nothing without a window).
void drawPanelValue(int32_t label, const char16_t* text);
// refreshSidePanel, invalidateView, refreshView.
void refreshPanelAndView();
// Draws a route in full (from its start with the fade-off on), its own time kept.
void drawRouteInFull(int32_t slot);
// Draws every route but the current one: in full, or at its own route time.
void redrawOtherRoutes(bool inFull);
// With no camera point left, the main window's editor layout and the project's editor view.
void returnToEditorView();
// The "reset all values" question, answered Yes at once when its bit is set; 1 on Yes (the
// "Do not show again" box sets the bit). The box is the Route tab's, or the one given.
int32_t askWithSuppression(uint32_t bit);
int32_t askWithSuppression(uint32_t bit, int32_t (*messageBox)(int32_t textNumber, int32_t flags));

}  // namespace routeTools
