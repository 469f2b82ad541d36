// Drawing every control kind in each of its states over the generated skin: one PNG per kind
// and state (and an overview sheet) under the test output, plus the exact pixel rules: the
// cross-fade levels, the disabled grey, scroll-bar thumbs, knob frames, tabs over the
// background, sliders at their knob, text-field scrolling and the drag image at the edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/control_text_observer.h"
#include "gui/gui_font.h"
#include "gui/pixel_drawing.h"
#include "gui/thumbnail_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/skin_sheet.h"
#include "platform/text.h"
#include "tests/gui/image_output.h"
#include "tests/gui/memory_window.h"
#include "tests/gui/skin_fonts.h"

namespace {

// The error_code overload keeps create_directories from throwing, and the code is not looked at: a
// folder that already exists is no error, and a failed creation goes unreported here.
std::string controlsFolder() {
  std::string folder = guiOutputFolder() + "/controls";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

// An RGB image of one colour.
std::vector<uint8_t> plain(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  // Rows are packed without padding, three bytes a pixel, so a 4 x 4 image is 48 bytes. Widening w
  // first makes the whole product size_t arithmetic.
  std::vector<uint8_t> image(size_t(w) * h * 3);
  for (size_t i = 0; i < image.size(); i += 3) {
    image[i] = r;
    image[i + 1] = g;
    image[i + 2] = b;
  }
  return image;
}

// Packs a colour the way the window's pixels hold it: red in bits 16 to 23, green in 8 to 15, blue
// in 0 to 7, the top byte zero. bgr(10, 20, 30) is 0x0A141E.
uint32_t bgr(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; }

// Fixture that loads the skin and both fonts once for the suite, while each test gets a fresh
// control list. Tests can therefore reuse small ids such as 1 without meeting controls of an
// earlier test.
class ControlDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(loadBuiltSkinSheet(), 0);
    ASSERT_TRUE(createGuiFont(captionFont, tahoma(-11, 700)));
    setFontColour(captionFont, 0xFFFFFF);
    ASSERT_TRUE(createGuiFont(valueFont, tahoma(-13, 400)));
  }
  void SetUp() override {
    list = newControlList(32);
    // Calls such as addTab and buildTabImages take no list, yet the tests find their controls in
    // this one, so the global has to point here before a test body runs.
    mainControls = list;
  }
  void TearDown() override {
    // Cleared before the list is freed, so the global never points at released memory between
    // tests.
    mainControls = nullptr;
    freeControlList(list);
  }
  ControlList* list = nullptr;
};

// ---- one picture per kind and state ----

struct State {
  // One column of the overview sheet. The highlight runs from 0 (normal image) over 100 (hover
  // image) to 200 (pressed image); values between mix the two neighbours, so "fading" at 50 is
  // halfway from normal to hover.
  const char* name;
  int32_t value, highlight;
  uint32_t flags;
};
const State states[] = {{"normal", 0, 0, 0},      {"hover", 0, 100, 0},    {"fading", 0, 50, 0},
                        {"pressed", 0, 200, 0},   {"on", 1, 0, 0},         {"on_hover", 1, 100, 0},
                        {"on_pressed", 1, 200, 0}, {"disabled", 0, 0, Disabled},
                        {"disabled_on", 1, 0, Disabled}};

// The offsets leave background visible around a control. The widest ones are 150 pixels and end at
// 20 + 150 = 170 of 190; the 32-pixel-high ones end at 16 + 32 = 48 of 60.
constexpr int cellW = 190, cellH = 60, ox = 20, oy = 16;

