// Terrain tiles, their paging and the pseudo-loader the database pager reads them through.
#include "globe/geo/terrain_engine.h"

#include <osg/CullFace>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/MatrixTransform>
#include <osg/Texture2D>
#include <osg/observer_ptr>
#include <osgDB/Callbacks>
#include <osgDB/FileNameUtils>
#include <osgDB/Options>
#include <osgDB/ReaderWriter>
#include <osgDB/Registry>
#include <osgUtil/CullVisitor>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <shared_mutex>

#include "globe/geo/layer_sampler.h"
#include "globe/geo/mipmap_chain.h"

namespace geo {

namespace {

// Live engines by id, for the pager's threads. Observer pointers, because the last reference
// to an engine can be dropped on any thread without this lock (the main thread replacing the
// map node, a pager thread finishing a tile): a reference is only ever taken through
// observer_ptr::lock, which refuses an engine whose destruction has begun.
std::mutex engineRegistryMutex;
std::map<int, osg::observer_ptr<TerrainEngine>>& engineRegistry() {
  static std::map<int, osg::observer_ptr<TerrainEngine>> registry;
  return registry;
}
int nextEngineId = 1;

// Reads "<engine>_<level>_<x>_<y>.tlvtile": the four children of a tile of a live engine.
class TileLoader : public osgDB::ReaderWriter {
 public:
  TileLoader() { supportsExtension("tlvtile", "Terrain tiles of the globe"); }
  const char* className() const override { return "Terrain tile loader"; }
  ReadResult readNode(const std::string& fileName, const Options*) const override {
    if (osgDB::getLowerCaseFileExtension(fileName) != "tlvtile") return ReadResult::FILE_NOT_HANDLED;
    int id;
    TileKey key;
    if (!TerrainEngine::parseChildFileName(fileName, id, key)) return ReadResult::FILE_NOT_FOUND;
    // Holding the registry lock while building would serialise the pager threads, so the
    // loader builds under a reference of its own, taken only from an engine still alive.
    osg::ref_ptr<TerrainEngine> engine = TerrainEngine::findEngine(id);
    if (!engine) return ReadResult::FILE_NOT_FOUND;
    osg::ref_ptr<osg::Group> children = engine->buildChildren(key);
    return ReadResult(children.get());
  }
};

TileLoader* tileLoader() {
  static osg::ref_ptr<TileLoader> loader = new TileLoader;
  return loader.get();
}

void registerLoaderOnce() {
  static std::once_flag once;
  std::call_once(once, [] { osgDB::Registry::instance()->addReaderWriter(tileLoader()); });
}

// Tiles are read straight through the tile loader. Through the registry, the tile of an engine
// released meanwhile would, once the loader says it is not found, send the registry searching
// the plug-in folders for another reader of "tlvtile" files: there is none, and that search
// is not safe on two threads at once (OpenSceneGraph formats its version for the plug-in names
// into one shared buffer).
class TileReadCallback : public osgDB::ReadFileCallback {
 public:
  osgDB::ReaderWriter::ReadResult readNode(const std::string& fileName,
                                           const osgDB::Options* options) override {
    if (osgDB::getLowerCaseFileExtension(fileName) == "tlvtile")
      return tileLoader()->readNode(fileName, options);
    return osgDB::ReadFileCallback::readNode(fileName, options);
  }
};

// Equivalent geodetic level of a source's finest level (same longitude resolution).
int geodeticLevelOf(TileSource* s) {
  int level = s->maxLevel();
  if (s->profile() == Profile::SphericalMercator) level -= 1;
  return level;
}

// The range scale and focal length of the view whose cull walks the tiles now (one cull at a
// time per thread). A tile sets the cull visitor's range scale for its own decision only; its
// children decide from the view's own scale, kept here.
struct TileCullView {
  float rangeScale = 1.0f;
  double focalPixels = 0.0;
  bool set = false;
};
thread_local TileCullView tileCullView;

// Decides a tile's split for the view being culled (TerrainEngine::tileSplits) and lets the
// PagedLOD follow that decision: its range check sees distance 0 (split: the children are
// drawn, or asked for and the tile drawn meanwhile) or twice its cut-off (the tile itself).
// It keeps the engine's options of the tile's build by value, no pointer to the engine: tiles
// are released on the pager's threads, and the engine may be gone by then (a rebuild builds
// every tile anew, with the new options).
class TileSplitCallback : public osg::NodeCallback {
 public:
  TileSplitCallback(int tileLevel, int finest, int tileSize, float rangeFactor)
      : level(tileLevel), finestLevel(finest), size(tileSize), factor(rangeFactor) {}
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override {
    auto* cv = nv ? nv->asCullVisitor() : nullptr;
    auto* lod = dynamic_cast<osg::PagedLOD*>(node);
    if (!cv || !lod) {
      traverse(node, nv);
      return;
    }
    const float scale = tileCullView.set ? tileCullView.rangeScale : cv->getLODScale();
    const double focal = tileCullView.set ? tileCullView.focalPixels : 0.0;
    const bool split =
        TerrainEngine::tileSplits(osg::Vec3d(cv->getViewPointLocal()), osg::Vec3d(lod->getCenter()), lod->getRadius(),
                                  level, finestLevel, size, factor, scale, focal);
    const float previous = cv->getLODScale();
    const float cutoff = lod->getNumRanges() > 1 ? lod->getMaxRange(1) : 0.0f;
    const float distance = std::max((cv->getViewPointLocal() - lod->getCenter()).length(), 1e-3f);
    cv->setLODScale(split ? 0.0f : (2.0f * cutoff + 1.0f) / distance);
    traverse(node, nv);
    cv->setLODScale(previous);
  }

