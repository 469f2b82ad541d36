// The tile sources of map layers: an interface that reads one encoded tile of a pyramid and
// decodes it, shared by the MBTiles database reader and the TMS folder reader.
#pragma once

#include <osg/Image>
#include <osg/Referenced>
#include <osg/ref_ptr>

#include <atomic>
#include <mutex>
#include <string>

#include "globe/geo/spatial_reference.h"

namespace geo {

// A pyramid of tiles on disk. Reading is thread-safe: the pager reads tiles on its threads
// while the GUI thread asks for heights.
class TileSource : public osg::Referenced {
 public:
  // Opens the source; false (with `lastError` set and reported once) when it is unusable.
  virtual bool open() = 0;
  // The encoded bytes of a tile (row numbering from the north), "" when it does not exist.
  virtual std::string readTileBytes(const TileKey& key) = 0;

  // Decoded tile, nullptr when missing or undecodable (a bad tile is reported once per source).
  osg::ref_ptr<osg::Image> readImage(const TileKey& key);

  bool isOpen() const { return opened; }
  Profile profile() const { return tileProfile; }
  int minLevel() const { return minimumLevel; }
  int maxLevel() const { return maximumLevel; }
  const GeoExtent& extent() const { return dataExtent; }
  const std::string& location() const { return path; }
  const std::string& lastError() const { return errorText; }
  // Pixels along a tile edge, learnt from the first decoded tile (256 until then).
  int tilePixels() const { return tileEdgePixels.load(); }

  // The source holds heights (one channel, 16-bit samples read as signed metres).
  bool heightData = false;

  // Test hook: when set, every tile read sleeps this long first (a source that never answers);
  // clearing it ends the reads that are sleeping.
  std::atomic<int> stallMilliseconds{0};
  std::atomic<int> tileEdgePixels{256};
  std::atomic<bool> sizeProbed{false};

 protected:
  explicit TileSource(std::string location) : path(std::move(location)) {}
  // Reports a failure of this source on stderr, only the first time.
  void reportOnce(const std::string& text);

  std::string path;
  bool opened = false;
  Profile tileProfile = Profile::SphericalMercator;
  int minimumLevel = 0;
  int maximumLevel = 0;
  GeoExtent dataExtent;
  std::string format;  // "png", "jpg", "tif" ... as the layer names it
  std::string errorText;
  std::mutex reportMutex;
  bool reported = false;
  bool badTileReported = false;
};

// Where tile sources report their problems (each source reports each kind once); stderr
// unless the scene routes them elsewhere.
void setProblemReporter(void (*reporter)(const std::string& text));
void reportProblem(const std::string& text);

// Decodes an encoded image (PNG, JPEG, TIFF, found by its leading bytes, else by `formatHint`)
// into an image whose row 0 is the top row of the tile. nullptr when it cannot be decoded.
osg::ref_ptr<osg::Image> decodeTileImage(const std::string& bytes, const std::string& formatHint);

// Decodes a height tile (PNG, TIFF, any GDAL raster) into a one-channel float image, row 0
// at the top; 16-bit samples are signed metres (65121 means -415). nullptr when undecodable.
osg::ref_ptr<osg::Image> decodeHeightTile(const std::string& bytes);

// Colour of pixel (x, y) of a decoded image, y from the top, as RGBA bytes.
void imagePixelRgba(const osg::Image& image, int x, int y, uint8_t rgba[4]);

// Height value of pixel (x, y), y from the top, from a one-channel image of any depth
// (signed 16-bit, float, 8-bit); NaN for the no-data marker -32768.
float imagePixelHeight(const osg::Image& image, int x, int y);

}  // namespace geo
