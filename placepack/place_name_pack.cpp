// Locale library of an object pack: answers the one export DLLApplyEffect with the German or the
// English text of an index (pack title, category, object or style name).
//
// The text tables come from the file named by PLACEPACK_TABLE_FILE (the landmark pack by
// default); the starter pack builds its own locale library from this source with its own table.
// The library uses nothing but the C runtime, so it loads into any process without further
// dependencies, and it keeps no state: every answer points into constant data.
#include <cstdint>
#include <cstdlib>

#ifndef PLACEPACK_TABLE_FILE
#define PLACEPACK_TABLE_FILE "placepack/landmark_names.inc"
#endif
#include PLACEPACK_TABLE_FILE

namespace {

constexpr int32_t germanCount = static_cast<int32_t>(sizeof(germanNames) / sizeof(germanNames[0]));
constexpr int32_t englishCount =
    static_cast<int32_t>(sizeof(englishNames) / sizeof(englishNames[0]));
static_assert(germanCount == englishCount, "both languages hold the same indices");

const char16_t emptyText[] = u"";

// The system language, read on every call so that a change of the environment takes effect at
// once: the first of LC_ALL, LC_MESSAGES and LANG that is set decides, and any German variant
// ("de", "de_AT.UTF-8", "de_CH@euro", ...) selects the German table.
bool systemLanguageIsGerman() {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    return value[0] == 'd' && value[1] == 'e' &&
           (value[2] == '\0' || value[2] == '_' || value[2] == '.' || value[2] == '@');
  }
  return false;
}

}  // namespace

// Returns the text of `index` in the system language. An index outside the table yields an
// empty text rather than reading beyond it.
extern "C" __attribute__((visibility("default"))) const char16_t* DLLApplyEffect(int32_t index) {
  if (index < 0 || index >= germanCount) return emptyText;
  return systemLanguageIsGerman() ? germanNames[index] : englishNames[index];
}
