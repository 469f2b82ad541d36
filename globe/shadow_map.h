// The globe's shadow technique: every frame two shadow maps from the scene's sun, one of the
// casters (node-mask bit 0x80) and one of the cloud-shadow casters (bit 0x8000), each a colour
// and a depth texture. The receivers' own shaders read them through the receiver state set's
// textures, the texture-coordinate generator of the main depth map and the two matrices that
// take eye coordinates into each map; the technique installs no program.
#pragma once

#include <osg/Camera>
#include <osg/Light>
#include <osg/Shader>
#include <osg/TexGen>
#include <osg/Texture2D>
#include <osg/Uniform>
#include <osgShadow/ShadowTechnique>

#include <cstdint>
#include <vector>

namespace osgShadow {

class ShadowMapEx : public ShadowTechnique {
 public:
  ShadowMapEx();
  // Copies the units, the polygon offset, the ambient bias and the texture size; the copy has
  // no light and builds its own passes.
  ShadowMapEx(const ShadowMapEx& other, const osg::CopyOp& op = osg::CopyOp::SHALLOW_COPY);
  META_Object(osgShadow, ShadowMapEx);

  // Size of all four shadow textures; later calls also update the texel-step uniforms and
  // rebuild the passes on the next traversal.
  void setTextureSize(int16_t width, int16_t height);
  void setAmbientBias(float a, float b);
  // The only light that casts; null: the last light of the render stage.
  void setLight(osg::Light* light);

  void init() override;
  void update(osg::NodeVisitor& nv) override;
  void cull(osgUtil::CullVisitor& cv) override;
  void cleanSceneGraph() override {}
  void resizeGLObjectBuffers(unsigned int) override {}
  void releaseGLObjects(osg::State* = 0) const override {}

  void buildUniforms();
  // Loads the five shader files of the "shadow/" folder of the scene data (kept, not attached).
  void buildShaders();

  // -- state (read by tests and the scene's receivers) --
  osg::ref_ptr<osg::Camera> camera;
  osg::ref_ptr<osg::TexGen> texgen;
  osg::ref_ptr<osg::Texture2D> colourTexture, depthTexture;
  osg::ref_ptr<osg::StateSet> receiverState;
  osg::ref_ptr<osg::Light> light;
  osg::ref_ptr<osg::Uniform> ambientBiasUniform, stepWUniform, stepHUniform, shadowTransformUniform,
      cloudShadowTransformUniform;
  std::vector<osg::ref_ptr<osg::Uniform>> uniformList;
  osg::ref_ptr<osg::Shader> mainVertexShader, mainFragmentShader, shadowVertexShader, shadowFragmentShader,
      debugFragmentShader;
  uint32_t colourTextureUnit = 10;
  uint32_t depthTextureUnit = 7;
  float polygonOffset[2] = {4.0f, 2.0f};
  float ambientBias[2] = {0.5f, 0.5f};
  int16_t textureSize[2] = {4096, 4096};
  osg::ref_ptr<osg::Camera> cloudCamera;
  osg::ref_ptr<osg::Texture2D> cloudColourTexture, cloudDepthTexture;
  // Whether the last cull found a light and ran the main pass (for tests).
  bool mainPassRan = false;

 protected:
  ~ShadowMapEx() override;
  void initCloudShadow();
};

}  // namespace osgShadow

namespace TLV {
class Earth;
// The shadow technique of a globe's shadowed scene, or nullptr while it has none.
osgShadow::ShadowMapEx* shadowMapOf(Earth* earth);
// True while `camera` is the pass that draws the casters into the objects' depth map from the
// sun (not the cloud-shadow pass, the main view or any other render-to-texture camera).
bool isShadowCasterPass(const osg::Camera* camera);
}  // namespace TLV
