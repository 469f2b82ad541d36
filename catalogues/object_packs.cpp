// Object packs: the scrambled description reader, the pack discovery and the pack libraries.
#include "catalogues/object_packs.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>

#include "catalogues/catalogue_hooks.h"
#include "catalogues/pack_numbers.h"
#include "catalogues/pack_objects.h"
#include "catalogues/pack_scramble.h"
#include "gui/text_tables.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"

// Finds the object packs in the info folder, reads each description token by token, and loads the
// two libraries that supply a pack's texts and pictures. The record at
// objectPacks[objectPackCount] serves as the work area: a description is read into it, its
// libraries are loaded, and only then does the count go up, so a rejected pack's record is reused
// by the next file. loadObjectCatalogue runs the whole sequence and has to set the data folder
// first, since every path is built from it. Library calls go through one shared function pointer,
// which is looked up anew before each call.
ObjectPack objectPacks[objectPackCapacity];
int32_t objectPackCount = 0;
char16_t tokenBuffer[tokenCapacity];
DllApplyEffectProc dllApplyEffectProc = nullptr;
std::string catalogueDataFolder;

namespace {

// Paths longer than this were refused by the original file functions; we keep the same limit.
constexpr std::size_t maxPathUnits = 520;
// Texts of a locale library are short; a missing terminator must not run through memory.
constexpr std::size_t maxLibraryTextUnits = 4096;

std::string infoFolder() { return catalogueDataFolder + "/3vozer/info/"; }

// A token under construction: cut at the buffer's capacity, the rest of the token is consumed.
struct TokenWriter {
  char16_t* out;
  int length = 0;
  // Keeps one unit free for the terminator; units beyond that are dropped while the reader goes on
  // to the token's end.
  void add(char16_t c) {
    if (length < tokenCapacity - 1) out[length++] = c;
  }
  void finish() { out[length] = 0; }
};

// Skips blanks, then collects units up to the next tab, carriage return or, outside quotes, space.
// A carriage return ends the token and the line feed after it is reported by the next call as
// TokenLineEnd, so a value and the end of its line arrive separately. With quoting, "Old Mill" in
// quotes comes back as one token without them.
int readToken(TokenSource& file, char16_t* output, bool quoting) {
  TokenWriter token{output};
  token.finish();
  uint16_t stored;
  char16_t c;
  for (;;) {
    // Here the end comes before any token text, so output is the empty string set above.
    if (!file.nextUnit(stored)) return TokenEnd;
    // Unscrambling precedes every comparison, because separators are stored scrambled like the
    // text.
    c = file.scrambled ? char16_t(stored ^ packScrambleMask) : char16_t(stored);
    if (c == u'\n') return TokenLineEnd;
    if (c != u' ' && c != u'\t' && c != u'\r') break;
  }
  bool quoted = quoting && c == u'"';
  bool tag = !quoted && c == u'#';
  if (!quoted) token.add(c);
  for (;;) {
    if (!file.nextUnit(stored)) {
      // TokenEnd can also carry text: the last token of a file with no separator after it. Callers
      // have to use the output before they stop.
      token.finish();
      if (quoting && token.length > 0 && output[token.length - 1] == u'"')
        output[token.length - 1] = 0;
      return TokenEnd;
    }
    c = file.scrambled ? char16_t(stored ^ packScrambleMask) : char16_t(stored);
    bool ends = c == u'\t' || c == u'\r' || (c == u' ' && !quoted);
    if (ends) {
      token.finish();
      if (quoting && token.length > 0 && output[token.length - 1] == u'"')
        output[token.length - 1] = 0;
      return tag ? TokenTag : TokenValue;
    }
    token.add(c);
  }
}

enum class PackTag { None, Name, Description, ProductName, ProductNumber, Path, MaxTypes, Type };

PackTag tagOf(const char16_t* token) {
  std::u16string_view t(token);
  if (t == u"#NAME") return PackTag::Name;
  if (t == u"#DESCRIPTION") return PackTag::Description;
  if (t == u"#PRODNAME") return PackTag::ProductName;
  if (t == u"#PRODNUM") return PackTag::ProductNumber;
  if (t == u"#PATH") return PackTag::Path;
  if (t == u"#MAXTYPES") return PackTag::MaxTypes;
  if (t == u"#TYPE") return PackTag::Type;
  return PackTag::None;
}

std::string libraryPath(const char* kind, const std::u16string& name) {
  return infoFolder() + kind + "/lib" + platform::utf16ToUtf8(name) + "_x64.so";
}

// Loads one pack library; a library without the DLLApplyEffect export is treated as missing,
// since every use would call through it.
platform::ModuleHandle loadPackLibrary(const std::string& path) {
  if (!platform::fileExists(path)) return nullptr;
  std::string error;
  platform::ModuleHandle module = platform::loadModule(path, &error);
  if (!module) {
    catalogueNoticeHook("Pack library not loaded: " + path + ": " + error);
    return nullptr;
  }
  // The symbol is only tested here; packLocaleText and packThumbnail look it up again in the
  // library they need.
  if (!platform::findModuleSymbol(module, "DLLApplyEffect")) {
    catalogueNoticeHook("Pack library skipped, it has no DLLApplyEffect: " + path);
    return nullptr;
  }
  return module;
}

bool obsoleteLibraryExists(const std::u16string& name) {
  return platform::fileExists(infoFolder() + "images/" + platform::utf16ToUtf8(name) + ".dll");
}

// Loads both libraries of a pack whose name is already read; the handles go into the record.
int loadLibrariesOf(ObjectPack& pack) {
  std::u16string name = platform::u16FromArray(pack.name);
  pack.localeLibrary = nullptr;
  pack.imageLibrary = nullptr;
  // The name becomes part of a file path, so it is checked before any path is built from it.
  if (!isAcceptablePackLibraryName(name)) {
    catalogueNoticeHook("Pack skipped, its library name is not a plain name: " +
                        platform::utf16ToUtf8(name));
  } else {
    pack.localeLibrary = loadPackLibrary(libraryPath("locales", name));
    pack.imageLibrary = loadPackLibrary(libraryPath("images", name));
  }
  if (pack.localeLibrary && pack.imageLibrary) return 0;
  return isAcceptablePackLibraryName(name) && obsoleteLibraryExists(name) ? -1 : -2;
}

}  // namespace

