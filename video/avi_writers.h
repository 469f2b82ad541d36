// The two AVI writers of 24-bit frames: the Video-for-Windows kind (uncompressed bottom-up DIB
// frames, the choice the platform offers in place of the compressor dialog) and the kind the
// closed AVI library wrote (here Motion JPEG frames), both on the RIFF AVI writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/riff_avi_writer.h"
#include "video/video_writer.h"

struct AVCodecContext;
struct SwsContext;
struct AVFrame;
struct AVPacket;
namespace platform {
struct FfmpegLibrary;
}

namespace video {

// The frame rate of a file as a fraction: the NTSC rates (23.976, 29.97, 59.94, ...) as
// n x 1000 / 1001, any other rate to a thousandth of a frame.
void aviRateOf(double frameRate, uint32_t* rate, uint32_t* scale);

// Video for Windows: every frame stored as an uncompressed 24-bit DIB (rows bottom-up, padded
// to four bytes). Failures carry the text of their AVIFile result code (aviLastError).
class VfwAviWriter : public VideoWriter {
 public:
  ~VfwAviWriter() override;
  bool open(const std::u16string& fileName, int32_t width, int32_t height, double frameRate) override;
  bool addFrame(const uint8_t* frame) override;
  bool close() override;
  // The last AVIFile result of the writer (0 at start; kept across exports).
  int32_t aviLastError() const { return lastError_; }

 private:
  void failWith(int32_t result);

  platform::RiffAviWriter avi_;
  int32_t width_ = 0, height_ = 0;
  uint32_t rowBytes_ = 0;
  std::vector<uint8_t> dib_;
  int32_t lastError_ = 0;
};

// The AVI library's kind: Motion JPEG frames in an AVI file. An open failure is reported (text
// 25), and a refused frame still leaves the frames before it in a finished file.
class MjpegAviWriter : public VideoWriter {
 public:
  ~MjpegAviWriter() override;
  bool open(const std::u16string& fileName, int32_t width, int32_t height, double frameRate) override;
  bool addFrame(const uint8_t* frame) override;
  bool close() override;

 private:
  void releaseEncoder();

  platform::RiffAviWriter avi_;
  int32_t width_ = 0, height_ = 0;
  const platform::FfmpegLibrary* av_ = nullptr;  // set by open(); FFmpeg is loaded on demand
  AVCodecContext* encoder_ = nullptr;
  SwsContext* scaler_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVPacket* packet_ = nullptr;
  int64_t frameIndex_ = 0;
};

}  // namespace video
