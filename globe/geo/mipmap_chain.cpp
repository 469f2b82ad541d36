// Mipmaps made on the CPU (see globe/geo/mipmap_chain.h).
#include "globe/geo/mipmap_chain.h"

#include "globe/geo/range_checked.h"

#include <osg/NodeVisitor>
#include <osg/StateSet>
#include <osg/Texture2D>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace geo {

namespace {

// A power of two has a single bit set: 8 & 7 is 0, while 6 & 5 is 4. Zero and negative sides are
// refused first.
bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

bool filtersWithMipmaps(const osg::Texture& t) {
  switch (t.getFilter(osg::Texture::MIN_FILTER)) {
    case osg::Texture::LINEAR_MIPMAP_LINEAR:
    case osg::Texture::LINEAR_MIPMAP_NEAREST:
    case osg::Texture::NEAREST_MIPMAP_LINEAR:
    case osg::Texture::NEAREST_MIPMAP_NEAREST:
      return true;
    default:
      return false;
  }
}

// Fills each level after the first of a chain packed in `data` from the level above it; a side
// of 1 above is read twice. Only the chain being made is read and written: ThreadSanitizer
// checks it as one range (withMipmapChain).
TLV_RANGE_CHECKED void fillLevels(unsigned char* data, const std::vector<std::pair<int, int>>& sizes,
                                  const osg::Image::MipmapDataType& offsets, int channels) {
  // Byte offset of the level being read, 0 for the full picture. The offsets list starts at level
  // 1, hence the index level - 1 below.
  size_t above = 0;
  for (size_t level = 1; level < sizes.size(); ++level) {
    const int aw = sizes[level - 1].first, ah = sizes[level - 1].second;
    const int w = sizes[level].first, h = sizes[level].second;
    const size_t here = offsets[level - 1];
    // Where the level above is one texel wide, a step of 0 makes both horizontal reads hit that
    // same texel instead of running into the next row.
    const size_t step = aw > 1 ? channels : 0;
    for (int y = 0; y < h; ++y) {
      // The clamp to ah - 1 does the same for height: with a single row above, 2 * y + 1 would be
      // row 1, which does not exist, so row 0 is read twice.
      const unsigned char* row0 = data + above + static_cast<size_t>(std::min(2 * y, ah - 1)) * aw * channels;
      const unsigned char* row1 = data + above + static_cast<size_t>(std::min(2 * y + 1, ah - 1)) * aw * channels;
      unsigned char* out = data + here + static_cast<size_t>(y) * w * channels;
      for (int x = 0; x < w; ++x, out += channels) {
        const unsigned char* a0 = row0 + static_cast<size_t>(x) * 2 * step;
        const unsigned char* a1 = row1 + static_cast<size_t>(x) * 2 * step;
        // Adding 2 before dividing by 4 rounds to nearest: 10, 11, 12 and 13 sum to 46, and 48 / 4
        // gives 12. The largest sum, 4 * 255 + 2, still divides to 255, so the byte cannot
        // overflow.
        for (int c = 0; c < channels; ++c)
          out[c] = static_cast<unsigned char>((a0[c] + a0[c + step] + a1[c] + a1[c + step] + 2) / 4);
      }
    }
    above = here;
  }
}

class ChainGiver : public osg::NodeVisitor {
 public:
  // Visits all children, so the ones a switch or a level of detail currently hides get their
  // chains too.
  ChainGiver() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
  void apply(osg::Node& node) override {
    if (osg::StateSet* ss = node.getStateSet()) give(*ss);
    traverse(node);
  }

 private:
  void give(osg::StateSet& ss) {
    // A state set shared by several nodes is handled only at the first visit.
    if (!seen.insert(&ss).second) return;
    for (unsigned unit = 0; unit < ss.getTextureAttributeList().size(); ++unit) {
      auto* t = dynamic_cast<osg::Texture2D*>(ss.getTextureAttribute(unit, osg::StateAttribute::TEXTURE));
      if (!t || t->getDataVariance() == osg::Object::DYNAMIC || t->getSubloadCallback() || !filtersWithMipmaps(*t))
        continue;
      osg::Image* image = t->getImage();
      // A count of 1 means this texture is the sole holder. A picture shared by two textures
      // counts 2 and is skipped for both.
      if (!image || image->isMipmap() || image->referenceCount() != 1 ||
          image->getDataVariance() == osg::Object::DYNAMIC)
        continue;
      osg::ref_ptr<osg::Image> chain = withMipmapChain(*image);
      // This drops the last reference to the old picture, so image must not be used after it.
      if (chain.valid()) t->setImage(chain.get());
    }
  }
  std::set<const osg::StateSet*> seen;
};

}  // namespace

osg::ref_ptr<osg::Image> withMipmapChain(const osg::Image& picture) {
  const GLenum format = picture.getPixelFormat();
  if (picture.getDataType() != GL_UNSIGNED_BYTE || (format != GL_RGB && format != GL_RGBA) || !picture.data() ||
      !powerOfTwo(picture.s()) || !powerOfTwo(picture.t()) || picture.r() != 1 || picture.isMipmap())
    return nullptr;
  const int width = picture.s(), height = picture.t();
  const int channels = format == GL_RGBA ? 4 : 3;
  // Levels down to 1x1, each side halved and kept at least 1; rows packed without gaps.
  std::vector<std::pair<int, int>> sizes{{width, height}};
  // An 8x2 picture gives 8x2, 4x1, 2x1 and 1x1: the shorter side stays at 1 while the longer one
  // goes on halving.
  while (sizes.back().first > 1 || sizes.back().second > 1)
    sizes.emplace_back(std::max(1, sizes.back().first / 2), std::max(1, sizes.back().second / 2));
  osg::Image::MipmapDataType offsets;
  size_t total = 0;
  for (size_t level = 0; level < sizes.size(); ++level) {
    // Level 0 gets no entry, as its offset is always 0. For a 4x4 RGBA picture the levels take 64,
    // 16 and 4 bytes, so the offsets are 64 and 80 and the total is 84.
    if (level > 0) offsets.push_back(static_cast<unsigned int>(total));
    total += static_cast<size_t>(sizes[level].first) * sizes[level].second * channels;
  }
  auto* data = new unsigned char[total];
  const size_t row = static_cast<size_t>(width) * channels;
  // Copied row by row because the source's rows may be padded, while fillLevels expects them
  // packed.
  for (int y = 0; y < height; ++y) std::memcpy(data + y * row, picture.data(0, y), row);
  fillLevels(data, sizes, offsets, channels);
  noteRangeWritten(data, total);
  osg::ref_ptr<osg::Image> chain = new osg::Image;
  // The image takes over the buffer and frees it with delete[], matching the new[] above. The
  // packing of 1 is needed because RGB rows need not be a multiple of 4 bytes: a row of 2 texels
  // has 6.
  chain->setImage(width, height, 1, picture.getInternalTextureFormat(), format, GL_UNSIGNED_BYTE, data,
                  osg::Image::USE_NEW_DELETE, 1);
  // Has to follow setImage, which clears any mipmap offsets.
  chain->setMipmapLevels(offsets);
  chain->setFileName(picture.getFileName());
  chain->setOrigin(picture.getOrigin());
  return chain;
}

void giveTexturesMipmapChains(osg::Node& root) {
  ChainGiver giver;
  root.accept(giver);
}

}  // namespace geo
