// The place database read from small place files: record walking and skipping, the country and
// region tree in folded name order, the place chains, and the name tables.
#include <gtest/gtest.h>

#include "catalogues/catalogue_hooks.h"
#include "catalogues/place_database.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "tests/catalogues/place_fixture.h"

namespace {

using place_test::loadPlaces;
using place_test::place;
using placetools::PlaceRecord;

// Builds place records in memory, loads them through a file and then walks the global tree:
// countries, their regions and the chain of places in a region. Names are looked up from codes at
// the time of the call, so the lists built here follow the current language while their order is
// the one fixed at loading. The language and the loaded count are globals that the fixture resets
// around its tests.
std::vector<std::u16string> countryNames() {
  std::vector<std::u16string> names;
  for (CountryNode* c = placeTree; c; c = c->next) names.push_back(countryNameOf(c->code));
  return names;
}

// Follows one country's regions in tree order; the country must not be null.
std::vector<std::u16string> regionNames(const CountryNode* country) {
  std::vector<std::u16string> names;
  for (RegionNode* r = country->firstRegion; r; r = r->next) names.push_back(regionNameOf(r->code));
  return names;
}

class PlaceDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogueLanguage = 2;
    placesLoaded = 0;
  }
  // Runs after a failed assertion as well, so a test that switched to German can't affect the next
  // one.
  void TearDown() override { catalogueLanguage = 2; }
};

TEST_F(PlaceDatabase, MissingFileLeavesTheDatabaseEmptyAndEmptyFileLoads) {
  // A file that can't be opened gives -1, while a readable file without records is a success with
  // an empty tree.
  EXPECT_EQ(loadPlaceDatabaseFrom("/nonexistent/popdata.txt"), -1);
  EXPECT_EQ(placeTree, nullptr);
  EXPECT_EQ(placesLoaded, 0);
  EXPECT_EQ(loadPlaces({}), 0);
  EXPECT_EQ(placeTree, nullptr);
  EXPECT_EQ(placesLoaded, 0);
}

TEST_F(PlaceDatabase, SkippedRecordsAreSteppedOverAndNotCounted) {
  PlaceRecord noCountry = place("DE", "02", u"Nowhere", 5, u"a,b");
  // The record keeps its name and alternative names, so the reader must still step over their full
  // length to find the next record.
  noCountry.countryCode = 0;
  std::vector<PlaceRecord> records = {
      place("DE", "02", u"Munich", 1260391, u"M\u00FCnchen,Monaco di Baviera", 1002, 11.5f, 48.1f),
      noCountry,
      place("DE", "02", u"", 5, u"unnamed"),
      place("DE", "02", u"Augsburg", 295830),  // empty alternative names: one null unit
      place("DE", "02", u"Rosenheim", 63551, u"R"),
  };
  ASSERT_EQ(loadPlaces(records), 0);
  EXPECT_EQ(placesLoaded, 3);
  EXPECT_EQ(placeNodeCount, 3);
  ASSERT_NE(placeTree, nullptr);
  // The kept records share one country and region, so they form a single chain in file order.
  PlaceNode* first = placeTree->firstRegion->firstPlace;
  EXPECT_EQ(std::u16string(first->name), u"Munich");
  EXPECT_EQ(std::u16string(first->alternativeNames), u"M\u00FCnchen,Monaco di Baviera");
  EXPECT_FLOAT_EQ(first->latitude, 48.1f);
  EXPECT_FLOAT_EQ(first->longitude, 11.5f);
  EXPECT_EQ(first->population, 1260391u);
  EXPECT_EQ(first->kind, 1002);
  PlaceNode* second = first->next;
  EXPECT_EQ(std::u16string(second->name), u"Augsburg");
  // Missing alternative names are an empty string and not a null pointer, so they can be read
  // without a check.
  EXPECT_EQ(second->alternativeNames[0], 0);
  EXPECT_EQ(std::u16string(second->next->name), u"Rosenheim");
  EXPECT_EQ(std::u16string(second->next->alternativeNames), u"R");
}

TEST_F(PlaceDatabase, CountriesSortByFoldedNamesInTheLoadLanguage) {
  PlaceRecord unknown = place("QQ", "01", u"Q-Town", 1);
  std::vector<PlaceRecord> records = {
      place("CH", "ZH", u"Zurich", 1), place("AT", "09", u"Vienna", 1),
      unknown,                         place("DE", "02", u"Munich", 1),
      place("EG", "11", u"Cairo", 1),  place("BE", "BRU", u"Brussels", 1)};
  PlaceRecord continent = place("DE", "02", u"Europe", 0);
  // These two codes have no country letters, so they are written over the ones the helper filled
  // in, for country and region alike.
  continent.countryCode = continentCountryCode;
  continent.regionCode = continentCountryCode;
  PlaceRecord country = place("DE", "02", u"Germany", 0);
  country.countryCode = countryCountryCode;
  country.regionCode = countryCountryCode;
  records.push_back(continent);
  records.push_back(country);

  catalogueLanguage = 1;  // German
  ASSERT_EQ(loadPlaces(records), 0);
  const std::vector<std::u16string> german = {u"\u00C4gypten", u"Belgien", u"Deutschland",
                                               u"Kontinent", u"Land", u"\u00D6sterreich",
                                               u"Schweiz", u"ZZZ"};
  EXPECT_EQ(countryNames(), german);
  // The order stays as loaded when the language changes; only the names follow it.
  catalogueLanguage = 2;
  // Egypt before Belgium is not alphabetical in English, which shows that the tree was not sorted
  // again.
  const std::vector<std::u16string> shown = {u"Egypt", u"Belgium", u"Germany", u"Continent",
                                              u"Country", u"Austria", u"Switzerland", u"ZZZ"};
  EXPECT_EQ(countryNames(), shown);
  // A later node links back to the one before it.
  for (CountryNode* c = placeTree; c && c->next; c = c->next) EXPECT_EQ(c->next->previous, c);
  EXPECT_EQ(placeTree->previous, nullptr);
}

