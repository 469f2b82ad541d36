// RIFF/AVI writer for DV frames with OpenDML (AVI 2.0) indexes.
//
// Layout: RIFF 'AVI ' { LIST 'hdrl' { avih, LIST 'strl' per stream { strh, strf, indx },
// LIST 'odml' { dmlh } }, LIST 'movi' { frames, ix00 [, ix01] }, idx1 }, then for every further
// segment RIFF 'AVIX' { LIST 'movi' { frames, ix00 [, ix01] } }. The super indexes ('indx')
// reserve room for a fixed number of segments and are filled in at the end.

#include "platform/dv_avi_writer.h"

#include <cstring>

namespace platform {
namespace {

constexpr uint32_t fourcc(const char (&s)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24);
}

constexpr uint64_t defaultSegmentLimit = 1024ull * 1024ull * 1024ull;
uint64_t segmentLimitBytes = defaultSegmentLimit;

// Segments each super index can list: 1 GiB each gives files of up to 512 GiB.
constexpr uint32_t superIndexCapacity = 512;
constexpr uint32_t superIndexBytes = 24 + 16 * superIndexCapacity;

constexpr uint32_t avifHasIndex = 0x10, avifIsInterleaved = 0x100, avifTrustChunkType = 0x800;
constexpr uint32_t aviifKeyframe = 0x10;

}  // namespace

void DvAviWriter::setSegmentLimit(uint64_t bytes) {
  segmentLimitBytes = bytes == 0 ? defaultSegmentLimit : bytes;
}

uint64_t DvAviWriter::segmentLimit() { return segmentLimitBytes; }

DvAviWriter::~DvAviWriter() {
  if (file_) close();
}

bool DvAviWriter::put(const void* data, size_t size) {
  if (failed_) return false;
  if (std::fwrite(data, 1, size, file_) != size) {
    failed_ = true;
    return false;
  }
  pos_ += size;
  return true;
}

bool DvAviWriter::put32(uint32_t v) {
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                  static_cast<uint8_t>(v >> 24)};
  return put(b, 4);
}

bool DvAviWriter::put16(uint16_t v) {
  uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  return put(b, 2);
}

bool DvAviWriter::put64(uint64_t v) { return put32(static_cast<uint32_t>(v)) && put32(static_cast<uint32_t>(v >> 32)); }

bool DvAviWriter::patch32(uint64_t pos, uint32_t v) {
  if (failed_) return false;
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                  static_cast<uint8_t>(v >> 24)};
  if (fseeko(file_, static_cast<off_t>(pos), SEEK_SET) != 0 || std::fwrite(b, 1, 4, file_) != 4 ||
      fseeko(file_, static_cast<off_t>(pos_), SEEK_SET) != 0) {
    failed_ = true;
    return false;
  }
  return true;
}

bool DvAviWriter::beginList(uint32_t listType, uint32_t type, uint64_t* sizePos) {
  if (!put32(listType)) return false;
  *sizePos = pos_;
  return put32(0) && put32(type);
}

bool DvAviWriter::endList(uint64_t sizePos) { return patch32(sizePos, static_cast<uint32_t>(pos_ - sizePos - 4)); }

uint32_t DvAviWriter::audioSamplesOfFrame(int64_t frame) const {
  if (pal_) return 1920;
  // 48 kHz at 30000/1001 frames per second: 8008 samples every five frames.
  return frame % 5 == 0 ? 1600 : 1602;
}