// Produces pictures to look at and compares no pixels: it fails only when a control cannot be
// found by its id or a PNG cannot be saved.
TEST_F(ControlDrawing, EveryKindInEveryStateIsWrittenForReview) {
  // Images of every kind, built the way the program builds them.
  uint8_t* none6[6] = {};
  char16_t fieldText[64];
  platform::u16ToArray(fieldText, u"Grüße aus Köln");
  std::vector<uint8_t> gridSheets[3];
  const uint8_t shades[3] = {90, 140, 200};
  // Three sheets, for normal, hover and pressed, with the same eight cells of 24 x 20 in four
  // columns and two rows. Green tells the sheets apart, red and blue tell the cells apart.
  for (int s = 0; s < 3; ++s) {
    gridSheets[s].resize(size_t(4 * 24) * (2 * 20) * 3);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 96; ++x) {
        uint8_t* p = &gridSheets[s][(size_t(y) * 96 + x) * 3];
        // Cells count along the rows: x 50, y 25 gives 1 * 4 + 2 = 6, so red 180 and blue 75. The
        // highest cell, 7, gives red 210, which still fits a byte.
        int cell = (y / 20) * 4 + x / 24;
        p[0] = uint8_t(cell * 30);
        p[1] = shades[s];
        p[2] = uint8_t(255 - cell * 30);
      }
  }
  const uint8_t* box8Pieces[8];
  box8.clockwise(box8Pieces);
  const uint8_t* comboPieces[8] = {};

  struct Kind {
    const char* name;
    int id;
  };
  std::vector<Kind> kinds;
  // The id given here must equal the one passed to the add call before it, because the drawing
  // loop finds the control by id. The order of these calls is the order of the sheet's rows.
  auto add = [&](const char* name, int id) { kinds.push_back({name, id}); };
  // Added with null images; the builder on the next line then fills them in by id, so the control
  // has to be in the list first. The other captioned kinds follow the same two steps.
  addButton(list, ox, oy, 110, 32, Fade, 1, nullptr, nullptr, nullptr, nullptr);
  buildCaptionButtonImages(list, 1, u"Button");
  add("button", 1);
  addSlider(list, ox, oy + 6, 23, 20, 0, 2, 60, 120, 0, checkSwitch[3], checkSwitch[4],
            checkSwitch[5], nullptr, nullptr);
  add("slider", 2);
  addToggle(list, ox, oy, 23, 20, 0, 3, 0, none6, nullptr);
  {
    // The six images are set straight on the control just added. They are borrowed from the skin,
    // which is why id 3 is missing from the ids whose images are freed at the end.
    Control& t = list->items[list->count - 1];
    t.normalOff = checkSwitch[0]; t.hoverOff = checkSwitch[1]; t.pressedOff = checkSwitch[2];
    t.normalOn = checkSwitch[3]; t.hoverOn = checkSwitch[4]; t.pressedOn = checkSwitch[5];
  }
  add("toggle", 3);
  addGridPicker(list, ox, oy, 24, 20, 0, 4, 5, 2, 4, gridSheets[0].data(), gridSheets[1].data(),
                gridSheets[2].data(), nullptr);
  add("grid_picker", 4);
  addImageControl(list, PlainButton, ox, oy, 110, 32, 0, 5, nullptr, nullptr, nullptr, nullptr);
  buildCaptionButtonImages(list, 5, u"Plain");
  add("plain_button", 5);
  addOptionButton(list, ox, oy, 73, 26, 0, 6, 0, 0, 1, none6, nullptr);
  buildWideOptionImages(6, u"Option");
  add("option_button", 6);
  addCombo(list, ox, oy, 150, 32, 0, 7, 1, 3, 1, nullptr, nullptr, nullptr, nullptr, comboPieces, 9,
           nullptr);
  buildComboImages(list, 7, u"Erste|Zweite|Dritte", 3);
  add("combo", 7);
  addImageControl(list, HoverArea, ox, oy, 110, 32, 0, 8, nullptr, nullptr, nullptr, nullptr);
  buildCaptionButtonImages(list, 8, u"Hover area");
  add("hover_area", 8);
  addImageControl(list, RelativeDrag, ox, oy, 110, 32, 0, 9, nullptr, nullptr, nullptr, nullptr);
  buildCaptionButtonImages(list, 9, u"Drag me");
  add("relative_drag", 9);
  addTab(ox, oy, 120, 32, 0, 10, 0, 0, 1, none6, nullptr);
  // Sets the row on the control itself, so the picture does not depend on the y that addTab leaves
  // behind.
  list->items[list->count - 1].y = oy;
  buildTabImages(10, u"Tab");
  add("tab", 10);
  // Order of a thumb's six pieces: start, middle and end colours, then the alphas of the same
  // three. The hand-made bars in the later tests use this order too.
  uint8_t* hThumb[6] = {mainThumbStart, mainThumbMiddle, mainThumbEnd,
                        mainThumbStartAlpha, mainThumbMiddleAlpha, mainThumbEndAlpha};
  addScrollBar(list, ox, oy + 10, 150, 10, 0, 11, 30, 100, 25, 12, 0, hThumb, nullptr);
  add("scroll_bar", 11);
  addKnob(list, ox, oy, 80, 24, 0, 12, 0, 100, 3, 8, 0, knobStrip, knobStrip, knobPressedStrip,
          knobAlpha, nullptr);
  add("rotary_knob", 12);
  addTextField(list, ox + 8, oy + 4, 140, 22, TextLeft, 13, fieldText, 64, &valueFont, 0x202020,
               0xF4F4F4, box8Pieces, 8);
  add("text_field", 13);
  addArea(list, ox, oy, 120, 30, HoverFrame, 14);
  add("area", 14);
  addDragSource(list, ox, oy, 120, 30, HoverFrame, 15, 50, nullptr);
  add("drag_source", 15);
  addDragArea(list, ox, oy, 120, 30, HoverFrame, 16, 50, nullptr, nullptr);
  add("drag_area", 16);
  addMouseArea(list, ox, oy, 120, 30, 0, 17, nullptr, nullptr, nullptr);
  add("mouse_area", 17);
  addLabel(list, ox, oy, 150, 30, TextCentre, 18);
  add("label", 18);

  const int columns = int(sizeof states / sizeof states[0]);
  // Nine columns of 190 by eighteen rows of 60 give 1710 x 1080 pixels. Starting at zero leaves
  // the cells of skipped combinations black.
  std::vector<uint32_t> sheet(size_t(cellW) * columns * cellH * kinds.size(), 0);
  const int sheetW = cellW * columns;
  for (size_t k = 0; k < kinds.size(); ++k) {
    const int kind = list->items[findControl(list, kinds[k].id)].kind;
    // Kinds for which a value of 1 gives a picture of its own. For the knob and the text field the
    // loop below turns that 1 into a position or a caret, since they do not show it directly.
    const bool hasOnState = kind == Toggle || kind == OptionButton || kind == Tab ||
                            kind == RotaryKnob || kind == TextField;
    const bool hasDisabled = kind != Area && kind != DragSource && kind != DragArea &&
                             kind != MouseArea && kind != Label;
    for (int s = 0; s < columns; ++s) {
      // A toggle gets all nine pictures, a plain button five (no "on" states), a label four
      // (neither "on" nor "disabled").
      if ((states[s].value && !hasOnState) || (states[s].flags && !hasDisabled)) continue;
      MemoryWindow memory(cellW, cellH);
      fillCornerGradient(memory.background.data(), cellW, cellH);
      // Drawing lands in pixels, while blending and erasing read the background. Starting both
      // alike shows the control on a painted window instead of on black.
      memory.pixels = memory.background;
      memory.window.highlightColour = 0xFFD040;
      int index = findControl(list, kinds[k].id);
      ASSERT_GE(index, 0);
      Control& c = list->items[index];
      // The state is applied to the real control and undone after drawing. The copy also takes
      // back what drawing itself changes, such as a text field's first visible character, so one
      // state cannot leak into the next.
      Control saved = c;
      c.shown = 1;
      c.value = states[s].value;
      c.highlight = states[s].highlight;
      c.flags |= states[s].flags;
      // A knob keeps its position in page, not in value.
      if (c.kind == RotaryKnob && c.value) c.page = 5;
      // A text field keeps its caret in total. 14 is the length of the sample text, so the "on"
      // picture has the caret behind the last letter and the others have it at the start.
      if (c.kind == TextField) c.total = c.value ? 14 : 0;
      if (c.kind == Area || c.kind == DragSource || c.kind == DragArea || c.kind == MouseArea) {
        // Frames get at most the full hover level, so the "pressed" picture of these kinds equals
        // their "hover" picture.
        c.highlight = std::min(c.highlight, 100);
        drawHighlightFrame(&memory.window, list->items, index);
      } else if (c.kind == Label) {
        drawLabel(list, c.id, u"Label", captionFont, 40, 60, 90);
      } else {
        drawControl(&memory.window, list->items, index);
      }
      c = saved;
      std::string name = std::string(kinds[k].name) + "_" + states[s].name;
      ASSERT_TRUE(saveBgrxPng(controlsFolder() + "/" + name + ".png", memory.pixels.data(), cellW,
                              cellH, cellW));
      // Copied row by row because the sheet is wider than the cell. Kind k in state s starts at
      // column s * 190 and row k * 60: the hovered toggle (k 2, s 1) at column 190, row 120.
      for (int y = 0; y < cellH; ++y)
        std::memcpy(&sheet[(size_t(k) * cellH + y) * sheetW + size_t(s) * cellW],
                    &memory.pixels[size_t(y) * cellW], cellW * sizeof(uint32_t));
    }
  }
  ASSERT_TRUE(saveBgrxPng(controlsFolder() + "/all_kinds_and_states.png", sheet.data(), sheetW,
                          int(kinds.size()) * cellH, sheetW));
  // Only these ids had images built for them. The other controls use skin images, local buffers or
  // no images, which must not be released here.
  for (int id : {1, 5, 6, 7, 8, 9, 10}) freeControlImages(list, id);
}

