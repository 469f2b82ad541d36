// Walking a folder (and optionally its sub-folders) for entries whose names match a wildcard
// pattern, with one path buffer that holds each reported entry's full path.
#pragma once

#include <cstdint>

// The buffer's size in characters; paths that would reach it are skipped.
constexpr int32_t enumerationPathSize = 260;

// What the walk tells about an entry.
struct FindData {
  uint32_t attributes;   // 0x10 folder, 0x80 anything else
  int64_t size;          // bytes (0 for folders)
  int64_t modified;      // seconds since 1970
  char16_t name[enumerationPathSize];
};
constexpr uint32_t findDirectory = 0x10, findNormal = 0x80;

using FileCallback = void (*)(const char16_t* path, const FindData& data);

// Reports every entry of the folder in path (which ends with '/') whose name matches the
// pattern ('*' and '?', letter case ignored), then, with recurse, walks each sub-folder the
// same way, depth-first. "." and ".." are never reported; entries whose full path would reach
// 260 characters are skipped; a folder that cannot be read reports nothing. The buffer then
// holds the folder followed by what was written last behind it. Always true.
bool forEachFile(char16_t* path, const char16_t* pattern, int32_t recurse, FileCallback callback);

// Whether a name matches a wildcard pattern, letter case ignored.
bool wildcardMatch(const char16_t* pattern, const char16_t* name);
