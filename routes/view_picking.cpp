// The route-line pick of the 3D view: nearest sample in space, then a pixel test on screen.
#include "routes/view_picking.h"

#include <cmath>

#include "globe/earth.h"
#include "globe/scene_settings.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Height 0 for both the pointer and the samples, so terrain does not affect which sample is
// nearest.
osg::Vec3d surfacePoint(const osg::EllipsoidModel& e, double latDeg, double lonDeg) {
  osg::Vec3d p;
  e.convertLatLongHeightToXYZ(latDeg * kPi / 180.0, lonDeg * kPi / 180.0, 0.0, p.x(), p.y(), p.z());
  return p;
}

}  // namespace

int32_t nearestSampleOnScreen(TLV::Earth* earth, const std::vector<RouteSample>& samples, int x,
                              int yFromBottom, int radius) {
  if (!earth || samples.empty() || !earth->ellipsoid.valid() || !earth->getInteraction())
    return -1;
  TLV::ViewInteraction& view = *earth->getInteraction();
  double lat = 0, lon = 0;
  if (!view.pickGeo(x, yFromBottom, lat, lon)) return -1;
  const osg::EllipsoidModel& e = *earth->ellipsoid;
  const osg::Vec3d p = surfacePoint(e, lat, lon);
  int32_t best = -1;
  double bestDistance = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    // Straight-line distance in space needs no care at the date line: longitudes 179.9 and -179.9
    // come out as neighbours. The square keeps the same order without a root.
    const double d = (surfacePoint(e, samples[i].latitude, samples[i].longitude) - p).length2();
    if (best < 0 || d < bestDistance) {
      best = static_cast<int32_t>(i);
      bestDistance = d;
    }
  }
  // `best` is valid here because an empty list returned earlier.
  osg::Vec3d onTerrain = surfacePoint(e, samples[best].latitude, samples[best].longitude);
  intersectTerrainAt(samples[best].latitude, samples[best].longitude, onTerrain, osg::Vec3d());
  int sx = 0, sy = 0;
  if (!view.worldToWindow(onTerrain, sx, sy)) return -1;
  const float dx = static_cast<float>(sx - x), dy = static_cast<float>(sy - yFromBottom);
  // Only the sample nearest in space is tested, and the limit itself counts as a hit: with radius
  // 5, an offset of 3 and 4 pixels passes, 4 and 4 (about 5.7) does not.
  if (std::sqrt(dx * dx + dy * dy) > static_cast<float>(radius)) return -1;
  return best;
}
