// Writer of RIFF AVI files with OpenDML (AVI 2.0) indexes: any number of streams, one group of
// chunks per frame, 'AVIX' segments past the 1 GB segment limit, and a file that stays finished
// up to its last complete frame when a write fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/output_file.h"

namespace platform {

constexpr uint32_t fourcc(const char (&s)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24);
}

// One stream of the file: its header fields and its format chunk.
struct AviStreamInfo {
  uint32_t type = 0;     // 'vids', 'auds' or 'iavs'
  uint32_t handler = 0;  // codec fourcc of video streams
  uint32_t scale = 1;    // rate / scale units per second (frames, or audio samples)
  uint32_t rate = 25;
  uint32_t suggestedBufferSize = 0;
  uint32_t sampleSize = 0;  // 0 for video, the block size for PCM audio
  uint16_t frameWidth = 0, frameHeight = 0;
  uint32_t chunkId = 0;         // '00dc', '00db', '00__', '01wb', ...
  std::vector<uint8_t> format;  // contents of 'strf'
};

// The main header's fields that depend on the content.
struct AviMainInfo {
  uint32_t microSecondsPerFrame = 40000;
  uint32_t maxBytesPerSecond = 0;
  uint32_t suggestedBufferSize = 0;
  uint32_t width = 0, height = 0;
};

class RiffAviWriter {
 public:
  struct Chunk {
    int stream;
    const uint8_t* data;
    uint32_t size;
    uint32_t duration;  // in the stream's units
    bool keyframe;
  };

  RiffAviWriter() = default;
  ~RiffAviWriter();
  RiffAviWriter(const RiffAviWriter&) = delete;
  RiffAviWriter& operator=(const RiffAviWriter&) = delete;

  // Creates the file (UTF-8 path, replacing an existing one) and writes its headers; false when
  // it cannot be created (lastError() tells why) or the streams are unusable (1 or 2 streams).
  bool open(const std::string& path, const AviMainInfo& main, const std::vector<AviStreamInfo>& streams);
  // Appends the chunks of one frame. False when the file refused them: the frame is cut off
  // again, later frames are refused, and close() still finishes the frames before it.
  bool writeFrame(const Chunk* chunks, int count);
  // Replaces bytes of a stream's format chunk (for values known only from the first frame).
  bool patchStreamFormat(int stream, uint32_t offset, const uint8_t* data, uint32_t size);
  // Writes the indexes, fills in the sizes and closes the file; false when that failed.
  bool close();
  bool isOpen() const { return file_.isOpen(); }
  int64_t framesWritten() const { return totalFrames_; }
  int lastError() const { return file_.lastError(); }

  // Size limit of one RIFF segment; 1 GiB unless lowered (tests write small segmented files).
  static void setSegmentLimit(uint64_t bytes);
  static uint64_t segmentLimit();

 private:
  struct IndexEntry {
    uint64_t dataOffset;
    uint32_t size;  // bit 31 set: not a key frame
  };
  struct SuperIndexEntry {
    uint64_t offset;
    uint32_t size;
    uint32_t duration;
  };
  struct StreamState {
    AviStreamInfo info;
    uint64_t superIndexPos = 0;
    uint64_t formatPos = 0;
    uint64_t lengthFieldPos = 0;
    std::vector<IndexEntry> segmentEntries;
    std::vector<SuperIndexEntry> superEntries;
    uint64_t segmentDuration = 0;
    uint64_t totalDuration = 0;
  };
  struct LegacyEntry {
    uint32_t chunkId, flags, offset, size;
  };

  bool patch32(uint64_t pos, uint32_t v);
  bool finishSegment();
  void startSegment();
  uint64_t projectedSegmentSize(uint64_t extraBytes) const;

  OutputFile file_;
  bool failed_ = false;       // the file can no longer be finished
  bool writeFailed_ = false;  // a frame was refused; no further frames
  std::vector<StreamState> streams_;
  std::vector<LegacyEntry> legacy_;
  uint64_t riffStart_ = 0, riffSizePos_ = 0, moviSizePos_ = 0, moviFourccPos_ = 0;
  uint64_t avihFramesPos_ = 0, dmlhFramesPos_ = 0;
  int segmentIndex_ = 0;
  int64_t totalFrames_ = 0, firstSegmentFrames_ = 0;
};

}  // namespace platform
