// Scene objects rendered on the default globe under Xvfb: pictures and texts on the globe and on
// the screen, a .clw model of the starter pack with its smoke, a model the plug-in loaders read,
// and routes drawn as a tube, a flat line and a chain of shapes, with and without instancing.
// Every picture goes to the test output folder "scene".
#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osgDB/WriteFile>
#include <osgParticle/ParticleSystem>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "globe/earth.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "scene/marker_shape.h"
#include "tests/scene/scene_render_support.h"

using namespace TLV;
using scene_test::countPixels;

namespace {

// Size of the shared view. Screen-fixed objects count their y from the bottom while picture rows
// count from the top, so the tests turn one into the other with H - y: y = 100 is row 500.
constexpr int W = 800, H = 600;

// One rendered globe serves the whole suite. The camera, the objects and the global switches carry
// over from test to test, so each test sets its own camera and takes its objects off the globe
// again before deleting them.
struct SceneRender : ::testing::Test {
  static void SetUpTestSuite() {
    scene = new globe_test::RenderedScene;
    scene_test::makeSceneWithResources(*scene, W, H);
  }
  static void TearDownTestSuite() {
    delete scene;
    scene = nullptr;
  }
  void SetUp() override {
    // A skip in SetUp also skips the test body, so no test runs with a null earth.
    if (!scene->earth || !scene->viewClass) GTEST_SKIP() << "no OpenGL view";
    earth = scene->earth;
    earth->clockRunning = false;
    // The fallback test switches this off and can leave early through a failed ASSERT, so it is
    // set again before every test.
    drawInstancedSupported = true;
  }
  std::vector<uint8_t> render(bool wait = true) { return globe_test::render(*scene, wait); }
  // Projects with the camera of the last rendered view. After a lookAt a picture must be rendered
  // first, or the pixel belongs to the old camera.
  bool pixelOf(double lat, double lon, double alt, double& x, double& row) {
    return scene_test::projectToPixel(*scene, scene_test::worldPoint(*scene, lat, lon, alt), x, row);
  }
  // Renders once so the camera matrices are those of the next frame, then again for the picture.
  std::vector<uint8_t> settleAndRender() {
    render(true);
    return render(true);
  }
  static globe_test::RenderedScene* scene;
  Earth* earth = nullptr;
};
globe_test::RenderedScene* SceneRender::scene = nullptr;

// The green limit follows the darker of red and blue, so shaded parts of a magenta tube still
// count. For (200, 100, 200) the limit is 110 and the pixel passes; (200, 120, 200) fails.
bool isMagenta(int r, int g, int b) { return r > 120 && b > 120 && g < 0.55 * std::min(r, b); }
bool isCyan(int r, int g, int b) { return g > 180 && b > 180 && r < 80; }
bool isGreen(int r, int g, int b) { return g > 200 && r < 60 && b < 60; }
bool isWhite(int r, int g, int b) { return r > 220 && g > 220 && b > 220; }
bool isDark(int r, int g, int b) { return r < 40 && g < 40 && b < 40; }

// A solid-colour PNG picture of the given size in a scratch folder.
std::string solidPicture(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::string folder = globe_test::scratchFolder("scene_pictures");
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(w, h, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  for (int i = 0; i < w * h; ++i) {
    // Four bytes a pixel and no row padding, so pixel i starts at byte 4 * i. The row order does
    // not matter for a single colour.
    uint8_t* p = image->data() + 4 * i;
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = 255;
  }
  std::string path = folder + "/" + name;
  osgDB::writeImageFile(*image, path);
  return path;
}

// Ten waypoints across Europe, and the curve points of the line between them.
const double routeLat[10] = {38.7, 40.4, 43.3, 45.8, 48.1, 50.1, 52.5, 52.2, 54.7, 55.8};
// Paired by index with routeLat; ten waypoints make nine legs, and leg i runs from point i to
// point i + 1.
const double routeLon[10] = {-9.1, -3.7, -1.0, 4.8, 11.6, 14.4, 13.4, 21.0, 25.3, 37.6};

// Interpolates latitude and longitude linearly, 40 points to a leg. upTo counts legs and may be
// fractional: 9 gives 360 points plus the last waypoint, 4 gives 160 points ending at 3.975, and
// 2.5 gives 80 + 21 points.
void fillCurve(Itinerary* route, Itinerary::StyleImplementation* style, double latOffset, float r, float g,
               float b, double upTo = 9.0) {
  // Starting from an empty curve lets the same route be filled again with another length, as the
  // test of the route drawing itself does.
  route->clearCurve();
  double length = 0;
  for (int leg = 0; leg < 9 && leg < upTo; ++leg) {
    int steps = 40;
    for (int k = 0; k < steps; ++k) {
      // t ends at 39/40, so a waypoint shared by two legs is added once, as the first point of the
      // later leg.
      double t = double(k) / steps;
      if (leg + t > upTo) break;
      double lat = routeLat[leg] + (routeLat[leg + 1] - routeLat[leg]) * t + latOffset;
      double lon = routeLon[leg] + (routeLon[leg + 1] - routeLon[leg]) * t;
      route->addCurvePoint(lat, lon, 0, length, r, g, b, 1, style);
      // A nominal 5000 per curve point, not the true distance; it only has to grow steadily along
      // the line. The full route ends at 1,800,000.
      length += 5000;
    }
  }
  if (upTo >= 9.0) route->addCurvePoint(routeLat[9] + latOffset, routeLon[9], 0, length, r, g, b, 1, style);
}

// Puts the route on the globe and returns it, or null when none could be created. The caller has
// to remove it from the globe and delete it, and must keep the style alive until then, since the
// curve points are given a pointer to it.
Itinerary* makeRoute(Earth* earth, double latOffset, Itinerary::StyleImplementation* style, float r, float g,
                     float b) {
  Itinerary* route = createItinerary();
  if (!route) return nullptr;
  earth->addObject(route);
  route->setAltitude(300);
  route->setColor(1, 1, 0, 1);
  // The first point gets type 5, the last type 8 and the eight between them type 6. These control
  // points are separate from the curve points that fillCurve adds.
  for (int i = 0; i < 10; ++i) route->addControlPoint(routeLat[i] + latOffset, routeLon[i], i == 0 ? 5 : i == 9 ? 8 : 6);
  selectControlPoint(route, 4);
  route->radius = 14000;
  fillCurve(route, style, latOffset, r, g, b);
  return route;
}

// The side count selects the form of the line: the tests pass 8 or 6 for a tube and 2 for the flat
// line. Chains of shapes use 0 and set up their style themselves.
Itinerary::Style tubeStyle(uint32_t sides) {
  Itinerary::Style s;
  s.curveSegments = sides;
  s.flatShading = 0;
  s.diffuseColor[0] = s.diffuseColor[1] = s.diffuseColor[2] = 0.8f;
  s.patternColorA = 0xffffffffu;
  s.plainWhite = 1;
  return s;
}

// Looks at the middle of each leg, which is a real curve point because fillCurve interpolates
// linearly (k = 20 gives t = 0.5). One matching pixel in the 9 x 9 window is enough for a leg; a
// midpoint behind the camera counts as not seen. The result is 0 to 9.
int countAlongRoute(SceneRender& t, const std::vector<uint8_t>& img, double latOffset,
                    bool (*test)(int, int, int)) {
  int legsSeen = 0;
  for (int leg = 0; leg < 9; ++leg) {
    double x, row;
    double lat = (routeLat[leg] + routeLat[leg + 1]) / 2 + latOffset;
    double lon = (routeLon[leg] + routeLon[leg + 1]) / 2;
    if (!t.pixelOf(lat, lon, 500, x, row)) continue;
    if (countPixels(img, W, H, x, row, 4, test) > 0) ++legsSeen;
  }
  return legsSeen;
}

}  // namespace

TEST_F(SceneRender, PicturesAndTextsOnTheGlobeAndTheScreen) {
  globe_test::lookAt(earth, 47.0, 11.0, 2500000, 0, -90);
  Image* onGlobe = createImage(earth, platform::utf8ToUtf16(solidPicture("cyan.png", 64, 48, 0, 255, 255)));
  ASSERT_NE(onGlobe, nullptr);
  onGlobe->setLatitude(45.0);
  onGlobe->setLongitude(5.0);
  onGlobe->setAltitude(1000);
  onGlobe->setScale(1500);  // 96 x 72 km
  earth->addObject(onGlobe);

  // Without an earth the picture is fixed to the screen, and its longitude and latitude are then a
  // pixel column and a height above the bottom edge.
  Image* onScreen = createImage(nullptr, platform::utf8ToUtf16(solidPicture("green.png", 40, 30, 0, 255, 0)));
  ASSERT_NE(onScreen, nullptr);
  onScreen->setLongitude(120);
  onScreen->setLatitude(100);
  onScreen->setScale(2);
  earth->addObject(onScreen);

  Text* globeText = createText(earth);
  globeText->setText(u"München");
  globeText->setFont("/usr/share/wine/fonts/tahoma.ttf");
  globeText->setCharacterSize(30);
  globeText->setScale(2500);  // 75 km high glyphs
  // Centred on its position, so the window around the projected point lands on the glyphs and not
  // beside them.
  globeText->text->setAlignment(osgText::Text::CENTER_CENTER);
  globeText->setLatitude(48.14);
  globeText->setLongitude(11.58);
  earth->addObject(globeText);

  Text* screenText = createText(nullptr);
  screenText->setText(u"Trelvana – Lisboa to Moskva");
  screenText->setFont("fonts/arial.ttf");
  screenText->setCharacterSize(28);
  screenText->setScale(1);
  screenText->setLongitude(40);
  screenText->setLatitude(520);
  earth->addObject(screenText);

  std::vector<uint8_t> img = settleAndRender();
  scene_test::writePng("pictures_and_texts.png", img, W, H);

  double x, row;
  ASSERT_TRUE(pixelOf(45.0, 5.0, 1000, x, row));
  // Radius 3 is a window of 7 x 7 = 49 pixels, so more than half of it must be cyan.
  EXPECT_GT(countPixels(img, W, H, x, row, 3, isCyan), 30) << "globe picture at its place";
  ASSERT_TRUE(pixelOf(41.0, 5.0, 0, x, row));
  EXPECT_EQ(countPixels(img, W, H, x, row, 3, isCyan), 0) << "nothing of it far from its place";

  // Screen-fixed: one unit one pixel, y upwards from the bottom; 80 x 60 pixels centred at (120, 100).
  EXPECT_EQ(countPixels(img, W, H, 120, H - 100, 25, isGreen), 51 * 51);
  // The picture reaches 30 pixels above its centre and this window covers 33 to 39 above, just
  // outside. The window before it, 25 pixels each way, lies wholly inside, so there every pixel
  // must be green.
  EXPECT_EQ(countPixels(img, W, H, 120, H - 100 - 36, 3, isGreen), 0);

  ASSERT_TRUE(pixelOf(48.14, 11.58, 0, x, row));
  int white = countPixels(img, W, H, x, row, 40, isWhite), dark = countPixels(img, W, H, x, row, 40, isDark);
  EXPECT_GT(white, 60) << "globe text drawn in white";
  EXPECT_GT(dark, 60) << "with its dark outline";
  EXPECT_GT(countPixels(img, W, H, 200, H - 520, 40, isWhite), 100) << "screen text";

  // Highlight: the picture turns to the selection colour at full opacity.
  onGlobe->setHighlightState(HighlightSelected);
  setSelectionHighlightColor(1, 0, 0);
  img = render(true);
  scene_test::writePng("picture_selected.png", img, W, H);
  ASSERT_TRUE(pixelOf(45.0, 5.0, 1000, x, row));
  EXPECT_EQ(countPixels(img, W, H, x, row, 3, isCyan), 0);
  // The highlight colour belongs to no single object, so the full red would stay in force for
  // later tests.
  setSelectionHighlightColor(0.5f, 0, 0);

  // The casts give the braced list one element type, which the loop needs to deduce it. Each
  // object leaves the globe before it is deleted, so the globe never holds a dangling pointer.
  for (Object* o : {static_cast<Object*>(onGlobe), static_cast<Object*>(onScreen),
                    static_cast<Object*>(globeText), static_cast<Object*>(screenText)}) {
    EXPECT_TRUE(earth->removeObject(o));
    delete o;
  }
}

TEST_F(SceneRender, StarterPackShipWithSmokeAndAModelTheLoadersRead) {
  std::string shipPath = std::string(TLV_BINARY_DIR) + "/data/3vozer/objects/Travel/ship/ship.clw";
  if (!platform::fileExists(shipPath)) GTEST_SKIP() << "starter pack not generated";
  char cwd[4096];
  // The ship is created with its style folder as working directory. That directory belongs to the
  // whole process, so it is put back before the ASSERT on the ship, which would return from the
  // test on failure.
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir((std::string(TLV_BINARY_DIR) + "/data/3vozer/objects/Travel/ship/style1").c_str()), 0);
  // The create functions take no path; they work from this global, so it must be set before each
  // model is created.
  currentModelPath = platform::utf8ToUtf16(shipPath);
  Object3D* ship = createCentredObject3D();
  ASSERT_EQ(chdir(cwd), 0);
  ASSERT_NE(ship, nullptr);
  EXPECT_TRUE(ship->secondaryNode.valid()) << "the ship carries its smoke emitter";
  ship->setLatitude(43.2);
  ship->setLongitude(5.3);
  ship->setAltitude(1);
  ship->setScale(16);
  ship->setHeading(0);
  // Nose to the north (a model faces -y): the funnel and its smoke stand aft, toward the camera,
  // so that nothing of the ship lies in the rows north of it.
  ship->setRoll(180);
  ship->setCullFace(true);
  earth->addObject(ship);

