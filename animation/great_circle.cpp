// Positions along great circles through Earth-centred cubic curves.
#include "animation/great_circle.h"

#include <osg/CoordinateSystemNode>

#include <algorithm>
#include <cmath>

#include "animation/camera_points.h"
#include "animation/route_timing.h"
#include "model/project_settings.h"

namespace {
// One curve table per slot, shared by the two build functions that fill it and the position
// functions that only read it. A position query never refreshes its table, so a change to the
// points or their path positions shows only after the next build.
CurvePoint pointTables[kSlotCount][kMaxPoints];
int32_t pointCounts[kSlotCount];

// The globe's ellipsoid; the same model the scene uses, so positions match the terrain.
const osg::EllipsoidModel& ellipsoid() {
  static const osg::ref_ptr<osg::EllipsoidModel> model = new osg::EllipsoidModel();
  return *model;
}

// The longitude track's count decides how many entries are filled, limited to 0..kMaxPoints, and
// the latitude track is read with the same indices.
void fillTable(int32_t slot, int32_t lonTrack, int32_t latTrack, const double* positions,
               bool angularFromKind) {
  const KeyTrack& lon = keyTracks[slot].tracks[lonTrack];
  const KeyTrack& lat = keyTracks[slot].tracks[latTrack];
  int32_t n = lon.count;
  if (n < 0) n = 0;
  if (n > kMaxPoints) n = kMaxPoints;
  pointCounts[slot] = n;
  for (int32_t i = 0; i < n; ++i) {
    CurvePoint& p = pointTables[slot][i];
    p.pathPosition = positions[i];
    p.tension = 0.0f;
    p.bias = 0.0f;
    // Only route tables honour linear keys; camera tables pass false, so their curve stays smooth
    // at every point.
    p.continuity = (angularFromKind && lon.keys[i].kind == keyLinear) ? -1.0f : 0.0f;
    p.w = 0.0;
    geodeticToEarthCentred(lat.keys[i].value, lon.keys[i].value, 0.0, p.x, p.y, p.z);
  }
}

CurvePoint add(const CurvePoint& a, const CurvePoint& d, double f) {
  CurvePoint r = a;
  r.w = a.w + d.w * f;
  r.x = a.x + d.x * f;
  r.y = a.y + d.y * f;
  r.z = a.z + d.z * f;
  return r;
}

CurvePoint diff(const CurvePoint& a, const CurvePoint& b) {
  CurvePoint r = a;
  r.w = a.w - b.w;
  r.x = a.x - b.x;
  r.y = a.y - b.y;
  r.z = a.z - b.z;
  return r;
}

// Control point of an interior point (0 < c < n - 1).
CurvePoint interiorControl(int32_t slot, int32_t side, int32_t c) {
  const CurvePoint* Q = pointTables[slot];
  // At an angular point each control lies a third of the way towards the neighbour on its own
  // side, so the two sides need not line up and the curve may have a corner.
  if (Q[c].continuity == -1.0f) {
    if (side == 1) return add(Q[c], diff(Q[c + 1], Q[c]), 1.0 / 3.0);
    return add(Q[c], diff(Q[c], Q[c - 1]), -1.0 / 3.0);
  }
  // Both controls lie along the chord between the neighbours, so the direction does not jump at
  // the point. With path positions 0, 10 and 40, the outgoing control is 0.75 / 3 = 0.25 chord
  // ahead and the incoming one 0.25 / 3, about 0.083 chord, behind.
  const double span = Q[c + 1].pathPosition - Q[c - 1].pathPosition;
  const CurvePoint chord = diff(Q[c + 1], Q[c - 1]);
  if (side == 1) {
    const double rho = span != 0.0 ? (Q[c + 1].pathPosition - Q[c].pathPosition) / span : 0.5;
    return add(Q[c], chord, rho / 3.0);
  }
  const double rho = span != 0.0 ? (Q[c].pathPosition - Q[c - 1].pathPosition) / span : 0.5;
  return add(Q[c], chord, -rho / 3.0);
}

void positionAt(int32_t slot, double t, double& longitude, double& latitude, double& height) {
  const int32_t n = pointCounts[slot];
  const CurvePoint* Q = pointTables[slot];
  CurvePoint P{};
  if (n <= 0) {
    longitude = latitude = height = 0.0;
    return;
  }
  if (n == 1) {
    P = Q[0];
  } else if (t >= routeTimeUnits) {
    P = Q[n - 1];
  } else {
    // The times come from track 0 for the camera too, although its points come from tracks 2 and
    // 3. With key times 0, 100 and 250, t = 175 gives c = 1 and g = 0.5; t = 100 gives c = 0 and g
    // = 1, which is exactly point 1.
    const TrackKey* keys = keyTracks[slot].tracks[0].keys;
    int32_t c = 0;
    for (int32_t i = 0; i < n; ++i) {
      if (keys[i].time < t) c = i;
    }
    if (c >= n - 1) c = n - 2;
    const double dt = keys[c + 1].time - keys[c].time;
    const double g = dt != 0.0 ? (t - keys[c].time) / dt : 0.0;
    const CurvePoint A = splineControlPoint(slot, 1, c);
    const CurvePoint B = splineControlPoint(slot, 0, c + 1);
    // Repeated blending evaluates the cubic Bezier; at g = 0.5 the four points weigh 1/8, 3/8, 3/8
    // and 1/8.
    const CurvePoint l1a = blendPoints(Q[c], A, g), l1b = blendPoints(A, B, g),
                     l1c = blendPoints(B, Q[c + 1], g);
    const CurvePoint l2a = blendPoints(l1a, l1b, g), l2b = blendPoints(l1b, l1c, g);
    P = blendPoints(l2a, l2b, g);
  }
  // The curve cuts through the Earth between its points, so the height is usually negative:
  // halfway between two points 90 degrees apart on the equator it is about -1,868 km.
  earthCentredToGeodetic(P.x, P.y, P.z, latitude, longitude, height);
}
}  // namespace

