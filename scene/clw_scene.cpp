// The scene of a .clw model: polygons grouped by colour and texture into geometries drawn in an
// opaque and a blended pass, morph animation over the ANIM frames, and the particle emitters.
#include "scene/clw_scene.h"

#include <osg/AlphaFunc>
#include <osg/Depth>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/TexEnv>
#include <osgAnimation/BasicAnimationManager>
#include <osgAnimation/MorphGeometry>
#include <osgDB/ReadFile>
#include <osgParticle/ModularEmitter>
#include <osgParticle/ParticleSystem>
#include <osgParticle/ParticleSystemUpdater>
#include <osgParticle/RandomRateCounter>
#include <osgUtil/TangentSpaceGenerator>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "scene/object3d.h"

namespace TLV {

// Keys are the texture folder, a '*' and the file name. The map's own reference keeps a texture
// alive between scenes until one of the two release functions at the end drops the entry.
std::map<std::string, osg::ref_ptr<osg::Texture2D>> clwModelCache;
const char* const clwOpaquePassName = "ClwOpaquePass";
const char* const clwBlendedPassName = "ClwBlendedPass";

// Columns P0 ... P5 (x, y, z, w) of the 15 presets; components the builder does not read are 0.
const ClwParticlePreset clwParticlePresets[15] = {
    {{{0.0048f, 0.0126f, 0, 0}, {0, 0.001f, 0.001f, 0.001f}, {0, -0.01f, 0, 0.001f}, {0.004f, 0.001f, 0, 0}, {0, 0, 90, 0.05f}, {0.8f, 0, 0, 0}}},
    {{{0.0288f, 0.00826f, 0, 0}, {0, 0.0001f, 0.0001f, 0.0002f}, {0, 0, 0.01f, 0.0005f}, {0.0005f, 0.0004f, 0, 0}, {0, 0, 50, 0.05f}, {0.15f, 0, 0, 0}}},
    {{{0.008f, 0.012f, 0, 0}, {0, 0, 0, 0.2f}, {0, 0, 0.016f, 2e-05f}, {2e-05f, 0.0011f, 0, 0}, {0, 0, 400, 0.2f}, {0.25f, 0, 0, 0}}},
    {{{0.0048f, 0.0126f, 0, 0}, {0, 0.001f, 0.001f, 0.001f}, {0, -0.01f, 0, 0.001f}, {0.004f, 0.001f, 0, 0}, {0, 0, 190, 0.15f}, {0.8f, 0, 0, 0}}},
    {{{0.0098f, 0.0026f, 0, 0}, {0, 0.4f, 0, 0.0002f}, {0, 0, 0.006f, 0.007f}, {0, 0, 0, 0}, {0, 0, 100, 0.3f}, {0.6f, 0, 0, 0}}},
    {{{0.0048f, 0.0126f, 0, 0}, {0, 0.001f, 0.001f, 0.001f}, {0, -0.02f, 0, 0.001f}, {0.007f, 0.001f, 0, 0}, {0, 0, 110, 0.1f}, {2.3f, 0, 0, 0}}},
    {{{0.0338f, 0.0026f, 0, 0}, {0, 0.0001f, 0.0001f, 0.5f}, {-0.029f, -0.01f, 0.006f, 0.0145f}, {0.001f, 0, 0, 0}, {0, 0, 200, 0.0251f}, {0.0251f, 0, 0, 0}}},
    {{{0.0288f, 0.00826f, 0, 0}, {0, 0.0001f, 0.0001f, 0.0002f}, {-0.01f, 0, 0.01f, 0.0005f}, {0.0005f, 0.0004f, 0, 0}, {0, 0, 50, 0.05f}, {0.1f, 0, 0, 0}}},
    {{{0.0288f, 0.00826f, 0, 0}, {0, 0.0001f, 0.0001f, 0.0002f}, {0.01f, 0, 0.01f, 0.0005f}, {0.0005f, 0.0004f, 0, 0}, {0, 0, 50, 0.05f}, {0.1f, 0, 0, 0}}},
    {{{0.0068f, 0.0026f, 0, 0}, {0, 0.1f, 0.1f, 0.1f}, {0, -0.005f, 0, 0.0007f}, {0.00075f, 0, 0, 0}, {0, 0, 50, 0.01f}, {0.01f, 0, 0, 0}}},
    {{{0.0338f, 0.0426f, 0, 0}, {0, 0.01f, 0.025f, 0.022f}, {0, -0.051f, 0.04f, 0.0001f}, {0.0001f, 0, 0, 0}, {0, 0, 800, 0.0251f}, {0.0251f, 0, 0, 0}}},
    {{{0.0098f, 0.0026f, 0, 0}, {0, 0.6f, 0, 0.0002f}, {0, 0, 0.009f, 0.008f}, {0, 0, 0, 0}, {0, 0, 300, 0.24f}, {0.36f, 0, 0, 0}}},
    {{{0.0098f, 0.0026f, 0, 0}, {0, 0.4f, 0, 0.0002f}, {0, 0, 0.006f, 0.007f}, {0, 0, 0, 0}, {0, 0, 100, 0.4f}, {0.6f, 0, 0, 0}}},
    {{{0.0118f, 0.0026f, 0, 0}, {0, 0.1f, 0, 0.0002f}, {-0.003f, 0, 0.009f, -0.007f}, {0, 0, 0, 0}, {0, 0, 400, 0.3f}, {0.8f, 0, 0, 0}}},
    {{{0.0248f, 0.0056f, 0, 0}, {0, 0.001f, 0.001f, 0.001f}, {0, -0.015f, 0, 0.001f}, {0.004f, 0.001f, 0, 0}, {0, 0, 100, 0.05f}, {0.5f, 0, 0, 0}}},
};

namespace {

// Every placer and shooter draws from this one state, so the order of the calls decides which
// values each of them gets.
unsigned randomState = 1;

// Morph frames beyond this many vertices in all are not animated: the model shows its rest
// pose, so an absurd frame count cannot take the program's memory.
constexpr std::size_t maxMorphVertices = 8u * 1000u * 1000u;

using Colour = std::array<float, 4>;

// A zero vector comes back as zero rather than being divided by its length.
osg::Vec3 normalised(const float* v) {
  osg::Vec3 n(v[0], v[1], v[2]);
  float len = n.length();
  if (len > 0) n /= len;
  return n;
}

// Adds a single step: -0.25 becomes 0.75, while -1.5 becomes -0.5 and is left to the texture's
// REPEAT wrapping.
float wrapCoord(float c) { return c < 0 ? c + 1.0f : c; }

// One group's triangles for one row of points (-1: the model's points, else a morph frame).
osg::ref_ptr<osg::Geometry> buildGroupGeometry(const ClwModel& model, const std::vector<int>& polys,
                                               int row, const Colour* colour,
                                               osg::Texture2D* texture) {
  if (polys.empty()) return nullptr;
  // A row of 0 or more is used as an index without a check here, so the caller must first make
  // sure that the frame exists.
  const std::vector<ClwPoint>& pts = row < 0 ? model.points : model.morphObjects[0].frames[row];
  bool textured = texture != nullptr;
  auto* vertices = new osg::Vec3Array;
  auto* normals = new osg::Vec3Array;
  // Texture coordinates and colours are built for the rest pose and frame 0 only. Later frames
  // serve as morph targets, which supply nothing but positions.
  osg::ref_ptr<osg::Vec2Array> coords = textured && row <= 0 ? new osg::Vec2Array : nullptr;
  osg::ref_ptr<osg::Vec4Array> colours = row <= 0 ? new osg::Vec4Array : nullptr;
  osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
  g->setVertexArray(vertices);
  for (int w : polys) {
    const ClwPolygon& p = model.polygons[w];
    // Same repeat rule as resolvedVertex, except that a negative first index falls back to point
    // 0. Indices (7, -1, -1) give 7, 7, 7, a triangle without area.
    int32_t i0 = p.vertex[0] < 0 ? 0 : p.vertex[0];
    int32_t i1 = p.vertex[1] < 0 ? i0 : p.vertex[1];
    int32_t i2 = p.vertex[2] < 0 ? i1 : p.vertex[2];
    int32_t idx[3] = {i0, i1, i2};
    bool inside = true;
    for (int32_t i : idx) inside = inside && i >= 0 && static_cast<std::size_t>(i) < pts.size();
    // A triangle with an index outside the points is dropped whole. Animated frames all have as
    // many points as the rest pose, so each of them drops the same triangles and the vertex counts
    // stay equal, as morphing needs.
    if (!inside) continue;
    for (int k = 0; k < 3; ++k) {
      const ClwPoint& v = pts[idx[k]];
      vertices->push_back(osg::Vec3(v.x, v.y, v.z));
      // The normals come from the polygon and not from the frame, so every row carries the normals
      // of the rest pose.
      normals->push_back(normalised(p.vertexNormals + 3 * k));
      if (coords) coords->push_back(osg::Vec2(wrapCoord(p.texCoords[2 * k]), wrapCoord(p.texCoords[2 * k + 1])));
      if (colours) colours->push_back(textured ? osg::Vec4(1, 1, 1, 1) : osg::Vec4((*colour)[0], (*colour)[1], (*colour)[2], (*colour)[3]));
    }
  }
  if (vertices->empty()) return nullptr;
  g->setNormalArray(normals, osg::Array::BIND_PER_VERTEX);
  if (coords) g->setTexCoordArray(0, coords.get(), osg::Array::BIND_PER_VERTEX);
  if (colours) g->setColorArray(colours.get(), osg::Array::BIND_PER_VERTEX);
  if (textured && row <= 0)
    g->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture, osg::StateAttribute::ON);
  g->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices->size())));
  // The generator reads the vertices, normals, texture coordinates of unit 0 and the primitive
  // set, so it runs after all of them are attached. Tangents, binormals and normals then go to
  // texture coordinate units 1, 2 and 3.
  if (coords) {
    osg::ref_ptr<osgUtil::TangentSpaceGenerator> tsg = new osgUtil::TangentSpaceGenerator;
    tsg->generate(g.get(), 0);
    osg::Array* arrays[3] = {tsg->getTangentArray(), tsg->getBinormalArray(), tsg->getNormalArray()};
    for (int u = 0; u < 3; ++u)
      if (arrays[u] && arrays[u]->getNumElements() > 0)
        g->setTexCoordArray(u + 1, arrays[u], osg::Array::BIND_PER_VERTEX);
  }
  return g;
}

}  // namespace

