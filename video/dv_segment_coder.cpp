// DV video segment coding: fetch, transform, classes, quantiser search, codes, distribution.

#include "video/dv_segment_coder.h"

#include <emmintrin.h>
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

#include "imaging/dct.h"
#include "video/dv_tables.h"

namespace video {

// Turns five macroblocks of a planar frame into five 80-byte DIF blocks. initDvSegmentCoder must
// run first, because it builds the tables and links the block records. For each segment, a fetch
// function then fills the coefficients, and encodeDvVideoSegment transforms them in place, reduces
// them to word lists, searches for the quantiser number, codes each block into scratch and spreads
// the overflow. The search counts bits from the word lists without writing any, so counting and
// writing must follow the same rules. dvQuantizerNumber is shared by all coders in the process, so
// the order in which segments are coded decides where each search starts.
int32_t dvQuantizerNumber = 0;

namespace {

constexpr int32_t segmentBitBudget = 3040;  // 5 DIF blocks of 4 x 112 + 2 x 80 bits
// Byte 3 holds the quantiser number, so the first area starts at 4; 14-byte luma and 10-byte
// chroma areas then follow without gaps, and the last ends at 70 + 10 = 80.
const int areaByteOffset[6] = {4, 18, 32, 46, 60, 70};
const int areaCapacityBits[6] = {112, 112, 112, 112, 80, 80};

// Shift of each zig-zag position for every quantiser number and class.
uint8_t shiftByPosition[16][4][64];
bool shiftTableBuilt = false;

void buildShiftTable() {
  if (shiftTableBuilt) return;
  // Resolving the area here saves the bit count a lookup per coefficient. Example: q 5, class 0,
  // position 6 is area 1, and row 5 + 6 = 11 gives a shift of 1.
  for (int q = 0; q < 16; ++q)
    for (int c = 0; c < 4; ++c)
      for (int p = 0; p < 64; ++p)
        shiftByPosition[q][c][p] = static_cast<uint8_t>(dvQuantShift(q, c, dvAreaOfPosition[p]));
  shiftTableBuilt = true;
}

// Widens 8 x 8 samples to 16 bits and centres them on zero, so 0 becomes -128 and 255 becomes 127.
// It reads exactly eight bytes per row, which matters at the right edge of a plane.
inline void loadBlock(int16_t* dst, const uint8_t* src, int32_t stride) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bias = _mm_set1_epi16(128);
  for (int r = 0; r < 8; ++r) {
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + r * stride));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8 * r),
                     _mm_sub_epi16(_mm_unpacklo_epi8(bytes, zero), bias));
  }
}

// Super block positions of the five macroblocks of segment j of sequence s: (row, column).
inline void superBlockOf(int32_t s, int32_t n, int k, int32_t* row, int32_t* column) {
  // The offsets are distinct and below 10, so for n of 10 or 12 the five macroblocks come from
  // five different rows as well as five columns. Example: s = 11, n = 12, k = 2 gives row 19 % 12
  // = 7, column 3.
  static const int rowOffset[5] = {2, 6, 8, 0, 4};
  static const int columnOf[5] = {2, 1, 3, 0, 4};
  *row = (s + rowOffset[k]) % n;
  *column = columnOf[k];
}

// Appends n bits read at srcPos of a big-endian bit string to dst at dstPos (dst bits beyond
// dstPos are zero).
void copyBits(const uint8_t* src, int32_t srcPos, uint8_t* dst, int32_t dstPos, int32_t n) {
  while (n > 0) {
    // Each turn stops at the next byte boundary of dst, so it touches one output byte. With dstPos
    // 14 and n 6, the first turn copies 2 bits and the second 4.
    const int room = 8 - (dstPos & 7);
    const int k = n < room ? n : room;
    // A 16-bit window is enough for up to 8 bits at any start, since 7 + 8 = 15. It reads one
    // source byte ahead even when that byte contributes nothing.
    const uint32_t w = (static_cast<uint32_t>(src[srcPos >> 3]) << 8) | src[(srcPos >> 3) + 1];
    const uint32_t bits = (w >> (16 - (srcPos & 7) - k)) & ((1u << k) - 1);
    dst[dstPos >> 3] = static_cast<uint8_t>(dst[dstPos >> 3] | (bits << (room - k)));
    srcPos += k;
    dstPos += k;
    n -= k;
  }
}

