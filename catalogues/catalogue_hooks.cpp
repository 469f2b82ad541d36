// Stand-ins for the services that the application replaces at start-up.
#include "catalogues/catalogue_hooks.h"

#include <cstdio>

#include "platform/text.h"

namespace {

std::u16string englishText(int textNumber) {
  switch (textNumber) {
    case 44: return u"The object package";
    case 45: return u"is obsolete and does not contain 64Bit components";
    case 46: return u"and can therefore not be used.";
    default: return std::u16string();
  }
}

void errorBoxToStderr(const std::vector<std::u16string>& lines) {
  std::fprintf(stderr, "Request:\n");
  for (const std::u16string& line : lines)
    std::fprintf(stderr, "  %s\n", platform::utf16ToUtf8(line).c_str());
}

void noticeToStderr(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace

std::u16string (*catalogueTextHook)(int) = englishText;
void (*catalogueErrorBoxHook)(const std::vector<std::u16string>&) = errorBoxToStderr;
void (*catalogueNoticeHook)(const std::string&) = noticeToStderr;
int catalogueLanguage = 0;
int catalogueSystemLanguageId = 0;

bool catalogueUsesGerman() {
  return catalogueLanguage == 1 || (catalogueLanguage == 0 && catalogueSystemLanguageId == 7);
}
