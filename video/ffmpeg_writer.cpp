// FFmpeg films: encoder and container set-up, per-frame conversion and encoding with the
// send/receive interface, and a drained encoder at the end.

#include "video/ffmpeg_writer.h"

#include <chrono>
#include <cstdio>
#include <string>

#include <numeric>

#include "platform/ffmpeg_library.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace video {
namespace {

// The profile text of a Windows Media film; its nine numbers are the bit rate (twice), the
// frame duration in 100 ns units and the output size (three times).
const char* const wmvProfileXml =
    "<profile version=\"589824\" storageformat=\"1\" name=\"Qorvane profile\" description=\"Qorvane profile\">\n"
    "  <streamconfig majortype=\"{73646976-0000-0010-8000-00AA00389B71}\" streamnumber=\"1\" "
    "streamname=\"Video Stream\" inputname=\"Video409\" bitrate=\"%d\" bufferwindow=\"3000\" "
    "reliabletransport=\"0\" decodercomplexity=\"AU\" rfc1766langid=\"en-us\">\n"
    "    <videomediaprops maxkeyframespacing=\"60000000\" quality=\"90\"/>\n"
    "    <wmmediatype subtype=\"{33564D57-0000-0010-8000-00AA00389B71}\" bfixedsizesamples=\"0\" "
    "btemporalcompression=\"1\" lsamplesize=\"0\">\n"
    "      <videoinfoheader dwbitrate=\"%d\" dwbiterrorrate=\"0\" avgtimeperframe=\"%d\">\n"
    "        <rcsource left=\"0\" top=\"0\" right=\"%d\" bottom=\"%d\"/>\n"
    "        <rctarget left=\"0\" top=\"0\" right=\"%d\" bottom=\"%d\"/>\n"
    "        <bitmapinfoheader biwidth=\"%d\" biheight=\"%d\" biplanes=\"1\" bibitcount=\"24\" "
    "bicompression=\"WMV3\" bisizeimage=\"0\" bixpelspermeter=\"0\" biypelspermeter=\"0\" biclrused=\"0\" "
    "biclrimportant=\"0\"/>\n"
    "      </videoinfoheader>\n"
    "    </wmmediatype>\n"
    "  </streamconfig>\n"
    "</profile>\n";

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int32_t movieCodecId(int16_t movieCodec) {
  switch (movieCodec) {
    case 1: return AV_CODEC_ID_MJPEG;
    case 2: return AV_CODEC_ID_MPEG4;
    case 3: return AV_CODEC_ID_H264;
    default: return AV_CODEC_ID_PRORES;
  }
}

int64_t movieBitRateOf(int16_t movieBitRate) {
  static const int64_t rates[] = {2000000, 5000000, 10000000, 20000000, 50000000};
  return movieBitRate >= 0 && movieBitRate <= 4 ? rates[movieBitRate] : 100000000;
}

int64_t wmvBitRateOf(int16_t wmvQuality) {
  static const int64_t rates[] = {2000000, 5000000, 10000000, 20000000, 50000000, 100000000};
  return wmvQuality >= 0 && wmvQuality <= 5 ? rates[wmvQuality] : 10000000;
}

int32_t wmvCodecId() { return AV_CODEC_ID_WMV2; }

int64_t wmvFrameDuration(double frameRate) {
  return frameRate > 0 ? static_cast<int64_t>(10000000.0 / frameRate) : 400000;
}

std::u16string wmvProfileText(int64_t bitRate, double frameRate, int32_t width, int32_t height) {
  const int b = static_cast<int>(bitRate), d = static_cast<int>(wmvFrameDuration(frameRate));
  char text[2048];
  std::snprintf(text, sizeof text, wmvProfileXml, b, b, d, width, height, width, height, width, height);
  return platform::utf8ToUtf16(text);
}

void movieTimeBase(double frameRate, int32_t* num, int32_t* den) {
  const float fps = static_cast<float>(frameRate);
  int f = static_cast<int>(fps * 1000.0f);
  if (f <= 0) f = 25000;
  if (const platform::FfmpegLibrary* av = platform::ffmpegLibrary()) {
    av->av_reduce(num, den, 1000, f, 1 << 30);
  } else {
    // Without FFmpeg no film is written; the fraction is still reduced (1000 and F are far
    // below av_reduce's limit, so the result is the same).
    const int g = std::gcd(1000, f);
    *num = 1000 / g;
    *den = f / g;
  }
}

FfmpegWriter::FfmpegWriter(int32_t codecId, int64_t bitRate, const char* formatName, bool windowsMedia)
    : codecId_(codecId), bitRate_(bitRate), formatName_(formatName), windowsMedia_(windowsMedia) {}

FfmpegWriter::~FfmpegWriter() {
  close();
  release();
}

void FfmpegWriter::release() {
  // Everything to free came from FFmpeg, so av_ is set whenever anything is held.
  if (av_) {
    av_->avcodec_free_context(&encoder_);
    if (output_) {
      if (output_->pb) av_->avio_closep(&output_->pb);
      av_->avformat_free_context(output_);
      output_ = nullptr;
    }
    av_->sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_->av_frame_free(&picture_);
    av_->av_packet_free(&packet_);
  }
  stream_ = nullptr;
  headerWritten_ = false;
}

bool FfmpegWriter::open(const std::u16string& fileName, int32_t width, int32_t height, double frameRate) {
  close();
  release();
  clearFailure();
  path_ = platform::utf16ToUtf8(fileName);
  width_ = width;
  height_ = height;
  framesSent_ = 0;
  conversionSeconds_ = encodingSeconds_ = 0;
  auto encoderFailure = [&] {
    release();
    fail(textErrorInitializingEncoder, "Error initializing the encoder!");
    return false;
  };
  // FFmpeg is loaded with the first film; without it no encoder is available.
  av_ = platform::ffmpegLibrary();
  if (!av_) return encoderFailure();
  // The encoders' progress notes (libx264 prints several lines per film) are no use to the
  // user; warnings and errors still reach the standard error stream.
  if (av_->av_log_get_level() == AV_LOG_INFO) av_->av_log_set_level(AV_LOG_WARNING);
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || !(frameRate > 0)) return encoderFailure();
  if (av_->avformat_alloc_output_context2(&output_, nullptr, formatName_, path_.c_str()) < 0 || !output_)
    return encoderFailure();
  const AVCodecID id = codecId_ < 0 ? output_->oformat->video_codec : static_cast<AVCodecID>(codecId_);
  const AVCodec* codec = av_->avcodec_find_encoder(id);
  if (!codec || !(encoder_ = av_->avcodec_alloc_context3(codec)) ||
      !(stream_ = av_->avformat_new_stream(output_, nullptr)) || !(picture_ = av_->av_frame_alloc()) ||
      !(packet_ = av_->av_packet_alloc()))
    return encoderFailure();

