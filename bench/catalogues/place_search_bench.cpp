// Place search over a synthetic database of the full edition's size (4,526,205 places): a text
// found at the start of names, one found inside names, one found only in alternative names, and
// "Münch" typed key by key (on one thread and split). The reference is a bare scan that looks
// for the same text in every name without folding. Also the time and memory the search index
// costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string_view>

#include "catalogues/place_search.h"
#include "catalogues/place_search_index.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "tools/placegen/place_file_writer.h"

namespace {

constexpr int32_t syntheticPlaces = 4526205;

std::u16string syntheticName(std::mt19937& random) {
  static const char16_t* syllables[] = {u"ber", u"lin", u"ham", u"burg", u"mun", u"chen", u"dor",
                                        u"ten", u"sa", u"vo", u"na", u"ri", u"kel", u"stadt",
                                        u"fel", u"mar", u"o", u"\u00E9", u"lo", u"gra"};
  std::u16string name;
  int parts = 2 + int(random() % 3);
  for (int i = 0; i < parts; ++i) name += syllables[random() % 20];
  name[0] = char16_t(name[0] - 32 * (name[0] >= u'a' && name[0] <= u'z'));
  return name;
}

bool buildDatabase() {
  static bool built = false;
  if (built) return true;
  std::mt19937 random(2024);
  std::vector<unsigned char> bytes;
  bytes.reserve(size_t(syntheticPlaces) * 80);
  for (int32_t i = 0; i < syntheticPlaces; ++i) {
    placetools::PlaceRecord r;
    int country = (i / 22631) % 200;  // about 200 countries of 20 regions each
    r.countryCode = uint16_t(((u'A' + country / 26) << 8) | (u'A' + country % 26));
    r.regionCode = 10000 + i / 1131;
    r.population = uint32_t(random() % 200000);
    r.kind = uint16_t(i % 7 == 0 ? 1002 : 1000);
    r.name = syntheticName(random);
    r.alternativeNames = syntheticName(random) + u"," + syntheticName(random);
    if (i % 1000 == 0) r.alternativeNames += u",Quellwasser";
    placetools::appendPlaceRecord(bytes, r);
  }
  std::string folder = platform::makePrivateTempFolder("tlv-place-bench");
  std::string path = folder + "/places.bin";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  bytes = {};
  int32_t result = loadPlaceDatabaseFrom(path);
  platform::removeFolderTree(folder);
  std::printf("synthetic database: %d places loaded\n", placesLoaded);
  built = result == 0 && placesLoaded == syntheticPlaces;
  // The dialog allocates its result array once per opening, not per search.
  searchText[0] = 0;
  searchPlaces();
  return built;
}

// The reference: one thread looks for a text in every name, unfolded, without filters.
int32_t referenceScan() {
  int32_t hits = 0;
  for (CountryNode* c = placeTree; c; c = c->next)
    for (RegionNode* r = c->firstRegion; r; r = r->next)
      for (PlaceNode* p = r->firstPlace; p; p = p->next)
        hits += std::u16string_view(p->name).find(u"ndor") != std::u16string_view::npos;
  return hits;
}

double millisecondsOf(void (*work)()) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void runSearch(benchmark::State& state, const char16_t* text) {
  if (!buildDatabase()) {
    state.SkipWithError("database not built");
    return;
  }
  platform::u16ToArray(searchText, text);
  searchAltNames = 1;
  double searchMs = 0, referenceMs = 0;
  for (auto _ : state) {
    // The same text again would only narrow the last results: each search scans in full.
    forgetLastPlaceSearch();
    searchMs += millisecondsOf([] { searchPlaces(); });
    state.PauseTiming();
    referenceMs += millisecondsOf([] { benchmark::DoNotOptimize(referenceScan()); });
    state.ResumeTiming();
  }
  state.counters["results"] = placeSearchResultCount;
  // Below 1: the search is faster than a bare single-threaded scan of the names.
  state.counters["vs_reference"] = searchMs / referenceMs;
}

void BM_ReferenceNameScan(benchmark::State& state) {
  if (!buildDatabase()) {
    state.SkipWithError("database not built");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(referenceScan());
}

void BM_PrefixSearch(benchmark::State& state) { runSearch(state, u"Berlin"); }
void BM_InfixSearch(benchmark::State& state) { runSearch(state, u"ndor"); }
void BM_AlternativeNameSearch(benchmark::State& state) { runSearch(state, u"quellwasser"); }

// The prefixes of "Münch" typed one key at a time; one counter per key, in milliseconds.
void BM_TypedKeys(benchmark::State& state) {
  if (!buildDatabase()) {
    state.SkipWithError("database not built");
    return;
  }
  static const char16_t* const keys[] = {u"M", u"M\u00FC", u"M\u00FCn", u"M\u00FCnc", u"M\u00FCnch"};
  // Arg 1: every search on this thread alone.
  double ms[5] = {};
  int32_t results[5] = {};
  if (state.range(0) == 1) parallelSearchThreshold = 1 << 30;
  for (auto _ : state) {
    for (int k = 0; k < 5; ++k) {
      platform::u16ToArray(searchText, keys[k]);
      ms[k] += millisecondsOf([] { searchPlaces(); });
      results[k] = placeSearchResultCount;
    }
  }
  for (int k = 0; k < 5; ++k) {
    state.counters["key" + std::to_string(k + 1) + "_ms"] = ms[k] / double(state.iterations());
    state.counters["key" + std::to_string(k + 1) + "_results"] = results[k];
  }
  parallelSearchThreshold = 200000;
}

// Building the index over the loaded places (done once when the place file loads).
void BM_IndexBuild(benchmark::State& state) {
  if (!buildDatabase()) {
    state.SkipWithError("database not built");
    return;
  }
  double ms = 0;
  for (auto _ : state) ms += millisecondsOf([] { buildPlaceSearchIndex(); });
  state.counters["build_ms"] = ms / double(state.iterations());
  state.counters["index_MB"] = double(placeSearchIndexBytes()) / (1024.0 * 1024.0);
  state.counters["bytes_per_place"] = double(placeSearchIndexBytes()) / double(placesLoaded);
}

BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TypedKeys)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReferenceNameScan)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PrefixSearch)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_InfixSearch)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AlternativeNameSearch)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
