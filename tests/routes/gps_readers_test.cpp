// The rules of each GPS reader on small files made for the purpose: extension dispatch, the
// NMEA, plain, TRK, TK, OVL and G7T lines, the GPX, TCX and CRS forms, and the KML walk.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "routes/gps_import.h"
#include "routes/gps_kml_reader.h"
#include "routes/gps_text_readers.h"
#include "routes/gps_xml_readers.h"
#include "tests/routes/gps_test_support.h"

namespace {

using GpsReaderTest = GpsScratchTest;

// Fields hold degrees and minutes run together: 4807.038 is 48 + 7.038 / 60 = 48.1173 degrees, and
// 01131.000 is 11 + 31 / 60 = 11.516667. The time 123519 is 12:35:19 and the date 230394 is day
// 23, month 3, year 94. Other tests reuse this line and rely on these values.
const char rmcExample[] =
    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";

// ---- Extension dispatch ----------------------------------------------------------------

TEST_F(GpsReaderTest, ExtensionsChooseTheReaderWithoutRegardToCase) {
  const std::string gpx = "<gpx><wpt lat=\"1\" lon=\"2\"/></gpx>";
  EXPECT_EQ(importText("RIDE.GPX", gpx), 0);
  EXPECT_EQ(gpsPointCount, 1);
  // The last extension decides: a ".kml.txt" is read as text, a ".gpx.bak" is refused.
  EXPECT_EQ(importText("track.kml.txt", "47.1 11.2 500 20200101\n"), 0);
  EXPECT_EQ(gpsPointCount, 1);
  EXPECT_EQ(importText("track.gpx.bak", gpx), -1);
  // The imports before this one succeeded, so a null list and a zero count show that a refused
  // file also clears what was read earlier.
  EXPECT_EQ(gpsPoints, nullptr);
  EXPECT_EQ(gpsPointCount, 0);
  // The first matching kind decides even when its reader refuses the file.
  EXPECT_EQ(importText("really_gpx.kml", gpx), -1);
}

TEST_F(GpsReaderTest, UnknownFormatWarnsWithText427) {
  // The hook is filled from a lambda without captures, which can reach this variable only because
  // it is static.
  static int shown = 0;
  GpsWarningHook saved = gpsWarningHook;
  gpsWarningHook = [](int text) { shown = text; };
  EXPECT_EQ(importGpsFileOrWarn(wide(writeFile("notes.doc", "x"))), -1);
  EXPECT_EQ(shown, kGpsImportFailedText);
  // Reset so that the text number left by the first file cannot be mistaken for a warning about
  // the second.
  shown = 0;
  EXPECT_EQ(importGpsFileOrWarn(wide(writeFile("ok.tk", "47,11\n"))), 0);
  EXPECT_EQ(shown, 0);
  // The hook is global and would otherwise stay in place for later tests. The checks above use
  // EXPECT, not ASSERT, so a failed one does not return before this line.
  gpsWarningHook = saved;
}

// Tracks that the readers accept but whose lines all give their positions in a form they do not
// take (degrees and minutes with hemisphere letters, a CompeGPS line, UTM co-ordinates) and a
// track without points: nothing to import, so the same warning as an unknown file, not an empty
// route.
TEST_F(GpsReaderTest, TrackWithoutAUsablePositionWarnsWithText427) {
  static int shown = 0;
  GpsWarningHook saved = gpsWarningHook;
  gpsWarningHook = [](int text) { shown = text; };
  // Each text has the line heads of its format but no position its reader takes. "N4716.2100" is
  // degrees and minutes, "47.2635000000N" has its letter behind the number, and "32T 0681234
  // 5238123" is a UTM zone with metres. The last case is well-formed GPX with an empty segment.
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"pcx5.trk", "H  LATITUDE    LONGITUDE    DATE      TIME     ALT\n"
                   "T  N4716.2100 E01123.4720 05-AUG-11 14:35:09 574\n"
                   "T  N4716.2200 E01123.4820 05-AUG-11 14:35:19 575\n"},
      {"compegps.trk", "G  WGS 84\nU  1\n"
                       "T  A 47.2635000000N 11.3912000000E 05-AUG-11 14:35:09 s 574.0\n"
                       "T  A 47.2636000000N 11.3913000000E 05-AUG-11 14:35:19 s 575.0\n"},
      {"utm.g7t", "T 32T 0681234 5238123 Fri Aug 05 14:35:09 2011 574\n"
                  "T 32T 0681244 5238133 Fri Aug 05 14:35:19 2011 575\n"},
      {"empty.gpx", "<gpx><trk><trkseg></trkseg></trk></gpx>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so every file has to raise its own warning.
    shown = 0;
    // A file without points is reported as -1 by this entry point, whereas importText gives 0 for
    // a point-free TRK file in TrackLinesCountWhenTheFileEndsInTheirFields. The rule against empty
    // routes therefore shows only through importGpsFileOrWarn.
    EXPECT_EQ(importGpsFileOrWarn(wide(writeFile(c.name, c.text))), -1);
    EXPECT_EQ(shown, kGpsImportFailedText);
    EXPECT_EQ(gpsPoints, nullptr);
    EXPECT_EQ(gpsPointCount, 0);
  }
  gpsWarningHook = saved;
}

