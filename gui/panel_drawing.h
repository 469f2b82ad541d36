// Fixed decorations of the side panel, the dialogs and the main window's strips: separators,
// group boxes, the navigation box, track backgrounds and shaded strips, drawn from skin pieces.
#pragma once

#include <cstdint>

#include "gui/gui_window.h"

// A black line at row y and a grey (0x57) line under it, length pixels from x.
void drawSeparator(GuiWindow* window, int32_t x, int32_t y, int32_t length);

// A framed group box (frame24 panel in the colour, into the main window's pixels and
// background) with its title separator at y + 21, also kept in the background so that a title
// label erased over it leaves it whole.
void drawGroupBox(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t red, uint8_t green,
                  uint8_t blue);

// The navigation aid's 334 x 190 box with its separator at y + 27.
void drawNavigationBox(int32_t x, int32_t y, uint8_t red, uint8_t green, uint8_t blue);

// A horizontal track: skinned ends and a panel-colour gradient between them; nothing when
// width < 20 or height < 2.
void drawTrackBackground(int32_t x, int32_t y, int32_t width, int32_t height);

// A dark grey strip with a light top line; nothing when width <= 0 or height < 3.
void drawShadedStrip(int32_t x, int32_t y, int32_t width, int32_t height);

// The grey value of row `row` of a shaded strip `height` rows high (row 0 is the top line).
int32_t shadedStripGrey(int32_t row, int32_t height);
