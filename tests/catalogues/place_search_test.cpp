// Place search over a small place file: the matching switches, the fold table, alternative
// names, and the country, region, population and kind filters.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogues/catalogue_hooks.h"
#include "catalogues/place_search.h"
#include "platform/text.h"
#include "tests/catalogues/place_fixture.h"
#include "tests/catalogues/place_search_fixture.h"

namespace {

using place_test::loadPlaces;
using place_test::place;

// A piece of 200 units is just long enough to end the matching of alternative names: neither it
// nor what follows it is compared, while one of 199 units would still be.
const std::u16string longPiece(200, u'x');

// Each test starts from the same eight freshly loaded places, sets the global switches and filters
// it needs, and calls search, which turns the result list into hits that can be compared by value.
class PlaceSearch : public ::testing::Test {
 protected:
  // The tests leave their switches and filters as they last set them, so the text and the switches
  // are cleared here before each one.
  void SetUp() override {
    catalogueLanguage = 2;
    ASSERT_EQ(loadPlaces({
                  place("DE", "02", u"Munich", 1260391, u"M\u00FCnchen,Monaco di Baviera", 1002),
                  place("DE", "02", u"\u00D6denburg", 50000, u"", 1004),
                  place("DE", "02", u"Garmisch-Partenkirchen", 26000),
                  place("DE", "16", u"Berlin", 3426354, u"Berl\u00EDn,Berlino", 1004),
                  place("FR", "11", u"Paris", 2138551, u"Par\u00ECs,Parigi", 1004),
                  place("FR", "11", u"Saint-Denis", 106785),
                  place("FR", "11", u"Xville", 49999, longPiece + u",Paris"),
                  place("US", "TX", u"Paris", 24782),
              }),
              0);
    u16ToArray(u"");
    place_test::resetSearchSwitches();
  }
  static void u16ToArray(const std::u16string& text) { platform::u16ToArray(searchText, text); }

