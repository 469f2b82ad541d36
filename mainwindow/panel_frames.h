// The opaque framed panels of the main window (frames, group boxes) drawn quickly: the same
// picture as the toolkit's translucent panel at full opacity, with the inside as a plain fill.
#pragma once

#include <cstdint>

// A frame of 24-pixel pieces around a panel-colour fill, into the main window's pixels and
// background image.
void drawOpaquePanel(int32_t x, int32_t y, int32_t width, int32_t height);
// drawOpaquePanel with the title separator 21 pixels below the top.
void drawOpaqueGroupBox(int32_t x, int32_t y, int32_t width, int32_t height);
