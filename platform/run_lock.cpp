// Run locks: an flock on a file of their own, taken without waiting. A lock belongs to the open
// file that took it, so a second open of the same file, even in this process, cannot take it
// while the first is open; the kernel drops it when the holding process ends.
#include "platform/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

namespace platform {

namespace {
std::mutex heldLocksMutex;
std::map<std::string, int>& heldLocks() {
  static auto* held = new std::map<std::string, int>;
  return *held;
}
}  // namespace

RunLock holdRunLock(const std::string& path) {
  std::lock_guard<std::mutex> hold(heldLocksMutex);
  if (heldLocks().count(path)) return RunLock::held;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return RunLock::unavailable;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return RunLock::unavailable;
  }
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? RunLock::heldByOther : RunLock::unavailable;
  }
  heldLocks()[path] = fd;
  return RunLock::held;
}

void releaseRunLock(const std::string& path) {
  std::lock_guard<std::mutex> hold(heldLocksMutex);
  auto it = heldLocks().find(path);
  if (it == heldLocks().end()) return;
  ::close(it->second);
  heldLocks().erase(it);
}

}  // namespace platform
