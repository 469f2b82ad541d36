// Catalogue queries, re-linking and the favourites and last-used lists.
#include "catalogues/catalogue_queries.h"

#include <cstring>
#include <vector>

#include "catalogues/catalogue_hooks.h"
#include "catalogues/object_packs.h"
#include "catalogues/pack_objects.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/text.h"

// Links stored object references to the loaded pack tables, and keeps two fixed-size lists of such
// references in memory and on disk. A reference holds its pack and object as text and also a
// column number, so a lookup first matches the pack by text and then scans that pack's row of the
// object table. The pack shown is the shared currentPackIndex, where the two positions after the
// last pack stand for the favourites and the last-used entries. The packs must be loaded before a
// reference can be resolved.
FavoriteEntry favoriteObjects[favoriteCapacity];
int32_t favoriteCount = 0;
FavoriteEntry lastUsedObjects[lastUsedCapacity];
int32_t lastUsedCount = 0;
int32_t selectedFavoriteIndex = 0;

namespace {

bool sameText(const char16_t* a, const char16_t* b, std::size_t capacity) {
  return platform::u16FromArray(a, capacity) == platform::u16FromArray(b, capacity);
}

// The reference's packName is compared with the pack's path text, not with its name field.
bool packMatches(const ObjectPack& pack, const PoolObjectRef& ref) {
  return sameText(pack.path, ref.packName, 32);
}

// Objects of a pack that the queries may scan: its rows, within the object table.
int32_t scannableObjects(int32_t packIndex) {
  // The list positions objectPackCount and objectPackCount + 1 are refused here too, so a scan at
  // those positions sees no rows.
  if (packIndex < 0 || packIndex >= objectPackCount || packIndex >= loadablePackCapacity) return 0;
  int32_t count = objectPacks[packIndex].objectCount;
  return count < 0 ? 0 : (count > packObjectCapacity ? packObjectCapacity : count);
}

// Counts matches in column order, with n starting at 0. With categories 2, 5, 2 in the columns,
// category 2 and n = 1 give column 2. The result is a column only while n is below the number of
// matches.
int32_t nthInPack(int32_t packIndex, int32_t category, int32_t n) {
  int32_t found = 0;
  int32_t count = scannableObjects(packIndex);
  for (int32_t column = 0; column < count; ++column) {
    if (packObjects[packIndex][column].category != category) continue;
    if (found == n) return column;
    ++found;
  }
  return found;
}

std::string listPath(const char* name) {
  std::string base = platform::commonAppDataFolder();
  if (base.empty()) return std::string();
  return base + "/Qorvane/Trelvana 15/" + name;
}

// Leaves list and count untouched when the file is missing, unreadable or shorter than the 4-byte
// count, so the caller has to clear both beforehand.
void readList(const std::string& path, FavoriteEntry* list, int32_t& count, int32_t capacity) {
  if (path.empty()) return;
  const std::size_t arrayBytes = sizeof(FavoriteEntry) * std::size_t(capacity);
  // Whatever follows the list in a longer file is not read; a file far larger than any list
  // is not a list file.
  const std::size_t maxListFileBytes = 64u << 20;
  std::vector<unsigned char> bytes;
  if (!platform::fileExists(path)) return;
  if (!platform::readWholeFile(path, bytes, maxListFileBytes)) {
    catalogueNoticeHook("Object list not read (unreadable or too large): " + path);
    return;
  }
  // Cuts the data to the count plus the whole array, which keeps the copy below inside the list:
  // for 50 favourites 4 + 50 * 28464 = 1423204 bytes. A shorter file fills only the front of the
  // array.
  if (bytes.size() > 4 + arrayBytes) bytes.resize(4 + arrayBytes);
  if (bytes.size() < 4) return;
  int32_t stored;
  std::memcpy(&stored, bytes.data(), 4);
  // The count is the only record of which entries are used; it must fit the list.
  if (stored < 0) stored = 0;
  if (stored > capacity) stored = capacity;
  count = stored;
  std::memcpy(list, bytes.data() + 4, bytes.size() - 4);
  for (int32_t i = 0; i < capacity; ++i) {
    // Texts of a reference are read elsewhere as terminated strings.
    list[i].ref.packName[31] = 0;
    list[i].ref.objectName[31] = 0;
    list[i].ref.displayName[31] = 0;
  }
}

// Writes the count and then the whole array, unused entries included, so the file's size follows
// from the capacity and not from the count.
void writeList(const std::string& path, const FavoriteEntry* list, int32_t count,
               int32_t capacity) {
  if (path.empty()) return;
  platform::makeFolders(path.substr(0, path.rfind('/')));
  platform::SafeFileWriter writer;
  if (!writer.open(path)) return;
  writer.write(&count, 4);
  writer.write(list, sizeof(FavoriteEntry) * std::size_t(capacity));
  writer.commit();
}

}  // namespace

int32_t packIndexOfRef(const PoolObjectRef& ref) {
  for (int32_t p = 0; p < objectPackCount; ++p)
    if (packMatches(objectPacks[p], ref)) return p;
  return 0;
}

