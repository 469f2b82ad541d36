// Cloud shells, the Milky Way sphere and the screen-fixed shadow layer.
#include "globe/sky/sky_layers.h"

#include <osg/BlendFunc>
#include <osg/CullFace>
#include <osg/Depth>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Program>
#include <osg/ShapeDrawable>
#include <osgDB/ReadFile>
#include <osgTerrain/GeometryTechnique>
#include <osgTerrain/Layer>
#include <osgTerrain/Locator>
#include <osgTerrain/TerrainTile>

#include <iostream>

#include "globe/earth.h"
#include "globe/sky/atmosphere.h"
#include "globe/sky/sky_resources.h"
#include "globe/sorted_object_bin.h"

namespace sky {

bool hasTranslucentPixels(const osg::Image* image) {
  if (!image || !image->data()) return false;
  const GLenum f = image->getPixelFormat();
  if (image->getDataType() != GL_UNSIGNED_BYTE || (f != GL_RGBA && f != GL_BGRA && f != GL_LUMINANCE_ALPHA))
    return false;
  const int stride = f == GL_LUMINANCE_ALPHA ? 2 : 4;
  for (int t = 0; t < image->t(); ++t) {
    const unsigned char* row = image->data(0, t);
    for (int s = 0; s < image->s(); ++s) {
      const unsigned char a = row[s * stride + stride - 1];
      if (a != 0 && a != 255) return true;
    }
  }
  return false;
}

namespace {

// Used when a cloud shader file is missing: without any program the shells would be drawn
// by the fixed pipeline as opaque white spheres.
const char* kFallbackCloudVertex = R"(#version 120
varying vec2 cloudUv;
void main() {
  cloudUv = gl_MultiTexCoord0.st;
  gl_Position = ftransform();
}
)";
const char* kFallbackCloudFragment = R"(#version 120
uniform sampler2D rgb_texture;
uniform bool trans;
uniform float alpha;
varying vec2 cloudUv;
void main() {
  vec4 c = texture2D(rgb_texture, cloudUv);
  gl_FragColor = vec4(vec3(1.0), (trans ? c.a : dot(c.rgb, vec3(0.3333))) * alpha);
}
)";

// The cloud fragment text with the atmosphere's header and scattering functions put in front
// (after its version line), so that the shells are lit and seen through the same air as the
// ground. The shells name the inscatter table's sampler "skyinscatterSampler".
std::string withAtmosphere(const std::string& source) {
  size_t at = 0;
  const size_t version = source.find("#version");
  if (version != std::string::npos) {
    const size_t end = source.find('\n', version);
    at = end == std::string::npos ? source.size() : end + 1;
  }
  return source.substr(0, at) + "#define inscatterSampler skyinscatterSampler\n" + atmosphere::headerSource() +
         atmosphere::scatteringSource() + "#line 1\n" + source.substr(at);
}

