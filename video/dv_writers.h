// The DV writers: raw DV frames into a .dv file, and DV frames wrapped into a type 1 or type 2
// AVI file by the DV library; both encode with the program's own DV encoder.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dv_lib.h"
#include "platform/output_file.h"
#include "video/dv_encoder.h"
#include "video/video_writer.h"

namespace video {

// Frame system of a DV export, decided by the frame height: 576 lines are 625/50 with 4:2:0
// chroma, 480 lines 525/60 with 4:1:1. Widescreen follows the pixel aspect (2: PAL 16:9,
// 4: NTSC 16:9).
struct DvFrameFormat {
  bool pal;
  int32_t frameBytes;
};

// The DV format of a width x height frame; false for any size but 720 x 576 and 720 x 480.
bool dvFrameFormatOf(int32_t width, int32_t height, DvFrameFormat* format);

// Raw DV: the encoded frames one after another. A frame the file refuses is cut off again, so
// the file always ends after a whole frame.
class DvRawWriter : public VideoWriter {
 public:
  explicit DvRawWriter(int32_t pixelAspectKind);
  ~DvRawWriter() override;
  bool open(const std::u16string& fileName, int32_t width, int32_t height, double frameRate) override;
  bool addFrame(const uint8_t* frame) override;
  bool close() override;

 private:
  int32_t pixelAspectKind_;
  DvFrameFormat format_{};
  int32_t width_ = 0, height_ = 0;
  DvEncoder* encoder_ = nullptr;
  platform::OutputFile file_;
  int32_t frameNumber_ = 0;
};

// DV in AVI through the DV library; a refused frame leaves the frames before it in a finished
// file.
class DvAviWriterOutput : public VideoWriter {
 public:
  // videoOutputFormat 1 writes DV type 1 (audio inside the frames); any other value type 2.
  DvAviWriterOutput(int32_t pixelAspectKind, int32_t videoOutputFormat);
  ~DvAviWriterOutput() override;
  bool open(const std::u16string& fileName, int32_t width, int32_t height, double frameRate) override;
  bool addFrame(const uint8_t* frame) override;
  bool close() override;

 private:
  void release();

  int32_t pixelAspectKind_;
  int32_t aviType_;
  DvFrameFormat format_{};
  int32_t width_ = 0, height_ = 0;
  bool libraryStarted_ = false;
  DvEncoder* encoder_ = nullptr;
  platform::DvLibAviWriter* avi_ = nullptr;
  platform::DvLibAudioEncoder* audio_ = nullptr;
  int32_t frameNumber_ = 0;
};

// The writer of a DV output kind: 0 raw DV, 1 AVI type 1, any other value AVI type 2.
VideoWriter* createDvWriter(int32_t videoOutputFormat, int32_t pixelAspectKind);

// The stereo mode a DV export runs with: full-width side by side (2) becomes half width (1),
// so that a DV frame keeps the DV width; the export stores it back into the preferences.
int16_t dvStereoMode(int16_t storedMode);

// Converts and encodes one blue-green-red frame into dvFrameBuffer; false for a null frame.
bool encodeBgrFrameAsDv(DvEncoder* encoder, const uint8_t* frame, int32_t width, int32_t height,
                        int32_t frameNumber, bool widescreen);

}  // namespace video
