// MBTiles database access: creation with the fixed schema and metadata, tile reads and inserts.
#include "maps/mb_tiles.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "maps/maps_hooks.h"
#include "platform/paths.h"
#include "platform/text.h"

// Builds and reads MBTiles databases, which are SQLite files, through a record that holds the
// connection, the prepared statements, the paths and a failure flag. A build opens a ".partial"
// file beside its target, inserts tiles, may be optimised, and is closed; closing renames the file
// to the target, or deletes it when the flag is set. Abandoning deletes it without a report.
// Reading opens the target itself read-only and uses the same record and close call. The overloads
// without a record work on mapImportTiles and touch no database while it is null.
MbTiles* mapImportTiles = nullptr;

namespace {

const char* const kCreateStatements[] = {
    "CREATE TABLE metadata (name text, value text)",
    "CREATE TABLE tiles (zoom_level integer, tile_column integer, tile_row integer, tile_data "
    "blob)",
    "CREATE UNIQUE INDEX tile_index ON tiles (zoom_level, tile_column, tile_row)",
};
const char kMetadataInsert[] = "INSERT INTO metadata (name, value) VALUES (?, ?);";
const char kTileInsert[] =
    "INSERT INTO tiles (zoom_level, tile_column, tile_row, tile_data) VALUES (?, ?, ?, ?);";
const char kTileSelect[] =
    "SELECT tile_data FROM tiles WHERE zoom_level = ? AND tile_column = ? AND tile_row = ?";

std::string pathForSqlite(const std::u16string& path) {
  return platform::toStoredPath(platform::utf16ToUtf8(path));
}

// Leaves the statement reset and ready for the next row. A null statement, left by a failed
// prepare, skips the row without setting the failure flag.
void insertMetadataRow(sqlite3_stmt* statement, const std::string& name, const std::string& value) {
  if (!statement) return;
  sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 2, value.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_step(statement);
  sqlite3_reset(statement);
}

// The journal has to go with its database: SQLite can take a leftover one beside a new file of the
// same name for an interrupted transaction and roll it back into that file. Errors are dropped, as
// neither file need exist.
void removeQuietly(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  std::filesystem::remove(path + "-journal", ec);
}

// sqlite3_close refuses with SQLITE_BUSY while a statement is open, so both ways of ending a
// record call this first. Each slot becomes null, which makes a second call harmless.
void finalizeStatements(MbTiles* record) {
  for (sqlite3_stmt** s : {&record->metadataInsert, &record->tileInsert,
                           &record->analyzeStatement, &record->vacuumStatement}) {
    if (*s) sqlite3_finalize(*s);
    *s = nullptr;
  }
}

// Runs one statement of the optimisation step: prepare, reset, step, finalize.
bool runStatement(sqlite3* connection, const char* sql, sqlite3_stmt** slot) {
  if (sqlite3_prepare_v2(connection, sql, -1, slot, nullptr) != SQLITE_OK) {
    *slot = nullptr;
    return false;
  }
  sqlite3_reset(*slot);
  int rc = sqlite3_step(*slot);
  sqlite3_finalize(*slot);
  *slot = nullptr;
  // A returned row counts as success too, since nobody reads the results.
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool commitIfInTransaction(MbTiles* record) {
  // Autocommit is on outside a transaction, so non-zero means there is nothing left to commit, as
  // when closing follows optimizeMbTiles.
  if (!record->connection || sqlite3_get_autocommit(record->connection)) return true;
  return sqlite3_exec(record->connection, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

// Fills in the caller's record and returns the same pointer, also on failure. The record must not
// hold an open connection, because the pointer to it is overwritten.
MbTiles* openMbTiles(MbTiles* record, const std::u16string& filePath,
                     const std::u16string& mapName, uint8_t create, uint8_t noProfile,
                     double bound1, double bound2, double bound3, double bound4) {
  std::string path = pathForSqlite(filePath);
  std::string name = platform::utf16ToUtf8(mapName);
  record->created = create;
  record->failed = 0;
  if (create != 1) {
    if (sqlite3_open_v2(path.c_str(), &record->connection,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      // A missing file still yields a record; it simply has no tiles.
      sqlite3_close(record->connection);
      record->connection = nullptr;
    }
    return record;
  }

  // The database is built beside its target and renamed on a clean close. An existing database
  // of that name is carried over first, so that its tables and tiles stay (inserts of keys it
  // already has are refused, as when creating straight into it).
  record->targetPath = path;
  record->partialPath = path + ".partial";
  // copy_file refuses an existing destination, so a partial file left by an earlier build must go
  // first.
  removeQuietly(record->partialPath);
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    std::filesystem::copy_file(path, record->partialPath, ec);
    // With the flag set, closing discards the partial file and the existing database stays as it
    // was.
    if (ec) record->failed = 1;
  }
  if (sqlite3_open_v2(record->partialPath.c_str(), &record->connection,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still hands out a connection, which holds the error text and must be
    // closed; the message is therefore built before the close.
    mapsReportProblem("cannot create the map database " + path + ": " +
                      (record->connection ? sqlite3_errmsg(record->connection) : "out of memory"));
    sqlite3_close(record->connection);
    record->connection = nullptr;
    record->failed = 1;
    return record;
  }
  // One transaction for the whole build: tiles go in without a disk sync each.
  sqlite3_exec(record->connection, "BEGIN", nullptr, nullptr, nullptr);
  // An existing table or index is refused and the build carries on with the one there.
  for (const char* sql : kCreateStatements) {
    sqlite3_exec(record->connection, sql, nullptr, nullptr, nullptr);
  }

  if (sqlite3_prepare_v2(record->connection, kMetadataInsert, -1, &record->metadataInsert,
                         nullptr) != SQLITE_OK) {
    record->metadataInsert = nullptr;
  }
  insertMetadataRow(record->metadataInsert, "name", name);
  insertMetadataRow(record->metadataInsert, "type", "overlay");
  insertMetadataRow(record->metadataInsert, "version", "1.0.0");
  insertMetadataRow(record->metadataInsert, "description", "Map created with Pathwick / Qorvane");
  insertMetadataRow(record->metadataInsert, "format", "png");
  if (noProfile != 1) insertMetadataRow(record->metadataInsert, "profile", "global-geodetic");
  // Bounds that run past the date line are written as the whole width of the world.
  if (bound1 < -180.0 || bound3 > 180.0) {
    // Both edges are replaced even when one alone is outside: -190 to -170 becomes -180 to 180.
    bound1 = -180.0;
    bound3 = 180.0;
  }
  char bounds[512];
  std::snprintf(bounds, sizeof bounds, "%.25f,%.25f,%.25f,%.25f", bound1, bound2, bound3, bound4);
  insertMetadataRow(record->metadataInsert, "bounds", bounds);
  if (record->metadataInsert) sqlite3_finalize(record->metadataInsert);
  record->metadataInsert = nullptr;

  if (sqlite3_prepare_v2(record->connection, kTileInsert, -1, &record->tileInsert, nullptr) !=
      SQLITE_OK) {
    record->tileInsert = nullptr;
    // Without this statement no tile can be stored, so the build must not replace its target.
    record->failed = 1;
  }
  return record;
}

// Returns a malloc buffer that the caller frees, or null when there is no such tile. The row is
// matched as given, so the caller must count rows the way the database does.
uint8_t* readMbTilesTile(MbTiles* record, uint64_t& size, int32_t zoom, int32_t column,
                         int32_t row) {
  size = 0;
  if (!record || !record->connection) return nullptr;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(record->connection, kTileSelect, sizeof kTileSelect, &statement,
                         nullptr) != SQLITE_OK) {
    return nullptr;
  }
  if (sqlite3_bind_int(statement, 1, zoom) != SQLITE_OK ||
      sqlite3_bind_int(statement, 2, column) != SQLITE_OK ||
      sqlite3_bind_int(statement, 3, row) != SQLITE_OK ||
      sqlite3_step(statement) != SQLITE_ROW) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  // The blob belongs to the statement and is gone after sqlite3_finalize, so it is copied first.
  const void* blob = sqlite3_column_blob(statement, 0);
  int bytes = sqlite3_column_bytes(statement, 0);
  size = bytes > 0 ? static_cast<uint64_t>(bytes) : 0;
  // At least one byte, so that an empty blob still gives a buffer the caller can free.
  auto* buffer = static_cast<uint8_t*>(std::malloc(size > 0 ? size : 1));
  if (buffer && size > 0) std::memcpy(buffer, blob, size);
  sqlite3_finalize(statement);
  return buffer;
}

// A tile whose zoom, column and row are already stored is refused by the unique index: the first
// one stays, and the caller gets the constraint code back.
int insertMbTilesTile(MbTiles* record, const void* data, std::size_t size, int32_t zoom,
                      int32_t column, int32_t row) {
  if (!record || !record->tileInsert) return SQLITE_MISUSE;
  sqlite3_stmt* s = record->tileInsert;
  sqlite3_reset(s);
  sqlite3_bind_int(s, 1, zoom);
  sqlite3_bind_int(s, 2, column);
  sqlite3_bind_int(s, 3, row);
  // SQLITE_STATIC spares a copy of the tile, which works because the step finishes before this
  // function returns.
  sqlite3_bind_blob64(s, 4, data, static_cast<sqlite3_uint64>(size), SQLITE_STATIC);
  int rc = sqlite3_step(s);
  // Clear the blob binding now: the caller's buffer is only valid during this call.
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  // The low byte is the primary result code, so an extended code matches as well: 2067 for a
  // unique index gives 19, SQLITE_CONSTRAINT. Such duplicates do not fail the build.
  if (rc != SQLITE_DONE && (rc & 0xFF) != SQLITE_CONSTRAINT) {
    // The flag also limits the messages: after the first failure, further tiles fail silently.
    if (!record->failed) {
      mapsReportProblem("cannot store a map tile in " + record->targetPath + ": " +
                        sqlite3_errmsg(record->connection));
    }
    record->failed = 1;
  }
  return rc;
}

int insertMbTilesTile(const void* data, std::size_t size, int32_t zoom, int32_t column,
                      int32_t row) {
  return insertMbTilesTile(mapImportTiles, data, size, zoom, column, row);
}

// The commit comes first because VACUUM cannot run inside a transaction. Tiles inserted after this
// call are each committed on their own.
void optimizeMbTiles(MbTiles* record) {
  if (!record || !record->connection) return;
  if (!commitIfInTransaction(record)) record->failed = 1;
  // The results of both statements are ignored: a database that could not be optimised is still
  // complete.
  runStatement(record->connection, "ANALYZE", &record->analyzeStatement);
  runStatement(record->connection, "VACUUM", &record->vacuumStatement);
}

void optimizeMbTiles() { optimizeMbTiles(mapImportTiles); }

// The order matters: commit, finalize the statements, close the connection, and then rename, so
// that the target name never shows a file still being written. The record itself is not freed.
bool closeMbTiles(MbTiles* record) {
  if (!record) return false;
  bool ok = true;
  if (record->created == 1 && record->connection && !commitIfInTransaction(record)) {
    record->failed = 1;
  }
  finalizeStatements(record);
  if (record->connection && sqlite3_close(record->connection) != SQLITE_OK) record->failed = 1;
  record->connection = nullptr;
  if (record->created == 1 && !record->partialPath.empty()) {
    std::error_code ec;
    if (!record->failed) std::filesystem::rename(record->partialPath, record->targetPath, ec);
    if (record->failed || ec) {
      mapsReportProblem("the map database " + record->targetPath + " could not be written");
      removeQuietly(record->partialPath);
      ok = false;
    }
    // The empty path marks the build as finished, so a second close neither renames nor reports
    // again.
    record->partialPath.clear();
  }
  return ok;
}

bool closeMbTiles() { return closeMbTiles(mapImportTiles); }

// Closing without a commit makes SQLite roll back the open transaction. The target is not touched,
// so an existing database survives a cancelled build.
void abandonMbTiles(MbTiles* record) {
  if (!record) return;
  finalizeStatements(record);
  if (record->connection) sqlite3_close(record->connection);
  record->connection = nullptr;
  if (!record->partialPath.empty()) removeQuietly(record->partialPath);
  record->partialPath.clear();
}

// Works on a record opened for creation. The metadata table has no unique index, so deleting the
// old rows first is what leaves one value per name.
bool setMbTilesMetadata(MbTiles* record, const std::string& name, const std::string& value) {
  if (!record || !record->connection || record->created != 1) return false;
  sqlite3_stmt* s = nullptr;
  bool ok = sqlite3_prepare_v2(record->connection, "DELETE FROM metadata WHERE name = ?", -1, &s,
                               nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(s) == SQLITE_DONE;
  }
  // sqlite3_finalize accepts null, so a failed prepare needs no separate case.
  sqlite3_finalize(s);
  s = nullptr;
  if (ok) ok = sqlite3_prepare_v2(record->connection, kMetadataInsert, -1, &s, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(s) == SQLITE_DONE;
  }
  sqlite3_finalize(s);
  return ok;
}

// The extension is compared without regard to ASCII case and written in lower case: "Map.MBTILES"
// becomes "Map.mbtiles". Any other ending is kept, so "Map.png" becomes "Map.png.mbtiles".
std::u16string ensureMbtilesExtension(const std::u16string& path) {
  static const char16_t kExtension[] = u".mbtiles";
  if (path.size() >= 8) {
    std::size_t start = path.size() - 8;
    bool matches = path[start] == u'.';
    for (std::size_t i = 1; matches && i < 8; ++i) {
      char16_t c = path[start + i];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      matches = c == kExtension[i];
    }
    if (matches) return path.substr(0, start) + kExtension;
  }
  return path + kExtension;
}
