// The sky's observer record and ephemeris engine: the record's layout and private file, the
// calendar helpers, the day number and sidereal time, and the places of the Sun, the Moon and
// the planets against independent formulas (NOAA's solar equations, the main terms of Meeus'
// lunar series and Standish's planetary elements), whose differences are printed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "globe/sky/ephemeris_data.h"
#include "globe/sky/ephemeris_engine.h"

namespace {

using namespace osgEphemeris;

// Dividing an angle in radians by kDeg gives degrees, multiplying degrees by it gives radians: 45
// * kDeg is about 0.7854.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

struct UtcZone {
  UtcZone() {
    setenv("TZ", "UTC", 1);
    // setenv() changes only the environment; tzset() makes the C library take the new zone into
    // use.
    tzset();
  }
};
// Built during static initialisation, so the zone is set before main() starts the first test and
// local-time conversions do not depend on the machine.
UtcZone utcForEveryTest;

double wrapDeg(double d) {
  // fmod keeps the sign of its first argument: -30 stays -30 and needs the extra turn to become
  // 330, while 750 becomes 30 directly.
  d = std::fmod(d, 360.0);
  return d < 0 ? d + 360.0 : d;
}

// Angle in degrees between two equatorial places (radians).
double separation(double ra1, double de1, double ra2, double de2) {
  // The spherical law of cosines: c is the cosine of the angle between the two directions, so
  // right ascensions on either side of 0 h need no wrapping.
  double c = std::sin(de1) * std::sin(de2) + std::cos(de1) * std::cos(de2) * std::cos(ra1 - ra2);
  // Rounding can lift c slightly above 1 when the two places coincide. acos would then return NaN
  // and the comparison with the tolerance would fail, hence the clamp.
  return std::acos(std::max(-1.0, std::min(1.0, c))) / kDeg;
}

// Ecliptic (degrees, of date) to equatorial (radians).
void eclipticToEquatorial(double lonDeg, double latDeg, double oblDeg, double& ra, double& de) {
  double l = lonDeg * kDeg, b = latDeg * kDeg, e = oblDeg * kDeg;
  // Both arguments of atan2 are already divided by cos(b), which is positive for latitudes inside
  // +/-90 degrees and so leaves the quadrant unchanged. At a latitude of exactly 90 degrees the
  // tangent has no finite value.
  ra = std::atan2(std::sin(l) * std::cos(e) - std::tan(b) * std::sin(e), std::cos(l));
  // atan2 answers from -pi to pi; the extra turn brings right ascension into 0 to 2 pi.
  if (ra < 0) ra += 2 * kPi;
  de = std::asin(std::sin(b) * std::cos(e) + std::cos(b) * std::sin(e) * std::sin(l));
}

// NOAA's solar position equations: apparent right ascension and declination.
void noaaSun(double jd, double& ra, double& de) {
  // Julian centuries from 2000 January 1, 12 h, which is Julian day 2451545.0. One century is
  // 36525 days.
  double jc = (jd - 2451545.0) / 36525.0;
  double L = wrapDeg(280.46646 + jc * (36000.76983 + jc * 0.0003032));
  double M = 357.52911 + jc * (35999.05029 - 0.0001537 * jc);
  // The equation of centre, in degrees: what has to be added to the mean longitude L because the
  // orbit is an ellipse. It swings by about 1.9 degrees either way.
  double C = std::sin(M * kDeg) * (1.914602 - jc * (0.004817 + 0.000014 * jc)) +
             std::sin(2 * M * kDeg) * (0.019993 - 0.000101 * jc) + std::sin(3 * M * kDeg) * 0.000289;
  double omega = 125.04 - 1934.136 * jc;
  // The constant 0.00569 accounts for aberration and the term in omega for nutation, which turns
  // the true longitude into the apparent one.
  double lambda = L + C - 0.00569 - 0.00478 * std::sin(omega * kDeg);
  // Nested sexagesimal: 23 degrees, 26 minutes and 21.448 seconds at jc = 0, or 23.43929 degrees.
  // The polynomial in jc is in arc seconds.
  double eps0 = 23 + (26 + (21.448 - jc * (46.815 + jc * (0.00059 - jc * 0.001813))) / 60) / 60;
  double eps = eps0 + 0.00256 * std::cos(omega * kDeg);
  // The Sun's ecliptic latitude never exceeds about an arc second, so 0 is exact enough here.
  eclipticToEquatorial(lambda, 0, eps, ra, de);
}

// The largest terms of Meeus' lunar series (geocentric, of date).
void meeusMoon(double jd, double& ra, double& de) {
  double T = (jd - 2451545.0) / 36525.0;
  // Lp remains in degrees because the series is added to it in degrees. D, M, Mp and F are
  // converted to radians because they are only used inside sines.
  double Lp = 218.3164477 + 481267.88123421 * T, D = (297.8501921 + 445267.1114034 * T) * kDeg;
  double M = (357.5291092 + 35999.0502909 * T) * kDeg, Mp = (134.9633964 + 477198.8675055 * T) * kDeg;
  double F = (93.2720950 + 483202.0175233 * T) * kDeg;
  double lon = Lp + 6.288774 * std::sin(Mp) + 1.274027 * std::sin(2 * D - Mp) + 0.658314 * std::sin(2 * D) +
               0.213618 * std::sin(2 * Mp) - 0.185116 * std::sin(M) - 0.114332 * std::sin(2 * F) +
               0.058793 * std::sin(2 * D - 2 * Mp) + 0.057066 * std::sin(2 * D - M - Mp) +
               0.053322 * std::sin(2 * D + Mp) + 0.045758 * std::sin(2 * D - M) - 0.040923 * std::sin(M - Mp) -
               0.034720 * std::sin(D) - 0.030383 * std::sin(M + Mp) + 0.015327 * std::sin(2 * D - 2 * F) -
               0.012528 * std::sin(Mp + 2 * F) + 0.010980 * std::sin(Mp - 2 * F) + 0.010675 * std::sin(4 * D - Mp) +
               0.010034 * std::sin(3 * Mp) + 0.008548 * std::sin(4 * D - 2 * Mp);
  double lat = 5.128122 * std::sin(F) + 0.280602 * std::sin(Mp + F) + 0.277693 * std::sin(Mp - F) +
               0.173237 * std::sin(2 * D - F) + 0.055413 * std::sin(2 * D - Mp + F) +
               0.046271 * std::sin(2 * D - Mp - F) + 0.032573 * std::sin(2 * D + F) + 0.017198 * std::sin(2 * Mp + F);
  // Only the longitude is wrapped; the latitude sum stays within a few degrees of zero. The
  // obliquity is the linear form, enough for dates near 2000.
  eclipticToEquatorial(wrapDeg(lon), lat, 23.439291 - 0.0130042 * T, ra, de);
}

// Standish's Keplerian elements (J2000 ecliptic, valid 1800-2050): a, e, I, L, long. peri.,
// long. node and their rates per century; row 2 is the Earth-Moon barycentre.
const double kStandish[9][12] = {
    {0.38709927, 0.00000037, 0.20563593, 0.00001906, 7.00497902, -0.00594749, 252.25032350, 149472.67411175, 77.45779628, 0.16047689, 48.33076593, -0.12534081},
    {0.72333566, 0.00000390, 0.00677672, -0.00004107, 3.39467605, -0.00078890, 181.97909950, 58517.81538729, 131.60246718, 0.00268329, 76.67984255, -0.27769418},
    {1.00000261, 0.00000562, 0.01671123, -0.00004392, -0.00001531, -0.01294668, 100.46457166, 35999.37244981, 102.93768193, 0.32327364, 0.0, 0.0},
    {1.52371034, 0.00001847, 0.09339410, 0.00007882, 1.84969142, -0.00813131, -4.55343205, 19140.30268499, -23.94362959, 0.44441088, 49.55953891, -0.29257343},
    {5.20288700, -0.00011607, 0.04838624, -0.00013253, 1.30439695, -0.00183714, 34.39644051, 3034.74612775, 14.72847983, 0.21252668, 100.47390909, 0.20469106},
    {9.53667594, -0.00125060, 0.05386179, -0.00050991, 2.48599187, 0.00193609, 49.95424423, 1222.49362201, 92.59887831, -0.41897216, 113.66242448, -0.28867794},
    {19.18916464, -0.00196176, 0.04725744, -0.00004397, 0.77263783, -0.00242939, 313.23810451, 428.48202785, 170.95427630, 0.40805281, 74.01692503, 0.04240589},
    {30.06992276, 0.00026291, 0.00859048, 0.00005105, 1.77004347, 0.00035372, -55.12002969, 218.45945325, 44.96476227, -0.32241464, 131.78422574, -0.00508664},
};

// Heliocentric place in astronomical units on the J2000 ecliptic: the elements are moved linearly
// to time T, Kepler's equation gives the place in the orbit's own plane, and three rotations carry
// it to the ecliptic.
void standishHelio(int row, double T, double xyz[3]) {
  const double* k = kStandish[row];
  double a = k[0] + k[1] * T, e = k[2] + k[3] * T, I = (k[4] + k[5] * T) * kDeg;
  double L = k[6] + k[7] * T, wbar = k[8] + k[9] * T, node = k[10] + k[11] * T;
  // The table lists longitudes, so the angles needed are differences. For row 2 at T = 0 the mean
  // anomaly is 100.46457 - 102.93768 = -2.47311, wrapped to 357.52689 degrees.
  double w = (wbar - node) * kDeg, M = wrapDeg(L - wbar) * kDeg, O = node * kDeg;
  double E = M;
  // Newton's method on E - e sin E = M, starting from E = M. The count is fixed instead of testing
  // for convergence; with the table's eccentricities, at most about 0.21, it settles after a few
  // rounds and the rest change nothing.
  for (int i = 0; i < 50; ++i) E -= (E - e * std::sin(E) - M) / (1 - e * std::cos(E));
  // The origin is the focus holding the Sun and the x axis points to perihelion, hence the
  // subtraction of e.
  double xp = a * (std::cos(E) - e), yp = a * std::sqrt(1 - e * e) * std::sin(E);
  xyz[0] = (std::cos(w) * std::cos(O) - std::sin(w) * std::sin(O) * std::cos(I)) * xp +
           (-std::sin(w) * std::cos(O) - std::cos(w) * std::sin(O) * std::cos(I)) * yp;
  xyz[1] = (std::cos(w) * std::sin(O) + std::sin(w) * std::cos(O) * std::cos(I)) * xp +
           (-std::sin(w) * std::sin(O) + std::cos(w) * std::cos(O) * std::cos(I)) * yp;
  xyz[2] = std::sin(w) * std::sin(I) * xp + std::cos(w) * std::sin(I) * yp;
}

void standishPlanet(int planet, double jd, double& ra, double& de) {
  double T = (jd - 2451545.0) / 36525.0, p[3], earth[3];
  standishHelio(planet, T, p);
  // The barycentre in row 2 stands in for the Earth itself, a shift that is tiny beside the 1
  // degree allowed for the planets.
  standishHelio(2, T, earth);
  double x = p[0] - earth[0], y = p[1] - earth[1], z = p[2] - earth[2];
  double eps = 23.43928 * kDeg;
  // A rotation about the x axis, which points to the equinox, takes the vector from the ecliptic
  // to the equator. The fixed obliquity of J2000 matches the frame of the elements.
  double ye = y * std::cos(eps) - z * std::sin(eps), ze = y * std::sin(eps) + z * std::cos(eps);
  ra = std::atan2(ye, x);
  if (ra < 0) ra += 2 * kPi;
  de = std::atan2(ze, std::sqrt(x * x + ye * ye));
}

TEST(SkyRecord, LivesInAPrivateFileWithItsSizeTwiceAndTheBodyNames) {
  EphemerisData* d = openEphemerisData();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d, openEphemerisData()) << "one record per process";
  osg::ref_ptr<EphemerisEngine> engine = new EphemerisEngine(d);
  const std::string& path = ephemerisDataPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.find("/tmp/EphemerisData.shm"), std::string::npos);
  struct stat st {};
  // lstat does not follow a symbolic link, so a link in place of the file would fail the S_ISREG
  // check below.
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // 1344 bytes of record plus the 8-byte repeat of the size that follows them.
  EXPECT_EQ(st.st_size, 1352);
  struct stat folder {};
  ASSERT_EQ(stat(path.substr(0, path.rfind('/')).c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  std::ifstream in(path, std::ios::binary);
  // The extra parentheses round the first argument keep this from being parsed as a function
  // declaration.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 1352u);
  uint64_t size8, size1344, address;
  std::memcpy(&address, &bytes[0], 8);
  std::memcpy(&size8, &bytes[8], 8);
  std::memcpy(&size1344, &bytes[1344], 8);
  EXPECT_EQ(address, 0u) << "no mapping address is published";
  EXPECT_EQ(size8, 1344u);
  EXPECT_EQ(size1344, 1344u);
  const char* names[10] = {"Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};
  // Body entries are 104 bytes apart from offset 96 and begin with the name. Mars (k = 4) sits at
  // 512; Pluto (k = 9) sits at 1032 and ends at 1136, where the reserved bytes checked next begin.
  for (int k = 0; k < 10; ++k) EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[96 + 104 * k]), names[k]);
  for (size_t k = 1136; k < 1344; ++k) ASSERT_EQ(bytes[k], 0) << "reserved byte " << k;
}