  // A model in the scene graph's own format, written here: a red box.
  std::string folder = globe_test::scratchFolder("scene_models");
  osg::ref_ptr<osg::Geode> box = new osg::Geode;
  osg::ref_ptr<osg::Geometry> g = osg::createTexturedQuadGeometry(osg::Vec3(-50, -50, 0), osg::Vec3(100, 0, 0),
                                                                  osg::Vec3(0, 100, 0));
  auto* colour = new osg::Vec4Array;
  colour->push_back(osg::Vec4(1, 0.1f, 0.1f, 1));
  // Replaces the quad's white default colour by one red for all its vertices.
  g->setColorArray(colour, osg::Array::BIND_OVERALL);
  box->addDrawable(g.get());
  ASSERT_TRUE(osgDB::writeNodeFile(*box, folder + "/quad.osgt"));
  currentModelPath = platform::utf8ToUtf16(folder + "/quad.osgt");
  Object3D* quad = createObject3D(earth);
  ASSERT_NE(quad, nullptr);
  EXPECT_FALSE(quad->secondaryNode.valid());
  quad->setLatitude(43.2);
  quad->setLongitude(5.31);
  quad->setAltitude(1);
  quad->setScale(3);
  earth->addObject(quad);

  // Looks at the point halfway between the ship at 5.30 E and the quad at 5.31 E, which stand
  // about 800 m apart, so both are in the picture.
  globe_test::lookAt(earth, 43.2, 5.305, 4000, 0, -50);
  std::vector<uint8_t> img;
  // Smoke builds up frame by frame as scene time passes, so one picture would show hardly any.
  // Thirty steps of 0.1 s give the emitter three seconds.
  for (int frame = 0; frame < 30; ++frame) {
    earth->sceneTime += 0.1;
    img = render(frame == 0 || frame == 29);
  }
  scene_test::writePng("ship_and_model.png", img, W, H);

