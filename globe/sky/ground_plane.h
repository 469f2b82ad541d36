// The ground plane of the sky model: a square terrain under the observer whose heights come
// from a grey-scale height picture sampled in the vertex stage, or a flat black square when the
// picture cannot be loaded.
#pragma once

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Image>
#include <osg/Texture2D>

#include <map>
#include <string>

namespace osgEphemeris {

class GroundPlane : public osg::Geode {
 public:
  explicit GroundPlane(double radius);

  // Reads the height picture and rebuilds the mesh from its size; false when it did not load.
  bool loadHeightImage(const std::string& fileName);
  // A mesh of s columns and t rows of quad strips.
  void buildMesh(int s, int t);

  std::map<std::string, osg::ref_ptr<osg::StateSet>> stateSets;
  osg::ref_ptr<osg::Image> heightImage;
  std::map<std::string, osg::ref_ptr<osg::Texture2D>> textures;
  double radius;
  osg::ref_ptr<osg::Geometry> geometry;
  osg::Vec3f origin, size, scaleDown;
  osg::Vec2f altitudeRange;

 protected:
  ~GroundPlane() override = default;
  void createTerrainShader();
  void buildFlatSquare();
};

}  // namespace osgEphemeris