struct BitWriter {
  uint8_t* out;
  uint64_t acc = 0;
  int pending = 0;
  int32_t total = 0;
  explicit BitWriter(uint8_t* o) : out(o) {}
  // Codes are at most 29 bits, so 31 pending bits plus one code fit the accumulator.
  inline void put(uint32_t value, int length) {
    // value is ORed in whole, so it must have no bits set at or above length. Bits already written
    // stay above the pending ones and are shifted out in time.
    acc = (acc << length) | value;
    pending += length;
    total += length;
    if (pending >= 32) {
      pending -= 32;
      // The cast keeps the oldest 32 pending bits and drops anything above them that was written
      // earlier.
      const uint32_t word = static_cast<uint32_t>(acc >> pending);
      out[0] = static_cast<uint8_t>(word >> 24);
      out[1] = static_cast<uint8_t>(word >> 16);
      out[2] = static_cast<uint8_t>(word >> 8);
      out[3] = static_cast<uint8_t>(word);
      out += 4;
    }
  }
  // Must be called once after the last code, since up to 31 bits may still wait. With 21 pending,
  // two whole bytes go out, then the last 5 bits padded with three zeros; total does not count the
  // padding.
  inline void finish() {
    while (pending >= 8) {
      pending -= 8;
      *out++ = static_cast<uint8_t>(acc >> pending);
    }
    if (pending > 0) *out++ = static_cast<uint8_t>(acc << (8 - pending));
    pending = 0;
  }
};

// Bits of a block at two quantiser numbers in one walk of its word list (the search almost
// always needs a number and its neighbour).
inline void blockBitsPair(const DvBlock& block, const uint8_t* shiftsA, const uint8_t* shiftsB,
                          int32_t* bitsA, int32_t* bitsB) {
  int32_t nA = 16, nB = 16;  // DC 9, mode 1, class 2, end of block 4
  int32_t zA = 0, zB = 0;
  const uint32_t* w = block.words + 1;
  for (int32_t i = 0; i < block.wordCount; ++i) {
    const uint32_t e = w[i];
    const int32_t run = static_cast<int32_t>(e & 0xFF);
    const uint32_t p = (e >> 8) & 0x7F, v = e >> 16;
    // A coefficient shifted to zero joins the run of the next one. Example: run 2, magnitude 3,
    // shift 2 gives 0, so the run becomes 3; a following 12 becomes 3 and costs the length for (3,
    // 3), 10 bits with sign. Zeros after the last surviving coefficient cost nothing.
    uint32_t a = v >> shiftsA[p];
    uint32_t b = v >> shiftsB[p];
    zA += run;
    zB += run;
    if (a) {
      // Amplitudes are capped at the table's last column. The run cannot pass 62, because there
      // are only 63 AC positions.
      nA += dvCodeLengthWithSign[zA][a > 255 ? 255 : a];
      zA = 0;
    } else {
      ++zA;
    }
    if (b) {
      nB += dvCodeLengthWithSign[zB][b > 255 ? 255 : b];
      zB = 0;
    } else {
      ++zB;
    }
  }
  *bitsA = nA;
  *bitsB = nB;
}

