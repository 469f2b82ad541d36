// Shadows on the real view. A white screen-fixed picture over the globe casts its drop shadow
// (offset by the static light's angle and distance) only while its root node carries one of the
// casts-shadow bits 0xFF00; other bits (the pick bit, the main shadow pass's 0x80, a
// receives-shadow bit) give none. The views are written as PNGs under the test output folder.
#include <gtest/gtest.h>

#include <osg/Image>
#include <osgDB/WriteFile>

#include <cmath>
#include <cstring>
#include <fstream>

#include <osg/Geode>
#include <osg/LightSource>
#include <osg/ShapeDrawable>
#include <osgShadow/ShadowedScene>
#include <osgViewer/Viewer>

#include "globe/earth.h"
#include "globe/map_layers.h"
#include "globe/ocean.h"
#include "globe/shadow_map.h"
#include "globe/sorted_object_bin.h"
#include "globe/sky/sky_settings.h"
#include "globe/visual_settings.h"
#include "model/project_reset.h"
#include "model/project_settings.h"
#include "scene/itinerary.h"
#include "scene/marker_shape.h"
#include "scene/object3d.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "scene/object_factories.h"
#include "app/wiring/layer_wiring.h"
#include "scene/scene_object.h"
#include "tests/globe/gl_test_view.h"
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

// The extended shadow map on a small scene of its own: a ground square (receiver) lit by a
// directional sun, a box above it (caster, bit 0x80) and a second box without the caster bit.
// The receiver's shader darkens what the main depth map says is in shadow, through the
// technique's "shadow_transform": only the caster's shadow appears.
const char* kReceiverVertex = R"(#version 120
varying vec4 eyePos;
void main() { eyePos = gl_ModelViewMatrix * gl_Vertex; gl_Position = ftransform(); gl_FrontColor = gl_Color; }
)";
const char* kReceiverFragment = R"(#version 120
uniform int shadow_pass;
uniform mat4 shadow_transform;
uniform sampler2DShadow osgShadow_shadowTextureD;
varying vec4 eyePos;
void main() {
  float lit = 1.0;
  if (shadow_pass == 1) {
    vec4 c = shadow_transform * eyePos;
    c /= c.w;
    // The map covers the casters' box: receivers beyond its far plane compare at depth 1.
    if (all(greaterThan(c.xy, vec2(0.0))) && all(lessThan(c.xy, vec2(1.0))))
      lit = shadow2D(osgShadow_shadowTextureD, vec3(c.xy, min(c.z, 1.0))).r;
  }
  gl_FragColor = vec4(gl_Color.rgb * (0.25 + 0.75 * lit), 1.0);
}
)";

osg::ref_ptr<osg::Geode> box(const osg::Vec3& centre, float size, const osg::Vec4& colour) {
  osg::ref_ptr<osg::ShapeDrawable> d = new osg::ShapeDrawable(new osg::Box(centre, size));
  d->setColor(colour);
  osg::ref_ptr<osg::Geode> g = new osg::Geode;
  g->addDrawable(d.get());
  return g;
}

TEST(ShadowMapEx, UniformsSizeAndCopies) {
  osg::ref_ptr<osgShadow::ShadowMapEx> t = new osgShadow::ShadowMapEx;
  EXPECT_STREQ(t->className(), "ShadowMapEx");
  EXPECT_STREQ(t->libraryName(), "osgShadow");
  t->buildUniforms();
  const char* names[] = {"osgShadow_baseTexture0", "osgShadow_baseTexture1", "osgShadow_baseTexture2",
                         "osgShadow_baseTexture3", "osgShadow_baseTexture4", "osgShadow_baseTexture5",
                         "osgShadow_shadowTextureC", "osgShadow_shadowTextureD", "osgShadow_ambientBias",
                         "step_w", "step_h", "shadow_pass", "shadow_transform", "clouds_shadow_transform"};
  ASSERT_EQ(t->uniformList.size(), std::size(names));
  for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(t->uniformList[i]->getName(), names[i]) << i;
  int unit = -1;
  t->uniformList[6]->get(unit);
  EXPECT_EQ(unit, 10);
  t->uniformList[7]->get(unit);
  EXPECT_EQ(unit, 7);
  float step = 0;
  t->stepWUniform->get(step);
  EXPECT_FLOAT_EQ(step, 1.0f / 4096.0f);
  // Once the uniforms exist a new size updates them at once and asks for a rebuild.
  t->setTextureSize(1024, 512);
  t->stepWUniform->get(step);
  EXPECT_FLOAT_EQ(step, 1.0f / 1024.0f);
  t->stepHUniform->get(step);
  EXPECT_FLOAT_EQ(step, 1.0f / 512.0f);
  t->setAmbientBias(0.3f, 0.5f);
  osg::Vec2f ambient;
  t->ambientBiasUniform->get(ambient);
  EXPECT_FLOAT_EQ(ambient.x(), 0.3f);
  // A copy keeps the size, units and bias but not the light.
  t->setLight(new osg::Light);
  osg::ref_ptr<osgShadow::ShadowMapEx> copy = static_cast<osgShadow::ShadowMapEx*>(t->clone(osg::CopyOp()));
  EXPECT_EQ(copy->textureSize[0], 1024);
  EXPECT_EQ(copy->textureSize[1], 512);
  EXPECT_FLOAT_EQ(copy->ambientBias[0], 0.3f);
  EXPECT_FALSE(copy->light.valid());
  // Without a shadowed scene nothing is built.
  copy->init();
  EXPECT_FALSE(copy->camera.valid());
}

