// The program folder's run lock: "TlvRunning.lock" beside the crash backup, held for the whole
// run. The file itself stays; only its lock tells that a copy lives.
#include "model/live_copies.h"

#include <string>

#include "model/preferences.h"
#include "platform/run_lock.h"

namespace {
bool otherCopyOwns = false;

std::string lockPath() {
  const std::string folder = programDataFolder();
  return folder.empty() ? std::string() : folder + "TlvRunning.lock";
}
}  // namespace

bool claimProgramFolder() {
  const std::string path = lockPath();
  otherCopyOwns = !path.empty() && platform::holdRunLock(path) == platform::RunLock::heldByOther;
  return !otherCopyOwns;
}

bool anotherCopyOwnsProgramFolder() { return otherCopyOwns; }

bool takeOverProgramFolder(bool (*mayTakeOver)()) {
  if (!otherCopyOwns) return true;
  const std::string path = lockPath();
  if (platform::holdRunLock(path) != platform::RunLock::held) return false;
  if (mayTakeOver && !mayTakeOver()) {
    // Not now: the lock goes back, so that nothing tells this copy from one beside another.
    platform::releaseRunLock(path);
    return false;
  }
  otherCopyOwns = false;
  return true;
}

void releaseProgramFolder() {
  const std::string path = lockPath();
  if (!path.empty()) platform::releaseRunLock(path);
  otherCopyOwns = false;
}
