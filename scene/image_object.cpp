// Pictures: the shared texture cache, the textured quad with its render state, the highlight
// drawing, caller pixel buffers, and a size check of image files before they are decoded.
#include "scene/image_object.h"
#include "globe/sorted_object_bin.h"

#include <osg/BlendFunc>
#include <osg/CullFace>
#include <osg/Geode>
#include <osg/LightModel>
#include <osg/Material>
#include <osg/Program>
#include <osg/TexEnv>
#include <osgDB/FileNameUtils>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <mutex>
#include <set>
#include <streambuf>
#include <vector>

#include "globe/earth.h"
#include "platform/file_io.h"

namespace TLV {

// Shows a picture as a textured quad: build() takes the texture from the cache shared by file
// name, or has the file read, header-checked and decoded, and falls back to a grey pixel when that
// fails. It then assembles quad, geode, transform and render state. update() re-applies colours,
// highlight and placement to that finished state, and setPixels() swaps in a caller's buffer and
// runs build() again to refit the quad. The destructor gives the texture back and drops the cache
// entry once no other user holds it. Both update() and setPixels() do nothing until build() has
// run.
std::map<std::string, osg::ref_ptr<osg::Texture2D>> imageCache;

namespace {

// Tells the user once per file name that a picture could not be shown.
void reportPictureOnce(const std::string& file, const char* why) {
  // Both statics are shared by every caller, so the lock covers the lookup, the insertion and the
  // print. A file name stays in the set for the life of the process, so a picture that is rebuilt
  // many times prints one line.
  static std::mutex lock;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> g(lock);
  if (!reported.insert(file).second) return;
  std::fprintf(stderr, "Picture \"%s\" %s; a placeholder is shown.\n", file.c_str(), why);
}

// Joins four bytes with the most significant first, as PNG stores its sizes: 00 00 20 00 gives
// 0x2000 = 8192. The casts come before the shifts so that a top byte of 0x80 or more does not
// shift into the sign bit of an int.
uint32_t bigEndian32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// A read-only stream over bytes in memory, with the seeking the image decoders use.
class MemoryBuffer : public std::streambuf {
 public:
  // The bytes are neither copied nor owned, so the array must outlive the buffer. Casting const
  // away changes nothing in them here: just a get area is set and no put area, so writes to the
  // stream fail.
  MemoryBuffer(const unsigned char* data, std::size_t size) {
    char* begin = const_cast<char*>(reinterpret_cast<const char*>(data));
    setg(begin, begin, begin + size);
  }