TEST(SkyRecord, DayNumberAndSiderealTimeOfTheEpoch) {
  EphemerisData* d = openEphemerisData();
  ASSERT_NE(d, nullptr);
  osg::ref_ptr<EphemerisEngine> engine = new EphemerisEngine(d);
  d->latitude = d->longitude = d->altitude = 0;
  d->dateTime = makeCalendarTime(2000, 1, 1, 12, 0, 0);
  engine->update(d);
  // Days are counted from Julian day 2415020.0, so the epoch J2000 gives 2451545 - 2415020 =
  // 36525.
  EXPECT_DOUBLE_EQ(d->dayNumber, 36525.0);
  // Sidereal time is in hours. At longitude 0 it equals Greenwich's 280.4606 degrees / 15 =
  // 18.69737.
  EXPECT_NEAR(d->localSiderealTime, 18.69737, 5e-6);
  // The same values sit at offsets 80 and 88 of the record.
  double at80, at88;
  // Reading by byte offset pins the layout itself: moving a field would pass the checks by name
  // above but fail here.
  std::memcpy(&at80, reinterpret_cast<const char*>(d) + 80, 8);
  std::memcpy(&at88, reinterpret_cast<const char*>(d) + 88, 8);
  EXPECT_DOUBLE_EQ(at80, 36525.0);
  EXPECT_DOUBLE_EQ(at88, d->localSiderealTime);
  // Pluto is named but never computed.
  EXPECT_EQ(d->data[PlutoEntry].azimuth, 0.0);
}

