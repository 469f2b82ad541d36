// Test support for the globe.
#include "tests/globe/globe_test_support.h"

#include <errno.h>  // program_invocation_short_name

#include <osgDB/ReaderWriter>
#include <osgDB/Registry>
#include <osgDB/WriteFile>

#include <gdal.h>
#include <cpl_conv.h>
#include <cpl_vsi.h>
#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "globe/frame_render.h"
#include "globe/geo/spatial_reference.h"
#include "maps/map_descriptions.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/text.h"

namespace globe_test {

namespace {

// Builds test inputs for the globe and turns its frames into something a test can check. Tile
// packages go through writePackage, which walks the levels, asks a callback for the PNG bytes of a
// tile and stores them in SQLite; an empty string, such as encodePng gives on failure, leaves that
// tile out. Map packages reach the globe through a settings file that this process writes and
// selects. Scenes go the other way: makeScene, then lookAt, then render, whose BGR buffer pixelRgb
// and writeBgrPng read. Settings, quality level and globeScene are process-wide, so tests share
// them.
std::string encodePng(const osg::Image& image) {
  osgDB::ReaderWriter* rw = osgDB::Registry::instance()->getReaderWriterForExtension("png");
  std::ostringstream out;
  if (!rw || !rw->writeImage(image, out).success()) return {};
  return out.str();
}

bool writePackage(const std::string& path, int maxLevel, const std::string& format,
                  const std::function<std::string(int z, int x, int y)>& tile) {
  // An older database at this path would make CREATE TABLE fail and keep its old tiles.
  platform::removeFile(path);
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
  // The open transaction gathers the inserts into one commit; without it SQLite would commit each
  // tile separately, which is far slower. The COMMIT after the loops closes it.
  sqlite3_exec(db,
               "CREATE TABLE metadata (name text, value text);"
               "CREATE TABLE tiles (zoom_level integer, tile_column integer, tile_row integer, "
               "tile_data blob);"
               "CREATE UNIQUE INDEX tile_index ON tiles (zoom_level, tile_column, tile_row);"
               "BEGIN;",
               nullptr, nullptr, nullptr);
  std::string meta = "INSERT INTO metadata VALUES ('format','" + format +
                     "'),('profile','global-geodetic'),('minzoom','0'),('maxzoom','" +
                     std::to_string(maxLevel) +
                     "'),('bounds','-180.0,-90.0,180.0,90.0'),('name','test');";
  sqlite3_exec(db, meta.c_str(), nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO tiles VALUES (?,?,?,?)", -1, &ins, nullptr);
  bool ok = true;
  for (int z = 0; z <= maxLevel && ok; ++z) {
    // The geodetic grid is twice as wide as high: level 0 has 2 x 1 tiles of 180 degrees, level 2
    // has 8 x 4 tiles of 45 degrees.
    int cols = 2 << z, rows = 1 << z;
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < cols; ++x) {
        std::string bytes = tile(z, x, y);
        if (bytes.empty()) continue;
        // A statement that has been stepped takes new bindings only after a reset; on the first
        // tile this does nothing.
        sqlite3_reset(ins);
        sqlite3_bind_int(ins, 1, z);
        sqlite3_bind_int(ins, 2, x);
        // The callback counts y from the north, while MBTiles stores TMS rows from the south: at
        // level 2, y = 1 becomes row 4 - 1 - 1 = 2.
        sqlite3_bind_int(ins, 3, rows - 1 - y);
        // SQLite takes its own copy, because the binding stays on the statement after `bytes` has
        // gone out of scope.
        sqlite3_bind_blob(ins, 4, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(ins) == SQLITE_DONE;
      }
    }
  }
  // SQLite refuses to close a connection that still has an unfinalized statement, so this comes
  // before sqlite3_close.
  sqlite3_finalize(ins);
  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ok;
}

}  // namespace

bool writeGeodeticMbTiles(const std::string& path, int maxLevel, int tilePixels,
                          const TileColour& colour) {
  // The three-channel callback is handed the first three bytes of a four-byte pixel; the fourth
  // stays 255 and GL_RGB drops it.
  return writeGeodeticMbTiles(path, maxLevel, tilePixels, GL_RGB,
                              [&](double lon, double lat, int level, uint8_t rgba[4]) { colour(lon, lat, level, rgba); });
}

bool writeGeodeticMbTiles(const std::string& path, int maxLevel, int tilePixels, GLenum pixelFormat,
                          const TileColourRgba& colour) {
  // A format other than the three named here is treated as four channels.
  const int channels = pixelFormat == GL_LUMINANCE ? 1 : pixelFormat == GL_LUMINANCE_ALPHA ? 2
                       : pixelFormat == GL_RGB       ? 3 : 4;
  return writePackage(path, maxLevel, "png", [&](int z, int x, int y) {
    geo::GeoExtent e = geo::tileExtent(geo::Profile::Geodetic, geo::TileKey{z, x, y});
    osg::ref_ptr<osg::Image> img = new osg::Image;
    img->allocateImage(tilePixels, tilePixels, 1, pixelFormat, GL_UNSIGNED_BYTE);
    for (int r = 0; r < tilePixels; ++r) {
      // Colours are taken at pixel centres, so no sample lies on a tile edge: with 16 pixels at
      // level 0, row 0 is at 90 - 0.5 / 16 * 180 = 84.375 degrees.
      double lat = e.north - (r + 0.5) / tilePixels * e.height();
      // The PNG writer stores the last image row first: row r from the top is t - 1 - r.
      uint8_t* row = img->data(0, tilePixels - 1 - r);
      for (int c = 0; c < tilePixels; ++c) {
        double lon = e.west + (c + 0.5) / tilePixels * e.width();
        // A callback that leaves alpha alone gives an opaque pixel.
        uint8_t rgba[4] = {0, 0, 0, 255};
        colour(lon, lat, z, rgba);
        uint8_t* p = row + c * channels;
        // Grey with alpha needs bytes 0 and 3 of the colour; copying the first two would store
        // green as the opacity.
        if (channels == 2) {
          p[0] = rgba[0];
          p[1] = rgba[3];
        } else {
          std::copy(rgba, rgba + channels, p);
        }
      }
    }
    return encodePng(*img);
  });
}

bool writeHeightMbTiles(const std::string& path, int maxLevel,
                        const std::function<double(double lon, double lat)>& height) {
  // GDALGetDriverByName finds only registered drivers; registering again adds nothing twice.
  GDALAllRegister();
  return writePackage(path, maxLevel, "png", [&](int z, int x, int y) -> std::string {
    geo::GeoExtent e = geo::tileExtent(geo::Profile::Geodetic, geo::TileKey{z, x, y});
    const int n = 257;
    GDALDriverH mem = GDALGetDriverByName("MEM");
    GDALDriverH png = GDALGetDriverByName("PNG");
    if (!mem || !png) return {};
    // The PNG driver can write only as a copy of an existing dataset, so the samples are first put
    // into one in memory.
    GDALDatasetH ds = GDALCreate(mem, "", n, n, 1, GDT_UInt16, nullptr);
    std::vector<uint16_t> v(static_cast<size_t>(n) * n);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        // Samples lie on the tile's edges, unlike the pixel centres of the colour tiles: 257
        // samples span 256 steps, so r = 0 is the north edge, r = 256 the south edge, and
        // neighbouring tiles repeat their common edge.
        double lat = e.north - r / 256.0 * e.height(), lon = e.west + c / 256.0 * e.width();
        // PNG has no signed samples, so the 16 bits of the signed height are stored as they are:
        // -415 becomes 65121, and a reader must take it as signed again. Heights have to fit
        // -32768 ... 32767.
        v[static_cast<size_t>(r) * n + c] =
            static_cast<uint16_t>(static_cast<int16_t>(std::lround(height(lon, lat))));
      }
    if (GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, n, n, v.data(), n, n, GDT_UInt16,
                     0, 0) != CE_None) {
      GDALClose(ds);
      return {};
    }
    std::string name = "/vsimem/height_" + std::to_string(z) + "_" + std::to_string(x) + "_" +
                       std::to_string(y) + ".png";
    GDALDatasetH out = GDALCreateCopy(png, name.c_str(), ds, FALSE, nullptr, nullptr, nullptr);
    GDALClose(ds);
    if (!out) return {};
    // Closing flushes the PNG into the memory file; the buffer is complete only after that.
    GDALClose(out);
    vsi_l_offset len = 0;
    // TRUE removes the memory file and hands its buffer over, hence the CPLFree once the bytes are
    // copied.
    GByte* data = VSIGetMemFileBuffer(name.c_str(), &len, TRUE);
    std::string bytes(reinterpret_cast<char*>(data), static_cast<size_t>(len));
    CPLFree(data);
    return bytes;
  });
}

