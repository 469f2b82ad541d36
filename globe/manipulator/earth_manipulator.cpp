// The globe camera manipulator: orbit and eye state, viewpoints and flights.
//
// Sections: construction and state - coordinate system and frames - orbit <-> eye -
// viewpoints and flights - eye operations - terrain intersection - events.
#include "globe/manipulator/earth_manipulator.h"

#include <osg/ComputeBoundsVisitor>
#include <osg/Math>
#include <osg/Notify>
#include <osgUtil/IntersectionVisitor>
#include <osgUtil/LineSegmentIntersector>

#include <algorithm>
#include <cmath>
#include <vector>

#include "globe/globe_hooks.h"
#include "maps/elevation.h"
#include "platform/angles.h"

namespace {

// Keeps one camera in two forms: an orbit (focalPoint, distance, frameRotation, localRotation) and
// an eye (eyePosition, eyeRotation). Code that changes the orbit finishes with syncEyeFromOrbit,
// and code that sets the eye with syncOrbitFromEye; otherwise the two forms disagree. Viewpoints
// need a coordinate-system node, so setViewpoint holds a request as pending until one is found. A
// flight stores its start and deltas, and stepFlight then replays it as a series of immediate
// placements. Rays against the scene put the focal point on the terrain. Without an ellipsoid the
// map is flat, with x as longitude and y as latitude.
double rad(double d) { return d * osg::PI / 180.0; }
double deg(double r) { return r * 180.0 / osg::PI; }

osg::Matrixd rotationMatrix(const osg::Quat& q) { return osg::Matrixd::rotate(q); }

// Rotates v about the unit axis k by angle a (right-handed).
osg::Vec3d turn(const osg::Vec3d& v, const osg::Vec3d& k, double a) {
  // Rodrigues' rotation formula, with ^ as the cross product and * between vectors as the dot
  // product. Turning north about the downward axis by 90 degrees gives east, which is how a
  // clockwise heading is made.
  return v * std::cos(a) + (k ^ v) * std::sin(a) + k * (k * v) * (1 - std::cos(a));
}

// The east, north and up axes at a place (degrees, metres) and, with `position`, the place in
// world coordinates. Without an ellipsoid the map is flat: the world axes, and `position` is
// left as it is.
void localAxesAt(const osg::EllipsoidModel* ellipsoid, double lat, double lon, double alt,
                 osg::Vec3d& east, osg::Vec3d& north, osg::Vec3d& up, osg::Vec3d* position) {
  east.set(1, 0, 0);
  north.set(0, 1, 0);
  up.set(0, 0, 1);
  if (!ellipsoid) return;
  osg::Matrixd frame;
  ellipsoid->computeLocalToWorldTransformFromLatLongHeight(rad(lat), rad(lon), alt, frame);
  // OSG multiplies row vectors from the left, so the rows of the frame, not its columns, are the
  // local axes in world coordinates.
  east.set(frame(0, 0), frame(0, 1), frame(0, 2));
  north.set(frame(1, 0), frame(1, 1), frame(1, 2));
  up.set(frame(2, 0), frame(2, 1), frame(2, 2));
  if (position) *position = frame.getTrans();
}

// Finds a coordinate-system node at or below `n`, depth first.
osg::CoordinateSystemNode* findBelow(osg::Node* n) {
  if (!n) return nullptr;
  if (auto* c = dynamic_cast<osg::CoordinateSystemNode*>(n)) return c;
  if (osg::Group* g = n->asGroup())
    for (unsigned i = 0; i < g->getNumChildren(); ++i)
      if (auto* c = findBelow(g->getChild(i))) return c;
  return nullptr;
}

// Searches the ancestors of `n`, not `n` itself. A node may have several parents, and one parent's
// whole ancestry is searched before the next parent is looked at.
osg::CoordinateSystemNode* findAbove(osg::Node* n) {
  if (!n) return nullptr;
  for (unsigned i = 0; i < n->getNumParents(); ++i) {
    osg::Node* p = n->getParent(i);
    if (auto* c = dynamic_cast<osg::CoordinateSystemNode*>(p)) return c;
    if (auto* c = findAbove(p)) return c;
  }
  return nullptr;
}

}  // namespace

// ---- construction and state ----------------------------------------------------------------

TLVEarthManipulator::TLVEarthManipulator() {
  resetState();
  settingsRecord = new Settings;
  installDefaultSettings();
}