TEST(SkyCalendar, NormalisesAndCountsDays) {
  // 2024 is a leap year, so February 30 lies one day past the 29th and becomes March 1. Fields
  // count as in struct tm: months from 0, years from 1900.
  CalendarTime leap = makeCalendarTime(2024, 2, 30, 12, 0, 0);
  EXPECT_EQ(leap.month, 2);  // March
  EXPECT_EQ(leap.dayOfMonth, 1);
  EXPECT_EQ(leap.year, 124);
  // Hour 24 carries through day, month and year at once, giving 2024 January 1, 0 h.
  CalendarTime late = makeCalendarTime(2023, 12, 31, 24, 0, 0);
  EXPECT_EQ(late.year, 124);
  EXPECT_EQ(late.month, 0);
  EXPECT_EQ(late.dayOfMonth, 1);
  EXPECT_EQ(late.hour, 0);
  // No Gregorian correction before 1582 October 15: the 4th and the 15th are consecutive days.
  EXPECT_DOUBLE_EQ(dayNumber(makeCalendarTime(1582, 10, 15, 12, 0, 0)) -
                       dayNumber(makeCalendarTime(1582, 10, 4, 12, 0, 0)), 1.0);
  CalendarTime t = makeCalendarTime(2010, 5, 5, 5, 5, 5);
  setCalendarHour(t, 12);
  // The extra minute carries into the hour set just before: 12 h and 61 min become 13:01.
  setCalendarMinute(t, 61);
  setCalendarSecond(t, 0);
  EXPECT_EQ(t.hour, 13);
  EXPECT_EQ(t.minute, 1);
}

