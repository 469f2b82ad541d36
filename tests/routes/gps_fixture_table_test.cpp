// Every GPS fixture file, as devices and programs write them, through the import driver:
// point count, stages, first and last positions, heights, times and stage marks.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "routes/gps_import.h"
#include "tests/routes/gps_test_support.h"

namespace {

struct ExpectedPoint {
  double latitude;
  double longitude;
  // Altitude, date and time are expected as 0 where the fixture supplies none.
  double altitude;
  int year, month, day;
  // Seconds since midnight: 14:35:09 is 14 * 3600 + 35 * 60 + 9 = 52509.
  double timeOfDay;
};

struct FixtureCase {
  const char* file;
  int points;
  // Compared with gpsStageCount and independent of the marks below: mapsource_waypoints.gpx has 1
  // stage and no mark, gx_tracks.kml has 3 stages and marks only at 0 and 3.
  int stages;
  ExpectedPoint first;
  ExpectedPoint last;
  std::vector<int> stageStarts;  // indices of the points with stageStart 1
  // An empty string is still checked and demands a point without a name.
  const char16_t* firstName;     // nullptr: not checked
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FixtureCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.file; }

class GpsFixtureTable : public ::testing::TestWithParam<FixtureCase> {
 protected:
  // Runs even when an ASSERT ends the test early, so one fixture's global point list does not
  // outlive its test.
  void TearDown() override { freeGpsPoints(); }
};

void expectPoint(const GpsTrackPoint& got, const ExpectedPoint& want, const char* which) {
  // The helper runs twice per fixture; the trace tells in a failure message which of the two
  // points was wrong.
  SCOPED_TRACE(which);
  // The tolerance covers expected values written with six decimals: 11.516667 stands for 11 + 31 /
  // 60 and is about 3.3e-7 off.
  EXPECT_NEAR(got.latitude, want.latitude, 1e-6);
  EXPECT_NEAR(got.longitude, want.longitude, 1e-6);
  EXPECT_NEAR(got.altitude, want.altitude, 1e-9);
  EXPECT_EQ(got.year, want.year);
  EXPECT_EQ(got.month, want.month);
  EXPECT_EQ(got.day, want.day);
  EXPECT_EQ(got.timeOfDay, want.timeOfDay);
}

TEST_P(GpsFixtureTable, ImportsPointsStagesAndValues) {
  const FixtureCase& c = GetParam();
  ASSERT_EQ(importGpsFile(wide(gpsFixturePath(c.file))), 0);
  // ASSERT, because the count is used as an index below. Each row of the table expects at least
  // one point, so the index of the last point cannot be -1.
  ASSERT_EQ(gpsPointCount, c.points);
  EXPECT_EQ(gpsStageCount, c.stages);
  ASSERT_NE(gpsPoints, nullptr);
  expectPoint(gpsPoints[0], c.first, "first point");
  expectPoint(gpsPoints[gpsPointCount - 1], c.last, "last point");
  std::vector<int> marks;
  for (int i = 0; i < gpsPointCount; ++i) {
    // Collecting indices lets one comparison check the number, position and order of the marks;
    // marks on points 0 and 3 give {0, 3}.
    if (gpsPoints[i].stageStart) marks.push_back(i);
    EXPECT_TRUE(std::isfinite(gpsPoints[i].latitude) && std::fabs(gpsPoints[i].latitude) <= 90);
  }
  EXPECT_EQ(marks, c.stageStarts);
  if (c.firstName) {
    // Both sides are wrapped in strings so that the characters are compared and not the addresses.
    EXPECT_EQ(std::u16string(gpsPoints[0].name), std::u16string(c.firstName));
  }
  // The two spare records after the list stay empty.
  EXPECT_EQ(gpsPoints[gpsPointCount].latitude, 0.0);
  EXPECT_EQ(gpsPoints[gpsPointCount + 1].stageStart, 0);
}

// Rows with a sum over 60 convert degrees and minutes, so 47 + 17.11399 / 60 is about 47.285233.
// RMC sentences carry a two-digit year, and the expected 2094 and 2098 pin that 94 and 98 are
// placed in the 2000s. A new fixture needs a row here, with its marks given as zero-based point
// indices.
const FixtureCase fixtureCases[] = {
    {"garmin_gpx11_two_segments.gpx", 5, 2,
     {47.2635, 11.3912, 574.0, 2011, 8, 5, 52509},
     {47.269, 11.4033, 592.8, 2011, 8, 5, 15 * 3600 + 2 * 60 + 10},
     {0, 3}, u""},
    {"gpx10_track.gpx", 4, 1,
     {-33.8688, 151.2093, 12.5, 2009, 6, 2, 7 * 3600 + 55 * 60 + 12},
     {-33.8615, -0.2043, -3.5, 2009, 6, 2, 8 * 3600 + 60 + 5},
     {0}, nullptr},
    {"basecamp_route_shape_points.gpx", 6, 3,
     {46.5, 8.0, 800, 2012, 5, 1, 8 * 3600},
     {46.53, 8.03, 0, 0, 0, 0, 0},
     {0, 4, 5}, u"A"},
    {"mapsource_waypoints.gpx", 3, 1,
     {47.2635, 11.3912, 574, 2011, 8, 5, 52500},
     {47.31, 11.46, 0, 2010, 12, 24, 8 * 3600 + 5 * 60},
     {}, u"H\u00fctte am Berg"},
    {"garmin_activity_two_laps.tcx", 3, 1,
     {48.1372, 11.5755, 519.6, 2013, 7, 14, 6 * 3600 + 12 * 60 + 40},
     {48.145, 11.59, 525.25, 2013, 7, 14, 6 * 3600 + 20 * 60},
     {}, nullptr},
    {"garmin_course.tcx", 2, 1,
     {45.4642, 9.19, 122, 2014, 3, 2, 36000},
     {45.47, 9.2, 124, 2014, 3, 2, 36060},
     {}, nullptr},
    {"training_center_course.crs", 3, 1,
     {51.5007, -0.1246, 10, 2010, 9, 18, 32400},
     {51.5014, -0.1419, 12.5, 2010, 9, 18, 32460},
     {}, nullptr},
    {"gps_receiver.log", 4, 1,
     {48.1173, 11.516667, 0, 2094, 3, 23, 45319},
     {-(37 + 51.65 / 60), -(145 + 7.36 / 60), 0, 2098, 9, 13, 8 * 3600 + 18 * 60 + 36},
     {}, nullptr},
    {"gnss_receiver.txt", 3, 1,
     {47 + 17.11399 / 60, 8 + 33.91590 / 60, 0, 2021, 5, 15, 10 * 3600 + 15 * 60 + 2},
     {47 + 17.116 / 60, 8 + 33.918 / 60, 0, 2021, 5, 15, 10 * 3600 + 15 * 60 + 4},
     {}, nullptr},
    {"plain_points.txt", 3, 1,
     {47.2635, 11.3912, 574, 2011, 8, 5, 0},
     {47.27, 11.4, 601.5, 2011, 8, 6, 0},
     {}, nullptr},
    {"track_with_rmc_and_plain_lines.txt", 1, 1,
     {48.1173, 11.516667, 0, 2094, 3, 23, 45319},
     {48.1173, 11.516667, 0, 2094, 3, 23, 45319},
     {}, nullptr},
    {"garmin_pcx5.trk", 4, 1,
     {47.2635, 11.3912, 574, 2011, 8, 5, 52509},
     {-33.8688, -151.2093, -2, 2010, 12, 24, 86399},
     {}, nullptr},
    {"points.tk", 3, 1,
     {47.1, 11.2, 0, 0, 0, 0, 0},
     {47.2, 11.3, 0, 0, 0, 0, 0},
     {}, nullptr},
    {"top50_overlay.ovl", 2, 1,
     {47.26, 11.39, 0, 0, 0, 0, 0},
     {47.27, 11.40, 0, 0, 0, 0, 0},
     {}, nullptr},
    {"g7towin.g7t", 3, 1,
     {47.2635, 11.3912, 574, 2011, 8, 5, 52509},
     {40.7128, -74.006, 0, 2011, 1, 3, 28800},
     {}, nullptr},
    {"google_earth_paths.kml", 5, 2,
     {47.3, 8.5, 410, 0, 0, 0, 0},
     {46.8, 9.83, 0, 0, 0, 0, 0},
     {0, 3}, u"Z\u00fcrich \u2013 Chur"},
    {"gx_tracks.kml", 5, 3,
     {37.371915, -122.207881, 156, 0, 0, 0, 0},
     {37.371, -122.211, 151, 0, 0, 0, 0},
     {0, 3}, u"Morning run"},
    {"earth_tour.kml", 2, 1,
     {48.8584, 2.2945, 300, 0, 0, 0, 0},
     {51.5007, -0.1246, 96, 0, 0, 0, 0},
     {0}, u""},
    {"my_maps_folders.kml", 9, 5,
     {41.9028, 12.4964, 0, 0, 0, 0, 0},
     {40.6, 14.3, 0, 0, 0, 0, 0},
     {0, 2, 4, 6, 7}, u"Walk"},
    {"points_only.kml", 3, 3,
     {48.2082, 16.3738, 171, 0, 0, 0, 0},
     {48.3069, 14.2858, 266, 0, 0, 0, 0},
     {0, 1, 2}, u"Vienna"},
    {"bare_placemark_multigeometry.kml", 3, 1,
     {46.0, 7.0, 1000, 0, 0, 0, 0},
     {46.2, 7.2, 1200, 0, 0, 0, 0},
     {0}, u"Border"},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, GpsFixtureTable, ::testing::ValuesIn(fixtureCases),
                         [](const ::testing::TestParamInfo<FixtureCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "gx_tracks.kml" becomes "gx_tracks_kml". Names must also be
                           // unique, so two files may not differ in punctuation alone.
                           std::string name = info.param.file;
                           for (char& ch : name) {
                             // The cast is needed because std::isalnum is undefined for negative
                             // char values.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST(GpsFixtureFiles, EmptyTrackSegmentCountsAStageWithoutPoints) {
  // A file without points is still a success, and its segment is counted although nothing follows
  // it. This test has no fixture class, so it releases the list itself.
  ASSERT_EQ(importGpsFile(wide(gpsFixturePath("empty_segment.gpx"))), 0);
  EXPECT_EQ(gpsPointCount, 0);
  EXPECT_EQ(gpsStageCount, 1);
  freeGpsPoints();
}

TEST(GpsFixtureFiles, TrainingCentreDistancesAreCarried) {
  ASSERT_EQ(importGpsFile(wide(gpsFixturePath("garmin_activity_two_laps.tcx"))), 0);
  ASSERT_EQ(gpsPointCount, 3);
  EXPECT_DOUBLE_EQ(gpsPoints[1].distance, 140.5);
  EXPECT_DOUBLE_EQ(gpsPoints[2].distance, 2100.0);
  // Both imports fill the same global list, so the first one is released before the second starts.
  freeGpsPoints();
  // A course file keeps the trackpoint without a position at 0/0, with its distance.
  ASSERT_EQ(importGpsFile(wide(gpsFixturePath("training_center_course.crs"))), 0);
  ASSERT_EQ(gpsPointCount, 3);
  // The zeros are a placeholder and no real position. The point has to stay in the list, since
  // dropping it would lose its distance and shift the index of the point after it.
  EXPECT_EQ(gpsPoints[1].latitude, 0.0);
  EXPECT_EQ(gpsPoints[1].longitude, 0.0);
  EXPECT_DOUBLE_EQ(gpsPoints[1].distance, 55.0);
  freeGpsPoints();
}

TEST(GpsFixtureFiles, RouteShapePointsFollowTheirRoutePointWithoutNames) {
  ASSERT_EQ(importGpsFile(wide(gpsFixturePath("basecamp_route_shape_points.gpx"))), 0);
  ASSERT_EQ(gpsPointCount, 6);
  // The shape points at 2 and 3 come right after B and carry empty names. The table expects marks
  // at 0, 4 and 5 for this file, so they start no stage either.
  const char16_t* names[] = {u"A", u"B", u"", u"", u"C", u"D"};
  const double latitudes[] = {46.5, 46.51, 46.512, 46.515, 46.52, 46.53};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(std::u16string(gpsPoints[i].name), names[i]) << i;
    EXPECT_NEAR(gpsPoints[i].latitude, latitudes[i], 1e-9) << i;
  }
  freeGpsPoints();
}

}  // namespace