// ---- exact rules ----

TEST_F(ControlDrawing, ToggleShowsItsOnImagesAtTheDocumentedLevels) {
  MemoryWindow memory(40, 40);
  auto off = plain(8, 8, 0, 0, 0);
  // At highlight 150 hover and pressed mix half and half: (100 + 200) / 2 = 150, (100 + 0) / 2 =
  // 50, and (100 + 51) / 2 = 75.5, cut to 75. The odd 51 makes the rounding visible, and black
  // "off" images would betray a wrong set.
  auto normalOn = plain(8, 8, 10, 20, 30), hoverOn = plain(8, 8, 100, 100, 100),
       pressedOn = plain(8, 8, 200, 0, 51);
  uint8_t* six[6] = {off.data(), off.data(), off.data(), normalOn.data(), hoverOn.data(), pressedOn.data()};
  addToggle(list, 4, 4, 8, 8, 0, 1, 1, six, nullptr);
  showControl(list, 1, 1);
  struct Case {
    int highlight;
    uint32_t expected;
  } cases[] = {{0, bgr(10, 20, 30)}, {100, bgr(100, 100, 100)}, {150, bgr(150, 50, 75)}};
  for (const Case& c : cases) {
    list->items[0].highlight = c.highlight;
    drawControl(&memory.window, list->items, 0);
    EXPECT_EQ(memory.at(4, 4), c.expected) << c.highlight;
    // The toggle covers 4 to 11 in both directions, so this is its last pixel and (12, 12) the
    // first one past its corner.
    EXPECT_EQ(memory.at(11, 11), c.expected) << c.highlight;
    EXPECT_EQ(memory.at(12, 12), 0u);
  }
}

