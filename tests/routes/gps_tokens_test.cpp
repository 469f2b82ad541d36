// The shared reading rules of the text track files: token separators and results, line ends,
// empty fields, comments, sentence heads, long tokens, and the number helpers.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "routes/gps_text_tokens.h"
#include "routes/gps_track_points.h"
#include "tests/routes/gps_test_support.h"

namespace {

using Reader = int (*)(GpsTextFile&);

// Runs a token reader over the whole text and records each result, with the token after a
// token result, as "result:token"; a line end after a token is recorded as "|".
class GpsTokenTest : public GpsScratchTest {
 protected:
  // Each call writes the same scratch file anew, so one test can read several texts. The reader
  // leaves its token in the shared gpsToken, which the next call overwrites, so it is copied out
  // at once.
  std::vector<std::string> tokens(Reader reader, const std::string& text) {
    GpsTextFile file;
    EXPECT_TRUE(file.open(writeFile("tokens.txt", text)));
    std::vector<std::string> out;
    // A negative result ends the text. The bound stops a reader that never gives one, and the
    // overlong list then fails the comparison.
    for (int guard = 0; guard < 1000; ++guard) {
      int result = reader(file);
      if (result < 0) break;
      if (result == 2) {
        out.push_back("2");
        continue;
      }
      out.push_back(std::to_string(result) + ":" + std::string(gpsToken, file.tokenLength));
      if (file.tokenEndedLine) out.push_back("|");
    }
    return out;
  }
};

using V = std::vector<std::string>;

TEST_F(GpsTokenTest, FieldTokensEndAtBlanksAndLineEnds) {
  // The token c ends at the carriage return, so the line feed after it is read separately as "2".
  // In the second text the line feed itself ends the token, which gives "|" instead.
  EXPECT_EQ(tokens(readFieldToken, "a\tb  c\r\n\nd"), (V{"0:a", "0:b", "0:c", "2", "2", "0:d"}));
  // A comma and an equals sign belong to a field token.
  EXPECT_EQ(tokens(readFieldToken, "x,y=z\n"), (V{"0:x,y=z", "|"}));
}

TEST_F(GpsTokenTest, CommaReadersGiveEmptyFieldsBetweenTwoCommas) {
  // Both readers split alike and differ in the result code for a token, 3 against 0. The empty
  // field must be kept, or the 3 would move into the second column.
  EXPECT_EQ(tokens(readCommaToken, "1,,3\n"), (V{"3:1", "3:", "3:3", "|"}));
  EXPECT_EQ(tokens(readPlainField, "1,,3\n"), (V{"0:1", "0:", "0:3", "|"}));
}

TEST_F(GpsTokenTest, KeyTokensSplitAtEquals) {
  // Blanks around the equals sign add no empty tokens, so both spellings give a key followed by
  // its value.
  EXPECT_EQ(tokens(readKeyToken, "XKoord0=11.39\r\nYKoord0 = 47.26"),
            (V{"0:XKoord0", "0:11.39", "2", "0:YKoord0", "0:47.26"}));
}

TEST_F(GpsTokenTest, HashStartsACommentOnlyWhereATokenWouldBegin) {
  EXPECT_EQ(tokens(readPlainField, "# start of track\n1 a#b\n"), (V{"2", "0:1", "0:a#b", "|"}));
}

TEST_F(GpsTokenTest, NmeaFieldsPassOverRecommendedMinimumHeadsAndSkipOtherSentences) {
  // The GGA sentence and the note line each shrink to one "2". An RMC head, with GP or GN before
  // it, is passed over silently, so the first result is the field after it.
  EXPECT_EQ(tokens(readNmeaField, "$GPGGA,1,2\n$GPRMC,12,A\n@note\n$GNRMC,,B\n"),
            (V{"2", "0:12", "0:A", "|", "2", "0:", "0:B", "|"}));
}

TEST_F(GpsTokenTest, TrackLineHeadsReadOnlyTokensBeginningWithT) {
  // The 1 after T does not begin with T, so the rest of that line is skipped and reported as "2".
  EXPECT_EQ(tokens(readTrackLineHead, "H header line\nT 1\nTRACK\n"),
            (V{"2", "3:T", "2", "3:TRACK", "|"}));
}

TEST_F(GpsTokenTest, ByteFfIsAnOrdinaryByte) {
  // As a signed char, 0xff equals -1, the usual value of EOF, and must not end the text. The
  // literal is split because the hex escape would otherwise take in the b.
  EXPECT_EQ(tokens(readFieldToken, "a\xff" "b c"), (V{"0:a\xff" "b", "0:c"}));
}

TEST_F(GpsTokenTest, TokenCutByTheEndOfTheFileIsTakenAndFlagged) {
  GpsTextFile file;
  ASSERT_TRUE(file.open(writeFile("cut.txt", "47.1,11.2")));
  ASSERT_EQ(readCommaToken(file), 3);
  EXPECT_FALSE(file.tokenCutByEnd);
  ASSERT_EQ(readCommaToken(file), 3);
  EXPECT_STREQ(gpsToken, "11.2");
  EXPECT_TRUE(file.tokenCutByEnd);
  EXPECT_EQ(readCommaToken(file), -1);
}

TEST_F(GpsTokenTest, TokensLongerThanTheBufferAreCutNotOverrun) {
  std::string longToken(10000, 'x');
  GpsTextFile file;
  ASSERT_TRUE(file.open(writeFile("long.txt", longToken + " next")));
  ASSERT_EQ(readFieldToken(file), 0);
  EXPECT_EQ(file.tokenLength, kGpsTokenSize - 1);
  EXPECT_EQ(std::string(gpsToken), std::string(kGpsTokenSize - 1, 'x'));
  // The rest of the long token was dropped with it, so the next read starts at the following word
  // and not at more x characters.
  ASSERT_EQ(readFieldToken(file), 0);
  EXPECT_STREQ(gpsToken, "next");
}

TEST(GpsNumbers, SkipToNextNumberWalksACoordinateList) {
  const char* list = "10.5,47.25,300 10.6,47.26,301";
  std::vector<double> values;
  for (const char* p = list; *p; p = skipToNextNumber(p)) values.push_back(leadingNumber(p));
  EXPECT_EQ(values, (std::vector<double>{10.5, 47.25, 300, 10.6, 47.26, 301}));
}

TEST(GpsNumbers, LeadingNumberTakesTheLongestNumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
    std::size_t used;
  } cases[] = {
      {"  47.5abc", 47.5, 6}, {"-1e3x", -1000, 4}, {"+.5", 0.5, 3}, {"12e", 12, 2},
      {"abc", 0, 0},          {"-", 0, 0},         {".", 0, 0},     {"", 0, 0},
      {"1e400", HUGE_VAL, 5}, {"1e-400", 0, 6},
  };
  for (const Case& c : cases) {
    // The start value 99 shows that the count is written even when no number is found. Leading
    // blanks count: "  47.5abc" uses 2 + 4 = 6 characters, while "12e" uses 2 because an exponent
    // needs digits.
    std::size_t used = 99;
    EXPECT_EQ(leadingNumber(c.text, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
  double v = 0;
  EXPECT_TRUE(wholeNumber(" 11.39 ", v));
  EXPECT_FALSE(wholeNumber("11.39x", v));
  EXPECT_FALSE(wholeNumber("", v));
  EXPECT_FALSE(wholeNumber("nan", v));
  EXPECT_FALSE(wholeNumber("inf", v));
}

TEST(GpsNumbers, FixedDigitsReadWhatThePositionsHold) {
  EXPECT_EQ(fixedDigits("2011-08-05T14:35:09Z", 0, 4), 2011);
  EXPECT_EQ(fixedDigits("2011-08-05T14:35:09Z", 5, 2), 8);
  EXPECT_EQ(fixedDigits("2011-08", 8, 2), 0);  // past the end of a short text
  EXPECT_EQ(fixedDigits("1-", 0, 2), 1);
  EXPECT_EQ(fixedDigits(" -7", 0, 3), -7);
  EXPECT_EQ(fixedDigits("ab", 0, 2), 0);
}

TEST(GpsNames, MonthNamesMatchExactCaseAndDecemberIsTheFallback) {
  EXPECT_EQ(monthFromName("JAN", true), 1);
  EXPECT_EQ(monthFromName("NOV", true), 11);
  EXPECT_EQ(monthFromName("DEC", true), 12);
  // An unknown name cannot be told from December: both give 12. The flag picks the spelling, all
  // capitals for true and "Aug" for false.
  EXPECT_EQ(monthFromName("Aug", true), 12);
  EXPECT_EQ(monthFromName("Aug", false), 8);
  EXPECT_EQ(monthFromName("AUG", false), 12);
  EXPECT_EQ(monthFromName("Augu", false), 12);
}

TEST(GpsNames, ExtensionsCompareWithoutCase) {
  EXPECT_TRUE(endsWithNoCase(u"C:/Rides/RIDE.GPX", u".gpx"));
  EXPECT_TRUE(endsWithNoCase(u"track.kml.txt", u".txt"));
  EXPECT_FALSE(endsWithNoCase(u"track.gpx.bak", u".gpx"));
  EXPECT_FALSE(endsWithNoCase(u"px", u".gpx"));
}

TEST(GpsNames, LongNamesFillTheFieldWithoutOverrun) {
  GpsTrackPoint point{};
  std::string name(300, 'a');
  setGpsPointName(point, name);
  // A name that fills the field leaves no room for a terminating zero, so readers must stop at
  // kGpsNameLength.
  EXPECT_EQ(point.name[kGpsNameLength - 1], u'a');
  GpsTrackPoint shortName{};
  setGpsPointName(shortName, "Hütte");
  EXPECT_EQ(std::u16string(shortName.name), u"H\u00fctte");
  // A cut in the middle of a surrogate pair drops the half character.
  GpsTrackPoint emoji{};
  // The last character needs two UTF-16 units, at 204 and 205, and just the first would fit.
  setGpsPointName(emoji, std::string(204, 'b') + "\xF0\x9F\x98\x80");
  EXPECT_EQ(emoji.name[203], u'b');
  EXPECT_EQ(emoji.name[204], 0);
}

TEST(GpsVectors, AngleBetweenPlaneVectors) {
  GpsTrackPoint a{}, b{}, zero{};
  a.latitude = 1;
  b.longitude = 2;
  EXPECT_DOUBLE_EQ(dotProduct2(a, b), 0.0);
  EXPECT_DOUBLE_EQ(vectorLength2(b), 2.0);
  EXPECT_NEAR(angleBetween2(a, b), std::acos(0.0), 1e-12);
  EXPECT_EQ(angleBetween2(a, a), 0.0);
  // A zero vector has no direction; the angle is defined as 0 instead of the result of a division
  // by zero.
  EXPECT_EQ(angleBetween2(a, zero), 0.0);
  GpsTrackPoint c{};
  c.latitude = 47.123456789;
  c.longitude = 11.987654321;
  // For equal vectors rounding can lift the cosine slightly above 1, where acos gives NaN.
  EXPECT_FALSE(std::isnan(angleBetween2(c, c)));
}

}  // namespace
