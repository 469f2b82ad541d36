// Panel decorations: shaded strip rows, track background ends and corner pixels, separators
// and group boxes in both the pixel buffer and the background; everything cut to the buffer.
#include "gui/panel_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gui_font.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_sheet.h"
#include "platform/text.h"
#include "tests/gui/image_output.h"
#include "tests/gui/memory_window.h"

namespace {

// Draws panel decorations into small in-memory windows and compares single pixels with expected
// colours. The drawing calls without a window argument reach the buffer through mainWindow, which
// the MemoryWindow constructor sets, so the window built last is the one drawn into. The
// SkinnedPanels tests also need the skin sheet that their fixture loads once for the suite. The
// last two tests compare no pixels: one sweeps positions across the window edges, the other saves
// a picture.
uint32_t grey(uint32_t g) { return g << 16 | g << 8 | g; }

TEST(ShadedStrip, RowsFollowTheTwoRampsWithALightTopLine) {
  struct Case { int height; std::vector<uint32_t> rows; };
  // The rows are grey levels from top to bottom. At height 20 there is one light line (118), nine
  // rows falling from 75 to 48, then ten rows falling from 31 to 24.
  const Case cases[] = {
      {3, {118, 62, 31}},
      {20, {118, 75, 72, 68, 65, 62, 58, 55, 51, 48, 31, 30, 29, 28, 28, 27, 26, 26, 25, 24}}};
  for (const Case& c : cases) {
    // The fill is not a grey, so a pixel the strip left alone cannot pass for one of its rows.
    MemoryWindow w(8, 24, 0x00ABCDEF);
    drawShadedStrip(1, 2, 5, c.height);
    for (int r = 0; r < c.height; ++r) {
      EXPECT_EQ(w.at(1, 2 + r), grey(c.rows[size_t(r)])) << c.height << " row " << r;
      EXPECT_EQ(w.at(5, 2 + r), grey(c.rows[size_t(r)]));
    }
    EXPECT_EQ(w.at(0, 2), 0xABCDEFu);
    EXPECT_EQ(w.at(6, 2), 0xABCDEFu);
    EXPECT_EQ(w.at(1, 2 + c.height), 0xABCDEFu);
  }
  // A height of 2 or a width of 0 must draw nothing at all.
  MemoryWindow none(8, 8, 0x00ABCDEF);
  drawShadedStrip(0, 0, 8, 2);
  drawShadedStrip(0, 0, 0, 8);
  for (uint32_t p : none.pixels) EXPECT_EQ(p & 0xFFFFFF, 0xABCDEFu);
}

class SkinnedPanels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(loadSkinSheetFrom(std::string(TLV_BINARY_DIR) + "/app/gfx/tlv2plusbuttons.tga"), 0);
  }
};

TEST_F(SkinnedPanels, TrackBackgroundDrawsEndsGradientAndFourCornerPixels) {
  MemoryWindow small(40, 10, 0x00010203);
  // A width of 19 and a height of 1 are both too small for a track, so neither call may change a
  // pixel.
  drawTrackBackground(0, 0, 19, 8);
  drawTrackBackground(0, 0, 30, 1);
  for (uint32_t p : small.pixels) EXPECT_EQ(p & 0xFFFFFF, 0x010203u);
  // Height 2: only the four corner pixels, no rows between.
  drawTrackBackground(2, 3, 30, 2);
  const uint8_t* a = panelColour();
  const uint8_t* b = panelGradientEnd();
  // The track spans columns 2 to 31, so the corner pixels sit six columns in from either end: 2 +
  // 6 = 8 and 31 - 6 = 25.
  EXPECT_EQ(small.at(8, 3), uint32_t(a[0]) << 16 | uint32_t(a[1]) << 8 | a[2]);
  EXPECT_EQ(small.at(8, 4), uint32_t(a[0]) << 16 | uint32_t(a[1]) << 8 | a[2]);
  EXPECT_EQ(small.at(25, 3), uint32_t(b[0]) << 16 | uint32_t(b[1]) << 8 | b[2]);
  int changed = 0;
  for (uint32_t p : small.pixels) changed += (p & 0xFFFFFF) != 0x010203u;
  EXPECT_EQ(changed, 4);
  // Building this window while small still exists redirects mainWindow, so the next call draws
  // here.
  MemoryWindow track(60, 12, 0x00202020);
  drawTrackBackground(0, 0, 60, 12);
  // The gradient starts at panelColour right after the 9-pixel end.
  EXPECT_EQ(track.at(9, 5), uint32_t(a[0]) << 16 | uint32_t(a[1]) << 8 | (a[2]));
}

