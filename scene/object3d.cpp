// 3D model objects: loading (plug-in loaders, else .clw), recolouring, centring, the object
// shading state, terrain and slope placement, animation speed and the particle visitors.
#include "scene/object3d.h"
#include "globe/sorted_object_bin.h"

#include <osg/BlendFunc>
#include <osg/ComputeBoundsVisitor>
#include <osg/CullFace>
#include <osg/Geode>
#include <osg/LightModel>
#include <osg/Material>
#include <osg/PositionAttitudeTransform>
#include <osg/Program>
#include <osgAnimation/Channel>
#include <osgDB/FileNameUtils>
#include <osgDB/ReadFile>
#include <osgParticle/Emitter>
#include <osgParticle/ParticleProcessor>
#include <osgParticle/ParticleSystem>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>

#include "globe/earth.h"
#include "platform/text.h"
#include "scene/clw_model.h"
#include "scene/clw_scene.h"

namespace TLV {

// Loads one 3D model per object, builds the state it is drawn with and keeps it placed on the
// globe or the screen. The constructor reads the model named by `currentModelPath` and sets `root`
// only on success, so a null `root` means no model and the other methods check for it. After that,
// update() carries the object's fields into the scene graph: colours, alpha and particle masks on
// each call, the placement matrices only while `bounds` is invalid. Particles may live both under
// `root` and under `secondaryNode`, so small node visitors are run over the two to reach every
// particle system.
std::u16string currentModelPath;
std::map<std::string, osg::ref_ptr<osg::Node>> modelCache;
osg::ref_ptr<osg::Texture2D> particleTexture;

osg::Texture2D* whiteTexture() {
  // Built on the first call and held by the static reference, so the raw pointer handed out stays
  // valid after the caller's state set is gone.
  static osg::ref_ptr<osg::Texture2D> white = [] {
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    std::fill(image->data(), image->data() + 4, 255);
    image->setInternalTextureFormat(GL_RGBA);
    osg::ref_ptr<osg::Texture2D> t = new osg::Texture2D(image.get());
    t->setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
    t->setWrap(osg::Texture::WRAP_T, osg::Texture::REPEAT);
    t->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
    t->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
    return t;
  }();
  return white.get();
}

namespace {

// Gives an empty string when getcwd fails, for instance when the path does not fit the 4096 bytes.
std::string currentDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// The names do not follow the axes in the usual way: h turns about x, p about y and r about z,
// applied in that order. The mirrored rotation in update() depends on this assignment.
osg::Quat headingPitchRoll(double h, double p, double r) {
  return osg::Quat(h, osg::Vec3d(1, 0, 0), p, osg::Vec3d(0, 1, 0), r, osg::Vec3d(0, 0, 1));
}

// A ratio of 1.2 gives a quarter turn here, where plain asin would return NaN and spoil the whole
// matrix.
double clampedAsin(double v) { return std::asin(std::clamp(v, -1.0, 1.0)); }

// Sets the double-pass rendering and the particle shaders of every particle system.
class ParticleSystemVisitor : public osg::NodeVisitor {
 public:
  explicit ParticleSystemVisitor(bool doublePass)
      : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN), doublePass(doublePass) {}
  void apply(osg::Geode& geode) override {
    for (unsigned i = 0; i < geode.getNumDrawables(); ++i) {
      auto* ps = dynamic_cast<osgParticle::ParticleSystem*>(geode.getDrawable(i));
      if (!ps) continue;
      ps->setParticleScaleReferenceFrame(osgParticle::ParticleSystem::LOCAL_COORDINATES);
      ps->setDoublePassRendering(doublePass);
      osg::StateSet* ss = ps->getOrCreateStateSet();
      // PROTECTED keeps a state set higher in the graph from forcing culling or alpha test back on
      // through OVERRIDE.
      ss->setMode(GL_CULL_FACE, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
      ss->setMode(GL_ALPHA_TEST, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
      ss->setAttribute(sharedObjectProgram("/object/particles_vert.glsl", "/object/particles_frag.glsl"));
    }
    traverse(geode);
  }
  bool doublePass;
};

class ShowParticleSystemVisitor : public osg::NodeVisitor {
 public:
  explicit ShowParticleSystemVisitor(bool show) : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN), show(show) {}
  void apply(osg::Geode& geode) override {
    // Freezing stops the simulation but keeps the particles, so showing them again resumes from
    // the same state.
    for (unsigned i = 0; i < geode.getNumDrawables(); ++i)
      if (auto* ps = dynamic_cast<osgParticle::ParticleSystem*>(geode.getDrawable(i)))
        ps->setFrozen(!show);
    traverse(geode);
  }
  bool show;
};

class ResetParticleSystemVisitor : public osg::NodeVisitor {
 public:
  ResetParticleSystemVisitor() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
  void apply(osg::Node& node) override {
    // Emitters and other processors are nodes of their own, not drawables, so they are caught
    // here, while the particles they made are handled in the Geode overload.
    if (auto* p = dynamic_cast<osgParticle::ParticleProcessor*>(&node)) p->setResetTime(0.1);
    traverse(node);
  }
  void apply(osg::Geode& geode) override {
    for (unsigned i = 0; i < geode.getNumDrawables(); ++i)
      if (auto* ps = dynamic_cast<osgParticle::ParticleSystem*>(geode.getDrawable(i)))
        for (int k = 0; k < ps->numParticles(); ++k) ps->getParticle(k)->kill();
    traverse(geode);
  }
};

// Rescales emitters and live particles in two ways. Sizes are worked out afresh from the absolute
// scale, while positions and velocities already contain the old scale and so take only the ratio
// of new to old. Going from scale 2 to 3 the ratio is 1.5, and a particle 4 units from the centre
// moves to 6.
class ScaleParticleSystemVisitor : public osg::NodeVisitor {
 public:
  ScaleParticleSystemVisitor(const osg::Vec3d& c, double s, double prev, double ratio)
      : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN), centre(c), newScale(s), previousScale(prev), ratio(ratio) {}
  void apply(osg::Node& node) override {
    if (auto* e = dynamic_cast<osgParticle::Emitter*>(&node)) {
      osgParticle::Particle t = e->getParticleTemplate();
      float r = t.getRadius(), m = t.getMass();
      // Mass serves as the middle of the size range and radius as half its width: mass 1 and
      // radius 0.25 at scale 2 give sizes 1.5 to 2.5. Neither is changed here, so repeated scaling
      // does not build up.
      t.setSizeRange(osgParticle::rangef(float((m - r) * newScale), float((m + r) * newScale)));
      // The template was copied above, so the change reaches new particles only once it is written
      // back.
      e->setParticleTemplate(t);
    }
    traverse(node);
  }
  void apply(osg::Geode& geode) override {
    for (unsigned i = 0; i < geode.getNumDrawables(); ++i) {
      auto* ps = dynamic_cast<osgParticle::ParticleSystem*>(geode.getDrawable(i));
      if (!ps) continue;
      for (int k = 0; k < ps->numParticles(); ++k) {
        osgParticle::Particle* p = ps->getParticle(k);
        float r = p->getRadius(), m = p->getMass();
        p->setSizeRange(osgParticle::rangef(float((m - r) * newScale), float((m + r) * newScale)));
        osg::Vec3d pos = p->getPosition();
        p->setPosition(osg::Vec3(centre + (pos - centre) * ratio));
        p->setVelocity(p->getVelocity() * float(ratio));
      }
    }
    traverse(geode);
  }
  osg::Vec3d centre;
  double newScale, previousScale, ratio;
};

}  // namespace

