#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "gui/view_lock.h"
#include "platform/clock.h"

TEST(ViewLock, IsRecursiveAndASecondInitLeavesTheHolderUntouched) {
  initViewLock();
  lockView();
  initViewLock();  // must not reset or release the current hold
  lockView();      // nested take succeeds at once
  std::atomic<bool> otherGotIt{false};
  std::thread other([&] {
    lockView();
    otherGotIt = true;
    unlockView();
  });
  platform::sleepMilliseconds(30);
  EXPECT_FALSE(otherGotIt.load());
  unlockView();
  platform::sleepMilliseconds(30);
  EXPECT_FALSE(otherGotIt.load()) << "one release of two takes must keep the lock";
  unlockView();
  other.join();
  EXPECT_TRUE(otherGotIt.load());
}

TEST(ViewLock, AResizeWaitsUntilTheRenderingThreadFinishesItsFrame) {
  initViewLock();
  std::atomic<int> framesDone{0};
  std::atomic<bool> inFrame{false};
  std::atomic<bool> stop{false};
  std::atomic<int> overlaps{0};
  std::thread player([&] {
    while (!stop) {
      ViewLockGuard hold;
      inFrame = true;
      platform::sleepMilliseconds(2);
      inFrame = false;
      ++framesDone;
    }
  });
  for (int i = 0; i < 20; ++i) {
    ViewLockGuard hold;
    if (inFrame) ++overlaps;  // the buffers would be re-allocated under a frame
    platform::sleepMilliseconds(1);
  }
  // On a loaded machine the rendering thread may not have had the lock yet: let it draw.
  while (framesDone.load() == 0) platform::sleepMilliseconds(1);
  stop = true;
  player.join();
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_GT(framesDone.load(), 0);
}
