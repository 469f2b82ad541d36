// Run locks between processes: held while the holder lives, free once it has died however it
// died, refused through a symbolic link.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/folders.h"
#include "platform/run_lock.h"

using namespace platform;

namespace {

class RunLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = makePrivateTempFolder("tlv-run-lock");
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override { removeFolderTree(dir); }
  // Whether another process (util-linux's flock, without waiting) can take the lock now.
  static bool freeForOthers(const std::string& path) {
    // With -n flock gives up at once, and -E 3 makes a held lock exit with 3, apart from failures
    // such as a missing flock command. If it gets the lock it runs true and lets go again, so
    // asking does not change the state.
    const int r = std::system(("flock -n -E 3 '" + path + "' true").c_str());
    EXPECT_TRUE(WIFEXITED(r) && (WEXITSTATUS(r) == 0 || WEXITSTATUS(r) == 3)) << r;
    return WIFEXITED(r) && WEXITSTATUS(r) == 0;
  }
  std::string dir;
};

}  // namespace

TEST_F(RunLockTest, AnotherProcessFindsTheLockHeldUntilItIsGivenUp) {
  const std::string path = dir + "/run.lock";
  ASSERT_EQ(holdRunLock(path), RunLock::held);
  EXPECT_EQ(holdRunLock(path), RunLock::held) << "asking again keeps this process's lock";
  EXPECT_FALSE(freeForOthers(path));
  releaseRunLock(path);
  EXPECT_TRUE(freeForOthers(path));
}

TEST_F(RunLockTest, TheLockOfAKilledProcessIsFreeAgain) {
  const std::string path = dir + "/run.lock";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    const char taken = holdRunLock(path) == RunLock::held ? 'y' : 'n';
    (void)!write(ready[1], &taken, 1);
    for (;;) pause();
  }
  char taken = 0;
  // This read blocks until the child has tried for the lock, so the parent's own attempt below
  // cannot come first.
  ASSERT_EQ(read(ready[0], &taken, 1), 1);
  EXPECT_EQ(taken, 'y');
  EXPECT_EQ(holdRunLock(path), RunLock::heldByOther);
  kill(child, SIGKILL);
  // kill only sends the signal. Waiting for the child makes sure it has ended and its descriptors
  // are closed before the lock is tried again.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(holdRunLock(path), RunLock::held);
  releaseRunLock(path);
  close(ready[0]);
  close(ready[1]);
}

TEST_F(RunLockTest, ALinkOrAMissingFolderIsNoLock) {
  const std::string target = dir + "/elsewhere";
  // The link dangles: its target does not exist. A plain open with O_CREAT would follow it and
  // create that file, which the access check would notice.
  ASSERT_EQ(symlink(target.c_str(), (dir + "/run.lock").c_str()), 0);
  EXPECT_EQ(holdRunLock(dir + "/run.lock"), RunLock::unavailable);
  EXPECT_EQ(access(target.c_str(), F_OK), -1) << "the link's target was created";
  EXPECT_EQ(holdRunLock(dir + "/missing/run.lock"), RunLock::unavailable);
}
