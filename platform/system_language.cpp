// System language from the POSIX locale variables.
#include "platform/system_language.h"

#include <cctype>
#include <cstdlib>

namespace platform {

// Picks one of four language ids from the locale environment, judging a name by its leading
// letters: "de_DE.UTF-8" yields "de".
uint16_t languageOfLocaleName(const std::string& localeName) {
  std::string code;
  for (char c : localeName) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (code == "de") return LangGerman;
  if (code == "fr") return LangFrench;
  if (code == "it") return LangItalian;
  return LangEnglish;
}

uint16_t systemLanguageId() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset; the first filled one decides, even when its language is
    // unknown.
    if (value && *value) return languageOfLocaleName(value);
  }
  return LangEnglish;
}

}  // namespace platform
