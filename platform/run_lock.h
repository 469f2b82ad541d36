// A lock file held for as long as this process lives: tells a copy of the program that runs
// now from one that died, since the system drops the lock when the holder ends however it ends.
#pragma once

#include <string>

namespace platform {

enum class RunLock {
  held,         // this process holds the lock now (or already did)
  heldByOther,  // another living process holds it
  unavailable   // the file cannot be opened or locked here (no folder, no lock support)
};

// Takes an exclusive lock on `path` (created 0600 when missing; a symbolic link is refused) and
// keeps it until the process ends. The descriptor is closed on exec, so programs this one
// starts never hold it on.
RunLock holdRunLock(const std::string& path);

// Test hook: gives the lock up again (closes the descriptor), as the end of the process does.
void releaseRunLock(const std::string& path);

}  // namespace platform
