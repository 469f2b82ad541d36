// Pixel drawing into toolkit window buffers.
//
// Sections: clipping and row helpers; blits; fills and tints; gradients; inverting; boxes and
// panels.
// Pixels are 32-bit words, bytes blue, green, red and a fourth byte without colour.
#include "gui/pixel_drawing.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gui/pixel_rows.h"

// Draws images, fills, blends, gradients and framed panels into a window's pixel buffer, and some
// of them into its background buffer. Window drawing generally cuts the rectangle to the client
// area, works through the remaining rows and then requests a repaint of the rectangle as it was
// given. The background is the undrawn-over copy: tints and panels are computed from it, so
// repeating them on the pixels does not build up, while image blends and shadeRect start from the
// current pixels and do. Pixel rows are stride words apart, background rows clientWidth words.
// These four corner colours and the preview size below must be set before the functions that read
// them are of use.
uint32_t backgroundGradient[4] = {0, 0, 0, 0};
// While these are 0, the preview inverting functions return without drawing.
int32_t mapPreviewWidth = 0, mapPreviewHeight = 0;

namespace {

// ---- clipping and row helpers -----------------------------------------------------------

// The part of (x, y, w, h) inside a bufferW x bufferH buffer, as the first and last+1 row and
// column; false when nothing of it is inside.
struct Span {
  int32_t x0, y0, x1, y1;
};

bool clipTo(int32_t bufferW, int32_t bufferH, int32_t x, int32_t y, int32_t w, int32_t h, Span& s) {
  if (w <= 0 || h <= 0) return false;
  // The sums are made in 64 bits, so a large x plus w cannot overflow. For a buffer 100 wide, x =
  // -10 with w = 30 gives columns 0 to 20, the end exclusive. s is not touched when the result is
  // false.
  int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  int64_t x1 = std::min<int64_t>(int64_t(x) + w, bufferW);
  int64_t y1 = std::min<int64_t>(int64_t(y) + h, bufferH);
  if (x1 <= x0 || y1 <= y0) return false;
  s = {int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1)};
  return true;
}

bool clipToWindow(const GuiWindow* w, int32_t x, int32_t y, int32_t width, int32_t height, Span& s) {
  // A null window or one without pixels counts as nothing to draw, so callers may use the window's
  // pixels once this returns true.
  return w && w->pixels && clipTo(w->clientWidth, w->clientHeight, x, y, width, height, s);
}

uint8_t* bytesAt(uint32_t* buffer, int32_t stride, int32_t x, int32_t y) {
  // There is no bounds check: the position must already be clipped, and stride must be the row
  // length of the buffer passed in.
  return reinterpret_cast<uint8_t*>(buffer + size_t(y) * size_t(stride) + size_t(x));
}

void repaint(GuiWindow* w, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!w) return;
  invalidateWindowRect(w, x, y, width, height);
}

// Takes the colour as red, green, blue but writes it in the buffer's blue, green, red order. The
// fourth byte is not changed.
inline void blendBgr(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  d[0] = blendChannel(b, d[0], a);
  d[1] = blendChannel(g, d[1], a);
  d[2] = blendChannel(r, d[2], a);
}

// One RGB source pixel into a buffer pixel; the fourth byte is left as it is.
inline void putRgb(uint8_t* d, const uint8_t* p) {
  d[0] = p[2];
  d[1] = p[1];
  d[2] = p[0];
}

// n RGB source pixels into a row of buffer pixels.
inline void copyRgbRow(uint8_t* d, const uint8_t* p, int32_t n) {
  for (int32_t i = 0; i < n; ++i, d += 4, p += 3) putRgb(d, p);
}

// Blends a colour over the background into the rows of s of a buffer (the window's pixels or
// its background); each pixel is computed from the background as it was before.
void tintOverBackground(const GuiWindow* window, uint32_t* buffer, int32_t stride, const Span& s,
                        uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  for (int32_t row = s.y0; row < s.y1; ++row) {
    uint8_t* d = bytesAt(buffer, stride, s.x0, row);
    const uint8_t* b = bytesAt(window->background, window->clientWidth, s.x0, row);
    // d and b step together, so a pixel depends just on the background pixel at its own place.
    // That is why buffer may be the background itself.
    for (int32_t col = s.x0; col < s.x1; ++col, d += 4, b += 4) {
      d[0] = blendChannel(blue, b[0], alpha);
      d[1] = blendChannel(green, b[1], alpha);
      d[2] = blendChannel(red, b[2], alpha);
    }
  }
}

