// The "Adapt the map" dialog: places an image being imported on the world by a rectangle over a
// preview of the installed world maps, moved and sized with the mouse or typed as four edges.
#pragma once

#include <cstdint>

#include "gui/control_list.h"
#include "maps/own_map_import_data.h"

// Shows the dialog over the whole area. With haveBounds 0 it first proposes a placement of its
// own (centred on 0/0 with the image's aspect). 0 on Ok with `bounds` set (edges in degrees and
// the pixel sizes), 1 when cancelled or when the dialog cannot be shown.
int32_t adaptMapDialog(MapImportBounds* bounds, int32_t areaWidth, int32_t areaHeight,
                       int32_t haveBounds);

// The placement rectangle in world pixels of the preview at level z (the world is 1024 x 512
// pixels at level 0 and doubles per level) and back.
struct AdaptRectangle {
  double x1, y1, x2, y2;
};
AdaptRectangle adaptRectangleOf(const MapImportBounds& bounds, int32_t level);
void adaptBoundsOf(const AdaptRectangle& r, int32_t level, MapImportBounds& bounds);

// The part of the rectangle a press at world pixel (u, v) grabs: 0 none, 1 top-left corner,
// 2 bottom-left, 3 left edge, 4 top-right, 5 bottom-right, 6 right edge, 7 top edge, 8 bottom
// edge, 9 the whole rectangle.
int32_t adaptGrabbedPart(const AdaptRectangle& r, double u, double v);
// The rectangle after dragging `part` by (dx, dy) from `start`, kept inside the world of the
// level (width W, height H) and never turned inside out. With `proportional` (Ctrl held) a
// dragged corner follows dx alone and keeps the start rectangle's height-to-width ratio.
AdaptRectangle adaptDragged(const AdaptRectangle& start, int32_t part, double dx, double dy,
                            double worldWidth, double worldHeight, bool proportional = false);

// Writes the alpha of the 32-bit import image from its source alpha: with the alpha edge on, the
// pixels within alphaArea % of half the shorter side from the left, top and bottom edges fade.
void applyAdaptAlphaEdge(bool alphaEdge, int32_t alphaArea);

// The dialog's current rectangle, for tests.
AdaptRectangle adaptCurrentRectangle();
