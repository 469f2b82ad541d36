// The globe's shadow technique: the caster pass and the cloud-shadow pass, each fitted to the
// bounding box of its casters as seen from the light. Matrices follow the scene graph's
// row-vector convention (in A * B, A applies first).
#include "globe/shadow_map.h"

#include <osg/BlendFunc>
#include <osg/ComputeBoundsVisitor>
#include <osg/Depth>
#include <osg/PolygonOffset>
#include <osgShadow/ShadowedScene>
#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "globe/earth.h"

namespace osgShadow {

namespace {

// Draws two shadow maps, one for solid casters and one for clouds, and gives the receivers the
// textures and matrices to read them with. init() builds the cameras, targets and receiver state;
// until then cull() does nothing. On each cull the scene is traversed with the receiver state, the
// light is taken from the render stage, and each camera is fitted to its casters and run under its
// own node mask. A pass without casters gets a zero transform, so its old map is ignored.
constexpr unsigned kCasterMask = 0x80;
constexpr unsigned kCloudCasterMask = 0x8000;
// isShadowCasterPass() recognises the camera by this name; the cloud pass is named differently and
// is not matched.
const char* const kCasterPassName = "Shadow pass";

osg::ref_ptr<osg::Texture2D> colourTarget(int w, int h) {
  osg::ref_ptr<osg::Texture2D> t = new osg::Texture2D;
  t->setTextureSize(w, h);
  t->setInternalFormat(GL_RGBA);
  t->setSourceFormat(GL_RGBA);
  t->setSourceType(GL_FLOAT);
  t->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
  t->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
  t->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_BORDER);
  t->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_BORDER);
  // With clamping to the border, a lookup outside the map reads transparent black instead of
  // smeared edge texels.
  t->setBorderColor(osg::Vec4(0, 0, 0, 0));
  return t;
}

osg::ref_ptr<osg::Texture2D> depthTarget(int w, int h) {
  osg::ref_ptr<osg::Texture2D> t = new osg::Texture2D;
  t->setTextureSize(w, h);
  t->setInternalFormat(GL_DEPTH_COMPONENT);
  // Makes a shadow lookup return the result of a depth comparison, delivered as luminance, instead
  // of the stored depth.
  t->setShadowComparison(true);
  t->setShadowTextureMode(osg::Texture::LUMINANCE);
  t->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
  t->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
  t->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_BORDER);
  t->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_BORDER);
  t->setBorderColor(osg::Vec4(0, 0, 0, 0));
  return t;
}

osg::ref_ptr<osg::Camera> passCamera(osg::Texture2D* colour, osg::Texture2D* depth,
                                     osg::NodeCallback* cullCallback, int w, int h) {
  osg::ref_ptr<osg::Camera> c = new osg::Camera;
  // The view and projection set in cull() are used as they stand, not combined with those of the
  // viewer's camera.
  c->setReferenceFrame(osg::Camera::ABSOLUTE_RF);
  c->setCullCallback(cullCallback);
  c->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  c->setClearColor(osg::Vec4(0, 0, 0, 0));
  // The planes chosen in cull() must stand: recomputed ones would no longer match the transform
  // given to the receivers.
  c->setComputeNearFarMode(osg::Camera::DO_NOT_COMPUTE_NEAR_FAR);
  c->setViewport(0, 0, w, h);
  // Drawn before the main view, so the maps are ready when the receivers read them, although
  // cull() visits the receivers first.
  c->setRenderOrder(osg::Camera::PRE_RENDER, 0);
  c->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
  c->attach(osg::Camera::COLOR_BUFFER, colour);
  c->attach(osg::Camera::DEPTH_BUFFER, depth);
  return c;
}

// OVERRIDE lets the setting win over the state of the nodes below, unless they protect theirs.
const auto kOnOverride = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;

