// Map pictures read through FreeImage from regular files opened without blocking.
#include "maps/map_image_file.h"

#include <unistd.h>

#include <cstdio>

#include "platform/file_io.h"

namespace {
// FreeImage asks for `count` items of `size` bytes and gets back the number of whole items, which
// is short at the end of the file.
unsigned DLL_CALLCONV readBytes(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<std::FILE*>(handle)));
}
// A result of 0 items tells FreeImage that the write failed.
unsigned DLL_CALLCONV writeNothing(void*, unsigned, unsigned, fi_handle) { return 0; }
int DLL_CALLCONV seekTo(fi_handle handle, long offset, int origin) {
  return std::fseek(static_cast<std::FILE*>(handle), offset, origin);
}
long DLL_CALLCONV tellAt(fi_handle handle) { return std::ftell(static_cast<std::FILE*>(handle)); }
}  // namespace

FreeImageIO readOnlyFileIo() { return FreeImageIO{readBytes, writeNothing, seekTo, tellAt}; }

FIBITMAP* loadRegularImageFile(const std::string& path, FREE_IMAGE_FORMAT byName) {
  const int fd = platform::openRegularFileForReading(path);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  // fdopen takes over the descriptor only when it succeeds, so a failure must close it here;
  // afterwards fclose closes both.
  if (!file) {
    ::close(fd);
    return nullptr;
  }
  FreeImageIO io = readOnlyFileIo();
  FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromHandle(&io, file, 0);
  if (format == FIF_UNKNOWN) format = byName;
  FIBITMAP* image = nullptr;
  // Detection has read from the stream, so loading needs it back at the first byte.
  if (format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format) &&
      std::fseek(file, 0, SEEK_SET) == 0)
    image = FreeImage_LoadFromHandle(format, &io, file, 0);
  std::fclose(file);
  // The caller owns the bitmap and releases it with FreeImage_Unload.
  return image;
}

