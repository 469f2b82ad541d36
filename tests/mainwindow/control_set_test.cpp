// The control set, its captions, the panel groups and the placement of the bars, headless.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "gui/text_names.h"
#include "mainwindow/mainwindow.h"
#include "model/project_reset.h"

namespace {

// Creates the complete list of main-window controls without opening a window and checks it against
// fixed numbers: identifiers, kinds, places, captions, tooltips and initial states. SetUp resets
// the project, computes the layout and creates the controls; a test then changes projectSettings,
// calls layoutControls and looks controls up by identifier. Places depend on the size last given
// to computeLayout, so a new size needs computeLayout first and layoutControls second. The
// project, the control list and the active language are global, so the tests that swap the list or
// the language put the old one back. The panel group and caption count tests run without the
// fixture.
class ControlSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProjectDefaults();
    projectSettings.frameWidth = 1920;
    projectSettings.frameHeight = 1080;
    // The literal coordinates expected in the placement tests belong to this window size, so
    // changing it means working them out again.
    computeLayout(1024, 720);
    ASSERT_GT(createMainControls(), 0);
  }
  void TearDown() override { freeMainControls(); }

  // A missing identifier fails the test but still returns a blank control, so the remaining checks
  // run. ASSERT_NE cannot be used here because it needs a function returning void. The reference
  // points into the list itself: it shows later layout changes, but must not be used after
  // freeMainControls.
  const Control& control(ControlId id) {
    Control* c = controlById(mainControls, id);
    EXPECT_NE(c, nullptr) << id;
    static Control none{};
    return c ? *c : none;
  }
};

TEST_F(ControlSetTest, HoldsEveryControlOnceWithUniqueIdentifiers) {
  std::set<int32_t> ids;
  for (int32_t i = 0; i < mainControls->count; ++i) {
    // insert reports false in second when the identifier is already in the set, so a duplicate
    // fails and is printed.
    EXPECT_TRUE(ids.insert(mainControls->items[i].id).second) << mainControls->items[i].id;
  }
  EXPECT_EQ(mainControls->count, expertModeAvailable() ? 1225 : 1224);
  for (int32_t unused : {110, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 4511})
    EXPECT_EQ(findControl(mainControls, unused), -1) << unused;
}

TEST_F(ControlSetTest, OnlyTheBottomToolBarIsShownAtCreation) {
  // These ten must have shown at 1 and the rest of the list at 0; the Disabled bit must be clear
  // on hidden controls too.
  const std::set<int32_t> toolBar = {450, 451, 452, 453, 458, 460, 464, 461, 462, 457};
  for (int32_t i = 0; i < mainControls->count; ++i) {
    const Control& c = mainControls->items[i];
    EXPECT_EQ(c.shown, toolBar.count(c.id) ? 1 : 0) << c.id;
    EXPECT_EQ(c.flags & Disabled, 0u) << c.id;
  }
}

TEST_F(ControlSetTest, BarsArePlacedFromTheWindowWidth) {
  projectSettings.easyAssistMode = 0;
  layoutControls();
  // Nine tabs at a pitch of 110 are centred: (1024 - 9 * 110) / 2 = 17, and the last stands at 17
  // + 8 * 110 = 897. Identifier 409 is left out because it has its place in the easy row below.
  const int32_t expert[][2] = {{407, 17},  {408, 127}, {410, 237}, {411, 347}, {412, 457},
                               {413, 567}, {414, 677}, {415, 787}, {416, 897}};
  for (const auto& e : expert) {
    EXPECT_EQ(control(e[0]).x, e[1]) << e[0];
    EXPECT_EQ(control(e[0]).y, 2) << e[0];
  }
  // The left part starts at 20 and advances by 36 up to 453, then by 54 up to 464. The order is
  // that of the places, not of the identifiers: 464 comes before 461.
  const int32_t bottom[][2] = {{450, 20},  {451, 56},  {452, 92},  {453, 128}, {458, 182},
                               {460, 236}, {464, 290}, {461, 813}, {462, 902}, {457, 974}};
  for (const auto& b : bottom) {
    EXPECT_EQ(control(b[0]).x, b[1]) << b[0];
    EXPECT_EQ(control(b[0]).y, 682) << b[0];
  }
  projectSettings.easyAssistMode = 1;
  layoutControls();
  // Four tabs are centred in the same way: (1024 - 4 * 110) / 2 = 292.
  const int32_t easy[][2] = {{407, 292}, {408, 402}, {409, 512}, {416, 622}};
  for (const auto& e : easy) EXPECT_EQ(control(e[0]).x, e[1]) << e[0];
  // control() fails the test for an identifier that is not in the list, so 417 is looked up only
  // where expert mode is available.
  if (expertModeAvailable()) {
    EXPECT_EQ(control(417).x, 904);
  }
  // 1025 truncates to the same places as 1024.
  projectSettings.easyAssistMode = 0;
  // (1025 - 990) / 2 is 17.5, which integer division cuts to 17.
  computeLayout(1025, 720);
  layoutControls();
  EXPECT_EQ(control(407).x, 17);
}

