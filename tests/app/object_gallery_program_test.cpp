// The drag-and-drop page in the running program: a thumbnail of the starter pack dragged from
// the gallery onto the globe becomes a free object whose position read-outs follow it, and one
// undo removes it again (read back from the side panel, whose thumbnail cell shows the current
// free object).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/app/program_driver.h"

using namespace program_test;

namespace {

// Red pixels in the side panel's thumbnail cell (the car, the first object of either starter
// pack, is red): the cell shows the current free object's catalogue thumbnail, or the empty
// piece when there is none.
int redPixelsInThumbnailCell(const std::string& shot) {
  int red = 0;
  for (int y = 88; y < 159; y += 2)
    for (int x = 691; x < 787; x += 2) {
      int rgb[3];
      if (pixelOf(shot, x, y, rgb) && rgb[0] > 150 && rgb[1] < 90 && rgb[2] < 90) ++red;
    }
  return red;
}

void move(unsigned long window, int x, int y) {
  xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
          std::to_string(y));
  sleepMs(150);  // the drag's pace: one step of the pointer at a time, as a hand moves it
}

TEST(ObjectGalleryProgram, DraggedThumbnailBecomesAFreeObjectThatOneUndoRemoves) {
  Program program("object-gallery");
  const unsigned long window = startNewProject(program);
  ASSERT_NE(window, 0u) << program.output();
  // The Objects tab, then its drag-and-drop page.
  clickAt(window, 237 + 110 + 55, 14);
  clickAt(window, 843, 55);
  const std::string before = settledScreenshot(window, "objects_drag_and_drop_page_1024x720.png");
  // From the first thumbnail of the gallery below the view into the middle of the globe.
  move(window, 66, 549);
  xdotool("mousedown 1");
  for (const auto& p : {std::pair<int, int>{90, 530}, {150, 450}, {250, 300}, {330, 220}, {336, 226}})
    move(window, p.first, p.second);
  xdotool("mouseup 1");
  // The drop is done once the side panel shows the new current object.
  std::string dropped;
  EXPECT_TRUE(waitUntil([&] {
    dropped = screenshot(window, "objects_dropped_object_1024x720.png");
    return redPixelsInThumbnailCell(dropped) > 50;
  }, reactionTimeoutMs, 300)) << "the side panel never showed the dropped object";
  EXPECT_EQ(redPixelsInThumbnailCell(before), 0);
  EXPECT_GT(redPixelsInThumbnailCell(dropped), 50) << "the dropped car is the current free object";
  // The position labels followed the object to where it was dropped: they equal what the
  // Position section draws afresh from the object's record (Effects, then Position again).
  ASSERT_TRUE(waitForStillPanel(window));
  const std::vector<uint32_t> followed = windowPixels(window, 912, 414, 100, 48);
  clickAt(window, 969, 395);
  ASSERT_TRUE(waitForStillPanel(window));
  clickAt(window, 731, 395);
  ASSERT_TRUE(waitForStillPanel(window));
  const std::vector<uint32_t> redrawn = windowPixels(window, 912, 414, 100, 48);
  screenshot(window, "objects_dropped_object_position_redrawn_1024x720.png");
  ASSERT_FALSE(followed.empty());
  EXPECT_TRUE(followed == redrawn) << "the labels still show where the object was first placed";
  // Undo with Ctrl+Z (the keyboard follows the pointer without a window manager).
  move(window, 400, 14);
  xdotool("key ctrl+z");
  std::string undone;
  EXPECT_TRUE(waitUntil([&] {
    undone = screenshot(window, "objects_after_undo_1024x720.png");
    return redPixelsInThumbnailCell(undone) == 0;
  }, reactionTimeoutMs, 300)) << "the side panel still shows the free object after undo";
  EXPECT_EQ(redPixelsInThumbnailCell(undone), 0) << "undo removed the free object";
}

// Opens the Subcategory list below the view and waits until it shows in the rows of the main
// window that lie outside the view (the Main category row under it); false when it never does.
bool openSubcategoryList(unsigned long window) {
  const std::vector<uint32_t> before = windowPixels(window, 110, 447, 190, 18);
  clickAt(window, 230, 485);
  return waitForRegionChange(window, 110, 447, 190, 18, before, 20000);
}

// The 3D view is a child window of the main window: a drop-down list that opens over it must
// still show every item. With its last item ("Walkers") chosen, the Subcategory list opens
// upwards from below the view and its first items ("Aircraft", "Bicycles", "Buildings", ...) lie
// over the view: where they cover the child windows the screen shows the list's light cells,
// not what the child windows showed before.
TEST(ObjectGalleryProgram, TheSubcategoryListShowsAboveThe3DView) {
  Program program("object-gallery-list");
  const unsigned long window = startNewProject(program);
  ASSERT_NE(window, 0u) << program.output();
  clickAt(window, 237 + 110 + 55, 14);
  clickAt(window, 843, 55);
  ASSERT_TRUE(waitForStillPanel(window));
  ASSERT_TRUE(openSubcategoryList(window));
  screenshot(window, "objects_subcategory_first_open.png");
  clickAt(window, 200, 605);  // "Walkers", the last of the nine items
  ASSERT_TRUE(waitForStillPanel(window));
  settledScreenshot(window, "objects_subcategory_closed.png");
  // The child windows (the 3D view and what it holds) before the list opens again.
  std::vector<Place> children;
  for (unsigned long child : childWindows(window)) {
    Place p;
    if (windowGeometry(child, p.x, p.y, p.width, p.height) && windowViewable(child))
      children.push_back(p);
  }
  ASSERT_FALSE(children.empty()) << "the 3D view is a child window";
  // The inside of the item cells: 212 wide from x 105, eight rows of 24 above the chosen one,
  // which lies over the list's own box at y 473.
  constexpr int cellsX = 110, cellsY = 473 - 8 * 24, cellsW = 200, cellsH = 8 * 24;
  const std::vector<uint32_t> before = windowPixels(window, cellsX, cellsY, cellsW, cellsH);
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(openSubcategoryList(window));
  // Both parts of the list come from one paint: what shows now is what the list shows.
  ASSERT_TRUE(waitForStill(window, cellsX, cellsY, cellsW, cellsH, 20000, 500));
  screenshot(window, "objects_subcategory_open.png");
  const std::vector<uint32_t> after = windowPixels(window, cellsX, cellsY, cellsW, cellsH);
  ASSERT_EQ(after.size(), before.size());
  int covered = 0, changed = 0;
  for (int row = 0; row < cellsH; ++row)
    for (int column = 0; column < cellsW; ++column) {
      const int x = cellsX + column, y = cellsY + row;
      bool underChild = false;
      for (const Place& c : children)
        underChild = underChild || (x >= c.x && y >= c.y && x < c.x + c.width && y < c.y + c.height);
      if (!underChild) continue;
      ++covered;
      const uint32_t a = before[size_t(row) * cellsW + size_t(column)];
      const uint32_t b = after[size_t(row) * cellsW + size_t(column)];
      int most = 0;
      for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
      if (most > 24) ++changed;
    }
  ASSERT_GT(covered, 5 * 24 * cellsW) << "five items or more lie over the child windows";
  // The cells are light and the view dark around the globe; the item texts are dark.
  EXPECT_GT(changed, covered * 3 / 4) << changed << " of " << covered
                                      << " pixels over the child windows show the list";
}

}  // namespace
