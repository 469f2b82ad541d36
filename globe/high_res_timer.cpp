// The high-resolution stopwatch.
#include "globe/high_res_timer.h"

#include <stdexcept>

#include "platform/clock.h"

// Reads the platform's high-resolution clock and turns two readings into seconds. A negative
// reading or a frequency of zero or less throws std::runtime_error.
int64_t highResNow() {
  int64_t t = platform::highResolutionTicks();
  if (t < 0) throw std::runtime_error("calling QueryPerformanceCounter failed");
  return t;
}

HighResTimer::HighResTimer() : start(highResNow()), stopTicks(start) {}

void HighResTimer::stop() { stopTicks = highResNow(); }

float HighResTimer::elapsedSeconds() const {
  int64_t frequency = platform::highResolutionFrequency();
  if (frequency <= 0) throw std::runtime_error("calling QueryPerformanceFrequency failed");
  // The ticks are subtracted as integers, so rounding to float affects the difference alone.
  return static_cast<float>(stopTicks - start) / static_cast<float>(frequency);
}

HighResTimer programTimer;
