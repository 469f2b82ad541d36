// Whole numbers as the pack descriptions write them.
#include "catalogues/pack_numbers.h"

#include <algorithm>
#include <climits>

int32_t parsePackInteger(const char16_t* text) {
  while (*text == u' ' || *text == u'\t') ++text;
  bool negative = false;
  if (*text == u'-' || *text == u'+') negative = *text++ == u'-';
  // Held just past the 32-bit range so a long run of digits cannot overflow the sum.
  int64_t value = 0;
  while (*text >= u'0' && *text <= u'9') {
    value = value * 10 + (*text++ - u'0');
    if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