// Uses the word lists, counts and classes that encodeDvVideoSegment sets, and both numbers must
// lie in 0..15 because they index the shift table directly.
void segmentBitsPair(const DvSegmentCoder* coder, int32_t qA, int32_t qB, int32_t* bitsA, int32_t* bitsB) {
  int32_t totalA = 0, totalB = 0;
  for (int m = 0; m < 5; ++m)
    for (int b = 0; b < 6; ++b) {
      const DvBlock& block = coder->macroblocks[m].blocks[b];
      int32_t a, c;
      blockBitsPair(block, shiftByPosition[qA][block.cls], shiftByPosition[qB][block.cls], &a, &c);
      totalA += a;
      totalB += c;
    }
  *bitsA = totalA;
  *bitsB = totalB;
}

// Follows the same run, shift and cap rules as blockBitsPair. A change to one must be made in the
// other, or the search would accept a number whose real bits exceed the budget.
int32_t writeBlock(const DvBlock& block, const uint8_t* shifts, uint8_t* scratch) {
  BitWriter writer(scratch);
  int32_t dc = static_cast<int32_t>(block.words[0]);
  // The DC has nine bits in two's complement, hence the range -256..255. The mask below removes
  // the upper sign bits, so -1 is written as 0x1FF.
  if (dc < -256) dc = -256;
  if (dc > 255) dc = 255;
  writer.put(static_cast<uint32_t>(dc) & 0x1FF, 9);
  writer.put(block.mode, 1);
  writer.put(block.cls, 2);
  int32_t zeros = 0;
  const uint32_t* w = block.words + 1;
  for (int32_t i = 0; i < block.wordCount; ++i) {
    const uint32_t e = w[i];
    zeros += static_cast<int32_t>(e & 0xFF);
    uint32_t a = (e >> 16) >> shifts[(e >> 8) & 0x7F];
    if (a == 0) {
      ++zeros;
      continue;
    }
    if (a > 255) a = 255;
    const DvCode& code = dvCodes[zeros][a];
    // The sign goes directly after the code as its last bit: amplitude -1 with no zeros before it
    // is 00 followed by 1.
    writer.put((code.bits << 1) | ((e >> 15) & 1), code.length + 1);
    zeros = 0;
  }
  writer.put(dvEndOfBlock, dvEndOfBlockLength);
  writer.finish();
  return writer.total;
}

// Moves overflow bits into spare room: overflow blocks in order, each into the spare blocks in
// order, appending after what a spare area already holds.
struct BlockBits {
  uint8_t* area;        // the block's area in its DIF block
  const uint8_t* scratch;
  int32_t capacity;
  int32_t used;         // bits of the area in use
  int32_t total;        // coded bits of the block
  int32_t next;         // next overflow bit still to place (from capacity up to total)
};

// Both lists are walked forwards only, and progress is kept in used and next, so a later call with
// new lists resumes where this one stopped. With 50 bits left and rooms of 30 and 40, the first
// area takes 30 and the second 20, keeping 20 for the next block.
void distribute(BlockBits** spare, int nSpare, BlockBits** over, int nOver) {
  int s = 0;
  for (int o = 0; o < nOver && s < nSpare; ++o) {
    BlockBits* from = over[o];
    while (from->next < from->total && s < nSpare) {
      BlockBits* to = spare[s];
      const int32_t room = to->capacity - to->used;
      if (room <= 0) {
        ++s;
        continue;
      }
      const int32_t left = from->total - from->next;
      const int32_t n = left < room ? left : room;
      copyBits(from->scratch, from->next, to->area, to->used, n);
      from->next += n;
      to->used += n;
      if (to->used >= to->capacity) ++s;
    }
  }
}

}  // namespace

// Chroma starts at a higher class than luma for the same magnitude: 20 gives 1 for luma, 2 for Cr
// and 3 for Cb. At a given quantiser number a higher class never gets a smaller shift.
uint8_t dvBlockClass(int blockIndex, uint16_t m) {
  if (blockIndex < 4) return m <= 11 ? 0 : (m <= 23 ? 1 : (m <= 35 ? 2 : 3));
  if (blockIndex == 4) return m <= 11 ? 1 : (m <= 23 ? 2 : 3);
  return m <= 11 ? 2 : 3;
}

