// The sky's members without a display: sphere tessellation and texture coordinates, the moon
// pictures, the sky dome's colour model, the star field's file reading and fading, the sky
// model's member building and lights, planets, the ground plane, and the formulas of the
// atmosphere fade and the lens-flare fades.
#include <gtest/gtest.h>

#include <osg/Geometry>
#include <osg/NodeVisitor>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "globe/earth.h"
#include "globe/sky/atmosphere.h"
#include "globe/sky/sky_layers.h"
#include "globe/sky/ephemeris_model.h"
#include "globe/sky/ground_plane.h"
#include "globe/sky/planets.h"
#include "globe/sky/sky_dome.h"
#include "globe/sky/sky_sphere.h"
#include "globe/sky/star_field.h"
#include "globe/sky/sun_flares.h"
#include "platform/folders.h"

namespace {

using namespace osgEphemeris;

// Writes the content into a folder that is made on the first call and shared by later ones, and
// returns the full path. Using a name twice overwrites the earlier file, so tests need distinct
// names.
std::string scratchFile(const std::string& name, const std::string& content) {
  static std::string folder = platform::makePrivateTempFolder("sky-test");
  std::string path = folder + "/" + name;
  // The stream is a temporary that is destroyed at the end of this statement. The file is
  // therefore flushed and closed before a test opens it.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

TEST(SkySphere, RingsStripsAndHemispheresFollowTheTessellation) {
  struct Case {
    int tessellation, rings;
  } cases[] = {{Sphere::TessHigh, 48}, {Sphere::TessNormal, 12}, {Sphere::TessLow, 6}};
  for (const Case& c : cases) {
    osg::ref_ptr<Sphere> s = new Sphere(10.0, c.tessellation, Sphere::Outer, Sphere::BothHemispheres, false);
    ASSERT_EQ(s->getNumChildren(), 2u);
    osg::Geode* north = s->northernGeode.get();
    // One drawable per quadrant of the hemisphere.
    ASSERT_EQ(north->getNumDrawables(), 4u);
    auto* g = north->getDrawable(0)->asGeometry();
    ASSERT_EQ(static_cast<int>(g->getNumPrimitiveSets()), c.rings);
    unsigned total = 0;
    for (unsigned b = 0; b < g->getNumPrimitiveSets(); ++b) {
      // Strip 0 is a single triangle of 3 vertices at the pole, and each further ring needs two
      // vertices more: 3, 5, 7 and so on.
      EXPECT_EQ(g->getPrimitiveSet(b)->getNumIndices(), 2 * b + 3);
      total += g->getPrimitiveSet(b)->getNumIndices();
    }
    // The sum of 2b + 3 over n rings is n * n + 2n: 48 vertices for 6 rings, 168 for 12 and 2400
    // for 48. A ring that is missing or drawn twice changes it.
    EXPECT_EQ(total, static_cast<unsigned>(c.rings * c.rings + 2 * c.rings));
  }
  osg::ref_ptr<Sphere> north = new Sphere(1.0, Sphere::TessNormal, Sphere::Inner, Sphere::NorthernHemisphere, true);
  EXPECT_EQ(north->getNumChildren(), 1u);
  // The hemisphere that was not asked for stays a null pointer, so code using both geodes must
  // test them first.
  EXPECT_FALSE(north->southernGeode.valid());
}

// The first triangle of each geode faces the side the orientation asks for.
TEST(SkySphere, FrontFacesPointTowardsTheViewerSide) {
  for (int orientation : {Sphere::Inner, Sphere::Outer}) {
    osg::ref_ptr<Sphere> s = new Sphere(1.0, Sphere::TessNormal, orientation, Sphere::BothHemispheres, false);
    for (osg::Geode* geode : {s->northernGeode.get(), s->southernGeode.get()}) {
      auto* g = geode->getDrawable(0)->asGeometry();
      auto* v = static_cast<osg::Vec3Array*>(g->getVertexArray());
      auto* strip = static_cast<osg::DrawArrays*>(g->getPrimitiveSet(3));
      // The strips share one vertex array, so the triangle's vertices are found from the strip's
      // own first index and not from 0.
      int f = strip->getFirst();
      osg::Vec3 a = (*v)[f], b = (*v)[f + 1], c = (*v)[f + 2];
      // In OSG ^ between vectors is the cross product and * the dot product. The normal points to
      // the side from which a, b and c run counter-clockwise, which is OpenGL's default front
      // face.
      osg::Vec3 n = (b - a) ^ (c - a);
      // The sphere is centred on the origin, so a + b + c points outwards from the triangle. The
      // sign of the product tells which side the front faces.
      float outward = n * (a + b + c);
      if (orientation == Sphere::Outer) EXPECT_GT(outward, 0.f);
      else EXPECT_LT(outward, 0.f);
    }
  }
}

TEST(SkySphere, TextureCoordinatesOfTheAxes) {
  osg::ref_ptr<Sphere> plain = new Sphere(1.0, Sphere::TessLow, Sphere::Outer, Sphere::BothHemispheres, false);
  osg::ref_ptr<Sphere> mapped = new Sphere(1.0, Sphere::TessLow, Sphere::Inner, Sphere::BothHemispheres, true);
  // The second argument is the quadrant. The x coordinate is the longitude as a fraction of a
  // turn, starting at +x; the y coordinate is 0.5 at the equator and 1 at the north pole.
  EXPECT_NEAR(plain->texCoordFor(osg::Vec3(1, 0, 0), 0).x(), 0.f, 1e-6);
  EXPECT_NEAR(plain->texCoordFor(osg::Vec3(1, 0, 0), 0).y(), 0.5f, 1e-6);
  EXPECT_NEAR(plain->texCoordFor(osg::Vec3(0, 0, 1), 0).y(), 1.f, 1e-6);
  // With the constructor's last flag set, the pole lies at 2 instead of 1.
  EXPECT_NEAR(mapped->texCoordFor(osg::Vec3(0, 0, 1), 0).y(), 2.f, 1e-6);
  // The -y axis is 270 degrees round from +x, and 270 / 360 = 0.75.
  EXPECT_NEAR(plain->texCoordFor(osg::Vec3(0, -1, 0), 3).x(), 0.75f, 1e-6);
  // In quadrant 2 a coordinate just below 1 wraps to 0.
  EXPECT_EQ(plain->texCoordFor(osg::Vec3(1, -1e-5f, 0), 2).x(), 0.f);
}

TEST(SkyMoon, BuiltInPicturesHaveTheirSizesAndARealisticRange) {
  osg::Image* base = builtInMoonBaseMap();
  osg::Image* normal = builtInMoonNormalMap();
  ASSERT_TRUE(base && normal);
  EXPECT_EQ(base->s(), 1024);
  EXPECT_EQ(base->t(), 512);
  EXPECT_EQ(base->getPixelFormat(), static_cast<GLenum>(GL_LUMINANCE));
  EXPECT_EQ(normal->getPixelFormat(), static_cast<GLenum>(GL_RGB));
  // The limits start inverted so that the first pixel replaces both.
  int lo = 255, hi = 0;
  // One byte per pixel in a single run: a row of 1024 bytes is a multiple of 4, so the usual row
  // alignment adds no padding.
  for (int k = 0; k < 1024 * 512; ++k) {
    lo = std::min<int>(lo, base->data()[k]);
    hi = std::max<int>(hi, base->data()[k]);
  }
  EXPECT_LT(lo, 110);  // dark maria
  EXPECT_GT(hi, 170);  // bright highlands
  // A flat normal map texel points straight out: blue near 255, red and green near 128.
  const unsigned char* mid = normal->data(5, 256);
  EXPECT_GT(mid[2], 200);
  osg::ref_ptr<MoonModel> moon = new MoonModel;
  osg::StateSet* ss = moon->getStateSet();
  ASSERT_TRUE(ss);
  float scale = 0;
  ASSERT_TRUE(ss->getUniform("moonScale")->get(scale));
  EXPECT_EQ(scale, 1.f);
  // OSG draws render bins in rising order of their number, so the moon is drawn before the default
  // bin 0 and ordinary geometry is painted over it.
  EXPECT_EQ(ss->getBinNumber(), -10);
  // With culling inactive, OSG does not drop the geode because of its bounding volume.
  EXPECT_FALSE(moon->northernGeode->getCullingActive());
}

TEST(SkyDome, SunIntensityTurbidityAndRowCounter) {
  // sunIntensity() takes the altitude in radians, while setSunAzimuthAltitude() further down takes
  // degrees. Below the horizon the intensity is exactly 0.
  EXPECT_EQ(SkyDome::sunIntensity(-0.3f), 0.f);
  EXPECT_NEAR(SkyDome::sunIntensity(0.0f), 0.3637f, 1e-4);
  EXPECT_NEAR(SkyDome::sunIntensity(3.14159265f / 2), 0.752f, 1e-3);
  EXPECT_LT(SkyDome::sunIntensity(0.1f), SkyDome::sunIntensity(0.5f));
  osg::ref_ptr<SkyDome> dome = new SkyDome;
  // Turbidity is clamped to the range 1 to 60: 0 becomes 1 and 100 becomes 60, without an error.
  dome->setAtmosphereTurbidity(0.f);
  EXPECT_EQ(dome->turbidity, 1.f);
  dome->setAtmosphereTurbidity(100.f);
  EXPECT_EQ(dome->turbidity, 60.f);
  dome->setAtmosphereTurbidity(2.f);
  // Each call recolours only 4 of the 128 rows and moves nextRow on. After 31 calls it stands at
  // 124, and the 32nd wraps it to 0; a change of Sun therefore needs 32 calls to reach the whole
  // picture.
  for (int k = 0; k < 31; ++k) dome->setSunAzimuthAltitude(180, 30);
  EXPECT_EQ(dome->nextRow, 124);
  dome->setSunAzimuthAltitude(180, 30);
  EXPECT_EQ(dome->nextRow, 0);
  // A night Sun turns every row black.
  for (int k = 0; k < 32; ++k) dome->setSunAzimuthAltitude(180, -20);
  // The 32 calls before this started at row 0 and covered each row once, so nothing coloured for
  // the Sun at 30 degrees can remain.
  const osg::Image* sky = dome->skyTexture->getImage();
  // ASSERT stops at the first wrong byte; EXPECT could report up to 49152 of them.
  for (int k = 0; k < 128 * 128 * 3; ++k) ASSERT_EQ(sky->data()[k], 0) << k;
  // With the Sun on the horizon (H = 1) green and blue lose their horizon share, red not.
  for (int k = 0; k < 32; ++k) dome->setSunAzimuthAltitude(90, 0);
  EXPECT_NEAR(dome->horizonFactor, 1.f, 1e-5);
  const unsigned char* zenith = sky->data(0, 0);
  EXPECT_GT(zenith[0] + zenith[1] + zenith[2], 0);
}

TEST(SkyStars, FileReadingParsingAndFade) {
  // The fields are name, right ascension, declination and magnitude, with both angles in radians.
  // The lines cover a comment, an empty line, a good star, a magnitude that is no number and an
  // unterminated last line.
  std::string path = scratchFile("stars.txt",
                                 "# bright ones\n"
                                 "\n"
                                 "Vega,4.873563,0.676902,0.03\n"
                                 "Odd,1.0,0.5,abc\n"
                                 "Lost,0.1,0.2,3.0");  // no line feed: not used
  osg::ref_ptr<StarField> field = new StarField(path, 1000.0);
  ASSERT_EQ(field->stars.size(), 2u);
  EXPECT_EQ(field->stars[0].name, "Vega");
  EXPECT_DOUBLE_EQ(field->stars[0].declination, 0.676902);
  // A magnitude that cannot be parsed reads as 0 and the star is kept, which also gives it the
  // full brightness checked below.
  EXPECT_EQ(field->stars[1].magnitude, 0.0);
  auto* g = field->geode->getDrawable(0)->asGeometry();
  auto* colours = static_cast<osg::Vec4Array*>(g->getColorArray());
  // Fainter stars get darker vertex colours: magnitude 0.03 takes off 0.03 / 8 = 0.00375, leaving
  // 0.99625.
  EXPECT_NEAR((*colours)[0].r(), 0.99625f, 1e-6);
  EXPECT_EQ((*colours)[1].r(), 1.f);
  auto* v = static_cast<osg::Vec3Array*>(g->getVertexArray());
  // Declination is the height above the equator, so z is the radius times its sine: about 626 for
  // Vega on a sphere of 1000.
  EXPECT_NEAR((*v)[0].z(), 1000.0 * std::sin(0.676902), 1e-3);

  // Stars appear as the Sun sinks from 0 to -10 degrees, with alpha = -altitude / 10 clamped to 0
  // and 1. At -5 degrees this gives 0.5; by day it stays 0 and deeper night adds nothing.
  struct Fade {
    double altitude;
    float alpha;
  } fades[] = {{10, 0}, {0, 0}, {-5, 0.5f}, {-10, 1}, {-40, 1}};
  for (const Fade& f : fades) {
    field->setSunAltitude(f.altitude);
    // Starts at a value the fade cannot produce, so a uniform that could not be read shows up as a
    // failure.
    float a = -1;
    field->starAlpha->get(a);
    EXPECT_FLOAT_EQ(a, f.alpha) << f.altitude;
  }
}

TEST(SkyStars, UnreadableFileFallsBackToTheBuiltInCatalogue) {
  // The messages are written while the constructor runs, so capturing has to begin before it and
  // is ended straight after it, ahead of the checks.
  testing::internal::CaptureStderr();
  osg::ref_ptr<StarField> field = new StarField("/nonexistent/stars.txt", 422843300.0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("StarField... unable to open file \"/nonexistent/stars.txt\""), std::string::npos);
  EXPECT_NE(err.find("Warning.. unable to use star field defined in file \"/nonexistent/stars.txt.  Using default star field."),
            std::string::npos);
  // A fatal check, because the lines below index into the list.
  ASSERT_EQ(field->stars.size(), 3140u);
  EXPECT_EQ(field->stars[0].name, "Sirius");
  EXPECT_NEAR(field->stars[0].rightAscension, 1.767793, 2e-4);
  EXPECT_NEAR(field->stars[0].declination, -0.291751, 1e-5);
  EXPECT_DOUBLE_EQ(field->stars[0].magnitude, -1.46);
  for (size_t k = 1; k < field->stars.size(); ++k) {
    // The catalogue is ordered from brightest to faintest, with equal magnitudes allowed.
    // Magnitudes fall as brightness rises, so Sirius at -1.46 comes first.
    ASSERT_LE(field->stars[k - 1].magnitude, field->stars[k].magnitude) << k;
    ASSERT_GE(field->stars[k].rightAscension, 0.0);
    ASSERT_LT(field->stars[k].rightAscension, 2 * 3.14159265358979);
    ASSERT_LE(std::fabs(field->stars[k].declination), 3.14159265358979 / 2);
  }
  bool polaris = false;
  // Looked up by name because its position in the list depends on its magnitude. 1.557952 radians
  // is about 89.26 degrees, close to the celestial pole.
  for (auto& s : field->stars) polaris |= s.name == "Polaris" && std::fabs(s.declination - 1.557952) < 1e-4;
  EXPECT_TRUE(polaris);
}

// Builds the members with one traversal, as the first frame would.
void firstTraversal(osg::Node* n) {
  // Visits children regardless of what a switch or level-of-detail node would select, and needs
  // neither a viewer nor a graphics context.
  osg::NodeVisitor nv(osg::NodeVisitor::TRAVERSE_ALL_CHILDREN);
  n->accept(nv);
}

TEST(SkyModel, MembersAreBuiltOnceFromTheMaskOfTheFirstTraversal) {
  osg::ref_ptr<EphemerisModel> none = new EphemerisModel;
  // The mask has to be set before the first traversal. Even a mask of 0 counts as built, which is
  // why the later 0x7F has no effect.
  none->setMemberMask(0);
  firstTraversal(none.get());
  EXPECT_TRUE(none->membersBuilt());
  EXPECT_EQ(none->getNumChildren(), 1u);  // the move-with-eye transform only
  EXPECT_EQ(none->memberGroup->getNumChildren(), 0u);
  none->setMemberMask(0x7F);
  firstTraversal(none.get());
  EXPECT_FALSE(none->moonModel.valid()) << "a mask set after the first traversal builds nothing";
  none->setCalendarTime(makeCalendarTime(2000, 1, 1, 12, 0, 0));
  none->updateFromRecord();  // the engine still fills the record
  // The day number is worked out although no member exists, so a model with an empty mask can
  // still serve as a source of sky positions.
  EXPECT_DOUBLE_EQ(none->data->dayNumber, dayNumber(makeCalendarTime(2000, 1, 1, 12, 0, 0)));

  osg::ref_ptr<EphemerisModel> moonOnly = new EphemerisModel;
  moonOnly->setMemberMask(EphemerisModel::MemberMoon);
  firstTraversal(moonOnly.get());
  ASSERT_TRUE(moonOnly->moonModel.valid());
  EXPECT_FALSE(moonOnly->skyDome.valid());
  EXPECT_FALSE(moonOnly->starField.valid());
  EXPECT_EQ(moonOnly->memberGroup->getNumChildren(), 1u);
  // Two models share one record.
  EXPECT_EQ(moonOnly->data, none->data);

  osg::ref_ptr<EphemerisModel> all = new EphemerisModel;
  // 0x7F sets the seven low bits, one for each member: the two lights, the moon, the dome, the
  // ground, the planets and the stars.
  all->setMemberMask(0x7F);
  firstTraversal(all.get());
  EXPECT_TRUE(all->sunLightSource.valid() && all->moonLightSource.valid() && all->skyDome.valid() &&
              all->groundPlane.valid() && all->planets.valid() && all->starField.valid());
  // The lights and the dome are not children of this group, so its count is lower than the number
  // of members built.
  EXPECT_EQ(all->memberGroup->getNumChildren(), 4u);  // ground, moon transform, planets, stars
}

TEST(SkyModel, SunAndMoonLightsFollowTheSun) {
  osg::Vec4 ambient, diffuse;
  // With the Sun well down both colours are black but keep alpha 1. At 2 the light is orange:
  // green is half of red and blue a quarter.
  sunLightColours(-10, ambient, diffuse);
  EXPECT_EQ(ambient, osg::Vec4(0, 0, 0, 1));
  EXPECT_EQ(diffuse, osg::Vec4(0, 0, 0, 1));
  sunLightColours(2, ambient, diffuse);
  EXPECT_EQ(diffuse, osg::Vec4(1, 0.5f, 0.25f, 1));
  EXPECT_NEAR(ambient.r(), 0.2f, 1e-6);

  osg::ref_ptr<EphemerisModel> model = new EphemerisModel;
  // The moon itself is in the mask as well because moonTransform, used below, belongs to that
  // member and not to the moon light.
  model->setMemberMask(EphemerisModel::MemberSunLight | EphemerisModel::MemberMoonLight | EphemerisModel::MemberMoon);
  firstTraversal(model.get());
  // Midday at the observer (0 N, 0 E): the moon light is only its ambient floor.
  model->data->latitude = model->data->longitude = model->data->altitude = 0;
  // Near the equinox the Sun stands almost overhead at noon for an observer at 0 N, 0 E, so the
  // check on its altitude has a wide margin.
  model->setCalendarTime(makeCalendarTime(2024, 3, 20, 12, 0, 0));
  model->updateFromRecord();
  // Altitudes in the record are in radians; 1.0 is about 57 degrees.
  EXPECT_GT(model->data->data[SunEntry].altitude, 1.0);
  const osg::Light* moon = model->moonLightSource->getLight();
  EXPECT_EQ(moon->getDiffuse(), osg::Vec4(0, 0, 0, 1));
  EXPECT_NEAR(moon->getAmbient().r(), 0.05f, 1e-6);
  // The moon transform puts the Moon at its azimuth and altitude, 386,314,800 m away.
  osg::Vec3d m = model->moonTransform->getMatrix().getTrans();
  EXPECT_NEAR(m.length(), 386314800.0, 1.0);
  // z points up, so the arc sine of z over the distance gives back the altitude. This catches a
  // wrong order of the rotations, which the length alone would not.
  EXPECT_NEAR(std::asin(m.z() / m.length()), model->data->data[MoonEntry].altitude, 1e-9);
  // An azimuth of 90 degrees with altitude 0 must fall on +x. East is therefore x, and north is y.
  osg::Vec3d east = moonMatrix(3.14159265358979 / 2, 0).getTrans();
  EXPECT_NEAR(east.x(), 386314800.0, 1e-3);
  EXPECT_NEAR(east.y(), 0.0, 1e-3);
}

TEST(SkyPlanets, PlacedAtTheirAzimuthAndAltitudeWithTheirDisplaySizes) {
  // A local record with all fields zero, so the process-wide record used by other tests is neither
  // read nor changed.
  EphemerisData d{};
  d.data[VenusEntry].azimuth = 3.14159265358979 / 2;
  d.data[VenusEntry].altitude = 0;
  // Due east on the horizon puts the whole distance into x, so any mix-up of the axes shows in y
  // or z.
  osg::Vec3d p = planetMatrix(&d, VenusEntry).getTrans();
  EXPECT_NEAR(p.x(), 403623150.0, 1e-3);
  EXPECT_NEAR(p.y(), 0.0, 1e-3);
  EXPECT_NEAR(p.z(), 0.0, 1e-3);
  const double radii[7] = {20381.7156, 66358.9407, 28353.8995, 46677.5071, 19199.3282, 7701.2224, 2212.2840};
  // The index counts planets from 0, unlike planetMatrix(), which takes the record's entry number.
  for (int k = 0; k < 7; ++k) EXPECT_NEAR(planetDisplayRadius(k), radii[k], 1e-3) << k;
  osg::ref_ptr<Planets> planets = new Planets;  // no SolarSystem pictures: spheres and labels anyway
  ASSERT_EQ(planets->getNumChildren(), 7u);
  EXPECT_FALSE(planets->getCullingActive());
  // Each planet's group holds its sphere and its label; the check covers the first planet.
  EXPECT_EQ(planets->transforms[0]->getChild(0)->asGroup()->getNumChildren(), 2u);
}

TEST(SkyGroundPlane, MissingHeightPictureGivesTheFlatBlackSquare) {
  // These messages go to standard output, whereas the star field reports on standard error.
  testing::internal::CaptureStdout();
  osg::ref_ptr<GroundPlane> ground = new GroundPlane(1000.0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Failed to load terrain file: Images/lz.rgb"), std::string::npos);
  EXPECT_NE(out.find("Unable to create default terrain!"), std::string::npos);
  ASSERT_EQ(ground->getNumDrawables(), 1u);
  auto* g = ground->getDrawable(0)->asGeometry();
  auto* c = static_cast<osg::Vec4Array*>(g->getColorArray());
  EXPECT_EQ((*c)[0], osg::Vec4(0, 0, 0, 1));
  // The constructor's argument is half the side of the square and also its depth: the first corner
  // is 1000 to the west and south and 1000 below the origin.
  EXPECT_EQ((*static_cast<osg::Vec3Array*>(g->getVertexArray()))[0], osg::Vec3(-1000, -1000, -1000));
  // A picture one pixel high makes no strips; a taller one makes a strip per row pair.
  ground->buildMesh(4, 1);
  // Strips join neighbouring rows, so their number is the height minus one: 0 for one row and 2
  // for three.
  EXPECT_EQ(ground->geometry->getNumPrimitiveSets(), 0u);
  ground->buildMesh(4, 3);
  EXPECT_EQ(ground->geometry->getNumPrimitiveSets(), 2u);
  // A strip takes two vertices per column, one from each of its rows: 2 * 4 = 8.
  EXPECT_EQ(ground->geometry->getPrimitiveSet(0)->getNumIndices(), 8u);
}

TEST(SkyAtmosphere, FadeWithHeightAndTilt) {
  // The radii are mixed linearly between f = 1 and f = 0. At f = 0.5 the first is (6358000 +
  // 6350000) / 2 = 6354000 and the second (6420000 + 6720000) / 2 = 6570000. Either a great height
  // or a shallow tilt is enough to bring f to 0, as the last three rows show.
  struct Case {
    double height, tilt, f, Rg, Rt, RL;
  } cases[] = {{10000, 90, 1, 6358000, 6420000, 6421000},
               {2260000, 90, 0.5, 6354000, 6570000, 6573500},
               {10000, 70, 0.5, 6354000, 6570000, 6573500},
               {10000, 50, 0, 6350000, 6720000, 6726000},
               {4500000, 90, 0, 6350000, 6720000, 6726000},
               {9000000, 85, 0, 6350000, 6720000, 6726000}};
  for (const Case& c : cases) {
    // The height is in metres and the tilt in degrees, 90 giving no reduction. At 10,000 m a tilt
    // of 70 lies halfway between 50, where f is 0, and 90, where it is 1.
    double f = atmosphere::fadeFactor(c.height, c.tilt);
    EXPECT_NEAR(f, c.f, 1e-12) << c.height << " " << c.tilt;
    float Rg, Rt, RL;
    atmosphere::fadedRadii(f, Rg, Rt, RL);
    EXPECT_FLOAT_EQ(Rg, static_cast<float>(c.Rg));
    EXPECT_FLOAT_EQ(Rt, static_cast<float>(c.Rt));
    EXPECT_FLOAT_EQ(RL, static_cast<float>(c.RL));
  }
}

TEST(SkyAtmosphere, MissingOrShortTablesAreZerosNeverUnfilled) {
  std::vector<unsigned char> table;
  EXPECT_FALSE(atmosphere::readTable("/nonexistent/transmittance.raw", atmosphere::kTransmittanceBytes, table));
  // The vector has its full size even after a failed read, so a caller can hand it on as a texture
  // without checking the length.
  ASSERT_EQ(table.size(), atmosphere::kTransmittanceBytes);
  EXPECT_TRUE(std::all_of(table.begin(), table.end(), [](unsigned char b) { return b == 0; }));
  // The filler byte is not zero, so any of the 1000 bytes that were read and left in place would
  // be noticed.
  std::string shortFile = scratchFile("short.raw", std::string(1000, '\x7f'));
  EXPECT_FALSE(atmosphere::readTable(shortFile, atmosphere::kIrradianceBytes, table));
  EXPECT_TRUE(std::all_of(table.begin(), table.end(), [](unsigned char b) { return b == 0; }));
  // 196608 bytes are 49152 floats: 64 rows of 256 texels with three colours each, the row length
  // used for the index below.
  EXPECT_EQ(atmosphere::kTransmittanceBytes, 196608u);
  EXPECT_EQ(atmosphere::kIrradianceBytes, 12288u);
  EXPECT_EQ(atmosphere::kInscatterBytes, 16777216u);
  // The generated tables have exactly those sizes and hold sensible transmittance.
  std::string gfx = std::string(TLV_BINARY_DIR) + "/app/gfx/";
  ASSERT_TRUE(atmosphere::readTable(gfx + "transmittance.raw", atmosphere::kTransmittanceBytes, table));
  // The file holds plain floats in the machine's own byte order, so the bytes can be viewed
  // directly.
  const float* t = reinterpret_cast<const float*>(table.data());
  // The row stands for height and the column for direction. Row 0, column 255 begins at float 255
  // * 3 = 765.
  const float* groundZenith = t + (0 * 256 + 255) * 3;  // at the ground, looking straight up
  EXPECT_GT(groundZenith[0], 0.9f);
  EXPECT_GT(groundZenith[0], groundZenith[2]) << "blue is scattered more than red";
  EXPECT_TRUE(atmosphere::readTable(gfx + "inscatter.raw", atmosphere::kInscatterBytes, table));
}

// Reading into a caller's buffer gives the same bytes as the vector read, and overwrites
// every byte with zeros when the file is missing or short (a reused buffer keeps no old data).
TEST(SkyAtmosphere, TablesReadStraightIntoABuffer) {
  const std::string gfx = std::string(TLV_BINARY_DIR) + "/app/gfx/";
  const std::string shortFile = scratchFile("short-into.raw", std::string(1000, '\x7f'));
  struct Case {
    std::string path;
    bool complete;
  } cases[] = {{gfx + "transmittance.raw", true}, {"/nonexistent/transmittance.raw", false}, {shortFile, false}};
  const size_t bytes = atmosphere::kTransmittanceBytes;
  for (const Case& c : cases) {
    // 0xAA differs from the zeros expected after a failure, so a byte that readTableInto() leaves
    // untouched makes the comparison fail.
    std::vector<unsigned char> buffer(bytes, 0xAA), expected;
    EXPECT_EQ(atmosphere::readTableInto(c.path, bytes, buffer.data()), c.complete) << c.path;
    // The vector read serves as the reference: both functions must agree on the return value as
    // well as on the bytes, for a complete, a missing and a short file.
    EXPECT_EQ(atmosphere::readTable(c.path, bytes, expected), c.complete) << c.path;
    EXPECT_TRUE(buffer == expected) << c.path;
  }
}

TEST(SkyFlares, BorderAndHorizonFades) {
  // Apparent size in pixels. The fade is (distance inside the nearest edge + d) / (2d), clamped to
  // 0 and 1, so it runs from one size outside the window to one size inside.
  const double d = 40;
  EXPECT_DOUBLE_EQ(sky::flareBorderFade(0, 300, 800, 600, d), 0.5);       // centre on the left edge
  EXPECT_DOUBLE_EQ(sky::flareBorderFade(-40, 300, 800, 600, d), 0.0);     // one apparent size out
  EXPECT_DOUBLE_EQ(sky::flareBorderFade(400, 300, 800, 600, d), 1.0);     // screen centre
  // Here the nearest edge is a horizontal one, 10 pixels away: (10 + 40) / 80 = 0.625.
  EXPECT_DOUBLE_EQ(sky::flareBorderFade(400, 10, 800, 600, d), 0.625);
  const double R = 1.5 * 696342000.0;
  // Eye 10,000 km out on the x axis; the limb as seen from there.
  osg::Vec3d eye(1.0e7, 0, 0);
  // Half the angle the Earth fills as seen from the eye: asin(0.6378137), about 39.6 degrees. A
  // ray at this angle from the direction of the centre just touches the sphere.
  double limb = std::asin(6378137.0 / 1.0e7);
  // The centre lies towards -x, so this direction is turned away from it by the limb angle.
  osg::Vec3d towardsLimb(-std::cos(limb), std::sin(limb), 0);
  osg::Vec3d sunOnLimb = eye + towardsLimb * 1.46e11;
  // With its centre exactly on the limb, half of the flare source is hidden.
  EXPECT_NEAR(sky::flareHorizonFade(eye, sunOnLimb, R), 0.5, 1e-6);
  osg::Vec3d behind = eye + osg::Vec3d(-1, 0, 0) * 1.46e11;
  EXPECT_EQ(sky::flareHorizonFade(eye, behind, R), 0.0);
  osg::Vec3d away = eye + osg::Vec3d(1, 0, 0) * 1.46e11;
  // With the Earth behind the eye nothing is hidden and the fade is full.
  EXPECT_EQ(sky::flareHorizonFade(eye, away, R), 1.0);
  // Eye inside the sphere: no horizon fade.
  EXPECT_EQ(sky::flareHorizonFade(osg::Vec3d(6000000, 0, 0), behind, R), 1.0);
}

}  // namespace

namespace {

// The flare elements come from pictures that are read once each; a missing picture skips its
// rows only; without a flare camera nothing is read or added.
TEST(SkyFlares, ElementsShareTheirPicturesAndSkipMissingOnes) {
  const std::string generated = std::string(TLV_BINARY_DIR) + "/app/gfx/flares/";
  // The pictures are made by the build; without them the test is reported as skipped and not as
  // failed.
  if (!platform::fileExists(generated + "star.png")) GTEST_SKIP() << "sky data not generated";
  std::string root = platform::makePrivateTempFolder("sky-flares");
  ASSERT_TRUE(platform::makeFolders(root + "/gfx/flares"));
  // pearl.png is left out of the copy on purpose, so that one picture is missing while the other
  // six load.
  for (const char* name : {"sun.png", "aura.png", "starring.png", "star.png", "extend.png", "ring.png"}) {
    std::ifstream in(generated + name, std::ios::binary);
    std::ofstream(root + "/gfx/flares/" + name, std::ios::binary) << in.rdbuf();
  }
  // A global that Earth reads its data through. It is cleared again at the end so that later tests
  // do not pick up this folder.
  sceneDataPath = root + "/gfx/";
  TLV::Earth earth(geo::MapNodeOptions{});
  EXPECT_EQ(earth.addLensFlare(u"gfx/flares/star.png", 0.5, 1.0, 1, 1, 1, 1), -1) << "no flare camera yet";
  // The camera is tested before the picture is read, so a refused call leaves no texture behind.
  EXPECT_TRUE(earth.flareTextures.empty());
  earth.flareCamera = new osg::Camera;
  testing::internal::CaptureStderr();
  earth.addLensFlares();
  std::string err = testing::internal::GetCapturedStderr();
  // Rows 8 to 16 use the missing pearl picture: 23 - 9 elements, one message.
  EXPECT_EQ(earth.flareCamera->getNumChildren(), 14u);
  EXPECT_NE(err.find("pearl.png"), std::string::npos);
  // One entry per picture that loaded, however many elements use it. The missing one leaves no
  // entry.
  EXPECT_EQ(earth.flareTextures.size(), 6u);
  EXPECT_EQ(earth.addLensFlare(u"gfx/flares/pearl.png", 0.6, 1.0, 1, 1, 1, 1), -1);
  // The return value is the index of the new child: 0 to 13 are taken, so it is 14. A refused
  // element gives -1.
  EXPECT_EQ(earth.addLensFlare(u"gfx/flares/star.png", 0.6, 2.0, 1, 1, 1, 1), 14);
  // Rows 4 to 7 and the new element share one texture.
  auto textureOf = [&](unsigned k) {
    // An element is a FlareTransform whose first child is the geode; the texture hangs on the
    // state of the drawable, not on the transform.
    auto* f = dynamic_cast<FlareTransform*>(earth.flareCamera->getChild(k));
    return f->getChild(0)->asGeode()->getDrawable(0)->getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXTURE);
  };
  // Rows count from 1 and children from 0. Row 4 is child 3, since the skipped rows only come
  // after it.
  EXPECT_EQ(textureOf(3), textureOf(14));
  auto* last = dynamic_cast<FlareTransform*>(earth.flareCamera->getChild(14));
  EXPECT_EQ(last->offset, 0.6);
  EXPECT_EQ(last->size, 2.0);
  sceneDataPath.clear();
}

TEST(SkyStaticLayer, TexelSizeFollowsTheTexture) {
  osg::ref_ptr<osg::Group> layer = sky::buildStaticLayer(nullptr);
  ASSERT_EQ(layer->getNumChildren(), 2u);
  // The order of the children matters: the quad is child 0 and the camera child 1.
  ASSERT_NE(layer->getChild(1)->asCamera(), nullptr);
  osg::Node* quad = layer->getChild(0);
  osg::StateSet* ss = quad->getStateSet();
  auto* texture = dynamic_cast<osg::Texture2D*>(ss->getTextureAttribute(0, osg::StateAttribute::TEXTURE));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getTextureWidth(), 1024);
  // Stands in for a resize. Only the texture is changed; the uniforms follow when the callback
  // runs.
  texture->setTextureSize(640, 360);
  osg::NodeVisitor update(osg::NodeVisitor::UPDATE_VISITOR, osg::NodeVisitor::TRAVERSE_ALL_CHILDREN);
  // Called directly with an update visitor, as OSG would do in its update traversal, so no viewer
  // is needed.
  quad->getUpdateCallback()->run(quad, &update);
  float w = 0, h = 0;
  ss->getUniform("step_w")->get(w);
  ss->getUniform("step_h")->get(h);
  // The steps are the size of one texel in texture coordinates: 1 / 640 = 0.0015625 across.
  EXPECT_FLOAT_EQ(w, 1.0f / 640);
  EXPECT_FLOAT_EQ(h, 1.0f / 360);
}

}  // namespace