// Runs in the constructor before settingsRecord is assigned, so it must not read the settings;
// that rules out setDistance here. The home viewpoint, focal point and orbit rotations are left
// alone. The eye set here holds until a viewpoint is placed.
void TLVEarthManipulator::resetState() {
  distance = 1.0;
  thrown = false;
  pendingViewpointSet = false;
  flightActive = false;
  task = new Task;
  deltaTime = 0;
  timeFactor = 1.0;
  pitch = heading = roll = 0;
  eyePosition.set(16000000.0, 0, 0);
  eyeRotation.makeRotate(osg::PI / 2, osg::Vec3d(0, 0, 1));
}

// The old coordinate system is dropped first, so that coordinateSystemReady searches around the
// new node. The reset cancels a running flight and a pending viewpoint, but a stored home
// viewpoint survives and is applied to the new node.
void TLVEarthManipulator::setNode(osg::Node* n) {
  node = n;
  coordinateSystem = nullptr;
  resetState();
  coordinateSystemReady();
}

osg::Matrixd TLVEarthManipulator::getMatrix() const {
  return osg::Matrixd::rotate(eyeRotation) * osg::Matrixd::translate(eyePosition);
}

osg::Matrixd TLVEarthManipulator::getInverseMatrix() const {
  return osg::Matrixd::translate(-eyePosition) * osg::Matrixd::rotate(eyeRotation.inverse());
}

void TLVEarthManipulator::computeHomeFromBound() {
  if (!node) return;
  const osg::BoundingSphere& bs = node->getBound();
  osg::Vec3d c = bs.center();
  double r = bs.radius();
  setHomePosition(osg::Vec3d(c.x(), c.y() - 3.5 * r, c.z() + 0.0001 * r), c, osg::Vec3d(0, 0, 1),
                  getAutoComputeHomePosition());
}

// ---- coordinate system and frames ------------------------------------------------------

bool TLVEarthManipulator::coordinateSystemReady() {
  // The search is repeated on each call while no coordinate system is known, so a node that joins
  // the scene later is still picked up.
  if (!coordinateSystem.valid() && node.valid()) findCoordinateSystem();
  return coordinateSystem.valid() && node.valid();
}

bool TLVEarthManipulator::findCoordinateSystem() {
  osg::CoordinateSystemNode* csn = findBelow(node.get());
  if (!csn) csn = findAbove(node.get());
  if (!csn) {
    double p, h, r;
    decomposeRotation(localRotation, p, h, r);
    heading = h;
    return false;
  }
  // Must be set before the setViewpoint calls below: they go through coordinateSystemReady, which
  // would otherwise start this search again without end. The found node also replaces `node`, so
  // bounds and terrain rays use it from here on.
  coordinateSystem = csn;
  node = csn;
  if (!homeViewpointSet) {
    pendingViewpointSet = false;
    CameraViewpoint home;
    if (const osg::EllipsoidModel* e = csn->getEllipsoidModel()) {
      home.longitude = -90;
      home.latitude = 0;
      home.pitch = -89;
      // Three equatorial radii from the focal point: for the 6,378,137 m of WGS 84 that is
      // 19,134,411 m. The distance limits of the settings still apply when the viewpoint is
      // placed.
      home.range = 3 * e->getRadiusEquator();
    } else {
      const osg::BoundingSphere& bs = csn->getBound();
      home.longitude = bs.center().x();
      home.latitude = bs.center().y();
      home.altitude = bs.center().z();
      home.pitch = -89.9;
      home.range = 2 * bs.radius();
    }
    home.valid = true;
    storeHomeViewpoint(home, 0.0);
  }
  if (pendingViewpointSet) {
    pendingViewpointSet = false;
    setViewpoint(pendingViewpoint, 0.0, pendingDuration, true);
  } else {
    setViewpoint(homeViewpoint, 0.0, homeDuration, true);
  }
  double p, h, r;
  decomposeRotation(localRotation, p, h, r);
  heading = h;
  OSG_INFO << "[TLVEarthManipulator] new CSN established." << std::endl;
  return true;
}

// Null stands for a flat map, and also results when the coordinate system is not set or has been
// deleted. The pointer belongs to the node, which this class merely observes, so use it at once
// and do not store it.
const osg::EllipsoidModel* TLVEarthManipulator::ellipsoid() const {
  osg::ref_ptr<osg::CoordinateSystemNode> csn;
  if (!coordinateSystem.lock(csn)) return nullptr;
  return csn->getEllipsoidModel();
}

osg::Vec3d TLVEarthManipulator::worldOf(double lat, double lon, double alt) const {
  const osg::EllipsoidModel* e = ellipsoid();
  // The arguments come as latitude, longitude, but longitude is x on a flat map: (10, 20, 5)
  // becomes the point (20, 10, 5). geoOf reverses this.
  if (!e) return osg::Vec3d(lon, lat, alt);
  osg::Vec3d p;
  e->convertLatLongHeightToXYZ(rad(lat), rad(lon), alt, p.x(), p.y(), p.z());
  return p;
}