// `row` is the stored TMS row, counted from the south, not the y that the tile callbacks get.
bool overwriteTile(const std::string& path, int level, int column, int row,
                   const std::string& bytes) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "UPDATE tiles SET tile_data=? WHERE zoom_level=? AND tile_column=? AND "
                     "tile_row=?",
                     -1, &st, nullptr);
  sqlite3_bind_blob(st, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 2, level);
  sqlite3_bind_int(st, 3, column);
  sqlite3_bind_int(st, 4, row);
  // An UPDATE that matches no tile also ends with SQLITE_DONE, so the change count is what tells a
  // missing tile from a replaced one.
  bool ok = sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(db) == 1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

std::string scratchFolder(const std::string& name) {
  // One folder per test program: a test and its sanitizer twin run at the same time and would
  // otherwise delete each other's files.
  std::string base = platform::joinPath(TLV_TEST_OUTPUT_DIR, "globe/scratch");
  base = platform::joinPath(base, program_invocation_short_name);
  std::string folder = platform::joinPath(base, name);
  // The folder starts empty on each call, so a second call with the same name in one program
  // deletes what the first one's user wrote.
  platform::removeFolderTree(folder);
  platform::makeFolders(folder);
  return folder;
}

std::string defaultMapsFolder() { return std::string(TLV_BINARY_DIR) + "/data/maps/"; }