 private:
  int level, finestLevel, size;
  float factor;
};

// On a tile of the finest level that has a denser outline mesh (its second child): draws that
// mesh instead of the tile's own where the tile forms the globe's outline in the view being
// culled, the own mesh elsewhere. Every other visitor (the compile of a paged tile, picking)
// sees both. The decision is the cull's alone: the tile itself is never changed, so views
// culled on several threads and the pager merging tiles meanwhile do not meet.
class OutlineDetailCallback : public osg::NodeCallback {
 public:
  OutlineDetailCallback(const osg::Vec3d& tileCentre, double tileRadius, double coarseCell)
      : centre(tileCentre), radius(tileRadius), cell(coarseCell) {}
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override {
    auto* cv = nv ? nv->asCullVisitor() : nullptr;
    auto* group = node ? node->asGroup() : nullptr;
    if (!cv || !group || group->getNumChildren() < 2) {
      traverse(node, nv);
      return;
    }
    // The cull is inside the tile's own transform (a translation to its centre) here.
    const osg::Vec3d eye = osg::Vec3d(cv->getViewPointLocal()) + centre;
    const float scale = tileCullView.set ? tileCullView.rangeScale : cv->getLODScale();
    const double focal = tileCullView.set ? tileCullView.focalPixels : 0.0;
    const bool fine = TerrainEngine::outlineShowsFacets(eye, centre, radius, cell, scale, focal);
    group->getChild(fine ? 1 : 0)->accept(*nv);
  }

