// Geometry and data of scene objects without a display: terrain placement and its cache, the
// .clw scene (colours, texture coordinates, morph keys, particles, texture sharing), 3D-model
// recolouring and animation speed, route styles and their caches, and the line rebuild.
#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/TextureRectangle>
#include <osgAnimation/BasicAnimationManager>
#include <osgDB/WriteFile>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/wiring/layer_wiring.h"
#include "globe/earth.h"
#include "maps/elevation.h"
#include "model/project_settings.h"
#include "platform/text.h"
#include "scene/scene.h"
#include "tests/maps/map_fixtures.h"
#include "tools/packgen/clw_writer.h"

using namespace TLV;
namespace fs = std::filesystem;

namespace {

// One earth and one scratch folder serve the whole suite, so a test that changes the earth, such
// as its vertical scale, has to put it back. Terrain and the relief setting are reset around each
// test.
struct SceneGeometry : ::testing::Test {
  static void SetUpTestSuite() {
    registerSceneHooks();
    earth = new Earth(geo::MapNodeOptions{});
    globeScene = earth;
    folder = fs::temp_directory_path() / ("tlv_scene_geometry_" + std::to_string(getpid()));
    fs::create_directories(folder);
  }
  static void TearDownTestSuite() {
    delete earth;
    earth = nullptr;
    globeScene = nullptr;
    fs::remove_all(folder);
  }
  void SetUp() override {
    savedRelief = projectSettings.mountainsOn;
    closeElevationDatabase();  // no terrain data: the ground is at 0 everywhere
    // Set for each test because one of them switches instancing off, and a failed assertion there
    // would leave before its own reset.
    drawInstancedSupported = true;
  }
  void TearDown() override {
    closeElevationDatabase();
    projectSettings.mountainsOn = savedRelief;
  }
  // Terrain of one height everywhere under the program's height lookup.
  static void useTerrainHeight(double metres) {
    // An assertion in a helper ends just the helper and not the calling test. The height function
    // ignores its coordinates, so the ground is level wherever an object is put.
    ASSERT_TRUE(mapfix::useTerrain((folder / "terrain.mbtiles").string(),
                                   [metres](double, double) { return metres; }));
  }
  uint8_t savedRelief = 0;
  static Earth* earth;
  static fs::path folder;
};
Earth* SceneGeometry::earth = nullptr;
fs::path SceneGeometry::folder;

// A one-triangle model with the given stored colour and texture coordinates of vertex 0.
packtools::ClwWriteModel triangleModel(uint8_t r, uint8_t g, uint8_t b) {
  packtools::ClwWriteModel m;
  m.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  packtools::ClwWritePolygon p;
  p.vertex[0] = 0;
  p.vertex[1] = 1;
  p.vertex[2] = 2;
  p.red = r;
  p.green = g;
  p.blue = b;
  m.polygons.push_back(p);
  return m;
}

ClwModel parsed(const packtools::ClwWriteModel& m) {
  std::vector<uint8_t> bytes = packtools::encodeClwModel(m);
  ClwModel model;
  // A function that returns a value cannot use a fatal assertion, so a refused model is reported
  // here and still handed back.
  EXPECT_EQ(parseClwModel(bytes.data(), bytes.size(), model), 1);
  return model;
}

std::vector<osg::Geometry*> geometriesOf(osg::Node* node) {
  // The pointers collected are borrowed from the node, so a caller must keep the node alive for as
  // long as it uses them. Duplicates are dropped in the order of the first find, which keeps
  // element 0 stable.
  struct Grab : osg::NodeVisitor {
    Grab() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
    void apply(osg::Geode& g) override {
      for (unsigned i = 0; i < g.getNumDrawables(); ++i)
        if (auto* x = g.getDrawable(i)->asGeometry()) found.push_back(x);
      traverse(g);
    }
    std::vector<osg::Geometry*> found;
  } grab;
  node->accept(grab);
  // The opaque and the blended pass share one geode: count each geometry once.
  std::vector<osg::Geometry*> unique;
  for (osg::Geometry* g : grab.found)
    if (std::find(unique.begin(), unique.end(), g) == unique.end()) unique.push_back(g);
  return unique;
}

// The key is used both as the style's id and as the lookup key. Implementations stay in a cache,
// so tests hand them back with releaseStyleImplementation.
Itinerary::StyleImplementation* curveStyle(uint32_t sides, int key) {
  Itinerary::Style s;
  s.curveSegments = sides;
  s.styleId = key;
  return getStyleImplementation(s, key);
}

}  // namespace

