// Place search and matching over the place tree, with the folding table of the search.
#include "catalogues/place_search.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>

char16_t searchText[searchTextCapacity];
int32_t searchCaseSensitive = 0;
int32_t searchWholeName = 0;
int32_t searchAltNames = 1;
int32_t searchKindFilter = 0;
int32_t countryFilter = 0;
int32_t regionFilter = 0;
int32_t populationChoice = 0;
uint32_t populationThreshold = 0;
std::vector<PlaceSearchResult> placeSearchResults;
int32_t placeSearchResultCount = 0;

namespace {

void noProgress(int) {}

}  // namespace

// Pairs of (replaced character, output) of the search folding.
const char16_t searchFoldTable[59][2] = {
    {u'-', u' '},
    {u'\u0105', u'a'}, {u'\u00E1', u'a'}, {u'\u00E2', u'a'}, {u'\u0103', u'a'}, {u'\u00E4', u'a'},
    {u'\u00E0', u'a'}, {u'\u00E3', u'a'}, {u'\u00E5', u'a'}, {u'\u00E6', u'a'},
    {u'\u0107', u'c'}, {u'\u00E7', u'c'}, {u'\u010D', u'c'},
    {u'\u010F', u'd'}, {u'\u0111', u'd'},
    {u'\u00E9', u'e'}, {u'\u0119', u'e'}, {u'\u00EB', u'e'}, {u'\u011B', u'e'}, {u'\u00E8', u'e'},
    {u'\u00EA', u'e'},
    {u'\u00ED', u'i'}, {u'\u00EE', u'i'}, {u'\u012B', u'i'}, {u'\u00EC', u'i'}, {u'\u00EF', u'i'},
    {u'\u0142', u'l'}, {u'\u013E', u'l'}, {u'\u013A', u'l'},
    {u'\u0144', u'n'}, {u'\u0148', u'n'}, {u'\u00F1', u'n'},
    {u'\u00F3', u'o'}, {u'\u00F4', u'o'}, {u'\u0151', u'o'}, {u'\u00F6', u'o'}, {u'\u00F2', u'o'},
    {u'\u00F5', u'o'},
    {u'\u0155', u'r'}, {u'\u0159', u'r'},
    {u'\u015B', u's'}, {u'\u0161', u's'}, {u'\u015F', u's'}, {u'\u00DF', u's'},
    {u'\u0165', u't'}, {u'\u0163', u't'},
    {u'\u016F', u'u'}, {u'\u00FA', u'u'}, {u'\u0171', u'u'}, {u'\u00FC', u'u'}, {u'\u00FB', u'u'},
    {u'\u00F9', u'u'},
    {u'\u00D7', u'x'},
    {u'\u00FD', u'y'}, {u'\u00FF', u'y'},
    {u'\u017A', u'z'}, {u'\u017E', u'z'}, {u'\u017C', u'z'},
    {0, 0}};
static_assert(sizeof searchFoldTable / sizeof searchFoldTable[0] == 59, "58 pairs and the end");

