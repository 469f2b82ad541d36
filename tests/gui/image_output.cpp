// PNG output of test images through FreeImage.
#include "tests/gui/image_output.h"

#include <FreeImage.h>

#include <cstdlib>
#include <filesystem>

// Turns rows of three pixel layouts into 32-bit FreeImage bitmaps and saves them as PNG files. The
// three save functions differ in the captureless lambda they hand to saveFromRows, which allocates
// the bitmap, has the lambda write one row at a time, and frees the bitmap after saving.
// guiOutputFolder prepares the folder that callers put in front of their file names; it ignores a
// failure to create it, so callers notice through the false result of a save.
std::string guiOutputFolder() {
  const char* env = std::getenv("TLV_TEST_OUTPUT_DIR");
  // The environment variable wins when it is set and not empty; otherwise the macro of the same
  // name, fixed at build time, applies.
  std::string base = env && *env ? env : TLV_TEST_OUTPUT_DIR;
  std::string folder = base + "/gui";
  // With an error code the call reports failure without throwing.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

namespace {

// The fill callback gets the source, width, row, extra, a zero and the output row. Here extra
// carries the stride for saveBgrxPng and is 0 for the other two.
bool saveFromRows(const std::string& path, int width, int height,
                  void (*fill)(const void*, int, int, int, int, BYTE*), const void* src, int extra,
                  const uint8_t* alpha) {
  FIBITMAP* bitmap = FreeImage_Allocate(width, height, 32);
  if (!bitmap) return false;
  for (int y = 0; y < height; ++y) {
    // FreeImage rows run from the bottom.
    BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - y);
    fill(src, width, y, extra, 0, line);
    // This must follow fill, which has already written an alpha for the row. The plane holds width
    // * height bytes without padding.
    if (alpha)
      for (int x = 0; x < width; ++x) line[x * 4 + FI_RGBA_ALPHA] = alpha[y * width + x];
  }
  bool ok = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0) != 0;
  FreeImage_Unload(bitmap);
  return ok;
}

}  // namespace

bool saveBgrxPng(const std::string& path, const uint32_t* pixels, int width, int height, int stride) {
  return saveFromRows(path, width, height,
                      [](const void* src, int w, int y, int s, int, BYTE* line) {
                        // The pointer steps in whole pixels, so the stride must not be given in
                        // bytes.
                        const auto* p = static_cast<const uint32_t*>(src) + size_t(y) * size_t(s);
                        for (int x = 0; x < w; ++x) {
                          line[x * 4 + FI_RGBA_RED] = (p[x] >> 16) & 0xFF;
                          line[x * 4 + FI_RGBA_GREEN] = (p[x] >> 8) & 0xFF;
                          line[x * 4 + FI_RGBA_BLUE] = p[x] & 0xFF;
                          // The top byte of the source pixel is ignored and the PNG comes out
                          // opaque.
                          line[x * 4 + FI_RGBA_ALPHA] = 255;
                        }
                      },
                      pixels, stride, nullptr);
}

bool saveRgbPng(const std::string& path, const uint8_t* rgb, int width, int height,
                const uint8_t* alpha) {
  return saveFromRows(path, width, height,
                      [](const void* src, int w, int y, int, int, BYTE* line) {
                        const auto* p = static_cast<const uint8_t*>(src) + size_t(y) * size_t(w) * 3;
                        for (int x = 0; x < w; ++x) {
                          line[x * 4 + FI_RGBA_RED] = p[x * 3];
                          line[x * 4 + FI_RGBA_GREEN] = p[x * 3 + 1];
                          line[x * 4 + FI_RGBA_BLUE] = p[x * 3 + 2];
                          line[x * 4 + FI_RGBA_ALPHA] = 255;
                        }
                      },
                      rgb, 0, alpha);
}

bool saveRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height) {
  return saveFromRows(path, width, height,
                      [](const void* src, int w, int y, int, int, BYTE* line) {
                        const auto* p = static_cast<const uint8_t*>(src) + size_t(y) * size_t(w) * 4;
                        for (int x = 0; x < w; ++x) {
                          line[x * 4 + FI_RGBA_RED] = p[x * 4];
                          line[x * 4 + FI_RGBA_GREEN] = p[x * 4 + 1];
                          line[x * 4 + FI_RGBA_BLUE] = p[x * 4 + 2];
                          line[x * 4 + FI_RGBA_ALPHA] = p[x * 4 + 3];
                        }
                      },
                      rgba, 0, nullptr);
}
