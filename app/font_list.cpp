// The font requester's list, made once at start-up from the system font folders.
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "dialogs/file_enumeration.h"
#include "gui/font_list.h"
#include "platform/text.h"

namespace {

// Every "*.ttf" under the font folders, found by the program's file walk (paths of 260
// characters and more are left out, as everywhere the walk is used).
std::vector<std::string> foundFontFiles;
void noteFontFile(const char16_t* path, const FindData& data) {
  if (!(data.attributes & findDirectory)) foundFontFiles.push_back(platform::utf16ToUtf8(path));
}

}  // namespace

void collectFontList() {
  foundFontFiles.clear();
  for (std::string folder : systemFontFolders()) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    char16_t path[enumerationPathSize] = {};
    platform::u16ToArray(path, enumerationPathSize, platform::utf8ToUtf16(folder));
    forEachFile(path, u"*.ttf", 1, noteFontFile);
  }
  collectFontFiles(std::move(foundFontFiles));
  foundFontFiles.clear();
}