TEST(ShadowMapEx, OnlyTheCasterBitThrowsAShadow) {
  constexpr int S = 256;
  SmallGlView view;
  if (!view.open(S)) GTEST_SKIP() << view.missing;
  {
    osgViewer::Viewer* viewer = view.viewer.get();
    osg::Camera* cam = viewer->getCamera();
    cam->setClearColor(osg::Vec4(0, 0, 0, 1));
    cam->setProjectionMatrixAsPerspective(40, 1, 1, 100);
    cam->setViewMatrixAsLookAt(osg::Vec3(0, -14, 18), osg::Vec3(0, 0, 0), osg::Vec3(0, 0, 1));

    osg::ref_ptr<osgShadow::ShadowedScene> shadowed = new osgShadow::ShadowedScene;
    osg::ref_ptr<osgShadow::ShadowMapEx> technique = new osgShadow::ShadowMapEx;
    technique->setTextureSize(1024, 1024);
    shadowed->setShadowTechnique(technique.get());
    osg::ref_ptr<osg::LightSource> sun = new osg::LightSource;
    sun->getLight()->setPosition(osg::Vec4(0.3f, 0.2f, 1.0f, 0.0f));  // high, directional
    sun->setNodeMask(sun->getNodeMask() & ~0x80u);
    technique->setLight(sun->getLight());
    shadowed->addChild(sun.get());
    osg::ref_ptr<osg::Geode> ground = box(osg::Vec3(0, 0, -0.5f), 1.0f, osg::Vec4(1, 1, 1, 1));
    static_cast<osg::ShapeDrawable*>(ground->getDrawable(0))->setShape(new osg::Box(osg::Vec3(0, 0, -0.5f), 16, 16, 1));
    ground->setNodeMask(0xFFFFFF7Fu);  // receives, casts nothing
    osg::ref_ptr<osg::Geode> caster = box(osg::Vec3(-3.5f, 0, 3), 2.0f, osg::Vec4(1, 0, 0, 1));
    caster->setNodeMask(0xFFu);  // with the caster bit
    osg::ref_ptr<osg::Geode> ghost = box(osg::Vec3(3.5f, 0, 3), 2.0f, osg::Vec4(0, 0, 1, 1));
    ghost->setNodeMask(0xFF7Fu);  // every casts-shadow bit of the objects, but not the pass's
    for (osg::Geode* g : {ground.get(), caster.get(), ghost.get()}) shadowed->addChild(g);
    osg::ref_ptr<osg::Program> program = new osg::Program;
    program->addShader(new osg::Shader(osg::Shader::VERTEX, kReceiverVertex));
    program->addShader(new osg::Shader(osg::Shader::FRAGMENT, kReceiverFragment));
    ground->getOrCreateStateSet()->setAttributeAndModes(program.get());
    viewer->setSceneData(shadowed.get());
    osg::ref_ptr<osg::Image> shot = new osg::Image;
    cam->attach(osg::Camera::COLOR_BUFFER, shot.get());
    for (int i = 0; i < 3; ++i) viewer->frame();
    EXPECT_TRUE(technique->mainPassRan);
    EXPECT_TRUE(technique->camera.valid());

    // The shadows fall on the ground straight below each box, shifted away from the sun.
    auto level = [&](const osg::Vec3& world) {
      osg::Vec3 p = world * cam->getViewMatrix() * cam->getProjectionMatrix();
      const int x = static_cast<int>((p.x() * 0.5f + 0.5f) * S), y = static_cast<int>((p.y() * 0.5f + 0.5f) * S);
      const unsigned char* c = shot->data(x, y);
      return (c[0] + c[1] + c[2]) / 3.0;
    };
    std::vector<uint8_t> bgr(static_cast<size_t>(S) * S * 3);
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) {
        const unsigned char* c = shot->data(x, S - 1 - y);
        uint8_t* o = &bgr[(static_cast<size_t>(y) * S + x) * 3];
        o[0] = c[2];
        o[1] = c[1];
        o[2] = c[0];
      }
    globe_test::writeBgrPng("shadow_map_caster_bit.png", bgr, S, S);
    // The shadow of a box at height 3 under a sun along (0.3, 0.2, 1): offset by -(0.9, 0.6).
    const double underCaster = level(osg::Vec3(-3.5f - 0.9f, -0.6f, 0));
    const double underGhost = level(osg::Vec3(3.5f - 0.9f, -0.6f, 0));
    const double open = level(osg::Vec3(0, -5, 0));
    std::printf("ground under the caster %.0f, under the box without the bit %.0f, open ground %.0f\n",
                underCaster, underGhost, open);
    EXPECT_LT(underCaster, open * 0.5);
    EXPECT_NEAR(underGhost, open, 10.0);
    cam->detach(osg::Camera::COLOR_BUFFER);
  }
}