namespace {

// The table expanded to every 16-bit unit, once, so that folding is one lookup per unit:
// foldMap folds, lowerFoldMap lower-cases A-Z first and then folds.
struct FoldMaps {
  char16_t fold[65536];
  char16_t lowerFold[65536];
  char16_t lower[65536];
  FoldMaps() {
    for (uint32_t c = 0; c < 65536; ++c) fold[c] = lower[c] = char16_t(c);
    for (int i = 0; searchFoldTable[i][0]; ++i) fold[searchFoldTable[i][0]] = searchFoldTable[i][1];
    for (char16_t c = u'A'; c <= u'Z'; ++c) lower[c] = char16_t(c + 32);
    for (uint32_t c = 0; c < 65536; ++c) lowerFold[c] = fold[lower[c]];
  }
};

const FoldMaps& foldMaps() {
  static const FoldMaps maps;
  return maps;
}

// Working copies of names hold 514 units; longer names are compared by their first 513.
constexpr std::size_t nameWorkUnits = 514;
// An alternative name takes part only when it is shorter than this.
constexpr std::size_t altNameLimit = 200;

char16_t patternLower[searchTextCapacity + 1];
char16_t patternLowerFolded[searchTextCapacity + 1];
char16_t patternFolded[searchTextCapacity + 1];
std::size_t patternLength = 0;

// Whether `length` units of `s`, each mapped through `map`, contain the pattern.
bool containsMapped(const char16_t* s, std::size_t length, const char16_t* map,
                    const char16_t* pattern) {
  if (length > nameWorkUnits - 1) length = nameWorkUnits - 1;
  if (patternLength > length) return false;
  const char16_t first = pattern[0];
  const std::size_t last = length - patternLength;
  for (std::size_t i = 0; i <= last; ++i) {
    if (map[uint16_t(s[i])] != first) continue;
    std::size_t k = 1;
    while (k < patternLength && map[uint16_t(s[i + k])] == pattern[k]) ++k;
    if (k == patternLength) return true;
  }
  return false;
}

// The test of one string of `length` units against the text under the two switches.
bool matchesString(const char16_t* s, std::size_t length) {
  const FoldMaps& maps = foldMaps();
  if (!searchCaseSensitive && !searchWholeName)
    return containsMapped(s, length, maps.lowerFold, patternLowerFolded);
  if (!searchCaseSensitive && searchWholeName) {
    if (length != patternLength) return false;
    for (std::size_t i = 0; i < length; ++i)
      if (maps.lower[uint16_t(s[i])] != patternLower[i]) return false;
    return true;
  }
  if (searchCaseSensitive && !searchWholeName)
    return containsMapped(s, length, maps.fold, patternFolded);
  return length == patternLength && std::memcmp(s, searchText, length * 2) == 0;
}

// 0 when the place does not match; 1 + k when it matches by alternative name k (k = 0: name).
int matchIndexOf(const PlaceNode* place) {
  std::size_t nameLength = std::char_traits<char16_t>::length(place->name);
  if (matchesString(place->name, nameLength)) return 1;
  if (searchAltNames != 1 || !place->alternativeNames || !place->alternativeNames[0]) return 0;
  const char16_t* piece = place->alternativeNames;
  for (int index = 1;; ++index) {
    std::size_t length = 0;
    while (piece[length] && piece[length] != u',') {
      if (++length >= altNameLimit) return 0;
    }
    if (matchesString(piece, length)) return 1 + index;
    if (!piece[length] || index == INT16_MAX) return 0;
    piece += length + 1;
  }
}

void append(PlaceNode* place, int16_t altIndex) {
  if (placeSearchResultCount >= int32_t(placeSearchResults.size())) return;
  placeSearchResults[std::size_t(placeSearchResultCount++)] = {place->name, place, altIndex};
}

// The regions that the country and region filters enter, in walk order.
std::vector<RegionNode*> enteredRegions() {
  std::vector<RegionNode*> regions;
  int32_t countryNumber = 0;
  int32_t regionNumber = 0;
  for (CountryNode* country = placeTree; country; country = country->next) {
    ++countryNumber;
    if (countryFilter != 0 && countryFilter != countryNumber) continue;
    for (RegionNode* region = country->firstRegion; region; region = region->next) {
      ++regionNumber;
      if (regionFilter != 0 && regionFilter != regionNumber) continue;
      regions.push_back(region);
    }
  }
  return regions;
}

bool passesKind(const PlaceNode* p) {
  return searchKindFilter != 1 || p->kind == 1002 || p->kind == 1004;
}

// Tests one place that passed the kind filter; returns its result or a null place.
PlaceSearchResult resultFor(PlaceNode* p, bool haveText) {
  if (p->population < populationThreshold) return {nullptr, nullptr, 0};
  if (!haveText) return {p->name, p, 0};
  int match = matchIndexOf(p);
  if (!match) return {nullptr, nullptr, 0};
  return {p->name, p, int16_t(match - 1)};
}

// Draws the bar by the dialog's rule: at a new whole percentage, when nothing was drawn yet in
// this search or the width grew by more than 10 pixels.
struct ProgressBar {
  int64_t total;
  int lastPercent = 0;
  int lastWidth = -1;
  void update(int64_t done) {
    double share = double(done) * 100.0 / double(total);
    int percent = int(share);
    if (percent == lastPercent) return;
    lastPercent = percent;
    int width = int(share * progressBarWidth / 100.0);
    if (lastWidth < 0 || width > lastWidth + 10) {
      lastWidth = width;
      placeSearchProgressHook(width);
    }
  }
};

void searchSerially(const std::vector<RegionNode*>& regions, int64_t total, bool haveText) {
  ProgressBar bar{total};
  int64_t done = 0;
  for (RegionNode* region : regions) {
    for (PlaceNode* p = region->firstPlace; p; p = p->next) {
      bar.update(done);
      if (!passesKind(p)) continue;
      ++done;
      PlaceSearchResult r = resultFor(p, haveText);
      if (r.place) append(r.place, r.altIndex);
    }
  }
}

void searchInParallel(const std::vector<RegionNode*>& regions,
                      const std::vector<int64_t>& regionPlaces, int64_t total, bool haveText) {
  unsigned threads = std::thread::hardware_concurrency();
  threads = threads < 2 ? 2 : (threads > 8 ? 8 : threads);
  // Contiguous runs of regions with about the same number of places each.
  int64_t allPlaces = 0;
  for (int64_t n : regionPlaces) allPlaces += n;
  std::vector<std::size_t> bounds = {0};
  int64_t acc = 0;
  for (std::size_t i = 0; i < regions.size(); ++i) {
    acc += regionPlaces[i];
    if (acc * int64_t(threads) >= allPlaces * int64_t(bounds.size()) && bounds.size() < threads)
      bounds.push_back(i + 1);
  }
  if (bounds.back() != regions.size()) bounds.push_back(regions.size());
  const std::size_t parts = bounds.size() - 1;
  // Each part writes into its own window of the result array (a part cannot have more results
  // than places); the windows are closed up in order afterwards.
  std::vector<std::size_t> windowStart(parts + 1, 0);
  for (std::size_t t = 0; t < parts; ++t) {
    int64_t places = 0;
    for (std::size_t i = bounds[t]; i < bounds[t + 1]; ++i) places += regionPlaces[i];
    windowStart[t + 1] = windowStart[t] + std::size_t(places);
  }
  if (placeSearchResults.size() < windowStart[parts]) placeSearchResults.resize(windowStart[parts]);
  std::vector<std::size_t> partCount(parts, 0);
  std::vector<std::atomic<int64_t>> partDone(parts);
  std::atomic<std::size_t> finished{0};
  std::vector<std::thread> workers;
  for (std::size_t t = 0; t < parts; ++t) {
    partDone[t] = 0;
    workers.emplace_back([&, t]() {
      int64_t done = 0;
      PlaceSearchResult* out = placeSearchResults.data() + windowStart[t];
      std::size_t count = 0;
      for (std::size_t i = bounds[t]; i < bounds[t + 1]; ++i) {
        for (PlaceNode* p = regions[i]->firstPlace; p; p = p->next) {
          if (!passesKind(p)) continue;
          if ((++done & 4095) == 0) partDone[t].store(done, std::memory_order_relaxed);
          PlaceSearchResult r = resultFor(p, haveText);
          if (r.place && count < windowStart[t + 1] - windowStart[t]) out[count++] = r;
        }
      }
      partCount[t] = count;
      partDone[t].store(done, std::memory_order_relaxed);
      finished.fetch_add(1);
    });
  }
  // The bar is drawn from this thread only, from the workers' counts.
  ProgressBar bar{total};
  while (finished.load() < parts) {
    int64_t done = 0;
    for (auto& d : partDone) done += d.load(std::memory_order_relaxed);
    bar.update(done);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (std::thread& w : workers) w.join();
  std::size_t kept = 0;
  for (std::size_t t = 0; t < parts; ++t) {
    if (kept != windowStart[t] && partCount[t] > 0)
      std::memmove(&placeSearchResults[kept], &placeSearchResults[windowStart[t]],
                   partCount[t] * sizeof(PlaceSearchResult));
    kept += partCount[t];
  }
  placeSearchResultCount = int32_t(kept);
}

}  // namespace

void (*placeSearchProgressHook)(int) = noProgress;
int64_t parallelSearchThreshold = 200000;

uint32_t populationThresholdOf(int32_t choice) {
  static const uint32_t thresholds[] = {0, 50000, 100000, 250000, 500000, 1000000};
  return choice >= 0 && choice < 6 ? thresholds[choice] : 0;
}

void foldForSearch(char16_t* destination, const char16_t* source) {
  const FoldMaps& maps = foldMaps();
  do {
    *destination++ = maps.fold[uint16_t(*source)];
  } while (*source++);
}

int matchPlace(PlaceNode* place) {
  int match = matchIndexOf(place);
  if (!match) return 0;
  append(place, int16_t(match - 1));
  return 1;
}

void searchPlaces() {
  placeSearchResultCount = 0;
  if (placeSearchResults.size() < std::size_t(placeNodeCount))
    placeSearchResults.resize(std::size_t(placeNodeCount));
  searchText[searchTextCapacity - 1] = 0;
  patternLength = std::char_traits<char16_t>::length(searchText);
  const bool haveText = patternLength > 0;
  if (haveText) {
    const FoldMaps& maps = foldMaps();
    for (std::size_t i = 0; i <= patternLength; ++i) {
      patternLower[i] = maps.lower[uint16_t(searchText[i])];
      patternLowerFolded[i] = maps.lowerFold[uint16_t(searchText[i])];
      patternFolded[i] = maps.fold[uint16_t(searchText[i])];
    }
  }
  // Counting pass: the places the kind filter lets through, for the progress bar.
  std::vector<RegionNode*> regions = enteredRegions();
  std::vector<int64_t> regionPlaces(regions.size(), 0);
  int64_t total = 0;
  for (std::size_t i = 0; i < regions.size(); ++i) {
    regionPlaces[i] = regions[i]->placeCount;
    total += searchKindFilter == 1 ? regions[i]->markedPlaceCount : regions[i]->placeCount;
  }
  const int64_t walked = total;
  if (total == 0) total = 1;
  if (walked > parallelSearchThreshold) searchInParallel(regions, regionPlaces, total, haveText);
  else searchSerially(regions, total, haveText);
  placeSearchProgressHook(progressBarWidth);
}
