// Pictures fitted into the 96 x 71 thumbnail cells of the object and picture pages: scaled
// with the imaging routines, centred in the cell, drawn top row first or bottom row first.
#pragma once

#include <cstdint>

#include "gui/gui_window.h"

// Fits a width x height image (layout: a BlitFormat bit; BlitRgb 3 bytes per pixel, BlitGrey
// 1, any other 4) into the 96 x 71 cell at (x, y), centred; nothing when the size is empty,
// the scaled buffer cannot be allocated or the resize fails.
void drawScaledImage(GuiWindow* window, const void* image, int32_t width, int32_t height,
                     int32_t x, int32_t y, uint32_t layout, bool bottomUp);

// A 112 x 84 RGBA object thumbnail (top row first) blended into the cell at (x, y) of the main
// window: 94 x 71 pixels, one pixel in from the cell's left edge.
void drawObjectThumbnail(const uint8_t* image, int32_t x, int32_t y);

// A picture stored bottom row first (BlitRgb, BlitRgba or BlitGrey) in the cell at (x, y) of
// the main window: unscaled when it is exactly 96 x 71, else scaled.
void drawThumbnail(const uint8_t* image, int32_t x, int32_t y, int32_t width, int32_t height,
                   uint32_t layout);