// White comes out as 125 and black as 49, so the full range is squeezed into a narrow grey band.
// Hover and pressed images have the opposite colour, so any fade from the highlight of 80 would
// shift the result.
TEST_F(ControlDrawing, DisabledLookCompressesIntoGrey) {
  MemoryWindow memory(40, 40);
  auto white = plain(4, 4, 255, 255, 255), black = plain(4, 4, 0, 0, 0);
  addButton(list, 0, 0, 4, 4, Disabled, 1, white.data(), black.data(), black.data(), nullptr);
  addButton(list, 10, 0, 4, 4, Disabled, 2, black.data(), white.data(), white.data(), nullptr);
  for (int id : {1, 2}) showControl(list, id, 1);
  list->items[0].highlight = list->items[1].highlight = 80;   // no fade while disabled
  drawControl(&memory.window, list->items, 0);
  drawControl(&memory.window, list->items, 1);
  EXPECT_EQ(memory.at(1, 1), bgr(125, 125, 125));
  EXPECT_EQ(memory.at(11, 1), bgr(49, 49, 49));
}

TEST_F(ControlDrawing, TabBlendsOverTheBackgroundImage) {
  // The third argument fills the window's pixels (blue), the fourth its background image (red).
  // They differ so that the result shows which of the two was blended with.
  MemoryWindow memory(20, 20, 0x0000FF, 0xFF0000);
  auto image = plain(4, 4, 0, 255, 0);
  std::vector<uint8_t> alpha(16, 128);
  uint8_t* six[6] = {image.data(), image.data(), image.data(), image.data(), image.data(), image.data()};
  addTab(0, 0, 4, 4, 0, 1, 0, 0, 1, six, alpha.data());
  list->items[0].y = 0;
  showControl(list, 1, 1);
  drawControl(&memory.window, list->items, 0);
  // Green at 128 over the red background, not over the blue pixel.
  EXPECT_EQ(memory.at(0, 0), bgr(127, 128, 0));
}

TEST_F(ControlDrawing, SliderIsDrawnAndErasedAtItsKnob) {
  MemoryWindow memory(100, 20, 0x000000, 0x101010);
  auto knob = plain(5, 5, 255, 0, 0);
  // The control sits at x 10 with its knob 30 along a travel of 60, so the knob is drawn from x
  // 40.
  addSlider(list, 10, 2, 5, 5, 0, 1, 30, 60, 0, knob.data(), knob.data(), knob.data(), nullptr, nullptr);
  showControl(list, 1, 1);
  drawControl(&memory.window, list->items, 0);
  EXPECT_EQ(memory.at(40, 3), bgr(255, 0, 0));
  // The control's own x stays untouched: only the knob is painted, not the track.
  EXPECT_EQ(memory.at(10, 3), 0u);
  // Erasing copies from the background image, so the knob's place becomes 0x101010 and not the
  // black that was there before drawing.
  eraseControl(&memory.window, list->items, 0);
  EXPECT_EQ(memory.at(40, 3), 0x101010u);
}

// Length of the run of thumb pixels along row y (thumb drawn white over black).
int thumbRun(const MemoryWindow& m, int y, int width) {
  // Counts non-black pixels in the row without checking that they touch, so it equals a length
  // only on a black window holding a single thumb.
  int n = 0;
  for (int x = 0; x < width; ++x) n += m.at(x, y) != 0;
  return n;
}

TEST_F(ControlDrawing, ScrollThumbKeepsItsMinimumAndMaximumLength) {
  const int cap = 4, thickness = 6;
  auto capImage = plain(cap, thickness, 255, 255, 255);
  auto middle = plain(1, thickness, 255, 255, 255);
  std::vector<uint8_t> capAlpha(cap * thickness, 255), middleAlpha(thickness, 255);
  uint8_t* six[6] = {capImage.data(), middle.data(), capImage.data(), capAlpha.data(),
                     middleAlpha.data(), capAlpha.data()};
  // On a bar of 200 the length is 200 * page / total, held between two caps plus one middle pixel
  // and the whole bar. 1 of 100000 would vanish and becomes 9, 500 of 100 would be 1000 and
  // becomes 200, 50 of 100 gives 100.
  struct Case {
    int page, total, expected;
  } cases[] = {{1, 100000, 2 * cap + 1}, {500, 100, 200}, {50, 100, 100}};
  for (const Case& c : cases) {
    // A new window per case keeps the previous thumb out of the count. The bars themselves pile up
    // in the list, but only the newest is drawn.
    MemoryWindow memory(220, 10);
    addScrollBar(list, 0, 0, 200, thickness, 0, 100 + c.page, 0, c.total, c.page, cap, 3, six, nullptr);
    int index = list->count - 1;
    list->items[index].shown = 1;
    drawControl(&memory.window, list->items, index);
    EXPECT_EQ(thumbRun(memory, 2, 220), c.expected) << c.page << "/" << c.total;
  }
}

TEST_F(ControlDrawing, ScrollBarOfAnotherOrientationDrawsNothing) {
  MemoryWindow memory(50, 50);
  auto image = plain(4, 4, 255, 255, 255);
  std::vector<uint8_t> alpha(16, 255);
  uint8_t* six[6] = {image.data(), image.data(), image.data(), alpha.data(), alpha.data(), alpha.data()};
  // Passes 2 where the bars that do draw in the neighbouring tests pass 3; the images are
  // complete, so that argument alone keeps the thumb away.
  addScrollBar(list, 0, 0, 40, 4, 0, 1, 0, 10, 5, 1, 2, six, nullptr);
  showControl(list, 1, 1);
  drawControl(&memory.window, list->items, 0);
  EXPECT_EQ(thumbRun(memory, 1, 50), 0);
  // The pending paint area is still empty too, so no repaint was requested for the undrawn bar.
  EXPECT_EQ(memory.window.pendingPaint.right, emptyDirtyRect.right);
}

