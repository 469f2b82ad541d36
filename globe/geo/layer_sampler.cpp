// Layer resampling and the decoded-tile cache.
#include "globe/geo/layer_sampler.h"

#include "globe/geo/range_checked.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

namespace geo {

// ---- decoded tile cache ----------------------------------------------------------------

struct TileCache::Impl {
  struct Key {
    TileSource* source;
    TileKey key;
    bool operator<(const Key& o) const {
      if (source != o.source) return source < o.source;
      return key < o.key;
    }
  };
  struct Entry {
    osg::ref_ptr<osg::Image> image;
    osg::ref_ptr<TileSource> owner;  // keeps the pointer in the key alive
    std::list<Key>::iterator lru;
  };
  std::mutex mutex;
  std::map<Key, Entry> entries;
  std::list<Key> order;  // most recent first
  size_t capacity = 512;
};

TileCache::TileCache() : impl(new Impl) {}

TileCache& TileCache::instance() {
  static TileCache* cache = new TileCache;  // lives for the whole run; pager threads use it
  return *cache;
}

void TileCache::clear() {
  std::lock_guard<std::mutex> lock(impl->mutex);
  impl->entries.clear();
  impl->order.clear();
}

void TileCache::setCapacity(size_t tiles) {
  std::lock_guard<std::mutex> lock(impl->mutex);
  impl->capacity = std::max<size_t>(tiles, 16);
}

osg::ref_ptr<osg::Image> TileCache::get(TileSource* source, const TileKey& key, bool& exists) {
  Impl::Key k{source, key};
  {
    std::lock_guard<std::mutex> lock(impl->mutex);
    auto it = impl->entries.find(k);
    if (it != impl->entries.end()) {
      impl->order.splice(impl->order.begin(), impl->order, it->second.lru);
      exists = it->second.image.valid();
      return it->second.image;
    }
  }
  // Read outside the lock: decoding is the slow part and sources lock themselves.
  osg::ref_ptr<osg::Image> image = source->readImage(key);
  std::lock_guard<std::mutex> lock(impl->mutex);
  auto it = impl->entries.find(k);
  if (it == impl->entries.end()) {
    impl->order.push_front(k);
    impl->entries[k] = Impl::Entry{image, source, impl->order.begin()};
    while (impl->entries.size() > impl->capacity) {
      impl->entries.erase(impl->order.back());
      impl->order.pop_back();
    }
  }
  exists = image.valid();
  return image;
}

// ---- sampling -----------------------------------------------------------------------------

namespace {

// A decoded tile prepared for fast pixel reads (the image's own accessors recompute the row
// size on every call, which dominated the tile build).
struct TileView {
  osg::ref_ptr<osg::Image> image;
  const uint8_t* data = nullptr;
  int width = 0, height = 0;
  size_t rowBytes = 0;
  int channels = 0;  // 1 grey, 2 grey+alpha, 3 RGB, 4 RGBA (BGR orders swapped on read)
  bool bgr = false;
  bool topDown = false;

