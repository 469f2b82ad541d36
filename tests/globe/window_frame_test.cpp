// What the 3D view's window shows equals what a read-back of the same frame gives, pixel for
// pixel, whether the frame goes through the capture pass (depth of field, a screen-fixed
// picture with its drop shadow) or the window shows the scene's target directly; and the view
// leaves out the passes that would draw nothing; a frame with nothing changed is shown again
// without drawing the scene.
#include <gtest/gtest.h>

#include <osg/Image>
#include <osgDB/WriteFile>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "globe/frame_render.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "scene/object_factories.h"
#include "app/wiring/layer_wiring.h"
#include "scene/scene_object.h"
#include "tests/globe/globe_test_support.h"

namespace {

constexpr int W = 320, H = 240;

// The window's picture, read from its back buffer right after the display camera drew it
// (bottom row first, RGB).
std::vector<uint8_t> windowPixels;
struct WindowReader : osg::Camera::DrawCallback {
  void operator()(osg::RenderInfo&) const override {
    windowPixels.assign(static_cast<size_t>(W) * H * 3, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, windowPixels.data());
  }
};

// Pixels where the read-back (top row first, BGR) and the window differ.
int differingPixels(const std::vector<uint8_t>& bgr, const std::vector<uint8_t>& window) {
  int n = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint8_t* a = &bgr[(static_cast<size_t>(y) * W + x) * 3];
      const uint8_t* b = &window[(static_cast<size_t>(H - 1 - y) * W + x) * 3];
      if (a[0] != b[2] || a[1] != b[1] || a[2] != b[0]) ++n;
    }
  return n;
}

