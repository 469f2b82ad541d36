// Image sequences and single images through FreeImage.

#include "video/image_export.h"

#include <FreeImage.h>

#include <cstring>

#include "platform/folders.h"
#include "platform/text.h"
#include "video/export_loop.h"

namespace video {
namespace {

// Turns top-down frames of 3 bytes per pixel into image files through FreeImage. The single-image
// save and the sequence writer share one path: bitmapOfRows copies the rows into a bitmap,
// formatInfo picks format and flags, and saveBitmap writes the file, after which its caller
// unloads the bitmap. For a sequence, open must precede addFrame, since it sets the size, the name
// pattern and the counter that saveRows advances.
struct FormatInfo {
  FREE_IMAGE_FORMAT fif;
  int flags;
  void (*ensure)(std::u16string&);
};

FormatInfo formatInfo(int32_t format, int32_t jpegQuality) {
  switch (format) {
    case Bmp: return {FIF_BMP, 0, ensureBmpExtension};
    case Jpeg: return {FIF_JPEG, jpegQuality | JPEG_PROGRESSIVE, ensureJpgExtension};
    case Png: return {FIF_PNG, PNG_Z_BEST_COMPRESSION, ensurePngExtension};
    case Ppm: return {FIF_PPMRAW, 0, ensurePpmExtension};
    case Tga: return {FIF_TARGA, 0, ensureTgaExtension};
    case Tiff: return {FIF_TIFF, TIFF_LZW, ensureTifExtension};
    case Webp: return {FIF_WEBP, WEBP_LOSSLESS, ensureWebpExtension};
    // Here ensure is null, so applyImageExtension brings the format into range before calling it.
    default: return {FIF_UNKNOWN, 0, nullptr};
  }
}

// Copies `rows` frame rows (firstRow, firstRow + rowStep, ...) into a new bitmap, bottom-up.
FIBITMAP* bitmapOfRows(const uint8_t* frame, int32_t width, int32_t firstRow, int32_t rowStep, int32_t rows) {
  FIBITMAP* bitmap = FreeImage_Allocate(width, rows, 24);
  if (!bitmap) return nullptr;
  const size_t row = static_cast<size_t>(width) * 3;
  for (int32_t k = 0; k < rows; ++k)
    std::memcpy(FreeImage_GetScanLine(bitmap, rows - 1 - k),
                frame + row * static_cast<size_t>(firstRow + rowStep * k), row);
  return bitmap;
}

bool saveBitmap(FIBITMAP* bitmap, const std::string& path, const FormatInfo& info) {
  // An existing image of that name is replaced without a question.
  if (platform::fileExists(path)) platform::removeFile(path);
  return FreeImage_Save(info.fif, bitmap, path.c_str(), info.flags) != 0;
}

}  // namespace

int32_t applyImageExtension(std::u16string& name, int32_t format, bool unknownAsJpeg) {
  if (format < Bmp || format > Webp) format = unknownAsJpeg ? Jpeg : Bmp;
  // The 85 only fills the flags, which go unused here.
  formatInfo(format, 85).ensure(name);
  return format;
}

bool saveBgrImage(const std::string& path, const uint8_t* pixels, int32_t width, int32_t height, int32_t format,
                  int32_t jpegQuality) {
  FormatInfo info = formatInfo(format, jpegQuality);
  if (info.fif == FIF_UNKNOWN) info = formatInfo(Bmp, 0);
  FIBITMAP* bitmap = pixels && width > 0 && height > 0 ? bitmapOfRows(pixels, width, 0, 1, height) : nullptr;
  if (!bitmap) return false;
  const bool ok = saveBitmap(bitmap, path, info);
  FreeImage_Unload(bitmap);
  return ok;
}

// Uses the same JPEG fallback as applyImageExtension with unknownAsJpeg, because saveRows does not
// check for an unknown format.
ImageSequenceWriter::ImageSequenceWriter(int32_t format, bool fullFrames, int32_t jpegQuality)
    : format_(format < Bmp || format > Webp ? Jpeg : format), fullFrames_(fullFrames), jpegQuality_(jpegQuality) {}

bool ImageSequenceWriter::open(const std::u16string& pattern, int32_t width, int32_t height, double) {
  clearFailure();
  pattern_ = pattern;
  width_ = width;
  height_ = height;
  // Numbering restarts at 1 with each open. No file is touched yet, so an unusable path first
  // shows in saveRows.
  number_ = 1;
  return true;
}

bool ImageSequenceWriter::saveRows(const uint8_t* frame, int32_t firstRow, int32_t rowStep, int32_t rows) {
  const int32_t number = number_++;
  FIBITMAP* bitmap = rows > 0 ? bitmapOfRows(frame, width_, firstRow, rowStep, rows) : nullptr;
  if (!bitmap) return true;  // the image is skipped; its number stays used
  const std::string path = platform::utf16ToUtf8(numberedFrameFileName(pattern_, number));
  const bool ok = saveBitmap(bitmap, path, formatInfo(format_, jpegQuality_));
  FreeImage_Unload(bitmap);
  if (!ok) fail(textFileNotCreated, "Error, file could not be created!");
  return ok;
}

// With half-height images each frame takes two numbers: a first frame of 5 rows puts rows 0 and 2
// in image 1, rows 1 and 3 in image 2. If the first save fails, the second is not tried.
bool ImageSequenceWriter::addFrame(const uint8_t* frame) {
  if (!frame) return false;
  if (fullFrames_) return saveRows(frame, 0, 1, height_);
  // Two half-height images: the even rows, then the odd rows; an odd last row goes nowhere.
  return saveRows(frame, 0, 2, height_ / 2) && saveRows(frame, 1, 2, height_ / 2);
}

}  // namespace video
