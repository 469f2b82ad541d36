// Place search and matching over the place tree, with the folding table of the search.
//
// Sections: the result list; folding and matching; the progress bar and the search without the
// index; the search over the index; the entry points.
#include "catalogues/place_search.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "catalogues/place_search_index.h"
#include "platform/hook_registry.h"

char16_t searchText[searchTextCapacity];
int32_t searchCaseSensitive = 0;
int32_t searchWholeName = 0;
int32_t searchAltNames = 1;
int32_t searchKindFilter = 0;
int32_t countryFilter = 0;
int32_t regionFilter = 0;
int32_t populationChoice = 0;
uint32_t populationThreshold = 0;
PlaceSearchResultList placeSearchResults;
int32_t placeSearchResultCount = 0;

// ---- the result list ----------------------------------------------------------------------------

namespace {

void noProgress(int) {}

// A position no result can have: written over results whose places can no longer be found.
constexpr uint32_t lostPlace = UINT32_MAX;

}  // namespace

// The search over the index writes its results straight into the list's buffers.
struct PlaceSearchResultWriter {
  // The results shown now (the candidates of a narrowing search).
  static const uint32_t* shown(const PlaceSearchResultList& list) {
    return list.places_[list.current_].data();
  }
  // The other buffer, which the search fills; showSpare then shows it.
  static uint32_t* spare(PlaceSearchResultList& list) { return list.places_[1 - list.current_].data(); }
  static int16_t* altIndex(PlaceSearchResultList& list) { return list.altIndex_.data(); }
  static void showSpare(PlaceSearchResultList& list) {
    list.current_ = 1 - list.current_;
    list.byIndex_ = true;
    list.indexGeneration_ = placeSearchIndex.generation;
    list.databaseGeneration_ = placeDatabaseGeneration();
    ++list.stamp_;
  }
  static uint64_t stamp(const PlaceSearchResultList& list) { return list.stamp_; }
};

void PlaceSearchResultList::allocate(std::size_t count) {
  release();
  for (std::vector<uint32_t>& buffer : places_) buffer.assign(count, lostPlace);
  altIndex_.assign(count, 0);
}

void PlaceSearchResultList::release() {
  for (std::vector<uint32_t>& buffer : places_) buffer = std::vector<uint32_t>();
  altIndex_ = std::vector<int16_t>();
  current_ = 0;
  byIndex_ = false;
  indexGeneration_ = 0;
  databaseGeneration_ = 0;
  ++stamp_;
}

PlaceSearchResult PlaceSearchResultList::operator[](std::size_t i) const {
  if (i >= size()) return {};
  const uint32_t position = places_[current_][i];
  PlaceNode* place = nullptr;
  if (byIndex_) {
    const PlaceSearchIndex& index = placeSearchIndex;
    if (!index.ready || index.generation != indexGeneration_ || position >= index.placeCount())
      return {};
    place = index.place(position);
  } else {
    PlaceNode* base = placeNodeArray();
    if (!base || databaseGeneration_ != placeDatabaseGeneration() ||
        position >= uint32_t(std::max(placeNodeCount, 0)))
      return {};
    place = base + position;
  }
  return {place->name, place, altIndex_[i]};
}

bool PlaceSearchResultList::append(const PlaceNode* place, int16_t altIndex) {
  const std::size_t at = std::size_t(std::max(placeSearchResultCount, 0));
  PlaceNode* base = placeNodeArray();
  if (at >= size() || !base || place < base || place >= base + std::max(placeNodeCount, 0))
    return false;
  std::vector<uint32_t>& places = places_[current_];
  const uint64_t database = placeDatabaseGeneration();
  if (byIndex_ || databaseGeneration_ != database) {
    // The results before this one were written by a search over the index, or against other
    // places: they become node positions too, or unreadable when their places are gone.
    const PlaceSearchIndex& index = placeSearchIndex;
    const bool readable = databaseGeneration_ == database &&
                          (!byIndex_ || (index.ready && index.generation == indexGeneration_));
    for (std::size_t k = 0; k < at; ++k) {
      const uint32_t position = places[k];
      if (!readable || position == lostPlace) places[k] = lostPlace;
      else if (byIndex_) places[k] = position < index.placeCount() ? index.placeNode[position] : lostPlace;
    }
    byIndex_ = false;
    databaseGeneration_ = database;
  }
  places[at] = uint32_t(place - base);
  altIndex_[at] = altIndex;
  ++placeSearchResultCount;
  ++stamp_;
  return true;
}

