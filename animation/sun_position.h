// Sun position: a date and time of day become a calendar time for the sky model and the point
// where the sun stands in the zenith, from a low-precision solar ephemeris.
#pragma once

#include <cstdint>

struct SunDateTime {
  int32_t year, month, day, hour, minute, second, millisecond;
};

struct SunVector {
  double x, y, z;
};

// The sun's direction seen from the Earth's centre, negated, in Earth-fixed axes (x toward
// longitude 0 on the equator, z toward the north pole), for a universal time.
SunVector solarDirection(const SunDateTime& time);

// The calendar time `placeSun` hands to the sky model: the sun of the view (fromView 1) or the
// sun at the time of day `minutes` (year * 525,600 + day * 1,440 + minute).
SunDateTime sunCalendarTime(int32_t fromView, double minutes, double viewLatitude,
                            double viewLongitude, int32_t sunTimeZone);

// Places the sun: sets the sky model's date and the globe's sun latitude and longitude.
void placeSun(int32_t fromView, double minutes);

// The zenith point of the sun for a universal time, radians.
void sunZenithPoint(const SunDateTime& time, double& latitude, double& longitude);