bool TokenSource::open(const std::string& path, std::size_t maxBytes) {
  position = 0;
  bytes.clear();
  return platform::readWholeFile(path, bytes, maxBytes);
}

bool TokenSource::nextUnit(uint16_t& unit) {
  // The second test covers a position past the end, where the unsigned subtraction would wrap to a
  // huge number. A single odd byte at the end is not returned.
  if (bytes.size() - position < 2 || position > bytes.size()) return false;
  // Low byte first: the bytes 0x41 0x00 give 0x0041.
  unit = uint16_t(bytes[position] | (bytes[position + 1] << 8));
  position += 2;
  return true;
}

// Writes up to tokenCapacity units including the terminator, so output has to be at least that
// large.
int readScrambledToken(TokenSource& file, char16_t* output) {
  file.scrambled = true;
  return readToken(file, output, false);
}

// The token goes into the shared tokenBuffer and stays there only until the next call.
int readPlainToken(TokenSource& file) {
  file.scrambled = false;
  return readToken(file, tokenBuffer, true);
}

// Accepts ASCII letters, digits, underscore and hyphen. "trees_2" passes; "../trees" fails on its
// first character, since dots and slashes are not in the set.
bool isAcceptablePackLibraryName(const std::u16string& name) {
  if (name.empty()) return false;
  for (char16_t c : name) {
    bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
              c == u'_' || c == u'-';
    if (!ok) return false;
  }
  return true;
}

// A small state machine: a tag selects a field and the next value fills it. Returns 0 when the
// file was read and 1 when its name is refused or it cannot be opened.
int readPackDescription(const std::u16string& fileName, ObjectPack& pack) {
  if (!platform::isSafeChildName(fileName)) return 1;
  TokenSource file;
  if (!file.open(infoFolder() + platform::utf16ToUtf8(fileName))) return 1;
  PackTag state = PackTag::None;
  int values = 0;
  int32_t rows = 0;
  char16_t token[tokenCapacity];
  for (;;) {
    int kind = readScrambledToken(file, token);
    if (kind == TokenLineEnd) {
      values = 0;
      // The #TYPE state outlasts the line, because the object rows follow on lines of their own;
      // every other tag applies only to its own line.
      if (state != PackTag::Type) state = PackTag::None;
      continue;
    }
    if (kind == TokenTag) {
      values = 0;
      PackTag tag = tagOf(token);
      // An unknown tag leaves the state as it is, so it does not end the list of object rows.
      if (tag != PackTag::None) state = tag;
      continue;
    }
    // A value, or the last token before the end of the file.
    if (state == PackTag::Type) {
      // Only the first value of a line counts as a row: three lines of four values each give 3
      // objects. The test for text keeps an empty token at the end of the file from adding one.
      if (values == 0 && token[0] != 0) ++rows;
      ++values;
    } else if (state != PackTag::None) {
      switch (state) {
        case PackTag::Name: platform::u16ToArray(pack.name, token); break;
        case PackTag::Path: platform::u16ToArray(pack.path, token); break;
        case PackTag::Description: pack.descriptionKind = int16_t(parsePackInteger(token)); break;
        case PackTag::ProductName: pack.titleIndex = parsePackInteger(token); break;
        case PackTag::ProductNumber: pack.productNumber = parsePackInteger(token); break;
        case PackTag::MaxTypes: pack.maxTypes = parsePackInteger(token); break;
        default: break;
      }
      // One value per tag; further values on the same line are ignored.
      state = PackTag::None;
    }
    if (kind == TokenEnd) break;
  }
  pack.objectCount = std::min(rows, int32_t(packObjectCapacity));
  if (rows > packObjectCapacity)
    catalogueNoticeHook("Pack description lists more objects than a pack can hold: " +
                        platform::utf16ToUtf8(fileName));
  pack.localeLibrary = nullptr;
  pack.imageLibrary = nullptr;
  return 0;
}

