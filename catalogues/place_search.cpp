// Place search and matching over the place tree, with the folding table of the search.
#include "catalogues/place_search.h"

#include <cstring>
#include <string_view>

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

// Pairs of (replaced character, output) of the search folding.
const char16_t searchFoldTable[][2] = {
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
char16_t nameWork[nameWorkUnits];

// Maps `length` units of `source` through `map` into nameWork; returns the mapped length.
std::size_t mapInto(const char16_t* source, std::size_t length, const char16_t* map) {
  if (length > nameWorkUnits - 1) length = nameWorkUnits - 1;
  for (std::size_t i = 0; i < length; ++i) nameWork[i] = map[uint16_t(source[i])];
  return length;
}

bool containsPattern(const char16_t* text, std::size_t length, const char16_t* pattern) {
  if (patternLength > length) return false;
  return std::u16string_view(text, length).find(std::u16string_view(pattern, patternLength)) !=
         std::u16string_view::npos;
}

// The test of one string of `length` units against the text under the two switches.
bool matchesString(const char16_t* s, std::size_t length) {
  const FoldMaps& maps = foldMaps();
  if (!searchCaseSensitive && !searchWholeName)
    return containsPattern(nameWork, mapInto(s, length, maps.lowerFold), patternLowerFolded);
  if (!searchCaseSensitive && searchWholeName) {
    if (length != patternLength) return false;
    for (std::size_t i = 0; i < length; ++i)
      if (maps.lower[uint16_t(s[i])] != patternLower[i]) return false;
    return true;
  }
  if (searchCaseSensitive && !searchWholeName)
    return containsPattern(nameWork, mapInto(s, length, maps.fold), patternFolded);
  return length == patternLength && std::memcmp(s, searchText, length * 2) == 0;
}

void append(PlaceNode* place, int16_t altIndex) {
  if (placeSearchResultCount >= int32_t(placeSearchResults.size())) return;
  placeSearchResults[std::size_t(placeSearchResultCount++)] = {place->name, place, altIndex};
}

template <typename Visit>
void walkFiltered(Visit visit) {
  int32_t countryNumber = 0;
  int32_t regionNumber = 0;
  for (CountryNode* country = placeTree; country; country = country->next) {
    ++countryNumber;
    if (countryFilter != 0 && countryFilter != countryNumber) continue;
    for (RegionNode* region = country->firstRegion; region; region = region->next) {
      ++regionNumber;
      if (regionFilter != 0 && regionFilter != regionNumber) continue;
      for (PlaceNode* place = region->firstPlace; place; place = place->next) visit(place);
    }
  }
}

}  // namespace

void (*placeSearchProgressHook)(int) = noProgress;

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
  std::size_t nameLength = std::char_traits<char16_t>::length(place->name);
  if (matchesString(place->name, nameLength)) {
    append(place, 0);
    return 1;
  }
  if (searchAltNames != 1 || !place->alternativeNames || !place->alternativeNames[0]) return 0;
  const char16_t* piece = place->alternativeNames;
  for (int16_t index = 1;; ++index) {
    std::size_t length = 0;
    while (piece[length] && piece[length] != u',') {
      if (++length >= altNameLimit) return 0;
    }
    if (matchesString(piece, length)) {
      append(place, index);
      return 1;
    }
    if (!piece[length] || index == INT16_MAX) return 0;
    piece += length + 1;
  }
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
  auto passesKind = [](const PlaceNode* p) {
    return searchKindFilter != 1 || p->kind == 1002 || p->kind == 1004;
  };
  int64_t total = 0;
  walkFiltered([&](PlaceNode* p) { total += passesKind(p) ? 1 : 0; });
  if (total == 0) total = 1;

  int64_t done = 0;
  int lastPercent = 0;
  int lastWidth = -1;
  walkFiltered([&](PlaceNode* p) {
    double share = double(done) * 100.0 / double(total);
    int percent = int(share);
    if (percent != lastPercent) {
      lastPercent = percent;
      int width = int(share * progressBarWidth / 100.0);
      if (lastWidth < 0 || width > lastWidth + 10) {
        lastWidth = width;
        placeSearchProgressHook(width);
      }
    }
    if (!passesKind(p)) return;
    ++done;
    if (p->population < populationThreshold) return;
    if (!haveText) append(p, 0);
    else matchPlace(p);
  });
  placeSearchProgressHook(progressBarWidth);
}
