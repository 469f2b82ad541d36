// Sun position from date and time of day.
#include "animation/sun_position.h"

#include <cmath>

#include "animation/camera_evaluation.h"
#include "globe/sky/sky_settings.h"
#include "model/project_settings.h"

namespace {
// Turns a date and time of day into a sky date and the point on the globe where the sun stands
// overhead. placeSun reads the viewpoint, lets sunCalendarTime build a universal time from either
// the view or the project's minute count, hands that to the sky model, and passes the same time
// through sunZenithPoint and solarDirection. Years have 365 days while the minute count is
// decoded, but the Julian day sum follows the Gregorian calendar. View angles are in degrees, the
// resulting sun angles in radians.
constexpr double kDeg = 3.14159265358979323846 / 180.0;
const int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Month (1..12) and day of the month (1..31) of a day index 0..364 of a 365-day year.
void monthAndDay(int32_t dayIndex, int32_t& month, int32_t& day) {
  month = 1;
  int32_t d = dayIndex;
  // The month test comes first so that the table is never read past its twelfth entry. Index 90
  // loses 31, 28 and 31 and ends as April 1.
  while (month <= 12 && d >= kMonthLengths[month - 1]) {
    d -= kMonthLengths[month - 1];
    ++month;
  }
  if (month > 12) month = 12;  // day indices beyond 364 stay in December
  day = d + 1;
}

// An angle in degrees of longitude as hours, minutes, seconds and milliseconds of time.
struct ClockOffset {
  int32_t hours, minutes, seconds, milliseconds;
};

// The sign is dropped here and applied by the caller. One hour is 15 degrees and one minute 0.25,
// so 37.6 degrees gives 2 h 30 min 24 s.
ClockOffset splitLongitude(double degrees) {
  ClockOffset o{};
  double rest = std::fabs(degrees);
  o.hours = static_cast<int32_t>(rest / 15.0);
  rest -= o.hours * 15.0;
  o.minutes = static_cast<int32_t>(rest / 0.25);
  rest -= o.minutes * 0.25;
  o.seconds = static_cast<int32_t>(rest / 0.0041666666);
  rest -= o.seconds * 0.0041666666;
  o.milliseconds = static_cast<int32_t>(rest / 4.1666666e-6);
  return o;
}

// Carries milliseconds, seconds and minutes into the next field; the hour into the day.
void carry(SunDateTime& t, bool hourIntoDay) {
  // Each field is corrected by one unit at most, which is enough because callers add or subtract
  // one split offset. The order runs from the smallest field up, as a carry can push the next
  // field out of range.
  if (t.millisecond < 0) { t.millisecond += 1000; --t.second; }
  if (t.millisecond > 999) { t.millisecond -= 1000; ++t.second; }
  if (t.second < 0) { t.second += 60; --t.minute; }
  if (t.second > 59) { t.second -= 60; ++t.minute; }
  if (t.minute < 0) { t.minute += 60; --t.hour; }
  if (t.minute > 59) { t.minute -= 60; ++t.hour; }
  if (t.hour >= 24) { t.hour -= 24; if (hourIntoDay) ++t.day; }
  if (t.hour < 0) { t.hour += 24; if (hourIntoDay) --t.day; }
}
}  // namespace

SunVector solarDirection(const SunDateTime& t) {
  int32_t Y = t.year, M = t.month;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  if (M <= 2) {
    Y -= 1;
    M += 12;
  }
  const double B = 2.0 - std::floor(Y / 100.0) + std::floor(Y / 400.0);
  // Noon on 1 January 2000 gives 2452653 + 428 + 1 + 0.5 - 13 - 1524.5 = 2451545, so n is 0. The
  // day enters linearly, so a day 0 or 32 left by carry still lands on the neighbouring date.
  const double JD = std::floor(365.25 * (Y + 4716)) + std::floor(30.6 * (M + 1)) + t.day +
                    t.hour / 24.0 + t.minute / 1440.0 + t.second / 86400.0 +
                    t.millisecond / 86400000.0 + B - 1524.5;
  const double n = JD - 2451545.0;
  const double T = n / 36525.0;
  const double Ma = 357.5291 + 35999.0503 * T - 0.0001559 * T * T - 0.00000048 * T * T * T;
  const double C = (1.9146 - 0.004817 * T - 0.000014 * T * T) * std::sin(Ma * kDeg) +
                   (0.019993 - 0.000101 * T) * std::sin(2 * Ma * kDeg) +
                   0.00029 * std::sin(3 * Ma * kDeg);
  const double L0 = 280.46645 + 36000.76983 * T + 0.0003032 * T * T;
  double lambda = L0 + C;
  lambda -= 360.0 * std::trunc(lambda / 360.0);
  const double eps = 23.43929111111111 - (46.815 * T + 0.00059 * T * T - 0.001813 * T * T * T) / 3600.0;
  const double sinDelta = std::sin(eps * kDeg) * std::sin(lambda * kDeg);
  const double cosDelta = std::sqrt(1.0 - sinDelta * sinDelta);
  // The half-angle form of the arctangent keeps the right quadrant without atan2.
  const double alpha = 2.0 * std::atan(std::cos(eps * kDeg) * std::sin(lambda * kDeg) /
                                       (std::cos(lambda * kDeg) + cosDelta)) / kDeg;
  double theta = 280.46061837 + 360.98564736629 * n + 0.000387933 * T * T - T * T * T / 38710000.0;
  theta -= 360.0 * std::trunc(theta / 360.0);
  // The added 180 degrees, with the minus sign on z below, makes the vector point away from the
  // sun.
  const double H = (alpha + 180.0 - theta) * kDeg;
  return SunVector{std::cos(H) * cosDelta, std::sin(H) * cosDelta, -sinDelta};
}

