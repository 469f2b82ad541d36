// The colour requester: a modal picker with a hue ring around a saturation/value square, one
// knob row per component (red, green, blue, hue, saturation, value, optionally transparency),
// a swatch, and Ok/Cancel; the colour is written back only on Ok.
#pragma once

#include <cstdint>

#include "gui/control_list.h"

// The working values; the hue carries over from one opening to the next.
struct ColourRequesterState {
  int32_t red, green, blue, alpha;
  int32_t hue, saturation, value;
};
extern ColourRequesterState colourRequester;

// Edits the colour (bytes blue, green, red, alpha) over the main window's client area; flags
// bit 0 edits the alpha byte too. 0 Ok (bytes 0-2 written, byte 3 only with bit 0), 1 Cancel,
// -1 quit or no control list (the colour untouched).
int32_t chooseColor(uint32_t* colour, int32_t flags, int32_t areaWidth, int32_t areaHeight);

// Red, green and blue from the current hue and the given saturation and value (integers).
void hsvToRgb(int32_t saturation, int32_t value);
// Value and saturation from red, green, blue, and the hue unless the saturation is 0.
void rgbToHsv(int32_t red, int32_t green, int32_t blue);

// Redraws every part that depends on the working values.
void redrawColourRequester();

// The wheel's press, and drag and release, callbacks.
void pressColourWheel(Control* controls, int32_t index, int32_t code, intptr_t x, int32_t y,
                      int32_t controlX, int32_t controlY, int32_t eventKind);
void trackColourWheel(Control* controls, int32_t index, int32_t code, intptr_t x, int32_t y,
                      int32_t controlX, int32_t controlY, int32_t eventKind);

// Knob change callbacks of the seven rows.
void onRedKnob(Control* controls, int32_t id, int32_t value);
void onGreenKnob(Control* controls, int32_t id, int32_t value);
void onBlueKnob(Control* controls, int32_t id, int32_t value);
void onHueKnob(Control* controls, int32_t id, int32_t value);
void onSaturationKnob(Control* controls, int32_t id, int32_t value);
void onValueKnob(Control* controls, int32_t id, int32_t value);
void onAlphaKnob(Control* controls, int32_t id, int32_t value);

// Composes the three images of the Ok (130) or Cancel (131) button into static buffers.
void buildRequesterButtonImages(int32_t id, const char16_t* caption);
