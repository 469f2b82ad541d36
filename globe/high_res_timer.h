// A stopwatch on the high-resolution clock, for short intervals (progress redraw limits,
// timing of the animation engine).
#pragma once

#include <cstdint>

// The current high-resolution clock reading (ticks).
int64_t highResNow();

class HighResTimer {
 public:
  // Reads the clock once: start and stop are equal, so the elapsed time is 0.
  HighResTimer();
  // Stop := the current reading.
  void stop();
  // (stop - start) / frequency, both converted to single precision first.
  float elapsedSeconds() const;

  int64_t start;
  int64_t stopTicks;
};

// The program-wide stopwatch, started during static initialisation (the progress window).
extern HighResTimer programTimer;
