// Writer of DV frames into AVI files: type 1 (one interleaved 'iavs' stream) or type 2 ('vids'
// with a silent PCM 'auds' stream), with OpenDML indexes and 'AVIX' segments past 1 GB.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

class DvAviWriter {
 public:
  DvAviWriter() = default;
  ~DvAviWriter();
  DvAviWriter(const DvAviWriter&) = delete;
  DvAviWriter& operator=(const DvAviWriter&) = delete;

  // Creates the file (replacing an existing one) for frames of frameBytes (144,000 for
  // 625/50, 120,000 for 525/60); type2 adds a silent stereo 48 kHz PCM stream. False when the
  // frame size is not a DV size or the file cannot be created.
  bool open(const std::string& path, bool type2, int32_t frameBytes);
  // Appends one frame (and its audio for type 2); false on a write failure or when the file
  // has no room left in its index of segments.
  bool writeFrame(const uint8_t* frame);
  // Finishes the indexes and headers and closes the file; false when anything failed.
  bool close();
  bool isOpen() const { return file_ != nullptr; }
  int64_t framesWritten() const { return totalFrames_; }

  // Size limit of one RIFF segment; 1 GiB unless lowered (tests write small segmented files).
  static void setSegmentLimit(uint64_t bytes);
  static uint64_t segmentLimit();

 private:
  struct IndexEntry {
    uint64_t dataOffset;  // absolute position of the chunk's data
    uint32_t size;
  };
  struct SuperIndexEntry {
    uint64_t offset;  // absolute position of the standard index chunk
    uint32_t size;
    uint32_t duration;
  };
  struct StreamState {
    uint32_t chunkId = 0;
    uint64_t superIndexPos = 0;  // position of the 'indx' chunk header
    std::vector<IndexEntry> segmentEntries;
    std::vector<SuperIndexEntry> superEntries;
    uint64_t segmentDuration = 0;
    uint64_t totalDuration = 0;
    uint64_t lengthFieldPos = 0;  // strh dwLength
  };
  struct LegacyEntry {
    uint32_t chunkId;
    uint32_t offset;  // from the 'movi' fourcc
    uint32_t size;
  };

  bool put(const void* data, size_t size);
  bool put32(uint32_t v);
  bool put16(uint16_t v);
  bool put64(uint64_t v);
  bool patch32(uint64_t pos, uint32_t v);
  bool beginList(uint32_t listType, uint32_t fourcc, uint64_t* sizePos);
  bool endList(uint64_t sizePos);
  bool writeHeaders();
  bool writeChunk(StreamState& stream, const uint8_t* data, uint32_t size, uint32_t duration);
  bool finishSegment();
  bool startSegment();
  uint32_t audioSamplesOfFrame(int64_t frame) const;
  uint64_t projectedSegmentSize(uint32_t extraBytes) const;

  std::FILE* file_ = nullptr;
  bool failed_ = false;
  bool type2_ = false;
  bool pal_ = true;
  int32_t frameBytes_ = 0;
  uint64_t pos_ = 0;
  uint64_t riffStart_ = 0;
  uint64_t riffSizePos_ = 0;
  uint64_t moviSizePos_ = 0;
  uint64_t moviFourccPos_ = 0;
  int segmentIndex_ = 0;
  int64_t totalFrames_ = 0;
  int64_t firstSegmentFrames_ = 0;
  uint64_t avihFramesPos_ = 0;
  uint64_t dmlhFramesPos_ = 0;
  StreamState streams_[2];
  std::vector<LegacyEntry> legacy_;
  std::vector<uint8_t> silence_;
};

}  // namespace platform
