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

TEST(Text, BytesThatAreNotUtf8AreKeptOneByOneAndComeBackUnchanged) {
  struct Case {
    std::string bytes;
    std::u16string expected;
  } cases[] = {
      {"caf\xE9", u"caf\xDCE9"},                            // a Latin-1 file name
      {"a\xFF" "b", u"a\xDCFF" "b"},
      {"\xC3", u"\xDCC3"},                                 // truncated sequence
      {"\xC0\xAF", u"\xDCC0\xDCAF"},                        // overlong '/' is no '/'
      {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},              // encoded surrogate
      {"\xE2\x82" "A", u"\xDCE2\xDC82" "A"},                 // bad continuation, next kept
      {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},    // beyond U+10FFFF
      {"\xC3\xA4\xE4", u"\u00E4\xDCE4"},                     // valid and kept side by side
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8ToUtf16(c.bytes), c.expected) << c.bytes;
    EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(c.bytes)), c.bytes) << c.bytes;
  }
  // Every single byte and every pair of bytes survives the round trip.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string bytes{char(a), char(b)};
      ASSERT_EQ(utf16ToUtf8(utf8ToUtf16(bytes)), bytes) << a << " " << b;
    }
  }
  // Unpaired surrogates that are no kept byte still become U+FFFD.
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xDC20))), "\xEF\xBF\xBD");
}

TEST(Text, KeptBytesAreShownAsReadableCharacters) {
  const std::u16string name = utf8ToUtf16("caf\xE9 \x81.prj");
  EXPECT_TRUE(isKeptByte(name[3]));
  EXPECT_FALSE(isKeptByte(u'e'));
  EXPECT_EQ(shownText(name), u"caf\u00E9 \uFFFD.prj");
  EXPECT_EQ(shownText(u"M\u00FCnchen \U0001F30D"), u"M\u00FCnchen \U0001F30D");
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