// ---- folding and matching -----------------------------------------------------------------------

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

void append(PlaceNode* place, int16_t altIndex) { placeSearchResults.append(place, altIndex); }

bool passesKind(const PlaceNode* p) {
  return searchKindFilter != 1 || p->kind == 1002 || p->kind == 1004;
}

bool passesFilters(const PlaceNode* p) {
  return passesKind(p) && p->population >= populationThreshold;
}

// ---- the progress bar and the search without the index ------------------------------------------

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

// The search without the index (it could not be built): the places of the entered regions are
// walked through their lists and each name is folded as it is compared.
void walkTheTree(bool haveText) {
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
  int64_t total = 0;
  for (RegionNode* region : regions)
    total += searchKindFilter == 1 ? region->markedPlaceCount : region->placeCount;
  ProgressBar bar{total > 0 ? total : 1};
  int64_t done = 0;
  for (RegionNode* region : regions) {
    for (PlaceNode* p = region->firstPlace; p; p = p->next) {
      bar.update(done);
      if (!passesKind(p)) continue;
      ++done;
      if (p->population < populationThreshold) continue;
      if (!haveText) append(p, 0);
      else matchPlace(p);
    }
  }
}

// ---- the search over the index ------------------------------------------------------------------

// Places [first, last) of the index, in walk order.
struct PlaceRange {
  uint32_t first, last;
};

// The places the country and region filters enter, as runs of the index.
std::vector<PlaceRange> enteredPlaceRanges() {
  const std::vector<uint32_t>& regionStart = placeSearchIndex.regionStart;
  std::vector<PlaceRange> ranges;
  int32_t countryNumber = 0;
  int32_t regionNumber = 0;  // counted over the entered countries only
  std::size_t region = 0;    // position in the index, counted over all regions
  for (CountryNode* country = placeTree; country; country = country->next) {
    ++countryNumber;
    const bool entered = countryFilter == 0 || countryFilter == countryNumber;
    for (RegionNode* r = country->firstRegion; r; r = r->next, ++region) {
      if (!entered) continue;
      ++regionNumber;
      if (regionFilter != 0 && regionFilter != regionNumber) continue;
      if (region + 1 >= regionStart.size()) continue;
      const uint32_t first = regionStart[region], last = regionStart[region + 1];
      if (first == last) continue;
      if (!ranges.empty() && ranges.back().last == first) ranges.back().last = last;
      else ranges.push_back({first, last});
    }
  }
  return ranges;
}

// The first position in [from, limit) where the `length` bytes of `pattern` start in `text`,
// or `limit`. Reads up to limit + length + 14 bytes of text, which the index's padding allows.
std::size_t findPattern(const uint8_t* text, std::size_t from, std::size_t limit,
                        const uint8_t* pattern, std::size_t length) {
#if defined(__SSE2__)
  // Sixteen starting positions at a time: those whose first and last bytes both agree with the
  // pattern's are compared in full.
  const __m128i first = _mm_set1_epi8(char(pattern[0]));
  const __m128i last = _mm_set1_epi8(char(pattern[length - 1]));
  for (std::size_t i = from; i < limit; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + length - 1));
    unsigned mask = unsigned(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
    if (limit - i < 16) mask &= (1u << (limit - i)) - 1u;
    while (mask) {
      const std::size_t at = i + std::size_t(__builtin_ctz(mask));
      if (length <= 2 || std::memcmp(text + at + 1, pattern + 1, length - 2) == 0) return at;
      mask &= mask - 1;
    }
  }
  return limit;