  void set(osg::Image* img) {
    image = img;
    if (!img) return;
    data = img->data();
    width = img->s();
    height = img->t();
    rowBytes = img->getRowStepInBytes();
    switch (img->getPixelFormat()) {
      case GL_RGBA: channels = 4; break;
      case GL_BGRA: channels = 4; bgr = true; break;
      case GL_RGB: channels = 3; break;
      case GL_BGR: channels = 3; bgr = true; break;
      case GL_LUMINANCE_ALPHA: channels = 2; break;
      default: channels = 1; break;
    }
    topDown = img->getOrigin() == osg::Image::TOP_LEFT;
    // The pixel reads below are checked as this one read of the whole tile.
    noteRangeRead(data, rowBytes * static_cast<size_t>(height));
  }
  // Adds w times the RGBA of pixel (x, y), y from the top, to acc: what rgba and a
  // multiply-add per channel give, without the copy.
  TLV_RANGE_CHECKED void addWeighted(int x, int y, float w, float acc[4]) const {
    const uint8_t* p = data + (topDown ? y : height - 1 - y) * rowBytes + static_cast<size_t>(x) * channels;
    uint8_t r, g, b, a;
    switch (channels) {
      case 4: r = p[bgr ? 2 : 0]; g = p[1]; b = p[bgr ? 0 : 2]; a = p[3]; break;
      case 3: r = p[bgr ? 2 : 0]; g = p[1]; b = p[bgr ? 0 : 2]; a = 255; break;
      case 2: r = g = b = p[0]; a = p[1]; break;
      default: r = g = b = p[0]; a = 255; break;
    }
    acc[0] += w * r;
    acc[1] += w * g;
    acc[2] += w * b;
    acc[3] += w * a;
  }
  // The first byte of row y, y from the top.
  const uint8_t* rowData(int y) const { return data + (topDown ? y : height - 1 - y) * rowBytes; }
  // RGBA of pixel (x, y), y from the top.
  TLV_RANGE_CHECKED void rgba(int x, int y, uint8_t c[4]) const {
    const uint8_t* p = data + (topDown ? y : height - 1 - y) * rowBytes + static_cast<size_t>(x) * channels;
    switch (channels) {
      case 4: c[0] = p[bgr ? 2 : 0]; c[1] = p[1]; c[2] = p[bgr ? 0 : 2]; c[3] = p[3]; break;
      case 3: c[0] = p[bgr ? 2 : 0]; c[1] = p[1]; c[2] = p[bgr ? 0 : 2]; c[3] = 255; break;
      case 2: c[0] = c[1] = c[2] = p[0]; c[3] = p[1]; break;
      default: c[0] = c[1] = c[2] = p[0]; c[3] = 255; break;
    }
  }
};

// Samples one source at a fixed level with fallback to coarser levels where tiles are missing.
class SourceSampler {
 public:
  SourceSampler(TileSource* s, int level) : source(s), level(level) {}

  // Bilinear colour at a geographic point; false when no level has a tile there.
  bool colour(double lon, double lat, float rgba[4]) {
    for (int z = level; z >= source->minLevel(); --z) {
      if (colourAtLevel(z, lon, lat, rgba)) return true;
    }
    return false;
  }

  // Where one output column or row reads the sampler's own level: the fraction between its two
  // source pixels, and for each of them the tile (in tile units, not yet wrapped; -1 left of
  // the first) and the pixel within it. A column depends on the longitude only and a row on
  // the latitude only, so they are worked out once per column and row of an output tile.
  struct Axis {
    float fraction = 0;
    int tile[2] = {0, 0};
    int pixel[2] = {0, 0};
  };
  // The column at global pixel coordinate gx, for tiles tw pixels wide.
  static Axis column(double gx, int tw) {
    Axis a;
    const int x0 = static_cast<int>(std::floor(gx));
    a.fraction = static_cast<float>(gx - x0);
    for (int i = 0; i < 2; ++i) {
      const int px = x0 + i;
      a.tile[i] = px >= 0 ? px / tw : -1;
      a.pixel[i] = px - a.tile[i] * tw;
    }
    return a;
  }
  // The row at global pixel coordinate gy, for tiles th pixels high (the last row repeats at
  // the bottom of the level).
  Axis row(double gy, int th) const {
    Axis a;
    const int y0 = static_cast<int>(std::floor(gy));
    a.fraction = static_cast<float>(gy - y0);
    const int maxY = tilesHigh(source->profile(), level) * th - 1;
    for (int j = 0; j < 2; ++j) {
      const int py = std::min(y0 + j, maxY);
      a.tile[j] = py / th;
      a.pixel[j] = py - a.tile[j] * th;
    }
    return a;
  }

