// The opaque framed panels of the main window (frames, group boxes) drawn quickly: the same
// picture as the toolkit's translucent panel at full opacity, with the inside as a plain fill.
#pragma once

#include <cstdint>

// A frame of 24-pixel pieces around a panel-colour fill, into the main window's pixels and
// background image.
void drawOpaquePanel(int32_t x, int32_t y, int32_t width, int32_t height);
// drawOpaquePanel with the title separator 21 pixels below the top.
void drawOpaqueGroupBox(int32_t x, int32_t y, int32_t width, int32_t height);

// The drawing steps that the side panel's page files and the band below the view share.
namespace panel {
// The caption label `id` of the main controls with UI text `textNumber`, in the value font.
void caption(int32_t id, int textNumber);
// An opaque group box at panel offset y, the panel's width less 16.
void groupBox(int32_t y, int32_t height);
// The value label `id` of the main controls.
void valueLabel(int32_t id, const char16_t* text);
// Greys (or ungreys) the main controls first ... last.
void disableRange(int32_t first, int32_t last, bool disabled);
}  // namespace panel
