// The colour requester (and the font requester) under Xvfb: the integer colour arithmetic,
// the step limits, the wheel, and which bytes Ok and Cancel write.
#include <gtest/gtest.h>

#include "dialogs/colour_requester.h"
#include "dialogs/dialogs.h"
#include "dialogs/font_requester.h"
#include "gui/string_lists.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "gui/control_access.h"
#include "gui/gui_window.h"
#include "platform/x11_window.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/gui/dialog_hooks.h"

namespace {

TEST(ColourArithmetic, RgbToHsvAndBackFollowTheIntegerRules) {
  rgbToHsv(0, 3, 70);
  EXPECT_EQ(colourRequester.hue, 237);
  EXPECT_EQ(colourRequester.saturation, 255);
  EXPECT_EQ(colourRequester.value, 70);
  hsvToRgb(255, 70);
  EXPECT_EQ(colourRequester.red, 0);
  EXPECT_EQ(colourRequester.green, 4);   // the round trip is not exact
  EXPECT_EQ(colourRequester.blue, 70);
  rgbToHsv(255, 0, 1);
  EXPECT_EQ(colourRequester.hue, 360);
  hsvToRgb(255, 255);   // 360 is read as 0
  EXPECT_EQ(colourRequester.red, 255);
  EXPECT_EQ(colourRequester.blue, 0);
  // Grey keeps the previous hue; saturation 0 gives grey back.
  colourRequester.hue = 123;
  rgbToHsv(90, 90, 90);
  EXPECT_EQ(colourRequester.hue, 123);
  EXPECT_EQ(colourRequester.saturation, 0);
  hsvToRgb(0, 90);
  EXPECT_EQ(colourRequester.green, 90);
  // Every sector.
  struct Case {
    int r, g, b, h;
  };
  for (Case c : {Case{255, 0, 0, 0}, Case{255, 255, 0, 60}, Case{0, 255, 0, 120},
                 Case{0, 255, 255, 180}, Case{0, 0, 255, 240}, Case{255, 0, 255, 300}}) {
    rgbToHsv(c.r, c.g, c.b);
    EXPECT_EQ(colourRequester.hue, c.h) << c.r << " " << c.g << " " << c.b;
    hsvToRgb(colourRequester.saturation, colourRequester.value);
    EXPECT_EQ(colourRequester.red, c.r);
    EXPECT_EQ(colourRequester.green, c.g);
    EXPECT_EQ(colourRequester.blue, c.b);
  }
}

std::vector<std::string> steps;
std::string shotName;
ControlList* shownList = nullptr;

void onShown(ControlList* list) {
  shownList = list;
  if (!shotName.empty()) saveMainWindow(shotName);
  runStepsWhenShown(list, steps);
}

class ColourRequester : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    test = openDialogMainWindow();
    ASSERT_NE(test->window, nullptr);
    dialogHooks().onDialog(DialogKind::ColourRequester, onShown);
    shotName.clear();
  }
  void TearDown() override {
    finishCommands();
    dialogHooks().onDialog(DialogKind::ColourRequester, nullptr);
  }
  int choose(uint32_t& colour, int flags, std::vector<std::string> s) {
    steps = std::move(s);
    return runDialogWithin(10000, [&] { return chooseColor(&colour, flags, 1024, 720); });
  }
  std::unique_ptr<TestWindow> test;
};

TEST_F(ColourRequester, HueStepsRederiveGreenAndOkKeepsTheAlphaByte) {
  uint32_t colour = 0x7F000346;   // alpha 0x7F, red 0, green 3, blue 70
  shotName = "colour_requester.png";
  EXPECT_EQ(choose(colour, 0, {"click 123", "click 113", "click 130"}), 0);
  EXPECT_EQ(colour, 0x7F000446u);
}

TEST_F(ColourRequester, HueAtThreeSixtyOnlyStepsDown) {
  uint32_t colour = 0xFFFF0001;
  EXPECT_EQ(choose(colour, 0, {"click 123", "sync WIN", "click 131"}), 1);
  EXPECT_EQ(colourRequester.hue, 360);   // the plus step did nothing
  EXPECT_EQ(colour, 0xFFFF0001u);        // Cancel writes nothing
  EXPECT_EQ(choose(colour, 0, {"click 113", "click 130"}), 0);
  EXPECT_EQ(colourRequester.hue, 359);
}

TEST_F(ColourRequester, TransparencyRowEditsTheAlphaByte) {
  uint32_t colour = 0x80204060;
  shotName = "colour_requester_alpha.png";
  EXPECT_EQ(choose(colour, 1, {"click 116", "click 116", "click 130"}), 0);
  EXPECT_EQ(colour >> 24, 0x7Eu);
  shotName.clear();
  // Without the flag the same press of Ok leaves byte 3 whatever the swatch showed.
  colour = 0x10204060;
  EXPECT_EQ(choose(colour, 0, {"click 130"}), 0);
  EXPECT_EQ(colour >> 24, 0x10u);
}