// Works on the record just past the counted packs, whose name must already be filled in.
int loadPackLibraries() {
  if (objectPackCount < 0 || objectPackCount >= objectPackCapacity) return -2;
  return loadLibrariesOf(objectPacks[objectPackCount]);
}

int loadObjectPacks() {
  objectPackCount = 0;
  std::string folder = infoFolder();
  if (catalogueDataFolder.empty() || folder.size() + 5 >= maxPathUnits) return 0;
  std::vector<std::string> names;
  std::error_code error;
  // A missing folder sets error, so the loop does not run and no packs are listed.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    std::string name = it->path().filename().string();
    std::string extension = platform::extensionOf(name);
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    // The extension was lowered above, so case does not matter. The length test drops a file
    // called just ".tlv".
    if (extension == "tlv" && name.size() > 4) names.push_back(name);
  }
  // The directory search of the original system listed names in sorted order.
  std::sort(names.begin(), names.end());
  // This order decides the pack indices, and packIndexOfRef takes the first match when two packs
  // share a path.
  for (const std::string& name : names) {
    if (objectPackCount >= loadablePackCapacity) {
      catalogueNoticeHook("No room for further object packs; skipped: " + name);
      break;
    }
    std::u16string wideName = platform::utf8ToUtf16(name);
    // Names of 32 or more units are passed over without a notice.
    if (wideName.size() + folder.size() >= maxPathUnits || wideName.size() >= 32) continue;
    ObjectPack& pack = objectPacks[objectPackCount];
    if (readPackDescription(wideName, pack) != 0) continue;
    int result = loadLibrariesOf(pack);
    if (result == 0) {
      platform::u16ToArray(pack.descriptionFile, wideName);
      ++objectPackCount;
    } else if (result == -1) {
      catalogueErrorBoxHook({textOf(txt::ObjectPackage), platform::u16FromArray(pack.path),
                             textOf(txt::IsObsoleteAndDoesNotContain),
                             textOf(txt::AndCanThereforeNotBeUsed)});
    }
  }
  return 0;
}

std::u16string packLocaleText(const ObjectPack& pack, int32_t index) {
  if (!pack.localeLibrary) return std::u16string();
  dllApplyEffectProc = reinterpret_cast<DllApplyEffectProc>(
      platform::findModuleSymbol(pack.localeLibrary, "DLLApplyEffect"));
  if (!dllApplyEffectProc) return std::u16string();
  const char16_t* text = static_cast<const char16_t*>(dllApplyEffectProc(index));
  if (!text) return std::u16string();
  std::size_t length = 0;
  while (length < maxLibraryTextUnits && text[length]) ++length;
  // Copies the text, so the result does not depend on the library's memory.
  return std::u16string(text, length);
}

// Returns the library's own pointer without copying the picture. The upper limit on thumbnailIndex
// keeps the sum with thumbnailIndexBase from overflowing.
uint8_t* packThumbnail(const ObjectPack& pack, int32_t thumbnailIndex) {
  if (!pack.imageLibrary || thumbnailIndex < 0 || thumbnailIndex > INT32_MAX - thumbnailIndexBase)
    return nullptr;
  dllApplyEffectProc = reinterpret_cast<DllApplyEffectProc>(
      platform::findModuleSymbol(pack.imageLibrary, "DLLApplyEffect"));
  if (!dllApplyEffectProc) return nullptr;
  return static_cast<uint8_t*>(const_cast<void*>(dllApplyEffectProc(thumbnailIndexBase + thumbnailIndex)));
}

std::u16string loadObjectCatalogue(const std::string& dataFolder) {
  catalogueDataFolder = dataFolder;
  loadObjectPacks();
  std::u16string titles;
  for (int32_t p = 0; p < objectPackCount; ++p) {
    // The separator is added even around an empty title, so the n-th part of the result belongs to
    // pack n: titles "Trees", "" and "Ships" give "Trees||Ships".
    if (p > 0) titles += u'|';
    titles += packLocaleText(objectPacks[p], objectPacks[p].titleIndex);
  }
  for (int32_t p = 0; p < objectPackCount; ++p) {
    // loadPackObjects is given only the file name, so the pack it works for is selected here
    // first. The selection goes back to the first pack after the loop.
    currentPackIndex = p;
    loadPackObjects(platform::u16FromArray(objectPacks[p].descriptionFile));
  }
  currentPackIndex = 0;
  return titles;
}