// The globe's own shadowed scene: a tower standing in the Sahara, lit by a low sun in the west,
// throws its shadow eastwards onto the ground, at the strength the project sets; without the
// cast bits (or at strength 0) the ground is as it was, and the sea is still drawn.
struct ObjectShadowFixture : ::testing::Test {
  void SetUp() override {
    TLV::registerSceneHooks();
    sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
    if (!platform::fileExists(sceneDataPath + "inscatter.raw")) GTEST_SKIP() << "sky data not generated";
    globe_test::useMapPackages(globe_test::defaultMapsFolder());
    globe_test::makeScene(scene, W, H);
    if (!scene.viewClass) GTEST_SKIP() << "no OpenGL context";
    resetProjectDefaults();
    std::memset(&projectSettings.mapLayers[0], 0, sizeof(MapLayerConfig));
    std::memcpy(projectSettings.mapLayers[0].name, u"BlueMarble", 22);
    std::memcpy(projectSettings.mapLayers[0].format, u"JPG", 8);
    projectSettings.mapLayers[0].tmsSource = 1;
    projectSettings.mountainsOn = 0;
    rebuildMapLayers();
    setSkyCalendarTime(2026, 6, 21, 12, 0, 0);
  }
  void TearDown() override {
    if (scene.viewClass) detachMapLayers();
    globe_test::forgetMapPackages();
  }
  // Mean brightness of the square of side 2 * half + 1 around the pixel of a world point.
  double groundLevel(const std::vector<uint8_t>& bgr, const osg::Vec3d& world) {
    osg::Camera* cam = scene.earth->mainView->getCamera();
    const osg::Vec3d p = world * cam->getViewMatrix() * cam->getProjectionMatrix();
    const int x = static_cast<int>((p.x() * 0.5 + 0.5) * W), row = static_cast<int>((0.5 - p.y() * 0.5) * H);
    constexpr int half = 4;
    if (x < half || row < half || x >= W - half || row >= H - half) return -1.0;
    double sum = 0;
    for (int y = row - half; y <= row + half; ++y)
      for (int k = x - half; k <= x + half; ++k) {
        const uint8_t* c = &bgr[(static_cast<size_t>(y) * W + k) * 3];
        sum += (c[0] + c[1] + c[2]) / 3.0;
      }
    return sum / ((2 * half + 1) * (2 * half + 1));
  }
  std::vector<uint8_t> shot(const std::string& name) {
    globe_test::render(scene, true);
    std::vector<uint8_t> frame = globe_test::render(scene, true);
    globe_test::writeBgrPng("object_shadow_" + name + ".png", frame, W, H);
    return frame;
  }
  globe_test::RenderedScene scene;
};

