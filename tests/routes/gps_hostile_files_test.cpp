// Files made to hurt the importer: special files carrying a track file's name, XML whose
// tree would take many times its size in memory, points far larger than any real one, and
// imports that run out of memory. Each import either reads the file or fails; none hangs,
// aborts or takes memory out of proportion to the file.
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "routes/gps_import.h"
#include "routes/gps_xml_document.h"
#include "tests/routes/gps_test_support.h"

namespace {

using GpsHostileFileTest = GpsScratchTest;

constexpr std::size_t kMegabyte = 1024 * 1024;

// Memory an import may take beyond four times its file, besides 480 bytes per point read:
// the estimated tree bound, one batch, and room for the allocator's own rounding.
constexpr std::size_t kFixedMargin = 320 * kMegabyte;

std::string repeated(const std::string& piece, std::size_t bytes) {
  std::string out;
  out.reserve(bytes + piece.size());
  while (out.size() < bytes) out += piece;
  return out;
}

TEST_F(GpsHostileFileTest, SpecialFilesWithTrackNamesAreRefusedWithoutWaiting) {
  std::vector<std::string> names = {"x.gpx", "x.log", "x.txt", "x.kml", "x.kmz",
                                    "x.tcx", "x.crs", "x.trk", "x.tk",  "x.ovl", "x.g7t"};
  for (const std::string& name : names) ASSERT_EQ(mkfifo((folder_ + "/" + name).c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((folder_ + "/photo.jpg").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (folder_ + "/zero.gpx").c_str()), 0);
  ChildOutcome outcome = runInChild(
      [&] {
        for (const std::string& name : names) {
          if (importGpsFile(wide(folder_ + "/" + name)) != -1) return 1;
        }
        if (importGpsFile(wide(folder_ + "/zero.gpx")) != -1) return 2;
        double lon = 0, lat = 0;
        if (readImageGpsPosition(wide(folder_ + "/photo.jpg"), lon, lat) != 0) return 3;
        return 0;
      },
      0, 20);
  EXPECT_TRUE(outcome.exited && outcome.code == 0) << describe(outcome);
}

TEST_F(GpsHostileFileTest, PointElementsOverTheirBoundAreRefused) {
  const std::string big(kMaxXmlPointBytes + 100, 'x');
  const std::string fits(kMaxXmlPointBytes - 200, 'x');
  // Enough ordinary points that the list is parsed in batches, and one swollen point.
  std::string points;
  for (int i = 0; i < 4000; ++i) points += "<trkpt lat=\"1\" lon=\"2\"><ele>3</ele></trkpt>\n";
  auto gpx = [&](const std::string& desc) {
    return "<gpx><trk><trkseg>" + points + "<trkpt lat=\"5\" lon=\"6\"><desc>" + desc +
           "</desc></trkpt>" + points + "</trkseg></trk></gpx>";
  };
  EXPECT_EQ(importText("big.gpx", gpx(big)), -1);
  ASSERT_EQ(importText("fits.gpx", gpx(fits)), 0);
  EXPECT_EQ(gpsPointCount, 8001);

  // Alone in a short list the swollen point is refused just the same.
  EXPECT_EQ(importText("one.gpx", "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"><desc>" + big +
                                      "</desc></trkpt></trkseg></trk></gpx>"),
            -1);
  EXPECT_EQ(importText("coord.kml", "<kml><Document><Placemark><gx:Track><gx:coord>1 2 3" + big +
                                        "</gx:coord></gx:Track></Placemark></Document></kml>"),
            -1);
  EXPECT_EQ(importText("trackpoint.tcx",
                       "<TrainingCenterDatabase><Activities><Activity><Lap><Track><Trackpoint>"
                       "<Position><LatitudeDegrees>1</LatitudeDegrees><LongitudeDegrees>2"
                       "</LongitudeDegrees></Position><Notes>" + big + "</Notes></Trackpoint>"
                       "</Track></Lap></Activity></Activities></TrainingCenterDatabase>"),
            -1);

  // Other children of a track may be large (per-point data arrays of a KML track).
  std::string coords, values;
  for (int i = 0; i < 3000; ++i) {
    coords += "<when>2010-05-28T02:02:09Z</when><gx:coord>8 47 " + std::to_string(i) +
              "</gx:coord>\n";
    values += "<gx:value>" + std::to_string(80 + i % 40) + "</gx:value>";
  }
  ASSERT_GT(values.size(), kMaxXmlPointBytes);
  EXPECT_EQ(importText("data.kml",
                       "<kml><Document><Placemark><gx:Track>" + coords +
                           "<ExtendedData><SchemaData><gx:SimpleArrayData name=\"hr\">" + values +
                           "</gx:SimpleArrayData></SchemaData></ExtendedData></gx:Track>"
                           "</Placemark></Document></kml>"),
            0);
  EXPECT_EQ(gpsPointCount, 3000);
}

TEST_F(GpsHostileFileTest, TinyElementsOutsideTheListsAreRefusedByTheirCount) {
  // Far below the text bound, but a tree of over a gigabyte.
  std::string tiny = repeated("<a/>", 20 * kMegabyte);
  ASSERT_LT(tiny.size(), kMaxXmlTreeBytes);
  EXPECT_EQ(importText("tiny.gpx", "<gpx><metadata>" + tiny + "</metadata><wpt lat=\"1\" "
                                   "lon=\"2\"/></gpx>"),
            -1);
  // A waypoint list of ordinary size still reads whole.
  std::string waypoints;
  for (int i = 0; i < 20000; ++i) {
    waypoints += "<wpt lat=\"48." + std::to_string(i) +
                 "\" lon=\"11.5\"><ele>512</ele><name>Place " + std::to_string(i) + "</name></wpt>\n";
  }
  ASSERT_EQ(importText("waypoints.gpx", "<gpx>" + waypoints + "</gpx>"), 0);
  EXPECT_EQ(gpsPointCount, 20000);
}

// Writes `text` as `name` and imports it in a child limited to four times the file plus the
// fixed margin and the point list; returns what became of the child.
ChildOutcome importWithBoundedMemory(const std::string& path, std::size_t fileBytes,
                                     std::size_t points) {
  return runInChild(
      [&] { return importGpsFile(wide(path)) == 0 ? kChildImported : kChildRefused; },
      4 * fileBytes + kFixedMargin + points * sizeof(GpsTrackPoint), 300);
}

TEST_F(GpsHostileFileTest, ImportsTakeMemoryInProportionToTheFile) {
  if (kSanitizerBuild) GTEST_SKIP() << "an address-space limit cannot work under a sanitizer";
  struct Case {
    const char* name;
    std::string text;
    std::size_t points;
    int expected;
  };
  std::string track;
  for (int i = 0; i < 150000; ++i) {
    track += "<trkpt lat=\"" + std::to_string(40 + i * 1e-5) + "\" lon=\"11.5\"><ele>" +
             std::to_string(i % 3000) + "</ele><time>2020-01-02T03:04:05Z</time></trkpt>\n";
  }
  std::vector<Case> cases;
  cases.push_back({"tiny-outside.gpx",
                   "<gpx><metadata>" + repeated("<a/>", 24 * kMegabyte) +
                       "</metadata><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>",
                   1, kChildRefused});
  cases.push_back({"tiny-in-point.gpx",
                   "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\">" +
                       repeated("<a/>", 12 * kMegabyte) +
                       "</trkpt></trkseg></trk></gpx>",
                   1, kChildRefused});
  cases.push_back({"tiny-in-coord.kml",
                   "<kml><Document><Placemark><gx:Track><gx:coord>1 2 3" +
                       repeated("<a/>", 12 * kMegabyte) +
                       "</gx:coord></gx:Track></Placemark></Document></kml>",
                   1, kChildRefused});
  cases.push_back({"text-in-point.gpx",
                   "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"><desc>" +
                       std::string(40 * kMegabyte, 'x') + "</desc></trkpt></trkseg></trk></gpx>",
                   1, kChildRefused});
  cases.push_back({"track.gpx", "<gpx><trk><trkseg>" + track + "</trkseg></trk></gpx>", 150000,
                   kChildImported});
  for (Case& c : cases) {
    const std::string path = writeFile(c.name, c.text);
    const std::size_t size = c.text.size();
    c.text = std::string();
    ChildOutcome outcome = importWithBoundedMemory(path, size, c.points);
    EXPECT_TRUE(outcome.exited && outcome.code == c.expected)
        << c.name << " (" << size / kMegabyte << " MB): " << describe(outcome);
    platform::removeFile(path);
  }
}

TEST_F(GpsHostileFileTest, RunningOutOfMemoryFailsTheImportAndLeavesItUsable) {
  if (kSanitizerBuild) GTEST_SKIP() << "an address-space limit cannot work under a sanitizer";
  // Within every bound, but more than the child below may take.
  std::string waypoints;
  for (int i = 0; i < 60000; ++i) {
    waypoints += "<wpt lat=\"48.5\" lon=\"11.5\"><ele>512</ele><name>Place " +
                 std::to_string(i) + "</name></wpt>\n";
  }
  const std::string big = writeFile("big.gpx", "<gpx>" + waypoints + "</gpx>");
  const std::string small = writeFile("small.gpx", "<gpx><wpt lat=\"1\" lon=\"2\"/></gpx>");
  ChildOutcome outcome = runInChild(
      [&] {
        if (importGpsFile(wide(big)) != -1 || gpsPoints != nullptr) return 1;
        // With the memory back, the next import works.
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_AS, &limit);
        if (importGpsFile(wide(small)) != 0 || gpsPointCount != 1) return 2;
        if (importGpsFile(wide(big)) != 0 || gpsPointCount != 60000) return 3;
        return 0;
      },
      24 * kMegabyte, 120);
  EXPECT_TRUE(outcome.exited && outcome.code == 0) << describe(outcome);
}

}  // namespace
