// Control lists.
#include "gui/control_list.h"

#include <cstdlib>

ControlList* mainControls = nullptr;
ControlList* startScreenControls = nullptr;
ControlList* placeSearchControls = nullptr;

ControlList* newControlList(int32_t capacity) {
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
  std::free(list->items);
  std::free(list);
}

int32_t findControl(const ControlList* list, int32_t id) {
  if (!list || !list->items) return -1;
  for (int32_t i = 0; i < list->count && i < list->capacity; ++i)
    if (list->items[i].id == id) return i;
  return -1;
}

Control* controlById(ControlList* list, int32_t id) {
  int32_t index = findControl(list, id);
  return index < 0 ? nullptr : &list->items[index];
}
