// Configuration trees of terrain effects.
#include "globe/geo/terrain_effect.h"

#include <algorithm>

namespace geo {

// The pointer leads into the children vector, so adding or removing children can invalidate it.
const Config* Config::child(const std::string& k) const {
  for (const Config& c : children)
    if (c.key == k) return &c;
  return nullptr;
}

void Config::remove(const std::string& k) {
  // Drops every direct child with the key; the others keep their order.
  children.erase(std::remove_if(children.begin(), children.end(),
                                [&](const Config& c) { return c.key == k; }),
                 children.end());
}

}  // namespace geo
