// Turns a read .clw model into a scene: geometry per colour and texture in two alpha passes,
// morph animation, and an osgParticle system fed by the model's particle sets.
#pragma once

#include <osg/MatrixTransform>
#include <osg/Texture2D>
#include <osgParticle/Placer>
#include <osgParticle/Shooter>

#include <map>
#include <string>

#include "scene/clw_model.h"

namespace TLV {

// Builds the scene of `model` (which is released afterwards). Textures are read by file name
// from the current directory; `textureFolder` keys them in clwModelCache. The particle groups
// go into `particleHolder`, or into a new group under the returned root when it is null.
osg::ref_ptr<osg::MatrixTransform> buildClwModelScene(const std::string& modelPath,
                                                      const std::string& textureFolder,
                                                      ClwModel& model, osg::Group* particleHolder);

// Names of the two groups that draw a .clw model: the opaque pass (alpha at least 0.85) and the
// blended pass (alpha below 0.85).
extern const char* const clwOpaquePassName;
extern const char* const clwBlendedPassName;

// Textures of .clw models by "texture folder*file name".
extern std::map<std::string, osg::ref_ptr<osg::Texture2D>> clwModelCache;
void clearClwModelCache();
// Drops the entries under `path` that nothing but the cache uses.
void releaseClwModelTextures(const std::string& path);

// One particle preset: six vectors of four components (see the preset table).
struct ClwParticlePreset {
  float p[6][4];
};
extern const ClwParticlePreset clwParticlePresets[15];

// Places particles in the box between corners A and B.
class CLWSegmentPlacer : public osgParticle::Placer {
 public:
  CLWSegmentPlacer() = default;
  CLWSegmentPlacer(const CLWSegmentPlacer& copy, const osg::CopyOp& op = osg::CopyOp::SHALLOW_COPY)
      : osgParticle::Placer(copy, op), cornerA(copy.cornerA), cornerB(copy.cornerB) {}
  META_Object(osgParticle, CLWSegmentPlacer);
  void place(osgParticle::Particle* particle) const override;
  osg::Vec3 getControlPosition() const override;
  float volume() const override { return 1.0f; }
  osg::Vec3 cornerA{-1, 0, 0};
  osg::Vec3 cornerB{1, 0, 0};
};

// Gives particles a velocity between a minimum and a maximum per axis.
class CLWSegmentShooter : public osgParticle::Shooter {
 public:
  CLWSegmentShooter() = default;
  CLWSegmentShooter(const CLWSegmentShooter& copy,
                    const osg::CopyOp& op = osg::CopyOp::SHALLOW_COPY)
      : osgParticle::Shooter(copy, op), minVelocity(copy.minVelocity),
        maxVelocity(copy.maxVelocity) {}
  META_Object(osgParticle, CLWSegmentShooter);
  void shoot(osgParticle::Particle* particle) const override;
  osg::Vec3 minVelocity{0, 0, 0};
  osg::Vec3 maxVelocity{0, 0, 0};
};

// Restarts an emitter's time line once after a reset.
class EmitterCallback : public osg::NodeCallback {
 public:
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override;
};

// The program's shared pseudo-random generator (values 0 ... 32767), as the particle placers
// and shooters draw from it; seeded for repeatable tests.
int sharedRandom();
void seedSharedRandom(unsigned seed);

}  // namespace TLV
