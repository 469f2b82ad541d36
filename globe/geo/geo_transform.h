// A transform that places its children at a geographic position, in the local east-north-up
// frame of that point (x east, y north, z up).
#pragma once

#include <osg/MatrixTransform>

namespace geo {

class GeoTransform : public osg::MatrixTransform {
 public:
  GeoTransform() = default;
  // Moves the children to latitude, longitude (degrees) and height (metres).
  void setPosition(double latDeg, double lonDeg, double height);
  double latitude() const { return lat; }
  double longitude() const { return lon; }
  double height() const { return alt; }

 private:
  double lat = 0, lon = 0, alt = 0;
};

// The local east-north-up frame (rotation and translation) of a geographic point.
osg::Matrixd localFrameAt(double latDeg, double lonDeg, double height);

}  // namespace geo
