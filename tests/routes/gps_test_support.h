// Helpers of the GPS import tests: a private scratch folder, files written into it, and the
// path of the shared fixture files.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/folders.h"
#include "platform/text.h"
#include "routes/gps_import.h"

// The folder of the GPS fixture files.
inline std::string gpsFixturePath(const std::string& name) {
  return std::string(TLV_SOURCE_DIR) + "/tests/fixtures/gps/" + name;
}

inline std::u16string wide(const std::string& path) { return platform::utf8ToUtf16(path); }

// A test with a fresh scratch folder, removed afterwards together with the point list.
class GpsScratchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = platform::makePrivateTempFolder("gps-test");
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override {
    freeGpsPoints();
    platform::removeFolderTree(folder_);
  }

  // Writes `bytes` to a file of that name in the scratch folder; returns its path.
  std::string writeFile(const std::string& name, std::string_view bytes) {
    std::string path = folder_ + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return path;
  }

  // Writes the file and imports it; returns importGpsFile's result.
  int importText(const std::string& name, std::string_view bytes) {
    return importGpsFile(wide(writeFile(name, bytes)));
  }

  std::string folder_;
};

// Sanitizer builds reserve terabytes of address space: no address-space limit can work there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif

// What became of a child process.
struct ChildOutcome {
  bool exited = false;
  int code = -1;      // exit code when it exited
  int signal = 0;     // the signal that ended it otherwise
  bool hung = false;  // still running at the time-out, then killed
};

inline std::string describe(const ChildOutcome& o) {
  if (o.hung) return "hung (killed at the time-out)";
  if (o.exited && o.code == 126) return "ended by an exception";
  if (o.exited) return "exited with " + std::to_string(o.code);
  return "killed by signal " + std::to_string(o.signal);
}

// The address space the calling process holds now, in bytes.
inline std::size_t addressSpaceInUse() {
  std::size_t pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%zu", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Runs `body` in a forked child whose exit code is what `body` returns, so that a limit, an
// abort or a hang there does not touch the test runner. With `extraAddressSpace` > 0 the
// child may hold at most that many bytes of address space more than at the fork.
inline ChildOutcome runInChild(const std::function<int()>& body, std::size_t extraAddressSpace,
                               int timeoutSeconds) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (extraAddressSpace > 0) {
      rlimit limit{};
      getrlimit(RLIMIT_AS, &limit);
      limit.rlim_cur = addressSpaceInUse() + extraAddressSpace;
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(120);
    }
    // Nothing may leave the child but its exit code: an exception would run the rest of the
    // test program a second time in here.
    int code = 125;
    try {
      code = body();
    } catch (...) {
      code = 126;
    }
    std::fflush(nullptr);
    _exit(code);
  }
  ChildOutcome outcome;
  if (pid < 0) return outcome;
  int status = 0;
  for (int waited = 0;; waited += 10) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (waited >= timeoutSeconds * 1000) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      outcome.hung = true;
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(status)) {
    outcome.exited = true;
    outcome.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }
  return outcome;
}

// Exit codes of a child that imported a file: the import's result and what it checked.
constexpr int kChildImported = 10;
constexpr int kChildRefused = 11;
constexpr int kChildLeftFiles = 12;
