// Forward 8x8 DCT in fixed point and the scaled 16-bit multiply that weights its coefficients;
// the DV encoder runs both on every block it codes.
#pragma once

#include <cstdint>

#include "imaging/imaging_types.h"

namespace imaging {

// Replaces 64 row-major samples (each in -256..255) by their orthonormal 2-D DCT-II,
// element 8*v+u holding vertical frequency v and horizontal frequency u; ImagingNullPointer
// for a null block.
ImagingStatus forwardDct8x8(int16_t* block);

// srcDst[i] = saturate16(src[i] * srcDst[i] / 2^scale), rounded to nearest with ties to even
// (a negative scale multiplies); ImagingNullPointer for a null vector, ImagingBadSize for
// len <= 0.
ImagingStatus multiplyScaled16(const int16_t* src, int16_t* srcDst, int32_t len, int32_t scale);

}  // namespace imaging
