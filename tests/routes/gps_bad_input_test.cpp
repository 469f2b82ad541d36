// Bad input for every GPS kind: empty, truncated, binary, wrong-kind and deeply nested files,
// and files with more points than an import may hold. Each gives its reader's failure result
// (or a clean empty list), never a crash and never a point off the globe.
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "routes/gps_import.h"
#include "routes/gps_xml_document.h"
#include "tests/routes/gps_test_support.h"

namespace {

using GpsBadInputTest = GpsScratchTest;

// Kinds that the empty-file and noise tests walk through; an extension added here takes its
// expected result from isXmlKind, so the two have to agree.
const char* const allExtensions[] = {".gpx", ".txt", ".trk", ".tk",  ".ovl", ".g7t",
                                     ".kml", ".kmz", ".tcx", ".crs", ".log"};

// Splits the kinds by how they fail. An XML kind without a readable document gives -1, while the
// line-based text kinds just find no points and give 0. The .kmz archive belongs with the first
// group because an empty or random file fails to open as one.
bool isXmlKind(const std::string& ext) {
  return ext == ".gpx" || ext == ".kml" || ext == ".tcx" || ext == ".crs" || ext == ".kmz";
}

// Every point of a successful import lies on the globe; a failed one leaves no list.
void expectCleanResult(int result, const std::string& what) {
  if (result != 0) {
    EXPECT_EQ(result, -1) << what;
    EXPECT_EQ(gpsPoints, nullptr) << what;
    EXPECT_EQ(gpsPointCount, 0) << what;
    return;
  }
  ASSERT_GE(gpsPointCount, 0) << what;
  if (gpsPointCount > 0) {
    // A successful import with zero points may leave the pointer null or set, so it is demanded
    // only before the loop reads through it. ASSERT leaves just this helper; the calling test goes
    // on.
    ASSERT_NE(gpsPoints, nullptr) << what;
  }
  for (int i = 0; i < gpsPointCount; ++i) {
    // Longitude is allowed up to 360 either way, not 180, so a value such as 200 passes here.
    ASSERT_TRUE(std::isfinite(gpsPoints[i].latitude) && std::fabs(gpsPoints[i].latitude) <= 90 &&
                std::isfinite(gpsPoints[i].longitude) && std::fabs(gpsPoints[i].longitude) <= 360)
        << what << " point " << i;
  }
}

std::string readFixture(const std::string& name) {
  std::vector<unsigned char> data;
  // EXPECT instead of ASSERT, because ASSERT can only be used in functions returning void; after a
  // failed read the caller goes on with whatever was loaded.
  EXPECT_TRUE(platform::readWholeFile(gpsFixturePath(name), data, 1 << 20));
  return std::string(data.begin(), data.end());
}

TEST_F(GpsBadInputTest, EmptyFilesGiveEachKindsResult) {
  for (const char* ext : allExtensions) {
    int result = importText(std::string("empty") + ext, "");
    EXPECT_EQ(result, isXmlKind(ext) ? -1 : 0) << ext;
    EXPECT_EQ(gpsPointCount, 0) << ext;
  }
}

TEST_F(GpsBadInputTest, TruncatedXmlFilesAreRefused) {
  for (const char* name : {"garmin_gpx11_two_segments.gpx", "garmin_activity_two_laps.tcx",
                           "training_center_course.crs", "gx_tracks.kml"}) {
    std::string text = readFixture(name);
    // Keeps the dot, as in ".gpx", so the shortened text goes to the same reader as its fixture.
    std::string ext = std::string(name).substr(std::string(name).rfind('.'));
    // Even the cut at 0.9 loses the closing root tag, and the import must then fail as a whole
    // instead of keeping the points before the cut.
    for (double cut : {0.25, 0.5, 0.9}) {
      std::string part = text.substr(0, static_cast<std::size_t>(text.size() * cut));
      EXPECT_EQ(importText("cut" + ext, part), -1) << name << " cut at " << cut;
    }
  }
}

TEST_F(GpsBadInputTest, BinaryFilesGiveNoPointsOffTheGlobe) {
  // The fixed seed repeats the same noise on every run, so a failure can be reproduced.
  std::mt19937 random(1234);
  std::string bytes(64 * 1024, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  for (const char* ext : allExtensions) {
    int result = importText(std::string("noise") + ext, bytes);
    expectCleanResult(result, ext);
    // Text kinds may accept noise with result 0, which is why only the XML kinds are held to -1.
    if (isXmlKind(ext)) {
      EXPECT_EQ(result, -1) << ext;
    }
  }
}

TEST_F(GpsBadInputTest, ContentOfAnotherKindIsRefusedOrGivesNothing) {
  const std::string gpx = readFixture("garmin_gpx11_two_segments.gpx");
  const std::string kml = readFixture("google_earth_paths.kml");
  const std::string nmea = readFixture("gps_receiver.log");
  struct Case {
    std::string name;
    const std::string* content;
    // XML kinds refuse a foreign document with -1; text kinds find no line they know and succeed
    // with 0 points.
    int result;
  } cases[] = {
      {"gpx.tcx", &gpx, -1}, {"gpx.crs", &gpx, -1}, {"gpx.kml", &gpx, -1}, {"kml.gpx", &kml, -1},
      {"log.gpx", &nmea, -1}, {"gpx.kmz", &gpx, -1}, {"gpx.log", &gpx, 0}, {"kml.trk", &kml, 0},
      {"gpx.ovl", &gpx, 0},  {"kml.g7t", &kml, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(importText(c.name, *c.content), c.result) << c.name;
    EXPECT_EQ(gpsPointCount, 0) << c.name;
  }
  // A folder named like a track file is no file.
  std::string folder = folder_ + "/folder.gpx";
  ASSERT_TRUE(platform::makeFolders(folder));
  EXPECT_EQ(importGpsFile(wide(folder)), -1);
  // An empty .txt file imports with 0, so -1 here shows that a folder is not taken for an empty
  // text file.
  ASSERT_TRUE(platform::makeFolders(folder_ + "/folder.txt"));
  EXPECT_EQ(importGpsFile(wide(folder_ + "/folder.txt")), -1);
}

TEST_F(GpsBadInputTest, DeeplyNestedXmlIsRefusedBeforeParsing) {
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  for (const char* ext : {".gpx", ".kml", ".tcx", ".crs"}) {
    EXPECT_EQ(importText(std::string("deep") + ext, "<gpx><kml>" + deep), -1) << ext;
  }
  // A declaration whose end is in doubt cannot hide the nesting behind a comment.
  EXPECT_EQ(importText("trick.gpx", "<?xml version=\"1.0><!--\"?><gpx>" + deep + "-->"), -1);
  // The "/>" pieces sit inside a quoted attribute value. Counted as closing tags, they would lower
  // the depth and understate the nesting.
  EXPECT_EQ(importText("attr.gpx", "<gpx><a x='/>/>/>/>'>" + deep), -1);
}

TEST_F(GpsBadInputTest, ModeratelyNestedExtensionsAreRead) {
  std::string open, close;
  for (int i = 0; i < 100; ++i) {
    open += "<ext" + std::to_string(i) + ">";
    // End tags are put in front so that they close in reverse order: after two rounds open is
    // "<ext0><ext1>" and close is "</ext1></ext0>". With the five elements around them the point's
    // extensions reach 105 levels, which must still import.
    close = "</ext" + std::to_string(i) + ">" + close;
  }
  ASSERT_EQ(importText("ext.gpx", "<gpx><trk><trkseg><trkpt lat='1' lon='2'><extensions>" + open +
                                      close + "</extensions></trkpt></trkseg></trk></gpx>"),
            0);
  EXPECT_EQ(gpsPointCount, 1);
}

// Self-closing tags add no level, so the first case counts a, c and d as 3. Stray end tags do not
// push the depth below zero: "</x></y><a>" gives 1, not -1. A tag whose quote never closes is
// never complete and counts as 0.
TEST(GpsXmlDepth, NestingIsCountedAsTheParserSeesIt) {
  struct Case {
    const char* text;
    int depth;
  } cases[] = {
      {"<a><b/><c><d></d></c></a>", 3},
      {"<a><!-- <b><c><d> --></a>", 1},
      {"<a><![CDATA[<b><c>]]></a>", 1},
      {"<a x='/>' y=\"></b>\"><b>", 2},
      {"<?xml version='1.0'?><!DOCTYPE a><a><_b><\xc3\xa4/></_b></a>", 2},
      {"</x></y><a>", 1},
      {"<a x='unclosed><b><c>", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(xmlNestingDepth(c.text, 100), c.depth) << c.text;
}

TEST_F(GpsBadInputTest, TextOutsideTheLongListsIsBounded) {
  // TinyXML would hold all of this as one tree: refused before it is parsed.
  std::string text = "<gpx><!--" + std::string(kMaxXmlTreeBytes, 'x') +
                     "--><wpt lat='1' lon='1'/></gpx>";
  EXPECT_EQ(importText("wide.gpx", text), -1);
}

TEST_F(GpsBadInputTest, MorePointsThanAnImportMayHoldAreRefused) {
  std::string lines;
  lines.reserve(static_cast<std::size_t>(kMaxGpsPoints + 1) * 4);
  // The <= writes one line more than the limit, and each line is the four bytes reserved above.
  for (int i = 0; i <= kMaxGpsPoints; ++i) lines += "1,1\n";
  EXPECT_EQ(importText("huge.tk", lines), kGpsFileTooLarge);
  // The points read before the limit was hit must not stay behind as a partial list.
  EXPECT_EQ(gpsPoints, nullptr);
  EXPECT_EQ(gpsPointCount, 0);
}

}  // namespace
