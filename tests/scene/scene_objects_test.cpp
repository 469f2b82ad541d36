// Scene objects without a display: field conversions, clamping, masks, bounds invalidation,
// the factories, pictures, texts and the route object's control and curve points.
#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Material>
#include <osg/TexEnv>

#include <unistd.h>

#include <osgDB/WriteFile>

#include <cmath>
#include <cstdio>

#include "app/wiring/layer_wiring.h"
#include "globe/earth.h"
#include "platform/text.h"
#include "scene/scene.h"

using namespace TLV;

namespace {

// All tests of the suite share one globe, which globeScene also points at, so each test deletes
// the objects it makes and puts back any global table it changes. A leftover would show in a later
// test, for example in the size of imageCache.
struct SceneObjectsTest : ::testing::Test {
  static void SetUpTestSuite() {
    registerSceneHooks();
    earth = new Earth(geo::MapNodeOptions{});
    globeScene = earth;
  }
  static void TearDownTestSuite() {
    delete earth;
    // Both pointers are cleared with the deletion, since they name the same globe.
    earth = nullptr;
    globeScene = nullptr;
  }
  static Earth* earth;
};
Earth* SceneObjectsTest::earth = nullptr;

// Measures the quad from its vertices, so a test sees the geometry that is drawn and not the
// stored pixel size. The cast is unchecked: the quad's vertex array must be a Vec3Array.
osg::BoundingBox quadBox(Image* image) {
  const osg::Vec3Array* v = static_cast<const osg::Vec3Array*>(image->quad->getVertexArray());
  osg::BoundingBox b;
  for (const osg::Vec3& p : *v) b.expandBy(p);
  return b;
}

}  // namespace

// With a globe, 10 degrees is stored as about 0.1745 radians and the getter converts it back.
// Without one, longitude is a plain screen coordinate and stays 10 in the field.
TEST_F(SceneObjectsTest, GlobeObjectsConvertDegreesScreenObjectsKeepValues) {
  Text* onGlobe = createText(earth);
  Text* onScreen = createText(nullptr);
  ASSERT_NE(onGlobe, nullptr);
  ASSERT_NE(onScreen, nullptr);
  onGlobe->setLongitude(10);
  onScreen->setLongitude(10);
  EXPECT_DOUBLE_EQ(onGlobe->longitude, 10 * M_PI / 180);
  EXPECT_DOUBLE_EQ(onGlobe->getLongitude(), 10);
  EXPECT_DOUBLE_EQ(onScreen->longitude, 10);
  EXPECT_DOUBLE_EQ(onScreen->getLongitude(), 10);
  // Heading is an angle in both cases, so even the screen-fixed text stores 90 as pi/2.
  for (Object* o : {static_cast<Object*>(onGlobe), static_cast<Object*>(onScreen)}) {
    o->setHeading(90);
    EXPECT_DOUBLE_EQ(o->heading, M_PI / 2);
    EXPECT_DOUBLE_EQ(o->getHeading(), 90);
  }
  EXPECT_FALSE(onGlobe->isStatic());
  EXPECT_TRUE(onScreen->isStatic());
  delete onGlobe;
  delete onScreen;
}

TEST_F(SceneObjectsTest, ColourIsClampedAndAlphaAloneKeepsTheColour) {
  Text* t = createText(nullptr);
  // The colour channels are limited to -1..1 and not to 0..1: 2 becomes 1, while -3 becomes -1.
  // Alpha 1.5 comes down to 1.
  t->setColor(2, -3, 0.5, 1.5);
  EXPECT_EQ(t->red, 1);
  EXPECT_EQ(t->green, -1);
  EXPECT_EQ(t->blue, 0.5);
  EXPECT_EQ(t->alpha, 1);
  t->setAlpha(0.3);
  EXPECT_EQ(t->red, 1);
  EXPECT_EQ(t->green, -1);
  EXPECT_EQ(t->blue, 0.5);
  EXPECT_DOUBLE_EQ(t->alpha, 0.3);
  delete t;
}

