// What the main window does to the 3D view and its scene beyond placing it: the project's
// saved viewpoint, the view's selection of free items, and the full redraw of the routes that
// are not being edited.
#pragma once

#include <cstdint>

#include "globe/view_picks.h"  // selectOnlyInView, clearViewInteraction

namespace TLV {
class Object;
}

// Puts the project's saved editor viewpoint back into the view (the distance clamped).
void applySavedView();

// The view's selection follows the current free object (kind 4) or free text (kind 8); an item
// without a scene node leaves the selection and hover as they are.
void selectCurrentFreeItem(int32_t kind);

// Draws route `slot`'s line up to `routeTime` (route time units) at its whole route's field
// time.
void drawRouteAt(int32_t slot, double routeTime);
// Re-draws every route but the current one in full (from 0 when the line fades off), keeping
// their route times; after the frame buffers or the scene were made anew.
void drawOtherRoutesInFull();
