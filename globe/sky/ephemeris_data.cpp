// The observer record and the calendar helpers.
#include "globe/sky/ephemeris_data.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/private_block.h"

namespace osgEphemeris {

namespace {

// Keeps one zeroed observer record per process, and turns local calendar fields into the day
// number that the sky formulas take. The record is mapped under a once flag, so later callers get
// the same pointer, or the same null if the mapping failed. The calendar helpers pass through
// struct tm, where the C library carries out-of-range fields, and dayNumber relies on that
// carrying after it has shifted the time zone.
constexpr size_t kRecordBytes = 1344;

std::once_flag recordOnce;
EphemerisData* record = nullptr;
std::string recordPath;

void toTm(const CalendarTime& c, std::tm& t) {
  std::memset(&t, 0, sizeof t);
  t.tm_sec = c.second;
  t.tm_min = c.minute;
  t.tm_hour = c.hour;
  t.tm_mday = c.dayOfMonth;
  t.tm_mon = c.month;
  t.tm_year = c.year;
  t.tm_wday = c.weekday;
  t.tm_yday = c.dayOfYear;
  t.tm_isdst = c.daylightSaving;
}

void fromTm(const std::tm& t, CalendarTime& c) {
  c.second = t.tm_sec;
  c.minute = t.tm_min;
  c.hour = t.tm_hour;
  c.dayOfMonth = t.tm_mday;
  c.month = t.tm_mon;
  c.year = t.tm_year;
  c.weekday = t.tm_wday;
  c.dayOfYear = t.tm_yday;
  c.daylightSaving = t.tm_isdst;
}

}  // namespace

EphemerisData* openEphemerisData() {
  std::call_once(recordOnce, [] {
    // The file is 8 bytes longer than the record: the size value sits once more behind it.
    void* p = platform::mapPrivateFileBlock("EphemerisData.shm", kRecordBytes, kRecordBytes + 8,
                                            &recordPath);
    if (!p) return;
    record = static_cast<EphemerisData*>(p);
    // Whatever the block held before is dropped, so place and date are zero until a caller sets
    // them.
    std::memset(record, 0, kRecordBytes);
    record->address = 0;
    record->size = kRecordBytes;
    if (!recordPath.empty()) {
      // Offset 1344 of the file holds the size again, outside the mapped record.
      if (std::FILE* f = std::fopen(recordPath.c_str(), "r+b")) {
        uint64_t size = kRecordBytes;
        if (std::fseek(f, static_cast<long>(kRecordBytes), SEEK_SET) == 0)
          std::fwrite(&size, sizeof size, 1, f);
        std::fclose(f);
      }
    }
  });
  return record;
}

const std::string& ephemerisDataPath() { return recordPath; }

void normaliseCalendarTime(CalendarTime& c) {
  std::tm t;
  toTm(c, t);
  std::mktime(&t);
  fromTm(t, c);
}

CalendarTime makeCalendarTime(int year, int month, int day, int hour, int minute, int second) {
  CalendarTime c{};
  c.second = second;
  c.minute = minute;
  c.hour = hour;
  c.dayOfMonth = day;
  c.month = month - 1;
  c.year = year - 1900;
  c.weekday = -1;
  c.dayOfYear = -1;
  // With -1, mktime decides from the zone's rules whether daylight saving applies.
  c.daylightSaving = -1;
  normaliseCalendarTime(c);
  return c;
}

void calendarNow(CalendarTime& c) {
  std::time_t now = std::time(nullptr);
  std::tm t;
  localtime_r(&now, &t);
  fromTm(t, c);
}

void setCalendarHour(CalendarTime& t, int hour) {
  t.hour = hour;
  normaliseCalendarTime(t);
}

void setCalendarMinute(CalendarTime& t, int minute) {
  t.minute = minute;
  normaliseCalendarTime(t);
}

void setCalendarSecond(CalendarTime& t, int second) {
  t.second = second;
  normaliseCalendarTime(t);
}

double dayNumber(const CalendarTime& local) {
  CalendarTime c = local;
  tzset();
  // timezone counts seconds west of UTC, so adding it leads to universal time: at 18000, 20:00
  // becomes 25:00, which the next line carries to 01:00 of the following day.
  c.second += static_cast<int32_t>(timezone);
  normaliseCalendarTime(c);
  const double D = c.dayOfMonth + c.hour / 24.0 + c.minute / 1440.0 + c.second / 86400.0;
  const int m = c.month + 1;
  const int y = c.year + 1900;
  int Y = y < 0 ? y + 1 : y;
  int M = m;
  // January and February count as months 13 and 14 of the year before, which puts the leap day
  // last. 2000 January 1, 0:00 gives M 13, Y 1999, B -13, C 36109 and E 428, so the result is
  // 36524.5.
  if (m < 3) {
    M = m + 12;
    Y -= 1;
  }
  int B = 0;
  if (!(y < 1582 || (y == 1582 && m < 10) || (y == 1582 && m == 10 && D < 15))) {
    const int A = Y / 100;
    B = 2 - A + A / 4;
  }
  const double C = Y < 0 ? std::trunc(365.25 * Y - 0.75) - 694025.0 : std::trunc(365.25 * Y) - 694025.0;
  const double E = std::trunc(30.6001 * (M + 1));
  return B + C + E + D - 0.5;
}

}  // namespace osgEphemeris
