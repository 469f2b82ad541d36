// Pack objects: the object rows of the descriptions, style folders, positions and style names.
#include "catalogues/pack_objects.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "catalogues/catalogue_hooks.h"
#include "catalogues/object_packs.h"
#include "catalogues/pack_numbers.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace {

// Fills one table row per pack from its scrambled description and answers questions about styles.
// loadPackObjects reads tokens, storeRowValue puts each into the field its column number stands
// for, and applyPositions then overlays coordinates from the XML file, matching by folder name.
// The pack to load is chosen through currentPackIndex, which must be set beforehand, with its
// objectPacks entry already filled because the path and description kind are read from it. Style
// names are read on demand from the info texts into shared buffers.
PackObject packObjectTable[loadablePackCapacity][packObjectCapacity];

// A style folder number beyond this is not looked for; real objects have a handful.
constexpr int maxStyleFolders = 1000;
constexpr std::size_t maxPositionsFileBytes = 64u << 20;
constexpr std::size_t maxInfoTextBytes = 1u << 20;

// Indexed 0 German, 1 English, 2 French, the order in which readStyleName maps the tags and the
// language setting.
char16_t styleNames[3][styleNameCapacity];

// Decimal floating-point text: optional sign, digits, optional fraction and exponent, up to the
// first character that does not fit; nothing valid gives 0. Read as double, narrowed to float.
float parseFloat(const char16_t* text) {
  // Collects only characters the checks below accept, so strtod never sees forms such as "0x10" or
  // "inf". "-7.25e1x" is collected as "-7.25e1" and gives -72.5.
  std::string ascii;
  const char16_t* p = text;
  auto digits = [&]() {
    std::size_t n = 0;
    while (*p >= u'0' && *p <= u'9') ascii += char(*p++), ++n;
    return n;
  };
  while (*p == u' ' || *p == u'\t') ++p;
  if (*p == u'+' || *p == u'-') ascii += char(*p++);
  std::size_t mantissa = digits();
  if (*p == u'.') {
    ascii += '.';
    ++p;
    mantissa += digits();
  }
  // Digits on either side of the point are enough: ".5" and "5." pass, a lone "-" or "." gives 0.
  if (mantissa == 0) return 0.0f;
  if (*p == u'e' || *p == u'E') {
    std::string saved = ascii;
    const char16_t* back = p;
    ascii += 'e';
    ++p;
    if (*p == u'+' || *p == u'-') ascii += char(*p++);
    if (digits() == 0) {
      // An exponent without digits is dropped again, so "12e+" reads as 12.
      ascii = saved;
      p = back;
    }
  }
  return float(std::strtod(ascii.c_str(), nullptr));
}

void storeRowValue(PackObject& object, int position, const char16_t* value, bool kindOne,
                   const ObjectPack& pack) {
  switch (position) {
    case 0: platform::u16ToArray(object.folderName, value); break;
    case 1: object.category = parsePackInteger(value); break;
    case 2: object.thumbnailIndex = parsePackInteger(value); break;
    case 3: object.nameIndex = parsePackInteger(value); break;
    case 4: object.styleNameIndex = parsePackInteger(value); break;
    case 5: object.flags = parsePackInteger(value); break;
    case 6: object.longitude = parseFloat(value); break;
    case 7: object.latitude = parseFloat(value); break;
    // Columns 8 to 11 map to indices 0 to 3, so column 9 lands in placementValues[1].
    case 8: case 9: case 10: case 11: object.placementValues[position - 8] = parseFloat(value); break;
    case 12:
      if (kindOne) {
        object.styleCount = parsePackInteger(value);
      } else {
        // The column's text is ignored here and the folders are counted, which needs folderName
        // from column 0 of the same row. With style1 and style2 present, n stops at 3 and the
        // count is 2; a gap ends the count, so style1 and style3 alone give 1.
        int n = 1;
        while (n <= maxStyleFolders) {
          std::string path = styleInfoPath(pack.path, object.folderName, n);
          if (path.empty() || !platform::fileExists(path)) break;
          ++n;
        }
        object.styleCount = n - 1;
      }
      break;
    case 13: object.spareValue = parseFloat(value); break;
    case 14: object.realSizeScale = parseFloat(value); break;
    case 15: object.lastValue = parseFloat(value); break;
    default: break;
  }
}

void applyPositions(const std::string& positionsPath, PackObject* row, int32_t finishedRows) {
  std::vector<unsigned char> bytes;
  // The positions file is optional, so failing to read it passes without a notice.
  if (!platform::readWholeFile(positionsPath, bytes, maxPositionsFileBytes)) return;
  // Parse expects a null-terminated string, which the raw file bytes are not.
  bytes.push_back(0);
  TiXmlDocument document;
  document.Parse(reinterpret_cast<const char*>(bytes.data()), nullptr, TIXML_ENCODING_UTF8);
  if (document.Error()) {
    catalogueNoticeHook("Positions file not read: " + positionsPath);
    return;
  }
  TiXmlElement* points = document.FirstChildElement("Points");
  if (!points) return;
  for (TiXmlElement* point = points->FirstChildElement("Point"); point;
       point = point->NextSiblingElement("Point")) {
    const char* id = point->Attribute("id");
    const char* lon = point->Attribute("lon");
    const char* lat = point->Attribute("lat");
    if (!id || !lon || !lat) continue;
    std::u16string wideId = platform::utf8ToUtf16(id);
    if (wideId.size() > 511) wideId.resize(511);
    // The first row with exactly this folder name takes the position; later rows of the same name
    // keep theirs. If two points share an id, the later one wins.
    for (int32_t i = 0; i < finishedRows; ++i) {
      if (platform::u16FromArray(row[i].folderName) == wideId) {
        row[i].longitude = float(std::strtod(lon, nullptr));
        row[i].latitude = float(std::strtod(lat, nullptr));
        // buildPackObjectPreview tests this bit to switch on the use of the object's own position.
        row[i].flags |= ObjectHasPosition;
        break;
      }
    }
  }
}

}  // namespace