Object3D::Object3D(Earth* g, bool centred, bool recolour, int16_t fromRed, int16_t fromGreen,
                   int16_t fromBlue, int16_t toRed, int16_t toGreen, int16_t toBlue)
    : Object(g) {
  red = green = blue = 1.0;
  placementValid = false;
  modelBound.set(osg::Vec3f(0, 0, 0), -1.0f);
  // With an empty path the constructor stops right below, leaving `root` null and the bound's
  // radius at -1.
  modelPath = wideToAnsi(currentModelPath);
  if (modelPath.empty()) return;

  osg::ref_ptr<osg::Node> model;
  bool isClw = osgDB::getLowerCaseFileExtension(modelPath) == "clw";
  // The plug-in loaders know no .clw; asking them only prints a warning.
  if (!isClw) model = osgDB::readNodeFile(modelPath);
  osg::ref_ptr<osg::MatrixTransform> holder;
  // Reached for .clw files and also for any other file the plug-ins could not load, which then
  // gets a second try as .clw.
  if (!model.valid()) {
    ClwModel clw;
    if (!readClwModel(currentModelPath, clw)) {
      // Once per file: the per-frame code may ask for a missing model again and again.
      static std::mutex lock;
      static std::set<std::string> reported;
      std::lock_guard<std::mutex> g(lock);
      if (reported.insert(modelPath).second)
        std::fprintf(stderr, "Model \"%s\" cannot be read.\n", modelPath.c_str());
      return;
    }
    if (recolour) {
      for (ClwPolygon& p : clw.polygons) {
        // A tolerance of 1 per channel absorbs rounding: with fromRed 128, a polygon red of 127 to
        // 129 matches. All three channels must match before the colour is replaced.
        if (std::abs(p.red - fromRed) <= 1 && std::abs(p.green - fromGreen) <= 1 &&
            std::abs(p.blue - fromBlue) <= 1) {
          p.red = toRed;
          p.green = toGreen;
          p.blue = toBlue;
        }
      }
    }
    // A second transform beside the model, filled by the scene builder. It becomes `secondaryNode`
    // further down only if it received children.
    holder = new osg::MatrixTransform;
    textureFolder = currentDirectory();
    bool textured = false;
    // One polygon with a usable index is enough. With 3 textures, index 2 counts, while -1 and 3
    // do not.
    for (const ClwPolygon& p : clw.polygons)
      textured = textured || (p.textureIndex >= 0 && std::size_t(p.textureIndex) < clw.textures.size());
    osg::ref_ptr<osg::MatrixTransform> scene = buildClwModelScene(modelPath, textureFolder, clw, holder.get());
    model = scene;
    // Only untextured models record their passes, because a texture could bring its own alpha and
    // then both passes may have something to draw.
    if (!textured) {
      for (unsigned i = 0; i < scene->getNumChildren(); ++i) {
        osg::Group* g = scene->getChild(i)->asGroup();
        if (g && g->getName() == clwOpaquePassName) opaquePass = g;
        if (g && g->getName() == clwBlendedPassName) blendedPass = g;
      }
    }
  }
  // Bound and box are taken before the pivot and the root transform are added, so both are in the
  // model's own unscaled units, and update() multiplies by the scale itself.
  modelBound = model->getBound();
  osg::ComputeBoundsVisitor cbv;
  model->accept(cbv);
  modelBox = cbv.getBoundingBox();
  ParticleSystemVisitor doublePass(true);
  model->accept(doublePass);
  osg::ref_ptr<osg::Node> child = model;
  if (centred) {
    osg::ref_ptr<osg::PositionAttitudeTransform> pat = new osg::PositionAttitudeTransform;
    // Moves the centre of the bound to the local origin: with the centre at z = 5, a vertex at z =
    // 7 ends up at z = 2, and the object then turns about its middle.
    pat->setPivotPoint(modelBound.center());
    pat->addChild(model.get());
    child = pat;
  }
  // The holder is not attached below the model here, so the visit above need not have reached its
  // particle systems.
  if (holder.valid()) holder->accept(doublePass);
  if (auto* m = dynamic_cast<osgAnimation::BasicAnimationManager*>(model->getUpdateCallback())) {
    // A plain pointer into the model's update callback. It is valid only as long as the model
    // lives, which is why the destructor clears it before dropping `root`.
    animationManager = m;
    if (!m->getAnimationList().empty()) {
      osgAnimation::Animation* a = m->getAnimationList()[0].get();
      if (!a->getChannels().empty())
        baseFrameTime = static_cast<float>(a->getDuration() / double(a->getChannels().size()));
    }
  }
  osg::ref_ptr<osg::MatrixTransform> t;
  if (g) t = new AutoRotateMatrixTransform(nullptr);
  else t = new osg::MatrixTransform;
  // update() rewrites this matrix, and DYNAMIC keeps the scene graph's optimizer from flattening
  // the transform into the vertices.
  t->setDataVariance(osg::Object::DYNAMIC);
  osg::StateSet* ss = t->getOrCreateStateSet();
  ss->setMode(GL_RESCALE_NORMAL, osg::StateAttribute::ON);
  ss->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
  ss->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), osg::StateAttribute::ON);
  ss->setRenderBinDetails(kSortedObjectBinNumber, sortedObjectBinName());
  ss->setAttributeAndModes(sharedObjectProgram("/object/object_vert.glsl", "/object/object_frag.glsl"),
                           osg::StateAttribute::ON);
  // A default for parts without a texture of their own. It is set without OVERRIDE, so a texture
  // on unit 0 further down the graph replaces it.
  ss->setTextureAttributeAndModes(0, whiteTexture(), osg::StateAttribute::ON);
  ss->addUniform(new osg::Uniform("diffuseTexture", 0));
  // update() finds alpha, mult and add by these names and silently skips a name it does not find,
  // so a rename has to be made in both places and in the shaders.
  ss->addUniform(new osg::Uniform("alpha", float(alpha)));
  ss->addUniform(new osg::Uniform("mult", osg::Vec3(float(red), float(green), float(blue))));
  ss->addUniform(new osg::Uniform("add", osg::Vec3(0, 0, 0)));
  t->addChild(child.get());
  if (holder.valid() && holder->getNumChildren() > 0) secondaryNode = holder;
  // Attached with its mode off, so that setCullFace() has an attribute to switch; without one that
  // method returns early.
  ss->setAttribute(new osg::CullFace(osg::CullFace::FRONT));
  ss->setMode(GL_CULL_FACE, osg::StateAttribute::OFF);
  auto* mat = new osg::Material;
  osg::Vec4 c{float(red), float(green), float(blue), float(alpha)};
  mat->setDiffuse(osg::Material::FRONT_AND_BACK, c);
  mat->setAmbient(osg::Material::FRONT_AND_BACK, c);
  mat->setColorMode(osg::Material::AMBIENT_AND_DIFFUSE);
  mat->setAlpha(osg::Material::FRONT_AND_BACK, float(alpha));
  mat->setSpecular(osg::Material::FRONT_AND_BACK, osg::Vec4(objectSpecularColor, 1));
  mat->setEmission(osg::Material::FRONT_AND_BACK, osg::Vec4(objectEmissionColor, 1));
  mat->setShininess(osg::Material::FRONT_AND_BACK, 100);
  ss->setAttribute(mat);
  auto* lm = new osg::LightModel;
  lm->setColorControl(osg::LightModel::SINGLE_COLOR);
  ss->setAttributeAndModes(lm, osg::StateAttribute::ON);
  // Set this late so that each earlier return leaves `root` null.
  root = t;
  if (holder.valid() && holder->getNumChildren() == 2) {
    // update() writes the distance of the local frame from the earth's centre into this uniform
    // whenever it places the object.
    holder->getOrCreateStateSet()->addUniform(new osg::Uniform("surfaceHeight", 0.0f));
    if (holder->getChild(1)->getName() == "ParticleReflection")
      holder->getChild(1)->setCullCallback(new ReflectionCullCallback);
  }
}