  // Bilinear colour of the sampler's own level where `column` and `row` read, for tiles of
  // tw x th pixels; false when a tile it needs is missing or of another size (the caller then
  // takes the general path with its fallback to coarser levels).
  TLV_RANGE_CHECKED bool colourAtPixel(const Axis& column, const Axis& row, int tw, int th, float rgba[4]) {
    // The tiles of the four reads, in the order they are read: mostly one tile for all four.
    const TileView* tiles[2][2];
    const bool oneTile = column.tile[0] == column.tile[1] && row.tile[0] == row.tile[1];
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < 2; ++i) {
        const TileView* t = oneTile && (i || j) ? tiles[0][0] : tileOfLevel(column.tile[i], row.tile[j]);
        if (!t || t->width != tw || t->height != th) return false;
        tiles[j][i] = t;
      }
    }
    float acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < 2; ++i) {
        float w = (i ? column.fraction : 1 - column.fraction) * (j ? row.fraction : 1 - row.fraction);
        tiles[j][i]->addWeighted(column.pixel[i], row.pixel[j], w, acc);
      }
    }
    for (int k = 0; k < 4; ++k) rgba[k] = acc[k];
    return true;
  }
  int samplerLevel() const { return level; }
  // The decoded tile of the sampler's own level at tile units (x, y), or null.
  const TileView* tileAt(int x, int y) { return tileOfLevel(x, y); }

  bool height(double lon, double lat, float& h) {
    for (int z = level; z >= source->minLevel(); --z) {
      if (heightAtLevel(z, lon, lat, h)) return true;
    }
    return false;
  }

 private:
  // The tile of the sampler's own level at tile units (x, y) as a column and a row name them:
  // the four reads of a pixel and the pixels after it nearly always fall in the tile of the
  // read before, which is then taken again without wrapping or looking up its key.
  const TileView* tileOfLevel(int x, int y) {
    if (haveLastRead && x == lastReadX && y == lastReadY) return lastRead;
    lastRead = tile(level, x, y);
    lastReadX = x;
    lastReadY = y;
    haveLastRead = true;
    return lastRead;
  }

  const TileView* tile(int z, int x, int y) {
    int wide = tilesWide(source->profile(), z), high = tilesHigh(source->profile(), z);
    x = ((x % wide) + wide) % wide;
    if (y < 0 || y >= high) return nullptr;
    TileKey key{z, x, y};
    // Neighbouring pixels nearly always fall in the tile of the previous lookup.
    if (haveLast && key == lastKey) return lastImage;
    auto it = local.find(key);
    haveLast = true;
    lastKey = key;
    if (it != local.end()) return lastImage = (it->second.image.valid() ? &it->second : nullptr);
    bool exists = false;
    osg::ref_ptr<osg::Image> image = TileCache::instance().get(source, key, exists);
    TileView& view = local[key];
    view.set(image.get());
    return lastImage = (image.valid() ? &view : nullptr);
  }

  bool colourAtLevel(int z, double lon, double lat, float rgba[4]) {
    double tx, ty;
    geoToTileUnits(source->profile(), z, lon, lat, tx, ty);
    const TileView* t0 = tile(z, static_cast<int>(std::floor(tx)), static_cast<int>(std::floor(ty)));
    if (!t0) return false;
    int tw = t0->width, th = t0->height;
    int high = tilesHigh(source->profile(), z);
    double gx = tx * tw - 0.5, gy = ty * th - 0.5;
    gy = std::clamp(gy, 0.0, high * static_cast<double>(th) - 1.0);
    int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
    double fx = gx - x0, fy = gy - y0;
    float acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < 2; ++i) {
        double w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
        if (w == 0) continue;
        int px = x0 + i, py = std::min(y0 + j, high * th - 1);
        int tileX = static_cast<int>(std::floor(static_cast<double>(px) / tw));
        int tileY = py / th;
        const TileView* t = tile(z, tileX, tileY);
        if (!t || t->width != tw || t->height != th) {
          // No neighbour: repeat the edge of the tile that holds the point.
          t = t0;
          tileX = static_cast<int>(std::floor(tx));
          tileY = static_cast<int>(std::floor(ty));
        }
        uint8_t c[4];
        int lx = std::clamp(px - tileX * tw, 0, tw - 1), ly = std::clamp(py - tileY * th, 0, th - 1);
        t->rgba(lx, ly, c);
        for (int k = 0; k < 4; ++k) acc[k] += static_cast<float>(w * c[k]);
      }
    }
    for (int k = 0; k < 4; ++k) rgba[k] = acc[k];
    return true;
  }

  // Elevation tiles of 2^n + 1 samples hold points on the tile edges (each edge sample is
  // shared with the neighbour); others hold pixel areas.
  bool heightAtLevel(int z, double lon, double lat, float& h) {
    double tx, ty;
    geoToTileUnits(source->profile(), z, lon, lat, tx, ty);
    int wide = tilesWide(source->profile(), z), high = tilesHigh(source->profile(), z);
    int cx = std::clamp(static_cast<int>(std::floor(tx)), 0, wide - 1);
    int cy = std::clamp(static_cast<int>(std::floor(ty)), 0, high - 1);
    const TileView* tv = tile(z, cx, cy);
    if (!tv) return false;
    const osg::Image* t = tv->image.get();
    int tw = t->s(), th = t->t();
    bool points = ((tw - 1) & (tw - 2)) == 0 && tw > 2;
    double u = tx - cx, v = ty - cy;
    double gx = points ? u * (tw - 1) : u * tw - 0.5;
    double gy = points ? v * (th - 1) : v * th - 0.5;
    gx = std::clamp(gx, 0.0, tw - 1.0);
    gy = std::clamp(gy, 0.0, th - 1.0);
    int x0 = std::min(static_cast<int>(gx), tw - 2 < 0 ? 0 : tw - 2);
    int y0 = std::min(static_cast<int>(gy), th - 2 < 0 ? 0 : th - 2);
    double fx = gx - x0, fy = gy - y0;
    double acc = 0, wsum = 0;
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < 2; ++i) {
        double w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
        int px = std::min(x0 + i, tw - 1), py = std::min(y0 + j, th - 1);
        float s = imagePixelHeight(*t, px, py);
        if (std::isnan(s)) continue;
        acc += w * s;
        wsum += w;
      }
    }
    if (wsum <= 0) return false;
    h = static_cast<float>(acc / wsum);
    return true;
  }

  TileSource* source;
  int level;
  std::map<TileKey, TileView> local;
  bool haveLast = false;
  TileKey lastKey;
  const TileView* lastImage = nullptr;
  // The last read of tileOfLevel. The views it points to stay where they are: `local` is a
  // map, and it only grows.
  bool haveLastRead = false;
  int lastReadX = 0, lastReadY = 0;
  const TileView* lastRead = nullptr;
};

