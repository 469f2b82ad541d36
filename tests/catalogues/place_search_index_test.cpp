// The place search over its index against a plain walk of the place tree that tests every place
// with matchPlace, over a generated place set full of the awkward cases: accents and accented
// capitals, hyphens, duplicated names, empty names and alternative names, long names and long
// alternative names, units outside the Latin range, and regions whose records are interleaved.
// Also the narrowing of the results while a text is typed key by key.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalogues/catalogue_hooks.h"
#include "catalogues/place_search.h"
#include "catalogues/place_search_index.h"
#include "platform/text.h"
#include "tests/catalogues/place_fixture.h"
#include "tests/catalogues/place_search_fixture.h"

namespace {

using place_test::place;
using place_test::PlaceRecord;

// Syllables of the generated names; the accented ones fold to plain letters, the capitals with
// accents do not lower-case, and the last two are outside the Latin range (one a surrogate pair).
const char16_t* const syllables[] = {
    u"m\u00FCn", u"mun", u"chen", u"ber", u"lin", u"-", u" ", u"\u00D6d", u"\u00DF", u"ss",
    u"par", u"is", u"\u00E9", u"E", u"MU", u"N", u"sa", u"\u0142\u00F3d\u017A", u"\u6771\u4EAC",
    u"\U0001F600", u"o", u"a", u"x", u"\u00D7"};
constexpr int syllableCount = int(sizeof syllables / sizeof syllables[0]);

std::u16string randomName(std::mt19937& random, int maxParts) {
  std::u16string name;
  const int parts = 1 + int(random() % unsigned(maxParts));
  for (int i = 0; i < parts; ++i) name += syllables[random() % syllableCount];
  return name;
}

// About 2000 places in four countries. Duplicates come from reusing earlier names; every 97th
// record goes back to an earlier region, so the regions' records are not all together.
std::vector<PlaceRecord> generatedPlaces() {
  std::mt19937 random(27);
  static const char* const countries[] = {"DE", "FR", "PL", "JP"};
  static const char* const subdivisions[] = {"01", "02", "03", "04", "05"};
  std::vector<PlaceRecord> records;
  std::vector<std::u16string> names;
  for (int i = 0; i < 2000; ++i) {
    const int group = (i % 97 == 0 && i > 0) ? int(random() % 20) : i / 100;
    const char* country = countries[(group / 5) % 4];
    const char* subdivision = subdivisions[group % 5];
    std::u16string name;
    const unsigned kind = random() % 10;
    if (kind == 0 && !names.empty()) name = names[random() % names.size()];
    else if (kind == 1) name = u"";  // not loaded: a record needs a name
    else if (kind == 2) name = std::u16string(520, u'y') + u"tail";  // past the compared units
    else name = randomName(random, 4);
    names.push_back(name);
    std::u16string alternatives;
    switch (random() % 8) {
      case 0: break;
      case 1: alternatives = u","; break;
      case 2: alternatives = u",," + randomName(random, 3); break;
      case 3: alternatives = std::u16string(200, u'q') + u"," + randomName(random, 3); break;
      case 4: alternatives = std::u16string(199, u'q') + u"," + randomName(random, 3); break;
      default:
        alternatives = randomName(random, 3) + u"," + randomName(random, 3) + u"," +
                       randomName(random, 2);
        break;
    }
    const uint32_t population = uint32_t(random() % 4 == 0 ? 50000 : random() % 120000);
    const uint16_t placeKind = uint16_t(1000 + 2 * (random() % 3));  // 1000, 1002, 1004
    records.push_back(place(country, subdivision, name, population, alternatives, placeKind));
  }
  return records;
}

struct Row {
  const PlaceNode* place;
  const char16_t* name;
  int altIndex;
  bool operator==(const Row& o) const {
    return place == o.place && name == o.name && altIndex == o.altIndex;
  }
};

std::vector<Row> currentResults() {
  std::vector<Row> rows;
  for (int32_t i = 0; i < placeSearchResultCount; ++i) {
    const PlaceSearchResult& r = placeSearchResults[size_t(i)];
    rows.push_back({r.place, r.name, r.altIndex});
  }
  return rows;
}

// The search as a plain walk: countries and regions by the filters, each place through its
// list, the kind and population filters, then matchPlace. It must run after a searchPlaces
// with the same text, which prepares the patterns matchPlace compares with.
std::vector<Row> plainWalk() {
  placeSearchResultCount = 0;
  const bool haveText = searchText[0] != 0;
  int32_t countryNumber = 0, regionNumber = 0;
  for (CountryNode* c = placeTree; c; c = c->next) {
    ++countryNumber;
    if (countryFilter != 0 && countryFilter != countryNumber) continue;
    for (RegionNode* r = c->firstRegion; r; r = r->next) {
      ++regionNumber;
      if (regionFilter != 0 && regionFilter != regionNumber) continue;
      for (PlaceNode* p = r->firstPlace; p; p = p->next) {
        if (searchKindFilter == 1 && p->kind != 1002 && p->kind != 1004) continue;
        if (p->population < populationThreshold) continue;
        if (!haveText) placeSearchResults.append(p, 0);
        else matchPlace(p);
      }
    }
  }
  return currentResults();
}

std::vector<Row> searchFor(const std::u16string& text) {
  platform::u16ToArray(searchText, text);
  searchPlaces();
  return currentResults();
}

std::string describe(const std::u16string& text) {
  return "text \"" + platform::utf16ToUtf8(text) + "\" case " + std::to_string(searchCaseSensitive) +
         " whole " + std::to_string(searchWholeName) + " alt " + std::to_string(searchAltNames) +
         " kind " + std::to_string(searchKindFilter) + " country " + std::to_string(countryFilter) +
         " region " + std::to_string(regionFilter) + " population " +
         std::to_string(populationThreshold);
}

class PlaceSearchIndexTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    catalogueLanguage = 2;
    records = generatedPlaces();
  }
  void SetUp() override {
    ASSERT_EQ(place_test::loadPlaces(records), 0);
    ASSERT_TRUE(placeSearchIndex.ready);
    place_test::resetSearchSwitches();
    placeSearchResults.allocate(size_t(placeNodeCount));
  }
  void TearDown() override { parallelSearchThreshold = 200000; }

  // Texts cut from the generated names, in their own case and in others, plus a few made up.
  static std::vector<std::u16string> texts() {
    std::vector<std::u16string> list = {
        u"", u"m", u"M", u"mu", u"M\u00FC", u"M\u00FCn", u"m\u00FCnchen", u"munchen", u"MUN",
        u"\u00D6", u"\u00F6", u"od", u"ss", u"\u00DF", u"s", u"-", u" ", u"a ", u"e", u"\u00C9",
        u"\u00E9", u"x", u"\u00D7", u"lodz", u"\u0142\u00F3d\u017A", u"\u6771", u"\U0001F600",
        u"\xD83D", u"q", u"qqqq", u"ytail", u"yyyy", u",", u"is,", u"zzz",
        std::u16string(39, u'y')};
    std::mt19937 random(5);
    for (int i = 0; i < 25; ++i) {
      const PlaceRecord& r = records[random() % records.size()];
      const std::u16string& source = (i % 3 == 2 && !r.alternativeNames.empty())
                                         ? r.alternativeNames : r.name;
      if (source.empty()) continue;
      const size_t from = random() % source.size();
      std::u16string cut = source.substr(from, 1 + random() % 8);
      if (cut.find(u',') != std::u16string::npos) cut = cut.substr(0, cut.find(u','));
      if (cut.size() > 39) cut.resize(39);
      list.push_back(cut);
      // The whole name as well, for the whole-name switch.
      if (source.size() < 40 && source.find(u',') == std::u16string::npos) list.push_back(source);
    }
    return list;
  }

  static std::vector<PlaceRecord> records;
};
std::vector<PlaceRecord> PlaceSearchIndexTest::records;

