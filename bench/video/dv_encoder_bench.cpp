// Frames per second of the program's DV encoder beside FFmpeg's dvvideo encoder, and the
// DV colour conversion beside libswscale, on the same frames, one thread each; the ratios are
// printed after the runs (above 1.0: the program's routine is faster).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "video/colour_conversion.h"
#include "video/dv_encoder.h"

namespace {

// Compares the program's encoder and colour conversion with their FFmpeg counterparts at heights
// 576 and 480. frames() builds a small set of synthetic pictures once per height, both as BGR and
// as converted planes, and all four benchmarks cycle through that set. Each passes its elapsed
// time to record, which stores a rate under a name ending in the height. main looks the rates up
// by the same names, so a name changed in one place must be changed in the other.
constexpr int frameCount = 8;

std::vector<uint8_t> picture(int width, int height, int phase) {
  std::vector<uint8_t> bgr(static_cast<size_t>(width) * height * 3);
  uint32_t noise = 12345u + phase;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
      // A linear congruential step whose 32-bit overflow wraps by design, so a given phase yields
      // the same picture in every run. The top byte modulo 9, less 4, gives a grain from -4 to 4.
      noise = noise * 1664525u + 1013904223u;
      const int grain = static_cast<int>((noise >> 24) % 9) - 4;
      // Adding 3 * phase to both x and the divisor shifts the ramp yet keeps it below 255: at x =
      // 719 and phase 7 it is 740 * 255 / 741 = 254.
      int r = (x + 3 * phase) * 255 / (width + 3 * phase), g = y * 255 / height;
      // A checkerboard of 37 x 29 pixel cells that moves with the phase; at phase 0, x = 40 and y
      // = 30 give 1 + 1, an even sum, hence 60.
      int b = (((x + phase) / 37 + y / 29) % 2) ? 180 : 60;
      const int dx = x - width / 2 - phase * 5, dy = y - height / 2;
      // A disc of radius 120 that moves 5 pixels to the right per phase, with fine vertical
      // stripes in its green channel.
      if (dx * dx + dy * dy < 120 * 120) r = 230, g = 60 + (x % 11) * 9;
      // The grain can push a value out of range, and without the clamp 254 + 4 = 258 would wrap to
      // 2. Bytes are stored in the order B, G, R.
      p[0] = static_cast<uint8_t>(std::min(255, std::max(0, b + grain)));
      p[1] = static_cast<uint8_t>(std::min(255, std::max(0, g + grain)));
      p[2] = static_cast<uint8_t>(std::min(255, std::max(0, r + grain)));
    }
  return bgr;
}

struct FrameSet {
  int height;
  std::vector<std::vector<uint8_t>> bgr;
  std::vector<std::vector<uint8_t>> planes;  // Y, Cr, Cb as the encoder reads them
};

const FrameSet& frames(int height) {
  static std::map<int, FrameSet> sets;
  // An empty `bgr` marks a height not yet built. References into a std::map survive later
  // insertions, so callers may hold the result while the other height is added.
  FrameSet& set = sets[height];
  if (set.bgr.empty()) {
    set.height = height;
    for (int i = 0; i < frameCount; ++i) {
      set.bgr.push_back(picture(720, height, i));
      if (height == 576) video::rgbToYuv420(set.bgr.back().data(), 720, height);
      else video::rgbToYuv411(set.bgr.back().data(), 720, height);
      // The converters write to the shared yuvFrameBuffer, so the result is copied out before the
      // next picture overwrites it. Both 4:2:0 and 4:1:1 take 1.5 bytes per pixel: 720 x 576 gives
      // 622,080 bytes.
      set.planes.emplace_back(video::yuvFrameBuffer, video::yuvFrameBuffer + 720 * height * 3 / 2);
    }
  }
  return set;
}

std::map<std::string, double> ratePerSecond;

void record(const std::string& name, benchmark::State& state, double itemsPerIteration,
            std::chrono::steady_clock::duration elapsed) {
  const double seconds = std::chrono::duration<double>(elapsed).count();
  // With a minimum time set, the library may call a benchmark several times with more iterations;
  // each call overwrites the entry, so the last one counts.
  if (seconds > 0) ratePerSecond[name] = static_cast<double>(state.iterations()) * itemsPerIteration / seconds;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * itemsPerIteration));
}

void ourEncoder(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  const FrameSet& set = frames(height);
  video::DvEncoder* encoder = video::createDvEncoder(720, height);
  int i = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // The picture index wraps at frameCount while i runs on: iteration 9 encodes picture 1 but
    // passes 9.
    video::encodeDvFrame(encoder, set.planes[i % frameCount].data(), i, 0);
    benchmark::DoNotOptimize(video::dvFrameBuffer[1000]);
    ++i;
  }
  record("encoder" + std::to_string(height), state, 1.0, std::chrono::steady_clock::now() - start);
  video::destroyDvEncoder(encoder);
}