  int particles = 0;
  // Counts living particles below a node. A particle system keeps dead particles for reuse and
  // numParticles includes them, so they are subtracted.
  struct Count : osg::NodeVisitor {
    Count() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
    void apply(osg::Geode& geode) override {
      for (unsigned i = 0; i < geode.getNumDrawables(); ++i)
        if (auto* ps = dynamic_cast<osgParticle::ParticleSystem*>(geode.getDrawable(i)))
          n += ps->numParticles() - ps->numDeadParticles();
      traverse(geode);
    }
    int n = 0;
  } count;
  ship->secondaryNode->accept(count);
  particles = count.n;
  EXPECT_GT(particles, 20) << "the funnel emits smoke";

  double x, row;
  ASSERT_TRUE(pixelOf(43.2, 5.3, 1, x, row));
  // The sea around is one flat colour at this distance; the ship is whatever differs from it.
  uint8_t sea[3];
  globe_test::pixelRgb(img, W, 10, 10, sea);
  // Sums the differences of the three channels: against a sea of (20, 40, 90) the colour (60, 80,
  // 110) differs by 40 + 40 + 20 = 100 and counts as not sea.
  auto notSea = [&](int r, int g, int b) {
    return std::abs(r - sea[0]) + std::abs(g - sea[1]) + std::abs(b - sea[2]) > 90;
  };
  EXPECT_GT(countPixels(img, W, H, x, row, 40, notSea), 1500) << "the ship stands at its place";
  EXPECT_LT(countPixels(img, W, H, x, row - 150, 40, notSea), 10) << "and nowhere else";
  ASSERT_TRUE(pixelOf(43.2, 5.31, 1, x, row));
  auto red = [](int r, int g, int b) { return r > 150 && g < 80 && b < 80; };
  EXPECT_GT(countPixels(img, W, H, x, row, 30, red), 200) << "the red model at its place";

