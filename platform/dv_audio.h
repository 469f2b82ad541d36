// Silent DV audio: AAUX packs and zero samples written into the audio DIF blocks of a frame,
// 48 kHz 16-bit stereo, for DV files that carry their sound inside the video frames.
#pragma once

#include <cstdint>

namespace platform {

// Samples of 48 kHz audio that frame `frameIndex` carries: 1920 at 25 frames per second,
// 1600 or 1602 (8008 every five frames) at 30000/1001.
int32_t dvAudioSamplesOfFrame(bool pal, int64_t frameIndex);

// Fills the nine audio blocks of every DIF sequence of `frame` (144,000 bytes for 625/50,
// 120,000 for 525/60): AAUX source and source control packs and silent samples. The block IDs
// (bytes 0..2) are kept.
void writeSilentDvAudio(uint8_t* frame, bool pal, int64_t frameIndex);

}  // namespace platform
