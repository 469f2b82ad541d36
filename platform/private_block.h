// A block of memory backed by a file in a private per-user folder: created exclusively with
// mode 0600 and never through a link, so no other user can plant, read or change it.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Creates `name` in a fresh private folder (see makePrivateTempFolder) with the file size
// `fileBytes`, and maps its first `mapBytes` bytes read-write. Falls back to anonymous memory
// when the file cannot be made. Returns nullptr only when no memory can be mapped; `pathOut`
// receives the file's path ("" for anonymous memory). The mapping lives until the process ends;
// the file and its folder are removed at exit.
void* mapPrivateFileBlock(const std::string& name, size_t mapBytes, size_t fileBytes,
                          std::string* pathOut = nullptr);

}  // namespace platform