TEST_F(PlaceSearchIndexTest, EverySwitchAndFilterListsWhatThePlainWalkLists) {
  struct Setting {
    int caseSensitive, wholeName, altNames, kind, country, region;
    uint32_t population;
  } settings[] = {
      {0, 0, 1, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0},     {0, 1, 1, 0, 0, 0, 0},
      {1, 0, 1, 0, 0, 0, 0},     {1, 1, 1, 0, 0, 0, 0},     {1, 0, 0, 0, 0, 0, 0},
      {0, 1, 0, 0, 0, 0, 0},     {0, 0, 1, 1, 0, 0, 0},     {0, 0, 1, 0, 2, 0, 0},
      {0, 0, 1, 0, 3, 2, 0},     {0, 0, 1, 0, 0, 7, 0},     {0, 0, 1, 0, 0, 0, 50000},
      {1, 1, 1, 1, 1, 0, 50000}, {0, 0, 1, 0, 9, 0, 0},     {0, 0, 1, 0, 0, 99, 0},
  };
  const std::vector<std::u16string> list = texts();
  size_t nonEmpty = 0;
  for (const Setting& s : settings) {
    searchCaseSensitive = s.caseSensitive;
    searchWholeName = s.wholeName;
    searchAltNames = s.altNames;
    searchKindFilter = s.kind;
    countryFilter = s.country;
    regionFilter = s.region;
    populationThreshold = s.population;
    for (const std::u16string& text : list) {
      // A fresh search each time: no narrowing from the text before.
      forgetLastPlaceSearch();
      parallelSearchThreshold = 1 << 30;
      const std::vector<Row> serial = searchFor(text);
      // Split over threads too, for the four ways of matching (threads cost time under the
      // sanitizer, so not for every filter).
      std::vector<Row> split = serial;
      if (s.kind == 0 && s.country == 0 && s.region == 0 && s.population == 0 && s.altNames) {
        parallelSearchThreshold = 0;
        forgetLastPlaceSearch();
        split = searchFor(text);
      }
      const std::vector<Row> walked = plainWalk();
      EXPECT_TRUE(serial == walked) << describe(text) << ": " << serial.size() << " listed, "
                                    << walked.size() << " by the walk";
      EXPECT_TRUE(split == walked) << describe(text) << " (split over threads)";
      nonEmpty += !walked.empty();
    }
  }
  // The set is not so odd that nothing is ever found.
  EXPECT_GT(nonEmpty, list.size() * 4);
}

