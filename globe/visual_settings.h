// The project's look applied to the globe scene before every render of the editor, the player
// and the exports: stereo, route width and shadows, clouds, mountain height, sun light colours,
// drop shadows of screen-fixed objects, depth of field, ground atmosphere, moon and stars, lens
// flares, flat-map tint, boundaries and city names, and the fades of the additional map layers.
#pragma once

#include <cstdint>

// The scale of the cloud shells for the project's cloud height h (1 ... 1000): a curve up to
// 100, then linear; continuous at 100 (1.01).
double cloudScaleOfHeight(int32_t h);

// The rotation of the cloud shells (radians about the x, y and z axes): the fixed shift of the
// cloud image (degrees) plus the drift with the wind, which runs at the square of the wind
// speed / 100 in the wind's direction (degrees) for the film time `t` (the fields played of the
// current route divided by the frame rate).
void cloudRotationAt(int16_t shiftX, int16_t shiftY, int16_t windDirection, int16_t windSpeed,
                     double t, double rotation[3]);

// The zoom-knob value of an internal camera distance d (4645 nearest at d = 500, 0 farthest),
// as the map-layer fades measure it.
double fadeZoomOfDistance(double d);

// The opacity of an additional map layer at zoom value z for its fade mode (0 always shown,
// 1 fades in as the camera comes closer, any other fades out) between the knob values
// `start` and `end` (0 ... 4645).
float overlayFadeOpacity(int16_t mode, double z, int32_t start, int32_t end);

// The tube radius (metres) of every route line: it follows the camera range when the static
// line width is on, so that the line keeps its width on the screen; 20,000 otherwise.
double routeTubeRadius(int32_t staticWidth, double range);

// Copies the project's visual settings into globeScene (nothing without a scene).
void updateScene();

// The water part of updateScene: the ocean's waves and the mirroring of the sea.
void applyWaterSettings();