TEST_F(SceneObjectsTest, PlacementSettersInvalidateBoundsUntilTheNextUpdate) {
  Text* picture = createText(earth);
  ASSERT_NE(picture, nullptr);
  using Setter = void (Object::*)(double);
  for (Setter set : {&Object::setLongitude, &Object::setLatitude, &Object::setAltitude,
                     &Object::setHeading, &Object::setPitch, &Object::setRoll, &Object::setScale}) {
    // The update clears the flag that the previous setter raised. Without it, a setter that
    // forgets to invalidate the bounds would pass on its predecessor's flag.
    picture->update();
    EXPECT_FALSE(picture->hasInvalidBounds());
    (picture->*set)(3.0);
    EXPECT_TRUE(picture->hasInvalidBounds());
  }
  delete picture;
}

TEST_F(SceneObjectsTest, BuildSetsTheKindsMaskBitsAndCallbacks) {
  Image* picture = createImage(earth, u"");
  Text* text = createText(earth);
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(text, nullptr);
  // The low bits 0x2 and 0x4 are common to both kinds. The other two tell them apart: 0x400 and
  // 0x40000 for the picture, 0x800 and 0x80000 for the text.
  EXPECT_EQ(picture->root->getNodeMask(), 0x2u | 0x4u | 0x400u | 0x40000u);
  EXPECT_EQ(text->root->getNodeMask(), 0x2u | 0x4u | 0x800u | 0x80000u);
  EXPECT_NE(dynamic_cast<ObjectCallback*>(picture->root->getUpdateCallback()), nullptr);
  EXPECT_NE(dynamic_cast<ObjectAdapter*>(picture->root->getUserData()), nullptr);
  EXPECT_NE(picture->clusterCulling, nullptr);
  // OSG's own culling is switched off on the root although a cluster culling callback is
  // installed.
  EXPECT_FALSE(picture->root->getCullingActive());
  // Building a second time must keep the callback already there, so the pointer is compared and
  // not just tested for null.
  ObjectClusterCullingCallback* first = picture->clusterCulling;
  picture->build();
  EXPECT_EQ(picture->clusterCulling, first);
  // Bit 0x40 has the reverse sense: it is set when the object does not receive shadows, and
  // cleared when it does.
  picture->setReceivesShadow(false);
  EXPECT_TRUE(picture->hasNodeMaskBits(0x40));
  EXPECT_FALSE(picture->receivesShadow());
  picture->setReceivesShadow(true);
  EXPECT_FALSE(picture->hasNodeMaskBits(0x40));
  EXPECT_FALSE(text->getDepthTest());  // a globe text is drawn over the terrain
  Text* screenText = createText(nullptr);
  EXPECT_TRUE(screenText->getDepthTest() == false);  // screen-fixed: the getter answers false
  screenText->setDepthTest(false);
  // The mode in the state set is still ON after setDepthTest(false), so for a screen-fixed text
  // the getter's false is no reading of that mode.
  EXPECT_EQ(screenText->root->getStateSet()->getMode(GL_DEPTH_TEST), osg::StateAttribute::ON);
  EXPECT_TRUE(screenText->isInView());
  delete picture;
  delete text;
  delete screenText;
}

TEST_F(SceneObjectsTest, NeutralAnswersWithoutRoot) {
  // Constructed directly instead of through a factory, so nothing has been loaded or built and
  // every query below has to cope without a root. Most answer false or 0, but the model radius
  // answers -1.
  Object3D* none = new Object3D(nullptr, false, false, 0, 0, 0, 0, 0, 0);
  EXPECT_FALSE(none->build());
  EXPECT_FALSE(none->isPickable());
  EXPECT_FALSE(none->isVisible());
  EXPECT_FALSE(none->castsShadow());
  EXPECT_FALSE(none->receivesShadow());
  EXPECT_EQ(none->getAlphaCutoff(), 0.0f);
  EXPECT_EQ(none->getAutoRotateMode(), 0);
  EXPECT_FALSE(none->isInView());
  EXPECT_EQ(none->getModelRadius(), -1.0);
  EXPECT_FALSE(setObjectShininess(none, 3));
  delete none;
  // The factories take the file from the global currentModelPath, not from a parameter, so it is
  // set before the call. An empty name and a missing file both give null; createCentredObject3D
  // below still sees the missing file's name.
  currentModelPath = u"";
  EXPECT_EQ(createObject3D(nullptr), nullptr);
  currentModelPath = u"/nonexistent/model.clw";
  EXPECT_EQ(createObject3D(nullptr), nullptr);
  EXPECT_EQ(createCentredObject3D(), nullptr);
}

