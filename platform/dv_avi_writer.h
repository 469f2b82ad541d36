// Writer of DV frames into AVI files: type 1 (one interleaved 'iavs' stream) or type 2 ('vids'
// with a silent PCM 'auds' stream), on the RIFF AVI writer with its OpenDML indexes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/riff_avi_writer.h"

namespace platform {

class DvAviWriter {
 public:
  // Creates the file (replacing an existing one) for frames of frameBytes (144,000 for
  // 625/50, 120,000 for 525/60); type2 adds a silent stereo 48 kHz PCM stream. False when the
  // frame size is not a DV size or the file cannot be created.
  bool open(const std::string& path, bool type2, int32_t frameBytes);
  // Appends one frame (and its audio for type 2); false on a write failure, after which the
  // frames before it still make a finished file on close().
  bool writeFrame(const uint8_t* frame);
  // Finishes the indexes and headers and closes the file; false when that failed.
  bool close();
  bool isOpen() const { return avi_.isOpen(); }
  int64_t framesWritten() const { return avi_.framesWritten(); }

  // Size limit of one RIFF segment; 1 GiB unless lowered (tests write small segmented files).
  static void setSegmentLimit(uint64_t bytes) { RiffAviWriter::setSegmentLimit(bytes); }
  static uint64_t segmentLimit() { return RiffAviWriter::segmentLimit(); }

 private:
  void copyAuxiliaryPacks(const uint8_t* frame);

  RiffAviWriter avi_;
  bool type2_ = false;
  bool pal_ = true;
  int32_t frameBytes_ = 0;
  std::vector<uint8_t> silence_;
};

}  // namespace platform
