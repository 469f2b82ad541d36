// The catalogue part of the side panel's object pages: the strip of the chosen category's
// thumbnails (or of the favourites or last-used list) with names and frames, its scroll range,
// the thumbnail of an object in use and the drag image of the chosen object.
#pragma once

#include <cstdint>

#include "gui/control_drawing.h"
#include "model/pool_object_ref.h"

// The reference of the waypoint or free object the object pages edit (the side panel sets it).
extern PoolObjectRef* editedPoolObjectRef;
// 1 when the real-size switch of the page is on; the insert commands read it.
extern int32_t objectPageRealSize;
// Set around a refresh the page's own handlers trigger: the scroll bar keeps its position.
extern int32_t keepGalleryScrollBar;

// Where the page draws: the side panel's content origin and width in the main window (the
// side panel sets it before each build).
struct ObjectPageArea {
  int32_t x = 0, y = 0, width = 0;
};
extern ObjectPageArea objectPageArea;

// The gallery scroll bar's total and position for `count` objects with the chosen one at
// category position `position` and a page of `pageWidth` pixels.
void objectPageScrollRange(int32_t count, int32_t position, int32_t pageWidth, int32_t& total,
                           int32_t& scrollPosition);

// The 112 x 84 RGBA thumbnail of the referenced object from its pack's image library, keyed in
// place (alpha 0 where all three colour bytes lie in 57..59); null when the pack is not
// installed or the library has none.
uint8_t* packObjectThumbnail(const PoolObjectRef& ref);

// Fills the drag image of the edited object of the pack shown: 112 x 84 pixels copied
// unchanged from the library (no key); the pixels stay allocated without a thumbnail and are
// null when memory runs out. The drag control frees them.
DragImage& objectDragImage(DragImage& image, const PoolObjectRef& ref);

// Draws the strip of the page: the pack's category chosen in `category` at the pack position,
// the list's entries at a list position; cells move by `scrollPosition`. The selected frame
// marks the edited reference's object.
void refreshObjectListPage(int32_t category, int32_t scrollPosition);
void drawFavoritesPage(int32_t scrollPosition);
