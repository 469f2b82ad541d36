// The terrain engine while the database pager loads its tiles: the map is rebuilt (a new map
// node replacing the old one, as opening a project or changing the graphics quality does)
// while loader threads read children through the "tlvtile" pseudo-loader, exactly as the
// pager's threads do. Run under ThreadSanitizer as well as in the plain build.
#include <gtest/gtest.h>

#include <osgDB/Options>
#include <osgDB/Registry>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "globe/geo/map_node.h"

namespace {

// The child file of the current engine's first level-0 tile, shared with the loader threads.
class CurrentTile {
 public:
  void set(const std::string& name) {
    std::lock_guard<std::mutex> hold(lock);
    fileName = name;
  }
  std::string get() const {
    std::lock_guard<std::mutex> hold(lock);
    return fileName;
  }

 private:
  mutable std::mutex lock;
  std::string fileName;
};

// Releases that meet a loader between its look-up and its reference are rare: many rounds make
// the plain build crash in about half the runs without a safe look-up; ThreadSanitizer sees
// the freed engine being used after far fewer.
#if defined(TLV_THREAD_SANITIZER)
constexpr int kRounds = 2000;
#else
constexpr int kRounds = 20000;
#endif

TEST(TerrainPaging, MapRebuiltThousandsOfTimesWhileLoaderThreadsReadTiles) {
  CurrentTile current;
  std::atomic<bool> stop{false};
  std::atomic<int> loaded{0}, missing{0};
  // The options every tile carries for the pager.
  osgDB::Options* options = geo::TerrainEngine::tileReadOptions();
  auto loader = [&] {
    while (!stop.load()) {
      const std::string name = current.get();
      if (name.empty()) continue;
      osgDB::ReaderWriter::ReadResult result =
          osgDB::Registry::instance()->readNode(name, options, false);
      if (result.validNode()) {
        // Four children, each a tile of the next level.
        osg::Group* group = result.getNode()->asGroup();
        if (group && group->getNumChildren() == 4) ++loaded; else ++missing;
      } else {
        ++missing;
      }
    }
  };

  // The smallest tiles: the more often engines are made, asked for and released, the more
  // often a release meets a loader looking its engine up.
  geo::MapNodeOptions small;
  small.terrain.tileSize = 3;
  small.terrain.textureSize = 16;
  osg::ref_ptr<geo::MapNode> mapNode = new geo::MapNode(new geo::Map, small);
  current.set(mapNode->getTerrainEngine()->childFileName(geo::TileKey{0, 0, 0}));
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) threads.emplace_back(loader);
  for (int round = 0; round < kRounds; ++round) {
    if (round % 4 == 1) {
      // A change of the map's layers rebuilds the same engine in the update pass.
      mapNode->getTerrainEngine()->rebuild();
      continue;
    }
    // Dropping the old node releases its engine, usually while a loader is building from it.
    osg::ref_ptr<geo::MapNode> next = new geo::MapNode(new geo::Map, small);
    current.set(next->getTerrainEngine()->childFileName(geo::TileKey{0, 0, 0}));
    mapNode = next;
  }
  stop = true;
  for (auto& t : threads) t.join();
  // The last engine is still alive: its tiles load. A released one is simply not found.
  osgDB::Registry* registry = osgDB::Registry::instance();
  EXPECT_TRUE(registry->readNode(current.get(), options, false).validNode());
  EXPECT_GT(loaded.load(), 0);
  std::printf("children loaded %d, released engines asked for %d\n", loaded.load(), missing.load());
  mapNode = nullptr;
  EXPECT_FALSE(registry->readNode(current.get(), options, false).validNode());
}

}  // namespace
