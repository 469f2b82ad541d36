// Tables of the 25 Mbit/s DV video format (IEC 61834-2, SMPTE 314M).

#include "video/dv_tables.h"

namespace video {

const uint8_t dvZigzag88[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// Positions 1..5 are area 0, 6..20 area 1, 21..42 area 2, 43..63 area 3 (the DC is not coded
// through the areas).
const uint8_t dvAreaOfPosition[64] = {
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
};

const int16_t dvWeights88[64] = {
    16384, 32138, 30273, 29490, 28672, 27867, 25079, 23624,
    32138, 31521, 29692, 28924, 28121, 27331, 24598, 23171,
    30273, 29692, 27969, 27246, 26490, 25746, 23171, 21826,
    29490, 28924, 27246, 26541, 25804, 25080, 22571, 21261,
    28672, 28121, 26490, 25804, 25088, 24384, 21945, 20671,
    27867, 27331, 25746, 25080, 24384, 23699, 21328, 20091,
    25079, 24598, 23171, 22571, 21945, 21328, 19195, 18081,
    23624, 23171, 21826, 21261, 20671, 20091, 18081, 17032,
};

namespace {

// The quantisation step table as shifts: row = quantiser number plus the class offset, so one
// row serves the classes at staggered numbers; class 3 takes one more shift on top.
const uint8_t quantShiftRows[22][4] = {
    {3, 3, 4, 4}, {3, 3, 4, 4}, {2, 3, 3, 4}, {2, 3, 3, 4}, {2, 2, 3, 3}, {2, 2, 3, 3},
    {1, 2, 2, 3}, {1, 2, 2, 3}, {1, 1, 2, 2}, {1, 1, 2, 2}, {0, 1, 1, 2}, {0, 1, 1, 2},
    {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
};
const uint8_t classRowOffset[4] = {6, 3, 0, 1};

// The variable-length code table of the standard: run, amplitude, code length without the sign
// bit, code. Amplitude 0 entries are run-only codes: run r stands for r + 1 zero coefficients
// and has no sign bit. Runs 6..61 of amplitude 0 (13 bits) and run-0 amplitudes 23..255
// (escape, 15 bits) follow a rule and are generated.
struct VlcEntry {
  uint8_t run, amplitude, length;
  uint16_t code;
};
const VlcEntry vlcTable[] = {
    {0, 1, 2, 0x0},     {0, 2, 3, 0x2},     {1, 1, 4, 0x7},     {0, 3, 4, 0x8},
    {0, 4, 4, 0x9},     {2, 1, 5, 0x14},    {1, 2, 5, 0x15},    {0, 5, 5, 0x16},
    {0, 6, 5, 0x17},    {3, 1, 6, 0x30},    {4, 1, 6, 0x31},    {0, 7, 6, 0x32},
    {0, 8, 6, 0x33},    {5, 1, 7, 0x68},    {6, 1, 7, 0x69},    {2, 2, 7, 0x6a},
    {1, 3, 7, 0x6b},    {1, 4, 7, 0x6c},    {0, 9, 7, 0x6d},    {0, 10, 7, 0x6e},
    {0, 11, 7, 0x6f},   {7, 1, 8, 0xe0},    {8, 1, 8, 0xe1},    {9, 1, 8, 0xe2},
    {10, 1, 8, 0xe3},   {3, 2, 8, 0xe4},    {4, 2, 8, 0xe5},    {2, 3, 8, 0xe6},
    {1, 5, 8, 0xe7},    {1, 6, 8, 0xe8},    {1, 7, 8, 0xe9},    {0, 12, 8, 0xea},
    {0, 13, 8, 0xeb},   {0, 14, 8, 0xec},   {0, 15, 8, 0xed},   {0, 16, 8, 0xee},
    {0, 17, 8, 0xef},   {11, 1, 9, 0x1e0},  {12, 1, 9, 0x1e1},  {13, 1, 9, 0x1e2},
    {14, 1, 9, 0x1e3},  {5, 2, 9, 0x1e4},   {6, 2, 9, 0x1e5},   {3, 3, 9, 0x1e6},
    {4, 3, 9, 0x1e7},   {2, 4, 9, 0x1e8},   {2, 5, 9, 0x1e9},   {1, 8, 9, 0x1ea},
    {0, 18, 9, 0x1eb},  {0, 19, 9, 0x1ec},  {0, 20, 9, 0x1ed},  {0, 21, 9, 0x1ee},
    {0, 22, 9, 0x1ef},  {5, 3, 10, 0x3e0},  {3, 4, 10, 0x3e1},  {3, 5, 10, 0x3e2},
    {2, 6, 10, 0x3e3},  {1, 9, 10, 0x3e4},  {1, 10, 10, 0x3e5}, {1, 11, 10, 0x3e6},
    {0, 0, 11, 0x7ce},  {1, 0, 11, 0x7cf},  {6, 3, 11, 0x7d0},  {4, 4, 11, 0x7d1},
    {3, 6, 11, 0x7d2},  {1, 12, 11, 0x7d3}, {1, 13, 11, 0x7d4}, {1, 14, 11, 0x7d5},
    {2, 0, 12, 0xfac},  {3, 0, 12, 0xfad},  {4, 0, 12, 0xfae},  {5, 0, 12, 0xfaf},
    {7, 2, 12, 0xfb0},  {8, 2, 12, 0xfb1},  {9, 2, 12, 0xfb2},  {10, 2, 12, 0xfb3},
    {7, 3, 12, 0xfb4},  {8, 3, 12, 0xfb5},  {4, 5, 12, 0xfb6},  {3, 7, 12, 0xfb7},
    {2, 7, 12, 0xfb8},  {2, 8, 12, 0xfb9},  {2, 9, 12, 0xfba},  {2, 10, 12, 0xfbb},
    {2, 11, 12, 0xfbc}, {1, 15, 12, 0xfbd}, {1, 16, 12, 0xfbe}, {1, 17, 12, 0xfbf},
};

bool tablesBuilt = false;

}  // namespace

DvCode dvCodes[63][256];
uint8_t dvCodeLengthWithSign[63][256];

int dvQuantShift(int q, int cls, int area) {
  return quantShiftRows[q + classRowOffset[cls]][area] + (cls == 3 ? 1 : 0);
}

bool dvCodeTablesBuilt() { return tablesBuilt; }

void buildDvCodeTables() {
  if (tablesBuilt) return;
  static DvCode own[63][256];
  DvCode runOnly[63] = {};  // index: number of zeros (1..62)
  for (const VlcEntry& e : vlcTable) {
    if (e.amplitude == 0) runOnly[e.run + 1] = {e.code, e.length};
    else own[e.run][e.amplitude] = {e.code, e.length};
  }
  for (int r = 6; r <= 61; ++r) runOnly[r + 1] = {0x1F80u | static_cast<uint32_t>(r), 13};
  for (int a = 23; a < 256; ++a) own[0][a] = {0x7F00u | static_cast<uint32_t>(a), 15};
  for (int z = 0; z < 63; ++z) {
    dvCodes[z][0] = {0, 0};
    for (int a = 1; a < 256; ++a) {
      if (own[z][a].length) {
        dvCodes[z][a] = own[z][a];
      } else {
        // z zeros as a run-only code, then the amplitude with no run; the sign follows it.
        const DvCode& run = runOnly[z];
        const DvCode& amp = own[0][a];
        dvCodes[z][a] = {(run.bits << amp.length) | amp.bits,
                         static_cast<uint8_t>(run.length + amp.length)};
      }
      dvCodeLengthWithSign[z][a] = static_cast<uint8_t>(dvCodes[z][a].length + 1);
    }
  }
  tablesBuilt = true;
}

}  // namespace video
