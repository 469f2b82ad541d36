// Combo cells drawn when they are shown. A combo's state images are strips of one cell per item;
// a list of thousands of items would keep hundreds of megabytes of pictures that are never
// looked at. Long lists therefore keep their six state images one cell large and draw a cell
// the moment a window shows it, keeping the most recently shown cells in a small cache.
//
// The state images of such a combo stay ordinary allocations (pages test them for presence,
// owners free them with std::free); the toolkit finds the cells through the image pointers.
#pragma once

#include <cstdint>
#include <functional>

#include "gui/control_list.h"

// Lists of up to this many items keep the whole strip drawn in advance.
constexpr int32_t kComboCellsDrawnAhead = 64;
// How many drawn cells a long list keeps: more rows than any window shows at once.
constexpr int32_t kComboCellsCached = 96;

// Draws item `item` into six cells of the control's size, in the order normalOff, hoverOff,
// pressedOff, normalOn, hoverOn, pressedOn (RGB, 3 bytes per pixel, rows from the top).
using ComboCellPainter = std::function<void(int32_t item, uint8_t* const cells[6])>;

// Makes the combo draw its `count` items on demand with `painter`. Its six state images must
// be allocated, each at least one cell (width x height x 3 bytes) large; their contents are
// left to the toolkit from now on. False when the control's size is unusable.
bool drawComboCellsOnDemand(Control& c, int32_t count, ComboCellPainter painter);

// Whether `sheet` is a state image of a combo that draws its cells on demand. When it is,
// `cell` receives item `item`'s cell of that state (the item clamped to the list), or null
// when the cell cannot be drawn (the control's size changed, no memory): draw nothing then.
// The cell stays valid until the next call for the same combo.
bool onDemandComboCell(const Control& c, const uint8_t* sheet, int32_t item, const uint8_t*& cell);

// Forgets a state image before it is freed; images of other controls are ignored.
void forgetComboCellImage(const uint8_t* image);

// How many cells the on-demand combo keeps drawn; -1 when the combo draws no cells on demand.
int32_t comboCellsKept(const Control& c);
