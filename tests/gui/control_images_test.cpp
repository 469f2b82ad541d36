// Control image builders over the generated skin sheet: the compositions the recipes name,
// caption placement and shortening, the toggle and swatch rules, rebuilds and frees. Every
// control state is also written as a PNG for review.
#include "gui/control_images.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/gui_font.h"
#include "gui/skin_sheet.h"
#include "platform/text.h"
#include "tests/gui/image_output.h"
#include "tests/gui/skin_fonts.h"

namespace {

// Runs the image builders on controls added to a small list and compares the RGB bytes they leave
// with the skin sheet's pieces, with a picture composed by hand, or with a second control built
// without the feature under test. The skin sheet and the caption font are loaded once and shared
// by the tests, while the control list is new for each. Builders that take only an id reach the
// control through the global list pointers, so these must point at the list before a test builds.
// Tearing down frees the images through the list, and only then the list.
class ControlImages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(loadBuiltSkinSheet(), 0);
    ASSERT_TRUE(createGuiFont(captionFont, tahoma(-11, 700)));
  }
  void SetUp() override {
    list = newControlList(16);
    mainControls = list;
    startScreenControls = list;
    placeSearchControls = list;
  }
  void TearDown() override {
    // Also reaches controls whose images are null or were already freed by the test, so freeing
    // has to accept both.
    for (int i = 0; i < list->count; ++i) freeControlImages(list, list->items[i].id);
    freeControlList(list);
    mainControls = startScreenControls = placeSearchControls = nullptr;
  }
  // The zeroed control starts with null image pointers, the state the builders and setColourSwatch
  // test for. Nothing here checks the room left, so a test must stay within the 16 controls SetUp
  // asks for, and ids must differ within a test because builders find controls by id.
  Control& add(int id, int w, int h, int kind = Button) {
    Control& c = list->items[list->count++];
    std::memset(&c, 0, sizeof c);
    c.id = id;
    c.width = w;
    c.height = h;
    c.kind = kind;
    return c;
  }
  // Copies the pixels so that EXPECT_EQ compares contents instead of pointers. Rows are packed
  // without padding: the image must hold w * h * 3 bytes.
  static std::vector<uint8_t> rgbOf(const uint8_t* image, int w, int h) {
    return std::vector<uint8_t>(image, image + size_t(w) * h * 3);
  }
  static void save(const std::string& name, const uint8_t* image, int w, int h, const uint8_t* alpha = nullptr) {
    saveRgbPng(guiOutputFolder() + "/control_" + name + ".png", image, w, h, alpha);
  }
  ControlList* list = nullptr;
};

// The first colour byte goes to the highest place: bytes 0x12, 0x34, 0x56 give 0x123456.
uint32_t packedCaption() {
  return uint32_t(captionColour()[0]) << 16 | uint32_t(captionColour()[1]) << 8 | captionColour()[2];
}

TEST_F(ControlImages, ButtonOf32PixelsIsTheTwoCapsTouching) {
  Control& c = add(1, 32, 24);
  ASSERT_EQ(buildCaptionButtonImages(list, 1, u""), 0);
  for (int r = 0; r < 24; ++r)
    for (int col = 0; col < 16; ++col) {
      // The target row is 32 pixels long and the cap's row 16, hence the two strides. For r = 1,
      // col = 2 the left cap's pixel 18 must appear at pixel 34 of the button.
      ASSERT_EQ(0, std::memcmp(c.normalOff + (r * 32 + col) * 3, buttonNormal.left + (r * 16 + col) * 3, 3));
      ASSERT_EQ(0, std::memcmp(c.normalOff + (r * 32 + 16 + col) * 3, buttonNormal.right + (r * 16 + col) * 3, 3));
      ASSERT_EQ(c.alpha[r * 32 + 16 + col], buttonAlpha.right[r * 16 + col]);
    }
}

