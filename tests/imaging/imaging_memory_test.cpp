// Aligned allocation, zero fill and the memoised largest-cache query.

#include "imaging/imaging_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace imaging;

// Exercises the aligned allocators, the zero fills and the largest-cache query, the last against a
// scripted processor. The CacheSizeTest fixture renews the script, installs fakeCpuid as the
// reader and clears the remembered size, then removes both again, because the reader and the memo
// are shared by the whole process. A test fills in the script before its first query and uses the
// call counter to tell a remembered answer from a new one.
TEST(AlignedAlloc, RefusesEmptyAndNegativeSizes) {
  EXPECT_EQ(alignedAlloc(0), nullptr);
  EXPECT_EQ(alignedAlloc(-5), nullptr);
  EXPECT_EQ(allocBytes(0), nullptr);
  EXPECT_EQ(allocInt16s(-1), nullptr);
  EXPECT_EQ(allocInt32s(0), nullptr);
  EXPECT_EQ(allocFloat32s(-7), nullptr);
  alignedFree(nullptr);  // ignored
}

TEST(AlignedAlloc, EveryBlockIsAlignedTo32AndUsableToItsEnd) {
  // The blocks are held until the end, so the allocator cannot hand out one address again and
  // again and the alignment check sees different blocks.
  std::vector<void*> blocks;
  for (int32_t n = 1; n < 300; n += 7) {
    uint8_t* p = static_cast<uint8_t*>(alignedAlloc(n));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u) << n;
    std::memset(p, 0xAB, static_cast<size_t>(n));  // ASan catches a block shorter than n
    blocks.push_back(p);
  }
  for (void* p : blocks) alignedFree(p);
  int16_t* s = allocInt16s(10);
  ASSERT_NE(s, nullptr);
  // The count is in elements, so index 9 is the last of ten and covers bytes 18 and 19.
  s[9] = 1;
  freeImagingBuffer(s);
}

TEST(ZeroBytes, ChecksPointerBeforeLength) {
  uint8_t buffer[4] = {1, 2, 3, 4};
  EXPECT_EQ(zeroBytes(nullptr, 10), ImagingNullPointer);
  EXPECT_EQ(zeroBytes(nullptr, 0), ImagingNullPointer);
  EXPECT_EQ(zeroBytes(buffer, 0), ImagingBadSize);
  EXPECT_EQ(zeroBytes(buffer, -3), ImagingBadSize);
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(zeroBytes(buffer, 2), ImagingOk);
  EXPECT_EQ(buffer[1], 0);
  EXPECT_EQ(buffer[2], 3);
}

TEST(ZeroFill, ClearsExactlyTheRangeForEveryLengthAndAlignment) {
  std::vector<uint8_t> buffer(4096 + 64);
  // Offsets 0 to 16 go through every position relative to a 16-byte boundary. The furthest range
  // ends at 16 + 16 + 4000 = 4032, inside the buffer.
  for (int32_t offset = 0; offset < 17; ++offset) {
    for (int32_t len : {1, 2, 3, 4, 7, 8, 15, 16, 17, 31, 63, 64, 65, 127, 200, 1000, 4000}) {
      std::fill(buffer.begin(), buffer.end(), 0xEE);
      zeroFill(buffer.data() + 16 + offset, len);
      for (size_t i = 0; i < buffer.size(); ++i) {
        const bool inside = i >= size_t(16 + offset) && i < size_t(16 + offset + len);
        ASSERT_EQ(buffer[i], inside ? 0 : 0xEE) << "offset " << offset << " len " << len << " i " << i;
      }
    }
  }
}

// A million bytes is above the 0x80000 threshold, so the path taken may depend on the machine, but
// the cleared range may not.
TEST(ZeroFill, ClearsAMillionBytesWhicheverStoresItUses) {
  std::vector<uint8_t> buffer(1000000 + 32, 0x55);
  zeroFill(buffer.data() + 3, 1000000);
  EXPECT_EQ(buffer[2], 0x55);
  EXPECT_EQ(buffer[1000003], 0x55);
  for (size_t i = 3; i < 1000003; ++i) ASSERT_EQ(buffer[i], 0) << i;
}

// A scripted processor: vendor, highest leaf and the leaf 2 and leaf 4 answers.
struct FakeCpu {
  const char* vendor = "GenuineIntel";
  uint32_t highestLeaf = 4;
  CpuidResult leaf2{};
  std::vector<CpuidResult> leaf4;
  int calls = 0;
};
// Global because the reader's parameters carry nothing that could point to a test's own script.
FakeCpu fake;

// Every call is counted, even one the script has no answer for. Such a call returns zeros, and a
// leaf 4 entry of type 0 marks the end of the cache list.
void fakeCpuid(CpuidResult* out, int32_t leaf, int32_t subLeaf) {
  ++fake.calls;
  *out = CpuidResult{};
  if (leaf == 0) {
    out->eax = fake.highestLeaf;
    // CPUID spreads the vendor name over EBX, EDX and ECX in that order, four characters each.
    std::memcpy(&out->ebx, fake.vendor, 4);
    std::memcpy(&out->edx, fake.vendor + 4, 4);
    std::memcpy(&out->ecx, fake.vendor + 8, 4);
  } else if (leaf == 2) {
    *out = fake.leaf2;
  } else if (leaf == 4 && subLeaf < static_cast<int32_t>(fake.leaf4.size())) {
    *out = fake.leaf4[static_cast<size_t>(subLeaf)];
  }
}