 protected:
  pos_type seekoff(off_type offset, std::ios_base::seekdir from,
                   std::ios_base::openmode which) override {
    // The base class answers every seek with failure, so this override is what makes seekg() and
    // tellg() work. There is no write position, hence the refusal of requests without the in flag.
    if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
    const off_type base = from == std::ios_base::beg   ? 0
                          : from == std::ios_base::cur ? gptr() - eback()
                                                       : egptr() - eback();
    const off_type to = base + offset;
    // The end itself is a valid target, which lets a decoder seek to the end to learn the size.
    // With 100 bytes, 100 is accepted while 101 and -1 fail and leave the position as it was.
    if (to < 0 || to > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + to, egptr());
    return pos_type(to);
  }
  pos_type seekpos(pos_type to, std::ios_base::openmode which) override {
    return seekoff(off_type(to), std::ios_base::beg, which);
  }
};

// The largest picture file that is read: far above what 8192 x 8192 pixels take in any of the
// usual formats.
constexpr std::size_t maxPictureFileBytes = std::size_t(1) << 30;

// Reads the pixel size from the header of PNG, JPEG, GIF, BMP and TGA files; false when the
// format is not recognised (the decoder then decides).
bool probeImageSize(std::istream& in, const std::string& file, int64_t& width, int64_t& height) {
  // Zero-filled, and each format below first checks how many bytes really arrived, so a truncated
  // file is not judged by bytes it does not have.
  unsigned char h[32] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  std::streamsize n = in.gcount();
  // The size follows the 8-byte signature and the 4-byte length and 4-byte type of the first
  // chunk, which puts the width at offset 16 and the height at 20.
  if (n >= 24 && h[0] == 0x89 && h[1] == 'P' && h[2] == 'N' && h[3] == 'G') {
    width = bigEndian32(h + 16);
    height = bigEndian32(h + 20);
    return true;
  }
  if (n >= 10 && h[0] == 'G' && h[1] == 'I' && h[2] == 'F') {
    // GIF stores its sizes with the low byte first: 80 02 gives 0x0280 = 640.
    width = h[6] | (h[7] << 8);
    height = h[8] | (h[9] << 8);
    return true;
  }
  if (n >= 26 && h[0] == 'B' && h[1] == 'M') {
    int32_t w, hh;
    std::memcpy(&w, h + 18, 4);
    std::memcpy(&hh, h + 22, 4);
    // A BMP height may be negative to mark rows stored from the top down, so the magnitude counts.
    // The long long version of abs also copes with the smallest 32-bit value, whose magnitude does
    // not fit an int32_t.
    width = std::llabs(w);
    height = std::llabs(hh);
    return true;
  }
  if (n >= 4 && h[0] == 0xFF && h[1] == 0xD8) {
    // Walk the JPEG segments up to the first start-of-frame marker.
    in.clear();
    // Starts just behind the two-byte start marker. The clear() before it is needed because a file
    // under 32 bytes has left the stream in a failed state, in which a seek would not work.
    in.seekg(2);
    // The step limit ends the walk on damaged data that keeps yielding plausible markers; the size
    // then counts as unknown.
    for (int guard = 0; guard < 10000; ++guard) {
      unsigned char m[4];
      if (!in.read(reinterpret_cast<char*>(m), 2)) return false;
      if (m[0] != 0xFF) return false;
      unsigned char marker = m[1];
      // A marker may be preceded by any number of 0xFF fill bytes. Stepping back one byte lets the
      // second 0xFF serve as the first byte of the next pair.
      if (marker == 0xFF) {
        in.seekg(-1, std::ios::cur);
        continue;
      }
      // These markers stand alone without a length field, so reading one here would take the
      // following marker for a length.
      if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
      if (!in.read(reinterpret_cast<char*>(m), 2)) return false;
      int len = (m[0] << 8) | m[1];
      // The length includes its own two bytes. A smaller value is corrupt and would make the skip
      // below go backwards; a length of 16 skips the remaining 14.
      if (len < 2) return false;
      // C4, C8 and CC fall inside the start-of-frame range but do not announce a frame, so they
      // are skipped like other segments.
      bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (sof) {
        // One precision byte, then height before width, high byte first: 08 04 38 07 80 gives a
        // height of 1080 and a width of 1920.
        unsigned char f[5];
        if (!in.read(reinterpret_cast<char*>(f), 5)) return false;
        height = (f[1] << 8) | f[2];
        width = (f[3] << 8) | f[4];
        return true;
      }
      in.seekg(len - 2, std::ios::cur);
    }
    return false;
  }
  // TGA has no magic; accept the header when its image type is a known one.
  std::size_t dot = file.find_last_of('.');
  if (n >= 18 && dot != std::string::npos) {
    std::string ext = file.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "tga") {
      width = h[12] | (h[13] << 8);
      height = h[14] | (h[15] << 8);
      return true;
    }
  }
  return false;
}

}  // namespace

