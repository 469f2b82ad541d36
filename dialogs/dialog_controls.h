// Building blocks of the settings dialogs: row labels, group captions, skinned combos with
// their items, rotary knobs with their step buttons and value labels, caption toggles, and
// the dialog's closing buttons; each appends to the dialog's list at main-window places.
#pragma once

#include <cstdint>

#include "gui/control_access.h"
#include "gui/control_list.h"

// A 170 x 23 row label, text right-aligned (drawn later by drawRowLabel).
void addRowLabel(ControlList* list, int32_t x, int32_t y, int32_t id);
// A 262 x 19 group caption, text left-aligned.
void addGroupCaption(ControlList* list, int32_t x, int32_t y, int32_t id);
// A 93 x 23 value label, text right-aligned.
void addValueLabel(ControlList* list, int32_t x, int32_t y, int32_t id);

// Draws a row label's text in valueFont, a group caption's in captionFont (right or left by
// the label's flags), over the dialog's panel.
void drawRowLabel(ControlList* list, int32_t id, const char16_t* text);
void drawGroupCaption(ControlList* list, int32_t id, const char16_t* text);
// Fills a value label with the panel colour and draws the text right-aligned in valueFont.
void drawValueLabel(ControlList* list, int32_t id, const char16_t* text);
// drawValueLabel of a number through a printf-like UI text ("%d%%", "%dmm").
void drawValueNumber(ControlList* list, int32_t id, int32_t textNumber, int32_t value);

// A Combo of w x 24 with the "|"-separated items (count of them) and value selected.
void addItemCombo(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t id,
                  int32_t value, const char16_t* items, int32_t count);
// An 80 x 24 rotary knob at x + 18 with a minus step button at x and a plus at x + 98.
void addStepKnob(ControlList* list, int32_t x, int32_t y, int32_t id, int32_t minusId,
                 int32_t plusId, int32_t minimum, int32_t maximum, int32_t value,
                 KnobCallback onChange);
// A w x 24 toggle showing one caption off and another on.
void addCaptionToggle(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t id,
                      int32_t value, const char16_t* offCaption, const char16_t* onCaption);
// A 93 x 24 caption button.
void addCaptionButton(ControlList* list, int32_t x, int32_t y, int32_t id, const char16_t* caption);

// Steps a knob by delta within its range, sets it and calls its change callback; false (and
// nothing done) at the end of the range.
bool stepKnob(ControlList* list, int32_t knobId, int32_t delta);

// Frees the images of every control of the list that has any, then the list.
void freeDialogList(ControlList* list);
