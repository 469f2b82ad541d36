// Place database: reading the place file, the country/region tree and the name tables.
#include "catalogues/place_database.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "catalogues/catalogue_hooks.h"
#include "catalogues/place_search_index.h"
#include "edition/edition.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"

CountryNode* placeTree = nullptr;
int32_t placesLoaded = 0;
int32_t placeNodeCount = 0;
PlaceNode* lastAppendedPlace = nullptr;

namespace {

struct CountryNameRow {
  uint16_t code;
  char16_t english[40];
  char16_t german[40];
};

struct RegionNameRow {
  char16_t key[11];
  char16_t germanName[40];
  char16_t otherName[40];
  int32_t code;
};

const CountryNameRow countryNameTable[] = {
#include "catalogues/country_names.inc"
};

const RegionNameRow regionNameTable[] = {
#include "catalogues/region_names.inc"
};

// The file image, in 16-bit units with one extra null unit after it so that no string of a
// damaged last record can be read beyond the image.
std::unique_ptr<char16_t[]> placeFileImage;
std::size_t placeFileUnits = 0;
// The nodes: sized once per load to the number of insertable records (at most
// the edition's capacity), so that node addresses never move.
std::vector<PlaceNode> placeNodes;

struct CurrentRecord {
  float longitude, latitude;
  uint32_t population;
  int32_t regionCode;
  uint16_t kind;
  uint16_t countryCode;
  const char16_t* name;
  const char16_t* alternativeNames;
};

// The record being inserted, and the country and region it went to last: records of one region
// stand together, so most records find their region without a list scan.
CurrentRecord current;
CountryNode* lastCountry = nullptr;
RegionNode* lastRegion = nullptr;

int compareFolded(const std::u16string& a, const std::u16string& b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return uint16_t(a[i]) < uint16_t(b[i]) ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Inserts `node` into a list ordered by folded name: before the first node whose folded name
// is greater, else at the end. Works for both node kinds.
template <typename Node, typename NameOf>
void insertOrdered(Node*& first, Node* node, NameOf nameOf) {
  std::u16string key = foldUmlauts(std::u16string(nameOf(node)));
  Node* last = nullptr;
  for (Node* n = first; n; n = n->next) {
    if (compareFolded(foldUmlauts(std::u16string(nameOf(n))), key) > 0) {
      node->next = n;
      node->previous = n->previous;
      if (n->previous) n->previous->next = node;
      else first = node;
      n->previous = node;
      return;
    }
    last = n;
  }
  node->previous = last;
  node->next = nullptr;
  if (last) last->next = node;
  else first = node;
}

void appendPlaceNode(RegionNode* region) {
  if (placeNodeCount >= int32_t(placeNodes.size())) return;
  PlaceNode* node = &placeNodes[std::size_t(placeNodeCount++)];
  if (!region->firstPlace) {
    region->firstPlace = node;
    node->previous = nullptr;
  } else {
    lastAppendedPlace->next = node;
    node->previous = lastAppendedPlace;
  }
  node->next = nullptr;
  node->region = region;
  node->latitude = current.latitude;
  node->longitude = current.longitude;
  node->population = current.population;
  node->kind = int16_t(current.kind);
  node->name = current.name;
  node->alternativeNames = current.alternativeNames;
  lastAppendedPlace = node;
  ++region->placeCount;
  if (node->kind == 1002 || node->kind == 1004) ++region->markedPlaceCount;
}

void insertPlaceInCountry(CountryNode* country) {
  RegionNode* region = nullptr;
  if (lastRegion && lastRegion->country == country && lastRegion->code == current.regionCode) {
    region = lastRegion;
  } else {
    for (RegionNode* r = country->firstRegion; r; r = r->next)
      if (r->code == current.regionCode) {
        region = r;
        break;
      }
  }
  if (!region) {
    region = new (std::nothrow) RegionNode{nullptr, nullptr, country, nullptr, current.regionCode, 0, 0};
    if (!region) return;
    insertOrdered(country->firstRegion, region,
                  [](RegionNode* r) { return regionNameOf(r->code); });
  }
  lastRegion = region;
  appendPlaceNode(region);
}

void insertPlace() {
  CountryNode* country = nullptr;
  if (lastCountry && lastCountry->code == current.countryCode) {
    country = lastCountry;
  } else {
    for (CountryNode* c = placeTree; c; c = c->next)
      if (c->code == current.countryCode) {
        country = c;
        break;
      }
  }
  if (!country) {
    country = new (std::nothrow) CountryNode{nullptr, nullptr, nullptr, current.countryCode};
    if (!country) return;
    insertOrdered(placeTree, country, [](CountryNode* c) { return countryNameOf(c->code); });
  }
  lastCountry = country;
  insertPlaceInCountry(country);
}

// The unit index after the terminator of the string starting at `unit`, or 0 when the string
// is not terminated inside the image.
std::size_t skipString(std::size_t unit) {
  while (unit < placeFileUnits && placeFileImage[unit]) ++unit;
  return unit < placeFileUnits ? unit + 1 : 0;
}

template <typename T>
T fieldAt(std::size_t unit, std::size_t byteOffset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const char*>(&placeFileImage[unit]) + byteOffset, sizeof(T));
  return value;
}

// Walks the records from the start; for each complete one calls visit(unit of record, unit of
// alternative names, unit of next record). Stops at the first record cut short by the end.
template <typename Visit>
void walkRecords(Visit visit) {
  const std::size_t headerUnits = placeRecordHeaderBytes / 2;
  std::size_t unit = 0;
  while (unit < placeFileUnits) {
    if (placeFileUnits - unit < headerUnits) break;
    std::size_t alternatives = skipString(unit + headerUnits);
    if (!alternatives) break;
    std::size_t next = skipString(alternatives);
    if (!next) break;
    visit(unit, alternatives, next);
    unit = next;
  }
}

}  // namespace