TEST_F(ObjectShadowFixture, TheSceneUsesTheExtendedShadowMapOfTheSun) {
  TLV::Earth* e = scene.earth;
  auto* shadowed = dynamic_cast<osgShadow::ShadowedScene*>(e->shadowedScene.get());
  ASSERT_NE(shadowed, nullptr);
  EXPECT_EQ(shadowed->getReceivesShadowTraversalMask(), 0xFF0000u);
  EXPECT_EQ(shadowed->getCastsShadowTraversalMask(), 0xFF00u);
  osgShadow::ShadowMapEx* technique = TLV::shadowMapOf(e);
  ASSERT_NE(technique, nullptr);
  // The test context has no multisample buffers.
  EXPECT_EQ(technique->textureSize[0], 1024);
  EXPECT_EQ(technique->textureSize[1], 1024);
  EXPECT_EQ(technique->light.get(), e->sunLight->getLight());
  // The project's intensity (0 ... 100) reaches the technique as (intensity / 50, 0.5).
  struct Case {
    int16_t intensity;
    float bias;
  };
  for (const Case c : {Case{0, 0.0f}, Case{50, 1.0f}, Case{75, 1.5f}, Case{100, 2.0f}}) {
    projectSettings.dynamicShadowIntensity = c.intensity;
    updateScene();
    EXPECT_FLOAT_EQ(technique->ambientBias[0], c.bias) << c.intensity;
    EXPECT_FLOAT_EQ(technique->ambientBias[1], 0.5f) << c.intensity;
    osg::Vec2f uniform;
    if (technique->ambientBiasUniform.valid()) {
      technique->ambientBiasUniform->get(uniform);
      EXPECT_FLOAT_EQ(uniform.x(), c.bias) << c.intensity;
    }
  }
}