#else
  for (std::size_t i = from; i < limit;) {
    const void* found = std::memchr(text + i, pattern[0], limit - i);
    if (!found) return limit;
    const std::size_t at = std::size_t(static_cast<const uint8_t*>(found) - text);
    if (std::memcmp(text + at, pattern, length) == 0) return at;
    i = at + 1;
  }
  return limit;
#endif
}

// What every part of one search shares, read only.
struct IndexedSearch {
  bool haveText = false;
  // The search text lower-cased, folded and encoded like the index.
  uint8_t pattern[3 * searchTextCapacity];
  std::size_t patternBytes = 0;
  // Case-insensitive and part of a name: the index alone decides, and the piece of the first
  // hit is the alternative-name index. Otherwise a hit only marks a candidate (whatever matches
  // the text also matches it lower-cased and folded), which the full test then decides.
  bool indexDecides = false;
  bool wholeName = false;
  bool altNames = false;
  bool filtersPlaces = false;  // a kind or population filter is on
  // Narrowing: only the places listed by the previous search are tested (see LastSearch).
  const uint32_t* candidates = nullptr;
  // Where the results go (see PlaceSearchResultWriter).
  uint32_t* places = nullptr;
  int16_t* altIndex = nullptr;
};

// The settings of the last search over the index whose results a longer text can only narrow:
// case-insensitive, part of a name, with a text. When the next text holds this one (both
// lower-cased and folded) under the same filters, every place it matches was listed by this
// search, so the next search tests only those places, which placeSearchResults still holds
// while its stamp is the one this search left.
struct LastSearch {
  bool valid = false;
  uint64_t indexGeneration = 0;
  uint64_t resultStamp = 0;
  std::u16string text;  // lower-cased and folded
  int32_t altNames = 0, kindFilter = 0, country = 0, region = 0;
  uint32_t population = 0;
  std::size_t count = 0;
};
LastSearch lastSearch;

// Where one part of a search puts its results: index positions and alternative-name indices.
struct Output {
  uint32_t* places;
  int16_t* altIndex;
  std::size_t count = 0;
  void add(uint32_t place, int16_t alt) {
    places[count] = place;
    altIndex[count++] = alt;
  }
};

// Decides place r, whose earliest hit (that no earlier hit ruled out) starts at byte `hit`;
// returns the byte where the scan goes on.
std::size_t takeHit(const IndexedSearch& search, uint32_t r, std::size_t hit, Output& out) {
  const PlaceSearchIndex& index = placeSearchIndex;
  const uint8_t* text = index.text.data();
  const std::size_t first = index.placeStart[r], next = index.placeStart[r + 1];
  if (search.filtersPlaces && !passesFilters(index.place(r))) return next;
  const std::size_t pieceIndex = std::size_t(std::count(text + first, text + hit, uint8_t(0)));
  // A first hit past the name means the name does not hold the text.
  if (pieceIndex > 0 && !search.altNames) return next;
  if (search.indexDecides) {
    out.add(r, int16_t(pieceIndex));
    return next;
  }
  const std::size_t m = search.patternBytes;
  if (search.wholeName && !((hit == first || text[hit - 1] == 0) && text[hit + m] == 0))
    return hit + 1;
  const int match = matchIndexOf(index.place(r));
  if (match) out.add(r, int16_t(match - 1));
  return next;
}

// The bytes scanned, places listed without a text, or candidates tested between two progress
// reports.
constexpr std::size_t sliceBytes = 1 << 18;
constexpr uint32_t slicePlaces = 1 << 14;

#if defined(__SSE2__)
// The number of set bits, for masks that have few (the build targets processors without a
// population count instruction, where the builtin is a library call).
inline int countBits(unsigned mask) {
  int n = 0;
  for (; mask; mask &= mask - 1) ++n;
  return n;
}