TEST_F(SceneGeometry, ObjectsStandAtAltitudeButNeverBelowTheTerrain) {
  struct Case {
    // The height is the larger of terrain and altitude: 500 over 200 gives 500, 800 over 500 gives
    // 800, and 50 over flat ground gives 50.
    double terrain, altitude, expectedHeight;
  } cases[] = {{500, 200, 500}, {500, 800, 800}, {0, 50, 50}};
  for (const Case& c : cases) {
    useTerrainHeight(c.terrain);
    // A new object per case is needed because an object keeps its terrain point, and at an
    // unchanged position it would go on using the previous case's ground.
    Text* t = createText(earth);
    t->setLatitude(47);
    t->setLongitude(11);
    t->setAltitude(c.altitude);
    t->update();
    osg::Vec3d p = dynamic_cast<osg::MatrixTransform*>(t->root.get())->getMatrix().getTrans();
    double lat, lon, h;
    // The matrix holds earth-centred coordinates in metres, so the position is turned back into
    // latitude, longitude and height before comparing.
    earth->ellipsoid->convertXYZToLatLongHeight(p.x(), p.y(), p.z(), lat, lon, h);
    EXPECT_NEAR(h, c.expectedHeight, 1e-3) << "terrain " << c.terrain << " altitude " << c.altitude;
    delete t;
  }
}

TEST_F(SceneGeometry, TerrainPointIsCachedByPositionAndVerticalScale) {
  Object3D* none = nullptr;
  (void)none;
  // The terrain data changes under the object after each placement: an object that asks
  // again stands on the new ground, one that reuses its terrain point stays where it was.
  auto height = [](Text* t) {
    osg::Vec3d p = dynamic_cast<osg::MatrixTransform*>(t->root.get())->getMatrix().getTrans();
    double lat, lon, h;
    earth->ellipsoid->convertXYZToLatLongHeight(p.x(), p.y(), p.z(), lat, lon, h);
    return h;
  };
  useTerrainHeight(500);
  Text* t = createText(earth);
  t->setLatitude(47);
  t->setLongitude(11);
  t->update();
  EXPECT_NEAR(height(t), 500, 1e-3);
  useTerrainHeight(800);
  // An altitude of 300 lies below both grounds, so the result tells which terrain was used: 500
  // means the kept point, 800 a new lookup.
  t->setAltitude(300);
  t->setHeading(20);
  t->setScale(3);
  t->update();
  EXPECT_NEAR(height(t), 500, 1e-3) << "altitude, attitude and scale reuse the terrain point";
  // A new longitude makes the kept point invalid, so this update sees the 800 m ground.
  t->setLongitude(12);
  t->update();
  EXPECT_NEAR(height(t), 800, 1e-3);
  useTerrainHeight(450);
  earth->verticalScale->setScale(2.0f);
  // The position is the same as in the last update and the scale belongs to the earth, so no
  // setter of the object ran. A new terrain point here is owed to the vertical scale.
  t->invalidateBounds();
  t->update();
  EXPECT_NEAR(height(t), 900, 1e-3) << "450 m of terrain at twice the height";
  // The earth is shared with the other tests, and a scale left at 2 would double their terrain
  // heights.
  earth->verticalScale->setScale(1.0f);
  delete t;
}