// A scroll bar's images are only its thumb's pieces (caps of cap x thickness, a middle column
// of 1 x thickness): drawing its image shows the thumb at its place over the background and
// reads nothing past those pieces (AddressSanitizer watches the exactly sized buffers).
TEST_F(ControlDrawing, ScrollBarImageIsItsThumbOverTheBackground) {
  const int cap = 12, thickness = 10, length = 300;
  auto startCap = plain(cap, thickness, 200, 0, 0);
  auto middle = plain(1, thickness, 0, 200, 0);
  auto endCap = plain(cap, thickness, 0, 0, 200);
  std::vector<uint8_t> capAlpha(cap * thickness, 255), middleAlpha(thickness, 255);
  uint8_t* six[6] = {startCap.data(), middle.data(), endCap.data(), capAlpha.data(),
                     middleAlpha.data(), capAlpha.data()};
  const uint32_t backgroundColour = bgr(7, 8, 9);
  // Thumb at the start, on its way and at the very end (1660 - 280 = 1380), then a page larger
  // than the total, where the thumb fills the whole bar.
  struct Case {
    int position, total, page;
  } cases[] = {{0, 1660, 280}, {500, 1660, 280}, {1380, 1660, 280}, {0, 166, 280}};
  for (const Case& c : cases) {
    // Pixels and background image differ, so a column beside the thumb shows whether the
    // background was really painted there or the old grey just left standing.
    MemoryWindow memory(length + 20, 30, bgr(90, 90, 90), backgroundColour);
    ControlList* bars = newControlList(1);
    addScrollBar(bars, 10, 10, length, thickness, 0, 218, c.position, c.total, c.page, cap, 3, six,
                 nullptr);
    // The bar's shown field is not set in this test: drawing a control's image by id works without
    // it, unlike the drawControl tests, which show their control first.
    drawControlImage(&memory.window, bars, 218);
    const Control& bar = bars->items[0];
    // Place and length come from the program's own values, so this loop checks that the pixels
    // agree with them; the length rule itself is covered by the minimum and maximum test.
    const int first = bar.x + bar.thumb, end = first + scrollThumbLength(bar);
    for (int x = bar.x; x < bar.x + length; ++x) {
      const uint32_t expected = x < first || x >= end   ? backgroundColour
                                : x < first + cap      ? bgr(200, 0, 0)
                                : x >= end - cap       ? bgr(0, 0, 200)
                                                       : bgr(0, 200, 0);
      for (int y : {bar.y, bar.y + thickness - 1})
        ASSERT_EQ(memory.at(x, y), expected) << "x " << x << " y " << y << " at " << c.position;
    }
    // Nothing is drawn outside the bar.
    EXPECT_EQ(memory.at(5, 5), bgr(90, 90, 90));
    EXPECT_EQ(memory.at(bar.x, bar.y + thickness), bgr(90, 90, 90));
    freeControlList(bars);
  }
}

// A grid's image is the first cell of its sheet, read row by row through the sheet.
TEST_F(ControlDrawing, GridImageIsTheFirstCellOfItsSheet) {
  MemoryWindow memory(20, 20);
  // Three cells of 4 x 2 side by side: cell k has red 10 (k + 1).
  std::vector<uint8_t> sheet(3 * 4 * 2 * 3, 0);
  // The full row of 12 pixels is the stride. Stepping by the cell's width of 4 instead would read
  // the second row from cell 1 and show red 20 in place of 10.
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 12; ++x) sheet[(size_t(row) * 12 + x) * 3] = uint8_t(10 * (x / 4 + 1));
  // The selection of 50 lies far beyond the three cells, yet the first cell is expected: drawing
  // the image ignores the selection, while drawControl would clamp to the last cell.
  addCombo(list, 0, 0, 4, 2, 0, 1, 50, 1, 3, sheet.data(), sheet.data(), sheet.data(), nullptr,
           nullptr, 1, nullptr);
  drawControlImage(&memory.window, list, 1);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(memory.at(x, y), bgr(10, 0, 0)) << x << "," << y;
  EXPECT_EQ(memory.at(4, 0), 0u);
}

TEST_F(ControlDrawing, KnobShowsTheFrameOfItsValue) {
  // 64 frames of 2 x 1 pixels; frame f has red = f.
  const int frames = 64;
  // Frames are stored one after another, so frame f starts at byte f * 6.
  std::vector<uint8_t> strip(size_t(frames) * 2 * 3);
  for (int f = 0; f < frames; ++f)
    for (int x = 0; x < 2; ++x) strip[(size_t(f) * 2 + x) * 3] = uint8_t(f);
  addKnob(list, 0, 0, 2, 1, 0, 1, -100, 100, 0, frames, 0, strip.data(), strip.data(), strip.data(),
          nullptr, nullptr);
  showControl(list, 1, 1);
  // The expected frame is 63 - |value| % 64: the strip runs backwards, wraps after 64 and ignores
  // the sign. So 5 and -5 both give 58, and 64 shows the same frame as 0.
  struct Case {
    int value, frame;
  } cases[] = {{0, 63}, {64, 63}, {63, 0}, {5, 58}, {-5, 58}};
  for (const Case& c : cases) {
    MemoryWindow memory(4, 4);
    list->items[0].page = c.value;
    drawControl(&memory.window, list->items, 0);
    EXPECT_EQ(memory.at(1, 0) >> 16, uint32_t(c.frame)) << c.value;
  }
}