void TLVEarthManipulator::geoOf(const osg::Vec3d& p, double& lat, double& lon, double& alt) const {
  const osg::EllipsoidModel* e = ellipsoid();
  if (!e) {
    lon = p.x();
    lat = p.y();
    alt = p.z();
    return;
  }
  e->convertXYZToLatLongHeight(p.x(), p.y(), p.z(), lat, lon, alt);
  lat = deg(lat);
  lon = deg(lon);
}

osg::Vec3d TLVEarthManipulator::localUp(const osg::Vec3d& p) const {
  const osg::EllipsoidModel* e = ellipsoid();
  if (!e) return osg::Vec3d(0, 0, 1);
  // The point is rounded to single precision first, as the local frame computation does.
  osg::Vec3f pf(p);
  return e->computeLocalUpVector(pf.x(), pf.y(), pf.z());
}

osg::Quat TLVEarthManipulator::computeFrameRotation(const osg::Vec3d& p) const {
  osg::Vec3d up = localUp(p);
  osg::Vec3d z(0, 0, 1);
  // The part of the world z axis that is tangent to the ground points north. At either pole
  // nothing is left of it, and normalising a zero vector would give no direction, so the world y
  // axis stands in.
  osg::Vec3d north = z - up * (z * up);
  if ((up - z).length() < 0.000001 || north.length() < 1e-12) north.set(0, 1, 0);
  north.normalize();
  osg::Matrixd view = osg::Matrixd::lookAt(p + up * 0.000001, p, north);
  // A camera just above the point looking down has its z axis along local up and its y axis along
  // north. lookAt yields world to camera, so the inverse is the rotation from the local frame to
  // the world.
  return view.getRotate().inverse();
}

// ---- orbit <-> eye --------------------------------------------------------------------------

void TLVEarthManipulator::syncEyeFromOrbit() {
  // Read from left to right: the eye starts `distance` up the z axis, is turned by the heading,
  // pitch and roll of the orbit, then from the local frame into the world, and is last moved to
  // the focal point. Swapping factors would turn the eye about the wrong centre.
  osg::Matrixd m = osg::Matrixd::translate(0, 0, distance) * rotationMatrix(localRotation) *
                   rotationMatrix(frameRotation) * osg::Matrixd::translate(focalPoint);
  eyePosition = m.getTrans();
  eyeRotation = m.getRotate();
  computeEyeAttitude();
}

// The inverse of syncEyeFromOrbit. The first terrain hit along the view direction becomes the
// focal point; when the ray misses, the point at the present distance does. The distance is not
// clamped here, because the eye has to stay where it is. Heading and roll are stored but pitch is
// not; setEyeAttitude decomposes again to get all three.
void TLVEarthManipulator::syncOrbitFromEye() {
  osg::Vec3d d = eyeRotation * osg::Vec3d(0, 0, -1);
  osg::Vec3d hit;
  if (intersectTerrain(eyePosition, eyePosition + d * 100000000000.0, hit)) focalPoint = hit;
  else focalPoint = eyePosition + d * distance;
  distance = (focalPoint - eyePosition).length();
  frameRotation = computeFrameRotation(focalPoint);
  localRotation = (rotationMatrix(eyeRotation) * osg::Matrixd::inverse(rotationMatrix(frameRotation)))
                      .getRotate();
  double p, h, r;
  decomposeRotation(localRotation, p, h, r);
  heading = h;
  roll = r;
}

void TLVEarthManipulator::decomposeRotation(const osg::Quat& q, double& p, double& h,
                                            double& r) const {
  // f points from the focal point back to the eye and u is the camera's up, both in the local
  // frame. An eye south of the focal point gives f = (0, -1, 0), so the heading is -90 + 90 = 0
  // degrees, north.
  osg::Vec3f f = osg::Vec3f(q * osg::Vec3d(0, 0, 1));
  osg::Vec3f u = osg::Vec3f(q * osg::Vec3d(0, 1, 0));
  f.normalize();
  u.normalize();
  p = -std::asin(std::clamp(static_cast<double>(f.z()), -1.0, 1.0));
  // Within about 3.4 degrees of straight down f has almost no horizontal part, so the heading is
  // read from the up vector instead. Pitch is then reported as exactly -90 degrees and roll as 0.
  if (f.z() > 0.9982f) {
    p = -osg::PI / 2;
    h = osg::PI / 2 - std::atan2(u.y(), u.x());
    r = 0;
  } else {
    h = -osg::PI / 2 - std::atan2(f.y(), f.x());
    // s is the camera's horizontal right axis. The angle between it and u gives the roll, which
    // therefore stays between -90 and 90 degrees. The heading above is not wrapped: an eye due
    // west gives -270, not 90.
    osg::Vec3f s(-f.y(), f.x(), 0);
    s.normalize();
    r = osg::PI / 2 - std::acos(std::clamp(static_cast<double>(u * s), -1.0, 1.0));
  }
}

