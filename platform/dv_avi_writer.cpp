// DV type 1 and type 2 AVI files on the RIFF AVI writer.

#include "platform/dv_avi_writer.h"

#include "platform/dv_audio.h"

namespace platform {
namespace {

void put16(std::vector<uint8_t>& b, uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void put32(std::vector<uint8_t>& b, uint32_t v) {
  b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

constexpr uint32_t audioChunkMax = 4 * 1920;  // the largest audio chunk of a frame

// Offsets in a DV frame of the packs the DVINFO header repeats: in DIF sequence s, the VAUX
// source and control packs sit in VAUX block 2 (ID bytes at 48 and 53), the AAUX source and
// control packs in audio blocks 3 and 4 (ID byte at 3).
constexpr uint32_t vauxSourcePack = 240 + 160 + 48, vauxControlPack = 240 + 160 + 53;
constexpr uint32_t aauxSourcePack = 480 + 1280 * 3 + 3, aauxControlPack = 480 + 1280 * 4 + 3;

}  // namespace

bool DvAviWriter::open(const std::string& path, bool type2, int32_t frameBytes) {
  if (avi_.isOpen() || (frameBytes != 144000 && frameBytes != 120000)) return false;
  type2_ = type2;
  pal_ = frameBytes == 144000;
  frameBytes_ = frameBytes;
  silence_.assign(audioChunkMax, 0);
  const uint16_t width = 720, height = pal_ ? 576 : 480;
  const uint32_t bufferSize = static_cast<uint32_t>(frameBytes) + (type2 ? audioChunkMax : 0);

  AviMainInfo main;
  main.microSecondsPerFrame = pal_ ? 40000 : 33367;
  main.maxBytesPerSecond = bufferSize * (pal_ ? 25 : 30);
  main.suggestedBufferSize = bufferSize;
  main.width = width;
  main.height = height;

  AviStreamInfo video;
  video.type = type2 ? fourcc("vids") : fourcc("iavs");
  video.handler = fourcc("dvsd");
  video.scale = pal_ ? 1 : 1001;
  video.rate = pal_ ? 25 : 30000;
  video.suggestedBufferSize = static_cast<uint32_t>(frameBytes);
  video.frameWidth = width;
  video.frameHeight = height;
  video.chunkId = type2 ? fourcc("00dc") : fourcc("00__");
  if (type2) {
    std::vector<uint8_t>& f = video.format;  // BITMAPINFOHEADER
    put32(f, 40);
    put32(f, width);
    put32(f, height);
    put16(f, 1);
    put16(f, 24);
    put32(f, fourcc("dvsd"));
    put32(f, static_cast<uint32_t>(frameBytes));
    for (int i = 0; i < 4; ++i) put32(f, 0);
  } else {
    // DVINFO: the AAUX and VAUX source and source-control packs without their IDs. These are
    // the values of a 4:3 frame; the first frame written replaces them with its own packs.
    const uint8_t frameSize = static_cast<uint8_t>(0xC0 | (pal_ ? 24 : 20));
    const uint8_t system = pal_ ? 0xE0 : 0xC0;
    video.format = {frameSize, 0x00, system, 0x80, 0x03, 0xCF, 0xA0, 0xFF,
                    frameSize, 0x01, system, 0x80, 0x03, 0xCF, 0xA0, 0xFF,
                    0xFF, 0xFF, static_cast<uint8_t>(pal_ ? 0x20 : 0x00), 0xFF,
                    0x33, 0xC8, 0xFD, 0xFF,
                    0, 0, 0, 0, 0, 0, 0, 0};
  }
  std::vector<AviStreamInfo> streams{video};
  if (type2) {
    AviStreamInfo audio;
    audio.type = fourcc("auds");
    audio.scale = 1;
    audio.rate = 48000;
    audio.suggestedBufferSize = audioChunkMax;
    audio.sampleSize = 4;
    audio.chunkId = fourcc("01wb");
    std::vector<uint8_t>& f = audio.format;  // WAVEFORMATEX: PCM, stereo, 48 kHz, 16 bits
    put16(f, 1);
    put16(f, 2);
    put32(f, 48000);
    put32(f, 192000);
    put16(f, 4);
    put16(f, 16);
    put16(f, 0);
    streams.push_back(audio);
  }
  return avi_.open(path, main, streams);
}

void DvAviWriter::copyAuxiliaryPacks(const uint8_t* frame) {
  // The header must describe the frames: a 16:9 export has the wide flag in its VAUX control
  // pack, and the AAUX packs tell players whether and how the frames carry sound.
  const uint32_t secondHalf = 12000u * (pal_ ? 6u : 5u);
  const struct {
    uint32_t framePos;
    uint8_t packId;
    uint32_t dvinfoOffset;
  } packs[] = {{aauxSourcePack, 0x50, 0},          {aauxControlPack, 0x51, 4},
               {secondHalf + aauxSourcePack, 0x50, 8}, {secondHalf + aauxControlPack, 0x51, 12},
               {vauxSourcePack, 0x60, 16},         {vauxControlPack, 0x61, 20}};
  for (const auto& p : packs) {
    if (frame[p.framePos] == p.packId) avi_.patchStreamFormat(0, p.dvinfoOffset, frame + p.framePos + 1, 4);
  }
}

bool DvAviWriter::writeFrame(const uint8_t* frame) {
  if (!avi_.isOpen() || !frame) return false;
  if (!type2_ && avi_.framesWritten() == 0) copyAuxiliaryPacks(frame);
  const int64_t index = avi_.framesWritten();
  const uint32_t samples = static_cast<uint32_t>(dvAudioSamplesOfFrame(pal_, index));
  const RiffAviWriter::Chunk chunks[2] = {{0, frame, static_cast<uint32_t>(frameBytes_), 1, true},
                                          {1, silence_.data(), 4 * samples, samples, true}};
  return avi_.writeFrame(chunks, type2_ ? 2 : 1);
}

bool DvAviWriter::close() { return avi_.close(); }

}  // namespace platform