// The test of one place by a search that the index alone decides: the first hit of the text
// among the place's names, bytes [begin, end) of the index text. Returns the number of name
// ends before the hit, which is the alternative-name index, or -1 without a hit. A hit never
// spans a name end, as the text holds no 0 byte; blocks may read past the place, which the
// index's padding allows at its end.
struct PlaceTest {
  const uint8_t* text;
  const uint8_t* pattern;
  std::size_t m;
  __m128i firstByte, lastByte, zero;
  explicit PlaceTest(const IndexedSearch& search)
      : text(placeSearchIndex.text.data()), pattern(search.pattern), m(search.patternBytes),
        firstByte(_mm_set1_epi8(char(search.pattern[0]))),
        lastByte(_mm_set1_epi8(char(search.pattern[search.patternBytes - 1]))),
        zero(_mm_setzero_si128()) {}
  int firstHitName(std::size_t begin, std::size_t end) const {
    if (end - begin < m) return -1;
    const std::size_t limit = end - m + 1;  // starting positions lie below it
    int names = 0;
    for (std::size_t i = begin; i < limit; i += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + m - 1));
      unsigned mask = unsigned(_mm_movemask_epi8(
          _mm_and_si128(_mm_cmpeq_epi8(a, firstByte), _mm_cmpeq_epi8(b, lastByte))));
      if (limit - i < 16) mask &= (1u << (limit - i)) - 1u;
      const unsigned ends = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(a, zero)));
      for (; mask; mask &= mask - 1) {
        const unsigned bit = unsigned(__builtin_ctz(mask));
        if (m <= 2 || std::memcmp(text + i + bit + 1, pattern + 1, m - 2) == 0)
          return names + countBits(ends & ((1u << bit) - 1u));
      }
      // A block without the hit lies wholly inside the place unless it is the last.
      names += countBits(ends);
    }
    return -1;
  }
};

// Lists place r by the name of its first hit (altIndex, see PlaceTest), under the filters.
inline void takePlace(const IndexedSearch& search, uint32_t r, int altIndex, Output& out) {
  if (altIndex < 0) return;
  // A first hit past the name means the name does not hold the text.
  if (altIndex > 0 && !search.altNames) return;
  if (search.filtersPlaces && !passesFilters(placeSearchIndex.place(r))) return;
  out.add(r, int16_t(altIndex));
}

// The scan of a search that the index alone decides, place by place. A short text such as a
// first key is found in most places; this way a hit costs a few vector operations, not a new
// search from the next place on. `report` gets the bytes done.
template <typename Report>
void scanPlaces(const IndexedSearch& search, PlaceRange range, Output& out, int64_t& done,
                Report report) {
  const uint32_t* start = placeSearchIndex.placeStart.data();
  const PlaceTest test(search);
  const std::size_t rangeBegin = start[range.first];
  const int64_t doneBefore = done;
  std::size_t reported = rangeBegin;
  for (uint32_t r = range.first; r < range.last; ++r) {
    const std::size_t begin = start[r];
    if (begin - reported >= sliceBytes) {
      reported = begin;
      done = doneBefore + int64_t(begin - rangeBegin);
      report(done);
    }
    takePlace(search, r, test.firstHitName(begin, start[r + 1]), out);
  }
  done = doneBefore + int64_t(start[range.last] - rangeBegin);
  report(done);
}
#endif

