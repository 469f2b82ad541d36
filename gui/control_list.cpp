// Control lists.
#include "gui/control_list.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <unordered_map>

ControlList* mainControls = nullptr;
ControlList* startScreenControls = nullptr;
ControlList* placeSearchControls = nullptr;

namespace {

// Lists are made and freed on several threads (the start screen has its own); a lookup index
// made before a list was freed must not serve a new list at the same address.
std::atomic<uint64_t> listGeneration{1};

// The index of the last list searched on this thread: the first slot of every identifier among
// the slots indexed so far. Controls are only ever appended and their identifiers set when
// they are, so the index grows with the list; a hit is confirmed against the slot itself and
// anything the index does not hold is searched for slot by slot as before.
struct LookupIndex {
  const ControlList* list = nullptr;
  const Control* items = nullptr;
  uint64_t generation = 0;
  int32_t indexed = 0;
  std::unordered_map<int32_t, int32_t> first;
};

// Lists this short are searched directly.
constexpr int32_t indexedListSize = 64;

int32_t searchSlots(const ControlList* list, int32_t id) {
  for (int32_t i = 0; i < list->count && i < list->capacity; ++i)
    if (list->items[i].id == id) return i;
  return -1;
}

}  // namespace

ControlList* newControlList(int32_t capacity) {
  listGeneration.fetch_add(1, std::memory_order_relaxed);
  if (capacity < 0) return nullptr;
  auto* list = static_cast<ControlList*>(std::calloc(1, sizeof(ControlList)));
  if (!list) return nullptr;
  list->items = static_cast<Control*>(std::calloc(size_t(capacity > 0 ? capacity : 1), sizeof(Control)));
  if (!list->items) {
    std::free(list);
    return nullptr;
  }
  list->capacity = capacity;
  list->count = 0;
  return list;
}

void freeControlList(ControlList* list) {
  if (!list) return;
  listGeneration.fetch_add(1, std::memory_order_relaxed);
  std::free(list->items);
  std::free(list);
}

int32_t findControl(const ControlList* list, int32_t id) {
  if (!list || !list->items) return -1;
  const int32_t n = std::min(list->count, list->capacity);
  if (n < indexedListSize) return searchSlots(list, id);
  thread_local LookupIndex index;
  const uint64_t generation = listGeneration.load(std::memory_order_relaxed);
  if (index.list != list || index.items != list->items || index.generation != generation ||
      index.indexed > n) {
    index.list = list;
    index.items = list->items;
    index.generation = generation;
    index.indexed = 0;
    index.first.clear();
  }
  for (; index.indexed < n; ++index.indexed)
    index.first.emplace(list->items[index.indexed].id, index.indexed);
  const auto hit = index.first.find(id);
  if (hit != index.first.end() && list->items[hit->second].id == id) return hit->second;
  return searchSlots(list, id);
}

Control* controlById(ControlList* list, int32_t id) {
  int32_t index = findControl(list, id);
  return index < 0 ? nullptr : &list->items[index];
}
