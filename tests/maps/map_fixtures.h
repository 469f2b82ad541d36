// Small fixtures of the map tests: temporary folders, encoded tiles made in code, and SQLite
// queries on the databases under test.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mapfix {

// A fresh temporary folder, removed when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A 257 x 257 16-bit greyscale PNG whose sample (r, c) is height(r, c).
std::vector<uint8_t> heightTilePng(const std::function<int16_t(int r, int c)>& height);

// A 512 x 512 PNG (24 or 32 bits) whose pixel (y, x) from the top has the bytes
// blue, green, red[, alpha] from pixel(y, x).
std::vector<uint8_t> colourTilePng(int bits, int size,
                                   const std::function<uint32_t(int y, int x)>& bgra);

// Makes `height` (metres at longitude, latitude) the terrain of the program's height lookup, as
// an installed elevation data set would: a level-1 data set (4 x 2 tiles of 90 degrees) written
// to `path` and opened, with the project's relief switched on. closeElevationDatabase() ends it.
// False when the data set cannot be written.
bool useTerrain(const std::string& path, const std::function<double(double lon, double lat)>& height);

// Rows of a query as text, columns joined by '|'.
std::vector<std::string> queryRows(const std::string& database, const std::string& sql);

// Writes bytes to a file; true on success.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// A UTF-16LE file with a byte-order mark, as map descriptions are stored.
bool writeUtf16File(const std::string& path, const std::u16string& text);

// Output of a shell command and its exit status.
int runCommand(const std::string& command, std::string& output);

}  // namespace mapfix