// Reads a picture file unless its header announces more pixels than pictures may have. The
// file is read whole through the regular-file open and decoded from memory: a FIFO, a device
// or a folder named like a picture becomes the placeholder at once instead of blocking the
// program in a decoder's own open.
osg::ref_ptr<osg::Image> readPictureFile(const std::string& file) {
  // Holds the file for both passes below. The two stream buffers point into it, so it must not be
  // resized while they exist.
  std::vector<unsigned char> bytes;
  if (!platform::readWholeFile(file, bytes, maxPictureFileBytes)) {
    reportPictureOnce(file, "is not a readable picture file");
    return nullptr;
  }
  MemoryBuffer header(bytes.data(), bytes.size());
  std::istream headerStream(&header);
  int64_t w = 0, h = 0;
  // A side of exactly 8192 passes and 8193 is refused before any pixel memory is allocated. When
  // the probe does not know the format, the size test is skipped and the decoder decides.
  if (probeImageSize(headerStream, file, w, h) &&
      (w > maxPictureSide || h > maxPictureSide)) {
    reportPictureOnce(file, "is larger than the 8192 x 8192 pixels a picture may have");
    return nullptr;
  }
  osg::ref_ptr<osg::Image> image;
  osgDB::ReaderWriter* reader = osgDB::Registry::instance()->getReaderWriterForExtension(
      osgDB::getLowerCaseFileExtension(file));
  if (reader) {
    // Decoding gets a fresh buffer, because the probe has moved the first one and may have left
    // its stream in a failed state.
    MemoryBuffer content(bytes.data(), bytes.size());
    std::istream stream(&content);
    osgDB::ReaderWriter::ReadResult result = reader->readImage(stream);
    if (result.success()) image = result.getImage();
    // The decoder saw just a stream, so the name has to be set on the image by hand.
    if (image.valid()) image->setFileName(file);
  }
  if (!image.valid() || !image->data() || image->s() <= 0 || image->t() <= 0) {
    reportPictureOnce(file, "cannot be read");
    return nullptr;
  }
  return image;
}

Image::Image(Earth* g, const std::u16string& file) : Object(g), fileName(wideToAnsi(file)) {
  red = green = blue = 1.0;
  placementValid = false;
}

Image::~Image() {
  // The quad's own reference goes first, so that the count tells whether anybody else uses the
  // texture. With one picture the count falls from 2 (cache and state set) to 1 and the entry is
  // erased; with a second picture of the same file it stays at 2 and the entry remains.
  if (!fileName.empty()) {
    auto it = imageCache.find(fileName);
    if (it != imageCache.end()) {
      if (quad.valid() && quad->getStateSet())
        quad->getStateSet()->removeTextureAttribute(0, osg::StateAttribute::TEXTURE);
      if (it->second->referenceCount() < 2) imageCache.erase(it);
    }
  }
  quad = nullptr;
  image = nullptr;
  fileName.clear();
}

void Image::setCastsShadow(bool on) { setNodeMaskBits(node_mask::castImage, on); }
bool Image::castsShadow() { return hasNodeMaskBits(node_mask::castImage); }
void Image::setReceivesShadow(bool on) {
  setNodeMaskBits(node_mask::receiveImage, on);
  // Receiving is held in two opposite bits, which must change together; receivesShadow() reads the
  // first of them.
  setNodeMaskBits(node_mask::noShadowReceive, !on);
}
bool Image::receivesShadow() { return hasNodeMaskBits(node_mask::receiveImage); }

namespace {

// The quad of a w x h picture, one pixel one unit, centred on the origin.
void fillQuad(osg::Geometry* g, int w, int h) {
  // The halves are integer divisions, so an odd size sits half a unit off centre: a width of 5
  // runs from -2 to 3. The corners go top left, bottom left, bottom right, top right, the order
  // that the texture coordinates in build() rely on. A new array is made on each call, so the
  // geometry uploads the changed corners.
  osg::Vec3 corner(-float(w / 2), -float(h / 2), 0), width(float(w), 0, 0), height(0, float(h), 0);
  auto* v = new osg::Vec3Array;
  v->push_back(corner + height);
  v->push_back(corner);
  v->push_back(corner + width);
  v->push_back(corner + width + height);
  g->setVertexArray(v);
  g->dirtyBound();
}

}  // namespace

