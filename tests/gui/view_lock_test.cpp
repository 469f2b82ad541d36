#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "gui/view_lock.h"
#include "platform/clock.h"

namespace {

// A thread that takes the lock once, notes that it got it and lets it go.
std::thread takerOfTheLock(std::atomic<bool>& gotIt) {
  return std::thread([&gotIt] {
    lockView();
    gotIt = true;
    unlockView();
  });
}

}  // namespace

TEST(ViewLock, IsRecursiveAndASecondInitLeavesTheHolderUntouched) {
  initViewLock();
  lockView();
  initViewLock();  // must not reset or release the current hold
  lockView();      // nested take succeeds at once
  std::atomic<bool> otherGotIt{false};
  std::thread other = takerOfTheLock(otherGotIt);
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

// The preview's playback takes the lock again right after each frame. A thread waiting for it
// (the GUI thread with a click on stop) gets it before the frame after next at the latest, at
// any speed of the machine: counted in frames, not in time.
TEST(ViewLock, AThreadThatTakesTheLockFrameAfterFrameLetsAWaitingThreadIn) {
  initViewLock();
  std::atomic<int> frames{0};
  std::atomic<bool> stop{false};
  // A player that kept the lock would end after its 1,000th frame, and the check fail.
  std::thread player([&] {
    while (!stop && frames.load() < 1000) {
      ViewLockGuard hold(ViewLockTurn::AfterWaiters);
      platform::sleepMilliseconds(5);
      ++frames;
    }
  });
  while (frames.load() == 0) platform::sleepMilliseconds(1);
  for (int take = 0; take < 20; ++take) {
    const int before = frames.load();
    lockView();
    const int during = frames.load();
    unlockView();
    EXPECT_LE(during - before, 2) << "take " << take;
  }
  stop = true;
  player.join();
}

// A thread that already holds the lock takes it again at once, though another one waits: it
// would otherwise wait for a thread that waits for it.
TEST(ViewLock, AHolderTakesItAgainWhileAnotherWaits) {
  initViewLock();
  lockView();
  std::atomic<bool> otherGotIt{false};
  std::thread other = takerOfTheLock(otherGotIt);
  platform::sleepMilliseconds(30);
  lockViewAfterWaiters();
  EXPECT_FALSE(otherGotIt.load());
  unlockView();
  unlockView();
  other.join();
  EXPECT_TRUE(otherGotIt.load());
}