std::string orangePicture() {
  const std::string path = globe_test::scratchFolder("window_frame") + "/orange.png";
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(32, 32, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  for (int i = 0; i < 32 * 32; ++i) {
    uint8_t* p = image->data() + 4 * i;
    p[0] = 255, p[1] = 160, p[2] = 0, p[3] = 255;
  }
  osgDB::writeImageFile(*image, path);
  return path;
}

struct WindowFrameFixture : ::testing::Test {
  void SetUp() override {
    TLV::registerSceneHooks();
    sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
    if (!platform::fileExists(sceneDataPath + "static/main_fs.glsl")) GTEST_SKIP() << "scene data not generated";
    globe_test::makeScene(scene, W, H);
    if (!scene.viewClass) GTEST_SKIP() << "no OpenGL context";
    scene.earth->displayCamera->setFinalDrawCallback(new WindowReader);
    scene.earth->clockRunning = false;
    scene.earth->sceneTime = 3.0;
    // The sea, the sky and the horizon: the ocean, its mirror pass and the sky pass all draw.
    globe_test::lookAt(scene.earth, 0, -30, 4000, 0, -8);
  }
  globe_test::RenderedScene scene;
};

TEST_F(WindowFrameFixture, TheWindowShowsTheFrameAReadBackGives) {
  TLV::Earth* e = scene.earth;
  TLV::Image* fixed = nullptr;
  struct Case {
    const char* name;
    std::function<void()> set, unset;
    bool capturePass;
  };
  const Case cases[] = {
      {"plain", [] {}, [] {}, false},
      {"depth_of_field", [&] { e->dofEnabled = 1, e->dofStrength = 200; }, [&] { e->dofEnabled = 0; }, true},
      {"screen_fixed_picture",
       [&] {
         fixed = TLV::createImage(nullptr, platform::utf8ToUtf16(orangePicture()));
         ASSERT_NE(fixed, nullptr);
         fixed->setLongitude(100);
         fixed->setLatitude(120);
         fixed->setScale(2);
         e->addObject(fixed);
         e->staticGroup->getChild(0)->getStateSet()->getUniform("alpha")->set(1.0f);
       },
       [&] { e->removeObject(fixed); }, true},
      {"mirror_off", [&] { e->reflectionUniform->set(false); }, [&] { e->reflectionUniform->set(true); }, false},
  };
  globe_test::render(scene, true);
  for (const Case& c : cases) {
    c.set();
    const std::vector<uint8_t> readBack = globe_test::render(scene, false);
    globe_test::writeBgrPng(std::string("window_frame_") + c.name + ".png", readBack, W, H);
    windowPixels.clear();
    renderFrameToBuffer(e, nullptr, W, H, 0, 0, false);
    ASSERT_EQ(windowPixels.size(), readBack.size()) << c.name;
    EXPECT_EQ(differingPixels(readBack, windowPixels), 0) << c.name;
    EXPECT_EQ(e->captureCamera->getNodeMask() != 0, c.capturePass)
        << c.name << ": the capture pass runs only when it changes the picture";
    // The drop-shadow layer only draws while a screen-fixed object casts a shadow.
    EXPECT_EQ(e->staticGroup->getNodeMask() != 0, std::string(c.name) == "screen_fixed_picture") << c.name;
    c.unset();
  }
}

// The window picture of a render without a buffer, with or without leave to show the last frame
// again.
std::vector<uint8_t> windowRender(TLV::Earth* e, bool mayShowLast) {
  windowPixels.clear();
  e->mayShowLastFrame = mayShowLast;
  renderFrameToBuffer(e, nullptr, W, H, 0, 0, false);
  e->mayShowLastFrame = false;
  return windowPixels;
}

TEST_F(WindowFrameFixture, AnUnchangedViewShowsItsLastFrameAgainAndAnyChangeIsDrawn) {
  TLV::Earth* e = scene.earth;
  globe_test::render(scene, true);
  ASSERT_EQ(e->pendingTileRequests(), 0);
  const std::vector<uint8_t> first = windowRender(e, false);
  ASSERT_EQ(first.size(), static_cast<size_t>(W) * H * 3);

  // Nothing changed: the first frame with leave is drawn once more (what a frame draws may
  // follow a change a frame late), then the last frame is shown again, the same picture.
  unsigned long long shown = e->framesShownAgain;
  EXPECT_EQ(windowRender(e, true), first);
  EXPECT_EQ(e->framesShownAgain, shown);
  EXPECT_EQ(windowRender(e, true), first);
  EXPECT_EQ(e->framesShownAgain, shown + 1);
  EXPECT_EQ(windowRender(e, true), first);
  EXPECT_EQ(e->framesShownAgain, shown + 2);
  // The scene is not drawn for it: a change of the scene's content, which only the caller
  // knows of (it then gives no leave), is not seen until a render draws anew.
  ASSERT_TRUE(e->atmosphereNode.valid());
  const osg::Node::NodeMask skyMask = e->atmosphereNode->getNodeMask();
  e->atmosphereNode->setNodeMask(0);
  EXPECT_EQ(windowRender(e, true), first);
  EXPECT_NE(windowRender(e, false), first);
  e->atmosphereNode->setNodeMask(skyMask);
  EXPECT_EQ(windowRender(e, false), first);

  // Each of these changes what the frame is drawn from: the render draws it anew, and the
  // window shows what a fresh draw of the same state shows.
  struct Case {
    const char* name;
    std::function<void()> change;
    // Whether this view shows the change (the sea's waves at this distance hardly do).
    enum { Same, Changes, Either } picture;
  };
  const Case cases[] = {
      {"no_leave", [] {}, Case::Same},
      {"camera", [&] { globe_test::lookAt(e, 0, -30, 5000, 20, -8); }, Case::Changes},
      {"scene_clock", [&] { e->sceneTime = 7.5; }, Case::Either},
      {"sun", [&] { e->sunLongitude = e->sunLongitude + 100; }, Case::Changes},
      {"depth_of_field", [&] { e->dofEnabled = 1, e->dofStrength = 200; }, Case::Changes},
      {"read_back_between", [&] { globe_test::render(scene, false); }, Case::Same},
      {"waited_render_between", [&] { globe_test::render(scene, true); }, Case::Same},
  };
  for (const Case& c : cases) {
    windowRender(e, true);
    const std::vector<uint8_t> before = windowRender(e, true);  // shown again: nothing changed
    c.change();
    shown = e->framesShownAgain;
    const std::vector<uint8_t> after = windowRender(e, std::string(c.name) != "no_leave");
    EXPECT_EQ(e->framesShownAgain, shown) << c.name << ": the frame is drawn anew";
    if (c.picture != Case::Either) EXPECT_EQ(after != before, c.picture == Case::Changes) << c.name;
    EXPECT_EQ(after, windowRender(e, false)) << c.name << ": the window shows what a fresh draw shows";
    // And with nothing changed after it, the render after the next shows that frame again.
    EXPECT_EQ(windowRender(e, true), after) << c.name;
    EXPECT_EQ(e->framesShownAgain, shown) << c.name;
    EXPECT_EQ(windowRender(e, true), after) << c.name;
    EXPECT_EQ(e->framesShownAgain, shown + 1) << c.name;
  }
}

}  // namespace
