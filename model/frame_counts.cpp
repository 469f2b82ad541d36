// Stage names in the current language.
#include "model/frame_counts.h"

#include "gui/text_names.h"
#include "model/model_hooks.h"
#include "platform/text.h"

// Puts the stage number into the translated pattern by plain text replacement, not printf, so a
// translation never acts as a format string; a pattern without %d, such as "Etappe", gives "Etappe
// 3".
std::u16string stageNameText(int number) {
  std::u16string pattern = modelHooks.textOf(txt::StageFormat);
  if (pattern.empty()) pattern = u"Stage %d";
  std::u16string digits = platform::utf8ToUtf16(std::to_string(number));
  std::size_t at = pattern.find(u"%d");
  if (at == std::u16string::npos) return pattern + u" " + digits;
  return pattern.replace(at, 2, digits);
}