// Keeps the range within the limits of the settings. Code that assigns `distance` directly
// bypasses them.
void TLVEarthManipulator::setDistance(double d) {
  distance = std::clamp(d, settingsRecord->minDistance, settingsRecord->maxDistance);
}

// ---- viewpoints and flights ---------------------------------------------------------------

CameraViewpoint TLVEarthManipulator::getViewpoint() const {
  CameraViewpoint vp;
  geoOf(focalPoint, vp.latitude, vp.longitude, vp.altitude);
  vp.heading = deg(heading);
  vp.pitch = deg(pitch);
  vp.range = distance;
  vp.valid = true;
  return vp;
}

void TLVEarthManipulator::storeHomeViewpoint(const CameraViewpoint& vp, double duration) {
  homeViewpoint = vp;
  homeDuration = duration;
  homeViewpointSet = true;
}

void TLVEarthManipulator::setViewpoint(const CameraViewpoint& vp, double rollDeg, double duration,
                                       bool rederiveFrame) {
  if (!coordinateSystemReady()) {
    pendingViewpoint = vp;
    pendingDuration = duration;
    pendingViewpointSet = true;
    return;
  }
  if (duration > 0) {
    flightStart = getViewpoint();
    double target[6] = {vp.longitude, vp.latitude, vp.altitude, vp.heading, vp.pitch, vp.range};
    double start[6] = {flightStart.longitude, flightStart.latitude, flightStart.altitude,
                       flightStart.heading, flightStart.pitch, flightStart.range};
    for (int i = 0; i < 6; ++i) flightDelta[i] = target[i] - start[i];
    auto shortest = [](double a) {
      // Brings a difference of angles into -180 to 180, so the flight turns the short way. From
      // heading 350 to 10 the raw -340 becomes +20. Longitude gets the same treatment on a globe,
      // which lets a flight cross the 180 degree meridian.
      a = std::fmod(a, 360.0);
      if (a > 180) a -= 360;
      if (a < -180) a += 360;
      return a;
    };
    flightDelta[3] = shortest(flightDelta[3]);
    if (ellipsoid()) flightDelta[0] = shortest(flightDelta[0]);
    // The change of eye height above the focal point, in units of 100 km. A climb from 50 km to
    // 10,050 km gives e = 100 and an exponent of 2; the descent gives -2. Changes below 1,000 km
    // leave the exponent at 0.
    double e = (std::sin(rad(-vp.pitch)) * vp.range -
                std::sin(rad(-flightStart.pitch)) * flightStart.range) /
               100000.0;
    double k = 0;
    if (std::fabs(e) > 1) k = e > 0 ? std::log10(e) : -std::log10(-e);
    if (std::fabs(k) < 1) k = 0;
    flightExponent = k;
    // The start is taken from frameTime, so stepFlight must be given times of the same clock.
    flightStartTime = frameTime;
    flightDuration = duration;
    flightActive = true;
    thrown = false;
    task->kind = 0;
    // Moves the focal point of the starting orbit onto the terrain; the eye then has to be
    // recomputed from it. flightStart was captured earlier and is not affected.
    placeFocusOnTerrain();
    syncEyeFromOrbit();
    return;
  }

  // Focal height: the terrain under the camera track, or under the viewpoint itself.
  double h;
  std::vector<CameraTrackPoint> keys;
  double cameraTime = 0;
  // The altitude in the viewpoint plays no part in an immediate placement: the focal height comes
  // from terrain elevation. When a camera track exists its keys supply that height, while latitude
  // and longitude still come from the viewpoint.
  if (globe_hooks::readCameraTrack(keys, cameraTime) && !keys.empty()) {
    if (keys.size() == 1) {
      h = elevationAt(keys[0].longitude, keys[0].latitude);
    } else {
      globe_hooks::clearCameraFocusFromTrack();
      // At exactly 20000 the search looks just before that time, so a key at 20000 is found as
      // `next` rather than `prev`. The fraction below uses the unshifted time and becomes 1, which
      // yields the height of that key.
      double t = cameraTime == 20000.0 ? cameraTime - 1 : cameraTime;
      size_t prev = 0;
      bool found = false;
      for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].time <= t) { prev = i; found = true; }
      if (!found) prev = 0;
      size_t next = prev;
      for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].time > t) { next = i; break; }
      h = elevationAt(keys[prev].longitude, keys[prev].latitude);
      // Before the first key or after the last one, prev and next are the same key, and this test
      // avoids dividing by zero. With heights 100 and 300 at times 0 and 10, time 4 gives 100 +
      // 200 * 0.4 = 180.
      if (keys[next].time != keys[prev].time) {
        double hn = elevationAt(keys[next].longitude, keys[next].latitude);
        double f = (cameraTime - keys[prev].time) / (keys[next].time - keys[prev].time);
        h += (hn - h) * f;
      }
    }
  } else {
    h = elevationAt(vp.longitude, vp.latitude);
  }
  osg::Vec3d p = worldOf(vp.latitude, vp.longitude, h);
  double pitchDeg = std::clamp(vp.pitch, settingsRecord->minPitch, settingsRecord->maxPitch);
  focalPoint = p;
  setDistance(vp.range);
  if (rederiveFrame) frameRotation = computeFrameRotation(p);
  // Builds the turn from the local frame to the camera, hence the inverse below for localRotation.
  // At pitch -90 the middle factor is no turn at all and the camera looks straight down; at -30 it
  // is -60 degrees about x.
  osg::Matrixd r = osg::Matrixd::rotate(rad(vp.heading), osg::Vec3d(0, 0, 1)) *
                   osg::Matrixd::rotate(rad(-pitchDeg - 90.0), osg::Vec3d(1, 0, 0)) *
                   osg::Matrixd::rotate(rad(rollDeg), osg::Vec3d(0, 0, 1));
  localRotation = osg::Matrixd::inverse(r).getRotate();
  pitch = rad(pitchDeg);
  heading = rad(vp.heading);
  roll = rad(rollDeg);
  syncEyeFromOrbit();
}