// Packs a cache description as leaf 4 reports it: type 1 is data, 2 instruction, 3 unified, and
// the other fields hold their value minus one. They must therefore be at least 1, as 0 would wrap.
// 16 ways, 1 partition, 64-byte lines and 8192 sets describe 8 MiB.
CpuidResult cacheLeaf(uint32_t type, uint32_t ways, uint32_t partitions, uint32_t line, uint32_t sets) {
  CpuidResult r{};
  r.eax = type;
  r.ebx = ((ways - 1) << 22) | ((partitions - 1) << 12) | (line - 1);
  r.ecx = sets - 1;
  return r;
}

class CacheSizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = FakeCpu{};
    setCpuidReaderForTesting(fakeCpuid);
    resetCacheSizeMemoForTesting();
  }
  void TearDown() override {
    setCpuidReaderForTesting(nullptr);
    // Otherwise a scripted size would be remembered by tests outside this fixture.
    resetCacheSizeMemoForTesting();
  }
};

TEST_F(CacheSizeTest, NullOutputLeavesTheMemoUncomputed) {
  EXPECT_EQ(largestCacheSize(nullptr), ImagingNullPointer);
  // The null check comes before any query, so the script can still be written after it.
  EXPECT_EQ(fake.calls, 0);
  fake.leaf4 = {cacheLeaf(1, 8, 1, 64, 64), cacheLeaf(3, 16, 1, 64, 8192)};
  int32_t size = -1;
  EXPECT_EQ(largestCacheSize(&size), ImagingOk);
  EXPECT_EQ(size, 16 * 64 * 8192);
}

TEST_F(CacheSizeTest, OtherVendorsAreNotSupportedOnEveryCall) {
  fake.vendor = "AuthenticAMD";
  // The second round shows that a failure is reported again, and that the output is set to 0 each
  // time.
  for (int i = 0; i < 2; ++i) {
    int32_t size = 123;
    EXPECT_EQ(largestCacheSize(&size), ImagingProcessorNotSupported);
    EXPECT_EQ(size, 0);
  }
}

TEST_F(CacheSizeTest, SecondCallRepeatsTheFirstWithoutAskingTheProcessor) {
  fake.leaf4 = {cacheLeaf(1, 8, 1, 64, 64), cacheLeaf(2, 8, 1, 64, 64), cacheLeaf(3, 12, 1, 64, 2048)};
  int32_t first = 0;
  EXPECT_EQ(largestCacheSize(&first), ImagingOk);
  EXPECT_EQ(first, 12 * 64 * 2048);
  const int callsAfterFirst = fake.calls;
  // With the caches gone from the script, a fresh query could not find the 1.5 MiB again.
  fake.leaf4.clear();
  int32_t second = 0;
  EXPECT_EQ(largestCacheSize(&second), ImagingOk);
  EXPECT_EQ(second, first);
  EXPECT_EQ(fake.calls, callsAfterFirst);
}

TEST_F(CacheSizeTest, InstructionCachesAreSkippedAndNoDataCacheIsUnknown) {
  // This would count as 16 MiB if its type were ignored.
  fake.leaf4 = {cacheLeaf(2, 64, 1, 64, 4096)};
  int32_t size = 5;
  EXPECT_EQ(largestCacheSize(&size), ImagingCacheSizeUnknown);
  EXPECT_EQ(size, 0);
}

TEST_F(CacheSizeTest, OldProcessorsAreReadFromLeaf2Descriptors) {
  fake.highestLeaf = 2;
  fake.leaf2.eax = 0x00004301;  // count 1, descriptor 0x43 = 512 KiB
  fake.leaf2.ebx = 0x80000049;  // bit 31: ignored, so 4 MiB is never seen
  int32_t size = 0;
  EXPECT_EQ(largestCacheSize(&size), ImagingOk);
  EXPECT_EQ(size, 512 * 1024);
}

TEST_F(CacheSizeTest, Leaf2WithoutAKnownDescriptorIsUnknown) {
  fake.highestLeaf = 3;
  // The low byte of EAX is a count, not a descriptor, so only the 0xFF in EDX is left, and it
  // gives no size.
  fake.leaf2.eax = 0x00000001;
  fake.leaf2.edx = 0x000000FF;
  int32_t size = 9;
  EXPECT_EQ(largestCacheSize(&size), ImagingCacheSizeUnknown);
  EXPECT_EQ(size, 0);
}

TEST_F(CacheSizeTest, LargeZeroFillsAskLeaf2EveryTimeAndStillClearExactly) {
  fake.leaf2.eax = 0x00004301;  // 512 KiB: a million bytes go out with streaming stores
  std::vector<uint8_t> buffer(1000000 + 32, 0x55);
  for (int round = 0; round < 2; ++round) {
    const int before = fake.calls;
    zeroFill(buffer.data() + 5, 1000000);
    EXPECT_GT(fake.calls, before) << "the leaf-2 lookup is not memoised";
    EXPECT_EQ(buffer[4], 0x55);
    EXPECT_EQ(buffer[1000005], 0x55);
    for (size_t i = 5; i < 1000005; ++i) ASSERT_EQ(buffer[i], 0) << i;
    // Restores the pattern so that the next round has something to clear.
    std::fill(buffer.begin(), buffer.end(), 0x55);
  }
  const int before = fake.calls;
  // Rounding up skips at most 15 bytes, well within what the buffer has beyond 0x80000.
  uint8_t* aligned = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buffer.data()) + 15) & ~uintptr_t(15));
  zeroFill(aligned, 0x80000);  // exactly 0x80000 bytes: not above the threshold
  EXPECT_EQ(fake.calls, before);
}

TEST(ReadCpuid, ReportsAHighestStandardLeaf) {
  CpuidResult r{};
  readCpuid(&r, 0, 0);
  EXPECT_GE(r.eax, 1u);
}

}  // namespace