// Fills the part of (x, y, w, h) inside a bw x bh buffer with one pixel word.
void fillBuffer(uint32_t* buffer, int32_t stride, int32_t bw, int32_t bh, int32_t x, int32_t y,
                int32_t w, int32_t h, uint32_t word) {
  Span s;
  if (!buffer || !clipTo(bw, bh, x, y, w, h, s)) return;
  for (int32_t row = s.y0; row < s.y1; ++row) {
    uint32_t* d = buffer + size_t(row) * size_t(stride);
    // Writes whole words, so the fourth byte is replaced as well, unlike in putRgb.
    std::fill(d + s.x0, d + s.x1, word);
  }
}

}  // namespace

// ---- blits ------------------------------------------------------------------------------

void blitImage(GuiWindow* window, const void* pixels, int32_t x, int32_t y, int32_t width,
               int32_t height, uint32_t bits, const uint8_t* alpha) {
  Span s;
  if (pixels && clipToWindow(window, x, y, width, height, s)) {
    const auto* src = static_cast<const uint8_t*>(pixels);
    for (int32_t row = s.y0; row < s.y1; ++row) {
      // Index of the first visible source pixel, to be multiplied by the format's bytes per pixel.
      // With x = -5, width 20 and the third image row, it is 2 * 20 + 5 = 45.
      size_t first = size_t(row - y) * size_t(width) + size_t(s.x0 - x);
      uint8_t* d = bytesAt(window->pixels, window->stride, s.x0, row);
      int32_t n = s.x1 - s.x0;
      if (alpha) {
        // A separate alpha plane goes with RGB sources alone; with another format nothing is
        // drawn. It has one byte per pixel, so it uses first without scaling.
        if (!(bits & BlitRgb)) break;
        const uint8_t* p = src + first * 3;
        const uint8_t* a = alpha + first;
        for (int32_t i = 0; i < n; ++i, d += 4, p += 3, ++a) blendBgr(d, p[0], p[1], p[2], *a);
      } else if (bits & BlitRgb) {
        copyRgbRow(d, src + first * 3, n);
      } else if (bits & BlitBgr) {
        const uint8_t* p = src + first * 3;
        for (int32_t i = 0; i < n; ++i, d += 4, p += 3) {
          d[0] = p[0];
          d[1] = p[1];
          d[2] = p[2];
        }
      } else if (bits & BlitArgbBlend) {
        const uint8_t* p = src + first * 4;
        // Here alpha is the first byte of a source pixel, ahead of red, green and blue.
        for (int32_t i = 0; i < n; ++i, d += 4, p += 4) blendBgr(d, p[1], p[2], p[3], p[0]);
      } else if (bits & BlitRgbaBlend) {
        const uint8_t* p = src + first * 4;
        for (int32_t i = 0; i < n; ++i, d += 4, p += 4) blendBgr(d, p[0], p[1], p[2], p[3]);
      } else if (bits & BlitCoverage) {
        const uint8_t* p = src + first;
        // The source holds one coverage byte per pixel and the colour comes from the window's
        // tint, stored blue first. Set the tint before the call.
        const uint8_t* t = window->tint;
        for (int32_t i = 0; i < n; ++i, d += 4, ++p) blendBgr(d, t[2], t[1], t[0], *p);
      } else if (bits & BlitBgra) {
        // The source already has the buffer's layout, so whole words are copied, the fourth byte
        // included.
        std::memcpy(d, src + first * 4, size_t(n) * 4);
      } else {
        break;
      }
    }
  }
  // The repaint is requested even if nothing was drawn; BlitNoRepaint leaves it to the caller.
  if (!(bits & BlitNoRepaint)) repaint(window, x, y, width, height);
}

void blitImageBottomUp(GuiWindow* window, const void* pixels, int32_t x, int32_t y, int32_t width,
                       int32_t height, uint32_t bits) {
  Span s;
  if (pixels && clipToWindow(window, x, y, width, height, s)) {
    const auto* src = static_cast<const uint8_t*>(pixels);
    for (int32_t row = s.y0; row < s.y1; ++row) {
      // The image's last row is drawn at the top: with height 10, window row y reads source row 9.
      // Clipped rows still count, so a partly hidden image is not shifted.
      size_t first = size_t(height - 1 - (row - y)) * size_t(width) + size_t(s.x0 - x);
      uint8_t* d = bytesAt(window->pixels, window->stride, s.x0, row);
      int32_t n = s.x1 - s.x0;
      if (bits & BlitGrey) {
        const uint8_t* p = src + first;
        for (int32_t i = 0; i < n; ++i, d += 4, ++p) d[0] = d[1] = d[2] = *p;
      } else if (bits & BlitRgb) {
        copyRgbRow(d, src + first * 3, n);
      } else if (bits & BlitRgba) {
        const uint8_t* p = src + first * 4;
        for (int32_t i = 0; i < n; ++i, d += 4, p += 4) blendBgr(d, p[0], p[1], p[2], p[3]);
      } else {
        break;
      }
    }
  }
  repaint(window, x, y, width, height);
}

