// Pieces the Objects tab's pages share: group boxes and titles, captions, value labels, the
// thumbnail cell of an item's object, the knob helpers and the effect group's places.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "model/pool_object_ref.h"

namespace TLV {
class Object;
}

namespace object_pages {

// A group box at panel offset y, the panel's width less 16, and a title at (20, y + 7).
void groupBox(int32_t y, int32_t height, int titleText);
void separator(int32_t y);
// Caption labels with their UI texts.
void captions(std::initializer_list<std::pair<int32_t, int>> labels);
// Value labels.
void intLabel(int32_t label, int textNumber, int32_t value);
void hundredthsLabel(int32_t label, double value);
void timecodeLabel(int32_t label, int32_t frames);
// Draws the images of shown controls; greys or ungreys a list of ids.
void drawImages(std::initializer_list<int32_t> ids);
void grey(std::initializer_list<int32_t> ids, bool greyed);
void greyRange(int32_t first, int32_t last, bool greyed);
// A knob's value, truncated toward zero and kept inside int32.
int32_t truncated(double value);
// The thumbnail cell at panel offset (16, y): shaded strip, then for a present object the
// pixels of its picture node (a picture) or its catalogue thumbnail (a 3D object), for none
// the empty piece; the frame last.
void thumbnailCell(int32_t y, bool present, const TLV::Object* node, bool picture,
                   const PoolObjectRef* ref);
// Moves the controls and labels of an effect group to rows from panel offset `firstRow`.
void placeEffectGroup(int32_t base, int32_t firstRow);
// Moves a control to a panel offset.
void at(int32_t id, int32_t x, int32_t y);

}  // namespace object_pages

// The free-object list 900 of the free objects page (every object) or of the drag-and-drop
// page (the 3D objects on the globe): entries, sorted, with the current object selected. Keeps
// the built images while the entries stay the same. Returns the number of entries.
int32_t rebuildFreeObjectList(bool droppedOnly);
