// Films written through FFmpeg: the QuickTime kind (the codec chosen in the preferences, the
// container chosen from the file name) and the Windows Media kind (FFmpeg's Windows Media
// Video 8 encoder in an ASF file, set up from the program's profile values).
#pragma once

#include <cstdint>
#include <string>

#include "video/video_writer.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;
namespace platform {
struct FfmpegLibrary;
}

namespace video {

// Codec identifier (an AVCodecID) of movieCodec: 0 and unknown ProRes, 1 MJPEG, 2 MPEG-4,
// 3 H.264; and the bit rate of movieBitRate.
int32_t movieCodecId(int16_t movieCodec);
int64_t movieBitRateOf(int16_t movieBitRate);

// Windows Media: bit rate of wmvQuality, frame duration in 100 ns units, and the profile text
// (bit rate, duration and the output size W x H filled into the program's template).
int64_t wmvBitRateOf(int16_t wmvQuality);
// The encoder of the Windows Media kind: FFmpeg's Windows Media Video 8 (no version 9 encoder
// exists here).
int32_t wmvCodecId();
int64_t wmvFrameDuration(double frameRate);
std::u16string wmvProfileText(int64_t bitRate, double frameRate, int32_t width, int32_t height);

// The time base the QuickTime kind gives its encoder: 1000 / F with F = fps x 1000 truncated
// (in single precision), reduced.
void movieTimeBase(double frameRate, int32_t* num, int32_t* den);

class FfmpegWriter : public VideoWriter {
 public:
  // codecId < 0 takes the container's default video codec; `formatName` null lets FFmpeg
  // choose the container from the file name. `windowsMedia` sets the encoder up from the
  // Windows Media profile (frame duration time base, 3 s rate buffer).
  FfmpegWriter(int32_t codecId, int64_t bitRate, const char* formatName, bool windowsMedia);
  ~FfmpegWriter() override;
  bool open(const std::u16string& fileName, int32_t width, int32_t height, double frameRate) override;
  bool addFrame(const uint8_t* frame) override;
  // Drains the encoder (the last frames it held back), writes the trailer and closes the file.
  bool close() override;

  // Frames handed to the encoder and packets written, for tests and benchmarks.
  int64_t framesSent() const { return framesSent_; }
  // Seconds spent converting and encoding (tests and the benchmark split the export time).
  double conversionSeconds() const { return conversionSeconds_; }
  double encodingSeconds() const { return encodingSeconds_; }

 private:
  bool writePackets();
  void release();

  int32_t codecId_;
  int64_t bitRate_;
  const char* formatName_;
  bool windowsMedia_;
  std::string path_;
  int32_t width_ = 0, height_ = 0;
  const platform::FfmpegLibrary* av_ = nullptr;  // set by open(); FFmpeg is loaded on demand
  AVFormatContext* output_ = nullptr;
  AVCodecContext* encoder_ = nullptr;
  AVStream* stream_ = nullptr;
  SwsContext* scaler_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVPacket* packet_ = nullptr;
  bool headerWritten_ = false;
  int64_t framesSent_ = 0;
  double conversionSeconds_ = 0, encodingSeconds_ = 0;
};

}  // namespace video
