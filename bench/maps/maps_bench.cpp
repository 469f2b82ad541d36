// Elevation lookups per second (tile cached, tile loaded for each lookup) and MBTiles tile reads
// per second beside GDAL reading the same tiles, on the generated default packages. Prints the
// ratios at the end.
#include <benchmark/benchmark.h>
#include <gdal_priv.h>

#include <FreeImage.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "maps/elevation.h"
#include "maps/mb_tiles.h"
#include "model/project_settings.h"
#include "platform/text.h"

namespace {

const std::string kMaps = TLV_BINARY_DIR "/data/maps";
const std::string kElevation = kMaps + "/LandHeight/LandHeight.mbtiles";
const std::string kBaseMap = kMaps + "/BlueMarble/BlueMarble.mbtiles";
constexpr int kBaseLevel = 2;  // 8 x 4 JPEG tiles of 512 pixels

void openElevation(int cacheLimit) {
  openElevationDatabaseAt(platform::utf8ToUtf16(kElevation), 7, cacheLimit);
  projectSettings.mountainsOn = 1;
}

// Lookups inside a few tiles around the Alps that stay cached.
void BM_ElevationCached(benchmark::State& state) {
  openElevation(1024);
  double lon = 6.0, lat = 45.0;
  for (int i = 0; i < 16; ++i) elevationAt(6.0 + i * 0.5, 45.0 + (i % 4) * 0.5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(elevationAt(lon, lat));
    lon += 0.0137;
    lat += 0.0071;
    if (lon > 13.9) lon -= 7.9;
    if (lat > 46.9) lat -= 1.9;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ElevationCached);

// Every lookup finds its tile dropped and reads and decodes it again.
void BM_ElevationUncached(benchmark::State& state) {
  openElevation(2);  // holds one tile
  int i = 0;
  for (auto _ : state) {
    // Alternating between two land tiles: each lookup evicts the other.
    benchmark::DoNotOptimize(elevationAt((i & 1) ? 11.5 : 7.0, 47.0));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ElevationUncached);

// Reads the base level's 8 x 4 tiles in turn, one a benchmark iteration, and hands each
// tile's stored bytes to `use` before freeing them.
template <typename Use>
void readBaseTiles(benchmark::State& state, Use use) {
  MbTiles db;
  openMbTiles(&db, platform::utf8ToUtf16(kBaseMap), u"", 0, 0, 0, 0, 0, 0);
  int t = 0;
  for (auto _ : state) {
    uint64_t size = 0;
    uint8_t* data = readMbTilesTile(&db, size, kBaseLevel, t % 8, (t / 8) % 4);
    use(data, size);
    std::free(data);
    ++t;
  }
  closeMbTiles(&db);
  state.SetItemsProcessed(state.iterations());
}

// Raw tile reads: the stored bytes of each tile.
void BM_MbTilesRead(benchmark::State& state) {
  readBaseTiles(state, [&state](uint8_t* data, uint64_t size) {
    if (!data || size == 0) state.SkipWithError("tile missing");
    benchmark::DoNotOptimize(data);
  });
}
BENCHMARK(BM_MbTilesRead);

// Tile reads decoded into pixels, the work GDAL does for each block.
void BM_MbTilesReadDecoded(benchmark::State& state) {
  readBaseTiles(state, [&state](uint8_t* data, uint64_t size) {
    FIMEMORY* stream = FreeImage_OpenMemory(data, static_cast<DWORD>(size));
    FIBITMAP* image = FreeImage_LoadFromMemory(FIF_JPEG, stream, 0);
    if (!image) state.SkipWithError("tile not decoded");
    FreeImage_Unload(image);
    FreeImage_CloseMemory(stream);
  });
}
BENCHMARK(BM_MbTilesReadDecoded);

// GDAL reading the same tiles as blocks of its MBTiles driver (no block cache in between).
void BM_GdalMbTilesRead(benchmark::State& state) {
  GDALAllRegister();
  // GDAL reads every MBTiles file as spherical Mercator and warns about the geodetic bounds.
  CPLSetErrorHandler(CPLQuietErrorHandler);
  CPLSetConfigOption("GDAL_CACHEMAX", "0");
  auto* ds = static_cast<GDALDataset*>(GDALOpen(kBaseMap.c_str(), GA_ReadOnly));
  if (!ds) {
    state.SkipWithError("GDAL cannot open the base map");
    return;
  }
  std::vector<uint8_t> pixels(512 * 512 * 3);
  int bands[3] = {1, 2, 3};
  int t = 0;
  for (auto _ : state) {
    int x = (t % 8) * 512, y = ((t / 8) % 4) * 512;
    if (ds->RasterIO(GF_Read, x, y, 512, 512, pixels.data(), 512, 512, GDT_Byte, 3, bands, 3,
                     512 * 3, 1, nullptr) != CE_None) {
      state.SkipWithError("GDAL read failed");
    }
    ds->FlushCache();  // each read goes to the database again, as ours does
    ++t;
  }
  GDALClose(ds);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GdalMbTilesRead);

// Remembers items per second by benchmark name for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      auto it = r.counters.find("items_per_second");
      if (it != r.counters.end()) rates[r.benchmark_name()] = it->second;
    }
  }
  std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& r = reporter.rates;
  auto rate = [&](const char* name) { return r.count(name) ? r[name] : 0.0; };
  std::printf("\nelevationAt cached:   %.2f million lookups/s (target above 5)\n",
              rate("BM_ElevationCached") / 1e6);
  std::printf("elevationAt uncached: %.0f lookups/s\n", rate("BM_ElevationUncached"));
  double gdal = rate("BM_GdalMbTilesRead");
  if (gdal > 0) {
    std::printf("tile reads vs GDAL: raw %.1fx, decoded %.2fx (GDAL %.0f tiles/s)\n",
                rate("BM_MbTilesRead") / gdal, rate("BM_MbTilesReadDecoded") / gdal, gdal);
  }
  closeElevationDatabase();
  return 0;
}
