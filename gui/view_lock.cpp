// The program's one lock.
#include "gui/view_lock.h"

#include <atomic>

#include "platform/clock.h"

std::recursive_mutex viewLock;

namespace {
// std::recursive_mutex needs no run-time initialisation; the flag keeps the documented
// once-only behaviour observable.
std::atomic<int> viewLockInitialised{0};
// Threads blocked in lockView: the ones lockViewAfterWaiters lets go first.
std::atomic<int> viewLockWaiters{0};
// The calling thread's takes of the lock not yet released.
thread_local int heldTakes = 0;
}  // namespace

void initViewLock() {
  int expected = 0;
  viewLockInitialised.compare_exchange_strong(expected, 1);
}

void lockView() {
  if (!viewLock.try_lock()) {
    viewLockWaiters.fetch_add(1);
    viewLock.lock();
    viewLockWaiters.fetch_sub(1);
  }
  ++heldTakes;
}

void lockViewAfterWaiters() {
  // The count falls as each waiter gets the lock; one that waits behind a long hold keeps this
  // thread waiting as long, which taking the lock would have done as well. A thread that holds
  // the lock already takes it again at once: the waiters wait for it to let go.
  if (heldTakes == 0)
    while (viewLockWaiters.load() > 0) platform::sleepMilliseconds(1);
  lockView();
}

void unlockView() {
  --heldTakes;
  viewLock.unlock();
}
