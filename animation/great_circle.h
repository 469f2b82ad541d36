// Positions along great circles: a smooth cubic curve through the Earth-centred points of a
// route or of the camera points, converted back to latitude, longitude and height.
#pragma once

#include <cstdint>

#include "model/route_slots.h"

// A point of a slot's curve table.
struct CurvePoint {
  double pathPosition;
  float tension;     // always 0
  float continuity;  // -1 for an angular route point, else 0
  float bias;        // always 0
  double w, x, y, z;  // Earth-centred point in metres (w is 0)
};

// Fills the current slot's table from its waypoints (tracks 0 and 1, angularity from track 0).
void buildRoutePointTable();
// Fills the camera slot's table from the camera points (tracks 2 and 3).
void buildCameraPointTable();
// The current slot's position at its routeTimes entry (degrees, metres).
void routeGreatCirclePosition(double& longitude, double& latitude, double& height);
// The camera's position at routeTimes[10].
void cameraGreatCirclePosition(double& longitude, double& latitude, double& height);
// The outgoing (side 1) or incoming (side 0) Bezier control point of a table point.
CurvePoint splineControlPoint(int32_t slot, int32_t side, int32_t index);
// p + (q - p) * t on all coordinates.
CurvePoint blendPoints(const CurvePoint& p, const CurvePoint& q, double t);

// Radians per degree, for the conversions below and the route lines.
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Ellipsoid conversions of the globe (WGS84), in degrees and metres.
void geodeticToEarthCentred(double latitude, double longitude, double height, double& x, double& y,
                            double& z);
void earthCentredToGeodetic(double x, double y, double z, double& latitude, double& longitude,
                            double& height);
