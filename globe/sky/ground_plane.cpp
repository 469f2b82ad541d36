// Ground plane mesh and its height shader.
#include "globe/sky/ground_plane.h"

#include <osg/Program>
#include <osgDB/FileUtils>
#include <osgDB/ReadFile>

#include <iostream>

namespace osgEphemeris {

namespace {

// Builds a square terrain of quad strips whose vertices lie flat and get their heights from a
// picture in the vertex stage. The constructor sets the extents, prepares a state set with the
// program, uniforms and an empty texture, then loads the picture, which fills that texture and
// sets the mesh size. If that leaves no geometry, a flat square takes its place. The steps find
// each other's work through the maps keyed by name, so the state set must exist before a picture
// is loaded or a mesh is built.
const char* kHeightName = "Images/lz.rgb";
const char* kStateName = "BASIC_TERRAIN_SHADER";

// Filtering is nearest, so the shader blends the four neighbouring texels itself, weighted by the
// fraction of uv * textureSize. The grey weights add up to 1, so texels from 0 to 1 give heights
// inside altitudeRange. The vertex's own z is not used.
const char* kTerrainVertex = R"(#version 120
uniform vec3 terrainOrigin;
uniform vec3 terrainScaleDown;
uniform vec2 altitudeRange;
uniform vec2 textureSize;
uniform vec2 texelSize;
uniform sampler2D baseVertTexture;
varying vec4 sampled;
void main() {
  vec2 uv = (gl_Vertex.xy - terrainOrigin.xy) * terrainScaleDown.xy;
  vec2 f = fract(uv * textureSize);
  vec4 a = texture2DLod(baseVertTexture, uv, 0.0);
  vec4 b = texture2DLod(baseVertTexture, uv + vec2(texelSize.x, 0.0), 0.0);
  vec4 c = texture2DLod(baseVertTexture, uv + vec2(0.0, texelSize.y), 0.0);
  vec4 d = texture2DLod(baseVertTexture, uv + texelSize, 0.0);
  sampled = mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
  float g = 0.2125 * sampled.r + 0.7154 * sampled.g + 0.0721 * sampled.b;
  float height = mix(altitudeRange.x, altitudeRange.y, g);
  gl_Position = gl_ModelViewProjectionMatrix * vec4(gl_Vertex.xy, height, 1.0);
  gl_FrontColor = vec4(1.0);
}
)";

const char* kTerrainFragment = R"(#version 120
varying vec4 sampled;
void main() { gl_FragColor = sampled; }
)";

}  // namespace

GroundPlane::GroundPlane(double r) : radius(r) {
  const float rf = static_cast<float>(r);
  origin.set(-rf, -rf, 0.f);
  size.set(2.f * rf, 2.f * rf, 0.1f * rf);
  // The reciprocal of size, which lets the shader map the square to texture coordinates 0 to 1.
  // With r = 1000, x = -1000 gives 0, x = 0 gives 0.5 and x = 1000 gives 1. r must not be 0.
  scaleDown.set(1.f / (2.f * rf), 1.f / (2.f * rf), 1.f / (0.1f * rf));
  altitudeRange.set(0.f, 0.1f * rf);
  createTerrainShader();
  loadHeightImage(kHeightName);
  // A failed load returns before buildMesh, so geometry is still null here.
  if (!geometry.valid()) {
    std::cout << "Unable to create default terrain!" << std::endl;
    buildFlatSquare();
  }
  addDrawable(geometry.get());
}

void GroundPlane::createTerrainShader() {
  osg::ref_ptr<osg::StateSet> ss = new osg::StateSet;
  ss->addUniform(new osg::Uniform("terrainOrigin", origin));
  ss->addUniform(new osg::Uniform("terrainSize", size));
  ss->addUniform(new osg::Uniform("terrainScaleDown", scaleDown));
  ss->addUniform(new osg::Uniform("altitudeRange", altitudeRange));
  // Placeholder sizes; buildMesh replaces them with the picture's.
  ss->addUniform(new osg::Uniform("textureSize", osg::Vec2f(256, 256)));
  ss->addUniform(new osg::Uniform("texelSize", osg::Vec2f(1.f / 256, 1.f / 256)));
  ss->addUniform(new osg::Uniform("baseVertTexture", 0));
  osg::ref_ptr<osg::Texture2D> t = new osg::Texture2D;
  t->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
  t->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
  // Filed under the default picture's name without an image, so loadHeightImage finds it and only
  // has to fill it in.
  textures[kHeightName] = t;
  osg::ref_ptr<osg::Program> program = new osg::Program;
  program->setName("GroundPlane");
  program->addShader(new osg::Shader(osg::Shader::VERTEX, kTerrainVertex));
  program->addShader(new osg::Shader(osg::Shader::FRAGMENT, kTerrainFragment));
  ss->setAttributeAndModes(program.get(), osg::StateAttribute::ON);
  stateSets[kStateName] = ss;
  ss->setTextureAttributeAndModes(0, t.get(), osg::StateAttribute::ON);
}

