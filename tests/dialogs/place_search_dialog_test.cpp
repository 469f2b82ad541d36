// The "Search place" dialog over the generated world place file, driven with xdotool under
// Xvfb: typing a name lists the place, the row and button rules move the selection, and Ok
// hands the place with the coordinates and text lines of the fields back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "catalogues/catalogue_hooks.h"
#include "catalogues/place_database.h"
#include "catalogues/place_search.h"
#include "dialogs/dialogs.h"
#include "dialogs/place_search_dialog.h"
#include "gui/control_access.h"
#include "gui/gui_window.h"
#include "gui/skin_atlas.h"
#include "gui/string_lists.h"
#include "gui/text_format.h"
#include "gui/text_tables.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "platform/x11_window.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/gui/dialog_hooks.h"

namespace {

std::vector<std::string> steps;   // run once the dialog shows (see runStepsWhenShown)
void onShown(ControlList* list) { runStepsWhenShown(list, steps); }

class PlaceSearchDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    catalogueLanguage = 1;   // German place names: "München"
    loaded = platform::fileExists(GENERATED_PLACE_FILE) &&
             loadPlaceDatabaseFrom(GENERATED_PLACE_FILE) == 0;
  }
  void SetUp() override {
    if (!loaded) GTEST_SKIP() << "no generated place file at " << GENERATED_PLACE_FILE;
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    test = openDialogMainWindow();
    ASSERT_NE(test->window, nullptr);
    dialogHooks().onDialog(DialogKind::PlaceSearch, onShown);
    searchCaseSensitive = searchWholeName = searchKindFilter = 0;
    searchAltNames = 1;
    countryFilter = regionFilter = populationChoice = 0;
    populationThreshold = 0;
  }
  void TearDown() override {
    finishCommands();
    dialogHooks().onDialog(DialogKind::PlaceSearch, nullptr);
  }
  PlaceSelection* run(int32_t flags, std::vector<std::string> s, int32_t& createText) {
    steps = std::move(s);
    return runDialogWithin(20000, [&] { return placeSearchDialog(flags, 1024, 720, &createText); });
  }
  std::unique_ptr<TestWindow> test;
  static bool loaded;
};
bool PlaceSearchDialog::loaded = false;

const std::string typeMuench = "key --window WIN M udiaeresis n c h Return";

TEST_F(PlaceSearchDialog, TypingMuenchListsMuenchenFirstAndOkReturnsIt) {
  int32_t createText = -1;
  PlaceSelection* place = run(TextLines, {typeMuench, "sync WIN", "click 100"}, createText);
  saveMainWindow("place_search_muench.png");
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(std::u16string(place->name), u"M\u00FCnchen");
  EXPECT_EQ(std::u16string(place->line1), u"M\u00FCnchen");
  EXPECT_EQ(std::u16string(place->line2), u"");
  EXPECT_NEAR(place->latitude, 48.137, 0.02);
  EXPECT_NEAR(place->longitude, 11.575, 0.02);
  ASSERT_NE(place->region, nullptr);
  EXPECT_EQ(createText, createStopoverText);
  EXPECT_EQ(std::u16string(searchText), u"M\u00FCnch");
}

// While the search walks the places, the bar at (135, 70) fills from the left in the skin's
// thumb colours over the field colour, and a finished search leaves it full.
std::vector<int> barWidths;
int barFaults = 0;
void recordBar(int width) {
  drawPlaceSearchProgress(width);
  barWidths.push_back(width);
  int32_t x0, y0;
  placeSearchDialogOrigin(1024, 720, x0, y0);
  auto pixel = [&](int32_t column, int32_t row) {
    return mainWindow->pixels[size_t(y0 + 70 + row) * size_t(mainWindow->stride) + size_t(x0 + 135 + column)] &
           0xFFFFFFu;
  };
  auto rgb = [](const uint8_t* c) { return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]; };
  for (int32_t row = 0; row < 3; ++row) {
    if (width > 0 && pixel(width - 1, row) != rgb(mainThumbMiddle + row * 3)) ++barFaults;
    if (width < 248 && pixel(width, row) != rgb(listFillColour)) ++barFaults;
  }
}

TEST_F(PlaceSearchDialog, TheSearchFillsItsProgressBar) {
  barWidths.clear();
  barFaults = 0;
  placeSearchProgressHook = recordBar;
  int32_t createText = -1;
  run(0, {typeMuench, "sync WIN", "click 101"}, createText);
  placeSearchProgressHook = [](int) {};
  ASSERT_FALSE(barWidths.empty());
  EXPECT_EQ(barWidths.back(), 248);
  EXPECT_EQ(barFaults, 0);
  // Nothing is drawn once the dialog is closed.
  const size_t pixelCount = size_t(mainWindow->stride) * size_t(mainWindow->clientHeight);
  const std::vector<uint32_t> before(mainWindow->pixels, mainWindow->pixels + pixelCount);
  drawPlaceSearchProgress(100);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), mainWindow->pixels));
}

TEST_F(PlaceSearchDialog, CancelAndNoMatchReturnNothing) {
  int32_t createText = -1;
  EXPECT_EQ(run(0, {typeMuench, "click 101"}, createText), nullptr);
  EXPECT_EQ(run(0, {"key --window WIN x q z x q z Return", "sync WIN", "click 100"}, createText),
            nullptr);
  EXPECT_EQ(placeSearchResultCount, 0);
}

