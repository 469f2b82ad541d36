// Path joining and splitting for stored paths ('/' or '\' as separators) and file names.
// Stored paths use '/'; every splitter accepts both separators.
#pragma once

#include <string>
#include <string_view>

namespace platform {

bool isPathSeparator(char16_t c);

// Joins a folder and a name with exactly one '/' between them; an empty part yields the other.
std::string joinPath(std::string_view folder, std::string_view name);
std::u16string joinPath(std::u16string_view folder, std::u16string_view name);

// The part after the last separator ("a/b\c.prj" -> "c.prj").
std::string fileNameOf(std::string_view path);
std::u16string fileNameOf(std::u16string_view path);

// The part before the last separator, without it ("a/b/c" -> "a/b", "c" -> "").
std::string folderOf(std::string_view path);
std::u16string folderOf(std::u16string_view path);

// The extension of the file name without the dot, as written ("x.Tar.GZ" -> "GZ"); "" if none.
std::string extensionOf(std::string_view path);
std::u16string extensionOf(std::u16string_view path);

// Replaces every '\' by '/'.
std::string toStoredPath(std::string_view path);
std::u16string toStoredPath(std::u16string_view path);

// True when `name` is usable as one entry directly inside a folder: not empty, no separator,
// not "." or "..", no NUL, no drive letter. Names that become paths are checked with this.
bool isSafeChildName(std::u16string_view name);
bool isSafeChildName(std::string_view name);

}  // namespace platform
