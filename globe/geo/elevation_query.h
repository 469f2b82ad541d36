// Terrain height queries against the map's elevation layers: immediate, or answered on a
// worker thread and polled later (the eye-above-terrain check asks once per frame at most).
#pragma once

#include <future>
#include <memory>

#include "globe/geo/map.h"

namespace geo {

// A pending asynchronous height; `ready` polls without blocking.
struct PendingElevation {
  std::shared_future<double> result;
  bool valid() const { return result.valid(); }
  bool ready() const {
    return result.valid() &&
           result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
  // The height (metres); -1e9 when no elevation data covers the point.
  double value() const { return result.get(); }
};

class ElevationPool {
 public:
  explicit ElevationPool(Map* map) : map(map) {}
  // Height at a point from data up to `level` (-1: finest); false when no data covers it.
  bool getElevation(double latDeg, double lonDeg, double& height, int level = -1) const;
  // Starts a query on a worker thread.
  PendingElevation getElevationAsync(double latDeg, double lonDeg, int level) const;

 private:
  osg::ref_ptr<Map> map;
};

}  // namespace geo