// The source level whose pixels are about as fine as `degreesPerPixel` of longitude.
int levelForResolution(TileSource* s, double degreesPerPixel, int tilePixels) {
  int z = s->minLevel();
  while (z < s->maxLevel()) {
    double deg = 360.0 / tilesWide(s->profile(), z) / tilePixels;
    if (deg <= degreesPerPixel * 1.01) break;
    ++z;
  }
  return z;
}

// Reads one tile of the coarsest level once, so the source's tile size is known before the
// first level choice.
void learnTileSize(TileSource* s) {
  if (s->sizeProbed.exchange(true)) return;
  int z = s->minLevel();
  for (int x = 0; x < tilesWide(s->profile(), z); ++x) {
    bool exists = false;
    for (int y = 0; y < tilesHigh(s->profile(), z) && !exists; ++y)
      TileCache::instance().get(s, TileKey{z, x, y}, exists);
    if (exists) break;
  }
}

}  // namespace

namespace {

// The bilinear colours of the output pixels `from` to `to` of one row whose four reads all
// fall in tile `t`: the weights and sums of SourceSampler::colourAtPixel, in its order, with the
// tile's layout and the two source rows looked up once for the whole run rather than per read.
// Nearly every pixel of a composed tile is in such a run.
template <int Channels, bool Bgr, typename Pixel>
TLV_RANGE_CHECKED void tileRun(const TileView& t, const SourceSampler::Axis& row,
                               const SourceSampler::Axis* columns, int from, int to, Pixel pixel) {
  const uint8_t* rowsData[2] = {t.rowData(row.pixel[0]), t.rowData(row.pixel[1])};
  const float rowWeight[2] = {1 - row.fraction, row.fraction};
  for (int i = from; i < to; ++i) {
    const SourceSampler::Axis& column = columns[i];
    const float columnWeight[2] = {1 - column.fraction, column.fraction};
    // The sums are kept in registers: the pixel callback takes them as an array at the end.
    float sumR = 0, sumG = 0, sumB = 0, sumA = 0;
    for (int j = 0; j < 2; ++j) {
      for (int k = 0; k < 2; ++k) {
        const float w = columnWeight[k] * rowWeight[j];
        const uint8_t* p = rowsData[j] + static_cast<size_t>(column.pixel[k]) * Channels;
        uint8_t r, g, b, a;
        if (Channels >= 3) {
          r = p[Bgr ? 2 : 0];
          g = p[1];
          b = p[Bgr ? 0 : 2];
          a = Channels == 4 ? p[3] : 255;
        } else {
          r = g = b = p[0];
          a = Channels == 2 ? p[1] : 255;
        }
        sumR += w * r;
        sumG += w * g;
        sumB += w * b;
        sumA += w * a;
      }
    }
    float c[4] = {sumR, sumG, sumB, sumA};
    pixel(i, c);
  }
}

// The pixel loop of forEachLayerPixel, over the columns and rows worked out there. It reads
// only the sampler's decoded tiles (each announced as a whole when first read) and its
// arguments, so ThreadSanitizer leaves its single reads unchecked. It takes plain arrays: the
// checked build does not inline the containers' own accessors into a function left unchecked.
template <typename Put>
TLV_RANGE_CHECKED bool layerPixelLoop(SourceSampler& sampler, int size, const double* lons, const double* lats,
                                      const SourceSampler::Axis* columns, const SourceSampler::Axis* rows,
                                      int tw, int th, const osg::Vec3f* offsets, size_t offsetCount, Put put) {
  bool any = false;
  for (int j = 0; j < size; ++j) {
    // The colour filters, then the pixel to `put`.
    auto finish = [&](int i, float* c) TLV_RANGE_CHECKED {
      for (size_t f = 0; f < offsetCount; ++f) {
        for (int k = 0; k < 3; ++k) {
          const float v = c[k] + offsets[f]._v[k];
          c[k] = v < 0.0f ? 0.0f : 255.0f < v ? 255.0f : v;  // std::clamp(v, 0, 255)
        }
      }
      put(i, j, c);
      any = true;
    };
    const SourceSampler::Axis& row = rows[j];
    int i = 0;
    while (i < size) {
      // A run of columns whose reads stay within one tile, in this row's tile.
      const int tileX = columns[i].tile[0];
      const TileView* t = nullptr;
      if (row.tile[0] == row.tile[1] && columns[i].tile[1] == tileX) t = sampler.tileAt(tileX, row.tile[0]);
      if (t && t->width == tw && t->height == th) {
        int end = i + 1;
        while (end < size && columns[end].tile[0] == tileX && columns[end].tile[1] == tileX) ++end;
        switch (t->channels * 2 + (t->bgr ? 1 : 0)) {
          case 8: tileRun<4, false>(*t, row, columns, i, end, finish); break;
          case 9: tileRun<4, true>(*t, row, columns, i, end, finish); break;
          case 6: tileRun<3, false>(*t, row, columns, i, end, finish); break;
          case 7: tileRun<3, true>(*t, row, columns, i, end, finish); break;
          case 4: tileRun<2, false>(*t, row, columns, i, end, finish); break;
          default: tileRun<1, false>(*t, row, columns, i, end, finish); break;
        }
        i = end;
        continue;
      }
      float c[4];
      if (sampler.colourAtPixel(columns[i], row, tw, th, c) || sampler.colour(lons[i], lats[j], c))
        finish(i, c);
      ++i;
    }
  }
  return any;
}

// Calls `put` (column, row from the south, RGBA 0..255 after the colour filters) for every
// pixel of `extent` at `size` x `size` where the layer has data.
template <typename Put>
bool forEachLayerPixel(Layer& layer, const GeoExtent& extent, int size, Put put) {
  if (!layer.ensureOpen()) return false;
  TileSource* src = layer.source();
  if (!src->extent().intersects(extent)) return false;
  learnTileSize(src);
  double degPerPixel = extent.width() / size;
  SourceSampler sampler(src, levelForResolution(src, degPerPixel, src->tilePixels()));
  // Pixel positions in the source's pyramid: columns depend on the longitude only and rows
  // on the latitude only, so they are computed once per column and per row.
  const int tw = src->tilePixels(), th = tw, z = sampler.samplerLevel();
  const double maxGy = tilesHigh(src->profile(), z) * static_cast<double>(th) - 1.0;
  std::vector<double> lats(size), lons(size);
  std::vector<SourceSampler::Axis> columns(size), rows(size);
  for (int k = 0; k < size; ++k) {
    lons[k] = extent.west + (k + 0.5) / size * extent.width();
    lats[k] = extent.south + (k + 0.5) / size * extent.height();
    if (src->profile() == Profile::SphericalMercator)
      lats[k] = std::clamp(lats[k], -kMercatorMaxLatitude + 1e-9, kMercatorMaxLatitude - 1e-9);
    double tx, ty;
    geoToTileUnits(src->profile(), z, lons[k], lats[k], tx, ty);
    columns[k] = SourceSampler::column(tx * tw - 0.5, tw);
    rows[k] = sampler.row(std::clamp(ty * th - 0.5, 0.0, maxGy), th);
  }
  // The layer's colour filters as offsets of 0..255, read here once.
  std::vector<osg::Vec3f> offsets;
  for (const auto& f : layer.colorFilters) offsets.push_back(f->offset * 255.0f);
  return layerPixelLoop(sampler, size, lons.data(), lats.data(), columns.data(), rows.data(), tw, th,
                        offsets.data(), offsets.size(), put);
}

}  // namespace

