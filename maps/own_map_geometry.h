// Conversions between geographic coordinates and the scene rectangle of a project's own flat
// map, in plain latitude/longitude or Mercator projection, and their inverse.
#pragma once
#include <cstdint>

// The own map's placement as the conversions use it (taken from projectSettings).
struct OwnMapFrame {
  bool flatMapMode;  // the project shows its own flat map
  double west, east, south, north;
  bool mercator;
  double width;   // scene width of the picture (1.0 after an import)
  double height;  // scene height of the picture
};

// The frame of the current project (projectSettings).
OwnMapFrame currentOwnMapFrame();

// Row of a latitude in the full Mercator world at the map's scale (0 at the top, k/2 at the
// equator); latitudes beyond the poles are folded back first.
double mercatorRowOfLatitude(double latitude);
double mercatorRowOfLatitude(const OwnMapFrame& frame, double latitude);

// Latitude of a Mercator row; the inverse of mercatorRowOfLatitude.
double latitudeOfMercatorRow(double row);
double latitudeOfMercatorRow(const OwnMapFrame& frame, double row);

// In flat-map mode replaces longitude and latitude by the scene x and y on the own map,
// clamped to the picture; in globe mode leaves them unchanged.
void ownMapPositionOf(double& longitude, double& latitude);
void ownMapPositionOf(const OwnMapFrame& frame, double& longitude, double& latitude);

// Replaces scene x and y by longitude and latitude (no mode test, no clamping).
void geoPositionOfOwnMap(double& x, double& y);
void geoPositionOfOwnMap(const OwnMapFrame& frame, double& x, double& y);

// Makes a picked position (degrees) usable: 1 in globe mode (unchanged) or when in flat-map
// mode it lies on the own map (its coordinates then become scene coordinates); 0 when it lies
// outside.
int placeOnOwnMap(const OwnMapFrame& frame, float& latitude, float& longitude);

// The same for a picked place: the place search's selection, or any record with float
// `latitude` and `longitude`. 0 for no place.
template <class Place>
int placeOnOwnMap(const OwnMapFrame& frame, Place* place) {
  return place ? placeOnOwnMap(frame, place->latitude, place->longitude) : 0;
}
template <class Place>
int placeOnOwnMap(Place* place) {
  return placeOnOwnMap(currentOwnMapFrame(), place);
}
