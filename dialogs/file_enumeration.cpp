// File enumeration.
#include "dialogs/file_enumeration.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

char16_t folded(char16_t c) {
  // Folds only the letters A to Z; an accented capital stays different from its small letter.
  if (c >= u'A' && c <= u'Z') return char16_t(c - u'A' + u'a');
  return c;
}

size_t length(const char16_t* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

// Writes text behind the first n characters of the buffer.
void writeAt(char16_t* path, size_t n, const std::u16string& text) {
  // The caller must have checked that n plus the text stays below enumerationPathSize, so that the
  // closing zero still fits.
  std::memcpy(path + n, text.data(), text.size() * sizeof(char16_t));
  path[n + text.size()] = 0;
}

struct Entry {
  std::u16string name;
  bool directory;
  int64_t size, modified;
};

// The folder's entries in the order the system lists them; empty when it cannot be read.
std::vector<Entry> listFolder(const std::u16string& folder) {
  std::vector<Entry> entries;
  std::error_code error;
  // The error-code form reports an unreadable folder through error instead of throwing.
  fs::directory_iterator it(fs::u8path(platform::utf16ToUtf8(folder)), error);
  if (error) return entries;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    Entry e;
    e.name = platform::utf8ToUtf16(it->path().filename().u8string());
    std::error_code statError;
    e.directory = it->is_directory(statError);
    e.size = (!e.directory && it->is_regular_file(statError)) ? int64_t(it->file_size(statError)) : 0;
    // A failed file_size returns the largest unsigned value, which would show as -1 after the
    // cast.
    if (statError) e.size = 0;
    const auto time = it->last_write_time(statError);
    // The file clock may count from another epoch than 1970, so the file's age is taken on that
    // clock and applied to the system clock: a file written 60 seconds ago gives now - 60.
    e.modified = statError ? 0
                           : std::chrono::duration_cast<std::chrono::seconds>(
                                 time - fs::file_time_type::clock::now() +
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace

bool wildcardMatch(const char16_t* pattern, const char16_t* name) {
  // Iterative matching with one backtrack point for the last '*'.
  const char16_t *p = pattern, *n = name, *star = nullptr, *resume = nullptr;
  while (*n) {
    if (*p == u'*') {
      star = p++;
      resume = n;
    } else if (*p == u'?' || (*p && folded(*p) == folded(*n))) {
      ++p;
      ++n;
    } else if (star) {
      // The last '*' takes one more character and matching restarts behind it. For "*ab" on "aab",
      // 'b' fails at the second 'a', the star takes the first 'a', and "ab" then matches.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == u'*') ++p;
  // Pattern and name must end together; "*.*" does not match a name without a dot.
  return *p == 0;
}

bool forEachFile(char16_t* path, const char16_t* pattern, int32_t recurse, FileCallback callback) {
  if (!path || !pattern) return true;
  const size_t n = length(path);
  const std::u16string folder(path, n);
  const std::vector<Entry> entries = (n + length(pattern) < size_t(enumerationPathSize))
                                         ? listFolder(folder)
                                         : std::vector<Entry>();
  if (n + length(pattern) < size_t(enumerationPathSize)) {
    // The entries were collected before the first callback, so what a callback does in the folder
    // does not disturb this walk.
    for (const Entry& e : entries) {
      if (e.name == u"." || e.name == u"..") continue;
      if (!wildcardMatch(pattern, e.name.c_str())) continue;
      if (n + e.name.size() >= size_t(enumerationPathSize)) continue;
      writeAt(path, n, e.name);
      FindData data{};
      data.attributes = e.directory ? findDirectory : findNormal;
      data.size = e.size;
      data.modified = e.modified;
      // data was zeroed and the name is shorter than the array, so it ends in a zero.
      std::memcpy(data.name, e.name.data(), e.name.size() * sizeof(char16_t));
      if (callback) callback(path, data);
    }
  }
  if (recurse && n + 1 < size_t(enumerationPathSize)) {
    // Sub-folders are entered whether or not their names match, so "*.jpg" still reaches pictures
    // in deeper folders.
    const std::vector<Entry> all = entries.empty() ? listFolder(folder) : entries;
    for (const Entry& e : all) {
      if (!e.directory || e.name == u"." || e.name == u"..") continue;
      if (n + e.name.size() + 1 >= size_t(enumerationPathSize)) continue;
      writeAt(path, n, e.name + u"/");
      // The call writes behind the sub-folder in the same buffer; the first n characters stay
      // intact for the next entry.
      forEachFile(path, pattern, recurse, callback);
    }
  }
  return true;
}