TEST_F(ObjectShadowFixture, ATowerCastsItsShadowOnTheGroundAndTheSeaStaysDrawn) {
  TLV::Earth* e = scene.earth;
  osgShadow::ShadowMapEx* technique = TLV::shadowMapOf(e);
  ASSERT_NE(technique, nullptr);
  // A tower 500 m square and 1,000 m high (a box of 2 x 2 x 4 model units, scale 250).
  const std::string path = globe_test::scratchFolder("shadow_models") + "/tower.obj";
  {
    std::ofstream obj(path);
    obj << "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nv -1 -1 4\nv 1 -1 4\nv 1 1 4\nv -1 1 4\n"
           "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";
  }
  constexpr double lat = 23.0, lon = 10.0;
  TLV::currentModelPath = platform::utf8ToUtf16(path);
  TLV::Object3D* tower = TLV::createObject3D(e);
  ASSERT_NE(tower, nullptr);
  tower->setColor(0.9, 0.9, 0.9, 1);
  tower->setLatitude(lat);
  tower->setLongitude(lon);
  tower->setScale(250);
  e->addObject(tower);
  // Straight down from 6 km, north up; the sun stands low in the west (the sub-solar point 70
  // degrees of longitude west of the tower), so the shadow reaches about 2 km to the east.
  globe_test::lookAt(e, lat, lon, 6000, 0, -90);
  setSunPosition(osg::DegreesToRadians(lat), osg::DegreesToRadians(lon - 70.0));
  // The project's look, as before every editor render (the cloud shells drop out of the casters).
  updateScene();
  technique->setAmbientBias(2.0f, 0.5f);  // intensity 100

  std::vector<uint8_t> on = shot("on");
  EXPECT_TRUE(technique->mainPassRan);
  {
    // A waited render draws its casters into the map in its last frame only: the frames
    // before it serve the pager and are never seen.
    osg::ref_ptr<globe_test::PassDraws> passes = new globe_test::PassDraws;
    technique->camera->setInitialDrawCallback(passes.get());
    globe_test::render(scene, true);
    technique->camera->setInitialDrawCallback(nullptr);
    EXPECT_GE(e->framesLastRender, 2);
    EXPECT_EQ(passes->draws, 1) << "of " << e->framesLastRender << " frames";
  }
  // Where the shadow of the tower's middle falls (away from the sun), and the ground as far
  // from the tower towards the sun.
  osg::Vec3d base, up;
  e->ellipsoid->convertLatLongHeightToXYZ(osg::DegreesToRadians(lat), osg::DegreesToRadians(lon), 0.0, base.x(),
                                          base.y(), base.z());
  up = e->ellipsoid->computeLocalUpVector(base.x(), base.y(), base.z());
  const osg::Vec4 sunPosition = e->sunLight->getLight()->getPosition();
  osg::Vec3d toSun(sunPosition.x(), sunPosition.y(), sunPosition.z());
  toSun.normalize();
  const double sunHeight = toSun * up;
  std::printf("sun height above the horizon: %.1f degrees\n", osg::RadiansToDegrees(std::asin(sunHeight)));
  ASSERT_GT(sunHeight, 0.2);
  const osg::Vec3d shade = base + up * 500.0 - toSun * (500.0 / sunHeight);
  const osg::Vec3d sunny = base * 2.0 - shade;
  const double shadeOn = groundLevel(on, shade), sunnyOn = groundLevel(on, sunny);
  tower->setCastsShadow(false);
  std::vector<uint8_t> off = shot("off");
  const double shadeOff = groundLevel(off, shade), sunnyOff = groundLevel(off, sunny);
  tower->setCastsShadow(true);
  technique->setAmbientBias(0.0f, 0.5f);  // intensity 0
  std::vector<uint8_t> faint = shot("intensity_0");
  technique->setAmbientBias(1.0f, 0.5f);  // intensity 50, the new project's
  std::vector<uint8_t> half = shot("intensity_50");
  const double shadeHalf = groundLevel(half, shade);
  std::printf("ground behind the tower: shadow %.1f, half shadow %.1f, no shadow %.1f; sun side: %.1f / %.1f\n",
              shadeOn, shadeHalf, shadeOff, sunnyOn, sunnyOff);
  ASSERT_GT(shadeOff, 20.0) << "the sunlit ground is seen";
  EXPECT_LT(shadeOn, shadeOff * 0.75) << "the shadow darkens the ground on the far side from the sun";
  EXPECT_LT(shadeOn, shadeHalf - 2.0);
  EXPECT_LT(shadeHalf, shadeOff - 2.0);
  EXPECT_NEAR(sunnyOn, sunnyOff, 1.5) << "the sunny side keeps its light";
  // Above the tower (rows above its top face) nothing changes, not even single texels at the
  // edges of the shadow map.
  size_t strayPixels = 0;
  for (size_t k = 0; k < static_cast<size_t>(W) * 3 * 140; ++k) strayPixels += std::abs(on[k] - off[k]) > 2;
  EXPECT_EQ(strayPixels, 0u);
  // Without the cast bits or at strength 0 the ground is exactly as without shadows.
  size_t differing = 0;
  for (size_t k = 0; k < off.size(); ++k) differing += off[k] != faint[k];
  EXPECT_EQ(differing, 0u);

  // A casting object in view leaves the sea drawn: the ocean still changes the Ligurian Sea.
  tower->setLatitude(43.05);
  tower->setLongitude(7.6);
  globe_test::lookAt(e, 42.9, 7.6, 6000, 0, -12);
  setSunPosition(osg::DegreesToRadians(67.1), osg::DegreesToRadians(-172.4));
  std::vector<uint8_t> sea = shot("sea");
  e->oceanEnabledUniform->set(false);
  std::vector<uint8_t> mapOnly = shot("sea_map_only");
  e->oceanEnabledUniform->set(true);
  size_t seaChanged = 0;
  for (int y = H / 2; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const size_t k = (static_cast<size_t>(y) * W + x) * 3;
      if (std::abs(sea[k] - mapOnly[k]) + std::abs(sea[k + 1] - mapOnly[k + 1]) + std::abs(sea[k + 2] - mapOnly[k + 2]) > 6)
        ++seaChanged;
    }
  std::printf("the ocean changes %zu of %d pixels of the lower half\n", seaChanged, W * H / 2);
  EXPECT_GT(seaChanged, static_cast<size_t>(W * H / 4));
  e->removeObject(tower);
  delete tower;
}