namespace {
// Makes `text` the machine settings this test program reads.
void useSettings(const std::string& text) {
  std::string base = platform::joinPath(TLV_TEST_OUTPUT_DIR, "globe/settings");
  platform::makeFolders(base);
  // The process id keeps parallel runs of one test program from writing the same settings file.
  const std::string file = platform::joinPath(
      base, std::string(program_invocation_short_name) + "_" + std::to_string(getpid()) + ".conf");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // settings are pointed at the file.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  platform::setSettingsFile(file);
}
}  // namespace

void useMapPackages(const std::string& mapsFolder, const std::vector<std::string>& names) {
  const std::string folder =
      mapsFolder.empty() || mapsFolder.back() == '/' ? mapsFolder : mapsFolder + "/";
  std::vector<std::string> packages = names;
  // No names means the whole folder is listed. The error code turns a missing folder into an empty
  // list instead of an exception.
  if (packages.empty()) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
      packages.push_back(entry.path().filename().string());
  }
  // Each package's entry names its own folder, as the set-up writes it.
  std::string text;
  for (const std::string& name : packages) {
    // Names without a database, stray files among them, get no entry.
    if (!platform::fileExists(folder + name + "/" + name + ".mbtiles")) continue;
    text += "[SOFTWARE\\Qorvane\\Trelvana\\Globion\\" + name + "]\nMapDir=" + folder + name +
            "/\n";
  }
  useSettings(text);
}

// An empty text replaces the settings file of this process, so the entries of an earlier
// useMapPackages are gone.
void forgetMapPackages() { useSettings(""); }

bool describeOwnMaps(const std::vector<std::u16string>& names, const std::string& cachePath) {
  // The table starts over, so maps described by an earlier test do not stay in it.
  imageLayerCount = 0;
  for (const std::u16string& name : names) {
    OwnMapDescriptionValues values;
    values.name = name;
    values.cachePath = platform::utf8ToUtf16(cachePath);
    if (writeOwnMapDescription(values) != 0) return false;
    FILE* file = std::fopen((ownMapsFolder() + platform::utf16ToUtf8(name) + ".gbn").c_str(), "rb");
    if (!file || readMapDescription(file) != 0) return false;
  }
  return true;
}

