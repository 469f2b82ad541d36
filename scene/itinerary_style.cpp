// Route styles: the style record and its order, and the shared style implementations with
// their geometry, program and texture caches.
#include <osg/ComputeBoundsVisitor>
#include <osg/CullFace>
#include <osg/Texture2D>
#include <osgDB/FileUtils>
#include <osgDB/Options>
#include <osgDB/ReadFile>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <tuple>

#include "globe/earth.h"
#include "scene/clw_model.h"
#include "scene/clw_scene.h"
#include "scene/itinerary.h"

namespace TLV {

// Turns a route style into a ready drawable node with geometry, shader program, uniforms and
// textures, and keeps it so that equal styles share one node. A request looks the style up by its
// order; on a miss it builds the node from three smaller caches, keyed by geometry name, shader
// set and texture key, which count their users. Release recomputes the same keys from the stored
// style and gives back each count. The caches are plain globals without locks, so requests and
// releases must come one at a time.
int32_t styleSerialCounter = 0;

namespace {

using ShaderSet = std::map<GLenum, std::vector<std::string>>;

// The count is the number of uses by built styles, kept apart from the reference count of the
// object. At zero the entry is erased, which drops only the cache's own reference; a node still in
// a scene keeps what it draws.
template <typename T>
struct Counted {
  osg::ref_ptr<T> value;
  int count = 0;
};

std::map<Itinerary::Style, osg::ref_ptr<Itinerary::StyleImplementation>> styleCache;
std::map<std::string, Counted<osg::Geode>> styleGeometryCache;
std::map<ShaderSet, Counted<osg::Program>> styleProgramCache;
std::map<std::string, Counted<osg::Texture2D>> styleTextureCache;
// The texture key number each implementation was built with, so its default textures can be
// released under the key they were stored with.
std::map<const Itinerary::StyleImplementation*, int32_t> implementationTextureKeys;
osg::ref_ptr<osgDB::Options> itineraryLoadOptions;

// NaN orders after every number and equal to itself, so the order stays a strict weak order.
bool floatLess(float a, float b) {
  bool na = std::isnan(a), nb = std::isnan(b);
  // With a plain a < b, NaN would be neither less nor greater than 1 or 2 and so equivalent to
  // both, though 1 and 2 differ; a map keyed that way could lose entries.
  if (na || nb) return !na && nb;
  return a < b;
}

// -1, 0, 1 for less, equal (neither less), greater.
int floatOrder(float a, float b) { return floatLess(a, b) ? -1 : floatLess(b, a) ? 1 : 0; }

osg::Image* fixedImage(unsigned char r, unsigned char g, unsigned char b) {
  osg::Image* image = new osg::Image;
  image->allocateImage(1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  unsigned char* p = image->data();
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = 255;
  return image;
}

osg::Image* whiteImage() {
  // The static reference owns the image for the life of the program, so callers may wrap the
  // borrowed pointer in a texture without freeing it.
  static osg::ref_ptr<osg::Image> image = fixedImage(255, 255, 255);
  return image.get();
}
osg::Image* flatNormalImage() {
  static osg::ref_ptr<osg::Image> image = fixedImage(128, 128, 255);
  return image.get();
}
osg::Image* defaultNormalImage() {
  static osg::ref_ptr<osg::Image> image = fixedImage(128, 128, 255);
  return image.get();
}

// The 64 x 64 default colour texture of a style.
osg::ref_ptr<osg::Image> patternImage(const Itinerary::Style& s) {
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(64, 64, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  // Colours are packed as 0xAARRGGBB while the image wants R, G, B, A bytes: 0x80FF0000 becomes
  // 255, 0, 0, 128.
  auto texel = [](uint32_t c, unsigned char* p) {
    p[0] = (c >> 16) & 0xff;
    p[1] = (c >> 8) & 0xff;
    p[2] = c & 0xff;
    p[3] = (c >> 24) & 0xff;
  };
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      unsigned char* p = image->data(x, y);
      if (s.plainWhite) {
        p[0] = p[1] = p[2] = p[3] = 255;
        continue;
      }
      bool b = false;
      // Only x matters, so the pattern is bands running along t. Of the 64 columns, colour B takes
      // 8 for kind 1, 16 for kind 2, 32 for kind 3 and 48 for kind 4.
      switch (s.patternKind) {
        case 1: b = x >= 56; break;
        case 2: b = (x >= 24 && x < 32) || x >= 56; break;
        case 3: b = x >= 32; break;
        case 4: b = (x >= 8 && x < 32) || x >= 40; break;
        default: b = false;  // kind 0 and unknown kinds: colour A everywhere
      }
      texel(b ? s.patternColorB : s.patternColorA, p);
    }
  }
  return image;
}

// Fills in the default file names before the set serves as a key, so a style that names a default
// shader shares the program of one that leaves it empty. Build and release both go through here
// and must get the same set. An empty geometry list stays in the key but adds no shader.
ShaderSet shaderSetOf(const Itinerary::Style& s) {
  ShaderSet set;
  set[GL_VERTEX_SHADER] = s.vertexShaders;
  set[GL_GEOMETRY_SHADER] = s.geometryShaders;
  set[GL_FRAGMENT_SHADER] = s.fragmentShaders;
  if (set[GL_VERTEX_SHADER].empty())
    set[GL_VERTEX_SHADER].push_back(s.curveSegments ? "curve_vert.glsl" : "shape_vert.glsl");
  if (set[GL_FRAGMENT_SHADER].empty()) set[GL_FRAGMENT_SHADER].push_back("default_frag.glsl");
  return set;
}

osg::Shader::Type shaderType(GLenum e) {
  switch (e) {
    case GL_VERTEX_SHADER: return osg::Shader::VERTEX;
    case GL_GEOMETRY_SHADER: return osg::Shader::GEOMETRY;
    default: return osg::Shader::FRAGMENT;
  }
}

// These names only complete a cache key and are not opened. With texture key 7, slots 0 and 1 both
// give "7ITINERARY_DEFAULT_COLOR_IMAGE_FILE.png", so one entry is counted twice by a style with
// neither texture named, and released twice.
std::string defaultTextureName(std::size_t j) {
  return j == 2 ? "ITINERARY_DEFAULT_NORMAL_IMAGE_FILE.png" : "ITINERARY_DEFAULT_COLOR_IMAGE_FILE.png";
}

// Reads a .clw shape with the textures taken from the model's "style1" folder.
osg::ref_ptr<osg::Node> readClwShape(const std::string& name) {
  ClwModel model;
  // The model is read before the change of folder, since a relative name would no longer resolve
  // after it.
  if (!readClwModel(name, model)) return nullptr;
  std::size_t slash = name.find_last_of("/\\");
  char previous[4096];
  std::string before = getcwd(previous, sizeof previous) ? previous : "";
  std::string folder = slash == std::string::npos ? before : name.substr(0, slash);
  // The working folder belongs to the whole process, so it is moved only around the scene build
  // and then restored. If the style folder cannot be entered, the build runs from the current one.
  bool moved = chdir((folder + "/style1").c_str()) == 0;
  osg::ref_ptr<osg::Node> node = buildClwModelScene(name, folder, model, nullptr);
  if (moved && !before.empty() && chdir(before.c_str()) != 0)
    std::fprintf(stderr, "Cannot return to the folder \"%s\".\n", before.c_str());
  return node;
}

}  // namespace

// Three slots: 0 diffuse, 1 specular, 2 normal map. An empty name asks for the default texture of
// that slot.
Itinerary::Style::Style() : textures(3) {}

// Key order of the style cache: the first differing field decides, and two styles of which neither
// is less get the same implementation. Floats go through floatOrder so that a NaN cannot upset the
// map.
bool Itinerary::Style::operator<(const Style& o) const {
  if (curveSegments != o.curveSegments) return curveSegments < o.curveSegments;
  if (flatShading != o.flatShading) return flatShading < o.flatShading;
  const float mine[] = {heightScale, widthScale, rotationY, rotationX, rotationZ, liftOffset};
  const float theirs[] = {o.heightScale, o.widthScale, o.rotationY, o.rotationX, o.rotationZ, o.liftOffset};
  for (int i = 0; i < 6; ++i)
    if (int c = floatOrder(mine[i], theirs[i])) return c < 0;
  if (styleId != o.styleId) return styleId < o.styleId;
  const float* a[] = {uvScale, diffuseColor, ambientColor, emissionColor, specularColor};
  const float* b[] = {o.uvScale, o.diffuseColor, o.ambientColor, o.emissionColor, o.specularColor};
  for (int k = 0; k < 5; ++k)
    for (int i = 0; i < (k == 0 ? 2 : 3); ++i)
      if (int c = floatOrder(a[k][i], b[k][i])) return c < 0;
  if (int c = floatOrder(shininess, o.shininess)) return c < 0;
  if (int c = floatOrder(alpha, o.alpha)) return c < 0;
  return std::tie(textures, vertexShaders, fragmentShaders, geometryShaders, modelFile) <
         std::tie(o.textures, o.vertexShaders, o.fragmentShaders, o.geometryShaders, o.modelFile);
}

// Key of the geometry cache, and for a model also the file to load. A cylinder's name holds the
// shading and the segment count as one character: 12 flat-shaded segments give 65 + 12 = 77, so
// "[#M". Size and rotation are left out because they live in the base matrix, not in the vertices.
std::string styleName(const Itinerary::Style& style) {
  if (style.curveSegments == 0) return style.modelFile;
  std::string name = style.flatShading ? "[#" : "{#";
  name += static_cast<char>(static_cast<uint8_t>(65 + style.curveSegments));
  return name;
}

// Returns a borrowed pointer; the cache holds the owning reference. A hit ignores textureKey and
// raises no count, so a single release removes the style however often it was requested. The
// result is null when there are neither segments nor a model file.
Itinerary::StyleImplementation* getStyleImplementation(const Itinerary::Style& style,
                                                       int32_t textureKey) {
  // The search path is set at the first request; a later change of sceneDataPath does not reach
  // these options.
  if (!itineraryLoadOptions.valid()) {
    itineraryLoadOptions = new osgDB::Options;
    itineraryLoadOptions->getDatabasePathList().push_back(sceneDataPath + "/itinerary/");
  }
  // The reference stays valid while the other caches fill, and std::map never moves its entries on
  // insertion either.
  osg::ref_ptr<Itinerary::StyleImplementation>& entry = styleCache[style];
  if (entry.valid()) return entry.get();
  if (style.curveSegments == 0 && style.modelFile.empty()) return nullptr;
  osg::ref_ptr<Itinerary::StyleImplementation> impl = new Itinerary::StyleImplementation;
  entry = impl;
  impl->serial = ++styleSerialCounter;
  static_cast<Itinerary::Style&>(*impl) = style;
  implementationTextureKeys[impl.get()] = textureKey;

  std::string name = styleName(style);
  Counted<osg::Geode>& geometry = styleGeometryCache[name];
  if (!geometry.value.valid()) {
    osg::ref_ptr<osg::Node> node;
    if (style.curveSegments) {
      node = buildCylinderGeode(style.curveSegments, 1.0f, 2.0f, true, style.flatShading != 0);
    } else {
      node = osgDB::readNodeFile(name, itineraryLoadOptions.get());
      if (!node.valid()) {
        // The .clw reader gets a file path and not the load options, so the search along the
        // database path is done here first.
        std::string path = osgDB::findDataFile(name, itineraryLoadOptions.get());
        node = readClwShape(path.empty() ? name : path);
      }
    }
    osg::ref_ptr<osg::Geode> geode = ExtractGeodeWithGeometriesFromModel(node.get());
    // An empty geode stands in for a failed load, so other styles with this name do not read the
    // file again while the entry lives.
    geometry.value = geode.valid() ? geode : osg::ref_ptr<osg::Geode>(new osg::Geode);
  }
  geometry.count += 1;

  osg::BoundingBox box;
  for (unsigned i = 0; i < geometry.value->getNumDrawables(); ++i) {
    osg::Geometry* g = geometry.value->getDrawable(i)->asGeometry();
    if (!g) continue;
    if (osg::StateSet* ss = g->getStateSet()) {
      // State on a drawable wins over state on the node above it, so the model's own program,
      // uniforms and unit 4 texture would displace those set below. Unit 4 is the one
      // u_matrixBuffer samples.
      ss->removeTextureAttribute(4, osg::StateAttribute::TEXTURE);
      ss->removeAttribute(osg::StateAttribute::PROGRAM);
      ss->getUniformList().clear();
    }
    g->setUseDisplayList(false);
    g->setUseVertexBufferObjects(true);
    // The drawable is shared with the cache and with other styles of the same geometry, not
    // copied; anything specific to one style belongs in the node's state set.
    impl->addDrawable(g);
    box.expandBy(g->getBound());
  }
  osg::Matrixf base;
  if (box.valid()) {
    // Centres the shape and scales its larger x or y extent to 2. A box 4 wide and 2 high gets s =
    // 0.5 and spans -1 to 1 by -0.5 to 0.5. Depth is scaled along but not measured, and a zero
    // extent keeps scale 1.
    float extent = std::max(box.xMax() - box.xMin(), box.yMax() - box.yMin());
    float s = extent > 0 ? 2.0f / extent : 1.0f;
    base = osg::Matrixf::translate(-box.center()) * osg::Matrixf::scale(s, s, s);
  }
  osg::StateSet* ss = impl->getOrCreateStateSet();
  auto deg = [](float d) { return osg::DegreesToRadians(double(d)); };
  if (style.curveSegments) {
    // OSG matrices apply from left to right. The first turn takes z to y, so the following scale
    // changes the cross-section in x and z and leaves the length along y alone.
    base = base * osg::Matrixf::rotate(-M_PI / 2, osg::Vec3(1, 0, 0)) *
           osg::Matrixf::rotate(deg(style.rotationY), osg::Vec3(0, 1, 0)) *
           osg::Matrixf::scale(style.widthScale, 1, style.heightScale);
    ss->setMode(GL_CULL_FACE, osg::StateAttribute::ON);
  } else {
    if (name.find(".clw") != std::string::npos) {
      base = base * osg::Matrixf::rotate(-M_PI / 2, osg::Vec3(1, 0, 0));
      ss->setMode(GL_CULL_FACE, osg::StateAttribute::OFF);
    }
    // Scaling comes before the turns, so width and height follow the model's own axes; then it
    // turns about y, x and z in that order.
    base = base * (osg::Matrixf::scale(style.widthScale, style.heightScale, style.widthScale) *
                   osg::Matrixf::rotate(deg(style.rotationY), osg::Vec3(0, 1, 0)) *
                   osg::Matrixf::rotate(deg(style.rotationX), osg::Vec3(1, 0, 0)) *
                   osg::Matrixf::rotate(deg(style.rotationZ), osg::Vec3(0, 0, 1)));
  }
  ShaderSet shaders = shaderSetOf(style);
  ss->addUniform(new osg::Uniform("u_matrixBuffer", 4));
  ss->addUniform(new osg::Uniform("u_baseMatrix", base));
  osg::Matrixf inv = osg::Matrixf::inverse(base);
  // The indices are swapped to give the inverse transpose, which keeps normals perpendicular under
  // uneven scaling: a width scale of 2 halves the x part of a normal.
  osg::Matrix3 normalMatrix(inv(0, 0), inv(1, 0), inv(2, 0), inv(0, 1), inv(1, 1), inv(2, 1),
                            inv(0, 2), inv(1, 2), inv(2, 2));
  ss->addUniform(new osg::Uniform("u_baseNormalMatrix", normalMatrix));

  Counted<osg::Program>& program = styleProgramCache[shaders];
  if (!program.value.valid()) {
    program.value = new osg::Program;
    for (auto& [type, files] : shaders) {
      for (const std::string& file : files) {
        osg::ref_ptr<osg::Shader> sh = osgDB::readShaderFile(shaderType(type), file, itineraryLoadOptions.get());
        if (!sh.valid()) continue;
        // Without instanced drawing the instance number has to arrive as the fog coordinate. The
        // replacement does not contain the searched name, so resuming at the same position ends.
        if (!drawInstancedSupported) {
          std::string src = sh->getShaderSource();
          for (std::size_t at = src.find("gl_InstanceID"); at != std::string::npos;
               at = src.find("gl_InstanceID", at))
            src.replace(at, 13, "gl_FogCoord");
          sh->setShaderSource(src);
        }
        sh->setType(shaderType(type));
        program.value->addShader(sh.get());
      }
    }
  }
  program.count += 1;
  ss->setAttribute(program.value.get());

  ss->addUniform(new osg::Uniform("u_flat", style.flatShading != 0));
  ss->addUniform(new osg::Uniform("u_diffTexture", 0));
  ss->addUniform(new osg::Uniform("u_specTexture", 1));
  ss->addUniform(new osg::Uniform("u_normTexture", 2));
  auto v3 = [](const float* c) { return osg::Vec3(c[0], c[1], c[2]); };
  ss->addUniform(new osg::Uniform("u_diffuse", v3(style.diffuseColor)));
  ss->addUniform(new osg::Uniform("u_ambient", v3(style.ambientColor)));
  ss->addUniform(new osg::Uniform("u_specular", v3(style.specularColor)));
  ss->addUniform(new osg::Uniform("u_emission", v3(style.emissionColor)));
  ss->addUniform(new osg::Uniform("u_shininess", style.shininess));
  ss->addUniform(new osg::Uniform("u_alpha", style.alpha));
  ss->addUniform(new osg::Uniform("u_uvScale", osg::Vec2(style.uvScale[0], style.uvScale[1])));

  for (std::size_t j = 0; j < style.textures.size(); ++j) {
    const std::string& file = style.textures[j];
    bool named = !file.empty();
    std::string key = named ? file : std::to_string(textureKey) + defaultTextureName(j);
    Counted<osg::Texture2D>& tex = styleTextureCache[key];
    if (named) {
      if (!tex.value.valid()) {
        osg::ref_ptr<osg::Image> image = osgDB::readImageFile(file, itineraryLoadOptions.get());
        if (!image.valid()) image = j == 2 ? flatNormalImage() : whiteImage();
        tex.value = new osg::Texture2D(image.get());
        tex.value->setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
        tex.value->setWrap(osg::Texture::WRAP_T, osg::Texture::REPEAT);
        bool mip = image->s() >= 4 && image->t() >= 4;
        tex.value->setFilter(osg::Texture::MIN_FILTER,
                             mip ? osg::Texture::LINEAR_MIPMAP_LINEAR : osg::Texture::LINEAR);
        tex.value->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
      }
    } else {
      // A default texture is rebuilt for each new style, because its pattern depends on the style
      // while its key does not. The entry then holds the newest one; earlier nodes keep theirs
      // through their state sets.
      osg::ref_ptr<osg::Image> image = j == 2 ? osg::ref_ptr<osg::Image>(defaultNormalImage()) : patternImage(style);
      tex.value = new osg::Texture2D(image.get());
      tex.value->setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
      tex.value->setWrap(osg::Texture::WRAP_T, osg::Texture::REPEAT);
      tex.value->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR_MIPMAP_LINEAR);
      tex.value->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    }
    // Counted per slot, so a file used in two slots counts twice, matching the loop in the
    // release.
    tex.count += 1;
    unsigned unit = static_cast<unsigned>(j);
    ss->setTextureMode(unit, GL_TEXTURE_1D, osg::StateAttribute::OFF);
    ss->setTextureMode(unit, GL_TEXTURE_2D, osg::StateAttribute::ON);
    ss->setTextureMode(unit, GL_TEXTURE_3D, osg::StateAttribute::OFF);
    // A named texture overrides one the model's drawables carry; a default one gives way to it.
    ss->setTextureAttributeAndModes(unit, tex.value.get(),
                                    named ? osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE
                                          : osg::StateAttribute::ON);
  }
  return impl.get();
}

