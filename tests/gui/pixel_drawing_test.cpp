// Pixel drawing primitives: blend arithmetic, fills, gradients, blits, inverting, boxes and
// panels, and that no primitive writes outside its buffer (this test runs under ASan).
#include "gui/pixel_drawing.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/gui/image_output.h"
#include "tests/gui/memory_window.h"

namespace {

// Runs the pixel primitives on small in-memory windows and compares the result with values worked
// out by hand, with a slow per-pixel reference, or, in the last test, with nothing but the buffer
// bounds. Building a MemoryWindow makes it mainWindow, the target of the calls that take no
// window, so the order in which windows are built matters. Tests that set the shared preview size
// or background gradient put them back to zero at the end. Expected colours are packed as
// 0x00RRGGBB, which puts blue in the lowest byte.
uint32_t bgr(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; }

TEST(PixelBlend, TwoHundredOverOneHundredAtHalfAlphaGivesOneHundredFifty) {
  MemoryWindow w(4, 4, bgr(100, 100, 100));
  // The blend is (source * alpha + destination * (255 - alpha)) / 255, rounded down: (200 * 128 +
  // 100 * 127) / 255 = 38300 / 255 = 150.
  blendPixel(1, 1, 200, 200, 200, 128);
  EXPECT_EQ(w.at(1, 1), bgr(150, 150, 150));
  // The same rule through an RGBA image blended by its own alpha.
  const uint8_t rgba[4] = {200, 0, 255, 128};
  // Green gives (0 * 128 + 100 * 127) / 255 = 49 and blue (255 * 128 + 100 * 127) / 255 = 177.
  // Both quotients have a fraction near 0.8, so rounding to nearest would fail here.
  blitImage(&w.window, rgba, 2, 2, 1, 1, BlitRgbaBlend, nullptr);
  EXPECT_EQ(w.at(2, 2), bgr(150, 49, 177));
}

TEST(PixelBlend, AlphaZeroKeepsDestinationAndAlphaFullGivesSource) {
  struct Case { uint8_t alpha; uint32_t expected; };
  // Dividing by 255 rather than 256 makes both ends exact: at alpha 255 red is 200 * 255 / 255 =
  // 200, with nothing left of the destination.
  for (Case c : {Case{0, bgr(10, 20, 30)}, Case{255, bgr(200, 150, 100)}}) {
    MemoryWindow w(2, 2, bgr(10, 20, 30));
    blendPixel(0, 0, 200, 150, 100, c.alpha);
    EXPECT_EQ(w.at(0, 0), c.expected) << int(c.alpha);
  }
}

TEST(PixelBlit, EachSourceLayoutLandsInBlueGreenRedOrder) {
  // All sources spell red 1, green 2, blue 3 in their own byte order, so one expected colour
  // serves them all. The two blended layouts have alpha 255, which makes the blend equal the
  // source.
  const uint8_t rgb[3] = {1, 2, 3}, bgrSource[3] = {3, 2, 1}, bgra[4] = {3, 2, 1, 9};
  const uint8_t argb[4] = {255, 1, 2, 3}, rgbaOpaque[4] = {1, 2, 3, 255};
  struct Case { const void* source; uint32_t bits; };
  for (Case c : {Case{rgb, BlitRgb}, Case{bgrSource, BlitBgr}, Case{bgra, BlitBgra},
                 Case{argb, BlitArgbBlend}, Case{rgbaOpaque, BlitRgbaBlend}}) {
    // The high byte 0xAA is a marker that shows whether a blit wrote the fourth byte. In a window
    // three pixels wide, pixel (1, 1) is index 1 * 3 + 1 = 4.
    MemoryWindow w(3, 3, 0xAA000000u);
    blitImage(&w.window, c.source, 1, 1, 1, 1, c.bits, nullptr);
    EXPECT_EQ(w.at(1, 1), bgr(1, 2, 3)) << std::hex << c.bits;
    // Copies of three-byte pixels and blends leave the fourth byte alone.
    if (c.bits != BlitBgra) EXPECT_EQ(w.pixels[4] >> 24, 0xAAu) << std::hex << c.bits;
    else EXPECT_EQ(w.pixels[4] >> 24, 9u);
  }
}

TEST(PixelBlit, AlphaPlaneBlendsRgbAndCoverageUsesTheWindowTint) {
  MemoryWindow w(2, 1, bgr(100, 100, 100));
  // The plane is a separate image with one byte per pixel. It first serves as the alpha of the RGB
  // source and below as the source itself, where its value weights the tint.
  const uint8_t rgb[3] = {200, 200, 200}, plane[1] = {128};
  blitImage(&w.window, rgb, 0, 0, 1, 1, BlitRgb, plane);
  EXPECT_EQ(w.at(0, 0), bgr(150, 150, 150));
  // The tint is stored blue first, unlike the red-first colour arguments of the drawing calls.
  w.window.tint[0] = 0;   // blue
  w.window.tint[1] = 0;
  w.window.tint[2] = 200; // red
  blitImage(&w.window, plane, 1, 0, 1, 1, BlitCoverage, nullptr);
  EXPECT_EQ(w.at(1, 0), bgr(150, 49, 49));
}

TEST(PixelBlit, BottomUpReadsTheLastSourceRowFirst) {
  MemoryWindow w(1, 2);
  const uint8_t grey[2] = {10, 20};
  blitImageBottomUp(&w.window, grey, 0, 0, 1, 2, BlitGrey);
  // The source has one byte per row, so its second row, 20, must land in window row 0.
  EXPECT_EQ(w.at(0, 0), bgr(20, 20, 20));
  EXPECT_EQ(w.at(0, 1), bgr(10, 10, 10));
}

TEST(PixelBlit, ClippedImageWhollyOutsideDrawsNothingAndRequestsNoRepaint) {
  MemoryWindow w(20, 20, bgr(1, 1, 1));
  std::vector<uint8_t> image(4 * 4 * 4, 255);
  // Starting from the empty rectangle, a repaint request from either rejected blit would show as a
  // changed left edge.
  w.window.dirtyRect = emptyDirtyRect;
  // The last four arguments are the clip's corner and size, so it covers 10 to 14 both ways, while
  // this image ends at column 3.
  blitClipped(image.data(), 0, 5, 4, 4, BlitBgra, 10, 10, 5, 5);   // left of the clip
  blitClipped(image.data(), 11, 0, 4, 4, BlitBgra, 10, 10, 5, 5);  // above it
  EXPECT_EQ(w.window.dirtyRect.left, emptyDirtyRect.left);
  for (uint32_t p : w.pixels) EXPECT_EQ(p & 0xFFFFFF, bgr(1, 1, 1));
  // Partly inside: only the part inside the clip is written.
  blitClipped(image.data(), 8, 8, 4, 4, BlitBgra, 10, 10, 5, 5);
  // The image covers 8 to 11 and the clip begins at 10, so the overlap is 10 to 11 both ways.
  // Pixel 9 fails the clip and pixel 12 lies past the image.
  EXPECT_EQ(w.at(9, 9), bgr(1, 1, 1));
  EXPECT_EQ(w.at(10, 10), 0xFFFFFFu);
  EXPECT_EQ(w.at(11, 11), 0xFFFFFFu);
  EXPECT_EQ(w.at(12, 12), bgr(1, 1, 1));
}

TEST(PixelFill, FillWritesTheColourWithAZeroFourthByteAndMarksTheWindowDirty) {
  MemoryWindow w(4, 4, 0xFF000000u);
  // The flag is global and earlier drawing may have left it set, so it is cleared before the call
  // under test.
  windowDirty = 0;
  fillRect(&w.window, 1, 1, 2, 2, 0x12, 0x34, 0x56);
  EXPECT_EQ(w.pixels[5], 0x00123456u);
  EXPECT_EQ(w.at(0, 0), 0u);
  EXPECT_EQ(windowDirty, 1);
  EXPECT_EQ(w.window.dirtyRect.left, 1);
  // The bottom edge is exclusive: row 1 plus height 2 gives 3.
  EXPECT_EQ(w.window.dirtyRect.bottom, 3);
}

TEST(PixelFill, TintTwiceEqualsTintOnceAndShadeMixes128To127) {
  // The pixels start black and the background grey, which tells the two apart. A tint mixes with
  // the background, not with the pixels, so repeating it does not build up; from black pixels red
  // would come out as 100 instead of 150.
  MemoryWindow w(4, 4, bgr(0, 0, 0), bgr(100, 100, 100));
  tintRect(&w.window, 0, 0, 4, 4, 200, 0, 255, 128);
  uint32_t once = w.at(2, 2);
  tintRect(&w.window, 0, 0, 4, 4, 200, 0, 255, 128);
  EXPECT_EQ(w.at(2, 2), once);
  EXPECT_EQ(once, bgr(150, 49, 177));
  // Shading mixes with the current pixels, so unlike the tint it builds on what the calls above
  // left there.
  shadeRect(0, 0, 1, 1, 255, 255, 255);
  EXPECT_EQ(w.at(0, 0), bgr(202, 152, 216));   // (255 * 128 + c * 127) / 255 for 150, 49, 177
}

TEST(PixelGradient, HorizontalGradientColumnsCarryTheGreenAndBlueOffsets) {
  MemoryWindow w(4, 2);
  gradientRect(&w.window, 0, 0, 4, 2, 0, 0, 0, 255, 255, 255);
  // Each column adds 255 / 4 = 63.75, and green and blue get a further 0.34 and 0.67 before
  // rounding down. Column 1 is thus 63.75, 64.09, 64.42, and column 2 is 127.5, 127.84, 128.17.
  // The step divides by the width, so the end colour itself is not reached.
  const uint32_t expected[4] = {bgr(0, 0, 0), bgr(63, 64, 64), bgr(127, 127, 128),
                                bgr(191, 191, 191)};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(w.at(x, 0), expected[x]) << x;
    EXPECT_EQ(w.at(x, 1), expected[x]) << x;
  }
}

