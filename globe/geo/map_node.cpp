// The map node.
#include "globe/geo/map_node.h"

#include <osg/NodeVisitor>

namespace geo {

namespace {
// Before each frame: a terrain started again when the map's layers changed, and the layers'
// current opacities handed to the shader. An update callback, so the update traversal
// reaches the map node at all.
class MapNodeUpdate : public osg::NodeCallback {
 public:
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override {
    static_cast<MapNode*>(node)->update();
    traverse(node, nv);
  }
};
}  // namespace


MapNode::MapNode(Map* m, const MapNodeOptions& options)
    : osg::CoordinateSystemNode("EPSG", "4326"), map(m ? m : new Map), mapOptions(options) {
  setName("MapNode");
  setEllipsoidModel(new osg::EllipsoidModel());  // WGS84
  engine = new TerrainEngine(map.get(), options.terrain);
  addChild(engine.get());
  setUpdateCallback(new MapNodeUpdate);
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

void MapNode::update() {
  if (!engine.valid()) return;
  if (engine->mapRevisionBuilt() != map->revision()) engine->rebuild();
  else engine->refreshOpacities();
}

void MapNode::traverse(osg::NodeVisitor& nv) { osg::CoordinateSystemNode::traverse(nv); }

}  // namespace geo
