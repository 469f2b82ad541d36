// Terrain height queries.
#include "globe/geo/elevation_query.h"

#include "globe/geo/layer_sampler.h"

namespace geo {

bool ElevationPool::getElevation(double latDeg, double lonDeg, double& height, int level) const {
  if (!map.valid()) {
    height = 0;
    return false;
  }
  // The argument order flips here: heightAt takes longitude before latitude.
  return heightAt(*map, lonDeg, latDeg, height, level);
}

PendingElevation ElevationPool::getElevationAsync(double latDeg, double lonDeg, int level) const {
  // The worker holds its own reference, so the map outlives the query even if this pool goes
  // first.
  osg::ref_ptr<Map> m = map;
  PendingElevation p;
  // Releasing the last copy of this future blocks until the worker finishes.
  p.result = std::async(std::launch::async, [m, latDeg, lonDeg, level]() -> double {
               double h = 0;
               if (!m.valid() || !heightAt(*m, lonDeg, latDeg, h, level)) return -1e9;
               return h;
             }).share();
  return p;
}

}  // namespace geo
