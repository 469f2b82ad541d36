// printf-style formatting of UTF-16 texts: the formats of the UI text tables are applied with
// these, so "%s" takes a UTF-16 text and numbers are formatted as the C library does.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

// Formats into out (capacity code units including the terminating zero), like swprintf of the
// Windows program: %s, %ls and %S take a const char16_t*, %c a char16_t, the numeric
// conversions (with flags, width, precision, '*', and the h, l, ll, z, j, t, L modifiers) the
// usual arguments; %% writes '%'. The result is always zero-terminated when capacity > 0 and is
// cut off when it does not fit. Returns the number of code units written, without the zero.
size_t formatText(char16_t* out, size_t capacity, const char16_t* format, ...);

// formatText with a va_list.
size_t formatTextV(char16_t* out, size_t capacity, const char16_t* format, va_list args);

// Same as formatText but returns a string of any length.
std::u16string formatToString(const char16_t* format, ...);

// Item `index` (from 0) of a "|"-separated choice list; empty when the list has fewer items.
std::u16string choiceListItem(const char16_t* list, int index);

// Number of items of a "|"-separated choice list (one more than the number of '|').
int choiceListCount(const char16_t* list);
