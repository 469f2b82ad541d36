// Aligned work buffers, zero fill and the largest-cache query of the imaging routines.

#include "imaging/imaging_memory.h"

#include <cpuid.h>
#include <emmintrin.h>

#include <cstdlib>
#include <cstring>

namespace imaging {
namespace {

void hardwareCpuid(CpuidResult* out, int32_t leaf, int32_t subLeaf) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  __cpuid_count(static_cast<unsigned>(leaf), static_cast<unsigned>(subLeaf), a, b, c, d);
  out->eax = a;
  out->ebx = b;
  out->ecx = c;
  out->edx = d;
}

// The vendor check, the leaf 2 walk and largestCacheSize all go through this pointer, so a test
// can replace the processor they see. readCpuid does not.
CpuidReader cpuidReader = hardwareCpuid;

// Memo of largestCacheSize: status 1 means not yet computed.
ImagingStatus cacheMemoStatus = 1;
int32_t cacheMemoSize = 0;

// One cache size and the descriptor bytes that announce it. Only the first count entries of bytes
// are compared, so the zero padding never matches; a size with more than eight descriptors takes a
// second row.
struct DescriptorRow {
  int32_t size;
  uint8_t bytes[8];
  int count;
};

constexpr int32_t KiB = 1024;
constexpr int32_t MiB = 1024 * 1024;

// Intel's cpuid leaf 2 cache descriptors, largest first.
const DescriptorRow descriptorTable[] = {
    {24 * MiB, {0xEC}, 1},
    {18 * MiB, {0xEB}, 1},
    {16 * MiB, {0x4D}, 1},
    {12 * MiB, {0xEA, 0x4C}, 2},
    {8 * MiB, {0xE4, 0xDE, 0x4B, 0x47}, 4},
    {6 * MiB, {0x4E, 0x4A}, 2},
    {4 * MiB, {0xE3, 0xDD, 0xD8, 0x49, 0x29, 0x46}, 6},
    {3 * MiB, {0x48}, 1},
    {2 * MiB, {0xE2, 0xDC, 0xD7, 0xD2, 0x25, 0x7D, 0x85, 0x45}, 8},
    {1 * MiB, {0xD6, 0xD1, 0x23, 0x87, 0x7C, 0x78, 0x84, 0x44}, 8},
    {512 * KiB, {0xD0, 0x22, 0x7B, 0x80, 0x86, 0x3E, 0x7F, 0x83}, 8},
    {512 * KiB, {0x43}, 1},
    {384 * KiB, {0x3D}, 1},
    {256 * KiB, {0x21, 0x7A, 0x82, 0x3C, 0x3F, 0x42}, 6},
    {192 * KiB, {0x3A}, 1},
    {128 * KiB, {0x79, 0x39, 0x3B, 0x41}, 4},
};

// Writes the highest basic leaf whatever the vendor, so callers can test it after the call.
bool isGenuineIntel(uint32_t* highestLeaf) {
  CpuidResult r{};
  cpuidReader(&r, 0, 0);
  *highestLeaf = r.eax;
  char vendor[13];
  // The vendor string is spread over ebx, edx, ecx in that order, not in register order.
  std::memcpy(vendor, &r.ebx, 4);
  std::memcpy(vendor + 4, &r.edx, 4);
  std::memcpy(vendor + 8, &r.ecx, 4);
  vendor[12] = 0;
  return std::strcmp(vendor, "GenuineIntel") == 0;
}

// Leaf 2 walk once the vendor is known to be Intel; 0 when no row of at least minSize matches.
int32_t leaf2Lookup(int32_t minSize) {
  CpuidResult r{};
  cpuidReader(&r, 2, 0);
  // The low byte of eax is a count, not a descriptor; any value but 1 is treated as no answer. The
  // loop below therefore starts at byte 1 for eax, giving at most 3 + 4 + 4 + 4 = 15 descriptors.
  if ((r.eax & 0xFF) != 1) return 0;
  uint8_t descriptors[16];
  int n = 0;
  const uint32_t regs[4] = {r.eax, r.ebx, r.ecx, r.edx};
  for (int i = 0; i < 4; ++i) {
    if (regs[i] & 0x80000000u) continue;  // bit 31 marks a register without descriptors
    for (int b = (i == 0 ? 1 : 0); b < 4; ++b) descriptors[n++] = static_cast<uint8_t>(regs[i] >> (8 * b));
  }
  // The table must stay sorted from large to small: the first match is then the largest cache, and
  // the break drops only rows that are too small. With minSize 512 KiB the walk ends at the 384
  // KiB row.
  for (const DescriptorRow& row : descriptorTable) {
    if (row.size < minSize) break;
    for (int k = 0; k < row.count; ++k)
      for (int d = 0; d < n; ++d)
        if (descriptors[d] == row.bytes[k]) return row.size;
  }
  return 0;
}

// Clears fewer than 16 bytes with overlapping stores.
inline void clearSmall(uint8_t* p, int32_t len) {
  // Two stores meet or overlap for every length in the range: 13 bytes are cleared as 0 to 7 and 5
  // to 12.
  if (len >= 8) {
    const uint64_t z = 0;
    std::memcpy(p, &z, 8);
    std::memcpy(p + len - 8, &z, 8);
  } else if (len >= 4) {
    const uint32_t z = 0;
    std::memcpy(p, &z, 4);
    std::memcpy(p + len - 4, &z, 4);
  } else {
    for (int32_t i = 0; i < len; ++i) p[i] = 0;
  }
}

}  // namespace