void sunZenithPoint(const SunDateTime& time, double& latitude, double& longitude) {
  const SunVector v = solarDirection(time);
  // Undoes the negation of solarDirection.
  const double wx = -v.x, wy = -v.y, wz = -v.z;
  const double len = std::sqrt(wx * wx + wy * wy + wz * wz);
  latitude = std::asin(wz / len);
  longitude = std::atan2(wy, wx);
}

SunDateTime sunCalendarTime(int32_t fromView, double T, double phi, double lambda,
                            int32_t sunTimeZone) {
  SunDateTime t{};
  if (fromView == 1) {
    t.year = 2013;
    // Latitude picks the day: -90 gives index 0 (January 1), 0 gives 90 (April 1) and 90 gives 180
    // (June 30). T and sunTimeZone play no part in this branch.
    monthAndDay(180 + static_cast<int32_t>(std::trunc(phi - 90.0)), t.month, t.day);
    const ClockOffset o = splitLongitude(lambda / 1.0);
    if (lambda < 0) {
      t.hour = 12 + o.hours;
      t.minute = o.minutes;
      t.second = o.seconds;
      t.millisecond = o.milliseconds;
    } else {
      t.hour = 10 - o.hours;
      t.minute = -o.minutes;
      t.second = -o.seconds;
      t.millisecond = -o.milliseconds;
    }
    // The date stands for the latitude here, so an hour that wraps must not move it.
    carry(t, false);
    return t;
  }
  const double year = std::floor(T / 525600.0);
  const double dayIndex = std::floor((T - year * 525600.0) / 1440.0);
  // With T = 2013 * 525600 + 90 * 1440 + 750.5, m is 750.5, which becomes 12:30:30 on April 1.
  const double m = T - (year * 365.0 + dayIndex) * 1440.0;
  t.year = static_cast<int32_t>(year);
  monthAndDay(static_cast<int32_t>(dayIndex), t.month, t.day);
  const double ms = (m - std::floor(m)) * 60000.0;
  t.second = static_cast<int32_t>(ms / 1000.0);
  t.millisecond = static_cast<int32_t>(ms - t.second * 1000.0);
  const int32_t whole = static_cast<int32_t>(std::floor(m));
  t.hour = whole / 60;
  t.minute = whole % 60;
  if (sunTimeZone == 0) {
    // Local mean time at the viewed longitude: universal time = local - longitude / 15 hours.
    const ClockOffset o = splitLongitude(lambda);
    // West is negative, so its offset is added: 22:00 at longitude -75 becomes 27:00, which carry
    // turns into 03:00 of the next day.
    const int32_t sign = lambda < 0 ? -1 : 1;
    t.hour -= sign * o.hours;
    t.minute -= sign * o.minutes;
    t.second -= sign * o.seconds;
    t.millisecond -= sign * o.milliseconds;
    carry(t, true);
  }
  return t;
}

void placeSun(int32_t fromView, double minutes) {
  double lat, lon, dist, heading, pitch, roll;
  // The viewpoint read lifts a camera closer than range 500 back to 500.
  readViewpoint(lat, lon, dist, heading, pitch, roll);
  const SunDateTime t =
      sunCalendarTime(fromView, minutes, lat, lon, projectSettings.sunTimeZone);
  setSkyCalendarTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
  double sunLat, sunLon;
  sunZenithPoint(t, sunLat, sunLon);
  setSunPosition(sunLat, sunLon);
}
