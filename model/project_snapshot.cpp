// The project snapshot lives in a private per-user folder of this run, made on first use: it
// holds the whole project, so no other user may read it, and it is never offered as a crash
// backup. The folder goes with the run that made it.
#include "model/project_snapshot.h"

#include <string>

#include "model/project_file.h"
#include "platform/folders.h"
#include "platform/run_folder.h"
#include "platform/text.h"

namespace {

constexpr const char* kSnapshotFolderPrefix = "trelvana-undo";
std::string snapshotFolder;

// The snapshot's path; "" when no private folder can be made.
std::string snapshotPath() {
  if (snapshotFolder.empty() || !platform::folderExists(snapshotFolder))
    snapshotFolder = platform::makeRunFolder(kSnapshotFolderPrefix);
  return snapshotFolder.empty() ? std::string() : snapshotFolder + "/project.prj";
}

}  // namespace

bool writeProjectSnapshot() {
  const std::string path = snapshotPath();
  return !path.empty() && writeProjectFile(platform::utf8ToUtf16(path)) == 0;
}

bool restoreProjectSnapshot() {
  const std::string path = snapshotPath();
  if (path.empty() || !platform::fileExists(path)) return false;
  const bool loaded = loadProject(platform::utf8ToUtf16(path), 1) == 0;
  platform::removeFile(path);
  return loaded;
}

void removeStaleProjectSnapshots() { platform::removeStaleRunFolders(kSnapshotFolderPrefix); }
