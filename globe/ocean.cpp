// The ocean: its wave passes, the surface with its projected grid, the ocean and reflection
// cameras, and the callbacks that drive them every frame.
//
// Sections: textures and render passes; the atmosphere table and frame callbacks; the ocean
// frame under the eye; wave passes; the surface grid; building the ocean and its reflection;
// settings and resize.
#include "globe/ocean.h"

#include <osg/BlendFunc>
#include <osg/CullFace>
#include <osg/Depth>
#include <osg/GLExtensions>
#include <osgUtil/CullVisitor>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <fstream>

#include "globe/earth.h"
#include "globe/geo/elevation_query.h"
#include "globe/geo/terrain_engine.h"
#include "globe/ocean_frame.h"
#include "globe/ocean_shaders.h"
#include "globe/sky/atmosphere.h"
#include "globe/sky/sky_resources.h"

namespace TLV {

namespace {

// ---- textures and render passes -----------------------------------------------------------------

osg::ref_ptr<osg::Texture2D> floatTexture(int w, int h, GLint internalFormat, bool mipmapped) {
  // No image is attached, so the texture owns storage only; its texels come from a pass that
  // renders into it or from a subload callback.
  osg::ref_ptr<osg::Texture2D> t = new osg::Texture2D;
  t->setTextureSize(w, h);
  t->setInternalFormat(internalFormat);
  t->setSourceFormat(GL_RGBA);
  t->setSourceType(GL_FLOAT);
  t->setResizeNonPowerOfTwoHint(false);
  // The mipmapped variant blends between levels and texels for sampling at a distance; the plain
  // one returns exact stored texels, as data tables need.
  t->setFilter(osg::Texture::MIN_FILTER, mipmapped ? osg::Texture::LINEAR_MIPMAP_LINEAR : osg::Texture::NEAREST);
  t->setFilter(osg::Texture::MAG_FILTER, mipmapped ? osg::Texture::LINEAR : osg::Texture::NEAREST);
  // Wave layers are periodic tiles, so coordinates outside 0..1 must wrap around; clamping would
  // smear the edge texels across the sea.
  t->setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
  t->setWrap(osg::Texture::WRAP_T, osg::Texture::REPEAT);
  t->setUseHardwareMipMapGeneration(mipmapped);
  // The whole mipmap chain is allocated up front: where the driver gives textures fixed storage,
  // a texture allocated with one level could never receive the levels the last transform pass
  // builds, and the surface would sample its full-resolution slopes at every distance (the
  // waves alias into stray glints).
  if (mipmapped) {
    // Counts the halvings down to one texel, plus the base level. For 256 texels s runs 256, 128
    // and on to 2, which is eight steps, giving nine levels.
    int levels = 1;
    for (int s = std::max(w, h); s > 1; s /= 2) ++levels;
    t->setNumMipmapLevels(levels);
  }
  return t;
}

// A texture that holds a CPU-filled RGBA float image.
osg::ref_ptr<osg::Texture2D> imageTexture(const std::vector<float>& data, int w, int h, bool repeat) {
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(w, h, 1, GL_RGBA, GL_FLOAT);
  image->setInternalTextureFormat(GL_RGBA32F_ARB);
  // The copy takes its length from the vector, not from the image, so data must hold no more than
  // w * h * 4 floats; a longer vector would write past the image.
  std::memcpy(image->data(), data.data(), data.size() * sizeof(float));
  osg::ref_ptr<osg::Texture2D> t = new osg::Texture2D(image.get());
  t->setInternalFormat(GL_RGBA32F_ARB);
  t->setSourceFormat(GL_RGBA);
  t->setSourceType(GL_FLOAT);
  t->setResizeNonPowerOfTwoHint(false);
  // Nearest filtering because the texels are table entries, such as spectrum samples or butterfly
  // indices and weights, and a blend of two neighbours would be a value that belongs to neither.
  t->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
  t->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
  const auto wrap = repeat ? osg::Texture::REPEAT : osg::Texture::CLAMP_TO_EDGE;
  t->setWrap(osg::Texture::WRAP_S, wrap);
  t->setWrap(osg::Texture::WRAP_T, wrap);
  return t;
}

osg::ref_ptr<osg::Geode> fullScreenQuad() {
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  // The corners run from -1 to 1 and the pass cameras use identity matrices, so the quad covers
  // the whole viewport without any projection. The texture coordinates run from 0 to 1 over it.
  geode->addDrawable(osg::createTexturedQuadGeometry(osg::Vec3(-1, -1, 0), osg::Vec3(2, 0, 0),
                                                     osg::Vec3(0, 2, 0), 0, 0, 1, 1));
  geode->setCullingActive(false);
  return geode;
}

osg::ref_ptr<osg::Program> passProgram(const std::string& fragment) {
  osg::ref_ptr<osg::Program> p = new osg::Program;
  // Every pass shares this vertex shader, so a new fragment shader has to accept the varyings it
  // writes.
  p->addShader(new osg::Shader(osg::Shader::VERTEX, ocean_glsl::renderPassVertex()));
  p->addShader(new osg::Shader(osg::Shader::FRAGMENT, fragment));
  return p;
}

// Fixes the state for passes that compute data rather than pictures. PROTECTED keeps an OVERRIDE
// set higher in the scene graph from switching blending or the depth test back on, which would mix
// or drop computed texels.
void passState(osg::StateSet* ss) {
  ss->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
  // The layers' alpha channels hold signed data: the scene's alpha test (fragments above 0)
  // must not drop the texels whose fourth component is zero or negative.
  ss->setMode(GL_ALPHA_TEST, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
  ss->setMode(GL_BLEND, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
  ss->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
  ss->setMode(GL_CULL_FACE, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
}

osg::ref_ptr<osg::Camera> passCamera(int w, int h) {
  osg::ref_ptr<osg::Camera> c = new osg::Camera;
  // An absolute frame cuts the pass off from the view above it in the graph, so the identity
  // matrices set below are the ones that count.
  c->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
  c->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  c->setClearColor(osg::Vec4(0, 0, 0, 0));
  c->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
  c->setViewport(0, 0, w, h);
  // All these cameras get order 0, and OSG draws pre-render cameras of equal order in the order
  // they were met in the cull. The order of addChild calls is therefore the order of the passes.
  c->setRenderOrder(osg::Camera::PRE_RENDER, 0);
  c->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
  c->setProjectionMatrix(osg::Matrix::identity());
  c->setViewMatrix(osg::Matrix::identity());
  c->setCullingActive(false);
  return c;
}

// Rebuilds a camera's attachments at a new size (the textures follow).
void resizeCamera(osg::Camera* camera, int w, int h) {
  camera->setViewport(0, 0, w, h);
  for (auto& entry : camera->getBufferAttachmentMap()) {
    // Attachments given only as a format, like the depth buffer, have no texture and are skipped
    // here; they are made again at the viewport's size once the attachment map is dirty.
    osg::Texture2D* t = dynamic_cast<osg::Texture2D*>(entry.second._texture.get());
    if (t) {
      t->setTextureSize(w, h);
      // Setting the size alone leaves the existing GL object as it was. Dropping it forces new
      // storage, and the camera's framebuffer must then be rebuilt around that object, hence the
      // dirty attachment map at the end.
      t->dirtyTextureObject();
    }
  }
  camera->dirtyAttachmentMap();
}

// ---- the atmosphere table and frame callbacks ---------------------------------------------------

// A table of the scene data's "ocean2" folder when it has one, else the globe's own copy of the
// same atmosphere table.
template <class T>
osg::ref_ptr<T> oceanTable(const std::string& name, size_t bytes, int s, int t, int r, GLenum format,
                           T* fallback) {
  // Usually there is no such folder: nothing is allocated for a table that is not there.
  const std::string path = sky::sceneFile("ocean2/" + name);
  // The fallback may itself be null when there is no earth, so callers have to test the result
  // before binding it.
  if (!std::ifstream(path, std::ios::binary)) return fallback;
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(s, t, r, format, GL_FLOAT);
  // The size test comes before the read because the read writes bytes directly into the image's
  // memory. A table whose dimensions and byte count disagree, or a file that cannot be read in
  // full, ends in the fallback rather than a half-filled texture.
  if (!image->data() || image->getTotalSizeInBytes() < bytes ||
      !atmosphere::readTableInto(path, bytes, image->data()))
    return fallback;
  // The file holds 32-bit floats, while the texture asks for 16-bit ones; the driver converts on
  // upload, which halves the video memory of the table.
  image->setInternalTextureFormat(GL_RGBA16F_ARB);
  osg::ref_ptr<T> tex = new T;
  tex->setImage(image.get());
  tex->setInternalFormat(GL_RGBA16F_ARB);
  tex->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
  tex->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
  tex->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
  tex->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
  tex->setWrap(osg::Texture::WRAP_R, osg::Texture::CLAMP_TO_EDGE);
  return tex;
}

// Lets the slope-variance slices render until a frame has drawn them: a frame whose cull
// keeps nothing to draw (for the pager only, or showing the last frame again) leaves them for
// the next one.
struct SlopeVarianceDrawn : osg::Camera::DrawCallback {
  void operator()(osg::RenderInfo&) const override { drawn = true; }
  // Set from the draw and read in the cull, which may run on different threads, hence the atomic.
  // It is mutable because OSG declares the draw callback const. The flag is not cleared again, so
  // the table is drawn for one set of spectra only.
  mutable std::atomic<bool> drawn{false};
};

class SlopeVarianceCallback : public osg::NodeCallback {
 public:
  explicit SlopeVarianceCallback(SlopeVarianceDrawn* d) : lastSliceDrawn(d) {}
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override {
    // Returning without traversing leaves the slice cameras out of the cull, so they cost nothing
    // once the table exists. If a cull runs before the draw has set the flag, the slices are drawn
    // once more with the same result.
    if (lastSliceDrawn->drawn) return;
    traverse(node, nv);
  }

 private:
  osg::ref_ptr<SlopeVarianceDrawn> lastSliceDrawn;
};

// Feeds the wave time to the init pass.
class InitCallback : public osg::NodeCallback {
 public:
  InitCallback(Earth* e, osg::Uniform* t) : earth(e), time(t) {}
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override {
    // A missing earth counts as scene time zero, so the waves stand still instead of failing.
    time->set(static_cast<float>(oceanWaveTime(earth ? earth->sceneTime : 0.0)));
    traverse(node, nv);
  }

 private:
  Earth* earth;
  osg::ref_ptr<osg::Uniform> time;
};

// The ground's program discards every fragment of the terrain while "reflection" is on, so
// the mirror pass leaves the terrain's tiles out instead of shading them only to throw them
// away; the sky, the clouds and the objects above the sea are drawn as before. The sky pass
// hangs both in the mirror group itself and under the map node: it is drawn once, as the
// group's own child, not a second time over the same pixels through the map node.
class ReflectionCullCallback : public osg::NodeCallback {
 public:
  ReflectionCullCallback(Earth* e, osg::Uniform* r) : earth(e), reflection(r) {}
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override {
    bool mirrored = false;
    osg::ref_ptr<osg::Uniform> r;
    // The uniform is the switch itself: whoever renders the mirror pass must have set it before
    // this cull. If the uniform has been destroyed, mirrored stays false and the scene is
    // traversed normally.
    if (reflection.lock(r)) r->get(mirrored);
    const osg::Node::NodeMask mask = nv->getTraversalMask();
    // Clearing the terrain bit on the visitor, not on the nodes, hides the tiles from this
    // traversal alone. The old mask is put back at the end, since the same visitor goes on to the
    // rest of the scene.
    if (mirrored) nv->setTraversalMask(mask & ~geo::kTerrainSurfaceMask);
    auto* cv = dynamic_cast<osgUtil::CullVisitor*>(nv);
    osg::Group* camera = node->asGroup();
    osg::Node* sky = earth ? earth->atmosphereNode.get() : nullptr;
    osg::Node* map = earth ? earth->mapNode.get() : nullptr;
    if (!mirrored || !cv || !camera || !sky || !map) {
      traverse(node, nv);
    } else {
      for (unsigned i = 0; i < camera->getNumChildren(); ++i) {
        osg::Group* group = camera->getChild(i)->asGroup();
        // Looks for the one kind of child that needs care: a group holding both the sky and the
        // map node directly. Others are visited as usual. The node mask is tested by hand because
        // the group's own accept, which would test it, is bypassed below.
        if (!group || !group->containsNode(sky) || !group->containsNode(map) ||
            !(group->getNodeMask() & nv->getTraversalMask())) {
          camera->getChild(i)->accept(*nv);
          continue;
        }
        osg::StateSet* ss = group->getStateSet();
        // Visiting the children one by one skips the step where the cull visitor applies the
        // group's own state, so it is pushed here and popped after the loop. Each push needs its
        // pop, or the state would leak into whatever is culled next.
        if (ss) cv->pushStateSet(ss);
        for (unsigned k = 0; k < group->getNumChildren(); ++k) {
          osg::Node* child = group->getChild(k);
          if (child != map) {
            child->accept(*nv);
            continue;
          }
          const osg::Node::NodeMask skyMask = sky->getNodeMask();
          // A zero mask makes the visitor pass over the sky wherever it hangs below the map node.
          // The mask is restored as soon as the map is done, because the sky is also a child of
          // this group and may come later in the same loop.
          sky->setNodeMask(0);
          child->accept(*nv);
          sky->setNodeMask(skyMask);
        }
        if (ss) cv->popStateSet();
      }
    }
    nv->setTraversalMask(mask);
  }

 private:
  Earth* earth;
  osg::observer_ptr<osg::Uniform> reflection;
};

// Uploads one CPU wave layer when the layers have been computed anew since the last upload:
// level 0 and the mipmaps the surface samples, both as the transform computed them.
class WaveLayerUpload : public osg::Texture2D::SubloadCallback {
 public:
  // The transform and the generation counter are borrowed from the Ocean, which has to outlive the
  // texture's last draw. The counter is read through a pointer so that the callback sees each new
  // computation without being told.
  WaveLayerUpload(const OceanWaveTransform* t, int layerIndex, const unsigned* g)
      : transform(t), index(layerIndex), generation(g) {}
  bool textureObjectValid(const osg::Texture2D& texture, osg::State& state) const override {
    // Answering false for a context without a texture object makes OSG create one and call load;
    // afterwards it calls subload. Each graphics context thus gets its own full allocation first.
    return texture.getTextureObject(state.getContextID()) != nullptr;
  }
  void load(const osg::Texture2D& texture, osg::State& state) const override {
    // Every level allocated with its texels: level 0 and the mipmaps made with it.
    const int n = transform->size();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F_ARB, n, n, 0, GL_RGBA, GL_FLOAT, transform->layer(index));
    // Each level is half the size of the one before: with a base of 256, level 1 is 128 and level
    // 3 is 32. The transform must deliver its mipmaps in exactly these sizes, because GL reads
    // that many texels from the pointer.
    for (int level = 1; level <= transform->mipmapLevels(); ++level)
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA32F_ARB, n >> level, n >> level, 0, GL_RGBA, GL_FLOAT,
                   transform->mipmap(index, level));
    // Counts the base level too, which mipmapLevels leaves out.
    texture.setNumMipmapLevels(transform->mipmapLevels() + 1);
    uploaded[state.getContextID()] = *generation;
  }
  void subload(const osg::Texture2D&, osg::State& state) const override {
    unsigned& done = uploaded[state.getContextID()];
    // This runs each time the texture is applied, also when the waves have not changed. Comparing
    // generations per context keeps that to one upload per computation, and lets a second context
    // catch up by itself.
    if (done == *generation) return;
    const int n = transform->size();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, n, n, GL_RGBA, GL_FLOAT, transform->layer(index));
    for (int level = 1; level <= transform->mipmapLevels(); ++level)
      glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, n >> level, n >> level, GL_RGBA, GL_FLOAT,
                      transform->mipmap(index, level));
    done = *generation;
  }

