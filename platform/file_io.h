// Checked file writing (temporary file in the same folder, renamed over the target only when
// every write and the close succeeded) and bounded whole-file reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes a file so that the previous file survives any failure: the data goes to a temporary
// file beside the target, and only a fully written, flushed and closed file replaces it.
// A symbolic link is followed to its target, which is replaced (in its own folder) while the
// link stays. The new file keeps the old one's permissions and, where the user may, its owner
// and group. A file with several hard links is replaced under the saved name only: the other
// names keep the previous content, since writing in place could leave a half-written file.
class SafeFileWriter {
 public:
  SafeFileWriter() = default;
  ~SafeFileWriter();  // abandons an uncommitted file
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // Creates the temporary file for `targetPath`; false when the folder is not writable.
  bool open(const std::string& targetPath);
  // Appends bytes; false (and the writer stays failed) on any error.
  bool write(const void* data, std::size_t size);
  // Flushes, closes and renames over the target; false when anything failed, in which case the
  // temporary file is removed and the target is untouched.
  bool commit();
  // Removes the temporary file without touching the target.
  void abandon();

  bool failed() const { return failed_; }
  uint64_t bytesWritten() const { return written_; }

 private:
  bool flushBuffer();

  int fd_ = -1;
  bool failed_ = false;
  uint64_t written_ = 0;
  std::string target_;
  std::string temp_;
  std::vector<unsigned char> buffer_;
};

// Removes the temporary files that interrupted SafeFileWriter runs for `targetPath` left in
// its folder (".<name>.tmp-XXXXXX", regular files only; for a symbolic link, those of the
// link's target); other files are never touched. Only for targets that no other writer saves at
// the same time. Returns how many were removed.
int removeStaleTempFiles(const std::string& targetPath);

// Writes a whole file safely (see SafeFileWriter). True on success.
bool writeFileSafely(const std::string& targetPath, const void* data, std::size_t size);

// Writes `name` in `folder` as writeFileSafely does, never through a symbolic link: `folder`
// itself must be a folder and not a link, the temporary file is created exclusively in it, and
// the finished file replaces `name` (a link of that name is replaced, not followed). False on
// any failure, which leaves an existing file of that name as it was.
bool writeFileInFolder(const std::string& folder, const std::string& name, const void* data,
                       std::size_t size);

// Opens `path` for reading only when it is a regular file; the descriptor, or -1 when it cannot
// be opened or is a folder, FIFO, socket or device. Never waits: a FIFO without a writer is
// refused at once.
int openRegularFileForReading(const std::string& path);

// Reads a whole regular file of at most `maxBytes`; false when missing, unreadable, larger or
// not a regular file (a FIFO is refused without waiting for a writer).
bool readWholeFile(const std::string& path, std::vector<unsigned char>& data,
                   std::size_t maxBytes);

// Test hook: makes the n-th low-level write from now fail (1 = the next one); 0 turns it off.
// Lets tests prove that a failed save leaves the previous file intact.
void failNthFileWrite(int n);

}  // namespace platform
