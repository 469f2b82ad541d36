// The overview map in the band below the 3D view: a world map with a marker where the camera
// looks and dots for the routes, free objects and free texts; a click flies the camera there.
#pragma once

#include <cstdint>

// The map pixel of a longitude and latitude (degrees) on the map whose top-left pixel is
// (left, top): whole-world equirectangular, 330 x 165 pixels; the longitude is first brought
// into -180 ... 180.
void overviewMapPoint(double longitude, double latitude, int32_t left, int32_t top, int32_t& x,
                      int32_t& y);

// The place a click at (pointerX, pointerY) on the map at (controlX, controlY) flies to; a
// position outside the map gives values beyond +-180 and +-90.
void overviewMapClickTarget(int32_t pointerX, int32_t pointerY, int32_t controlX, int32_t controlY,
                            double& longitude, double& latitude);

// Draws the dots of the free objects, the free texts and every route point shown.
void drawOverviewMapDots();

// The flight to a place on the overview map; the program sets it (defaults to nothing).
extern void (*overviewFlyTo)(double longitude, double latitude);

// Release callback of the overview map (control 880): flies the camera to the clicked place.
void onOverviewMapClick(struct Control* controls, int32_t index, int32_t code, intptr_t x, int32_t y,
                        int32_t controlX, int32_t controlY, int32_t eventKind);
