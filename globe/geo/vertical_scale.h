// The vertical-scale terrain effect: exaggerates or flattens the terrain relief in the
// vertex stage by a factor, through the uniform "oe_vertscale_rex_scale".
#pragma once

#include <osg/Uniform>
#include <osg/ref_ptr>

#include "globe/geo/terrain_effect.h"

namespace geo {

class VerticalScaleRex : public TerrainEffect {
 public:
  VerticalScaleRex();

  // Creates the uniform and gives it the current factor.
  void init();
  // Stores a new factor (NaN on either side counts as a change) and updates the uniform.
  void setScale(float value);
  float getScale() const { return scale; }
  bool isScaleSet() const { return scaleSet; }
  osg::Uniform* uniform() const { return scaleUniform.get(); }

  // Adds the uniform and the vertex function to the engine's state and shader composer.
  void onInstall(TerrainEngine* engine) override;
  // Removes both again; nothing for an engine without a state set.
  void onUninstall(TerrainEngine* engine) override;
  // "vertical_scale" with the child "scale" when the factor was set.
  Config getConfig() const override;

  static const char* vertexFunctionName() { return "oe_vertscale_rex_vertex"; }

 protected:
  ~VerticalScaleRex() override;

 private:
  float scale = 1.0f;
  bool scaleSet = false;
  osg::ref_ptr<osg::Uniform> scaleUniform;
};

}  // namespace geo