TEST_F(SkinnedPanels, GroupBoxPutsItsSeparatorUnderTheTitleInBothTargets) {
  MemoryWindow w(140, 90, 0x00303030, 0x00303030);
  drawGroupBox(10, 5, 100, 60, themeColour[0], themeColour[1], themeColour[2]);
  for (int x = 0; x < 140; ++x) {
    // The box covers columns 10 to 109 and the separator leaves one free at either end, hence 11
    // to 108. Comparing with inside also proves that the lines do not run on past the box.
    bool inside = x >= 11 && x <= 108;
    EXPECT_EQ(w.at(x, 26) == 0, inside) << x;
    EXPECT_EQ(w.at(x, 27) == grey(0x57), inside) << x;
  }
  // The panel itself also went into the background, so erasing shows it again.
  EXPECT_EQ(w.at(60, 50), w.backgroundAt(60, 50));
  EXPECT_EQ(w.at(10, 5), w.backgroundAt(10, 5));
}

TEST_F(SkinnedPanels, DecorationsAtTheEdgesStayInsideTheBuffer) {
  // The positions put the shapes wholly outside, across an edge or inside. Nothing is asserted, so
  // a stray access shows up only as a crash or a memory checker's report; the buffers hold exactly
  // 100 * 60 pixels.
  for (int x : {-400, -50, -5, 0, 30, 90, 500})
    for (int y : {-300, -20, 0, 40, 400}) {
      MemoryWindow w(100, 60);
      drawSeparator(&w.window, x, y, 300);
      drawGroupBox(x, y, 150, 90, 1, 2, 3);
      drawNavigationBox(x, y, 1, 2, 3);
      drawTrackBackground(x, y, 200, 30);
      drawShadedStrip(x, y, 200, 30);
    }
}

// A sample screen composed of every decoration and a few controls' worth of text, written
// for review of the look as a whole.
TEST_F(SkinnedPanels, SampleScreenForReview) {
  const int W = 720, H = 420;
  MemoryWindow w(W, H);
  for (int k = 0; k < 4; ++k) (void)k;
  paintMainBackground();
  fillCornerGradient(w.background.data(), W, H);
  GuiFont font;
  FontDescription d;
  d.height = -11;
  d.weight = 700;
  platform::u16ToArray(d.faceName, 32, u"Tahoma");
  ASSERT_TRUE(createGuiFont(font, d));
  setFontColour(font, uint32_t(captionColour()[0]) << 16 | uint32_t(captionColour()[1]) << 8 | captionColour()[2]);
  drawShadedStrip(0, 0, W, 40);
  drawText(&w.window, u"Route   Objects   Texts   Camera", font, 16, 14);
  drawGroupBox(370, 60, 330, 150, themeColour[0], themeColour[1], themeColour[2]);
  drawText(&w.window, u"Line settings", font, 380, 64);
  drawNavigationBox(370, 220, themeColour[0], themeColour[1], themeColour[2]);
  drawText(&w.window, u"Navigation", font, 380, 228);
  drawTrackBackground(20, 380, 330, 24);
  const uint8_t* box[8];
  box8.clockwise(box);
  // The 3 selects both targets, bit 1 for the pixel buffer and bit 2 for the background.
  drawBox(&w.window, 20, 60, 330, 300, 8, listFillColour[0], listFillColour[1], listFillColour[2], 3, box);
  GuiFont title;
  // The description is reused, so the title keeps the face name set above.
  d.height = -19;
  d.weight = 400;
  ASSERT_TRUE(createGuiFont(title, d));
  setFontColour(title, 0xFFFFFF);
  drawText(&w.window, u"Trelvana", title, 32, 72);
  drawWrappedText(u"Waypoints are grouped into stages. Drag a point on the globe to move it; "
                  u"right-click a stage to change its transportation.",
                  font, 32, 110, 300, 200, 0);
  saveBgrxPng(guiOutputFolder() + "/sample_screen.png", w.pixels.data(), W, H, W);
}

}  // namespace
