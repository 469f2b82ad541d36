// Safe conversion of frame durations computed from the frame rate (which may come from a file)
// into the 16-bit frame fields of the stage tables, and the stage names.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

// Truncates a frame count to 0..65535; NaN and negative values give 0.
inline uint16_t framesOf(double frames) {
  if (!(frames > 0.0)) return 0;
  if (frames >= 65535.0) return 65535;
  return static_cast<uint16_t>(frames);
}

// "Stage n" in the current language (UI text 471).
std::u16string stageNameText(int number);