TEST_F(ControlDrawing, LongTextFieldShowsItsTailWithTheCaretAtTheEnd) {
  MemoryWindow memory(200, 40, 0, 0);
  char16_t text[200];
  std::u16string long_(150, u'W');
  platform::u16ToArray(text, long_);
  const uint8_t* pieces[8];
  box8.clockwise(pieces);
  addTextField(list, 10, 10, 80, 20, TextLeft, 1, text, 200, &valueFont, 0xFFFFFF, 0x000000, pieces, 4);
  showControl(list, 1, 1);
  // Puts the caret behind the last of the 150 letters. Drawing then moves position, the first
  // visible character, far enough for the caret to be in view. The room is 80 less a 4-pixel frame
  // on both sides, 72.
  list->items[0].total = 150;
  drawControl(&memory.window, list->items, 0);
  const Control& c = list->items[0];
  EXPECT_GT(c.position, 100);
  EXPECT_LT(c.position, 150);
  // What is shown from the first visible character reaches just past the field's width.
  EXPECT_GT(textWidthN(text + c.position, valueFont, 150 - c.position), 72 - 20);
  // Caret back at the start: the view scrolls back.
  list->items[0].total = 0;
  drawControl(&memory.window, list->items, 0);
  EXPECT_EQ(list->items[0].position, 0);
  // Only a picture to look at; unlike in the overview test, the result of saving is not checked.
  saveBgrxPng(controlsFolder() + "/text_field_long.png", memory.pixels.data(), 200, 40, 200);
}

TEST_F(ControlDrawing, DragImageHalfOutsideDrawsAndRestoresOnlyItsInsideHalf) {
  MemoryWindow memory(20, 20, 0x123456);
  // The save buffer has the picture's layout and a filler value, so an entry that was never
  // written can be recognised.
  std::vector<uint32_t> picture(10 * 10, 0xABCDEF), save(10 * 10, 0x77777777);
  DragImage image{10, 10, picture.data()};
  // The picture is centred on the given point: around (20, 5) it covers x 15 to 24 and y 0 to 9,
  // of which x 15 to 19 is inside. save[0] therefore belongs to (15, 0) and save[5] to (20, 0),
  // just outside.
  showDragImage(&memory.window, image, save.data(), 20, 5, 0);
  EXPECT_EQ(memory.at(15, 0), 0xABCDEFu);
  EXPECT_EQ(memory.at(19, 9), 0xABCDEFu);
  EXPECT_EQ(memory.at(14, 5), 0x123456u);
  EXPECT_EQ(save[0], 0x123456u);
  EXPECT_EQ(save[5], 0x77777777u);   // outside: never touched
  // Hiding needs the same point and save buffer as showing, since it works out the covered pixels
  // again and puts the saved ones back.
  hideDragImage(&memory.window, image, save.data(), 20, 5);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(memory.at(x, y), 0x123456u);
}

TEST_F(ControlDrawing, DragImageOpacityMixesPerChannel) {
  MemoryWindow memory(4, 4, 0xFF000000u);
  // Red 0xC8 (200) over black becomes 0x64 (100) and green 0x64 (100) becomes 0x32 (50). Mixing
  // the whole word at once would let the channels carry into each other and disturb the top byte.
  std::vector<uint32_t> picture(4, 0x00C86400), save(4);
  DragImage image{2, 2, picture.data()};
  showDragImage(&memory.window, image, save.data(), 1, 1, 50);
  EXPECT_EQ(memory.pixels[0], 0xFF643200u);   // half of the colour, the fourth byte kept
}

// The cases come in pairs one pixel apart, 114 and 115 down, -115 and -116 across, so a limit that
// is off by one fails. No window or list is involved, hence no fixture.
TEST(LabelBoxes, VisibilityAgainstTheListArea) {
  EXPECT_FALSE(labelBoxVisible(500, 10, 0, 0, 400));   // entirely to the right
  EXPECT_TRUE(labelBoxVisible(10, 114, 0, 0, 400));    // overlaps the last row
  EXPECT_FALSE(labelBoxVisible(10, 115, 0, 0, 400));
  EXPECT_FALSE(labelBoxVisible(-116, 10, 0, 0, 400));
  EXPECT_TRUE(labelBoxVisible(-115, 10, 0, 0, 400));
}