TEST(SkyEngine, KeplerIteratesOnlyForEccentricOrbits) {
  const double M = 1.0;
  // Up to an eccentricity of 0.05 the result must be the closed first approximation itself. For M
  // = 1 and e = 0.05 that is 1 + 0.04207 * 1.02702 = 1.04321.
  for (double e : {0.0167, 0.05}) EXPECT_DOUBLE_EQ(solveKepler(M, e), M + e * std::sin(M) * (1 + e * std::cos(M)));
  for (double e : {0.0549, 0.2056, 0.5}) {
    double E = solveKepler(M, e);
    // Above that limit the root is checked by putting it back into Kepler's equation, so no
    // reference values are needed.
    EXPECT_NEAR(E - e * std::sin(E), M, 2e-5) << e;
  }
}

// Sidereal time is passed in hours and the other angles in radians. One radian is 1 / (15 * kDeg)
// = 3.8197 h, so the first call makes the sidereal time equal to the right ascension of 1.0 and
// the hour angle zero.
TEST(SkyEngine, HorizonConversionAtTheMeridianAndThePole) {
  double az, alt;
  // A body on the meridian south of an observer at 45 degrees north.
  equatorialToHorizon(1.0, 0.0, 45 * kDeg, 1.0 / (15.0 * kDeg), 0, 1.0, az, alt);
  // Azimuth runs from north through east, so south is pi. The altitude of a body on the equator is
  // 90 - 45 = 45 degrees.
  EXPECT_NEAR(az, kPi, 1e-6);
  EXPECT_NEAR(alt, 45 * kDeg, 1e-3);
  // An observer at the pole and a declination of 90 degrees stay finite.
  equatorialToHorizon(0.3, kPi / 2, kPi / 2, 7.0, 0, 1.0, az, alt);
  // The cosines of latitude and declination both vanish here, so an unguarded division by either
  // could give infinity or NaN.
  EXPECT_TRUE(std::isfinite(az));
  EXPECT_TRUE(std::isfinite(alt));
}

