// The star field of the sky model: one point per star on a large sphere around the observer,
// brighter for brighter stars, faded in as the Sun sets; from a star file or the built-in
// catalogue.
#pragma once

#include <osg/Geode>
#include <osg/MatrixTransform>
#include <osg/Uniform>

#include <istream>
#include <string>
#include <vector>

namespace osgEphemeris {

struct StarRecord {
  std::string name;
  double rightAscension = 0;  // radians
  double declination = 0;     // radians
  double magnitude = 0;
};

// Reads one "name,ra,dec,magnitude" line (up to its line feed) from the stream.
StarRecord parseStarRecord(std::istream& in);

// The built-in catalogue: 3,140 lines in the star text format, brightest first.
const char* builtInStarCatalogue();

class StarField : public osg::MatrixTransform {
 public:
  // Loads the stars of `fileName` (the built-in catalogue when it is empty or unreadable) and
  // builds their points on a sphere of `radius` metres.
  StarField(const std::string& fileName, double radius);

  // "starAlpha" := 0 above the horizon, else min(1, |altitude / 10|) (degrees).
  void setSunAltitude(double altitudeDegrees);

  std::vector<StarRecord> stars;
  double radius;
  osg::ref_ptr<osg::Geode> geode;
  osg::ref_ptr<osg::Uniform> starAlpha, pointSize;

  // Reads the lines of a star file: a last line without a line feed is not used.
  void readStarFile(std::istream& in);
  void buildGeometry();

 protected:
  ~StarField() override = default;
};

}  // namespace osgEphemeris
