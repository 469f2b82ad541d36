// Decoding of map tiles and the shared error reporting of tile sources.
#include "globe/geo/tile_source.h"

#include <osgDB/ReaderWriter>
#include <osgDB/Registry>

#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/gdal_library.h"

namespace geo {

namespace {
// Turns a tile key into a decoded image and lets callers read colours or heights back out of it.
// readImage gets the encoded bytes from the subclass's readTileBytes and hands them to
// decodeHeightTile or decodeTileImage; heights and TIFF bytes go through GDAL, other pictures
// through the scene graph's readers. Row order can differ between the two routes, so the pixel
// readers consult the image's origin to count y from the top. Problems leave through one
// replaceable reporter function.
void toStderr(const std::string& text) { std::cerr << text << std::endl; }
// Atomic because tiles are read on several threads, which may report while the reporter is being
// swapped.
std::atomic<void (*)(const std::string&)> problemReporter{toStderr};
}  // namespace

void setProblemReporter(void (*reporter)(const std::string& text)) {
  problemReporter.store(reporter ? reporter : toStderr);
}

void reportProblem(const std::string& text) { problemReporter.load()(text); }

// The lock covers just the flag; the reporter runs after its release, so a slow reporter holds up
// no other thread here.
void TileSource::reportOnce(const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(reportMutex);
    if (reported) return;
    reported = true;
  }
  reportProblem("Map tiles: " + text);
}

