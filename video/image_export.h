// The film as numbered image files (one per frame or two half-height images per frame), and
// the current camera view saved as one image at the output size; both through FreeImage.
#pragma once

#include <cstdint>
#include <string>

#include "video/video_writer.h"

namespace video {

// The image formats, stored in preferences.imageFormat for the sequence.
enum ImageFileFormat : int32_t { Bmp = 0, Jpeg = 1, Png = 2, Ppm = 3, Tga = 4, Tiff = 5, Webp = 6 };

// Applies the extension of an image format; `unknownAsJpeg` picks the fallback of the
// sequence (JPEG) instead of the single image's (BMP). Returns the format that applies.
int32_t applyImageExtension(std::u16string& name, int32_t format, bool unknownAsJpeg);

// Writes the frames it is given as numbered images of the pattern name (extension applied).
class ImageSequenceWriter : public VideoWriter {
 public:
  ImageSequenceWriter(int32_t format, bool fullFrames, int32_t jpegQuality);
  bool open(const std::u16string& pattern, int32_t width, int32_t height, double frameRate) override;
  bool addFrame(const uint8_t* frame) override;
  bool close() override { return true; }
  // The number the next image gets.
  int32_t nextNumber() const { return number_; }

 private:
  bool saveRows(const uint8_t* frame, int32_t firstRow, int32_t rowStep, int32_t rows);

  int32_t format_;
  bool fullFrames_;
  int32_t jpegQuality_;
  std::u16string pattern_;
  int32_t width_ = 0, height_ = 0;
  int32_t number_ = 1;
};

// Saves one 24-bit image (blue-green-red, top row first) in an image format; false on failure.
bool saveBgrImage(const std::string& path, const uint8_t* pixels, int32_t width, int32_t height, int32_t format,
                  int32_t jpegQuality);

}  // namespace video