bool DvAviWriter::open(const std::string& path, bool type2, int32_t frameBytes) {
  if (file_) return false;
  if (frameBytes != 144000 && frameBytes != 120000) return false;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  failed_ = false;
  type2_ = type2;
  pal_ = frameBytes == 144000;
  frameBytes_ = frameBytes;
  pos_ = 0;
  segmentIndex_ = 0;
  totalFrames_ = 0;
  firstSegmentFrames_ = 0;
  legacy_.clear();
  streams_[0] = StreamState{};
  streams_[1] = StreamState{};
  streams_[0].chunkId = type2 ? fourcc("00dc") : fourcc("00__");
  streams_[1].chunkId = fourcc("01wb");
  silence_.assign(4 * 1920, 0);  // the largest audio chunk of a frame
  if (!writeHeaders() || !startSegment()) {
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  return true;
}

bool DvAviWriter::writeHeaders() {
  const uint32_t width = 720, height = pal_ ? 576 : 480;
  const uint32_t rate = pal_ ? 25 : 30000, scale = pal_ ? 1 : 1001;
  const uint32_t audioChunk = 4 * 1920;
  const uint32_t bufferSize = static_cast<uint32_t>(frameBytes_) + (type2_ ? audioChunk : 0);

  riffStart_ = pos_;
  if (!put32(fourcc("RIFF"))) return false;
  riffSizePos_ = pos_;
  put32(0);
  put32(fourcc("AVI "));
  uint64_t hdrl = 0;
  beginList(fourcc("LIST"), fourcc("hdrl"), &hdrl);

  put32(fourcc("avih"));
  put32(56);
  put32(pal_ ? 40000 : 33367);  // microseconds per frame
  put32(bufferSize * (pal_ ? 25 : 30));
  put32(0);
  put32(avifHasIndex | avifIsInterleaved | avifTrustChunkType);
  avihFramesPos_ = pos_;
  put32(0);  // frames of the first segment
  put32(0);
  put32(type2_ ? 2 : 1);
  put32(bufferSize);
  put32(width);
  put32(height);
  for (int i = 0; i < 4; ++i) put32(0);

  const int streamCount = type2_ ? 2 : 1;
  for (int s = 0; s < streamCount; ++s) {
    const bool audio = s == 1;
    uint64_t strl = 0;
    beginList(fourcc("LIST"), fourcc("strl"), &strl);
    put32(fourcc("strh"));
    put32(56);
    put32(audio ? fourcc("auds") : (type2_ ? fourcc("vids") : fourcc("iavs")));
    put32(audio ? 0 : fourcc("dvsd"));
    put32(0);  // flags
    put16(0);  // priority
    put16(0);  // language
    put32(0);  // initial frames
    put32(audio ? 1 : scale);
    put32(audio ? 48000 : rate);
    put32(0);  // start
    streams_[s].lengthFieldPos = pos_;
    put32(0);  // length, filled in at the end
    put32(audio ? audioChunk : static_cast<uint32_t>(frameBytes_));
    put32(0xFFFFFFFF);  // default quality
    put32(audio ? 4 : 0);
    put16(0);
    put16(0);
    put16(static_cast<uint16_t>(width));
    put16(static_cast<uint16_t>(height));

    put32(fourcc("strf"));
    if (audio) {
      put32(18);
      put16(1);       // PCM
      put16(2);       // stereo
      put32(48000);
      put32(192000);
      put16(4);
      put16(16);
      put16(0);
    } else if (type2_) {
      put32(40);
      put32(40);
      put32(width);
      put32(height);
      put16(1);
      put16(24);
      put32(fourcc("dvsd"));
      put32(static_cast<uint32_t>(frameBytes_));
      for (int i = 0; i < 4; ++i) put32(0);
    } else {
      // DVINFO: the audio and video auxiliary source and control packs (without pack IDs).
      put32(32);
      const uint8_t frameSize = static_cast<uint8_t>(0xC0 | (pal_ ? 24 : 20));
      const uint8_t dvinfo[32] = {
          frameSize, 0x00, static_cast<uint8_t>(pal_ ? 0xE0 : 0xC0), 0x80,  // AAUX source
          0x03, 0xCF, 0xA0, 0xFF,                                                          // AAUX control
          frameSize, 0x01, static_cast<uint8_t>(pal_ ? 0xE0 : 0xC0), 0x80,  // second source
          0x03, 0xCF, 0xA0, 0xFF,                                                          // second control
          0xFF, 0xFF, static_cast<uint8_t>(pal_ ? 0x20 : 0x00), 0xFF,                      // VAUX source
          0x33, 0xC8, 0xFD, 0xFF,                                                          // VAUX control
          0, 0, 0, 0, 0, 0, 0, 0};
      put(dvinfo, sizeof dvinfo);
    }

    streams_[s].superIndexPos = pos_;
    put32(fourcc("indx"));
    put32(superIndexBytes);
    put16(4);  // longs per entry
    uint8_t types[2] = {0, 0};  // sub type, index of indexes
    put(types, 2);
    put32(0);  // entries in use
    put32(streams_[s].chunkId);
    put32(0);
    put32(0);
    put32(0);
    std::vector<uint8_t> empty(16 * superIndexCapacity, 0);
    put(empty.data(), empty.size());
    endList(strl);
  }

  uint64_t odml = 0;
  beginList(fourcc("LIST"), fourcc("odml"), &odml);
  put32(fourcc("dmlh"));
  put32(248);
  dmlhFramesPos_ = pos_;
  std::vector<uint8_t> dmlh(248, 0);
  put(dmlh.data(), dmlh.size());
  endList(odml);
  endList(hdrl);
  return !failed_;
}

bool DvAviWriter::startSegment() {
  if (segmentIndex_ > 0) {
    riffStart_ = pos_;
    put32(fourcc("RIFF"));
    riffSizePos_ = pos_;
    put32(0);
    put32(fourcc("AVIX"));
  }
  put32(fourcc("LIST"));
  moviSizePos_ = pos_;
  put32(0);
  moviFourccPos_ = pos_;
  put32(fourcc("movi"));
  return !failed_;
}

uint64_t DvAviWriter::projectedSegmentSize(uint32_t extraBytes) const {
  uint64_t size = pos_ - riffStart_ + extraBytes;
  const int streamCount = type2_ ? 2 : 1;
  for (int s = 0; s < streamCount; ++s) size += 32 + 8 * (streams_[s].segmentEntries.size() + 1);
  if (segmentIndex_ == 0) size += 8 + 16 * (legacy_.size() + streamCount);
  return size;
}

bool DvAviWriter::writeChunk(StreamState& stream, const uint8_t* data, uint32_t size, uint32_t duration) {
  const uint64_t header = pos_;
  if (!put32(stream.chunkId) || !put32(size) || !put(data, size)) return false;
  if (size & 1) {
    const uint8_t pad = 0;
    if (!put(&pad, 1)) return false;
  }
  stream.segmentEntries.push_back({header + 8, size});
  stream.segmentDuration += duration;
  stream.totalDuration += duration;
  if (segmentIndex_ == 0) legacy_.push_back({stream.chunkId, static_cast<uint32_t>(header - moviFourccPos_), size});
  return true;
}

bool DvAviWriter::finishSegment() {
  const int streamCount = type2_ ? 2 : 1;
  const uint64_t moviBase = moviFourccPos_;
  for (int s = 0; s < streamCount; ++s) {
    StreamState& st = streams_[s];
    if (st.superEntries.size() >= superIndexCapacity) {
      failed_ = true;
      return false;
    }
    const uint64_t ixPos = pos_;
    const uint32_t entries = static_cast<uint32_t>(st.segmentEntries.size());
    const uint32_t cb = 24 + 8 * entries;
    put32(s == 0 ? fourcc("ix00") : fourcc("ix01"));
    put32(cb);
    put16(2);
    const uint8_t types[2] = {0, 1};  // sub type, index of chunks
    put(types, 2);
    put32(entries);
    put32(st.chunkId);
    put64(moviBase);
    put32(0);
    for (const IndexEntry& e : st.segmentEntries) {
      put32(static_cast<uint32_t>(e.dataOffset - moviBase));
      put32(e.size);  // bit 31 clear: every DV frame is a key frame
    }
    st.superEntries.push_back({ixPos, cb + 8, static_cast<uint32_t>(st.segmentDuration)});
    st.segmentEntries.clear();
    st.segmentDuration = 0;
  }
  if (!patch32(moviSizePos_, static_cast<uint32_t>(pos_ - moviSizePos_ - 4))) return false;
  if (segmentIndex_ == 0) {
    put32(fourcc("idx1"));
    put32(static_cast<uint32_t>(16 * legacy_.size()));
    for (const LegacyEntry& e : legacy_) {
      put32(e.chunkId);
      put32(aviifKeyframe);
      put32(e.offset);
      put32(e.size);
    }
    firstSegmentFrames_ = totalFrames_;
  }
  if (!patch32(riffSizePos_, static_cast<uint32_t>(pos_ - riffSizePos_ - 4))) return false;
  ++segmentIndex_;
  return !failed_;
}

bool DvAviWriter::writeFrame(const uint8_t* frame) {
  if (!file_ || failed_ || !frame) return false;
  const uint32_t samples = audioSamplesOfFrame(totalFrames_);
  const uint32_t bytes = 8 + static_cast<uint32_t>(frameBytes_) + (type2_ ? 8 + 4 * samples : 0);
  // A segment holds at least one frame, so a limit below one frame still makes progress.
  if (!streams_[0].segmentEntries.empty() && projectedSegmentSize(bytes) > segmentLimitBytes) {
    if (!finishSegment() || !startSegment()) return false;
  }
  if (!writeChunk(streams_[0], frame, static_cast<uint32_t>(frameBytes_), 1)) return false;
  if (type2_ && !writeChunk(streams_[1], silence_.data(), 4 * samples, samples)) return false;
  ++totalFrames_;
  return true;
}

bool DvAviWriter::close() {
  if (!file_) return false;
  bool ok = !failed_;
  if (ok) ok = finishSegment();
  if (ok) {
    const int streamCount = type2_ ? 2 : 1;
    ok = patch32(avihFramesPos_, static_cast<uint32_t>(firstSegmentFrames_)) &&
         patch32(dmlhFramesPos_, static_cast<uint32_t>(totalFrames_));
    for (int s = 0; ok && s < streamCount; ++s) {
      StreamState& st = streams_[s];
      ok = patch32(st.lengthFieldPos, static_cast<uint32_t>(st.totalDuration)) &&
           patch32(st.superIndexPos + 12, static_cast<uint32_t>(st.superEntries.size()));
      for (size_t i = 0; ok && i < st.superEntries.size(); ++i) {
        const uint64_t entry = st.superIndexPos + 32 + 16 * i;
        const SuperIndexEntry& e = st.superEntries[i];
        ok = patch32(entry, static_cast<uint32_t>(e.offset)) && patch32(entry + 4, static_cast<uint32_t>(e.offset >> 32)) &&
             patch32(entry + 8, e.size) && patch32(entry + 12, e.duration);
      }
    }
  }
  if (std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  return ok;
}

}  // namespace platform