TEST_F(ControlImages, CaptionButtonCentresItsCaptionAndLeavesTheCaptionColourSet) {
  Control& c = add(2, 93, 24);
  // A colour other than the caption's, so the check after the build shows that the builder itself
  // set it. The drawing by hand below then uses the font with the colour the builder left.
  setFontColour(captionFont, 0x123456);
  ASSERT_EQ(buildCaptionButtonImages(list, 2, u"Render"), 0);
  EXPECT_EQ(captionFont.colour, packedCaption());
  // The same body with the caption drawn by hand at x = 46 - width / 2, y = (24 - 11 - 5) / 2.
  std::vector<uint8_t> expected(93 * 24 * 3);
  for (int r = 0; r < 24; ++r)
    for (int col = 0; col < 93; ++col) {
      // In 93 columns the left cap takes 0 to 15 and the right cap 77 to 92 (93 - 16 = 77). The
      // middle piece has one pixel per row, repeated over the 61 columns between.
      const uint8_t* src = col < 16 ? buttonHover.left + (r * 16 + col) * 3
                           : col >= 77 ? buttonHover.right + (r * 16 + col - 77) * 3
                                       : buttonHover.middle + r * 3;
      std::memcpy(&expected[size_t(r * 93 + col) * 3], src, 3);
    }
  drawTextIntoRgb(expected.data(), 93, u"Render", captionFont, 46 - textWidth(u"Render", captionFont) / 2, 4, 24);
  EXPECT_EQ(rgbOf(c.hoverOff, 93, 24), expected);
  save("button_normal", c.normalOff, 93, 24, c.alpha);
  save("button_hover", c.hoverOff, 93, 24, c.alpha);
  save("button_pressed", c.pressedOff, 93, 24, c.alpha);
}

TEST_F(ControlImages, ComboItemsAreShortenedForTheListAndForTheClosedLook) {
  Control& c = add(3, 100, 24, Combo);
  const char16_t* items = u"Short|An item with a rather long caption text|WWWWWWWWWWWWWWWWWWWW";
  ASSERT_EQ(buildComboImages(list, 3, items, 3), 0);
  // The list images carry the item cut to at most 86 pixels at x 10, the closed images the
  // item cut to at most 60 pixels at x 43: find the rightmost column that differs from the
  // bare body in each cell.
  std::vector<uint8_t> bare(100 * 24 * 3 * 3, 0);
  Control& plain = add(4, 100, 24, Combo);
  // Three empty items give the same body without captions, so each pixel that differs from it is
  // caption ink.
  ASSERT_EQ(buildComboImages(list, 4, u"||", 3), 0);
  // The cells lie one below the other in a single image. With no difference in the cell, first
  // stays 1000 and last stays -1.
  auto inkRange = [&](const uint8_t* a, const uint8_t* b, int cell, int& first, int& last) {
    first = 1000;
    last = -1;
    for (int r = 0; r < 24; ++r)
      for (int col = 0; col < 100; ++col) {
        // Cell 1, row 2, column 10 is pixel 2400 + 200 + 10 = 2610, so byte 7830.
        size_t i = (size_t(cell) * 24 * 100 + size_t(r) * 100 + size_t(col)) * 3;
        if (std::memcmp(a + i, b + i, 3)) {
          first = std::min(first, col);
          last = std::max(last, col);
        }
      }
  };
  int first, last;
  inkRange(c.pressedOn, plain.pressedOn, 1, first, last);
  EXPECT_GE(first, 10);
  EXPECT_LE(last, 10 + 86);
  // Ink to the right of column 70 shows that the list's cut is wider than the 60 pixels of the
  // closed look.
  EXPECT_GT(last, 10 + 60);
  inkRange(c.normalOff, plain.normalOff, 1, first, last);
  EXPECT_GE(first, 43);
  EXPECT_LE(last, 43 + 60);
  // The list cells of the normal state carry the dark caption colour.
  inkRange(c.normalOn, plain.normalOn, 0, first, last);
  EXPECT_GE(first, 10);
  save("combo_closed_normal", c.normalOff, 100, 24 * 3, c.alpha);
  save("combo_closed_hover", c.hoverOff, 100, 24 * 3, c.alpha);
  save("combo_list_normal", c.normalOn, 100, 24 * 3);
  save("combo_list_hover", c.hoverOn, 100, 24 * 3);
  save("combo_list_selected", c.pressedOn, 100, 24 * 3);
}

TEST_F(ControlImages, ComboItemWhoseFirstCharacterIsTooWideBecomesEmpty) {
  Control& c = add(5, 20, 24, Combo);
  Control& plain = add(6, 20, 24, Combo);
  ASSERT_EQ(buildComboImages(list, 5, u"\u2588\u2588\u2588\u2588", 1), 0);
  ASSERT_EQ(buildComboImages(list, 6, u"", 1), 0);
  // Equality with the twin built from an empty item shows that not even part of the first
  // character was drawn.
  EXPECT_EQ(rgbOf(c.pressedOn, 20, 24), rgbOf(plain.pressedOn, 20, 24));
}

