// The map node: the coordinate-system node (WGS84) at the top of the globe's terrain, which
// holds the map and its terrain engine and rebuilds the terrain when the map's layers change.
#pragma once

#include <osg/CoordinateSystemNode>

#include "globe/geo/map.h"
#include "globe/geo/terrain_engine.h"

namespace geo {

struct MapNodeOptions {
  TerrainOptions terrain;
  bool enableLighting = true;
};

class MapNode : public osg::CoordinateSystemNode {
 public:
  MapNode(Map* map, const MapNodeOptions& options = MapNodeOptions());

  Map* getMap() const { return map.get(); }
  TerrainEngine* getTerrainEngine() const { return engine.get(); }
  TerrainEngine* getTerrain() const { return engine.get(); }
  const MapNodeOptions& options() const { return mapOptions; }

  // Adds a layer to the map; the terrain is rebuilt at the next update.
  void addLayer(Layer* layer) { map->addLayer(layer); }

  // The first map node at or below `node`, nullptr when none.
  static MapNode* findMapNode(osg::Node* node);

  void traverse(osg::NodeVisitor& nv) override;
  // Rebuilds the terrain after a layer change, else refreshes the layers' opacities.
  void update();

 private:
  osg::ref_ptr<Map> map;
  MapNodeOptions mapOptions;
  osg::ref_ptr<TerrainEngine> engine;
};

}  // namespace geo
