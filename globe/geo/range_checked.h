// Loops over pictures and wave layers that ThreadSanitizer checks by whole buffers instead of
// access by access.
//
// The checked build instruments every single read and write, which makes the loops that compose
// a terrain tile from its source tiles, halve a picture into mipmaps and make the ocean's wave
// layers several times slower than everything else they feed (most of a tile build's time under
// ThreadSanitizer, and about a quarter of a drawing test's with the ocean's waves on the
// processor). Those loops only read buffers that no thread writes any more (decoded tiles once
// the cache hands them out, a picture before it is published, the ocean's wave table) and write
// buffers that no other thread can reach yet (the tile or chain being made, a band of a wave
// layer before the frame uploads it). A function marked TLV_RANGE_CHECKED is left
// uninstrumented; it announces the buffers it reads and writes with noteRangeRead and
// noteRangeWritten, each as one access, so that a race on such a buffer is still reported at
// that point.
#pragma once

#include <cstddef>

#if defined(TLV_THREAD_SANITIZER)
extern "C" void __tsan_read_range(void* address, unsigned long size);
extern "C" void __tsan_write_range(void* address, unsigned long size);
#define TLV_RANGE_CHECKED __attribute__((no_sanitize_thread))
#else
#define TLV_RANGE_CHECKED
#endif

namespace geo {

inline void noteRangeRead(const void* address, size_t bytes) {
#if defined(TLV_THREAD_SANITIZER)
  if (address && bytes) __tsan_read_range(const_cast<void*>(address), bytes);
#else
  (void)address;
  (void)bytes;
#endif
}

inline void noteRangeWritten(void* address, size_t bytes) {
#if defined(TLV_THREAD_SANITIZER)
  if (address && bytes) __tsan_write_range(address, bytes);
#else
  (void)address;
  (void)bytes;
#endif
}

}  // namespace geo
