// Private folders that belong to one run of the program: locked while the run lives, removed
// when it ends normally, and cleared by a later run when the run that made them died (killed,
// or ended at once because its display went away) and so could not remove them itself.
#pragma once

#include <string>

namespace platform {

// A fresh private folder (as makePrivateTempFolder: mode 0700, in $XDG_RUNTIME_DIR or the
// temporary folder) named `prefix`-XXXXXX, held locked by this run and removed with everything
// in it when the program exits. "" on failure.
std::string makeRunFolder(const std::string& prefix);

// Removes the folders named `prefix`-XXXXXX that no living run holds: those a run left behind
// when it died. Only this user's own folders are looked at. Returns how many were removed.
int removeStaleRunFolders(const std::string& prefix);

}  // namespace platform
