// The program's one lock.
#include "gui/view_lock.h"

#include <atomic>

std::recursive_mutex viewLock;

namespace {
// std::recursive_mutex needs no run-time initialisation; the flag keeps the documented
// once-only behaviour observable.
std::atomic<int> viewLockInitialised{0};
}  // namespace

void initViewLock() {
  int expected = 0;
  viewLockInitialised.compare_exchange_strong(expected, 1);
}

void lockView() { viewLock.lock(); }

void unlockView() { viewLock.unlock(); }
