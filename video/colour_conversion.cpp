// Colour conversion for DV frames.

#include "video/colour_conversion.h"

#include <cmath>

namespace video {

// Converts packed blue-green-red frames to planar Y, Cr, Cb with 4:2:0 or 4:1:1 chroma, and packed
// Y, Cb, Cr, A pixels back to RGB with alpha. The forward path sends each channel through
// gammaTable and precomputed weights, then writes the planes to the shared yuvFrameBuffer, where
// the next conversion overwrites them. The forward converters build the tables themselves on first
// use. The backward path uses neither the tables nor the buffer, and its full-range formula does
// not undo the forward conversion.
int32_t gammaTable[256];
uint8_t yuvFrameBuffer[yuvFrameBufferSize];

namespace {

bool gammaTableBuilt = false;

// Products of the curve's entries with the conversion weights, per input byte: the same
// single- and double-precision products the per-pixel formulas compute, looked up instead.
struct WeightTables {
  float lumaR[256], lumaG[256], lumaB[256];
  double vR[256], vG[256], vB[256];
  double uR[256], uG[256], uB[256];
};
WeightTables weights;

// Reads gammaTable, so the curve must be filled before this runs.
void buildWeightTables() {
  for (int i = 0; i < 256; ++i) {
    const int32_t c = gammaTable[i];
    weights.lumaR[i] = 0.257f * static_cast<float>(c);
    weights.lumaG[i] = 0.504f * static_cast<float>(c);
    weights.lumaB[i] = 0.098f * static_cast<float>(c);
    weights.vR[i] = 0.439 * c;
    weights.vG[i] = 0.368 * c;
    weights.vB[i] = 0.071 * c;
    weights.uB[i] = 0.439 * c;
    weights.uG[i] = 0.291 * c;
    weights.uR[i] = 0.148 * c;
  }
}

// Luma and the two truncated chroma terms of one pixel.
struct PixelTerms {
  uint8_t y;
  int32_t v;
  int32_t u;
};

inline PixelTerms convertPixel(const uint8_t* p) {
  const uint8_t b = p[0], g = p[1], r = p[2];
  // Single precision in this order: ((G + R) + B) + 16.
  const float luma = ((weights.lumaG[g] + weights.lumaR[r]) + weights.lumaB[b]) + 16.0f;
  PixelTerms t;
  // Truncated, not rounded. White gives 0.859 x 255 + 16 = 235.045, stored as 235, and black gives
  // 16, so the value fits a byte without clamping.
  t.y = static_cast<uint8_t>(static_cast<int32_t>(luma));
  // Truncation is toward zero, so both chroma terms stay within -111 to 111: pure red gives 0.439
  // x 255 = 111.945, hence 111.
  t.v = static_cast<int32_t>((weights.vR[r] - weights.vG[g]) - weights.vB[b]);
  t.u = static_cast<int32_t>(weights.uB[b] - (weights.uG[g] + weights.uR[r]));
  return t;
}

// The shift rounds down, also for negative sums: -5 becomes -2, then 126. Four terms of at most
// 111 in size give 17 to 239, so no clamp is needed.
inline uint8_t chromaByte(int32_t sumOfFour) { return static_cast<uint8_t>((sumOfFour >> 2) + 128); }

inline uint8_t clampByte(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// 16.16 fixed point: 91881 / 65536 is about 1.402. Results can leave the byte range, for example Y
// = 255 with Cr = 255 gives red 255 + 178 = 433, so callers clamp them.
void yuvaToRgb(const uint8_t* s, int32_t* r, int32_t* g, int32_t* b) {
  const int32_t Y = s[0], d = s[1] - 128, e = s[2] - 128;
  *r = Y + ((e * 91881) >> 16);
  *g = Y - ((d * 22551) >> 16) - ((e * 46799) >> 16);
  *b = Y + ((d * 116130) >> 16);
}

}  // namespace

void buildGammaTable() {
  if (gammaTableBuilt) return;
  for (int i = 0; i < 256; ++i) {
    const double x = i / 255.0;
    const double y = x < 0.018 ? 4.5 * x : std::pow(x, 1.15);
    // Truncated to an integer: entry 128 becomes 115 (from 115.4), while 255 stays 255.
    gammaTable[i] = static_cast<int32_t>(y * 255.0);
  }
  buildWeightTables();
  gammaTableBuilt = true;
}

int32_t rgbToYuv420(const uint8_t* frame, int32_t w, int32_t h) {
  if (!frame || w < 2 || h < 2) return -1;
  // Computed in 64 bits so that huge sizes cannot wrap past the check; passing it also makes the
  // 32-bit w * h below safe from overflow. A 720 x 576 frame needs 414720 + 2 x 103680 = 622080
  // bytes, exactly the buffer.
  if (static_cast<int64_t>(w) * h + 2 * ((static_cast<int64_t>(w) * h) / 4) > yuvFrameBufferSize) return -1;
  buildGammaTable();
  uint8_t* Y = yuvFrameBuffer;
  uint8_t* Cr = yuvFrameBuffer + w * h;
  uint8_t* Cb = Cr + (w * h) / 4;
  // Chroma rows are packed at this width. With odd sizes, the luma bytes of the skipped column or
  // row keep their earlier contents.
  const int32_t cw = w / 2;
  for (int32_t j = 0; j < h / 2; ++j) {
    const uint8_t* row0 = frame + static_cast<int64_t>(2 * j) * w * 3;
    const uint8_t* row1 = row0 + static_cast<int64_t>(w) * 3;
    uint8_t* y0 = Y + static_cast<int64_t>(2 * j) * w;
    uint8_t* y1 = y0 + w;
    for (int32_t k = 0; k < cw; ++k) {
      const PixelTerms a = convertPixel(row0 + 6 * k), b = convertPixel(row0 + 6 * k + 3);
      const PixelTerms c = convertPixel(row1 + 6 * k), d = convertPixel(row1 + 6 * k + 3);
      y0[2 * k] = a.y;
      y0[2 * k + 1] = b.y;
      y1[2 * k] = c.y;
      y1[2 * k + 1] = d.y;
      // The four terms, already truncated one by one, are summed first and divided once.
      Cr[j * cw + k] = chromaByte(a.v + b.v + c.v + d.v);
      Cb[j * cw + k] = chromaByte(a.u + b.u + c.u + d.u);
    }
  }
  return 0;
}

int32_t rgbToYuv411(const uint8_t* frame, int32_t w, int32_t h) {
  if (!frame || w < 4 || h < 1) return -1;
  if (static_cast<int64_t>(w) * h + 2 * ((static_cast<int64_t>(w) * h) / 4) > yuvFrameBufferSize) return -1;
  buildGammaTable();
  uint8_t* Y = yuvFrameBuffer;
  uint8_t* Cr = yuvFrameBuffer + w * h;
  uint8_t* Cb = Cr + (w * h) / 4;
  // One to three columns left over when w is not a multiple of 4 are not converted. For 720 x 480,
  // 180 x 480 = 86400 samples fill each chroma plane exactly.
  const int32_t cw = w / 4;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = frame + static_cast<int64_t>(y) * w * 3;
    uint8_t* yRow = Y + static_cast<int64_t>(y) * w;
    for (int32_t k = 0; k < cw; ++k) {
      int32_t v = 0, u = 0;
      for (int32_t i = 0; i < 4; ++i) {
        const PixelTerms t = convertPixel(row + 3 * (4 * k + i));
        yRow[4 * k + i] = t.y;
        v += t.v;
        u += t.u;
      }
      Cr[y * cw + k] = chromaByte(v);
      Cb[y * cw + k] = chromaByte(u);
    }
  }
  return 0;
}

void yuvaToBgra(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height) {
  if (!source || !destination || width <= 0 || height <= 0) return;
  const int64_t n = static_cast<int64_t>(width) * height;
  for (int64_t i = 0; i < n; ++i) {
    int32_t r, g, b;
    yuvaToRgb(source + 4 * i, &r, &g, &b);
    destination[4 * i] = clampByte(b);
    destination[4 * i + 1] = clampByte(g);
    destination[4 * i + 2] = clampByte(r);
    destination[4 * i + 3] = source[4 * i + 3];
  }
}

void yuvaToArgb(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height) {
  if (!source || !destination || width <= 0 || height <= 0) return;
  const int64_t n = static_cast<int64_t>(width) * height;
  for (int64_t i = 0; i < n; ++i) {
    int32_t r, g, b;
    yuvaToRgb(source + 4 * i, &r, &g, &b);
    // Alpha is read before blue overwrites byte 3, so the order matters if source and destination
    // are the same buffer.
    destination[4 * i] = source[4 * i + 3];
    destination[4 * i + 1] = clampByte(r);
    destination[4 * i + 2] = clampByte(g);
    destination[4 * i + 3] = clampByte(b);
  }
}

}  // namespace video
