// Tile source for folders of TMS tiles described by a "tms.xml" tile map: tiles at
// <folder>/<level>/<column>/<row>.<extension>, rows from the south unless the tiling is
// "google" (rows from the north).
#pragma once

#include "globe/geo/tile_source.h"

namespace geo {

class TmsSource : public TileSource {
 public:
  TmsSource(const std::string& tmsXmlPath, const std::string& formatHint, bool googleTiling);

  // Reads the tile map description; false when it is missing or unreadable.
  bool open() override;
  std::string readTileBytes(const TileKey& key) override;

 private:
  std::string folder;
  std::string extension;
  bool rowsFromNorth;
};

}  // namespace geo