TEST_F(ControlImages, IconComboLabelsEndAtColumnThirty) {
  Control& c = add(7, 60, 24, Combo);
  Control& plain = add(8, 60, 24, Combo);
  // Fully clear RGBA pictures for 36 cells add nothing to the body, which leaves the labels as the
  // only difference from the plain combo.
  std::vector<uint8_t> clear(60 * 24 * 36 * 4, 0);
  ASSERT_EQ(buildIconComboImages(7, clear.data(), 36), 0);
  ASSERT_EQ(buildComboImages(list, 8, u"", 36), 0);
  for (int cell : {0, 8, 35}) {
    int last = -1;
    for (int r = 0; r < 24; ++r)
      for (int col = 0; col < 60; ++col) {
        size_t i = (size_t(cell) * 24 * 60 + size_t(r) * 60 + size_t(col)) * 3;
        if (std::memcmp(c.hoverOn + i, plain.hoverOn + i, 3)) last = std::max(last, col);
      }
    // The lower bound also catches a missing label, since last would still be -1.
    EXPECT_GE(last, 26) << cell;
    EXPECT_LE(last, 30) << cell;
  }
}

TEST_F(ControlImages, PressedTwoCaptionToggleShowsTheCaptionOfTheNextState) {
  Control& t = add(9, 140, 24, Toggle);
  Control& on = add(10, 140, 24, Toggle);
  ASSERT_EQ(buildTwoCaptionToggleImages(list, 9, u"Off", u"On", nullptr), 0);
  // The captions are swapped here. Pressed while off, the first toggle shows its on caption, "On";
  // pressed while on, the second shows its off caption, also "On".
  ASSERT_EQ(buildTwoCaptionToggleImages(list, 10, u"On", u"Off", nullptr), 0);
  // Off pressed of the first equals on pressed of the second: same body, caption "On".
  EXPECT_EQ(rgbOf(t.pressedOff, 140, 24), rgbOf(on.pressedOn, 140, 24));
  EXPECT_NE(rgbOf(t.pressedOff, 140, 24), rgbOf(t.pressedOn, 140, 24));
  save("toggle_off_normal", t.normalOff, 140, 24, t.alpha);
  save("toggle_on_normal", t.normalOn, 140, 24, t.alpha);
  save("toggle_off_pressed", t.pressedOff, 140, 24, t.alpha);
}

TEST_F(ControlImages, SwatchShowsTheCheckerboardOnlyWhenAskedAndUnderTheFrame) {
  struct Case { uint32_t colour, flags; uint8_t expectedAt8x3[3]; };
  // Pixel (8, 3) lies in the second checker square (grey), clear of the frame border.
  const Case cases[] = {{0x00FF0000u, 1, {128, 128, 128}}, {0x00FF0000u, 0, {255, 0, 0}},
                        {0xFF00FF00u, 1, {0, 255, 0}}};
  for (const Case& k : cases) {
    Control& c = add(20 + list->count, 37, 24);
    // setColourSwatch paints into images that are already attached and allocates none, so the test
    // supplies them; TearDown releases them through the list.
    c.normalOff = static_cast<uint8_t*>(std::calloc(37 * 24, 3));
    c.hoverOff = static_cast<uint8_t*>(std::calloc(37 * 24, 3));
    c.pressedOff = static_cast<uint8_t*>(std::calloc(37 * 24, 3));
    setColourSwatch(list, c.id, k.colour, k.flags);
    const uint8_t* p = c.normalOff + (3 * 37 + 8) * 3;
    const uint8_t* f = swatchFrameNormal + (3 * 37 + 8) * 4;
    const uint8_t* g = swatchGloss + (3 * 37 + 8) * 4;
    for (int ch = 0; ch < 3; ++ch) {
      int v = k.expectedAt8x3[ch];
      // Frame first, then gloss, each division rounding down, so both order and rounding count for
      // an exact match. A frame value of 255 at opacity 51 over 128 gives (204 * 128 + 51 * 255) /
      // 255 = 153.
      v = ((255 - f[3]) * v + f[3] * f[ch]) / 255;
      v = ((255 - g[3]) * v + g[3] * g[ch]) / 255;
      EXPECT_EQ(p[ch], v) << std::hex << k.colour << " channel " << ch;
    }
    save("swatch_" + std::to_string(list->count), c.normalOff, 37, 24);
  }
  Control& missing = add(40, 37, 24);
  setColourSwatch(list, 40, 0xFFFFFFFF, 0);   // no images attached: nothing happens
  EXPECT_EQ(missing.normalOff, nullptr);
}

