// Own-map conversions, linear and Mercator, through the project settings: the worked positions,
// clamping, the place check, the Mercator rows and the round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "catalogues/place_selection.h"
#include "maps/own_map_geometry.h"
#include "model/project_settings.h"

namespace {

// Writes a map's bounds, projection and size into the global project settings, from which the
// conversions take them. The conversions change their two arguments in place, from degrees to map
// units or back. The settings outlive a test, so a test sets its map before it converts anything.
// The map is 1 unit wide and h units high.
void setOwnMap(int mode, double w, double e, double s, double n, bool mercator, double h) {
  projectSettings.flatMapMode = int16_t(mode);
  projectSettings.ownMapWest = w;
  projectSettings.ownMapEast = e;
  projectSettings.ownMapSouth = s;
  projectSettings.ownMapNorth = n;
  projectSettings.ownMapMercator = mercator ? 1 : 0;
  projectSettings.flatMapMaxX = 1.0;
  projectSettings.flatMapMaxY = h;
}

PlaceSelection placeAt(float lon, float lat) {
  PlaceSelection p;
  std::memset(&p, 0, sizeof p);
  p.longitude = lon;
  p.latitude = lat;
  return p;
}

TEST(OwnMapGeometry, GlobeModeChangesNothing) {
  setOwnMap(0, 5, 15, 45, 55, false, 1.2);
  double lon = 100, lat = -30;
  ownMapPositionOf(lon, lat);
  EXPECT_EQ(lon, 100);
  EXPECT_EQ(lat, -30);
  // Without an own map any place counts as on it and keeps its degrees.
  PlaceSelection far = placeAt(170, -80);
  EXPECT_EQ(placeOnOwnMap(&far), 1);
  EXPECT_EQ(far.longitude, 170);
}

TEST(OwnMapGeometry, LinearMapPositionsClampAndPlaceCheck) {
  setOwnMap(1, 5, 15, 45, 55, false, 1.2);
  struct Case {
    double lon, lat, x, y;
  } cases[] = {{10, 50, 0.5, 0.6}, {20, 50, 1, 0.6}, {15, 55, 1, 1.2}, {5, 45, 0, 0},
               {0, 40, 0, 0},      {7.5, 52.5, 0.25, 0.9}};
  for (const Case& c : cases) {
    double x = c.lon, y = c.lat;
    ownMapPositionOf(x, y);
    EXPECT_NEAR(x, c.x, 1e-12) << c.lon << "," << c.lat;
    EXPECT_NEAR(y, c.y, 1e-12) << c.lon << "," << c.lat;
  }
  PlaceSelection outside = placeAt(20, 50);
  // A place off the map is refused with its degrees intact; one on the edge is accepted and its
  // degrees are replaced by map units.
  EXPECT_EQ(placeOnOwnMap(&outside), 0);
  EXPECT_EQ(outside.longitude, 20.0f);
  EXPECT_EQ(outside.latitude, 50.0f);
  PlaceSelection corner = placeAt(15, 55);
  EXPECT_EQ(placeOnOwnMap(&corner), 1);
  EXPECT_FLOAT_EQ(corner.longitude, 1.0f);
  EXPECT_FLOAT_EQ(corner.latitude, 1.2f);
}

TEST(OwnMapGeometry, MercatorEdgesEquatorAndRows) {
  setOwnMap(1, -20, 20, -40, 40, true, 0.9);
  // The world is 360 / 40 = 9 map widths wide. Rows count down from 0 at about 85.05 degrees
  // north, which puts the equator at 4.5.
  const double k = 360.0 / 40.0;
  EXPECT_NEAR(mercatorRowOfLatitude(0), k / 2, 1e-12);
  EXPECT_NEAR(mercatorRowOfLatitude(85.0511287798), 0, 1e-6);
  // Latitudes past the pole are not clamped here: 100 and -80 have the same tangent and give the
  // same row.
  EXPECT_NEAR(mercatorRowOfLatitude(100), mercatorRowOfLatitude(-80), 1e-12);
  for (double lat = -84; lat <= 84; lat += 7)
    EXPECT_NEAR(latitudeOfMercatorRow(mercatorRowOfLatitude(lat)), lat, 1e-9);
  struct Case {
    double lat, y;
  } cases[] = {{40, 0.9}, {-40, 0}, {0, 0.45}};
  for (const Case& c : cases) {
    double x = 0, y = c.lat;
    ownMapPositionOf(x, y);
    EXPECT_NEAR(y, c.y, 1e-12) << c.lat;
    EXPECT_NEAR(x, 0.5, 1e-12);
  }
  // Mercator stretches towards the poles: 20 degrees north lies below the linear share.
  double x = 0, y = 20;
  ownMapPositionOf(x, y);
  // The linear share of 20 degrees is 60 / 80 * 0.9 = 0.675, the value on the right.
  EXPECT_LT(y, 0.45 + 0.45 * 0.5);
}

TEST(OwnMapGeometry, ConversionsRoundTripInBothProjections) {
  for (bool mercator : {false, true}) {
    setOwnMap(1, -10.5, 30.25, 35, 71, mercator, 1.37);
    // The samples stay inside the bounds, since a clamped position could not be turned back into
    // its degrees.
    for (double lon = -10; lon <= 30; lon += 4.5) {
      for (double lat = 36; lat <= 70; lat += 3.5) {
        double x = lon, y = lat;
        ownMapPositionOf(x, y);
        geoPositionOfOwnMap(x, y);
        EXPECT_NEAR(x, lon, 1e-9) << mercator;
        EXPECT_NEAR(y, lat, 1e-9) << mercator;
      }
    }
  }
}

TEST(OwnMapGeometry, MapWithoutBoundsGivesFiniteResults) {
  // West equals east and south equals north, so a plain share of the span would divide 0 by 0.
  setOwnMap(1, 0, 0, 0, 0, false, 0.75);
  double x = 0, y = 0;
  ownMapPositionOf(x, y);
  EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
  PlaceSelection origin = placeAt(0, 0);
  EXPECT_EQ(placeOnOwnMap(&origin), 1);
  EXPECT_TRUE(std::isfinite(origin.latitude));
  setOwnMap(1, 0, 0, 0, 0, true, 0);
  x = 0.3;
  y = 0.2;
  geoPositionOfOwnMap(x, y);
  EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
  EXPECT_TRUE(std::isfinite(mercatorRowOfLatitude(10)));
  // Back to globe mode, so that later tests don't inherit a map without bounds.
  setOwnMap(0, 0, 0, 0, 0, false, 1);
}

}  // namespace
