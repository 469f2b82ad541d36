// Fill and copy of 4-channel image rectangles.

#include "imaging/fill_copy.h"

#include <emmintrin.h>

#include <cstring>

#include "imaging/imaging_memory.h"

namespace imaging {
namespace {

// Fills n bytes (a multiple of 4) from a 32-byte pattern holding the pixel eight times.
void fillRun(uint8_t* p, int32_t n, const uint8_t* pattern, bool stream) {
  // Short runs skip the alignment work. For n = 28 the loop copies bytes 0 to 15 and the tail
  // writes the pixels at 24, 20 and 16, so no byte is written twice.
  if (n < 64) {
    int32_t done = 0;
    while (n - done >= 16) {
      std::memcpy(p + done, pattern, 16);
      done += 16;
    }
    // The rest one pixel at a time from the end; pixels are 4-aligned within the run.
    for (int32_t end = n; end > done; end -= 4) std::memcpy(p + end - 4, pattern, 4);
    return;
  }
  // This unaligned store covers the at most 15 bytes ahead of the first 16-byte boundary, which
  // the aligned and streaming stores below require. With p ending in 0xC skip is 4; with p already
  // aligned the final & 15 turns 16 into 0.
  std::memcpy(p, pattern, 16);
  const int32_t skip = static_cast<int32_t>(16 - (reinterpret_cast<uintptr_t>(p) & 15)) & 15;
  // Taking the pattern from the same offset keeps pixel boundaries in phase after aligning.
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + (skip & 3)));
  uint8_t* q = p + skip;
  int32_t left = n - skip;
  if (stream) {
    while (left >= 64) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(q), v);
      _mm_stream_si128(reinterpret_cast<__m128i*>(q + 16), v);
      _mm_stream_si128(reinterpret_cast<__m128i*>(q + 32), v);
      _mm_stream_si128(reinterpret_cast<__m128i*>(q + 48), v);
      q += 64;
      left -= 64;
    }
    // Streaming stores are weakly ordered, so the fence makes them visible before any store that
    // follows the fill.
    _mm_sfence();
  } else {
    while (left >= 64) {
      _mm_store_si128(reinterpret_cast<__m128i*>(q), v);
      _mm_store_si128(reinterpret_cast<__m128i*>(q + 16), v);
      _mm_store_si128(reinterpret_cast<__m128i*>(q + 32), v);
      _mm_store_si128(reinterpret_cast<__m128i*>(q + 48), v);
      q += 64;
      left -= 64;
    }
  }
  while (left >= 16) {
    _mm_store_si128(reinterpret_cast<__m128i*>(q), v);
    q += 16;
    left -= 16;
  }
  // The tail runs backwards because p + n is a pixel boundary, while q need not be one when p is
  // not 4-aligned. The last copy may then reach up to 3 bytes below q, where it rewrites the
  // values already there.
  for (uint8_t* end = p + n; end > q; end -= 4) std::memcpy(end - 4, pattern, 4);
}

// Copies n bytes, not necessarily a multiple of 4. Only the destination is brought to a 16-byte
// boundary; the source may stay misaligned, so it is read with unaligned loads.
void copyRun(const uint8_t* s, uint8_t* d, int32_t n, bool stream) {
  if (n >= 64) {
    std::memcpy(d, s, 16);
    // The 16 bytes just copied include the skipped ones, so both pointers can advance by skip
    // without leaving a hole.
    const int32_t skip = static_cast<int32_t>(16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15;
    s += skip;
    d += skip;
    n -= skip;
    while (n >= 64) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
      const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 48));
      if (stream) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(d), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + 48), e);
      } else {
        _mm_store_si128(reinterpret_cast<__m128i*>(d), a);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + 16), b);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + 32), c);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + 48), e);
      }
      s += 64;
      d += 64;
      n -= 64;
    }
    if (stream) _mm_sfence();
  }
  // At most 63 bytes remain here. A rest of 15 goes as 8 + 4 + 2 + 1.
  while (n >= 8) {
    std::memcpy(d, s, 8);
    s += 8;
    d += 8;
    n -= 8;
  }
  if (n >= 4) { std::memcpy(d, s, 4); s += 4; d += 4; n -= 4; }
  if (n >= 2) { std::memcpy(d, s, 2); s += 2; d += 2; n -= 2; }
  if (n >= 1) *d = *s;
}

}  // namespace

ImagingStatus fillImageC4(const uint8_t value[4], uint8_t* dst, int32_t dstStep, ImageSize size) {
  if (!value || !dst) return ImagingNullPointer;
  if (size.width <= 0 || size.height <= 0) return ImagingBadSize;
  const int64_t rowBytes64 = 4 * static_cast<int64_t>(size.width);
  const int64_t total = rowBytes64 * size.height;
  bool stream = false;
  // The cache size is looked up only above 512 KiB. A 1920x1080 fill is 8294400 bytes: it streams
  // with a 6 MiB cache but not with an 8 MiB one. An unknown size means ordinary stores.
  if (total > 0x80000) {
    int32_t cache = 0;
    stream = largestCacheSize(&cache) == ImagingOk && cache > 0 && total >= cache;
  }
  // Eight copies of the pixel, so that fillRun can load 16 bytes starting up to 3 bytes in.
  alignas(16) uint8_t pattern[32];
  for (int i = 0; i < 8; ++i) std::memcpy(pattern + 4 * i, value, 4);
  const int32_t rowBytes = static_cast<int32_t>(rowBytes64);
  // Without gaps the whole rectangle is one run; otherwise each row is filled alone and the bytes
  // between rows stay untouched. The limit keeps the run length within int32_t.
  if (dstStep == rowBytes64 && total <= 0x7FFFFFF0) {
    fillRun(dst, static_cast<int32_t>(total), pattern, stream);
  } else {
    uint8_t* row = dst;
    for (int32_t y = 0; y < size.height; ++y, row += dstStep) fillRun(row, rowBytes, pattern, stream);
  }
  return ImagingOk;
}

ImagingStatus copyImageC4(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep,
                          ImageSize size) {
  if (!src || !dst) return ImagingNullPointer;
  if (size.width <= 0 || size.height <= 0) return ImagingBadSize;
  const int64_t rowBytes64 = 4 * static_cast<int64_t>(size.width);
  const int64_t total = rowBytes64 * size.height;
  // A fixed threshold, with no cache query: 512x512 pixels are exactly 1 MiB and still use
  // ordinary stores.
  const bool stream = total > 0x100000;
  const int32_t rowBytes = static_cast<int32_t>(rowBytes64);
  // Both steps must equal the row length, since a gap on either side would shift every row after
  // the first.
  if (srcStep == dstStep && dstStep == rowBytes64 && total <= 0x7FFFFFF0) {
    copyRun(src, dst, static_cast<int32_t>(total), stream);
  } else {
    const uint8_t* s = src;
    uint8_t* d = dst;
    for (int32_t y = 0; y < size.height; ++y, s += srcStep, d += dstStep) copyRun(s, d, rowBytes, stream);
  }
  return ImagingOk;
}

}  // namespace imaging