// A valid file with more points than an import may hold is refused for its size, whatever its
// kind, and the warning names the limit; one at the limit is read. The limit is lowered to 3
// here; the real one is tried on a text file in gps_bad_input_test.
TEST_F(GpsReaderTest, FileOverThePointLimitWarnsThatItIsTooLarge) {
  struct Case {
    const char* name;
    std::string atLimit, overLimit;
  };
  // Builds n track points at latitudes 47.0, 47.1 and so on, all valid, so that only their number
  // can cause a refusal.
  auto gpx = [](int n) {
    std::string s = "<gpx><trk><trkseg>";
    for (int i = 0; i < n; ++i) s += "<trkpt lat=\"47." + std::to_string(i) + "\" lon=\"11\"/>";
    return s + "</trkseg></trk></gpx>";
  };
  // The same with waypoints directly below gpx, which have no track around them.
  auto waypoints = [](int n) {
    std::string s = "<gpx>";
    for (int i = 0; i < n; ++i) s += "<wpt lat=\"47\" lon=\"11." + std::to_string(i) + "\"/>";
    return s + "</gpx>";
  };
  // Each line ends in a line feed, the last one too: the TK reader drops a value cut off by the
  // end of the file, and the count would then be one short.
  auto tk = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "47," + std::to_string(11 + i) + "\n";
    return s;
  };
  const Case cases[] = {{"track.gpx", gpx(3), gpx(4)},
                        {"points.gpx", waypoints(3), waypoints(4)},
                        {"plain.tk", tk(3), tk(4)}};
  // Static for the same reason as in the tests above: the hooks take lambdas without captures.
  // warned and warnedLimit record the size warning, failed counts the unknown-format warnings.
  static int warned = 0, warnedLimit = 0, failed = 0;
  const GpsWarningHook savedWarning = gpsWarningHook;
  const GpsLimitWarningHook savedLimitWarning = gpsLimitWarningHook;
  gpsWarningHook = [](int) { ++failed; };
  gpsLimitWarningHook = [](int text, int limit) {
    warned = text;
    warnedLimit = limit;
  };
  // The limit is inclusive: with 3 set here, the files of three points are read and those of four
  // are refused. It is a global and has to be put back at the end of the test.
  gpsPointLimit = 3;
  for (const Case& c : cases) {
    warned = warnedLimit = failed = 0;
    // The file at the limit goes first and leaves three points in the list, so the null check
    // after the larger file also shows that this earlier list is gone.
    EXPECT_EQ(importGpsFileOrWarn(wide(writeFile(c.name, c.atLimit))), 0) << c.name;
    EXPECT_EQ(gpsPointCount, 3) << c.name;
    EXPECT_EQ(warned, 0) << c.name;
    EXPECT_EQ(importGpsFileOrWarn(wide(writeFile(c.name, c.overLimit))), kGpsFileTooLarge)
        << c.name;
    EXPECT_EQ(gpsPoints, nullptr) << c.name;
    EXPECT_EQ(warned, kGpsTooManyPointsText) << c.name;
    EXPECT_EQ(warnedLimit, 3) << c.name;
    // Exactly one kind of warning may appear: a file that is too large must not also be called
    // unreadable.
    EXPECT_EQ(failed, 0) << c.name << ": not the unknown-format warning";
  }
  // A file that is broken, not large, still gets the unknown-format warning.
  warned = failed = 0;
  // The text stops inside an attribute, so it is not well-formed XML. The limit is still 3 here,
  // and the result must nevertheless be -1 and the general warning.
  EXPECT_EQ(importGpsFileOrWarn(wide(writeFile("broken.gpx", "<gpx><trkpt lat="))), -1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(warned, 0);
  // Back to the full limit; otherwise later tests in the same process would be refused beyond
  // three points.
  gpsPointLimit = kMaxGpsPoints;
  gpsWarningHook = savedWarning;
  gpsLimitWarningHook = savedLimitWarning;
}