osg::ref_ptr<osg::Image> composeImage(const Map& map, const GeoExtent& extent, int size,
                                      const uint8_t background[3], bool* anyData) {
  std::vector<float> rgb(static_cast<size_t>(size) * size * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = background[0];
    rgb[i + 1] = background[1];
    rgb[i + 2] = background[2];
  }
  bool contributed = false;
  for (const osg::ref_ptr<Layer>& layer : map.imageLayers()) {
    if (layer->isSharedOnly() || layer->opacity() <= 0.0f) continue;
    float opacity = layer->opacity();
    contributed |= forEachLayerPixel(*layer, extent, size, [&](int i, int j, const float* c) TLV_RANGE_CHECKED {
      float a = c[3] / 255.0f * opacity;
      float* d = &rgb[(static_cast<size_t>(j) * size + i) * 3];
      for (int k = 0; k < 3; ++k) d[k] = d[k] * (1 - a) + c[k] * a;
    });
  }
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(size, size, 1, GL_RGB, GL_UNSIGNED_BYTE);
  uint8_t* out = image->data();
  for (size_t i = 0; i < rgb.size(); ++i) out[i] = static_cast<uint8_t>(rgb[i] + 0.5f);
  if (anyData) *anyData = contributed;
  return image;
}

osg::ref_ptr<osg::Image> composeLayerImage(Layer& layer, const GeoExtent& extent, int size) {
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  std::memset(image->data(), 0, static_cast<size_t>(size) * size * 4);
  uint8_t* out = image->data();
  bool any = forEachLayerPixel(layer, extent, size, [&](int i, int j, const float* c) TLV_RANGE_CHECKED {
    uint8_t* d = out + (static_cast<size_t>(j) * size + i) * 4;
    for (int k = 0; k < 4; ++k) d[k] = static_cast<uint8_t>(c[k] + 0.5f);
  });
  return any ? image : nullptr;
}