TEST_F(ColourRequester, WheelSquareSetsSaturationAndValueInStepsOfFour) {
  uint32_t colour = 0xFF0000FF;   // pure blue: hue 240
  // Pixel (38 + 10, 38 + 20) of the square: saturation 407 - 192 = 215, value 407 - 232 = 175.
  EXPECT_EQ(choose(colour, 0, {"at 160 48 58", "click 130"}), 0);
  EXPECT_EQ(colourRequester.hue, 240);
  EXPECT_EQ(colourRequester.saturation, 215);
  EXPECT_EQ(colourRequester.value, 175);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&colour);
  EXPECT_EQ(b[0], 175);   // blue = value at hue 240
  // The ring: straight below the centre is hue 180.
  EXPECT_EQ(choose(colour, 0, {"at 160 70 126", "click 130"}), 0);
  EXPECT_EQ(colourRequester.hue, 180);
}

TEST_F(ColourRequester, QuitLeavesTheColourAlone) {
  uint32_t colour = 0x11223344;
  int32_t quit = 1;
  const int32_t* saved = dialogLinks.quitRequested;
  dialogLinks.quitRequested = &quit;
  EXPECT_EQ(choose(colour, 1, {}), -1);
  dialogLinks.quitRequested = saved;
  EXPECT_EQ(colour, 0x11223344u);
}

// ---- the font requester ----

class FontRequester : public ColourRequester {
 protected:
  void SetUp() override {
    ColourRequester::SetUp();
    if (IsSkipped()) return;
    if (!fontFaces) collectSystemFontFaces();
    dialogHooks().onDialog(DialogKind::FontRequester, onShown);
    // The colour requester opened from here is driven by the font requester's steps.
    dialogHooks().onDialog(DialogKind::ColourRequester, nullptr);
  }
  void TearDown() override {
    dialogHooks().onDialog(DialogKind::FontRequester, nullptr);
    ColourRequester::TearDown();
  }
  const FontFaceEntry* choose(const char16_t* current, int withColours, std::vector<std::string> s) {
    steps = std::move(s);
    return runDialogWithin(15000, [&] { return chooseFont(current, withColours, 1024, 720); });
  }
  static int indexOf(const char16_t* fileName) {
    int i = 0;
    for (const FontFaceEntry* e = fontFaces; e; e = e->next, ++i)
      if (std::u16string(e->fileName) == fileName) return i;
    return -1;
  }
};

TEST_F(FontRequester, ListsTheSystemFontsAndOpensOnTheCurrentOne) {
  ASSERT_GE(indexOf(u"LiberationSans-Regular.ttf"), 0);
  ASSERT_GE(indexOf(u"tahoma.ttf"), 0);
  shotName = "font_requester.png";
  const FontFaceEntry* chosen = choose(u"LiberationSans-Regular.ttf", 0, {"click 100"});
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(std::u16string(chosen->fileName), u"LiberationSans-Regular.ttf");
  EXPECT_EQ(lastFontPreviewSize, 36);
  shotName.clear();
  // Down once, then Ok: the next font in the list.
  const int index = indexOf(u"LiberationSans-Regular.ttf");
  chosen = choose(u"LiberationSans-Regular.ttf", 0, {"click 202", "click 100"});
  ASSERT_NE(chosen, nullptr);
  int i = 0;
  const FontFaceEntry* expected = fontFaces;
  for (; expected && i < index + 1; expected = expected->next) ++i;
  EXPECT_EQ(chosen, expected);
}

TEST_F(FontRequester, UnknownFontOpensOnTheFirstAndUpStopsThere) {
  // A name differing only in case is not the same file.
  const FontFaceEntry* chosen = choose(u"liberationsans-regular.ttf", 0, {"click 201", "click 100"});
  EXPECT_EQ(chosen, fontFaces);
  // A click on an empty row above the first font selects the first.
  chosen = choose(u"../../../etc/passwd", 0, {"at 203 100 10", "click 100"});
  EXPECT_EQ(chosen, fontFaces);
  EXPECT_EQ(choose(u"tahoma.ttf", 0, {"click 101"}), nullptr);
}

TEST_F(FontRequester, ColourSettingsAreWrittenOnlyOnOk) {
  projectSettings.currentSlot = 0;
  projectSettings.currentPoint[0] = 0;
  FontStyle& style = projectSettings.fontStyles[0];
  style.fontColor = 0xFF102030;
  style.borderColor = 0x80FFFFFF;
  style.borderOn = 1;
  // The border off, then Cancel: nothing written.
  EXPECT_EQ(choose(u"tahoma.ttf", 1, {"click 103", "click 101"}), nullptr);
  EXPECT_EQ(style.borderOn, 1);
  // The text colour through the colour requester (hue plus at its 123, then its Ok), the
  // border off, then Ok.
  const int cx = (1024 - 360) / 2, cy = (720 - 262) / 2;
  shotName = "font_requester_colours.png";
  const FontFaceEntry* chosen =
      choose(u"tahoma.ttf", 1,
             {"click 102", "sync WIN", clickAt("WIN", cx + 285 + 9, cy + 45 + 28 * 5 + 12),
              clickAt("WIN", cx + 154 + 46, cy + 221 + 12), "sync WIN", "click 103",
              "click 100"});
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(std::u16string(chosen->fileName), u"tahoma.ttf");
  EXPECT_EQ(style.borderOn, 0);
  EXPECT_EQ(style.borderColor, 0x80FFFFFFu);   // still written back, unchanged
  EXPECT_NE(style.fontColor, 0xFF102030u);     // the value step changed the colour
  EXPECT_EQ(style.fontColor >> 24, 0xFFu);     // text colour edited without alpha
}

}  // namespace
