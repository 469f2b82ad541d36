// FFmpeg loaded on first use: the libraries' SONAMEs come from the build (TLV_AVFORMAT_SONAME,
// TLV_AVCODEC_SONAME, TLV_AVUTIL_SONAME, TLV_SWSCALE_SONAME).
#include "platform/ffmpeg_library.h"

#include <string>
#include <vector>

#include "platform/module.h"

#if !defined(TLV_AVFORMAT_SONAME) || !defined(TLV_AVCODEC_SONAME) || !defined(TLV_AVUTIL_SONAME) || \
    !defined(TLV_SWSCALE_SONAME)
#error "the FFmpeg libraries' SONAMEs are set by the build"
#endif

namespace platform {
namespace {

// Positions in the list of library names.
enum { avformat, avcodec, avutil, swscale };

FfmpegLibrary table;
OnDemandLibraries libraries({TLV_AVFORMAT_SONAME, TLV_AVCODEC_SONAME, TLV_AVUTIL_SONAME, TLV_SWSCALE_SONAME},
                            "FFmpeg");

}  // namespace

const FfmpegLibrary* ffmpegLibrary() {
  static const std::vector<LibraryEntryPoint> entryPoints = {
#define TLV_FFMPEG_ENTRY(library, name) {#name, library, reinterpret_cast<void**>(&table.name)},
      TLV_FFMPEG_FUNCTIONS(TLV_FFMPEG_ENTRY)
#undef TLV_FFMPEG_ENTRY
  };
  return libraries.ensure(entryPoints) ? &table : nullptr;
}

void setFfmpegLibraryNamesForTests(const std::vector<std::string>& sonames) {
  libraries.setSonamesForTests(sonames);
}

}  // namespace platform
