// The Video-for-Windows and Motion JPEG AVI writers.

#include "video/avi_writers.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <numeric>

#include "platform/ffmpeg_library.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "video/export_loop.h"

namespace video {
namespace {

// Writes 24-bit frames into AVI files in two ways: as uncompressed bottom-up bitmaps, or as JPEG
// pictures encoded through FFmpeg. Both writers turn the frame rate into a fraction, let
// describeVideo fill the main and stream headers, and hand one chunk per frame to their own avi_.
// A film runs through open(), addFrame() for each picture, then close(); open() also finishes a
// film still in progress, and so do the destructors. The uncompressed writer maps its failures to
// an AVIFile result first and keeps that in lastError_.
void put16(std::vector<uint8_t>& b, uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void put32(std::vector<uint8_t>& b, uint32_t v) {
  b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

std::vector<uint8_t> bitmapInfoHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                                      uint32_t imageSize) {
  std::vector<uint8_t> f;
  // The fields add up to these 40 bytes: 4+4+4+2+2+4+4, then four zero fields of 4 bytes.
  put32(f, 40);
  put32(f, static_cast<uint32_t>(width));
  put32(f, static_cast<uint32_t>(height));  // positive: rows bottom-up
  put16(f, 1);
  put16(f, bits);
  put32(f, compression);
  put32(f, imageSize);
  for (int i = 0; i < 4; ++i) put32(f, 0);
  return f;
}

// Header values shared by both kinds.
void describeVideo(int32_t width, int32_t height, double frameRate, uint32_t handler, uint32_t chunkId,
                   uint32_t bufferSize, std::vector<uint8_t> format, platform::AviMainInfo* main,
                   platform::AviStreamInfo* video) {
  uint32_t rate = 25, scale = 1;
  aviRateOf(frameRate, &rate, &scale);
  // 1e6 makes the product a double before the division: 30000/1001 gives 33366.67, stored as
  // 33367.
  main->microSecondsPerFrame = static_cast<uint32_t>(std::lround(1e6 * scale / rate));
  // Capped to fit 32 bits: 16384 x 16384 x 3 bytes at 25 frames a second would be about 20
  // billion.
  main->maxBytesPerSecond = static_cast<uint32_t>(std::min(4e9, static_cast<double>(bufferSize) * rate / scale));
  main->suggestedBufferSize = bufferSize;
  main->width = static_cast<uint32_t>(width);
  main->height = static_cast<uint32_t>(height);
  video->type = platform::fourcc("vids");
  video->handler = handler;
  video->rate = rate;
  video->scale = scale;
  video->suggestedBufferSize = bufferSize;
  video->frameWidth = static_cast<uint16_t>(std::min(width, 65535));
  video->frameHeight = static_cast<uint16_t>(std::min(height, 65535));
  video->chunkId = chunkId;
  video->format = std::move(format);
}

}  // namespace

void aviRateOf(double frameRate, uint32_t* rate, uint32_t* scale) {
  // The negated test also catches NaN, for which every ordered comparison is false.
  if (!(frameRate > 0) || frameRate > 1000) {
    *rate = 25;
    *scale = 1;
    return;
  }
  // An NTSC rate times 1.001 lands next to a whole number: 29.97 gives 29.99997, hence 30000/1001.
  // Whole rates must be excluded first, or 4 would pass as 4.004 and become 4000/1001.
  const double ntsc = frameRate * 1.001;
  if (std::fabs(frameRate - std::round(frameRate)) > 0.005 && std::fabs(ntsc - std::round(ntsc)) < 0.005) {
    *rate = static_cast<uint32_t>(std::lround(ntsc)) * 1000;
    *scale = 1001;
    return;
  }
  uint32_t r = static_cast<uint32_t>(std::lround(frameRate * 1000)), s = 1000;
  // Reduces to lowest terms: 12.5 becomes 12500/1000, then 25/2.
  const uint32_t g = std::gcd(r, s);
  *rate = r / g;
  *scale = s / g;
}

// ---- Video for Windows ----

VfwAviWriter::~VfwAviWriter() { close(); }

// open() does not reset lastError_, so after a later successful export it still holds the last
// failure.
void VfwAviWriter::failWith(int32_t result) {
  lastError_ = result;
  const char* english = "";
  const int32_t text = aviErrorText(result, &english);
  fail(text, english);
}

bool VfwAviWriter::open(const std::u16string& fileName, int32_t width, int32_t height, double frameRate) {
  close();
  // Cleared after close(), so that an error from finishing the previous film is not taken for one
  // of the new film.
  clearFailure();
  // The limit also keeps the image size within 32 bits: at most 49152 x 16384 = 805,306,368 bytes.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    failWith(avierrBadParam);
    return false;
  }
  width_ = width;
  height_ = height;
  // Rounds the row up to whole 32-bit words: 5 pixels are 120 bits, (120 + 31) / 32 = 4 words, so
  // 16 bytes for 15 bytes of pixels.
  rowBytes_ = ((24u * static_cast<uint32_t>(width) + 31u) / 32u) * 4u;
  const uint32_t imageSize = rowBytes_ * static_cast<uint32_t>(height);
  dib_.assign(imageSize, 0);
  platform::AviMainInfo main;
  platform::AviStreamInfo video;
  describeVideo(width, height, frameRate, platform::fourcc("DIB "), platform::fourcc("00db"), imageSize,
                bitmapInfoHeader(width, height, 24, 0, imageSize), &main, &video);
  if (!avi_.open(platform::utf16ToUtf8(fileName), main, {video})) {
    const int e = avi_.lastError();
    // Permission errors and a read-only file system get their own result; any other cause counts
    // as a general open failure.
    failWith(e == EACCES || e == EROFS || e == EPERM ? avierrReadOnly : avierrFileOpen);
    return false;
  }
  return true;
}

bool VfwAviWriter::addFrame(const uint8_t* frame) {
  if (!avi_.isOpen()) {
    failWith(avierrBadHandle);
    return false;
  }
  // Frame row r becomes DIB row height - 1 - r; the padding bytes stay 0.
  const size_t row = static_cast<size_t>(width_) * 3;
  // Source rows are packed without padding, so the two sides step by different strides: row for
  // the source, rowBytes_ for the DIB.
  for (int32_t r = 0; r < height_; ++r)
    std::memcpy(dib_.data() + static_cast<size_t>(height_ - 1 - r) * rowBytes_, frame + row * static_cast<size_t>(r), row);
  const platform::RiffAviWriter::Chunk chunk{0, dib_.data(), static_cast<uint32_t>(dib_.size()), 1, true};
  if (!avi_.writeFrame(&chunk, 1)) {
    failWith(avierrFileWrite);
    return false;
  }
  return true;
}

bool VfwAviWriter::close() {
  // Having no open file counts as success, so open() and the destructor can call this in any
  // state.
  if (!avi_.isOpen()) return true;
  if (!avi_.close()) {
    failWith(avierrFileWrite);
    return false;
  }
  return true;
}

// ---- Motion JPEG ----

MjpegAviWriter::~MjpegAviWriter() {
  // The file is finished first; the encoder is then released separately because close() returns
  // early when no file is open.
  close();
  releaseEncoder();
}

void MjpegAviWriter::releaseEncoder() {
  // Everything to free came from FFmpeg, so av_ is set whenever anything is held.
  if (!av_) return;
  av_->avcodec_free_context(&encoder_);
  av_->sws_freeContext(scaler_);
  // Reset by hand, because sws_freeContext takes the pointer by value; the other three calls null
  // the member themselves.
  scaler_ = nullptr;
  av_->av_frame_free(&picture_);
  av_->av_packet_free(&packet_);
}

bool MjpegAviWriter::open(const std::u16string& fileName, int32_t width, int32_t height, double frameRate) {
  close();
  releaseEncoder();
  clearFailure();
  width_ = width;
  height_ = height;
  // FFmpeg is loaded with the first film; without it the encoder is unavailable.
  av_ = platform::ffmpegLibrary();
  if (!av_) {
    fail(textErrorInitializingEncoder, "Error initializing the encoder!");
    return false;
  }
  const AVCodec* codec = av_->avcodec_find_encoder(AV_CODEC_ID_MJPEG);
  uint32_t rate = 25, scale = 1;
  aviRateOf(frameRate, &rate, &scale);
  if (codec && width > 0 && height > 0 && width <= 16384 && height <= 16384) {
    encoder_ = av_->avcodec_alloc_context3(codec);
    picture_ = av_->av_frame_alloc();
    packet_ = av_->av_packet_alloc();
  }
  // If the codec is missing, the size is out of range or an allocation failed, this block is
  // skipped and scaler_ stays null, which the test after it catches.
  if (encoder_ && picture_ && packet_) {
    encoder_->width = width;
    encoder_->height = height;
    encoder_->pix_fmt = AV_PIX_FMT_YUVJ420P;
    // The time base is the duration of one frame, the inverse of the rate: 1001/30000 for 29.97.
    encoder_->time_base = AVRational{static_cast<int>(scale), static_cast<int>(rate)};
    // High fixed quality: the film is meant to be edited further.
    encoder_->flags |= AV_CODEC_FLAG_QSCALE;
    // FF_QP2LAMBDA converts quantiser 3 into the lambda units that global_quality expects.
    encoder_->global_quality = FF_QP2LAMBDA * 3;
    picture_->format = encoder_->pix_fmt;
    picture_->width = width;
    picture_->height = height;
    // Source and target sizes are equal, so only the pixel format changes.
    scaler_ = av_->sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, AV_PIX_FMT_YUVJ420P,
                                  SWS_BICUBIC, nullptr, nullptr, nullptr);
  }
  // scaler_ must be tested first: when it is set, encoder_ and picture_ exist too.
  // av_frame_get_buffer relies on the format and size stored in picture_ above.
  if (!scaler_ || av_->avcodec_open2(encoder_, codec, nullptr) < 0 ||
      av_->av_frame_get_buffer(picture_, 0) < 0) {
    releaseEncoder();
    fail(textErrorInitializingEncoder, "Error initializing the encoder!");
    return false;
  }
  const uint32_t bufferSize = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 3;
  platform::AviMainInfo main;
  platform::AviStreamInfo video;
  describeVideo(width, height, frameRate, platform::fourcc("MJPG"), platform::fourcc("00dc"), bufferSize,
                bitmapInfoHeader(width, height, 24, platform::fourcc("MJPG"), bufferSize), &main, &video);
  if (!avi_.open(platform::utf16ToUtf8(fileName), main, {video})) {
    releaseEncoder();
    fail(textFileNotCreated, "Error, file could not be created!");
    return false;
  }
  frameIndex_ = 0;
  return true;
}