 private:
  const OceanWaveTransform* transform;
  int index;
  const unsigned* generation;
  mutable osg::buffered_value<unsigned> uploaded;
};

// Computes the CPU wave layers for this frame's wave time while the CPU path runs.
class CpuWaveCallback : public osg::NodeCallback {
 public:
  CpuWaveCallback(Earth* e, Ocean* o) : earth(e), ocean(o) {}
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override {
    // Runs in the update traversal, before the frame is drawn, so the upload callbacks find a
    // finished set of layers.
    if (ocean->wavesOnCpu()) ocean->updateCpuWaves(static_cast<float>(oceanWaveTime(earth ? earth->sceneTime : 0.0)));
    traverse(node, nv);
  }

 private:
  Earth* earth;
  Ocean* ocean;
};

// The ocean camera has an absolute reference frame and inherits no view from its parents, so the
// main camera's matrices are copied to it. Both pointers are plain: the callback hangs on the
// ocean camera, and a counted reference back to it would keep the pair alive forever.
class OceanCameraCullCallback : public osg::NodeCallback {
 public:
  OceanCameraCullCallback(osg::Camera* o, osg::Camera* m) : ocean(o), main(m) {}
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override {
    ocean->setProjectionMatrix(main->getProjectionMatrix());
    ocean->setViewMatrix(main->getViewMatrix());
    traverse(node, nv);
  }