TEST_F(SceneGeometry, ClwSceneColoursCoordinatesAndMorphKeys) {
  packtools::ClwWriteModel m = triangleModel(255, 0, 0);
  m.polygons[0].texCoords[0] = -0.25f;
  m.polygons[0].texCoords[1] = 1.5f;
  m.frames.clear();
  for (uint32_t f = 0; f < 4; ++f) {
    packtools::ClwWriteFrame frame;
    frame.frame = f;
    frame.frameCount = 4;
    frame.durationMs = 2000;
    frame.points = {{0, 0, float(f)}, {1, 0, 0}, {0, 1, 0}};
    m.frames.push_back(frame);
  }
  ClwModel model = parsed(m);
  osg::ref_ptr<osg::MatrixTransform> root = buildClwModelScene("/models/tri.clw", "/models", model, nullptr);
  ASSERT_TRUE(root.valid());
  std::vector<osg::Geometry*> geometries = geometriesOf(root.get());
  ASSERT_FALSE(geometries.empty());
  auto* colours = dynamic_cast<osg::Vec4Array*>(geometries[0]->getColorArray());
  ASSERT_NE(colours, nullptr);
  // Stored colours are inverted when the scene is built, 1 - c / 255 per component: (255, 0, 0)
  // becomes (0, 1, 1).
  EXPECT_EQ((*colours)[0], osg::Vec4(0, 1, 1, 1));
  auto* manager = dynamic_cast<osgAnimation::BasicAnimationManager*>(root->getUpdateCallback());
  ASSERT_NE(manager, nullptr);
  osgAnimation::Animation* a = manager->getAnimationList()[0].get();
  // There is one channel per morph frame, and each has one key more than there are frames. 2000 ms
  // over 4 frames puts the keys at 0, 0.5, 1, 1.5 and 2 seconds.
  ASSERT_EQ(a->getChannels().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    auto* ch = dynamic_cast<osgAnimation::FloatLinearChannel*>(a->getChannels()[i].get());
    auto* keys = ch->getOrCreateSampler()->getOrCreateKeyframeContainer();
    ASSERT_EQ(keys->size(), 5u);
    for (int j = 0; j <= 4; ++j) {
      EXPECT_NEAR((*keys)[j].getTime(), j * 0.5, 1e-9);
      // Each channel is a weight that reaches 1 at a single key and is 0 at the others. Channel 0
      // peaks at 0.5 s and channel 3 at 2 s, so the frames take over from one another.
      EXPECT_EQ((*keys)[j].getValue(), j == i + 1 ? 1.0f : 0.0f);
    }
  }
  // Texture coordinates: a texture that loads gives the group its coordinates.
  osg::ref_ptr<osg::Image> img = new osg::Image;
  img->allocateImage(4, 4, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  ASSERT_TRUE(osgDB::writeImageFile(*img, (folder / "tex.png").string()));
  packtools::ClwWriteModel textured = triangleModel(0, 0, 0);
  textured.textureNames = {"tex.png"};
  textured.polygons[0].textureIndex = 0;
  textured.polygons[0].texCoords[0] = -0.25f;
  textured.polygons[0].texCoords[1] = 1.5f;
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The texture name is relative, so both scenes are built with the working directory in its
  // folder. It is restored right after, before any assertion could leave the test in the wrong
  // place.
  ASSERT_EQ(chdir(folder.c_str()), 0);
  ClwModel t1 = parsed(textured), t2 = parsed(textured);
  osg::ref_ptr<osg::MatrixTransform> s1 = buildClwModelScene("/m/a.clw", folder.string(), t1, nullptr);
  osg::ref_ptr<osg::MatrixTransform> s2 = buildClwModelScene("/m/b.clw", folder.string(), t2, nullptr);
  ASSERT_EQ(chdir(cwd), 0);
  osg::Geometry* g1 = geometriesOf(s1.get())[0];
  osg::Geometry* g2 = geometriesOf(s2.get())[0];
  auto* tc = dynamic_cast<osg::Vec2Array*>(g1->getTexCoordArray(0));
  ASSERT_NE(tc, nullptr);
  // A negative coordinate is moved up into the unit range, -0.25 + 1 = 0.75, while 1.5 is kept as
  // it is.
  EXPECT_FLOAT_EQ((*tc)[0].x(), 0.75f);
  EXPECT_FLOAT_EQ((*tc)[0].y(), 1.5f);
  // The same pointer is expected although the models have different names: sharing goes by folder
  // and texture name, joined with a star in the cache key.
  EXPECT_EQ(g1->getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXTURE),
            g2->getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXTURE));
  std::string key = folder.string() + "*tex.png";
  ASSERT_EQ(clwModelCache.count(key), 1u);
  releaseClwModelTextures(folder.string());
  EXPECT_EQ(clwModelCache.count(key), 1u) << "still used by the scenes";
  // Dropping both scenes gives up their hold on the texture. The raw geometry pointers would
  // dangle from here on, so they are cleared too, and the second release can then remove the
  // entry.
  s1 = nullptr;
  s2 = nullptr;
  g1 = g2 = nullptr;
  releaseClwModelTextures(folder.string());
  EXPECT_EQ(clwModelCache.count(key), 0u);
}