std::string writeBgrPng(const std::string& fileName, const std::vector<uint8_t>& bgr, int width,
                        int height) {
  std::string folder = platform::joinPath(TLV_TEST_OUTPUT_DIR, "globe");
  platform::makeFolders(folder);
  osg::ref_ptr<osg::Image> img = new osg::Image;
  img->allocateImage(width, height, 1, GL_RGB, GL_UNSIGNED_BYTE);
  for (int y = 0; y < height; ++y) {
    // The buffer has its top row first and the image its bottom row first; for height 4, row 0
    // goes to image row 3. The loop below also swaps blue and red.
    uint8_t* dst = img->data(0, height - 1 - y);
    const uint8_t* src = &bgr[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      dst[x * 3] = src[x * 3 + 2];
      dst[x * 3 + 1] = src[x * 3 + 1];
      dst[x * 3 + 2] = src[x * 3];
    }
  }
  std::string path = platform::joinPath(folder, fileName);
  osgDB::writeImageFile(*img, path);
  return path;
}

RenderedScene::~RenderedScene() {
  if (earth) {
    // A test may have put another globe in globeScene; the pointer is cleared only when it would
    // be left dangling.
    if (globeScene == earth) globeScene = nullptr;
    delete earth;
  }
  // The window goes last, so the globe is deleted while its window still exists.
  if (window) platform::destroyGlWindow(window);
}

void makeScene(RenderedScene& s, int width, int height, int level) {
  // The quality level is set before the terrain options are asked for, because they depend on it.
  graphicsQuality = level;
  s.width = width;
  s.height = height;
  s.earth = new TLV::Earth(geo::MapNodeOptions{terrainOptionsForQuality(0), true});
  globeScene = s.earth;
  // Without a display the globe exists but `window` and `viewClass` stay 0, so a test that draws
  // has to look at `window` first.
  if (!platform::displayAvailable()) return;
  s.window = platform::createGlChildWindow(0, 0, 0, width, height, true);
  if (!s.window) return;
  s.viewClass = createViewContext(s.earth, s.window, 0);
}

void lookAt(TLVEarthManipulator& manipulator, double lat, double lon, double range, double heading,
            double pitch) {
  // The altitude is left at its default, since an immediate placement takes the focal height from
  // the elevation data.
  CameraViewpoint vp;
  vp.latitude = lat;
  vp.longitude = lon;
  vp.range = range;
  vp.heading = heading;
  vp.pitch = pitch;
  vp.valid = true;
  // A third argument of 0 places the camera at once instead of starting a flight.
  manipulator.setViewpoint(vp, 0.0, 0.0, true);
}

void lookAt(TLV::Earth* earth, double lat, double lon, double range, double heading, double pitch) {
  lookAt(*earth->manipulator, lat, lon, range, heading, pitch);
}

std::vector<uint8_t> render(RenderedScene& s, bool wait, int fieldMode, int parity,
                            std::vector<uint8_t>* into) {
  std::vector<uint8_t> local;
  std::vector<uint8_t>& buf = into ? *into : local;
  // Only bytes added by the resize become 0. A buffer of the right size passed as `into` keeps its
  // content, so a second field can be drawn over the first.
  buf.resize(static_cast<size_t>(s.width) * s.height * 3, 0);
  renderFrameToBuffer(s.earth, buf.data(), s.width, s.height, fieldMode, parity, wait);
  return buf;
}

// The position must lie inside the buffer. For width 4, (1, 2) is pixel 2 * 4 + 1 = 9, at byte 27.
void pixelRgb(const std::vector<uint8_t>& bgr, int width, int x, int y, uint8_t rgb[3]) {
  const uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
  rgb[0] = p[2];
  rgb[1] = p[1];
  rgb[2] = p[0];
}

}  // namespace globe_test
