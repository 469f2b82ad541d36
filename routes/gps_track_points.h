// The imported GPS point record and the list of points that one import builds, with the small
// routines every reader shares to count, check and write points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The two passes of every reader: count the points, then write them into `gpsPoints`.
enum GpsPass : int { CountPass = 0, FillPass = 1 };

// Length of a point name in UTF-16 code units.
constexpr int kGpsNameLength = 205;

// The most points one import may hold. A record is 480 bytes, so the list stays under a
// gigabyte; a file with more points is refused like any unreadable file.
constexpr int kMaxGpsPoints = 2000000;

// The point limit in force: kMaxGpsPoints, lowered only by tests (a file over the limit need
// not then be hundreds of megabytes).
extern int gpsPointLimit;

// One imported point, in file order.
struct GpsTrackPoint {
  double latitude;    // decimal degrees, north positive
  double longitude;   // decimal degrees, east positive
  double altitude;    // the file's elevation value, unchanged
  double distance;    // distance along the track in metres (training-centre files)
  double gapBefore;   // thinning's working angle to the previous point
  double gapAfter;    // thinning's working angle to the next point
  int16_t day;
  int16_t month;
  int16_t year;
  int16_t stageStart;  // 1 on the first point of a stage
  double timeOfDay;    // seconds after midnight, as written in the file
  char16_t name[kGpsNameLength];  // zero-terminated when shorter than the field
};
static_assert(offsetof(GpsTrackPoint, latitude) == 0);
static_assert(offsetof(GpsTrackPoint, longitude) == 8);
static_assert(offsetof(GpsTrackPoint, altitude) == 16);
static_assert(offsetof(GpsTrackPoint, distance) == 24);
static_assert(offsetof(GpsTrackPoint, gapBefore) == 32);
static_assert(offsetof(GpsTrackPoint, gapAfter) == 40);
static_assert(offsetof(GpsTrackPoint, day) == 48);
static_assert(offsetof(GpsTrackPoint, month) == 50);
static_assert(offsetof(GpsTrackPoint, year) == 52);
static_assert(offsetof(GpsTrackPoint, stageStart) == 54);
static_assert(offsetof(GpsTrackPoint, timeOfDay) == 56);
static_assert(offsetof(GpsTrackPoint, name) == 64);
static_assert(sizeof(GpsTrackPoint) == 480);

// The points of the running import; allocated by `importGpsFile`, freed by the caller
// (`freeGpsPoints`).
extern GpsTrackPoint* gpsPoints;
// Points counted or written by the last pass.
extern int gpsPointCount;
// Stages counted by the last pass.
extern int gpsStageCount;
// Records the fill pass may write: the count of the count pass. `gpsPoints` holds two more,
// which stay zero.
extern int gpsPointCapacity;

// Set when takeGpsPoint refused a point; the driver clears it before each pass and refuses
// the file when a pass ends with it set.
extern bool gpsPointRefused;
// Set with gpsPointRefused when the reason was the point limit: the file holds more points
// than an import may have. Cleared with it.
extern bool gpsPointLimitReached;

// Frees `gpsPoints` and empties the list.
void freeGpsPoints();

// True when a latitude and longitude can be a track point: finite, latitude within ±90 and
// longitude within ±360. Anything else is a broken file, never a point.
bool isValidGpsPosition(double latitude, double longitude);

// Counts one point of a pass. In the fill pass it also copies `point` into the next record.
// False when the point cannot be taken: the count pass went past gpsPointLimit, or the fill
// pass met more points than were counted (the file changed between the passes). The reader
// then stops and the driver refuses the file.
bool takeGpsPoint(GpsPass pass, const GpsTrackPoint& point);

// Counts `count` points at once in a count pass; false (and gpsPointRefused) when that goes
// past gpsPointLimit.
bool countGpsPoints(std::size_t count);

// Copies UTF-8 text into a point name: at most kGpsNameLength UTF-16 units, a full field
// without terminator, never half a surrogate pair; the rest of the field is zero.
void setGpsPointName(GpsTrackPoint& point, std::string_view utf8);

// True when `text` ends with `suffix`, each character compared after lower-casing (ASCII).
bool endsWithNoCase(std::u16string_view text, std::u16string_view suffix);

// The month number of a three-letter month name. `capitals` selects "JAN".."NOV", else
// "Jan".."Nov"; the first match gives 1 to 11, anything else 12. Exactly three characters are
// compared: callers pass the three characters they cut from their field.
int monthFromName(std::string_view name, bool capitals);

// Plane-vector routines on (latitude, longitude) pairs, used by the point thinning.
double dotProduct2(const GpsTrackPoint& a, const GpsTrackPoint& b);
double vectorLength2(const GpsTrackPoint& a);
double angleBetween2(const GpsTrackPoint& a, const GpsTrackPoint& b);