TEST_F(SceneGeometry, ParticleSetsMakeEmittersOnlyForPresets) {
  packtools::ClwWriteModel m = triangleModel(0, 0, 0);
  ClwModel none = parsed(m);
  osg::ref_ptr<osg::Group> holder = new osg::Group;
  // The returned scene is not kept; what counts is what was added to the holder. It must still be
  // empty here, so that the two children counted later come from the one particle set.
  buildClwModelScene("/m.clw", "/", none, holder.get());
  EXPECT_EQ(holder->getNumChildren(), 0u);
  ClwParticleSet set{};
  set.preset = 3;
  set.scale = 5;
  set.textureTile = 2;
  m.particleSets.push_back(set);
  ClwModel smoking = parsed(m);
  buildClwModelScene("/m.clw", "/", smoking, holder.get());
  ASSERT_EQ(holder->getNumChildren(), 2u);
  EXPECT_EQ(holder->getChild(1)->getName(), "ParticleReflection");
}

TEST_F(SceneGeometry, RecolouringMatchesWithinOnePerComponent) {
  packtools::ClwWriteModel m;
  m.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  // The colour sought is (100, 50, 20). The first polygon matches exactly, the second is off by
  // one in red and green, and the third is off by two in red and must keep its colour.
  uint8_t colours[3][3] = {{100, 50, 20}, {101, 49, 20}, {102, 50, 20}};
  for (int i = 0; i < 3; ++i) {
    packtools::ClwWritePolygon p;
    p.vertex[0] = 0;
    p.vertex[1] = i + 1;
    p.vertex[2] = (i + 2) % 4;
    p.red = colours[i][0];
    p.green = colours[i][1];
    p.blue = colours[i][2];
    m.polygons.push_back(p);
  }
  std::string path = (folder / "recolour.clw").string();
  ASSERT_TRUE(packtools::writeClwModel(path, m));
  // The model is not passed as an argument: the create functions take its path from this global,
  // so it has to be set first.
  currentModelPath = platform::utf8ToUtf16(path);
  Object3D* o = createRecolouredObject3D(earth, false, 100, 50, 20, 0, 0, 0);
  ASSERT_NE(o, nullptr);
  int white = 0, unchanged = 0;
  for (osg::Geometry* g : geometriesOf(o->root.get())) {
    auto* c = dynamic_cast<osg::Vec4Array*>(g->getColorArray());
    if (!c || c->empty()) continue;
    // The replacement colour is black, which inversion turns into white. Each triangle has three
    // vertex colours, so dividing by 3 counts triangles even when several share a geometry.
    if ((*c)[0] == osg::Vec4(1, 1, 1, 1)) white += int(c->size()) / 3;
    // The untouched red of 102 shows as 1 - 102 / 255 = 0.6 after inversion.
    if (std::fabs((*c)[0].r() - (1 - 102 / 255.0f)) < 1e-6) unchanged += int(c->size()) / 3;
  }
  EXPECT_EQ(white, 2);
  EXPECT_EQ(unchanged, 1);
  delete o;
}