TEST_F(PlaceSearchIndexTest, TheTreeWalkWithoutIndexListsTheSame) {
  searchWholeName = 0;
  std::vector<std::vector<Row>> indexed;
  const std::vector<std::u16string> list = texts();
  for (const std::u16string& text : list) {
    forgetLastPlaceSearch();
    indexed.push_back(searchFor(text));
  }
  releasePlaceSearchIndex();
  for (size_t i = 0; i < list.size(); ++i)
    EXPECT_TRUE(searchFor(list[i]) == indexed[i]) << platform::utf16ToUtf8(list[i]);
  ASSERT_TRUE(buildPlaceSearchIndex());
}

TEST_F(PlaceSearchIndexTest, TypingKeyByKeyNarrowsToWhatAFreshSearchLists) {
  // Each step is one key: typed, deleted, or a switch or filter changed between two keys.
  struct Step {
    std::u16string text;
    int altNames, kind, country;
    uint32_t population;
  } steps[] = {
      {u"m", 1, 0, 0, 0},           {u"m\u00FC", 1, 0, 0, 0},    {u"M\u00FCn", 1, 0, 0, 0},
      {u"M\u00FCnc", 1, 0, 0, 0},   {u"M\u00FCnch", 1, 0, 0, 0}, {u"M\u00FCnc", 1, 0, 0, 0},
      {u"M\u00FCnchen", 0, 0, 0, 0}, {u"M\u00FCnchen", 1, 0, 0, 0}, {u"xM\u00FCnchen", 1, 0, 0, 0},
      {u"s", 1, 0, 0, 50000},       {u"ss", 1, 0, 0, 0},         {u"ssa", 1, 1, 0, 0},
      {u"ssa", 1, 1, 2, 0},         {u"ssab", 1, 1, 2, 0},       {u"", 1, 0, 0, 0},
      {u"e", 1, 0, 0, 0},           {u"\u00C9", 1, 0, 0, 0},     {u"\u00C9e", 1, 0, 0, 0},
  };
  auto apply = [](const Step& step) {
    searchAltNames = step.altNames;
    searchKindFilter = step.kind;
    countryFilter = step.country;
    populationThreshold = step.population;
  };
  for (bool split : {false, true}) {
    // The keys one after the other, with nothing between them, so that each search may narrow
    // the results of the one before; then each step again on its own, beside the plain walk
    // (which writes the result list, so that the next search could not narrow).
    forgetLastPlaceSearch();
    std::vector<std::vector<Row>> typed;
    for (const Step& step : steps) {
      apply(step);
      parallelSearchThreshold = split ? 0 : 1 << 30;
      typed.push_back(searchFor(step.text));
    }
    for (size_t k = 0; k < std::size(steps); ++k) {
      apply(steps[k]);
      forgetLastPlaceSearch();
      searchFor(steps[k].text);
      const std::vector<Row> walked = plainWalk();
      EXPECT_TRUE(typed[k] == walked) << describe(steps[k].text) << (split ? " (split)" : "")
                                      << ": " << typed[k].size() << " listed, " << walked.size()
                                      << " by the walk";
    }
  }
}

