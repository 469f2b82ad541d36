// Fill and copy of rectangles of 4-channel 8-bit images; rows packed without gaps are one run,
// and large operations stream past the caches.
#pragma once

#include <cstdint>

#include "imaging/imaging_types.h"

namespace imaging {

// Sets every pixel of the rectangle to the 4-byte value; ImagingNullPointer for a null value or
// dst, ImagingBadSize for a width or height of zero or less.
ImagingStatus fillImageC4(const uint8_t value[4], uint8_t* dst, int32_t dstStep, ImageSize size);

// Copies a rectangle of 4-byte pixels (no overlap); ImagingNullPointer for a null src or dst,
// ImagingBadSize for a width or height of zero or less.
ImagingStatus copyImageC4(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep,
                          ImageSize size);

}  // namespace imaging