TEST_F(SceneObjectsTest, PicturePixelsResizeTheQuad) {
  // Unlike a model, a picture whose file is missing still yields an object, with a placeholder of
  // 1 x 1 pixel.
  Image* picture = createImage(nullptr, u"/nonexistent/picture.png");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getPixelWidth(), 1);
  EXPECT_EQ(picture->getPixelHeight(), 1);
  // An odd size puts its extra pixel on the positive side: 641 / 2 is 320 in whole numbers, so x
  // runs from -320 to 321, still 641 wide. An even size is centred exactly.
  struct Case {
    int w, h;
    float xMin, xMax, yMin, yMax;
  } cases[] = {{640, 360, -320, 320, -180, 180}, {641, 361, -320, 321, -180, 181}};
  for (const Case& c : cases) {
    // Four bytes for each RGBA pixel. Widening the first factor makes the whole product a size_t.
    std::vector<unsigned char> pixels(size_t(c.w) * c.h * 4, 200);
    picture->setPixels(pixels.data(), c.w, c.h);
    osg::BoundingBox b = quadBox(picture);
    EXPECT_EQ(b.xMin(), c.xMin);
    EXPECT_EQ(b.xMax(), c.xMax);
    EXPECT_EQ(b.yMin(), c.yMin);
    EXPECT_EQ(b.yMax(), c.yMax);
    EXPECT_EQ(picture->getPixelWidth(), c.w);
    EXPECT_EQ(picture->getPixelFormat(), GL_RGBA);
    // The same address comes back, so the picture refers to the caller's buffer instead of a copy.
    // The buffer has to live for as long as the picture may read its pixels.
    EXPECT_EQ(picture->getPixelData(), pixels.data());
  }
  delete picture;
}

TEST_F(SceneObjectsTest, HighlightedPictureBlendsInTheHighlightColour) {
  Image* picture = createImage(nullptr, u"");
  picture->setColor(0.2, 0.4, 0.6, 0.5);
  osg::StateSet* ss = picture->root->getStateSet();
  // Both attributes are fetched once and read again after every update, so this test also relies
  // on the highlight changing them in place rather than installing new ones.
  auto* te = dynamic_cast<osg::TexEnv*>(ss->getTextureAttribute(0, osg::StateAttribute::TEXENV));
  auto* mat = dynamic_cast<osg::Material*>(ss->getAttribute(osg::StateAttribute::MATERIAL));
  ASSERT_TRUE(te && mat);
  picture->setHighlightState(HighlightHovered);
  // The look is checked only after update(), which has to follow each change of the highlight
  // state.
  picture->update();
  EXPECT_EQ(te->getMode(), osg::TexEnv::BLEND);
  // The highlight replaces the alpha of 0.5 with 1 as well as the colour. Leaving the highlight
  // must bring back all four values set above.
  EXPECT_EQ(mat->getDiffuse(osg::Material::FRONT), osg::Vec4(hoverHighlightColor.r, hoverHighlightColor.g, hoverHighlightColor.b, 1));
  picture->setHighlightState(HighlightSelected);
  picture->update();
  EXPECT_EQ(mat->getDiffuse(osg::Material::FRONT), osg::Vec4(selectionHighlightColor.r, selectionHighlightColor.g, selectionHighlightColor.b, 1));
  picture->setHighlightState(HighlightNone);
  picture->update();
  EXPECT_EQ(te->getMode(), osg::TexEnv::MODULATE);
  EXPECT_EQ(mat->getDiffuse(osg::Material::FRONT), osg::Vec4(0.2f, 0.4f, 0.6f, 0.5f));
  delete picture;
}

TEST_F(SceneObjectsTest, TextSizeAndHighlightColours) {
  Text* t = createText(nullptr);
  t->setCharacterSize(24);
  // The character height is 100 times the size given. A text's matrix scales by 0.01 of its scale,
  // so at scale 1 a size of 24 spans 2400 x 0.01 = 24 units.
  EXPECT_EQ(t->text->getCharacterHeight(), 2400.0f);
  EXPECT_EQ(t->text->getBackdropType(), osgText::Text::OUTLINE);
  EXPECT_EQ(t->text->getBackdropColor(), osg::Vec4(0, 0, 0, 0.5f));
  t->setHighlightState(HighlightSelected);
  t->update();
  osg::Vec4 sel(selectionHighlightColor.r, selectionHighlightColor.g, selectionHighlightColor.b, 1);
  EXPECT_EQ(t->text->getColor(), sel);
  // Selection colours the outline like the letters, at full alpha. Ending it has to restore the
  // half-transparent black outline separately from the white letters.
  EXPECT_EQ(t->text->getBackdropColor(), sel);
  t->setHighlightState(HighlightNone);
  t->update();
  EXPECT_EQ(t->text->getColor(), osg::Vec4(1, 1, 1, 1));
  EXPECT_EQ(t->text->getBackdropColor(), osg::Vec4(0, 0, 0, 0.5f));
  // A font that cannot be loaded leaves a usable font behind.
  t->setFont("/nonexistent/font.ttf");
  EXPECT_NE(t->text->getFont(), nullptr);
  delete t;
}

