// Shadows on the real view. A white screen-fixed picture over the globe casts its drop shadow
// (offset by the static light's angle and distance) only while its root node carries one of the
// casts-shadow bits 0xFF00; other bits (the pick bit, the main shadow pass's 0x80, a
// receives-shadow bit) give none. The views are written as PNGs under the test output folder.
#include <gtest/gtest.h>

#include <osg/Image>
#include <osgDB/WriteFile>

#include <cmath>
#include <cstring>

#include "globe/earth.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "scene/object_factories.h"
#include "scene/scene_hooks.h"
#include "scene/scene_object.h"
#include "tests/globe/globe_test_support.h"

namespace {

constexpr int W = 400, H = 300;

std::string whitePicture() {
  const std::string path = globe_test::scratchFolder("shadow_pictures") + "/white.png";
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(40, 40, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  std::memset(image->data(), 255, 40 * 40 * 4);
  osgDB::writeImageFile(*image, path);
  return path;
}

// Mean brightness of a square (rows from the top).
double meanLevel(const std::vector<uint8_t>& bgr, int x0, int y0, int size) {
  double sum = 0;
  for (int y = y0; y < y0 + size; ++y)
    for (int x = x0; x < x0 + size; ++x) {
      const uint8_t* p = &bgr[(static_cast<size_t>(y) * W + x) * 3];
      sum += (p[0] + p[1] + p[2]) / 3.0;
    }
  return sum / (size * size);
}

struct DropShadowFixture : ::testing::Test {
  void SetUp() override {
    TLV::registerSceneHooks();
    sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
    if (!platform::fileExists(sceneDataPath + "static/main_fs.glsl")) GTEST_SKIP() << "scene data not generated";
    globe_test::makeScene(scene, W, H);
    if (!scene.viewClass) GTEST_SKIP() << "no OpenGL context";
    // A distant globe without map layers: an even bright background behind the picture.
    globe_test::lookAt(scene.earth, 0, 0, 6.0e7, 0, -90);
  }
  globe_test::RenderedScene scene;
};

TEST_F(DropShadowFixture, OnlyTheCastsShadowBitsGiveADropShadow) {
  TLV::Earth* e = scene.earth;
  TLV::Image* picture = TLV::createImage(nullptr, platform::utf8ToUtf16(whitePicture()));
  ASSERT_NE(picture, nullptr);
  // Screen-fixed: x and y in pixels from the bottom left; the picture is 80 x 80 pixels.
  picture->setLongitude(100);
  picture->setLatitude(200);
  picture->setScale(2);
  e->addObject(picture);
  ASSERT_TRUE(e->staticGroup.valid() && e->staticGroup->getNumChildren() > 0);
  osg::StateSet* shadowState = e->staticGroup->getChild(0)->getStateSet();
  ASSERT_TRUE(shadowState && shadowState->getUniform("alpha"));
  shadowState->getUniform("alpha")->set(1.0f);
  // A long shadow towards the lower right (135 degrees), 20 pixels.
  e->staticLightAngle = 135.0;
  e->staticOffset = 20.0;
  osg::Node* root = picture->root.get();
  ASSERT_NE(root, nullptr);
  const unsigned base = root->getNodeMask() & ~0xFFFFFF80u & ~0x80u;

  // The shadow falls right of and below the picture: sample the strip that only the shadow
  // covers (picture spans x 60..140, rows 60..140 from the top; the shadow 14 px right, 14 down).
  struct Case {
    const char* name;
    unsigned bits;
    bool shadow;
  };
  const Case cases[] = {
      {"cast_0x100", 0x100, true},     {"cast_0x4000", 0x4000, true}, {"cast_0x8000", 0x8000, true},
      {"no_cast_bits", 0x0, false},    {"main_pass_0x80", 0x80, false},
      {"receive_0x10000", 0x10000, false},
  };
  auto stripLevel = [&](const Case& c) {
    root->setNodeMask(base | c.bits);
    std::vector<uint8_t> frame = globe_test::render(scene, true);
    globe_test::writeBgrPng(std::string("drop_shadow_") + c.name + ".png", frame, W, H);
    const double strip = meanLevel(frame, 143, 100, 8);  // beside the picture, in the shadow's reach
    const double inside = meanLevel(frame, 90, 90, 20);  // the picture itself
    std::printf("%-16s picture %.0f, shadow strip %.0f\n", c.name, inside, strip);
    EXPECT_GT(inside, 200.0) << c.name << ": the picture itself always shows";
    return strip;
  };
  const double bare = stripLevel(cases[3]);
  for (const Case& c : cases) {
    const double strip = stripLevel(c);
    if (c.shadow) {
      EXPECT_GT(std::fabs(strip - bare), 10.0) << c.name << " casts a drop shadow";
    } else {
      EXPECT_NEAR(strip, bare, 1.0) << c.name << " casts none";
    }
  }
  e->removeObject(picture);
}

}  // namespace
