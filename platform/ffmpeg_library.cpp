// FFmpeg loaded on first use: the libraries' SONAMEs come from the build (TLV_AVFORMAT_SONAME,
// TLV_AVCODEC_SONAME, TLV_AVUTIL_SONAME, TLV_SWSCALE_SONAME).
#include "platform/ffmpeg_library.h"

#include <cstdio>
#include <mutex>

#include "platform/module.h"

#if !defined(TLV_AVFORMAT_SONAME) || !defined(TLV_AVCODEC_SONAME) || !defined(TLV_AVUTIL_SONAME) || \
    !defined(TLV_SWSCALE_SONAME)
#error "the FFmpeg libraries' SONAMEs are set by the build"
#endif

namespace platform {
namespace {

// Positions in the list of library names.
enum { avformat, avcodec, avutil, swscale };

const std::vector<std::string> installedNames = {TLV_AVFORMAT_SONAME, TLV_AVCODEC_SONAME,
                                                 TLV_AVUTIL_SONAME, TLV_SWSCALE_SONAME};

FfmpegLibrary table;
OnDemandLoad loading;
std::mutex nameLock;
std::vector<std::string> libraryNames = installedNames;

bool load() {
  std::vector<std::string> sonames;
  {
    std::lock_guard<std::mutex> hold(nameLock);
    sonames = libraryNames;
  }
  const std::vector<LibraryEntryPoint> entryPoints = {
#define TLV_FFMPEG_ENTRY(library, name) {#name, library, reinterpret_cast<void**>(&table.name)},
      TLV_FFMPEG_FUNCTIONS(TLV_FFMPEG_ENTRY)
#undef TLV_FFMPEG_ENTRY
  };
  std::string error;
  if (loadSystemLibraries(sonames, entryPoints, &error)) return true;
  std::fprintf(stderr, "FFmpeg could not be loaded: %s\n", error.c_str());
  return false;
}

}  // namespace

const FfmpegLibrary* ffmpegLibrary() { return loading.ensure(load) ? &table : nullptr; }

void setFfmpegLibraryNamesForTests(const std::vector<std::string>& sonames) {
  {
    std::lock_guard<std::mutex> hold(nameLock);
    libraryNames = sonames.empty() ? installedNames : sonames;
  }
  loading.forget();
}

}  // namespace platform