// Searches one run of places. `report` is called now and then with the work done so far (bytes
// scanned, or places listed without a text).
template <typename Report>
void searchRange(const IndexedSearch& search, PlaceRange range, Output& out, int64_t& done,
                 Report report) {
  const PlaceSearchIndex& index = placeSearchIndex;
#if defined(__SSE2__)
  // Texts of one or two bytes (a first key) are found in a large share of the places; a longer
  // one is rare enough that the scan across places, which stops only at hits, does better.
  if (search.haveText && search.indexDecides && search.patternBytes <= 2) {
    scanPlaces(search, range, out, done, report);
    return;
  }
#endif
  if (!search.haveText) {
    for (uint32_t r = range.first; r < range.last;) {
      const uint32_t sliceBegin = r;
      const uint32_t sliceEnd = range.last - r > slicePlaces ? r + slicePlaces : range.last;
      for (; r < sliceEnd; ++r)
        if (!search.filtersPlaces || passesFilters(index.place(r))) out.add(r, 0);
      done += int64_t(sliceEnd - sliceBegin);
      report(done);
    }
    return;
  }
  const uint8_t* text = index.text.data();
  const uint32_t* start = index.placeStart.data();
  const std::size_t m = search.patternBytes;
  const std::size_t rangeBegin = start[range.first], rangeEnd = start[range.last];
  const int64_t doneBefore = done;
  // Starting positions lie below `limit`.
  const std::size_t limit = rangeEnd - rangeBegin >= m ? rangeEnd - m + 1 : rangeBegin;
  std::size_t pos = rangeBegin;
  uint32_t r = range.first;
  while (pos < limit) {
    const std::size_t sliceLimit = limit - pos > sliceBytes ? pos + sliceBytes : limit;
    const std::size_t hit = findPattern(text, pos, sliceLimit, search.pattern, m);
    if (hit == sliceLimit) {
      pos = sliceLimit;
      done = doneBefore + int64_t(pos - rangeBegin);
      report(done);
      continue;
    }
    // The place holding the hit: usually one of the next few, so step before searching.
    for (int step = 0; step < 8 && start[r + 1] <= hit; ++step) ++r;
    if (start[r + 1] <= hit)
      r = uint32_t(std::upper_bound(start + r + 1, start + range.last + 1, uint32_t(hit)) - start - 1);
    pos = takeHit(search, r, hit, out);
  }
  done = doneBefore + int64_t(rangeEnd - rangeBegin);
  report(done);
}

// Tests the candidates [first, last) of a narrowing search, each within its own place.
template <typename Report>
void searchCandidates(const IndexedSearch& search, std::size_t first, std::size_t last,
                      Output& out, int64_t& done, Report report) {
  const PlaceSearchIndex& index = placeSearchIndex;
  const uint32_t* start = index.placeStart.data();
#if defined(__SSE2__)
  // Only a search that the index decides narrows.
  const PlaceTest test(search);
#else
  const uint8_t* text = index.text.data();
  const std::size_t m = search.patternBytes;
#endif
  for (std::size_t i = first; i < last; ++i) {
    const uint32_t r = search.candidates[i];
#if defined(__SSE2__)
    takePlace(search, r, test.firstHitName(start[r], start[r + 1]), out);
#else
    const std::size_t end = start[r + 1];
    if (end - start[r] >= m) {
      const std::size_t limit = end - m + 1;
      std::size_t pos = start[r];
      while (pos < limit) {
        const std::size_t hit = findPattern(text, pos, limit, search.pattern, m);
        if (hit == limit) break;
        pos = takeHit(search, r, hit, out);
      }
    }
#endif
    if (((i - first + 1) & (slicePlaces - 1)) == 0) report(done + int64_t(i - first + 1));
  }
  done += int64_t(last - first);
  report(done);
}

// One part of a search: runs of places to scan, or a slice of the candidates; its results go
// to its own window of the result arrays, starting at `window`.
struct SearchPart {
  std::vector<PlaceRange> ranges;
  std::size_t candidateFirst = 0, candidateLast = 0;
  std::size_t window = 0;
};

// Runs one part; returns the number of its results and sets `work` to the work it stood for.
template <typename Report>
std::size_t runPart(const IndexedSearch& search, const SearchPart& part, int64_t& work,
                    Report report) {
  Output out{search.places + part.window, search.altIndex + part.window};
  work = 0;
  if (search.candidates) {
    searchCandidates(search, part.candidateFirst, part.candidateLast, out, work, report);
  } else {
    for (const PlaceRange& range : part.ranges) searchRange(search, range, out, work, report);
  }
  return out.count;
}

