// 3D model objects: a model read by the scene graph's loaders or from a .clw file, recoloured
// and centred on request, with its animation, particles, terrain placement and slope tilt.
#pragma once

#include <osg/BoundingBox>
#include <osg/BoundingSphere>
#include <osg/Texture2D>
#include <osg/observer_ptr>
#include <osgAnimation/BasicAnimationManager>

#include <map>
#include <string>

#include "scene/scene_object.h"

namespace TLV {

class Object3D : public Object {
 public:
  Object3D(Earth* globe, bool centred, bool recolour, int16_t fromRed, int16_t fromGreen,
           int16_t fromBlue, int16_t toRed, int16_t toGreen, int16_t toBlue);
  ~Object3D() override;

  void setScale(double value) override;
  void setCastsShadow(bool on) override;
  bool castsShadow() override;
  void setReceivesShadow(bool on) override;
  bool receivesShadow() override;
  void update() override;
  bool build() override;

  bool isAnimationPlaying();
  void stopAnimation();
  void restartAnimation();
  // Plays the model's own animation at `speed` (0.75 plays, 0 or less stops).
  void setAnimationDuration(float speed);
  void resetParticles();
  void setupParticles();
  void showParticles(bool show);
  // Culls the faces turned away from the viewer while on.
  void setCullFace(bool on);
  // Radius of the loaded model's bound; -1 without a model.
  double getModelRadius();

  osg::BoundingSphere modelBound;  // radius -1 until a model is loaded
  osg::BoundingBox modelBox;
  bool particlesShown = true;
  bool particlesDoublePass = true;
  float animationSpeed = 1.0f;
  osgAnimation::BasicAnimationManager* animationManager = nullptr;
  float baseFrameTime = 0;
  std::string modelPath;
  bool alignToSlope = false;
  // The current directory at load time: the folder the .clw textures were read from and keyed by.
  std::string textureFolder;

 private:
  // The two passes of an untextured .clw model, whose every fragment has the object's alpha:
  // only one of them can draw anything, so the other is switched off (same picture, half the
  // draw calls). Null for other models.
  osg::observer_ptr<osg::Group> opaquePass, blendedPass;
  void choosePass(float effectiveAlpha);
};

// The model the next 3D-model factory call loads (set by the caller with the current directory).
extern std::u16string currentModelPath;
extern std::map<std::string, osg::ref_ptr<osg::Node>> modelCache;
extern osg::ref_ptr<osg::Texture2D> particleTexture;
// Loads the particle image every .clw particle system uses ("particles.tga" of the gfx folder).
void loadParticleTexture(const std::u16string& path);
void clearModelCache();
// The shared 1 x 1 white texture of 3D models.
osg::Texture2D* whiteTexture();

}  // namespace TLV