  encoder_->width = width;
  encoder_->height = height;
  encoder_->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
  int32_t num = 1, den = 25;
  if (windowsMedia_) {
    av_->av_reduce(&num, &den, wmvFrameDuration(frameRate), 10000000, 1 << 30);
  } else {
    movieTimeBase(frameRate, &num, &den);
  }
  encoder_->time_base = AVRational{num, den};
  encoder_->framerate = AVRational{den, num};
  if (bitRate_ > 0) {
    encoder_->bit_rate = bitRate_;
    encoder_->rc_max_rate = bitRate_;
    encoder_->bit_rate_tolerance = static_cast<int>(bitRate_ / 10);
    // The Windows Media profile buffers three seconds; the other films 10,000,000 bits.
    encoder_->rc_buffer_size = windowsMedia_ ? static_cast<int>(bitRate_ * 3) : 10000000;
  }
  encoder_->gop_size = 10;
  if (output_->oformat->flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (codec->id == AV_CODEC_ID_H264) {
    encoder_->gop_size = 5;
    encoder_->keyint_min = 5;
    encoder_->sample_aspect_ratio = av_->av_d2q(1.0, 255);
    encoder_->max_b_frames = 0;
    encoder_->refs = 1;
    encoder_->qblur = 0.5f;
    encoder_->qcompress = 0.6f;
    encoder_->b_quant_factor = 1.25f;
    encoder_->b_quant_offset = 1.25f;
    encoder_->i_quant_offset = 0.0f;
    encoder_->i_quant_factor = -0.71f;
    encoder_->qmax = 51;
    encoder_->qmin = 10;
    encoder_->max_qdiff = 4;
    encoder_->thread_count = 2;
    av_->av_opt_set(encoder_->priv_data, "coder", "cabac", 0);
  }
  if (windowsMedia_) encoder_->gop_size = static_cast<int>(6 * frameRate);  // key frame every 6 s at most
  if (av_->avcodec_open2(encoder_, codec, nullptr) < 0 ||
      av_->avcodec_parameters_from_context(stream_->codecpar, encoder_) < 0)
    return encoderFailure();
  stream_->time_base = encoder_->time_base;
  stream_->avg_frame_rate = encoder_->framerate;
  picture_->format = encoder_->pix_fmt;
  picture_->width = width;
  picture_->height = height;
  scaler_ = av_->sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, encoder_->pix_fmt, SWS_BICUBIC,
                                nullptr, nullptr, nullptr);
  if (!scaler_ || av_->av_frame_get_buffer(picture_, 0) < 0) return encoderFailure();