// The exponent bends time before the smooth step (3 - 2t)t². At half time an exponent of 2 gives
// 0.25 and then 0.156, while -2 gives 0.75 and then 0.844. Climbs thus start slowly and descents
// end slowly, so less ground is covered while the eye is low.
double TLVEarthManipulator::flightFraction(double t, double k) {
  if (t >= 1) return 1;
  if (t <= 0) return 0;
  if (k > 0) t = std::pow(t, k);
  else if (k < 0) t = 1 - std::pow(1 - t, -k);
  return (3 - 2 * t) * t * t;
}

void TLVEarthManipulator::stepFlight(double time) {
  if (!flightActive) return;
  double t = flightDuration > 0 ? (time - flightStartTime) / flightDuration : 1;
  if (t >= 1) {
    t = 1;
    flightActive = false;
  } else if (t > 0) {
    t = flightFraction(t, flightExponent);
  } else {
    t = 0;
  }
  CameraViewpoint vp;
  vp.longitude = flightStart.longitude + t * flightDelta[0];
  vp.latitude = flightStart.latitude + t * flightDelta[1];
  vp.altitude = flightStart.altitude + t * flightDelta[2];
  vp.heading = flightStart.heading + t * flightDelta[3];
  vp.pitch = flightStart.pitch + t * flightDelta[4];
  vp.range = flightStart.range + t * flightDelta[5];
  vp.valid = true;
  bool stillFlying = flightActive;
  flightActive = false;  // an immediate placement, not a new flight
  // Each step passes roll 0, so a flight levels the camera. Duration 0 selects immediate
  // placement; a positive one would begin a new flight at every step.
  setViewpoint(vp, 0.0, 0.0, true);
  flightActive = stillFlying;
}

void TLVEarthManipulator::placeFocusOnTerrain() {
  if (!node) return;
  osg::Vec3d up = localUp(focalPoint);
  // Each segment reaches a quarter of the scene radius one way and a tenth of that the other way,
  // so a focal point lying almost on the surface is still crossed. The nearer hit wins, and
  // without a hit the focal point stays. The caller must bring eye and orbit back in step
  // afterwards.
  double f = 0.25 * node->getBound().radius();
  osg::Vec3d hitA, hitB;
  bool a = intersectTerrain(focalPoint - up * (0.1 * f), focalPoint + up * f, hitA);
  bool b = intersectTerrain(focalPoint + up * (0.1 * f), focalPoint - up * f, hitB);
  if (a && b) focalPoint = (hitA - focalPoint).length() < (hitB - focalPoint).length() ? hitA : hitB;
  else if (a) focalPoint = hitA;
  else if (b) focalPoint = hitB;
  else OSG_DEBUG << "TLVEarthManipulator unable to intersect with terrain." << std::endl;
}

// ---- eye operations -------------------------------------------------------------------------