TEST_F(ControlSetTest, TimeBarAndOverviewMapTakeWholeRectangles) {
  layoutControls();
  // For these two the layout sets the size as well as the position, so all four values are
  // checked.
  const Control& bar = control(400);
  EXPECT_EQ(bar.x, 12);
  EXPECT_EQ(bar.y, 419);
  EXPECT_EQ(bar.width, 579);
  EXPECT_EQ(bar.height, 8);
  const Control& map = control(880);
  EXPECT_EQ(map.x, 338);
  EXPECT_EQ(map.y, 470);
  EXPECT_EQ(map.width, 330);
  EXPECT_EQ(map.height, 165);
  EXPECT_EQ(control(1400).x, 605);
}

TEST_F(ControlSetTest, ManualCameraMovesTheMotionListsDown) {
  projectSettings.easyAssistMode = 0;
  // Modes 1 and 9 both push the lists down three rows of 28: 751 from row 0 to row 3 and 760 from
  // row 1 to row 4. The second pass also shows that the shift does not add up over repeated
  // layouts.
  for (uint8_t mode : {uint8_t(1), uint8_t(9)}) {
    projectSettings.cameraMode = mode;
    layoutControls();
    EXPECT_EQ(control(751).y, panelY + 85 + 28 * 3);
    EXPECT_EQ(control(760).y, panelY + 85 + 28 * 4);
  }
  // Back in mode 0 the lists must return to their first rows, so a layout may not start from the
  // previous place.
  projectSettings.cameraMode = 0;
  layoutControls();
  EXPECT_EQ(control(751).y, panelY + 85);
  EXPECT_EQ(control(760).y, panelY + 85 + 28);
}

TEST_F(ControlSetTest, StopoverEffectModeListSitsInRowFourteen) {
  layoutControls();
  EXPECT_EQ(control(3237).y, panelY + 85 + 28 * 14);
  EXPECT_EQ(control(4235).y, panelY + 85 + 28 * 14);
  EXPECT_EQ(control(3237).x, panelX + 120);
}

TEST_F(ControlSetTest, ListsOfferTheDocumentedCells) {
  // No layout call comes first: cell counts, selections and values must already be right after
  // creation.
  EXPECT_EQ(control(751).rows, 2);
  for (int32_t fade : {554, 558, 800, 804, 850, 854, 932, 936, 948, 949})
    EXPECT_EQ(control(fade).rows, 4) << fade;
  EXPECT_EQ(control(781).selected, 0);
  EXPECT_EQ(control(782).selected, 1);
  for (int32_t id : {783, 784, 785}) EXPECT_EQ(control(id).value, 1) << id;
  EXPECT_EQ(control(5617).value, 1);
}

}  // namespace

