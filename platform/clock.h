// Clocks and sleeps: the millisecond timer of the program and a high-resolution tick counter.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary fixed point, wrapping at 2^32 (the system millisecond timer).
uint32_t millisecondClock();

// Sleeps the calling thread for at least `ms` milliseconds.
void sleepMilliseconds(uint32_t ms);

// High-resolution ticks and their frequency in ticks per second (nanoseconds here).
int64_t highResolutionTicks();
int64_t highResolutionFrequency();

}  // namespace platform
