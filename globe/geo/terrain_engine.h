// The paged quadtree terrain: geodetic tiles, each a mesh with skirts under its own
// MatrixTransform (local origin), whose finer children the scene graph's database pager
// loads through the "tlvtile" pseudo-loader when the eye comes close.
#pragma once

#include <osg/Group>
#include <osg/PagedLOD>
#include <osg/Texture2D>
#include <osg/Uniform>
#include <osg/Vec4f>
#include <osgDB/Options>

#include <atomic>
#include <shared_mutex>
#include <string>

#include "globe/geo/map.h"
#include "globe/geo/shader_composer.h"

namespace geo {

// Node mask of every tile's surface (and only of it): a cull mask without this bit walks the
// tile tree, and so asks for the tiles it needs, without drawing any surface.
constexpr unsigned kTerrainSurfaceMask = 0x40000000u;

// Options of the terrain, as the map node passes them on.
struct TerrainOptions {
  std::string driver = "mp";      // "mp" or "rex": both build the same tiles here
  int tileSize = 17;              // vertices along a tile edge
  float minTileRangeFactor = 7.0f;  // a tile splits when the eye is nearer than radius x this
  float skirtRatio = 0.05f;       // skirt height relative to the tile size
  osg::Vec4f color{1, 1, 1, 1};   // colour where no image layer has data
  int textureSize = 256;          // pixels along a tile texture edge
  int maxLevel = -1;              // finest level; -1: from the map's data
  // Further switches the quality levels set; kept so options compare and round-trip.
  bool progressive = false, normalMaps = false, normalizeEdges = false, morphTerrain = false,
       morphImagery = false, enableBlending = true, compressNormalMaps = false,
       clusterCulling = true;
  int mergesPerFrame = 0, expirationThreshold = 0;
};

class TerrainEngine : public osg::Group {
 public:
  TerrainEngine(Map* map, const TerrainOptions& options);
  ~TerrainEngine() override;

  Map* getMap() const { return map.get(); }
  const TerrainOptions& options() const { return terrainOptions; }
  ShaderComposer* shaderComposer() const { return composer.get(); }
  int maxLevel() const { return finestLevel.load(); }

  // Builds the tile of `key`: a PagedLOD over its mesh, or the mesh alone at the finest level.
  osg::ref_ptr<osg::Node> buildTile(const TileKey& key);
  // Builds the four children of `key` (what the pseudo-loader returns).
  osg::ref_ptr<osg::Group> buildChildren(const TileKey& key);

  // Drops every tile and starts again from the two level-0 tiles (after a map change).
  void rebuild();
  unsigned mapRevisionBuilt() const { return builtRevision; }

  // Image layers drawn by the terrain (the first kMaxDrawnLayers not shared with shaders only).
  static constexpr int kMaxDrawnLayers = 6;
  std::vector<osg::ref_ptr<Layer>> drawnLayers() const;
  // Gives the shader every drawn layer's current opacity (called before each frame).
  void refreshOpacities();

  // Culls the tiles with the view's scale and focal length at hand for their split decisions.
  void traverse(osg::NodeVisitor& nv) override;

  // Whether a tile splits into its children for this view: the eye nearer than the tile's
  // cut-off distance, radius x rangeFactor, or its facets would show more than
  // kSilhouettePixels on the screen where
  // it forms the globe's outline (the horizon, the limb): a tile's flat facets cut the sphere's
  // curve by their sag, which is seen fully where the surface is seen edge-on. Tiles split
  // only below finestLevel, the finest level the map has data for (at least 4): the tiles of
  // that level are built without children.
  //   eye, centre: world positions; radius: the tile's bounding radius (m); level: its level;
  //   tileSize: vertices along a tile edge; rangeScale: the view's range scale; focalPixels:
  //   the view's focal length in pixels (0 for an orthographic view: no silhouette detail).
  static constexpr float kSilhouettePixels = 0.5f;
  static bool tileSplits(const osg::Vec3d& eye, const osg::Vec3d& centre, double radius, int level,
                         int finestLevel, int tileSize, float rangeFactor, float rangeScale,
                         double focalPixels);
  // Whether facets spanning `cellAngle` (radians of arc) of a tile would bend the globe's
  // outline by more than kSilhouettePixels in this view (false when the tile holds none of it).
  static bool outlineShowsFacets(const osg::Vec3d& eye, const osg::Vec3d& centre, double radius,
                                 double cellAngle, float rangeScale, double focalPixels);
  // Tiles of the finest level cannot split, but from low over the ground their facets can still
  // show in the outline (the finest level without relief is 4, of cells about 78 km wide). Such
  // tiles carry a second, denser mesh of the same surface, `outlineDetailFactor` times finer
  // along each edge, drawn instead of the tile's own mesh where the tile forms the outline:
  // geometry only, over the tile's own heights and pictures, so nothing more is read or paged.
  // 1 where the level's facets are too small ever to show.
  static int outlineDetailFactor(int level, int tileSize);

  // Tiles built so far by this engine (for tests and the benchmark).
  int tilesBuilt() const { return tileCount.load(); }

  // The options the pager reads tiles with (set on every tile): no object cache, and tiles read
  // straight through the tile loader.
  static osgDB::Options* tileReadOptions();
  // File name of the children of `key` for the pager, and its parse.
  std::string childFileName(const TileKey& key) const;
  static bool parseChildFileName(const std::string& name, int& engineId, TileKey& key);
  // The live engine of `id` with a reference held, or null when there is none (also while
  // the last reference to it is being dropped on another thread).
  static osg::ref_ptr<TerrainEngine> findEngine(int id);

 private:
  osg::ref_ptr<osg::Node> buildMesh(const TileKey& key, double& radius, osg::Vec3d& centre,
                                    int detailFactor);
  int computeMaxLevel() const;

  // Held shared while a thread builds tiles from this engine or rebuilds it, and exclusively
  // by the destructor, which may run on whichever thread drops the last reference. The
  // reference count already orders every use before the destruction, but it is an atomic of
  // OpenThreads, built without ThreadSanitizer, which therefore cannot see that order: through
  // this lock it can.
  mutable std::shared_mutex useLock;

  osg::ref_ptr<Map> map;
  TerrainOptions terrainOptions;
  osg::ref_ptr<ShaderComposer> composer;
  osg::ref_ptr<osg::Texture2D> emptyTexture;
  osg::ref_ptr<osg::Uniform> opacityUniform, layerCountUniform;
  int engineId;
  // Set by rebuild() in the update pass while pager threads build tiles.
  std::atomic<int> finestLevel{0};
  unsigned builtRevision = 0;
  std::atomic<int> tileCount{0};
};

}  // namespace geo
