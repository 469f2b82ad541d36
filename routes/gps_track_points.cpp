// The imported GPS point record and the list of points that one import builds, with the small
// routines every reader shares to count, check and write points.
#include "routes/gps_track_points.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/text.h"

GpsTrackPoint* gpsPoints = nullptr;
int gpsPointCount = 0;
int gpsStageCount = 0;
int gpsPointCapacity = 0;
bool gpsPointRefused = false;
bool gpsPointLimitReached = false;
int gpsPointLimit = kMaxGpsPoints;

namespace {

// The limit as the passes apply it: never above what the list may hold.
int pointLimit() { return std::clamp(gpsPointLimit, 0, kMaxGpsPoints); }

void refuseOverLimit() {
  gpsPointRefused = true;
  gpsPointLimitReached = true;
}

}  // namespace

void freeGpsPoints() {
  std::free(gpsPoints);
  gpsPoints = nullptr;
  gpsPointCount = 0;
  gpsPointCapacity = 0;
}

bool isValidGpsPosition(double latitude, double longitude) {
  return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90.0 &&
         latitude <= 90.0 && longitude >= -360.0 && longitude <= 360.0;
}

bool takeGpsPoint(GpsPass pass, const GpsTrackPoint& point) {
  if (pass == CountPass) {
    if (gpsPointCount >= pointLimit()) {
      refuseOverLimit();
      return false;
    }
    ++gpsPointCount;
    return true;
  }
  if (!gpsPoints || gpsPointCount >= gpsPointCapacity) {
    gpsPointRefused = true;
    return false;
  }
  std::memcpy(&gpsPoints[gpsPointCount], &point, sizeof point);
  ++gpsPointCount;
  return true;
}

bool countGpsPoints(std::size_t count) {
  if (count > static_cast<std::size_t>(std::max(pointLimit() - gpsPointCount, 0))) {
    refuseOverLimit();
    return false;
  }
  gpsPointCount += static_cast<int>(count);
  return true;
}

void setGpsPointName(GpsTrackPoint& point, std::string_view utf8) {
  std::u16string wide = platform::utf8ToUtf16(utf8);
  std::size_t n = wide.size() < static_cast<std::size_t>(kGpsNameLength)
                      ? wide.size()
                      : static_cast<std::size_t>(kGpsNameLength);
  // A cut between the two halves of a surrogate pair would leave half a character.
  if (n < wide.size() && n > 0 && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) --n;
  std::memset(point.name, 0, sizeof point.name);
  std::memcpy(point.name, wide.data(), n * sizeof(char16_t));
}

bool endsWithNoCase(std::u16string_view text, std::u16string_view suffix) {
  if (text.size() < suffix.size()) return false;
  auto lower = [](char16_t c) -> char16_t { return (c >= u'A' && c <= u'Z') ? c + 32 : c; };
  std::size_t start = text.size() - suffix.size();
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    if (lower(text[start + i]) != lower(suffix[i])) return false;
  }
  return true;
}

int monthFromName(std::string_view name, bool capitals) {
  static const char* const upper[11] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV"};
  static const char* const mixed[11] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov"};
  if (name.size() != 3) return 12;
  const char* const* names = capitals ? upper : mixed;
  for (int m = 0; m < 11; ++m) {
    if (name == names[m]) return m + 1;
  }
  return 12;
}

double dotProduct2(const GpsTrackPoint& a, const GpsTrackPoint& b) {
  return a.latitude * b.latitude + a.longitude * b.longitude;
}

double vectorLength2(const GpsTrackPoint& a) { return std::sqrt(dotProduct2(a, a)); }

double angleBetween2(const GpsTrackPoint& a, const GpsTrackPoint& b) {
  double la = vectorLength2(a), lb = vectorLength2(b);
  if (la == 0.0 || lb == 0.0) return 0.0;  // a point at 0/0 has no direction
  // Rounding can push the cosine of two equal vectors just past 1, where acos has no value.
  double c = dotProduct2(a, b) / la / lb;
  return std::acos(c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c));
}
