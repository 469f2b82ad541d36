// DV25 encoder: frame layout, DIF metadata and the helper-thread handshake.

#include "video/dv_encoder.h"

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>

namespace video {

uint8_t dvFrameBuffer[dvFrameBufferSize];
std::atomic<int32_t> dvHelperState{0};
int32_t dvTrackCounter = 0;

namespace {

// The helper thread is created "suspended": it waits for the resume of destroyDvEncoder.
std::thread dvHelperThreadHandle;
std::mutex helperMutex;
std::condition_variable helperResumed;
bool helperResumeFlag = false;

inline uint8_t bcd(int v) { return static_cast<uint8_t>((v / 10) * 16 + v % 10); }

void putPack(uint8_t* p, uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t e) {
  p[0] = a;
  p[1] = b;
  p[2] = c;
  p[3] = d;
  p[4] = e;
}

struct PackValues {
  int frameInSecond;
  struct tm time;
  int isPal;
  int is16x9;
};

void timeCodePack(uint8_t* p, const PackValues& v) {
  putPack(p, 0x13, bcd(v.frameInSecond), bcd(v.time.tm_sec), bcd(v.time.tm_min), bcd(v.time.tm_hour));
}
void recordingDatePack(uint8_t* p, const PackValues& v) {
  putPack(p, 0x62, 0xFF, bcd(v.time.tm_mday), bcd(v.time.tm_mon + 1), bcd(v.time.tm_year % 100));
}
void recordingTimePack(uint8_t* p, const PackValues& v) {
  putPack(p, 0x63, 0xFF, bcd(v.time.tm_sec), bcd(v.time.tm_min), bcd(v.time.tm_hour));
}
void sourcePack(uint8_t* p, const PackValues& v) { putPack(p, 0x60, 0xFF, 0xFF, v.isPal ? 0x20 : 0x00, 0xFF); }
void sourceControlPack(uint8_t* p, const PackValues& v) {
  putPack(p, 0x61, 0x33, v.is16x9 ? 0xCF : 0xC8, 0xFD, 0xFF);
}

void writeDvSubcodeBlocks(uint8_t* blocks, int32_t sequence, uint8_t idByte, const PackValues& v) {
  std::memset(blocks, 0xFF, 160);
  const int32_t c = dvTrackCounter;
  for (int b = 0; b < 2; ++b) {
    uint8_t* block = blocks + 80 * b;
    block[0] = 0x3F;
    block[1] = idByte;
    block[2] = static_cast<uint8_t>(b);
    // The second half of the frame's sequences is flagged in the first sync block ID.
    block[3] = static_cast<uint8_t>(((c >> 8) & 0x0F) + (sequence >= 6 ? 0x80 : 0));
    block[4] = static_cast<uint8_t>(b == 0 ? (c & 0xFF) : ((c + 6) & 0xFF));
    block[5] = 0xFF;
    // The time code goes into the first half of the frame too: readers take it from the first
    // sequence, and without it they report the file's time code as invalid.
    timeCodePack(block + 6, v);
    timeCodePack(block + 30, v);
    if (sequence >= 6) {
      recordingDatePack(block + 14, v);
      recordingTimePack(block + 22, v);
      recordingDatePack(block + 38, v);
      recordingTimePack(block + 46, v);
    }
  }
  dvTrackCounter = (c + 32) & 0xFFF;
}

void writeDvVauxBlocks(uint8_t* blocks, int32_t sequence, uint8_t idByte, const PackValues& v) {
  std::memset(blocks, 0xFF, 240);
  for (int b = 0; b < 3; ++b) {
    blocks[80 * b] = 0x5F;
    blocks[80 * b + 1] = idByte;
    blocks[80 * b + 2] = static_cast<uint8_t>(b);
  }
  uint8_t* block0 = blocks;
  uint8_t* block2 = blocks + 160;
  sourcePack(block2 + 3 + 5 * 9, v);
  sourceControlPack(block2 + 3 + 5 * 10, v);
  recordingDatePack(block2 + 3 + 5 * 11, v);
  recordingTimePack(block2 + 3 + 5 * 12, v);
  if (sequence & 1) {
    sourcePack(block0 + 3, v);
    sourceControlPack(block0 + 8, v);
    recordingDatePack(block0 + 13, v);
    recordingTimePack(block0 + 18, v);
  } else if (sequence == 0) {
    putPack(block0 + 3, 0x70, 0xC5, 0x41, 0x20, 0xFF);
    putPack(block0 + 8, 0x71, 0xFF, 0x7F, 0xFF, 0xFF);
    putPack(block0 + 13, 0x7F, 0xFF, 0xFF, 0x38, 0x81);
  }
}

}  // namespace

uint8_t* nextDvSegmentSlot(DvSlotWriter* writer) {
  // Segments are runs of five video blocks; the run after every third segment skips an audio
  // block, and the sequence changes after 27 segments.
  if (writer->sequence < 0 || writer->nextBlock >= 150) {
    writer->address = writer->sequence < 0 ? writer->address : writer->address + 12000;
    writer->sequence += 1;
    writer->nextBlock = 7;
  }
  uint8_t* slot = writer->address + 80 * writer->nextBlock;
  writer->nextBlock += 5;
  if ((writer->nextBlock - 6) % 16 == 0) writer->nextBlock += 1;  // step over the audio block
  return slot;
}

int32_t dvHelperThread() {
  {
    std::unique_lock<std::mutex> lock(helperMutex);
    helperResumed.wait(lock, [] { return helperResumeFlag; });
  }
  for (;;) {
    const int32_t state = dvHelperState.load();
    if (state == 200) break;
    if (state == 0) dvHelperState.store(1);
    std::this_thread::yield();
  }
  dvHelperState.store(300);
  return 200;
}

namespace {

// Tells the helper thread to end, and resumes it first if it still waits to be started.
void releaseDvHelper() {
  dvHelperState.store(200);
  {
    std::lock_guard<std::mutex> lock(helperMutex);
    helperResumeFlag = true;
  }
  helperResumed.notify_all();
}

// Frees an encoder's parts and their coder memory; parts that were never made are passed over.
void freeDvEncoderParts(DvEncoder* e) {
  freeDvSegmentCoder(e->segmentCoder);
  freeDvSegmentCoder(e->secondSegmentCoder);
  delete e->slotWriter;
  delete e->secondSlotWriter;
  delete e->segmentCoder;
  delete e->secondSegmentCoder;
  delete e->fetch;
  delete e->secondFetch;
}

}  // namespace

int32_t initDvEncoder(int32_t width, int32_t height, DvEncoder* e) {
  if (!e) return -1;
  e->sequenceCount = height == 480 ? 10 : 12;
  e->width = width;
  e->height = height;
  e->slotWriter = new (std::nothrow) DvSlotWriter{};
  e->secondSlotWriter = new (std::nothrow) DvSlotWriter{};
  e->segmentCoder = new (std::nothrow) DvSegmentCoder{};
  e->secondSegmentCoder = new (std::nothrow) DvSegmentCoder{};
  e->fetch = new (std::nothrow) DvMacroblockFetch{};
  e->secondFetch = new (std::nothrow) DvMacroblockFetch{};
  bool ok = e->slotWriter && e->secondSlotWriter && e->segmentCoder && e->secondSegmentCoder &&
            e->fetch && e->secondFetch;
  if (ok) ok = initDvSegmentCoder(e->segmentCoder) == 0;
  if (ok) ok = initDvSegmentCoder(e->secondSegmentCoder) == 0;
  if (!ok) {
    freeDvEncoderParts(e);
    std::memset(e, 0, sizeof *e);
    return -1;
  }
  const DvFetchFunction fetch = height == 480 ? fetchDvSegment411 : fetchDvSegment420;
  e->fetch->fetch = fetch;
  e->secondFetch->fetch = fetch;
  e->recordingClock = 0;
  return 0;
}

DvEncoder* createDvEncoder(int32_t width, int32_t height) {
  // The fetch reads whole 720 x 576 or 720 x 480 planes; any other size would read past them.
  if (width != 720 || (height != 576 && height != 480)) return nullptr;
  DvEncoder* e = new (std::nothrow) DvEncoder{};
  if (!e) return nullptr;
  if (initDvEncoder(width, height, e) != 0) {
    delete e;
    return nullptr;
  }
  // Only one encoder exists at a time; a helper of an earlier one that was never destroyed is
  // released first.
  if (dvHelperThreadHandle.joinable()) {
    releaseDvHelper();
    dvHelperThreadHandle.join();
  }
  dvHelperState.store(100);
  {
    std::lock_guard<std::mutex> lock(helperMutex);
    helperResumeFlag = false;
  }
  try {
    dvHelperThreadHandle = std::thread([] { dvHelperThread(); });
  } catch (...) {
    // Without a helper, destroyDvEncoder does not wait for one.
  }
  return e;
}

void destroyDvEncoder(DvEncoder* e) {
  if (!e) return;
  if (dvHelperThreadHandle.joinable()) {
    releaseDvHelper();
    while (dvHelperState.load() != 300) std::this_thread::yield();
    dvHelperThreadHandle.join();
  }
  freeDvEncoderParts(e);
  delete e;
}

int32_t encodeDvFrame(DvEncoder* e, const uint8_t* planes, int32_t frameNumber, int32_t is16x9) {
  if (!e || !planes) return 0;
  *e->slotWriter = DvSlotWriter{dvFrameBuffer, -1, 0};
  e->fetch->planes = planes;
  for (int32_t s = 0; s < e->sequenceCount; ++s)
    for (int32_t j = 0; j < 27; ++j) {
      uint8_t* slot = nextDvSegmentSlot(e->slotWriter);
      e->fetch->fetch(e->fetch, e->segmentCoder, s, j);
      encodeDvVideoSegment(e->segmentCoder, slot);
    }
  writeDvFrameMetadata(frameNumber, e->height == 576 ? 1 : 0, is16x9, &e->recordingClock);
  return 0;
}

void writeDvFrameMetadata(int32_t frameNumber, int32_t isPal, int32_t is16x9, int64_t* clock) {
  const int rate = isPal ? 25 : 30;
  int64_t now = clock ? *clock : 0;
  if (frameNumber % rate == 0) ++now;
  if (clock) *clock = now;
  PackValues values{};
  const time_t seconds = static_cast<time_t>(now);
  if (!localtime_r(&seconds, &values.time)) std::memset(&values.time, 0, sizeof values.time);
  values.frameInSecond = frameNumber % rate;
  values.isPal = isPal;
  values.is16x9 = is16x9;

  const uint8_t arb = static_cast<uint8_t>((frameNumber + 11) % 12);
  const int sequences = isPal ? 12 : 10;
  for (int s = 0; s < sequences; ++s) {
    uint8_t* seq = dvFrameBuffer + 12000 * s;
    const uint8_t idByte = static_cast<uint8_t>(s * 16 + 7);
    std::memset(seq, 0xFF, 80);
    const uint8_t header[8] = {0x1F, idByte, 0x00, static_cast<uint8_t>(isPal ? 0xBF : 0x3F), 0x68, 0x78, 0x78, 0x78};
    std::memcpy(seq, header, 8);
    writeDvSubcodeBlocks(seq + 80, s, idByte, values);
    writeDvVauxBlocks(seq + 240, s, idByte, values);
    for (int n = 0; n < 9; ++n) {
      uint8_t* audio = seq + 480 + 1280 * n;
      std::memset(audio, 0xFF, 80);
      audio[0] = static_cast<uint8_t>(0x70 + arb);
      audio[1] = idByte;
      audio[2] = static_cast<uint8_t>(n);
      for (int k = 0; k < 15; ++k) {
        uint8_t* block = audio + 80 * (k + 1);
        block[0] = static_cast<uint8_t>(0x90 + arb);
        block[1] = idByte;
        block[2] = static_cast<uint8_t>(15 * n + k);
      }
    }
  }
}

}  // namespace video