void blitSubImage(GuiWindow* window, const void* pixels, int32_t sourceX, int32_t sourceY,
                  int32_t rowLength, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t bits) {
  Span s;
  if (pixels && clipToWindow(window, x, y, width, height, s)) {
    const auto* src = static_cast<const uint8_t*>(pixels);
    for (int32_t row = s.y0; row < s.y1; ++row) {
      // rowLength is the width of the whole image, while width is just the part shown. Clipping
      // covers the window side alone, so the caller must keep the source rectangle inside the
      // image.
      size_t first = size_t(sourceY + row - y) * size_t(rowLength) + size_t(sourceX + s.x0 - x);
      uint8_t* d = bytesAt(window->pixels, window->stride, s.x0, row);
      const uint8_t* p = src + first * 4;
      int32_t n = s.x1 - s.x0;
      if (bits & BlitBgra) {
        std::memcpy(d, p, size_t(n) * 4);
      } else if (bits & BlitRgbaBlend) {
        for (int32_t i = 0; i < n; ++i, d += 4, p += 4) blendBgr(d, p[0], p[1], p[2], p[3]);
      } else {
        break;
      }
    }
  }
  repaint(window, x, y, width, height);
}

namespace {

// Cuts one axis of a blit (start, length) to the clip (clipStart, clipLength); `source` becomes
// the offset into the image of the first pixel kept. False when nothing is left.
bool clipAxis(int32_t& start, int32_t& length, int32_t& source, int32_t clipStart,
              int32_t clipLength) {
  // With start 5, length 20 and a clip from 10 of length 10, source becomes 5, start 10 and length
  // 15, which the end of the clip then cuts to 10. A run wholly before the clip ends up with
  // length 0 or less.
  if (start < clipStart) {
    source = clipStart - start;
    length -= source;
    start = clipStart;
  }
  if (length <= 0) return false;
  // A start beyond the clip gives a negative length here, which the return turns into false.
  if (start + length >= clipStart + clipLength) length = clipStart + clipLength - start;
  return length > 0;
}

}  // namespace

void blitClipped(const void* pixels, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint32_t bits, int32_t clipX, int32_t clipY, int32_t clipWidth, int32_t clipHeight) {
  // clipAxis sets the source offset just when it cuts the near side, so both must start at 0.
  int32_t sourceX = 0, sourceY = 0;
  // Kept before clipAxis shrinks width: the image's rows keep their full length in memory.
  const int32_t rowLength = width;
  if (!clipAxis(x, width, sourceX, clipX, clipWidth) ||
      !clipAxis(y, height, sourceY, clipY, clipHeight))
    return;
  blitSubImage(mainWindow, pixels, sourceX, sourceY, rowLength, x, y, width, height, bits);
}

void blendImageIntoMainWindow(const void* pixels, int32_t x, int32_t y, int32_t width,
                              int32_t height, uint32_t bits, uint8_t opacity) {
  GuiWindow* window = mainWindow;
  Span s;
  if (pixels && clipToWindow(window, x, y, width, height, s)) {
    const auto* src = static_cast<const uint8_t*>(pixels);
    for (int32_t row = s.y0; row < s.y1; ++row) {
      size_t first = size_t(row - y) * size_t(width) + size_t(s.x0 - x);
      uint8_t* d = bytesAt(window->pixels, window->stride, s.x0, row);
      int32_t n = s.x1 - s.x0;
      if (bits & BlitBgr) {
        const uint8_t* p = src + first * 3;
        for (int32_t i = 0; i < n; ++i, d += 4, p += 3) blendBgr(d, p[2], p[1], p[0], opacity);
      } else if (bits & BlitBgra) {
        const uint8_t* p = src + first * 4;
        // The two opacities multiply: 128 over a pixel alpha of 200 gives 128 * 200 / 255 = 100,
        // rounded down.
        for (int32_t i = 0; i < n; ++i, d += 4, p += 4)
          blendBgr(d, p[2], p[1], p[0], uint32_t(opacity) * p[3] / 255);
      } else {
        break;
      }
    }
  }
  repaint(window, x, y, width, height);
}