  EXPECT_TRUE(earth->removeObject(ship));
  EXPECT_TRUE(earth->removeObject(quad));
  delete ship;
  delete quad;
}

TEST_F(SceneRender, WavefrontModelStandsWhereItIsPlaced) {
  std::string folder = globe_test::scratchFolder("scene_models");
  std::string path = folder + "/pyramid.obj";
  {
    // The inner block closes the stream, so the whole file is on disk before the loader opens it.
    std::ofstream obj(path);
    // A square base from -1 to 1 with its tip at 1.5; at scale 30000 that is 60 km wide and 45 km
    // high. The sides run counterclockwise seen from outside and the base is listed in reverse, so
    // all faces point outward.
    obj << "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nv 0 0 1.5\n"
           "f 1 2 5\nf 2 3 5\nf 3 4 5\nf 4 1 5\nf 4 3 2 1\n";
  }
  currentModelPath = platform::utf8ToUtf16(path);
  Object3D* pyramid = createObject3D(earth);
  ASSERT_NE(pyramid, nullptr);
  pyramid->setColor(0.1, 0.9, 0.1, 1);
  pyramid->setLatitude(30);
  pyramid->setLongitude(31);
  pyramid->setScale(30000);
  earth->addObject(pyramid);
  globe_test::lookAt(earth, 30, 31, 600000, 0, -90);
  std::vector<uint8_t> img = settleAndRender();
  scene_test::writePng("wavefront_model.png", img, W, H);
  double x, row;
  ASSERT_TRUE(pixelOf(30, 31, 0, x, row));
  auto green = [](int r, int g, int b) { return g > 100 && g > 2 * r && g > 2 * b; };
  EXPECT_GT(countPixels(img, W, H, x, row, 20, green), 300);
  earth->removeObject(pyramid);
  delete pyramid;
}

