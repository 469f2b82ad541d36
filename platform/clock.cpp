// Clocks and sleeps on std::chrono's steady clock.
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace platform {

// Both clocks read the steady clock, so setting the system time doesn't move them. The 32-bit
// count wraps: unsigned subtraction still works, 5 - 4294967290 giving 11 ms.
uint32_t millisecondClock() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void sleepMilliseconds(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int64_t highResolutionTicks() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

// Must match the nanosecond cast above: 1500000000 ticks divided by this are 1.5 seconds.
int64_t highResolutionFrequency() { return 1000000000; }

}  // namespace platform
