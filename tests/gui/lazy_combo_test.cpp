// Long combo lists draw their cells when shown: every cell looks exactly as the cell of a strip
// drawn in advance, the closed combo shows its selected item, only a bounded number of cells
// is kept, and rebuilding a control between a short and a long list stays within its images.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/combo_cells.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/gui_font.h"
#include "gui/skin_sheet.h"
#include "platform/text.h"
#include "tests/gui/image_output.h"
#include "tests/gui/memory_window.h"
#include "tests/gui/skin_fonts.h"

namespace {

constexpr int W = 180, H = 24;

class LazyCombo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(loadBuiltSkinSheet(), 0);
    if (!captionFont.face) {
      ASSERT_TRUE(createGuiFont(captionFont, tahoma(-11, 700)));
    }
  }
  void SetUp() override {
    list = newControlList(8);
    mainControls = list;
  }
  void TearDown() override {
    for (int i = 0; i < list->count; ++i) freeControlImages(list, list->items[i].id);
    freeControlList(list);
    mainControls = nullptr;
  }
  Control& combo(int32_t id, int32_t rows, int32_t x = 10, int32_t y = 10) {
    addCombo(list, x, y, W, H, 0, id, 0, rows, 1, nullptr, nullptr, nullptr, nullptr, nullptr, 4,
             nullptr);
    Control* c = controlById(list, id);
    c->shown = 1;
    return *c;
  }
  static std::vector<uint8_t> cellOf(const uint8_t* image, int32_t j) {
    const size_t cell = size_t(W) * H * 3;
    return std::vector<uint8_t>(image + cell * size_t(j), image + cell * size_t(j + 1));
  }
  // The six state cells of an item as the toolkit shows them.
  static std::vector<std::vector<uint8_t>> shownCells(const Control& c, int32_t item) {
    std::vector<std::vector<uint8_t>> out;
    for (const uint8_t* sheet : {c.normalOff, c.hoverOff, c.pressedOff, c.normalOn, c.hoverOn, c.pressedOn}) {
      const uint8_t* cell = nullptr;
      if (onDemandComboCell(c, sheet, item, cell)) {
        EXPECT_NE(cell, nullptr);
        out.push_back(cell ? cellOf(cell, 0) : std::vector<uint8_t>());
      } else {
        out.push_back(cellOf(sheet, item));
      }
    }
    return out;
  }
  ControlList* list = nullptr;
};

std::vector<std::u16string> sampleItems(int32_t count) {
  // Short and long captions, an empty one, a "|" inside an item, one past 255 characters and a
  // character wider than the list.
  const std::u16string kinds[] = {u"Tower ",
                                  u"An item with a rather long caption that must be cut ",
                                  u"",
                                  u"a|b ",
                                  std::u16string(300, u'm'),
                                  u"\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588"};
  std::vector<std::u16string> items;
  for (int32_t i = 0; i < count; ++i) {
    std::u16string item = kinds[i % 6];
    if (i % 6 != 2) item += platform::utf8ToUtf16(std::to_string(i));
    items.push_back(item);
  }
  return items;
}

TEST_F(LazyCombo, EveryCellLooksLikeTheCellOfAStripDrawnInAdvance) {
  const std::vector<std::u16string> items = sampleItems(500);
  Control& lazy = combo(1, 500);
  ASSERT_EQ(buildComboImages(list, 1, items), 0);
  ASSERT_EQ(comboCellsKept(lazy), 0);  // nothing drawn yet
  Control& ahead = combo(2, 1);
  for (int32_t j : {0, 1, 2, 3, 4, 5, 250, 499}) {
    ASSERT_EQ(buildComboImages(list, 2, std::vector<std::u16string>{items[size_t(j)]}), 0);
    EXPECT_EQ(comboCellsKept(ahead), -1);
    EXPECT_EQ(shownCells(lazy, j), shownCells(ahead, 0)) << j;
    EXPECT_EQ(std::memcmp(lazy.alpha, ahead.alpha, size_t(W) * H), 0);
    freeControlImages(list, 2);
  }
  // The "|"-separated form of a long list splits into the same items as a short list does.
  std::u16string joined;
  for (int32_t i = 0; i < 100; ++i) joined += u"Place " + platform::utf8ToUtf16(std::to_string(i)) + u"|";
  Control& split = combo(3, 100);
  ASSERT_EQ(buildComboImages(list, 3, joined.c_str(), 100), 0);
  EXPECT_EQ(comboCellsKept(split), 0);
  for (int32_t j : {0, 37, 99}) {
    const std::u16string item = u"Place " + platform::utf8ToUtf16(std::to_string(j));
    ASSERT_EQ(buildComboImages(list, 2, (item + u"|").c_str(), 1), 0);
    EXPECT_EQ(shownCells(split, j), shownCells(ahead, 0)) << j;
    freeControlImages(list, 2);
  }
  saveRgbPng(guiOutputFolder() + "/lazy_combo_cell_4.png", shownCells(lazy, 4)[3].data(), W, H);
}