// ---- fills and tints --------------------------------------------------------------------

void fillRect(GuiWindow* window, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t red,
              uint8_t green, uint8_t blue) {
  if (window) {
    fillBuffer(window->pixels, window->stride, window->clientWidth, window->clientHeight, x, y,
               width, height, uint32_t(red) << 16 | uint32_t(green) << 8 | blue);
  }
  repaint(window, x, y, width, height);
}

void tintRect(GuiWindow* window, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t red,
              uint8_t green, uint8_t blue, uint8_t alpha) {
  Span s;
  // Without a background buffer nothing is tinted. As the tint replaces the pixels with colour
  // over background, anything drawn there before disappears.
  if (clipToWindow(window, x, y, width, height, s) && window->background)
    tintOverBackground(window, window->pixels, window->stride, s, red, green, blue, alpha);
  repaint(window, x, y, width, height);
}

void shadeRect(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t red, uint8_t green,
               uint8_t blue) {
  GuiWindow* window = mainWindow;
  Span s;
  if (clipToWindow(window, x, y, width, height, s)) {
    for (int32_t row = s.y0; row < s.y1; ++row) {
      uint8_t* d = bytesAt(window->pixels, window->stride, s.x0, row);
      for (int32_t col = s.x0; col < s.x1; ++col, d += 4) {
        // Mixes 128 parts of the colour with 127 of the current pixel: black over 200 gives 99. It
        // reads the pixels, so shading the same place twice darkens or colours it further.
        d[0] = uint8_t((uint32_t(blue) * 128 + uint32_t(d[0]) * 127) / 255);
        d[1] = uint8_t((uint32_t(green) * 128 + uint32_t(d[1]) * 127) / 255);
        d[2] = uint8_t((uint32_t(red) * 128 + uint32_t(d[2]) * 127) / 255);
      }
    }
  }
  repaint(window, x, y, width, height);
}

void blendPixel(int32_t x, int32_t y, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  GuiWindow* window = mainWindow;
  Span s;
  // A 1 x 1 rectangle that survives clipping lies inside the window, so x and y can be used
  // directly afterwards.
  if (clipToWindow(window, x, y, 1, 1, s)) {
    blendBgr(bytesAt(window->pixels, window->stride, x, y), red, green, blue, alpha);
  }
  repaint(window, x, y, 1, 1);
}

// ---- gradients ----------------------------------------------------------------------------

void gradientRect(GuiWindow* window, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint8_t leftRed, uint8_t leftGreen, uint8_t leftBlue, uint8_t rightRed,
                  uint8_t rightGreen, uint8_t rightBlue) {
  Span s;
  if (clipToWindow(window, x, y, width, height, s)) {
    const float w = float(width);
    // The colour depends on the column alone, so it is computed once and written down all rows.
    // Weights are taken from the unclipped x and width, so clipping does not change the ramp.
    for (int32_t col = s.x0; col < s.x1; ++col) {
      // j stops at width - 1, so the last column stays one step short of the right colour: red 0
      // to 100 over 4 columns gives 0, 25, 50, 75.
      const float j = float(col - x), rest = float(width - (col - x));
      uint32_t r = uint32_t((float(rightRed) * j + float(leftRed) * rest) / w);
      // The offsets before truncation make equal ramps in green and blue change at other columns
      // than red. They stay below 1, so a channel at 255 still truncates to 255 and does not spill
      // into its neighbour.
      uint32_t g = uint32_t((float(rightGreen) * j + float(leftGreen) * rest) / w + 0.34f);
      uint32_t b = uint32_t((float(rightBlue) * j + float(leftBlue) * rest) / w + 0.67f);
      uint32_t word = r << 16 | g << 8 | b;
      for (int32_t row = s.y0; row < s.y1; ++row)
        window->pixels[size_t(row) * size_t(window->stride) + size_t(col)] = word;
    }
  }
  repaint(window, x, y, width, height);
}