uint16_t zigzagDvBlock(uint32_t** cursor, const int16_t* coefficients, const uint8_t* zigzag) {
  alignas(16) int16_t ordered[64];
  for (int p = 0; p < 64; ++p) ordered[p] = coefficients[zigzag[p]];
  // One bit per non-zero position, so the walk skips runs of zeros at once.
  const __m128i zero = _mm_setzero_si128();
  uint64_t nonZero = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(ordered + 16 * i));
    const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(ordered + 16 * i + 8));
    const __m128i isZero = _mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
    // Packing turns each 16-bit comparison into one byte, so the mask has one bit per position.
    // The cast to 16 bits drops the ones that the inversion sets above them, which would otherwise
    // mark later positions as non-zero.
    nonZero |= static_cast<uint64_t>(static_cast<uint16_t>(~_mm_movemask_epi8(isZero))) << (16 * i);
  }
  nonZero &= ~uint64_t(1);  // the DC is written apart
  uint32_t* w = *cursor;
  *w++ = static_cast<uint32_t>(static_cast<int32_t>(ordered[0]));
  uint16_t largest = 0;
  // Starting at the DC position makes the run of position 1 zero. Values 5 at position 1 and -3 at
  // position 4 give the words 0x50100 and 0x38402, the second with a run of 2.
  int previous = 0;
  while (nonZero) {
    const int p = __builtin_ctzll(nonZero);
    nonZero &= nonZero - 1;
    const int32_t v = ordered[p];
    // The negation is done in 32 bits, so even -32768 gives a magnitude that fits the upper half
    // of the word.
    const uint32_t magnitude = static_cast<uint32_t>(v < 0 ? -v : v);
    if (magnitude > largest) largest = static_cast<uint16_t>(magnitude);
    *w++ = (magnitude << 16) | (v < 0 ? 0x8000u : 0u) | (static_cast<uint32_t>(p) << 8) |
           static_cast<uint32_t>(p - previous - 1);
    previous = p;
  }
  *w++ = 0x4000;
  *cursor = w;
  return largest;
}

// Gives meaningful counts only after the segment has been through encodeDvVideoSegment; straight
// after initialisation the lists are empty and the result is 30 x 16 = 480.
int32_t dvSegmentBits(const DvSegmentCoder* coder, int32_t q) {
  int32_t bits = 0, unused = 0;
  segmentBitsPair(coder, q, q, &bits, &unused);
  return bits;
}

int32_t initDvSegmentCoder(DvSegmentCoder* coder) {
  if (!coder) return -1;
  buildDvCodeTables();
  buildShiftTable();
  // Overwrites any earlier memory pointer, so a coder in use must go through freeDvSegmentCoder
  // first. After a failed allocation the record stays zeroed and can still be passed to that
  // function.
  std::memset(coder, 0, sizeof *coder);
  const size_t coefficientBytes = dvBlocksPerSegment * 64 * sizeof(int16_t);
  const size_t wordBytes = dvBlocksPerSegment * dvWordsPerBlock * sizeof(uint32_t);
  // The extra 16 bytes keep the read-ahead of copyBits inside the allocation, even at the end of
  // the last scratch block.
  const size_t bitBytes = dvBlocksPerSegment * dvBlockScratchBytes + 16;
  void* memory = nullptr;
  if (posix_memalign(&memory, 4096, coefficientBytes + wordBytes + bitBytes) != 0) return -1;
  std::memset(memory, 0, coefficientBytes + wordBytes + bitBytes);
  coder->memory = static_cast<uint8_t*>(memory);
  coder->coefficientStore = reinterpret_cast<int16_t*>(coder->memory);
  coder->wordStore = reinterpret_cast<uint32_t*>(coder->memory + coefficientBytes);
  coder->bitStore = coder->memory + coefficientBytes + wordBytes;
  for (int m = 0; m < 5; ++m)
    for (int b = 0; b < 6; ++b) {
      const int index = 6 * m + b;
      DvBlock& block = coder->macroblocks[m].blocks[b];
      block.coefficients = coder->coefficientStore + 64 * index;
      // This fixed slot only holds until the first encode, which repoints words to tightly packed
      // lists.
      block.words = coder->wordStore + dvWordsPerBlock * index;
    }
  return 0;
}