Object3D::~Object3D() {
  if (root.valid()) {
    StripTexturesVisitor strip;
    root->accept(strip);
  }
  animationManager = nullptr;
  if (!modelPath.empty()) {
    auto it = modelCache.find(modelPath);
    // A count below 2 means the cache holds the last reference, so no other owner loses the node.
    if (it != modelCache.end() && it->second->referenceCount() < 2) modelCache.erase(it);
    releaseClwModelTextures(modelPath);
  }
  // Our own scene holds the model's textures until the root goes; release them afterwards so the
  // cache does not keep the textures of models nobody shows any more.
  std::string folder = textureFolder;
  root = nullptr;
  secondaryNode = nullptr;
  releaseClwModelTextures(folder);
}

// Invalidating the bounds makes the next update() rebuild the matrices. Live particles have to be
// moved here, since they carry their own positions.
void Object3D::setScale(double value) {
  double previous = scale;
  scale = value;
  invalidateBounds();
  if (globe && secondaryNode.valid() && root.valid()) {
    osg::Vec3d c;
    if (globe->ellipsoid.valid())
      globe->ellipsoid->convertLatLongHeightToXYZ(latitude, longitude, altitude, c.x(), c.y(), c.z());
    // A previous scale of 0 has no usable ratio, so positions and velocities then stay as they are
    // and only the sizes change.
    ScaleParticleSystemVisitor v(c, value, previous, previous == 0 ? 1.0 : value / previous);
    root->accept(v);
    secondaryNode->accept(v);
  }
}