TEST_F(SceneObjectsTest, ScreenFixedPlacementIsTranslationAttitudeScale) {
  Text* t = createText(nullptr);
  t->setLongitude(100);
  t->setLatitude(50);
  t->setAltitude(-3);
  t->setScale(200);
  t->update();
  auto* mt = dynamic_cast<osg::MatrixTransform*>(t->root.get());
  osg::Vec3d trans = mt->getMatrix().getTrans();
  // Longitude, latitude and altitude serve directly as x, y and z, with no conversion from
  // degrees.
  EXPECT_EQ(trans, osg::Vec3d(100, 50, -3));
  EXPECT_NEAR(mt->getMatrix().getScale().x(), 2.0, 1e-12);  // a text scales by scale x 0.01
  delete t;
}

TEST_F(SceneObjectsTest, RouteControlPointsKeepSelectionAcrossInsertAndRemove) {
  Itinerary* route = createItinerary();
  ASSERT_NE(route, nullptr);
  // The root carries the markers as its children and secondaryNode carries the line. Each has its
  // own pair of kind bits beside the common 0x2 and 0x4.
  EXPECT_EQ(route->root->getNodeMask(), 0x2u | 0x4u | 0x2000u | 0x200000u);
  EXPECT_EQ(route->secondaryNode->getNodeMask(), 0x2u | 0x4u | 0x1000u | 0x100000u);
  EXPECT_TRUE(route->castsShadow());
  EXPECT_TRUE(route->receivesShadow());
  // The selection is index 0 even before there is a point, so the first point added appears as
  // selected.
  EXPECT_EQ(route->selectedControlPoint, 0);
  route->addControlPoint(48, 11, 1);
  route->addControlPoint(49, 12, 2);
  route->addControlPoint(50, 13, 0);  // kind 0: no marker and no point
  EXPECT_EQ(controlPointCount(route), 2u);
  EXPECT_EQ(route->root->asGroup()->getNumChildren(), 2u);
  // The route reports the longitude of its first control point: 11 here, and 10 once another point
  // is inserted in front.
  EXPECT_DOUBLE_EQ(route->getLongitude(), 11);
  // First marker in the selected colour, the second in the unselected one.
  auto diffuse = [&](unsigned i) {
    auto* mt = route->root->asGroup()->getChild(i);
    return dynamic_cast<osg::Material*>(mt->getStateSet()->getAttribute(osg::StateAttribute::MATERIAL))
        ->getDiffuse(osg::Material::FRONT);
  };
  EXPECT_EQ(diffuse(0), osg::Vec4(selectedControlPointColor.r, selectedControlPointColor.g, selectedControlPointColor.b, 1));
  EXPECT_EQ(diffuse(1), osg::Vec4(controlPointColor.r, controlPointColor.g, controlPointColor.b, 1));
  // Inserting before the selected point moves the index from 0 to 1, so the same point stays
  // selected. The latitudes are now 47, 48, 49.
  route->insertControlPoint(0, 47, 10, 3);
  EXPECT_EQ(route->selectedControlPoint, 1);
  EXPECT_EQ(controlPointKind(route, 0), 3);
  // An index past the end answers kind 0, the same value that adds no point.
  EXPECT_EQ(controlPointKind(route, 9), 0);
  EXPECT_DOUBLE_EQ(route->getLongitude(), 10);
  // Removing the selected point moves the selection one index down. Taking out index 1 leaves 47
  // and 49 with 0 selected; taking out index 0 then leaves 49 alone and the selection at -1,
  // although a point remains.
  EXPECT_TRUE(route->removeControlPoint(1));
  EXPECT_EQ(route->selectedControlPoint, 0);
  EXPECT_TRUE(route->removeControlPoint(0));
  EXPECT_EQ(route->selectedControlPoint, -1);
  EXPECT_FALSE(route->removeControlPoint(5));
  route->setControlPoint(7, 1, 2, 4, 0.25f);  // past the end: appends, alpha unused
  EXPECT_EQ(controlPointCount(route), 2u);
  double lat, lon;
  // Index 7 was past the end of a one-point list, so the new point is found at index 1.
  route->getControlPoint(1, lat, lon);
  EXPECT_EQ(lat, 1);
  EXPECT_EQ(lon, 2);
  // The shadow bit has to reach the root, the line and each marker, since every one of these nodes
  // has a mask of its own.
  route->setReceivesShadow(false);
  EXPECT_TRUE(route->root->getNodeMask() & 0x40);
  EXPECT_TRUE(route->secondaryNode->getNodeMask() & 0x40);
  for (unsigned i = 0; i < route->root->asGroup()->getNumChildren(); ++i)
    EXPECT_TRUE(route->root->asGroup()->getChild(i)->getNodeMask() & 0x40);
  delete route;
}