std::vector<float> sampleHeights(const Map& map, const GeoExtent& extent, int n) {
  std::vector<float> heights(static_cast<size_t>(n) * n, 0.0f);
  std::vector<bool> filled(heights.size(), false);
  double degPerSample = extent.width() / std::max(1, n - 1);
  auto layers = map.elevationLayers();
  // Later layers win, as they are laid over the earlier ones.
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (!(*it)->ensureOpen()) continue;
    TileSource* src = (*it)->source();
    if (!src->extent().intersects(extent)) continue;
    learnTileSize(src);
    int samples = std::max(1, src->tilePixels() - 1);
    SourceSampler sampler(src, levelForResolution(src, degPerSample, samples));
    for (int j = 0; j < n; ++j) {
      double lat = extent.south + extent.height() * j / (n - 1);
      for (int i = 0; i < n; ++i) {
        size_t idx = static_cast<size_t>(j) * n + i;
        if (filled[idx]) continue;
        double lon = extent.west + extent.width() * i / (n - 1);
        float h;
        if (sampler.height(lon, lat, h)) {
          heights[idx] = h;
          filled[idx] = true;
        }
      }
    }
  }
  return heights;
}

bool heightAt(const Map& map, double lonDeg, double latDeg, double& height, int maxLevel) {
  height = 0;
  auto layers = map.elevationLayers();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (!(*it)->ensureOpen()) continue;
    TileSource* src = (*it)->source();
    int level = maxLevel < 0 ? src->maxLevel() : std::min(maxLevel, src->maxLevel());
    SourceSampler sampler(src, std::max(level, src->minLevel()));
    float h;
    if (sampler.height(lonDeg, latDeg, h)) {
      height = h;
      return true;
    }
  }
  return false;
}

}  // namespace geo
