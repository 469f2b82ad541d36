// UTF-16 <-> UTF-8 conversion and fixed-array UTF-16 helpers.
#include "platform/text.h"

#include <cstdint>
#include <cstring>

namespace platform {

namespace {
// Converts text between UTF-16 and UTF-8 without losing malformed bytes, and moves UTF-16 in and
// out of fixed arrays. The decoder turns each byte it rejects into a lone low surrogate, which the
// encoder turns back into that byte, so both must agree on the 0xDC00 offset. Text meant for
// display goes through shownText instead, which gives up that round trip. The functions share no
// mutable state.
constexpr char32_t kReplacement = 0xFFFD;
// A byte that is not part of valid UTF-8 is kept as the lone low surrogate U+DC00 + byte, which
// no valid UTF-8 decodes to, so the conversion back gives the very same byte.
constexpr char16_t kKeptByteFirst = 0xDC80, kKeptByteLast = 0xDCFF;

// Called only for bytes of 0x80 and above, since ASCII always decodes, so the result stays within
// U+DC80..U+DCFF.
char16_t keptByte(unsigned char b) { return static_cast<char16_t>(0xDC00 + b); }

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Above U+FFFF the 20 bits left after the subtraction are split in two: U+1F600 gives 0xF600,
// hence 0xD83D and 0xDE00.
void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}
}  // namespace

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      // The pair test comes before the kept-byte test, because the low half of a real pair may
      // itself lie in U+DC80..U+DCFF.
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        ++i;
      } else {
        c = kReplacement;
      }
    } else if (c >= kKeptByteFirst && c <= kKeptByteLast) {
      // The raw byte bypasses appendUtf8, which would encode the surrogate as three bytes.
      out.push_back(static_cast<char>(c - 0xDC00));
      continue;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      c = kReplacement;
    }
    appendUtf8(out, c);
  }
  return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = s[i];
    char32_t cp;
    int extra;
    // The smallest code point that needs this sequence length; C0 80 decodes to 0, below 0x80, and
    // is rejected as overlong.
    char32_t minimum;
    if (b < 0x80) {
      cp = b; extra = 0; minimum = 0;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F; extra = 1; minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F; extra = 2; minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07; extra = 3; minimum = 0x10000;
    } else {
      out.push_back(keptByte(b));
      ++i;
      continue;
    }
    std::size_t j = 1;
    bool ok = true;
    for (; j <= static_cast<std::size_t>(extra); ++j) {
      // The bounds test must come first, so that a sequence cut off by the end of the text is not
      // read past it.
      if (i + j >= n || (s[i + j] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (s[i + j] & 0x3F);
    }
    // A cut, overlong or out-of-range sequence keeps its lead byte alone; the bytes after it
    // are looked at again on their own.
    if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      // Advancing by one byte only means C0 80 becomes U+DCC0 and then U+DC80, one unit for each
      // byte.
      out.push_back(keptByte(b));
      ++i;
      continue;
    }
    appendUtf16(out, cp);
    i += extra + 1;
  }
  return out;
}

bool isKeptByte(char16_t unit) { return unit >= kKeptByteFirst && unit <= kKeptByteLast; }

char16_t shownCharacter(char16_t unit) {
  if (!isKeptByte(unit)) return unit;
  const char16_t byte = unit - 0xDC00;
  // Bytes 0x80 to 0x9F would be control characters in Latin-1, so they get the replacement: U+DCE9
  // shows as U+00E9, U+DC85 as U+FFFD.
  return byte >= 0xA0 ? byte : static_cast<char16_t>(kReplacement);
}

std::u16string shownText(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& unit : out) unit = shownCharacter(unit);
  return out;
}

std::size_t u16Length(const char16_t* text, std::size_t capacity) {
  if (!text) return 0;
  std::size_t n = 0;
  while (n < capacity && text[n] != 0) ++n;
  return n;
}

std::u16string u16FromArray(const char16_t* text, std::size_t capacity) {
  return std::u16string(text, u16Length(text, capacity));
}

void u16ToArray(char16_t* array, std::size_t capacity, std::u16string_view text) {
  if (!array || capacity == 0) return;
  // One unit is reserved for the terminator; with capacity 4, "ab" plus a surrogate pair is first
  // cut to 3 units, then to 2.
  std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
  // Do not leave half a surrogate pair at the cut.
  if (n > 0 && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  std::memcpy(array, text.data(), n * sizeof(char16_t));
  // At least one unit remains here, as n is at most capacity - 1, so this fill also writes the
  // terminator.
  std::memset(array + n, 0, (capacity - n) * sizeof(char16_t));
}

}  // namespace platform
