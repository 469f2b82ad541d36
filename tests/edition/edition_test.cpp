// What each edition's program reads differently, run once per edition: the place file and how
// many places it keeps, the elevation data set, the promotion list and the main window's
// controls (Basinor without the Expert mode button).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/program_icon.h"
#include "catalogues/catalogue_hooks.h"
#include "catalogues/place_database.h"
#include "dialogs/promotion.h"
#include "edition/edition.h"
#include "mainwindow/mainwindow.h"
#include "maps/elevation.h"
#include "model/project_reset.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "tests/catalogues/place_fixture.h"

namespace {

using place_test::place;
using place_test::PlaceRecord;

// The values each edition must show, as the product documents them.
struct Expected {
  Edition edition;
  const char* name;
  bool expertMode;
  int32_t elevationLevel;
  int32_t tileCacheLimit;
  const char* placeFile;
  int32_t placeCapacity;
  const char* promotionPath;
};
const Expected editions[] = {
    {Edition::Zenara, "Zenara", true, 10, 4096, "popdata_sort_qex.txt", 4526205,
     "//promo//tlv15//promo_list.txt"},
    {Edition::Altoma, "Altoma", true, 10, 4096, "popdata_sort_qex.txt", 4526205,
     "//promo//tlv15//promo_list.txt"},
    {Edition::Veroda, "Veroda", true, 7, 1024, "popdata_sort_jaq.txt", 365269,
     "//promo//tlv15//promo_list.txt"},
    {Edition::Basinor, "Basinor", false, 7, 1024, "popdata_sort_jaq.txt", 365269,
     "//promo//tlv15basinor//promo_list.txt"},
};

class Editions : public ::testing::TestWithParam<Expected> {
 protected:
  void SetUp() override { selectEdition(GetParam().edition); }
  void TearDown() override { selectEdition(Edition::Zenara); }
};

std::string caseName(const ::testing::TestParamInfo<Expected>& info) { return info.param.name; }

TEST_P(Editions, ProgramNamesAreKnownAndTheSelectionHolds) {
  Edition parsed = Edition::Zenara;
  ASSERT_TRUE(editionFromName(GetParam().name, parsed));
  EXPECT_EQ(parsed, GetParam().edition);
  EXPECT_EQ(currentEdition().edition, GetParam().edition);
  EXPECT_STREQ(currentEdition().name, GetParam().name);
}

// Both place files lie next to the program; each edition opens its own.
TEST_P(Editions, LoadsItsOwnPlaceFileNextToTheProgram) {
  const std::string folder = platform::executableFolder();
  ASSERT_FALSE(folder.empty());
  const std::string large = platform::joinPath(folder, "popdata_sort_qex.txt");
  const std::string small = platform::joinPath(folder, "popdata_sort_jaq.txt");
  ASSERT_TRUE(placetools::writePlaceFile(large, {place("DE", "02", u"Largetown", 10)}));
  ASSERT_TRUE(placetools::writePlaceFile(small, {place("DE", "02", u"Smallville", 10)}));
  ASSERT_EQ(loadPlaceDatabase(), 0);
  std::remove(large.c_str());
  std::remove(small.c_str());
  ASSERT_NE(placeTree, nullptr);
  const std::u16string name = placeTree->firstRegion->firstPlace->name;
  EXPECT_EQ(name, std::string(GetParam().placeFile) == "popdata_sort_jaq.txt" ? u"Smallville"
                                                                               : u"Largetown");
  // Without its own file the edition has no places (it does not read the other edition's).
  EXPECT_EQ(loadPlaceDatabase(), -1);
  EXPECT_EQ(placeTree, nullptr);
}

// A file with one place more than the smaller editions keep: they leave the last one out and
// say so; the larger editions keep all.
TEST_P(Editions, KeepsAtMostItsCapacityOfPlaces) {
  static std::vector<PlaceRecord> records;
  if (records.empty())
    for (int32_t i = 0; i <= 365269; ++i) records.push_back(place("DE", "02", u"P", uint32_t(i)));
  static std::vector<std::string> notices;
  notices.clear();
  catalogueNoticeHook = [](const std::string& m) { notices.push_back(m); };
  ASSERT_EQ(place_test::loadPlaces(records), 0);
  catalogueNoticeHook = [](const std::string&) {};
  const int32_t kept = GetParam().placeCapacity < 365270 ? GetParam().placeCapacity : 365270;
  EXPECT_EQ(placesLoaded, kept);
  EXPECT_EQ(placeNodeCount, kept);
  EXPECT_EQ(notices.size(), kept < 365270 ? 1u : 0u);
}

// The edition's own elevation data set is preferred; without it the smaller one is read at its
// own level (the default data has only that one); without either there are no tiles.
TEST_P(Editions, OpensItsOwnElevationDataSetOrTheSmallerOne) {
  const std::string conf = platform::joinPath(platform::makePrivateTempFolder("tlv-edition"),
                                              "trelvana.conf");
  const int32_t own = GetParam().elevationLevel;
  const struct {
    const char* settings;
    int32_t level;
  } cases[] = {
      {"[SOFTWARE\\Qorvane\\Trelvana\\Globion\\LandHeight10]\nMapDir=/d/LandHeight10/\n"
       "[SOFTWARE\\Qorvane\\Trelvana\\Globion\\LandHeight]\nMapDir=/d/LandHeight/\n",
       own},
      {"[SOFTWARE\\Qorvane\\Trelvana\\Globion\\LandHeight]\nMapDir=/d/LandHeight/\n", 7},
      {"[SOFTWARE\\Qorvane\\Trelvana\\Globion\\LandHeight10]\nMapDir=/d/LandHeight10/\n",
       own},
      {"", own},
  };
  for (const auto& c : cases) {
    FILE* f = std::fopen(conf.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(c.settings, f);
    std::fclose(f);
    platform::setSettingsFile(conf);
    openElevationDatabase();
    EXPECT_EQ(maxElevationLevel, c.level) << c.settings;
    // 2,048 x 1,024 tiles at level 10, 256 x 128 at level 7.
    EXPECT_EQ(elevationTileGrid.size(), (std::size_t(2) << c.level) << c.level) << c.settings;
    EXPECT_EQ(elevationTileCacheLimit, GetParam().tileCacheLimit) << c.settings;
  }
  platform::setSettingsFile("");
  closeElevationDatabase();
  std::remove(conf.c_str());
}

TEST_P(Editions, AsksItsOwnPromotionList) {
  EXPECT_EQ(promoListAddress("127.0.0.1:8000"),
            std::string("http://127.0.0.1:8000") + GetParam().promotionPath);
}

// The main window's controls in both panel modes: Basinor has no button 417 and everything
// else stands where it stands in every other edition.
TEST_P(Editions, MainControlsDifferOnlyByTheExpertModeButton) {
  struct Placed {
    int32_t id, x, y, width, height, shown;
    bool operator==(const Placed& o) const {
      return id == o.id && x == o.x && y == o.y && width == o.width && height == o.height &&
             shown == o.shown;
    }
  };
  auto controlsIn = [](uint8_t easyAssist) {
    resetProjectDefaults();
    projectSettings.easyAssistMode = easyAssist;
    computeLayout(1280, 800);
    std::vector<Placed> placed;
    if (createMainControls() <= 0) return placed;
    layoutControls();
    showModeTabs();
    for (int32_t i = 0; i < mainControls->count; ++i) {
      const Control& c = mainControls->items[i];
      placed.push_back({c.id, c.x, c.y, c.width, c.height, c.shown});
    }
    freeMainControls();
    return placed;
  };
  for (uint8_t easyAssist : {0, 1}) {
    const std::vector<Placed> mine = controlsIn(easyAssist);
    selectEdition(Edition::Zenara);
    std::vector<Placed> full = controlsIn(easyAssist);
    selectEdition(GetParam().edition);
    ASSERT_EQ(full.size(), 1225u);
    if (!GetParam().expertMode) {
      auto expert = std::find_if(full.begin(), full.end(), [](const Placed& p) { return p.id == 417; });
      ASSERT_NE(expert, full.end());
      if (easyAssist == 1) {
        EXPECT_EQ(expert->shown, 1) << "the full editions show it in Rovi Zidizo mode";
      }
      full.erase(expert);
    }
    ASSERT_EQ(mine.size(), full.size()) << "Rovi Zidizo mode " << int(easyAssist);
    for (std::size_t i = 0; i < mine.size(); ++i) EXPECT_TRUE(mine[i] == full[i]) << "control " << full[i].id;
  }
}

// Each program's icon is a globe of its edition's own colour on a clear ground.
TEST(EditionIcons, FourGlobesOfFourColours) {
  std::vector<std::vector<uint32_t>> icons;
  for (const Expected& e : editions) {
    selectEdition(e.edition);
    icons.push_back(drawProgramIcon());
    const std::vector<uint32_t>& icon = icons.back();
    ASSERT_EQ(icon.size(), std::size_t(programIconSize) * programIconSize);
    const int n = programIconSize;
    for (int corner : {0, n - 1, n * (n - 1), n * n - 1}) EXPECT_EQ(icon[corner] >> 24, 0u) << e.name;
    EXPECT_EQ(icon[(n / 2 + 6) * n + n / 2 - 6] >> 24, 255u) << e.name;
  }
  selectEdition(Edition::Zenara);
  for (std::size_t a = 0; a < icons.size(); ++a)
    for (std::size_t b = a + 1; b < icons.size(); ++b)
      EXPECT_NE(icons[a], icons[b]) << editions[a].name << " and " << editions[b].name;
}

INSTANTIATE_TEST_SUITE_P(EachEdition, Editions, ::testing::ValuesIn(editions), caseName);

}  // namespace