// One missing file for each of four extensions: GPX as XML, a log as NMEA, plain text and a KMZ
// archive. All must fail the same way.
TEST_F(GpsReaderTest, MissingFileIsRefused) {
  EXPECT_EQ(importGpsFile(wide(folder_ + "/missing.gpx")), -1);
  EXPECT_EQ(importGpsFile(wide(folder_ + "/missing.log")), -1);
  EXPECT_EQ(importGpsFile(wide(folder_ + "/missing.txt")), -1);
  EXPECT_EQ(importGpsFile(wide(folder_ + "/missing.kmz")), -1);
}

// The second import must replace the list, not append to it: the count goes from 2 to 1, and the
// first latitude is 5 from b.tk instead of 1 from a.tk.
TEST_F(GpsReaderTest, AnEarlierListIsReplaced) {
  ASSERT_EQ(importText("a.tk", "1,2\n3,4\n"), 0);
  ASSERT_EQ(gpsPointCount, 2);
  ASSERT_EQ(importText("b.tk", "5,6\n"), 0);
  ASSERT_EQ(gpsPointCount, 1);
  EXPECT_EQ(gpsPoints[0].latitude, 5.0);
}

TEST_F(GpsReaderTest, LfAndCrLfLineEndsReadTheSamePoints) {
  // One two-point text for each line-based format listed, written with LF; the loop derives the CR
  // LF form from it, so both imports hold the same values.
  struct Case {
    const char* name;
    const char* lines;  // LF line ends
  } cases[] = {
      {"a.log", "$GPRMC,123519,A,4807.038,N,01131.000,E,,,230394\n$GPRMC,123520,A,4807.1,N,"
                "01131.1,E,,,230394\n"},
      {"a.txt", "47.1 11.2 500 20110805\n47.2 11.3 501 20110805\n"},
      {"a.trk", "T 47.1 11.2 05-AUG-11 14:35:09 574\nT 47.2 11.3 05-AUG-11 14:35:10 575\n"},
      {"a.tk", "47.1,11.2\n47.2,11.3\n"},
      {"a.g7t", "T N47.1 E11.2 Fri Aug 05 14:35:09 2011 1\nT N47.2 E11.3 Fri Aug 05 14:35:10 "
                "2011 2\n"},
  };
  for (const Case& c : cases) {
    std::string crlf;
    for (const char* p = c.lines; *p; ++p) {
      // Each line feed becomes two characters and every other character is copied as it is.
      crlf += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    }
    ASSERT_EQ(importText(c.name, c.lines), 0) << c.name;
    // A copy is needed because the next import replaces the list behind gpsPoints.
    std::vector<GpsTrackPoint> lf(gpsPoints, gpsPoints + gpsPointCount);
    ASSERT_EQ(importText(c.name, crlf), 0) << c.name;
    ASSERT_EQ(gpsPointCount, 2) << c.name;
    // Checked before the loop below, which indexes both lists up to 2.
    ASSERT_EQ(lf.size(), 2u) << c.name;
    for (int i = 0; i < 2; ++i) {
      const GpsTrackPoint& a = lf[i];
      const GpsTrackPoint& b = gpsPoints[i];
      // Exact comparison is right here: both imports convert the same digits, so a stray carriage
      // return that altered a value would show as a difference.
      EXPECT_TRUE(a.latitude == b.latitude && a.longitude == b.longitude &&
                  a.altitude == b.altitude && a.timeOfDay == b.timeOfDay && a.day == b.day &&
                  a.month == b.month && a.year == b.year)
          << c.name << " point " << i;
    }
  }
}

// ---- NMEA --------------------------------------------------------------------------------

TEST_F(GpsReaderTest, RecommendedMinimumSentenceGivesPositionTimeAndDate) {
  ASSERT_EQ(importText("a.log", rmcExample), 0);
  ASSERT_EQ(gpsPointCount, 1);
  const GpsTrackPoint& p = gpsPoints[0];
  EXPECT_NEAR(p.latitude, 48.1173, 1e-9);
  EXPECT_NEAR(p.longitude, 11.516667, 1e-6);
  // 12 * 3600 + 35 * 60 + 19 = 45319 seconds since midnight.
  EXPECT_EQ(p.timeOfDay, 45319);
  EXPECT_EQ(p.day, 23);
  EXPECT_EQ(p.month, 3);
  // The two-digit year counts from 2000, so 94 reads as 2094 and not as 1994.
  EXPECT_EQ(p.year, 2094);
  EXPECT_EQ(gpsStageCount, 1);
  // The NMEA point carries no stage mark although one stage is counted, unlike GPX, where the
  // first point of a segment has stageStart 1.
  EXPECT_EQ(p.stageStart, 0);
}