// Markers of the same look draw with one state set between them; a change of one marker's
// selection, alpha or kind changes that marker alone.
TEST_F(SceneObjectsTest, RouteMarkersShareTheirLookAndChangeOneAtATime) {
  // Copies of the global texture tables, put back at the end, because the test fills kinds 6 and 7
  // with textures of its own.
  const auto keptPlain = pointTextures, keptSelected = selectedPointTextures;
  for (int32_t kind : {6, 7}) {
    // Four separate textures, so that a pointer comparison shows both which table and which kind a
    // marker took its texture from.
    pointTextures[kind] = new osg::Texture2D;
    selectedPointTextures[kind] = new osg::Texture2D;
  }
  Itinerary* route = createItinerary();
  Itinerary* other = createItinerary();
  for (int i = 0; i < 5; ++i) route->addControlPoint(45 + i, 7, 6);
  other->addControlPoint(40, 7, 6);
  other->addControlPoint(41, 7, 6);
  osg::Group* markers = route->root->asGroup();
  // Looks the state set up anew on each call. A marker may be given another one when its look
  // changes, and a stored pointer would then describe the old look.
  auto state = [&](unsigned i) { return markers->getChild(i)->getStateSet(); };
  auto material = [&](unsigned i) {
    return dynamic_cast<osg::Material*>(state(i)->getAttribute(osg::StateAttribute::MATERIAL));
  };
  auto texture = [&](unsigned i) { return state(i)->getTextureAttribute(0, osg::StateAttribute::TEXTURE); };
  auto diffuseOf = [](Itinerary* r, unsigned i) {
    return dynamic_cast<osg::Material*>(
               r->root->asGroup()->getChild(i)->getStateSet()->getAttribute(osg::StateAttribute::MATERIAL))
        ->getDiffuse(osg::Material::FRONT);
  };
  const osg::Vec4 plain(controlPointColor.r, controlPointColor.g, controlPointColor.b, 1);
  const osg::Vec4 picked(selectedControlPointColor.r, selectedControlPointColor.g, selectedControlPointColor.b, 1);
  // One state set for the unselected markers of both routes, another for the selected first
  // marker; one shape for all.
  EXPECT_NE(state(0), state(1));
  // Equal pointers prove that the state set is shared; equal colours would not. The next check
  // extends this to a marker of another route.
  for (unsigned i = 2; i < 5; ++i) EXPECT_EQ(state(i), state(1));
  EXPECT_EQ(other->root->asGroup()->getChild(1)->getStateSet(), state(1));
  EXPECT_EQ(markers->getChild(3)->asGroup()->getChild(0), markers->getChild(1)->asGroup()->getChild(0));

  selectControlPoint(route, 2);
  for (unsigned i = 0; i < 5; ++i) {
    EXPECT_EQ(material(i)->getDiffuse(osg::Material::FRONT), i == 2 ? picked : plain) << i;
    EXPECT_EQ(material(i)->getDiffuse(osg::Material::BACK), i == 2 ? picked : plain) << i;
    EXPECT_EQ(texture(i), (i == 2 ? selectedPointTextures : pointTextures)[6].get()) << i;
  }
  EXPECT_EQ(state(0), state(1));  // the old selection is back in the shared unselected look
  EXPECT_EQ(diffuseOf(other, 0), picked);  // the other route keeps its own selection

  // Markers 3 and 4 are unselected and so start with the shared state set. Writing the alpha or
  // the kind straight into it would also alter markers 0 and 1, which the loop below would notice.
  route->setControlPointAlpha(3, 0.25f);
  route->setControlPointKind(4, 7);
  for (unsigned i = 0; i < 5; ++i) {
    const float a = i == 3 ? 0.25f : 1.0f;
    EXPECT_EQ(material(i)->getAmbient(osg::Material::FRONT).a(), a) << i;
    EXPECT_EQ(material(i)->getDiffuse(osg::Material::BACK).a(), a) << i;
    EXPECT_EQ(texture(i), (i == 2 ? selectedPointTextures : pointTextures)[i == 4 ? 7 : 6].get()) << i;
  }
  EXPECT_EQ(material(3)->getDiffuse(osg::Material::FRONT), osg::Vec4(plain.r(), plain.g(), plain.b(), 0.25f));
  // Selecting the faded marker keeps its alpha; fading the whole route reaches every marker.
  selectControlPoint(route, 3);
  // The colour comes from the selection but the alpha from the marker itself: the selected colour
  // at 0.25, not at 1.
  EXPECT_EQ(material(3)->getDiffuse(osg::Material::FRONT), osg::Vec4(picked.r(), picked.g(), picked.b(), 0.25f));
  EXPECT_EQ(material(2)->getDiffuse(osg::Material::FRONT), plain);
  // Alpha 0.5 also overrides the 0.25 of marker 3. Afterwards markers 0 and 1 must again share one
  // state set, and the other route must keep alpha 1.
  route->setColor(1, 1, 0, 0.5);
  for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(material(i)->getDiffuse(osg::Material::FRONT).a(), 0.5f) << i;
  EXPECT_EQ(state(0), state(1));
  EXPECT_EQ(diffuseOf(other, 1).a(), 1.0f);
  delete route;
  delete other;
  pointTextures = keptPlain;
  selectedPointTextures = keptSelected;
}