// The pointer is fixed but the rows stay writable.
PackObject (*const packObjects)[packObjectCapacity] = packObjectTable;
int32_t currentPackIndex = 0;

std::string styleInfoPath(const char16_t* packPath, const char16_t* folderName, int styleNumber) {
  std::u16string pack = platform::u16FromArray(packPath, 32);
  std::u16string folder = platform::u16FromArray(folderName, 32);
  if (!platform::isSafeChildName(pack) || !platform::isSafeChildName(folder)) return std::string();
  return catalogueDataFolder + "/3vozer/objects/" + platform::utf16ToUtf8(pack) + "/" +
         platform::utf16ToUtf8(folder) + "/style" + std::to_string(styleNumber) + "/info.txt";
}

int loadPackObjects(const std::u16string& fileName) {
  // The index is used on both packObjects and objectPacks, so it must fit the capacity of each.
  if (currentPackIndex < 0 || currentPackIndex >= loadablePackCapacity ||
      currentPackIndex >= objectPackCapacity)
    return 0;
  if (!platform::isSafeChildName(fileName)) return 0;
  TokenSource file;
  std::string descriptionPath = catalogueDataFolder + "/3vozer/info/" + platform::utf16ToUtf8(fileName);
  if (!file.open(descriptionPath)) return 0;
  const ObjectPack& pack = objectPacks[currentPackIndex];
  const bool kindOne = pack.descriptionKind == 1;
  PackObject* row = packObjects[currentPackIndex];
  // Values before the "#TYPE" tag are skipped. Once set this stays true; later tags only restart
  // the column count.
  bool section = false;
  int position = 0;
  int32_t rows = 0;
  char16_t token[tokenCapacity];
  for (;;) {
    int kind = readScrambledToken(file, token);
    if (kind == TokenLineEnd) {
      position = 0;
      continue;
    }
    if (kind == TokenTag) {
      position = 0;
      if (std::u16string_view(token) == u"#TYPE") section = true;
      continue;
    }
    if (section) {
      if (position <= 15 && rows < packObjectCapacity) {
        storeRowValue(row[rows], position, token, kindOne, pack);
        // A row counts only once column 15 arrives. A line that ends early leaves `rows`
        // unchanged, and the next line writes over the same slot.
        if (position == 15) ++rows;
      }
      ++position;
    }
    // Tested after the store, so a value delivered together with the end of the file is still
    // kept.
    if (kind == TokenEnd) break;
  }
  if (descriptionPath.size() >= 4) {
    // Cuts a four-character extension, dot included: "trees.txt" becomes "treesgps.xml".
    std::string positionsPath = descriptionPath.substr(0, descriptionPath.size() - 4) + "gps.xml";
    applyPositions(positionsPath, row, rows);
  }
  return 0;
}

const char16_t* readStyleName(const std::string& infoTextPath) {
  // Cleared before opening, so an unreadable file yields an empty name and not the one from the
  // previous call.
  for (auto& buffer : styleNames) buffer[0] = 0;
  TokenSource file;
  if (file.open(infoTextPath, maxInfoTextBytes)) {
    int selected = -1;
    for (;;) {
      int kind = readPlainToken(file);
      if (kind == TokenLineEnd) {
        selected = -1;
        continue;
      }
      if (kind == TokenTag) {
        std::u16string_view tag(tokenBuffer);
        selected = tag == u"#NAME_GER" ? 0 : tag == u"#NAME_ENG" ? 1 : tag == u"#NAME_FRA" ? 2 : -1;
        continue;
      }
      if (selected >= 0) {
        // Drops an opening quote, and the cut below ends the name at the next one; a name without
        // quotes is kept whole.
        const char16_t* value = tokenBuffer[0] == u'"' ? tokenBuffer + 1 : tokenBuffer;
        std::u16string_view name(value);
        name = name.substr(0, name.find(u'"'));
        platform::u16ToArray(styleNames[selected], styleNameCapacity, name);
        // Only the first value after a name tag is taken.
        selected = -1;
      }
      if (kind == TokenEnd) break;
    }
  }
  // English is the default for any setting not handled below. Setting 0 follows the system
  // language, where 7 selects German and 12 French.
  int language = 1;
  if (catalogueLanguage == 1) language = 0;
  else if (catalogueLanguage == 3) language = 2;
  else if (catalogueLanguage == 0)
    language = catalogueSystemLanguageId == 7 ? 0 : catalogueSystemLanguageId == 12 ? 2 : 1;
  if (styleNames[language][0] == 0) language = 1;
  return styleNames[language];
}

std::u16string styleNameOf(int packIndex, const PackObject& object, int style) {
  if (packIndex < 0 || packIndex >= objectPackCount) return std::u16string();
  const ObjectPack& pack = objectPacks[packIndex];
  // Style names of these packs stand in consecutive locale texts: with styleNameIndex 40, style 2
  // is text 42.
  if (pack.descriptionKind == 1) return packLocaleText(pack, object.styleNameIndex + style);
  std::string path = styleInfoPath(pack.path, object.folderName, style + 1);
  // Copies the name out, so the result survives the next readStyleName call.
  return path.empty() ? std::u16string() : std::u16string(readStyleName(path));
}
