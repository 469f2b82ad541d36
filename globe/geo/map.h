// The map of the globe: an ordered list of image layers (drawn bottom to top) and elevation
// layers, each reading its tiles from a tile source.
#pragma once

#include <osg/Referenced>
#include <osg/Vec3f>
#include <osg/ref_ptr>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "globe/geo/tile_source.h"

namespace geo {

// An RGB colour filter of an image layer: adds `offset` to every channel (in 0..1 units).
struct ColorFilter : osg::Referenced {
  osg::Vec3f offset;
};

class Layer : public osg::Referenced {
 public:
  enum class Kind { Image, Elevation };
  Layer(Kind kind, std::string name, TileSource* source);

  Kind kind() const { return layerKind; }
  const std::string& name() const { return layerName; }
  TileSource* source() const { return tileSource.get(); }

  // Opens the source once; false when it cannot be used (the layer then stays empty).
  bool ensureOpen();

  float opacity() const { return layerOpacity.load(); }
  void setOpacity(float o) { layerOpacity.store(o); }

  // A layer that is only handed to the terrain shaders as a texture under these uniform
  // names, and not drawn as a map: the city, boundary and light data.
  std::string sharedTextureUniform;
  std::string sharedMatrixUniform;
  bool isSharedOnly() const { return !sharedTextureUniform.empty(); }

  // Colour filters applied in order to every pixel of the layer.
  std::vector<osg::ref_ptr<ColorFilter>> colorFilters;
  void addColorFilter(ColorFilter* f) { colorFilters.push_back(f); }

 private:
  Kind layerKind;
  std::string layerName;
  osg::ref_ptr<TileSource> tileSource;
  std::atomic<float> layerOpacity{1.0f};
  std::once_flag openOnce;
  bool usable = false;
};

class Map : public osg::Referenced {
 public:
  // Appends a layer; image layers get the next map index.
  void addLayer(Layer* layer);
  // Removes a layer; false when it is not in the map.
  bool removeLayer(Layer* layer);
  // The layers in map order (image and elevation together, in insertion order).
  std::vector<osg::ref_ptr<Layer>> layers() const;
  // The image layers in drawing order; index i is the layer's map index.
  std::vector<osg::ref_ptr<Layer>> imageLayers() const;
  std::vector<osg::ref_ptr<Layer>> elevationLayers() const;
  // Changes with every add or remove, so views can rebuild their terrain.
  unsigned revision() const { return mapRevision.load(); }

 private:
  mutable std::mutex mutex;
  std::vector<osg::ref_ptr<Layer>> allLayers;
  std::atomic<unsigned> mapRevision{0};
};

}  // namespace geo