void Object3D::setCastsShadow(bool on) { setNodeMaskBits(node_mask::castObject3D, on); }
bool Object3D::castsShadow() { return hasNodeMaskBits(node_mask::castObject3D); }
void Object3D::setReceivesShadow(bool on) {
  if (!root.valid()) return;
  setNodeMaskBits(node_mask::receiveObject3D, on);
  // The two bits are kept opposite to each other, so they have to be changed together.
  setNodeMaskBits(node_mask::noShadowReceive, !on);
}
bool Object3D::receivesShadow() { return hasNodeMaskBits(node_mask::receiveObject3D); }

bool Object3D::build() {
  if (!root.valid()) return false;
  bool ok = Object::build();
  root->addCullCallback(new ObjectReflectionCallback(this));
  return ok;
}

void Object3D::update() {
  if (!root.valid()) return;
  osg::StateSet* ss = root->getOrCreateStateSet();
  bool lit = highlightState != HighlightNone;
  float hr = 0, hg = 0, hb = 0;
  if (lit) highlightColour(hr, hg, hb);
  // A highlighted object is drawn fully opaque whatever its own alpha. choosePass() must get the
  // same value, or the pass left on would not fit the alpha drawn.
  if (osg::Uniform* u = ss->getUniform("alpha")) u->set(lit ? 1.0f : float(alpha));
  choosePass(lit ? 1.0f : float(alpha));
  if (osg::Uniform* u = ss->getUniform("mult"))
    u->set(lit ? osg::Vec3(hr, hg, hb) : osg::Vec3(float(red), float(green), float(blue)));
  // The highlight colour both multiplies and adds at half strength: (1, 0, 0) gives mult (1, 0, 0)
  // and add (0.5, 0, 0), so dark models light up too.
  if (osg::Uniform* u = ss->getUniform("add"))
    u->set(lit ? osg::Vec3(hr, hg, hb) * 0.5f : osg::Vec3(0, 0, 0));
  if (secondaryNode.valid()) {
    // A zero mask hides the node from every traversal. The 0x80 bit joins only while the object
    // casts shadows, the particles are double-pass and `shadowNodeMasks` has 0x4000.
    uint32_t mask = 0;
    if (particlesShown && isVisible()) {
      mask = 0x400000;
      if (castsShadow() && particlesDoublePass && (shadowNodeMasks & 0x4000)) mask = 0x400080;
    }
    secondaryNode->setNodeMask(mask);
  }
  auto* mt = dynamic_cast<osg::MatrixTransform*>(root.get());
  // Everything below is skipped while the bounds are valid, so a change to position, rotation or
  // scale takes effect only after the bounds are invalidated.
  if (!mt || bounds.valid()) return;
  computeBounds();
  double s = scale;
  osg::EllipsoidModel* em = globe ? globe->ellipsoid.get() : nullptr;
  if (em && globe->terrain.valid()) {
    osg::Quat qObj = headingPitchRoll(heading, pitch, roll);
    // Mirroring in the horizontal plane reverses turns about x and y but leaves turns about z as
    // they were, hence the two minus signs and the unchanged roll.
    osg::Quat qMirror = headingPitchRoll(-heading, -pitch, roll);
    osg::Vec3d g;
    em->convertLatLongHeightToXYZ(latitude, longitude, 0, g.x(), g.y(), g.z());
    if (!modelBox.valid()) modelBox = computeBounds();
    if (alignToSlope && modelBox.valid()) {
      const osg::BoundingBox& b = modelBox;
      // The four base corners at the box's lowest z, with the model's y extent on the first axis
      // and x on the second. The y extent is drawn in to 80 percent. Corners 0 and 3 form one
      // diagonal, 1 and 2 the other.
      osg::Vec3d corners[4] = {{0.8 * b.yMin() * s, b.xMin() * s, b.zMin() * s},
                               {0.8 * b.yMin() * s, b.xMax() * s, b.zMin() * s},
                               {0.8 * b.yMax() * s, b.xMin() * s, b.zMin() * s},
                               {0.8 * b.yMax() * s, b.xMax() * s, b.zMin() * s}};
      osg::Vec3d t[4];
      double r[4];
      for (int i = 0; i < 4; ++i) {
        t[i] = g;
        globe->placeOnTerrain(t[i], qObj * corners[i]);
        // The distance from the earth's centre serves as the corner's height, since only
        // differences between corners matter.
        r[i] = t[i].length();
      }
      double a;
      // The object rests on the higher diagonal. With relative heights 10, 12, 13 and 11, the sums
      // are 21 and 25, so the midpoint of corners 1 and 2 is used and a is -1.
      if (r[3] + r[0] > r[2] + r[1]) {
        g = (t[0] + t[3]) * 0.5;
        a = r[0] - r[3];
      } else {
        g = (t[1] + t[2]) * 0.5;
        a = r[1] - r[2];
      }
      // Steep ground can take the ratios past 1; the tilt then stops at 90 degrees.
      double along = (0.8 * b.yMax() - 0.8 * b.yMin()) * s, across = (b.xMax() - b.xMin()) * s;
      // The tilt is stored in `heading` and `pitch` themselves, replacing what was there. With a =
      // -1 and along = 10, heading becomes about -0.1 radian. A flat box or zero scale would
      // divide by zero, so the old angle is kept.
      if (along > 0) heading = static_cast<float>(clampedAsin(a / along));
      if (across > 0) pitch = static_cast<float>(clampedAsin((r[2] - r[3]) / across));
    } else {
      double vscale = globe->verticalScale.valid() ? globe->verticalScale->getScale() : 1.0;
      // Terrain placement is reused while longitude, latitude and vertical scale are exactly the
      // same. The exact comparison is enough because it looks for untouched values, not near ones.
      if (placementValid && longitude == placedLongitude && latitude == placedLatitude &&
          vscale == placedVerticalScale) {
        g = placedPoint;
      } else {
        placedLongitude = longitude;
        placedLatitude = latitude;
        placedVerticalScale = vscale;
        // Cleared before the terrain query and set after it, so the new key is never paired with
        // the old point.
        placementValid = false;
        globe->placeOnTerrain(g, osg::Vec3d(0, 0, 0));
        placedPoint = g;
        placementValid = true;
      }
    }
    double lat, lon, h;
    // Read back from the point, because the slope branch may have moved it away from the object's
    // own latitude and longitude.
    em->convertXYZToLatLongHeight(g.x(), g.y(), g.z(), lat, lon, h);
    double frameHeight = 0;
    // Together with the lift by `altitude` below, this puts the object at the greater of terrain
    // height and altitude. Terrain 500 and altitude 200 give a frame at 300 and a final height of
    // 500; terrain 100 and altitude 200 give 0 and 200.
    if (h > altitude) {
      qObj = headingPitchRoll(heading, pitch, roll);
      frameHeight = h - altitude;
    }
    osg::Matrixd m;
    em->computeLocalToWorldTransformFromLatLongHeight(lat, lon, frameHeight, m);
    terrainOffset = 0;
    osg::Vec3d up = em->computeLocalUpVector(g.x(), g.y(), g.z());
    up.normalize();
    mirrorMatrix = m;
    // The preMult calls act on the model's side, so a vertex is scaled first, then rotated, then
    // taken to world space. The translation is postMult because `up` is a world direction.
    mirrorMatrix.preMultRotate(qMirror);
    mirrorMatrix.preMultScale(osg::Vec3d(s, s, s));
    mirrorMatrix.postMultTranslate(-up * altitude);
    useReflectionState = true;
    osg::Matrixd placed = m;
    placed.preMultRotate(qObj);
    placed.preMultScale(osg::Vec3d(s, s, s));
    // Copied before the lift, so it keeps the object's pose without the altitude.
    surfaceMatrix = placed;
    placed.postMultTranslate(up * altitude);
    mt->setMatrix(placed);
    if (secondaryNode.valid() && secondaryNode->getStateSet())
      if (osg::Uniform* u = secondaryNode->getStateSet()->getUniform("surfaceHeight"))
        u->set(static_cast<float>(m.getTrans().length()));
    if (clusterCulling) {
      const osg::BoundingBox& b = bounds;
      clusterCulling->setControlPoint(osg::Vec3(g));
      clusterCulling->setNormal(osg::Vec3(up));
      clusterCulling->setRadius(modelBound.radius());
      if (b.valid()) {
        double d = std::fabs(s * ((b.xMax() - b.xMin()) * up.x() + (b.yMax() - b.yMin()) * up.y() +
                                  (b.zMax() - b.zMin()) * up.z())) +
                   altitude;
        // The negated sine of the horizon's dip seen from height d, so a taller or higher object
        // stays drawn further round the globe. For d = 1000 it is about -0.018.
        clusterCulling->setDeviation(
            static_cast<float>(-std::sqrt(2 * d * 6356752.3142 + d * d) / (d + 6378137)));
      }
      clusterCulling->setWorldFrame(g, up);
      // Control point and normal were set in world coordinates; the inverse matrix takes them into
      // the model's frame, so this has to follow the setters.
      clusterCulling->transform(osg::Matrixd::inverse(placed));
    }
  } else {
    placeOnScreen(s);
  }
  if (!globe)
    if (auto* sec = dynamic_cast<osg::MatrixTransform*>(secondaryNode.get())) sec->setMatrix(mt->getMatrix());
}