TEST_F(SceneRender, ScreenFixedModelIsDrawnOverTheView) {
  std::string shipPath = std::string(TLV_BINARY_DIR) + "/data/3vozer/objects/Travel/ship/ship.clw";
  if (!platform::fileExists(shipPath)) GTEST_SKIP() << "starter pack not generated";
  currentModelPath = platform::utf8ToUtf16(shipPath);
  Object3D* overlay = createObject3D(nullptr);  // as the compass and navigation overlays are
  ASSERT_NE(overlay, nullptr);
  overlay->setLongitude(650);
  overlay->setLatitude(120);
  overlay->setAltitude(-2500);
  overlay->setHeading(30);
  overlay->setPitch(20);
  overlay->setScale(2);
  earth->addObject(overlay);
  globe_test::lookAt(earth, 0, 0, 20000000, 0, -90);
  std::vector<uint8_t> img = settleAndRender();
  scene_test::writePng("screen_fixed_model.png", img, W, H);
  auto lit = [](int r, int g, int b) { return r + g + b > 200; };
  EXPECT_GT(countPixels(img, W, H, 650, H - 120, 50, lit), 400) << "the model in the lower right corner";
  EXPECT_EQ(countPixels(img, W, H, 770, 60, 20, lit), 0) << "space beside the globe stays black";
  earth->removeObject(overlay);
  delete overlay;
}