bool releaseStyleImplementation(Itinerary::StyleImplementation* implementation) {
  if (!implementation) return false;
  // Erasing the cache entry may drop the last other reference, and style refers into this object
  // until the function ends.
  osg::ref_ptr<Itinerary::StyleImplementation> hold = implementation;
  const Itinerary::Style& style = *implementation;
  auto it = styleCache.find(style);
  if (it == styleCache.end()) return false;
  styleCache.erase(it);
  ShaderSet shaders = shaderSetOf(style);
  auto g = styleGeometryCache.find(styleName(style));
  if (g != styleGeometryCache.end() && --g->second.count <= 0) styleGeometryCache.erase(g);
  auto p = styleProgramCache.find(shaders);
  if (p != styleProgramCache.end() && --p->second.count <= 0) styleProgramCache.erase(p);
  int32_t textureKey = 0;
  auto k = implementationTextureKeys.find(implementation);
  if (k != implementationTextureKeys.end()) {
    textureKey = k->second;
    implementationTextureKeys.erase(k);
  }
  for (std::size_t j = 0; j < style.textures.size(); ++j) {
    // Default textures are stored under their numbered key; release them under that key too,
    // or they would stay cached for the program's life.
    std::string key = style.textures[j].empty() ? std::to_string(textureKey) + defaultTextureName(j)
                                                : style.textures[j];
    auto t = styleTextureCache.find(key);
    if (t != styleTextureCache.end() && --t->second.count <= 0) styleTextureCache.erase(t);
  }
  return true;
}

std::size_t styleTextureCacheSize() { return styleTextureCache.size(); }
std::size_t styleGeometryCacheSize() { return styleGeometryCache.size(); }
std::size_t styleProgramCacheSize() { return styleProgramCache.size(); }
// Looks up without inserting, so asking for an unknown key leaves the cache size unchanged. The
// pointer is borrowed.
osg::Texture2D* styleTextureCacheEntry(const std::string& key) {
  auto it = styleTextureCache.find(key);
  return it == styleTextureCache.end() ? nullptr : it->second.value.get();
}

}  // namespace TLV
