// Forward 8x8 DCT (columns as eight 16-bit lanes, rows as 16x16->32-bit multiply-add pairs)
// and the scaled 16-bit multiply.

#include "imaging/dct.h"

#include <emmintrin.h>

#include <cstring>

namespace imaging {
namespace {

// Row constants K0..K7 for the row factor of each row (rows 0/4, 1/7, 2/6, 3/5).
struct RowConstants {
  int16_t k[8];
};
const RowConstants rowConstants[4] = {
    {{16384, 22725, 21407, 19266, 16384, 12873, 8867, 4520}},
    {{22725, 31521, 29692, 26722, 22725, 17855, 12299, 6270}},
    {{21407, 29692, 27969, 25172, 21407, 16819, 11585, 5906}},
    {{19266, 26722, 25172, 22654, 19266, 15137, 10426, 5315}},
};
const int rowGroupOfRow[8] = {0, 1, 2, 3, 0, 3, 2, 1};

// Per row group, the multiply-add pairs. The row is first folded into
// v = [s0, s1, s2, s3, d0, d1, d2, d3]; even outputs use the s lanes, odd outputs the d lanes.
// evenA multiplies the pair (s0, s1), evenB (s2, s3), giving X0, X2, X4, X6 in the four dwords;
// oddA multiplies (d0, d1), oddB (d2, d3), giving X1, X3, X5, X7.
struct RowMultipliers {
  __m128i evenA, evenB, oddA, oddB;
};
RowMultipliers rowMultipliers[4];
bool rowMultipliersReady = false;

__m128i pairs(int16_t a0, int16_t a1, int16_t b0, int16_t b1, int16_t c0, int16_t c1, int16_t d0,
              int16_t d1) {
  return _mm_setr_epi16(a0, a1, b0, b1, c0, c1, d0, d1);
}

void buildRowMultipliers() {
  for (int g = 0; g < 4; ++g) {
    const int16_t* K = rowConstants[g].k;
    const int16_t K0 = K[0], K1 = K[1], K2 = K[2], K3 = K[3], K4 = K[4], K5 = K[5], K6 = K[6],
                  K7 = K[7];
    RowMultipliers& m = rowMultipliers[g];
    // X0 = K0(s0+s1+s2+s3); X2 = K2(s0-s3) + K6(s1-s2); X4 = K4(s0-s1-s2+s3);
    // X6 = K6(s0-s3) - K2(s1-s2).
    m.evenA = pairs(K0, K0, K2, K6, K4, static_cast<int16_t>(-K4), K6, static_cast<int16_t>(-K2));
    m.evenB = pairs(K0, K0, static_cast<int16_t>(-K6), static_cast<int16_t>(-K2),
                    static_cast<int16_t>(-K4), K4, K2, static_cast<int16_t>(-K6));
    // X1 = K1d0+K3d1+K5d2+K7d3; X3 = K3d0-K7d1-K1d2-K5d3; X5 = K5d0-K1d1+K7d2+K3d3;
    // X7 = K7d0-K5d1+K3d2-K1d3.
    m.oddA = pairs(K1, K3, K3, static_cast<int16_t>(-K7), K5, static_cast<int16_t>(-K1), K7,
                   static_cast<int16_t>(-K5));
    m.oddB = pairs(K5, K7, static_cast<int16_t>(-K1), static_cast<int16_t>(-K5), K7, K3, K3,
                   static_cast<int16_t>(-K1));
  }
  rowMultipliersReady = true;
}

inline __m128i mulhi(__m128i a, int16_t k) { return _mm_mulhi_epi16(a, _mm_set1_epi16(k)); }

// The forward DCT of one 8x8 block of 16-bit values, in place: a column pass over all eight
// columns at once in saturating 16-bit arithmetic, then a row pass in 32-bit multiply-add pairs.
// The ORed ones and the scaled multiplies are the rounding of the integer transform: changing
// them changes the coefficients, and so every encoded frame.
void transform(__m128i* rows) {
  const __m128i one = _mm_set1_epi16(1);
  const __m128i x0 = rows[0], x1 = rows[1], x2 = rows[2], x3 = rows[3];
  const __m128i x4 = rows[4], x5 = rows[5], x6 = rows[6], x7 = rows[7];

  // Column pass: the eight columns at once, one lane each.
  const __m128i t0 = _mm_adds_epi16(x0, x7), t1 = _mm_adds_epi16(x1, x6);
  const __m128i t2 = _mm_adds_epi16(x2, x5), t3 = _mm_adds_epi16(x3, x4);
  const __m128i t7 = _mm_subs_epi16(x0, x7), t6 = _mm_subs_epi16(x1, x6);
  const __m128i t5 = _mm_subs_epi16(x2, x5), t4 = _mm_subs_epi16(x3, x4);

  const __m128i tp03 = _mm_slli_epi16(_mm_adds_epi16(t0, t3), 3);
  const __m128i tm03 = _mm_slli_epi16(_mm_subs_epi16(t0, t3), 3);
  const __m128i t1s = _mm_slli_epi16(t1, 3), t2s = _mm_slli_epi16(t2, 3);
  const __m128i tp12 = _mm_adds_epi16(t1s, t2s);
  const __m128i tm12 = _mm_subs_epi16(t1s, t2s);

  __m128i y[8];
  y[0] = _mm_adds_epi16(tp03, tp12);
  y[4] = _mm_subs_epi16(tp03, tp12);
  y[2] = _mm_or_si128(_mm_adds_epi16(tm03, mulhi(tm12, 27146)), one);
  y[6] = _mm_or_si128(_mm_subs_epi16(mulhi(tm03, 27146), tm12), one);

  const __m128i t6s = _mm_slli_epi16(t6, 4), t5s = _mm_slli_epi16(t5, 4);
  const __m128i tp65 = _mm_or_si128(mulhi(_mm_adds_epi16(t6s, t5s), 23170), one);
  const __m128i tm65 = mulhi(_mm_subs_epi16(t6s, t5s), 23170);
  const __m128i t4s = _mm_slli_epi16(t4, 3), t7s = _mm_slli_epi16(t7, 3);
  const __m128i tp465 = _mm_adds_epi16(t4s, tm65);
  const __m128i tm465 = _mm_subs_epi16(t4s, tm65);
  const __m128i tp765 = _mm_adds_epi16(t7s, tp65);
  const __m128i tm765 = _mm_subs_epi16(t7s, tp65);

  y[1] = _mm_or_si128(_mm_adds_epi16(tp765, mulhi(tp465, 13036)), one);
  y[7] = _mm_subs_epi16(mulhi(tp765, 13036), tp465);
  y[3] = _mm_subs_epi16(tm765, _mm_adds_epi16(mulhi(tm465, -21746), tm465));
  y[5] = _mm_adds_epi16(_mm_adds_epi16(mulhi(tm765, -21746), tm765), tm465);

  // Row pass: fold each intermediate row into sums and differences, then four multiply-add
  // pairs give the eight 32-bit outputs.
  const __m128i round = _mm_set1_epi32(1 << 19);
  for (int k = 0; k < 8; ++k) {
    const __m128i z = y[k];
    // High half reversed: z7 z6 z5 z4 in lanes 0..3.
    __m128i hi = _mm_unpackhi_epi64(z, z);
    hi = _mm_shufflelo_epi16(hi, _MM_SHUFFLE(0, 1, 2, 3));
    // Wrapping sums: inside the input domain they never wrap, and outside it the wrap is what
    // gives a constant block of 256 its DC of -2048.
    const __m128i s = _mm_add_epi16(z, hi);  // lanes 0..3: s0..s3
    const __m128i d = _mm_sub_epi16(z, hi);  // lanes 0..3: d0..d3
    const RowMultipliers& m = rowMultipliers[rowGroupOfRow[k]];
    const __m128i s01 = _mm_shuffle_epi32(s, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128i s23 = _mm_shuffle_epi32(s, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128i d01 = _mm_shuffle_epi32(d, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128i d23 = _mm_shuffle_epi32(d, _MM_SHUFFLE(1, 1, 1, 1));
    __m128i even = _mm_add_epi32(_mm_madd_epi16(s01, m.evenA), _mm_madd_epi16(s23, m.evenB));
    __m128i odd = _mm_add_epi32(_mm_madd_epi16(d01, m.oddA), _mm_madd_epi16(d23, m.oddB));
    even = _mm_srai_epi32(_mm_add_epi32(even, round), 20);
    odd = _mm_srai_epi32(_mm_add_epi32(odd, round), 20);
    const __m128i even16 = _mm_packs_epi32(even, even);  // X0 X2 X4 X6
    const __m128i odd16 = _mm_packs_epi32(odd, odd);     // X1 X3 X5 X7
    rows[k] = _mm_unpacklo_epi16(even16, odd16);
  }
}

}  // namespace

ImagingStatus forwardDct8x8(int16_t* block) {
  if (!block) return ImagingNullPointer;
  if (!rowMultipliersReady) buildRowMultipliers();
  __m128i rows[8];
  for (int i = 0; i < 8; ++i) rows[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 8 * i));
  transform(rows);
  for (int i = 0; i < 8; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(block + 8 * i), rows[i]);
  return ImagingOk;
}

ImagingStatus multiplyScaled16(const int16_t* src, int16_t* srcDst, int32_t len, int32_t scale) {
  if (!src || !srcDst) return ImagingNullPointer;
  if (len <= 0) return ImagingBadSize;
  int32_t i = 0;
  if (scale >= 1 && scale <= 30) {
    // Eight lanes at a time: exact 32-bit products, round half to even, saturate.
    const __m128i shift = _mm_cvtsi32_si128(scale);
    const __m128i bias = _mm_set1_epi32((1 << (scale - 1)) - 1);
    const __m128i one = _mm_set1_epi32(1);
    for (; i + 8 <= len; i += 8) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(srcDst + i));
      const __m128i lo = _mm_mullo_epi16(a, b);
      const __m128i hi = _mm_mulhi_epi16(a, b);
      __m128i p0 = _mm_unpacklo_epi16(lo, hi);
      __m128i p1 = _mm_unpackhi_epi16(lo, hi);
      const __m128i odd0 = _mm_and_si128(_mm_sra_epi32(p0, shift), one);
      const __m128i odd1 = _mm_and_si128(_mm_sra_epi32(p1, shift), one);
      p0 = _mm_sra_epi32(_mm_add_epi32(_mm_add_epi32(p0, bias), odd0), shift);
      p1 = _mm_sra_epi32(_mm_add_epi32(_mm_add_epi32(p1, bias), odd1), shift);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(srcDst + i), _mm_packs_epi32(p0, p1));
    }
  }
  for (; i < len; ++i) {
    const int64_t p = static_cast<int64_t>(src[i]) * srcDst[i];
    int64_t r;
    if (scale >= 1) {
      if (scale > 40) {
        r = 0;
      } else {
        r = (p + (int64_t(1) << (scale - 1)) - 1 + ((p >> scale) & 1)) >> scale;
      }
    } else if (scale == 0) {
      r = p;
    } else if (p == 0) {
      r = 0;
    } else if (-scale >= 32) {
      r = p > 0 ? 32767 : -32768;
    } else {
      r = p * (int64_t(1) << (-scale));
    }
    if (r > 32767) r = 32767;
    if (r < -32768) r = -32768;
    srcDst[i] = static_cast<int16_t>(r);
  }
  return ImagingOk;
}

}  // namespace imaging