TEST(PixelGradient, EqualCornersGiveExactlyTheCornerColourEverywhere) {
  // The channel offsets stay below 1, so rounding down removes them again. Even a full blue of 255
  // becomes 255.67 and then 255, without spilling into green.
  for (uint32_t colour : {0x000000u, 0x10FF7Fu, 0xFFFFFFu, 0x3C5A78u, 0x01FE02u}) {
    const uint32_t corners[4] = {colour, colour, colour, colour};
    std::vector<uint32_t> image(37 * 23);
    fillCornerGradient(image.data(), 37, 23, corners);
    for (uint32_t p : image) ASSERT_EQ(p, colour) << std::hex << colour;
  }
}

TEST(PixelGradient, CornerGradientMatchesTheSinglePrecisionRuleForAnyCorners) {
  // A fixed seed gives the same corners on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    uint32_t corners[4];
    for (uint32_t& c : corners) c = random() & 0xFFFFFF;
    const int W = 13 + round, H = 7 + round % 5;
    std::vector<uint32_t> image(size_t(W) * H);
    fillCornerGradient(image.data(), W, H, corners);
    for (int i = 0; i < H; ++i)
      for (int j = 0; j < W; ++j) {
        uint32_t expected = 0;
        const int shifts[3] = {16, 8, 0};
        const float offsets[3] = {0.0f, 0.34f, 0.67f};
        for (int c = 0; c < 3; ++c) {
          // The corners are ordered top left, top right, bottom left, bottom right. Volatile
          // forces these values to be read at run time, so the arithmetic below cannot be folded
          // away beforehand.
          volatile float tl = float((corners[0] >> shifts[c]) & 0xFF), tr = float((corners[1] >> shifts[c]) & 0xFF);
          volatile float bl = float((corners[2] >> shifts[c]) & 0xFF), br = float((corners[3] >> shifts[c]) & 0xFF);
          // Row i takes i / H of the bottom colour and the rest of the top one. The offset goes to
          // both sides before the horizontal mix, whose weights add up to 1, so it reaches the
          // pixel unchanged.
          float left = (bl * float(i) + tl * float(H - i)) / float(H) + offsets[c];
          float right = (br * float(i) + tr * float(H - i)) / float(H) + offsets[c];
          // The conversion drops the fraction, and each channel stays below 256, so the parts can
          // be joined with OR.
          expected |= uint32_t((float(W - j) * left + float(j) * right) / float(W)) << shifts[c];
        }
        ASSERT_EQ(image[size_t(i) * W + j], expected) << i << "," << j;
      }
  }
}