namespace {

// A new map node gets a new atmosphere node and new radius uniforms, but keeps the tables
// (read once) and the camera uniforms.
TEST(SkyAtmosphere, MapChangeReusesTablesAndCameraUniforms) {
  sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
  TLV::Earth earth(geo::MapNodeOptions{});
  ASSERT_TRUE(earth.transmittanceTexture.valid());
  // The image's address is kept to compare identity later: the same pointer after the map change
  // means the table was not read again.
  osg::Image* table = earth.inscatterTexture->getImage();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->getTotalSizeInBytes(), atmosphere::kInscatterBytes);
  // The references keep the old node and uniforms alive. Otherwise a new object could be given the
  // freed address, and the EXPECT_NE checks below could fail although it is new.
  osg::ref_ptr<osg::Group> firstNode = earth.atmosphereNode;
  osg::ref_ptr<osg::Uniform> camera = earth.cameraToWorldUniform, rt = earth.RtUniform;
  earth.setMap(earth.mapNodeOptions, false);
  EXPECT_EQ(earth.inscatterTexture->getImage(), table);
  EXPECT_EQ(earth.cameraToWorldUniform, camera);
  EXPECT_NE(earth.RtUniform, rt);
  EXPECT_NE(earth.atmosphereNode, firstNode);
  // The new atmosphere node must hang under the new map node and not under the one it replaces.
  EXPECT_EQ(earth.atmosphereNode->getParent(0), earth.mapNode.get());
  // The map node sees the tables and the uniforms, but not the sky pass's program.
  osg::StateSet* ms = earth.mapNode->getStateSet();
  EXPECT_NE(ms->getUniform("worldSunDir"), nullptr);
  EXPECT_NE(ms->getTextureAttribute(earth.inscatterUnit, osg::StateAttribute::TEXTURE), nullptr);
  // State is inherited by everything below a node, so a program set here would also be applied to
  // the terrain.
  EXPECT_EQ(ms->getAttribute(osg::StateAttribute::PROGRAM), nullptr);
  sceneDataPath.clear();
}

}  // namespace