// The clouds cast their shadow on the ground: the outer cloud shell carries the cloud-shadow
// caster bit (0x8000) while clouds are shown, and the ground reads the clouds' shadow map where
// the sun's light passes through a cloud on its way down. With the bit cleared the very same
// clouds are drawn, and only the shadow goes.
TEST_F(ObjectShadowFixture, CloudsDarkenTheGroundUnderThem) {
  TLV::Earth* e = scene.earth;
  osgShadow::ShadowMapEx* technique = TLV::shadowMapOf(e);
  ASSERT_NE(technique, nullptr);
  // One cloud, opaque, over 22.5 ... 23.5 N and 9.4 ... 9.8 E on a clear sky (720 x 360 texels
  // over the globe, south row first).
  constexpr double lat = 23.0, lon = 10.0;
  const std::string picture = globe_test::scratchFolder("cloud_shadow") + "/one_cloud.png";
  {
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(720, 360, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    for (int y = 0; y < 360; ++y)
      for (int x = 0; x < 720; ++x) {
        const double la = -90.0 + (y + 0.5) / 2.0, lo = -180.0 + (x + 0.5) / 2.0;
        const bool cloud = la > 22.5 && la < 23.5 && lo > 9.4 && lo < 9.8;
        unsigned char* p = image->data(x, y);
        p[0] = p[1] = p[2] = p[3] = cloud ? 255 : 0;
      }
    ASSERT_TRUE(osgDB::writeImageFile(*image, picture));
  }
  applyCloudImage(platform::utf8ToUtf16(picture));
  ASSERT_EQ(e->cloudImagePath, picture);
  projectSettings.cloudsOn = 1;
  // Straight down from 400 km; the sun stands 50 degrees high in the west, so the cloud's
  // shadow falls about 0.5 degrees east of it, on clear ground.
  globe_test::lookAt(e, lat, lon, 400000.0, 0, -90);
  setSunPosition(osg::DegreesToRadians(lat), osg::DegreesToRadians(lon - 40.0));
  updateScene();
  ASSERT_EQ(e->outerCloudLayer->getNodeMask(), 0x8001u);
  technique->setAmbientBias(2.0f, 0.5f);  // intensity 100
  std::vector<uint8_t> shadowed = shot("clouds_cast");
  e->outerCloudLayer->setNodeMask(0x0001u);
  std::vector<uint8_t> lit = shot("clouds_cast_nothing");
  e->outerCloudLayer->setNodeMask(0x8001u);
  auto at = [&](double la, double lo) {
    osg::Vec3d p;
    e->ellipsoid->convertLatLongHeightToXYZ(osg::DegreesToRadians(la), osg::DegreesToRadians(lo), 0.0, p.x(), p.y(),
                                            p.z());
    return p;
  };
  const double inShadow = groundLevel(shadowed, at(lat, 10.1)), inShadowLit = groundLevel(lit, at(lat, 10.1));
  const double west = groundLevel(shadowed, at(lat, 9.2)), westLit = groundLevel(lit, at(lat, 9.2));
  int darker = 0, brighter = 0;
  for (size_t k = 0; k + 2 < lit.size(); k += 3) {
    const int a = shadowed[k] + shadowed[k + 1] + shadowed[k + 2], b = lit[k] + lit[k + 1] + lit[k + 2];
    if (a < b - 9) ++darker;
    if (a > b + 9) ++brighter;
  }
  std::printf("east of the cloud %.1f with its shadow, %.1f without; west %.1f / %.1f; %d pixels darker, %d "
              "brighter\n", inShadow, inShadowLit, west, westLit, darker, brighter);
  ASSERT_GT(inShadowLit, 20.0) << "the ground east of the cloud is seen";
  EXPECT_LT(inShadow, inShadowLit * 0.9) << "the cloud's shadow darkens the ground";
  EXPECT_NEAR(west, westLit, 1.5) << "the sun side keeps its light";
  EXPECT_GT(darker, 500);
  EXPECT_EQ(brighter, 0) << "a shadow only darkens";
  // At strength 0 the clouds throw no shadow.
  technique->setAmbientBias(0.0f, 0.5f);
  std::vector<uint8_t> faint = shot("clouds_cast_intensity_0");
  size_t differing = 0;
  for (size_t k = 0; k < lit.size(); ++k) differing += std::abs(lit[k] - faint[k]) > 1;
  EXPECT_EQ(differing, 0u);
}

// Peak signal-to-noise ratio of two pictures of one size, in dB; infinite when identical.
double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double squares = 0;
  for (size_t k = 0; k < a.size() && k < b.size(); ++k) squares += double(a[k] - b[k]) * (a[k] - b[k]);
  return squares == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 * double(a.size()) / squares);
}

