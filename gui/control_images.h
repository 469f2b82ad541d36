// Builders of the controls' state images: each composes a control's normal, hover and pressed
// images (off and on) once from skin pieces, caller pictures and a caption; drawing the
// control later only copies or crossfades them. Free functions release them by identifier.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/control_list.h"

// Caller pictures are RGBA, 4 bytes per pixel, rows from the top. Every builder returns 0 when
// it has drawn, -1 when an image could not be allocated (or, for those that draw into images
// the caller attached, one is missing) or no control has the identifier.

int32_t buildCaptionButtonImages(ControlList* list, int32_t id, const char16_t* caption);
int32_t buildStartButtonImages(int32_t id, const char16_t* caption);
int32_t buildTopBarButtonImages(int32_t id, const char16_t* caption);
int32_t buildIconCaptionButtonImages(int32_t id, const char16_t* caption,
                                     const uint8_t* const pictures[3]);
int32_t buildSideIconButtonImages(ControlList* list, int32_t id, const char16_t* caption);
int32_t buildTwoCaptionToggleImages(ControlList* list, int32_t id, const char16_t* offCaption,
                                    const char16_t* onCaption, const uint8_t* const pictures[6]);
// The state pictures for a two-caption toggle's well: a ring while off, a tick while on (the
// sheet's small pictures 1 and 0), in the order off normal, hover, pressed, on normal, hover,
// pressed.
const uint8_t* const* toggleLampPictures();
int32_t buildTabImages(int32_t id, const char16_t* caption);
int32_t buildPageTabImages(int32_t id, const char16_t* caption);
int32_t buildWideOptionImages(int32_t id, const char16_t* caption);
// Styles: 1 first, 2 inner, 4 last of a row of adjacent buttons; any other value alone.
int32_t buildIconButtonImages(ControlList* list, int32_t id, const uint8_t* const pictures[3],
                              int32_t style);
int32_t buildToolbarIconImages(int32_t id, const uint8_t* const pictures[3], int32_t style);
int32_t buildIconToggleImages(ControlList* list, int32_t id, const uint8_t* const pictures[6],
                              int32_t style);
int32_t buildSearchToggleImages(int32_t id, const uint8_t* const pictures[3]);
// Items are separated by "|"; the images are strips of `count` cells of the control's size.
int32_t buildComboImages(ControlList* list, int32_t id, const char16_t* items, int32_t count);
// The same from a list of items, one cell each (no joined text: an item may hold "|").
int32_t buildComboImages(ControlList* list, int32_t id, const std::vector<std::u16string>& items);
int32_t buildIconComboImages(int32_t id, const uint8_t* strip, int32_t count);
// Colour: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7; flags bit 0 shows the alpha
// over a checkerboard.
void setColourSwatch(ControlList* list, int32_t id, uint32_t colour, uint32_t flags);

void freeButtonImages(ControlList* list, int32_t id);
void freeToggleImages(ControlList* list, int32_t id);
void freeControlImages(ControlList* list, int32_t id);
