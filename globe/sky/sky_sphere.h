// The tessellated sphere of the sky model (the sky dome from inside, the moon and the planets
// from outside) and the moon: a sphere of the Moon's radius with a built-in albedo map and
// normal map, lit from light source 0 of the scene it is drawn in.
#pragma once

#include <osg/Geode>
#include <osg/Group>
#include <osg/Image>
#include <osg/Vec2>
#include <osg/Vec3>

namespace osgEphemeris {

class Sphere : public osg::Group {
 public:
  enum Tessellation { TessHigh = 0, TessNormal = 1, TessLow = 2 };  // 1.875, 7.5, 15 degrees
  enum Orientation { Inner = 0, Outer = 1 };
  enum Hemispheres { NorthernHemisphere = 1, SouthernHemisphere = 2, BothHemispheres = 3 };

  Sphere(double radius, int tessellation, int orientation, int hemispheres, bool hemisphereMapping);

  // Texture coordinate of the unit direction `n` in quadrant `quadrant`.
  osg::Vec2 texCoordFor(const osg::Vec3& n, int quadrant) const;
  // Ring step in degrees of a tessellation value.
  static double ringStep(int tessellation);

  osg::ref_ptr<osg::Geode> northernGeode, southernGeode;
  bool hemisphereMapping;

 protected:
  ~Sphere() override = default;
};

class MoonModel : public Sphere {
 public:
  MoonModel();
  int baseMapUnit = 0;
  int normalMapUnit = 1;

 protected:
  ~MoonModel() override = default;
  void createState();
};

// The built-in lunar albedo map (1024 x 512, luminance) and its normal map (1024 x 512, RGB),
// both equirectangular; made once and shared.
osg::Image* builtInMoonBaseMap();
osg::Image* builtInMoonNormalMap();

}  // namespace osgEphemeris
