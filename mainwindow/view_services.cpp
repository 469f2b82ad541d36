// The main window's operations on the 3D view's viewpoint, its selection and the routes' lines.

#include "mainwindow/view_services.h"

#include "animation/route_line.h"
#include "animation/route_timing.h"
#include "animation/scene_objects.h"
#include "globe/earth.h"
#include "globe/view_picks.h"
#include "globe/viewpoint.h"
#include "model/free_objects.h"
#include "model/project_settings.h"
#include "routes/view_picking.h"

void applySavedView() {
  const ProjectSettings& p = projectSettings;
  setViewpointClamped(p.savedViewLatitude, p.savedViewLongitude, p.savedViewDistance,
                      p.savedViewHeading, p.savedViewPitch, p.savedViewRoll, true);
}

void selectCurrentFreeItem(int32_t kind) {
  const ProjectSettings& p = projectSettings;
  TLV::Object* node = nullptr;
  if (kind == 4 && p.currentFreeObject >= 0 && p.currentFreeObject < kMaxFreeObjects)
    node = freeObjectNodes[p.currentFreeObject];
  else if (kind == 8 && p.currentFreeText >= 0 && p.currentFreeText < kMaxFreeTexts)
    node = freeTextNodes[p.currentFreeText];
  if (!node) return;
  selectOnlyInView(classifyPick(node, 0) == kind ? node : nullptr);
}

void drawRouteAt(int32_t slot, double routeTime) {
  if (slot < 0 || slot > 9 || !routeObjectOf(slot)) return;
  // The route's line is drawn up to its route time; the field time is that of a whole route.
  routeTimes[slot] = routeTime;
  updateItineraryOfSlot(slot, routeTimeUnits);
}

void drawOtherRoutesInFull() {
  const ProjectSettings& p = projectSettings;
  for (int32_t slot = 0; slot < 10; ++slot) {
    if (slot == p.currentSlot || !routeObjectOf(slot)) continue;
    const double saved = routeTimes[slot];
    drawRouteAt(slot, p.lineFadeoffOn ? 0.0 : 20000.0);
    routeTimes[slot] = saved;
  }
}