bool Image::build() {
  // On an object already built, just the corners are refitted to the image's present size; nodes,
  // state and texture stay. This is the path setPixels() takes.
  if (root.valid() && quad.valid() && image.valid()) {
    fillQuad(quad.get(), image->s(), image->t());
    return true;
  }
  osg::ref_ptr<osg::Texture2D> texture;
  if (!fileName.empty()) {
    auto it = imageCache.find(fileName);
    if (it != imageCache.end()) {
      texture = it->second;
      image = texture->getImage();
    } else {
      image = readPictureFile(fileName);
      if (image.valid()) {
        texture = new osg::Texture2D(image.get());
        // Pictures keep their own size (every current driver takes any size): no blurring
        // rescale to a power of two.
        texture->setResizeNonPowerOfTwoHint(false);
        // A failed read is not cached, so a later build of the same name tries the file again. The
        // grey substitute below stays out of the cache too.
        imageCache[fileName] = texture;
      }
    }
  }
  if (!image.valid()) {
    image = new osg::Image;
    image->allocateImage(1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    if (!image->data()) return false;
    // A fixed mid grey, so a missing picture always looks the same.
    unsigned char* px = image->data();
    px[0] = px[1] = px[2] = 128;
    px[3] = 255;
    texture = new osg::Texture2D(image.get());
  }
  // Marks the pixels as changeable, since setPixels() replaces them inside this same image object
  // while the texture goes on referring to it.
  image->setDataVariance(osg::Object::DYNAMIC);

  quad = new osg::Geometry;
  fillQuad(quad.get(), image->s(), image->t());
  auto* tc = new osg::Vec2Array;
  tc->push_back(osg::Vec2(0, 1));
  tc->push_back(osg::Vec2(0, 0));
  tc->push_back(osg::Vec2(1, 0));
  tc->push_back(osg::Vec2(1, 1));
  quad->setTexCoordArray(0, tc);
  auto* colours = new osg::Vec4Array;
  colours->push_back(osg::Vec4(1, 1, 1, 1));
  quad->setColorArray(colours, osg::Array::BIND_OVERALL);
  auto* normals = new osg::Vec3Array;
  normals->push_back(osg::Vec3(0, 0, 1));
  quad->setNormalArray(normals, osg::Array::BIND_OVERALL);
  quad->addPrimitiveSet(new osg::DrawArrays(osg::PrimitiveSet::QUADS, 0, 4));
  // A compiled display list would keep the old corners after fillQuad() has replaced the vertex
  // array.
  quad->setUseDisplayList(false);
  quad->setUseVertexBufferObjects(true);
  // The texture sits on the quad's own state set, not on the root's; the destructor looks for it
  // there.
  quad->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture.get(), osg::StateAttribute::ON);

  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  geode->addDrawable(quad.get());
  geode->getOrCreateStateSet()->setMode(GL_RESCALE_NORMAL, osg::StateAttribute::ON);
  geode->getOrCreateStateSet()->setMode(GL_NORMALIZE, osg::StateAttribute::ON);

  osg::ref_ptr<osg::MatrixTransform> t;
  // Either type is a MatrixTransform, which update() requires before it places the picture.
  if (globe) t = new AutoRotateMatrixTransform(nullptr);
  else t = new osg::MatrixTransform;
  t->addChild(geode.get());
  osg::StateSet* ss = t->getOrCreateStateSet();
  auto* mat = new osg::Material;
  osg::Vec4 c{float(red), float(green), float(blue), float(alpha)};
  mat->setAmbient(osg::Material::FRONT_AND_BACK, c);
  mat->setDiffuse(osg::Material::FRONT_AND_BACK, c);
  mat->setAlpha(osg::Material::FRONT_AND_BACK, float(alpha));
  mat->setColorMode(osg::Material::AMBIENT_AND_DIFFUSE);
  mat->setSpecular(osg::Material::FRONT_AND_BACK, osg::Vec4(objectSpecularColor, 1));
  mat->setEmission(osg::Material::FRONT_AND_BACK, osg::Vec4(objectEmissionColor, 1));
  mat->setShininess(osg::Material::FRONT_AND_BACK, 100);
  // OVERRIDE makes this material win over materials set further down in the picture's subgraph.
  ss->setAttributeAndModes(mat, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
  auto* lm = new osg::LightModel;
  lm->setColorControl(osg::LightModel::SINGLE_COLOR);
  ss->setAttributeAndModes(lm, osg::StateAttribute::ON);
  ss->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
                           osg::StateAttribute::ON);
  ss->setRenderBinDetails(kSortedObjectBinNumber, sortedObjectBinName());
  ss->setTextureAttributeAndModes(0, new osg::TexEnv(osg::TexEnv::MODULATE), osg::StateAttribute::ON);
  // Kind 1 is drawn unlit by the fixed pipeline. Other values use the object shaders, which
  // receive the colour and alpha as uniforms at build time; the sampler value 0 is the texture
  // unit the quad's texture is bound to.
  if (kind == 1) {
    ss->removeAttribute(osg::StateAttribute::PROGRAM);
    ss->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
  } else {
    osg::Program* program = sharedObjectProgram("/object/image_vert.glsl", "/object/object_frag.glsl");
    ss->setAttributeAndModes(program, osg::StateAttribute::ON);
    ss->addUniform(new osg::Uniform("diffuseTexture", 0));
    ss->addUniform(new osg::Uniform("alpha", float(alpha)));
    ss->addUniform(new osg::Uniform("mult", osg::Vec3(float(red), float(green), float(blue))));
    ss->addUniform(new osg::Uniform("add", osg::Vec3(0, 0, 0)));
  }
  // With culling off, the quad can be seen from both sides.
  ss->setAttributeAndModes(new osg::CullFace(osg::CullFace::FRONT), osg::StateAttribute::OFF);
  root = t;
  return Object::build();
}