// One cloud shell just above the ground: a coarse geocentric tile textured with the cloud
// picture and drawn with the cloud shaders lit by the atmosphere's tables. inner is the
// underside seen from below, sorted among the objects on the globe and fogged; the outer shell
// is drawn over everything. Missing shaders give plain clouds and one report.
osg::ref_ptr<osg::MatrixTransform> buildCloudLayer(TLV::Earth* earth, osg::Image* image, bool inner) {
  osg::ref_ptr<osg::MatrixTransform> transform = new osg::MatrixTransform(osg::Matrixd::scale(1.01, 1.01, 1.01));
  transform->getOrCreateStateSet()->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
  transform->getOrCreateStateSet()->setMode(GL_RESCALE_NORMAL, osg::StateAttribute::ON);

  osg::ref_ptr<osgTerrain::Locator> locator = new osgTerrain::Locator;
  locator->setCoordinateSystemType(osgTerrain::Locator::GEOCENTRIC);
  locator->setTransformAsExtents(-osg::PI, -osg::PI_2, osg::PI, osg::PI_2);
  // Seen from above, both shells end against the sky, where their outline would show the
  // mesh's facets: the cells are about 2.9 degrees square, and the shaders fade the shells out
  // before their outline, which lies within that much of the smooth curve.
  const unsigned columns = 128, rows = 64;
  osg::ref_ptr<osg::HeightField> field = new osg::HeightField;
  field->allocate(columns, rows);
  field->setOrigin(osg::Vec3(-180, -90, 0));
  field->setXInterval(360.f / float(columns - 1));
  field->setYInterval(180.f / float(rows - 1));
  field->setBorderWidth(0);
  for (unsigned r = 0; r < rows; ++r)
    for (unsigned c = 0; c < columns; ++c) field->setHeight(c, r, 0.f);
  osg::ref_ptr<osgTerrain::HeightFieldLayer> elevation = new osgTerrain::HeightFieldLayer(field.get());
  elevation->setLocator(locator.get());
  osg::ref_ptr<osgTerrain::ImageLayer> colour = new osgTerrain::ImageLayer(image);
  colour->setLocator(locator.get());
  osg::ref_ptr<osgTerrain::TerrainTile> tile = new osgTerrain::TerrainTile;
  tile->setLocator(locator.get());
  tile->setElevationLayer(elevation.get());
  tile->setColorLayer(0, colour.get());
  tile->setTerrainTechnique(new osgTerrain::GeometryTechnique);
  tile->setRequiresNormals(true);

  osg::StateSet* ss = tile->getOrCreateStateSet();
  ss->setAttributeAndModes(new osg::CullFace(inner ? osg::CullFace::FRONT : osg::CullFace::BACK),
                           osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
  ss->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
                           osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
  // The inner layer is sorted among the objects on the globe, the outer one over everything.
  if (inner) ss->setRenderBinDetails(TLV::kSortedObjectBinNumber, TLV::sortedObjectBinName());
  else ss->setRenderBinDetails(950, "DepthSortedBin");
  // Neither shell writes depth. The outer one stands above the ground, so past the globe's
  // limb it would cover a thin band of sky with the depth of its own faceted outline: the sky
  // pass would leave that band out and the outline smoothing, which finds the sky by its far
  // depth, would smooth the shell's invisible edge instead of the globe's, leaving the limb
  // as a stepped line.
  // The outer shell's setting is not protected: the cloud-shadow pass overrides it to write the
  // clouds' depth into its shadow map.
  ss->setAttributeAndModes(new osg::Depth(osg::Depth::LESS, 0, 1, false),
                           inner ? osg::StateAttribute::ON | osg::StateAttribute::PROTECTED
                                 : osg::StateAttribute::ON);
  if (!inner) ss->setMode(GL_FOG, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
  osg::ref_ptr<osg::Program> program = new osg::Program;
  program->setName(inner ? "CloudUnderside" : "Clouds");
  std::string vs = readShaderFile(sceneFile("clouds/main_vs.glsl"));
  std::string fs = readShaderFile(sceneFile(inner ? "clouds/main_back_fs.glsl" : "clouds/main_fs.glsl"));
  if (vs.empty() || fs.empty()) {
    reportMissingOnce("Cloud shaders under \"" + sceneFile("clouds/") + "\" are missing; plain clouds are drawn.");
    vs = kFallbackCloudVertex;
    fs = kFallbackCloudFragment;
  } else {
    fs = withAtmosphere(fs);
  }
  program->addShader(new osg::Shader(osg::Shader::VERTEX, vs));
  program->addShader(new osg::Shader(osg::Shader::FRAGMENT, fs));
  ss->setAttributeAndModes(program.get(), osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
  ss->addUniform(new osg::Uniform("trans", hasTranslucentPixels(image)));
  ss->addUniform(new osg::Uniform("rgb_texture", 0));
  ss->addUniform(new osg::Uniform("alpha", 1.0f));
  ss->addUniform(new osg::Uniform("hdrExposure", 0.4f));
  ss->addUniform(new osg::Uniform("fOuterRadius", 6537590.5f));
  ss->addUniform(new osg::Uniform("fOuterRadius2", 42740087783424.0f));
  ss->addUniform(new osg::Uniform("fInnerRadius", 6378137.0f));
  ss->addUniform(new osg::Uniform("fog", inner));
  if (earth) {
    ss->addUniform(new osg::Uniform("transmittanceSampler", earth->transmittanceUnit));
    ss->addUniform(new osg::Uniform("skyinscatterSampler", earth->inscatterUnit));
    ss->addUniform(new osg::Uniform("glareSampler", earth->glareUnit));
    if (earth->transmittanceTexture.valid())
      ss->setTextureAttributeAndModes(earth->transmittanceUnit, earth->transmittanceTexture.get(), osg::StateAttribute::ON);
    if (earth->inscatterTexture.valid())
      ss->setTextureAttributeAndModes(earth->inscatterUnit, earth->inscatterTexture.get(), osg::StateAttribute::ON);
    giveCloudShellAtmosphere(earth, ss);
  }
  transform->addChild(tile.get());
  return transform;
}

}  // namespace

void giveCloudShellAtmosphere(TLV::Earth* earth, osg::StateSet* ss) {
  if (!earth || !ss) return;
  // The model's constants as the atmosphere has them (table sizes, scale heights, scattering
  // coefficients), for the scattering functions of the cloud programs.
  if (earth->atmosphereNode.valid() && earth->atmosphereNode->getStateSet()) {
    for (const auto& entry : earth->atmosphereNode->getStateSet()->getUniformList()) {
      const std::string& name = entry.first;
      if (name == "transmittanceSampler" || name == "inscatterSampler" || name == "glareSampler" ||
          name == "oceanSampler" || name == "hdrExposure" || name.rfind("fOuter", 0) == 0 || name == "fInnerRadius")
        continue;
      ss->addUniform(entry.second.first.get());
    }
  }
  for (osg::Uniform* u : {earth->cameraToWorldUniform.get(), earth->worldCameraPosUniform.get(),
                          earth->worldSunDirUniform.get(), earth->groundAtmoStrengthUniform.get(),
                          earth->RgUniform.get(), earth->RtUniform.get(), earth->RLUniform.get(),
                          earth->originUniform.get()})
    if (u) ss->addUniform(u);
}

void refreshCloudShellAtmosphere(TLV::Earth* earth) {
  if (!earth) return;
  for (osg::Node* layer : {earth->outerCloudLayer.get(), earth->innerCloudLayer.get()}) {
    osg::Group* g = layer ? layer->asGroup() : nullptr;
    for (unsigned k = 0; g && k < g->getNumChildren(); ++k)
      if (osg::StateSet* ss = g->getChild(k)->getStateSet()) giveCloudShellAtmosphere(earth, ss);
  }
}

osg::ref_ptr<osg::MatrixTransform> buildInnerCloudLayer(TLV::Earth* earth, osg::Image* image) {
  return buildCloudLayer(earth, image, true);
}

osg::ref_ptr<osg::MatrixTransform> buildOuterCloudLayer(TLV::Earth* earth, osg::Image* image) {
  return buildCloudLayer(earth, image, false);
}

osg::ref_ptr<osg::ShapeDrawable> makeMilkyWaySphere() {
  osg::ref_ptr<osg::TessellationHints> hints = new osg::TessellationHints;
  hints->setDetailRatio(10.0f);
  hints->setCreateTextureCoords(true);
  return new osg::ShapeDrawable(new osg::Sphere(osg::Vec3(0, 0, 0), 32687952.0f), hints.get());
}

osg::ref_ptr<osg::MatrixTransform> buildMilkyWay() {
  osg::ref_ptr<osg::MatrixTransform> transform = new osg::MatrixTransform(
      osg::Matrixd::rotate(1.0, osg::Vec3d(0, 0, 1)) * osg::Matrixd::rotate(30.0, osg::Vec3d(0, 1, 0)));
  // The sphere's fine tessellation takes long: the start-up makes it ahead on the sky thread.
  osg::ref_ptr<osg::ShapeDrawable> sphere = takePreparedMilkyWaySphere();
  if (!sphere.valid()) sphere = makeMilkyWaySphere();
  osg::StateSet* ss = sphere->getOrCreateStateSet();
  osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D;
  osg::ref_ptr<osg::Image> image = osgDB::readRefImageFile(installationFile("gfx/MilkyWayPanorama8KFlip.jpg"));
  if (image.valid()) {
    // Its mipmaps were made with the picture when it was decoded ahead; otherwise they are
    // made when the view is built (geo::giveTexturesMipmapChains).
    osg::ref_ptr<osg::Image> chain = takeDecodedMipmapChain(image.get());
    texture->setImage(chain.valid() ? chain.get() : image.get());
  } else {
    std::cout << "Error: Couldn't find texture!" << std::endl;
  }
  // Without its picture the sphere would show its plain white colour all around: black.
  sphere->setColor(image.valid() ? osg::Vec4(1, 1, 1, 1) : osg::Vec4(0, 0, 0, 1));
  texture->setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
  ss->setTextureAttributeAndModes(0, texture.get(), osg::StateAttribute::ON);
  ss->setAttributeAndModes(new osg::CullFace(osg::CullFace::FRONT), osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
  ss->setMode(GL_CULL_FACE, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
  ss->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
  ss->setRenderBinDetails(-2, "DepthSortedBin");
  // The sphere is drawn by the fixed pipeline: no inherited program may apply.
  ss->setAttributeAndModes(new osg::Program, osg::StateAttribute::ON);
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  geode->addDrawable(sphere.get());
  transform->addChild(geode.get());
  return transform;
}

osg::ref_ptr<osg::Projection> buildScreenQuad(const osg::Vec4& colour) {
  osg::ref_ptr<osg::Projection> projection = new osg::Projection(osg::Matrix::ortho(0, 1, 0, 1, 0, 10000));
  projection->getOrCreateStateSet()->setMode(GL_BLEND, osg::StateAttribute::ON);
  osg::ref_ptr<osg::MatrixTransform> transform = new osg::MatrixTransform;
  transform->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
  osg::ref_ptr<osg::Geometry> quad = new osg::Geometry;
  osg::ref_ptr<osg::Vec3Array> v = new osg::Vec3Array;
  v->push_back(osg::Vec3(0, 1, 0));
  v->push_back(osg::Vec3(0, 0, 0));
  v->push_back(osg::Vec3(1, 0, 0));
  v->push_back(osg::Vec3(1, 1, 0));
  osg::ref_ptr<osg::Vec2Array> tc = new osg::Vec2Array;
  for (const osg::Vec3& p : *v) tc->push_back(osg::Vec2(p.x(), p.y()));
  osg::ref_ptr<osg::Vec4Array> c = new osg::Vec4Array;
  c->push_back(colour);
  quad->setVertexArray(v.get());
  quad->setTexCoordArray(0, tc.get());
  quad->setColorArray(c.get(), osg::Array::BIND_OVERALL);
  quad->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  geode->addDrawable(quad.get());
  osg::StateSet* gs = geode->getOrCreateStateSet();
  for (GLenum mode : {GLenum(GL_CULL_FACE), GLenum(GL_DEPTH_TEST), GLenum(GL_LIGHTING)})
    gs->setMode(mode, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
  transform->addChild(geode.get());
  projection->addChild(transform.get());
  return projection;
}

void StaticCallback::operator()(osg::Node* node, osg::NodeVisitor* nv) {
  osg::StateSet* ss = node->getStateSet();
  if (ss) {
    auto* t = dynamic_cast<osg::Texture*>(ss->getTextureAttribute(0, osg::StateAttribute::TEXTURE));
    if (t && t->getTextureWidth() > 0 && t->getTextureHeight() > 0) {
      if (osg::Uniform* u = ss->getUniform("step_w")) u->set(1.0f / t->getTextureWidth());
      if (osg::Uniform* u = ss->getUniform("step_h")) u->set(1.0f / t->getTextureHeight());
    }
  }
  traverse(node, nv);
}

osg::ref_ptr<osg::Group> buildStaticLayer(TLV::Earth* earth) {
  osg::ref_ptr<osg::Group> group = new osg::Group;
  group->setName("Static layer");
  osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D;
  texture->setTextureSize(1024, 1024);
  texture->setInternalFormat(GL_RGBA);
  texture->setSourceFormat(GL_RGBA);
  texture->setSourceType(GL_FLOAT);
  texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
  texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
  texture->setMaxAnisotropy(8.0f);
  if (earth) earth->staticTexture = texture;

  osg::ref_ptr<osg::Projection> quad = buildScreenQuad(osg::Vec4(1, 1, 1, 1));
  osg::StateSet* ss = quad->getOrCreateStateSet();
  ss->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
  ss->setTextureAttributeAndModes(0, texture.get(), osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
  ss->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
                           osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
  ss->setRenderBinDetails(-2, "DepthSortedBin");
  osg::ref_ptr<osg::Program> program = new osg::Program;
  program->setName("StaticShadow");
  std::string fs = readShaderFile(sceneFile("static/main_fs.glsl"));
  if (!fs.empty()) program->addShader(new osg::Shader(osg::Shader::FRAGMENT, fs));
  ss->setAttributeAndModes(program.get(), osg::StateAttribute::ON);
  ss->addUniform(new osg::Uniform("baseTexture", 0));
  ss->addUniform(new osg::Uniform("alpha", 0.5f));
  ss->addUniform(new osg::Uniform("mult", 0.0f));
  ss->addUniform(new osg::Uniform("step_w", 1.0f / 1024));
  ss->addUniform(new osg::Uniform("step_h", 1.0f / 1024));
  quad->setUpdateCallback(new StaticCallback);
  group->addChild(quad.get());

  osg::ref_ptr<osg::Camera> camera = new osg::Camera;
  camera->setClearColor(osg::Vec4(0, 0, 0, 0));
  camera->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  camera->setProjectionMatrixAsOrtho(0, 1024, 0, 1024, 0, 10000);
  camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
  camera->setViewMatrix(osg::Matrix::identity());
  camera->setViewport(0, 0, 1024, 1024);
  camera->setRenderOrder(osg::Camera::PRE_RENDER, 0);
  camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
  camera->attach(osg::Camera::COLOR_BUFFER, texture.get());
  camera->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
  group->addChild(camera.get());
  return group;
}

}  // namespace sky
