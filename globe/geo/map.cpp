// The map's layer list.
#include "globe/geo/map.h"

#include <algorithm>

namespace geo {

namespace {

// The layers of one kind, in map order.
std::vector<osg::ref_ptr<Layer>> layersOfKind(const std::vector<osg::ref_ptr<Layer>>& layers,
                                              Layer::Kind kind) {
  // The result holds its own references, so it stays usable after the caller has released the
  // map's lock.
  std::vector<osg::ref_ptr<Layer>> out;
  for (auto& l : layers)
    if (l->kind() == kind) out.push_back(l);
  return out;
}

}  // namespace

Layer::Layer(Kind kind, std::string name, TileSource* source)
    : layerKind(kind), layerName(std::move(name)), tileSource(source) {
  // The mark goes on the source object itself, so another layer reading the same source sees it
  // too.
  if (source && kind == Kind::Elevation) source->heightData = true;
}

bool Layer::ensureOpen() {
  // Threads arriving together wait here until the first has finished opening, so usable is settled
  // before it is read. A failed open is not tried again.
  std::call_once(openOnce, [this] { usable = tileSource.valid() && tileSource->open(); });
  return usable;
}

void Map::addLayer(Layer* layer) {
  if (!layer) return;
  std::lock_guard<std::mutex> lock(mutex);
  allLayers.push_back(layer);
  // Raised under the lock together with the list change; MapNode::update compares it with the
  // revision the terrain was built from.
  ++mapRevision;
}

bool Map::removeLayer(Layer* layer) {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = std::find(allLayers.begin(), allLayers.end(), layer);
  if (it == allLayers.end()) return false;
  // Takes out the first match only: addLayer does not look for duplicates.
  allLayers.erase(it);
  ++mapRevision;
  return true;
}

std::vector<osg::ref_ptr<Layer>> Map::layers() const {
  std::lock_guard<std::mutex> lock(mutex);
  return allLayers;
}

std::vector<osg::ref_ptr<Layer>> Map::imageLayers() const {
  std::lock_guard<std::mutex> lock(mutex);
  return layersOfKind(allLayers, Layer::Kind::Image);
}

std::vector<osg::ref_ptr<Layer>> Map::elevationLayers() const {
  std::lock_guard<std::mutex> lock(mutex);
  return layersOfKind(allLayers, Layer::Kind::Elevation);
}

}  // namespace geo
