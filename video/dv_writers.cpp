// The raw DV and DV-in-AVI writers.

#include "video/dv_writers.h"

#include <new>

#include "platform/folders.h"
#include "platform/text.h"
#include "video/colour_conversion.h"

namespace video {
namespace {
// Writes BGR frames as DV, either as a raw stream or inside an AVI. Both writers follow the same
// path: open checks the size and creates the encoder and output, addFrame converts, codes and
// writes one frame, and close finishes the file. A frame passes through the shared yuvFrameBuffer
// and dvFrameBuffer, so one must be written out before the next is coded, even by another writer.
bool isWidescreen(int32_t pixelAspectKind) { return pixelAspectKind == 2 || pixelAspectKind == 4; }
}  // namespace

// Leaves format untouched when it refuses a size.
bool dvFrameFormatOf(int32_t width, int32_t height, DvFrameFormat* format) {
  if (width != 720 || (height != 576 && height != 480)) return false;
  format->pal = height == 576;
  format->frameBytes = format->pal ? dvPalFrameBytes : dvNtscFrameBytes;
  return true;
}

// The encoder must have been created for the same width and height. The coded frame is picked up
// by the callers from dvFrameBuffer.
bool encodeBgrFrameAsDv(DvEncoder* encoder, const uint8_t* frame, int32_t width, int32_t height,
                        int32_t frameNumber, bool widescreen) {
  if (!encoder || !frame) return false;
  // Chroma layout and frame length both follow the height, so they always agree.
  const int32_t converted = height == 576 ? rgbToYuv420(frame, width, height) : rgbToYuv411(frame, width, height);
  if (converted != 0) return false;
  return encodeDvFrame(encoder, yuvFrameBuffer, frameNumber, widescreen ? 1 : 0) == 0;
}

// The caller owns the result, which is null if allocation fails. Any format other than 0 gives an
// AVI writer.
VideoWriter* createDvWriter(int32_t videoOutputFormat, int32_t pixelAspectKind) {
  if (videoOutputFormat == 0) return new (std::nothrow) DvRawWriter(pixelAspectKind);
  return new (std::nothrow) DvAviWriterOutput(pixelAspectKind, videoOutputFormat);
}

// Stored modes 1 and 2 both give 1; other values pass through unchanged.
int16_t dvStereoMode(int16_t storedMode) { return storedMode == 2 ? 1 : storedMode; }

DvRawWriter::DvRawWriter(int32_t pixelAspectKind) : pixelAspectKind_(pixelAspectKind) {}

DvRawWriter::~DvRawWriter() { close(); }

bool DvRawWriter::open(const std::u16string& fileName, int32_t width, int32_t height, double frameRate) {
  (void)frameRate;
  // Closing may record a failure for the previous file, so the failure is cleared only afterwards.
  close();
  clearFailure();
  // The size check and encoder come before the file, so an unsupported size creates no file.
  if (!dvFrameFormatOf(width, height, &format_) || !(encoder_ = createDvEncoder(width, height))) {
    fail(textErrorInitializingEncoder, "Error initializing the encoder!");
    return false;
  }
  if (!file_.create(platform::utf16ToUtf8(fileName))) {
    fail(textFileNotCreated, "Error, file could not be created!");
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
  if (!file_.isOpen()) return false;
  if (!encodeBgrFrameAsDv(encoder_, frame, width_, height_, frameNumber_, isWidescreen(pixelAspectKind_))) {
    fail(textErrorInCompression, "Error in picture compression!");
    return false;
  }
  if (!file_.append(dvFrameBuffer, static_cast<size_t>(format_.frameBytes)) || !file_.commit()) {
    fail(textErrorWritingFile, "Error writing file!");
    return false;
  }
  // Advances only after a successful write, so a frame that failed can be tried again under the
  // same number.
  ++frameNumber_;
  return true;
}

// May be called repeatedly; with nothing open it returns true. The encoder is released even if
// closing the file fails.
bool DvRawWriter::close() {
  bool ok = true;
  if (file_.isOpen() && !file_.close()) {
    fail(textErrorWritingFile, "Error writing file!");
    ok = false;
  }
  if (encoder_) {
    destroyDvEncoder(encoder_);
    encoder_ = nullptr;
  }
  return ok;
}

DvAviWriterOutput::DvAviWriterOutput(int32_t pixelAspectKind, int32_t videoOutputFormat)
    : pixelAspectKind_(pixelAspectKind), aviType_(videoOutputFormat == 1 ? 0 : 1) {}

// Ends an open AVI without reporting whether that worked; a caller who needs the result must call
// close first.
DvAviWriterOutput::~DvAviWriterOutput() { release(); }

bool DvAviWriterOutput::open(const std::u16string& fileName, int32_t width, int32_t height, double frameRate) {
  (void)frameRate;
  release();
  clearFailure();
  if (platform::DVLibInit() != 0) {
    fail(textErrorInitializingDvLib, "Error initializing the DVLib.dll!", true);
    return false;
  }
  // Remembered so that release balances the successful start with exactly one DVLibExit, whichever
  // later step fails.
  libraryStarted_ = true;
  if (!dvFrameFormatOf(width, height, &format_) || !(encoder_ = createDvEncoder(width, height))) {
    fail(textErrorInitializingEncoder, "Error initializing the encoder!");
    release();
    return false;
  }
  // The result is kept apart from the audio step, so that the file is removed only if this call
  // created it.
  const bool created = platform::AVIWriterCreate(&avi_, fileName.c_str(), aviType_, 0, format_.frameBytes) == 0;
  if (!created || platform::DVAudioEncoderCreate(&audio_, format_.frameBytes, 48000) != 0) {
    fail(textErrorInitializingAvi, "Error initializing writing sequence for AVIs!");
    // Must come before the removal, because it ends the AVI writer that still holds the file.
    release();
    // An empty AVI left behind would look like a film.
    if (created) platform::removeFile(platform::utf16ToUtf8(fileName));
    return false;
  }
  width_ = width;
  height_ = height;
  frameNumber_ = 0;
  return true;
}

bool DvAviWriterOutput::addFrame(const uint8_t* frame) {
  if (!avi_) return false;
  if (!encodeBgrFrameAsDv(encoder_, frame, width_, height_, frameNumber_, isWidescreen(pixelAspectKind_))) {
    fail(textErrorInCompression, "Error in picture compression!");
    return false;
  }
  // The silence goes into the already coded frame, so this has to stand between coding and
  // writing. It applies to AVI type 0 only.
  if (aviType_ == 0) platform::DVAudioEncodeSilence(audio_, dvFrameBuffer, dvFrameBuffer);
  if (platform::AVIWriterWrite(avi_, dvFrameBuffer) != 0) {
    fail(textErrorWritingFile, "Error writing file!");
    return false;
  }
  ++frameNumber_;
  return true;
}

bool DvAviWriterOutput::close() {
  bool ok = true;
  if (avi_) {
    // Finishes the frames written so far even after a refused frame.
    ok = platform::AVIWriterDelete(avi_) == 0;
    // Cleared so that release does not delete the same writer a second time.
    avi_ = nullptr;
    if (!ok) fail(textErrorWritingFile, "Error writing file!");
  }
  release();
  return ok;
}

// Each resource is tested and then cleared, so this works after an open that stopped halfway and
// when called twice. The library is shut down last, after everything that was created while it was
// running.
void DvAviWriterOutput::release() {
  if (avi_) {
    platform::AVIWriterDelete(avi_);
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
