// libcurl's C entry points, reached through a table that is filled when the start screen's
// promotion first downloads something, so the program starts without libcurl.
#pragma once
#include <curl/curl.h>

#include <string>

// Every libcurl function the program calls.
#define TLV_CURL_FUNCTIONS(X) \
  X(curl_global_init)         \
  X(curl_easy_init)           \
  X(curl_easy_setopt)         \
  X(curl_easy_cleanup)        \
  X(curl_multi_init)          \
  X(curl_multi_add_handle)    \
  X(curl_multi_remove_handle) \
  X(curl_multi_perform)       \
  X(curl_multi_poll)          \
  X(curl_multi_cleanup)

namespace platform {

// The table: each member has the name and type of the libcurl function it points to.
struct CurlLibrary {
#define TLV_CURL_MEMBER(name) decltype(&::name) name = nullptr;
  TLV_CURL_FUNCTIONS(TLV_CURL_MEMBER)
#undef TLV_CURL_MEMBER
};

// libcurl's table, loading the library on the first call (from any thread); nullptr when the
// library or one of its functions is missing, which is reported once on stderr.
const CurlLibrary* curlLibrary();

// Test hook: the library name (SONAME) the next load uses instead of the installed libcurl's;
// an empty name goes back to the installed one. The next curlLibrary() call loads again.
void setCurlLibraryNameForTests(const std::string& soname);

}  // namespace platform