 private:
  osg::Camera* ocean;
  osg::Camera* main;
};

class ReflectionCameraCallback : public osg::NodeCallback {
 public:
  ReflectionCameraCallback(osg::Camera* r, osg::Camera* m) : reflection(r), main(m) {}
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override {
    reflection->setProjectionMatrix(main->getProjectionMatrix());
    osg::ref_ptr<TLVEarthManipulator> m;
    // In osgViewer's usual frame the main camera takes over the manipulator's matrix only after
    // the update traversal, so asking the manipulator directly avoids mirroring last frame's view.
    // Without a manipulator the main camera's matrix has to do.
    if (manipulator.lock(m)) reflection->setViewMatrix(m->getInverseMatrix());
    else reflection->setViewMatrix(main->getViewMatrix());
    traverse(node, nv);
  }
  osg::observer_ptr<TLVEarthManipulator> manipulator;

 private:
  osg::Camera* reflection;
  osg::Camera* main;
};

}  // namespace

// ---- the ocean frame under the eye --------------------------------------------------------------

// Places the ocean frame under the eye every update and hands the surface its matrices, the
// horizon conics and the grid spacing.
class OceanNodeCallback : public osg::NodeCallback {
 public:
  OceanNodeCallback(Earth* e, osg::Camera* camera, Ocean* o, osg::StateSet* ss, int w, int h)
      : earth(e), mainCamera(camera), ocean(o), width(w), height(h) {
    auto mat4 = [&](const char* name) { return new osg::Uniform(name, osg::Matrixf()); };
    cameraToOcean = mat4("cameraToOcean");
    screenToCamera = mat4("screenToCamera");
    cameraToScreen = mat4("cameraToScreen");
    oceanToCamera = mat4("oceanToCamera");
    oceanCameraPos = new osg::Uniform("oceanCameraPos", osg::Vec3f());
    horizon1 = new osg::Uniform("horizon1", osg::Vec3f());
    horizon2 = new osg::Uniform("horizon2", osg::Vec3f());
    flipHorizon = new osg::Uniform("flipHorizon", 0.0f);
    radius = new osg::Uniform("radius", 0.0f);
    heightOffset = new osg::Uniform("heightOffset", 0.0f);
    gridSize = new osg::Uniform("gridSize", osg::Vec2f());
    oceanSunDir = new osg::Uniform("oceanSunDir", osg::Vec3f());
    // The uniforms are added once and later only set, so update never touches the state set
    // itself.
    for (osg::Uniform* u : {cameraToOcean.get(), screenToCamera.get(), cameraToScreen.get(), oceanToCamera.get(),
                            oceanCameraPos.get(), horizon1.get(), horizon2.get(), flipHorizon.get(), radius.get(),
                            heightOffset.get(), gridSize.get()})
      ss->addUniform(u);
    // Map size and grid sizes are fixed at construction; a change to fftSize or to the grid
    // parameters does not reach the surface through update.
    const float n = static_cast<float>(o->fftSize);
    ss->addUniform(new osg::Uniform("mapSize", osg::Vec2f(n, n)));
    const float* g = o->params.gridSizes;
    ss->addUniform(new osg::Uniform("GRID_SIZES", osg::Vec4f(g[0], g[1], g[2], g[3])));
    ss->addUniform(oceanSunDir.get());
  }