void freeDvSegmentCoder(DvSegmentCoder* coder) {
  if (!coder) return;
  std::free(coder->memory);
  std::memset(coder, 0, sizeof *coder);
}

void fetchDvSegment420(DvMacroblockFetch* fetch, DvSegmentCoder* coder, int32_t s, int32_t j) {
  const uint8_t* Y = fetch->planes;
  const uint8_t* Cr = Y + 720 * 576;
  const uint8_t* Cb = Cr + 360 * 288;
  const int32_t c = j / 3;
  // Macroblocks run down one column and up the next: j = 3, 4, 5 lie in column 1 at rows 2, 1, 0.
  const int32_t r = (c & 1) ? 2 - j % 3 : j % 3;
  for (int k = 0; k < 5; ++k) {
    int32_t row, column;
    superBlockOf(s, 12, k, &row, &column);
    // A super block is 9 x 3 macroblocks, 144 x 48 luma samples. For s = 0, k = 0, j = 4 this
    // gives luma (304, 112) and chroma (152, 56), exactly half in both directions.
    const int32_t lx = 144 * column + 16 * c, ly = 48 * row + 16 * r;
    const int32_t cx = 72 * column + 8 * c, cy = 24 * row + 8 * r;
    DvMacroblock& mb = coder->macroblocks[k];
    const uint8_t* luma = Y + ly * 720 + lx;
    fetch->entries[k] = {&mb, luma, Cr + cy * 360 + cx};
    loadBlock(mb.blocks[0].coefficients, luma, 720);
    loadBlock(mb.blocks[1].coefficients, luma + 8, 720);
    loadBlock(mb.blocks[2].coefficients, luma + 8 * 720, 720);
    loadBlock(mb.blocks[3].coefficients, luma + 8 * 720 + 8, 720);
    loadBlock(mb.blocks[4].coefficients, Cr + cy * 360 + cx, 360);
    loadBlock(mb.blocks[5].coefficients, Cb + cy * 360 + cx, 360);
  }
}

namespace {
// Luma position of macroblock j inside a 4:1:1 super block of the given column, relative to the
// super block row's first line and the super block's x; 16x16 true for the right-edge ones.
void position411(int32_t column, int32_t j, int32_t* x, int32_t* y, bool* square) {
  *square = false;
  // The last column is 144 samples wide: four strips of 32 take macroblocks 0..23, and the
  // remaining 16 samples hold three 16 x 16 ones.
  if (column == 4 && j >= 24) {
    *square = true;
    *x = 128;
    *y = 16 * (j - 24);
    return;
  }
  const int32_t shifted = (column == 1 || column == 3) ? j + 3 : j;
  const int32_t q = shifted / 6, m = shifted % 6;
  *x = 32 * q;
  *y = 8 * ((q & 1) ? 5 - m : m);
}

// A 16 x 16 luma area has only 4 x 16 chroma samples, so the lower eight lines become the right
// half of the block. loadBlock would not do here: the area starts at chroma x 176 of 180, and
// eight samples would run past the line.
void loadFoldedChroma(int16_t* dst, const uint8_t* src, int32_t stride) {
  for (int r = 0; r < 8; ++r)
    for (int i = 0; i < 4; ++i) {
      dst[8 * r + i] = static_cast<int16_t>(src[r * stride + i] - 128);
      dst[8 * r + 4 + i] = static_cast<int16_t>(src[(r + 8) * stride + i] - 128);
    }
}
}  // namespace

