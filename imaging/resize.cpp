// Resize entries, their argument checks and the Nearest and Linear methods.

#include "imaging/resize.h"

#include <cstring>
#include <initializer_list>

#include "imaging/imaging_memory.h"
#include "imaging/resize_common.h"

namespace imaging {
namespace detail {

namespace {
// The scaled extent of one axis: n pixels when the scaled region is at least one pixel, one
// pixel down to half a pixel, ImagingRegionTooSmall below.
ImagingStatus effectiveExtent(int32_t roi, double factor, int32_t limit, int32_t* out) {
  const double s = roi * factor + 0.0000001;
  const double n = s;  // truncated below; kept in double so huge factors do not overflow
  if (n >= limit) {
    *out = limit;
  } else if (n >= 1.0) {
    *out = static_cast<int32_t>(n);
  } else if (s < 0.5) {
    return ImagingRegionTooSmall;
  } else {
    *out = 1;
  }
  return ImagingOk;
}
}  // namespace

ImagingStatus checkResizeArguments(const uint8_t* src, ImageSize srcSize, const ImageRect& srcRoi,
                                   const uint8_t* dst, ImageSize dstSize, double xFactor,
                                   double yFactor, bool checkInterpolation, int32_t interpolation,
                                   ResizeGeometry* g) {
  if (!src || !dst) return ImagingNullPointer;
  if (srcSize.width <= 0 || srcSize.height <= 0) return ImagingBadSize;
  if (srcRoi.x < 0 || srcRoi.y < 0) return ImagingBadSize;
  if (srcRoi.width <= 0 || srcRoi.height <= 0) return ImagingBadSize;
  if (srcRoi.x >= srcSize.width || srcRoi.y >= srcSize.height) return ImagingRegionOutside;
  if (dstSize.width <= 0 || dstSize.height <= 0) return ImagingBadSize;
  // Written so that a NaN factor is refused as well.
  if (!(xFactor > 0) || !(yFactor > 0)) return ImagingBadFactor;
  if (checkInterpolation && interpolation != Nearest && interpolation != Linear)
    return ImagingBadInterpolation;
  g->roiX = srcRoi.x;
  g->roiY = srcRoi.y;
  g->roiW = srcRoi.width;
  g->roiH = srcRoi.height;
  if (static_cast<int64_t>(g->roiX) + g->roiW > srcSize.width) g->roiW = srcSize.width - g->roiX;
  if (static_cast<int64_t>(g->roiY) + g->roiH > srcSize.height) g->roiH = srcSize.height - g->roiY;
  ImagingStatus status = effectiveExtent(g->roiW, xFactor, dstSize.width, &g->dstW);
  if (status != ImagingOk) return status;
  return effectiveExtent(g->roiH, yFactor, dstSize.height, &g->dstH);
}

}  // namespace detail

namespace {

using detail::ResizeGeometry;

void resizeNearest(const uint8_t* origin, int32_t srcStep, uint8_t* dst, int32_t dstStep,
                   const ResizeGeometry& g, double xFactor, double yFactor, int channels,
                   const int32_t* columnOffsets, const int64_t* rowOffsets) {
  (void)xFactor;
  (void)yFactor;
  (void)srcStep;
  for (int32_t k = 0; k < g.dstH; ++k) {
    const uint8_t* srcRow = origin + rowOffsets[k];
    uint8_t* out = dst + static_cast<int64_t>(k) * dstStep;
    switch (channels) {
      case 4:
        for (int32_t i = 0; i < g.dstW; ++i) std::memcpy(out + 4 * i, srcRow + columnOffsets[i], 4);
        break;
      case 3:
        for (int32_t i = 0; i < g.dstW; ++i) {
          const uint8_t* s = srcRow + columnOffsets[i];
          out[3 * i] = s[0];
          out[3 * i + 1] = s[1];
          out[3 * i + 2] = s[2];
        }
        break;
      default:
        for (int32_t i = 0; i < g.dstW; ++i) out[i] = srcRow[columnOffsets[i]];
        break;
    }
  }
}

// Returns each of a resize's work tables to the imaging allocator; null entries (tables whose
// allocation failed) are passed over.
void freeImagingBuffers(std::initializer_list<void*> tables) {
  for (void* table : tables) freeImagingBuffer(table);
}

ImagingStatus runNearest(const uint8_t* origin, int32_t srcStep, uint8_t* dst, int32_t dstStep,
                         const ResizeGeometry& g, double xFactor, double yFactor, int channels) {
  int32_t* columnOffsets = allocInt32s(g.dstW);
  int64_t* rowOffsets = g.dstH > 0x0FFFFFFF ? nullptr : static_cast<int64_t*>(alignedAlloc(8 * g.dstH));
  if (!columnOffsets || !rowOffsets) {
    freeImagingBuffers({columnOffsets, rowOffsets});
    return ImagingOutOfMemory;
  }
  const double xs = 1.0 / xFactor, ys = 1.0 / yFactor;
  const double x0 = 0.5 * xs, y0 = 0.5 * ys;
  for (int32_t i = 0; i < g.dstW; ++i) {
    double pos = x0 + i * xs + 0.0000001;
    // A scaled region of barely half a pixel can sample one column past the region.
    int32_t idx = pos >= g.roiW ? g.roiW - 1 : static_cast<int32_t>(pos);
    columnOffsets[i] = idx * channels;
  }
  for (int32_t k = 0; k < g.dstH; ++k) {
    double pos = y0 + k * ys + 0.0000001;
    int32_t idx = pos >= g.roiH ? g.roiH - 1 : static_cast<int32_t>(pos);
    rowOffsets[k] = static_cast<int64_t>(idx) * srcStep;
  }
  resizeNearest(origin, srcStep, dst, dstStep, g, xFactor, yFactor, channels, columnOffsets,
                rowOffsets);
  freeImagingBuffers({columnOffsets, rowOffsets});
  return ImagingOk;
}

// One linear axis: index of the left (upper) sample and weight of the right (lower) one.
void linearAxis(int32_t roi, double factor, int32_t count, int32_t lastFromRegion, int32_t* index,
                int16_t* weight) {
  const double span = roi * factor;
  const double step = span > 1.0 ? (roi - 1) / (span - 1.0) : 0.0;
  for (int32_t i = 0; i < count; ++i) {
    const double pos = i * step;
    int32_t c = static_cast<int32_t>(pos + 0.0000001);
    if (c > lastFromRegion) c = lastFromRegion;
    if (c == lastFromRegion) {
      // At the image's last column the pair moves one left and takes the last column alone.
      index[i] = c - 1;
      weight[i] = 16384;
    } else {
      index[i] = c;
      double w = (pos - c) * 16384 + 0.0000001;
      if (w < 0) w = 0;
      if (w > 16384) w = 16384;
      weight[i] = static_cast<int16_t>(static_cast<int32_t>(w));
    }
  }
}

inline int16_t saturate16(int32_t v) {
  return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}

void filterRow(const uint8_t* row, const int32_t* columnIndex, const int16_t* columnWeight,
               int32_t dstW, int channels, int16_t* out) {
  for (int32_t i = 0; i < dstW; ++i) {
    const uint8_t* a = row + columnIndex[i] * channels;
    const uint8_t* b = a + channels;
    const int32_t w1 = columnWeight[i], w0 = 16384 - w1;
    for (int c = 0; c < channels; ++c)
      out[i * channels + c] = saturate16((a[c] * w0 + b[c] * w1 + 128) >> 8);
  }
}

// Bilinear resizing in fixed point: the horizontal weights of every column and the vertical
// weights of every row are worked out once, each source row is filtered horizontally once and
// kept while the next output row still needs it, and each output row blends the two filtered
// rows it lies between. Out of memory is reported, never a part-written picture.
ImagingStatus runLinear(const uint8_t* origin, int32_t srcStep, uint8_t* dst, int32_t dstStep,
                        const ResizeGeometry& g, ImageSize srcSize, double xFactor,
                        double yFactor, int channels) {
  int32_t* columnIndex = allocInt32s(g.dstW);
  int16_t* columnWeight = allocInt16s(g.dstW);
  int32_t* rowIndex = allocInt32s(g.dstH);
  int16_t* rowWeight = allocInt16s(g.dstH);
  const int64_t rowValues = (static_cast<int64_t>(g.dstW) + 4) * channels;
  const int32_t bufferCount = rowValues > 0x3FFFFFFF ? 0 : static_cast<int32_t>(rowValues);
  int16_t* buffers[2] = {allocInt16s(bufferCount), allocInt16s(bufferCount)};
  if (!columnIndex || !columnWeight || !rowIndex || !rowWeight || !buffers[0] || !buffers[1]) {
    freeImagingBuffers(
        {columnIndex, columnWeight, rowIndex, rowWeight, buffers[0], buffers[1]});
    return ImagingOutOfMemory;
  }
  linearAxis(g.roiW, xFactor, g.dstW, srcSize.width - g.roiX - 1, columnIndex, columnWeight);
  linearAxis(g.roiH, yFactor, g.dstH, srcSize.height - g.roiY - 1, rowIndex, rowWeight);

  // Two filtered rows: the upper and lower source rows of the pair last used.
  int32_t cachedRow[2] = {-1, -1};
  int upper = 0;
  const int32_t values = g.dstW * channels;
  for (int32_t k = 0; k < g.dstH; ++k) {
    const int32_t j = rowIndex[k];
    if (cachedRow[upper] != j || cachedRow[1 - upper] != j + 1) {
      if (cachedRow[1 - upper] == j) {
        upper = 1 - upper;  // the old lower row becomes the upper one
      } else if (cachedRow[upper] != j) {
        filterRow(origin + static_cast<int64_t>(j) * srcStep, columnIndex, columnWeight, g.dstW,
                  channels, buffers[upper]);
        cachedRow[upper] = j;
      }
      filterRow(origin + static_cast<int64_t>(j + 1) * srcStep, columnIndex, columnWeight, g.dstW,
                channels, buffers[1 - upper]);
      cachedRow[1 - upper] = j + 1;
    }
    const int16_t* hu = buffers[upper];
    const int16_t* hl = buffers[1 - upper];
    const int32_t w = rowWeight[k], wu = 16384 - w;
    uint8_t* out = dst + static_cast<int64_t>(k) * dstStep;
    for (int32_t v = 0; v < values; ++v) {
      const int32_t r = (hu[v] * wu + hl[v] * w + 524288) >> 20;
      out[v] = static_cast<uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
    }
  }
  freeImagingBuffers({columnIndex, columnWeight, rowIndex, rowWeight, buffers[0], buffers[1]});
  return ImagingOk;
}

ImagingStatus resizeImage(const uint8_t* src, ImageSize srcSize, int32_t srcStep,
                          const ImageRect& srcRoi, uint8_t* dst, int32_t dstStep,
                          ImageSize dstSize, double xFactor, double yFactor,
                          int32_t interpolation, int channels) {
  if (interpolation == SuperSample && xFactor <= 1.0 && yFactor <= 1.0)
    return detail::superSampleResize(src, srcSize, srcStep, srcRoi, dst, dstStep, dstSize, xFactor,
                                     yFactor, channels);
  ResizeGeometry g{};
  ImagingStatus status = detail::checkResizeArguments(src, srcSize, srcRoi, dst, dstSize, xFactor,
                                                      yFactor, true, interpolation, &g);
  if (status != ImagingOk) return status;
  if (interpolation == Linear && (srcSize.width < 2 || srcSize.height < 2)) interpolation = Nearest;
  const uint8_t* origin =
      src + static_cast<int64_t>(g.roiY) * srcStep + static_cast<int64_t>(g.roiX) * channels;
  if (interpolation == Nearest)
    return runNearest(origin, srcStep, dst, dstStep, g, xFactor, yFactor, channels);
  return runLinear(origin, srcStep, dst, dstStep, g, srcSize, xFactor, yFactor, channels);
}

}  // namespace

ImagingStatus resizeImageC4(const uint8_t* src, ImageSize srcSize, int32_t srcStep,
                            const ImageRect& srcRoi, uint8_t* dst, int32_t dstStep,
                            ImageSize dstSize, double xFactor, double yFactor,
                            int32_t interpolation) {
  return resizeImage(src, srcSize, srcStep, srcRoi, dst, dstStep, dstSize, xFactor, yFactor,
                     interpolation, 4);
}

ImagingStatus resizeImageC3(const uint8_t* src, ImageSize srcSize, int32_t srcStep,
                            const ImageRect& srcRoi, uint8_t* dst, int32_t dstStep,
                            ImageSize dstSize, double xFactor, double yFactor,
                            int32_t interpolation) {
  return resizeImage(src, srcSize, srcStep, srcRoi, dst, dstStep, dstSize, xFactor, yFactor,
                     interpolation, 3);
}

ImagingStatus resizeImageC1(const uint8_t* src, ImageSize srcSize, int32_t srcStep,
                            const ImageRect& srcRoi, uint8_t* dst, int32_t dstStep,
                            ImageSize dstSize, double xFactor, double yFactor,
                            int32_t interpolation) {
  return resizeImage(src, srcSize, srcStep, srcRoi, dst, dstStep, dstSize, xFactor, yFactor,
                     interpolation, 1);
}

}  // namespace imaging