void Image::update() {
  if (!root.valid()) return;
  osg::StateSet* ss = root->getOrCreateStateSet();
  bool lit = highlightState != HighlightNone;
  if (auto* te = dynamic_cast<osg::TexEnv*>(ss->getTextureAttribute(0, osg::StateAttribute::TEXENV)))
    te->setMode(lit ? osg::TexEnv::BLEND : osg::TexEnv::MODULATE);
  if (auto* mat = dynamic_cast<osg::Material*>(ss->getAttribute(osg::StateAttribute::MATERIAL))) {
    osg::Vec4 c{float(red), float(green), float(blue), float(alpha)};
    float a = float(alpha);
    // A highlighted picture is drawn fully opaque, whatever its own alpha, and BLEND mixes in the
    // highlight colour in place of multiplying by it. When the highlight ends, the next update()
    // restores the object's colour and alpha from its fields.
    if (lit) {
      highlightColour(c.r(), c.g(), c.b());
      c.a() = 1;
      a = 1;
    }
    mat->setAmbient(osg::Material::FRONT_AND_BACK, c);
    mat->setDiffuse(osg::Material::FRONT_AND_BACK, c);
    mat->setAlpha(osg::Material::FRONT_AND_BACK, a);
  }
  // Placement is worked out again just when the bounds have been invalidated, so repeated updates
  // of an unmoved picture skip it.
  if (dynamic_cast<osg::MatrixTransform*>(root.get()) && !bounds.valid())
    placeOnGlobeOrScreen(scale, true, false);
}

void Image::setPixels(unsigned char* pixels, int width, int height) {
  if (!image.valid()) return;
  // NO_DELETE leaves the buffer with the caller, who must keep it alive as long as the image
  // points at it. Rows are tightly packed (alignment 1), so width * height * 4 bytes are read.
  image->setImage(width, height, 1, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, pixels,
                  osg::Image::NO_DELETE, 1);
  build();
}

int Image::getPixelWidth() { return image.valid() ? image->s() : 0; }
int Image::getPixelHeight() { return image.valid() ? image->t() : 0; }
int Image::getPixelFormat() { return image.valid() ? int(image->getPixelFormat()) : 0; }
unsigned char* Image::getPixelData() { return image.valid() ? image->data() : nullptr; }

void clearImageCache() {
  // The keys are gathered first so that the map is not changed while it is walked. Pictures on
  // display keep their texture through their own state set; a picture built later reads its file
  // anew.
  std::vector<std::string> keys;
  for (auto& e : imageCache) keys.push_back(e.first);
  for (auto& k : keys) imageCache.erase(k);
}

}  // namespace TLV
