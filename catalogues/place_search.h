// Place search: walks the place tree under the search dialog's filters and lists the places
// whose name or alternative names match the search text.
#pragma once
#include <cstdint>
#include <vector>

#include "catalogues/place_database.h"

constexpr int searchTextCapacity = 40;
constexpr int progressBarWidth = 248;

extern char16_t searchText[searchTextCapacity];
extern int32_t searchCaseSensitive;
extern int32_t searchWholeName;
extern int32_t searchAltNames;
extern int32_t searchKindFilter;
extern int32_t countryFilter;
extern int32_t regionFilter;
extern int32_t populationChoice;
extern uint32_t populationThreshold;

struct PlaceSearchResult {
  const char16_t* name;
  PlaceNode* place;
  int16_t altIndex;  // 0: matched by its name (or no text); k: by its k-th alternative name
};

// The results of the last search, in list order, placeSearchResultCount of them. A result is
// kept as the number of its place and its alternative-name index (6 bytes) and made up when it
// is read: a search that lists millions of places writes little, and the dialog reads only the
// rows it shows.
class PlaceSearchResultList {
 public:
  // Room for `count` results; the dialog makes room for every place when it opens, so that no
  // search allocates while the user types. The results are emptied.
  void allocate(std::size_t count);
  // Frees the room; the results are emptied.
  void release();
  // The number of results there is room for.
  std::size_t size() const { return altIndex_.size(); }
  // Result i (below placeSearchResultCount). Empty (null name and place) when i lies outside the
  // room or the places it was found among are no longer loaded.
  PlaceSearchResult operator[](std::size_t i) const;
  // Writes the result of `place` at position placeSearchResultCount and counts it; false when
  // there is no room.
  bool append(const PlaceNode* place, int16_t altIndex);

 private:
  friend struct PlaceSearchResultWriter;
  // Each result is the place's position in the walk order of the search index (byIndex_) or in
  // the node array. The positions take turns between two buffers, so that a search can read
  // the results of the one before while it writes its own (the longer text narrows them).
  std::vector<uint32_t> places_[2];
  int current_ = 0;
  std::vector<int16_t> altIndex_;
  bool byIndex_ = false;
  // What the positions refer to: the index build or the loaded database they were written
  // against.
  uint64_t indexGeneration_ = 0;
  uint64_t databaseGeneration_ = 0;
  // Changes with every write, so that a search knows whether the results are still its own.
  uint64_t stamp_ = 0;
};

extern PlaceSearchResultList placeSearchResults;
extern int32_t placeSearchResultCount;

// Called while a search walks, with the filled width of the progress bar (0..248), whenever the
// bar is to be redrawn; the dialog paints it. The stand-in does nothing.
extern void (*placeSearchProgressHook)(int filledWidth);

// Searches over more places than this are split over several threads, each searching a
// contiguous part of the walk, so that the results keep the walk order. Tests lower it.
extern int64_t parallelSearchThreshold;

// The population threshold of a choice of the population list (0..5).
uint32_t populationThresholdOf(int32_t choice);

// Rebuilds placeSearchResults and placeSearchResultCount from the settings above. Scans the
// search index of the place database (catalogues/place_search_index.h) when it is built, and
// walks the place tree otherwise; the results are the same either way.
void searchPlaces();

// Releases what a search keeps so that the next, longer text can narrow its results instead of
// scanning every place again; the dialog calls it when it closes.
void forgetLastPlaceSearch();

// Tests one place against the search text and appends it when it matches; 1 on a match.
int matchPlace(PlaceNode* place);

// The search folding: 58 pairs of (accented small letter or '-', replacement), ended by zeros.
// The toolkit's sorted lists order their items with the same table.
extern const char16_t searchFoldTable[59][2];

// The search folding after lower-casing A-Z, as a table of all 65536 units.
const char16_t* searchLowerFoldMap();

// Copies `source` to `destination` with the search folding (accented small letters to plain
// ones, '-' to a blank, one unit for one unit).
void foldForSearch(char16_t* destination, const char16_t* source);