void fetchDvSegment411(DvMacroblockFetch* fetch, DvSegmentCoder* coder, int32_t s, int32_t j) {
  static const int32_t superBlockX[5] = {0, 128, 288, 416, 576};
  const uint8_t* Y = fetch->planes;
  const uint8_t* Cr = Y + 720 * 480;
  const uint8_t* Cb = Cr + 180 * 480;
  for (int k = 0; k < 5; ++k) {
    int32_t row, column;
    superBlockOf(s, 10, k, &row, &column);
    int32_t x, y;
    bool square;
    position411(column, j, &x, &y, &square);
    const int32_t lx = superBlockX[column] + x, ly = 48 * row + y;
    DvMacroblock& mb = coder->macroblocks[k];
    const uint8_t* luma = Y + ly * 720 + lx;
    // Chroma is reduced only horizontally, so the line number stays as it is; lx is a multiple of
    // 16, so the division is exact.
    const int32_t chromaOffset = ly * 180 + lx / 4;
    fetch->entries[k] = {&mb, luma, Cr + chromaOffset};
    if (square) {
      loadBlock(mb.blocks[0].coefficients, luma, 720);
      loadBlock(mb.blocks[1].coefficients, luma + 8, 720);
      loadBlock(mb.blocks[2].coefficients, luma + 8 * 720, 720);
      loadBlock(mb.blocks[3].coefficients, luma + 8 * 720 + 8, 720);
      loadFoldedChroma(mb.blocks[4].coefficients, Cr + chromaOffset, 180);
      loadFoldedChroma(mb.blocks[5].coefficients, Cb + chromaOffset, 180);
    } else {
      for (int b = 0; b < 4; ++b) loadBlock(mb.blocks[b].coefficients, luma + 8 * b, 720);
      loadBlock(mb.blocks[4].coefficients, Cr + chromaOffset, 180);
      loadBlock(mb.blocks[5].coefficients, Cb + chromaOffset, 180);
    }
  }
}