 private:
  osg::Vec3d centre;
  double radius, cell;
};

}  // namespace

void TerrainEngine::traverse(osg::NodeVisitor& nv) {
  osgUtil::CullVisitor* cv = nv.asCullVisitor();
  if (!cv) {
    osg::Group::traverse(nv);
    return;
  }
  const TileCullView outer = tileCullView;
  tileCullView.rangeScale = cv->getLODScale();
  tileCullView.focalPixels = 0.0;
  const osg::RefMatrix* projection = cv->getProjectionMatrix();
  const osg::Viewport* viewport = cv->getViewport();
  // A perspective projection (no constant w) has a focal length: the pixels per unit of the
  // image plane at distance 1.
  if (projection && viewport && (*projection)(3, 3) == 0.0 && (*projection)(2, 3) != 0.0)
    tileCullView.focalPixels = (*projection)(1, 1) * viewport->height() / 2.0;
  tileCullView.set = true;
  osg::Group::traverse(nv);
  tileCullView = outer;
}

bool TerrainEngine::tileSplits(const osg::Vec3d& eye, const osg::Vec3d& centre, double radius, int level,
                               int finestLevel, int tileSize, float rangeFactor, float rangeScale,
                               double focalPixels) {
  const double distance = (centre - eye).length();
  const float cutoff = static_cast<float>(radius * rangeFactor);
  if (level < finestLevel && distance * rangeScale < cutoff) return true;
  if (level >= finestLevel) return false;
  // The longest cell of the tile.
  const double cell = osg::PI / double(1 << level) / std::max(tileSize - 1, 1);
  return outlineShowsFacets(eye, centre, radius, cell, rangeScale, focalPixels);
}

bool TerrainEngine::outlineShowsFacets(const osg::Vec3d& eye, const osg::Vec3d& centre, double radius,
                                       double cellAngle, float rangeScale, double focalPixels) {
  if (focalPixels <= 0.0 || rangeScale <= 0.0f) return false;
  // The outline lies where the eye's rays touch the globe: on the horizon ring, the points of
  // the surface whose distance from the eye is sqrt(e^2 - r^2). A tile takes part when it holds
  // some of that ring; its facets' sag is seen edge-on there, from that distance. The globe is
  // taken as a sphere of the surface's radius at the tile (whose centre lies on the ellipsoid).
  const double eyeDistance = eye.length(), centreDistance = centre.length();
  if (centreDistance <= 0.0) return false;
  const double surface = std::min(centreDistance, eyeDistance - 1.0);
  if (surface <= 0.0) return false;
  const double spread = std::min(radius / surface, osg::PI);  // the tile's angular radius
  const double toCentre = std::acos(std::clamp((eye * centre) / (eyeDistance * centreDistance), -1.0, 1.0));
  const double horizon = std::acos(surface / eyeDistance);
  if (std::fabs(toCentre - horizon) > spread) return false;
  const double horizonDistance = std::sqrt(eyeDistance * eyeDistance - surface * surface) * rangeScale;
  // Sag of one facet against the sphere.
  const double sag = surface * (1.0 - std::cos(cellAngle / 2.0));
  return sag * focalPixels / std::max(horizonDistance, 1.0) > kSilhouettePixels;
}

int TerrainEngine::outlineDetailFactor(int level, int tileSize) {
  const double cell = osg::PI / double(1 << std::clamp(level, 0, 30)) / std::max(tileSize - 1, 1);
  const double sag = wgs84().getRadiusEquator() * (1.0 - std::cos(cell / 2.0));
  // Facets sagging by 5 m bend the outline by a quarter pixel only when the horizon is nearer
  // than 20 km in a frame 2000 px across, about the lowest the eye goes; halving the cells
  // quarters the sag, so two (level 4: 120 m down to 30 m) is enough but for very coarse
  // tiles of a chosen finest level below 4.
  if (sag <= 5.0) return 1;
  return sag / 4.0 > 40.0 ? 4 : 2;
}

TerrainEngine::TerrainEngine(Map* m, const TerrainOptions& options)
    : map(m ? m : new Map), terrainOptions(options), composer(new ShaderComposer) {
  registerLoaderOnce();
  {
    std::lock_guard<std::mutex> lock(engineRegistryMutex);
    engineId = nextEngineId++;
    engineRegistry()[engineId] = this;
  }
  setName("Terrain");
  terrainOptions.tileSize = std::clamp(terrainOptions.tileSize, 3, 129);
  terrainOptions.textureSize = std::clamp(terrainOptions.textureSize, 16, 1024);
  composer->install(getOrCreateStateSet());
  // The terrain is opaque: blending it would only cost a read of every pixel it covers.
  getOrCreateStateSet()->setMode(GL_BLEND, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
  // Tiles face outwards (skirts too): the far side of the globe need not be rasterised.
  getOrCreateStateSet()->setAttributeAndModes(new osg::CullFace(osg::CullFace::BACK),
                                              osg::StateAttribute::ON);
  finestLevel = computeMaxLevel();
  {
    // Bound where a tile's layer has no data at all: fully transparent.
    osg::ref_ptr<osg::Image> clear = new osg::Image;
    clear->allocateImage(1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    std::memset(clear->data(), 0, 4);
    emptyTexture = new osg::Texture2D(clear.get());
    // One texel has no smaller levels to filter from.
    emptyTexture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
  }
  osg::StateSet* ss = getOrCreateStateSet();
  for (int unit = 0; unit < kMaxDrawnLayers; ++unit)
    ss->addUniform(new osg::Uniform(("tlv_layer" + std::to_string(unit)).c_str(), unit));
  opacityUniform = new osg::Uniform(osg::Uniform::FLOAT, "tlv_opacity", kMaxDrawnLayers);
  layerCountUniform = new osg::Uniform("tlv_layerCount", 0);
  ss->addUniform(opacityUniform.get());
  ss->addUniform(layerCountUniform.get());
  ss->addUniform(new osg::Uniform("tlv_background", terrainOptions.color));
  rebuild();
}

std::vector<osg::ref_ptr<Layer>> TerrainEngine::drawnLayers() const {
  std::vector<osg::ref_ptr<Layer>> out;
  for (auto& l : map->imageLayers()) {
    if (l->isSharedOnly()) continue;
    if (static_cast<int>(out.size()) == kMaxDrawnLayers) break;
    out.push_back(l);
  }
  return out;
}

void TerrainEngine::refreshOpacities() {
  std::vector<osg::ref_ptr<Layer>> layers = drawnLayers();
  for (int i = 0; i < kMaxDrawnLayers; ++i)
    opacityUniform->setElement(i, i < static_cast<int>(layers.size()) ? layers[i]->opacity() : 0.0f);
  layerCountUniform->set(static_cast<int>(layers.size()));
}

TerrainEngine::~TerrainEngine() {
#if defined(TLV_THREAD_SANITIZER)
  // The last reference may have gone inside OpenSceneGraph's library (a group releasing its
  // children), whose atomics ThreadSanitizer does not see, after a loader dropped its own in our
  // code. An atomic no-op on the count lets it see what the count orders: every reference
  // dropped before this destruction.
  _refCount.OR(0);
#endif
  // Every build and rebuild has ended: their references were dropped after them.
  std::unique_lock<std::shared_mutex> lastUse(useLock);
  std::lock_guard<std::mutex> lock(engineRegistryMutex);
  engineRegistry().erase(engineId);
}

osg::ref_ptr<TerrainEngine> TerrainEngine::findEngine(int id) {
  std::lock_guard<std::mutex> lock(engineRegistryMutex);
  auto it = engineRegistry().find(id);
  osg::ref_ptr<TerrainEngine> engine;
  if (it != engineRegistry().end()) it->second.lock(engine);
  return engine;
}

int TerrainEngine::computeMaxLevel() const {
  if (terrainOptions.maxLevel >= 0) return std::min(terrainOptions.maxLevel, 22);
  int level = 4;
  for (auto& layer : map->layers()) {
    if (!layer->ensureOpen()) continue;
    int l = geodeticLevelOf(layer->source());
    // Tiles finer than 256 pixels hold one more level of detail per tile edge doubling.
    level = std::max(level, l + 1);
  }
  return std::min(level, 19);
}

void TerrainEngine::rebuild() {
  std::shared_lock<std::shared_mutex> use(useLock);
  removeChildren(0, getNumChildren());
  refreshOpacities();
  builtRevision = map->revision();
  finestLevel.store(computeMaxLevel());
  for (int x = 0; x < 2; ++x) addChild(buildTile(TileKey{0, x, 0}));
}

std::string TerrainEngine::childFileName(const TileKey& key) const {
  char name[96];
  std::snprintf(name, sizeof name, "%d_%d_%d_%d.tlvtile", engineId, key.level, key.x, key.y);
  return name;
}

bool TerrainEngine::parseChildFileName(const std::string& name, int& id, TileKey& key) {
  std::string base = name;
  size_t slash = base.find_last_of("/\\");
  if (slash != std::string::npos) base = base.substr(slash + 1);
  char tail[16] = {0};
  if (std::sscanf(base.c_str(), "%d_%d_%d_%d.%15s", &id, &key.level, &key.x, &key.y, tail) != 5)
    return false;
  if (std::string(tail) != "tlvtile") return false;
  if (key.level < 0 || key.level > 30) return false;
  return key.x >= 0 && key.x < tilesWide(Profile::Geodetic, key.level) && key.y >= 0 &&
         key.y < tilesHigh(Profile::Geodetic, key.level);
}

osg::ref_ptr<osg::Group> TerrainEngine::buildChildren(const TileKey& key) {
  std::shared_lock<std::shared_mutex> use(useLock);
  osg::ref_ptr<osg::Group> group = new osg::Group;
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx)
      group->addChild(buildTile(TileKey{key.level + 1, key.x * 2 + dx, key.y * 2 + dy}));
  return group;
}

osg::ref_ptr<osg::Node> TerrainEngine::buildTile(const TileKey& key) {
  double radius = 0;
  osg::Vec3d centre;
  const int finest = finestLevel.load();
  const int detail =
      key.level >= finest ? outlineDetailFactor(key.level, terrainOptions.tileSize) : 1;
  osg::ref_ptr<osg::Node> mesh = buildMesh(key, radius, centre, detail);
  ++tileCount;
  if (key.level >= finest) {
    if (detail > 1) {
      const double cell = osg::PI / double(1 << key.level) / (terrainOptions.tileSize - 1);
      mesh->setCullCallback(new OutlineDetailCallback(centre, radius, cell));
    }
    return mesh;
  }
  osg::ref_ptr<osg::PagedLOD> lod = new osg::PagedLOD;
  lod->setCenter(centre);
  lod->setRadius(radius);
  float cutoff = static_cast<float>(radius * terrainOptions.minTileRangeFactor);
  lod->addChild(mesh.get(), cutoff, FLT_MAX);
  lod->setFileName(1, childFileName(key));
  lod->setRange(1, 0.0f, cutoff);
  lod->setDatabaseOptions(tileReadOptions());
  lod->setCullCallback(new TileSplitCallback(key.level, finest, terrainOptions.tileSize,
                                             terrainOptions.minTileRangeFactor));
  return lod;
}

osgDB::Options* TerrainEngine::tileReadOptions() {
  static osg::ref_ptr<osgDB::Options> options = [] {
    osg::ref_ptr<osgDB::Options> o = new osgDB::Options;
    // The children are rebuilt from the map whenever asked for; caching them would keep
    // tiles of a map that has changed.
    o->setObjectCacheHint(osgDB::Options::CACHE_NONE);
    o->setReadFileCallback(new TileReadCallback);
    return o;
  }();
  return options.get();
}

namespace {

// The surface of a tile as one geometry: the grid of `n` vertices along each edge, `factor`
// times finer (the outline mesh), with skirts. `heights` are those of the n+2 grid one cell
// wider on each side; a finer grid's heights are interpolated from them.
osg::ref_ptr<osg::Geometry> tileGeometry(const GeoExtent& e, int n, int factor,
                                         const std::vector<float>& heights, const osg::Vec3d& centre,
                                         float skirtRatio, double& radius, double& skirt) {
  const int wide = n + 2;
  const int m = (n - 1) * factor + 1;
  const double cellW = e.width() / (m - 1), cellH = e.height() / (m - 1);
  // Height at a fine grid index (may be one fine cell outside the tile).
  auto heightAt = [&](int i, int j) {
    const double u = std::clamp(double(i) / factor + 1.0, 0.0, double(wide - 1));
    const double v = std::clamp(double(j) / factor + 1.0, 0.0, double(wide - 1));
    const int i0 = std::min(static_cast<int>(u), wide - 2), j0 = std::min(static_cast<int>(v), wide - 2);
    const double fu = u - i0, fv = v - j0;
    auto at = [&](int a, int b) { return double(heights[static_cast<size_t>(b) * wide + a]); };
    return (at(i0, j0) * (1 - fu) + at(i0 + 1, j0) * fu) * (1 - fv) +
           (at(i0, j0 + 1) * (1 - fu) + at(i0 + 1, j0 + 1) * fu) * fv;
  };
  auto world = [&](int i, int j) {
    double lat = std::clamp(e.south + cellH * j, -90.0, 90.0);
    double lon = e.west + cellW * i;
    return geoToWorld(lat, lon, heightAt(i, j));
  };

  osg::ref_ptr<osg::Vec3Array> verts = new osg::Vec3Array;
  osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
  osg::ref_ptr<osg::Vec2Array> uvs = new osg::Vec2Array;
  osg::ref_ptr<osg::Vec3Array> ups = new osg::Vec3Array;
  osg::ref_ptr<osg::FloatArray> elevations = new osg::FloatArray;
  radius = 0;
  for (int j = 0; j < m; ++j) {
    for (int i = 0; i < m; ++i) {
      double lat = std::clamp(e.south + cellH * j, -90.0, 90.0);
      double lon = e.west + cellW * i;
      osg::Vec3d p = world(i, j);
      osg::Vec3d up = geodeticUp(lat, lon);
      // Normal from the height field's central differences (in world space).
      osg::Vec3d dx = world(i + 1, j) - world(i - 1, j);
      osg::Vec3d dy = world(i, j + 1) - world(i, j - 1);
      osg::Vec3d normal = dx ^ dy;
      if (normal.length2() < 1e-12 || normal * up <= 0) normal = up;
      normal.normalize();
      verts->push_back(p - centre);
      normals->push_back(normal);
      uvs->push_back(osg::Vec2(static_cast<float>(i) / (m - 1), static_cast<float>(j) / (m - 1)));
      ups->push_back(up);
      elevations->push_back(static_cast<float>(heightAt(i, j)));
      radius = std::max(radius, (p - centre).length());
    }
  }
  osg::ref_ptr<osg::DrawElementsUInt> tris = new osg::DrawElementsUInt(GL_TRIANGLES);
  for (int j = 0; j + 1 < m; ++j) {
    for (int i = 0; i + 1 < m; ++i) {
      unsigned a = j * m + i, b = a + 1, c = a + m, d = c + 1;
      tris->push_back(a); tris->push_back(b); tris->push_back(d);
      tris->push_back(a); tris->push_back(d); tris->push_back(c);
    }
  }
  // Skirts: a curtain hanging from every edge hides the gaps between tiles of different
  // levels. Its height grows with the tile, never below a fixed share of it.
  skirt = std::max(static_cast<double>(skirtRatio), 0.02) * radius;
  std::vector<unsigned> edge;
  for (int i = 0; i < m; ++i) edge.push_back(i);                    // south, west to east
  for (int j = 1; j < m; ++j) edge.push_back(j * m + m - 1);        // east, south to north
  for (int i = m - 2; i >= 0; --i) edge.push_back((m - 1) * m + i); // north, east to west
  for (int j = m - 2; j >= 0; --j) edge.push_back(j * m);           // west, north to south
  unsigned firstSkirt = static_cast<unsigned>(verts->size());
  for (unsigned idx : edge) {
    verts->push_back((*verts)[idx] - (*ups)[idx] * static_cast<float>(skirt));
    normals->push_back((*normals)[idx]);
    uvs->push_back((*uvs)[idx]);
    ups->push_back((*ups)[idx]);
    elevations->push_back((*elevations)[idx]);
  }
  for (size_t k = 0; k + 1 < edge.size(); ++k) {
    unsigned top0 = edge[k], top1 = edge[k + 1];
    unsigned bot0 = firstSkirt + k, bot1 = firstSkirt + k + 1;
    tris->push_back(top0); tris->push_back(bot0); tris->push_back(bot1);
    tris->push_back(top0); tris->push_back(bot1); tris->push_back(top1);
  }

  osg::ref_ptr<osg::Geometry> geom = new osg::Geometry;
  geom->setUseDisplayList(false);
  geom->setUseVertexBufferObjects(true);
  geom->setVertexArray(verts.get());
  geom->setNormalArray(normals.get(), osg::Array::BIND_PER_VERTEX);
  geom->setTexCoordArray(0, uvs.get(), osg::Array::BIND_PER_VERTEX);
  geom->setVertexAttribArray(6, ups.get(), osg::Array::BIND_PER_VERTEX);
  geom->setVertexAttribArray(7, elevations.get(), osg::Array::BIND_PER_VERTEX);
  geom->addPrimitiveSet(tris.get());
  return geom;
}

}  // namespace

osg::ref_ptr<osg::Node> TerrainEngine::buildMesh(const TileKey& key, double& radius,
                                                osg::Vec3d& centre, int detailFactor) {
  const GeoExtent e = tileExtent(Profile::Geodetic, key);
  const int n = terrainOptions.tileSize;
  // Heights on a grid one cell wider on each side, so that normals on the tile edges match
  // those of the neighbours (no seams in the shading).
  double cellW = e.width() / (n - 1), cellH = e.height() / (n - 1);
  GeoExtent wide{e.west - cellW, e.south - cellH, e.east + cellW, e.north + cellH};
  std::vector<float> h = map->elevationLayers().empty()
                             ? std::vector<float>(static_cast<size_t>(n + 2) * (n + 2), 0.0f)
                             : sampleHeights(*map, wide, n + 2);
  centre = geoToWorld((e.south + e.north) / 2, (e.west + e.east) / 2, 0);
  double skirt = 0;
  osg::ref_ptr<osg::Geometry> geom =
      tileGeometry(e, n, 1, h, centre, terrainOptions.skirtRatio, radius, skirt);

  // One texture per drawn image layer, in map order; the shader lays them over the
  // background colour with each layer's current opacity, so opacity changes need no rebuild.
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  geode->addDrawable(geom.get());
  osg::StateSet* ss = geode->getOrCreateStateSet();
  std::vector<osg::ref_ptr<Layer>> layers = drawnLayers();
  for (size_t unit = 0; unit < layers.size(); ++unit) {
    osg::ref_ptr<osg::Image> image = composeLayerImage(*layers[unit], e, terrainOptions.textureSize);
    if (!image) {
      ss->setTextureAttributeAndModes(static_cast<unsigned>(unit), emptyTexture.get(),
                                      osg::StateAttribute::ON);
      continue;
    }
    // The tile's mipmaps are made here, on the pager's thread, not by the driver on the
    // thread that draws.
    osg::ref_ptr<osg::Image> chain = withMipmapChain(*image);
    osg::ref_ptr<osg::Texture2D> tex = new osg::Texture2D(chain.valid() ? chain.get() : image.get());
    tex->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
    tex->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
    tex->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR_MIPMAP_LINEAR);
    tex->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    tex->setResizeNonPowerOfTwoHint(false);
    tex->setUnRefImageDataAfterApply(true);
    ss->setTextureAttributeAndModes(static_cast<unsigned>(unit), tex.get(), osg::StateAttribute::ON);
  }
  // Layers shared with the terrain shaders only (the city, boundary and light data): bound on
  // the units after the drawn layers under their own uniform names, with the matrix from the
  // tile's texture coordinates to theirs (the identity: both span the tile). Only built when
  // a shader function reads them.
  unsigned sharedUnit = kMaxDrawnLayers;
  for (auto& layer : map->imageLayers()) {
    if (!layer->isSharedOnly() || !composer->mentions(layer->sharedTextureUniform)) continue;
    osg::ref_ptr<osg::Image> image = composeLayerImage(*layer, e, terrainOptions.textureSize);
    osg::ref_ptr<osg::Image> chain = image ? withMipmapChain(*image) : nullptr;
    osg::ref_ptr<osg::Texture2D> tex =
        image ? new osg::Texture2D(chain.valid() ? chain.get() : image.get()) : emptyTexture.get();
    tex->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
    tex->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
    ss->setTextureAttributeAndModes(sharedUnit, tex.get(), osg::StateAttribute::ON);
    ss->addUniform(new osg::Uniform(layer->sharedTextureUniform.c_str(), static_cast<int>(sharedUnit)));
    if (!layer->sharedMatrixUniform.empty())
      ss->addUniform(new osg::Uniform(layer->sharedMatrixUniform.c_str(), osg::Matrixf()));
    ++sharedUnit;
  }

  osg::ref_ptr<osg::MatrixTransform> xform = new osg::MatrixTransform(osg::Matrixd::translate(centre));
  char name[64];
  std::snprintf(name, sizeof name, "tile %d/%d/%d", key.level, key.x, key.y);
  xform->setName(name);
  xform->setNodeMask(kTerrainSurfaceMask);
  xform->addChild(geode.get());
  if (detailFactor > 1) {
    // The outline mesh: the same heights, pictures and state, only denser.
    double fineRadius = 0, fineSkirt = 0;
    osg::ref_ptr<osg::Geode> fine = new osg::Geode;
    fine->addDrawable(tileGeometry(e, n, detailFactor, h, centre, terrainOptions.skirtRatio,
                                   fineRadius, fineSkirt).get());
    fine->setStateSet(ss);
    xform->addChild(fine.get());
    radius = std::max(radius, fineRadius);
    skirt = std::max(skirt, fineSkirt);
  }
  radius += skirt;
  return xform;
}

}  // namespace geo