void TLVEarthManipulator::computeEyeAttitude() {
  double lat, lon, alt;
  geoOf(eyePosition, lat, lon, alt);
  osg::Vec3d u(std::cos(rad(lat)) * std::cos(rad(lon)), std::cos(rad(lat)) * std::sin(rad(lon)),
               std::sin(rad(lat)));
  if (!ellipsoid()) u.set(0, 0, 1);
  u.normalize();
  osg::Vec3d n = worldOf(90, 0, 0);
  if (!ellipsoid()) n.set(0, 1, 0);
  n.normalize();
  osg::Vec3d d = eyeRotation * osg::Vec3d(0, 0, -1);
  osg::Vec3d c = eyeRotation * osg::Vec3d(0, 1, 0);
  // Tilt is 0 looking straight down, 90 at the horizon and 180 straight up. The clamp is needed
  // because rounding can push the dot product just past 1, where acos returns NaN.
  eyeTilt = deg(std::acos(-std::clamp(d * u, -1.0, 1.0)));
  osg::Vec3d hdir = d - u * (d * u);
  // Looking (almost) straight down the view direction says nothing about the heading: the
  // camera's up vector gives it, and the unrolled camera of that heading has it as its up.
  const bool fromUp = hdir.length() < 0.001;
  if (fromUp) hdir = c - u * (c * u);
  osg::Vec3d north = n - u * (n * u);
  // At a pole the direction to the north pole has no horizontal part, so the world y axis is
  // projected onto the ground instead.
  if (north.length() < 1e-9) north = osg::Vec3d(0, 1, 0) - u * u.y();
  north.normalize();
  osg::Vec3d east = north ^ u;
  double h = deg(std::atan2(hdir * east, hdir * north));
  h = platform::wrapPeriodic(h, -90.0, 360.0);
  eyeHeading = h;
  // Up vector of the same view direction without roll.
  // (The level up vector of a nearly vertical view is a difference of almost equal vectors:
  // its direction is noise, and a roll measured against it turns the picture when the eye is
  // set again.)
  osg::Vec3d level = u - d * (u * d);
  if (fromUp || level.length() < 1e-9) level = hdir;
  level.normalize();
  osg::Vec3d right = d ^ level;
  // Positive when the camera's up vector leans towards its right, the same sense that
  // setEyeAttitude uses for its roll.
  eyeRoll = deg(std::atan2(c * right, c * level));
}

void TLVEarthManipulator::getEye(double& lat, double& lon, double& alt, double& tilt,
                                 double& h, double& r) const {
  // The position is converted anew, but the angles are those stored by the last
  // computeEyeAttitude.
  geoOf(eyePosition, lat, lon, alt);
  tilt = eyeTilt;
  h = eyeHeading;
  r = eyeRoll;
}

// Changes the position alone; the orbit and the stored angles still describe the old eye. Call
// setEyeAttitude next to rebuild them, since a syncEyeFromOrbit in between would overwrite the new
// position. Does nothing on a flat map.
void TLVEarthManipulator::setEyePosition(double lat, double lon, double alt) {
  if (!ellipsoid()) return;
  eyePosition = worldOf(lat, lon, alt);
}

void TLVEarthManipulator::setEyeAttitude(double tilt, double h, double r) {
  double lat, lon, alt;
  geoOf(eyePosition, lat, lon, alt);
  osg::Vec3d u(std::cos(rad(lat)) * std::cos(rad(lon)), std::cos(rad(lat)) * std::sin(rad(lon)),
               std::sin(rad(lat)));
  u.normalize();
  osg::Vec3d n = worldOf(90, 0, 0);
  n.normalize();
  osg::Vec3d north = n - u * (n * u);
  if (north.length() < 1e-9) north = osg::Vec3d(1, 0, 0);
  north.normalize();
  osg::Vec3d west = u ^ north;
  west.normalize();
  // From here `north` is the view direction and `west` the camera's left. Heading turns both
  // clockwise about up, tilt lowers the view about the left axis, and roll turns the left axis
  // about the view. Tilt 0 lowers it by 90 degrees, straight down; tilt 90 leaves it level.
  // Another order would mix the three angles.
  north = turn(north, -u, rad(h));
  west = turn(west, -u, rad(h));
  north = turn(north, west, rad(90 - tilt));
  west = turn(west, north, rad(r));
  osg::Vec3d up = north ^ west;
  eyeRotation = osg::Matrixd::lookAt(eyePosition, eyePosition + north, up).getRotate().inverse();
  syncOrbitFromEye();
  decomposeRotation(localRotation, pitch, heading, roll);
  computeEyeAttitude();
}

double TLVEarthManipulator::getEyeAltitude() const {
  double lat, lon, alt;
  geoOf(getMatrix().getTrans(), lat, lon, alt);
  return alt;
}

