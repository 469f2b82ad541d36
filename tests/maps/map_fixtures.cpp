// Small fixtures of the map tests.
#include "tests/maps/map_fixtures.h"

#include <FreeImage.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "maps/elevation.h"
#include "maps/mb_tiles.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace mapfix {

// Builds throwaway data for the map tests and reads results back. Callbacks for heights or colours
// become bitmaps, which one shared encoder turns into PNG bytes and releases. useTerrain stores
// such height tiles in a small database and opens it as the elevation source; that database and
// projectSettings.mountainsOn are program-wide state that outlasts the call.
TempFolder::TempFolder() { path_ = platform::makePrivateTempFolder("tlv-maps-test"); }
TempFolder::~TempFolder() {
  if (!path_.empty()) platform::removeFolderTree(path_);
}

namespace {
// Takes over the bitmap: it is unloaded here whether or not encoding worked, so callers must not
// touch it afterwards. A failed encoding gives an empty vector.
std::vector<uint8_t> encodePng(FIBITMAP* image) {
  std::vector<uint8_t> out;
  FIMEMORY* stream = FreeImage_OpenMemory();
  BYTE* data = nullptr;
  DWORD size = 0;
  if (FreeImage_SaveToMemory(FIF_PNG, image, stream, 0) &&
      FreeImage_AcquireMemory(stream, &data, &size)) {
    // The acquired pointer refers to memory owned by the stream, so the bytes are copied before
    // the stream is closed.
    out.assign(data, data + size);
  }
  FreeImage_CloseMemory(stream);
  FreeImage_Unload(image);
  return out;
}
}  // namespace

std::vector<uint8_t> heightTilePng(const std::function<int16_t(int r, int c)>& height) {
  FIBITMAP* image = FreeImage_AllocateT(FIT_UINT16, 257, 257);
  for (int r = 0; r < 257; ++r) {
    auto* line = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(image, 256 - r));
    for (int c = 0; c < 257; ++c) line[c] = static_cast<uint16_t>(height(r, c));
  }
  return encodePng(image);
}

bool useTerrain(const std::string& path, const std::function<double(double lon, double lat)>& height) {
  // An earlier call may have left a database open, so it is closed before its file is removed.
  closeElevationDatabase();
  std::remove(path.c_str());
  MbTiles db;
  openMbTiles(&db, platform::utf8ToUtf16(path), u"Terrain", 1, 0, -180, -90, 180, 90);
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 2; ++y) {  // y counted from the north
      std::vector<uint8_t> png = heightTilePng([&](int r, int c) {
        // Neighbouring tiles share their edge samples: x = 0, c = 256 and x = 1, c = 0 both give
        // longitude -90.
        return static_cast<int16_t>(std::lround(height(-180 + (x + c / 256.0) * 90,
                                                       90 - (y + r / 256.0) * 90)));
      });
      // The northern row y = 0 is stored as row 1.
      insertMbTilesTile(&db, png.data(), png.size(), 1, x, 1 - y);  // TMS rows
    }
  }
  // The file gets its final name only in a successful close, so this must come before opening it
  // for lookups.
  if (!closeMbTiles(&db)) return false;
  projectSettings.mountainsOn = 1;
  openElevationDatabaseAt(platform::utf8ToUtf16(path), 1, 4096);
  return true;
}

std::vector<uint8_t> colourTilePng(int bits, int size,
                                   const std::function<uint32_t(int y, int x)>& bgra) {
  FIBITMAP* image = FreeImage_Allocate(size, size, bits);
  int bytes = bits / 8;
  for (int y = 0; y < size; ++y) {
    BYTE* line = FreeImage_GetScanLine(image, size - 1 - y);
    for (int x = 0; x < size; ++x) {
      uint32_t v = bgra(y, x);
      // The lowest byte goes first: 0xFF102030 is stored as 30 20 10 FF, and with 24 bits the FF
      // is dropped.
      for (int k = 0; k < bytes; ++k) line[x * bytes + k] = static_cast<BYTE>(v >> (8 * k));
    }
  }
  return encodePng(image);
}

std::vector<std::string> queryRows(const std::string& database, const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite can hand out a connection even when opening fails, and it still has to be closed.
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(s); ++i) {
        if (i) row += "|";
        const unsigned char* t = sqlite3_column_text(s, i);
        // SQL NULL and empty text both become an empty column.
        row += t ? reinterpret_cast<const char*>(t) : "";
      }
      rows.push_back(row);
    }
  }
  // Finalizing comes first because sqlite3_close refuses a connection with open statements; a null
  // statement is accepted.
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool writeFile(const std::string& path, const std::string& bytes) {
  return writeFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool writeUtf16File(const std::string& path, const std::u16string& text) {
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    // Characters outside the basic plane arrive as two surrogate units and are written as two such
    // byte pairs.
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return writeFile(path, bytes);
}

int runCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  // This is the wait status, not the bare exit code: on Linux, exit code 1 arrives as 256, while 0
  // stays 0.
  return pclose(pipe);
}

}  // namespace mapfix