bool MjpegAviWriter::addFrame(const uint8_t* frame) {
  if (!avi_.isOpen() || !encoder_ || !frame) return false;
  const uint8_t* src[1] = {frame};
  const int srcStride[1] = {width_ * 3};
  // The encoder may still hold a reference to the last picture's buffers, so they are made
  // writable before being overwritten. sws_scale returns the number of rows it produced, and fewer
  // than height_ counts as a failure.
  bool ok = av_->av_frame_make_writable(picture_) >= 0 &&
            av_->sws_scale(scaler_, src, srcStride, 0, height_, picture_->data, picture_->linesize) ==
                height_;
  // Counted in time_base units, one per frame; the index advances only after a successful write.
  picture_->pts = frameIndex_;
  ok = ok && av_->avcodec_send_frame(encoder_, picture_) >= 0 &&
       av_->avcodec_receive_packet(encoder_, packet_) >= 0;
  if (!ok) {
    fail(textErrorInCompression, "Error in picture compression!");
    return false;
  }
  const platform::RiffAviWriter::Chunk chunk{0, packet_->data, static_cast<uint32_t>(packet_->size), 1, true};
  const bool written = avi_.writeFrame(&chunk, 1);
  // The chunk points into the packet's memory, so the packet is released only after the write, and
  // before the result is tested so that both outcomes release it.
  av_->av_packet_unref(packet_);
  if (!written) {
    fail(textErrorWritingFile, "Error writing file!");
    return false;
  }
  ++frameIndex_;
  return true;
}

bool MjpegAviWriter::close() {
  if (!avi_.isOpen()) return true;
  const bool ok = avi_.close();
  releaseEncoder();
  if (!ok) fail(textErrorWritingFile, "Error writing file!");
  return ok;
}

}  // namespace video