void Object3D::choosePass(float effectiveAlpha) {
  osg::ref_ptr<osg::Group> opaque, blended;
  // Textured and plug-in models have no recorded passes and return here with their masks
  // untouched.
  if (!opaquePass.lock(opaque) || !blendedPass.lock(blended)) return;
  // Vertex colours of these models are opaque, so a fragment's alpha is the object's alpha.
  bool solid = effectiveAlpha >= 0.85f;
  opaque->setNodeMask(solid ? 0xffffffffu : 0u);
  blended->setNodeMask(solid ? 0u : 0xffffffffu);
}

bool Object3D::isAnimationPlaying() {
  if (!root.valid() || !animationManager || animationManager->getAnimationList().empty()) return false;
  return animationManager->isPlaying(animationManager->getAnimationList()[0].get());
}

void Object3D::stopAnimation() {
  if (!root.valid() || !animationManager || animationManager->getAnimationList().empty()) return;
  animationManager->stopAll();
}

void Object3D::restartAnimation() {
  if (!root.valid() || !animationManager || animationManager->getAnimationList().empty()) return;
  if (animationSpeed <= 0) return;
  // playAnimation() takes the manager's last update time as the start time, so this sets the start
  // to 0.
  animationManager->update(0);
  animationManager->playAnimation(animationManager->getAnimationList()[0].get(), 0, 1.0);
}