TEST_F(SceneObjectsTest, RouteColourAndCurvePoints) {
  Itinerary* route = createItinerary();
  route->addControlPoint(0, 0, 1);
  // Lowered by hand, so that the check after the call shows what addCurvePoint itself does.
  route->curveDirty = false;
  route->addCurvePoint(10, 20, 300, 0, 1, 1, 1, 1, nullptr);
  EXPECT_TRUE(route->curveDirty);
  // The first curve point takes over the route's position from the control point at 0, 0.
  EXPECT_DOUBLE_EQ(route->getLongitude(), 20);
  EXPECT_DOUBLE_EQ(route->getAltitude(), 300);
  route->curveDirty = false;
  // A further point leaves the flag down; in this test only the first one raises it.
  route->addCurvePoint(11, 21, 300, 5, 1, 1, 1, 1, nullptr);
  EXPECT_FALSE(route->curveDirty);
  // The same values are kept in two ways: the route's own fields are limited to 1, while the curve
  // colours keep the raw 2 and 1.5.
  route->setColor(2, 0, 0, 1.5);
  EXPECT_EQ(route->red, 1);
  EXPECT_EQ(route->alpha, 1);
  for (const auto& c : route->curveColors) EXPECT_TRUE((c == Itinerary::CurveColor{2, 0, 0, 1.5f}));
  auto* mat = dynamic_cast<osg::Material*>(
      route->root->asGroup()->getChild(0)->getStateSet()->getAttribute(osg::StateAttribute::MATERIAL));
  EXPECT_EQ(mat->getDiffuse(osg::Material::FRONT).a(), 1.0f);  // the material keeps alpha <= 1
  route->clearCurve();
  EXPECT_EQ(route->curvePointCount(), 0u);
  EXPECT_TRUE(route->curveDirty);
  delete route;
}

