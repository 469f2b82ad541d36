// Path joining and splitting for stored paths and file names.
#include "platform/paths.h"

namespace platform {

// Also works bytewise on UTF-8: bytes of multi-byte characters are all 0x80 or above, and stay
// different from both separators when a negative char is widened.
bool isPathSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

namespace {
template <class S, class V>
S join(V folder, V name) {
  // Returning early for empty parts also ensures that out.back() below has a character to read.
  if (folder.empty()) return S(name);
  if (name.empty()) return S(folder);
  S out(folder);
  bool endSep = isPathSeparator(static_cast<char16_t>(out.back()));
  // Leading separators of the name are dropped, so "a" and "//b" give "a/b" and the name cannot
  // restart the path at the root.
  std::size_t start = 0;
  while (start < name.size() && isPathSeparator(static_cast<char16_t>(name[start]))) ++start;
  if (!endSep) out.push_back('/');
  out.append(name.substr(start));
  return out;
}

template <class V>
std::size_t lastSeparator(V path) {
  // The index runs one ahead of the character tested, because an unsigned counter could not go
  // below 0 to end the loop.
  for (std::size_t i = path.size(); i > 0; --i) {
    if (isPathSeparator(static_cast<char16_t>(path[i - 1]))) return i - 1;
  }
  return V::npos;
}

template <class S, class V>
S nameOf(V path) {
  std::size_t p = lastSeparator(path);
  // A path ending in a separator has an empty name: for "a/b/" p is 3, and substr(4) at the very
  // end is valid and empty.
  return p == V::npos ? S(path) : S(path.substr(p + 1));
}

template <class S, class V>
S folderPart(V path) {
  std::size_t p = lastSeparator(path);
  return p == V::npos ? S() : S(path.substr(0, p));
}

template <class S, class V>
S extension(V path) {
  // Only the file name is searched, so the dot in "a.b/c" does not count as an extension.
  S name = nameOf<S>(path);
  std::size_t dot = name.rfind('.');
  // A leading dot marks a name such as ".profile", not an extension. "x." also yields an empty
  // result, through substr at the end.
  if (dot == S::npos || dot == 0) return S();
  return name.substr(dot + 1);
}

template <class S, class V>
S stored(V path) {
  S out(path);
  for (auto& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

template <class V>
bool safeChild(V name) {
  if (name.empty()) return false;
  for (auto c : name) {
    // A NUL would end the name early once it is passed to a C function as a path.
    if (c == 0 || isPathSeparator(static_cast<char16_t>(c))) return false;
  }
  if (name.size() == 1 && name[0] == '.') return false;
  if (name.size() == 2 && name[0] == '.' && name[1] == '.') return false;
  // The first character is not checked, so "C:", "C:x" and "1:x" are all refused.
  if (name.size() >= 2 && name[1] == ':') return false;  // drive letters of old stored paths
  return true;
}
}  // namespace

std::string joinPath(std::string_view f, std::string_view n) { return join<std::string>(f, n); }
std::u16string joinPath(std::u16string_view f, std::u16string_view n) {
  return join<std::u16string>(f, n);
}
std::string fileNameOf(std::string_view p) { return nameOf<std::string>(p); }
std::u16string fileNameOf(std::u16string_view p) { return nameOf<std::u16string>(p); }
std::string folderOf(std::string_view p) { return folderPart<std::string>(p); }
std::u16string folderOf(std::u16string_view p) { return folderPart<std::u16string>(p); }
std::string extensionOf(std::string_view p) { return extension<std::string>(p); }
std::u16string extensionOf(std::u16string_view p) { return extension<std::u16string>(p); }
std::string toStoredPath(std::string_view p) { return stored<std::string>(p); }
std::u16string toStoredPath(std::u16string_view p) { return stored<std::u16string>(p); }
bool isSafeChildName(std::u16string_view n) { return safeChild(n); }
bool isSafeChildName(std::string_view n) { return safeChild(n); }

}  // namespace platform
