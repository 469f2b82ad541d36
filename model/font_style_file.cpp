// The font-style file: magic, version and one FontStyle record.
#include "model/font_style_file.h"

#include <cstring>
#include <vector>

#include "model/file_names.h"
#include "model/model_hooks.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace {

// The style being edited; an index from a file outside 0..9 falls back to style 0.
FontStyle& editedStyle() {
  int16_t i = projectSettings.currentFontStyle;
  return projectSettings.fontStyles[(i >= 0 && i < 10) ? i : 0];
}

}  // namespace

void ensureFontStyleExtension(std::u16string& name) { ensureFileExtension(name, u"fnt"); }

namespace {

// Writes the style being edited to `path` through a temporary file beside it that is renamed
// over the target, so a failed save leaves an existing file as it was. 0 when written, else the
// UI text that says what failed: 25 when the file cannot be created, 39 when it cannot be
// written.
int32_t writeStyle(const std::u16string& path) {
  unsigned char bytes[kFontStyleFileSize];
  const int32_t head[2] = {kFontStyleMagic, kFontStyleVersion};
  std::memcpy(bytes, head, sizeof head);
  std::memcpy(bytes + 8, &editedStyle(), sizeof(FontStyle));
  platform::SafeFileWriter file;
  if (!file.open(platform::utf16ToUtf8(path))) return kTextFileNotCreated;
  if (!file.write(bytes, sizeof bytes) || !file.commit()) return kTextFileNotWritten;
  return 0;
}

}  // namespace

int32_t writeFontStyleFile(const std::u16string& path) { return writeStyle(path) == 0 ? 0 : -1; }

namespace {
// Reads a style file into the edited style; `opened` tells whether the file could be read at all.
int32_t readStyle(const std::u16string& path, bool& opened) {
  std::vector<unsigned char> data;
  opened = platform::readWholeFile(platform::utf16ToUtf8(path), data, 1024 * 1024);
  if (!opened || data.size() < static_cast<std::size_t>(kFontStyleFileSize)) return -1;
  int32_t head[2];
  std::memcpy(head, data.data(), sizeof head);
  if (head[0] != kFontStyleMagic || head[1] != kFontStyleVersion) return -1;
  std::memcpy(&editedStyle(), data.data() + 8, sizeof(FontStyle));
  return 0;
}
}  // namespace

int32_t readFontStyleFile(const std::u16string& path) {
  bool opened = false;
  return readStyle(path, opened);
}

int32_t saveFontStyleFile() {
  // The dialog starts in the folder of the last style file.
  std::u16string path = platform::folderOf(platform::u16FromArray(preferences.fontStylesFolder));
  if (!path.empty()) path += u'/';
  if (!modelHooks.fileDialog(2, path, kTextFontStyleFilter)) return -1;
  ensureFontStyleExtension(path);
  if (const int32_t problem = writeStyle(path)) {
    modelHooks.showMessageBox(problem, 10);
    return -1;
  }
  platform::u16ToArray(preferences.fontStylesFolder, path);
  return 0;
}

int32_t loadFontStyleFile() {
  std::u16string path = platform::u16FromArray(preferences.fontStylesFolder);
  if (!modelHooks.fileDialog(1, path, kTextFontStyleFilter)) return -1;
  bool opened = false;
  const int32_t result = readStyle(path, opened);
  // A file that cannot be opened is no error of the style; only a foreign file is.
  if (!opened) return 0;
  if (result != 0) return -1;
  platform::u16ToArray(preferences.fontStylesFolder, path);
  return 0;
}