  void operator()(osg::Node* node, osg::NodeVisitor* nv) override {
    update();
    traverse(node, nv);
  }

  // Works in OSG's row-vector order, where A * B applies A first. M takes camera space to world, L
  // takes world to the ocean frame, so M * L takes camera space to the ocean frame.
  void update() {
    osg::ref_ptr<TLVEarthManipulator> m;
    const osg::Matrixd M = manipulator.lock(m) ? m->getMatrix() : osg::Matrixd::inverse(mainCamera->getViewMatrix());
    // An identity matrix means that no view has been set yet. The eye would sit at the planet's
    // centre, where there is no point below it to place a frame on.
    if (M.isIdentity()) return;
    const osg::Vec3d E = osg::Vec3d(0, 0, 0) * M;
    const double d = E.length();
    double R = oceanSeaRadius(earth ? earth->surfaceRadiusBelowEye() : 6378137.0, d);
    if (mapNode.valid() && mapNode->getMap() && earth && earth->ellipsoid.valid()) {
      double lat, lon, alt;
      earth->ellipsoid->convertXYZToLatLongHeight(E.x(), E.y(), E.z(), lat, lon, alt);
      // One elevation request is in flight at a time. While it is pending the last lift stays in
      // use, so the sea may trail the eye by a few frames but the update never waits for terrain
      // data. The answer is used on a later update, and the next request goes out on the one
      // after.
      if (!pending) {
        request = geo::ElevationPool(mapNode->getMap()).getElevationAsync(osg::RadiansToDegrees(lat),
                                                                          osg::RadiansToDegrees(lon), 1);
        pending = request.valid();
      } else if (request.ready()) {
        lift = static_cast<float>(oceanTerrainLift(request.value(), alt));
        pending = false;
      }
      R += lift;
    }
    // The frame, the horizon and the radius uniform all take this rounded value. Near 6.4 million
    // a float moves in steps of 0.5, so mixing R and Rf could set them up to 0.25 apart.
    const float Rf = static_cast<float>(R);
    if (Rf <= 0.0f) return;
    const osg::Matrixd L = oceanFrame(E, Rf, previousFrame, referenceAngle);
    const osg::Matrixd C = M * L;
    // The frame moves with the eye, yet the waves must stay put on the sea. The old origin is
    // expressed in the new frame and summed: if the eye moves 10 units along x, the old origin
    // lies at -10, offset.x falls by 10 and oceanCameraPos.x, its negative, rises by 10. The first
    // frame has no predecessor, and measuring from the identity would add a jump of a planet's
    // radius.
    if (!previousFrame.isIdentity()) {
      const osg::Vec3d o = osg::Vec3d(0, 0, 0) * osg::Matrixd::inverse(previousFrame) * L;
      offset += o;
    }
    previousFrame = L;
    // The main camera's projection, with near and far planes that hold the sea from below the
    // eye to the horizon (the camera's own planes are fitted to the scene every cull).
    osg::Matrixd P = mainCamera->getProjectionMatrix();
    double fovy, aspect, zNear, zFar;
    // A projection that is not a perspective, such as an orthographic one, is left as it is.
    if (P.getPerspective(fovy, aspect, zNear, zFar)) {
      // Example: with the eye 1000 above a radius of 6378137, the horizon distance is about
      // 112950, so near becomes 200 and far about 123950. The lower bounds of 1 and 0 keep the
      // height positive and the root real when the eye is at or below the sea.
      const double height = std::max(d - Rf, 1.0);
      const double horizon = std::sqrt(std::max(d * d - static_cast<double>(Rf) * Rf, 0.0));
      P = osg::Matrixd::perspective(fovy, aspect, std::max(0.5, height * 0.2), horizon + height + 10000.0);
    }
    // The inverse has to be taken from the adjusted projection, since the horizon and both screen
    // matrices must describe the same view.
    const osg::Matrixd S = osg::Matrixd::inverse(P);
    const osg::Vec3d Oc = osg::Vec3d(0, 0, 0) * C;
    if (earth && earth->worldSunDirUniform.valid()) {
      osg::Vec3f sun;
      earth->worldSunDirUniform->get(sun);
      // Only the rotation of L is applied: the sun is a direction, and the frame's translation
      // would swamp it.
      oceanSunDir->set(osg::Vec3f(osg::Matrixd::transform3x3(osg::Vec3d(sun), L)));
    }
    cameraToOcean->set(osg::Matrixf(C));
    screenToCamera->set(osg::Matrixf(S));
    cameraToScreen->set(osg::Matrixf(P));
    oceanCameraPos->set(osg::Vec3f(static_cast<float>(-offset.x()), static_cast<float>(-offset.y()),
                                   static_cast<float>(Oc.z())));
    oceanToCamera->set(osg::Matrixf(osg::Matrixd::inverse(C)));
    osg::Vec3f h1, h2;
    flipHorizon->set(oceanHorizon(C, S, Rf, h1, h2));
    horizon1->set(h1);
    horizon2->set(h2);
    radius->set(std::fabs(Rf));
    heightOffset->set(-0.0f);
    // Recomputed from width and height on each update, so a resize only has to change those two.
    // In a clip space two units wide, 8 / width equals four pixels: 0.005 at a width of 1600.
    gridSize->set(osg::Vec2f(8.0f / width, 8.0f / height));
    // Reached only when all matrices have been written; the early returns above leave the flag as
    // it was.
    ocean->framed = true;
  }

  Earth* earth;
  osg::Camera* mainCamera;
  Ocean* ocean;
  osg::observer_ptr<TLVEarthManipulator> manipulator;
  osg::observer_ptr<geo::MapNode> mapNode;
  geo::PendingElevation request;
  // Height added to the sea radius, kept between updates until the next elevation answer. It is
  // applied only while a map node is set.
  float lift = 0.0f;
  bool pending = false;
  int width, height;
  double referenceAngle = 0.0;
  osg::Matrixd previousFrame;
  osg::Vec3d offset;
  osg::ref_ptr<osg::Uniform> cameraToOcean, screenToCamera, cameraToScreen, oceanToCamera, oceanCameraPos,
      horizon1, horizon2, flipHorizon, radius, heightOffset, gridSize, oceanSunDir;
};

// ---- wave passes --------------------------------------------------------------------------------

Ocean::Ocean() { setName("Ocean"); }

Ocean::~Ocean() = default;

// Gives null both for a null earth and for an ocean node of another type, so callers need a single
// test.
Ocean* oceanOf(Earth* earth) { return earth ? dynamic_cast<Ocean*>(earth->ocean.get()) : nullptr; }

