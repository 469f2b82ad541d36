// The search switches and the search call shared by the tests that search the small fixture
// place file and the generated world file.
#pragma once
#include <string>
#include <vector>

#include "catalogues/catalogue_hooks.h"
#include "catalogues/place_search.h"
#include "platform/text.h"

namespace place_test {

// Puts every search switch and filter back to what a user starts with: any case, any part of a
// name, alternative names searched, no kind, country, region or population filter.
inline void resetSearchSwitches() {
  searchCaseSensitive = 0;
  searchWholeName = 0;
  searchAltNames = 1;
  searchKindFilter = 0;
  countryFilter = 0;
  regionFilter = 0;
  populationThreshold = 0;
}

// Searches for `text` with the current switches and returns the results in list order.
inline std::vector<PlaceSearchResult> searchResultsFor(const std::u16string& text) {
  platform::u16ToArray(searchText, text);
  searchPlaces();
  std::vector<PlaceSearchResult> results;
  for (int32_t i = 0; i < placeSearchResultCount; ++i)
    results.push_back(placeSearchResults[size_t(i)]);
  return results;
}

}  // namespace place_test