TEST(PixelGradient, CornerGradientRunsFromEachCornerColour) {
  const uint32_t corners[4] = {0x000000, 0xFF0000, 0x0000FF, 0x00FF00};
  std::vector<uint32_t> image(100 * 50);
  fillCornerGradient(image.data(), 100, 50, corners);
  EXPECT_EQ(image[0], 0x000000u);          // top-left exact
  EXPECT_EQ(image[99] >> 16, 252u);        // top row, last column: 255 * 99 / 100
  EXPECT_EQ(image[49 * 100] & 0xFF, 250u); // left column, last row: 255 * 49 / 50 + 0.67
  MemoryWindow w(64, 40);
  // paintMainBackground takes its corners from this global array, which is why the test fills it
  // first and clears it at the end.
  for (int k = 0; k < 4; ++k) backgroundGradient[k] = corners[k];
  paintMainBackground();
  EXPECT_EQ(w.window.dirtyRect.right, 64);
  saveBgrxPng(guiOutputFolder() + "/corner_gradient.png", w.pixels.data(), 64, 40, 64);
  for (uint32_t& c : backgroundGradient) c = 0;
}

TEST(PixelInvert, InvertingALineTwiceRestoresThePixelsAndStaysInThePreviewArea) {
  MemoryWindow w(30, 30);
  // Neighbouring pixels get different values, so a pixel restored from the wrong place would be
  // noticed.
  for (size_t i = 0; i < w.pixels.size(); ++i) w.pixels[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
  std::vector<uint32_t> before = w.pixels;
  // The invert calls cut to this shared area, not just to the window.
  mapPreviewWidth = 10;
  mapPreviewHeight = 10;
  // The first pair is the area's corner in the window, the second the line's start within the
  // area. Column 5 + 3 = 8 is hit, and rows -4 to 25 are cut to 0 to 9, which are window rows 5 to
  // 14.
  invertPreviewLine(5, 5, 3, -4, 1, 30);   // vertical, starts above the area, runs past it
  for (int y = 0; y < 30; ++y) {
    bool inside = y >= 5 && y < 15;
    EXPECT_EQ(w.at(8, y) != (before[size_t(y) * 30 + 8] & 0xFFFFFF), inside) << y;
  }
  EXPECT_EQ(w.at(8, 5), ~before[5 * 30 + 8] & 0xFFFFFF);
  invertPreviewLine(5, 5, 3, -4, 1, 30);
  invertPreviewLine(5, 5, -2, 4, 20, 1);   // horizontal, twice
  invertPreviewLine(5, 5, -2, 4, 20, 1);
  // Valid columns run from 0 to 9, so 10 is the first one outside.
  invertPreviewPixel(5, 5, 10, 0);         // outside the area: nothing
  EXPECT_EQ(w.pixels, before);
  mapPreviewWidth = mapPreviewHeight = 0;
}

// Builds the eight frame pieces clockwise from the top left corner. Even ones are c by c corners;
// 1 and 5 are one-pixel-wide slices of the top and bottom edge, 3 and 7 one-pixel-high slices of
// the right and left edge.
std::vector<std::vector<uint8_t>> framePieces(int c, int bytes, uint8_t base) {
  std::vector<std::vector<uint8_t>> pieces;
  for (int k = 0; k < 8; ++k) {
    int w = (k == 1 || k == 5) ? 1 : c;
    int h = (k == 3 || k == 7) ? 1 : c;
    std::vector<uint8_t> p(size_t(w * h * bytes));
    // The value tells piece and channel apart: with base 100, piece 1 holds 120, 123, 126. Larger
    // sums wrap to a byte, as with base 200 and piece 3, where 260 becomes 4.
    for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t(base + k * 20 + (i % bytes) * 3);
    if (bytes == 4)
      for (size_t i = 3; i < p.size(); i += 4) p[i] = uint8_t(k * 30 + 10);
    pieces.push_back(p);
  }
  return pieces;
}

TEST(PixelBox, BoxIntoBothTargetsLeavesIdenticalPixelsAndBackground) {
  // Both buffers start with the same colour; otherwise the comparison below would fail outside the
  // box.
  MemoryWindow w(40, 30, bgr(50, 60, 70), bgr(50, 60, 70));
  auto pieces = framePieces(4, 3, 100);
  const uint8_t* p[8];
  // These pointers refer into pieces, which must stay alive and unchanged until the drawing is
  // done.
  for (int k = 0; k < 8; ++k) p[k] = pieces[size_t(k)].data();
  drawBox(&w.window, 3, 2, 30, 20, 4, 1, 2, 3, 3, p);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(w.at(x, y), w.backgroundAt(x, y)) << x << "," << y;
  EXPECT_EQ(w.at(3, 2), bgr(100, 103, 106));      // top-left corner piece, RGB order
  EXPECT_EQ(w.at(20, 3), bgr(120, 123, 126));     // top edge repeated
  EXPECT_EQ(w.at(15, 10), bgr(1, 2, 3));          // fill
  EXPECT_EQ(w.at(2, 2), bgr(50, 60, 70));         // outside stays
}

TEST(PixelBox, PanelBlendsPiecesAndInsideOverTheBackgroundInBothTargets) {
  MemoryWindow w(40, 30, bgr(100, 100, 100), bgr(100, 100, 100));
  auto pieces = framePieces(4, 4, 200);
  const uint8_t* p[8];
  for (int k = 0; k < 8; ++k) p[k] = pieces[size_t(k)].data();
  drawPanel(&w.window, 2, 2, 20, 16, 4, 200, 200, 200, 128, 3, p);
  EXPECT_EQ(w.at(10, 10), bgr(150, 150, 150));
  // Corner piece 0 has alpha 10: (200 * 10 + 100 * 245) / 255 = 103 for red.
  EXPECT_EQ(w.at(2, 2) >> 16, 103u);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(w.at(x, y), w.backgroundAt(x, y)) << x << "," << y;
}

// The translucent panel pixel by pixel as the toolkit defines it: the inside tinted and every
// piece pixel blended over the background as it was, the pixel buffer first, then the
// background; the fourth byte of every pixel kept.
void referencePanel(GuiWindow& w, int x, int y, int width, int height, int c, uint32_t tint,
                    uint8_t alpha, uint32_t targets, const uint8_t* const pieces[8]) {
  // The loop counts channels from the low byte, blue first, while the piece bytes are red first,
  // hence the index 2 - ch.
  auto blend = [](uint32_t d, uint32_t under, const uint8_t* rgba) {
    uint32_t out = d & 0xFF000000u;
    for (int ch = 0; ch < 3; ++ch)
      out |= uint32_t(blendChannel(rgba[2 - ch], (under >> (8 * ch)) & 0xFF, rgba[3])) << (8 * ch);
    return out;
  };
  const uint8_t tintRgba[4] = {uint8_t(tint >> 16), uint8_t(tint >> 8), uint8_t(tint), alpha};
  // The pixel buffer must come first, because both passes read the background and the second one
  // overwrites it. In the other order the panel would be blended into the pixels twice.
  for (uint32_t target : {1u, 2u}) {
    if (!(targets & target)) continue;
    uint32_t* buffer = target == 1 ? w.pixels : w.background;
    auto put = [&](const uint8_t* rgba, int dx, int dy) {
      if (dx < 0 || dy < 0 || dx >= w.clientWidth || dy >= w.clientHeight) return;
      uint32_t& d = buffer[size_t(dy) * size_t(w.clientWidth) + size_t(dx)];
      // Where pieces overlap, the targets behave differently. In the pixel buffer a later piece
      // replaces an earlier one, since both mix with the untouched background; in the background
      // pass the blends accumulate.
      d = blend(d, w.background[size_t(dy) * size_t(w.clientWidth) + size_t(dx)], rgba);
    };
    for (int row = y + c; row < y + height - c; ++row)
      for (int col = x + c; col < x + width - c; ++col) put(tintRgba, col, row);
    auto piece = [&](int k, int px, int py) {
      return pieces[k] + (size_t(py) * size_t((k == 1 || k == 5) ? 1 : c) + size_t(px)) * 4;
    };
    // The corners are drawn at full size even when the panel is smaller than two of them. With
    // width 11 and c = 6 the right corner starts at x + 5 and overlaps column 5 of the left one,
    // so the order of these four calls is part of the definition.
    for (int py = 0; py < c; ++py)
      for (int px = 0; px < c; ++px) {
        put(piece(0, px, py), x + px, y + py);
        put(piece(2, px, py), x + width - c + px, y + py);
        put(piece(4, px, py), x + width - c + px, y + height - c + py);
        put(piece(6, px, py), x + px, y + height - c + py);
      }
    // When the width is at most 2 * c this range is empty and no edge is drawn.
    for (int col = c; col < width - c; ++col)
      for (int py = 0; py < c; ++py) {
        put(piece(1, 0, py), x + col, y + py);
        put(piece(5, 0, py), x + col, y + height - c + py);
      }
    for (int row = c; row < height - c; ++row)
      for (int px = 0; px < c; ++px) {
        put(piece(3, px, 0), x + width - c + px, y + row);
        put(piece(7, px, 0), x + px, y + row);
      }
  }
}

// Panels of every size and place (small ones whose pieces overlap, large ones, cut by each
// edge), over random pixels, with pieces of every alpha (0 and 255 included) and each target
// set: the drawn pixels and background equal the per-pixel definition exactly.
TEST(PixelBox, PanelEqualsThePerPixelBlendForAnySizePlaceAndTarget) {
  std::mt19937 random(777);
  std::uniform_int_distribution<int> byte(0, 255);
  const int W = 97, H = 61;
  struct Case {
    int x, y, width, height, c;
  };
  const Case cases[] = {
      {5, 4, 80, 50, 6},   {5, 4, 11, 9, 6},    {0, 0, 97, 61, 24},  {3, 2, 60, 47, 24},
      {-7, 10, 40, 30, 4}, {70, -3, 50, 20, 4}, {-30, -30, 200, 140, 24}, {10, 50, 33, 30, 8},
      {2, 2, 13, 13, 6},   {8, 8, 1, 1, 4},
  };
  for (const Case& k : cases) {
    for (uint32_t targets : {1u, 2u, 3u}) {
      std::vector<std::vector<uint8_t>> pieces;
      const uint8_t* p[8];
      for (int piece = 0; piece < 8; ++piece) {
        const int pw = (piece == 1 || piece == 5) ? 1 : k.c, ph = (piece == 3 || piece == 7) ? 1 : k.c;
        std::vector<uint8_t> bytes(size_t(pw * ph * 4));
        for (size_t i = 0; i < bytes.size(); ++i) {
          const int v = byte(random);
          // A quarter of the alphas at the two ends, where a blend must give exactly one side.
          bytes[i] = uint8_t(i % 4 == 3 && v < 32 ? 0 : i % 4 == 3 && v > 223 ? 255 : v);
        }
        pieces.push_back(std::move(bytes));
      }
      for (int piece = 0; piece < 8; ++piece) p[piece] = pieces[size_t(piece)].data();
      MemoryWindow w(W, H);
      // All 32 bits are random, so the comparison also covers the fourth byte, which must survive
      // the panel.
      for (auto* buffer : {&w.pixels, &w.background})
        for (uint32_t& px : *buffer) px = uint32_t(random());
      MemoryWindow expected(W, H);
      expected.pixels = w.pixels;
      expected.background = w.background;
      // The vector assignments copy the contents and may move the storage, so the window's
      // pointers are set again.
      expected.window.pixels = expected.pixels.data();
      expected.window.background = expected.background.data();
      const uint8_t alpha = uint8_t(byte(random));
      referencePanel(expected.window, k.x, k.y, k.width, k.height, k.c, bgr(30, 140, 250), alpha,
                     targets, p);
      // Building the expected window made it mainWindow, so the window under test has to be put
      // back before drawing.
      mainWindow = &w.window;
      drawPanel(&w.window, k.x, k.y, k.width, k.height, k.c, 30, 140, 250, alpha, targets, p);
      ASSERT_EQ(w.pixels, expected.pixels) << k.x << "," << k.y << " " << k.width << "x" << k.height
                                           << " targets " << targets;
      ASSERT_EQ(w.background, expected.background) << k.x << "," << k.y << " " << k.width << "x"
                                                   << k.height << " targets " << targets;
    }
  }
}

TEST(PixelCoverage, CoverageBlendsIntoRgbImageRedFirst) {
  std::vector<uint8_t> image(2 * 2 * 3, 100);
  const uint8_t mask[2] = {128, 0};
  // The mask goes into an image 2 pixels wide starting at row 1, so its first pixel is at byte 1 *
  // 2 * 3 = 6.
  blendCoverageIntoRgb(mask, image.data(), 2, 1, 2, 1, 200, 0, 255);
  EXPECT_EQ(image[6], 150);
  EXPECT_EQ(image[7], 49);
  EXPECT_EQ(image[8], 177);
  EXPECT_EQ(image[9], 100);   // coverage 0 keeps the pixel
  EXPECT_EQ(image[0], 100);   // rows above the first row untouched
}

// Every primitive with rectangles anywhere, of any size: the buffers are exactly the window's
// size, so ASan reports any write or read outside them.
TEST(PixelClipping, NoPrimitiveTouchesMemoryOutsideItsBuffersForAnyRectangle) {
  std::mt19937 random(12345);
  const int W = 37, H = 23;
  // The ranges reach past the window on all sides, and sizes include zero and negative values.
  std::uniform_int_distribution<int> coordinate(-60, 80), size(-5, 90);
  auto pieces4 = framePieces(6, 4, 10), pieces3 = framePieces(6, 3, 10);
  const uint8_t *p4[8], *p3[8];
  for (int k = 0; k < 8; ++k) {
    p4[k] = pieces4[size_t(k)].data();
    p3[k] = pieces3[size_t(k)].data();
  }
  // The preview area is larger than the 37 by 23 window, so lines inside the area can still run
  // off the buffer and must be cut there too.
  mapPreviewWidth = 60;
  mapPreviewHeight = 60;
  for (int round = 0; round < 400; ++round) {
    MemoryWindow w(W, H, 0x11223344u, 0x55667788u);
    int x = coordinate(random), y = coordinate(random), cw = size(random), ch = size(random);
    // Negative sizes count as 0, as they would turn into huge unsigned numbers. Four bytes per
    // pixel cover the widest layout used, and the extra byte keeps the vector from being empty.
    std::vector<uint8_t> source(size_t(std::max(cw, 0)) * size_t(std::max(ch, 0)) * 4 + 1, 77);
    for (uint32_t bits : {BlitRgb, BlitBgr, BlitArgbBlend, BlitRgbaBlend, BlitCoverage, BlitBgra})
      blitImage(&w.window, source.data(), x, y, cw, ch, bits, nullptr);
    blitImage(&w.window, source.data(), x, y, cw, ch, BlitRgb, source.data());
    for (uint32_t bits : {BlitGrey, BlitRgb, BlitRgba})
      blitImageBottomUp(&w.window, source.data(), x, y, cw, ch, bits);
    // These two calls are made with positive sizes only, unlike the others in the loop.
    if (cw > 0 && ch > 0) {
      blitSubImage(&w.window, source.data(), 0, 0, cw, x, y, cw, ch, BlitRgbaBlend);
      blitClipped(source.data(), x, y, cw, ch, BlitBgra, -10, -10, 200, 200);
    }
    blendImageIntoMainWindow(source.data(), x, y, cw, ch, BlitBgra, 200);
    blendImageIntoMainWindow(source.data(), x, y, cw, ch, BlitBgr, 200);
    fillRect(&w.window, x, y, cw, ch, 1, 2, 3);
    tintRect(&w.window, x, y, cw, ch, 1, 2, 3, 99);
    shadeRect(x, y, cw, ch, 1, 2, 3);
    blendPixel(x, y, 1, 2, 3, 4);
    gradientRect(&w.window, x, y, cw, ch, 1, 2, 3, 4, 5, 6);
    drawIntoBackground(&w.window, source.data(), x, y, cw, ch, BlitRgb);
    drawIntoBackground(&w.window, source.data(), x, y, cw, ch, BlitBgra);
    saveToBackground(x, y, cw, ch);
    invertPreviewLine(x, y, coordinate(random), coordinate(random), 1, ch);
    invertPreviewLine(x, y, coordinate(random), coordinate(random), cw, 1);
    invertPreviewPixel(x, y, coordinate(random), coordinate(random));
    drawBox(&w.window, x, y, cw, ch, 6, 1, 2, 3, 3, p3);
    drawPanel(&w.window, x, y, cw, ch, 6, 1, 2, 3, 200, 3, p4);
    // The repaint request keeps the rectangle as passed; the part handed to the window
    // system stays inside the window.
    EXPECT_GE(w.window.pendingPaint.left, 0);
    // The maximum admits a rectangle whose left edge lies beyond the window; its right edge may
    // then be at most equal to left, so it covers nothing.
    EXPECT_LE(w.window.pendingPaint.right, std::max(W, w.window.pendingPaint.left));
  }
  mapPreviewWidth = mapPreviewHeight = 0;
}

}  // namespace
