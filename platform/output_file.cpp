// Unit-wise output file on POSIX file descriptors.

#include "platform/output_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

// Bytes still pending are committed here, but the result is lost; a caller that must know whether
// the file is complete calls close() itself.
OutputFile::~OutputFile() { close(); }

bool OutputFile::create(const std::string& path) {
  // A file still open is finished before its descriptor is overwritten. The error is reset
  // afterwards, so none of the old file's carries over.
  close();
  lastError_ = 0;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    lastError_ = errno;
    return false;
  }
  committed_ = 0;
  pending_.clear();
  return true;
}

bool OutputFile::append(const void* data, std::size_t size) {
  if (fd_ < 0) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  pending_.insert(pending_.end(), bytes, bytes + size);
  return true;
}

// Each write goes to an explicit offset, so a short write just continues: with 1000 bytes
// committed and 200 of 300 written, the next goes to 1200. committed_ moves only after the whole
// unit is written, which gives rollback() its cut position.
bool OutputFile::commit() {
  if (fd_ < 0) return false;
  std::size_t done = 0;
  while (done < pending_.size()) {
    const ssize_t n = ::pwrite(fd_, pending_.data() + done, pending_.size() - done,
                               static_cast<off_t>(committed_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so a full disk is recorded in its place.
      lastError_ = n < 0 ? errno : ENOSPC;
      rollback();
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  committed_ += pending_.size();
  pending_.clear();
  return true;
}

// An error already recorded is kept, so a failed cut does not hide the write error that led to it.
void OutputFile::rollback() {
  pending_.clear();
  // A partly written unit would otherwise stay at the end of the file.
  if (fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(committed_)) != 0 && lastError_ == 0) lastError_ = errno;
}

bool OutputFile::patch(uint64_t position, const void* data, std::size_t size) {
  // Pending bytes cannot be patched, and a patch never lengthens the file.
  if (fd_ < 0 || position + size > committed_) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd_, bytes + done, size - done, static_cast<off_t>(position + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      lastError_ = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool OutputFile::close() {
  if (fd_ < 0) return false;
  bool ok = commit();
  // EINVAL and EROFS say that the target does not support syncing, not that data was lost.
  if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
    lastError_ = errno;
    ok = false;
  }
  if (::close(fd_) != 0) {
    lastError_ = errno;
    ok = false;
  }
  // The descriptor is given up even after a failed close, so it is never closed twice.
  fd_ = -1;
  return ok;
}

}  // namespace platform
