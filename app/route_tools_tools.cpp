// The Tools tab's two actions: turning the current route round (770) and copying or shifting a
// route into an empty route slot (787). Their options live in the page's controls only.
#include "animation/animation.h"
#include "app/app.h"
#include "app/route_tools_commands.h"
#include "app/route_tools_internal.h"
#include "app/ui_services.h"
#include "globe/editor_view.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "model/model.h"
#include "routes/route_reversal.h"

namespace {

void invertRoute() {
  const int32_t slot = routeTools::currentRouteSlot();
  if (slot < 0 || !routeItineraries[slot]) {
    // Nothing to turn round: the undo history stays as it was.
    routeToolsDialogs.messageBox(439, 0xA);
    return;
  }
  if (!reverseRoute(selectedValueOf(mainControls, ctl::InvertRouteModeCombo) == 1 ? reverseMirrored : reverseTrueToRoute))
    return;
  // Undo steps recorded before the turn would put values back at the wrong points.
  pushUndo(kUndoClearHistory);
  rebuildWaypointMarkers();
  recomputeTiming();
  if (TLV::Itinerary* route = currentItinerary()) updateItinerary(route, routeTimeUnits);
  routeSamplesBuilt[slot] = 0;
  projectSettings.previewsOutdated = 1;
  refreshSidePanel();
  routeToolsDialogs.messageBox(444, 0x9);
  invalidateView();
  refreshView(0);
}

void copyOrShiftRoute() {
  const int32_t from = selectedValueOf(mainControls, ctl::CopySourceRouteCombo);
  const int32_t to = selectedValueOf(mainControls, ctl::CopyTargetRouteCombo);
  // The three tests run in this order: an empty source is reported before an equal target.
  if (from < 0 || from > 9 || !routeItineraries[from]) {
    routeToolsDialogs.messageBox(440, 0xA);
    return;
  }
  if (from == to) {
    routeToolsDialogs.messageBox(442, 0xA);
    return;
  }
  if (to < 0 || to > 9 || routeItineraries[to]) {
    routeToolsDialogs.messageBox(441, 0xA);
    return;
  }
  pushUndo(kUndoClearHistory);
  const int32_t mode = selectedValueOf(mainControls, ctl::CopyOrShiftCombo) == 1 ? copyRouteShift : copyRouteKeep;
  if (!copyRoute(from, to, mode, controlValueOf(mainControls, ctl::CopyHeadObjectsSwitch), controlValueOf(mainControls, ctl::CopyStopoverObjectsSwitch),
                 controlValueOf(mainControls, ctl::CopyTextsSwitch)))
    return;
  recomputeTiming();
  highlightRoute(projectSettings.currentSlot);
  routeTools::redrawOtherRoutes(true);
  refreshSidePanel();
  if (mainWindow) routeTools::returnToEditorView();
  routeToolsDialogs.messageBox(443, 0x9);
  invalidateView();
  refreshView(0);
}

}  // namespace

bool onToolsCommand(int32_t kind, int32_t id) {
  if (kind != Button) return false;
  if (id == 770) {
    invertRoute();
    return true;
  }
  if (id == 787) {
    copyOrShiftRoute();
    return true;
  }
  return false;
}