TEST_F(ControlImages, RebuildingATabWithAShorterCaptionLeavesNoTrace) {
  Control& tab = add(11, 120, 32, Tab);
  Control& fresh = add(12, 120, 32, Tab);
  // The long caption goes first so that any of its pixels surviving the second build would show
  // against the control built only once.
  ASSERT_EQ(buildTabImages(11, u"A much longer caption"), 0);
  uint8_t* kept = tab.normalOff;
  ASSERT_EQ(buildTabImages(11, u"Route"), 0);
  ASSERT_EQ(buildTabImages(12, u"Route"), 0);
  EXPECT_EQ(tab.normalOff, kept);   // images are reused, not reallocated
  EXPECT_EQ(rgbOf(tab.normalOff, 120, 32), rgbOf(fresh.normalOff, 120, 32));
  EXPECT_EQ(rgbOf(tab.pressedOn, 120, 32), rgbOf(fresh.pressedOn, 120, 32));
  save("tab_off_normal", tab.normalOff, 120, 32);
  save("tab_off_hover", tab.hoverOff, 120, 32);
  save("tab_on_normal", tab.normalOn, 120, 32);
  Control& page = add(13, 90, 24, Tab);
  ASSERT_EQ(buildPageTabImages(13, u"Position"), 0);
  save("page_tab_off", page.normalOff, 90, 24);
  save("page_tab_on", page.normalOn, 90, 24);
  Control& wide = add(14, 73, 26, OptionButton);
  ASSERT_EQ(buildWideOptionImages(14, u"Globe"), 0);
  save("wide_option_off", wide.normalOff, 73, 26);
  save("wide_option_on", wide.normalOn, 73, 26);
}

TEST_F(ControlImages, IconButtonsLayerBaseOverlayAndPicture) {
  Control& c = add(15, 36, 33);
  std::vector<uint8_t> transparent(36 * 33 * 4, 0);
  const uint8_t* pictures[3] = {toolIcons36[12][0], toolIcons36[12][1], toolIcons36[12][2]};
  const uint8_t* none[3] = {transparent.data(), transparent.data(), transparent.data()};
  ASSERT_EQ(buildIconButtonImages(list, 15, none, 8), 0);
  // With a clear picture the normal image is the default base under the normal overlay.
  for (int i = 0; i < 36 * 33; ++i)
    for (int ch = 0; ch < 3; ++ch) {
      // Base and overlay have four bytes per pixel and the built image three. The base's own
      // opacity plays no part in the expected value; only the overlay's does.
      const uint8_t* b = iconBase36[3] + i * 4;
      const uint8_t* o = iconOverlay36[0] + i * 4;
      ASSERT_EQ(c.normalOff[i * 3 + ch], ((255 - o[3]) * b[ch] + o[3] * o[ch]) / 255);
    }
  ASSERT_EQ(buildToolbarIconImages(15, pictures, 1), 0);
  save("icon_normal", c.normalOff, 36, 33);
  save("icon_hover", c.hoverOff, 36, 33);
  save("icon_pressed", c.pressedOff, 36, 33);
  Control& toggle = add(16, 28, 24, Toggle);
  const uint8_t* six[6] = {smallIcons[0][0], smallIcons[0][1], smallIcons[0][2],
                           smallIcons[1][0], smallIcons[1][1], smallIcons[1][2]};
  // The same call fails while the control has no images and succeeds once buildSearchToggleImages
  // has attached them, so the order of these three calls matters.
  EXPECT_EQ(buildIconToggleImages(list, 16, six, 8), -1);   // the caller attaches the images
  ASSERT_EQ(buildSearchToggleImages(16, six), 0);
  ASSERT_EQ(buildIconToggleImages(list, 16, six, 8), 0);
  save("icon_toggle_on", toggle.normalOn, 28, 24);
}

TEST_F(ControlImages, FreeingTwiceReleasesNothingTheSecondTimeAndAbsentIdsAreRefused) {
  Control& c = add(17, 120, 24);
  ASSERT_EQ(buildSideIconButtonImages(list, 17, u"Objects"), 0);
  save("side_icon_button", c.normalOff, 120, 24, c.alpha);
  // Attached by hand to show that freeControlImages releases the value table along with the
  // images.
  c.valueTable = static_cast<int32_t*>(std::malloc(16));
  freeControlImages(list, 17);
  EXPECT_EQ(c.normalOff, nullptr);
  EXPECT_EQ(c.alpha, nullptr);
  EXPECT_EQ(c.valueTable, nullptr);
  // The pointers are null by now, so these repeated calls find nothing left to release.
  freeControlImages(list, 17);
  freeButtonImages(list, 17);
  EXPECT_EQ(buildCaptionButtonImages(list, 999, u"x"), -1);
  // No control has id 999. This call returns nothing to check; the test passes if it simply comes
  // back.
  freeToggleImages(list, 999);
}

}  // namespace
