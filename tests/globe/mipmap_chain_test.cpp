// Mipmaps made on the CPU: the levels of a small picture texel by texel, the pictures that do
// not qualify, which textures of a scene get them, and under Xvfb that the driver holds exactly
// the levels made here and that they match the ones it would make itself.
#include <gtest/gtest.h>
#include <osg/Geode>
#include <osg/Group>
#include <osg/Image>
#include <osg/Texture2D>
#include <osgViewer/Viewer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "globe/geo/mipmap_chain.h"
#include "tests/globe/gl_test_view.h"

namespace {

// Builds small pictures with computed bytes and checks the mipmap levels made from them, first in
// memory, then through a scene, then through the driver. The fill steps by 37 and wraps at 256, so
// neighbouring bytes differ and a level averaged from the wrong texels gives other numbers. The
// memory tests work out the expected means again from the source picture. The scene test compares
// image pointers before and after the call to see which textures were given a new picture. The
// driver test draws one frame per format, reads two textures back and compares them through
// texel(), which allows for different row packing.
osg::ref_ptr<osg::Image> picture(int w, int h, GLenum format, GLenum type = GL_UNSIGNED_BYTE) {
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(w, h, 1, format, type);
  for (unsigned i = 0; i < image->getTotalSizeInBytes(); ++i) image->data()[i] = static_cast<unsigned char>(i * 37 + 11);
  return image;
}

TEST(MipmapChain, LevelsAreRoundedMeansDownToOneTexel) {
  // 4 x 2 RGB: levels 4x2, 2x1, 1x1, rows packed without gaps.
  osg::ref_ptr<osg::Image> rgb = picture(4, 2, GL_RGB);
  osg::ref_ptr<osg::Image> chain = geo::withMipmapChain(*rgb);
  ASSERT_TRUE(chain.valid());
  EXPECT_EQ(chain->getPixelFormat(), static_cast<GLenum>(GL_RGB));
  // The index arithmetic below has no row padding, so it holds only with a packing of 1.
  EXPECT_EQ(chain->getPacking(), 1u);
  ASSERT_EQ(chain->getNumMipmapLevels(), 3u);
  auto in = [&](int x, int y, int c) { return int(rgb->data(x, y)[c]); };
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(chain->data()[(y * 4 + x) * 3 + c], in(x, y, c));
  const unsigned char* one = chain->getMipmapData(1);
  for (int x = 0; x < 2; ++x)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(one[x * 3 + c], (in(2 * x, 0, c) + in(2 * x + 1, 0, c) + in(2 * x, 1, c) + in(2 * x + 1, 1, c) + 2) / 4)
          << x << " " << c;
  // The last level is 1 x 1 from a 2 x 1 level: its row is read twice.
  const unsigned char* last = chain->getMipmapData(2);
  // With 97 and 127 in channel 0 of the level above, this is (194 + 254 + 2) / 4 = 112.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(last[c], (2 * one[c] + 2 * one[3 + c] + 2) / 4);

  // RGBA keeps its alpha; a tall picture halves down to 1 x 1 too.
  osg::ref_ptr<osg::Image> rgba = picture(2, 8, GL_RGBA);
  // This assignment drops the first chain, so the pointers into its levels must not be used from
  // here on.
  chain = geo::withMipmapChain(*rgba);
  ASSERT_TRUE(chain.valid());
  EXPECT_EQ(chain->getPixelFormat(), static_cast<GLenum>(GL_RGBA));
  // The sizes are 2x8, 1x4, 1x2 and 1x1: the width stays at 1 while the height goes on halving.
  EXPECT_EQ(chain->getNumMipmapLevels(), 4u);
  EXPECT_EQ(std::memcmp(chain->data(), rgba->data(), 2 * 8 * 4), 0);
}

TEST(MipmapChain, OtherPicturesGetNone) {
  struct Case {
    const char* what;
    osg::ref_ptr<osg::Image> image;
  } cases[] = {{"sides not powers of two", picture(6, 4, GL_RGB)},
               {"grey", picture(4, 4, GL_LUMINANCE)},
               {"floats", picture(4, 4, GL_RGBA, GL_FLOAT)},
               {"no pixels", new osg::Image}};
  for (const Case& c : cases) EXPECT_FALSE(geo::withMipmapChain(*c.image).valid()) << c.what;
  osg::ref_ptr<osg::Image> chain = geo::withMipmapChain(*picture(4, 4, GL_RGB));
  EXPECT_FALSE(geo::withMipmapChain(*chain).valid()) << "already has mipmaps";
}

TEST(MipmapChain, TexturesOfASceneGetThemUnlessSomethingElseMayChangeThePicture) {
  osg::ref_ptr<osg::Group> root = new osg::Group;
  auto textured = [&](osg::Texture2D* t) {
    osg::ref_ptr<osg::Geode> g = new osg::Geode;
    g->getOrCreateStateSet()->setTextureAttributeAndModes(0, t, osg::StateAttribute::ON);
    root->addChild(g.get());
  };
  // The temporary reference ends with this statement, leaving the texture as the picture's only
  // owner. That is what sets it apart from the shared case below.
  osg::ref_ptr<osg::Texture2D> plain = new osg::Texture2D(picture(8, 8, GL_RGB).get());
  osg::ref_ptr<osg::Image> keptElsewhere = picture(8, 8, GL_RGB);
  osg::ref_ptr<osg::Texture2D> shared = new osg::Texture2D(keptElsewhere.get());
  osg::ref_ptr<osg::Texture2D> dynamic = new osg::Texture2D(picture(8, 8, GL_RGB).get());
  dynamic->setDataVariance(osg::Object::DYNAMIC);
  osg::ref_ptr<osg::Texture2D> linear = new osg::Texture2D(picture(8, 8, GL_RGB).get());
  // A plain linear minifying filter never samples mipmaps, so a chain would be of no use here.
  linear->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
  for (osg::Texture2D* t : {plain.get(), shared.get(), dynamic.get(), linear.get()}) textured(t);
  // The same state set twice in the scene is visited once.
  root->addChild(root->getChild(0));
  // Raw pointers on purpose: a ref_ptr would count as another owner and make the plain picture
  // look shared.
  const osg::Image* before[] = {plain->getImage(), shared->getImage(), dynamic->getImage(), linear->getImage()};

  geo::giveTexturesMipmapChains(*root);
  EXPECT_TRUE(plain->getImage()->isMipmap());
  EXPECT_EQ(plain->getImage()->getNumMipmapLevels(), 4u);
  EXPECT_NE(plain->getImage(), before[0]);
  EXPECT_EQ(shared->getImage(), before[1]);
  EXPECT_EQ(dynamic->getImage(), before[2]);
  EXPECT_EQ(linear->getImage(), before[3]);
  EXPECT_FALSE(keptElsewhere->isMipmap());
}

// Texel (x, y), channel c of mipmap `level` of `image`, whose rows follow its own packing.
int texel(const osg::Image& image, unsigned level, int w, int x, int y, int c) {
  // The width must be that of the level, not of the whole picture. One RGB texel makes a row of 3
  // bytes at packing 1 but 4 at packing 4.
  const unsigned row = osg::Image::computeRowWidthInBytes(w, image.getPixelFormat(), image.getDataType(),
                                                         image.getPacking());
  const unsigned size = osg::Image::computePixelSizeInBits(image.getPixelFormat(), image.getDataType()) / 8;
  return image.getMipmapData(level)[y * row + x * size + c];
}

TEST(MipmapChain, TheDriverHoldsTheLevelsMadeHereAndTheyMatchItsOwn) {
  // As the program sets it: no immutable texture storage.
  setenv("OSG_GL_TEXTURE_STORAGE", "OFF", 1);
  // Opened only after the variable is set, because OSG reads it while setting up a context.
  SmallGlView view;
  if (!view.open(32)) GTEST_SKIP() << view.missing;
  osgViewer::Viewer* viewer = view.viewer.get();
  viewer->setSceneData(new osg::Group);
  for (GLenum format : {GLenum(GL_RGB), GLenum(GL_RGBA)}) {
    const int channels = format == GL_RGB ? 3 : 4;
    // A picture with detail at every scale: smooth gradients and a checkerboard.
    osg::ref_ptr<osg::Image> source = new osg::Image;
    source->allocateImage(64, 32, 1, format, GL_UNSIGNED_BYTE);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        unsigned char* p = source->data(x, y);
        p[0] = static_cast<unsigned char>(x * 4);
        p[1] = static_cast<unsigned char>(y * 8);
        // Cells 3 texels wide straddle the 2 x 2 blocks: the block at x = 2, y = 0 holds 20 and
        // 230 twice each and averages to 125.
        p[2] = ((x / 3 + y / 2) % 2) ? 230 : 20;
        if (channels == 4) p[3] = static_cast<unsigned char>(255 - x);
      }
    osg::ref_ptr<osg::Image> chain = geo::withMipmapChain(*source);
    ASSERT_TRUE(chain.valid());
    osg::ref_ptr<osg::Texture2D> ours = new osg::Texture2D(chain.get());
    // This copy has no levels of its own, and the texture's default filter uses mipmaps, so the
    // driver has to generate them.
    osg::ref_ptr<osg::Texture2D> drivers = new osg::Texture2D(new osg::Image(*source, osg::CopyOp::DEEP_COPY_ALL));
    osg::ref_ptr<TextureReadBack> read = new TextureReadBack(GL_UNSIGNED_BYTE);
    // The order matters: the images read back are taken by the same index below.
    read->textures = {ours, drivers};
    viewer->getCamera()->setFinalDrawCallback(read.get());
    viewer->frame();
    ASSERT_EQ(read->images.size(), 2u);
    const osg::Image& got = *read->images[0];
    const osg::Image& theirs = *read->images[1];
    ASSERT_EQ(got.getNumMipmapLevels(), chain->getNumMipmapLevels());
    ASSERT_EQ(theirs.getNumMipmapLevels(), chain->getNumMipmapLevels());
    for (unsigned level = 0; level < chain->getNumMipmapLevels(); ++level) {
      // The shorter side reaches 1 first: at level 6, 32 >> 6 is 0 and is held at 1.
      const int w = std::max(1, 64 >> level), h = std::max(1, 32 >> level);
      int differ = 0, largest = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int c = 0; c < channels; ++c) {
            const int made = texel(*chain, level, w, x, y, c);
            differ += texel(got, level, w, x, y, c) != made;
            largest = std::max(largest, std::abs(made - texel(theirs, level, w, x, y, c)));
          }
      EXPECT_EQ(differ, 0) << channels << " channels, level " << level << " as uploaded";
      // One step of difference is allowed because a driver may round its means differently; the
      // uploaded levels must match exactly.
      EXPECT_LE(largest, 1) << channels << " channels, level " << level << " against the driver's own";
    }
    viewer->getCamera()->setFinalDrawCallback(nullptr);
  }
}

}  // namespace
