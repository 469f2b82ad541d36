// The route-line pick on the current route: its samples, built on demand.
#include <algorithm>

#include "animation/animation.h"
#include "animation/route_timing.h"
#include "globe/earth.h"
#include "model/model.h"
#include "routes/view_picking.h"

int32_t pickNearestPoint(int x, int yFromBottom, int radius) {
  const int32_t slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= 10) return -1;
  TLV::Itinerary* route = routeObjectOf(slot);
  if (!route || route->curvePointCount() < 2) return -1;
  if (routeSamplesBuilt[slot] == 0) sampleRouteUnits();
  const std::vector<RouteSample>& all = routeSamples(slot);
  // Entry t of the samples holds the position at time unit t - 1.
  if (all.size() < 2) return -1;
  const size_t units = std::min<size_t>(routeTimeUnits, all.size() - 1);
  const std::vector<RouteSample> samples(all.begin() + 1, all.begin() + 1 + units);
  return nearestSampleOnScreen(globeScene, samples, x, yFromBottom, radius);
}