  if (av_->avio_open(&output_->pb, path_.c_str(), AVIO_FLAG_WRITE) < 0) {
    release();
    fail(textFileNotCreated, "Error, file could not be created!");
    return false;
  }
  if (av_->avformat_write_header(output_, nullptr) < 0) {
    release();
    platform::removeFile(path_);  // a header alone is no film
    fail(textFileNotCreated, "Error, file could not be created!");
    return false;
  }
  headerWritten_ = true;
  return true;
}

bool FfmpegWriter::writePackets() {
  for (;;) {
    const int r = av_->avcodec_receive_packet(encoder_, packet_);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) {
      fail(textErrorInCompression, "Error in picture compression!");
      return false;
    }
    // Frame k is stamped at the start of its frame time, rounded down to the container's unit
    // (a Windows Media frame 2 at 29.97 fps is at 66 ms).
    const auto rnd = static_cast<AVRounding>(AV_ROUND_DOWN | AV_ROUND_PASS_MINMAX);
    packet_->pts = av_->av_rescale_q_rnd(packet_->pts, encoder_->time_base, stream_->time_base, rnd);
    packet_->dts = av_->av_rescale_q_rnd(packet_->dts, encoder_->time_base, stream_->time_base, rnd);
    packet_->duration =
        av_->av_rescale_q(packet_->duration > 0 ? packet_->duration : 1, encoder_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    if (av_->av_interleaved_write_frame(output_, packet_) < 0) {
      av_->av_packet_unref(packet_);
      fail(textErrorWritingFile, "Error writing file!");
      return false;
    }
  }
}

bool FfmpegWriter::addFrame(const uint8_t* frame) {
  if (!headerWritten_ || !frame) return false;
  const auto start = std::chrono::steady_clock::now();
  const uint8_t* src[1] = {frame};
  const int srcStride[1] = {width_ * 3};
  if (av_->av_frame_make_writable(picture_) < 0 ||
      av_->sws_scale(scaler_, src, srcStride, 0, height_, picture_->data, picture_->linesize) != height_) {
    fail(textErrorInCompression, "Error in picture compression!");
    return false;
  }
  const auto converted = std::chrono::steady_clock::now();
  conversionSeconds_ += std::chrono::duration<double>(converted - start).count();
  picture_->pts = framesSent_;
  const bool ok = av_->avcodec_send_frame(encoder_, picture_) >= 0;
  if (!ok) fail(textErrorInCompression, "Error in picture compression!");
  const bool written = ok && writePackets();
  encodingSeconds_ += secondsSince(converted);
  if (!written) return false;
  ++framesSent_;
  return true;
}

bool FfmpegWriter::close() {
  if (!headerWritten_) return true;
  const auto start = std::chrono::steady_clock::now();
  // The encoder hands out the frames it still holds only when it is drained.
  bool ok = av_->avcodec_send_frame(encoder_, nullptr) >= 0 && writePackets();
  encodingSeconds_ += secondsSince(start);
  bool finished = av_->av_write_trailer(output_) >= 0;
  if (output_->pb && (output_->pb->error < 0 || av_->avio_closep(&output_->pb) < 0)) finished = false;
  headerWritten_ = false;
  release();
  // A container whose index could not be written (a MOV without its movie atom) is no film
  // players read; it is removed rather than left looking like one.
  if (!finished) platform::removeFile(path_);
  if (!ok || !finished) fail(textErrorWritingFile, "Error writing file!");
  return ok && finished;
}

}  // namespace video