// Builds one full-screen pass that writes all targets at once, one per colour buffer. The list
// must not be empty, and the first target sets the viewport, so all should share its size. The
// quad becomes child 0, where callers attach their textures and uniforms.
osg::ref_ptr<osg::Camera> Ocean::createRenderPass(const std::vector<osg::ref_ptr<osg::Texture2D>>& targets,
                                                  const std::string& name, bool mipmaps) {
  osg::ref_ptr<osg::Camera> camera = passCamera(targets[0]->getTextureWidth(), targets[0]->getTextureHeight());
  camera->setName(name);
  for (size_t i = 0; i < targets.size(); ++i)
    camera->attach(static_cast<osg::Camera::BufferComponent>(osg::Camera::COLOR_BUFFER0 + i), targets[i].get(), 0,
                   0, mipmaps);
  osg::ref_ptr<osg::Geode> quad = fullScreenQuad();
  std::string fragment;
  // The name chooses the shader, and setWavesOnCpu later finds the passes by the same name.
  // Renaming a pass therefore needs a change in both places; an unknown name gets the ffty shader.
  if (name == "init") fragment = ocean_glsl::initFragment();
  else if (name == "fftx") fragment = ocean_glsl::fftxFragment();
  else fragment = ocean_glsl::fftyFragment();
  quad->getOrCreateStateSet()->setAttributeAndModes(passProgram(fragment).get(), osg::StateAttribute::ON);
  camera->addChild(quad.get());
  return camera;
}

osg::ref_ptr<osg::Group> Ocean::createSlopeVariancePass(osg::Texture3D* table, osg::Texture2D* spectrum12,
                                                        osg::Texture2D* spectrum34, float delta) {
  osg::ref_ptr<osg::Geode> quad = fullScreenQuad();
  osg::StateSet* ss = quad->getOrCreateStateSet();
  ss->setAttributeAndModes(passProgram(ocean_glsl::variancesFragment()).get(), osg::StateAttribute::ON);
  passState(ss);
  ss->setTextureAttributeAndModes(0, spectrum12, osg::StateAttribute::ON);
  ss->setTextureAttributeAndModes(1, spectrum34, osg::StateAttribute::ON);
  ss->addUniform(new osg::Uniform("spectrum_1_2_Sampler", 0));
  ss->addUniform(new osg::Uniform("spectrum_3_4_Sampler", 1));
  ss->addUniform(new osg::Uniform("FFT_SIZE", static_cast<float>(fftSize)));
  ss->addUniform(new osg::Uniform("N_SLOPE_VARIANCE", static_cast<float>(slopeVarianceSize)));
  const float* g = params.gridSizes;
  ss->addUniform(new osg::Uniform("GRID_SIZES", osg::Vec4f(g[0], g[1], g[2], g[3])));
  ss->addUniform(new osg::Uniform("slopeVarianceDelta", delta));

  osg::ref_ptr<osg::Group> group = new osg::Group;
  group->setName("Slope variance");
  osg::ref_ptr<SlopeVarianceDrawn> drawn = new SlopeVarianceDrawn;
  group->setCullCallback(new SlopeVarianceCallback(drawn.get()));
  group->setCullingActive(false);
  for (int c = 0; c < table->getTextureDepth(); ++c) {
    // Each slice camera draws straight into its layer of the 3D table.
    osg::ref_ptr<osg::Camera> camera = passCamera(table->getTextureWidth(), table->getTextureHeight());
    camera->attach(osg::Camera::COLOR_BUFFER, table, 0, static_cast<unsigned>(c));
    // Before every other pass of its frame: the sea's surface reads the table.
    camera->setRenderOrder(osg::Camera::PRE_RENDER, -100);
    camera->getOrCreateStateSet()->addUniform(new osg::Uniform("c", static_cast<float>(c)));
    camera->addChild(quad.get());
    // Slices are drawn in the order they were added, so the end of the last one means the whole
    // table is filled.
    if (c == table->getTextureDepth() - 1) camera->setFinalDrawCallback(drawn.get());
    group->addChild(camera.get());
  }
  return group;
}

