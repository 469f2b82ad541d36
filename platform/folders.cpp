// Known folders and small file-system queries.
#include "platform/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {
// Finds the standard folders from environment variables with fallbacks, and wraps POSIX calls for
// creating, testing, resolving and removing paths. Failures come back as an empty string, false or
// -1 rather than as exceptions. The home folder is taken from HOME, then from the user database,
// and is the base of the data folder when XDG_DATA_HOME gives none.
std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* pw = getpwuid(getuid())) {
    if (pw->pw_dir) return pw->pw_dir;
  }
  return "";
}
}  // namespace

bool makeFolders(const std::string& path) {
  if (path.empty()) return false;
  std::string partial;
  partial.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    partial.push_back(path[i]);
    // A prefix ends at each slash after the first character and at the end of the path: "/a/b"
    // creates "/a/" and then "/a/b".
    if ((path[i] == '/' && i > 0) || i + 1 == path.size()) {
      if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  // EEXIST is also what mkdir reports for a plain file of that name, so the final check decides.
  return folderExists(path);
}

std::string commonAppDataFolder() {
  std::string folder;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative value is ignored, since it would depend on the current folder.
  if (xdg && xdg[0] == '/') {
    folder = xdg;
  } else {
    std::string home = homeFolder();
    if (home.empty()) return "";
    folder = home + "/.local/share";
  }
  makeFolders(folder);
  return folder;
}

std::string executableFolder() {
  std::vector<char> buf(PATH_MAX + 1);
  ssize_t n = readlink("/proc/self/exe", buf.data(), PATH_MAX);
  if (n <= 0) return "";
  // readlink adds no terminating zero, so the length must come from n.
  std::string exe(buf.data(), static_cast<std::size_t>(n));
  std::size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

std::string privateTempBase() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  // lstat rejects a symbolic link here, and the owner must be this user; otherwise the temporary
  // folder is used.
  if (runtime && runtime[0] == '/' && lstat(runtime, &st) == 0 && S_ISDIR(st.st_mode) &&
      st.st_uid == getuid())
    return runtime;
  const char* tmp = std::getenv("TMPDIR");
  return (tmp && tmp[0] == '/') ? tmp : "/tmp";
}

std::string makePrivateTempFolder(const std::string& prefix) {
  std::string pattern = privateTempBase() + "/" + prefix + "-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return "";  // mkdtemp creates it with mode 0700
  return std::string(buf.data());
}

namespace {
// A nonzero result ends the nftw walk, so the first entry that cannot be removed stops the
// deletion and leaves the rest.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }
}  // namespace

bool removeFolderTree(const std::string& path) {
  if (path.empty() || path == "/") return false;
  // FTW_DEPTH visits the contents before their folder, which must be empty to be removed; FTW_PHYS
  // removes a link itself instead of entering its target.
  return nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

// Strips parts from the end until realpath accepts what is left, then puts them back. If only /a
// exists and links to /x, "/a/b/c" moves "c" and then "b" into tail, and /a resolves to /x, giving
// "/x/b/c".
std::string resolveLinks(const std::string& path) {
  if (path.empty()) return "";
  std::string rest = path;
  while (rest.size() > 1 && rest.back() == '/') rest.pop_back();
  std::string tail;
  for (;;) {
    char resolved[PATH_MAX];
    if (::realpath(rest.c_str(), resolved)) {
      std::string out = resolved;
      if (!tail.empty()) out += (out == "/" ? "" : "/") + tail;
      return out;
    }
    // Only a missing part justifies trying a shorter path; other errors, such as a link loop or
    // denied access, end the search.
    if (errno != ENOENT && errno != ENOTDIR) return "";
    const std::size_t cut = rest.find_last_of('/');
    if (cut == std::string::npos) {
      // A relative path none of which exists: it starts in the current folder.
      tail = tail.empty() ? rest : rest + "/" + tail;
      rest = ".";
      continue;
    }
    const std::string part = rest.substr(cut + 1);
    // Doubled slashes give an empty part, which is dropped.
    if (!part.empty()) tail = tail.empty() ? part : part + "/" + tail;
    rest = cut == 0 ? "/" : rest.substr(0, cut);
  }
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool folderExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool folderHasEntries(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (!dir) return false;
  bool found = false;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      found = true;
      break;
    }
  }
  closedir(dir);
  return found;
}

int64_t fileSize(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool removeFile(const std::string& path) { return unlink(path.c_str()) == 0; }

}  // namespace platform
