#include <gtest/gtest.h>

#include "platform/text.h"

using namespace platform;

TEST(Text, RoundTripsUmlautsAccentsAndAstralCharacters) {
  const std::u16string cases[] = {u"", u"Munich", u"München", u"Zürich – Genève", u"東京",
                                  u"\U0001F30D globe"};
  for (const auto& s : cases) EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(s)), s);
  EXPECT_EQ(utf16ToUtf8(u"ä"), "\xC3\xA4");
  EXPECT_EQ(utf16ToUtf8(u"\U0001F30D"), "\xF0\x9F\x8C\x8D");
}

TEST(Text, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string expected;
  } cases[] = {
      {"a\xFF" "b", u"a\uFFFDb"},
      {"\xC3", u"\uFFFD"},              // truncated sequence
      {"\xC0\xAF", u"\uFFFD"},          // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD"},      // encoded surrogate
      {"\xE2\x82" "A", u"\uFFFDA"},     // bad continuation keeps the next character
  };
  for (const auto& c : cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.expected) << c.utf8;
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Text, FixedArraysAreCutAndAlwaysTerminated) {
  char16_t field[5];
  u16ToArray(field, u"abcdefgh");
  EXPECT_EQ(u16FromArray(field), u"abcd");
  EXPECT_EQ(field[4], 0);

  u16ToArray(field, u"ab");
  EXPECT_EQ(u16FromArray(field), u"ab");
  for (int i = 2; i < 5; ++i) EXPECT_EQ(field[i], 0);

  // A cut never leaves half a surrogate pair.
  u16ToArray(field, u"abc\U0001F30D");
  EXPECT_EQ(u16FromArray(field), u"abc");

  // An array without a terminator is read to its end, never beyond.
  char16_t full[3] = {u'x', u'y', u'z'};
  EXPECT_EQ(u16Length(full, 3), 3u);
  EXPECT_EQ(u16FromArray(full), u"xyz");
}
