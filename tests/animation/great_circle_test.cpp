/*
 * Drives the great-circle evaluation of route and camera positions and the conversion between
 * geodetic and Earth-centred coordinates. A route test adds points, times the slot and builds the
 * point table, in that order, then sets the slot's entry in routeTimes and reads a position at
 * that time. Heights come out negative because the path between two points is a chord through the
 * Earth, not an arc over it.
 */
#include <cmath>

#include "animation_fixture.h"

using GreatCircle = AnimationTest;

// Points 90 degrees apart make the sag large: a straight chord's middle lies at the equatorial
// radius times cos 45, roughly 1,870 km down.
TEST_F(GreatCircle, HalfWayAlongTheEquatorLiesBelowTheSurface) {
  addPoint(0, 0, 0);
  addPoint(0, 0, 90, 1, 1, 100);
  timeSlot(0);
  buildRoutePointTable();
  routeTimes[0] = 10000;
  double lon, lat, h;
  routeGreatCirclePosition(lon, lat, h);
  EXPECT_NEAR(lat, 0.0, 1e-9);
  EXPECT_NEAR(lon, 45.0, 1e-9);
  EXPECT_LT(h, 0.0);
}

TEST_F(GreatCircle, AnAngularPointIsMetAlongBothChords) {
  addPoint(0, 0, 0, 1, 0, 0, keySmooth);
  addPoint(0, 10, 10, 1, 0, 0, keyLinear);  // angular
  addPoint(0, 0, 20, 1, 1, 100, keySmooth);
  timeSlot(0);
  buildRoutePointTable();
  // The last argument picks the point and the middle one the side: 1 for the control point leaving
  // it, 0 for the one arriving. Each must lie a third of its own chord away, so the two need not
  // be in line.
  const CurvePoint out = splineControlPoint(0, 1, 1);
  const CurvePoint in = splineControlPoint(0, 0, 1);
  double x0, y0, z0, x1, y1, z1, x2, y2, z2;
  geodeticToEarthCentred(0, 0, 0, x0, y0, z0);
  geodeticToEarthCentred(10, 10, 0, x1, y1, z1);
  geodeticToEarthCentred(0, 20, 0, x2, y2, z2);
  EXPECT_NEAR(out.x, x1 + (x2 - x1) / 3, 1e-6);
  EXPECT_NEAR(out.z, z1 + (z2 - z1) / 3, 1e-6);
  EXPECT_NEAR(in.x, x1 - (x1 - x0) / 3, 1e-6);
  EXPECT_NEAR(in.z, z1 - (z1 - z0) / 3, 1e-6);
  // The curve passes through the corner itself.
  routeTimes[0] = keyTime(0, 1);
  double lon, lat, h;
  routeGreatCirclePosition(lon, lat, h);
  EXPECT_NEAR(lon, 10.0, 1e-6);
  EXPECT_NEAR(lat, 10.0, 1e-6);
}

TEST_F(GreatCircle, ASingleCameraPointHoldsForTheWholeFilm) {
  addPoint(cameraTrackSlot, 47, 8);
  buildCameraPointTable();
  for (double t : {0.0, 7000.0, 20000.0}) {
    routeTimes[cameraTrackSlot] = t;
    double lon, lat, h;
    cameraGreatCirclePosition(lon, lat, h);
    EXPECT_NEAR(lon, 8.0, 1e-9);
    EXPECT_NEAR(lat, 47.0, 1e-9);
  }
}

TEST_F(GreatCircle, CrossingTheDateLineStaysContinuous) {
  addPoint(0, 0, 170);
  addPoint(0, 0, -170, 1, 1, 100);  // the short way is across 180
  timeSlot(0);
  buildRoutePointTable();
  double previous = 170.0;
  // Twenty steps over 20 degrees are about 1 degree each; the long way round would take about 17.
  for (int i = 1; i <= 20; ++i) {
    routeTimes[0] = i * 1000.0;
    double lon, lat, h;
    routeGreatCirclePosition(lon, lat, h);
    double step = std::fabs(lon - previous);
    // A step from 179.5 to -179.5 reads as 359 and counts as 1.
    if (step > 180) step = 360 - step;
    EXPECT_LT(step, 2.0) << "jump at step " << i;
    previous = lon;
  }
}

// A chord between two points on opposite sides of a pole passes through the polar axis; the
// height there must be the distance below the pole, not a breakdown of the conversion.
TEST_F(GreatCircle, MidpointAcrossEitherPoleLiesOnTheAxisBelowThePole) {
  for (double lat : {80.0, -80.0}) {
    // Without this the second latitude's points would join those of the first.
    clearProject();
    addPoint(0, lat, 0);
    addPoint(0, lat, 180, 1, 1, 100);
    timeSlot(0);
    buildRoutePointTable();
    routeTimes[0] = 10000;
    double lon, latOut, h;
    routeGreatCirclePosition(lon, latOut, h);
    EXPECT_NEAR(latOut, lat > 0 ? 90.0 : -90.0, 1e-9) << lat;
    // The chord stays at the z of latitude 80, about 6,259,543 m, while the pole is at 6,356,752
    // m.
    EXPECT_NEAR(h, -97209.35, 0.5) << lat;
  }
}

TEST_F(GreatCircle, ConversionRoundTripsNextToAndOnThePoles) {
  const double lats[] = {90.0, 89.9999999, 89.99, 60.0, 0.0, -45.0, -89.9999999, -90.0};
  const double heights[] = {-200000.0, -1000.0, 0.0, 8848.0, 1.0e6};
  for (double lat : lats) {
    for (double h : heights) {
      double x, y, z, latOut, lonOut, hOut;
      geodeticToEarthCentred(lat, 33.0, h, x, y, z);
      earthCentredToGeodetic(x, y, z, latOut, lonOut, hOut);
      EXPECT_NEAR(latOut, lat, 1e-9) << lat << " " << h;
      EXPECT_NEAR(hOut, h, 1e-4) << lat << " " << h;
      // Longitude loses its meaning at a pole, so it is compared only away from there.
      if (std::fabs(lat) < 89.0) {
        EXPECT_NEAR(lonOut, 33.0, 1e-9);
      }
    }
  }
  // The centre of the Earth still gives finite numbers.
  double latOut, lonOut, hOut;
  earthCentredToGeodetic(0, 0, 0, latOut, lonOut, hOut);
  EXPECT_TRUE(std::isfinite(latOut) && std::isfinite(lonOut) && std::isfinite(hOut));
}