namespace detail {
// Keeps no memo, so every call runs the identification again; zeroFill calls it for each large
// buffer.
int32_t leaf2CacheSize(int32_t minSize) {
  uint32_t highest = 0;
  if (!isGenuineIntel(&highest) || highest < 2) return 0;
  return leaf2Lookup(minSize);
}
}  // namespace detail

void* alignedAlloc(int32_t n) {
  if (n <= 0) return nullptr;
  // Of the 40 extra bytes, 8 hold the pointer malloc returned and the rest allow for rounding up
  // to 32.
  uint8_t* raw = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(n) + 40));
  if (!raw) return nullptr;
  // Adding 39 and rounding down leaves at least 8 and at most 39 bytes before the result. A raw
  // address ending in 0x10 gives 0x37, rounded to 0x20, a gap of 16.
  uintptr_t aligned = (reinterpret_cast<uintptr_t>(raw) + 39) & ~uintptr_t(31);
  uint8_t* result = reinterpret_cast<uint8_t*>(aligned);
  std::memcpy(result - 8, &raw, sizeof raw);
  return result;
}

// Reads back the pointer stored just below p, so p must be exactly what alignedAlloc returned;
// neither an inner pointer nor a plain malloc block will do.
void alignedFree(void* p) {
  if (!p) return;
  void* raw = nullptr;
  std::memcpy(&raw, static_cast<uint8_t*>(p) - 8, sizeof raw);
  std::free(raw);
}

uint8_t* allocBytes(int32_t count) {
  return count <= 0 ? nullptr : static_cast<uint8_t*>(alignedAlloc(count));
}

namespace {
// A byte count that does not fit the allocator's 32-bit size is refused like an exhausted heap.
void* allocElements(int32_t count, int32_t elementBytes) {
  // The product is formed in 64 bits: 0x40000000 elements of 4 bytes would wrap to 0 in 32.
  const int64_t bytes = static_cast<int64_t>(count) * elementBytes;
  if (count <= 0 || bytes > 0x7FFFFFFF - 64) return nullptr;
  return alignedAlloc(static_cast<int32_t>(bytes));
}
}  // namespace

int16_t* allocInt16s(int32_t count) { return static_cast<int16_t*>(allocElements(count, 2)); }

int32_t* allocInt32s(int32_t count) { return static_cast<int32_t*>(allocElements(count, 4)); }

float* allocFloat32s(int32_t count) { return static_cast<float*>(allocElements(count, 4)); }

void freeImagingBuffer(void* p) { alignedFree(p); }

ImagingStatus zeroBytes(void* p, int32_t len) {
  if (!p) return ImagingNullPointer;
  if (len <= 0) return ImagingBadSize;
  zeroFill(p, len);
  return ImagingOk;
}

