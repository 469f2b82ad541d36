/*
 * Checks where the sun stands overhead for a given time, how a time of day or a view becomes a
 * calendar time, and what placing the sun does to the sky model and the camera. The last test runs
 * the whole path: a minute count goes into placeSun, and the date, the sun's latitude and the
 * camera distance are read back.
 */
#include <cmath>

#include "animation_fixture.h"
#include "globe/sky/ephemeris_data.h"
#include "globe/sky/ephemeris_model.h"
#include "globe/viewpoint.h"

using SunPosition = AnimationTest;

namespace {
// Degrees per radian: the sun positions come back in radians, the expected values are in degrees.
constexpr double kDeg = 180.0 / 3.14159265358979323846;
}

TEST_F(SunPosition, ZenithPointsOfTheWorkedDates) {
  struct Case {
    SunDateTime time;
    double latitude, longitude;
  } cases[] = {
      {{2000, 1, 1, 12, 0, 0, 0}, -23.03, 0.83},
      {{2013, 6, 21, 12, 0, 0, 0}, 23.44, 0.46},
  };
  for (const auto& c : cases) {
    double lat, lon;
    sunZenithPoint(c.time, lat, lon);
    EXPECT_NEAR(lat * kDeg, c.latitude, 0.01) << c.time.year;
    EXPECT_NEAR(lon * kDeg, c.longitude, 0.01) << c.time.year;
  }
}

// Minutes count in years of 365 days, 525,600 minutes each, without leap days. At 15E local time
// is one hour ahead, so 00:30 becomes 23:30 of day 0 in January; the date is not carried back to
// 31 December.
TEST_F(SunPosition, TimesOfDayBecomeCalendarTimes) {
  struct Case {
    const char* what;
    int32_t fromView;
    double minutes, viewLat, viewLon;
    int32_t zone;
    int32_t month, day, hour, minute;
  } cases[] = {
      {"1 January 2013 UT", 0, 2013.0 * 525600, 0, 50, 1, 1, 1, 0, 0},
      {"local 00:30 at 15E is the day before", 0, 2013.0 * 525600 + 30, 0, 15, 0, 1, 0, 23, 30},
      {"view sun at the equator", 1, 0, 0, 0, 0, 4, 1, 10, 0},
      {"view sun at the north pole", 1, 0, 90, 0, 0, 6, 30, 10, 0},
      {"view sun at the south pole", 1, 0, -90, 0, 0, 1, 1, 10, 0},
      {"view sun at 30W is local noon", 1, 0, 0, -30, 0, 4, 1, 14, 0},
      {"view sun at 30E", 1, 0, 0, 30, 0, 4, 1, 8, 0},
  };
  for (const auto& c : cases) {
    const SunDateTime t = sunCalendarTime(c.fromView, c.minutes, c.viewLat, c.viewLon, c.zone);
    EXPECT_EQ(t.month, c.month) << c.what;
    EXPECT_EQ(t.day, c.day) << c.what;
    EXPECT_EQ(t.hour, c.hour) << c.what;
    EXPECT_EQ(t.minute, c.minute) << c.what;
    EXPECT_EQ(t.second, 0) << c.what;
    EXPECT_EQ(t.millisecond, 0) << c.what;
  }
  EXPECT_EQ(sunCalendarTime(0, 2013.0 * 525600, 0, 0, 1).year, 2013);
  EXPECT_EQ(sunCalendarTime(1, 0, 0, 0, 0).year, 2013);
}

TEST_F(SunPosition, PlacingTheSunLiftsACloseCameraAndReportsTheZenith) {
  WindowlessGlobe globe;
  osg::ref_ptr<osgEphemeris::EphemerisModel> sky = new osgEphemeris::EphemerisModel;
  globe.earth->skyModel = sky;
  setViewpoint(0, 0, 300, 0, 90, 0, false);
  projectSettings.sunTimeZone = 1;
  // Day index 171 counts from 0: 151 days up to the end of May plus 20 gives 21 June.
  placeSun(0, 2013.0 * 525600 + 171 * 1440 + 12 * 60);  // 21 June 2013, 12:00 UT
  ASSERT_NE(sky->data, nullptr);
  EXPECT_EQ(sky->data->dateTime.year + 1900, 2013);
  EXPECT_EQ(sky->data->dateTime.month + 1, 6);
  EXPECT_NEAR(globe.earth->sunLatitude * kDeg, 23.44, 0.05);
  double lat, lon, d, h, p, r;
  readViewpoint(lat, lon, d, h, p, r);
  // The camera was set at 300 and must have been lifted to 500.
  EXPECT_NEAR(d, 500, 1e-6);
}