TEST_F(PlaceDatabase, RegionsSortWithAccentedCapitalsLastAndChainsStartPerRegion) {
  std::vector<PlaceRecord> records = {
      place("PT", "08", u"Evora", 1), place("PT", "08", u"Estremoz", 2),
      place("PT", "14", u"Lisbon", 3), place("PT", "14", u"Sintra", 4),
      place("PT", "14", u"Cascais", 5), place("PT", "22", u"Viseu", 6)};
  ASSERT_EQ(loadPlaces(records), 0);
  ASSERT_NE(placeTree, nullptr);
  EXPECT_EQ(placeTree->next, nullptr);
  const std::vector<std::u16string> regions = {regionNameOf(regionCodeOf("PT", "14")),
                                               regionNameOf(regionCodeOf("PT", "22")),
                                               u"\u00C9vora"};
  EXPECT_EQ(regionNames(placeTree), regions);
  RegionNode* lisbon = placeTree->firstRegion;
  EXPECT_EQ(lisbon->country, placeTree);
  // Places are not sorted: Cascais stays third, as in the file. The chain ends at its region and
  // does not run on into the next one.
  PlaceNode* p = lisbon->firstPlace;
  EXPECT_EQ(p->previous, nullptr);
  EXPECT_EQ(std::u16string(p->name), u"Lisbon");
  EXPECT_EQ(std::u16string(p->next->name), u"Sintra");
  EXPECT_EQ(p->next->previous, p);
  EXPECT_EQ(std::u16string(p->next->next->name), u"Cascais");
  EXPECT_EQ(p->next->next->next, nullptr);
  EXPECT_EQ(p->region, lisbon);
  PlaceNode* evora = lisbon->next->next->firstPlace;
  // The chain starts afresh here too, with no link back to another region's places.
  EXPECT_EQ(evora->previous, nullptr);
  EXPECT_EQ(std::u16string(evora->next->name), u"Estremoz");
}

TEST_F(PlaceDatabase, DamagedLastRecordIsLeftOut) {
  std::vector<unsigned char> bytes;
  placetools::appendPlaceRecord(bytes, place("DE", "02", u"Munich", 1));
  placetools::appendPlaceRecord(bytes, place("DE", "02", u"Augsburg", 1, u"Augusta"));
  std::string folder = platform::makePrivateTempFolder("tlv-place-cut");
  // The cuts take 1 to 30 bytes off the end and reach only into the second record. The load still
  // succeeds and keeps Munich.
  for (size_t cut : {size_t(1), size_t(2), size_t(7), size_t(30)}) {
    std::vector<unsigned char> shortened(bytes.begin(), bytes.end() - long(cut));
    std::string path = folder + "/cut.bin";
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(shortened.data(), 1, shortened.size(), f);
    // The file must be closed before loading, or buffered bytes might not have reached it yet.
    fclose(f);
    ASSERT_EQ(loadPlaceDatabaseFrom(path), 0);
    EXPECT_EQ(placesLoaded, 1) << cut;
  }
  platform::removeFolderTree(folder);
}

TEST(PlaceNames, FoldingAndTables) {
  EXPECT_EQ(foldUmlauts(u"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF\u00C9x"), u"AOUaouss\u00C9x");
  EXPECT_EQ(countryNameTableRows(), 251);  // 248 countries, continent, country, end row
  catalogueLanguage = 2;
  struct Case {
    const char* letters;
    const char16_t* english;
    const char16_t* german;
  } cases[] = {{"AT", u"Austria", u"\u00D6sterreich"},
               {"GB", u"United Kingdom", u"Gro\u00DFbritannien"},
               {"KR", u"Korea (South)", u"S\u00FCdkorea"},
               {"XK", u"Kosovo", u"Kosovo"},
               {"AN", u"Netherlands Antilles", u"Niederl\u00E4ndische Antillen"},
               {"CS", u"Serbia and Montenegro", u"Serbien und Montenegro"},
               {"AX", u"Aland Islands", u"Aland"},
               {"QQ", u"ZZZ", u"ZZZ"}};
  for (const Case& c : cases) {
    uint16_t code = placetools::countryCodeOf(c.letters);
    catalogueLanguage = 2;
    EXPECT_EQ(std::u16string(countryNameOf(code)), c.english) << c.letters;
    // Language 0 follows the system language id, and 7 selects the German names.
    catalogueLanguage = 0;
    catalogueSystemLanguageId = 7;
    EXPECT_EQ(std::u16string(countryNameOf(code)), c.german) << c.letters;
  }
  // This test has no fixture, so it puts the globals back itself.
  catalogueSystemLanguageId = 0;
  catalogueLanguage = 2;
  EXPECT_EQ(std::u16string(regionNameOf(regionCodeOf("DE", "02"))), u"Bavaria");
  EXPECT_EQ(std::u16string(regionNameOf(257)), u"Country");
  // A code without a table row gives ZZZ, just as for countries.
  EXPECT_EQ(std::u16string(regionNameOf(12345)), u"ZZZ");
  catalogueLanguage = 1;
  EXPECT_EQ(std::u16string(regionNameOf(regionCodeOf("DE", "02"))), u"Bayern");
  catalogueLanguage = 2;
}

}  // namespace
