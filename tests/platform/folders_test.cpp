#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/folders.h"
#include "platform/run_folder.h"

using namespace platform;

TEST(Folders, CommonAppDataFollowsXdgDataHome) {
  std::string dir = makePrivateTempFolder("tlv-xdg");
  ASSERT_FALSE(dir.empty());
  std::string xdg = dir + "/share";
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  EXPECT_EQ(commonAppDataFolder(), xdg);
  EXPECT_TRUE(folderExists(xdg));
  unsetenv("XDG_DATA_HOME");
  removeFolderTree(dir);
}

TEST(Folders, PrivateTempFoldersAreFreshAndOwnerOnly) {
  std::string a = makePrivateTempFolder("tlv-t");
  std::string b = makePrivateTempFolder("tlv-t");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  struct stat st {};
  ASSERT_EQ(stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_TRUE(makeFolders(a + "/x/y/z"));
  EXPECT_TRUE(removeFolderTree(a));
  EXPECT_FALSE(folderExists(a));
  removeFolderTree(b);
  EXPECT_FALSE(removeFolderTree("/"));
}

TEST(Folders, ExecutableFolderIsKnown) {
  std::string exe = executableFolder();
  EXPECT_FALSE(exe.empty());
  EXPECT_TRUE(folderExists(exe));
}

namespace {

// A child process that makes a run folder, tells its path and then exits normally at once, or
// waits to be killed. Its exit must not take the parent's run folders with it.
struct RunChild {
  pid_t pid = -1;
  std::string folder;
};
RunChild startRunChild(bool exitAtOnce) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  RunChild child;
  child.pid = fork();
  if (child.pid == 0) {
    close(fds[0]);
    const std::string folder = makeRunFolder("tlv-run");
    if (write(fds[1], folder.c_str(), folder.size() + 1) < 0) _exit(2);
    close(fds[1]);
    if (exitAtOnce) std::exit(0);
    for (;;) pause();
  }
  close(fds[1]);
  char buffer[4096] = {};
  size_t got = 0;
  ssize_t n;
  while (got + 1 < sizeof buffer && (n = read(fds[0], buffer + got, sizeof buffer - 1 - got)) > 0)
    got += static_cast<size_t>(n);
  close(fds[0]);
  child.folder = buffer;
  return child;
}

}  // namespace

TEST(Folders, RunFoldersGoWithTheirRunAndAreClearedAfterARunThatDied) {
  const std::string runtime = makePrivateTempFolder("tlv-runtime");
  ASSERT_FALSE(runtime.empty());
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

  const std::string own = makeRunFolder("tlv-run");
  ASSERT_EQ(own.rfind(runtime + "/tlv-run-", 0), 0u) << own;
  struct stat st {};
  ASSERT_EQ(stat(own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A run that ends normally takes its folder with it.
  RunChild ended = startRunChild(true);
  ASSERT_GT(ended.pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(ended.pid, &status, 0), ended.pid);
  ASSERT_FALSE(ended.folder.empty());
  EXPECT_FALSE(folderExists(ended.folder));
  EXPECT_TRUE(folderExists(own));

  // One that is killed cannot; one still running keeps its folder.
  RunChild killed = startRunChild(false), living = startRunChild(false);
  ASSERT_GT(killed.pid, 0);
  ASSERT_GT(living.pid, 0);
  kill(killed.pid, SIGKILL);
  waitpid(killed.pid, &status, 0);
  ASSERT_TRUE(folderExists(killed.folder));
  ASSERT_TRUE(makeFolders(killed.folder + "/inner"));
  // Folders that only look alike, of no run.
  ASSERT_TRUE(makeFolders(runtime + "/tlv-run-toolong1"));
  ASSERT_TRUE(makeFolders(runtime + "/tlv-runs-abcdef"));

  EXPECT_EQ(removeStaleRunFolders("tlv-run"), 1);
  EXPECT_FALSE(folderExists(killed.folder));
  EXPECT_TRUE(folderExists(living.folder));
  EXPECT_TRUE(folderExists(own));
  EXPECT_TRUE(folderExists(runtime + "/tlv-run-toolong1"));
  EXPECT_TRUE(folderExists(runtime + "/tlv-runs-abcdef"));

  // Once the living run has died as well, its folder is stale too.
  kill(living.pid, SIGKILL);
  waitpid(living.pid, &status, 0);
  EXPECT_EQ(removeStaleRunFolders("tlv-run"), 1);
  EXPECT_FALSE(folderExists(living.folder));
  EXPECT_TRUE(folderExists(own));

  unsetenv("XDG_RUNTIME_DIR");
  removeFolderTree(runtime);
}
