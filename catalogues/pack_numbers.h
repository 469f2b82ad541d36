// Whole numbers as the pack descriptions write them, read the same way for the pack heads and
// for the object rows.
#pragma once
#include <cstdint>

// Reads leading blanks, an optional sign and the digits up to the first other character; no
// digits give 0 and values beyond 32 bits saturate at INT32_MIN or INT32_MAX. Never fails.
int32_t parsePackInteger(const char16_t* text);
