// GDAL loaded on first use: its SONAME comes from the build (TLV_GDAL_SONAME).
#include "platform/gdal_library.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/module.h"

#ifndef TLV_GDAL_SONAME
#error "TLV_GDAL_SONAME (the GDAL library's SONAME) is set by the build"
#endif

namespace platform {
namespace {

GdalLibrary table;
OnDemandLoad loading;
std::mutex nameLock;
std::string libraryName = TLV_GDAL_SONAME;

bool load() {
  std::string soname;
  {
    std::lock_guard<std::mutex> hold(nameLock);
    soname = libraryName;
  }
  const std::vector<LibraryEntryPoint> entryPoints = {
#define TLV_GDAL_ENTRY(name) {#name, 0, reinterpret_cast<void**>(&table.name)},
      TLV_GDAL_FUNCTIONS(TLV_GDAL_ENTRY)
#undef TLV_GDAL_ENTRY
  };
  std::string error;
  if (loadSystemLibraries({soname}, entryPoints, &error)) return true;
  std::fprintf(stderr, "GDAL could not be loaded: %s\n", error.c_str());
  return false;
}

}  // namespace

const GdalLibrary* gdalLibrary() { return loading.ensure(load) ? &table : nullptr; }

void setGdalLibraryNameForTests(const std::string& soname) {
  {
    std::lock_guard<std::mutex> hold(nameLock);
    libraryName = soname.empty() ? TLV_GDAL_SONAME : soname;
  }
  loading.forget();
}

}  // namespace platform