bool GroundPlane::loadHeightImage(const std::string& fileName) {
  // Dropped first, so a failed load leaves no old picture here; the textures and the mesh stay as
  // they were.
  heightImage = nullptr;
  if (!osgDB::findDataFile(fileName).empty())
    heightImage = osgDB::readRefImageFile(fileName, osgDB::Registry::instance()->getOptions());
  if (!heightImage.valid()) {
    std::cout << "Failed to load terrain file: " << fileName << std::endl;
    return false;
  }
  heightImage->setInternalTextureFormat(GL_RGBA32F_ARB);
  osg::ref_ptr<osg::Texture2D>& t = textures[fileName];
  if (!t.valid()) {
    t = new osg::Texture2D(heightImage.get());
    t->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
    t->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
  } else if (!t->getImage()) {
    t->setImage(heightImage.get());
  }
  stateSets[kStateName]->setTextureAttributeAndModes(0, t.get(), osg::StateAttribute::ON);
  buildMesh(heightImage->s(), heightImage->t());
  return true;
}

void GroundPlane::buildMesh(int s, int t) {
  // Reuses the geometry so that the one the geode holds changes in place. Its old strips must go,
  // or they would be drawn with the new ones.
  if (geometry.valid()) geometry->removePrimitiveSet(0, geometry->getNumPrimitiveSets());
  else geometry = new osg::Geometry;
  stateSets[kStateName]->getUniform("textureSize")->set(osg::Vec2f(static_cast<float>(s), static_cast<float>(t)));
  stateSets[kStateName]->getUniform("texelSize")->set(osg::Vec2f(1.f / s, 1.f / t));
  geometry->setStateSet(stateSets[kStateName].get());
  osg::ref_ptr<osg::Vec3Array> v = new osg::Vec3Array;
  // Each strip joins rows e and e + 1: a 256 x 256 picture gives 255 strips of 512 vertices. With
  // t below 2 the loop does not run, so the divisions by t - 1 are never reached.
  for (int e = 0; e + 1 < t; ++e) {
    const int first = static_cast<int>(v->size());
    for (int i = 0; i < s; ++i) {
      const float x = origin.x() + size.x() * i / static_cast<float>(s > 1 ? s - 1 : 1);
      // The upper vertex goes before the lower one, which makes the quads counter-clockwise seen
      // from above.
      v->push_back(osg::Vec3(x, origin.y() + size.y() * (e + 1) / static_cast<float>(t - 1), origin.z()));
      v->push_back(osg::Vec3(x, origin.y() + size.y() * e / static_cast<float>(t - 1), origin.z()));
    }
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_QUAD_STRIP, first, 2 * s));
  }
  geometry->setVertexArray(v.get());
  osg::ref_ptr<osg::Vec3Array> n = new osg::Vec3Array;
  n->push_back(osg::Vec3(0, 0, 1));
  geometry->setNormalArray(n.get(), osg::Array::BIND_OVERALL);
  osg::ref_ptr<osg::Vec4Array> c = new osg::Vec4Array;
  c->push_back(osg::Vec4(1, 1, 1, 1));
  geometry->setColorArray(c.get(), osg::Array::BIND_OVERALL);
  // The heights are made in the vertex stage: the box spans them so culling keeps the mesh.
  geometry->setInitialBound(osg::BoundingBox(origin, origin + size));
}

// Leaves out the terrain state set, so the height program does not act on the square, which stays
// at z = -1000 whatever the radius.
void GroundPlane::buildFlatSquare() {
  geometry = new osg::Geometry;
  const float r = static_cast<float>(radius);
  osg::ref_ptr<osg::Vec3Array> v = new osg::Vec3Array;
  v->push_back(osg::Vec3(-r, -r, -1000));
  v->push_back(osg::Vec3(r, -r, -1000));
  v->push_back(osg::Vec3(r, r, -1000));
  v->push_back(osg::Vec3(-r, r, -1000));
  geometry->setVertexArray(v.get());
  osg::ref_ptr<osg::Vec3Array> n = new osg::Vec3Array;
  n->push_back(osg::Vec3(0, 0, 1));
  geometry->setNormalArray(n.get(), osg::Array::BIND_OVERALL);
  osg::ref_ptr<osg::Vec4Array> c = new osg::Vec4Array;
  c->push_back(osg::Vec4(0, 0, 0, 1));
  geometry->setColorArray(c.get(), osg::Array::BIND_OVERALL);
  osg::ref_ptr<osg::Vec2Array> tc = new osg::Vec2Array;
  tc->push_back(osg::Vec2(0, 0));
  tc->push_back(osg::Vec2(1, 0));
  tc->push_back(osg::Vec2(1, 1));
  tc->push_back(osg::Vec2(0, 1));
  geometry->setTexCoordArray(0, tc.get());
  geometry->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
}

}  // namespace osgEphemeris
