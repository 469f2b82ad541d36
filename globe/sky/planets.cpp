// Planet spheres and labels.
#include "globe/sky/planets.h"

#include <osg/Geode>
#include <osg/Texture2D>
#include <osgDB/FileUtils>
#include <osgDB/ReadFile>
#include <osgText/Text>

#include "globe/sky/sky_sphere.h"

namespace osgEphemeris {

namespace {

// Makes seven labelled spheres from a table and places them in the sky by direction at one fixed
// distance. The constructor gives each table row a transform holding its sphere and label; update
// then sets that transform's matrix from the azimuth and altitude found in the ephemeris record at
// the row's entry. Transforms and display radii are both indexed by table row, so the row order
// ties them together.
struct PlanetRow {
  const char* name;
  // Index into the record's data array, not the row number: Mercury is row 0 but entry 2.
  int entry;
  const char* texture;
  double radius, closest;
};

// Uranus has no picture of its own and borrows Pluto's.
const PlanetRow kPlanets[7] = {
    {"Mercury", 2, "SolarSystem/mercury256128.jpg", 2439000.0, 46000000000.0},
    {"Venus", 3, "SolarSystem/venus256128.jpg", 6042000.0, 35000000000.0},
    {"Mars", 4, "SolarSystem/mars256128.jpg", 3393000.0, 46000000000.0},
    {"Jupiter", 5, "SolarSystem/jupiter256128.jpg", 71400000.0, 588000000000.0},
    {"Saturn", 6, "SolarSystem/saturn256128.jpg", 59935000.0, 1200000000000.0},
    {"Uranus", 7, "SolarSystem/pluto256128.jpg", 51488000.0, 2570000000000.0},
    {"Neptune", 8, "SolarSystem/neptune256128.jpg", 24747000.0, 4300000000000.0}};

}  // namespace

// Scales the planet to look as large from 384,403,000 metres as the full-sized one does from its
// closest distance. Mercury: 384403000 x 2439000 / 46000000000 is about 20,382 metres.
double planetDisplayRadius(int k) { return 384403000.0 * kPlanets[k].radius / kPlanets[k].closest; }

osg::ref_ptr<osg::Group> makePlanetNode(const std::string& name, const std::string& textureFile,
                                        double displayRadius) {
  osg::ref_ptr<osg::Group> group = new osg::Group;
  osg::ref_ptr<Sphere> sphere = new Sphere(displayRadius, Sphere::TessLow, Sphere::Outer,
                                           Sphere::BothHemispheres, false);
  // Missing pictures are skipped without a word: look before reading.
  if (!textureFile.empty() && !osgDB::findDataFile(textureFile).empty()) {
    osg::ref_ptr<osg::Image> image = osgDB::readRefImageFile(textureFile, osgDB::Registry::instance()->getOptions());
    if (image.valid())
      sphere->getOrCreateStateSet()->setTextureAttributeAndModes(0, new osg::Texture2D(image.get()),
                                                                 osg::StateAttribute::ON);
  }
  group->addChild(sphere.get());
  osg::ref_ptr<osgText::Text> label = new osgText::Text;
  label->setFont("fonts/arial.ttf");
  label->setFontResolution(252, 252);
  label->setAlignment(osgText::Text::LEFT_BOTTOM);
  label->setAxisAlignment(osgText::Text::SCREEN);
  label->setColor(osg::Vec4(1, 0, 0, 1));
  // Sized in screen pixels so the names stay readable at the planets' great distance.
  label->setCharacterSizeMode(osgText::Text::SCREEN_COORDS);
  label->setCharacterSize(45);
  label->setPosition(osg::Vec3(0, 0, 0));
  label->setText(name);
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  geode->addDrawable(label.get());
  group->addChild(geode.get());
  return group;
}

// The matrices apply from left to right: out along +y, up by the altitude, then clockwise seen
// from above by the azimuth. Angles are in radians; azimuth pi/2 at altitude 0 ends on +x. data
// must not be null.
osg::Matrixd planetMatrix(const EphemerisData* data, int entry) {
  const BodyEphemeris& b = data->data[entry];
  return osg::Matrixd::translate(0, 403623150.0, 0) *
         osg::Matrixd::rotate(b.altitude, osg::Vec3d(1, 0, 0)) *
         osg::Matrixd::rotate(b.azimuth, osg::Vec3d(0, 0, -1));
}

// The transforms start as identity, so the planets sit at the origin until the first update.
Planets::Planets() {
  for (int k = 0; k < 7; ++k) {
    transforms[k] = new osg::MatrixTransform;
    transforms[k]->addChild(makePlanetNode(kPlanets[k].name, kPlanets[k].texture, planetDisplayRadius(k)).get());
    addChild(transforms[k].get());
  }
  // Keeps view-frustum and small-feature culling from dropping this group as a whole.
  setCullingActive(false);
}

void Planets::update(const EphemerisData* data) {
  if (!data) return;
  for (int k = 0; k < 7; ++k) transforms[k]->setMatrix(planetMatrix(data, kPlanets[k].entry));
}

}  // namespace osgEphemeris
