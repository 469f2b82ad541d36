// MBTiles reading with SQLite.
#include "globe/geo/tile_source_mbtiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace geo {

// Serves tiles from an SQLite file through one connection and one prepared query that lives as
// long as the source. open fills in format, profile, levels and extent from the metadata, then
// prepares the query; readTileBytes rebinds it for each tile. Both hold dbMutex, and until open
// succeeds reads return nothing.
MbTilesSource::MbTilesSource(const std::string& file, const std::string& formatHint,
                             Profile defaultProfile)
    : TileSource(file) {
  format = formatHint;
  tileProfile = defaultProfile;
}

// The statement goes first: sqlite3_close refuses a connection that still has unfinalized
// statements.
MbTilesSource::~MbTilesSource() {
  if (tileQuery) sqlite3_finalize(tileQuery);
  if (db) sqlite3_close(db);
}

bool MbTilesSource::open() {
  std::lock_guard<std::mutex> lock(dbMutex);
  if (opened) return true;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    errorText = "cannot open " + path;
    // SQLite usually hands back a connection even when opening fails, and it must still be closed.
    if (db) { sqlite3_close(db); db = nullptr; }
    reportOnce(errorText);
    return false;
  }
  // Metadata first: a file that is not a database fails here.
  sqlite3_stmt* meta = nullptr;
  bool haveMin = false, haveMax = false;
  // A metadata query that cannot be prepared is passed over; levels then come from the tiles table
  // and the other values keep their defaults.
  if (sqlite3_prepare_v2(db, "SELECT name, value FROM metadata", -1, &meta, nullptr) == SQLITE_OK) {
    while (sqlite3_step(meta) == SQLITE_ROW) {
      const char* n = reinterpret_cast<const char*>(sqlite3_column_text(meta, 0));
      const char* v = reinterpret_cast<const char*>(sqlite3_column_text(meta, 1));
      if (!n || !v) continue;
      std::string name(n), value(v);
      // A format given by the layer takes precedence over the one in the file.
      if (name == "format" && format.empty()) format = value;
      else if (name == "minzoom") { minimumLevel = std::atoi(v); haveMin = true; }
      else if (name == "maxzoom") { maximumLevel = std::atoi(v); haveMax = true; }
      else if (name == "profile" || name == "srs") {
        Profile p;
        if (profileFromName(value, p)) tileProfile = p;
      } else if (name == "bounds") {
        std::istringstream in(value);
        char comma;
        GeoExtent e;
        double second = 0, fourth = 0;
        // MBTiles writes west, south, east, north; our own maps write west, north, east,
        // south. The smaller latitude is the south in either order.
        if (in >> e.west >> comma >> second >> comma >> e.east >> comma >> fourth) {
          e.south = std::min(second, fourth);
          e.north = std::max(second, fourth);
          dataExtent = e;
        }
      }
    }
    sqlite3_finalize(meta);
  }
  if (!haveMin || !haveMax) {
    sqlite3_stmt* levels = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT MIN(zoom_level), MAX(zoom_level) FROM tiles", -1, &levels,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(levels) == SQLITE_ROW) {
      // An empty tiles table still yields one row, of NULLs, which read as level 0.
      if (!haveMin) minimumLevel = sqlite3_column_int(levels, 0);
      if (!haveMax) maximumLevel = sqlite3_column_int(levels, 1);
    }
    if (levels) sqlite3_finalize(levels);
  }
  if (sqlite3_prepare_v2(db,
                         "SELECT tile_data FROM tiles WHERE zoom_level=? AND tile_column=? AND "
                         "tile_row=?",
                         -1, &tileQuery, nullptr) != SQLITE_OK) {
    // The message belongs to the connection, so it is copied before the close.
    errorText = "not a readable MBTiles database: " + path + " (" + sqlite3_errmsg(db) + ")";
    sqlite3_close(db);
    db = nullptr;
    reportOnce(errorText);
    return false;
  }
  // An implausible range restarts at 0 with the maximum held to 0 ... 30: levels 5 to 3 become 0
  // to 3, and 2 to 40 become 0 to 30.
  if (maximumLevel < minimumLevel || maximumLevel > 30 || minimumLevel < 0) {
    minimumLevel = 0;
    maximumLevel = std::max(0, std::min(maximumLevel, 30));
  }
  opened = true;
  return true;
}

std::string MbTilesSource::readTileBytes(const TileKey& key) {
  // Binding, stepping and copying must stay together: threads share the one statement, and
  // SQLite's own mutex guards single calls, not the sequence.
  std::lock_guard<std::mutex> lock(dbMutex);
  if (!tileQuery) return {};
  // MBTiles counts rows from the south (TMS).
  int row = tilesHigh(tileProfile, key.level) - 1 - key.y;
  sqlite3_reset(tileQuery);
  sqlite3_bind_int(tileQuery, 1, key.level);
  sqlite3_bind_int(tileQuery, 2, key.x);
  sqlite3_bind_int(tileQuery, 3, row);
  std::string bytes;
  int rc = sqlite3_step(tileQuery);
  if (rc == SQLITE_ROW) {
    const void* blob = sqlite3_column_blob(tileQuery, 0);
    int n = sqlite3_column_bytes(tileQuery, 0);
    // The blob belongs to the statement and is valid only until the reset below, hence the copy.
    if (blob && n > 0) bytes.assign(static_cast<const char*>(blob), n);
  } else if (rc != SQLITE_DONE) {
    reportOnce("reading " + path + " failed: " + sqlite3_errmsg(db));
  }
  // Ends the read at once, so no read lock stays on the database between tiles.
  sqlite3_reset(tileQuery);
  return bytes;
}

}  // namespace geo