void TLVEarthManipulator::setByLookAt(const osg::Vec3d& eye, const osg::Vec3d& centre,
                                      const osg::Vec3d& up) {
  if (!node) return;
  double a = (centre - eye).length();
  setDistance(a);
  focalPoint = centre;
  osg::Vec3d hit;
  bool found = intersectTerrain(eye, centre, hit);
  if (!found && a > 0) {
    // Extends the ray when the terrain lies beyond `centre`. Its length becomes twice the eye's
    // distance from the scene centre plus a, enough to pass through the globe. With a = 1 and a
    // distance of 7,000,000 the factor is 14,000,001. The test on a guards the division.
    double reach = (2 * (eye - osg::Vec3d(node->getBound().center())).length() + a) / a;
    found = intersectTerrain(eye, eye + (centre - eye) * reach, hit);
  }
  if (found) {
    focalPoint = hit;
    // If the limits clamp this distance, the closing syncEyeFromOrbit puts the eye on the same
    // line of sight at the clamped distance from the hit, not at `eye`.
    setDistance((hit - eye).length());
  }
  frameRotation = computeFrameRotation(focalPoint);
  osg::Matrixd look = osg::Matrixd::inverse(osg::Matrixd::lookAt(eye, centre, up));
  localRotation =
      (osg::Matrixd::rotate(look.getRotate()) * osg::Matrixd::inverse(rotationMatrix(frameRotation)))
          .getRotate();
  decomposeRotation(localRotation, pitch, heading, roll);
  syncEyeFromOrbit();
}

void TLVEarthManipulator::setEyeAltitude(double altitude) {
  osg::Vec3d eye, centre, up;
  getInverseMatrix().getLookAt(eye, centre, up, distance);
  double current = getEyeAltitude();
  double dh = altitude - current;
  osg::Vec3d newEye = eye + localUp(eye) * dh;
  osg::Vec3d newCentre = centre + localUp(centre) * dh;
  // Moves of a metre or less are ignored.
  if ((newEye - eye).length() <= 1.0) return;
  // Done twice on purpose of order: the first call gives a focal point for the new eye,
  // placeFocusOnTerrain shifts it vertically onto the ground, and the second call aims the raised
  // or lowered eye at that point.
  setByLookAt(newEye, newCentre, up);
  placeFocusOnTerrain();
  setByLookAt(newEye, focalPoint, up);
}

void TLVEarthManipulator::getCameraLatLonAltHpr(double& lat, double& lon, double& alt, double& h,
                                                double& p, double& r) const {
  osg::Matrixd m = getMatrix();
  osg::Vec3d pos = m.getTrans();
  geoOf(pos, lat, lon, alt);
  osg::Vec3d e, n, u;
  localAxesAt(ellipsoid(), lat, lon, alt, e, n, u, nullptr);
  osg::Vec3d v = -osg::Vec3d(m(2, 0), m(2, 1), m(2, 2));
  osg::Vec3d c = osg::Vec3d(m(1, 0), m(1, 1), m(1, 2));
  v.normalize();
  c = turn(c, v, roll);
  osg::Vec3d vl(v * e, v * n, v * u), cl(c * e, c * n, c * u);
  vl.normalize();
  cl.normalize();
  // Within about 26 degrees of the vertical the view direction is a poor guide to heading, so the
  // up vector is used. Looking up, that vector points backwards, hence the minus signs.
  if (vl.z() < -0.9) h = deg(std::atan2(cl.x(), cl.y()));
  else if (vl.z() > 0.9) h = deg(std::atan2(-cl.x(), -cl.y()));
  else h = deg(std::atan2(vl.x(), vl.y()));
  // Pitch counts from straight down: 0 is down, 90 the horizon. A downward component of 0.5 gives
  // -30 + 90 = 60.
  p = deg(std::asin(std::clamp(vl.z(), -1.0, 1.0))) + 90;
  r = deg(roll);
}

void TLVEarthManipulator::setCameraLatLonAltHpr(double lat, double lon, double alt, double h,
                                                double p, double r) {
  roll = rad(r);
  osg::Vec3d e, n, u;
  // Preset for a flat map, where localAxesAt does not write the position.
  osg::Vec3d pos(lon, lat, alt);
  localAxesAt(ellipsoid(), lat, lon, alt, e, n, u, &pos);
  double q = rad(p - 90), hr = rad(h);
  osg::Vec3d fl(std::sin(hr) * std::cos(q), std::cos(hr) * std::cos(q), std::sin(q));
  // Perpendicular to fl at every pitch. At pitch 0, straight down, it is (sin h, cos h, 0), so the
  // heading is kept even though fl no longer shows it.
  osg::Vec3d ul(-std::sin(q) * std::sin(hr), -std::sin(q) * std::cos(hr), std::cos(q));
  ul = turn(ul, fl, -rad(r));
  osg::Vec3d f = e * fl.x() + n * fl.y() + u * fl.z();
  osg::Vec3d up = e * ul.x() + n * ul.y() + u * ul.z();
  setByLookAt(pos, pos + f, up);
  syncEyeFromOrbit();
}

