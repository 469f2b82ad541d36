// The records of the own-map import.
#include "maps/own_map_import_data.h"

#include <cstdlib>

// Keeps the import's shared state in plain globals. allocateImportImage replaces both buffers
// together and sets the sizes only once both exist, while freeImportImage clears the pointers and
// leaves the sizes as they were.
char16_t mapImportName[32] = {};
int32_t importAsFlatMap = 0;
uint8_t* importImage = nullptr;
int32_t importImageWidth = 0;
int32_t importImageHeight = 0;
int32_t importImagePitch = 0;
int32_t importImageBits = 0;
int32_t importBandCount = 0;
uint8_t* importImageAlpha = nullptr;
MapImportBounds mapImportBounds = {};

bool allocateImportImage(int32_t width, int32_t height) {
  freeImportImage();
  // The pitch is an int32 of width * 4; larger images cannot be addressed.
  if (width <= 0 || height <= 0 || width > 0x7FFFFFFF / 4) return false;
  std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (pixels > (static_cast<std::size_t>(1) << 40)) return false;
  // Zeroed memory means that a pixel nobody writes stays fully transparent.
  importImage = static_cast<uint8_t*>(std::calloc(pixels, 4));
  importImageAlpha = static_cast<uint8_t*>(std::calloc(pixels, 1));
  if (!importImage || !importImageAlpha) {
    freeImportImage();
    return false;
  }
  importImageWidth = width;
  importImageHeight = height;
  importImagePitch = width * 4;
  importImageBits = 32;
  return true;
}

void freeImportImage() {
  // Freeing null does nothing, so this may run after a half-finished allocation or twice in a row.
  std::free(importImage);
  std::free(importImageAlpha);
  importImage = nullptr;
  importImageAlpha = nullptr;
}