// Needs a fresh fetch for each call, because the samples are overwritten by their weighted
// coefficients.
void encodeDvVideoSegment(DvSegmentCoder* coder, uint8_t* blocks) {
  // Transform, weight, scan and classify every block.
  uint32_t* cursor = coder->wordStore;
  for (int m = 0; m < 5; ++m)
    for (int b = 0; b < 6; ++b) {
      DvBlock& block = coder->macroblocks[m].blocks[b];
      imaging::forwardDct8x8(block.coefficients);
      imaging::multiplyScaled16(dvWeights88, block.coefficients, 64, 16);
      block.mode = 0;
      block.words = cursor;
      const uint16_t largest = zigzagDvBlock(&cursor, block.coefficients, dvZigzag88);
      // The cursor has also passed the DC and the end marker, which are not counted.
      block.wordCount = static_cast<int32_t>(cursor - block.words) - 2;
      block.cls = dvBlockClass(b, largest);
    }

  // Step from the previous segment's number: down to the first that fits, or up while the next
  // one still fits.
  int32_t q = dvQuantizerNumber;
  // The number is a global that other code can set, and it indexes the shift table.
  if (q < 0) q = 0;
  if (q > 15) q = 15;
  int32_t bitsQ = 0, bitsNext = 0;
  segmentBitsPair(coder, q, q < 15 ? q + 1 : q, &bitsQ, &bitsNext);
  if (bitsQ > segmentBitBudget) {
    // Down one number at a time, two numbers per walk.
    while (q > 0) {
      int32_t below = 0, belowThat = 0;
      // Example: starting at 8, this counts 7 and 6; if 7 is too large and 6 fits, the search ends
      // at 6. Smaller numbers mean larger shifts and so fewer bits.
      segmentBitsPair(coder, q - 1, q > 1 ? q - 2 : 0, &below, &belowThat);
      --q;
      if (below <= segmentBitBudget) break;
      // Number 0 is taken even if the segment is still over budget; distribute then stops when the
      // spare areas are full, and the remaining bits are not placed.
      if (q == 0) break;
      --q;
      if (belowThat <= segmentBitBudget) break;
    }
  } else {
    // Up while the next number still fits.
    while (q < 15 && bitsNext <= segmentBitBudget) {
      ++q;
      if (q == 15) break;
      int32_t after = 0, afterThat = 0;
      // Counts the next two numbers. If 9 and 10 fit but 11 does not, a start at 8 moves to 9,
      // then 10, and the count for 11 carried in bitsNext ends the loop.
      segmentBitsPair(coder, q + 1, q < 14 ? q + 2 : q + 1, &after, &afterThat);
      if (after > segmentBitBudget) break;
      ++q;
      if (q == 15) break;
      bitsNext = afterThat;
    }
  }
  dvQuantizerNumber = q;

  BlockBits bits[5][6];
  for (int m = 0; m < 5; ++m) {
    uint8_t* dif = blocks + 80 * m;
    dif[3] = static_cast<uint8_t>(q);
    for (int b = 0; b < 6; ++b) {
      const DvBlock& block = coder->macroblocks[m].blocks[b];
      uint8_t* scratch = coder->bitStore + dvBlockScratchBytes * (6 * m + b);
      const int32_t total = writeBlock(block, shiftByPosition[q][block.cls], scratch);
      coder->bitCount[6 * m + b] = total;
      BlockBits& bb = bits[m][b];
      bb.area = dif + areaByteOffset[b];
      bb.scratch = scratch;
      bb.capacity = areaCapacityBits[b];
      bb.total = total;
      bb.used = total < bb.capacity ? total : bb.capacity;
      // Also set for blocks that fit; next is then not below total, so they never count as
      // overflow.
      bb.next = bb.capacity;
      // The block's own bits, then zeros up to the end of its area.
      const int32_t areaBytes = bb.capacity / 8;
      const int32_t fullBytes = bb.used / 8;
      std::memcpy(bb.area, scratch, static_cast<size_t>(fullBytes));
      int32_t i = fullBytes;
      if (bb.used & 7) {
        // Keeps the top used & 7 bits: with 3 in use the mask's low byte is 0xE0. The rest of the
        // area must be zero because copyBits ORs into it.
        bb.area[i] = static_cast<uint8_t>(scratch[i] & (0xFF00u >> (bb.used & 7)));
        ++i;
      }
      if (i < areaBytes) std::memset(bb.area + i, 0, static_cast<size_t>(areaBytes - i));
    }
  }

  // Overflow first into room inside its own macroblock, then anywhere in the segment.
  BlockBits* spare[30];
  BlockBits* over[30];
  for (int m = 0; m < 5; ++m) {
    int nSpare = 0, nOver = 0;
    for (int b = 0; b < 6; ++b) {
      BlockBits& bb = bits[m][b];
      // A block that fills its area exactly enters neither list, and none can be in both.
      if (bb.used < bb.capacity) spare[nSpare++] = &bb;
      if (bb.total > bb.capacity) over[nOver++] = &bb;
    }
    if (nSpare && nOver) distribute(spare, nSpare, over, nOver);
  }
  int nSpare = 0, nOver = 0;
  for (int m = 0; m < 5; ++m)
    for (int b = 0; b < 6; ++b) {
      BlockBits& bb = bits[m][b];
      if (bb.used < bb.capacity) spare[nSpare++] = &bb;
      // Tests next rather than the capacity, since the first pass may already have placed all the
      // overflow of this block.
      if (bb.next < bb.total) over[nOver++] = &bb;
    }
  // The area capacities add up to the budget, so when the chosen number fits, this pass finds room
  // for every remaining bit.
  if (nSpare && nOver) distribute(spare, nSpare, over, nOver);
}

}  // namespace video
