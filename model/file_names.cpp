// File-name helpers shared by the project and font-style files.
#include "model/file_names.h"

// Compares the last four characters with the dot and `ext`: with "fnt", "Map.FNT" becomes
// "Map.fnt", "a.txt" becomes "a.txt.fnt", and a bare ".FNT" counts as a match.
void ensureFileExtension(std::u16string& name, const char16_t* ext) {
  const std::size_t n = name.size();
  auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
  if (n > 3 && name[n - 4] == u'.' && lower(name[n - 3]) == ext[0] &&
      lower(name[n - 2]) == ext[1] && lower(name[n - 1]) == ext[2]) {
    for (std::size_t i = n - 3; i < n; ++i) name[i] = lower(name[i]);
    return;
  }
  name += u'.';
  name += ext;
}
