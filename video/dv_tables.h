// Tables of the 25 Mbit/s DV video format: zig-zag order, areas, quantisation shifts, the
// 8-8 weighting table, and the variable-length codes of every (run, amplitude) pair.
#pragma once

#include <cstdint>

namespace video {

// Zig-zag order of the 8-8 DCT mode: position p (0..63) reads coefficient dvZigzag88[p].
extern const uint8_t dvZigzag88[64];
// Area (0..3) of each zig-zag position.
extern const uint8_t dvAreaOfPosition[64];
// Weights of the 8-8 mode times 65536, row-major (vertical frequency, horizontal frequency).
extern const int16_t dvWeights88[64];

// Right shift applied to an amplitude in area `area` of a block of class `cls` at quantiser
// number q (0..15); the quantisation step is 2^shift.
int dvQuantShift(int q, int cls, int area);

// Code of z zero coefficients followed by amplitude a (z 0..62, a 1..255), without the sign bit
// that follows it: a code of its own, or the run-only code for z zeros and the code of (0, a).
struct DvCode {
  uint32_t bits;
  uint8_t length;  // bits of the code, sign excluded
};

// The code table, built once per process by buildDvCodeTables.
extern DvCode dvCodes[63][256];
// The same lengths plus the sign bit, compact for the bit counts of the quantiser search.
extern uint8_t dvCodeLengthWithSign[63][256];
void buildDvCodeTables();
bool dvCodeTablesBuilt();

constexpr uint32_t dvEndOfBlock = 0x6;  // 0110
constexpr int dvEndOfBlockLength = 4;

}  // namespace video