// The argument is a speed, not a duration. New key times are worked out from `baseFrameTime` and
// not from the current keys, so repeated calls do not add up.
void Object3D::setAnimationDuration(float speed) {
  if (!root.valid() || !animationManager || animationManager->getAnimationList().empty()) return;
  animationSpeed = speed;
  if (speed <= 0) {
    animationManager->stopAll();
    return;
  }
  restartAnimation();
  osgAnimation::Animation* a = animationManager->getAnimationList()[0].get();
  for (auto& channel : a->getChannels()) {
    auto* fc = dynamic_cast<osgAnimation::FloatLinearChannel*>(channel.get());
    if (!fc) continue;
    auto* keys = fc->getOrCreateSampler()->getOrCreateKeyframeContainer();
    // Key 0 keeps its time and the rest are spaced evenly: a base of 0.5 at speed 2 puts keys 1, 2
    // and 3 at 0.25, 0.5 and 0.75.
    for (unsigned j = 1; j < keys->size(); ++j) (*keys)[j].setTime(j * double(baseFrameTime) / speed);
  }
  // The animation stores its duration, so it has to be worked out again after the keys have moved.
  a->computeDuration();
}

void Object3D::resetParticles() {
  if (!root.valid()) return;
  ResetParticleSystemVisitor v;
  root->accept(v);
  if (secondaryNode.valid()) secondaryNode->accept(v);
}