int32_t packOfFavorite(int32_t index) {
  if (index < 0 || index >= favoriteCapacity) return 0;
  return packIndexOfRef(favoriteObjects[index].ref);
}

int32_t packOfLastUsed(int32_t index) {
  if (index < 0 || index >= lastUsedCapacity) return 0;
  return packIndexOfRef(lastUsedObjects[index].ref);
}

// Counterpart of nthInPack: with categories 2, 5, 2, a reference to column 2 with itemKind 2 gives
// position 1. The category is tested before the column, so itemIndex and itemKind have to agree
// for a match.
int32_t categoryPositionOf(const PoolObjectRef& ref) {
  int32_t count = scannableObjects(currentPackIndex);
  int32_t position = 0;
  for (int32_t column = 0; column < count; ++column) {
    const PackObject& object = packObjects[currentPackIndex][column];
    if (object.category != ref.itemKind) continue;
    if (column == ref.itemIndex) return position;
    ++position;
  }
  return 0;
}

int32_t countCategoryObjects(const PoolObjectRef& ref) {
  if (currentPackIndex == objectPackCount) return favoriteCount;
  if (currentPackIndex == objectPackCount + 1) return lastUsedCount;
  int32_t count = scannableObjects(currentPackIndex);
  int32_t found = 0;
  for (int32_t column = 0; column < count; ++column)
    if (packObjects[currentPackIndex][column].category == ref.itemKind) ++found;
  return found;
}

int32_t nthCategoryObject(const PoolObjectRef& ref, int32_t n) {
  int32_t pack = currentPackIndex;
  if (currentPackIndex == objectPackCount) pack = packOfFavorite(n);
  else if (currentPackIndex == objectPackCount + 1) pack = packOfLastUsed(n);
  return nthInPack(pack, ref.itemKind, n);
}

void relinkPoolObjectRef(PoolObjectRef* ref) {
  if (!ref || ref->objectName[0] == 0) return;
  // Searches by itself instead of calling packIndexOfRef, whose 0 can mean either the first pack
  // or no match.
  int32_t pack = -1;
  for (int32_t p = 0; p < objectPackCount; ++p)
    if (packMatches(objectPacks[p], *ref)) {
      pack = p;
      break;
    }
  if (pack < 0) return;
  int32_t count = scannableObjects(pack);
  // The stored column is tried first and kept if it still holds the named object. It is checked
  // against count because the pack may now have fewer objects.
  if (ref->itemIndex < count &&
      sameText(packObjects[pack][ref->itemIndex].folderName, ref->objectName, 32))
    return;
  for (int32_t column = 0; column < count; ++column) {
    if (sameText(packObjects[pack][column].folderName, ref->objectName, 32)) {
      // Column and category change together, since the category queries use both.
      ref->itemIndex = uint16_t(column);
      ref->itemKind = int16_t(packObjects[pack][column].category);
      return;
    }
  }
}

std::string favoritesListPath() { return listPath("FavoritesList.bin"); }
std::string lastUsedListPath() { return listPath("LastUsedList.bin"); }

void loadFavoriteLists() {
  selectedFavoriteIndex = 0;
  favoriteCount = 0;
  lastUsedCount = 0;
  std::memset(favoriteObjects, 0, sizeof favoriteObjects);
  std::memset(lastUsedObjects, 0, sizeof lastUsedObjects);
  readList(favoritesListPath(), favoriteObjects, favoriteCount, favoriteCapacity);
  readList(lastUsedListPath(), lastUsedObjects, lastUsedCount, lastUsedCapacity);
}

void saveFavoriteLists() {
  writeList(favoritesListPath(), favoriteObjects, favoriteCount, favoriteCapacity);
  writeList(lastUsedListPath(), lastUsedObjects, lastUsedCount, lastUsedCapacity);
}

bool addToObjectList(FavoriteEntry* list, int32_t& count, int32_t capacity,
                     const FavoriteEntry& entry) {
  if (count < 0) count = 0;
  if (count > capacity) count = capacity;
  for (int32_t i = 0; i < count; ++i) {
    const PoolObjectRef& r = list[i].ref;
    if (r.itemIndex == entry.ref.itemIndex && r.reserved6 == entry.ref.reserved6 &&
        r.color == entry.ref.color)
      return false;
  }
  // Number of entries that move back by one. With capacity 20, a list of 5 moves all 5 and grows
  // to 6; a full list moves 19, which overwrites the last entry and leaves the count at 20.
  int32_t keep = count < capacity ? count : capacity - 1;
  std::memmove(&list[1], &list[0], sizeof(FavoriteEntry) * std::size_t(keep));
  list[0] = entry;
  if (count < capacity) ++count;
  return true;
}

void removeFavorite(int32_t index) {
  if (index < 0 || index >= favoriteCount || favoriteCount > favoriteCapacity) return;
  // Removing the last entry moves zero bytes. The slot freed at the end is then zeroed, because
  // the whole array goes into the file.
  std::memmove(&favoriteObjects[index], &favoriteObjects[index + 1],
               sizeof(FavoriteEntry) * std::size_t(favoriteCount - index - 1));
  --favoriteCount;
  std::memset(&favoriteObjects[favoriteCount], 0, sizeof(FavoriteEntry));
}
