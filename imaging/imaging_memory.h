// Aligned work buffers, zero fill and the processor's largest cache size for the imaging
// routines; large fills and copies stream past the caches when a buffer outgrows them.
#pragma once

#include <cstdint>

#include "imaging/imaging_types.h"

namespace imaging {

// A 32-byte aligned block of n bytes from the heap; null when n <= 0 or the heap is exhausted.
void* alignedAlloc(int32_t n);
// Releases a block of alignedAlloc; null is ignored.
void alignedFree(void* p);
// Typed allocations that count elements; null when count <= 0 or the heap is exhausted.
uint8_t* allocBytes(int32_t count);
int16_t* allocInt16s(int32_t count);
int32_t* allocInt32s(int32_t count);
float* allocFloat32s(int32_t count);
// Releases a buffer of the typed allocations.
void freeImagingBuffer(void* p);

// Clears len bytes at p; ImagingNullPointer for a null p, ImagingBadSize for len <= 0.
ImagingStatus zeroBytes(void* p, int32_t len);
// Clears len (at least 1) bytes at p without checking anything; returns p.
void* zeroFill(void* p, int32_t len);

// Writes the size in bytes of the processor's largest data or unified cache (0 when unknown);
// the first call with a non-null out decides, later calls repeat its answer.
ImagingStatus largestCacheSize(int32_t* out);

struct CpuidResult {
  uint32_t eax;
  uint32_t ebx;
  uint32_t ecx;
  uint32_t edx;
};
// Executes the processor identification instruction for a leaf and sub-leaf.
void readCpuid(CpuidResult* out, int32_t leaf, int32_t subLeaf);

// Test hooks: replace the identification instruction and forget the memoised cache size.
using CpuidReader = void (*)(CpuidResult* out, int32_t leaf, int32_t subLeaf);
void setCpuidReaderForTesting(CpuidReader reader);
void resetCacheSizeMemoForTesting();

namespace detail {
// Size from cpuid leaf 2 descriptors (GenuineIntel only), rows of at least minSize; 0 if none.
int32_t leaf2CacheSize(int32_t minSize);
}  // namespace detail

}  // namespace imaging