// Splits the work into `count` parts of about equal size, in order. A part cannot have more
// results than places, so the windows never overlap.
std::vector<SearchPart> splitWork(const IndexedSearch& search,
                                  const std::vector<PlaceRange>& ranges, int64_t places,
                                  std::size_t count) {
  std::vector<SearchPart> parts(count);
  if (search.candidates) {
    for (std::size_t t = 0; t < count; ++t) {
      parts[t].candidateFirst = std::size_t(places * int64_t(t) / int64_t(count));
      parts[t].candidateLast = std::size_t(places * int64_t(t + 1) / int64_t(count));
      parts[t].window = parts[t].candidateFirst;
    }
    return parts;
  }
  std::size_t part = 0;
  int64_t taken = 0;  // places given to parts so far
  for (PlaceRange range : ranges) {
    while (range.first < range.last) {
      int64_t room = places * int64_t(part + 1) / int64_t(count) - taken;
      if (room <= 0 && part + 1 < count) {
        parts[++part].window = std::size_t(taken);
        continue;
      }
      if (part + 1 == count) room = range.last - range.first;
      const uint32_t n = uint32_t(std::min<int64_t>(room, range.last - range.first));
      parts[part].ranges.push_back({range.first, range.first + n});
      range.first += n;
      taken += n;
    }
  }
  for (std::size_t t = part + 1; t < count; ++t) parts[t].window = std::size_t(taken);
  return parts;
}

