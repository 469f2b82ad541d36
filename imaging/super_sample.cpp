// Super-sampling reduction: every destination pixel is the area-weighted average of the source
// pixels under its box. Whole ratios run on integer sums, fractional axes on float weights.

#include <cmath>
#include <new>
#include <vector>

#include "imaging/imaging_memory.h"
#include "imaging/resize_common.h"

namespace imaging {
namespace detail {
namespace {

// Shrinks a region by adding source rows into one accumulator line per destination row, then
// adding runs of its columns and scaling by the product of the factors. superSampleResize takes
// the clipped geometry from checkResizeArguments and picks a path: two whole ratios index their
// boxes directly and sum integers, otherwise each axis gets a box list that is walked with float
// sums. Row weights apply while accumulating and column weights afterwards, so a pixel at a box
// corner gets the product of both.
constexpr double epsilon = 0.0000001;

// One unit (column or row) of a box with its weight.
struct BoxUnit {
  int32_t unit;
  double weight;
};

// The boxes of one axis as runs in a flat list: box i holds units[first[i] .. first[i+1]).
struct AxisBoxes {
  std::vector<BoxUnit> units;
  // Has one entry more than there are boxes, so first[i + 1] is valid for the last box too.
  std::vector<int32_t> first;
};

// Gives box i the n units from i * n on at full weight, so a whole axis can run through the
// weighted loops when the other axis is fractional.
void buildWholeBoxes(int32_t count, int32_t n, AxisBoxes* boxes) {
  boxes->units.reserve(static_cast<size_t>(count) * n);
  for (int32_t i = 0; i < count; ++i) {
    boxes->first.push_back(static_cast<int32_t>(boxes->units.size()));
    for (int32_t k = 0; k < n; ++k) boxes->units.push_back({i * n + k, 1.0});
  }
  boxes->first.push_back(static_cast<int32_t>(boxes->units.size()));
}

// Fractional axis: a unit cut by a box edge is shared, its parts weighted by the overlap.
void buildFractionalBoxes(int32_t count, double r, AxisBoxes* boxes) {
  int32_t next = 0;  // first unit not yet consumed
  // Share of unit `next` that the previous box took. With r = 2.5, box 0 gets units 0 and 1 whole
  // and 0.5 of unit 2; box 1 gets the other 0.5 of unit 2, then units 3 and 4, and ends with f =
  // 0.
  double f = 0.0;
  for (int32_t i = 0; i < count; ++i) {
    boxes->first.push_back(static_cast<int32_t>(boxes->units.size()));
    if (i == 0) {
      const int32_t n = static_cast<int32_t>(std::floor(r));
      for (int32_t k = 0; k < n; ++k) boxes->units.push_back({next++, 1.0});
      f = r - n;
      if (f != 0.0) boxes->units.push_back({next, f});
      continue;
    }
    // What the previous box left of the shared unit; after f = 0 this is 1 and the unit is taken
    // whole.
    const double K = 1.0 - f;
    if (K > epsilon) {
      boxes->units.push_back({next, K});
      ++next;
    } else if (f > epsilon) {
      // The previous box already took the shared unit whole; it must not count twice.
      ++next;
    }
    const double t = r - K;
    // Without epsilon, a t of 1.9999999999 from rounding would floor to 1 and leave almost a whole
    // unit as a fraction. With it n is 2, and f lands just below 0 and adds no unit.
    const int32_t n = static_cast<int32_t>(std::floor(t + epsilon));
    for (int32_t k = 0; k < n; ++k) boxes->units.push_back({next++, 1.0});
    f = t - n;
    if (f > epsilon) boxes->units.push_back({next, f});
  }
  boxes->first.push_back(static_cast<int32_t>(boxes->units.size()));
}

inline uint8_t toByte(double v) {
  const double r = v + 0.5;
  // Written as a negation so that NaN also gives 0 instead of reaching the integer cast.
  if (!(r > 0)) return 0;
  if (r >= 255.0) return 255;
  return static_cast<uint8_t>(static_cast<int32_t>(r));
}

}  // namespace

ImagingStatus superSampleResize(const uint8_t* src, ImageSize srcSize, int32_t srcStep,
                                const ImageRect& srcRoi, uint8_t* dst, int32_t dstStep,
                                ImageSize dstSize, double xFactor, double yFactor,
                                int32_t channels) {
  ResizeGeometry g{};
  ImagingStatus status =
      checkResizeArguments(src, srcSize, srcRoi, dst, dstSize, xFactor, yFactor, false, 0, &g);
  if (status != ImagingOk) return status;
  const uint8_t* origin =
      src + static_cast<int64_t>(g.roiY) * srcStep + static_cast<int64_t>(g.roiX) * channels;

  const double xr = 1.0 / xFactor, yr = 1.0 / yFactor;
  // Reciprocal of the box area, which turns a sum into an average: factors 0.5 and 0.25 give 1/8
  // for a box of 2 by 4 pixels.
  const double area = xFactor * yFactor;
  const int32_t nx = static_cast<int32_t>(std::floor(xr)), ny = static_cast<int32_t>(std::floor(yr));
  double dWidth = std::trunc((g.dstW + 1.0) * xr) + 1.0;
  // Compared as a double, so a width too large for int32_t is clamped before the conversion.
  const int32_t D = dWidth >= g.roiW ? g.roiW : static_cast<int32_t>(dWidth);
  const bool xFractional = xr - std::trunc(xr) >= epsilon;
  const bool yFractional = yr - std::trunc(yr) >= epsilon;
  const int mode = 2 * (xFractional ? 1 : 0) + (yFractional ? 1 : 0);
  // Keeps 4 * accCount, the byte count passed to zeroFill, within int32_t: 4 * 0x1FFFFFFF is
  // 0x7FFFFFFC.
  if (static_cast<int64_t>(D) * channels > 0x1FFFFFFF) return ImagingOutOfMemory;
  const int32_t accCount = D * channels;

  if (mode == 0) {
    int32_t* acc = allocInt32s(accCount);
    if (!acc) return ImagingOutOfMemory;
    for (int32_t k = 0; k < g.dstH; ++k) {
      zeroFill(acc, 4 * accCount);
      for (int32_t r = 0; r < ny; ++r) {
        const int32_t row = k * ny + r;
        if (row >= g.roiH) break;  // outside the region: contributes 0
        const uint8_t* s = origin + static_cast<int64_t>(row) * srcStep;
        for (int32_t v = 0; v < accCount; ++v) acc[v] += s[v];
      }
      uint8_t* out = dst + static_cast<int64_t>(k) * dstStep;
      for (int32_t i = 0; i < g.dstW; ++i) {
        for (int32_t c = 0; c < channels; ++c) {
          uint32_t sum = 0;
          for (int32_t u = i * nx; u < i * nx + nx && u < D; ++u) sum += static_cast<uint32_t>(acc[u * channels + c]);
          out[i * channels + c] = toByte(sum * area);
        }
      }
    }
    freeImagingBuffer(acc);
    return ImagingOk;
  }

  // Built before acc is allocated, so the return on bad_alloc has no buffer to free.
  AxisBoxes columns, rows;
  try {
    if (xFractional) buildFractionalBoxes(g.dstW, xr, &columns);
    else buildWholeBoxes(g.dstW, nx, &columns);
    if (yFractional) buildFractionalBoxes(g.dstH, yr, &rows);
    else buildWholeBoxes(g.dstH, ny, &rows);
  } catch (const std::bad_alloc&) {
    return ImagingOutOfMemory;
  }

  float* acc = allocFloat32s(accCount);
  if (!acc) return ImagingOutOfMemory;
  for (int32_t k = 0; k < g.dstH; ++k) {
    zeroFill(acc, 4 * accCount);
    for (int32_t e = rows.first[k]; e < rows.first[k + 1]; ++e) {
      const BoxUnit& unit = rows.units[e];
      if (unit.unit >= g.roiH) continue;
      const uint8_t* s = origin + static_cast<int64_t>(unit.unit) * srcStep;
      if (unit.weight == 1.0) {
        for (int32_t v = 0; v < accCount; ++v) acc[v] += static_cast<float>(s[v]);
      } else {
        for (int32_t v = 0; v < accCount; ++v) acc[v] += static_cast<float>(s[v] * unit.weight);
      }
    }
    uint8_t* out = dst + static_cast<int64_t>(k) * dstStep;
    for (int32_t i = 0; i < g.dstW; ++i) {
      for (int32_t c = 0; c < channels; ++c) {
        float sum = 0.0f;
        for (int32_t e = columns.first[i]; e < columns.first[i + 1]; ++e) {
          const BoxUnit& unit = columns.units[e];
          if (unit.unit >= D) continue;
          const float a = acc[unit.unit * channels + c];
          sum += unit.weight == 1.0 ? a : static_cast<float>(a * unit.weight);
        }
        out[i * channels + c] = toByte(static_cast<double>(sum) * area);
      }
    }
  }
  freeImagingBuffer(acc);
  return ImagingOk;
}

}  // namespace detail
}  // namespace imaging