namespace {

// Fills rows of an image with the four-corner gradient; the arithmetic is single precision
// throughout so that equal corners give exactly the corner colour.
void cornerGradientRows(uint32_t* image, int32_t rowLength, int32_t width, int32_t height,
                        const uint32_t corners[4]) {
  // Corners are words with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, in the order
  // top-left, top-right, bottom-left, bottom-right.
  if (!image || width <= 0 || height <= 0) return;
  const float H = float(height), W = float(width);
  const float offsets[3] = {0.0f, 0.34f, 0.67f};
  const int shifts[3] = {16, 8, 0};
  for (int32_t i = 0; i < height; ++i) {
    float left[3], right[3];
    for (int c = 0; c < 3; ++c) {
      float tl = float((corners[0] >> shifts[c]) & 0xFF), tr = float((corners[1] >> shifts[c]) & 0xFF);
      float bl = float((corners[2] >> shifts[c]) & 0xFF), br = float((corners[3] >> shifts[c]) & 0xFF);
      // Finds the row's colour at both ends before going across. With 10 at the top, 30 at the
      // bottom and height 4, row 1 gives (30 * 1 + 10 * 3) / 4 = 15. The offset added here carries
      // through the blend across the row.
      left[c] = (bl * float(i) + tl * float(height - i)) / H + offsets[c];
      right[c] = (br * float(i) + tr * float(height - i)) / H + offsets[c];
    }
    uint32_t* d = image + size_t(i) * size_t(rowLength);
    int32_t j = 0;
#if defined(__SSE2__)
    // Four columns at a time: the same single-precision operations in the same order as the
    // loop below, so every value is identical to the one-column arithmetic.
    const __m128 wv = _mm_set1_ps(W);
    const __m128 l0 = _mm_set1_ps(left[0]), l1 = _mm_set1_ps(left[1]), l2 = _mm_set1_ps(left[2]);
    const __m128 r0 = _mm_set1_ps(right[0]), r1 = _mm_set1_ps(right[1]), r2 = _mm_set1_ps(right[2]);
    // Takes full groups of four and leaves j at the first column not done: with width 10 it fills
    // 0 to 7 and the loop below does 8 and 9.
    for (; j + 4 <= width; j += 4) {
      // Lane 0 holds column j and lane 3 column j + 3, which matches the order in which the store
      // writes the four words.
      const __m128i jv = _mm_add_epi32(_mm_set1_epi32(j), _mm_set_epi32(3, 2, 1, 0));
      const __m128 b = _mm_cvtepi32_ps(jv);
      const __m128 a = _mm_cvtepi32_ps(_mm_sub_epi32(_mm_set1_epi32(width), jv));
      auto channel = [&](__m128 l, __m128 r) {
        // The truncating conversion matches the cast to uint32_t in the one-column loop; a
        // rounding one would give other values.
        return _mm_cvttps_epi32(_mm_div_ps(_mm_add_ps(_mm_mul_ps(a, l), _mm_mul_ps(b, r)), wv));
      };
      const __m128i word = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(channel(l0, r0), 16),
                                                     _mm_slli_epi32(channel(l1, r1), 8)),
                                        channel(l2, r2));
      // The unaligned store is needed because a row may start at any word address.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j), word);
    }
#endif
    // Does the whole row when the SSE2 part is not compiled in.
    for (; j < width; ++j) {
      const float a = float(width - j), b = float(j);
      uint32_t r = uint32_t((a * left[0] + b * right[0]) / W);
      uint32_t g = uint32_t((a * left[1] + b * right[1]) / W);
      uint32_t bl = uint32_t((a * left[2] + b * right[2]) / W);
      d[j] = r << 16 | g << 8 | bl;
    }
  }
}

}  // namespace

void paintMainBackground() {
  GuiWindow* window = mainWindow;
  if (!window || !window->pixels) return;
  // Fills the pixels and not the background buffer; saveToBackground is what copies them over.
  cornerGradientRows(window->pixels, window->stride, window->clientWidth, window->clientHeight,
                     backgroundGradient);
  repaint(window, 0, 0, window->clientWidth, window->clientHeight);
}

void fillCornerGradient(uint32_t* image, int32_t width, int32_t height) {
  // The image's rows are packed, so width serves as the row length too. A null image or a size of
  // 0 or less is left alone.
  cornerGradientRows(image, width, width, height, backgroundGradient);
}

void fillCornerGradient(uint32_t* image, int32_t width, int32_t height, const uint32_t corners[4]) {
  cornerGradientRows(image, width, width, height, corners);
}