// Linear congruential generator; the unsigned product wraps modulo 2^32 by definition. Bits 16 to
// 30 are returned, so the result lies in 0..32767. From state 1 the new state is 2745024 and the
// result is 41.
int sharedRandom() {
  randomState = randomState * 214013u + 2531011u;
  return static_cast<int>((randomState >> 16) & 0x7fff);
}

// The same seed replays the same sequence, provided that the callers draw in the same order.
void seedSharedRandom(unsigned seed) { randomState = seed; }

// Each axis has its own draw, so particles fill the whole box between the two corners and not just
// the line joining them. Dividing by 32767, the largest draw, makes both ends reachable: 0 gives
// cornerA and 32767 gives cornerB. Either corner may hold the larger value.
void CLWSegmentPlacer::place(osgParticle::Particle* particle) const {
  float r1 = float(sharedRandom()), r2 = float(sharedRandom()), r3 = float(sharedRandom());
  particle->setPosition(osg::Vec3(cornerA.x() + r1 * (cornerB.x() - cornerA.x()) / 32767.0f,
                                  cornerA.y() + r2 * (cornerB.y() - cornerA.y()) / 32767.0f,
                                  cornerA.z() + r3 * (cornerB.z() - cornerA.z()) / 32767.0f));
}

osg::Vec3 CLWSegmentPlacer::getControlPosition() const { return (cornerA + cornerB) * 0.5f; }

