// Stand-ins for the services that the application replaces at start-up.
#include "catalogues/catalogue_hooks.h"

#include <cstdio>

#include "platform/hook_registry.h"
#include "platform/text.h"

namespace {

void errorBoxToStderr(const std::vector<std::u16string>& lines) {
  std::fprintf(stderr, "Request:\n");
  for (const std::u16string& line : lines)
    std::fprintf(stderr, "  %s\n", platform::utf16ToUtf8(line).c_str());
}

void noticeToStderr(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace

void (*catalogueErrorBoxHook)(const std::vector<std::u16string>&) = errorBoxToStderr;
void (*catalogueNoticeHook)(const std::string&) = noticeToStderr;
int catalogueLanguage = 0;
int catalogueSystemLanguageId = 0;

bool catalogueUsesGerman() {
  return catalogueLanguage == 1 || (catalogueLanguage == 0 && catalogueSystemLanguageId == 7);
}

// The start-up wiring check watches these hooks.
TLV_REGISTER_HOOK(catalogueErrorBoxHook)
TLV_REGISTER_HOOK(catalogueNoticeHook)
