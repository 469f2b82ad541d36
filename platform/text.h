// UTF-16 <-> UTF-8 conversion and fixed-array UTF-16 helpers.
// Wide strings of the program are char16_t; file system paths are UTF-8 at the platform boundary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Converts UTF-16 to UTF-8; a kept byte (U+DC80..U+DCFF alone) becomes that byte again, other
// unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

// Converts UTF-8 to UTF-16; every byte that is not part of a valid sequence is kept as the lone
// surrogate U+DC00 + byte. File names are bytes: a name in another encoding survives the round
// trip, so utf16ToUtf8(utf8ToUtf16(bytes)) == bytes for any bytes.
std::u16string utf8ToUtf16(std::string_view text);

// Whether a UTF-16 unit is a byte kept by utf8ToUtf16.
bool isKeptByte(char16_t unit);
// The character to show for a unit: a kept byte of 0xA0 and above as the Latin-1 character of
// that byte (the usual older encoding of file names), a lower one as U+FFFD, others unchanged.
char16_t shownCharacter(char16_t unit);
// The text with every kept byte replaced by shownCharacter: for window titles, the clipboard
// and other places that need valid text rather than a path.
std::u16string shownText(std::u16string_view text);

// Length of a zero-terminated UTF-16 string stored in an array of `capacity` units; an
// array without a terminator counts as full.
std::size_t u16Length(const char16_t* text, std::size_t capacity);

// Reads a zero-terminated UTF-16 array of `capacity` units into a string (bounded).
std::u16string u16FromArray(const char16_t* text, std::size_t capacity);

// Copies `text` into a fixed array of `capacity` units, cut to capacity - 1 units and always
// zero-terminated; the rest of the array is zero-filled. Never splits a surrogate pair.
void u16ToArray(char16_t* array, std::size_t capacity, std::u16string_view text);

template <std::size_t N>
inline void u16ToArray(char16_t (&array)[N], std::u16string_view text) {
  u16ToArray(array, N, text);
}
template <std::size_t N>
inline std::u16string u16FromArray(const char16_t (&array)[N]) {
  return u16FromArray(array, N);
}

}  // namespace platform
