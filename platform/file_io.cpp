// Checked file writing and bounded whole-file reading.
#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/paths.h"

namespace platform {

namespace {
std::atomic<int> writeFailureCountdown{0};

// Counts down the test hook; true when this write must fail.
bool injectedFailure() {
  int n = writeFailureCountdown.load();
  while (n > 0) {
    if (writeFailureCountdown.compare_exchange_weak(n, n - 1)) return n == 1;
  }
  return false;
}

bool writeAll(int fd, const unsigned char* p, std::size_t size) {
  if (injectedFailure()) {
    errno = ENOSPC;
    return false;
  }
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Buffered writes keep the number of system calls small for record-by-record writers.
constexpr std::size_t kBufferSize = 1 << 16;

// The temporary file of a target is ".<name>.tmp-" and six characters mkstemp chooses.
constexpr const char* kTempMarker = ".tmp-";
constexpr std::size_t kTempRandomLength = 6;

std::string tempFolder(const std::string& targetPath) {
  const std::string folder = folderOf(targetPath);
  return folder.empty() ? std::string(".") : folder;
}
std::string tempPrefix(const std::string& targetPath) {
  return "." + fileNameOf(targetPath) + kTempMarker;
}

// The file a save of `path` replaces: a symbolic link is followed to its final target (a
// relative link against the folder of the link), so that the link stays a link and its target
// gets the new content. `path` itself when it is no link; empty when the links loop.
std::string linkTarget(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::vector<char> text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4095) + 1);
    const ssize_t n = ::readlink(current.c_str(), text.data(), text.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= text.size()) return {};
    const std::string link(text.data(), static_cast<std::size_t>(n));
    const std::string folder = folderOf(current);
    if (link[0] == '/' || folder.empty())
      current = link;
    else
      current = folder + "/" + link;
  }
  return {};
}
}  // namespace

void failNthFileWrite(int n) { writeFailureCountdown.store(n < 0 ? 0 : n); }

SafeFileWriter::~SafeFileWriter() { abandon(); }

bool SafeFileWriter::open(const std::string& targetPath) {
  abandon();
  failed_ = false;
  written_ = 0;
  target_ = linkTarget(targetPath);
  if (target_.empty()) {
    failed_ = true;
    return false;
  }
  std::string pattern = tempFolder(target_) + "/" + tempPrefix(target_) +
                        std::string(kTempRandomLength, 'X');
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = mkstemp(name.data());
  if (fd_ < 0) {
    failed_ = true;
    return false;
  }
  temp_ = name.data();
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    // The new file takes the place of the old one with its owner (where this user may give it:
    // the group alone when the owner cannot be kept) and its permissions. The mode is set after
    // the owner, since a change of owner clears the set-id bits.
    if (old.st_uid != geteuid() || old.st_gid != getegid()) {
      if (fchown(fd_, old.st_uid, old.st_gid) != 0)
        (void)fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
    }
    fchmod(fd_, old.st_mode & 07777);
  } else {
    // mkstemp makes the file 0600; give it the mode an ordinary new file would get.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
  }
  buffer_.clear();
  buffer_.reserve(kBufferSize);
  return true;
}

bool SafeFileWriter::flushBuffer() {
  if (buffer_.empty()) return true;
  bool ok = writeAll(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
  if (!ok) failed_ = true;
  return ok;
}

bool SafeFileWriter::write(const void* data, std::size_t size) {
  if (fd_ < 0 || failed_) return false;
  const auto* p = static_cast<const unsigned char*>(data);
  if (buffer_.size() + size > kBufferSize) {
    if (!flushBuffer()) return false;
    if (size >= kBufferSize) {
      if (!writeAll(fd_, p, size)) {
        failed_ = true;
        return false;
      }
      written_ += size;
      return true;
    }
  }
  buffer_.insert(buffer_.end(), p, p + size);
  written_ += size;
  return true;
}

bool SafeFileWriter::commit() {
  if (fd_ < 0) return false;
  bool ok = !failed_ && flushBuffer();
  ok = ok && fsync(fd_) == 0;
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  ok = ok && std::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    failed_ = true;
    ::unlink(temp_.c_str());
  }
  temp_.clear();
  return ok;
}

void SafeFileWriter::abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
  buffer_.clear();
}

int removeStaleTempFiles(const std::string& linkOrTarget) {
  const std::string targetPath = linkTarget(linkOrTarget);
  const std::string folder = tempFolder(targetPath);
  const std::string prefix = tempPrefix(targetPath);
  if (fileNameOf(targetPath).empty()) return 0;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + kTempRandomLength ||
        name.compare(0, prefix.size(), prefix) != 0)
      continue;
    bool random = true;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
      random = random && std::isalnum(static_cast<unsigned char>(name[i]));
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (!random || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

bool writeFileSafely(const std::string& targetPath, const void* data, std::size_t size) {
  SafeFileWriter w;
  if (!w.open(targetPath)) return false;
  if (!w.write(data, size)) return false;
  return w.commit();
}

bool writeFileInFolder(const std::string& folder, const std::string& name, const void* data,
                       std::size_t size) {
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    return false;
  // The folder is opened once, and every later step works relative to that descriptor: a link
  // put in the folder's place meanwhile changes nothing.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return false;
  struct stat st {};
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
    ::close(dir);
    return false;
  }
  mode_t mask = umask(0);
  umask(mask);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // Six random letters and digits, the shape removeStaleTempFiles recognises.
    static thread_local std::mt19937 random{std::random_device{}()};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    temp = tempPrefix(name);
    for (std::size_t i = 0; i < kTempRandomLength; ++i) temp += kLetters[random() % 36];
    fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0666 & ~mask);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    ::close(dir);
    return false;
  }
  bool ok = writeAll(fd, static_cast<const unsigned char*>(data), size) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::renameat(dir, temp.c_str(), dir, name.c_str()) == 0;
  if (!ok) ::unlinkat(dir, temp.c_str(), 0);
  ::close(dir);
  return ok;
}

int openRegularFileForReading(const std::string& path) {
  // O_NONBLOCK keeps open() of a FIFO from waiting for a writer; the type is checked on the
  // descriptor itself, so the file that is read is the one that was checked.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  // Reads of a regular file never block anyway; the flag is cleared for ordinary reading.
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool readWholeFile(const std::string& path, std::vector<unsigned char>& data,
                   std::size_t maxBytes) {
  int fd = openRegularFileForReading(path);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return false;
  }
  data.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < data.size()) {
    ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got != data.size()) {
    data.clear();
    return false;
  }
  return true;
}

}  // namespace platform
