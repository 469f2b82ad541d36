// Spatial references of the globe: WGS84 geographic and spherical Mercator, the two tiling
// profiles of map tiles, tile keys and extents, and geodetic <-> geocentric conversion.
#pragma once

#include <osg/CoordinateSystemNode>
#include <osg/Vec3d>

#include <cstdint>
#include <string>

namespace geo {

// How a tile pyramid cuts the world: geodetic (2 x 1 tiles at level 0, plate carree) or
// spherical Mercator (1 x 1 tile at level 0, the web maps' pyramid, latitude +-85.0511).
enum class Profile { Geodetic, SphericalMercator };

constexpr double kMercatorMaxLatitude = 85.05112877980659;

// A geographic rectangle in degrees.
struct GeoExtent {
  double west = -180, south = -90, east = 180, north = 90;
  double width() const { return east - west; }
  double height() const { return north - south; }
  bool intersects(const GeoExtent& o) const {
    return west < o.east && o.west < east && south < o.north && o.south < north;
  }
};

// One tile of a pyramid: level, column from the west, row from the north.
struct TileKey {
  int level = 0;
  int x = 0;
  int y = 0;
  bool operator==(const TileKey& o) const { return level == o.level && x == o.x && y == o.y; }
  bool operator<(const TileKey& o) const {
    if (level != o.level) return level < o.level;
    if (x != o.x) return x < o.x;
    return y < o.y;
  }
};

// Columns and rows of a profile at a level.
int tilesWide(Profile p, int level);
int tilesHigh(Profile p, int level);

// Geographic extent of a tile (Mercator tiles are converted to latitudes).
GeoExtent tileExtent(Profile p, const TileKey& key);

// Spherical Mercator y in [-1, 1] (1 at the top edge) of a latitude, and back.
double latitudeToMercatorY(double latDeg);
double mercatorYToLatitude(double y);

// Position in fractional tile units at a level: column from the west, row from the north.
// Latitudes outside the Mercator range are clamped to it.
void geoToTileUnits(Profile p, int level, double lonDeg, double latDeg, double& tx, double& ty);

// The program's ellipsoid: WGS84.
const osg::EllipsoidModel& wgs84();

// Geocentric position of a geodetic point (degrees, metres above the ellipsoid).
osg::Vec3d geoToWorld(double latDeg, double lonDeg, double height);

// Geodetic position (degrees, metres) of a geocentric point.
void worldToGeo(const osg::Vec3d& p, double& latDeg, double& lonDeg, double& height);

// The unit up vector (ellipsoid normal) at a geodetic point.
osg::Vec3d geodeticUp(double latDeg, double lonDeg);

// A spatial reference as the map names it: parses "EPSG:4326", "WGS84", "EPSG:3857",
// "EPSG:900913", "OSGEO:41001" and "spherical-mercator"/"global-geodetic" style names.
// Returns false for anything else.
bool profileFromName(const std::string& name, Profile& out);

}  // namespace geo
