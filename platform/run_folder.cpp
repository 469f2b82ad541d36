// Run folders: each is held with an exclusive flock on the folder itself for as long as the
// run that made it lives. The kernel drops the lock when that process ends however it ends,
// so a folder whose lock can be taken belongs to no living run.
#include "platform/run_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/folders.h"

namespace platform {

namespace {

struct HeldFolder {
  std::string path;
  int lock = -1;
  pid_t owner = 0;  // a forked child that exits leaves its parent's folders alone
};

std::mutex heldMutex;
std::vector<HeldFolder>* heldFolders = nullptr;

void removeHeldFolders() {
  std::lock_guard<std::mutex> hold(heldMutex);
  if (!heldFolders) return;
  for (const HeldFolder& f : *heldFolders) {
    if (f.owner == getpid()) removeFolderTree(f.path);
    close(f.lock);
  }
  heldFolders->clear();
}

// Whether `name` is `prefix`-XXXXXX as mkdtemp makes it.
bool isRunFolderName(const char* name, const std::string& prefix) {
  const size_t n = std::strlen(name);
  if (n != prefix.size() + 7 || std::strncmp(name, prefix.c_str(), prefix.size()) != 0 ||
      name[prefix.size()] != '-')
    return false;
  for (size_t i = prefix.size() + 1; i < n; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

}  // namespace

std::string makeRunFolder(const std::string& prefix) {
  std::string path;
  int lock = -1;
  // Another run clearing stale folders may take the new folder for one between its making and
  // its lock: it is ours only when, once locked, the name still leads to it.
  for (int attempt = 0; attempt < 3 && lock < 0; ++attempt) {
    path = makePrivateTempFolder(prefix);
    if (path.empty()) return path;
    lock = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat held {}, named {};
    if (lock >= 0 && flock(lock, LOCK_EX | LOCK_NB) == 0 && fstat(lock, &held) == 0 &&
        lstat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev)
      break;
    if (lock >= 0) close(lock);
    lock = -1;
  }
  if (lock < 0) return "";
  std::lock_guard<std::mutex> hold(heldMutex);
  if (!heldFolders) {
    heldFolders = new std::vector<HeldFolder>;
    std::atexit(removeHeldFolders);
  }
  heldFolders->push_back({path, lock, getpid()});
  return path;
}

int removeStaleRunFolders(const std::string& prefix) {
  const std::string base = privateTempBase();
  DIR* dir = opendir(base.c_str());
  if (!dir) return 0;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir))
    if (isRunFolderName(entry->d_name, prefix)) names.push_back(entry->d_name);
  closedir(dir);
  int removed = 0;
  for (const std::string& name : names) {
    const std::string path = base + "/" + name;
    const int lock = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0) continue;
    struct stat st {};
    // Held by a living run (this one's own too: the lock belongs to the open folder that took
    // it, so another open of the folder cannot take it), or another user's: left alone.
    if (fstat(lock, &st) == 0 && st.st_uid == getuid() && flock(lock, LOCK_EX | LOCK_NB) == 0 &&
        removeFolderTree(path))
      ++removed;
    close(lock);
  }
  return removed;
}

}  // namespace platform
