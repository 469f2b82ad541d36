// GDAL loaded on first use: its SONAME comes from the build (TLV_GDAL_SONAME).
#include "platform/gdal_library.h"

#include <string>
#include <vector>

#include "platform/module.h"

#ifndef TLV_GDAL_SONAME
#error "TLV_GDAL_SONAME (the GDAL library's SONAME) is set by the build"
#endif

namespace platform {
namespace {

// Keeps one GDAL function table for the whole process, which the loader fills through pointers to
// its members. Callers get the table only when loading succeeded, and null otherwise.
GdalLibrary table;
OnDemandLibraries libraries(std::vector<std::string>{TLV_GDAL_SONAME}, "GDAL");

}  // namespace

const GdalLibrary* gdalLibrary() {
  // Each entry pairs a function's name with the address of its table slot; 0 is the index of the
  // only library in the list.
  static const std::vector<LibraryEntryPoint> entryPoints = {
#define TLV_GDAL_ENTRY(name) {#name, 0, reinterpret_cast<void**>(&table.name)},
      TLV_GDAL_FUNCTIONS(TLV_GDAL_ENTRY)
#undef TLV_GDAL_ENTRY
  };
  return libraries.ensure(entryPoints) ? &table : nullptr;
}

void setGdalLibraryNameForTests(const std::string& soname) {
  libraries.setSonamesForTests(soname.empty() ? std::vector<std::string>{} : std::vector<std::string>{soname});
}

}  // namespace platform
