// The program's own DV25 encoder: one planar YUV frame of 720 x 576 (4:2:0) or 720 x 480
// (4:1:1) becomes one DV frame of 144,000 or 120,000 bytes in dvFrameBuffer.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "video/dv_segment_coder.h"

namespace video {

constexpr int32_t dvFrameBufferSize = 144512;
constexpr int32_t dvPalFrameBytes = 144000;
constexpr int32_t dvNtscFrameBytes = 120000;

// The encoded frame of the last encodeDvFrame call.
extern uint8_t dvFrameBuffer[dvFrameBufferSize];

// Hands out the positions of the video segments in dvFrameBuffer.
struct DvSlotWriter {
  uint8_t* address;   // start of the current DIF sequence
  int32_t sequence;   // current sequence (-1 before the first)
  int32_t nextBlock;  // index of the next DIF block in the sequence
};

struct DvEncoder {
  int32_t sequenceCount;  // 10 for 480 lines, else 12
  int32_t width;          // stored, not used: the fetch assumes 720
  int32_t height;         // 576 selects the 625/50 metadata, 480 the 525/60 layout
  DvSlotWriter* slotWriter;
  DvSegmentCoder* segmentCoder;
  DvMacroblockFetch* fetch;
  DvSlotWriter* secondSlotWriter;
  DvSegmentCoder* secondSegmentCoder;
  DvMacroblockFetch* secondFetch;
  int64_t recordingClock;  // seconds since 1970, advanced with the video
};

// Handshake word of the helper thread: 100 created, 200 stop requested, 300 stopped.
extern std::atomic<int32_t> dvHelperState;
// Track counter written into the subcode sync block IDs (12 bits used).
extern int32_t dvTrackCounter;

// A new encoder for 720 x 576 or 720 x 480 frames; null for any other size or when it or a
// work area cannot be allocated.
DvEncoder* createDvEncoder(int32_t width, int32_t height);
// Encodes the planes (Y, Cr, Cb) of frame `frameNumber` of the export into dvFrameBuffer;
// always 0.
int32_t encodeDvFrame(DvEncoder* encoder, const uint8_t* planes, int32_t frameNumber, int32_t is16x9);
// Stops the helper thread and frees the encoder; null is ignored.
void destroyDvEncoder(DvEncoder* encoder);
// Fills a cleared encoder record; 0, or -1 when the record is null or an allocation fails.
int32_t initDvEncoder(int32_t width, int32_t height, DvEncoder* encoder);
// Writes every byte of the frame that video coding does not: headers, subcode, VAUX, audio
// blocks and video block IDs; may advance *clock by one second.
void writeDvFrameMetadata(int32_t frameNumber, int32_t isPal, int32_t is16x9, int64_t* clock);
// The position of the next video segment (five DIF blocks) and advances the writer.
uint8_t* nextDvSegmentSlot(DvSlotWriter* writer);
// Body of the helper thread: waits for the stop request and reports it.
int32_t dvHelperThread();

}  // namespace video
