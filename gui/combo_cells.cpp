// Combo cells drawn on demand.
//
// Each on-demand combo is found by the addresses of its six state images. A state image can be
// freed by code that never tells the toolkit (a window freeing all its controls' images at
// once), and the allocator may hand the address out again; so every state image carries the
// combo's 16-byte mark in its first bytes, and an address whose image lost the mark is no
// longer the combo's.
#include "gui/combo_cells.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr size_t kMarkBytes = 16;

struct OnDemandCombo {
  uint8_t mark[kMarkBytes];
  int32_t width = 0, height = 0, count = 0;
  ComboCellPainter painter;
  // A drawn item: its six state cells one after the other.
  struct Cell {
    int32_t item;
    uint64_t lastUse;
    std::vector<uint8_t> pixels;
  };
  std::vector<Cell> cells;
  uint64_t clock = 0;

  size_t cellBytes() const { return size_t(width) * size_t(height) * 3; }

  // The drawn cells of an item, drawing them in place of the least recently shown item when
  // the cache is full; null without memory.
  const uint8_t* cellsOf(int32_t item) {
    ++clock;
    for (Cell& cell : cells)
      if (cell.item == item) {
        cell.lastUse = clock;
        return cell.pixels.data();
      }
    Cell* target = nullptr;
    if (cells.size() < size_t(kComboCellsCached)) {
      cells.push_back(Cell{item, clock, {}});
      target = &cells.back();
    } else {
      target = &*std::min_element(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.lastUse < b.lastUse;
      });
      target->item = item;
      target->lastUse = clock;
    }
    try {
      target->pixels.assign(cellBytes() * 6, 0);
    } catch (const std::bad_alloc&) {
      cells.erase(cells.begin() + (target - cells.data()));
      return nullptr;
    }
    uint8_t* const states[6] = {target->pixels.data(),
                                target->pixels.data() + cellBytes(),
                                target->pixels.data() + cellBytes() * 2,
                                target->pixels.data() + cellBytes() * 3,
                                target->pixels.data() + cellBytes() * 4,
                                target->pixels.data() + cellBytes() * 5};
    painter(item, states);
    return target->pixels.data();
  }
};

struct Entry {
  std::shared_ptr<OnDemandCombo> combo;
  int32_t state;
};

struct Registry {
  std::mutex lock;
  std::unordered_map<const uint8_t*, Entry> byImage;
  uint64_t serial = 0;
};

// Kept for the whole run: controls are freed during static destruction too.
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

bool sizeCarriesMark(const Control& c) {
  return c.width > 0 && c.height > 0 && size_t(c.width) * size_t(c.height) * 3 >= kMarkBytes;
}

// The combo whose state image `sheet` is (with the state's index), null when there is none.
// Called with the registry locked.
OnDemandCombo* comboOf(Registry& r, const Control& c, const uint8_t* sheet, int32_t& state) {
  if (!sheet || c.kind != Combo || !sizeCarriesMark(c)) return nullptr;
  auto it = r.byImage.find(sheet);
  if (it == r.byImage.end()) return nullptr;
  if (std::memcmp(sheet, it->second.combo->mark, kMarkBytes) != 0) {
    r.byImage.erase(it);  // freed without notice; the address now holds another image
    return nullptr;
  }
  state = it->second.state;
  return it->second.combo.get();
}

}  // namespace

bool drawComboCellsOnDemand(Control& c, int32_t count, ComboCellPainter painter) {
  uint8_t* const images[6] = {c.normalOff, c.hoverOff, c.pressedOff,
                              c.normalOn,  c.hoverOn,  c.pressedOn};
  if (count <= 0 || !painter || !sizeCarriesMark(c)) return false;
  for (uint8_t* image : images)
    if (!image) return false;
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  auto combo = std::make_shared<OnDemandCombo>();
  const uint64_t serial = ++r.serial;
  std::memcpy(combo->mark, "ComboOnDemand", 8);
  std::memcpy(combo->mark + 8, &serial, sizeof serial);
  combo->width = c.width;
  combo->height = c.height;
  combo->count = count;
  combo->painter = std::move(painter);
  for (int32_t s = 0; s < 6; ++s) {
    std::memcpy(images[s], combo->mark, kMarkBytes);
    r.byImage[images[s]] = Entry{combo, s};
  }
  return true;
}

bool onDemandComboCell(const Control& c, const uint8_t* sheet, int32_t item, const uint8_t*& cell) {
  cell = nullptr;
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  int32_t state = 0;
  OnDemandCombo* combo = comboOf(r, c, sheet, state);
  if (!combo) return false;
  if (combo->width != c.width || combo->height != c.height) return true;
  const uint8_t* cells = combo->cellsOf(std::clamp(item, 0, combo->count - 1));
  if (cells) cell = cells + combo->cellBytes() * size_t(state);
  return true;
}

void forgetComboCellImage(const uint8_t* image) {
  if (!image) return;
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  r.byImage.erase(image);
}

int32_t comboCellsKept(const Control& c) {
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  for (const uint8_t* image : {c.normalOff, c.hoverOff, c.pressedOff, c.normalOn, c.hoverOn, c.pressedOn}) {
    int32_t state = 0;
    if (OnDemandCombo* combo = comboOf(r, c, image, state)) return int32_t(combo->cells.size());
  }
  return -1;
}