void Ocean::setupFft(std::vector<osg::ref_ptr<osg::Texture2D>>& waveLayers,
                     osg::ref_ptr<osg::Texture3D>& table, Earth* earth) {
  const int n = fftSize;
  std::vector<float> s12, s34;
  std::unique_ptr<OceanWaveTransform> transform;
  // A transform prepared earlier for these parameters is taken together with its spectra;
  // otherwise all three are made here. They have to belong together, because the spectra also feed
  // the GPU passes and the slope variance below.
  if (!takePreparedWaveTransform(params, s12, s34, transform)) {
    fillSpectra(params, s12, s34);
    transform.reset(new OceanWaveTransform(params, s12, s34));
  }
  osg::ref_ptr<osg::Texture2D> spectrum12 = imageTexture(s12, n, n, true);
  osg::ref_ptr<osg::Texture2D> spectrum34 = imageTexture(s34, n, n, true);

  // The CPU path's layers, uploaded from the transform's own storage when it has changed.
  cpuTransform = std::move(transform);
  // NaN compares unequal to everything, itself included, so the first updateCpuWaves computes its
  // layers whatever the time is, even zero.
  cpuWaveTime = std::numeric_limits<float>::quiet_NaN();
  cpuWaveLayers.clear();
  for (int i = 0; i < 5; ++i) {
    osg::ref_ptr<osg::Texture2D> t = floatTexture(n, n, GL_RGBA32F_ARB, true);
    t->setSubloadCallback(new WaveLayerUpload(cpuTransform.get(), i, &cpuWaveGeneration));
    // DYNAMIC makes OSG finish drawing these textures before the next frame's update starts, so
    // the transform does not rewrite its storage while an upload is reading it.
    t->setDataVariance(osg::Object::DYNAMIC);
    cpuWaveLayers.push_back(t);
  }
  setUpdateCallback(new CpuWaveCallback(earth, this));

  table = new osg::Texture3D;
  table->setTextureSize(slopeVarianceSize, slopeVarianceSize, slopeVarianceSize);
  table->setInternalFormat(GL_RGBA32F_ARB);
  table->setSourceFormat(GL_RGBA);
  table->setSourceType(GL_FLOAT);
  table->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
  table->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
  table->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
  table->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
  table->setWrap(osg::Texture::WRAP_R, osg::Texture::CLAMP_TO_EDGE);
  addChild(createSlopeVariancePass(table.get(), spectrum12.get(), spectrum34.get(),
                                   computeSlopeVarianceDelta(params, s12, s34)).get());

  std::vector<osg::ref_ptr<osg::Texture2D>> a, b;
  // Two sets of five layers, because a pass cannot read the textures it is rendering into. The
  // passes below read one set and write the other in turn.
  for (int i = 0; i < 5; ++i) {
    a.push_back(floatTexture(n, n, GL_RGBA32F_ARB, true));
    b.push_back(floatTexture(n, n, GL_RGBA32F_ARB, true));
  }

  osg::ref_ptr<osg::Camera> init = createRenderPass(a, "init", false);
  {
    osg::StateSet* ss = init->getChild(0)->getOrCreateStateSet();
    passState(ss);
    ss->setTextureAttributeAndModes(0, spectrum12.get(), osg::StateAttribute::ON);
    ss->setTextureAttributeAndModes(1, spectrum34.get(), osg::StateAttribute::ON);
    ss->addUniform(new osg::Uniform("spectrum_1_2_Sampler", 0));
    ss->addUniform(new osg::Uniform("spectrum_3_4_Sampler", 1));
    ss->addUniform(new osg::Uniform("FFT_SIZE", static_cast<float>(n)));
    const float* g = params.gridSizes;
    // 2 * pi * n / size gives the factor from texture coordinates to wave numbers for each of the
    // four grids: half the size means twice the wave number for the same texel.
    ss->addUniform(new osg::Uniform("INVERSE_GRID_SIZES", osg::Vec4f(kTwoPi * n / g[0], kTwoPi * n / g[1],
                                                                     kTwoPi * n / g[2], kTwoPi * n / g[3])));
    // Kept as a member because updateCpuWaves writes it too: while the init pass is masked off,
    // its own callback does not run, and the time would otherwise be stale when the pass comes
    // back.
    timeUniform = new osg::Uniform("t", 0.0f);
    ss->addUniform(timeUniform.get());
    init->getChild(0)->setUpdateCallback(new InitCallback(earth, timeUniform.get()));
  }
  addChild(init.get());

  std::vector<float> butterfly;
  buildButterflyTable(params, butterfly);
  osg::ref_ptr<osg::Texture2D> butterflyTexture = imageTexture(butterfly, n, passCount, false);

  // Init leaves its result in a, so even passes read a and write b, and odd ones go back. With
  // passCount 8 there are 16 passes, 0 to 7 along x and 8 to 15 along y; the last, 15, is odd and
  // ends in a. Twice any count is even, so the result always lands in a, and only that final pass
  // builds mipmaps.
  for (int pass = 0; pass < 2 * passCount; ++pass) {
    const bool even = pass % 2 == 0;
    const bool alongX = pass < passCount;
    osg::ref_ptr<osg::Camera> camera =
        createRenderPass(even ? b : a, alongX ? "fftx" : "ffty", pass == 2 * passCount - 1);
    osg::StateSet* ss = camera->getChild(0)->getOrCreateStateSet();
    for (int i = 0; i < 5; ++i) {
      ss->setTextureAttributeAndModes(i, (even ? a : b)[i].get(), osg::StateAttribute::ON);
      ss->addUniform(new osg::Uniform(("imgSampler" + std::to_string(i)).c_str(), i));
    }
    passState(ss);
    ss->setTextureAttributeAndModes(5, butterflyTexture.get(), osg::StateAttribute::ON);
    ss->addUniform(new osg::Uniform("butterflySampler", 5));
    // The row restarts at zero for the y half, since both directions use the same butterfly table.
    // Adding 0.5 aims at the middle of the row: row 3 of 8 gives 0.4375, well clear of the edges
    // where nearest sampling could pick a neighbour.
    const int row = alongX ? pass : pass - passCount;
    ss->addUniform(new osg::Uniform("pass", (row + 0.5f) / passCount));
    addChild(camera.get());
  }
  waveLayers = a;
  gpuWaveLayers = a;
}

// Called each update while the CPU path is on. The generation counter goes up only after compute
// has finished, and that is what tells the upload callbacks to send the layers again.
void Ocean::updateCpuWaves(float t) {
  if (!cpuTransform) return;
  if (timeUniform.valid()) timeUniform->set(t);
  // A still scene clock (a paused editor view, a frame rendered again) keeps its waves.
  if (t == cpuWaveTime) return;
  cpuTransform->compute(t);
  cpuWaveTime = t;
  ++cpuWaveGeneration;
}

void Ocean::setWavesOnCpu(bool onCpu) {
  // A request for the CPU path is dropped to the GPU path when the transform or any of its five
  // layers is missing, so wavesOnCpu reports what is really in use.
  cpuWaves_ = onCpu && cpuTransform && cpuWaveLayers.size() == 5;
  // The init and transform passes run only for the graphics card's path.
  for (unsigned i = 0; i < getNumChildren(); ++i) {
    osg::Camera* pass = getChild(i)->asCamera();
    // The slope variance group is not a camera and is skipped here: the surface needs its table on
    // either path.
    if (!pass || pass == oceanCamera.get()) continue;
    const std::string& name = pass->getName();
    if (name == "init" || name == "fftx" || name == "ffty") pass->setNodeMask(cpuWaves_ ? 0u : ~0u);
  }
  if (!oceanNode.valid()) return;
  const auto& layers = cpuWaves_ ? cpuWaveLayers : gpuWaveLayers;
  osg::StateSet* ss = oceanNode->getOrCreateStateSet();
  // Only the textures on units 0 to 4 change. The sampler uniforms and the programs stay as build
  // set them, so both sets of layers must have the same layout.
  for (int i = 0; i < 5 && i < static_cast<int>(layers.size()); ++i)
    ss->setTextureAttributeAndModes(i, layers[i].get(), osg::StateAttribute::ON);
}

// ---- the surface grid ---------------------------------------------------------------------------

osg::ref_ptr<osg::Geometry> Ocean::createGrid(int width, int height) {
  osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
  g->setUseDisplayList(false);
  g->setUseVertexBufferObjects(true);
  // The empty array and the empty primitive set are placeholders that rebuildGrid relies on: it
  // casts the vertex array and replaces primitive set 0. The grid member must be set before the
  // call too, or rebuildGrid returns at once.
  g->setVertexArray(new osg::Vec3Array);
  g->addPrimitiveSet(new osg::DrawElementsUInt(GL_TRIANGLES));
  grid = g;
  rebuildGrid(width, height);
  const double e = 12756274.0;
  // The stored vertices are flat grid positions that the shader places, so bounds computed from
  // them say nothing about where the sea is. This box, twice 6378137 to each side, stands in for
  // them and stays in the bound after dirtyBound.
  g->setInitialBound(osg::BoundingBox(-e, -e, -e, e, e, e));
  g->setCullingActive(false);
  return g;
}

void Ocean::rebuildGrid(int width, int height) {
  if (!grid.valid()) return;
  std::vector<float> xy;
  std::vector<uint32_t> indices;
  buildOceanGrid(width, height, xy, indices);
  auto* vertices = static_cast<osg::Vec3Array*>(grid->getVertexArray());
  vertices->clear();
  for (size_t i = 0; i + 1 < xy.size(); i += 2) vertices->push_back(osg::Vec3(xy[i], xy[i + 1], 0.0f));
  vertices->dirty();
  // Vertices and indices come from the same buildOceanGrid call and must be replaced together; old
  // indices could point past the end of a smaller vertex array.
  osg::ref_ptr<osg::DrawElementsUInt> list = new osg::DrawElementsUInt(GL_TRIANGLES, indices.begin(), indices.end());
  grid->setPrimitiveSet(0, list.get());
  grid->dirtyBound();
}

