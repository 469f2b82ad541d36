// Sorted string lists and the font face list.
#include "gui/string_lists.h"
#include "gui/font_list.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"

SortedStringNode* sortedStrings = nullptr;
char16_t choiceListBuffer[choiceListBufferSize] = {};
FontFaceEntry* fontFaces = nullptr;
int32_t fontFaceCount = 0;

namespace {

// Each lower-case accented letter (and '-') with its plain replacement; searched from the start.
constexpr char16_t accentFoldTable[58][2] = {
    {u'-', u' '},
    {u'ą', u'a'}, {u'á', u'a'}, {u'â', u'a'}, {u'ă', u'a'}, {u'ä', u'a'}, {u'à', u'a'},
    {u'ã', u'a'}, {u'å', u'a'}, {u'æ', u'a'},
    {u'ć', u'c'}, {u'ç', u'c'}, {u'č', u'c'},
    {u'ď', u'd'}, {u'đ', u'd'},
    {u'é', u'e'}, {u'ę', u'e'}, {u'ë', u'e'}, {u'ě', u'e'}, {u'è', u'e'}, {u'ê', u'e'},
    {u'í', u'i'}, {u'î', u'i'}, {u'ī', u'i'}, {u'ì', u'i'}, {u'ï', u'i'},
    {u'ĺ', u'l'}, {u'ł', u'l'}, {u'ľ', u'l'},
    {u'ń', u'n'}, {u'ň', u'n'}, {u'ñ', u'n'},
    {u'ó', u'o'}, {u'ô', u'o'}, {u'ő', u'o'}, {u'ö', u'o'}, {u'ò', u'o'}, {u'õ', u'o'},
    {u'ŕ', u'r'}, {u'ř', u'r'},
    {u'ś', u's'}, {u'š', u's'}, {u'ş', u's'}, {u'ß', u's'},
    {u'ť', u't'}, {u'ţ', u't'},
    {u'ů', u'u'}, {u'ú', u'u'}, {u'ű', u'u'}, {u'ü', u'u'}, {u'û', u'u'}, {u'ù', u'u'},
    {u'×', u'x'},
    {u'ý', u'y'}, {u'ÿ', u'y'},
    {u'ź', u'z'}, {u'ž', u'z'}, {u'ż', u'z'}};

// sortKeyOf looks plain ASCII characters up only for '-'.
constexpr bool onlyDashIsAscii() {
  for (const auto& pair : accentFoldTable)
    if (pair[0] < 0x80 && pair[0] != u'-') return false;
  return true;
}
static_assert(onlyDashIsAscii(), "an ASCII character other than '-' in the fold table");

// Longest item copied out of a choice list, as the list's item buffer holds.
constexpr size_t maxItemLength = 255;

char16_t* heapCopy(const char16_t* begin, size_t length) {
  auto* copy = new (std::nothrow) char16_t[length + 1];
  if (!copy) return nullptr;
  std::copy(begin, begin + length, copy);
  copy[length] = 0;
  return copy;
}

// Keys compare as unsigned 16-bit codes; a prefix sorts first.
bool keyGreater(const std::u16string& a, const std::u16string& b) { return a.compare(b) > 0; }

void freeSortedStrings() {
  SortedStringNode* node = sortedStrings;
  while (node) {
    SortedStringNode* next = node->next;
    delete[] node->text;
    delete node;
    node = next;
  }
  sortedStrings = nullptr;
}

// Lower-cases A to Z only, as comparisons without a locale do.
char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

int compareWithoutCase(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    char16_t x = asciiLower(*a), y = asciiLower(*b);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}

void copyTruncated(char16_t* destination, size_t capacity, const std::u16string& text) {
  size_t n = std::min(text.size(), capacity - 1);
  std::copy(text.begin(), text.begin() + long(n), destination);
  destination[n] = 0;
}

}  // namespace

std::u16string sortKeyOf(const char16_t* text) {
  std::u16string key;
  if (!text) return key;
  key.reserve(std::char_traits<char16_t>::length(text));
  for (const char16_t* p = text; *p; ++p) {
    switch (*p) {
      case u'Ä': key += u'A'; break;
      case u'ä': key += u'a'; break;
      case u'Ö': key += u'O'; break;
      case u'ö': key += u'o'; break;
      case u'Ü': key += u'U'; break;
      case u'ü': key += u'u'; break;
      case u'ß': key += u"ss"; break;
      default: key += *p; break;
    }
  }
  for (char16_t& c : key) {
    c = asciiLower(c);
    // Of the plain ASCII characters only '-' is in the table: long lists of names are sorted
    // without searching it for every letter.
    if (c < 0x80) {
      if (c == u'-') c = u' ';
      continue;
    }
    for (const auto& pair : accentFoldTable) {
      if (pair[0] == c) {
        c = pair[1];
        break;
      }
    }
  }
  return key;
}

void insertSortedString(char16_t* text, int32_t originalIndex) {
  if (!text) return;
  auto* node = new (std::nothrow) SortedStringNode{nullptr, nullptr, text, originalIndex};
  if (!node) return;
  if (!sortedStrings) {
    sortedStrings = node;
    return;
  }
  const std::u16string key = sortKeyOf(text);
  SortedStringNode* at = sortedStrings;
  SortedStringNode* last = nullptr;
  for (; at; last = at, at = at->next) {
    if (keyGreater(sortKeyOf(at->text), key)) break;
  }
  if (!at) {
    last->next = node;
    node->previous = last;
    return;
  }
  node->next = at;
  node->previous = at->previous;
  if (at->previous) {
    at->previous->next = node;
  } else {
    sortedStrings = node;
  }
  at->previous = node;
}