namespace {

TEST(PanelGroups, SeventyNineGroupsOfSevenHundredThirtyThreeMembers) {
  int32_t keyCount = 0;
  const int32_t* keys = panelGroupKeys(keyCount);
  EXPECT_EQ(keyCount, 79);
  // A set drops repeats, so a size equal to keyCount proves that no group key occurs twice.
  std::set<int32_t> distinct(keys, keys + keyCount);
  EXPECT_EQ(distinct.size(), 79u);
  int32_t total = 0;
  std::map<int32_t, int32_t> groupsOf;
  for (int32_t i = 0; i < keyCount; ++i) {
    int32_t n = 0;
    const int32_t* ids = panelGroupMembers(keys[i], n);
    // The total counts memberships, not controls: an identifier that is in two groups, such as
    // 904, adds two to the 733.
    total += n;
    for (int32_t k = 0; k < n; ++k) ++groupsOf[ids[k]];
  }
  EXPECT_EQ(total, 733);
  // Only these identifiers belong to two groups.
  std::set<int32_t> shared;
  for (const auto& g : groupsOf)
    if (g.second > 1) shared.insert(g.first);
  const std::set<int32_t> expected = {897, 898, 899, 900, 904, 905, 906, 925, 926, 927, 929,
                                      930, 931, 943, 1904, 2500, 2502, 2503, 2508, 2509};
  EXPECT_EQ(shared, expected);
  for (int32_t outside : {508, 512, 370, 371, 372, 664, 665, 666, 2707, 2708, 2709, 4511, 786,
                          928, 2610, 3708, 3709, 3013, 3019, 3027, 3029, 3038, 3039})
    EXPECT_EQ(groupsOf.count(outside), 0u) << outside;
  int32_t n = 0;
  // An unknown key gives a null pointer with a count of 0, so a loop over the result does not run.
  EXPECT_EQ(panelGroupMembers(12345, n), nullptr);
  EXPECT_EQ(n, 0);
}

TEST(PanelGroups, ShowingSetsOnlyTheFirstControlOfAnIdentifier) {
  // showPanelGroup works on the global list, so a small one takes its place for this test and the
  // old pointer is put back at the end.
  ControlList* saved = mainControls;
  mainControls = newControlList(8);
  addLabel(mainControls, 0, 0, 10, 10, 0, 770);
  addLabel(mainControls, 0, 0, 10, 10, 0, 770);
  addLabel(mainControls, 0, 0, 10, 10, 0, 5);
  showPanelGroup(770, 1);  // 771 is missing: skipped
  EXPECT_EQ(mainControls->items[0].shown, 1);
  EXPECT_EQ(mainControls->items[1].shown, 0);
  EXPECT_EQ(mainControls->items[2].shown, 0);
  showPanelGroup(770, 0);
  EXPECT_EQ(mainControls->items[0].shown, 0);
  freeControlList(mainControls);
  mainControls = saved;
}

TEST(Captions, TwoHundredTenCaptionedControls) {
  EXPECT_EQ(captionedControlCount(), expertModeAvailable() ? 210 : 209);
}

}  // namespace

namespace {

// Captions follow the language: the same control's face differs between English and German,
// and a release leaves every captioned control without images.
TEST_F(ControlSetTest, CaptionsAreRebuiltInTheNewLanguage) {
  Control& route = *controlById(mainControls, ctl::FirstMainTab);
  ASSERT_NE(route.normalOff, nullptr);
  const size_t bytes = size_t(route.width) * size_t(route.height) * 3;
  // The pixels, three bytes each, are copied because freeControlCaptions gives up the image that
  // normalOff points to.
  std::vector<uint8_t> english(route.normalOff, route.normalOff + bytes);
  const int32_t savedLanguage = activeLanguage;
  activeLanguage = int32_t(UiLanguage::German);
  freeControlCaptions();
  EXPECT_EQ(route.normalOff, nullptr);
  EXPECT_EQ(controlById(mainControls, ctl::RouteCombo)->normalOn, nullptr);
  setControlCaptions();
  ASSERT_NE(route.normalOff, nullptr);
  std::vector<uint8_t> german(route.normalOff, route.normalOff + bytes);
  activeLanguage = savedLanguage;
  // Faces need to differ only if the two languages have different words for this caption.
  if (std::u16string(textOfLanguage(txt::Route_475, int32_t(UiLanguage::German))) !=
      std::u16string(textOfLanguage(txt::Route_475, int32_t(UiLanguage::English)))) {
    EXPECT_NE(english, german);
  }
  // The Rovi Zidizo stage list shows the project's stage count of its 50 cells.
  EXPECT_EQ(controlById(mainControls, ctl::EasyStageCombo)->rows,
            projectSettings.easyAssistStages.easyStageCount >= 1 ? projectSettings.easyAssistStages.easyStageCount : 50);
  EXPECT_EQ(controlById(mainControls, ctl::StageCombo)->rows, 1);
}

}  // namespace

