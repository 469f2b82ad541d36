// libcurl loaded on first use: its SONAME comes from the build (TLV_CURL_SONAME).
#include "platform/curl_library.h"

#include <string>
#include <vector>

#include "platform/module.h"

#ifndef TLV_CURL_SONAME
#error "TLV_CURL_SONAME (libcurl's SONAME) is set by the build"
#endif

namespace platform {
namespace {

// One static table is filled by an on-demand loader: the function list macro expands to pairs of a
// symbol name and the address of the table member that receives it.
CurlLibrary table;
OnDemandLibraries libraries(std::vector<std::string>{TLV_CURL_SONAME}, "libcurl");

}  // namespace

const CurlLibrary* curlLibrary() {
  // Built once, even with concurrent first callers; the stored addresses stay valid because the
  // table is static.
  static const std::vector<LibraryEntryPoint> entryPoints = {
#define TLV_CURL_ENTRY(name) {#name, 0, reinterpret_cast<void**>(&table.name)},
      TLV_CURL_FUNCTIONS(TLV_CURL_ENTRY)
#undef TLV_CURL_ENTRY
  };
  // Callers check this one pointer, not each member.
  return libraries.ensure(entryPoints) ? &table : nullptr;
}

void setCurlLibraryNameForTests(const std::string& soname) {
  libraries.setSonamesForTests(soname.empty() ? std::vector<std::string>{} : std::vector<std::string>{soname});
}

}  // namespace platform
