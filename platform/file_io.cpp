// Checked file writing and bounded whole-file reading.
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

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
}  // namespace

void failNthFileWrite(int n) { writeFailureCountdown.store(n < 0 ? 0 : n); }

SafeFileWriter::~SafeFileWriter() { abandon(); }

bool SafeFileWriter::open(const std::string& targetPath) {
  abandon();
  failed_ = false;
  written_ = 0;
  target_ = targetPath;
  std::string folder = folderOf(targetPath);
  std::string pattern = (folder.empty() ? std::string(".") : folder) + "/." +
                        fileNameOf(targetPath) + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = mkstemp(name.data());
  if (fd_ < 0) {
    failed_ = true;
    return false;
  }
  temp_ = name.data();
  // mkstemp makes the file 0600; give it the mode an ordinary new file would get.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd_, 0666 & ~mask);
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

bool writeFileSafely(const std::string& targetPath, const void* data, std::size_t size) {
  SafeFileWriter w;
  if (!w.open(targetPath)) return false;
  if (!w.write(data, size)) return false;
  return w.commit();
}

bool readWholeFile(const std::string& path, std::vector<unsigned char>& data,
                   std::size_t maxBytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<uint64_t>(st.st_size) > maxBytes) {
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