// The route markers' shadows: the sun's shadow pass draws them with fewer sides where they are
// small in the shadow map, and without the faces turned away from the sun. Large in the map, the
// shadows on the ground are exactly those of the full cylinders drawn from both sides; small,
// they are the same to the eye (PSNR at least 40 dB), and drawn into the map in runs of one call
// each. Seen straight down with the sun low in the
// west, the markers 500 m wide throw long shadows to the east.
TEST_F(ObjectShadowFixture, RouteMarkerShadowsDrawnWithFewerFacesLookTheSame) {
  TLV::Earth* e = scene.earth;
  osgShadow::ShadowMapEx* technique = TLV::shadowMapOf(e);
  ASSERT_NE(technique, nullptr);
  TLV::registerDefaultPointTextures(sceneDataPath + "markers/");
  constexpr double lat = 23.0, lon = 10.0;
  setSunPosition(osg::DegreesToRadians(lat), osg::DegreesToRadians(lon - 70.0));
  struct Case {
    const char* name;
    double range;    // of the view, straight down
    int points;      // along the parallel, centred on the view
    double lonStep;  // degrees between two markers
    bool identical;  // the markers are large in the shadow map
  };
  // From 6 km, three markers (about 60 pixels wide) span a shadow map of about 4 km: over 100
  // texels a marker. From 40 km, 101 markers (about 10 pixels wide) over 0.5 degrees span one of
  // about 50 km: about 10 texels a marker.
  const Case cases[] = {{"marker_shadows_large", 6000, 3, 0.02, true},
                        {"marker_shadows_small", 40000, 101, 0.02, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    globe_test::lookAt(e, lat, lon, c.range, 0, -90);
    updateScene();
    technique->setAmbientBias(2.0f, 0.5f);  // intensity 100
    TLV::Itinerary* route = TLV::createItinerary();
    ASSERT_NE(route, nullptr);
    e->addObject(route);
    route->setScale(25);
    for (int i = 0; i < c.points; ++i) route->addControlPoint(lat, lon + (i - c.points / 2) * c.lonStep, 6);
    std::vector<uint8_t> pictures[2];
    const TLV::SortedObjectBinCounts before = TLV::sortedObjectBinCounts();
    for (int full = 0; full < 2; ++full) {
      TLV::markerLevelsOfDetail = full == 0;
      pictures[full] = shot(std::string(c.name) + (full ? "_36_sides" : "_by_size"));
    }
    TLV::markerLevelsOfDetail = true;
    // Small in the shadow map, the markers are drawn into it in runs, one call a run; the
    // picture is that of one call a marker but for the last bits of a depth here and there.
    const TLV::SortedObjectBinCounts after = TLV::sortedObjectBinCounts();
    const std::size_t batched = after.batchedMarkers - before.batchedMarkers, runs = after.batches - before.batches;
    if (c.identical) {
      EXPECT_EQ(batched, 0u) << "large markers are drawn as built";
    } else {
      // Only the markers whose shadows fall in the view are drawn into the map.
      EXPECT_GE(batched, 10u) << "the small markers' shadows are drawn in runs";
      EXPECT_LE(runs * 5, batched) << "of several markers each";
      TLV::batchSortedMarkers = false;
      const std::vector<uint8_t> oneByOne = shot(std::string(c.name) + "_one_call_each");
      TLV::batchSortedMarkers = true;
      EXPECT_GE(psnr(oneByOne, pictures[0]), 50.0);
    }
    route->setCastsShadow(false);
    const std::vector<uint8_t> noShadow = shot(std::string(c.name) + "_none");
    route->setCastsShadow(true);
    size_t shaded = 0;
    for (size_t k = 0; k + 2 < noShadow.size(); k += 3)
      shaded += pictures[1][k] + pictures[1][k + 1] + pictures[1][k + 2] + 30 <
                noShadow[k] + noShadow[k + 1] + noShadow[k + 2];
    EXPECT_GT(shaded, 500u) << "the markers throw shadows on the ground";
    const double db = psnr(pictures[0], pictures[1]);
    std::printf("%s: %zu shaded pixels, PSNR %.2f dB against the full cylinders\n", c.name, shaded, db);
    if (c.identical) EXPECT_TRUE(pictures[0] == pictures[1]) << "PSNR " << db << " dB";
    else EXPECT_GE(db, 40.0);
    e->removeObject(route);
    delete route;
  }
}

}  // namespace
