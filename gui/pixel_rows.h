// Row operations on 32-bit buffer pixels (bytes blue, green, red and a fourth byte without
// colour) that the frame and panel drawing runs over long rows: the blend of blendChannel four
// pixels at a time, and fills that leave a row alone where it already holds the colour. Each
// gives exactly the pixels of the plain per-pixel loop it replaces.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gui/pixel_drawing.h"

// A piece pixel (bytes red, green, blue, alpha) as a word in buffer order with the alpha in the
// fourth byte, the form the row blends take.
inline uint32_t pieceWord(const uint8_t* rgba) {
  return uint32_t(rgba[2]) | uint32_t(rgba[1]) << 8 | uint32_t(rgba[0]) << 16 |
         uint32_t(rgba[3]) << 24;
}

// Colour bytes of `source` (a piece word) blended by its alpha over `under`; the fourth byte of
// the result is zero.
inline uint32_t blendWordColour(uint32_t source, uint32_t under) {
  const uint32_t a = source >> 24;
  return uint32_t(blendChannel(source & 0xFF, under & 0xFF, a)) |
         uint32_t(blendChannel((source >> 8) & 0xFF, (under >> 8) & 0xFF, a)) << 8 |
         uint32_t(blendChannel((source >> 16) & 0xFF, (under >> 16) & 0xFF, a)) << 16;
}

#if defined(__SSE2__)
// Four pixels of blendWordColour; the fourth bytes of the result are undefined.
inline __m128i blendWordColour4(__m128i source, __m128i under) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i one = _mm_set1_epi16(1);
  auto half = [&](__m128i s, __m128i u) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    // s*a + u*(255-a) never exceeds 255*255, so the 16-bit lanes hold it without loss.
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(u, _mm_sub_epi16(full, a)));
    // t / 255 rounded down, exact for every t up to 255*255.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
  };
  return _mm_packus_epi16(half(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(under, zero)),
                          half(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(under, zero)));
}
#endif

// For i in 0..n-1, with s the source word (source[i], or source[0] for every i when
// sourceStep is 0): out[i] takes the colour of under[i] blended with s and keeps its own
// fourth byte; when `also` is given, also[i] takes the same colour bytes the same way. `out`
// may be `under` itself (a blend over the background into the background).
inline void blendRow(const uint32_t* source, int32_t sourceStep, const uint32_t* under,
                     uint32_t* out, uint32_t* also, int32_t n) {
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  const __m128i same = _mm_set1_epi32(int32_t(source[0]));
  for (; i + 4 <= n; i += 4) {
    const __m128i s =
        sourceStep == 0 ? same : _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
    const __m128i mixed = _mm_and_si128(blendWordColour4(s, u), colour);
    __m128i* o = reinterpret_cast<__m128i*>(out + i);
    _mm_storeu_si128(o, _mm_or_si128(_mm_andnot_si128(colour, _mm_loadu_si128(o)), mixed));
    if (also) {
      __m128i* a = reinterpret_cast<__m128i*>(also + i);
      _mm_storeu_si128(a, _mm_or_si128(_mm_andnot_si128(colour, _mm_loadu_si128(a)), mixed));
    }
  }
#endif
  for (; i < n; ++i) {
    const uint32_t mixed = blendWordColour(source[sourceStep == 0 ? 0 : i], under[i]);
    out[i] = (out[i] & 0xFF000000u) | mixed;
    if (also) also[i] = (also[i] & 0xFF000000u) | mixed;
  }
}

// Sets row[0..n-1] to word, writing only the stretch between the first and the last pixel
// that differ: a row that already holds the colour is read, not written.
inline void fillRowWhereDifferent(uint32_t* row, int32_t n, uint32_t word) {
  int32_t first = 0;
#if defined(__SSE2__)
  const __m128i w4 = _mm_set1_epi32(int32_t(word));
  for (; first + 16 <= n; first += 16) {
    const __m128i* p = reinterpret_cast<const __m128i*>(row + first);
    const __m128i e = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(p), w4), _mm_cmpeq_epi32(_mm_loadu_si128(p + 1), w4)),
        _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(p + 2), w4), _mm_cmpeq_epi32(_mm_loadu_si128(p + 3), w4)));
    if (_mm_movemask_epi8(e) != 0xFFFF) break;
  }
#endif
  while (first < n && row[first] == word) ++first;
  if (first == n) return;
  int32_t last = n;
  while (last > first && row[last - 1] == word) --last;
  std::fill(row + first, row + last, word);
}

// The eight pieces of a frame (RGBA, clockwise from the top-left corner; corners c x c, the
// top and bottom edges one pixel wide, the side edges one pixel high) as words of pieceWord.
class FrameWords {
 public:
  FrameWords(const uint8_t* const pieces[8], int32_t c) : c_(c), words_(size_t(4) * c * c + 4 * size_t(c)) {
    uint32_t* out = words_.data();
    for (int k : {0, 2, 4, 6})
      for (int32_t i = 0; i < c * c; ++i) *out++ = pieceWord(pieces[k] + size_t(i) * 4);
    for (int k : {1, 3, 5, 7})
      for (int32_t i = 0; i < c; ++i) *out++ = pieceWord(pieces[k] + size_t(i) * 4);
  }
  // Row r of corner piece k (0, 2, 4, 6).
  const uint32_t* cornerRow(int k, int32_t r) const {
    return words_.data() + size_t(k / 2) * c_ * c_ + size_t(r) * c_;
  }
  // Pixel i of edge piece k (1, 3, 5, 7): the row of the top and bottom edges, the column of
  // the side edges.
  const uint32_t* edge(int k) const { return words_.data() + size_t(4) * c_ * c_ + size_t(k / 2) * c_; }

 private:
  int32_t c_;
  std::vector<uint32_t> words_;
};

// Walks a frame at (x, y, width, height) with corner size c that is at least 2c wide and high
// (so no two pieces share a pixel), cut to a bufferWidth x bufferHeight buffer, row by row:
// piece(row, words, step, from, n) for every stretch of piece words over columns from ..
// from + n - 1 (step 0: one word for the whole stretch), inside(row, from, n) for the stretch
// of the inside.
template <typename Piece, typename Inside>
void forEachFrameRow(const FrameWords& f, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t c, int32_t bufferWidth, int32_t bufferHeight, Piece piece,
                     Inside inside) {
  const int32_t y0 = std::max(y, 0), y1 = std::min(y + height, bufferHeight);
  auto cut = [&](int32_t row, const uint32_t* words, int32_t step, int32_t from, int32_t to) {
    const int32_t a = std::max(from, 0), b = std::min(to, bufferWidth);
    if (a < b) piece(row, words + (step ? a - from : 0), step, a, b - a);
  };
  const int32_t middle = x + c, right = x + width - c;
  for (int32_t row = y0; row < y1; ++row) {
    const int32_t r = row - y;
    if (r < c) {
      cut(row, f.cornerRow(0, r), 1, x, middle);
      cut(row, f.edge(1) + r, 0, middle, right);
      cut(row, f.cornerRow(2, r), 1, right, x + width);
    } else if (r >= height - c) {
      const int32_t pr = r - (height - c);
      cut(row, f.cornerRow(6, pr), 1, x, middle);
      cut(row, f.edge(5) + pr, 0, middle, right);
      cut(row, f.cornerRow(4, pr), 1, right, x + width);
    } else {
      cut(row, f.edge(7), 1, x, middle);
      const int32_t a = std::max(middle, 0), b = std::min(right, bufferWidth);
      if (a < b) inside(row, a, b - a);
      cut(row, f.edge(3), 1, right, x + width);
    }
  }
}