  // The name is the place's main name even when an alternative matched; altIndex tells which one
  // did, 0 for the main name and n for the n-th alternative, so "Monaco" gives Munich with 2.
  struct Hit {
    std::string name;
    int altIndex;
    bool operator==(const Hit& o) const { return name == o.name && altIndex == o.altIndex; }
  };
  static std::vector<Hit> search(const std::u16string& text) {
    std::vector<Hit> hits;
    for (const PlaceSearchResult& r : place_test::searchResultsFor(text))
      hits.push_back({platform::utf16ToUtf8(r.name), r.altIndex});
    return hits;
  }
};

// Without case sensitivity both sides are folded, so "Munchen" finds München. A capital with an
// accent is left as it is: ö in the text becomes o while the Ö of the name stays, and only a typed
// Ö finds it. A hyphen matches a space in a partial search but not in a whole-name one.
TEST_F(PlaceSearch, MatchingFollowsTheTwoSwitches) {
  struct Case {
    std::u16string text;
    int caseSensitive, wholeName, altNames;
    std::vector<std::pair<std::string, int>> expected;
  } cases[] = {
      {u"munich", 0, 0, 1, {{"Munich", 0}}},
      {u"M\u00FCnchen", 0, 0, 1, {{"Munich", 1}}},
      {u"Munchen", 0, 0, 1, {{"Munich", 1}}},
      {u"monaco di baviera", 0, 1, 1, {{"Munich", 2}}},
      {u"Monaco", 1, 0, 1, {{"Munich", 2}}},
      {u"monaco", 1, 0, 1, {}},
      {u"Munchen", 0, 0, 0, {}},
      {u"garmisch partenkirchen", 0, 0, 1, {{"Garmisch-Partenkirchen", 0}}},
      {u"garmisch partenkirchen", 0, 1, 1, {}},
      {u"garmisch-partenkirchen", 0, 1, 1, {{"Garmisch-Partenkirchen", 0}}},
      {u"\u00D6denburg", 0, 0, 1, {{"\xC3\x96" "denburg", 0}}},
      {u"\u00F6denburg", 0, 0, 1, {}},
      {u"odenburg", 0, 0, 1, {}},
      {u"Berlin", 1, 1, 1, {{"Berlin", 0}}},
      {u"berlin", 1, 1, 1, {}},
      {u"BERLINO", 0, 1, 1, {{"Berlin", 2}}},
      {u"paris", 0, 1, 1, {{"Paris", 0}, {"Paris", 0}}},
  };
  for (const Case& c : cases) {
    searchCaseSensitive = c.caseSensitive;
    searchWholeName = c.wholeName;
    searchAltNames = c.altNames;
    std::vector<Hit> expected;
    for (const auto& e : c.expected) expected.push_back({e.first, e.second});
    EXPECT_TRUE(search(c.text) == expected) << platform::utf16ToUtf8(c.text);
  }
}

// The tree order is neither that of the records nor that of the country codes, which both put DE
// before FR. Positions 0 to 2 are France, 3 to 5 Bavaria, 6 Berlin and 7 the United States.
TEST_F(PlaceSearch, EmptyTextListsEveryPlaceInTreeOrder) {
  std::vector<Hit> all = search(u"");
  ASSERT_EQ(all.size(), 8u);
  for (const Hit& h : all) EXPECT_EQ(h.altIndex, 0);
  // France, Germany (Bavaria before Berlin), United States.
  EXPECT_EQ(all[0].name, "Paris");
  EXPECT_EQ(all[3].name, "Munich");
  EXPECT_EQ(all[6].name, "Berlin");
  EXPECT_EQ(all[7].name, "Paris");
}

TEST_F(PlaceSearch, FiltersSelectCountryRegionPopulationAndKind) {
  countryFilter = 2;  // Germany
  EXPECT_EQ(search(u"").size(), 4u);
  regionFilter = 2;   // its second region, Berlin (regions count on from country to country)
  std::vector<Hit> berlin = search(u"");
  ASSERT_EQ(berlin.size(), 1u);
  EXPECT_EQ(berlin[0].name, "Berlin");
  // Regions of a country left out by the filter are not counted, so 2 meant Berlin above; with all
  // countries admitted, Bavaria would be 2 and Berlin 3.
  countryFilter = 0;
  regionFilter = 1;   // the first region of all: France's
  EXPECT_EQ(search(u"").size(), 3u);
  regionFilter = 0;
  populationThreshold = populationThresholdOf(1);
  EXPECT_EQ(populationThreshold, 50000u);
  std::vector<Hit> big = search(u"");
  EXPECT_EQ(big.size(), 5u);  // Odenburg with exactly 50000 stays; Xville with 49999 goes
  // The threshold goes back to 0 so that the kind filter is tested alone; it keeps the kinds 1002
  // and 1004, which four of the places have.
  populationThreshold = 0;
  searchKindFilter = 1;
  EXPECT_EQ(search(u"").size(), 4u);
}

TEST_F(PlaceSearch, AlternativeNameOfTwoHundredUnitsEndsTheTest) {
  std::vector<Hit> hits = search(u"paris");
  // Xville's second alternative name is Paris, but its first reaches 200 units.
  EXPECT_EQ(hits.size(), 2u);
  EXPECT_EQ(search(u"xxx").size(), 0u);
}

TEST_F(PlaceSearch, ProgressCountsOnlyPlacesOfTheKindFilterAndEndsFull) {
  // The hook's lambda captures nothing, so the list it fills has to be static, and is cleared
  // because it outlives the test.
  static std::vector<int> widths;
  widths.clear();
  placeSearchProgressHook = [](int w) { widths.push_back(w); };
  searchKindFilter = 1;
  search(u"");
  // Reading the last width of an empty list would be undefined, so the test stops here if the hook
  // was not called.
  ASSERT_FALSE(widths.empty());
  EXPECT_EQ(widths.back(), progressBarWidth);
  EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()));
  // The hook is global, so an empty one takes its place and later searches no longer add to the
  // list.
  placeSearchProgressHook = [](int) {};
}

TEST_F(PlaceSearch, SplitSearchGivesTheSameResultsInTheSameOrder) {
  struct Setting {
    std::u16string text;
    int wholeName, kind;
  } settings[] = {{u"", 0, 0}, {u"par", 0, 0}, {u"a", 0, 1}, {u"paris", 1, 0}, {u"munchen", 0, 0}};
  for (const Setting& s : settings) {
    searchWholeName = s.wholeName;
    searchKindFilter = s.kind;
    // A threshold far above the eight places keeps the search on one thread; 0 makes it split.
    parallelSearchThreshold = 1 << 30;
    std::vector<Hit> serial = search(s.text);
    parallelSearchThreshold = 0;
    std::vector<Hit> split = search(s.text);
    parallelSearchThreshold = 200000;
    EXPECT_TRUE(serial == split) << platform::utf16ToUtf8(s.text);
  }
}

// Each unit folds to exactly one unit, so the length is kept: æ gives a single a and ß a single s.
// The hyphen becomes a space, × becomes x, and the capital É comes out unchanged.
TEST(SearchFolding, FoldTableMapsSmallAccentedLettersOnly) {
  char16_t out[64];
  foldForSearch(out, u"\u0105\u00E6\u010D\u0111\u011B\u012B\u0142\u00F1\u0151\u0159\u00DF\u0163\u016F\u00D7\u00FF\u017C-\u00C9");
  EXPECT_EQ(std::u16string(out), u"aacdeilnorstuxyz \u00C9");
}

}  // namespace
