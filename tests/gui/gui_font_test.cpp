// Toolkit fonts: measuring, glyph coverage levels, blending into windows and images, word
// wrapping; with Wine's Tahoma as the program uses it.
#include "gui/gui_font.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui/control_text_observer.h"
#include "platform/text.h"
#include "tests/gui/image_output.h"
#include "tests/gui/memory_window.h"

namespace {

GuiFont& boldFont() {
  static GuiFont font;
  static bool made = [] {
    FontDescription d;
    d.height = -11;
    d.weight = 700;
    platform::u16ToArray(d.faceName, 32, u"Tahoma");
    return createGuiFont(font, d);
  }();
  EXPECT_TRUE(made);
  return font;
}

TEST(FontFiles, FaceNamesMapToWineTahomaAndLiberationSans) {
  EXPECT_EQ(fontFileFor(u"Tahoma", 700, false), "/usr/share/wine/fonts/tahomabd.ttf");
  EXPECT_EQ(fontFileFor(u"tahoma", 400, false), "/usr/share/wine/fonts/tahoma.ttf");
  EXPECT_NE(fontFileFor(u"Arial", 400, false).find("LiberationSans-Regular.ttf"), std::string::npos);
  EXPECT_EQ(fontFileFor(u"No Such Face At All", 400, false), "");
  GuiFont missing;
  FontDescription d;
  platform::u16ToArray(d.faceName, 32, u"No Such Face At All");
  EXPECT_FALSE(createGuiFont(missing, d));
  EXPECT_EQ(textWidth(u"abc", missing), 0);
}

TEST(FontMeasure, EmptyTextHasNoWidthAndMissingGlyphsAddNothing) {
  GuiFont& font = boldFont();
  EXPECT_EQ(font.height, 11);
  EXPECT_EQ(font.ascent, 11);
  EXPECT_EQ(font.colour, 0xFFFFFFu);
  EXPECT_EQ(textWidth(u"", font), 0);
  int32_t ab = textWidth(u"ab", font);
  EXPECT_GT(ab, 8);
  // U+E000 is a private-use code that Tahoma has no glyph for.
  EXPECT_EQ(textWidth(u"a\uE000b", font), ab);
  EXPECT_EQ(textWidthN(u"ab", font, 1), textWidth(u"a", font));
  EXPECT_EQ(textWidthN(u"ab", font, 99), ab);
  // The width comes from the advance cache once known, for characters below 1024 only.
  EXPECT_NE(font.advance[u'a'], 255);
  EXPECT_EQ(textWidth(u"\u4E00", font), textWidth(u"\u4E00", font));
}

TEST(FontCoverage, CoverageBytesAreMultiplesOfFourOrFull) {
  GuiFont& font = boldFont();
  std::vector<uint8_t> plane(60 * 20, 7);
  renderTextCoverage(plane.data(), 60, u"Mg|", font, 1, 1, 20);
  bool sawFull = false, sawPartial = false;
  for (uint8_t v : plane) {
    if (v == 7) continue;
    EXPECT_TRUE(v == 255 || v % 4 == 0) << int(v);
    sawFull |= v == 255;
    sawPartial |= v > 0 && v < 255;
  }
  EXPECT_TRUE(sawFull);
  EXPECT_TRUE(sawPartial);
  // The whole glyph box is written, zero bytes included.
  size_t zeros = 0;
  for (uint8_t v : plane) zeros += v == 0;
  EXPECT_GT(zeros, 0u);
}

TEST(FontDraw, FullCoverageGivesColourTimes255PlusPixelOver256) {
  GuiFont& font = boldFont();
  std::vector<uint8_t> plane(60 * 24, 0);
  renderTextCoverage(plane.data(), 60, u"H|l", font, 2, 2, 24);
  MemoryWindow w(60, 24, 0x00646464);
  std::vector<uint8_t> image(60 * 24 * 3, 100);
  setFontColour(font, 0xC8C8C8);   // 200
  drawTextIntoRgb(image.data(), 60, u"H|l", font, 2, 2, 24);
  // In a window the glyphs sit (height * 3 / 4 - ascent) rows higher than in images.
  const int shift = font.height * 3 / 4 - font.ascent;
  drawText(&w.window, u"H|l", font, 2, 2 - shift);
  setFontColour(font, 0xFFFFFF);
  int full = 0;
  for (int i = 0; i < 60 * 24; ++i) {
    if (plane[size_t(i)] != 255) continue;
    ++full;
    // (200 * 255 + 100) / 256 = 199, not 200.
    EXPECT_EQ(image[size_t(i) * 3], 199);
    EXPECT_EQ(w.pixels[size_t(i)], 0x00C7C7C7u);
  }
  EXPECT_GT(full, 3);
}

TEST(FontDraw, DrawingTwiceMovesEdgePixelsFurtherTowardTheColour) {
  GuiFont& font = boldFont();
  MemoryWindow once(80, 24, 0), twice(80, 24, 0);
  drawText(&once.window, u"Ova", font, 3, 3);
  drawText(&twice.window, u"Ova", font, 3, 3);
  drawText(&twice.window, u"Ova", font, 3, 3);
  int brighter = 0;
  for (size_t i = 0; i < once.pixels.size(); ++i) {
    uint32_t a = once.pixels[i] & 0xFF, b = twice.pixels[i] & 0xFF;
    EXPECT_GE(b, a);
    brighter += b > a;
  }
  EXPECT_GT(brighter, 5);
  saveBgrxPng(guiOutputFolder() + "/text_tahoma_bold.png", twice.pixels.data(), 80, 24, 80);
}

TEST(FontDraw, GlyphTopsSitThreeQuartersOfTheHeightAboveTheBaselineInWindows) {
  GuiFont& font = boldFont();
  MemoryWindow w(40, 40, 0);
  drawText(&w.window, u"H", font, 10, 10);
  // Tahoma's H stands on the baseline y + 11 * 3 / 4 = 18: its last row is row 17.
  int lowest = -1, highest = 99;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (w.at(x, y)) {
        lowest = std::max(lowest, y);
        highest = std::min(highest, y);
      }
  EXPECT_EQ(lowest, 17);
  EXPECT_EQ(highest, 18 - font.metrics[u'H'].originY);
  // Into an RGB image the baseline is y + ascent, and red goes into the first byte.
  std::vector<uint8_t> image(40 * 40 * 3, 0);
  setFontColour(font, 0xFF0000);
  drawTextIntoRgb(image.data(), 40, u"H", font, 10, 10, 40);
  setFontColour(font, 0xFFFFFF);
  int lowestRgb = -1;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const uint8_t* p = &image[(size_t(y) * 40 + size_t(x)) * 3];
      if (p[0]) lowestRgb = y;
      EXPECT_EQ(p[1], 0);
      EXPECT_EQ(p[2], 0);
    }
  EXPECT_EQ(lowestRgb, 20);
}