TEST_F(SceneObjectsTest, RouteRadiusScalesBetweenNearAndFar) {
  Itinerary* route = createItinerary();
  route->radius = 100;
  route->cameraDistance = 5000;
  // With the default factors the radius is not scaled at this distance.
  EXPECT_DOUBLE_EQ(route->effectiveRadius(), 100);
  route->radiusNearDistance = 0;
  route->radiusFarDistance = 10000;
  route->radiusNearFactor = 3;
  route->radiusFarFactor = 1;
  route->cameraDistance = 20000;
  // The radius runs from 3 x 100 = 300 at distance 0 to 100 at 10000. Distance 20000 is twice the
  // span, and without clamping the line is simply continued: 300 - 200 x 2 = -100.
  EXPECT_DOUBLE_EQ(route->effectiveRadius(), 300 + (100 - 300) * 2.0);
  // Clamping limits the position within the span to 0..1, so 20000 counts as the far end (100) and
  // -10000 as the near end (300).
  route->radiusClamped = 1;
  EXPECT_DOUBLE_EQ(route->effectiveRadius(), 100);
  route->cameraDistance = -10000;
  EXPECT_DOUBLE_EQ(route->effectiveRadius(), 300);
  delete route;
}

TEST_F(SceneObjectsTest, RouteLineLookSetsRadiusAndSwitchesShadowsOnMarkersAndLine) {
  Itinerary* route = createItinerary();
  route->addControlPoint(48, 11, 1);
  // A factor other than 1, so that the radius of 800 below comes out only if applyRouteLineLook
  // resets the scaling.
  route->radiusNearFactor = 3;
  Itinerary* kept = itineraries[4];
  // applyRouteLineLook is not passed a route; it reaches this one through the global table. The
  // former entry goes back before the route is deleted, so that the table never points at a
  // deleted route.
  itineraries[4] = route;
  const uint32_t shadowBits = node_mask::castRouteMarker | node_mask::receiveRouteMarker;
  osg::Node* marker = route->root->asGroup()->getChild(0);
  // Covers switching on, switching off and repeating a setting: a second true must change nothing.
  for (bool shadows : {false, true, true, false}) {
    applyRouteLineLook(250000.0, 800.0, shadows);
    EXPECT_EQ(route->castsShadow(), shadows);
    EXPECT_EQ(route->receivesShadow(), shadows);
    EXPECT_EQ((marker->getNodeMask() & shadowBits) != 0, shadows);
    EXPECT_EQ((route->secondaryNode->getNodeMask() & node_mask::castRouteLine) != 0, shadows);
    // The scaling is flat: the drawn radius is the tube radius at any distance.
    EXPECT_DOUBLE_EQ(route->cameraDistance, 250000.0);
    EXPECT_DOUBLE_EQ(route->effectiveRadius(), 800.0);
  }
  itineraries[4] = kept;
  delete route;
}

TEST_F(SceneObjectsTest, CylinderGeodeIsNamedByItsFullHeight) {
  osg::ref_ptr<osg::Geode> g = buildCylinderGeode(36, 10, 20, false, true);
  EXPECT_EQ(g->getName(), "Cylinder [36 x 10.00 x 20.00]");
  ASSERT_EQ(g->getNumDrawables(), 3u);
  for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(g->getDrawable(i)->getName(), g->getName());
  // For 36 segments the first drawable has 2 x (36 + 1) = 74 vertices and the second 36 + 2 = 38.
  EXPECT_EQ(g->getDrawable(0)->asGeometry()->getVertexArray()->getNumElements(), 74u);
  EXPECT_EQ(g->getDrawable(1)->asGeometry()->getVertexArray()->getNumElements(), 38u);
  // With the last two flags the other way round only one drawable is left, and it consists of two
  // primitive sets.
  osg::ref_ptr<osg::Geode> strip = buildCylinderGeode(2, 1, 2, true, false);
  ASSERT_EQ(strip->getNumDrawables(), 1u);
  EXPECT_EQ(strip->getDrawable(0)->asGeometry()->getNumPrimitiveSets(), 2u);
}

TEST_F(SceneObjectsTest, StyleNamesAndOrder) {
  Itinerary::Style s;
  s.curveSegments = 3;
  EXPECT_EQ(styleName(s), "[#D");
  s.flatShading = 0;
  EXPECT_EQ(styleName(s), "{#D");
  // Zero segments overrides the other fields: the name is then a fixed file name.
  s.curveSegments = 0;
  EXPECT_EQ(styleName(s), "sphere.ive");
  Itinerary::Style a, b;
  // Two styles that differ only in patternColorA are equivalent in this order, so a sorted
  // container using it would treat them as the same key.
  b.patternColorA = 0xff00ff00;
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);
  // A plain < is false both ways for NaN, which would make it equivalent to every number and break
  // the ordering that sorted containers need.
  b.heightScale = NAN;
  Itinerary::Style c = b;
  EXPECT_TRUE(a < b);  // NaN orders after numbers, and equal to itself
  EXPECT_FALSE(b < c);
  EXPECT_FALSE(c < b);
}

