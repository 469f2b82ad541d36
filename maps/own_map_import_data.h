// The records the own-map import shares with the dialogs that start it and place its image:
// the map's name and kind, the whole source image in memory and its placement.
#pragma once

#include <cstdint>

// The map name of the import (at most 29 characters and a terminator are stored by the dialog).
extern char16_t mapImportName[32];
// 1: the map becomes the project's flat map (own-maps dialog); 0: an image layer on the globe.
extern int32_t importAsFlatMap;

// The source image: 4 bytes per pixel (blue, green, red, alpha), rows from the top.
extern uint8_t* importImage;
extern int32_t importImageWidth;
extern int32_t importImageHeight;
extern int32_t importImagePitch;  // width * 4
extern int32_t importImageBits;   // 32 once the image is loaded
extern int32_t importBandCount;   // the source's band count, 3 or 4
// A copy of the source's alpha bytes, one per pixel.
extern uint8_t* importImageAlpha;

// Placement of the source: west, north, east, south (degrees, or metres for a Mercator source)
// and the pixel width and height (a negative pixel height means north up).
struct MapImportBounds {
  double west;
  double north;
  double east;
  double south;
  double pixelWidth;
  double pixelHeight;
};
static_assert(sizeof(MapImportBounds) == 48, "six doubles");
extern MapImportBounds mapImportBounds;

// Allocates importImage and importImageAlpha for a width x height image and sets the sizes;
// false (nothing allocated) when the size is not positive, too large, or memory runs out.
bool allocateImportImage(int32_t width, int32_t height);
// Frees both image buffers (also when the import failed).
void freeImportImage();
