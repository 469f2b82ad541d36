// Argument checks, clipping and the effective destination size shared by the resize methods.
// Internal to the imaging library.
#pragma once

#include <cstdint>

#include "imaging/imaging_types.h"

namespace imaging {
namespace detail {

struct ResizeGeometry {
  int32_t roiX, roiY, roiW, roiH;  // region after clipping to the image
  int32_t dstW, dstH;              // pixels written
};

// Checks the arguments in the documented order (the interpolation check is the caller's) and
// derives the clipped region and effective destination size; ImagingOk or the failing status.
ImagingStatus checkResizeArguments(const uint8_t* src, ImageSize srcSize, const ImageRect& srcRoi,
                                   const uint8_t* dst, ImageSize dstSize, double xFactor,
                                   double yFactor, bool checkInterpolation, int32_t interpolation,
                                   ResizeGeometry* geometry);

// The super-sampling method; reached through the resize entries.
ImagingStatus superSampleResize(const uint8_t* src, ImageSize srcSize, int32_t srcStep,
                                const ImageRect& srcRoi, uint8_t* dst, int32_t dstStep,
                                ImageSize dstSize, double xFactor, double yFactor,
                                int32_t channels);

}  // namespace detail
}  // namespace imaging
