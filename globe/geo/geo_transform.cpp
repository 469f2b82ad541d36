// Geographic placement of scene nodes.
#include "globe/geo/geo_transform.h"

#include "globe/geo/spatial_reference.h"

namespace geo {

osg::Matrixd localFrameAt(double latDeg, double lonDeg, double height) {
  osg::Matrixd m;
  // The ellipsoid call works in radians, hence the conversion; height passes through in metres.
  wgs84().computeLocalToWorldTransformFromLatLongHeight(osg::DegreesToRadians(latDeg),
                                                        osg::DegreesToRadians(lonDeg), height, m);
  return m;
}

// Keeps the stored degrees and height in step with the matrix, which is replaced whole, so
// repeated calls do not accumulate.
void GeoTransform::setPosition(double latDeg, double lonDeg, double height) {
  lat = latDeg;
  lon = lonDeg;
  alt = height;
  setMatrix(localFrameAt(latDeg, lonDeg, height));
}

}  // namespace geo