// Undoes the double-pass rendering the constructor switched on. Clearing the flag also makes
// update() leave the 0x80 bit out of the particle mask.
void Object3D::setupParticles() {
  ParticleSystemVisitor v(false);
  if (root.valid()) root->accept(v);
  if (secondaryNode.valid()) secondaryNode->accept(v);
  particlesDoublePass = false;
}

void Object3D::showParticles(bool show) {
  if (root.valid()) {
    ShowParticleSystemVisitor v(show);
    root->accept(v);
  }
  // Remembered even without a model. update() reads it to hide or show `secondaryNode`, which is
  // not frozen here.
  particlesShown = show;
}

void Object3D::setCullFace(bool on) {
  if (!root.valid() || !root->getStateSet()) return;
  osg::StateSet* ss = root->getStateSet();
  osg::StateAttribute* cf = ss->getAttribute(osg::StateAttribute::CULLFACE);
  if (!cf) return;
  ss->setAttributeAndModes(cf, on ? osg::StateAttribute::ON : osg::StateAttribute::OFF);
}

double Object3D::getModelRadius() { return modelBound.radius(); }

void loadParticleTexture(const std::u16string& path) {
  std::string narrow = wideToAnsi(path);
  // Replaced before the image is read, so after a failed load the pointer is still non-null but
  // its texture has no image.
  particleTexture = new osg::Texture2D;
  osg::ref_ptr<osg::Image> image = osgDB::readImageFile(narrow);
  if (image.valid()) particleTexture->setImage(image.get());
  else std::fprintf(stderr, "Particle image \"%s\" cannot be read.\n", narrow.c_str());
  particleTexture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
  particleTexture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
  particleTexture->setWrap(osg::Texture::WRAP_S, osg::Texture::MIRROR);
  particleTexture->setWrap(osg::Texture::WRAP_T, osg::Texture::MIRROR);
}

void clearModelCache() {
  // The keys are copied first because erasing an entry would invalidate the iterator of a loop
  // over the map. A node that an object still references outlives its entry.
  std::vector<std::string> keys;
  for (auto& e : modelCache) keys.push_back(e.first);
  for (auto& k : keys) modelCache.erase(k);
}

}  // namespace TLV
