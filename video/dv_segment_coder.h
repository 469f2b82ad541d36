// Coding of DV video segments: the fetch of five macroblocks from the planar frame, transform
// and weighting, classes, the quantiser search against the segment's bit budget, the
// variable-length codes and the distribution of their bits over the five DIF blocks.
#pragma once

#include <cstdint>

namespace video {

// Quantiser number chosen for the last coded segment; the next segment's search starts here.
extern int32_t dvQuantizerNumber;

// One 8x8 block of a macroblock.
struct DvBlock {
  int16_t* coefficients;  // 64 values: samples - 128, then weighted DCT coefficients
  uint8_t mode;           // always 0 (8-8 DCT)
  uint8_t cls;            // class 0..3
  uint32_t* words;        // the block's word list in the segment's word store
  int32_t wordCount;      // entries after the DC, end marker excluded
};

// Macroblock: Y0, Y1, Y2, Y3, Cr, Cb.
struct DvMacroblock {
  DvBlock blocks[6];
};

constexpr int dvBlocksPerSegment = 30;
constexpr int dvWordsPerBlock = 65;        // DC, up to 63 coefficients, end marker
constexpr int dvBlockScratchBytes = 256;   // more than the longest possible coded block

struct DvSegmentCoder {
  DvMacroblock macroblocks[5];
  uint8_t* memory;         // one page-aligned work area holding everything below
  int16_t* coefficientStore;  // 30 blocks of 64
  uint32_t* wordStore;     // 30 blocks of dvWordsPerBlock
  uint8_t* bitStore;       // 30 blocks of dvBlockScratchBytes, big-endian
  int32_t bitCount[dvBlocksPerSegment];
};

struct DvMacroblockFetch;
using DvFetchFunction = void (*)(DvMacroblockFetch* fetch, DvSegmentCoder* coder, int32_t sequence,
                                 int32_t segment);

struct DvFetchEntry {
  DvMacroblock* macroblock;
  const uint8_t* luma;
  const uint8_t* chroma;
};

struct DvMacroblockFetch {
  DvFetchFunction fetch;   // 4:1:1 for 480 lines, 4:2:0 otherwise
  const uint8_t* planes;   // the frame's Y, Cr, Cb planes
  DvFetchEntry entries[5];
};

// The fetch functions: fill the five macroblocks of segment j of sequence s.
void fetchDvSegment420(DvMacroblockFetch* fetch, DvSegmentCoder* coder, int32_t sequence,
                       int32_t segment);
void fetchDvSegment411(DvMacroblockFetch* fetch, DvSegmentCoder* coder, int32_t sequence,
                       int32_t segment);

// Builds the code tables when they do not exist yet, allocates the work memory and links the
// block records; 0, or -1 when the allocation fails.
int32_t initDvSegmentCoder(DvSegmentCoder* coder);
// Frees the work memory and clears the record.
void freeDvSegmentCoder(DvSegmentCoder* coder);

// Writes the block's zig-zag word list at *cursor (advanced past it) and returns the largest
// AC magnitude. Entry 0 is the DC; each further entry holds magnitude (bits 16..31), sign
// (bit 15), position (bits 8..14) and the zeros before it (bits 0..7); 0x4000 ends the list.
uint16_t zigzagDvBlock(uint32_t** cursor, const int16_t* coefficients, const uint8_t* zigzag);

// Codes the fetched segment into its five DIF blocks (bytes 3..79 of each) at `blocks`.
void encodeDvVideoSegment(DvSegmentCoder* coder, uint8_t* blocks);

// Class of a block from its largest weighted AC magnitude; blockIndex 0..3 luma, 4 Cr, 5 Cb.
uint8_t dvBlockClass(int blockIndex, uint16_t largestAc);

// Bits the segment takes at quantiser number q (16 per block plus the codes).
int32_t dvSegmentBits(const DvSegmentCoder* coder, int32_t q);

}  // namespace video
