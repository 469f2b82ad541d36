// The map node.
#include "globe/geo/map_node.h"

#include <osg/NodeVisitor>

namespace geo {

MapNode::MapNode(Map* m, const MapNodeOptions& options)
    : osg::CoordinateSystemNode("EPSG", "4326"), map(m ? m : new Map), mapOptions(options) {
  setName("MapNode");
  setEllipsoidModel(new osg::EllipsoidModel());  // WGS84
  engine = new TerrainEngine(map.get(), options.terrain);
  addChild(engine.get());
}

MapNode* MapNode::findMapNode(osg::Node* node) {
  if (!node) return nullptr;
  if (auto* m = dynamic_cast<MapNode*>(node)) return m;
  if (osg::Group* g = node->asGroup()) {
    for (unsigned i = 0; i < g->getNumChildren(); ++i)
      if (MapNode* m = findMapNode(g->getChild(i))) return m;
  }
  return nullptr;
}

void MapNode::traverse(osg::NodeVisitor& nv) {
  // Layers added or removed after the terrain was built: start the terrain again, in the
  // update traversal where the graph may change.
  if (nv.getVisitorType() == osg::NodeVisitor::UPDATE_VISITOR && engine.valid() &&
      engine->mapRevisionBuilt() != map->revision()) {
    engine->rebuild();
  }
  osg::CoordinateSystemNode::traverse(nv);
}

}  // namespace geo