// Three dates: the Sun, the Moon and the planets against the independent formulas.
TEST(SkyEngine, PlacesAgreeWithIndependentFormulasOnThreeDates) {
  EphemerisData* d = openEphemerisData();
  ASSERT_NE(d, nullptr);
  osg::ref_ptr<EphemerisEngine> engine = new EphemerisEngine(d);
  const int dates[3][5] = {{1987, 4, 10, 19, 21}, {2000, 1, 1, 12, 0}, {2026, 12, 17, 6, 30}};
  const char* planets[7] = {"Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"};
  // Row of kStandish for each planet; row 2 is left out because it is the Earth, the place the
  // others are seen from.
  const int standishRow[7] = {0, 1, 3, 4, 5, 6, 7};
  for (auto& date : dates) {
    d->latitude = 0;
    d->longitude = 0;
    d->altitude = 0;
    d->dateTime = makeCalendarTime(date[0], date[1], date[2], date[3], date[4], 0);
    engine->update(d);
    // The reference formulas take a full Julian day, so the offset of the engine's day count is
    // added back.
    const double jd = d->dayNumber + 2415020.0;
    double ra, de;
    noaaSun(jd, ra, de);
    double sunDiff = separation(ra, de, d->data[SunEntry].rightAscension, d->data[SunEntry].declination);
    std::printf("%04d-%02d-%02d %02d:%02d  Sun %.4f deg", date[0], date[1], date[2], date[3], date[4], sunDiff);
    EXPECT_LT(sunDiff, 0.1);
    // The Moon without the observer's parallax: with the Moon on the meridian at latitude 0 the
    // topocentric correction is zero.
    engine->moon->computePosition(d->dayNumber, 0.0, 0.0, *engine->sun);
    // 12 / pi = 3.8197186 hours per radian turns a right ascension into the sidereal time at which
    // it crosses the meridian. The first call only supplies that right ascension; the place
    // compared comes from the second.
    const double lstOnMeridian = 3.8197186 * engine->moon->rightAscension;
    engine->moon->computePosition(d->dayNumber, lstOnMeridian, 0.0, *engine->sun);
    meeusMoon(jd, ra, de);
    // Taken from the moon object, because the record was filled by update() before the call for
    // the meridian.
    double moonDiff = separation(ra, de, engine->moon->rightAscension, engine->moon->declination);
    std::printf("  Moon %.4f deg", moonDiff);
    EXPECT_LT(moonDiff, 0.5);
    for (int k = 0; k < 7; ++k) {
      standishPlanet(standishRow[k], jd, ra, de);
      const BodyEphemeris& b = d->data[MercuryEntry + k];
      double diff = separation(ra, de, b.rightAscension, b.declination);
      std::printf("  %s %.4f", planets[k], diff);
      // The engine's elements give places of date, the reference J2000: precession is part
      // of the difference (about 0.36 degrees over 26 years).
      EXPECT_LT(diff, 1.0) << planets[k];
    }
    std::printf("\n");
  }
}