// Interpolates each axis on its own, as the placer does, so a minimum above its maximum still
// yields values between the two.
void CLWSegmentShooter::shoot(osgParticle::Particle* particle) const {
  float r1 = float(sharedRandom()), r2 = float(sharedRandom()), r3 = float(sharedRandom());
  particle->setVelocity(osg::Vec3(minVelocity.x() + r1 * (maxVelocity.x() - minVelocity.x()) / 32767.0f,
                                  minVelocity.y() + r2 * (maxVelocity.y() - minVelocity.y()) / 32767.0f,
                                  minVelocity.z() + r3 * (maxVelocity.z() - minVelocity.z()) / 32767.0f));
}

// While the emitter's clock is at or before zero, it is pinned to zero and the reset time is set
// to 0, which turns off the periodic restart.
void EmitterCallback::operator()(osg::Node* node, osg::NodeVisitor* nv) {
  if (auto* p = dynamic_cast<osgParticle::ParticleProcessor*>(node)) {
    if (p->getCurrentTime() <= 0) {
      p->setCurrentTime(0);
      p->setResetTime(0);
    }
  }
  // Passes the visitor on to nested callbacks and to the node itself; without it the update would
  // stop here and the emitter would not run.
  traverse(node, nv);
}

// Groups the polygons, builds their geometry as a still pose or a looping morph, hangs it under
// two passes, then adds the emitters. The model is used up: its lists are freed before the
// function returns, so a caller that needs them must read them first.
osg::ref_ptr<osg::MatrixTransform> buildClwModelScene(const std::string& modelPath,
                                                      const std::string& textureFolder,
                                                      ClwModel& model, osg::Group* particleHolder) {
  osg::ref_ptr<osg::MatrixTransform> root = new osg::MatrixTransform;
  osg::ref_ptr<osg::Group> holder = particleHolder;
  // With a holder from the caller, the drawn particles go under that group, while the emitters and
  // the updater still go under root.
  if (!holder.valid()) {
    holder = new osg::Group;
    root->addChild(holder.get());
  }

  // Polygons by colour and by texture.
  std::map<Colour, std::vector<int>> colourGroups;
  // Both maps iterate in key order, so every morph row lists its geometries in the same order. The
  // morph code pairs drawables by index and relies on this.
  std::map<std::string, std::vector<int>> textureGroups;
  for (std::size_t w = 0; w < model.polygons.size(); ++w) {
    const ClwPolygon& p = model.polygons[w];
    // The file's colours are inverted: a stored 0 gives 1.0, 51 gives 0.8 and 255 gives 0. Alpha
    // is fixed at 1.
    Colour c = {1.0f - p.red / 255.0f, 1.0f - p.green / 255.0f, 1.0f - p.blue / 255.0f, 1.0f};
    int t = p.textureIndex;
    if (t >= 0 && static_cast<std::size_t>(t) < model.textures.size() &&
        !model.textures[t].fileName.empty()) {
      const std::string& file = model.textures[t].fileName;
      // The '*' ends the folder part, so releasing folder "a/b" does not match the entries of
      // "a/bc".
      std::string key = textureFolder + "*" + file;
      if (clwModelCache.count(key)) {
        textureGroups[key].push_back(int(w));
        continue;
      }
      osg::ref_ptr<osg::Image> image = osgDB::readImageFile(file);
      if (image.valid() && image->data()) {
        image->setDataVariance(osg::Object::DYNAMIC);
        osg::ref_ptr<osg::Texture2D> tex = new osg::Texture2D(image.get());
        tex->setDataVariance(osg::Object::DYNAMIC);
        // Repeat wrapping is required because wrapCoord leaves coordinates above 1 and below -1
        // outside the 0..1 range.
        tex->setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
        tex->setWrap(osg::Texture::WRAP_T, osg::Texture::REPEAT);
        tex->setWrap(osg::Texture::WRAP_R, osg::Texture::REPEAT);
        tex->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR_MIPMAP_LINEAR);
        tex->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
        tex->setMaxAnisotropy(8);
        clwModelCache[key] = tex;
        textureGroups[key].push_back(int(w));
        continue;
      }
    }
    // Polygons without a texture, and those whose image could not be read, are drawn in their
    // plain colour.
    colourGroups[c].push_back(int(w));
  }

  auto geodeOfRow = [&](int row) {
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    for (auto& [colour, polys] : colourGroups)
      if (auto g = buildGroupGeometry(model, polys, row, &colour, nullptr)) geode->addDrawable(g.get());
    for (auto& [key, polys] : textureGroups) {
      auto it = clwModelCache.find(key);
      static const Colour white = {1, 1, 1, 1};
      osg::Texture2D* tex = it != clwModelCache.end() ? it->second.get() : nullptr;
      if (auto g = buildGroupGeometry(model, polys, row, &white, tex)) geode->addDrawable(g.get());
    }
    return geode;
  };

  osg::ref_ptr<osg::Geode> modelGeode;
  // Only morph object 0 is animated; the geometry builder reads its frames from the same object.
  const ClwMorphObject* morph = model.morphObjects.empty() ? nullptr : &model.morphObjects[0];
  int frames = morph ? morph->frameCount : 0;
  // Animation needs every frame from 0 to frameCount - 1 with exactly as many points as the model.
  // The parser completes short frames but leaves absent ones empty, so one absent frame leads to
  // the still rest pose.
  bool framesComplete = morph && frames > 0 && static_cast<int>(morph->frames.size()) >= frames;
  if (framesComplete) {
    for (int i = 0; i < frames; ++i)
      framesComplete = framesComplete && morph->frames[i].size() == model.points.size();
    // 100 frames of 20,000 points make 2,000,000 vertices and are animated; 600 such frames make
    // 12,000,000 and are not.
    framesComplete = framesComplete && std::size_t(frames) * model.points.size() <= maxMorphVertices;
  }
  if (!framesComplete) {
    modelGeode = geodeOfRow(-1);
  } else {
    double duration = morph->durationMs * 0.001;
    osg::ref_ptr<osgAnimation::Animation> animation = new osgAnimation::Animation;
    animation->setName("Morph");
    osg::ref_ptr<osgAnimation::UpdateMorph> updateMorph = new osgAnimation::UpdateMorph("MorphNodeCallback");
    std::vector<osg::ref_ptr<osg::Geode>> rows;
    for (int i = 0; i < frames; ++i) {
      rows.push_back(geodeOfRow(i));
      osg::ref_ptr<osgAnimation::FloatLinearChannel> channel = new osgAnimation::FloatLinearChannel;
      // The same number string names the channel, its target and the UpdateMorph target;
      // osgAnimation links them by these names.
      std::string name = std::to_string(i);
      channel->setName(name);
      channel->setTargetName(name);
      auto* keys = channel->getOrCreateSampler()->getOrCreateKeyframeContainer();
      for (int j = 0; j <= frames; ++j) {
        double t = j == 0 ? 0.0 : j * duration / frames;
        // Channel i peaks at key i + 1 and is zero at every other key. With 4 frames over 2
        // seconds the keys lie 0.5 seconds apart, and channel 1 rises from 0.5 to 1.0 and falls
        // back to zero at 1.5. Morph targets start at row 1, so channel i drives row i + 1. At the
        // first and last key no target has weight and frame 0 shows, which closes the loop.
        keys->push_back(osgAnimation::FloatKeyframe(t, j == i + 1 ? 1.0f : 0.0f));
      }
      updateMorph->addTarget(name);
      animation->addChannel(channel.get());
    }
    modelGeode = new osg::Geode;
    osg::Geode* first = rows[0].get();
    for (unsigned d = 0; d < first->getNumDrawables(); ++d) {
      osg::Geometry* g = first->getDrawable(d)->asGeometry();
      if (!g) continue;
      osg::ref_ptr<osgAnimation::MorphGeometry> mg = new osgAnimation::MorphGeometry(*g);
      // All rows carry the same normals, so there is nothing to blend.
      mg->setMorphNormals(false);
      mg->setUseVertexBufferObjects(false);
      for (int r = 1; r < frames; ++r) {
        if (d >= rows[r]->getNumDrawables()) continue;
        if (osg::Geometry* target = rows[r]->getDrawable(d)->asGeometry()) mg->addMorphTarget(target, 1.0f);
      }
      modelGeode->addDrawable(mg.get());
    }
    // The row geodes served only as indexed lists; the morph geometries hold their own references
    // to the targets.
    for (auto& r : rows) r->removeDrawables(0, r->getNumDrawables());
    modelGeode->setUpdateCallback(updateMorph.get());
    // Takes the loop length from the keyframes, so it has to follow the last addChannel.
    animation->computeDuration();
    animation->setPlayMode(osgAnimation::Animation::LOOP);
    osg::ref_ptr<osgAnimation::BasicAnimationManager> manager = new osgAnimation::BasicAnimationManager;
    manager->registerAnimation(animation.get());
    manager->playAnimation(animation.get(), 0, 1.0);
    root->setUpdateCallback(manager.get());
  }

  // Opaque pass, then the blended pass of the same geometry.
  for (int pass = 0; pass < 2; ++pass) {
    osg::ref_ptr<osg::Group> g = new osg::Group;
    g->setName(pass == 0 ? clwOpaquePassName : clwBlendedPassName);
    // Both passes share one geode, and the alpha test gives each fragment to exactly one of them.
    // With 8-bit alpha, 217 (0.851) passes in the opaque pass and 216 (0.847) in the blended one.
    // OVERRIDE keeps state set further down from undoing the split.
    g->addChild(modelGeode.get());
    osg::StateSet* ss = g->getOrCreateStateSet();
    ss->setAttributeAndModes(new osg::AlphaFunc(pass == 0 ? osg::AlphaFunc::GEQUAL : osg::AlphaFunc::LESS, 0.85f),
                             osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    ss->setAttributeAndModes(new osg::Depth(osg::Depth::LEQUAL, 0.0, 1.0, true),
                             osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    // Bin 0 is drawn before bin 1, so the opaque surfaces are already in the depth buffer when the
    // blended ones are drawn, sorted by depth.
    if (pass == 0) ss->setRenderBinDetails(0, "RenderBin");
    else ss->setRenderBinDetails(1, "DepthSortedBin");
    root->addChild(g.get());
  }

  // Particles.
  osg::ref_ptr<osgParticle::ParticleSystemUpdater> updater = new osgParticle::ParticleSystemUpdater;
  osg::ref_ptr<osgParticle::ParticleSystem> system = new osgParticle::ParticleSystem;
  system->setParticleScaleReferenceFrame(osgParticle::ParticleSystem::LOCAL_COORDINATES);
  // This call installs a new state set on the particle system, so the texture, uniform and TexEnv
  // below must be added after it.
  system->setDefaultAttributes("", false, true, 0);
  updater->addParticleSystem(system.get());
  osg::StateSet* pss = system->getOrCreateStateSet();
  if (particleTexture.valid()) pss->setTextureAttributeAndModes(0, particleTexture.get(), osg::StateAttribute::ON);
  pss->addUniform(new osg::Uniform("diffuseTex", 0));
  pss->setTextureAttributeAndModes(0, new osg::TexEnv(osg::TexEnv::MODULATE), osg::StateAttribute::ON);
  int emitters = 0;
  for (const ClwParticleSet& set : model.particleSets) {
    int p = set.preset;
    if (p < 0) continue;
    if (p >= 15) continue;  // the reader keeps presets in range; guard the table all the same
    // P[i][j] is component j of column Pi in the preset table.
    const float(*P)[4] = clwParticlePresets[p].p;
    float s = set.scale;
    int tile = std::clamp(set.textureTile, 0, 15);
    osg::Vec3 pos(set.emitter[0], set.emitter[1], set.emitter[2]);
    osgParticle::Particle tpl;
    tpl.setTextureTileRange(4, 4, tile, tile);
    tpl.setLifeTime(2.0);
    // Size runs from the first to the second value over the particle's two seconds. Preset 0 at
    // scale 2 grows from 0.1 to 1.6.
    tpl.setSizeRange(osgParticle::rangef(s * P[4][3], s * P[5][0]));
    // For preset 0 alpha runs from 0.9952 to -0.0174; ending just below zero makes the particle
    // vanish completely before it dies.
    tpl.setAlphaRange(osgParticle::rangef(1 - P[0][0], -P[0][0] - P[0][1]));
    // Grey levels at birth and death: preset 0 brightens from 0.48 to 0.9826.
    float c0 = 100 * P[0][0], c1 = 1 - P[0][0] - P[0][1];
    tpl.setColorRange(osgParticle::rangev4(osg::Vec4(c0, c0, c0, 0), osg::Vec4(c1, c1, c1, 1)));
    float sizeMin = s * P[4][3], sizeMax = s * P[5][0];
    tpl.setRadius((sizeMax - sizeMin) / 2);
    tpl.setMass((sizeMax + sizeMin) / 2);
    osg::ref_ptr<osgParticle::ModularEmitter> emitter = new osgParticle::ModularEmitter;
    emitter->setUpdateCallback(new EmitterCallback);
    emitter->setParticleSystem(system.get());
    emitter->setParticleTemplate(tpl);
    emitter->setLifeTime(0);
    osg::ref_ptr<osgParticle::RandomRateCounter> counter = new osgParticle::RandomRateCounter;
    // The upper rate is capped at 100, so preset 2 with 400 emits 50 to 100 particles a second. No
    // preset in the table has less than 50 here; a smaller value would turn the range around.
    counter->setRateRange(50, std::min(100.0f, P[4][2]));
    emitter->setCounter(counter.get());
    osg::Vec3 half(P[1][1], P[1][2], P[1][3]);
    osg::ref_ptr<CLWSegmentPlacer> placer = new CLWSegmentPlacer;
    // The scale applies to the emitter position as well as to the box, so the emitter stays in
    // proportion to the scaled particles.
    placer->cornerA = (pos + half) * s;
    placer->cornerB = (pos - half) * s;
    emitter->setPlacer(placer.get());
    // Preset 0 at scale 1 gives q = 208.33. Its y velocity then lies between (-0.01 - 0.004) * q =
    // -2.917 and (-0.01 + 0.004) * q = -1.25. The test keeps a preset with a zero first component
    // from dividing by zero.
    float q = P[0][0] != 0 ? s / P[0][0] : 0;
    osg::ref_ptr<CLWSegmentShooter> shooter = new CLWSegmentShooter;
    shooter->minVelocity = osg::Vec3((P[2][0] - P[2][3]) * q, (P[2][1] - P[3][0]) * q, (P[2][2] - P[3][1]) * q);
    shooter->maxVelocity = osg::Vec3((P[2][0] + P[2][3]) * q, (P[2][1] + P[3][0]) * q, (P[2][2] + P[3][1]) * q);
    emitter->setShooter(shooter.get());
    emitter->setEndless(true);
    emitter->setReferenceFrame(osgParticle::ParticleProcessor::RELATIVE_RF);
    root->addChild(emitter.get());
    // One updater serves all emitters, so it is added with the first one only.
    if (!root->containsNode(updater.get())) root->addChild(updater.get());
    ++emitters;
  }
  if (emitters > 0) {
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(system.get());
    // The high bin number draws the particles after both model passes.
    geode->getOrCreateStateSet()->setRenderBinDetails(350, "DepthSortedBin");
    geode->getOrCreateStateSet()->addUniform(new osg::Uniform("lighting", false));
    // The same particles hang under two groups that differ in the "reflection" uniform, so shaders
    // can tell the normal drawing from the mirrored one.
    osg::ref_ptr<osg::Group> normal = new osg::Group, mirrored = new osg::Group;
    normal->addChild(geode.get());
    normal->getOrCreateStateSet()->addUniform(new osg::Uniform("reflection", false));
    mirrored->setName("ParticleReflection");
    mirrored->addChild(geode.get());
    mirrored->getOrCreateStateSet()->addUniform(new osg::Uniform("reflection", true));
    holder->addChild(normal.get());
    holder->addChild(mirrored.get());
  }

  // Must stay below the last use of the model: morph points into it, and the emitter loop reads
  // its particle sets. The geometries hold their own copies of the points.
  releaseClwModel(model);
  // The angle is 3/2 pi, or 270 degrees about x: the model's +y axis turns to -z and its +z axis
  // to +y.
  root->setMatrix(osg::Matrixd::rotate(4.71238899230957, osg::Vec3d(1, 0, 0)));
  return root;
}

// Drops only the cache's references; textures in a living scene stay valid, and the next build
// reads their images again.
void clearClwModelCache() {
  std::vector<std::string> keys;
  for (auto& e : clwModelCache) keys.push_back(e.first);
  for (auto& k : keys) clwModelCache.erase(k);
}

// Frees the textures of one folder that nothing but the cache refers to. A count of 2 or more
// means that something else, such as a scene, still holds the texture, and its entry stays.
void releaseClwModelTextures(const std::string& path) {
  if (path.empty()) return;
  std::string prefix = path + "*";
  std::vector<std::string> keys;
  for (auto& e : clwModelCache)
    if (e.first.compare(0, prefix.size(), prefix) == 0 && e.second->referenceCount() < 2)
      keys.push_back(e.first);
  // Erasing is left until the scan is over, because erasing the current entry inside the loop
  // would invalidate its iterator.
  for (auto& k : keys) clwModelCache.erase(k);
}

}  // namespace TLV
