// The values the object pages share, the map condition of placing an object and the order in
// which a choice list shows its entries.
#include "catalogues/object_page_panel.h"

#include <algorithm>

#include "gui/string_lists.h"
#include "model/project_settings.h"

int32_t nextObjectSize = 100;
PoolObjectRef catalogueSelection{};

bool objectMapAllowsPlacement() {
  const ProjectSettings& p = projectSettings;
  return p.flatMapMode == 0 || p.flatMapMinX != 0 || p.flatMapMinY != 0 || p.flatMapMaxX != 0 ||
         p.flatMapMaxY != 0;
}

std::vector<int32_t> sortedChoiceOrder(const std::vector<std::u16string>& entries) {
  std::vector<std::u16string> keys;
  keys.reserve(entries.size());
  for (const std::u16string& e : entries) keys.push_back(sortKeyOf(e.c_str()));
  std::vector<int32_t> order(entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i);
  std::stable_sort(order.begin(), order.end(),
                   [&keys](int32_t a, int32_t b) { return keys[size_t(a)] < keys[size_t(b)]; });
  return order;
}