TEST_F(SceneRender, GlobeTextsBehindTheHorizonAreCulledUnlessTheyCastNoShadow) {
  globe_test::lookAt(earth, 0, 0, 20000000, 0, -90);
  // Texts draw without depth test, so only the horizon test keeps a far-side text away.
  Text* far = createText(earth);
  far->setText(u"Far side");
  far->setCharacterSize(30);
  far->setScale(30000);
  far->setLatitude(0);
  far->setLongitude(180);
  far->setAutoRotateMode(AutoRotateToScreen);
  earth->addObject(far);
  Text* near = createText(earth);
  near->setText(u"Sahara");
  near->setCharacterSize(30);
  near->setScale(25000);
  near->setLatitude(20);
  near->setLongitude(0);
  near->setAutoRotateMode(AutoRotateUpright);
  earth->addObject(near);
  std::vector<uint8_t> img = settleAndRender();
  scene_test::writePng("horizon_culling.png", img, W, H);
  double x, row;
  ASSERT_TRUE(pixelOf(20, 0, 0, x, row));
  EXPECT_GT(countPixels(img, W, H, x, row, 60, isWhite), 100) << "the near text faces the screen";
  EXPECT_TRUE(far->isInView() == false);
  EXPECT_TRUE(near->isInView());
  // The lit ground and the sun's glint on the sea are bright too, so the far text is looked for
  // as a change against the same view without it.
  earth->removeObject(far);
  // The same view without the far text is the reference. The near text, the ground and the glint
  // are in both pictures and cancel out.
  const std::vector<uint8_t> without = render(true);
  earth->addObject(far);
  auto changedNearCentre = [&](const std::vector<uint8_t>& a) {
    int changed = 0;
    // The far text at 0, 180 lies exactly behind the view centre at 0, 0, so a text that was not
    // culled shows up in these 121 x 121 pixels.
    for (int y = H / 2 - 60; y <= H / 2 + 60; ++y)
      for (int x = W / 2 - 60; x <= W / 2 + 60; ++x) {
        const size_t i = (size_t(y) * W + x) * 3;
        int difference = 0;
        for (int c = 0; c < 3; ++c) difference += std::abs(int(a[i + c]) - int(without[i + c]));
        if (difference > 60) ++changed;
      }
    return changed;
  };
  EXPECT_LT(changedNearCentre(render(true)), 20) << "the far-side text is culled";
  far->setCastsShadow(false);  // no cast bit under the globe's cast mask: never horizon-culled
  img = render(true);
  scene_test::writePng("horizon_not_culled.png", img, W, H);
  EXPECT_GT(changedNearCentre(img), 100);
  // The text still casts no shadow here, so the horizon test cannot be what removes it; only the
  // visibility flag can.
  far->setVisible(false);
  EXPECT_LT(changedNearCentre(render(true)), 20) << "a hidden auto-rotated text is skipped";
  for (Text* t : {far, near}) {
    earth->removeObject(t);
    delete t;
  }
}

TEST_F(SceneRender, RoutesAsTubeFlatLineAndShapesDrawTheirWholeLength) {
  globe_test::lookAt(earth, 47.0, 14.0, 7000000, 0, -90);
  Itinerary::Style tube = tubeStyle(8);
  Itinerary::Style flat = tubeStyle(2);
  Itinerary::Style shape;
  shape.curveSegments = 0;
  shape.modelFile = "sphere.ive";
  shape.plainWhite = 1;
  Itinerary::StyleImplementation* tubeImpl = getStyleImplementation(tube, 1);
  Itinerary::StyleImplementation* flatImpl = getStyleImplementation(flat, 2);
  Itinerary::StyleImplementation* shapeImpl = getStyleImplementation(shape, 3);
  ASSERT_TRUE(tubeImpl && flatImpl && shapeImpl);
  EXPECT_GT(shapeImpl->getNumDrawables(), 0u) << "the sphere model of the gfx folder was read";

  // The three routes run 6 degrees of latitude apart, so the small windows around one route's legs
  // do not reach its neighbour.
  Itinerary* a = makeRoute(earth, 0.0, tubeImpl, 1, 0, 1);
  Itinerary* b = makeRoute(earth, -6.0, flatImpl, 0, 1, 1);
  Itinerary* c = makeRoute(earth, 6.0, shapeImpl, 1, 0.5f, 0);
  ASSERT_TRUE(a && b && c);
  std::vector<uint8_t> img = settleAndRender();
  scene_test::writePng("routes_tube_flat_shapes.png", img, W, H);
  EXPECT_EQ(countAlongRoute(*this, img, 0.0, isMagenta), 9) << "the tube along every leg";
  EXPECT_EQ(countAlongRoute(*this, img, -6.0, isCyan), 9) << "the flat line along every leg";
  // Green must stay below 0.8 of red, which keeps out the yellow the routes are given as their own
  // colour: (200, 100, 20) passes, (200, 200, 0) does not.
  auto orange = [](int r, int g, int b) { return r > 150 && g > 60 && g < 0.8 * r && b < 60; };
  int orangeLegs = 0;
  for (int leg = 0; leg < 9; ++leg) {
    double x, row;
    // Radius 6 gives a wider window than the one used for the lines, because the shapes stand one
    // by one and a leg's midpoint may fall between two of them.
    if (pixelOf((routeLat[leg] + routeLat[leg + 1]) / 2 + 6, (routeLon[leg] + routeLon[leg + 1]) / 2, 500, x, row) &&
        countPixels(img, W, H, x, row, 6, orange) > 0)
      ++orangeLegs;
  }
  EXPECT_EQ(orangeLegs, 9) << "the shapes along every leg";
  globe_test::lookAt(earth, 46.0, 4.0, 900000, 0, -60);
  scene_test::writePng("routes_close.png", settleAndRender(), W, H);
  globe_test::lookAt(earth, 47.0, 14.0, 7000000, 0, -90);

  // The route drawing itself: only the first four legs.
  fillCurve(a, tubeImpl, 0.0, 1, 0, 1, 4.0);
  img = render(true);
  scene_test::writePng("route_drawing_itself.png", img, W, H);
  double x, row;
  // With the curve cut after four legs, leg 2 must still be drawn and leg 6 must be gone.
  ASSERT_TRUE(pixelOf((routeLat[2] + routeLat[3]) / 2, (routeLon[2] + routeLon[3]) / 2, 500, x, row));
  EXPECT_GT(countPixels(img, W, H, x, row, 4, isMagenta), 0);
  ASSERT_TRUE(pixelOf((routeLat[6] + routeLat[7]) / 2, (routeLon[6] + routeLon[7]) / 2, 500, x, row));
  EXPECT_EQ(countPixels(img, W, H, x, row, 4, isMagenta), 0);

  for (Itinerary* r : {a, b, c}) {
    EXPECT_TRUE(earth->removeObject(r));
    delete r;
  }
  // The styles are released last, after the routes whose curve points refer to them are deleted.
  for (auto* impl : {tubeImpl, flatImpl, shapeImpl}) EXPECT_TRUE(releaseStyleImplementation(impl));
}