void blendCoverageIntoRgb(const uint8_t* coverage, uint8_t* image, int32_t imageWidth,
                          int32_t firstRow, int32_t width, int32_t height, uint8_t red,
                          uint8_t green, uint8_t blue) {
  if (!coverage || !image || width <= 0 || height <= 0) return;
  // Columns beyond the image's right edge are dropped, but coverage rows still advance by the full
  // width.
  int32_t n = std::min(width, imageWidth);
  for (int32_t r = 0; r < height; ++r) {
    const uint8_t* m = coverage + size_t(r) * size_t(width);
    // There is no image height to check against, so the caller must make sure that rows firstRow
    // to firstRow + height - 1 exist.
    uint8_t* p = image + (size_t(firstRow + r) * size_t(imageWidth)) * 3;
    for (int32_t c = 0; c < n; ++c, p += 3) {
      // This image stores red first, unlike the window buffers, so the channels are not swapped.
      p[0] = blendChannel(red, p[0], m[c]);
      p[1] = blendChannel(green, p[1], m[c]);
      p[2] = blendChannel(blue, p[2], m[c]);
    }
  }
}

void blendMaskIntoRgb(const uint8_t* mask, uint8_t* image, int32_t imageWidth, int32_t row,
                      int32_t width, int32_t height, uint8_t red, uint8_t green, uint8_t blue) {
  blendCoverageIntoRgb(mask, image, imageWidth, row, width, height, red, green, blue);
}

void drawIntoBackground(GuiWindow* window, const void* pixels, int32_t x, int32_t y, int32_t width,
                        int32_t height, uint32_t bits) {
  Span s;
  if (!pixels || !window || !window->background ||
      !clipTo(window->clientWidth, window->clientHeight, x, y, width, height, s))
    return;
  const auto* src = static_cast<const uint8_t*>(pixels);
  for (int32_t row = s.y0; row < s.y1; ++row) {
    size_t first = size_t(row - y) * size_t(width) + size_t(s.x0 - x);
    // Background rows are clientWidth words long. No repaint is requested, because the visible
    // pixels do not change.
    uint8_t* d = bytesAt(window->background, window->clientWidth, s.x0, row);
    int32_t n = s.x1 - s.x0;
    if (bits & BlitRgb) {
      copyRgbRow(d, src + first * 3, n);
    } else if (bits & BlitBgra) {
      std::memcpy(d, src + first * 4, size_t(n) * 4);
    } else {
      return;
    }
  }
}

void saveToBackground(int32_t x, int32_t y, int32_t width, int32_t height) {
  GuiWindow* window = mainWindow;
  Span s;
  if (clipToWindow(window, x, y, width, height, s) && window->background) {
    for (int32_t row = s.y0; row < s.y1; ++row) {
      // Copies what the window's pixels hold now, so it must come after the drawing that is to be
      // kept. Later tints and panels then blend over that.
      std::memcpy(window->background + size_t(row) * size_t(window->clientWidth) + size_t(s.x0),
                  window->pixels + size_t(row) * size_t(window->stride) + size_t(s.x0),
                  size_t(s.x1 - s.x0) * 4);
    }
  }
  repaint(window, x, y, width, height);
}

// ---- inverting --------------------------------------------------------------------------

namespace {

void invertAt(GuiWindow* window, int32_t x, int32_t y) {
  Span s;
  if (!clipToWindow(window, x, y, 1, 1, s)) return;
  // Flips the three colour bytes and keeps the fourth; inverting the same pixel again restores it.
  window->pixels[size_t(y) * size_t(window->stride) + size_t(x)] ^= 0x00FFFFFFu;
}

// Cuts a run along one axis of the preview (start, length) to [0, limit); false when it ends
// before the preview does.
bool clipPreviewRun(int32_t& start, int32_t& length, int32_t limit) {
  // With start -3, length 10 and limit 5, the run becomes start 0 and length 7, cut to 5.
  if (start < 0) {
    length += start;
    start = 0;
  }
  if (length < 0) return false;
  // If start is at or beyond the limit, length becomes 0 or negative although the result is true.
  // The callers' loops then do not run, and they clamp the length to 0 for the repaint.
  length = std::min(length, limit - start);
  return true;
}

}  // namespace

