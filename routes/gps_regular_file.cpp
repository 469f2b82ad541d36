// Non-blocking opening of regular files for the GPS readers.
#include "routes/gps_regular_file.h"

#include <unistd.h>

#include "platform/file_io.h"

std::FILE* openRegularFile(const std::string& path) {
  int fd = platform::openRegularFileForReading(path);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  if (!file) ::close(fd);
  return file;
}
