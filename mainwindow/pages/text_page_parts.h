// Helpers the text pages share with their tests: value conversions that never write the
// document, and the free-text chooser list.
#pragma once

#include <cstdint>
#include <string>

#include "model/project_settings.h"

// A double shown on an integer knob or in a "%d" label: truncated toward zero; NaN and values
// beyond the int range show 0 and the nearest bound.
int32_t knobValueOfDouble(double value);
// The value, or 0 when it is not finite.
double finiteOrZero(double value);
// The project's text style of an index from a record; an index outside the ten styles gives
// style 0.
const FontStyle& styleOfIndex(int32_t index);
// One chooser item per free text 0..count-1 in record order, joined with "|": the first line
// that is not empty, cut to 20 characters ("|" in it shown as "/", so every text keeps its
// own row), or UI text 198 with the text's number from 1; "---" (UI text 187) without texts.
std::u16string freeTextChooserList(int32_t count);
// Sets a flat-map position outside the project's flat-map bounds to the nearer bound.
void clampToFlatMap(double& horizontal, double& vertical);
// position * 100 / bound, 0 for a zero bound.
double percentOfBound(double position, double bound);