namespace {

TEST_F(ControlSetTest, EightySixControlsCarryATooltip) {
  int32_t withTooltip = 0;
  // A tooltip of -1 means none. Controls are counted, not texts: 5609 and 5611 share text 972.
  for (int32_t i = 0; i < mainControls->count; ++i) withTooltip += mainControls->items[i].tooltip != -1;
  EXPECT_EQ(withTooltip, 86);
  EXPECT_EQ(control(419).tooltip, 729);
  EXPECT_EQ(control(5609).tooltip, 972);
  EXPECT_EQ(control(5611).tooltip, 972);
}

TEST_F(ControlSetTest, TheTabOfTheProjectIsSelectedAtCreation) {
  for (int16_t tab : {int16_t(3), int16_t(7)}) {
    // The tab is taken from the project at creation, so the list from SetUp is freed and built
    // again for each case.
    freeMainControls();
    projectSettings.mainTab = tab;
    ASSERT_GT(createMainControls(), 0);
    // The tab number is not an offset from 410: 3 selects 413, but 7 selects 415.
    const int32_t selected = tab == 3 ? 413 : 415;
    for (int32_t id = 410; id <= 415; ++id) EXPECT_EQ(control(id).value, id == selected ? 1 : 0) << id;
    EXPECT_EQ(control(409).value, 1);
  }
}

}  // namespace

namespace {

// Without installed packs the chooser offers the favourites and the last-used list, whose
// table values follow the pack count (favourites = objectPackCount, last used = + 1).
TEST_F(ControlSetTest, PackChooserEndsWithFavouritesAndLastUsed) {
  const Control& chooser = control(3700);
  // Both table entries are read below, so a wrong row count or a null table has to stop the test
  // here.
  ASSERT_EQ(chooser.rows, 2);
  ASSERT_NE(chooser.valueTable, nullptr);
  EXPECT_EQ(chooser.valueTable[0], 0);
  EXPECT_EQ(chooser.valueTable[1], 1);
  EXPECT_NE(chooser.normalOn, nullptr);
}

}  // namespace

namespace {

TEST_F(ControlSetTest, CensusOfKinds) {
  // The expected counts add up to the 1225 controls of the first test, or 1224 without the expert
  // mode button. A kind that is absent reads as 0 from the map.
  std::map<int32_t, int32_t> kinds;
  for (int32_t i = 0; i < mainControls->count; ++i) ++kinds[mainControls->items[i].kind];
  EXPECT_EQ(kinds[Label], 438);
  EXPECT_EQ(kinds[Button], expertModeAvailable() ? 387 : 386);
  EXPECT_EQ(kinds[RotaryKnob], 150);
  EXPECT_EQ(kinds[Combo], 108);
  EXPECT_EQ(kinds[OptionButton], 66);
  EXPECT_EQ(kinds[Toggle], 50);
  EXPECT_EQ(kinds[TextField], 13);
  EXPECT_EQ(kinds[Tab], 7);
  EXPECT_EQ(kinds[ScrollBar], 2);
  EXPECT_EQ(kinds[MouseArea], 2);
  EXPECT_EQ(kinds[Area], 1);
  EXPECT_EQ(kinds[DragArea], 1);
  EXPECT_EQ(findControl(mainControls, ctl::ExpertModeButton) >= 0, expertModeAvailable());
}

}  // namespace