// The same frames through the dvvideo encoder of the FFmpeg libraries, one thread, as the
// yardstick of the program's own DV encoder; only the encoding is timed, not filling the frame.
void ffmpegEncoder(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  const FrameSet& set = frames(height);
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_DVVIDEO);
  AVCodecContext* context = avcodec_alloc_context3(codec);
  context->width = 720;
  context->height = height;
  // The pixel format has to match the planes that frames() prepared for this height.
  context->pix_fmt = height == 576 ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_YUV411P;
  context->time_base = height == 576 ? AVRational{1, 25} : AVRational{1001, 30000};
  context->thread_count = 1;
  if (avcodec_open2(context, codec, nullptr) < 0) {
    state.SkipWithError("dvvideo encoder could not be opened");
    return;
  }
  AVFrame* frame = av_frame_alloc();
  frame->format = context->pix_fmt;
  frame->width = 720;
  frame->height = height;
  av_frame_get_buffer(frame, 32);
  AVPacket* packet = av_packet_alloc();
  // Chroma planes are 360 x 288 in 4:2:0 and 180 x 480 in 4:1:1, a quarter of the luma samples
  // each.
  const int chromaWidth = height == 576 ? 360 : 180, chromaHeight = height == 576 ? 288 : 480;
  int i = 0;
  auto fill = [&](int n) {
    const uint8_t* planes = set.planes[n % frameCount].data();
    // The encoder may still hold a reference to the buffer sent before; this gives the frame a
    // buffer of its own before it is overwritten.
    av_frame_make_writable(frame);
    // Copied row by row because linesize can be larger than the 720 bytes of a packed row.
    for (int y = 0; y < height; ++y) std::memcpy(frame->data[0] + y * frame->linesize[0], planes + y * 720, 720);
    const uint8_t* cr = planes + 720 * height;
    const uint8_t* cb = cr + chromaWidth * chromaHeight;
    for (int y = 0; y < chromaHeight; ++y) {
      // FFmpeg expects Cb in data[1] and Cr in data[2], whereas the prepared planes hold Cr first,
      // so the two are crossed here.
      std::memcpy(frame->data[1] + y * frame->linesize[1], cb + y * chromaWidth, chromaWidth);
      std::memcpy(frame->data[2] + y * frame->linesize[2], cr + y * chromaWidth, chromaWidth);
    }
    frame->pts = n;
  };
  // The same planes are copied into the frame outside the timed part of each iteration.
  std::chrono::steady_clock::duration timed{};
  for (auto _ : state) {
    state.PauseTiming();
    fill(i);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    // One frame is sent, then packets are taken until none is ready, so the time covers the
    // encoder's output as well.
    avcodec_send_frame(context, frame);
    while (avcodec_receive_packet(context, packet) == 0) av_packet_unref(packet);
    timed += std::chrono::steady_clock::now() - start;
    ++i;
  }
  record("ffmpeg" + std::to_string(height), state, 1.0, timed);
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&context);
}

void ourConversion(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  const FrameSet& set = frames(height);
  int i = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (height == 576) video::rgbToYuv420(set.bgr[i % frameCount].data(), 720, height);
    else video::rgbToYuv411(set.bgr[i % frameCount].data(), 720, height);
    benchmark::DoNotOptimize(video::yuvFrameBuffer[100]);
    ++i;
  }
  // The items are megapixels here, 0.41472 per frame at height 576, where the encoders count
  // frames.
  record("convert" + std::to_string(height), state, 720.0 * height / 1e6, std::chrono::steady_clock::now() - start);
}

void swscaleConversion(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  const FrameSet& set = frames(height);
  const AVPixelFormat target = height == 576 ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_YUV411P;
  // Source and target have the same size, so only the pixel format changes; SWS_POINT selects
  // point sampling.
  SwsContext* sws = sws_getContext(720, height, AV_PIX_FMT_BGR24, 720, height, target, SWS_POINT, nullptr, nullptr, nullptr);
  uint8_t* planes[4];
  int strides[4];
  av_image_alloc(planes, strides, 720, height, target, 32);
  int i = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const uint8_t* src[1] = {set.bgr[i % frameCount].data()};
    const int srcStride[1] = {720 * 3};
    sws_scale(sws, src, srcStride, 0, height, planes, strides);
    benchmark::DoNotOptimize(planes[0][100]);
    ++i;
  }
  record("swscale" + std::to_string(height), state, 720.0 * height / 1e6, std::chrono::steady_clock::now() - start);
  // av_image_alloc places all planes in one block, so freeing the first pointer releases them all.
  av_freep(&planes[0]);
  sws_freeContext(sws);
}

}  // namespace

BENCHMARK(ourEncoder)->Arg(576)->Arg(480)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ffmpegEncoder)->Arg(576)->Arg(480)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ourConversion)->Arg(576)->Arg(480)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(swscaleConversion)->Arg(576)->Arg(480)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (int height : {576, 480}) {
    const std::string h = std::to_string(height);
    // operator[] yields 0 for a benchmark that was filtered out or failed, and the tests below
    // then skip the line and its division.
    const double ours = ratePerSecond["encoder" + h], theirs = ratePerSecond["ffmpeg" + h];
    if (ours > 0 && theirs > 0)
      std::printf("DV encoder 720x%d, one thread: %.1f frames/s, FFmpeg dvvideo %.1f frames/s, ratio %.2f\n", height,
                  ours, theirs, ours / theirs);
    const double conv = ratePerSecond["convert" + h], sws = ratePerSecond["swscale" + h];
    if (conv > 0 && sws > 0)
      std::printf("Colour conversion 720x%d: %.1f Mpixel/s, libswscale %.1f Mpixel/s, ratio %.2f\n", height, conv, sws,
                  conv / sws);
  }
  return 0;
}