TEST_F(PlaceSearchIndexTest, ALoadBetweenTwoKeysIsNotNarrowedFromTheOldPlaces) {
  ASSERT_GT(searchFor(u"mu").size(), 0u);
  ASSERT_EQ(place_test::loadPlaces({place("DE", "02", u"Munich", 1, u"M\u00FCnchen"),
                                    place("DE", "02", u"Murnau", 1)}),
            0);
  placeSearchResults.allocate(size_t(placeNodeCount));
  const std::vector<Row> rows = searchFor(u"mun");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(std::u16string(rows[0].name), u"Munich");
  EXPECT_EQ(searchFor(u"munc").size(), 1u);
  EXPECT_EQ(searchFor(u"munch")[0].altIndex, 1);
}

TEST_F(PlaceSearchIndexTest, ResultsReadTheSameAfterAppendsAndEmptyOnceThePlacesAreReloaded) {
  // The list keeps positions, not pointers: a result appended after a search over the index
  // leaves the earlier ones reading as they did, and positions into a database that was loaded
  // again read as empty results instead of other places.
  const std::vector<Row> found = searchFor(u"mu");
  ASSERT_GT(found.size(), 2u);
  PlaceNode* extra = nullptr;
  for (CountryNode* c = placeTree; c && !extra; c = c->next)
    for (RegionNode* r = c->firstRegion; r && !extra; r = r->next) extra = r->firstPlace;
  ASSERT_NE(extra, nullptr);
  ASSERT_TRUE(placeSearchResults.append(extra, 3));
  std::vector<Row> expected = found;
  expected.push_back({extra, extra->name, 3});
  EXPECT_TRUE(currentResults() == expected);
  // Typing on narrows from what the list holds now, which is still right.
  const std::vector<Row> narrowed = searchFor(u"mun");
  EXPECT_TRUE(narrowed == plainWalk());

  searchFor(u"mu");
  const int32_t count = placeSearchResultCount;
  ASSERT_EQ(place_test::loadPlaces({place("DE", "02", u"Munich", 1, u"M\u00FCnchen")}), 0);
  placeSearchResultCount = count;
  for (size_t i : {size_t(0), size_t(count - 1), placeSearchResults.size() + 5}) {
    EXPECT_EQ(placeSearchResults[i].place, nullptr) << i;
    EXPECT_EQ(placeSearchResults[i].name, nullptr) << i;
  }
  // Without an index the results are node positions, lost the same way.
  releasePlaceSearchIndex();
  ASSERT_EQ(searchFor(u"mun").size(), 1u);
  EXPECT_EQ(std::u16string(placeSearchResults[0].name), u"Munich");
  ASSERT_EQ(place_test::loadPlaces({place("DE", "02", u"Murnau", 1)}), 0);
  placeSearchResultCount = 1;
  EXPECT_EQ(placeSearchResults[0].place, nullptr);
}

TEST_F(PlaceSearchIndexTest, TheIndexHoldsOnlyWhatASearchCompares) {
  // A name is compared by its first 513 units and the alternative names up to the first one of
  // 200 units; what lies beyond is not listed, by the index or by the walk.
  ASSERT_EQ(place_test::loadPlaces({
                place("DE", "01", std::u16string(513, u'a') + u"bee", 1, u"cat"),
                place("DE", "01", u"Dog", 1, std::u16string(200, u'e') + u",elk"),
                place("DE", "01", u"Fox", 1, std::u16string(199, u'g') + u",gnu"),
            }),
            0);
  placeSearchResults.allocate(size_t(placeNodeCount));
  EXPECT_EQ(searchFor(u"bee").size(), 0u);
  EXPECT_EQ(searchFor(u"abe").size(), 0u);
  ASSERT_EQ(searchFor(u"cat").size(), 1u);
  EXPECT_EQ(searchFor(u"cat")[0].altIndex, 1);
  EXPECT_EQ(searchFor(u"elk").size(), 0u);
  EXPECT_EQ(searchFor(u"eee").size(), 0u);
  ASSERT_EQ(searchFor(u"gnu").size(), 1u);
  EXPECT_EQ(searchFor(u"gnu")[0].altIndex, 2);
  EXPECT_GT(placeSearchIndexBytes(), 513u + 3 + 199 + 3);
}

}  // namespace