TEST_F(ControlDrawing, ProgressBarFillsUpToThePercentage) {
  MemoryWindow memory(120, 20);
  // One column of colours, top to bottom, repeated along the filled part.
  uint8_t strip[3 * 4] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  ProgressBarStyle style;
  style.strip = strip;
  style.stripRows = 4;
  // 33.5 percent of 100 pixels is cut to 33, so column 32 is the last filled one and column 33
  // already shows the empty track's grey.
  drawProgressBar(0, 0, 100, 4, 0, style, 33.5f);
  EXPECT_EQ(memory.at(32, 0), bgr(255, 0, 0));
  EXPECT_EQ(memory.at(32, 2), bgr(0, 0, 255));
  EXPECT_EQ(memory.at(33, 0), bgr(37, 37, 37));
  EXPECT_EQ(memory.at(100, 0), 0u);
}

TEST_F(ControlDrawing, ControlsPartlyOutsideTheWindowDrawOnlyInside) {
  MemoryWindow memory(16, 16);
  auto image = plain(40, 40, 200, 200, 200);
  // Covers -20 to 19 in both directions, the whole window, so pixel (0, 0) must come from the
  // image's (20, 20). The second button hangs over the opposite edges, and erasing and framing
  // have to clip just as drawing does.
  addButton(list, -20, -20, 40, 40, 0, 1, image.data(), image.data(), image.data(), nullptr);
  addButton(list, 8, 8, 40, 40, Disabled, 2, image.data(), image.data(), image.data(), nullptr);
  for (int id : {1, 2}) showControl(list, id, 1);
  drawControl(&memory.window, list->items, 0);
  drawControl(&memory.window, list->items, 1);
  eraseControl(&memory.window, list->items, 1);
  drawHighlightFrame(&memory.window, list->items, 0);
  EXPECT_EQ(memory.at(0, 0), bgr(200, 200, 200));
}

}  // namespace

namespace {

// Scales 112 x 84 down to 94 x 71. Drawn at (10, 10) it covers x 11 to 104 and y 10 to 80, so the
// shift by one pixel applies across only; the checks sit on both sides of these edges.
TEST_F(ControlDrawing, ObjectThumbnailBecomes94By71OnePixelIn) {
  MemoryWindow memory(120, 90, 0x000000);
  std::vector<uint8_t> thumbnail(112 * 84 * 4);
  for (size_t i = 0; i < thumbnail.size(); i += 4) {
    thumbnail[i] = 200;
    thumbnail[i + 3] = 255;
  }
  drawObjectThumbnail(thumbnail.data(), 10, 10);
  EXPECT_EQ(memory.at(10, 40), 0u);
  EXPECT_EQ(memory.at(11, 40), bgr(200, 0, 0));
  EXPECT_EQ(memory.at(104, 40), bgr(200, 0, 0));
  EXPECT_EQ(memory.at(105, 40), 0u);
  EXPECT_EQ(memory.at(50, 10), bgr(200, 0, 0));
  EXPECT_EQ(memory.at(50, 80), bgr(200, 0, 0));
  EXPECT_EQ(memory.at(50, 81), 0u);
}

TEST_F(ControlDrawing, ThumbnailOfTheCellSizeIsDrawnUnscaledBottomUp) {
  MemoryWindow memory(100, 80, 0x000000);
  std::vector<uint8_t> picture(96 * 71 * 3, 0);
  for (int x = 0; x < 96; ++x) picture[size_t(x) * 3] = 255;   // the first stored row: the bottom
  drawThumbnail(picture.data(), 0, 0, 96, 71, BlitRgb);
  EXPECT_EQ(memory.at(5, 70), bgr(255, 0, 0));
  EXPECT_EQ(memory.at(5, 0), 0u);
  // A tall picture is fitted by its height and centred across.
  MemoryWindow other(100, 80, 0x000000);
  std::vector<uint8_t> tall(20 * 200, 255);
  // Fitted into 96 x 71, a 20 x 200 picture becomes about 7 wide and starts near x 44, so 48 is
  // inside and 40 is not. The window is not passed in; the MemoryWindow made last receives the
  // drawing.
  drawThumbnail(tall.data(), 0, 0, 20, 200, BlitGrey);
  EXPECT_EQ(other.at(48, 35), 0xFFFFFFu);
  EXPECT_EQ(other.at(40, 35), 0u);
}

TEST_F(ControlDrawing, ComboSelectionBeyondItsItemsShowsTheLastCell) {
  MemoryWindow memory(20, 20);
  std::vector<uint8_t> sheet(4 * 2 * 3 * 3, 0);
  for (int cell = 0; cell < 3; ++cell)
    for (int p = 0; p < 8; ++p) sheet[(size_t(cell) * 8 + p) * 3] = uint8_t(10 * (cell + 1));
  // Selection 50 with three cells stacked in one column: drawing clamps it to the last cell, whose
  // red is 30, instead of reading far past the sheet.
  addCombo(list, 0, 0, 4, 2, 0, 1, 50, 3, 1, sheet.data(), sheet.data(), sheet.data(), nullptr,
           nullptr, 1, nullptr);
  showControl(list, 1, 1);
  drawControl(&memory.window, list->items, 0);
  EXPECT_EQ(memory.at(0, 0), bgr(30, 0, 0));
}

}  // namespace

