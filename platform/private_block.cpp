// Private file-backed memory blocks.
#include "platform/private_block.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/folders.h"

namespace platform {

namespace {

// Hands out memory mapped from a file in a fresh private folder, and falls back to anonymous
// memory when a step on the way to that file fails. Folders whose file was mapped go into a list
// guarded by one mutex, and the exit handler registered with the first of them removes them all.
std::mutex blockMutex;
std::vector<std::string>* foldersToRemove = nullptr;

void removeBlockFolders() {
  std::lock_guard<std::mutex> lock(blockMutex);
  if (!foldersToRemove) return;
  for (const std::string& f : *foldersToRemove) removeFolderTree(f);
  foldersToRemove->clear();
}

}  // namespace

void* mapPrivateFileBlock(const std::string& name, size_t mapBytes, size_t fileBytes,
                          std::string* pathOut) {
  if (pathOut) pathOut->clear();
  if (mapBytes == 0) return nullptr;
  // Touching a mapped page that lies wholly past the end of the file raises SIGBUS, so the file is
  // at least as long as the mapping.
  if (fileBytes < mapBytes) fileBytes = mapBytes;
  std::string folder = name.find('/') == std::string::npos ? makePrivateTempFolder("trelvana") : "";
  if (!folder.empty()) {
    std::string path = folder + "/" + name;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      void* p = MAP_FAILED;
      if (ftruncate(fd, static_cast<off_t>(fileBytes)) == 0)
        p = mmap(nullptr, mapBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      // The mapping keeps its own reference to the file, so the descriptor is not needed after
      // mmap.
      close(fd);
      if (p != MAP_FAILED) {
        std::lock_guard<std::mutex> lock(blockMutex);
        if (!foldersToRemove) {
          foldersToRemove = new std::vector<std::string>;
          std::atexit(removeBlockFolders);
        }
        foldersToRemove->push_back(folder);
        if (pathOut) *pathOut = path;
        return p;
      }
      unlink(path.c_str());
    }
    removeFolderTree(folder);
  }
  // No private file: the block lives in anonymous memory of this process only.
  void* p = mmap(nullptr, mapBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

}  // namespace platform