// ---- building the ocean and its reflection ------------------------------------------------------

void Ocean::build(Earth* earth, osg::Camera* mainCamera, int width, int height) {
  // The wave passes are added as children before the ocean camera. All have render order 0, so
  // this order is what lets the surface read waves transformed in the same frame.
  std::vector<osg::ref_ptr<osg::Texture2D>> layers;
  osg::ref_ptr<osg::Texture3D> slopeVariance;
  setupFft(layers, slopeVariance, earth);

  oceanNode = new osg::Geode;
  oceanNode->setName("Ocean surface");
  osg::StateSet* ss = oceanNode->getOrCreateStateSet();
  for (int i = 0; i < 5; ++i) {
    ss->setTextureAttributeAndModes(i, layers[i].get(), osg::StateAttribute::ON);
    ss->addUniform(new osg::Uniform(("fftWavesSampler" + std::to_string(i)).c_str(), i));
  }
  // Texture units are shared out by hand: 0 to 4 for the wave layers, 5 for the slope variance, 6
  // to 8 for the atmosphere and 9 for the reflection, which setupReflection binds. A new texture
  // has to start at 10.
  ss->setTextureAttributeAndModes(5, slopeVariance.get(), osg::StateAttribute::ON);
  ss->addUniform(new osg::Uniform("slopeVarianceSampler", 5));
  using namespace atmosphere;
  const auto on = osg::StateAttribute::ON | osg::StateAttribute::PROTECTED;
  osg::ref_ptr<osg::Texture2D> irradiance = oceanTable<osg::Texture2D>(
      "irradiance.raw", kIrradianceBytes, kSkyW, kSkyH, 1, GL_RGB, earth ? earth->irradianceTexture.get() : nullptr);
  osg::ref_ptr<osg::Texture2D> transmittance =
      oceanTable<osg::Texture2D>("transmittance.raw", kTransmittanceBytes, kTransmittanceW, kTransmittanceH, 1,
                                 GL_RGB, earth ? earth->transmittanceTexture.get() : nullptr);
  osg::ref_ptr<osg::Texture3D> inscatter =
      oceanTable<osg::Texture3D>("inscatter.raw", kInscatterBytes, kResMuS * kResNu, kResMu, kResR, GL_RGBA,
                                 earth ? earth->inscatterTexture.get() : nullptr);
  // A table that could not be found leaves its unit unbound, but its sampler uniform is still set,
  // so that two samplers of different types do not both end up on unit 0.
  if (irradiance.valid()) ss->setTextureAttributeAndModes(6, irradiance.get(), on);
  ss->addUniform(new osg::Uniform("skyIrradianceSampler", 6));
  if (transmittance.valid()) ss->setTextureAttributeAndModes(7, transmittance.get(), on);
  ss->addUniform(new osg::Uniform("transmittanceSampler", 7));
  if (inscatter.valid()) ss->setTextureAttributeAndModes(8, inscatter.get(), on);
  ss->addUniform(new osg::Uniform("inscatterSampler", 8));
  // The sea lies at the ground of the atmosphere model at full strength.
  float Rg, Rt, RL;
  fadedRadii(1.0, Rg, Rt, RL);
  // The table sizes come from the same constants that sized the tables above, so a change there
  // reaches the shader as well.
  for (osg::Uniform* u : {new osg::Uniform("Rg", Rg), new osg::Uniform("Rt", Rt), new osg::Uniform("RL", RL),
                          new osg::Uniform("hdrExposure", 0.4f),
                          new osg::Uniform("TRANSMITTANCE_W", kTransmittanceW),
                          new osg::Uniform("TRANSMITTANCE_H", kTransmittanceH), new osg::Uniform("SKY_W", kSkyW),
                          new osg::Uniform("SKY_H", kSkyH), new osg::Uniform("RES_R", kResR),
                          new osg::Uniform("RES_MU", kResMu), new osg::Uniform("RES_MU_S", kResMuS),
                          new osg::Uniform("RES_NU", kResNu), new osg::Uniform("mieG", 0.8f),
                          new osg::Uniform("betaR", osg::Vec3f(0.0058f, 0.0135f, 0.0331f))})
    ss->addUniform(u);
  specularUniform = new osg::Uniform("specularStrength", 1.0f);
  waveHeightUniform = new osg::Uniform("waveHeight", 100.0f);
  ss->addUniform(specularUniform.get());
  ss->addUniform(waveHeightUniform.get());
  ss->addUniform(new osg::Uniform("oceanScreenSize", osg::Vec2f(width, height)));
  ss->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
  ss->setMode(GL_BLEND, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
  ss->setMode(GL_CULL_FACE, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
  ss->setAttributeAndModes(new osg::Depth(osg::Depth::LESS, 0, 1, true),
                           osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);

  waveProgram = new osg::Program;
  waveProgram->setName("Ocean waves");
  waveProgram->addShader(new osg::Shader(osg::Shader::VERTEX, oceanVertexSource(false)));
  waveProgram->addShader(new osg::Shader(osg::Shader::FRAGMENT, oceanFragmentSource(false)));
  flatProgram = new osg::Program;
  flatProgram->setName("Ocean flat");
  flatProgram->addShader(new osg::Shader(osg::Shader::VERTEX, oceanVertexSource(true)));
  flatProgram->addShader(new osg::Shader(osg::Shader::FRAGMENT, oceanFragmentSource(true)));
  ss->setAttributeAndModes(waveProgram.get(), osg::StateAttribute::ON);
  selectedProgram = 0;

  oceanNode->addDrawable(createGrid(width, height).get());
  oceanNode->setCullingActive(false);
  nodeCallback = new OceanNodeCallback(earth, mainCamera, this, ss, width, height);
  oceanNode->setUpdateCallback(nodeCallback);

  // The targets follow the main camera's viewport when it has one, while the grid and
  // oceanScreenSize use the size passed in.
  const osg::Viewport* vp = mainCamera ? mainCamera->getViewport() : nullptr;
  const int w = vp ? static_cast<int>(vp->width()) : width, h = vp ? static_cast<int>(vp->height()) : height;
  oceanCamera = new osg::Camera;
  oceanCamera->setName("Ocean camera");
  oceanCamera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
  oceanCamera->setCullCallback(new OceanCameraCullCallback(oceanCamera.get(), mainCamera));
  oceanCamera->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  oceanCamera->setClearColor(osg::Vec4(1, 1, 1, 1));
  oceanCamera->setViewport(0, 0, w, h);
  oceanCamera->setRenderOrder(osg::Camera::PRE_RENDER, 0);
  oceanCamera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
  oceanCamera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
  oceanCamera->setCullingActive(false);
  auto target = [&](bool linear) {
    osg::ref_ptr<osg::Texture2D> t = new osg::Texture2D;
    t->setTextureSize(w, h);
    t->setInternalFormat(GL_RGBA16F_ARB);
    t->setSourceFormat(GL_RGBA);
    t->setSourceType(GL_FLOAT);
    t->setResizeNonPowerOfTwoHint(false);
    const auto f = linear ? osg::Texture::LINEAR : osg::Texture::NEAREST;
    t->setFilter(osg::Texture::MIN_FILTER, f);
    t->setFilter(osg::Texture::MAG_FILTER, f);
    // Samples outside the target return the border colour, zero in all channels, instead of
    // repeating the last column or row.
    t->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_BORDER);
    t->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_BORDER);
    t->setBorderColor(osg::Vec4(0, 0, 0, 0));
    return t;
  };
  // The colour target is filtered linearly, while the displacement target gives back exactly what
  // was written for each pixel.
  oceanTexture = target(true);
  oceanDisplacementTexture = target(false);
  oceanCamera->attach(osg::Camera::COLOR_BUFFER0, oceanTexture.get());
  oceanCamera->attach(osg::Camera::COLOR_BUFFER1, oceanDisplacementTexture.get());
  oceanCamera->attach(osg::Camera::DEPTH_BUFFER, GL_DEPTH_COMPONENT24);
  oceanCamera->addChild(oceanNode.get());
  addChild(oceanCamera.get());
  // Has to come last: it masks the GPU passes and swaps the surface's layers, so the cameras, the
  // CPU layers and oceanNode must all exist.
  setWavesOnCpu(true);
}