TEST_F(SceneObjectsTest, WideNamesAreBoundedAtACharacterBoundary) {
  // Each of these characters takes two bytes in UTF-8, 600 in all. A cut at exactly 259 bytes
  // would split one, so at most 258 can remain.
  std::u16string longName(300, u'\u00e4');
  std::string narrow = wideToAnsi(longName);
  EXPECT_LE(narrow.size(), 259u);
  EXPECT_EQ(narrow.size() % 2, 0u);  // never half a two-byte character
  EXPECT_EQ(wideToAnsi(u"/a/b.png"), "/a/b.png");
}

TEST_F(SceneObjectsTest, PicturesOfOneFileShareTheirTextureUntilTheLastGoes) {
  // The process id keeps test runs at the same time from using each other's file.
  std::string path = "/tmp/tlv_scene_shared_" + std::to_string(getpid()) + ".png";
  osg::ref_ptr<osg::Image> img = new osg::Image;
  img->allocateImage(6, 4, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  ASSERT_TRUE(osgDB::writeImageFile(*img, path));
  Image* a = createImage(earth, platform::utf8ToUtf16(path));
  // One picture belongs to the globe and the other is screen-fixed, with different kinds, yet both
  // must use the same cached image.
  Image* b = createImageOfKind(nullptr, platform::utf8ToUtf16(path), 0);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->image.get(), b->image.get());
  // Exactly one entry also presumes that earlier tests have released all their pictures.
  EXPECT_EQ(imageCache.size(), 1u);
  EXPECT_EQ(a->getPixelWidth(), 6);
  // Kind 1 draws without program and lighting; kind 0 through the object shaders.
  EXPECT_EQ(a->root->getStateSet()->getAttribute(osg::StateAttribute::PROGRAM), nullptr);
  EXPECT_EQ(a->root->getStateSet()->getMode(GL_LIGHTING), osg::StateAttribute::OFF);
  EXPECT_NE(b->root->getStateSet()->getAttribute(osg::StateAttribute::PROGRAM), nullptr);
  EXPECT_NE(b->root->getStateSet()->getUniform("mult"), nullptr);
  delete a;
  // The entry stays while the second picture still uses the image, and goes with that picture.
  EXPECT_EQ(imageCache.size(), 1u);
  delete b;
  EXPECT_TRUE(imageCache.empty());
  std::remove(path.c_str());
}

TEST_F(SceneObjectsTest, ModelHighlightGoesThroughTheShaderUniforms) {
  std::string path = "/tmp/tlv_scene_model_" + std::to_string(getpid()) + ".osgt";
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  geode->addDrawable(osg::createTexturedQuadGeometry(osg::Vec3(), osg::Vec3(1, 0, 0), osg::Vec3(0, 1, 0)));
  ASSERT_TRUE(osgDB::writeNodeFile(*geode, path));
  currentModelPath = platform::utf8ToUtf16(path);
  Object3D* o = createObject3D(nullptr);
  ASSERT_NE(o, nullptr);
  o->setColor(0.2, 0.3, 0.4, 0.5);
  // Borrowed from the object's root, so it is used only until the object is deleted.
  osg::StateSet* ss = o->root->getStateSet();
  osg::Vec3 mult, add;
  float alpha = 0;
  o->setHighlightState(HighlightHovered);
  o->update();
  ss->getUniform("mult")->get(mult);
  ss->getUniform("add")->get(add);
  ss->getUniform("alpha")->get(alpha);
  EXPECT_EQ(mult, osg::Vec3(hoverHighlightColor.r, hoverHighlightColor.g, hoverHighlightColor.b));
  // Hovering multiplies by the highlight colour and adds half of it on top, at alpha 1 in place of
  // the object's 0.5. Without the highlight, the object's own colour and alpha return.
  EXPECT_EQ(add, mult * 0.5f);
  EXPECT_EQ(alpha, 1.0f);
  o->setHighlightState(HighlightNone);
  o->update();
  ss->getUniform("mult")->get(mult);
  ss->getUniform("alpha")->get(alpha);
  EXPECT_EQ(mult, osg::Vec3(0.2f, 0.3f, 0.4f));
  EXPECT_EQ(alpha, 0.5f);
  delete o;
  std::remove(path.c_str());
}