TEST(FontDraw, TextAtTheEdgesIsCutToTheBuffer) {
  GuiFont& font = boldFont();
  for (int x : {-30, -3, 0, 5, 35, 200}) {
    for (int y : {-20, -5, 0, 10, 30, 200}) {
      MemoryWindow w(40, 20, 0);
      drawText(&w.window, u"Wq\u00C4", font, x, y);
      std::vector<uint8_t> image(40 * 20 * 3);
      drawTextIntoRgb(image.data(), 40, u"Wq\u00C4", font, x, y, 20);
      std::vector<uint8_t> plane(40 * 20);
      renderTextCoverage(plane.data(), 40, u"Wq\u00C4", font, x, y, 20);
    }
  }
  renderLabelImage(labelImageWidth, u"A label far too long to fit into the label image at all");
}

TEST(FontWrap, TwoWordsNarrowerThanTheFirstGoOnTwoLines) {
  GuiFont& font = boldFont();
  MemoryWindow w(60, 60, 0);
  drawWrappedText(u"a b", font, 2, 2, textWidth(u"a", font) - 1, 100, 0);
  const int lineHeight = 11 + 11 / 5;
  auto inkInRows = [&](int y0, int y1) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, 60); ++y)
      for (int x = 0; x < 60; ++x) n += w.at(x, y) != 0;
    return n;
  };
  int first = inkInRows(2, 2 + lineHeight), second = inkInRows(2 + lineHeight, 2 + 2 * lineHeight);
  EXPECT_GT(first, 0);
  EXPECT_GT(second, 0);
  EXPECT_EQ(inkInRows(2 + 2 * lineHeight, 60), 0);
  // a and b differ: the second line must hold b, which reaches higher than a.
  MemoryWindow onlyB(60, 60, 0);
  drawText(&onlyB.window, u"b", font, 2, 2 + lineHeight);
  for (int y = 2 + lineHeight; y < 2 + 2 * lineHeight; ++y)
    for (int x = 0; x < 60; ++x) EXPECT_EQ(w.at(x, y), onlyB.at(x, y));
}

