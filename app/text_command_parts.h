// What the commands of the Texts tab share: the current stopover text and free text, the
// one-second fade time, the knob-and-label steps, and the text-style services.
#pragma once

#include <cstdint>

#include "dialogs/gallery_free_objects.h"
#include "model/model.h"

namespace TLV {
class Object;
}

struct PlaceSelection;

// The dialogs of the new-text-at-a-place command (defaults: the program's own dialogs over the
// main window's client area); tests answer them instead.
struct TextCommandDialogs {
  // The place search; the chosen place or null. *createText receives the state of the
  // "Create text at stopover point" switch.
  PlaceSelection* (*placeSearch)(int32_t flags, int32_t* createText);
  // A themed message box with a UI text; its result bits.
  int32_t (*message)(int32_t textNumber, int32_t flags);
};
extern TextCommandDialogs textCommandDialogs;
void resetTextCommandDialogs();

// The current waypoint of the current route 0..9, or null.
Waypoint* currentTextWaypoint();
// The stopover-text node slot of the current waypoint, or null when there is none.
TLV::Object** currentStopoverTextNode();
// The current free text, or null when currentFreeText is no text in use.
FreeText* currentFreeTextRecord();

// Gives a text node the joined lines, or a new font style, when it is a text.
void setNodeText(TLV::Object* node, const char16_t (*lines)[41]);
void setNodeFont(TLV::Object* node, int32_t style);

// A typed line of a stopover text (freeText 0) or free text (1): the undo step of the edit, the
// modified flag and the text node's lines.
void editTextLine(int32_t freeText, int32_t line, TLV::Object* node, const char16_t (*lines)[41]);

// Re-applies the font file of a style to every free text and stopover text that uses it.
void refreshTextsOfFontStyle(int32_t style);

// Font settings of the style of the current stopover text (base 4350) or free text (base
// 4150), and the Text styles page (715-717); true when (kind, id) was one of them.
bool onTextStyleCommand(int32_t kind, int32_t id);
// The free texts page (946-991, 3099, 4150-4160); true when handled.
bool onFreeTextCommand(int32_t kind, int32_t id);