TEST_F(SceneRender, InstancedLineAndItsFallbackDrawTheSamePicture) {
  globe_test::lookAt(earth, 47.0, 14.0, 7000000, 0, -90);
  std::vector<uint8_t> pictures[2];
  for (int pass = 0; pass < 2; ++pass) {
    // Set before the styles and routes of the pass are made, so that everything in it is built and
    // drawn in the same mode: pass 0 with instancing, pass 1 without.
    drawInstancedSupported = pass == 0;
    Itinerary::Style tube = tubeStyle(6), shape;
    shape.curveSegments = 0;
    shape.plainWhite = 1;
    Itinerary::StyleImplementation* t = getStyleImplementation(tube, 11);
    Itinerary::StyleImplementation* s = getStyleImplementation(shape, 12);
    Itinerary* a = makeRoute(earth, 0.0, t, 1, 0, 1);
    Itinerary* c = makeRoute(earth, 6.0, s, 1, 0.5f, 0);
    if (pass == 1) {
      // Without instancing the primitive sets repeat once per instance, numbered by the fog value.
      rebuildLine(a);
      osg::Geometry* g = a->styleRuns.begin()->second.geode->getDrawable(0)->asGeometry();
      ASSERT_NE(g, nullptr);
      EXPECT_GT(g->getNumPrimitiveSets(), 100u);
      EXPECT_EQ(g->getFogCoordArray()->getNumElements(), g->getNumPrimitiveSets());
    }
    pictures[pass] = settleAndRender();
    scene_test::writePng(pass == 0 ? "line_instanced.png" : "line_fallback.png", pictures[pass], W, H);
    // Both routes must go before the next pass, or the second picture would show the lines of both
    // modes on top of each other.
    for (Itinerary* r : {a, c}) {
      earth->removeObject(r);
      delete r;
    }
    releaseStyleImplementation(t);
    releaseStyleImplementation(s);
  }
  drawInstancedSupported = true;
  EXPECT_LT(scene_test::meanDifference(pictures[0], pictures[1]), 0.5);
  // More than 8 of nine means every leg. The mean difference alone could miss a lost leg, as a
  // thin line covers few pixels.
  EXPECT_GT(countAlongRoute(*this, pictures[1], 0.0, isMagenta), 8);
}

TEST_F(SceneRender, MarkersStandOnTheirControlPoints) {
  globe_test::lookAt(earth, 48.1, 11.6, 30000, 0, -90);
  Itinerary* route = createItinerary();
  earth->addObject(route);
  route->setScale(50);  // 1 km wide markers
  route->addControlPoint(48.1, 11.6, 5);
  route->addControlPoint(48.1, 11.7, 6);
  std::vector<uint8_t> img = settleAndRender();
  scene_test::writePng("markers.png", img, W, H);
  double x, row;
  ASSERT_TRUE(pixelOf(48.1, 11.6, 0, x, row));
  auto bright = [](int r, int g, int b) { return r + g + b > 450; };
  EXPECT_GT(countPixels(img, W, H, x, row, 6, bright), 20);
  earth->removeObject(route);
  delete route;
}

