// RIFF AVI writer with OpenDML indexes.
//
// Layout: RIFF 'AVI ' { LIST 'hdrl' { avih, LIST 'strl' per stream { strh, strf, indx },
// LIST 'odml' { dmlh } }, LIST 'movi' { chunks, ix## per stream }, idx1 }, then for every further
// segment RIFF 'AVIX' { LIST 'movi' { chunks, ix## per stream } }. The super indexes ('indx')
// reserve room for a fixed number of segments and are filled in at the end. Every frame is
// committed to the file on its own, so a refused frame is cut off and the rest still closes.

#include "platform/riff_avi_writer.h"

#include <algorithm>

#include <unistd.h>

namespace platform {
namespace {

// Writes frames to an AVI file segment by segment. Headers go out first with zeroes where sizes
// and counts belong, and the positions of those fields are remembered. Frames are then appended
// while their index entries gather in memory; when a segment ends, the entries are written behind
// its frames and its sizes are patched in. Closing ends the last segment and patches the counts
// and super indexes. Two flags separate the failures: writeFailed_ stops further frames but lets
// the file be finished, while failed_ means it no longer can be.
constexpr uint64_t defaultSegmentLimit = 1024ull * 1024ull * 1024ull;
// Shared by all writers in the process and read at each frame, so a change also applies to files
// already open.
uint64_t segmentLimitBytes = defaultSegmentLimit;

// Segments each super index can list: 1 GiB each gives files of up to 512 GiB.
constexpr uint32_t superIndexCapacity = 512;
// The chunk's size without its 8-byte header: 24 bytes of fixed fields and 16 per entry, 24 + 16 *
// 512 = 8216.
constexpr uint32_t superIndexBytes = 24 + 16 * superIndexCapacity;

constexpr uint32_t avifHasIndex = 0x10, avifIsInterleaved = 0x100, avifTrustChunkType = 0x800;
constexpr uint32_t aviifKeyframe = 0x10;

// Little-endian bytes built in memory, with sizes filled in afterwards.
struct Bytes {
  std::vector<uint8_t> b;
  uint64_t base = 0;  // file position of b[0]
  uint64_t pos() const { return base + b.size(); }
  void put(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    b.insert(b.end(), p, p + n);
  }
  void put16(uint16_t v) { put(&v, 2); }
  void put32(uint32_t v) { put(&v, 4); }
  void put64(uint64_t v) { put(&v, 8); }
  void set32(uint64_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at - base + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  // Returns the position of the size field, which holds 0 until endList is given that position.
  uint64_t beginList(uint32_t list, uint32_t type) {
    put32(list);
    const uint64_t sizePos = pos();
    put32(0);
    put32(type);
    return sizePos;
  }
  // The size counts from behind its own field and so includes the type: with the field at 4 and
  // the end at 100 it is 92.
  void endList(uint64_t sizePos) { set32(sizePos, static_cast<uint32_t>(pos() - sizePos - 4)); }
};

}  // namespace

void RiffAviWriter::setSegmentLimit(uint64_t bytes) { segmentLimitBytes = bytes == 0 ? defaultSegmentLimit : bytes; }

uint64_t RiffAviWriter::segmentLimit() { return segmentLimitBytes; }

RiffAviWriter::~RiffAviWriter() {
  if (file_.isOpen()) close();
}

// failed_ is sticky: after one failure this returns false even when the present patch succeeds,
// which ends the && chains of the callers.
bool RiffAviWriter::patch32(uint64_t pos, uint32_t v) {
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                  static_cast<uint8_t>(v >> 24)};
  if (!file_.patch(pos, b, 4)) failed_ = true;
  return !failed_;
}

bool RiffAviWriter::open(const std::string& path, const AviMainInfo& main, const std::vector<AviStreamInfo>& streams) {
  if (file_.isOpen() || streams.empty() || streams.size() > 2) return false;
  if (!file_.create(path)) return false;
  failed_ = writeFailed_ = false;
  segmentIndex_ = 0;
  totalFrames_ = firstSegmentFrames_ = 0;
  legacy_.clear();
  streams_.clear();
  for (const AviStreamInfo& s : streams) streams_.push_back(StreamState{s});

  Bytes h;
  riffStart_ = 0;
  riffSizePos_ = h.beginList(fourcc("RIFF"), fourcc("AVI "));
  const uint64_t hdrl = h.beginList(fourcc("LIST"), fourcc("hdrl"));
  h.put32(fourcc("avih"));
  h.put32(56);
  h.put32(main.microSecondsPerFrame);
  h.put32(main.maxBytesPerSecond);
  h.put32(0);
  h.put32(avifHasIndex | avifIsInterleaved | avifTrustChunkType);
  // The header block starts at file position 0, so positions taken from it can be used for
  // patching the file later.
  avihFramesPos_ = h.pos();
  h.put32(0);  // frames of the first segment
  h.put32(0);
  h.put32(static_cast<uint32_t>(streams_.size()));
  h.put32(main.suggestedBufferSize);
  h.put32(main.width);
  h.put32(main.height);
  for (int i = 0; i < 4; ++i) h.put32(0);

  std::vector<uint8_t> empty(16 * superIndexCapacity, 0);
  for (StreamState& st : streams_) {
    const AviStreamInfo& s = st.info;
    const uint64_t strl = h.beginList(fourcc("LIST"), fourcc("strl"));
    h.put32(fourcc("strh"));
    h.put32(56);
    h.put32(s.type);
    h.put32(s.handler);
    h.put32(0);  // flags
    h.put16(0);  // priority
    h.put16(0);  // language
    h.put32(0);  // initial frames
    h.put32(s.scale);
    h.put32(s.rate);
    h.put32(0);  // start
    st.lengthFieldPos = h.pos();
    h.put32(0);  // length, filled in at the end
    h.put32(s.suggestedBufferSize);
    h.put32(0xFFFFFFFF);  // default quality
    h.put32(s.sampleSize);
    h.put16(0);
    h.put16(0);
    h.put16(s.frameWidth);
    h.put16(s.frameHeight);
    h.put32(fourcc("strf"));
    h.put32(static_cast<uint32_t>(s.format.size()));
    st.formatPos = h.pos();
    h.put(s.format.data(), s.format.size());
    // RIFF chunks start at even positions; the pad byte is not counted in the size written above.
    if (s.format.size() & 1) h.put("", 1);

    st.superIndexPos = h.pos();
    h.put32(fourcc("indx"));
    h.put32(superIndexBytes);
    h.put16(4);  // longs per entry
    const uint8_t types[2] = {0, 0};  // sub type, index of indexes
    h.put(types, 2);
    h.put32(0);  // entries in use
    h.put32(s.chunkId);
    for (int i = 0; i < 3; ++i) h.put32(0);
    h.put(empty.data(), empty.size());
    h.endList(strl);
  }
  const uint64_t odml = h.beginList(fourcc("LIST"), fourcc("odml"));
  h.put32(fourcc("dmlh"));
  h.put32(248);
  dmlhFramesPos_ = h.pos();
  h.put(std::vector<uint8_t>(248, 0).data(), 248);
  h.endList(odml);
  h.endList(hdrl);
  // This list and the RIFF around it stay open, with size 0, until finishSegment patches both
  // sizes.
  moviSizePos_ = h.beginList(fourcc("LIST"), fourcc("movi"));
  moviFourccPos_ = moviSizePos_ + 4;
  if (!file_.append(h.b.data(), h.b.size()) || !file_.commit()) {
    file_.close();
    ::unlink(path.c_str());  // a header without frames is no film
    return false;
  }
  return true;
}

bool RiffAviWriter::patchStreamFormat(int stream, uint32_t offset, const uint8_t* data, uint32_t size) {
  if (!file_.isOpen() || stream < 0 || stream >= static_cast<int>(streams_.size())) return false;
  StreamState& st = streams_[static_cast<size_t>(stream)];
  // The sum is formed in 64 bits, so a large offset cannot wrap around and pass the check.
  if (static_cast<uint64_t>(offset) + size > st.info.format.size()) return false;
  std::copy(data, data + size, st.info.format.begin() + offset);
  return file_.patch(st.formatPos + offset, data, size);
}

// Must follow finishSegment, which still needs the size positions that are overwritten here. The
// commit is left to writeFrame.
void RiffAviWriter::startSegment() {
  Bytes h;
  h.base = file_.position();
  riffStart_ = h.pos();
  riffSizePos_ = h.beginList(fourcc("RIFF"), fourcc("AVIX"));
  moviSizePos_ = h.beginList(fourcc("LIST"), fourcc("movi"));
  moviFourccPos_ = moviSizePos_ + 4;
  file_.append(h.b.data(), h.b.size());
}

uint64_t RiffAviWriter::projectedSegmentSize(uint64_t extraBytes) const {
  uint64_t size = file_.position() - riffStart_ + extraBytes;
  // Counts the index chunks still to come: 32 bytes of header and fixed fields plus 8 per entry,
  // reckoning one more chunk per stream. With two streams of 100 entries each that is 2 * (32 +
  // 808) = 1680 bytes, and in the first segment idx1 adds 8 + 16 * 202 = 3240.
  for (const StreamState& st : streams_) size += 32 + 8 * (st.segmentEntries.size() + 1);
  if (segmentIndex_ == 0) size += 8 + 16 * (legacy_.size() + streams_.size());
  return size;
}

bool RiffAviWriter::finishSegment() {
  if (failed_) return false;
  Bytes h;
  h.base = file_.position();
  for (size_t s = 0; s < streams_.size(); ++s) {
    StreamState& st = streams_[s];
    // Each finished segment adds one entry to every stream's super index, whose room in the header
    // is fixed, so a segment beyond the last slot cannot be recorded.
    if (st.superEntries.size() >= superIndexCapacity) {
      failed_ = true;
      return false;
    }
    const uint64_t ixPos = h.pos();
    const uint32_t entries = static_cast<uint32_t>(st.segmentEntries.size());
    const uint32_t cb = 24 + 8 * entries;
    // The last character of a fourcc sits in the top byte, so adding the stream number there turns
    // 'ix00' into 'ix01' for stream 1.
    h.put32(fourcc("ix00") + (static_cast<uint32_t>(s) << 24));
    h.put32(cb);
    h.put16(2);
    const uint8_t types[2] = {0, 1};  // sub type, index of chunks
    h.put(types, 2);
    h.put32(entries);
    h.put32(st.info.chunkId);
    h.put64(moviFourccPos_);
    h.put32(0);
    for (const IndexEntry& e : st.segmentEntries) {
      // Entries hold 32-bit distances from the 'movi' fourcc, whose full 64-bit position was
      // written above; this keeps them small in files beyond 4 GiB.
      h.put32(static_cast<uint32_t>(e.dataOffset - moviFourccPos_));
      h.put32(e.size);
    }
    st.superEntries.push_back({ixPos, cb + 8, static_cast<uint32_t>(st.segmentDuration)});
  }
  // Taken before idx1 is added, because idx1 lies behind the 'movi' list but still inside the
  // RIFF.
  const uint32_t moviSize = static_cast<uint32_t>(h.pos() - moviSizePos_ - 4);
  if (segmentIndex_ == 0) {
    h.put32(fourcc("idx1"));
    h.put32(static_cast<uint32_t>(16 * legacy_.size()));
    for (const LegacyEntry& e : legacy_) {
      h.put32(e.chunkId);
      h.put32(e.flags);
      h.put32(e.offset);
      h.put32(e.size);
    }
  }
  const uint32_t riffSize = static_cast<uint32_t>(h.pos() - riffSizePos_ - 4);
  // The sizes are patched only once the indexes are committed, so they do not cover indexes that
  // were refused. On failure the super index entries just added are taken back.
  if (!file_.append(h.b.data(), h.b.size()) || !file_.commit() || !patch32(moviSizePos_, moviSize) ||
      !patch32(riffSizePos_, riffSize)) {
    for (StreamState& st : streams_) st.superEntries.pop_back();
    failed_ = true;
    return false;
  }
  for (StreamState& st : streams_) {
    st.segmentEntries.clear();
    st.segmentDuration = 0;
  }
  // Runs before the frame that opens the next segment is counted, so the total is exactly the
  // first segment's frames.
  if (segmentIndex_ == 0) firstSegmentFrames_ = totalFrames_;
  ++segmentIndex_;
  return true;
}

bool RiffAviWriter::writeFrame(const Chunk* chunks, int count) {
  if (!file_.isOpen() || failed_ || writeFailed_ || !chunks || count <= 0) return false;
  uint64_t bytes = 0;
  // All chunks are checked before any is appended, so a bad argument leaves the file untouched.
  // Each takes an 8-byte header and a pad byte if odd: size 5 takes 14 bytes.
  for (int i = 0; i < count; ++i) {
    if (chunks[i].stream < 0 || chunks[i].stream >= static_cast<int>(streams_.size()) || !chunks[i].data) return false;
    bytes += 8 + chunks[i].size + (chunks[i].size & 1);
  }
  // A segment holds at least one frame, so a limit below one frame still makes progress.
  if (!streams_[0].segmentEntries.empty() && projectedSegmentSize(bytes) > segmentLimitBytes) {
    if (!finishSegment()) return false;
    startSegment();
    if (!file_.commit()) {
      failed_ = true;
      return false;
    }
  }
  const size_t legacyMark = legacy_.size();
  // Marks are kept per stream because a frame may bring several chunks for one stream and none for
  // another.
  std::vector<size_t> entryMarks;
  for (const StreamState& st : streams_) entryMarks.push_back(st.segmentEntries.size());
  for (int i = 0; i < count; ++i) {
    const Chunk& c = chunks[i];
    StreamState& st = streams_[static_cast<size_t>(c.stream)];
    const uint64_t header = file_.position();
    const uint32_t head[2] = {st.info.chunkId, c.size};
    file_.append(head, 8);
    file_.append(c.data, c.size);
    if (c.size & 1) file_.append("", 1);
    // This index points at the data, idx1 at the chunk header: for the first chunk of a segment
    // the distances are 12 and 4. A size of 5 that is not a key frame is stored as 0x80000005.
    st.segmentEntries.push_back({header + 8, c.size | (c.keyframe ? 0u : 0x80000000u)});
    if (segmentIndex_ == 0) {
      legacy_.push_back({st.info.chunkId, c.keyframe ? aviifKeyframe : 0u,
                         static_cast<uint32_t>(header - moviFourccPos_), c.size});
    }
  }
  if (!file_.commit()) {
    // The frame is cut off again; its index entries go with it.
    legacy_.resize(legacyMark);
    for (size_t s = 0; s < streams_.size(); ++s) streams_[s].segmentEntries.resize(entryMarks[s]);
    writeFailed_ = true;
    return false;
  }
  // Durations grow only after the commit, so a refused frame does not lengthen its stream.
  for (int i = 0; i < count; ++i) {
    StreamState& st = streams_[static_cast<size_t>(chunks[i].stream)];
    st.segmentDuration += chunks[i].duration;
    st.totalDuration += chunks[i].duration;
  }
  ++totalFrames_;
  return true;
}

bool RiffAviWriter::close() {
  if (!file_.isOpen()) return false;
  // writeFailed_ is not tested here, so the frames before a refused one still get their indexes
  // and counts.
  bool ok = !failed_ && finishSegment();
  if (ok) {
    // The main header counts the first segment's frames only; the total of all segments goes into
    // 'dmlh'.
    ok = patch32(avihFramesPos_, static_cast<uint32_t>(firstSegmentFrames_)) &&
         patch32(dmlhFramesPos_, static_cast<uint32_t>(totalFrames_));
    for (StreamState& st : streams_) {
      if (!ok) break;
      ok = patch32(st.lengthFieldPos, static_cast<uint32_t>(st.totalDuration)) &&
           patch32(st.superIndexPos + 12, static_cast<uint32_t>(st.superEntries.size()));
      for (size_t i = 0; ok && i < st.superEntries.size(); ++i) {
        // Entries begin behind the 8-byte chunk header and 24 bytes of fixed fields, so entry 2 is
        // at 32 + 32 = 64.
        const uint64_t entry = st.superIndexPos + 32 + 16 * i;
        const SuperIndexEntry& e = st.superEntries[i];
        ok = patch32(entry, static_cast<uint32_t>(e.offset)) && patch32(entry + 4, static_cast<uint32_t>(e.offset >> 32)) &&
             patch32(entry + 8, e.size) && patch32(entry + 12, e.duration);
      }
    }
  }
  // Reached after a failure too, so the file is closed in either case.
  if (!file_.close()) ok = false;
  return ok;
}

}  // namespace platform
