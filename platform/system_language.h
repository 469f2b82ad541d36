// The language of the user's system, read from the locale environment, as the primary
// language number the program stores at start-up.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Primary language numbers (the low byte of a Windows language identifier).
enum SystemLanguage : uint16_t {
  LangGerman = 0x07, LangEnglish = 0x09, LangFrench = 0x0C, LangItalian = 0x10
};

// The primary language of a locale name such as "de_DE.UTF-8", "fr", "it_CH@euro":
// German, French or Italian by the language code, English for every other name.
uint16_t languageOfLocaleName(const std::string& localeName);

// The system language from LC_ALL, LC_MESSAGES or LANG (the first one set and not empty);
// English when none is set.
uint16_t systemLanguageId();

}  // namespace platform
