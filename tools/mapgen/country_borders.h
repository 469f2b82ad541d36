// Country borders for the city-lights layer: the land borders of a TopoJSON world (Natural
// Earth's countries as npm's world-atlas ships them) drawn into the layer's green channel.
#pragma once

#include <FreeImage.h>

#include <string>

namespace mapgen {

// Draws every arc that two countries share (a land border, not a coast) into the green
// channel of a 32-bit whole-world equirectangular image. False, with a message, when the file
// cannot be read or is not a TopoJSON topology with a "countries" object.
bool drawCountryBorders(FIBITMAP* layer, const std::string& topojsonPath);

// The base-map dialog tints its world preview with the borders: their outline at the
// preview's size, one byte per pixel (255 on a border, else 0), rows from the top.
constexpr int kBoundaryMaskWidth = 384, kBoundaryMaskHeight = 192;
// Writes that outline to `path`; false, with a message, when the borders or the file fail.
bool writeBoundaryMask(const std::string& path, const std::string& topojsonPath);

}  // namespace mapgen
