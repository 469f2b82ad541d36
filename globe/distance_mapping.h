// The zoom scale of the 3D view: the internal distance stored in projects, key tracks and knobs,
// and its mapping to and from the camera range in metres.
#pragma once

#include <algorithm>
#include <cmath>

// k of the mapping (rangeCurveFactor) is project state: 1.0 on the globe, 60.7405775641 on a
// flat map; the project code sets it, the mapping only reads it.
#include "model/distance_scale.h"

namespace distance_mapping {
// C = 4645 / log10(21,576,026): the zoom scale reaches 4645 at the largest range when k = 1.
constexpr double kScale = 633.3539784506338;
constexpr double kMinRange = 500.0;
constexpr double kMaxRange = 21576525.0;
constexpr double kFlatMapFactor = 60.7405775641;
}  // namespace distance_mapping

// The zoom-scale value s of a range: 0 at 500 m, 4645 at 21,576,525 m when k = 1. Ranges
// outside 500 ... 21,576,525 are clamped first.
inline double rangeToSliderPosition(double range) {
  using namespace distance_mapping;
  double r = std::clamp(range, kMinRange, kMaxRange);
  return kScale * std::log10((r - kMinRange + 1.0) * rangeCurveFactor);
}

// The internal distance of a camera range (never below 500).
inline double rangeToInternalDistance(double range) {
  double s = rangeToSliderPosition(range);
  return s * s / rangeCurveFactor + distance_mapping::kMinRange;
}

// The camera range of an internal distance; distances below 500 count as 500, and the range
// is never below 500.
inline double internalDistanceToRange(double distance) {
  using namespace distance_mapping;
  double d = std::max(distance, kMinRange);
  double s = std::sqrt((d - kMinRange) * rangeCurveFactor);
  double r = std::pow(10.0, s / kScale) / rangeCurveFactor - 1.0 + kMinRange;
  return std::max(r, kMinRange);
}

// Maps 0 ... 100 onto 0 ... 100 on a logarithmic scale (49.89219858 = 100 / log10 101).
inline double logSliderPosition(double x) { return std::log10(x + 1.0) * 49.89219858; }