TEST_F(LazyCombo, FiveThousandItemsKeepOneCellImagesAndOnlyTheCellsShown) {
  Control& c = combo(1, 5000);
  ASSERT_EQ(buildComboImages(list, 1, sampleItems(5000)), 0);
  const size_t cell = size_t(W) * H * 3;
  for (const uint8_t* image : {c.normalOff, c.hoverOff, c.pressedOff, c.normalOn, c.hoverOn, c.pressedOn}) {
    ASSERT_NE(image, nullptr);
    EXPECT_GE(malloc_usable_size(const_cast<uint8_t*>(image)), cell);
    EXPECT_LT(malloc_usable_size(const_cast<uint8_t*>(image)), 2 * cell);
  }
  MemoryWindow window(400, 100);
  c.selected = 4321;
  drawControl(&window.window, list->items, 0);
  EXPECT_EQ(comboCellsKept(c), 1);
  // Scrolling through a thousand items keeps no more cells than the cache holds.
  for (int32_t j = 0; j < 1000; ++j) {
    const uint8_t* shown = nullptr;
    ASSERT_TRUE(onDemandComboCell(c, c.normalOn, j, shown));
    ASSERT_NE(shown, nullptr);
  }
  EXPECT_EQ(comboCellsKept(c), kComboCellsCached);
  // Freed through the toolkit, the images are no longer the list's.
  freeControlImages(list, 1);
  EXPECT_EQ(c.normalOff, nullptr);
  EXPECT_EQ(comboCellsKept(c), -1);
}

TEST_F(LazyCombo, TheClosedComboShowsItsSelectionAsAStripWould) {
  const std::vector<std::u16string> items = sampleItems(300);
  combo(1, 300, 10, 10);
  ASSERT_EQ(buildComboImages(list, 1, items), 0);
  combo(2, 1, 10, 50);
  struct Case {
    int32_t selected, item, highlight;
    uint32_t flags;
  };
  // The selection is clamped to the list; the state follows the highlight level.
  const Case cases[] = {{42, 42, 0, 0},     {43, 43, 60, 0},     {1, 1, 170, 0},
                        {-5, 0, 0, 0},      {300, 299, 0, 0},    {99999, 299, 100, 0},
                        {7, 7, 0, Disabled}};
  for (const Case& k : cases) {
    MemoryWindow window(220, 90, 0x336699);
    ASSERT_EQ(buildComboImages(list, 2, std::vector<std::u16string>{items[size_t(k.item)]}), 0);
    for (int32_t i : {0, 1}) {
      Control& c = list->items[i];
      c.selected = i == 0 ? k.selected : 0;
      c.highlight = k.highlight;
      c.flags = k.flags;
      drawControl(&window.window, list->items, i);
    }
    int32_t differing = 0;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) differing += window.at(10 + x, 10 + y) != window.at(10 + x, 50 + y);
    EXPECT_EQ(differing, 0) << k.selected << " " << k.highlight;
    if (k.selected == 42)
      saveBgrxPng(guiOutputFolder() + "/lazy_combo_closed.png", window.pixels.data(), 220, 90, 220);
    freeControlImages(list, 2);
  }
}

TEST_F(LazyCombo, RebuildingBetweenShortAndLongListsStaysInsideTheImages) {
  Control& c = combo(1, 5000);
  ASSERT_EQ(buildComboImages(list, 1, sampleItems(5000)), 0);
  // A caller that rebuilds without freeing first: the one-cell images give way to a strip.
  const std::vector<std::u16string> three = {u"One", u"Two", u"Three"};
  ASSERT_EQ(buildComboImages(list, 1, three), 0);
  EXPECT_EQ(comboCellsKept(c), -1);
  Control& fresh = combo(2, 3);
  ASSERT_EQ(buildComboImages(list, 2, three), 0);
  for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(shownCells(c, j), shownCells(fresh, j)) << j;
  // And back to a long list over the strip.
  ASSERT_EQ(buildComboImages(list, 1, sampleItems(5000)), 0);
  EXPECT_EQ(comboCellsKept(c), 0);
  // A control whose size changed after the build draws nothing rather than read past a cell.
  MemoryWindow window(400, 100, 0x123456);
  c.width = W + 40;
  const uint8_t* shown = reinterpret_cast<const uint8_t*>(1);
  EXPECT_TRUE(onDemandComboCell(c, c.normalOff, 3, shown));
  EXPECT_EQ(shown, nullptr);
  drawControl(&window.window, list->items, 0);
  EXPECT_EQ(window.at(20, 20), 0x123456u);
  c.width = W;
}

}  // namespace