int32_t* sortChoiceList(int32_t n, int32_t keepFirst) {
  if (n <= 0) return static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
  freeSortedStrings();
  char16_t* firstKey = nullptr;
  char16_t* firstItem = nullptr;
  const char16_t* p = choiceListBuffer;
  const char16_t* end = choiceListBuffer + choiceListBufferSize;
  for (int32_t i = 0; i < n; ++i) {
    const char16_t* start = p;
    while (p < end && *p && *p != u'|') ++p;
    char16_t* item = heapCopy(start, std::min(size_t(p - start), maxItemLength));
    if (p < end && *p == u'|') ++p;
    if (!item) continue;
    if (i == 0 && keepFirst == 1) {
      // Stands under a key that sorts before every non-empty text while the others are
      // inserted, and gets its own text back afterwards.
      firstKey = heapCopy(u"\x01", 1);
      if (!firstKey) {
        delete[] item;
        continue;
      }
      firstItem = item;
      insertSortedString(firstKey, 0);
      continue;
    }
    insertSortedString(item, i);
  }
  if (firstKey) {
    bool placed = false;
    for (SortedStringNode* node = sortedStrings; node; node = node->next) {
      if (node->text == firstKey) {
        node->text = firstItem;
        firstItem = nullptr;
        placed = true;
        break;
      }
    }
    delete[] firstKey;
    if (!placed) delete[] firstItem;
  }
  // Rewrite: the texts in list order joined by "|"; never longer than what was read.
  std::u16string joined;
  for (SortedStringNode* node = sortedStrings; node; node = node->next) {
    if (node != sortedStrings) joined += u'|';
    joined += node->text;
  }
  copyTruncated(choiceListBuffer, choiceListBufferSize, joined);
  auto* table = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * size_t(n)));
  if (table) {
    SortedStringNode* node = sortedStrings;
    for (int32_t k = 0; k < n; ++k) {
      table[k] = node ? node->originalIndex : -1;
      if (node) node = node->next;
    }
  }
  freeSortedStrings();
  return table;
}

void collectFontFace(const std::string& path, bool isDirectory) {
  if (isDirectory) return;
  const std::u16string fileName = platform::utf8ToUtf16(platform::fileNameOf(path));
  if (fileName.empty() || fileName.size() >= 80) return;
  static FT_Library library = nullptr;
  if (!library && FT_Init_FreeType(&library) != 0) {
    library = nullptr;
    return;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) return;
  bool usable = face->family_name && face->style_name && face->num_faces > 0 && face->num_glyphs > 0;
  std::u16string display;
  if (usable) {
    std::u16string family = platform::utf8ToUtf16(face->family_name), style = platform::utf8ToUtf16(face->style_name);
    display = family.substr(0, 80) + u" - " + style.substr(0, 40);
  }
  FT_Done_Face(face);
  if (!usable) return;
  auto* entry = new (std::nothrow) FontFaceEntry{};
  if (!entry) return;
  copyTruncated(entry->fileName, 80, fileName);
  copyTruncated(entry->displayName, 128, display);
  FontFaceEntry* at = fontFaces;
  FontFaceEntry* last = nullptr;
  for (; at; last = at, at = at->next)
    if (compareWithoutCase(at->displayName, entry->displayName) > 0) break;
  entry->next = at;
  entry->previous = at ? at->previous : last;
  if (entry->previous) {
    entry->previous->next = entry;
  } else {
    fontFaces = entry;
  }
  if (at) at->previous = entry;
  ++fontFaceCount;
}

void collectFontFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::vector<std::string> files;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::path& p = it->path();
    std::string extension = p.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (extension == ".ttf" && !it->is_directory(error)) files.push_back(p.string());
  }
  collectFontFiles(std::move(files));
}

namespace {
// Only plain files can be font files: a pipe or a device named "*.ttf" would block the start-up
// when opened. Hidden files (the "._name.ttf" companions that copies from other file systems
// leave beside each font, or a font put away by its owner) stay out of the list.
bool listableFontFile(const std::string& path) {
  const std::string name = platform::fileNameOf(path);
  if (name.empty() || name[0] == '.') return false;
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::u8path(path), error);
}
}  // namespace

void collectFontFiles(std::vector<std::string> files) {
  // Directory order is arbitrary; a fixed order keeps equal names in the same order every run.
  std::sort(files.begin(), files.end());
  for (const std::string& path : files)
    if (listableFontFile(path)) collectFontFace(path, false);
}

std::vector<std::string> systemFontFolders() {
  const char* home = std::getenv("HOME");
  std::vector<std::string> folders = {"/usr/share/fonts", "/usr/local/share/fonts",
                                      "/usr/share/wine/fonts"};
  if (home) folders.push_back(platform::joinPath(home, ".fonts"));
  folders.push_back(platform::joinPath(platform::commonAppDataFolder(), "fonts"));
  return folders;
}

void collectSystemFontFaces() {
  for (const std::string& folder : systemFontFolders()) collectFontFolder(folder);
}

void clearFontFaces() {
  while (fontFaces) {
    FontFaceEntry* next = fontFaces->next;
    delete fontFaces;
    fontFaces = next;
  }
  fontFaceCount = 0;
}