void invertPreviewLine(int32_t originX, int32_t originY, int32_t x, int32_t y, int32_t width,
                       int32_t height) {
  GuiWindow* window = mainWindow;
  if (!window) return;
  // A width of 1 means a vertical line of height pixels; otherwise the line is horizontal and one
  // pixel thick, and height affects just the repaint. Positions are relative to the preview's
  // origin and are cut to the preview before the window. Drawing the same line twice removes it.
  if (width == 1) {
    if (x < 0 || x >= mapPreviewWidth) return;
    int32_t length = height;
    if (!clipPreviewRun(y, length, mapPreviewHeight)) return;
    for (int32_t i = 0; i < length; ++i) invertAt(window, originX + x, originY + y + i);
    repaint(window, originX + x, originY + y, 1, std::max(length, 0));
  } else {
    if (y < 0 || y >= mapPreviewHeight) return;
    int32_t length = width;
    if (!clipPreviewRun(x, length, mapPreviewWidth)) return;
    for (int32_t i = 0; i < length; ++i) invertAt(window, originX + x + i, originY + y);
    repaint(window, originX + x, originY + y, std::max(length, 0), height);
  }
}

void invertPreviewPixel(int32_t originX, int32_t originY, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= mapPreviewWidth || y >= mapPreviewHeight) return;
  invertAt(mainWindow, originX + x, originY + y);
  repaint(mainWindow, originX + x, originY + y, 1, 1);
}

// ---- boxes and panels ---------------------------------------------------------------------

namespace {

// Calls put(pieceIndex, pieceX, pieceY, x, y) for every pixel of a framed rectangle made of
// eight pieces: corners c x c, top and bottom edges 1 x c columns, left and right edges c x 1
// rows, in the clockwise order top-left, top, top-right, right, bottom-right, bottom,
// bottom-left, left. The piece pixel is (pieceX, pieceY) inside the piece.
template <typename Put>
void forEachFramePixel(int32_t x, int32_t y, int32_t w, int32_t h, int32_t c, Put put) {
  // A frame narrower or lower than two corners makes pieces overlap; the pixel put last then
  // stays. The loops for the edges do not run along a side with no room between its corners.
  if (w <= 0 || h <= 0 || c <= 0) return;
  for (int32_t py = 0; py < c; ++py) {
    for (int32_t px = 0; px < c; ++px) {
      put(0, px, py, x + px, y + py);
      put(2, px, py, x + w - c + px, y + py);
      put(4, px, py, x + w - c + px, y + h - c + py);
      put(6, px, py, x + px, y + h - c + py);
    }
  }
  for (int32_t col = c; col < w - c; ++col) {
    for (int32_t py = 0; py < c; ++py) {
      // The edge piece is a single column or row repeated along the side, so its own coordinate in
      // that direction stays 0.
      put(1, 0, py, x + col, y + py);
      put(5, 0, py, x + col, y + h - c + py);
    }
  }
  for (int32_t row = c; row < h - c; ++row) {
    for (int32_t px = 0; px < c; ++px) {
      put(3, px, 0, x + w - c + px, y + row);
      put(7, px, 0, x + px, y + row);
    }
  }
}

// Row length of piece k of a frame with corner size c.
int32_t pieceRowLength(int k, int32_t c) { return (k == 1 || k == 5) ? 1 : c; }

// drawPanel row by row for a frame at least two corners wide and high, where no two pieces
// share a pixel: each target pixel is the piece or the tint over the background as it was,
// both targets in one pass. False (nothing drawn) for the frames this does not handle.
bool drawLargePanel(GuiWindow* window, int32_t x, int32_t y, int32_t width, int32_t height,
                    int32_t c, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha,
                    uint32_t targets, const uint8_t* const pieces[8]) {
  // A false result sends drawPanel to its slower loop, which copes with overlapping and missing
  // pieces.
  if (c <= 0 || width < 2 * c || height < 2 * c || !pieces) return false;
  for (int k = 0; k < 8; ++k)
    if (!pieces[k]) return false;
  uint32_t* front = (targets & 1) ? window->pixels : nullptr;
  uint32_t* back = (targets & 2) ? window->background : nullptr;
  // True, although nothing is drawn: with no buffer to write to, the general loop would have
  // nothing to do either.
  if (!front && !back) return true;
  const int32_t bw = window->clientWidth, stride = window->stride;
  const FrameWords f(pieces, c);
  // The same byte order as a window pixel, with alpha in the fourth byte.
  const uint32_t tint = uint32_t(blue) | uint32_t(green) << 8 | uint32_t(red) << 16 | uint32_t(alpha) << 24;
  auto blend = [&](int32_t row, const uint32_t* words, int32_t step, int32_t from, int32_t n) {
    // The row read and the background row written can be the same memory, so a row is blended once
    // and sent to both targets together.
    const uint32_t* under = window->background + size_t(row) * size_t(bw) + from;
    uint32_t* f0 = front ? front + size_t(row) * size_t(stride) + from : nullptr;
    uint32_t* b0 = back ? back + size_t(row) * size_t(bw) + from : nullptr;
    if (b0)
      blendRow(words, step, under, b0, f0, n);
    else
      blendRow(words, step, under, f0, nullptr, n);
  };
  forEachFrameRow(f, x, y, width, height, c, bw, window->clientHeight, blend,
                  [&](int32_t row, int32_t from, int32_t n) { blend(row, &tint, 0, from, n); });
  return true;
}

}  // namespace

