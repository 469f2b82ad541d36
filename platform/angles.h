// Wrapping of periodic values (longitudes, headings) into their range in constant time.
//
// Repeated adding or subtracting of the period never ends for a value far outside the range
// (1e30 + 360 == 1e30) and never changes a non-finite one; these use fmod instead. A
// non-finite value comes back as NaN, so callers that must refuse it can test std::isfinite.
#pragma once

#include <cmath>

namespace platform {

// `value` brought into [-half, half] by whole periods of 2 * half (a longitude in degrees with
// half = 180, or an x in metres of the spherical-Mercator plane with its half width). Values
// already in range are returned unchanged, including both ends.
inline double wrapLongitude(double value, double half = 180.0) {
  if (value >= -half && value <= half) return value;
  double r = std::fmod(value, 2 * half);
  if (r < -half) r += 2 * half;
  if (r > half) r -= 2 * half;
  return r;
}

// `value` brought into [low, low + period) by whole periods.
inline double wrapPeriodic(double value, double low, double period) {
  if (value >= low && value < low + period) return value;
  double r = std::fmod(value - low, period);
  if (r < 0) r += period;
  // A tiny negative remainder plus the period rounds to the period itself.
  if (r >= period) r = 0;
  return low + r;
}

}  // namespace platform
