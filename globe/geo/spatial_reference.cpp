// Spatial references and tiling profiles of the globe layer.
#include "globe/geo/spatial_reference.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace geo {

// At level 3 the geodetic pyramid is 16 x 8 tiles and the Mercator one 8 x 8; the level must not
// be negative.
int tilesWide(Profile p, int level) {
  return p == Profile::Geodetic ? (2 << level) : (1 << level);
}

int tilesHigh(Profile p, int level) { return 1 << level; }

double latitudeToMercatorY(double latDeg) {
  // Without the clamp the tangent would grow without bound towards the pole. At the limit latitude
  // the result is 1 or -1, the edge of the square Mercator map.
  double lat = std::clamp(latDeg, -kMercatorMaxLatitude, kMercatorMaxLatitude) * M_PI / 180.0;
  return std::log(std::tan(M_PI / 4.0 + lat / 2.0)) / M_PI;
}

double mercatorYToLatitude(double y) {
  return (2.0 * std::atan(std::exp(y * M_PI)) - M_PI / 2.0) * 180.0 / M_PI;
}

GeoExtent tileExtent(Profile p, const TileKey& key) {
  GeoExtent e;
  // Rows count down from the north. Geodetic tile x 2, y 0 of level 1 is 90 degrees wide and high,
  // so it spans 0 to 90 east and 0 to 90 north.
  double w = 360.0 / tilesWide(p, key.level);
  e.west = -180.0 + key.x * w;
  e.east = e.west + w;
  if (p == Profile::Geodetic) {
    double h = 180.0 / tilesHigh(p, key.level);
    e.north = 90.0 - key.y * h;
    e.south = e.north - h;
  } else {
    // Mercator rows are equal in projected y, not in degrees, so each edge is converted on its
    // own: row 0 of level 1 runs from y 1 to 0, about 85.05 degrees down to the equator.
    double n = tilesHigh(p, key.level);
    e.north = mercatorYToLatitude(1.0 - 2.0 * key.y / n);
    e.south = mercatorYToLatitude(1.0 - 2.0 * (key.y + 1) / n);
  }
  return e;
}

void geoToTileUnits(Profile p, int level, double lonDeg, double latDeg, double& tx, double& ty) {
  // Longitude is not wrapped or clamped: 180 gives tilesWide, one past the last column. At
  // geodetic level 1, longitude 0 and latitude 45 give 2.0 and 0.5.
  tx = (lonDeg + 180.0) / 360.0 * tilesWide(p, level);
  if (p == Profile::Geodetic) {
    ty = (90.0 - latDeg) / 180.0 * tilesHigh(p, level);
  } else {
    ty = (1.0 - latitudeToMercatorY(latDeg)) / 2.0 * tilesHigh(p, level);
  }
}

const osg::EllipsoidModel& wgs84() {
  static const osg::ref_ptr<osg::EllipsoidModel> model = new osg::EllipsoidModel();
  return *model;
}

osg::Vec3d geoToWorld(double latDeg, double lonDeg, double height) {
  osg::Vec3d p;
  wgs84().convertLatLongHeightToXYZ(osg::DegreesToRadians(latDeg), osg::DegreesToRadians(lonDeg),
                                    height, p.x(), p.y(), p.z());
  return p;
}

void worldToGeo(const osg::Vec3d& p, double& latDeg, double& lonDeg, double& height) {
  double lat = 0, lon = 0;
  wgs84().convertXYZToLatLongHeight(p.x(), p.y(), p.z(), lat, lon, height);
  latDeg = osg::RadiansToDegrees(lat);
  lonDeg = osg::RadiansToDegrees(lon);
}

osg::Vec3d geodeticUp(double latDeg, double lonDeg) {
  double lat = osg::DegreesToRadians(latDeg), lon = osg::DegreesToRadians(lonDeg);
  // Geodetic latitude is by definition the angle of the ellipsoid's normal, so no radii are
  // needed. Latitude 0, longitude 90 gives (0, 1, 0).
  return osg::Vec3d(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat));
}

bool profileFromName(const std::string& name, Profile& out) {
  std::string n;
  // The cast matters because tolower is undefined for negative char values.
  for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n == "epsg:4326" || n == "wgs84" || n == "global-geodetic" || n == "geodetic" ||
      n == "+proj=longlat +datum=wgs84" || n == "epsg:4979") {
    out = Profile::Geodetic;
    return true;
  }
  if (n == "epsg:3857" || n == "epsg:900913" || n == "osgeo:41001" || n == "epsg:3785" ||
      n == "spherical-mercator" || n == "global-mercator" || n == "mercator" ||
      n == "epsg:102100") {
    out = Profile::SphericalMercator;
    return true;
  }
  // An unknown name leaves out untouched.
  return false;
}

}  // namespace geo