void TLVEarthManipulator::setByMatrix(const osg::Matrixd& m) {
  osg::Vec3d eye = m.getTrans();
  osg::Vec3d back(m(2, 0), m(2, 1), m(2, 2));
  frameRotation = computeFrameRotation(focalPoint);
  if (node.valid()) {
    const osg::BoundingSphere& bs = node->getBound();
    float f = static_cast<float>((eye - osg::Vec3d(bs.center())).length() + bs.radius());
    osg::Vec3d hit;
    if (intersectTerrain(eye, eye - back * f, hit)) {
      focalPoint = hit;
      setDistance((eye - hit).length());
      frameRotation = computeFrameRotation(focalPoint);
      localRotation = (osg::Matrixd::rotate(m.getRotate()) *
                       osg::Matrixd::inverse(rotationMatrix(frameRotation)))
                          .getRotate();
    } else {
      osg::Vec3d up = localUp(eye);
      // Nothing lies ahead of the camera, so the ground directly below or above the eye becomes
      // the focal point. The identity rotation then makes the camera look straight down with north
      // at the top, and the attitude in `m` is given up.
      if (intersectTerrain(eye + up * f, eye - up * f, hit)) {
        focalPoint = hit;
        setDistance((eye - hit).length());
        frameRotation = computeFrameRotation(focalPoint);
        localRotation = osg::Quat();
      }
    }
    decomposeRotation(localRotation, pitch, heading, roll);
    syncEyeFromOrbit();
    return;
  }
  // With no node there is nothing to intersect, so the focal point is set one length of `back`
  // ahead of the eye.
  focalPoint = eye - back;
  distance = back.length();
  localRotation = m.getRotate();
  syncEyeFromOrbit();
}

// ---- terrain intersection -------------------------------------------------------------------

bool TLVEarthManipulator::intersectTerrain(const osg::Vec3d& start, const osg::Vec3d& end,
                                           osg::Vec3d& hit, double preferredAltitude) const {
  if (!node) return false;
  osg::ref_ptr<osgUtil::LineSegmentIntersector> li = new osgUtil::LineSegmentIntersector(start, end);
  osgUtil::IntersectionVisitor iv(li.get());
  iv.setTraversalMask(getIntersectTraversalMask());
  const_cast<osg::Node*>(node.get())->accept(iv);
  if (!li->containsIntersections()) return false;
  const auto& hits = li->getIntersections();
  // OSG orders the intersections along the segment, so the first is the one nearest to `start`. A
  // positive preferredAltitude picks the hit closest to that height instead.
  osg::Vec3d p = hits.begin()->getWorldIntersectPoint();
  if (preferredAltitude > 0 && ellipsoid()) {
    double best = 1e300;
    for (const auto& h : hits) {
      double la, lo, al;
      geoOf(h.getWorldIntersectPoint(), la, lo, al);
      if (std::fabs(al - preferredAltitude) < best) {
        best = std::fabs(al - preferredAltitude);
        p = h.getWorldIntersectPoint();
      }
    }
  }
  if (ellipsoid()) {
    double la, lo, al;
    geoOf(p, la, lo, al);
    // A hit below the ellipsoid is slid along the ray to about height 0. At -100 m with a ray
    // straight down, cosine is -1 and the point moves 100 m back up. A nearly horizontal ray is
    // left alone, as the division would throw the point far away.
    if (al < 0) {
      osg::Vec3d dir = end - start;
      dir.normalize();
      osg::Vec3d up = localUp(p);
      double cosine = dir * up;
      if (std::fabs(cosine) > 1e-9) p += dir * (-al / cosine);
    }
  }
  // Written on success alone, so callers keep their old value after a miss.
  hit = p;
  return true;
}

// ---- events -------------------------------------------------------------------------------

void TLVEarthManipulator::home(const osgGA::GUIEventAdapter&, osgGA::GUIActionAdapter& aa) {
  home(0.0);
  aa.requestRedraw();
}

void TLVEarthManipulator::home(double) {
  // Without a coordinate system there is no placement to make; finding one later applies the home
  // viewpoint anyway.
  if (!coordinateSystemReady()) return;
  if (homeViewpointSet) setViewpoint(homeViewpoint, 0.0, homeDuration, true);
}