namespace {

// Peak signal-to-noise ratio of two pictures of the same size in dB; infinite when identical.
double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double squares = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) squares += double(a[i] - b[i]) * (a[i] - b[i]);
  // Identical pictures have no error, and the formula below would divide by zero.
  if (squares == 0) return INFINITY;
  // The mean square error set against the largest value, 255. Pictures that differ by 1 in every
  // byte reach about 48 dB; 40 dB allows a root mean square error of about 2.5.
  return 10 * std::log10(255.0 * 255.0 * double(a.size()) / squares);
}

}  // namespace

// Markers a few pixels wide are drawn with fewer sides; the picture stays that of the 36-sided
// cylinders: close to it where the markers are small, the same where they are large on screen.
TEST_F(SceneRender, MarkersDrawnWithFewerSidesWhenSmallLookTheSame) {
  struct Case {
    const char* name;
    int width, height;  // of the view
    int points;
    double lonStep;  // between the near case's points
    double range, scale;
    // Also selects the layout: true puts the markers in a row seen from straight above, false on
    // an ellipse seen at a slant.
    bool identical;
  };
  // The editor's route of 2,500 points in the main window's default view (654 x 367) seen from
  // 3,000 km with the editor's marker size (64 % of the range / 62,500), and a few markers
  // about 100 pixels wide seen from 30 km.
  const Case cases[] = {{"markers_default_view", 654, 367, 2500, 0, 3000000, 64 * 3000000 / 62500.0, false},
                        {"markers_near", W, H, 5, 0.05, 30000, 100, true}};
  registerDefaultPointTextures(scene_test::gfxFolder() + "/markers/");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    globe_test::RenderedScene own;
    if (c.width != W || c.height != H) scene_test::makeSceneWithResources(own, c.width, c.height);
    // A case with a view size of its own renders in a view that lives for this one pass of the
    // loop; the other uses the shared scene. The route is removed and deleted before that view
    // goes.
    globe_test::RenderedScene& view = c.width != W || c.height != H ? own : *scene;
    ASSERT_TRUE(view.earth && view.viewClass);
    view.earth->clockRunning = false;
    globe_test::lookAt(view.earth, 47, 8, c.range, 0, c.identical ? -90 : -60);
    Itinerary* route = createItinerary();
    view.earth->addObject(route);
    route->setAltitude(300);
    route->setScale(c.scale);
    for (int i = 0; i < c.points; ++i) {
      const double a = i * 2 * M_PI / c.points;
      // With five points the offsets are -2 to 2 steps of 0.05 degrees, 7.90 to 8.10 E, so the
      // middle marker stands at the view centre, where its pixels are counted later.
      if (c.identical) route->addControlPoint(47, 8 + (i - c.points / 2) * c.lonStep, 6);
      else route->addControlPoint(47 + 6 * std::sin(a), 8 + 9 * std::cos(a), i + 1 == c.points ? 8 : 6);
    }
    std::vector<uint8_t> pictures[2];
    for (int full = 0; full < 2; ++full) {
      // Pass 0 picks the number of sides by size on screen, pass 1 draws every marker in full. The
      // first picture after the switch is dropped and the second kept.
      markerLevelsOfDetail = full == 0;
      globe_test::render(view, true);
      pictures[full] = globe_test::render(view, true);
      scene_test::writePng(std::string(c.name) + (full ? "_36_sides.png" : "_by_size.png"), pictures[full],
                           c.width, c.height);
    }
    // Switched back before the first ASSERT that follows, so a failure cannot leave it off for
    // later tests.
    markerLevelsOfDetail = true;
    const double db = psnr(pictures[0], pictures[1]);
    if (c.identical) {
      EXPECT_TRUE(pictures[0] == pictures[1]) << "PSNR " << db << " dB";
      double x, row;
      // pixelOf projects in the shared scene, which is right here because the identical case has
      // the size of that view.
      ASSERT_TRUE(pixelOf(47, 8, 300, x, row));
      auto marker = [](int r, int g, int b) { return r + g + b > 300; };
      EXPECT_GT(countPixels(pictures[0], W, H, x, row, 30, marker), 1000) << "a marker about 100 pixels wide";
    } else {
      EXPECT_GE(db, 40.0);
      // Some difference is required: equal pictures would mean that the switch had no effect and
      // the comparison proved nothing.
      EXPECT_FALSE(pictures[0] == pictures[1]) << "the small markers are drawn with fewer sides";
    }
    view.earth->removeObject(route);
    delete route;
  }
}
