// FFmpeg's C entry points (libavformat, libavcodec, libavutil, libswscale), reached through a
// table that is filled when a film is first written, so the program starts without them.
#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libavutil/rational.h>
#include <libswscale/swscale.h>
}

#include <string>
#include <vector>

// Every FFmpeg function the program calls, with the library it comes from.
#define TLV_FFMPEG_FUNCTIONS(X)                  \
  X(avformat, avformat_alloc_output_context2)    \
  X(avformat, avformat_new_stream)               \
  X(avformat, avformat_write_header)             \
  X(avformat, avformat_free_context)             \
  X(avformat, av_interleaved_write_frame)        \
  X(avformat, av_write_trailer)                  \
  X(avformat, avio_open)                         \
  X(avformat, avio_closep)                       \
  X(avcodec, avcodec_find_encoder)               \
  X(avcodec, avcodec_alloc_context3)             \
  X(avcodec, avcodec_open2)                      \
  X(avcodec, avcodec_free_context)               \
  X(avcodec, avcodec_parameters_from_context)    \
  X(avcodec, avcodec_send_frame)                 \
  X(avcodec, avcodec_receive_packet)             \
  X(avcodec, av_packet_alloc)                    \
  X(avcodec, av_packet_free)                     \
  X(avcodec, av_packet_unref)                    \
  X(avutil, av_frame_alloc)                      \
  X(avutil, av_frame_free)                       \
  X(avutil, av_frame_get_buffer)                 \
  X(avutil, av_frame_make_writable)              \
  X(avutil, av_log_get_level)                    \
  X(avutil, av_log_set_level)                    \
  X(avutil, av_opt_set)                          \
  X(avutil, av_d2q)                              \
  X(avutil, av_reduce)                           \
  X(avutil, av_rescale_q)                        \
  X(avutil, av_rescale_q_rnd)                    \
  X(swscale, sws_getContext)                     \
  X(swscale, sws_scale)                          \
  X(swscale, sws_freeContext)

namespace platform {

// The table: each member has the name and type of the FFmpeg function it points to.
struct FfmpegLibrary {
#define TLV_FFMPEG_MEMBER(library, name) decltype(&::name) name = nullptr;
  TLV_FFMPEG_FUNCTIONS(TLV_FFMPEG_MEMBER)
#undef TLV_FFMPEG_MEMBER
};

// FFmpeg's table, loading the libraries on the first call (from any thread); nullptr when a
// library or one of its functions is missing, which is reported once on stderr.
const FfmpegLibrary* ffmpegLibrary();

// Test hook: the library names (SONAMEs of libavformat, libavcodec, libavutil and libswscale,
// in this order) the next load uses instead of the installed ones; an empty list goes back to
// the installed ones. The next ffmpegLibrary() call loads again.
void setFfmpegLibraryNamesForTests(const std::vector<std::string>& sonames);

}  // namespace platform
