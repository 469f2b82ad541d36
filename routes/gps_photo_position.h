// Reading the position at which a photo was taken from the EXIF GPS tags of its image file.
#pragma once

#include <string_view>

// Reads latitude and longitude (decimal degrees, north and east positive) from the EXIF GPS
// tags of the image at the wide path. Returns 1 and writes both outputs when the file holds a
// latitude or longitude tag of three rationals (a missing one reads 0); returns 0 and leaves
// the outputs untouched when the file is no loadable image, has no such tags, or gives a
// position off the globe.
int readImageGpsPosition(std::u16string_view path, double& longitude, double& latitude);