namespace {

// Text fields whose buffer, caret and first visible character are out of step must still
// draw inside their buffers (AddressSanitizer watches this test).
TEST_F(ControlDrawing, TextFieldsWithStrayStateStayInsideTheirBuffers) {
  MemoryWindow memory(120, 40);
  // Covers a negative and a too large first character, a caret beyond and before the text, a
  // buffer holding nothing but its terminator, and full buffers without one, where reading has to
  // stop at the capacity.
  struct Case {
    int capacity, position, caret;
    bool terminated;
  } cases[] = {{4, -5, 2, false}, {4, 100, 1000, false}, {1, 0, 0, true}, {8, 3, -3, true},
               {8, 7, 7, false}};
  for (const Case& c : cases) {
    // Allocated at exactly the capacity, so reading even one character too many leaves the
    // allocation and is caught.
    std::vector<char16_t> text(size_t(c.capacity), u'W');
    if (c.terminated) text.back() = 0;
    ControlList* fields = newControlList(1);
    addTextField(fields, 10, 10, 30, 20, TextRight, 1, text.data(), c.capacity, &valueFont, 0,
                 0xFFFFFF, nullptr, 2);
    fields->items[0].shown = 1;
    fields->items[0].position = c.position;
    fields->items[0].total = c.caret;
    drawControl(&memory.window, fields->items, 0);
    EXPECT_GE(fields->items[0].position, 0);
    // The capacity itself is allowed: the view may start right behind the last character, where
    // nothing is left to show.
    EXPECT_LE(fields->items[0].position, c.capacity);
    freeControlList(fields);
  }
}

}  // namespace

// ---- labels wider than their room ----

namespace {
struct DrawnLabelText {
  std::u16string shown;
  int32_t left = 0, width = 0;
};
// Written by the labelDrawn hook while a label is drawn and read straight afterwards, so it
// describes the latest label only.
DrawnLabelText lastLabelText;
}  // namespace

// A label keeps its text inside its room: a text that fits is drawn as it is, a wider one in a
// smaller size of the same font, and only a text that even the smallest size cannot hold is cut
// with "..."; nothing is drawn outside the rectangle (or left of the room's limit) either way.
TEST_F(ControlDrawing, ALabelTooNarrowForItsTextDrawsItSmallerAndNeverOutsideItsRoom) {
  struct Case {
    const char* name;
    uint32_t flags;
    int32_t width, limit;  // limit: the room's left edge from the label's x
    const char16_t* text;
    bool smaller, cut;
  };
  const Case cases[] = {
      {"fits", TextRight, 115, 0, u"Pause", false, false},
      {"wider right", TextRight, 115, 0, u"Configuration de la ligne", true, false},
      {"wider left", TextLeft, 115, 0, u"Configuration de la ligne", true, false},
      {"room inside a frame", TextRight, 115, 12, u"Configuration de la ligne", true, false},
      {"far too wide", TextRight, 60, 0, u"Configuration de la ligne", true, true}};
  controlTextObserver.labelDrawn = [](const ControlList*, int32_t, const char16_t*,
                                      const std::u16string& shown, int32_t left, int32_t width) {
    lastLabelText = {shown, left, width};
  };
  // The limit hook is a plain function pointer, so its lambda cannot capture the case. A static
  // local can be used without capturing and carries the case's limit in.
  static int32_t limitOffset = 0;
  int32_t (*savedLimit)(const ControlList*, const Control&) = labelTextLeftLimit;
  labelTextLeftLimit = [](const ControlList*, const Control& c) { return c.x + limitOffset; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the list so that the label added next is the only one with id 1.
    list->count = 0;
    addLabel(list, 20, 10, c.width, 23, c.flags, 1);
    limitOffset = c.limit;
    MemoryWindow memory(200, 40, 0x101010);
    drawLabel(list, 1, c.text, captionFont, 40, 60, 90);
    const int32_t room = c.width - c.limit;
    // Compares the text at the font's normal size with the room, 115 - 12 = 103 for the framed
    // case. If it is wider but shown uncut within the bounds checked below, it must have been
    // drawn smaller.
    EXPECT_EQ(textWidth(c.text, captionFont) > room, c.smaller);
    EXPECT_EQ(lastLabelText.shown != c.text, c.cut) << platform::utf16ToUtf8(lastLabelText.shown);
    EXPECT_GE(lastLabelText.left, 20 + c.limit);
    EXPECT_LE(lastLabelText.left + lastLabelText.width, 20 + c.width);
    // Every pixel outside the label's rectangle is as it was.
    int changed = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 200; ++x)
        if ((x < 20 || x >= 20 + c.width || y < 10 || y >= 33) && memory.at(x, y) != 0x101010)
          ++changed;
    EXPECT_EQ(changed, 0);
    // Some text was drawn in the rectangle.
    int text = 0;
    // 40, 60, 90 is the colour the label was drawn on, so whatever differs inside the rectangle
    // comes from the letters.
    for (int y = 10; y < 33; ++y)
      for (int x = 20; x < 20 + c.width; ++x)
        if (memory.at(x, y) != bgr(40, 60, 90)) ++text;
    EXPECT_GT(text, 10);
  }
  // Both hooks are global and would otherwise stay active for later tests. The loop uses EXPECT
  // checks, which do not return early, so these lines are reached after a failed case as well.
  labelTextLeftLimit = savedLimit;
  controlTextObserver.labelDrawn = nullptr;
}
