// Control lists and their operations: appending, full lists, first-of-duplicate lookups, the
// scroll-bar thumb rules, combos with value tables, option groups, tabs, and the hit tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/control_access.h"
#include "gui/control_list.h"
#include "gui/event_fetch.h"
#include "tests/gui/memory_window.h"

namespace {

// Builds short control lists with GoogleTest, runs list operations on them and compares the fields
// of the Control records, or the returned slot, with worked values. The fixture gives its tests an
// empty list of eight slots and also makes it mainControls, because calls such as addTab,
// setKnobMinimum and resetMainScrollBar take no list and work on that shared one. Lookups, setters
// and getters name a control by its identifier, while the hit tests, setHoverControl and
// pressedControl use slot numbers. Controls are appended hidden, so the tests of hits and hovering
// call showControl before they measure anything.
class ControlLists : public ::testing::Test {
 protected:
  void SetUp() override {
    list = newControlList(8);
    ASSERT_NE(list, nullptr);
    mainControls = list;
  }
  // The global is cleared before the list is freed, so it does not point at released memory
  // between tests.
  void TearDown() override {
    mainControls = nullptr;
    freeControlList(list);
  }
  ControlList* list = nullptr;
  // Six null pointers, passed where toggles, tabs and scroll bars expect a table of pointers.
  uint8_t* none6[6] = {};
};

// Pins the record's size and two offsets, so inserting, removing or reordering fields in a way
// that moves these two shows up here.
TEST(ControlRecord, KeepsItsStoredSize) {
  EXPECT_EQ(sizeof(Control), 288u);
  EXPECT_EQ(offsetof(Control, normalOff), 48u);
  EXPECT_EQ(offsetof(Control, tooltip), 280u);
}

// The identifiers 100 to 107 fill all eight slots. The ninth append must be dropped without a
// trace: the count stays 8 and 999 cannot be found.
TEST_F(ControlLists, AppendingToAFullListChangesNothing) {
  for (int i = 0; i < 8; ++i) addArea(list, i, 0, 10, 10, 0, 100 + i);
  addButton(list, 0, 0, 10, 10, 0, 999, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(list->count, 8);
  EXPECT_EQ(findControl(list, 999), -1);
}

TEST_F(ControlLists, NewControlsStartHiddenWithNoTooltip) {
  addToggle(list, 1, 2, 3, 4, Fade, 7, 1, none6, nullptr);
  const Control& c = list->items[0];
  EXPECT_EQ(c.shown, 0);
  // The tooltip of a new control is -1 rather than 0, so a record that is merely zeroed does not
  // pass.
  EXPECT_EQ(c.tooltip, -1);
  EXPECT_EQ(c.value, 1);
  EXPECT_EQ(c.kind, Toggle);
  EXPECT_EQ(c.highlight, 0);
}

// Identifiers may repeat in a list. The slot with the lower number answers for both, so the second
// toggle keeps its zeros.
TEST_F(ControlLists, EveryByIdOperationActsOnTheFirstOfTwoEqualIds) {
  addToggle(list, 0, 0, 10, 10, 0, 5, 0, none6, nullptr);
  addToggle(list, 20, 0, 10, 10, 0, 5, 0, none6, nullptr);
  showControl(list, 5, 1);
  setControlValue(list, 5, 1);
  EXPECT_EQ(list->items[0].shown, 1);
  EXPECT_EQ(list->items[0].value, 1);
  EXPECT_EQ(list->items[1].shown, 0);
  EXPECT_EQ(list->items[1].value, 0);
}

// Long lists are searched through an index: the first of equal identifiers, controls
// appended after earlier searches, identifiers a list does not hold, and a list made anew at
// the address of a freed one all give what a search slot by slot gives.
TEST(LongControlLists, SearchFindsWhatASlotBySlotSearchFinds) {
  // The plain search serves as the reference: the lowest slot with the identifier, or -1.
  auto slotBySlot = [](const ControlList* l, int32_t id) {
    for (int32_t i = 0; i < l->count; ++i)
      if (l->items[i].id == id) return i;
    return -1;
  };
  // Each round shifts the identifiers by 1000. If the index of a freed list were still used for a
  // new one at the same address, it would lack the new identifiers and the comparison would fail.
  for (int round = 0; round < 3; ++round) {
    ControlList* l = newControlList(400);
    ASSERT_NE(l, nullptr);
    // 7 and 250 share no factor, so slots 0 to 249 take each remainder once and slots 250 to 299
    // repeat those of slots 0 to 49. Slot 250, for example, gets 1750 % 250 = 0, the same as slot
    // 0.
    for (int i = 0; i < 300; ++i) addArea(l, i, 0, 10, 10, 0, 1000 * round + (i * 7) % 250);
    // The range reaches five identifiers below and ten above those in the list, so misses are
    // compared as well as hits.
    for (int32_t id = 1000 * round - 5; id < 1000 * round + 260; ++id) ASSERT_EQ(findControl(l, id), slotBySlot(l, id)) << id;
    // Appended after the searches: a new identifier is found, an old one stays at its first slot.
    addArea(l, 0, 0, 10, 10, 0, 1000 * round + 777);
    // Remainder 3 is already held by slot 179 (179 * 7 = 1253), so this copy in slot 301 must not
    // replace it in the index.
    addArea(l, 0, 0, 10, 10, 0, 1000 * round + 3);
    EXPECT_EQ(findControl(l, 1000 * round + 777), 300);
    EXPECT_EQ(findControl(l, 1000 * round + 3), slotBySlot(l, 1000 * round + 3));
    EXPECT_EQ(controlById(l, 1000 * round + 777), &l->items[300]);
    // Freed and made again (often at the same address) with other identifiers.
    freeControlList(l);
  }
}

// An unknown identifier makes setters return without touching other controls and makes the value
// getter return 0. A null list is searched like an empty one and gives -1.
TEST_F(ControlLists, UnknownIdsDoNothing) {
  addArea(list, 0, 0, 10, 10, 0, 1);
  setControlValue(list, 42, 3);
  setScrollRange(list, 42, 1, 2, 3);
  selectOption(nullptr, list, 42);
  EXPECT_EQ(controlValueOf(list, 42), 0);
  EXPECT_EQ(list->items[0].value, 0);
  EXPECT_EQ(findControl(nullptr, 1), -1);
}

// A total of 0 is raised to 1. The page of 20 then covers the whole total, so there is nothing to
// scroll and the thumb stays at offset 0 in spite of position 5.
TEST_F(ControlLists, ScrollBarWithTotalZeroStoresOneAndAFullPageHasThumbZero) {
  addScrollBar(list, 0, 0, 10, 200, 0, 1, 5, 0, 20, 6, 1, none6, nullptr);
  EXPECT_EQ(list->items[0].total, 1);
  EXPECT_EQ(list->items[0].thumb, 0);
}

TEST_F(ControlLists, ScrollBarThumbFollowsThePosition) {
  // Track 200, page 20 of 100: thumb 40, free track 160; position 40 of 80 is half of it.
  addScrollBar(list, 0, 0, 10, 200, 0, 1, 40, 100, 20, 6, 1, none6, nullptr);
  EXPECT_EQ(scrollThumbLength(list->items[0]), 40);
  EXPECT_EQ(list->items[0].thumb, 80);
}

struct RangeCase {
  int page, position, total, expectPosition, expectThumb;
};

class ScrollRanges : public ControlLists, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ScrollRanges, SetScrollRangeClampsThePosition) {
  addScrollBar(list, 0, 0, 10, 200, 0, 1, 0, 100, 20, 6, 1, none6, nullptr);
  const RangeCase& r = GetParam();
  // The arguments go page, position, total, whereas addScrollBar takes position, total, page. In
  // the first case position 95 is cut to 100 - 20 = 80, the last one, and the thumb ends at the
  // far end of its free track, 200 - 40 = 160.
  setScrollRange(list, 1, r.page, r.position, r.total);
  EXPECT_EQ(scrollPositionOf(list, 1), r.expectPosition);
  EXPECT_EQ(list->items[0].thumb, r.expectThumb);
  EXPECT_EQ(scrollTotalOf(list, 1), r.total);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollRanges,
                         ::testing::Values(RangeCase{20, 95, 100, 80, 160},  // beyond: total - page
                                           RangeCase{20, 40, 100, 40, 80},
                                           RangeCase{150, 40, 100, 0, 0},   // page >= total
                                           RangeCase{1, 0, 1000, 0, 0}));

// Unlike addScrollBar, which stores 1 for a total of 0, setScrollRange rejects the whole call, so
// the new position 5 is not taken either.
TEST_F(ControlLists, SetScrollRangeIgnoresANonPositiveTotal) {
  addScrollBar(list, 0, 0, 10, 200, 0, 1, 10, 100, 20, 6, 1, none6, nullptr);
  setScrollRange(list, 1, 20, 5, 0);
  EXPECT_EQ(scrollPositionOf(list, 1), 10);
  EXPECT_EQ(scrollTotalOf(list, 1), 100);
}

// With a table, selected holds an index and the table gives its value: 20 is found at index 2, 10
// at index 1. A value that is not in the table, such as 7, leaves the selection as it was.
TEST_F(ControlLists, ComboValueTableSelectsByValue) {
  auto* table = static_cast<int32_t*>(std::malloc(3 * sizeof(int32_t)));
  table[0] = 5;
  table[1] = 10;
  table[2] = 20;
  addCombo(list, 0, 0, 50, 20, 0, 1, 20, 3, 1, nullptr, nullptr, nullptr, nullptr, nullptr, 9, table);
  EXPECT_EQ(list->items[0].selected, 2);
  selectComboValue(list, 1, 10);
  EXPECT_EQ(list->items[0].selected, 1);
  EXPECT_EQ(selectedValueOf(list, 1), 10);
  selectComboValue(list, 1, 7);
  EXPECT_EQ(list->items[0].selected, 1);
  // The test releases the table itself, through the control's pointer, while the list still
  // exists.
  std::free(list->items[0].valueTable);
}

TEST_F(ControlLists, ComboWithoutTableSelectsTheValueItself) {
  addCombo(list, 0, 0, 50, 20, 0, 1, 4, 9, 1, nullptr, nullptr, nullptr, nullptr, nullptr, 9, nullptr);
  EXPECT_EQ(list->items[0].selected, 4);
  EXPECT_EQ(selectedValueOf(list, 1), 4);
}

TEST_F(ControlLists, ResetComboWithEveryArgumentKeptOnlyClearsState) {
  uint8_t image[3] = {};
  addCombo(list, 3, 4, 50, 20, Fade, 1, 2, 9, 1, image, image, image, nullptr, nullptr, 9, nullptr);
  Control& c = list->items[0];
  c.highlight = 150;
  c.hover = 1;
  c.page = 4;
  c.tooltip = 77;
  // Both -1 and keepSetting mean that the field keeps its value; the lone 1 is the identifier.
  // Highlight, hover and page are cleared regardless, but the tooltip survives.
  resetCombo(list, -1, -1, -1, -1, -1, 1, -1, -1, -1, keepSetting<uint8_t>(),
             keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
             keepSetting<const uint8_t* const>(), -1, keepSetting<int32_t>());
  EXPECT_EQ(c.x, 3);
  EXPECT_EQ(c.width, 50);
  EXPECT_EQ(c.flags, uint32_t(Fade));
  EXPECT_EQ(c.normalOff, image);
  EXPECT_EQ(c.extent, 9);
  EXPECT_EQ(c.selected, 2);
  EXPECT_EQ(c.highlight, 0);
  EXPECT_EQ(c.hover, 0);
  EXPECT_EQ(c.page, 0);
  EXPECT_EQ(c.tooltip, 77);
}

// The area with identifier 1 is turned into a scroll bar in its own slot and stays shown. Position
// 90 lies past the last one, 100 - 20 = 80, and is cut to it.
TEST_F(ControlLists, ResetMainScrollBarClampsThePositionFirst) {
  addArea(list, 0, 0, 10, 10, 0, 1);
  showControl(list, 1, 1);
  resetMainScrollBar(0, 0, 300, 10, 0, 1, 90, 100, 20, 6, 0, none6, nullptr);
  EXPECT_EQ(list->items[0].kind, ScrollBar);
  EXPECT_EQ(list->items[0].position, 80);
  EXPECT_EQ(list->items[0].shown, 1);
}

TEST_F(ControlLists, SelectOptionOnTheThirdOfFourTabs) {
  // The pair i and 4 gives each tab its place in the group and the group's size. Selecting
  // identifier 52 must set the third tab and clear the first, which starts selected.
  for (int i = 0; i < 4; ++i) addTab(10 * i, 999, 10, 10, 0, 50 + i, i == 0, i, 4, none6, nullptr);
  selectOption(nullptr, list, 52);
  std::vector<int> values;
  for (int i = 0; i < 4; ++i) values.push_back(list->items[i].value);
  EXPECT_EQ(values, (std::vector<int>{0, 0, 1, 0}));
}

TEST_F(ControlLists, AddTabPlacesTheTabOnTheTabRow) {
  const int32_t row = 123;
  const int32_t* saved = tabRowYSource;
  // The tab row's y is read through this pointer and wins over the 5 passed to addTab. The old
  // pointer is put back because row ends with the test.
  tabRowYSource = &row;
  addTab(0, 5, 10, 10, 0, 1, 0, 0, 1, none6, nullptr);
  tabRowYSource = saved;
  EXPECT_EQ(list->items[0].y, 123);
}

// The capacity counts the terminator: the buffer arrives without one, and its last element, the d,
// is overwritten with 0, leaving room for three characters.
TEST_F(ControlLists, TextFieldBufferIsTerminatedAtItsCapacity) {
  char16_t buffer[4] = {u'a', u'b', u'c', u'd'};
  addTextField(list, 0, 0, 50, 20, 0, 1, nullptr, 0, nullptr, 0, 0, nullptr, 2);
  setTextFieldBuffer(1, buffer, 4);
  EXPECT_EQ(buffer[3], 0);
  EXPECT_EQ(list->items[0].capacity, 4);
}

// A knob keeps its minimum in position and its maximum in total, the fields a scroll bar uses for
// its place and range.
TEST_F(ControlLists, KnobAccessorsSetRangeAndValue) {
  addKnob(list, 0, 0, 80, 24, 0, 1, 0, 100, 50, 8, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
  setKnobMinimum(1, -5);
  setKnobMaximum(1, 500);
  setKnobValue(list, 1, 77);
  EXPECT_EQ(list->items[0].position, -5);
  EXPECT_EQ(list->items[0].total, 500);
  EXPECT_EQ(knobValueOf(list, 1), 77);
}

// ---- hit tests ----

TEST_F(ControlLists, TheControlAppendedLaterWinsAnOverlap) {
  addArea(list, 0, 0, 100, 100, 0, 1);
  addArea(list, 50, 50, 100, 100, 0, 2);
  for (int id : {1, 2}) showControl(list, id, 1);
  // The result is a slot, not an identifier: 1 is the control with identifier 2.
  EXPECT_EQ(hitTestControls(list->items, list->count, 60, 60), 1);
  EXPECT_EQ(hitTestControls(list->items, list->count, 10, 10), 0);
  EXPECT_EQ(hitTestControls(list->items, list->count, 150, 150), -1);  // right and bottom edge out
}

// Each control fails for one reason only: the first was never shown, the second is shown but
// disabled.
TEST_F(ControlLists, HiddenAndDisabledControlsAreNeverHit) {
  addArea(list, 0, 0, 100, 100, 0, 1);
  addArea(list, 0, 0, 100, 100, Disabled, 2);
  showControl(list, 2, 1);
  EXPECT_EQ(hitTestControls(list->items, list->count, 10, 10), -1);
}

// The slider starts at 100, 100 with its 10 by 10 knob moved 40 along the track. For orientations
// 0 and 3 the knob covers x 140 to 149, for orientation 1 y 140 to 149. Orientation 2 is hit at
// neither of the two points tried.
struct SliderHit {
  int orientation, x, y, expected;
};
class SliderHits : public ControlLists, public ::testing::WithParamInterface<SliderHit> {};

TEST_P(SliderHits, ASliderIsHitOnlyAtItsKnob) {
  addSlider(list, 100, 100, 10, 10, 0, 1, 40, 200, GetParam().orientation, nullptr, nullptr,
            nullptr, nullptr, nullptr);
  showControl(list, 1, 1);
  EXPECT_EQ(hitTestControls(list->items, list->count, GetParam().x, GetParam().y), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderHits,
                         ::testing::Values(SliderHit{0, 145, 105, 0}, SliderHit{0, 105, 105, -1},
                                           SliderHit{3, 149, 109, 0}, SliderHit{1, 105, 145, 0},
                                           SliderHit{4, 145, 105, -1}, SliderHit{2, 105, 105, -1},
                                           SliderHit{2, 145, 105, -1}));

// The later area lies on top but lacks the DropTarget flag, so the drop test passes over it to
// slot 0 while the ordinary test stops at slot 1.
TEST_F(ControlLists, DropTargetsAreHitByTheirPlainRectangle) {
  addArea(list, 0, 0, 100, 100, DropTarget, 1);
  addArea(list, 0, 0, 100, 100, 0, 2);
  for (int id : {1, 2}) showControl(list, id, 1);
  EXPECT_EQ(hitTestDropTargets(list->items, list->count, 5, 5), 0);
  EXPECT_EQ(hitTestControls(list->items, list->count, 5, 5), 1);
}

TEST_F(ControlLists, HoverAnimationFadesInStepsAndHoldsAPressedControlAt200) {
  MemoryWindow memory(200, 200);
  uint8_t image[10 * 10 * 3] = {};
  addButton(list, 0, 0, 10, 10, Fade, 1, image, image, image, nullptr);
  addButton(list, 20, 0, 10, 10, 0, 2, image, image, image, nullptr);
  for (int id : {1, 2}) showControl(list, id, 1);
  Control* c = list->items;
  setHoverControl(c, 2, 0);
  animateHover(&memory.window, c, 2);
  EXPECT_EQ(c[0].highlight, 10);
  for (int i = 0; i < 20; ++i) animateHover(&memory.window, c, 2);
  EXPECT_EQ(c[0].highlight, 100);
  // Pressing jumps straight to 200. After release the level comes down by 10 a call, toward 100
  // while hovered and toward 0 once the pointer has left.
  memory.window.pressedControl = 0;
  animateHover(&memory.window, c, 2);
  EXPECT_EQ(c[0].highlight, 200);
  memory.window.pressedControl = -1;
  animateHover(&memory.window, c, 2);
  EXPECT_EQ(c[0].highlight, 190);
  setHoverControl(c, 2, 1);
  animateHover(&memory.window, c, 2);
  EXPECT_EQ(c[0].highlight, 180);   // leaving fades down in steps, with or without Fade
  EXPECT_EQ(c[1].highlight, 100);   // without Fade it jumps
}

// A Timer event of a slow loop stands for several timer periods: the fade takes a step of 10
// for each, within the level's bounds.
TEST_F(ControlLists, HoverFadeTakesAStepForEachTimerPeriodOfTheEvent) {
  struct Case {
    const char* what;
    bool frame, hovered, pressed;
    int32_t start, ticks, expected;
  } cases[] = {
      {"fading in", false, true, false, 0, 3, 30},
      {"fading in stops at hover", false, true, false, 90, 5, 100},
      {"leaving", false, false, false, 100, 4, 60},
      {"leaving stops at rest", false, false, false, 30, 50, 0},
      {"back from pressed stops at hover", false, true, false, 200, 15, 100},
      {"held stays pressed", false, true, true, 150, 3, 200},
      {"a frame fading in", true, true, false, 0, 2, 20},
      {"a frame fading out", true, false, false, 100, 7, 30},
  };
  MemoryWindow memory(200, 200);
  uint8_t image[10 * 10 * 3] = {};
  for (const Case& k : cases) {
    // A new list for each case keeps hover state from carrying over. mainControls must follow, and
    // TearDown frees the last list made.
    freeControlList(list);
    list = newControlList(4);
    mainControls = list;
    if (k.frame) {
      addArea(list, 0, 0, 10, 10, HoverFrame | Fade, 1);
    } else {
      addButton(list, 0, 0, 10, 10, Fade, 1, image, image, image, nullptr);
    }
    showControl(list, 1, 1);
    Control* c = list->items;
    c[0].highlight = k.start;
    setHoverControl(c, 1, k.hovered ? 0 : -1);
    memory.window.pressedControl = k.pressed ? 0 : -1;
    // The last argument is the number of timer periods; calls without it take one step. From 200,
    // fifteen steps would reach 50, but a hovered control stops at 100.
    animateHover(&memory.window, c, 1, k.ticks);
    EXPECT_EQ(c[0].highlight, k.expected) << k.what;
  }
  memory.window.pressedControl = -1;
}

TEST_F(ControlLists, FrameKindsFadeInOnlyWithHoverFrame) {
  MemoryWindow memory(200, 200);
  addArea(list, 10, 10, 20, 20, HoverFrame | Fade, 1);
  addArea(list, 50, 10, 20, 20, 0, 2);
  for (int id : {1, 2}) showControl(list, id, 1);
  Control* c = list->items;
  // Set directly, because setHoverControl marks a single slot and both areas must be hovered here.
  c[0].hover = c[1].hover = 1;
  animateHover(&memory.window, c, 2);
  EXPECT_EQ(c[0].highlight, 10);
  EXPECT_EQ(c[1].highlight, 0);
  // The frame ring is drawn at the level over the background (white highlight colour).
  EXPECT_EQ(memory.at(9, 9), 0x191919u);
}

}  // namespace