const char16_t* countryNameOf(uint16_t code) {
  bool german = catalogueUsesGerman();
  for (const CountryNameRow& row : countryNameTable) {
    if (row.code == code || row.code == 0) return german ? row.german : row.english;
  }
  return u"ZZZ";
}

const char16_t* regionNameOf(int32_t code) {
  // The table's rows by code, made once: loading the place database names every region again
  // and again to keep each country's regions in order, and the table has thousands of rows.
  // A code has the first row that holds it; any other code the row of code 0, the table's
  // last ("ZZZ").
  static const std::vector<std::pair<int32_t, const RegionNameRow*>> byCode = [] {
    std::vector<std::pair<int32_t, const RegionNameRow*>> rows;
    const RegionNameRow* fallback = nullptr;
    for (const RegionNameRow& row : regionNameTable) {
      if (row.code == 0) {
        fallback = &row;
        break;
      }
      rows.emplace_back(row.code, &row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    rows.erase(std::unique(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               rows.end());
    rows.emplace_back(0, fallback);  // looked up by the end of the vector, not by its code
    return rows;
  }();
  const auto end = byCode.end() - 1;
  auto it = std::lower_bound(byCode.begin(), end, code, [](const auto& row, int32_t c) { return row.first < c; });
  const RegionNameRow* row = it != end && it->first == code ? it->second : end->second;
  if (!row) return u"ZZZ";
  return catalogueUsesGerman() ? row->germanName : row->otherName;
}

int countryNameTableRows() { return int(sizeof countryNameTable / sizeof countryNameTable[0]); }
int regionNameTableRows() { return int(sizeof regionNameTable / sizeof regionNameTable[0]); }

int32_t regionCodeOf(const std::string& countryLetters, const std::string& subdivisionCode) {
  // FNV-1a over "CC.code", kept positive; the few reserved codes are moved aside.
  uint32_t hash = 0x811c9dc5u;
  std::string key = countryLetters + "." + subdivisionCode;
  for (unsigned char c : key) hash = (hash ^ c) * 0x01000193u;
  int32_t code = int32_t(hash & 0x7fffffffu);
  if (code == 0 || code == continentCountryCode || code == countryCountryCode) code += 1000;
  return code;
}

void foldUmlauts(char16_t* destination, const char16_t* source) {
  for (;; ++source) {
    char16_t c = *source;
    switch (c) {
      case u'\u00C4': *destination++ = u'A'; break;
      case u'\u00D6': *destination++ = u'O'; break;
      case u'\u00DC': *destination++ = u'U'; break;
      case u'\u00E4': *destination++ = u'a'; break;
      case u'\u00F6': *destination++ = u'o'; break;
      case u'\u00FC': *destination++ = u'u'; break;
      case u'\u00DF': *destination++ = u's'; *destination++ = u's'; break;
      default: *destination++ = c; break;
    }
    if (c == 0) return;
  }
}

std::u16string foldUmlauts(const std::u16string& source) {
  std::u16string out(source.size() * 2 + 1, u'\0');
  foldUmlauts(&out[0], source.c_str());
  out.resize(std::char_traits<char16_t>::length(out.c_str()));
  return out;
}

PlaceNode* placeNodeArray() { return placeNodes.empty() ? nullptr : placeNodes.data(); }

const char16_t* placeFileText() { return placeFileImage.get(); }

namespace {
uint64_t databaseGeneration = 0;
}  // namespace

uint64_t placeDatabaseGeneration() { return databaseGeneration; }

void freePlaceDatabase() {
  ++databaseGeneration;
  releasePlaceSearchIndex();
  for (CountryNode* country = placeTree; country;) {
    for (RegionNode* region = country->firstRegion; region;) {
      RegionNode* next = region->next;
      delete region;
      region = next;
    }
    CountryNode* next = country->next;
    delete country;
    country = next;
  }
  placeTree = nullptr;
  lastCountry = nullptr;
  lastRegion = nullptr;
  lastAppendedPlace = nullptr;
  placeNodeCount = 0;
  placeNodes.clear();
  placeNodes.shrink_to_fit();
  placeFileImage.reset();
  placeFileUnits = 0;
}

int32_t loadPlaceDatabaseFrom(const std::string& path) {
  freePlaceDatabase();
  int64_t size = platform::fileSize(path);
  // The file's length is a signed 32-bit count in the format.
  if (size < 0 || size > int64_t(INT32_MAX)) return -1;
  std::vector<unsigned char> bytes;
  if (!platform::readWholeFile(path, bytes, std::size_t(size))) return -1;
  placeFileUnits = bytes.size() / 2;
  placeFileImage.reset(new (std::nothrow) char16_t[placeFileUnits + 1]);
  if (!placeFileImage) {
    placeFileUnits = 0;
    return -1;
  }
  if (placeFileUnits) std::memcpy(placeFileImage.get(), bytes.data(), placeFileUnits * 2);
  placeFileImage[placeFileUnits] = 0;
  bytes.clear();
  bytes.shrink_to_fit();

  auto insertable = [](std::size_t unit) {
    return fieldAt<uint16_t>(unit, 18) != 0 && placeFileImage[unit + placeRecordHeaderBytes / 2] != 0;
  };
  std::size_t records = 0;
  walkRecords([&](std::size_t unit, std::size_t, std::size_t) {
    if (insertable(unit)) ++records;
  });
  // The edition decides how many places the database keeps.
  const std::size_t capacity = std::size_t(currentEdition().placeNodeCapacity);
  if (records > capacity) {
    catalogueNoticeHook("Place file holds more places than the database can keep; the rest is left out");
    records = capacity;
  }
  placeNodes.assign(records, PlaceNode{});
  placesLoaded = 0;
  walkRecords([&](std::size_t unit, std::size_t alternatives, std::size_t) {
    if (!insertable(unit)) return;
    current.longitude = fieldAt<float>(unit, 0);
    current.latitude = fieldAt<float>(unit, 4);
    current.population = fieldAt<uint32_t>(unit, 8);
    current.regionCode = fieldAt<int32_t>(unit, 12);
    current.kind = fieldAt<uint16_t>(unit, 16);
    current.countryCode = fieldAt<uint16_t>(unit, 18);
    current.name = &placeFileImage[unit + placeRecordHeaderBytes / 2];
    current.alternativeNames = &placeFileImage[alternatives];
    if (placeNodeCount >= int32_t(placeNodes.size())) return;
    ++placesLoaded;
    insertPlace();
  });
  // Without the index (out of memory) searches walk the tree instead, with the same results.
  buildPlaceSearchIndex();
  return 0;
}

int32_t loadPlaceDatabase() {
  std::string folder = platform::executableFolder();
  if (folder.empty()) {
    freePlaceDatabase();
    return -1;
  }
  return loadPlaceDatabaseFrom(platform::joinPath(folder, currentEdition().placeFileName));
}