void geodeticToEarthCentred(double latitude, double longitude, double height, double& x,
                            double& y, double& z) {
  ellipsoid().convertLatLongHeightToXYZ(latitude * kDegToRad, longitude * kDegToRad, height, x, y,
                                        z);
}

// Heikkinen's closed-form inversion. Unlike an iteration that divides by cos(latitude), it holds
// on and next to the polar axis, where chords between points on opposite sides of a pole pass.
void earthCentredToGeodetic(double x, double y, double z, double& latitude, double& longitude,
                            double& height) {
  const osg::EllipsoidModel& e = ellipsoid();
  const double a = e.getRadiusEquator();
  const double b = e.getRadiusPolar();
  const double e2 = (a * a - b * b) / (a * a);
  const double ep2 = (a * a - b * b) / (b * b);
  const double p = std::sqrt(x * x + y * y);
  longitude = (p > 0.0) ? std::atan2(y, x) / kDegToRad : 0.0;

  const double F = 54.0 * b * b * z * z;
  const double G = p * p + (1.0 - e2) * z * z - e2 * (a * a - b * b);
  // The next step divides by G cubed. The negated test also sends a NaN here.
  if (!(G > 0.0)) {
    // Within about 50 km of the centre the ellipsoid's normals do not reach the point; no route
    // chord comes near it, so the direction from the centre gives a finite answer there.
    latitude = std::atan2(z, p) / kDegToRad;
    height = std::sqrt(p * p + z * z) - b;
    return;
  }
  const double c = e2 * e2 * F * p * p / (G * G * G);
  const double s = std::cbrt(1.0 + c + std::sqrt(c * c + 2.0 * c));
  const double k = s + 1.0 + 1.0 / s;
  const double P = F / (3.0 * k * k * G * G);
  const double Q = std::sqrt(1.0 + 2.0 * e2 * e2 * P);
  const double r0sq = 0.5 * a * a * (1.0 + 1.0 / Q) - P * (1.0 - e2) * z * z / (Q * (1.0 + Q)) -
                      0.5 * P * p * p;
  // On the polar axis r0sq is exactly zero in theory, so rounding can make it slightly negative;
  // without the limit the root would be NaN.
  const double r0 = -P * e2 * p / (1.0 + Q) + std::sqrt(std::max(0.0, r0sq));
  const double dp = p - e2 * r0;
  const double U = std::sqrt(dp * dp + z * z);
  const double V = std::sqrt(dp * dp + (1.0 - e2) * z * z);
  const double z0 = b * b * z / (a * V);
  height = U * (1.0 - b * b / (a * V));
  latitude = std::atan2(z + ep2 * z0, p) / kDegToRad;
}

void buildRoutePointTable() {
  const int32_t s = currentSlotIndex();
  fillTable(s, 0, 1, waypointPathPositions[s], true);
}

void buildCameraPointTable() {
  fillTable(cameraTrackSlot, 2, 3, cameraPointPathPositions, false);
}

CurvePoint blendPoints(const CurvePoint& p, const CurvePoint& q, double t) {
  return add(p, diff(q, p), t);
}

// An index outside the table yields a zeroed point, which is the Earth's centre. End points have a
// single control, so `side` matters only for interior points.
CurvePoint splineControlPoint(int32_t slot, int32_t side, int32_t index) {
  if (slot < 0 || slot >= kSlotCount) return CurvePoint{};
  const int32_t n = pointCounts[slot];
  const CurvePoint* Q = pointTables[slot];
  if (index < 0 || index >= n) return CurvePoint{};
  if (n == 2) {
    // Two points: a straight chord.
    if (index == 0) return add(Q[0], diff(Q[1], Q[0]), 1.0 / 3.0);
    return add(Q[1], diff(Q[0], Q[1]), 1.0 / 3.0);
  }
  // Halfway to the neighbour's facing control makes the second derivative zero at the end, so the
  // curve starts without bending; the last point mirrors this.
  if (index == 0) {
    if (n == 1) return Q[0];
    const CurvePoint B1 = interiorControl(slot, 0, 1);
    return add(Q[0], diff(B1, Q[0]), 0.5);
  }
  if (index == n - 1) {
    const CurvePoint A = interiorControl(slot, 1, n - 2);
    return add(Q[n - 1], diff(A, Q[n - 1]), 0.5);
  }
  return interiorControl(slot, side, index);
}

void routeGreatCirclePosition(double& longitude, double& latitude, double& height) {
  const int32_t s = currentSlotIndex();
  positionAt(s, routeTimes[s], longitude, latitude, height);
}

void cameraGreatCirclePosition(double& longitude, double& latitude, double& height) {
  positionAt(cameraTrackSlot, routeTimes[cameraTrackSlot], longitude, latitude, height);
}
