// Resize of a region of an 8-bit interleaved image (4, 3 or 1 channels) with independent
// horizontal and vertical factors: nearest, linear, or super-sampling for reductions.
#pragma once

#include <cstdint>

#include "imaging/imaging_types.h"

namespace imaging {

// Resizes srcRoi of src (srcSize, srcStep) by xFactor and yFactor into dst (at most dstSize
// pixels are written). SuperSample with both factors at most 1 averages boxes; every other call
// uses Nearest or Linear. Returns the status of the first failed check (nothing written), or
// ImagingOutOfMemory when a work table cannot be allocated.
ImagingStatus resizeImageC4(const uint8_t* src, ImageSize srcSize, int32_t srcStep,
                            const ImageRect& srcRoi, uint8_t* dst, int32_t dstStep,
                            ImageSize dstSize, double xFactor, double yFactor,
                            int32_t interpolation);
ImagingStatus resizeImageC3(const uint8_t* src, ImageSize srcSize, int32_t srcStep,
                            const ImageRect& srcRoi, uint8_t* dst, int32_t dstStep,
                            ImageSize dstSize, double xFactor, double yFactor,
                            int32_t interpolation);
ImagingStatus resizeImageC1(const uint8_t* src, ImageSize srcSize, int32_t srcStep,
                            const ImageRect& srcRoi, uint8_t* dst, int32_t dstStep,
                            ImageSize dstSize, double xFactor, double yFactor,
                            int32_t interpolation);

}  // namespace imaging