osg::ref_ptr<osg::Image> TileSource::readImage(const TileKey& key) {
  if (!opened) return nullptr;
  // A stalled read ends early once the stall is cleared, so that a test's scene closes at once.
  if (int ms = stallMilliseconds.load()) {
    // The deadline is fixed from the value read once; a different non-zero value set during the
    // wait does not move it.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (stallMilliseconds.load() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::string bytes = readTileBytes(key);
  // A missing tile ends here without a report; only bytes that fail to decode count as a bad tile.
  if (bytes.empty()) return nullptr;
  osg::ref_ptr<osg::Image> image = heightData ? decodeHeightTile(bytes) : decodeTileImage(bytes, format);
  // Overwritten by each decoded tile, so it holds the width of the latest one.
  if (image) tileEdgePixels.store(image->s());
  if (!image) {
    bool first = false;
    {
      // Test and set under one lock, so of two threads failing together just one reports. The flag
      // is separate from `reported`: an earlier read failure does not silence the first bad tile.
      std::lock_guard<std::mutex> lock(reportMutex);
      first = !badTileReported;
      badTileReported = true;
    }
    if (first)
      reportProblem("Map tiles: unreadable tile " + std::to_string(key.level) + "/" +
                    std::to_string(key.x) + "/" + std::to_string(key.y) + " in " + path);
  }
  return image;
}

namespace {

// The leading bytes win over the hint, so a JPEG stored in a layer named "png" still decodes.
// Unrecognised bytes fall back to the hint in lower case, "JPEG" becoming "jpg".
std::string extensionOfBytes(const std::string& b, const std::string& hint) {
  auto starts = [&](const char* magic, size_t n) {
    return b.size() >= n && std::memcmp(b.data(), magic, n) == 0;
  };
  if (starts("\x89PNG", 4)) return "png";
  if (starts("\xFF\xD8\xFF", 3)) return "jpg";
  // Lengths are passed explicitly because both TIFF marks, little-endian and big-endian, contain a
  // zero byte that would end a C string.
  if (starts("II*\0", 4) || starts("MM\0*", 4)) return "tif";
  if (starts("RIFF", 4)) return "webp";
  std::string h;
  for (char c : hint) h += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (h == "jpeg") h = "jpg";
  if (h == "tiff") h = "tif";
  return h;
}

// TIFF tiles (heights, usually 16-bit signed or float) go through GDAL, which knows every
// sample format; the scene graph's reader loses the sign of 16-bit samples.
osg::ref_ptr<osg::Image> decodeWithGdal(const std::string& bytes, bool heights) {
  // Without GDAL the tile is unreadable, like a broken one.
  const platform::GdalLibrary* gdal = platform::gdalLibrary();
  if (!gdal) return nullptr;
  static std::once_flag once;
  std::call_once(once, [gdal] { gdal->GDALAllRegister(); });
  static std::atomic<unsigned> counter{0};
  // The /vsimem names are shared by the whole process, so the counter keeps tiles decoded at the
  // same time from replacing each other's file.
  std::string name = "/vsimem/tlv_tile_" + std::to_string(counter++) + ".tif";
  // FALSE leaves ownership of the buffer with the caller: GDAL reads `bytes` in place, so the file
  // must be gone before this function returns.
  VSILFILE* f = gdal->VSIFileFromMemBuffer(name.c_str(),
                                           reinterpret_cast<GByte*>(const_cast<char*>(bytes.data())),
                                           bytes.size(), FALSE);
  if (!f) return nullptr;
  // Closes the handle only; the memory file stays and is opened again by name below.
  gdal->VSIFCloseL(f);
  osg::ref_ptr<osg::Image> image;
  GDALDatasetH ds = gdal->GDALOpen(name.c_str(), GA_ReadOnly);
  if (ds) {
    int w = gdal->GDALGetRasterXSize(ds), h = gdal->GDALGetRasterYSize(ds);
    int bands = gdal->GDALGetRasterCount(ds);
    // Bounds the size before anything is allocated; at most 8192 * 8192 = 67,108,864 pixels also
    // keeps w * h within an int.
    if (w > 0 && h > 0 && w <= 8192 && h <= 8192 && bands >= 1) {
      GDALRasterBandH band = gdal->GDALGetRasterBand(ds, 1);
      GDALDataType type = gdal->GDALGetRasterDataType(band);
      // Colour needs 8-bit samples in three or more bands; everything else becomes one float
      // channel taken from band 1.
      if (type == GDT_Byte && bands >= 3 && !heights) {
        image = new osg::Image;
        int channels = bands >= 4 ? 4 : 3;
        image->allocateImage(w, h, 1, channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE);
        bool ok = true;
        for (int c = 0; c < channels && ok; ++c) {
          // Writes each band interleaved: band c starts at byte c, steps by `channels` and wraps
          // after w * channels. A 256 pixel wide RGB tile has step 3 and rows of 768 bytes.
          ok = gdal->GDALRasterIO(gdal->GDALGetRasterBand(ds, c + 1), GF_Read, 0, 0, w, h,
                                  image->data() + c, w, h, GDT_Byte, channels, w * channels) == CE_None;
        }
        if (!ok) image = nullptr;
      } else {
        image = new osg::Image;
        image->allocateImage(w, h, 1, GL_LUMINANCE, GL_FLOAT);
        int hasNoData = 0;
        double noData = gdal->GDALGetRasterNoDataValue(band, &hasNoData);
        bool ok;
        if (type == GDT_UInt16 || type == GDT_Int16) {
          // Heights are stored as two's complement 16-bit samples, whatever the file calls them.
          std::vector<uint16_t> raw(static_cast<size_t>(w) * h);
          ok = gdal->GDALRasterIO(band, GF_Read, 0, 0, w, h, raw.data(), w, h, GDT_UInt16, 0, 0) == CE_None;
          float* v = reinterpret_cast<float*>(image->data());
          // The cast wraps the upper half of the range to negatives: an unsigned sample of 65436
          // becomes -100.
          for (size_t i = 0; ok && i < raw.size(); ++i) v[i] = static_cast<int16_t>(raw[i]);
          // The marker needs the same wrap as the samples or it would not match them: 65535
          // becomes -1.
          if (hasNoData) noData = static_cast<int16_t>(static_cast<uint16_t>(noData));
        } else {
          ok = gdal->GDALRasterIO(band, GF_Read, 0, 0, w, h, image->data(), w, h, GDT_Float32, 0, 0) ==
               CE_None;
        }
        if (!ok) {
          image = nullptr;
        } else if (hasNoData) {
          float* v = reinterpret_cast<float*>(image->data());
          // Compared as float, since a marker such as 0.1 differs as a double from its stored
          // float. A NaN marker matches nothing, but those samples are NaN already.
          for (int i = 0; i < w * h; ++i)
            if (v[i] == static_cast<float>(noData)) v[i] = std::numeric_limits<float>::quiet_NaN();
        }
      }
    }
    gdal->GDALClose(ds);
  }
  // Runs after the dataset is closed, and also when opening failed, so no name is left pointing at
  // the caller's buffer.
  gdal->VSIUnlink(name.c_str());
  // GDAL delivers the top row first; without this mark the pixel readers would flip the tile.
  if (image) image->setOrigin(osg::Image::TOP_LEFT);
  return image;
}

}  // namespace

osg::ref_ptr<osg::Image> decodeTileImage(const std::string& bytes, const std::string& formatHint) {
  if (bytes.empty()) return nullptr;
  std::string ext = extensionOfBytes(bytes, formatHint);
  if (ext == "tif") return decodeWithGdal(bytes, false);
  osgDB::ReaderWriter* rw = osgDB::Registry::instance()->getReaderWriterForExtension(ext);
  if (!rw) return nullptr;
  std::istringstream in(bytes);
  osgDB::ReaderWriter::ReadResult rr = rw->readImage(in);
  if (!rr.validImage()) return nullptr;
  osg::ref_ptr<osg::Image> image = rr.getImage();
  // imagePixelRgba reads one byte per channel, so images with wider samples are refused on this
  // route.
  if (image->s() <= 0 || image->t() <= 0 || image->getDataType() != GL_UNSIGNED_BYTE) return nullptr;
  return image;
}

osg::ref_ptr<osg::Image> decodeHeightTile(const std::string& bytes) {
  if (bytes.empty()) return nullptr;
  return decodeWithGdal(bytes, true);
}

// x and y must lie inside the image; nothing is checked here. For a bottom-up image of 256 rows, y
// = 0 reads row 255.
void imagePixelRgba(const osg::Image& image, int x, int y, uint8_t rgba[4]) {
  int row = image.getOrigin() == osg::Image::TOP_LEFT ? y : image.t() - 1 - y;
  const uint8_t* p = image.data(x, row);
  switch (image.getPixelFormat()) {
    case GL_RGBA: rgba[0] = p[0]; rgba[1] = p[1]; rgba[2] = p[2]; rgba[3] = p[3]; break;
    case GL_BGRA: rgba[0] = p[2]; rgba[1] = p[1]; rgba[2] = p[0]; rgba[3] = p[3]; break;
    case GL_RGB: rgba[0] = p[0]; rgba[1] = p[1]; rgba[2] = p[2]; rgba[3] = 255; break;
    case GL_BGR: rgba[0] = p[2]; rgba[1] = p[1]; rgba[2] = p[0]; rgba[3] = 255; break;
    case GL_LUMINANCE_ALPHA: rgba[0] = rgba[1] = rgba[2] = p[0]; rgba[3] = p[1]; break;
    case GL_ALPHA: rgba[0] = rgba[1] = rgba[2] = 255; rgba[3] = p[0]; break;
    default: rgba[0] = rgba[1] = rgba[2] = p[0]; rgba[3] = 255; break;
  }
}

// Copies samples out with memcpy, so the pixel address needs no particular alignment. Like
// imagePixelRgba, it expects x and y inside the image.
float imagePixelHeight(const osg::Image& image, int x, int y) {
  int row = image.getOrigin() == osg::Image::TOP_LEFT ? y : image.t() - 1 - y;
  const unsigned char* p = image.data(x, row);
  float v = 0;
  switch (image.getDataType()) {
    case GL_FLOAT: std::memcpy(&v, p, 4); break;
    case GL_SHORT: { int16_t s; std::memcpy(&s, p, 2); v = s; break; }
    case GL_UNSIGNED_SHORT: { uint16_t s; std::memcpy(&s, p, 2); v = s; break; }
    case GL_INT: { int32_t s; std::memcpy(&s, p, 4); v = static_cast<float>(s); break; }
    default: v = p[0]; break;
  }
  // Catches the marker in files that declare no no-data value, which decodeWithGdal leaves as an
  // ordinary height.
  if (v == -32768.0f) return std::numeric_limits<float>::quiet_NaN();
  return v;
}

}  // namespace geo
