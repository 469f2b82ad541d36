// The planets of the sky model: seven textured spheres, Mercury to Neptune, each labelled,
// placed at the azimuth and altitude the ephemeris engine computed, at a fixed distance.
#pragma once

#include <osg/Group>
#include <osg/MatrixTransform>

#include <string>

#include "globe/sky/ephemeris_data.h"

namespace osgEphemeris {

class Planets : public osg::Group {
 public:
  Planets();
  // Moves each planet to its entry's azimuth and altitude.
  void update(const EphemerisData* data);

  osg::ref_ptr<osg::MatrixTransform> transforms[7];

 protected:
  ~Planets() override = default;
};

// A planet's sphere of `displayRadius` metres (textured when the file loads) and its label.
osg::ref_ptr<osg::Group> makePlanetNode(const std::string& name, const std::string& textureFile,
                                        double displayRadius);
// translate(0, 403,623,150, 0), then the altitude about +x, then the azimuth about -z.
osg::Matrixd planetMatrix(const EphemerisData* data, int entry);
// Display radius of planet k (0 Mercury ... 6 Neptune): 384,403,000 x radius / closest distance.
double planetDisplayRadius(int k);

}  // namespace osgEphemeris
