// Own-map geometry: the linear and Mercator conversions between the globe and the flat map.
//
// A map without geographic bounds keeps all four of them 0. Where a span is zero the
// conversions below do not divide by it: such an axis maps to the middle of the picture, and a
// Mercator scale falls back to a full 360-degree span.
#include "maps/own_map_geometry.h"

#include <cmath>

#include "model/project_settings.h"

namespace {

// Converts positions as linear shares of the map's bounds or, for Mercator, through rows of a full
// world scaled to the map. The conversions work on a given frame; the overloads without one read
// projectSettings anew at each call. Values are replaced in place, longitude by x and latitude by
// y, or back. Rows count down from the north, scene y counts up from the south edge.
constexpr double pi = 3.14159265358979323846;

// Shifts once by 180 degrees, so 95 becomes -85; exactly 90 and -90 stay.
double foldLatitude(double latitude) {
  if (latitude > 90) latitude -= 180;
  if (latitude < -90) latitude += 180;
  return latitude;
}

// Width in scene units of a whole 360-degree Mercator world at the map's scale.
double mercatorWorldSize(const OwnMapFrame& frame) {
  double span = std::fabs(frame.east - frame.west);
  if (span == 0) span = 360;
  // A map 1 wide that spans 90 degrees gives a world of 4.
  return frame.width * 360 / span;
}

}  // namespace

OwnMapFrame currentOwnMapFrame() {
  OwnMapFrame frame;
  frame.flatMapMode = projectSettings.flatMapMode == 1;
  frame.west = projectSettings.ownMapWest;
  frame.east = projectSettings.ownMapEast;
  frame.south = projectSettings.ownMapSouth;
  frame.north = projectSettings.ownMapNorth;
  frame.mercator = projectSettings.ownMapMercator == 1;
  frame.width = projectSettings.flatMapMaxX;
  frame.height = projectSettings.flatMapMaxY;
  return frame;
}

double mercatorRowOfLatitude(const OwnMapFrame& frame, double latitude) {
  double k = mercatorWorldSize(frame);
  double s = std::sin(foldLatitude(latitude) * pi / 180);
  // Half the logarithm is the Mercator ordinate in radians: pi gives row 0, -pi gives row k.
  // Latitude 90 gives minus infinity, which the clamp in ownMapPositionOf turns into the north
  // edge.
  return (1 - std::log((1 + s) / (1 - s)) * 0.5 / pi) * 0.5 * k;
}

double latitudeOfMercatorRow(const OwnMapFrame& frame, double row) {
  double k = mercatorWorldSize(frame);
  double latitude = std::asin(std::tanh((1 - 2 * row / k) * pi)) * 180 / pi;
  return foldLatitude(latitude);
}

void ownMapPositionOf(const OwnMapFrame& frame, double& longitude, double& latitude) {
  if (!frame.flatMapMode) return;
  const double w = frame.west, e = frame.east, s = frame.south, n = frame.north;
  const double h = frame.height;
  double lonSpan = (e + 180) - (w + 180);
  // x stays a share from 0 to 1 and is not multiplied by frame.width, whereas y is scaled by the
  // height.
  double x = lonSpan == 0 ? 0.5 : ((longitude + 180) - (w + 180)) / lonSpan;
  double y;
  if (!frame.mercator) {
    double latSpan = (90 - n) - (90 - s);
    y = latSpan == 0 ? h / 2 : ((90 - latitude) - (90 - s)) / latSpan * h;
  } else {
    double top = mercatorRowOfLatitude(frame, n);
    double rowSpan = mercatorRowOfLatitude(frame, s) - top;
    // Subtracting from h turns the southward row share round: the north bound gives h and the
    // south bound 0, as in the linear branch.
    y = rowSpan == 0 ? h / 2 : h - h * ((mercatorRowOfLatitude(frame, latitude) - top) / rowSpan);
  }
  if (x < 0) x = 0;
  if (x > 1) x = 1;
  if (y < 0) y = 0;
  if (y > h) y = h;
  longitude = x;
  latitude = y;
}

void geoPositionOfOwnMap(const OwnMapFrame& frame, double& x, double& y) {
  const double w = frame.west, e = frame.east, s = frame.south, n = frame.north;
  const double h = frame.height;
  // A picture without height is read at its south edge.
  double share = h == 0 ? 0 : y / h;
  double longitude = ((e + 180) - (w + 180)) * x + (w + 180) - 180;
  double latitude;
  if (!frame.mercator) {
    latitude = 90 - (((90 - n) - (90 - s)) * share + (90 - s));
  } else {
    double top = mercatorRowOfLatitude(frame, n);
    double row = top + (mercatorRowOfLatitude(frame, s) - top) * (1 - share);
    latitude = latitudeOfMercatorRow(frame, row);
  }
  x = longitude;
  y = latitude;
}

int placeOnOwnMap(const OwnMapFrame& frame, float& placeLatitude, float& placeLongitude) {
  if (!frame.flatMapMode) return 1;
  double latitude = placeLatitude;
  double longitude = placeLongitude;
  // Tested before the conversion, which would clamp an outside place onto the edge. Places exactly
  // on a bound pass, a NaN coordinate fails, and a refused place keeps its values.
  if (!(frame.north >= latitude && frame.east >= longitude && latitude >= frame.south &&
        longitude >= frame.west))
    return 0;
  ownMapPositionOf(frame, longitude, latitude);
  placeLatitude = float(latitude);
  placeLongitude = float(longitude);
  return 1;
}

double mercatorRowOfLatitude(double latitude) {
  return mercatorRowOfLatitude(currentOwnMapFrame(), latitude);
}
double latitudeOfMercatorRow(double row) { return latitudeOfMercatorRow(currentOwnMapFrame(), row); }
void ownMapPositionOf(double& longitude, double& latitude) {
  ownMapPositionOf(currentOwnMapFrame(), longitude, latitude);
}
void geoPositionOfOwnMap(double& x, double& y) { geoPositionOfOwnMap(currentOwnMapFrame(), x, y); }