void* zeroFill(void* start, int32_t len) {
  uint8_t* p = static_cast<uint8_t*>(start);
  if (len < 16) {
    clearSmall(p, len);
    return start;
  }
  // Since len is at least 16 and the head at most 15 bytes, len stays positive after the
  // subtraction.
  const uintptr_t misalign = reinterpret_cast<uintptr_t>(p) & 15;
  if (misalign) {
    int32_t head = static_cast<int32_t>(16 - misalign);
    // The bits of head select the stores, smallest first, so each lands on its own natural
    // boundary. An address ending in 5 has a head of 11 = 1 + 2 + 8.
    if (head & 1) { *p = 0; p += 1; }
    if (head & 2) { std::memset(p, 0, 2); p += 2; }
    if (head & 4) { std::memset(p, 0, 4); p += 4; }
    if (head & 8) { std::memset(p, 0, 8); p += 8; }
    len -= head;
  }
  const __m128i zero = _mm_setzero_si128();
  if (len >= 64) {
    bool stream = false;
    // Streaming needs a leaf 2 size, so processors of another vendor get 0 here and keep ordinary
    // stores.
    if (len > 0x80000) {
      const int32_t cache = detail::leaf2CacheSize(512 * 1024);
      stream = cache > 0 && len >= cache;
    }
    if (stream) {
      // Streaming stores keep a buffer larger than the cache from evicting everything else.
      while (len >= 16) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(p), zero);
        p += 16;
        len -= 16;
      }
      _mm_sfence();
    } else {
      while (len >= 64) {
        _mm_store_si128(reinterpret_cast<__m128i*>(p), zero);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + 16), zero);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + 32), zero);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + 48), zero);
        p += 64;
        len -= 64;
      }
    }
  }
  // Takes up to three blocks left by the 64-byte loop, or a buffer that was under 64 bytes after
  // alignment.
  while (len >= 16) {
    _mm_store_si128(reinterpret_cast<__m128i*>(p), zero);
    p += 16;
    len -= 16;
  }
  if (len > 0) clearSmall(p, len);
  return start;
}

// Intel processors with leaf 4 are measured from its cache parameters, older ones from the leaf 2
// descriptors, and other vendors get ImagingProcessorNotSupported with size 0. Failures are
// memoised like successes.
ImagingStatus largestCacheSize(int32_t* out) {
  if (!out) return ImagingNullPointer;
  if (cacheMemoStatus != 1) {
    *out = cacheMemoSize;
    return cacheMemoStatus;
  }
  ImagingStatus status = ImagingCacheSizeUnknown;
  int32_t size = 0;
  uint32_t highest = 0;
  if (!isGenuineIntel(&highest) || highest < 2) {
    status = ImagingProcessorNotSupported;
  } else if (highest < 4) {
    size = leaf2Lookup(128 * 1024);
    status = size > 0 ? ImagingOk : ImagingCacheSizeUnknown;
  } else {
    int64_t largest = 0;
    // Each sub-leaf describes one cache and type 0 ends the list; the bound of 32 ends the loop if
    // no such entry comes.
    for (int32_t sub = 0; sub < 32; ++sub) {
      CpuidResult r{};
      cpuidReader(&r, 4, sub);
      const uint32_t type = r.eax & 0x1F;
      if (type == 0) break;
      if (type == 2) continue;  // instruction cache
      // Each field is stored minus one. Raw values 15, 0, 63 and 8191 give 16 * 1 * 64 * 8192
      // bytes = 8 MiB.
      const int64_t ways = ((r.ebx >> 22) & 0x3FF) + 1;
      const int64_t partitions = ((r.ebx >> 12) & 0x3FF) + 1;
      const int64_t line = (r.ebx & 0xFFF) + 1;
      const int64_t sets = static_cast<int64_t>(r.ecx) + 1;
      const int64_t bytes = ways * partitions * line * sets;
      if (bytes > largest) largest = bytes;
    }
    // Clamped so that the narrowing below cannot turn a huge size negative.
    if (largest > 0x7FFFFFFF) largest = 0x7FFFFFFF;
    size = static_cast<int32_t>(largest);
    status = size > 0 ? ImagingOk : ImagingCacheSizeUnknown;
  }
  cacheMemoStatus = status;
  cacheMemoSize = size;
  *out = size;
  return status;
}

void readCpuid(CpuidResult* out, int32_t leaf, int32_t subLeaf) {
  if (out) hardwareCpuid(out, leaf, subLeaf);
}

// Null restores the real instruction. The memo is kept, so a test must also call
// resetCacheSizeMemoForTesting before largestCacheSize consults the new reader.
void setCpuidReaderForTesting(CpuidReader reader) {
  cpuidReader = reader ? reader : hardwareCpuid;
}

void resetCacheSizeMemoForTesting() {
  cacheMemoStatus = 1;
  cacheMemoSize = 0;
}

}  // namespace imaging
