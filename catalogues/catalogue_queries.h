// Queries that connect object references with the pack tables, re-linking of references after a
// project load, and the two persistent object lists (favourites and last used).
#pragma once
#include <cstdint>
#include <string>

#include "model/pool_object_ref.h"

constexpr int favoriteCapacity = 50;
constexpr int lastUsedCapacity = 20;
constexpr int favoritePictureBytes = 112 * 84 * 3;

// One entry of either list: the reference with its chosen style, flags, colour and display name,
// and the object's picture (112 x 84, three bytes per pixel, colour bytes reversed).
struct FavoriteEntry {
  PoolObjectRef ref;
  uint8_t picture[favoritePictureBytes];
};
static_assert(sizeof(FavoriteEntry) == 28464, "list files hold whole entries");
static_assert(offsetof(FavoriteEntry, picture) == 240, "picture follows the reference");

extern FavoriteEntry favoriteObjects[favoriteCapacity];
extern int32_t favoriteCount;
extern FavoriteEntry lastUsedObjects[lastUsedCapacity];
extern int32_t lastUsedCount;
// The favourite chosen in the selection dialog; reset when the lists are read.
extern int32_t selectedFavoriteIndex;

// Index of the first pack whose path equals the reference's pack name; 0 when none.
int32_t packIndexOfRef(const PoolObjectRef& ref);
int32_t packOfFavorite(int32_t index);
int32_t packOfLastUsed(int32_t index);

// Position of the referenced object among the objects of its category in pack
// currentPackIndex, in pack order; 0 when it is not found there.
int32_t categoryPositionOf(const PoolObjectRef& ref);

// Objects of the reference's category in pack currentPackIndex; at the favourites position the
// number of favourites, at the last-used position the number of last-used entries.
int32_t countCategoryObjects(const PoolObjectRef& ref);

// Column of the n-th object of the reference's category in the pack shown (the pack of
// favourite or last-used entry n at those positions); the number of objects found when the
// category holds fewer than n + 1.
int32_t nthCategoryObject(const PoolObjectRef& ref, int32_t n);

// After a project load: points the reference at its object again when the object moved to
// another column of its pack. Leaves it unchanged when the pack or the object is not installed.
void relinkPoolObjectRef(PoolObjectRef* ref);

// Clears both lists and reads them from their files; missing or short files leave the rest empty.
void loadFavoriteLists();

// Writes both lists to their files; a file that cannot be written is skipped.
void saveFavoriteLists();

// Paths of the two list files ("" when the common data folder is unknown).
std::string favoritesListPath();
std::string lastUsedListPath();

// Inserts an entry at the front of a list, unless an entry with the same object index, style
// and colour is already there; the last entry falls off a full list. True when added.
bool addToObjectList(FavoriteEntry* list, int32_t& count, int32_t capacity,
                     const FavoriteEntry& entry);

// Removes favourite `index`, moving the later ones up.
void removeFavorite(int32_t index);