TEST_F(PlaceSearchDialog, TypedCoordinatesReplaceThePlacesOwn) {
  std::string clearField = "key --window WIN End";
  for (int i = 0; i < 30; ++i) clearField += " BackSpace";
  int32_t createText = -1;
  PlaceSelection* place =
      run(StopoverPoint | FirstLineOnly,
          {typeMuench, "click 209", clearField, "type --window WIN 12.5",
           "key --window WIN Return", "sync WIN", "click 100"},
          createText);
  ASSERT_NE(place, nullptr);
  EXPECT_NEAR(place->longitude, 12.5, 1e-4);
  EXPECT_NEAR(place->latitude, 48.137, 0.02);
  EXPECT_EQ(createText, 1);
}

TEST_F(PlaceSearchDialog, ArrowsAndRowClicksMoveTheSelectionWithinTheList) {
  int32_t createText = -1;
  // "San" lists many places; down twice, up once, then a click in the first row (5 up,
  // clamped at 0) and one in the ninth (3 down).
  std::vector<std::string> s = {"key --window WIN S a n Return", "sync WIN", "click 202",
                                "click 202", "click 201", "sync WIN"};
  // Row 0 of the result list starts at y 129 of the dialog; the area begins at 135.
  s.push_back("at 203 50 2");
  s.push_back("at 203 50 " + std::to_string(129 + 8 * 19 + 2 - 135));
  s.push_back("sync WIN");
  s.push_back("click 100");
  PlaceSelection* place = run(0, s, createText);
  ASSERT_NE(place, nullptr);
  ASSERT_GE(placesLoaded, 1);
  // The returned place is the fourth result of the search: 0 + 1 + 1 - 1 -> 1, then 0, then 3.
  platform::u16ToArray(searchText, u"San");
  searchPlaces();
  ASSERT_GE(placeSearchResultCount, 4);
  EXPECT_EQ(place->previous, placeSearchResults[3].place->previous);
  EXPECT_EQ(place->next, placeSearchResults[3].place->next);
  EXPECT_EQ(place->region, placeSearchResults[3].place->region);
}

// The search field has the caret when the dialog opens: one click on the country list must
// both leave the field and open the list (too long for a drop-down, it is the selection list).
// There the second item is chosen, and the search's Cancel ends the dialog.
bool selectionListShown = false;
std::string searchCancelClick;
void noteCancelAndClick(ControlList* list) {
  int x, y;
  controlCentre(list, 101, x, y);
  searchCancelClick = clickAt(dialogWindowId(), x, y);
  onShown(list);
}
void chooseSecondItem(ControlList* list) {
  selectionListShown = true;
  std::vector<std::string> commands = dialogStepCommands(list, {"click 202", "click 100"});
  commands.push_back("sync " + dialogWindowId());
  commands.push_back(searchCancelClick);
  startCommands(commands);
}

TEST_F(PlaceSearchDialog, OneClickOpensTheCountryListWhileTheSearchFieldHasTheCaret) {
  int32_t createText = -1;
  selectionListShown = false;
  dialogHooks().onDialog(DialogKind::PlaceSearch, noteCancelAndClick);
  dialogHooks().onDialog(DialogKind::SelectionList, chooseSecondItem);
  run(TextLines, {"click 205"}, createText);
  dialogHooks().onDialog(DialogKind::SelectionList, nullptr);
  EXPECT_TRUE(selectionListShown) << "the first click on the country list was taken by the field";
  EXPECT_NE(countryFilter, 0);
}

TEST_F(PlaceSearchDialog, CountryListStartsWithAllThenContinentsAndCountries) {
  buildCountryChoiceList();
  ASSERT_GT(countryChoiceCount, 3);
  int32_t* table = sortChoiceList(countryChoiceCount, 1);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(choiceListItem(choiceListBuffer, 0), u"All continents, countries, places");
  EXPECT_EQ(choiceListItem(choiceListBuffer, 1), u" Continents");
  EXPECT_EQ(choiceListItem(choiceListBuffer, 2), u" Countries");
  EXPECT_EQ(table[0], 0);
  std::free(table);
  countryFilter = 0;
  buildRegionChoiceList();
  EXPECT_EQ(regionChoiceCount, 1);
  EXPECT_EQ(choiceListItem(choiceListBuffer, 0), u"---");
}

// The entries for all continents and all countries are in the language in use: German as
// documented, French and Italian in their own words.
TEST_F(PlaceSearchDialog, ContinentAndCountryEntriesAreInTheLanguageInUse) {
  struct Case {
    int32_t language;
    const char16_t* continents;
    const char16_t* countries;
  };
  const Case cases[] = {{1, u" Kontinente", u" Länder"},
                        {2, u" Continents", u" Countries"},
                        {3, u" Continents", u" Pays"},
                        {4, u" Continenti", u" Paesi"}};
  const int32_t saved = activeLanguage;
  for (const Case& c : cases) {
    activeLanguage = c.language;
    buildCountryChoiceList();
    int32_t* table = sortChoiceList(countryChoiceCount, 1);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(choiceListItem(choiceListBuffer, 1), c.continents) << c.language;
    EXPECT_EQ(choiceListItem(choiceListBuffer, 2), c.countries) << c.language;
    std::free(table);
  }
  activeLanguage = saved;
}

TEST(PlaceSearchGeometry, TheDialogIsCentredAndKeptInsideTheArea) {
  struct Case {
    int32_t w, h, x, y;
  };
  for (Case c : {Case{1024, 720, 147, 35}, Case{1280, 1024, 275, 187}, Case{731, 650, 0, 0},
                 Case{700, 600, -30, -49}}) {
    int32_t x = -1, y = -1;
    placeSearchDialogOrigin(c.w, c.h, x, y);
    EXPECT_EQ(x, c.x) << c.w;
    EXPECT_EQ(y, c.y) << c.h;
  }
}

}  // namespace
