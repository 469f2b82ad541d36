// Resampling of map layers onto the terrain's tiles: the colour image of a geographic extent
// composed from every image layer, and the height grid of an extent from the elevation
// layers, both through a shared cache of decoded source tiles.
#pragma once

#include <osg/Image>
#include <osg/ref_ptr>

#include <vector>

#include "globe/geo/map.h"

namespace geo {

// Decoded source tiles shared by every sampler; least recently used tiles are dropped.
class TileCache {
 public:
  static TileCache& instance();
  // The decoded tile, or nullptr when the source has none; remembers misses too.
  osg::ref_ptr<osg::Image> get(TileSource* source, const TileKey& key, bool& exists);
  void clear();
  void setCapacity(size_t tiles);

 private:
  struct Impl;
  TileCache();
  Impl* impl;
};

// The RGB image (rows from the south) of `extent` at `size` x `size` pixels from the map's
// drawn image layers, over `background` (RGB 0..255). Layers whose source cannot be opened
// are skipped. `anyData` tells whether some layer contributed pixels.
osg::ref_ptr<osg::Image> composeImage(const Map& map, const GeoExtent& extent, int size,
                                      const uint8_t background[3], bool* anyData = nullptr);

// The RGBA image (rows from the south) of one image layer over `extent`, transparent where the
// layer has no data; nullptr when it has none at all there (or cannot be opened).
osg::ref_ptr<osg::Image> composeLayerImage(Layer& layer, const GeoExtent& extent, int size);

// Heights in metres of a (n x n) grid spanning `extent` edge to edge, row 0 at the south;
// 0 where no elevation layer has data.
std::vector<float> sampleHeights(const Map& map, const GeoExtent& extent, int n);

// The height at one point from the finest elevation data up to `maxLevel` (-1: finest).
// Returns false when no layer has data there (height then 0).
bool heightAt(const Map& map, double lonDeg, double latDeg, double& height, int maxLevel = -1);

}  // namespace geo