// French puts a space before ? ! : ;. A plain blank there lets the mark go to a line of its
// own; a no-break space, as wide as a blank, keeps it with its word.
std::vector<std::u16string> wrappedLines;
TEST(FontWrap, ANoBreakSpaceKeepsAPunctuationMarkWithItsWord) {
  GuiFont& font = boldFont();
  EXPECT_EQ(textWidth(u"\u00A0", font), textWidth(u" ", font));
  EXPECT_GT(textWidth(u" ", font), 0);
  controlTextObserver.textDrawn = [](const GuiWindow*, const char16_t* text, int32_t, int32_t,
                                     int32_t, int32_t) { wrappedLines.push_back(text); };
  struct Case {
    const char16_t* text;
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {{u"Un mot ?", {u"Un mot", u"?"}},
                        {u"Un mot\u00A0?", {u"Un", u"mot\u00A0?"}}};
  for (const Case& c : cases) {
    MemoryWindow w(200, 80, 0);
    wrappedLines.clear();
    drawWrappedText(c.text, font, 0, 0, textWidth(u"Un mot", font) + 1, 80, 0);
    EXPECT_EQ(wrappedLines, c.lines) << platform::utf16ToUtf8(c.text);
  }
  controlTextObserver.textDrawn = nullptr;
}

TEST(FontWrap, WrappingStopsAtTheHeightAndAlwaysProgressesThroughUnbreakableWords) {
  GuiFont& font = boldFont();
  MemoryWindow w(300, 200, 0);
  const int lineHeight = 11 + 11 / 5;
  // One line only fits: the first line is drawn even when the height is smaller.
  drawWrappedText(u"one two three four five six seven", font, 0, 0, 40, 5, 0);
  int lowest = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      if (w.at(x, y)) lowest = y;
  EXPECT_GE(lowest, 0);
  EXPECT_LT(lowest, lineHeight);
  // A word wider than the line, with and without hard breaks, and a width below one letter.
  for (int hard : {0, 1}) {
    MemoryWindow v(300, 400, 0);
    drawWrappedText(u"Unbreakablewordwithoutanyspaces-and more", font, 0, 0, 30, 400, hard);
    drawWrappedText(u"WWW", font, 100, 0, 1, 400, hard);
  }
  MemoryWindow text(320, 90, 0x202020);
  drawWrappedText(u"The quick brown fox jumps over the lazy dog.\nSecond paragraph with "
                  u"hyphen-ated words and umlauts \u00E4\u00F6\u00FC\u00DF.",
                  font, 4, 4, 150, 90, 0);
  saveBgrxPng(guiOutputFolder() + "/text_wrapped.png", text.pixels.data(), 320, 90, 320);
}

}  // namespace

#include "gui/control_list.h"

namespace {

TEST(NumberInControl, ErasesTheControlAndDrawsTheNumberAligned) {
  ControlList* list = newControlList(4);
  Control& c = list->items[list->count++];
  c.id = 7;
  c.x = 4;
  c.y = 4;
  c.width = 40;
  c.height = 16;
  c.flags = TextRight;
  colorRequesterList = list;
  MemoryWindow w(60, 30, 0x00FF0000, 0x00000000);
  GuiFont saved = {};
  (void)saved;
  FontDescription d;
  d.height = -11;
  d.weight = 700;
  platform::u16ToArray(d.faceName, 32, u"Tahoma");
  ASSERT_TRUE(createGuiFont(captionFont, d));
  drawNumberInControl(7, 255);
  drawNumberInControl(99, 1);   // absent: nothing
  int rightmost = -1;
  for (int y = 4; y < 20; ++y)
    for (int x = 4; x < 44; ++x) {
      EXPECT_NE(w.at(x, y), 0xFF0000u);   // erased to the background
      if (w.at(x, y)) rightmost = std::max(rightmost, x);
    }
  EXPECT_GE(rightmost, 40);
  EXPECT_EQ(w.at(2, 2), 0xFF0000u);
  colorRequesterList = nullptr;
  freeControlList(list);
}

}  // namespace