void drawBox(GuiWindow* window, int32_t x, int32_t y, int32_t width, int32_t height,
             int32_t pieceSize, uint8_t red, uint8_t green, uint8_t blue, uint32_t targets,
             const uint8_t* const pieces[8]) {
  if (!window) return;
  uint32_t word = uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
  const int32_t bw = window->clientWidth, bh = window->clientHeight;
  for (int target = 1; target <= 2; ++target) {
    // Targets is a mask: 1 is the pixels, 2 the background, 3 both.
    if (!(targets & uint32_t(target))) continue;
    uint32_t* buffer = target == 1 ? window->pixels : window->background;
    int32_t stride = target == 1 ? window->stride : window->clientWidth;
    if (!buffer) continue;
    // Fills the whole rectangle, under the frame too, so a missing piece shows the plain colour.
    fillBuffer(buffer, stride, bw, bh, x, y, width, height, word);
    if (!pieces) continue;
    forEachFramePixel(x, y, width, height, pieceSize,
                      [&](int k, int32_t px, int32_t py, int32_t dx, int32_t dy) {
                        if (dx < 0 || dy < 0 || dx >= bw || dy >= bh || !pieces[k]) return;
                        // These pieces are RGB without alpha and cover the fill. Edge pieces 1 and
                        // 5 have rows of one pixel, so row 5 of the top piece is at byte 5 * 1 * 3
                        // = 15.
                        const uint8_t* p = pieces[k] + (size_t(py) * pieceRowLength(k, pieceSize) + px) * 3;
                        putRgb(bytesAt(buffer, stride, dx, dy), p);
                      });
  }
  repaint(window, x, y, width, height);
}

void drawPanel(GuiWindow* window, int32_t x, int32_t y, int32_t width, int32_t height,
               int32_t pieceSize, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha,
               uint32_t targets, const uint8_t* const pieces[8]) {
  // The background is needed even for target 1, because the panel's colours are computed from it.
  // Without it nothing is drawn or repainted.
  if (!window || !window->background) return;
  const int32_t bw = window->clientWidth, bh = window->clientHeight;
  const int32_t c = pieceSize;
  if (drawLargePanel(window, x, y, width, height, c, red, green, blue, alpha, targets, pieces)) {
    repaint(window, x, y, width, height);
    return;
  }
  // The pixel buffer first: both targets are computed from the background as it was.
  for (int target = 1; target <= 2; ++target) {
    if (!(targets & uint32_t(target))) continue;
    uint32_t* buffer = target == 1 ? window->pixels : window->background;
    int32_t stride = target == 1 ? window->stride : window->clientWidth;
    if (!buffer) continue;
    Span s;
    // Tints just the interior; the frame area is left to the pieces, which blend over the
    // background themselves. A frame that leaves no interior makes clipTo return false.
    if (clipTo(bw, bh, x + c, y + c, width - 2 * c, height - 2 * c, s))
      tintOverBackground(window, buffer, stride, s, red, green, blue, alpha);
    if (!pieces) continue;
    forEachFramePixel(x, y, width, height, c,
                      [&](int k, int32_t px, int32_t py, int32_t dx, int32_t dy) {
                        if (dx < 0 || dy < 0 || dx >= bw || dy >= bh || !pieces[k]) return;
                        // Panel pieces have 4 bytes per pixel, with alpha last, where drawBox
                        // takes 3. The two kinds of piece set are not interchangeable.
                        const uint8_t* p = pieces[k] + (size_t(py) * pieceRowLength(k, c) + px) * 4;
                        const uint8_t* b = bytesAt(window->background, bw, dx, dy);
                        uint8_t* d = bytesAt(buffer, stride, dx, dy);
                        d[0] = blendChannel(p[2], b[0], p[3]);
                        d[1] = blendChannel(p[1], b[1], p[3]);
                        d[2] = blendChannel(p[0], b[2], p[3]);
                      });
  }
  repaint(window, x, y, width, height);
}
