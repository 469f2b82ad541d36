// The world place database generated at set-up: well-known places are found under their names
// in the four languages, with their coordinates.
#include <gtest/gtest.h>

#include "catalogues/catalogue_hooks.h"
#include "catalogues/place_search.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "tests/catalogues/place_search_fixture.h"

namespace {

// Loads the generated place file once for the whole suite, then searches it for real places and
// compares names, coordinates, region and country. The static loaded flag carries the result of
// that single load to SetUp, which skips each test when the file is absent or refused. SetUp also
// resets the search switches, because tests set searchWholeName and that global outlives them.
// Results point into the loaded database, so it must not be loaded again while they are in use.
class GeneratedPlaces : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    catalogueLanguage = 2;
    loaded = platform::fileExists(GENERATED_PLACE_FILE) &&
             loadPlaceDatabaseFrom(GENERATED_PLACE_FILE) == 0;
  }
  void SetUp() override {
    if (!loaded) GTEST_SKIP() << "no generated place file at " << GENERATED_PLACE_FILE;
    place_test::resetSearchSwitches();
  }
  static std::vector<PlaceSearchResult> search(const std::u16string& text) {
    return place_test::searchResultsFor(text);
  }
  static bool loaded;
};
bool GeneratedPlaces::loaded = false;

TEST_F(GeneratedPlaces, HoldsTheCitiesOfTheWorld) {
  EXPECT_GT(placesLoaded, 20000);
  EXPECT_LT(placesLoaded, 30000);
}

TEST_F(GeneratedPlaces, MunichIsFoundUnderEveryOneOfItsNames) {
  for (const std::u16string& text :
       {std::u16string(u"M\u00FCnchen"), std::u16string(u"Munich"),
        std::u16string(u"Monaco di Baviera"), std::u16string(u"Munchen")}) {
    bool found = false;
    for (const PlaceSearchResult& r : search(text)) {
      // The result carries the main name whichever spelling matched, so this one comparison serves
      // all four texts and passes over other places that match.
      if (std::u16string(r.name) != u"Munich") continue;
      found = true;
      EXPECT_NEAR(r.place->latitude, 48.137, 0.01);
      EXPECT_NEAR(r.place->longitude, 11.575, 0.01);
      EXPECT_EQ(std::u16string(countryNameOf(r.place->region->country->code)), u"Germany");
      EXPECT_EQ(std::u16string(regionNameOf(r.place->region->code)), u"Bavaria");
    }
    EXPECT_TRUE(found) << platform::utf16ToUtf8(text);
  }
}

TEST_F(GeneratedPlaces, ParisInFranceComesFirstAndIsTheLargest) {
  // Restricts matches to the full name, so places that merely contain the word do not compete for
  // the first rank.
  searchWholeName = 1;
  std::vector<PlaceSearchResult> paris = search(u"Paris");
  ASSERT_GE(paris.size(), 2u);
  const PlaceNode* first = paris[0].place;
  EXPECT_EQ(std::u16string(countryNameOf(first->region->country->code)), u"France");
  EXPECT_NEAR(first->latitude, 48.853, 0.01);
  EXPECT_NEAR(first->longitude, 2.349, 0.01);
  for (const PlaceSearchResult& r : paris) EXPECT_LE(r.place->population, first->population);
}

TEST_F(GeneratedPlaces, CountriesAndContinentsHaveTheirOwnRecords) {
  searchWholeName = 1;
  bool sawGermany = false;
  // A country's own record sits under the special code countryCountryCode instead of its own.
  // altIndex above 0 means that the German text matched an alternative name.
  for (const PlaceSearchResult& r : search(u"Deutschland"))
    sawGermany |= r.place->region->country->code == countryCountryCode && r.altIndex > 0;
  EXPECT_TRUE(sawGermany);
  std::vector<PlaceSearchResult> europe = search(u"Europa");
  ASSERT_FALSE(europe.empty());
  EXPECT_EQ(europe[0].place->region->country->code, continentCountryCode);
}

}  // namespace