TEST_F(SceneGeometry, AnimationSpeedRetimesTheKeyframes) {
  packtools::ClwWriteModel m = triangleModel(0, 0, 0);
  for (uint32_t f = 0; f < 4; ++f) {
    packtools::ClwWriteFrame frame;
    frame.frame = f;
    frame.frameCount = 4;
    frame.durationMs = 2000;
    frame.points = {{0, 0, float(f)}, {1, 0, 0}, {0, 1, 0}};
    m.frames.push_back(frame);
  }
  std::string path = (folder / "morph.clw").string();
  ASSERT_TRUE(packtools::writeClwModel(path, m));
  currentModelPath = platform::utf8ToUtf16(path);
  Object3D* o = createObject3D(earth);
  ASSERT_NE(o, nullptr);
  ASSERT_NE(o->animationManager, nullptr);
  EXPECT_FLOAT_EQ(o->baseFrameTime, 0.5f);  // 2 s over 4 channels
  EXPECT_TRUE(o->isAnimationPlaying());
  // The value acts as a speed that divides the original key times: at 0.75 the key at 0.5 s moves
  // to about 0.667 s and the last one from 2 s to about 2.667 s.
  o->setAnimationDuration(0.75f);
  auto* ch = dynamic_cast<osgAnimation::FloatLinearChannel*>(
      o->animationManager->getAnimationList()[0]->getChannels()[0].get());
  auto* keys = ch->getOrCreateSampler()->getOrCreateKeyframeContainer();
  for (unsigned j = 0; j < keys->size(); ++j) EXPECT_NEAR((*keys)[j].getTime(), j * 0.5 / 0.75, 1e-6);
  // Zero stops the animation instead of being used as a divisor, and restarting does not bring it
  // back while the speed is zero.
  o->setAnimationDuration(0);
  EXPECT_FALSE(o->isAnimationPlaying());
  o->restartAnimation();
  EXPECT_FALSE(o->isAnimationPlaying());
  delete o;
}

TEST_F(SceneGeometry, EqualStylesShareOneImplementationAndReleaseEverything) {
  // The caches outlive a single test and may already hold entries, so the release is checked
  // against these starting sizes and not against zero.
  size_t textures = styleTextureCacheSize(), geometries = styleGeometryCacheSize(), programs = styleProgramCacheSize();
  Itinerary::Style a;
  a.curveSegments = 5;
  a.patternKind = 3;
  a.patternColorA = 0xFFFF0000u;
  a.patternColorB = 0xFF0000FFu;
  Itinerary::Style b = a;
  // The styles differ in this colour but are asked for under the same key, and the key decides.
  // The second call returns the first implementation, still with the red of style a.
  b.patternColorA = 0xFF00FF00u;
  // The caller keeps its implementation alive across the release, as route editing does.
  osg::ref_ptr<Itinerary::StyleImplementation> ia = getStyleImplementation(a, 7);
  Itinerary::StyleImplementation* ib = getStyleImplementation(b, 7);
  ASSERT_NE(ia, nullptr);
  EXPECT_EQ(ia.get(), ib);
  // Units 0 and 1 both take a default colour texture under the same key; the entry holds the last.
  osg::Texture2D* cached = styleTextureCacheEntry("7ITINERARY_DEFAULT_COLOR_IMAGE_FILE.png");
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(ia->getStateSet()->getTextureAttribute(1, osg::StateAttribute::TEXTURE), cached);
  auto* tex = dynamic_cast<osg::Texture2D*>(ia->getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXTURE));
  ASSERT_NE(tex, nullptr);
  // Column 10 lies in the first pattern colour and column 40 in the second, so the red and blue
  // bytes swap between the two samples.
  const unsigned char* left = tex->getImage()->data(10, 5);
  const unsigned char* right = tex->getImage()->data(40, 5);
  EXPECT_EQ(left[0], 255);
  EXPECT_EQ(left[2], 0);
  EXPECT_EQ(right[0], 0);
  EXPECT_EQ(right[2], 255);
  EXPECT_TRUE(releaseStyleImplementation(ia.get()));
  // The reference held in ia keeps the object alive after the first release, so asking a second
  // time is valid and reports false.
  EXPECT_FALSE(releaseStyleImplementation(ia.get())) << "already released";
  EXPECT_EQ(styleTextureCacheSize(), textures) << "default textures go with their style";
  EXPECT_EQ(styleGeometryCacheSize(), geometries);
  EXPECT_EQ(styleProgramCacheSize(), programs);
  Itinerary::Style shapeWithoutModel;
  // Zero segments means the style draws a model along the route. Without a model file there is
  // nothing to draw, so no implementation is made.
  shapeWithoutModel.curveSegments = 0;
  shapeWithoutModel.modelFile.clear();
  EXPECT_EQ(getStyleImplementation(shapeWithoutModel, 1), nullptr);
}