// Renders the given scene into a texture of the main camera's size. Call it after build: the
// texture is bound to the surface only if oceanNode already exists. Without a parent or a main
// camera nothing is created, and the later setters and resize skip the missing camera.
void Ocean::setupReflection(Earth* earth, osg::Group* parent, osg::Node* reflectedScene, osg::Camera* mainCamera) {
  if (!parent || !mainCamera) return;
  const osg::Viewport* vp = mainCamera->getViewport();
  const int w = vp ? static_cast<int>(vp->width()) : 1, h = vp ? static_cast<int>(vp->height()) : 1;
  reflectionCamera = new osg::Camera;
  reflectionCamera->setName("Reflection");
  reflectionCamera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
  auto* callback = new ReflectionCameraCallback(reflectionCamera.get(), mainCamera);
  reflectionCamera->setUpdateCallback(callback);
  if (earth && earth->reflectionUniform.valid())
    reflectionCamera->setCullCallback(new ReflectionCullCallback(earth, earth->reflectionUniform.get()));
  reflectionCamera->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Zero alpha marks the texels where nothing was drawn, so they can be told apart from reflected
  // objects.
  reflectionCamera->setClearColor(osg::Vec4(0, 0, 0, 0));
  reflectionCamera->setViewport(0, 0, w, h);
  reflectionCamera->setRenderOrder(osg::Camera::PRE_RENDER, 0);
  reflectionCamera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
  reflectionTexture = new osg::Texture2D;
  reflectionTexture->setTextureSize(w, h);
  reflectionTexture->setInternalFormat(GL_RGBA);
  reflectionTexture->setSourceFormat(GL_RGBA);
  reflectionTexture->setSourceType(GL_UNSIGNED_BYTE);
  reflectionTexture->setResizeNonPowerOfTwoHint(false);
  reflectionTexture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
  reflectionTexture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
  reflectionTexture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
  reflectionTexture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
  reflectionTexture->setBorderColor(osg::Vec4(0, 0, 0, 0));
  reflectionCamera->attach(osg::Camera::COLOR_BUFFER, reflectionTexture.get());
  reflectionCamera->attach(osg::Camera::DEPTH_BUFFER, GL_DEPTH_COMPONENT24);
  if (reflectedScene) reflectionCamera->addChild(reflectedScene);
  // Culled before the ocean camera, so the surface reads this frame's mirror image.
  parent->insertChild(0, reflectionCamera.get());
  if (oceanNode.valid()) {
    osg::StateSet* ss = oceanNode->getOrCreateStateSet();
    ss->setTextureAttributeAndModes(9, reflectionTexture.get(),
                                    osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
    ss->addUniform(new osg::Uniform("reflectionSampler", 9));
  }
}

// ---- settings and resize ------------------------------------------------------------------------

void Ocean::setManipulator(TLVEarthManipulator* m) {
  if (reflectionCamera.valid())
    if (auto* c = dynamic_cast<ReflectionCameraCallback*>(reflectionCamera->getUpdateCallback())) c->manipulator = m;
  if (nodeCallback) nodeCallback->manipulator = m;
}

void Ocean::setMapNode(geo::MapNode* m) {
  // Null is allowed and stops both the elevation requests and the lift, leaving the sea at its
  // plain radius.
  if (nodeCallback) nodeCallback->mapNode = m;
}

void Ocean::setSpecularStrength(float x) {
  if (specularUniform.valid()) specularUniform->set(x);
}

void Ocean::setWaveHeight(float x) {
  if (waveHeightUniform.valid()) waveHeightUniform->set(x);
}

void Ocean::setWaveDirection(double degrees) {
  if (!nodeCallback) return;
  nodeCallback->referenceAngle = degrees;
  // With the identity as previous frame, the next update builds its frame from the new angle and
  // skips the offset step, as on the very first update. The offset gathered so far is kept.
  nodeCallback->previousFrame.makeIdentity();
}

void Ocean::selectProgram(int index) {
  if (!oceanNode.valid()) return;
  // Every index other than 1 selects the wave program, and selectedProgram records 0 for it. Both
  // programs were made in build, so switching replaces one attribute.
  osg::Program* p = index == 1 ? flatProgram.get() : waveProgram.get();
  if (!p) return;
  oceanNode->getOrCreateStateSet()->setAttributeAndModes(p, osg::StateAttribute::ON);
  selectedProgram = index == 1 ? 1 : 0;
}

void Ocean::resize(int width, int height) {
  auto sizeIs = [&](osg::Camera* c) {
    const osg::Viewport* vp = c->getViewport();
    return vp && static_cast<int>(vp->width()) == width && static_cast<int>(vp->height()) == height;
  };
  // Each camera is compared with the new size by itself, so a repeated call with the same size
  // does not throw away textures and rebuild the grid.
  if (reflectionCamera.valid() && !sizeIs(reflectionCamera.get())) resizeCamera(reflectionCamera.get(), width, height);
  if (oceanCamera.valid() && !sizeIs(oceanCamera.get())) {
    resizeCamera(oceanCamera.get(), width, height);
    rebuildGrid(width, height);
    if (oceanNode.valid())
      if (osg::Uniform* u = oceanNode->getOrCreateStateSet()->getUniform("oceanScreenSize"))
        u->set(osg::Vec2f(width, height));
    // The callback works out the grid spacing from these two on its next update, so the gridSize
    // uniform is not set here.
    if (nodeCallback) {
      nodeCallback->width = width;
      nodeCallback->height = height;
    }
  }
}

}  // namespace TLV
