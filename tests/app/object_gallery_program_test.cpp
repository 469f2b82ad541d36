// The drag-and-drop page in the running program: a thumbnail of the starter pack dragged from
// the gallery onto the globe becomes a free object whose position read-outs follow it, and one
// undo removes it again (read back from the side panel, whose thumbnail cell shows the current
// free object).

#include <gtest/gtest.h>

#include <cstdint>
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
  sleepMs(150);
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
  waitUntil([&] {
    dropped = screenshot(window, "objects_dropped_object_1024x720.png");
    return redPixelsInThumbnailCell(dropped) > 50;
  }, 60000, 300);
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
  waitUntil([&] {
    undone = screenshot(window, "objects_after_undo_1024x720.png");
    return redPixelsInThumbnailCell(undone) == 0;
  }, 60000, 300);
  EXPECT_EQ(redPixelsInThumbnailCell(undone), 0) << "undo removed the free object";
}

}  // namespace