TEST_F(SceneGeometry, LineRebuildRunsInstancesAndTangents) {
  Itinerary* route = createItinerary();
  Itinerary::StyleImplementation* tube = curveStyle(6, 21);
  Itinerary::Style shapeStyle;
  shapeStyle.curveSegments = 0;
  shapeStyle.modelFile = "missing-model.osgt";
  Itinerary::StyleImplementation* shape = getStyleImplementation(shapeStyle, 22);
  // The missing model leaves the shape style without drawables: give it the tube's.
  for (unsigned i = 0; i < tube->getNumDrawables(); ++i) shape->addDrawable(tube->getDrawable(i));
  // A style counts as drawn when it has a run whose geode exists and is not masked out; otherwise
  // the result is -1. The first primitive set's instance count stands for the whole run.
  auto instances = [&](Itinerary::StyleImplementation* s) {
    auto it = route->styleRuns.find(s);
    if (it == route->styleRuns.end() || !it->second.geode.valid() || it->second.geode->getNodeMask() == 0) return -1;
    return int(it->second.geode->getDrawable(0)->asGeometry()->getPrimitiveSet(0)->getNumInstances());
  };
  // One point: a tube draws nothing, a shape one instance.
  route->clearCurve();
  route->addCurvePoint(10, 10, 0, 0, 1, 1, 1, 1, tube);
  rebuildLine(route);
  EXPECT_EQ(instances(tube), -1);
  route->clearCurve();
  route->addCurvePoint(10, 10, 0, 0, 1, 1, 1, 1, shape);
  rebuildLine(route);
  EXPECT_EQ(instances(shape), 1);
  // Points closer than 1 cm in one run count once; a hidden shape point is left out.
  route->clearCurve();
  route->addCurvePoint(10, 10, 0, 0, 1, 1, 1, 1, tube);
  // A shift of 1e-10 degrees of longitude is about a hundredth of a millimetre, far below the 1 cm
  // limit.
  route->addCurvePoint(10, 10.0000000001, 0, 0, 1, 1, 1, 1, tube);
  route->addCurvePoint(10, 11, 0, 0, 1, 1, 1, 1, tube);
  route->addCurvePoint(10, 11.5, 0, 0, 1, 1, 1, 0, shape);
  route->addCurvePoint(10, 12, 0, 0, 1, 1, 1, 1, shape);
  route->addCurvePoint(10, 13, 0, 0, 1, 1, 1, 1, tube);
  rebuildLine(route);
  // Of the two close points the later one, index 1, stays. Points 3 and 4 belong to the shape, so
  // the tube continues from 2 to 5; the indices refer to the route's own point list, not to
  // positions within the run.
  EXPECT_EQ(route->styleRuns[tube].pointIndices, (std::vector<int32_t>{1, 2, 5}));
  EXPECT_EQ(route->styleRuns[tube].runStarts, (std::vector<int32_t>{0})) << "shapes do not interrupt a tube run";
  EXPECT_EQ(instances(tube), 3);
  EXPECT_EQ(instances(shape), 1);
  // A turn back of more than 150 degrees takes the new direction at the turning point.
  route->clearCurve();
  // The route goes east along the equator from longitude 0 to 1 and then almost straight back.
  // Near longitude 0 east is +y in earth-centred coordinates, so the first tangent has y near 1
  // and the one at the turn y near -1. Averaging both directions there would leave almost nothing
  // to normalise.
  route->addCurvePoint(0, 0, 0, 0, 1, 1, 1, 1, tube);
  route->addCurvePoint(0, 1, 0, 0, 1, 1, 1, 1, tube);
  route->addCurvePoint(0.01, 0, 0, 0, 1, 1, 1, 1, tube);
  rebuildLine(route);
  EXPECT_LT(route->tangents[1].y(), -0.99f);
  EXPECT_GT(route->tangents[0].y(), 0.99f);
  // All points in one place: the tangent points north-ish from the surface normal.
  route->clearCurve();
  route->addCurvePoint(45, 0, 0, 0, 1, 1, 1, 1, tube);
  route->addCurvePoint(45, 0, 0, 0, 1, 1, 1, 1, tube);
  rebuildLine(route);
  osg::Vec3f u = route->upVectors[0];
  // Without a direction between points the tangent is built from the up vector and the earth's
  // axis. At latitude 45, longitude 0, up is about (0.71, 0, 0.71), side is (0, -1, 0), and the
  // tangent comes to about (0.71, 0, -0.71).
  osg::Vec3f side = u ^ osg::Vec3f(0, 0, 1);
  side.normalize();
  osg::Vec3f expected = u ^ side;
  expected.normalize();
  EXPECT_NEAR((route->tangents[0] - expected).length(), 0.0f, 1e-5f);
  // The second point is too close to count in the run, yet it still gets its own tangent, since
  // tangents are kept per route point.
  EXPECT_NEAR((route->tangents[1] - expected).length(), 0.0f, 1e-5f);
  // The route goes first because its runs refer to the implementations, which are handed back
  // afterwards.
  delete route;
  releaseStyleImplementation(tube);
  releaseStyleImplementation(shape);
}

