// Dragging an object from the drag-and-drop page's gallery onto the globe: the thumbnail
// follows the pointer outside the 3D view; well inside it the object becomes a new free object
// under the pointer, which then follows the pointer until the button is released.
#pragma once

#include <cstdint>

#include "gui/control_drawing.h"
#include "gui/control_list.h"

// The state of one drag, kept between the gallery's events.
struct GalleryDrag {
  int32_t pointerX = -1000, pointerY = -1000;
  int32_t stepX = 0, stepY = 0;
  DragImage dragImage;
  DragImage underImage;
  uint8_t imageShown = 0;
  uint8_t objectPlaced = 0;
  // The object could not be loaded: the drag tries no more, so its message shows once.
  uint8_t loadFailed = 0;
};
extern GalleryDrag galleryDrag;

// The gallery control's event callback (codes 64 press, 8 tracking begins, 16 pointer moved,
// 32 release; x, y in window coordinates). Answers 0 to every code, so the control always
// tracks the pointer itself.
int32_t onObjectGalleryEvent(Control* controls, int32_t index, int32_t code, int32_t x, int32_t y);
// The gallery's second callback: does nothing.
int32_t onObjectGalleryIdle(Control* controls, int32_t source, int32_t target, int32_t code);

// The strip cell under window column x (116-pixel cells from the gallery's left edge, moved by
// the scroll position).
int32_t galleryCellAt(int32_t x, int32_t galleryLeft, int32_t scrollPosition);
