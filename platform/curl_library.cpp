// libcurl loaded on first use: its SONAME comes from the build (TLV_CURL_SONAME).
#include "platform/curl_library.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/module.h"

#ifndef TLV_CURL_SONAME
#error "TLV_CURL_SONAME (libcurl's SONAME) is set by the build"
#endif

namespace platform {
namespace {

CurlLibrary table;
OnDemandLoad loading;
std::mutex nameLock;
std::string libraryName = TLV_CURL_SONAME;

bool load() {
  std::string soname;
  {
    std::lock_guard<std::mutex> hold(nameLock);
    soname = libraryName;
  }
  const std::vector<LibraryEntryPoint> entryPoints = {
#define TLV_CURL_ENTRY(name) {#name, 0, reinterpret_cast<void**>(&table.name)},
      TLV_CURL_FUNCTIONS(TLV_CURL_ENTRY)
#undef TLV_CURL_ENTRY
  };
  std::string error;
  if (loadSystemLibraries({soname}, entryPoints, &error)) return true;
  std::fprintf(stderr, "libcurl could not be loaded: %s\n", error.c_str());
  return false;
}

}  // namespace

const CurlLibrary* curlLibrary() { return loading.ensure(load) ? &table : nullptr; }

void setCurlLibraryNameForTests(const std::string& soname) {
  {
    std::lock_guard<std::mutex> hold(nameLock);
    libraryName = soname.empty() ? TLV_CURL_SONAME : soname;
  }
  loading.forget();
}

}  // namespace platform