TEST_F(GpsReaderTest, NmeaSentencesOfEveryLayout) {
  // The rows with 0 points leave the position columns unused. Among the broken positions,
  // "48x7.038" is not a number, 9907.038 would be 99 degrees of latitude, and a longitude of "1"
  // is too short to hold degrees and minutes. S and W turn the sign.
  struct Case {
    const char* text;
    int points;
    double latitude, longitude;
  } cases[] = {
      // Empty speed and course: the date is still the ninth field.
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,,,230394,,*6A\n", 1, 48.1173, 11.516667},
      {"$GPRMC,123519,A,4807.038,S,01131.000,W,,,230394\n", 1, -48.1173, -11.516667},
      // Receivers of several satellite systems name the talker GN.
      {"$GNRMC,123519.00,A,4807.038,N,01131.000,E,0.1,,230394,,,A*6A\n", 1, 48.1173, 11.516667},
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\n", 0, 0, 0},
      // A proprietary sentence is no recommended-minimum sentence, whatever its name.
      {"$PGRMC,123519,A,4807.038,N,01131.000,E,,,230394\n", 0, 0, 0},
      // Fields without a sentence head are read as one.
      {"123519,A,4807.038,N,01131.000,E,022.4,084.4,230394\n", 1, 48.1173, 11.516667},
      // A sentence that ends before its date adds no point.
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4\n", 0, 0, 0},
      // No position (a receiver without a fix), or a broken one, is no point.
      {"$GPRMC,000010.00,V,,,,,,,010121,,,N*63\n", 0, 0, 0},
      {"$GPRMC,123519,A,48x7.038,N,01131.000,E,,,230394\n", 0, 0, 0},
      {"$GPRMC,123519,A,9907.038,N,01131.000,E,,,230394\n", 0, 0, 0},
      {"$GPRMC,123519,A,4807.038,N,1,E,,,230394\n", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The result is 0 even for the rows without points: a log with nothing usable is still
    // accepted at this level, and only the count tells the difference.
    ASSERT_EQ(importText("n.log", c.text), 0) << c.text;
    ASSERT_EQ(gpsPointCount, c.points) << c.text;
    // Without points there is no element 0 to look at.
    if (c.points) {
      EXPECT_NEAR(gpsPoints[0].latitude, c.latitude, 1e-6) << c.text;
      EXPECT_NEAR(gpsPoints[0].longitude, c.longitude, 1e-6) << c.text;
    }
  }
}

TEST_F(GpsReaderTest, TextFileWithOneSentenceIsReadAsNmeaOnly) {
  // The two plain lines are valid points by themselves, each with four values. A single RMC
  // sentence between them makes the whole file NMEA, so one point remains and not three.
  std::string text = std::string("47.2635 11.3912 574 20110805\n") + rmcExample +
                     "47.2650 11.3950 580 20110805\n";
  ASSERT_EQ(importText("mixed.txt", text), 0);
  ASSERT_EQ(gpsPointCount, 1);
  EXPECT_NEAR(gpsPoints[0].latitude, 48.1173, 1e-9);
}

// ---- Plain point lines -------------------------------------------------------------------

TEST_F(GpsReaderTest, PlainLinesGiveLatitudeLongitudeAltitudeAndDate) {
  // The same values separated by spaces, by commas and by a mixture with a tab; the last text also
  // ends without a line feed and must still give its point.
  for (const char* text : {"47.2635 11.3912 574 20110805\n", "47.2635,11.3912,574,20110805\n",
                           "47.2635\t11.3912 574,20110805"}) {
    ASSERT_EQ(importText("p.txt", text), 0);
    ASSERT_EQ(gpsPointCount, 1) << text;
    const GpsTrackPoint& p = gpsPoints[0];
    // Exact equality holds because the text and the literal have the same digits and give the same
    // double.
    EXPECT_EQ(p.latitude, 47.2635);
    EXPECT_EQ(p.longitude, 11.3912);
    EXPECT_EQ(p.altitude, 574);
    // The date is one number, 20110805, split into year 2011, month 08 and day 05.
    EXPECT_EQ(p.year, 2011);
    EXPECT_EQ(p.month, 8);
    EXPECT_EQ(p.day, 5);
    // Plain lines have no time field, so the time stays 0.
    EXPECT_EQ(p.timeOfDay, 0);
  }
}

TEST_F(GpsReaderTest, PlainLinesNeedFourValuesAndANumericPosition) {
  // Only the last line counts. Two lines with three values stand one after the other on purpose:
  // if values were gathered across line ends, the first would borrow 47.1 as its fourth. Words in
  // place of numbers and latitude 95 are refused too, while text after the fourth value does no
  // harm.
  const char* text =
      "# start of track\n"
      "47.2 11.3 574\n"
      "47.1 10.2 500\n"
      "north east 100 20110805\n"
      "95.0 10.0 100 20110805\n"
      "47.3 11.4 600 20110805 # a comment after the values\n";
  ASSERT_EQ(importText("p.txt", text), 0);
  ASSERT_EQ(gpsPointCount, 1);
  EXPECT_EQ(gpsPoints[0].latitude, 47.3);
}

// ---- TRK, TK, OVL, G7T -------------------------------------------------------------------

TEST_F(GpsReaderTest, TrackLinesGiveDateTimeAndAltitude) {
  // The two lines differ in the spelling of the month: "AUG" is recognised, "Aug" is not and falls
  // through to 12.
  ASSERT_EQ(importText("t.trk", "T 47.26350 11.39120 05-AUG-11 14:35:09 574\n"
                                "T 47.3 11.4 05-Aug-11 14:35:09 574\n"),
            0);
  ASSERT_EQ(gpsPointCount, 2);
  EXPECT_EQ(gpsPoints[0].day, 5);
  EXPECT_EQ(gpsPoints[0].month, 8);
  EXPECT_EQ(gpsPoints[0].year, 2011);
  // 14 * 3600 + 35 * 60 + 9 = 52509 seconds since midnight.
  EXPECT_EQ(gpsPoints[0].timeOfDay, 52509);
  EXPECT_EQ(gpsPoints[0].altitude, 574);
  EXPECT_EQ(gpsPoints[1].month, 12);  // month names must be capitals
}

TEST_F(GpsReaderTest, TrackLinesCountWhenTheFileEndsInTheirFields) {
  // The file stops right after the date, without time, altitude or line feed. The point is kept,
  // and the missing time reads as 0.
  ASSERT_EQ(importText("t.trk", "T 47.1 11.2 05-AUG-11"), 0);
  ASSERT_EQ(gpsPointCount, 1);
  EXPECT_EQ(gpsPoints[0].year, 2011);
  EXPECT_EQ(gpsPoints[0].timeOfDay, 0);
  // Without both coordinates a line is no point.
  ASSERT_EQ(importText("t.trk", "T 47.1\nT\n"), 0);
  // Neither "T 47.1" nor a bare "T" adds a point, yet the import succeeds with an empty list.
  EXPECT_EQ(gpsPointCount, 0);
}

TEST_F(GpsReaderTest, TkDropsTheValueCutOffByTheEndOfTheFile) {
  // The only difference between the two files is the final line feed. Without it 11.2 runs into
  // the end of the file and is dropped, which leaves the second point without a longitude, so just
  // one point is read.
  ASSERT_EQ(importText("a.tk", "47.0,11.0\n47.1,11.2"), 0);
  EXPECT_EQ(gpsPointCount, 1);
  ASSERT_EQ(importText("b.tk", "47.0,11.0\n47.1,11.2\n"), 0);
  EXPECT_EQ(gpsPointCount, 2);
}

TEST_F(GpsReaderTest, OvlPointsRunOnFromZeroAcrossTheWholeFile) {
  // The reader looks for numbers 0, 1, 2 in turn through the whole text. After the "[Symbol 2]"
  // heading it already waits for number 2, so the repeated XKoord0=5 and YKoord0=5 are passed over
  // and 11.41, 47.28 becomes the third point.
  ASSERT_EQ(importText("o.ovl",
                       "XKoord0=11.39\nYKoord0=47.26\nXKoord1=11.40\nYKoord1=47.27\n"
                       "[Symbol 2]\nXKoord0=5\nYKoord0=5\nXKoord2=11.41\nYKoord2=47.28\n"),
            0);
  ASSERT_EQ(gpsPointCount, 3);
  // X is the longitude and Y the latitude, the reverse of the order in the other line formats
  // tested here.
  EXPECT_EQ(gpsPoints[1].longitude, 11.40);
  EXPECT_EQ(gpsPoints[1].latitude, 47.27);
  EXPECT_EQ(gpsPoints[2].latitude, 47.28);
}

TEST_F(GpsReaderTest, G7tHemisphereLettersGiveTheSign) {
  // The first altitude has a semicolon in front and still reads as 5. The second line goes on with
  // "T 1 2" behind its altitude, which must not start a third point. The weekday has no say: 24
  // November 2009 was not a Thursday, and the line is read all the same.
  ASSERT_EQ(importText("g.g7t", "T S33.8688 E151.2093 Thu Dec 24 23:59:59 2009 ;5\n"
                                "T N33.8688 W151.2093 Thu Nov 24 23:59:59 2009 7 T 1 2\n"),
            0);
  ASSERT_EQ(gpsPointCount, 2);
  EXPECT_EQ(gpsPoints[0].latitude, -33.8688);
  EXPECT_EQ(gpsPoints[0].longitude, 151.2093);
  EXPECT_EQ(gpsPoints[0].month, 12);
  EXPECT_EQ(gpsPoints[0].altitude, 5);
  // N and E keep the value positive, S and W negate it; the two lines cover all four letters.
  EXPECT_EQ(gpsPoints[1].latitude, 33.8688);
  EXPECT_EQ(gpsPoints[1].longitude, -151.2093);
  EXPECT_EQ(gpsPoints[1].month, 11);
  EXPECT_EQ(gpsPoints[1].day, 24);
  EXPECT_EQ(gpsPoints[1].year, 2009);
}

// ---- GPX, TCX, CRS -----------------------------------------------------------------------

TEST_F(GpsReaderTest, GpxFormsAndTheirFailures) {
  // An empty <trkseg/> still counts as a stage, which is why the case with several tracks has 3
  // stages: two segments in the first track and one in the second. In the last case latitude 91
  // and longitude 400 are refused but -90 and -360 are accepted, so those bounds belong to the
  // valid range.
  struct Case {
    const char* text;
    int result, points, stages;
  } cases[] = {
      // A track wins over waypoints and routes.
      {"<gpx><wpt lat='1' lon='1'/><trk><trkseg><trkpt lat='2' lon='2'/></trkseg></trk>"
       "<rte><rtept lat='3' lon='3'/></rte></gpx>",
       0, 1, 1},
      {"<gpx><rte><rtept lat='1' lon='1'/><rtept lat='2' lon='2'/><rtept lat='3' lon='3'/>"
       "</rte></gpx>",
       0, 3, 1},
      {"<gpx><rte><name>no points</name></rte></gpx>", -1, 0, 0},
      {"<gpx><metadata/></gpx>", -1, 0, 0},
      {"<kml><Document/></kml>", -1, 0, 0},
      // Several tracks and segments: one stage per segment.
      {"<gpx><trk><trkseg><trkpt lat='1' lon='1'/></trkseg><trkseg/></trk>"
       "<trk><trkseg><trkpt lat='2' lon='2'/><trkpt lat='3' lon='3'/></trkseg></trk></gpx>",
       0, 3, 3},
      // Points without a usable position are left out.
      {"<gpx><trk><trkseg><trkpt lat='1'/><trkpt lat='x' lon='1'/><trkpt lat='91' lon='1'/>"
       "<trkpt lat='1' lon='400'/><trkpt lat='-90' lon='-360'/></trkseg></trk></gpx>",
       0, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(importText("f.gpx", c.text), c.result) << c.text;
    // Checked after failures too: a refused file must leave a count of 0, not the points of the
    // case before it.
    EXPECT_EQ(gpsPointCount, c.points) << c.text;
    // The stage column is only meaningful for files that are read; the refused cases carry a 0
    // there that is not compared.
    if (c.result == 0) {
      EXPECT_EQ(gpsStageCount, c.stages) << c.text;
    }
  }
}

TEST_F(GpsReaderTest, FirstUsablePointOfASegmentOpensTheStage) {
  // Latitude 99 is out of range, so the first trkpt is dropped and the stage mark has to move on
  // to the second; otherwise the segment would have no opening point.
  ASSERT_EQ(importText("f.gpx", "<gpx><trk><trkseg><trkpt lat='99' lon='1'/>"
                                "<trkpt lat='1' lon='1'/><trkpt lat='2' lon='2'/>"
                                "</trkseg></trk></gpx>"),
            0);
  ASSERT_EQ(gpsPointCount, 2);
  EXPECT_EQ(gpsPoints[0].stageStart, 1);
  EXPECT_EQ(gpsPoints[1].stageStart, 0);
}

TEST_F(GpsReaderTest, GpxTimesIgnoreFractionsAndZones) {
  // The altitude text " 12.5 m" has a blank before the number and a unit behind it, and only 12.5
  // counts. The fraction ".250" and the "Z" are ignored, which leaves 14:35:09, or 52509 seconds.
  ASSERT_EQ(importText("t.gpx", "<gpx><trk><trkseg><trkpt lat='1' lon='2'><ele> 12.5 m</ele>"
                                "<time>2011-08-05T14:35:09.250Z</time></trkpt>"
                                "<trkpt lat='1' lon='2'><time>2011-08</time></trkpt>"
                                "</trkseg></trk></gpx>"),
            0);
  ASSERT_EQ(gpsPointCount, 2);
  EXPECT_EQ(gpsPoints[0].year, 2011);
  EXPECT_EQ(gpsPoints[0].month, 8);
  EXPECT_EQ(gpsPoints[0].day, 5);
  EXPECT_EQ(gpsPoints[0].timeOfDay, 52509);
  EXPECT_EQ(gpsPoints[0].altitude, 12.5);
  // A short time text reads what it holds.
  EXPECT_EQ(gpsPoints[1].month, 8);
  // "2011-08" ends before a day, so the day stays 0 while the point itself is kept.
  EXPECT_EQ(gpsPoints[1].day, 0);
}

TEST_F(GpsReaderTest, TrainingCentreFilesNeedTheirElementChain) {
  // The chain for TCX is Activities, Activity, Lap, Track; for CRS it is Courses, CourseFolder,
  // Course, Track. A missing link gives -1, but an empty Track at the end of a complete chain is a
  // success with 0 points. CRS points without a position count, as the last case shows with 2,
  // while TCX leaves such points out.
  struct Case {
    const char* name;
    const char* text;
    int result, points;
  } cases[] = {
      {"a.tcx", "<TrainingCenterDatabase/>", -1, 0},
      {"a.tcx", "<TrainingCenterDatabase><Courses><Course/></Courses></TrainingCenterDatabase>",
       -1, 0},
      {"a.tcx",
       "<TrainingCenterDatabase><Activities><Activity><Lap/></Activity></Activities>"
       "</TrainingCenterDatabase>",
       -1, 0},
      {"a.tcx",
       "<TrainingCenterDatabase><Activities><Activity><Lap><Track/></Lap></Activity>"
       "</Activities></TrainingCenterDatabase>",
       0, 0},
      {"a.tcx", "<gpx/>", -1, 0},
      {"a.crs",
       "<TrainingCenterDatabase><Courses><Course><Track><Trackpoint/></Track></Course>"
       "</Courses></TrainingCenterDatabase>",
       -1, 0},
      {"a.crs",
       "<TrainingCenterDatabase><Courses><CourseFolder><Course><Track><Trackpoint/>"
       "<Trackpoint/></Track></Course></CourseFolder></Courses></TrainingCenterDatabase>",
       0, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(importText(c.name, c.text), c.result) << c.text;
    EXPECT_EQ(gpsPointCount, c.points) << c.text;
  }
}

// ---- KML ---------------------------------------------------------------------------------

std::string kmlDocument(const std::string& placemarks) {
  // The placemarks stand directly in the Document, without a folder. The declaration of the gx
  // prefix serves the gx:Track elements put inside.
  return "<kml xmlns:gx='http://www.google.com/kml/ext/2.2'><Document>" + placemarks +
         "</Document></kml>";
}
std::string trackPlacemark(const std::string& name, double lon) {
  return "<Placemark><name>" + name + "</name><gx:Track><gx:coord>" + std::to_string(lon) +
         " 47 0</gx:coord></gx:Track></Placemark>";
}
std::string linePlacemark(const std::string& name, double lon) {
  return "<Placemark><name>" + name + "</name><LineString><coordinates>" +
         std::to_string(lon) + ",46,0</coordinates></LineString></Placemark>";
}
// The coordinates have just two values here; the altitude is left off.
std::string pointPlacemark(const std::string& name, double lon) {
  return "<Placemark><name>" + name + "</name><Point><coordinates>" + std::to_string(lon) +
         ",45</coordinates></Point></Placemark>";
}

TEST_F(GpsReaderTest, KmlPlacemarkOrderDecidesWhatIsRead) {
  // The first two rows differ only in their last placemark: with a track there line B is left out,
  // with a line all three are read. Points count only where no line is present: P and Q are both
  // read as points, but P is dropped when Q is a line. In the last row the point after line A ends
  // the reading, so C is missing.
  struct Case {
    std::string placemarks;
    std::u16string names;  // first letters of the names of the stages read
  } cases[] = {
      {trackPlacemark("A", 1) + linePlacemark("B", 2) + trackPlacemark("C", 3), u"AC"},
      {trackPlacemark("A", 1) + linePlacemark("B", 2) + linePlacemark("C", 3), u"ABC"},
      {pointPlacemark("P", 1) + linePlacemark("Q", 2), u"Q"},
      {pointPlacemark("P", 1) + pointPlacemark("Q", 2), u"PQ"},
      {linePlacemark("A", 1) + pointPlacemark("B", 2) + linePlacemark("C", 3), u"A"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(importText("k.kml", kmlDocument(c.placemarks)), 0) << c.placemarks;
    std::u16string names;
    for (int i = 0; i < gpsPointCount; ++i) {
      // Takes the first letter of the name at every point that opens a stage, which yields the
      // placemarks read in their order.
      if (gpsPoints[i].stageStart) names += gpsPoints[i].name[0];
    }
    EXPECT_EQ(names, c.names) << c.placemarks;
  }
}

TEST_F(GpsReaderTest, KmlTrackWithoutDistanceIsPassedOver) {
  // The first Data element has a value of 5 but no name and must not be taken for the distance.
  // The second is named in capitals, so the name has to match without regard to case.
  auto withDistance = [](const char* value) {
    return kmlDocument(std::string("<Placemark><ExtendedData><Data><value>5</value></Data>"
                                   "<Data name='DISTANCE'><value>") +
                       value + "</value></Data></ExtendedData><gx:Track><gx:coord>1 2 3"
                               "</gx:coord></gx:Track></Placemark>");
  };
  // A distance of 0 leaves the track out, yet the import succeeds: no points, but still one stage.
  ASSERT_EQ(importText("d.kml", withDistance("0")), 0);
  EXPECT_EQ(gpsPointCount, 0);
  EXPECT_EQ(gpsStageCount, 1);
  ASSERT_EQ(importText("d.kml", withDistance("12.7")), 0);
  EXPECT_EQ(gpsPointCount, 1);
}

TEST_F(GpsReaderTest, KmlCoordinateTextsOfEveryLayout) {
  // The rows vary the separators: commas, blanks, blanks after commas and commas throughout give
  // the same triples. Pairs without an altitude get 0, a lone value left at the end is dropped,
  // and exponents are read. Where the first two triples are out of range, only the third remains.
  struct Case {
    const char* text;
    std::vector<double> longitudes;
    std::vector<double> altitudes;
  } cases[] = {
      {"8.5,47.3,410 8.6,47.4,420", {8.5, 8.6}, {410, 420}},
      {"\n  8.5,47.3,410\n  8.6,47.4,420\n", {8.5, 8.6}, {410, 420}},
      {"8.5,47.3 8.6,47.4", {8.5, 8.6}, {0, 0}},
      {"8.5, 47.3, 410 8.6, 47.4, 420", {8.5, 8.6}, {410, 420}},
      {"8.5,47.3,410,8.6,47.4,420", {8.5, 8.6}, {410, 420}},
      {"8.5 47.3 410 8.6 47.4 420", {8.5, 8.6}, {410, 420}},
      {"1e1,4.7e1,-5", {10}, {-5}},
      {"8.5,47.3,0 8.6", {8.5}, {0}},
      {"8.5,95,0 400,47,0 8.6,47.4,1", {8.6}, {1}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    // readCoordinateText is called directly, so the test supplies the list that an import would
    // otherwise provide. Eight places are plenty, as no row yields more than two points.
    GpsTrackPoint points[8] = {};
    gpsPoints = points;
    gpsPointCapacity = 8;
    gpsPointCount = 0;
    // Asks for a stage mark on the first point stored. In the row with latitude 95 and longitude
    // 400 that is the third triple, so refused triples must not use the mark up.
    bool mark = true;
    EXPECT_TRUE(readCoordinateText(c.text, FillPass, mark, "n")) << c.text;
    ASSERT_EQ(gpsPointCount, static_cast<int>(c.longitudes.size())) << c.text;
    for (int i = 0; i < gpsPointCount; ++i) {
      EXPECT_EQ(points[i].longitude, c.longitudes[i]) << c.text;
      EXPECT_EQ(points[i].altitude, c.altitudes[i]) << c.text;
      EXPECT_EQ(points[i].stageStart, i == 0 ? 1 : 0) << c.text;
    }
    // The array ends with this turn of the loop, so the globals must not go on pointing at it.
    gpsPoints = nullptr;
    gpsPointCapacity = 0;
    gpsPointCount = 0;
  }
}

TEST_F(GpsReaderTest, KmlDocumentsWithoutUsableContentAreRefused) {
  // The second text has a usable point, but its Placemark stands directly below kml without a
  // Document. The others have folders without placemarks, tours without a track, or another root
  // element.
  const char* refused[] = {
      "<kml/>",
      "<kml><Placemark><Point><coordinates>1,2</coordinates></Point></Placemark></kml>",
      "<kml><Document><Folder><name>empty</name></Folder></Document></kml>",
      "<kml><Document><Folder><Folder><gx:Tour/></Folder></Folder></Document></kml>",
      "<kml><Document><Folder><Folder><gx:Tour><gx:Playlist/></gx:Tour></Folder></Folder>"
      "</Document></kml>",
      "<gpx/>",
  };
  for (const char* text : refused) EXPECT_EQ(importText("r.kml", text), -1) << text;
  // A document without placemarks at all is no route; an empty line is a route without points.
  EXPECT_EQ(importText("e.kml", kmlDocument("<Placemark><LineString/></Placemark>")), 0);
  EXPECT_EQ(gpsPointCount, 0);
  // The empty LineString still counts as a stage, which sets this file apart from the refused ones
  // above.
  EXPECT_EQ(gpsStageCount, 1);
}

}  // namespace
