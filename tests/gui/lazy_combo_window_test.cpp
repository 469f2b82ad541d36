// Long combo lists in a real window under Xvfb: the selection dialog shows the rows around the
// selection drawn on demand, exactly as cells of a strip drawn in advance, and the drop-down of
// a long list that fits the window draws its cells on demand and selects the clicked item.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gui/combo_cells.h"
#include "gui/control_access.h"
#include "gui/control_images.h"
#include "gui/gui_font.h"
#include "gui/selection_list_dialog.h"
#include "gui/skin_sheet.h"
#include "platform/text.h"
#include "platform/x11_window.h"
#include "tests/gui/image_output.h"
#include "tests/gui/ui_driver.h"

namespace {

std::vector<std::u16string> numberedItems(int32_t count) {
  std::vector<std::u16string> items;
  for (int32_t i = 0; i < count; ++i) items.push_back(u"Place " + platform::utf8ToUtf16(std::to_string(i)));
  return items;
}

class LazyComboWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { loadSkinSheetAndFonts(); }
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    list = newControlList(4);
    mainControls = list;
  }
  void TearDown() override {
    if (!list) return;
    for (int i = 0; i < list->count; ++i) freeControlImages(list, list->items[i].id);
    freeControlList(list);
    mainControls = nullptr;
  }
  // The cell of one item as a strip drawn in advance holds it, in the window's pixel layout.
  std::vector<uint32_t> expectedCell(const std::u16string& item, int32_t w, int32_t h, bool selected) {
    addCombo(list, 0, 0, w, h, 0, 99, 0, 1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, 4, nullptr);
    EXPECT_EQ(buildComboImages(list, 99, std::vector<std::u16string>{item}), 0);
    Control* c = controlById(list, 99);
    const uint8_t* rgb = selected ? c->pressedOn : c->normalOn;
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    freeControlImages(list, 99);
    --list->count;
    return out;
  }
  std::vector<uint32_t> windowBlock(int32_t x, int32_t y, int32_t w, int32_t h) {
    std::vector<uint32_t> out;
    for (int32_t r = 0; r < h; ++r)
      for (int32_t col = 0; col < w; ++col)
        out.push_back(test->window->pixels[size_t(y + r) * size_t(test->window->stride) + size_t(x + col)] &
                      0xFFFFFF);
    return out;
  }
  std::unique_ptr<TestWindow> test;
  ControlList* list = nullptr;
};

TEST_F(LazyComboWindow, TheSelectionDialogShowsTheRowsAroundTheSelection) {
  test = std::make_unique<TestWindow>(640, 420);
  ASSERT_NE(test->window, nullptr);
  const std::vector<std::u16string> items = numberedItems(300);
  addCombo(list, 270, 200, 100, 20, 0, 1, 0, 300, 1, nullptr, nullptr, nullptr, nullptr, nullptr, 4,
           nullptr);
  ASSERT_EQ(buildComboImages(list, 1, items), 0);
  Control combo = *controlById(list, 1);  // the dialog reads a copy, as callers hand it one
  combo.selected = 150;
  ASSERT_EQ(comboCellsKept(combo), 0);
  UiDriver driver({"mousemove --window " + test->id() + " 10 10", "sync",
                   "mousemove --window " + test->id() + " 240 345", "click 1"},
                  60);
  Watchdog watchdog(8000);
  EXPECT_EQ(selectionDialog(combo, 640, 420), 150);
  driver.join();
  EXPECT_FALSE(watchdog.fired());
  // Eleven rows at (254, 96), 20 pixels apart: items 145-155, the middle one selected.
  for (int32_t k = 0; k < 11; ++k) {
    const int32_t item = 145 + k;
    EXPECT_EQ(windowBlock(254, 96 + k * 20, 100, 20), expectedCell(items[size_t(item)], 100, 20, k == 5))
        << "row " << k;
  }
  EXPECT_EQ(comboCellsKept(combo), 11);
  saveBgrxPng(guiOutputFolder() + "/lazy_combo_selection_dialog.png", test->window->pixels, 640, 420,
              test->window->stride);
}

TEST_F(LazyComboWindow, TheDropDownOfALongListSelectsTheClickedItem) {
  test = std::make_unique<TestWindow>(640, 600);
  ASSERT_NE(test->window, nullptr);
  // 70 items of 8 pixels fit the window: the list drops down instead of opening the dialog.
  addCombo(list, 300, 20, 100, 8, 0, 1, 0, 70, 1, nullptr, nullptr, nullptr, nullptr, nullptr, 4,
           nullptr);
  ASSERT_EQ(buildComboImages(list, 1, numberedItems(70)), 0);
  showControl(list, 1, 1);
  const std::string at = "mousemove --window " + test->id() + " ";
  // Item 40 lies 320 pixels below the combo.
  drive(test->window, list, {at + "310 23", "click 1", "sync", at + "310 344", "click 1"});
  EXPECT_EQ(controlById(list, 1)->selected, 40);
  EXPECT_EQ(comboCellsKept(*controlById(list, 1)), 70);
}

}  // namespace
