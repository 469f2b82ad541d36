// The ocean frame and horizon follow the row-vector convention of the scene graph: a point is
// multiplied on the left, a direction is transformed as (x, y, z, 0).
#include "globe/ocean_frame.h"

#include <cmath>

namespace TLV {

namespace {

// Shared by all calls of oceanWaveTime, moves on only in those with scene time zero, and is never
// reset.
double oceanIdleClock = 0.0;

// Uses only the upper 3x3 part, so the matrix's translation row has no effect.
osg::Vec3d direction(const osg::Vec3d& d, const osg::Matrixd& m) {
  return osg::Vec3d(d.x() * m(0, 0) + d.y() * m(1, 0) + d.z() * m(2, 0),
                    d.x() * m(0, 1) + d.y() * m(1, 1) + d.z() * m(2, 1),
                    d.x() * m(0, 2) + d.y() * m(1, 2) + d.z() * m(2, 2));
}

}  // namespace

double oceanSeaRadius(double r0, double eyeDistance) {
  return r0 < eyeDistance - 100.0 ? r0 : eyeDistance - 100.0;
}

// The clamp to zero comes last and wins: elevation 3000 gives 2500 at eye altitude 3500, but 0 at
// altitude 500.
double oceanTerrainLift(double elevation, double eyeAltitude) {
  double lift = elevation;
  if (lift > eyeAltitude - 1000.0) lift = eyeAltitude - 1000.0;
  return lift < 0.0 ? 0.0 : lift;
}

// Passing the last result back as `previous` carries its y axis along, so the frame doesn't twist
// about the vertical as the eye moves. An identity `previous` starts afresh from the reference
// direction.
osg::Matrixd oceanFrame(const osg::Vec3d& eye, double radius, const osg::Matrixd& previous,
                        double referenceDegrees) {
  osg::Vec3d uz = eye;
  uz.normalize();
  osg::Vec3d ux;
  if (!previous.isIdentity()) {
    // The previous frame's y axis is its second column in the row-vector form.
    osg::Vec3d py(previous(0, 1), previous(1, 1), previous(2, 1));
    ux = py ^ uz;
  } else {
    const double a = referenceDegrees * 3.14159265358979323846 / 180.0;
    // v is (sin a, 0, cos a). At 0 degrees with the eye on +x, ux becomes +y and uy +z.
    osg::Vec3d v = osg::Matrixd::rotate(a, osg::Vec3d(0, 1, 0)).preMult(osg::Vec3d(0, 0, 1));
    ux = v ^ uz;
  }
  // The cross product vanishes when the eye lies along the reference, as on the z axis at 0
  // degrees.
  if (ux.length() <= 1e-5) ux = osg::Vec3d(0, 1, 0);
  ux.normalize();
  osg::Vec3d uy = uz ^ ux;
  osg::Vec3d o = uz * radius;
  // Rows ux, uy, uz with translations -u.O in column-vector form; transposed here.
  return osg::Matrixd(ux.x(), uy.x(), uz.x(), 0.0,
                      ux.y(), uy.y(), uz.y(), 0.0,
                      ux.z(), uy.z(), uz.z(), 0.0,
                      -(ux * o), -(uy * o), -(uz * o), 1.0);
}

// The view ray at screen (x, y) is A0 + x dA + y B. Requiring it to touch the sphere gives a
// quadratic in y, whose roots are horizon1.(1, x, x²) ± sqrt(horizon2.(1, x, x²)).
float oceanHorizon(const osg::Matrixd& cameraToOcean, const osg::Matrixd& screenToCamera, double radius,
                   osg::Vec3f& horizon1, osg::Vec3f& horizon2) {
  const osg::Vec3d camera = osg::Vec3d(0, 0, 0) * cameraToOcean;
  const double h = camera.z(), R = radius;
  auto through = [&](const osg::Vec4d& screen) {
    osg::Vec4d c = screen * screenToCamera;
    return direction(osg::Vec3d(c.x(), c.y(), c.z()), cameraToOcean);
  };
  // With w = 0 the offsets drop out, leaving the ray's change per unit of x or y.
  osg::Vec3d A0 = through(osg::Vec4d(0, 0, 0, 1)), dA = through(osg::Vec4d(1, 0, 0, 0));
  osg::Vec3d B = through(osg::Vec4d(0, 1, 0, 0));
  const double h1 = (2.0 * R + h) * h, h2 = (h + R) * (h + R);
  const double alpha = (B * B) * h1 - B.z() * B.z() * h2;
  float flip = 1.0f;
  // alpha is quadratic in B and keeps its value; the returned -1 says that y is now measured the
  // other way.
  if (alpha > 0.0) {
    B = -B;
    flip = -1.0f;
  }
  const double beta0 = ((A0 * B) * h1 - B.z() * A0.z() * h2) / alpha;
  const double beta1 = ((dA * B) * h1 - B.z() * dA.z() * h2) / alpha;
  const double gamma0 = ((A0 * A0) * h1 - A0.z() * A0.z() * h2) / alpha;
  const double gamma1 = ((A0 * dA) * h1 - A0.z() * dA.z() * h2) / alpha;
  const double gamma2 = ((dA * dA) * h1 - dA.z() * dA.z() * h2) / alpha;
  horizon1.set(static_cast<float>(-beta0), static_cast<float>(-beta1), 0.0f);
  horizon2.set(static_cast<float>(beta0 * beta0 - gamma0), static_cast<float>(2.0 * (beta0 * beta1 - gamma1)),
               static_cast<float>(beta1 * beta1 - gamma2));
  return flip;
}

// Scene time zero counts as no clock: each such call adds 0.02, so fifty calls advance the waves
// by one second.
double oceanWaveTime(double sceneTime) {
  if (sceneTime != 0.0) return sceneTime;
  oceanIdleClock += 0.02;
  return oceanIdleClock;
}

}  // namespace TLV