// Runs the parts and closes up their windows in order, so the results keep the walk order.
// With more than one thread the parts are many and small, and this thread and its helpers take
// them one after the other until none is left: a thread the system holds back then delays the
// search by one small part, not by a whole share. The bar is drawn from this thread only.
std::size_t runParts(const IndexedSearch& search, const std::vector<SearchPart>& parts,
                     std::size_t threads, int64_t total) {
  ProgressBar bar{total};
  std::vector<std::size_t> partCount(parts.size(), 0);
  // Closing up: part t's results move down to `kept`, which lies below the window of part
  // t + 1, so a part can move as soon as it and every part before it are done, while later
  // parts are still being searched.
  std::size_t kept = 0, moved = 0;
  auto closeUp = [&](std::size_t t) {
    const std::size_t from = parts[t].window, n = partCount[t];
    if (kept != from && n > 0) {
      std::memmove(search.places + kept, search.places + from, n * sizeof(uint32_t));
      std::memmove(search.altIndex + kept, search.altIndex + from, n * sizeof(int16_t));
    }
    kept += n;
  };
  if (threads <= 1) {
    int64_t work = 0;
    for (std::size_t t = 0; t < parts.size(); ++t)
      partCount[t] = runPart(search, parts[t], work, [&](int64_t d) { bar.update(d); });
  } else {
    std::atomic<std::size_t> nextPart{0};
    std::atomic<int64_t> done{0};
    std::unique_ptr<std::atomic<bool>[]> partDone(new std::atomic<bool>[parts.size()]);
    for (std::size_t t = 0; t < parts.size(); ++t) partDone[t].store(false);
    auto takeParts = [&](bool mainThread) {
      for (std::size_t t; (t = nextPart.fetch_add(1)) < parts.size();) {
        int64_t work = 0;
        partCount[t] = runPart(search, parts[t], work, [](int64_t) {});
        partDone[t].store(true, std::memory_order_release);
        const int64_t sum = done.fetch_add(work) + work;
        if (!mainThread) continue;
        bar.update(sum);
        while (moved < parts.size() && partDone[moved].load(std::memory_order_acquire))
          closeUp(moved++);
      }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(takeParts, false);
    takeParts(true);
    for (std::thread& h : helpers) h.join();
  }
  while (moved < parts.size()) closeUp(moved++);
  return kept;
}

// Whether the last search's results hold every result of the search described now.
bool canNarrow(const std::u16string& foldedText) {
  const LastSearch& last = lastSearch;
  return last.valid && last.indexGeneration == placeSearchIndex.generation &&
         last.resultStamp == PlaceSearchResultWriter::stamp(placeSearchResults) &&
         !searchCaseSensitive && !searchWholeName && !last.text.empty() &&
         foldedText.find(last.text) != std::u16string::npos && last.altNames == searchAltNames &&
         last.kindFilter == searchKindFilter && last.country == countryFilter &&
         last.region == regionFilter && last.population == populationThreshold &&
         // Testing place by place costs more a place than the scan of the whole index does, so
         // a text that still lists most places is searched by a scan.
         last.count * 4 < placeSearchIndex.placeCount() * 3;
}

// The search with the index: the places the filters enter, or only the last search's results
// when the new text can merely narrow them, are split into parts that up to eight threads take
// in turn when there are many places, and the results are closed up in walk order. A search
// that the index alone decided is kept, so that typing one more letter narrows it.
void searchTheIndex(bool haveText) {
  IndexedSearch search;
  search.haveText = haveText;
  search.wholeName = searchWholeName != 0;
  search.altNames = searchAltNames == 1;
  search.indexDecides = !searchCaseSensitive && !searchWholeName;
  search.filtersPlaces = searchKindFilter == 1 || populationThreshold > 0;
  if (haveText)
    search.patternBytes = encodeSearchUnits(searchText, patternLength, search.pattern);
  const std::u16string foldedText(patternLowerFolded, patternLength);
  const bool narrowing = haveText && canNarrow(foldedText);
  std::vector<PlaceRange> ranges;
  int64_t places = 0, total = 0;
  if (narrowing) {
    search.candidates = PlaceSearchResultWriter::shown(placeSearchResults);
    places = total = int64_t(lastSearch.count);
  } else {
    ranges = enteredPlaceRanges();
    for (const PlaceRange& range : ranges) {
      places += range.last - range.first;
      total += haveText ? int64_t(placeSearchIndex.placeStart[range.last]) -
                              int64_t(placeSearchIndex.placeStart[range.first])
                        : int64_t(range.last - range.first);
    }
  }
  if (placeSearchResults.size() < std::size_t(places)) placeSearchResults.allocate(std::size_t(places));
  search.places = PlaceSearchResultWriter::spare(placeSearchResults);
  search.altIndex = PlaceSearchResultWriter::altIndex(placeSearchResults);
  std::size_t threads = 1;
  if (places > parallelSearchThreshold) {
    threads = std::thread::hardware_concurrency();
    threads = threads < 2 ? 2 : (threads > 8 ? 8 : threads);
  }
  // Eight parts a thread, but none much smaller than the threshold of a split search.
  std::size_t partCount = threads * 8;
  if (threads > 1 && parallelSearchThreshold > 0)
    partCount = std::size_t(std::max<int64_t>(
        int64_t(threads), std::min<int64_t>(int64_t(partCount), places * 4 / parallelSearchThreshold)));
  const std::vector<SearchPart> parts = splitWork(search, ranges, places, partCount);
  const std::size_t count = runParts(search, parts, threads, total > 0 ? total : 1);
  placeSearchResultCount = int32_t(count);
  PlaceSearchResultWriter::showSpare(placeSearchResults);
  // Keep what a longer text may narrow.
  LastSearch& last = lastSearch;
  last.valid = haveText && search.indexDecides;
  if (last.valid) {
    last.indexGeneration = placeSearchIndex.generation;
    last.resultStamp = PlaceSearchResultWriter::stamp(placeSearchResults);
    last.text = foldedText;
    last.altNames = searchAltNames;
    last.kindFilter = searchKindFilter;
    last.country = countryFilter;
    last.region = regionFilter;
    last.population = populationThreshold;
    last.count = count;
  }
}

}  // namespace

// ---- the entry points ---------------------------------------------------------------------------

void (*placeSearchProgressHook)(int) = noProgress;
int64_t parallelSearchThreshold = 200000;

const char16_t* searchLowerFoldMap() { return foldMaps().lowerFold; }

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

void forgetLastPlaceSearch() { lastSearch = LastSearch(); }

int matchPlace(PlaceNode* place) {
  int match = matchIndexOf(place);
  if (!match) return 0;
  append(place, int16_t(match - 1));
  return 1;
}

void searchPlaces() {
  placeSearchResultCount = 0;
  if (placeSearchResults.size() < std::size_t(placeNodeCount))
    placeSearchResults.allocate(std::size_t(placeNodeCount));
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
  if (placeSearchIndex.ready) searchTheIndex(haveText);
  else walkTheTree(haveText);
  placeSearchProgressHook(progressBarWidth);
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(placeSearchProgressHook)
