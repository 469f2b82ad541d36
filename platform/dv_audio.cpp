// Silent 48 kHz DV audio with its AAUX packs.

#include "platform/dv_audio.h"

#include <cstring>

namespace platform {

int32_t dvAudioSamplesOfFrame(bool pal, int64_t frameIndex) {
  if (pal) return 1920;
  return frameIndex % 5 == 0 ? 1600 : 1602;
}

void writeSilentDvAudio(uint8_t* frame, bool pal, int64_t frameIndex) {
  if (!frame) return;
  const int sequences = pal ? 12 : 10;
  // Audio frame size is coded as the samples above the system's minimum (1896 or 1580).
  const int samples = dvAudioSamplesOfFrame(pal, frameIndex);
  const uint8_t frameSize = static_cast<uint8_t>(samples - (pal ? 1896 : 1580));
  for (int s = 0; s < sequences; ++s) {
    uint8_t* sequence = frame + 12000 * s;
    // Even sequences carry their packs in audio blocks 3..7, odd ones in blocks 0..4.
    const int firstPackBlock = (s & 1) ? 0 : 3;
    const uint8_t secondChannel = s >= sequences / 2 ? 1 : 0;
    for (int n = 0; n < 9; ++n) {
      uint8_t* block = sequence + 480 + 1280 * n;
      uint8_t* pack = block + 3;
      std::memset(pack, 0xFF, 5);
      if (n == firstPackBlock) {
        // Source: locked, frame size; one stereo pair split over the two halves of the frame;
        // 50 or 60 fields, SD; emphasis off, 48 kHz, 16-bit linear.
        const uint8_t source[5] = {0x50, static_cast<uint8_t>(0xC0 | frameSize), secondChannel,
                                   static_cast<uint8_t>(pal ? 0xE0 : 0xC0), 0x80};
        std::memcpy(pack, source, 5);
      } else if (n == firstPackBlock + 1) {
        // Source control: copying free, recording start and end, original, normal speed.
        const uint8_t control[5] = {0x51, 0x03, 0xCF, 0xA0, 0xFF};
        std::memcpy(pack, control, 5);
      }
      std::memset(block + 8, 0, 72);
    }
  }
}

}  // namespace platform
