// Tile source for MBTiles databases (SQLite): tiles by zoom level, column and TMS row,
// metadata for format, levels, bounds and an optional "profile" entry.
#pragma once

#include "globe/geo/tile_source.h"

struct sqlite3;
struct sqlite3_stmt;

namespace geo {

class MbTilesSource : public TileSource {
 public:
  // `defaultProfile` applies when the metadata names none; `formatHint` is the layer's format.
  MbTilesSource(const std::string& file, const std::string& formatHint,
                Profile defaultProfile = Profile::SphericalMercator);
  ~MbTilesSource() override;

  // Opens the database read-only and reads its metadata; false for a missing or corrupt file.
  bool open() override;
  std::string readTileBytes(const TileKey& key) override;

 private:
  sqlite3* db = nullptr;
  sqlite3_stmt* tileQuery = nullptr;
  std::mutex dbMutex;
};

}  // namespace geo