// A map transform that puts every receiver off its map: w = 0 reads as "no shadow".
osg::Matrixf noShadow() {
  osg::Matrixf none;
  none.set(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  return none;
}

// The texture matrix bias: clip coordinates (-1 ... 1) to texture coordinates (0 ... 1).
osg::Matrixd bias() { return osg::Matrixd::translate(1, 1, 1) * osg::Matrixd::scale(0.5, 0.5, 0.5); }

// Frustum and view of a light looking at a box (centre c, radius r) from `position`.
void fitToBox(const osg::Vec4& position, const osg::Vec3d& c, double r, osg::Matrixd& projection,
              osg::Matrixd& view) {
  // A non-zero w means a light at a place, seen in perspective; w = 0 means a direction, seen in
  // parallel projection.
  if (position.w() != 0.0) {
    const osg::Vec3d p(position.x() / position.w(), position.y() / position.w(), position.z() / position.w());
    const double d = (p - c).length();
    const double zFar = d + r;
    // A light inside the box's sphere would put the near plane at or behind the eye. With d = 50
    // and r = 100 the far plane is 150 and the near plane 0.15 instead of -50.
    const double zNear = std::max(d - r, 0.001 * zFar);
    // Scales the half-width r at the centre's distance back to the near plane: d = 300 and r = 100
    // give a near plane of 200 and h = 66.7.
    const double h = (r / d) * zNear;
    projection.makeFrustum(-h, h, -h, h, zNear, zFar);
    view.makeLookAt(p, c, osg::Vec3d(0, 1, 0));
  } else {
    osg::Vec3d L(position.x(), position.y(), position.z());
    L.normalize();
    // Any eye outside the sphere would do for parallel rays. At 2r the planes lie at r and 3r, so
    // r = 10 gives 10 to 30, just enclosing the sphere.
    const osg::Vec3d eye = c + L * (2.0 * r);
    const double d = (eye - c).length();
    const double zFar = d + r;
    const double zNear = std::max(d - r, 0.001 * zFar);
    projection.makeOrtho(-r, r, -r, r, zNear, zFar);
    view.makeLookAt(eye, c, osg::Vec3d(0, 1, 0));
  }
}

// Bounds of the nodes whose mask shares a bit with `mask`. A visitor stops at a node without the
// bit, so the parents of a caster need it too. When nothing matches the box is invalid, and
// callers must test for that.
osg::BoundingBox casterBounds(ShadowedScene* scene, unsigned mask) {
  osg::ComputeBoundsVisitor cbv(osg::NodeVisitor::TRAVERSE_ACTIVE_CHILDREN);
  cbv.setTraversalMask(mask);
  scene->osg::Group::traverse(cbv);
  return cbv.getBoundingBox();
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives the same empty text as an empty file.
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

ShadowMapEx::ShadowMapEx() = default;

// Copies the settings only. Textures, cameras, uniforms and the chosen light are not taken over,
// so the copy needs its own init().
ShadowMapEx::ShadowMapEx(const ShadowMapEx& other, const osg::CopyOp& op)
    : ShadowTechnique(other, op),
      colourTextureUnit(other.colourTextureUnit),
      depthTextureUnit(other.depthTextureUnit) {
  std::copy(other.polygonOffset, other.polygonOffset + 2, polygonOffset);
  std::copy(other.ambientBias, other.ambientBias + 2, ambientBias);
  std::copy(other.textureSize, other.textureSize + 2, textureSize);
}

ShadowMapEx::~ShadowMapEx() = default;

void ShadowMapEx::setTextureSize(int16_t width, int16_t height) {
  textureSize[0] = width;
  textureSize[1] = height;
  // The steps are one texel in texture coordinates: 1/2048 for a width of 2048.
  if (stepWUniform.valid()) stepWUniform->set(1.0f / static_cast<float>(width));
  if (stepHUniform.valid()) stepHUniform->set(1.0f / static_cast<float>(height));
  // The textures and viewports take their size only in init(), so the technique has to be
  // initialised again.
  dirty();
}

void ShadowMapEx::setAmbientBias(float a, float b) {
  ambientBias[0] = a;
  ambientBias[1] = b;
  // The uniform alone carries the change, so no rebuild is asked for. Before init() the values are
  // just stored, and buildUniforms() picks them up.
  if (ambientBiasUniform.valid()) ambientBiasUniform->set(osg::Vec2f(a, b));
}

// Restricts cull() to this light; with null it takes the last light it finds.
void ShadowMapEx::setLight(osg::Light* l) { light = l; }

void ShadowMapEx::buildUniforms() {
  // init() can run again after dirty(), and without this the list would collect duplicates.
  uniformList.clear();
  for (int unit = 0; unit <= 5; ++unit)
    uniformList.push_back(new osg::Uniform(("osgShadow_baseTexture" + std::to_string(unit)).c_str(), unit));
  uniformList.push_back(new osg::Uniform("osgShadow_shadowTextureC", static_cast<int>(colourTextureUnit)));
  uniformList.push_back(new osg::Uniform("osgShadow_shadowTextureD", static_cast<int>(depthTextureUnit)));
  ambientBiasUniform = new osg::Uniform("osgShadow_ambientBias", osg::Vec2f(ambientBias[0], ambientBias[1]));
  uniformList.push_back(ambientBiasUniform);
  stepWUniform = new osg::Uniform("step_w", 1.0f / static_cast<float>(textureSize[0]));
  uniformList.push_back(stepWUniform);
  stepHUniform = new osg::Uniform("step_h", 1.0f / static_cast<float>(textureSize[1]));
  uniformList.push_back(stepHUniform);
  // Receivers get 1 while both map cameras set -1, which lets a shared shader tell the passes
  // apart.
  uniformList.push_back(new osg::Uniform("shadow_pass", 1));
  // An identity matrix for now; cull() writes the real transform.
  shadowTransformUniform = new osg::Uniform("shadow_transform", osg::Matrixf());
  uniformList.push_back(shadowTransformUniform);
  cloudShadowTransformUniform = new osg::Uniform("clouds_shadow_transform", osg::Matrixf());
  uniformList.push_back(cloudShadowTransformUniform);
}

void ShadowMapEx::buildShaders() {
  const std::string folder = sceneDataPath + "shadow/";
  auto load = [&](osg::Shader::Type type, const char* name) -> osg::ref_ptr<osg::Shader> {
    const std::string text = readText(folder + name);
    // A missing or empty file leaves a null shader instead of raising an error.
    return text.empty() ? nullptr : new osg::Shader(type, text);
  };
  mainVertexShader = load(osg::Shader::VERTEX, "main_vs.glsl");
  mainFragmentShader = load(osg::Shader::FRAGMENT, "main_fs.glsl");
  shadowVertexShader = load(osg::Shader::VERTEX, "shadow_vs.glsl");
  shadowFragmentShader = load(osg::Shader::FRAGMENT, "shadow_fs.glsl");
  debugFragmentShader = load(osg::Shader::FRAGMENT, "debug_fs.glsl");
}

void ShadowMapEx::init() {
  // Returns with _dirty still set, so the set-up remains pending until there is a scene.
  if (!_shadowedScene) return;
  const int w = textureSize[0], h = textureSize[1];
  colourTexture = colourTarget(w, h);
  depthTexture = depthTarget(w, h);
  camera = passCamera(colourTexture.get(), depthTexture.get(), new CameraCullCallback(this), w, h);
  camera->setName(kCasterPassName);
  {
    osg::StateSet* ss = camera->getOrCreateStateSet();
    ss->setMode(GL_DEPTH_TEST, kOnOverride);
    ss->setMode(GL_BLEND, kOnOverride);
    ss->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    ss->addUniform(new osg::Uniform("shadow_pass", -1));
    // Both sides are drawn, so that open or thin surfaces cast a shadow whichever way they face
    // the light.
    ss->setMode(GL_CULL_FACE, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    // Shifts the stored depth relative to the receivers, the usual means against a surface
    // shadowing itself through rounding.
    ss->setAttribute(new osg::PolygonOffset(polygonOffset[0], polygonOffset[1]), kOnOverride);
    ss->setMode(GL_POLYGON_OFFSET_FILL, kOnOverride);
  }
  // A fresh state set on each init(), so no texture or uniform of an earlier set-up stays
  // attached.
  receiverState = new osg::StateSet;
  receiverState->setTextureAttributeAndModes(colourTextureUnit, colourTexture.get(), kOnOverride);
  receiverState->setTextureAttributeAndModes(depthTextureUnit, depthTexture.get(), kOnOverride);
  // Lets the depth unit's coordinates be generated; their planes come from texgen, which cull()
  // positions.
  for (GLenum mode : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
    receiverState->setTextureMode(depthTextureUnit, mode, osg::StateAttribute::ON);
  // Depth testing on, but not forced: texts on the globe are drawn over the terrain.
  receiverState->setMode(GL_DEPTH_TEST, osg::StateAttribute::ON);
  receiverState->setMode(GL_BLEND, kOnOverride);
  receiverState->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), kOnOverride);
  texgen = new osg::TexGen;
  buildUniforms();
  for (osg::Uniform* u : uniformList) receiverState->addUniform(u, osg::StateAttribute::ON);
  // Has to follow the creation of receiverState, to which it adds the cloud textures.
  initCloudShadow();
  _dirty = false;
}

void ShadowMapEx::initCloudShadow() {
  const int w = textureSize[0], h = textureSize[1];
  cloudColourTexture = colourTarget(w, h);
  cloudDepthTexture = depthTarget(w, h);
  cloudCamera = passCamera(cloudColourTexture.get(), cloudDepthTexture.get(), new CameraCullCallback(this), w, h);
  cloudCamera->setName("Cloud shadow pass");
  osg::StateSet* ss = cloudCamera->getOrCreateStateSet();
  ss->setMode(GL_DEPTH_TEST, kOnOverride);
  // The clouds write no depth in the view; here their depth is the shadow map.
  ss->setAttributeAndModes(new osg::Depth(osg::Depth::LESS, 0, 1, true), kOnOverride);
  ss->setMode(GL_BLEND, kOnOverride);
  ss->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
  ss->addUniform(new osg::Uniform("shadow_pass", -1));
  // Units 8 and 9 are fixed here, so colourTextureUnit and depthTextureUnit must not use them.
  receiverState->setTextureAttributeAndModes(8, cloudColourTexture.get(), kOnOverride);
  receiverState->addUniform(new osg::Uniform("cloudsShadowTextureC", 8), osg::StateAttribute::ON);
  receiverState->setTextureAttributeAndModes(9, cloudDepthTexture.get(), kOnOverride);
  receiverState->addUniform(new osg::Uniform("cloudsShadowTextureD", 9), osg::StateAttribute::ON);
}

void ShadowMapEx::update(osg::NodeVisitor& nv) {
  // The qualified call treats the scene as a plain group. ShadowedScene's own traverse() would
  // hand the visitor back to this technique, without end.
  if (_shadowedScene) _shadowedScene->osg::Group::traverse(nv);
}

void ShadowMapEx::cull(osgUtil::CullVisitor& cv) {
  mainPassRan = false;
  if (!_shadowedScene || !receiverState.valid()) return;
  // Both passes narrow the mask, so it is saved here, and the ways out after that put it back.
  const unsigned traversalMask = cv.getTraversalMask();
  osgUtil::RenderStage* stage = cv.getCurrentRenderStage();

  cv.pushStateSet(receiverState.get());
  // Comes before the search for the light, because this traversal enters the lights inside the
  // scene into the stage's positional state.
  _shadowedScene->osg::Group::traverse(cv);
  cv.popStateSet();

  // The light: the last one of the stage's positional state (or only the one set).
  const osg::Light* selected = nullptr;
  osg::Vec4 position;
  osg::Vec3 direction;
  if (stage && stage->getPositionalStateContainer()) {
    for (const auto& entry : stage->getPositionalStateContainer()->getAttrMatrixList()) {
      const osg::Light* l = dynamic_cast<const osg::Light*>(entry.first.get());
      if (!l || (light.valid() && l != light.get())) continue;
      if (entry.second.valid()) {
        position = l->getPosition() * (*entry.second);
        direction = osg::Matrixd::transform3x3(l->getDirection(), *entry.second);
      } else {
        position = l->getPosition();
        direction = l->getDirection();
      }
      selected = l;
    }
  }
  // The stage holds lights in eye coordinates, while the caster boxes are in the scene's; this
  // matrix takes the light from one to the other.
  const osg::Matrixd eyeToWorld = osg::Matrixd::inverse(*cv.getModelViewMatrix());
  position = position * eyeToWorld;
  direction = osg::Matrixd::transform3x3(direction, eyeToWorld);
  if (direction.length() > 0) direction.normalize();

  if (selected) {
    osg::Light* lit = const_cast<osg::Light*>(selected);
    // The light is the scene's own object, so its ambient is remembered and put back once the pass
    // has been culled.
    const osg::Vec4 ambient = lit->getAmbient();
    lit->setAmbient(osg::Vec4(0, 0, 0, 1));
    osg::Matrixd projection, view;
    bool ready = false;
    // A light without a cone has a cutoff of 180, which doubles to 360 and goes to the fitted
    // branch. A cutoff of 30 gives a 60-degree perspective with fixed planes.
    if (selected->getSpotCutoff() * 2.0f < 180.0f) {
      projection.makePerspective(selected->getSpotCutoff() * 2.0, 1.0, 0.1, 1000.0);
      const osg::Vec3d p(position.x(), position.y(), position.z());
      view.makeLookAt(p, p + osg::Vec3d(direction), osg::Vec3d(0, 1, 0));
      ready = true;
    } else {
      const osg::BoundingBox box = casterBounds(_shadowedScene, kCasterMask);
      if (box.valid()) {
        fitToBox(position, box.center(), box.radius(), projection, view);
        ready = true;
      } else {
        // Nothing casts: a zero transform puts every receiver off the map (no shadow), so no
        // receiver reads a map left over from an earlier frame or never drawn at all.
        shadowTransformUniform->set(noShadow());
      }
    }
    if (ready) {
      camera->setProjectionMatrix(projection);
      camera->setViewMatrix(view);
      cv.setTraversalMask(kCasterMask);
      camera->accept(cv);
      texgen->setMode(osg::TexGen::EYE_LINEAR);
      texgen->setPlanesFromMatrix(projection * bias());
      // Leads from the light's view back through the scene to the eye. OpenGL applies the inverse
      // of this matrix to eye-linear planes, so coordinates generated from eye positions end up in
      // the light's view.
      osg::ref_ptr<osg::RefMatrix> m = new osg::RefMatrix(osg::Matrixd::inverse(view) * (*cv.getModelViewMatrix()));
      if (stage && stage->getPositionalStateContainer())
        stage->getPositionalStateContainer()->addPositionedTextureAttribute(depthTextureUnit, m.get(), texgen.get());
      // Read from the left: eye to scene, light's view, light's clip space, texture. A point at
      // the clip centre, 0, lands at (0 + 1) x 0.5 = 0.5.
      shadowTransformUniform->set(osg::Matrixf(eyeToWorld * view * projection * bias()));
      mainPassRan = true;
    }
    lit->setAmbient(ambient);
  }

  // The cloud shadows, from the same light.
  const osg::BoundingBox clouds = casterBounds(_shadowedScene, kCloudCasterMask);
  if (clouds.valid()) {
    osg::Matrixd projection, view;
    if (position.w() != 0.0) {
      fitToBox(position, clouds.center(), clouds.radius(), projection, view);
    } else {
      // Only the clouds in the near part of the view: from the near plane to five times it.
      osg::Matrixd p = *cv.getProjectionMatrix();
      if (cv.getComputeNearFarMode() != osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR) {
        // The cull visitor puts off part of the near plane calculation, so it must be completed
        // before the planes are read.
        cv.computeNearPlane();
        osgUtil::CullVisitor::value_type zNear = cv.getCalculatedNearPlane();
        // With a near plane of 100 and a far plane of 10000, the clouds are fitted only out to
        // 500. This gives the nearby shadows more of the map's texels.
        osgUtil::CullVisitor::value_type zFar = std::min(cv.getCalculatedFarPlane(), 5.0 * zNear);
        if (zFar > zNear) cv.clampProjectionMatrix(p, zNear, zFar);
      }
      osg::Matrixd viewMatrix = stage && stage->getCamera() ? stage->getCamera()->getViewMatrix() : osg::Matrixd();
      const osg::Matrixd inverse = osg::Matrixd::inverse(viewMatrix * p);
      osg::BoundingBox visible;
      // The three low bits of i choose the signs of a clip-cube corner, so i = 5 gives (1, -1, 1).
      // The inverse takes the eight corners back to the scene, and their box encloses the visible
      // part.
      for (int i = 0; i < 8; ++i)
        visible.expandBy(osg::Vec3d(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1) * inverse);
      // The overlap of the clouds and the visible part. If they do not meet, a minimum exceeds its
      // maximum and the box is invalid.
      osg::BoundingBox box(std::max(clouds.xMin(), visible.xMin()), std::max(clouds.yMin(), visible.yMin()),
                           std::max(clouds.zMin(), visible.zMin()), std::min(clouds.xMax(), visible.xMax()),
                           std::min(clouds.yMax(), visible.yMax()), std::min(clouds.zMax(), visible.zMax()));
      if (!box.valid()) {
        cloudShadowTransformUniform->set(noShadow());
        // This early way out skips the reset at the end, so the mask is restored here too.
        cv.setTraversalMask(traversalMask);
        return;
      }
      fitToBox(position, box.center(), box.radius(), projection, view);
    }
    cloudShadowTransformUniform->set(osg::Matrixf(eyeToWorld * view * projection * bias()));
    cloudCamera->setProjectionMatrix(projection);
    cloudCamera->setViewMatrix(view);
    cv.setTraversalMask(kCloudCasterMask);
    cloudCamera->accept(cv);
  } else {
    // No cloud casts (clouds switched off): the map is not drawn, and the receivers must not
    // read the clouds of an earlier frame from it.
    cloudShadowTransformUniform->set(noShadow());
  }
  // The visitor goes on to other nodes after this scene and would skip those outside the last
  // pass's mask.
  cv.setTraversalMask(traversalMask);
}

}  // namespace osgShadow

namespace TLV {

bool isShadowCasterPass(const osg::Camera* camera) {
  // Compares the text of the name, not its address; a null camera gives false.
  return camera && camera->getName() == osgShadow::kCasterPassName;
}

// Null when there is no earth, when its shadowed scene is of another type or missing, or when
// another technique is installed. Callers must test the result.
osgShadow::ShadowMapEx* shadowMapOf(Earth* earth) {
  auto* scene = earth ? dynamic_cast<osgShadow::ShadowedScene*>(earth->shadowedScene.get()) : nullptr;
  return scene ? dynamic_cast<osgShadow::ShadowMapEx*>(scene->getShadowTechnique()) : nullptr;
}

}  // namespace TLV
