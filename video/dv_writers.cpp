// The raw DV and DV-in-AVI writers.

#include "video/dv_writers.h"

#include <new>

#include "platform/text.h"
#include "video/colour_conversion.h"

namespace video {
namespace {
bool isWidescreen(int32_t pixelAspectKind) { return pixelAspectKind == 2 || pixelAspectKind == 4; }

// Picks the DV format of the frame size and creates the encoder. Shows the encoder error and
// returns false when the size is no DV size or the encoder cannot be made.
bool startDvEncoding(int32_t width, int32_t height, DvFrameFormat* format, DvEncoder** encoder) {
  if (!dvFrameFormatOf(width, height, format) || !(*encoder = createDvEncoder(width, height))) {
    showExportMessage(textErrorInitializingEncoder, "Error initializing the encoder!");
    return false;
  }
  return true;
}

// Encodes the next frame of an export into dvFrameBuffer and counts it. Shows the compression
// error and returns false when the frame cannot be encoded.
bool encodeNextDvFrame(DvEncoder* encoder, const uint8_t* frame, int32_t width, int32_t height,
                       int32_t pixelAspectKind, int32_t& frameNumber) {
  if (!encodeBgrFrameAsDv(encoder, frame, width, height, frameNumber,
                          isWidescreen(pixelAspectKind))) {
    showExportMessage(textErrorInCompression, "Error in picture compression!");
    return false;
  }
  ++frameNumber;
  return true;
}
}  // namespace

bool dvFrameFormatOf(int32_t width, int32_t height, DvFrameFormat* format) {
  if (width != 720 || (height != 576 && height != 480)) return false;
  format->pal = height == 576;
  format->frameBytes = format->pal ? dvPalFrameBytes : dvNtscFrameBytes;
  return true;
}

bool encodeBgrFrameAsDv(DvEncoder* encoder, const uint8_t* frame, int32_t width, int32_t height,
                        int32_t frameNumber, bool widescreen) {
  if (!encoder || !frame) return false;
  // Chroma layout and frame length both follow the height, so they always agree.
  const int32_t converted = height == 576 ? rgbToYuv420(frame, width, height) : rgbToYuv411(frame, width, height);
  if (converted != 0) return false;
  return encodeDvFrame(encoder, yuvFrameBuffer, frameNumber, widescreen ? 1 : 0) == 0;
}

VideoWriter* createDvWriter(int32_t videoOutputFormat, int32_t pixelAspectKind) {
  if (videoOutputFormat == 0) return new (std::nothrow) DvRawWriter(pixelAspectKind);
  return new (std::nothrow) DvAviWriterOutput(pixelAspectKind, videoOutputFormat);
}

int16_t dvStereoMode(int16_t storedMode) { return storedMode == 2 ? 1 : storedMode; }

DvRawWriter::DvRawWriter(int32_t pixelAspectKind) : pixelAspectKind_(pixelAspectKind) {}

DvRawWriter::~DvRawWriter() { close(); }

bool DvRawWriter::open(const std::u16string& fileName, int32_t width, int32_t height, double frameRate) {
  (void)frameRate;
  close();
  if (!startDvEncoding(width, height, &format_, &encoder_)) return false;
  file_ = std::fopen(platform::utf16ToUtf8(fileName).c_str(), "wb");
  if (!file_) {
    showExportMessage(textFileNotCreated, "Error, file could not be created!");
    destroyDvEncoder(encoder_);
    encoder_ = nullptr;
    return false;
  }
  width_ = width;
  height_ = height;
  frameNumber_ = 0;
  return true;
}

bool DvRawWriter::addFrame(const uint8_t* frame) {
  if (!file_) return false;
  if (!encodeNextDvFrame(encoder_, frame, width_, height_, pixelAspectKind_, frameNumber_)) {
    return false;
  }
  const size_t bytes = static_cast<size_t>(format_.frameBytes);
  if (std::fwrite(dvFrameBuffer, 1, bytes, file_) != bytes) {
    showExportMessage(textErrorWritingFile, "Error writing file!");
    return false;
  }
  return true;
}

void DvRawWriter::close() {
  if (file_) {
    if (std::fclose(file_) != 0) showExportMessage(textErrorWritingFile, "Error writing file!");
    file_ = nullptr;
  }
  if (encoder_) {
    destroyDvEncoder(encoder_);
    encoder_ = nullptr;
  }
}

DvAviWriterOutput::DvAviWriterOutput(int32_t pixelAspectKind, int32_t videoOutputFormat)
    : pixelAspectKind_(pixelAspectKind), aviType_(videoOutputFormat == 1 ? 0 : 1) {}

DvAviWriterOutput::~DvAviWriterOutput() { close(); }

bool DvAviWriterOutput::open(const std::u16string& fileName, int32_t width, int32_t height, double frameRate) {
  (void)frameRate;
  close();
  if (platform::DVLibInit() != 0) {
    showExportErrorBox(textErrorInitializingDvLib, "Error initializing the DVLib.dll!");
    return false;
  }
  libraryStarted_ = true;
  if (!startDvEncoding(width, height, &format_, &encoder_)) {
    close();
    return false;
  }
  if (platform::AVIWriterCreate(&avi_, fileName.c_str(), aviType_, 0, format_.frameBytes) != 0 ||
      platform::DVAudioEncoderCreate(&audio_, format_.frameBytes, 48000) != 0) {
    showExportMessage(textErrorInitializingAvi, "Error initializing writing sequence for AVIs!");
    close();
    return false;
  }
  width_ = width;
  height_ = height;
  frameNumber_ = 0;
  return true;
}

bool DvAviWriterOutput::addFrame(const uint8_t* frame) {
  if (!avi_) return false;
  if (!encodeNextDvFrame(encoder_, frame, width_, height_, pixelAspectKind_, frameNumber_)) {
    return false;
  }
  if (aviType_ == 0) platform::DVAudioEncodeSilence(audio_, dvFrameBuffer, dvFrameBuffer);
  if (platform::AVIWriterWrite(avi_, dvFrameBuffer) != 0) {
    showExportMessage(textErrorWritingFile, "Error writing file!");
    return false;
  }
  return true;
}

void DvAviWriterOutput::close() {
  if (avi_) {
    if (platform::AVIWriterDelete(avi_) != 0) showExportMessage(textErrorWritingFile, "Error writing file!");
    avi_ = nullptr;
  }
  if (audio_) {
    platform::DVAudioEncoderDelete(audio_);
    audio_ = nullptr;
  }
  if (encoder_) {
    destroyDvEncoder(encoder_);
    encoder_ = nullptr;
  }
  if (libraryStarted_) {
    platform::DVLibExit();
    libraryStarted_ = false;
  }
}

}  // namespace video
