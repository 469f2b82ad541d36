// Thin access layer over one MBTiles tile database (SQLite): open read-only or create, read,
// insert and optimise tiles. Used by the elevation lookup, the own-map import and its preview.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// One MBTiles database with its statements. The record owns the connection and statements.
struct MbTiles {
  sqlite3_stmt* metadataInsert = nullptr;  // used only while the database is created
  sqlite3_stmt* tileInsert = nullptr;      // prepared once at creation, reused for every tile
  sqlite3_stmt* analyzeStatement = nullptr;
  sqlite3_stmt* vacuumStatement = nullptr;
  sqlite3* connection = nullptr;
  uint8_t created = 0;  // 1 when this record created the database
  // A created database is built under a temporary name and only renamed to its own name by a
  // clean close, so a failed import never leaves a half-written database behind.
  uint8_t failed = 0;
  std::string targetPath;   // UTF-8 path the database gets on a clean close
  std::string partialPath;  // UTF-8 path it is built under
};

// The database of the own-map import while it runs; null outside an import.
extern MbTiles* mapImportTiles;

// Opens `filePath` read-only (create 0) or creates a new database there (create 1) with the
// tables, the unique tile index and the metadata rows; noProfile 1 leaves out the "profile" row.
// Never fails visibly: a record on a missing file simply yields no tiles. Returns `record`.
MbTiles* openMbTiles(MbTiles* record, const std::u16string& filePath,
                     const std::u16string& mapName, uint8_t create, uint8_t noProfile,
                     double bound1, double bound2, double bound3, double bound4);

// A copy of the tile's data (allocated with malloc; the caller frees it with free), or null
// when the tile is missing, on an SQL error (size 0) or when memory runs out (size = blob size).
uint8_t* readMbTilesTile(MbTiles* record, uint64_t& size, int32_t zoom, int32_t column,
                         int32_t row);

// Inserts one tile (the data is bound without copying); returns the SQLite step result. A
// duplicate key keeps the first tile; any other failure marks the database failed.
int insertMbTilesTile(MbTiles* record, const void* data, std::size_t size, int32_t zoom,
                      int32_t column, int32_t row);
int insertMbTilesTile(const void* data, std::size_t size, int32_t zoom, int32_t column,
                      int32_t row);  // on mapImportTiles

// Runs ANALYZE and then VACUUM on a created database.
void optimizeMbTiles(MbTiles* record);
void optimizeMbTiles();  // on mapImportTiles

// Finalizes the statements and closes the connection. For a created database the file gets its
// own name only when every step succeeded; otherwise the partial file is removed, the failure
// reported and false returned (any earlier database of that name stays as it was).
bool closeMbTiles(MbTiles* record);
bool closeMbTiles();  // on mapImportTiles

// Closes a created database and removes it (an import that was cancelled or failed).
void abandonMbTiles(MbTiles* record);

// Inserts or replaces one metadata row of a created database (tools that write other formats
// or zoom ranges than the import does). False when the row could not be written.
bool setMbTilesMetadata(MbTiles* record, const std::string& name, const std::string& value);

// Rewrites a ".mbtiles" ending of any letter case in lower case, or appends ".mbtiles".
std::u16string ensureMbtilesExtension(const std::u16string& path);