TEST(SkyEngine, SunAltitudeAtAPlaceAgreesWithTheHourAngle) {
  EphemerisData* d = openEphemerisData();
  osg::ref_ptr<EphemerisEngine> engine = new EphemerisEngine(d);
  d->latitude = 48.14;
  d->longitude = 11.58;
  d->altitude = 520;
  d->dateTime = makeCalendarTime(2013, 6, 21, 11, 0, 0);
  engine->update(d);
  double ra, de;
  const double jd = d->dayNumber + 2415020.0;
  noaaSun(jd, ra, de);
  double T = (jd - 2451545.0) / 36525.0;
  double gmst = wrapDeg(280.46061837 + 360.98564736629 * (jd - 2451545.0) + 0.000387933 * T * T);
  // Hour angle: Greenwich sidereal time plus east longitude, minus right ascension. It is positive
  // once the Sun has passed the meridian.
  double H = (gmst + 11.58) * kDeg - ra, lat = 48.14 * kDeg;
  double alt = std::asin(std::sin(lat) * std::sin(de) + std::cos(lat) * std::cos(de) * std::cos(H));
  // Counted from north through east. A positive hour angle makes the first argument negative,
  // which puts the afternoon Sun in the west.
  double az = std::atan2(-std::sin(H), std::tan(de) * std::cos(lat) - std::sin(lat) * std::cos(H));
  if (az < 0) az += 2 * kPi;
  const BodyEphemeris& sun = d->data[SunEntry];
  std::printf("Munich 2013-06-21 11:00 UT: altitude %.3f / %.3f deg, azimuth %.3f / %.3f deg\n",
              sun.altitude / kDeg, alt / kDeg, sun.azimuth / kDeg, az / kDeg);
  EXPECT_NEAR(sun.altitude / kDeg, alt / kDeg, 0.2);
  EXPECT_NEAR(sun.azimuth / kDeg, az / kDeg, 0.3);
  // A check that does not depend on either formula: at culmination the Sun stands near 90 - 48.14
  // + 23.44 = 65.3 degrees, and 11:00 UT is close to that moment at 11.58 E.
  EXPECT_GT(sun.altitude / kDeg, 60.0);  // midsummer noon in Munich
}

}  // namespace
