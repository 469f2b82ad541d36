// The sky's observer record: place, date and time of the observer and the computed places of
// the Sun, the Moon and the planets, with the calendar helpers that fill its date and time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace osgEphemeris {

// A local date and time in the C library's broken-down layout (the order of struct tm).
struct CalendarTime {
  int32_t second;       // 0-60
  int32_t minute;       // 0-59
  int32_t hour;         // 0-23
  int32_t dayOfMonth;   // 1-31
  int32_t month;        // 0-11
  int32_t year;         // years since 1900
  int32_t weekday;      // 0-6, Sunday 0
  int32_t dayOfYear;    // 0-365
  int32_t daylightSaving;  // > 0 in effect, 0 not, < 0 unknown
};
static_assert(sizeof(CalendarTime) == 36, "CalendarTime is nine 32-bit fields");

// One body's computed place; angles in radians.
struct BodyEphemeris {
  char name[64];
  double rightAscension;
  double declination;
  double magnitude;
  double azimuth;   // from north through east, 0 ... 2 pi
  double altitude;  // above the horizon
};
static_assert(sizeof(BodyEphemeris) == 104, "BodyEphemeris is 104 bytes");

// Entries of the record's body table.
enum BodyEntry {
  SunEntry,
  MoonEntry,
  MercuryEntry,
  VenusEntry,
  MarsEntry,
  JupiterEntry,
  SaturnEntry,
  UranusEntry,
  NeptuneEntry,
  PlutoEntry
};

// The observer record, 1,344 bytes.
struct EphemerisData {
  uint64_t address;      // the block's mapping address; kept 0 (no address is published)
  uint64_t size;         // 1344
  double latitude;       // degrees, north positive
  double longitude;      // degrees, east positive
  double altitude;       // metres above the ellipsoid
  float turbidity;       // handed to the sky dome
  CalendarTime dateTime; // local date and time of the sky
  double dayNumber;      // days since 1899 December 31, 12:00 UT
  double localSiderealTime;  // hours, 0 <= value < 24
  BodyEphemeris data[10];
  uint8_t reserved[208];
};
static_assert(sizeof(EphemerisData) == 1344, "EphemerisData is 1,344 bytes");
static_assert(offsetof(EphemerisData, turbidity) == 40, "turbidity at 40");
static_assert(offsetof(EphemerisData, dateTime) == 44, "date and time at 44");
static_assert(offsetof(EphemerisData, dayNumber) == 80, "day number at 80");
static_assert(offsetof(EphemerisData, localSiderealTime) == 88, "sidereal time at 88");
static_assert(offsetof(EphemerisData, data) == 96, "bodies at 96");
static_assert(offsetof(EphemerisData, reserved) == 1136, "reserved from 1136");

// The process's one observer record, opened on first use and kept for the life of the process
// (every sky model shares it). Its file lives in a private per-user folder. nullptr only
// when no memory could be mapped.
EphemerisData* openEphemerisData();
// The path of the record's file ("" when it lives in anonymous memory or is not open yet).
const std::string& ephemerisDataPath();

// Builds a local calendar time from year, month 1-12, day, hour, minute, second and
// normalises it as the C library does (hour 24 becomes 0 of the next day).
CalendarTime makeCalendarTime(int year, int month, int day, int hour, int minute, int second);
// The current local time of the process.
void calendarNow(CalendarTime& t);
void setCalendarHour(CalendarTime& t, int hour);
void setCalendarMinute(CalendarTime& t, int minute);
void setCalendarSecond(CalendarTime& t, int second);
// Normalises the fields as a local broken-down time (mktime's rules).
void normaliseCalendarTime(CalendarTime& t);

// Days since 1899 December 31, 12:00 UT of a local time, shifted by the process's standard
// time-zone offset (no daylight-saving correction); no Gregorian correction before
// 1582 October 15.
double dayNumber(const CalendarTime& t);

}  // namespace osgEphemeris
