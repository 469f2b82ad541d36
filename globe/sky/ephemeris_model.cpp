// The sky model's graph, its members and its per-frame update.
#include "globe/sky/ephemeris_model.h"

#include <osg/CullFace>
#include <osgUtil/CullVisitor>
#include <osgUtil/Optimizer>

#include <algorithm>
#include <cmath>

#include "globe/sky/ground_plane.h"
#include "globe/sky/planets.h"
#include "globe/sky/sky_dome.h"
#include "globe/sky/sky_sphere.h"
#include "globe/sky/star_field.h"

namespace osgEphemeris {

namespace {
// Builds the sky's scene graph on first use and moves its lights, Moon, planets and stars to match
// the observer record on every update. The update callback runs updateFromRecord, which steps the
// engine and then passes the record's new angles on to whichever members exist. The Sun comes
// before the Moon, because moonlight depends on the sunPosition that updateSun leaves behind. Dome
// and bodies hang below a transform that can follow the eye during culling, while the two light
// sources hang directly below the model.
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
float clamp01(float v, float hi) { return std::max(0.f, std::min(hi, v)); }
}  // namespace

// Sets up only the frame of the graph. memberGroup stays unattached until buildMembers has filled
// it.
EphemerisModel::EphemerisModel() {
  data = openEphemerisData();
  engine = new EphemerisEngine(data);
  moveWithEye = new MoveWithEyePointTransform;
  skyTransform = new osg::MatrixTransform;
  skyTransform->getOrCreateStateSet()->setAttributeAndModes(new osg::CullFace(osg::CullFace::BACK));
  moveWithEye->addChild(skyTransform.get());
  addChild(moveWithEye.get());
  memberGroup = new osg::Group;
  setUpdateCallback(new UpdateCallback(this));
}

EphemerisModel::EphemerisModel(const EphemerisModel& other, const osg::CopyOp& copyop)
    : osg::Group(other, copyop) {}

EphemerisModel::~EphemerisModel() = default;

void EphemerisModel::setFollowEye(bool on) {
  if (moveWithEye.valid()) moveWithEye->enabled = on;
}

void EphemerisModel::setCalendarTime(const CalendarTime& t) {
  if (!engine.valid() || !data) return;
  // Stored as given and used at the next update; dayNumber normalises its own copy.
  data->dateTime = t;
}

void EphemerisModel::getObserverPosition(double& lat, double& lon, double& alt) const {
  // Without a record the caller's variables keep their values, so they should be initialised
  // beforehand.
  if (!data) return;
  lat = data->latitude;
  lon = data->longitude;
  alt = data->altitude;
}

void EphemerisModel::buildMembers() {
  // Set before any work, because both traverse and updateFromRecord call this when it is false,
  // and a second run would add the members twice.
  built = true;
  if (!skyTransform.valid()) return;
  if (memberMask & MemberSunLight) {
    sunLightSource = new osg::LightSource;
    sunLightSource->getLight()->setLightNum(sunLightNum);
    addChild(sunLightSource.get());
  }
  if (memberMask & MemberMoonLight) {
    moonLightSource = new osg::LightSource;
    moonLightSource->getLight()->setLightNum(moonLightNum);
    addChild(moonLightSource.get());
  }
  // The left factor applies first in OSG, so the members are scaled about their own origin and
  // centre itself is not scaled.
  skyTransform->setMatrix(osg::Matrixd::scale(scale, scale, scale) * osg::Matrixd::translate(centre));
  if (memberMask & MemberSkyDome) {
    skyDome = new SkyDome;
    skyTransform->addChild(skyDome.get());
  }
  if (memberMask & MemberGroundPlane) {
    groundPlane = new GroundPlane(384403000.0);
    memberGroup->addChild(groundPlane.get());
  }
  if (memberMask & MemberMoon) {
    moonModel = new MoonModel;
    moonTransform = new osg::MatrixTransform;
    moonTransform->addChild(moonModel.get());
    memberGroup->addChild(moonTransform.get());
  }
  if (memberMask & MemberPlanets) {
    planets = new Planets;
    memberGroup->addChild(planets.get());
  }
  if (memberMask & MemberStarField) {
    // The second argument comes to 422843300, beyond the distance of 386314800 at which moonMatrix
    // places the Moon.
    starField = new StarField("", 384403000.0 * 1.1);
    starTransform = new osg::MatrixTransform;
    starTransform->addChild(starField.get());
    memberGroup->addChild(starTransform.get());
  }
  skyTransform->addChild(memberGroup.get());
}

void EphemerisModel::traverse(osg::NodeVisitor& nv) {
  // Building waits for the first traversal or update, so the mask, scale, centre and light numbers
  // are read then and not in the constructor. It happens even when that first visitor is the
  // optimizer.
  if (!built && engine.valid()) buildMembers();
  // The optimizer would flatten or share the sky's transforms; it never enters the model.
  if (dynamic_cast<osgUtil::BaseOptimizerVisitor*>(&nv)) return;
  osg::Group::traverse(nv);
}

void EphemerisModel::UpdateCallback::operator()(osg::Node* node, osg::NodeVisitor* nv) {
  // The record is applied before the traversal goes on, so the children are visited with this
  // frame's values.
  if (model) model->updateFromRecord();
  traverse(node, nv);
}

void EphemerisModel::updateFromRecord() {
  if (!engine.valid() || !data) return;
  if (!built) buildMembers();
  engine->update(data);
  updateSun();
  if (moonModel.valid()) updateMoon();
  if (planets.valid()) planets->update(data);
  if (starField.valid() && starTransform.valid()) {
    const double lst = data->localSiderealTime, lat = data->latitude;
    // The first rotation turns the stars about the polar axis with sidereal time: none at 12
    // hours, -90 degrees at 18. The second tilts that axis by 90 degrees minus the latitude, so at
    // the north pole it stays vertical.
    starTransform->setMatrix(
        osg::Matrixd::rotate(-osg::PI * (lst / 12.0 - 1.0), osg::Vec3d(0, 0, 1)) *
        osg::Matrixd::rotate(-(90.0 - lat) * kRadiansPerDegree, osg::Vec3d(1, 0, 0)));
  }
}

// alt is in degrees. Ambient light starts at -10; red reaches its cap of 0.2 at -5, green at 0 and
// blue at 10. Diffuse light starts at the horizon and is full at 2, 4 and 8 degrees for red, green
// and blue, which makes a low sun reddish.
void sunLightColours(double alt, osg::Vec4& ambient, osg::Vec4& diffuse) {
  const float a = static_cast<float>(alt);
  ambient.set(clamp01(0.04f * (a + 10.f), 0.2f), clamp01(0.02f * (a + 10.f), 0.2f),
              clamp01(0.01f * (a + 10.f), 0.2f), 1.f);
  diffuse.set(clamp01(0.5f * a, 1.f), clamp01(0.25f * a, 1.f), clamp01(0.125f * a, 1.f), 1.f);
}

void EphemerisModel::updateSun() {
  const double az = data->data[SunEntry].azimuth / kRadiansPerDegree;
  const double alt = data->data[SunEntry].altitude / kRadiansPerDegree;
  if (skyDome.valid()) {
    skyDome->setSunAzimuthAltitude(az, alt);
    skyDome->setAtmosphereTurbidity(data->turbidity);
  }
  if (starField.valid()) starField->setSunAltitude(alt);
  const float azr = static_cast<float>(az * kRadiansPerDegree),
              altr = static_cast<float>(alt * kRadiansPerDegree);
  // x points east, y north and z up, so azimuth 0 on the horizon gives (0, 1, 0).
  osg::Vec3f d(std::sin(azr) * std::cos(altr), std::cos(azr) * std::cos(altr), std::sin(altr));
  const osg::Vec3f raw = d;
  d.normalize();
  sunPosition = osg::Vec3d(d) * 74800000000.0;
  if (sunLightSource.valid()) {
    osg::Vec4 ambient, diffuse;
    sunLightColours(alt, ambient, diffuse);
    osg::Light* l = sunLightSource->getLight();
    l->setAmbient(ambient);
    l->setDiffuse(diffuse);
    l->setSpecular(diffuse);
    // A w of 0 makes this a directional light: only the direction counts, not a distance.
    l->setPosition(osg::Vec4(raw, 0.f));
  }
}

// Pushes the Moon out along north, raises it by h, then turns it clockwise from above by A, which
// matches the axes in updateSun. With A = pi / 2 and h = 0 it lands due east at (386314800, 0, 0).
osg::Matrixd moonMatrix(double A, double h) {
  return osg::Matrixd::translate(0, 386314800.0, 0) * osg::Matrixd::rotate(h, osg::Vec3d(1, 0, 0)) *
         osg::Matrixd::rotate(A, osg::Vec3d(0, 0, -1));
}

void EphemerisModel::updateMoon() {
  const double A = data->data[MoonEntry].azimuth, h = data->data[MoonEntry].altitude;
  const osg::Matrixd M = moonMatrix(A, h);
  if (moonTransform.valid()) moonTransform->setMatrix(M);
  if (moonLightSource.valid()) {
    osg::Vec3d s = sunPosition;
    s.normalize();
    osg::Vec3d m = M.getTrans();
    m.normalize();
    const double sunAlt = data->data[SunEntry].altitude / kRadiansPerDegree;
    // Moonlight is off while the Sun is above the horizon and reaches full weight half a degree
    // below it.
    const double f = std::clamp(-2.0 * sunAlt, 0.0, 1.0);
    // The dot product is the cosine between Sun and Moon: opposite the Sun gives 1, a full moon,
    // and the same direction gives 0.
    const double p = (0.5 - 0.5 * (s * m)) * f;
    // Fades the light in as the Moon rises, up to a sine of 0.05, about 2.9 degrees.
    const double e = std::clamp(m.z() / 0.05, 0.0, 1.0);
    // At most 0.5, so the brightest diffuse colour is (0.4, 0.4, 0.5). Ambient light keeps a floor
    // of 0.05 even when this is 0.
    const float I = static_cast<float>(e * p * 0.5);
    osg::Light* l = moonLightSource->getLight();
    l->setAmbient(osg::Vec4(0.32f * I + 0.05f, 0.32f * I + 0.05f, 0.4f * I + 0.05f, 1.f));
    l->setDiffuse(osg::Vec4(0.8f * I, 0.8f * I, I, 1.f));
    l->setSpecular(osg::Vec4(0.8f * I, 0.8f * I, I, 1.f));
    l->setPosition(osg::Vec4(osg::Vec3f(m), 0.f));
  }
}

bool EphemerisModel::MoveWithEyePointTransform::computeLocalToWorldMatrix(osg::Matrix& matrix,
                                                                          osg::NodeVisitor* nv) const {
  if (!enabled) return true;
  auto* cv = dynamic_cast<osgUtil::CullVisitor*>(nv);
  if (!cv) return true;
  osg::Vec3 eye = cv->getEyeLocal();
  // Only x and y follow the eye; height does not. With a zero offset, an eye at (100, 50, 20)
  // shifts the sky by (100, 50, 0). Visitors other than the cull visitor see no shift.
  matrix.preMultTranslate(osg::Vec3(eye.x() - offset.x(), eye.y() - offset.y(), -offset.z()));
  return true;
}

bool EphemerisModel::MoveWithEyePointTransform::computeWorldToLocalMatrix(osg::Matrix& matrix,
                                                                          osg::NodeVisitor* nv) const {
  if (!enabled) return true;
  auto* cv = dynamic_cast<osgUtil::CullVisitor*>(nv);
  if (!cv) return true;
  osg::Vec3 eye = cv->getEyeLocal();
  // The exact inverse of the shift above, negated and multiplied from the other side; the two must
  // be changed together.
  matrix.postMultTranslate(-osg::Vec3(eye.x() - offset.x(), eye.y() - offset.y(), -offset.z()));
  return true;
}

}  // namespace osgEphemeris
