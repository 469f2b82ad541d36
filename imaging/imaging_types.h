// Status codes, size and region records shared by every imaging entry.
// Zero is success, negative values are errors with nothing written, positive values warnings.
#pragma once

#include <cstdint>

namespace imaging {

using ImagingStatus = int32_t;

constexpr ImagingStatus ImagingOk = 0;
constexpr ImagingStatus ImagingBadSize = -6;
constexpr ImagingStatus ImagingNullPointer = -8;
constexpr ImagingStatus ImagingOutOfMemory = -9;
constexpr ImagingStatus ImagingBadInterpolation = -22;
constexpr ImagingStatus ImagingBadFactor = -23;
constexpr ImagingStatus ImagingRegionTooSmall = -201;
constexpr ImagingStatus ImagingRegionOutside = 29;
constexpr ImagingStatus ImagingProcessorNotSupported = 36;
constexpr ImagingStatus ImagingCacheSizeUnknown = 37;

struct ImageSize {
  int32_t width;
  int32_t height;
};

struct ImageRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// Resize methods; the values are the ones callers store and pass.
enum ResizeInterpolation : int32_t {
  Nearest = 1,
  Linear = 2,
  SuperSample = 8,
};

}  // namespace imaging
