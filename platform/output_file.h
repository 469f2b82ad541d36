// An output file written in whole units (video frames): appended bytes are buffered, a unit is
// handed to the file when it is committed, and a unit that could not be written is cut off
// again so the file ends after the last complete unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates (or empties) the file at `path` (UTF-8); false with errno kept when it cannot.
  bool create(const std::string& path);
  bool isOpen() const { return fd_ >= 0; }
  // Appends bytes to the current unit; false once a write has failed.
  bool append(const void* data, std::size_t size);
  // Writes the current unit into the file; false when the file refused it, after which the
  // unit is cut off (the file ends at the previous commit) and the writer may continue.
  bool commit();
  // Drops the uncommitted bytes and cuts the file back to the last commit.
  void rollback();
  // Overwrites committed bytes at an absolute position (headers and sizes filled in at the end).
  bool patch(uint64_t position, const void* data, std::size_t size);
  // Position where the next appended byte goes.
  uint64_t position() const { return committed_ + pending_.size(); }
  uint64_t committedSize() const { return committed_; }
  // Commits, syncs and closes; false when anything of it failed. Nothing when not open.
  bool close();
  // The errno of the last failure (0 when none).
  int lastError() const { return lastError_; }

 private:
  int fd_ = -1;
  uint64_t committed_ = 0;
  std::vector<unsigned char> pending_;
  int lastError_ = 0;
};

}  // namespace platform