TEST_F(SceneGeometry, WithoutInstancingPrimitiveSetsRepeatPerInstance) {
  // With the flag off, the rebuild has to repeat the primitive sets itself, and the checks below
  // describe that layout.
  drawInstancedSupported = false;
  Itinerary* route = createItinerary();
  Itinerary::StyleImplementation* ribbon = curveStyle(2, 31);
  route->clearCurve();
  for (int i = 0; i < 10; ++i) route->addCurvePoint(0, i, 0, 0, 1, 1, 1, 1, ribbon);
  rebuildLine(route);
  osg::Geometry* g = route->styleRuns[ribbon].geode->getDrawable(0)->asGeometry();
  // Ten points make ten instances, and the two-sided ribbon has two primitive sets for each, which
  // gives 20.
  ASSERT_EQ(g->getNumPrimitiveSets(), 20u);
  auto* fog = dynamic_cast<osg::FloatArray*>(g->getFogCoordArray());
  ASSERT_NE(fog, nullptr);
  ASSERT_EQ(fog->size(), 20u);
  // The fog coordinate carries the instance number, one value per primitive set. Integer division
  // gives 0, 0, 1, 1 and so on up to 9, 9.
  for (unsigned k = 0; k < 20; ++k) EXPECT_EQ((*fog)[k], float(k / 2));
  // The instance texture holds one record of 5 texels per instance.
  auto* tex = dynamic_cast<osg::TextureRectangle*>(
      route->styleRuns[ribbon].geode->getStateSet()->getTextureAttribute(4, osg::StateAttribute::TEXTURE));
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->getImage()->s(), 5);
  EXPECT_EQ(tex->getImage()->t(), 10);
  // Each instance has its own row of five texels with four floats each. Row 9 is the last
  // instance, and offset 16 is the start of its fifth texel, so the checks read that texel's third
  // and fourth components.
  const float* rec = reinterpret_cast<const float*>(tex->getImage()->data(0, 9));
  EXPECT_EQ(rec[16 + 2], 1.0f) << "the last record ends its segment";
  EXPECT_EQ(rec[16 + 3], 0.0f) << "and does not continue";
  delete route;
  releaseStyleImplementation(ribbon);
  drawInstancedSupported = true;
}
