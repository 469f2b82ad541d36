// The ephemeris engine's formulas.
#include "globe/sky/ephemeris_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace osgEphemeris {

namespace {

// Computes where the Sun, the Moon and seven planets stand for an observer and writes the result
// into the record. EphemerisEngine::update drives it: the record's date becomes a day number, that
// gives the sidereal time, and each body then goes from orbital elements through Kepler's equation
// to right ascension and declination. storeBodyEphemeris copies these and adds azimuth and
// altitude. The Sun has to be computed first in a step, because the Moon reads its elements and
// the planets read its rectangular coordinates.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDegToRad = kPi / 180.0;
// Days from 1899 December 31, 12:00 UT to 1999 December 31, 0:00 UT.
constexpr double kEpochOffset = 36523.5;

// Keeps the sign of x: -1.25 gives -0.25. sunDistance uses it to drop whole turns before scaling
// to degrees.
double frac(double x) { return x - std::trunc(x); }

// Obliquity of the ecliptic (radians) on day d since 1999 December 31, 0:00 UT.
double obliquity(double d) { return (23.4393 - 3.563e-07 * d) * kDegToRad; }

}  // namespace

CelestialBody::CelestialBody(double n0, double n1, double i0_, double i1_, double w0_, double w1_,
                             double a0_, double a1_, double e0_, double e1_, double m0, double m1)
    : N0(n0), N1(n1), i0(i0_), i1(i1_), w0(w0_), w1(w1_), a0(a0_), a1(a1_), e0(e0_), e1(e1_),
      M0(m0), M1(m1) {}

// Day numbers count from 1899, the coefficients from the later epoch, hence the shift: day number
// 36524.5 gives d = 1. Only the angles are scaled to radians; a and e keep their own units.
void CelestialBody::computeElements(double dn) {
  const double d = dn - kEpochOffset;
  N = (N0 + N1 * d) * kDegToRad;
  i = (i0 + i1 * d) * kDegToRad;
  w = (w0 + w1 * d) * kDegToRad;
  a = a0 + a1 * d;
  e = e0 + e1 * d;
  M = (M0 + M1 * d) * kDegToRad;
}

double solveKepler(double M, double e) {
  double E0 = M + e * std::sin(M) * (1.0 + e * std::cos(M));
  // For nearly circular orbits the starting estimate is accepted as it stands. With the constants
  // below, Jupiter and Uranus return here, while Mercury, Mars, Saturn and the Moon go on to the
  // Newton steps.
  if (e <= 0.05) return E0;
  for (int guard = 0; guard < 100; ++guard) {
    const double E1 = E0 - (E0 - e * std::sin(E0) - M) / (1.0 - e * std::cos(E0));
    // The tolerance is 0.001 degrees in radians. The loop bound ends the search if the steps do
    // not settle, and the last estimate is then returned.
    if (std::fabs(E0 - E1) <= 1.7453292519943296e-05) return E1;
    E0 = E1;
  }
  return E0;
}

Sun::Sun() : CelestialBody(0, 0, 0, 0, 282.9404, 4.70935e-05, 1.0, 0, 0.016709, -1.151e-09, 356.047, 0.9856002585) {}

void Sun::computePosition(double dn) {
  computeElements(dn);
  const double E = solveKepler(M, e);
  // Position in the orbit's own plane with the focus at the origin and the x axis towards the
  // nearest point. At E = 0 this is 1 - e, about 0.983 AU.
  const double xv = std::cos(E) - e;
  const double yv = std::sqrt(1.0 - e * e) * std::sin(E);
  rs = std::sqrt(xv * xv + yv * yv);
  const double v = std::atan2(yv, xv);
  eclipticLongitude = v + w;
  eclipticLatitude = 0;
  xs = rs * std::cos(eclipticLongitude);
  ys = rs * std::sin(eclipticLongitude);
  // For the Sun both distances are the same Earth-Sun distance.
  r = R = rs;
  const double eps = obliquity(dn - kEpochOffset);
  rightAscension = std::atan2(ys * std::cos(eps), xs);
  // The second argument is a square root and never negative, so the angle stays between -90 and
  // +90 degrees.
  declination = std::atan2(ys * std::sin(eps), std::sqrt(std::pow(ys * std::cos(eps), 2) + xs * xs));
  magnitude = 0;
}

Moon::Moon()
    : CelestialBody(125.1228, -0.0529538083, 5.1454, 0, 318.0634, 0.1643573223, 60.2666, 0, 0.0549, 0,
                    115.3654, 13.0649929509) {}

// Works in Earth radii: orbit position, periodic corrections to longitude, latitude and distance,
// rotation to the equator, then the shift from the Earth's centre to the observer. lst is in hours
// and phi in radians; sun must already hold this day's elements.
void Moon::computePosition(double dn, double lst, double phi, const Sun& sun) {
  computeElements(dn);
  const double d = dn - kEpochOffset;
  const double E = solveKepler(M, e);
  const double xv = a * (std::cos(E) - e);
  const double yv = a * std::sqrt(1.0 - e * e) * std::sin(E);
  r = std::sqrt(xv * xv + yv * yv);
  const double v = std::atan2(yv, xv);
  // Turns the orbital plane into ecliptic axes: by v + w within the plane, by i for its tilt, and
  // by N for the direction of the node.
  const double xh = r * (std::cos(N) * std::cos(v + w) - std::sin(N) * std::sin(v + w) * std::cos(i));
  const double yh = r * (std::sin(N) * std::cos(v + w) + std::cos(N) * std::sin(v + w) * std::cos(i));
  const double zh = r * std::sin(v + w) * std::sin(i);
  double lambda = std::atan2(yh, xh);
  double beta = std::atan2(zh, std::sqrt(xh * xh + yh * yh));

  const double Ms = sun.M, ws = sun.w, Mm = M, Nm = N, wm = w;
  // Ls and Lm are the mean longitudes of Sun and Moon, D is their difference, and F is the Moon's
  // mean longitude counted from its node. The sine terms below combine these angles, which need no
  // reduction to one turn.
  const double Ls = Ms + ws, Lm = Mm + wm + Nm, D = Lm - Ls, F = Lm - Nm;
  // The amplitudes are in degrees, so dl and db are scaled to radians before they are added.
  const double dl = -1.274 * std::sin(Mm - 2 * D) + 0.658 * std::sin(2 * D) - 0.186 * std::sin(Ms) -
                    0.059 * std::sin(2 * Mm - 2 * D) - 0.057 * std::sin(Mm - 2 * D + Ms) +
                    0.053 * std::sin(Mm + 2 * D) + 0.046 * std::sin(2 * D - Ms) +
                    0.041 * std::sin(Mm - Ms) - 0.035 * std::sin(D) - 0.031 * std::sin(Mm + Ms) -
                    0.015 * std::sin(2 * F - 2 * D) + 0.011 * std::sin(Mm - 4 * D);
  const double db = -0.173 * std::sin(F - 2 * D) - 0.055 * std::sin(Mm - F - 2 * D) -
                    0.046 * std::sin(Mm + F - 2 * D) + 0.033 * std::sin(F + 2 * D) +
                    0.017 * std::sin(2 * Mm + F);
  lambda += dl * kDegToRad;
  beta += db * kDegToRad;
  // These terms are in Earth radii and together change r by at most 1.04. They must come before
  // the parallax below, which depends on r.
  r += -0.58 * std::cos(Mm - 2 * D) - 0.46 * std::cos(2 * D);
  eclipticLongitude = lambda;
  eclipticLatitude = beta;
  R = r;

  // The same constant and daily rate as in obliquity(), already converted to radians.
  const double eps = 0.4090929593627069 - 6.218608124855795e-09 * d;
  const double xg = r * std::cos(lambda) * std::cos(beta);
  const double yg = r * std::sin(lambda) * std::cos(beta);
  const double zg = r * std::sin(beta);
  const double ye = yg * std::cos(eps) - zg * std::sin(eps);
  const double ze = yg * std::sin(eps) + zg * std::cos(eps);
  double alpha = std::atan2(ye, xg);
  if (alpha < 0) alpha += kTwoPi;
  double delta = std::atan2(ze, std::sqrt(xg * xg + ye * ye));

  // Topocentric correction: the Moon is close enough for the observer's place to matter.
  const double p = std::asin(1.0 / r);
  // phi1 is the latitude seen from the centre of the flattened Earth and rho the observer's
  // distance from that centre in Earth radii. At 45 degrees phi1 is about 0.19 degrees smaller
  // than phi and rho is 0.99883.
  const double phi1 = phi - 0.003358 * std::sin(2 * phi);
  const double rho = 0.99883 + 0.00167 * std::cos(2 * phi);
  // 3.8197186 is 24 / (2 pi), the hours in one radian, so HA is in hours and is divided by the
  // same factor wherever a sine or cosine needs it.
  const double HA = lst - 3.8197186 * alpha;
  const double g = std::atan(std::tan(phi1) / std::cos(HA / 3.8197186));
  alpha -= p * rho * std::cos(phi1) * std::sin(HA / 3.8197186) / std::cos(delta);
  // On the equator g is 0 and the quotient would be 0 / 0, so the declination is left unshifted
  // there instead of becoming NaN.
  if (phi != 0) delta -= p * rho * std::sin(phi1) * std::sin(g - delta) / std::sin(g);
  rightAscension = alpha;
  declination = delta;
  magnitude = 0;
}

void Planet::computePosition(double dn, const Sun& sun) { computePlanetPosition(dn, sun); }

void Planet::computePlanetPosition(double dn, const Sun& sun) {
  computeElements(dn);
  const double d = dn - kEpochOffset;
  const double E = solveKepler(M, e);
  const double xv = a * (std::cos(E) - e);
  const double yv = a * std::sqrt(1.0 - e * e) * std::sin(E);
  r = std::sqrt(xv * xv + yv * yv);
  const double v = std::atan2(yv, xv);
  const double xh = r * (std::cos(N) * std::cos(v + w) - std::sin(N) * std::sin(v + w) * std::cos(i));
  const double yh = r * (std::sin(N) * std::cos(v + w) + std::cos(N) * std::sin(v + w) * std::cos(i));
  const double zh = r * std::sin(v + w) * std::sin(i);
  eclipticLongitude = std::atan2(yh, xh);
  eclipticLatitude = std::atan2(zh, std::sqrt(xh * xh + yh * yh));
  // xh, yh, zh start at the Sun, and sun.xs, sun.ys lead from the Earth to the Sun, so the sum
  // starts at the Earth. The Sun's ecliptic latitude is taken as 0, so z needs no term.
  const double xg = xh + sun.xs, yg = yh + sun.ys, zg = zh;
  const double eps = obliquity(d);
  const double ye = yg * std::cos(eps) - zg * std::sin(eps);
  const double ze = yg * std::sin(eps) + zg * std::cos(eps);
  rightAscension = std::atan2(ye, xg);
  declination = std::atan2(ze, std::sqrt(ye * ye + xg * xg));
  R = std::sqrt(xg * xg + yg * yg + zg * zg);
  sunDistanceCopy = sun.rs;
  const double rs = sun.rs;
  // Law of cosines for the angle at the planet between Sun and Earth, in degrees as the magnitude
  // formulas expect. With r 0.72, R 0.28 and rs 1 the quotient is -1 and the angle 180. Without
  // the clamp, rounding could push the quotient past -1 or 1 and acos would return NaN.
  phaseAngle = std::acos(std::clamp((r * r + R * R - rs * rs) / (2 * r * R), -1.0, 1.0)) / kDegToRad;
  // Must stay after rightAscension and declination are set, since Saturn's formula reads both. The
  // first argument is 0 when r and R are both 1, and doubling either distance adds about 1.5
  // magnitudes.
  magnitude = magnitudeFormula(5.0 * std::log10(r * R), phaseAngle, d);
}

Mercury::Mercury() : Planet(48.3313, 3.24587e-05, 7.0047, 5e-08, 29.1241, 1.01444e-05, 0.387098, 0, 0.205635, 5.59e-10, 168.6562, 4.0923344368) {}
double Mercury::magnitudeFormula(double L, double FV, double) const {
  // The sixth-power term matters only at large phase angles: it adds 0.22 at 100 degrees and about
  // 2.5 at 150.
  return -0.36 + L + 0.027 * FV + 2.2e-13 * std::pow(FV, 6);
}
Venus::Venus() : Planet(76.6799, 2.4659e-05, 3.3946, 2.75e-08, 54.891, 1.38374e-05, 0.72333, 0, 0.006773, -1.302e-09, 48.0052, 1.6021302244) {}
double Venus::magnitudeFormula(double L, double FV, double) const {
  return -4.34 + L + 0.013 * FV + 4.2e-07 * std::pow(FV, 3);
}
Mars::Mars() : Planet(49.5574, 2.11081e-05, 1.8497, -1.78e-08, 286.5016, 2.92961e-05, 1.523688, 0, 0.093405, 2.516e-09, 18.6021, 0.5240207766) {}
double Mars::magnitudeFormula(double L, double FV, double) const { return -1.51 + L + 0.016 * FV; }
Jupiter::Jupiter() : Planet(100.4542, 2.76854e-05, 1.303, -1.557e-07, 273.8777, 1.64505e-05, 5.20256, 0, 0.048498, 4.469e-09, 19.895, 0.0830853001) {}
// With r 5.2, R 4.2 and phase angle 0, L is about 6.70 and the magnitude about -2.55.
double Jupiter::magnitudeFormula(double L, double FV, double) const { return -9.25 + L + 0.014 * FV; }
Saturn::Saturn() : Planet(113.6634, 2.3898e-05, 2.4886, -1.081e-07, 339.3939, 2.97661e-05, 9.55475, 0, 0.055546, -9.499e-09, 316.967, 0.0334442282) {}
double Saturn::magnitudeFormula(double L, double FV, double d) const {
  // B: the tilt of the rings towards the Earth, from Saturn's equatorial place.
  const double B = std::asin(std::sin(declination) * std::cos(0.4897394) -
                             std::cos(declination) * std::sin(0.4897394) *
                                 std::sin(rightAscension - (2.9585076 + 6.6672e-07 * d)));
  const double sB = std::sin(B);
  // The absolute value makes both faces of the rings count alike. Edge-on rings add nothing; at a
  // sine of 0.45 the two terms sum to about -0.93, which is brighter.
  return -9.0 + L + 0.044 * FV + 1.2 * sB * sB - 2.6 * std::sin(std::fabs(B));
}
Uranus::Uranus() : Planet(74.0005, 1.3978e-05, 0.7733, 1.9e-08, 96.6612, 3.0565e-05, 19.18171, -1.55e-08, 0.047318, 7.45e-09, 142.5905, 0.011725806) {}
double Uranus::magnitudeFormula(double L, double FV, double) const { return -7.15 + L + 0.001 * FV; }
Neptune::Neptune() : Planet(131.7806, 3.0173e-05, 1.77, -2.55e-07, 272.8461, -6.027e-06, 30.05826, 3.313e-08, 0.008606, 2.15e-09, 260.2471, 0.005995147) {}
double Neptune::magnitudeFormula(double L, double FV, double) const { return -6.9 + L + 0.001 * FV; }

double sunDistance(double dn) {
  // Centuries of 36525 days counted directly from the day number's own origin, not from
  // kEpochOffset as in computeElements.
  const double T = dn / 36525.0;
  double mDeg = 358.47583 - (0.00015 + 0.0000033 * T) * T * T + 360.0 * frac(99.99736042000039 * T);
  double m = mDeg * kDegToRad;
  // Leaves m between -2 pi and 2 pi, and the next two lines bring it within -pi and pi: 3.5
  // becomes about -2.78.
  m = m - kTwoPi * std::trunc(m / kTwoPi);
  if (m > kPi) m -= kTwoPi;
  if (m < -kPi) m += kTwoPi;
  const double e = 0.016751 - 0.0000418 * T - 1.26e-07 * T * T;
  double E = m;
  for (int guard = 0; guard < 100 && std::fabs(E - e * std::sin(E) - m) >= 1e-06; ++guard)
    E = E - (E - e * std::sin(E) - m) / (1.0 - e * std::cos(E));
  const double a1 = (153.23 + 360.0 * frac(62.55209472000015 * T)) * kDegToRad;
  const double b1 = (216.57 + 360.0 * frac(125.1041894 * T)) * kDegToRad;
  const double c1 = (312.69 + 360.0 * frac(91.56766028 * T)) * kDegToRad;
  const double d1 = (350.74 - 0.00144 * T * T + 360.0 * frac(1236.853095 * T)) * kDegToRad;
  const double h1 = (353.4 + 360.0 * frac(183.1353208 * T)) * kDegToRad;
  // Small periodic terms in AU; together they never exceed about 7.8e-05.
  const double dr = 5.43e-06 * std::sin(a1) + 1.575e-05 * std::sin(b1) + 1.627e-05 * std::sin(c1) +
                    3.076e-05 * std::cos(d1) + 9.27e-06 * std::sin(h1);
  return 1.0000002 * (1.0 - e * std::cos(E)) + dr;
}

void equatorialToHorizon(double ra, double dec, double phi, double lst, double height,
                         double dist, double& azimuth, double& altitude) {
  // Hour angle in radians: one sidereal hour is 15 degrees. Reducing ra here accepts the negative
  // values that atan2 gives for the Sun and the planets.
  const double H = lst * 15.0 * kPi / 180.0 - (ra - kTwoPi * std::floor(ra / kTwoPi));
  // Latitude adjusted for the Earth's flattening; rhoSin and rhoCos are then the observer's
  // offsets from the centre along the axis and across it, in equatorial radii, with the height
  // added.
  const double u = std::atan(0.996647 * std::sin(phi) / std::cos(phi));
  const double k = height / 6378160.0;
  const double rhoSin = 0.996647 * std::sin(u) + k * std::sin(phi);
  const double rhoCos = std::cos(u) + k * std::cos(phi);
  // dist divides here and sinPi divides in the following steps, so dist must be finite and not 0.
  const double sinPi = std::sin(8.736986301369863e-05 / dist);
  double H1 = H + std::atan(rhoCos * std::sin(H) / (std::cos(dec) / sinPi - rhoCos * std::cos(H)));
  const double dec1 = std::atan((std::sin(dec) / sinPi - rhoSin) * std::cos(H1) /
                                (std::cos(dec) * std::cos(H) / sinPi - rhoCos));
  H1 -= kTwoPi * std::floor(H1 / kTwoPi);
  altitude = std::asin(std::clamp(
      std::cos(dec1) * std::cos(phi) * std::cos(H1) + std::sin(dec1) * std::sin(phi), -1.0, 1.0));
  double c = std::cos(altitude) * std::cos(phi);
  // The product vanishes at the zenith or for an observer at a pole. A tiny value of the same sign
  // avoids dividing by zero, and the range tests below catch an oversized x.
  if (c > -1e-20 && c < 1e-20) c = c < 0 ? -1e-20 : 1e-20;
  const double x = (std::sin(dec1) - std::sin(altitude) * std::sin(phi)) / c;
  azimuth = x >= 1 ? 0.0 : (x <= -1 ? kPi : std::acos(x));
  // acos covers only the eastern half of the horizon. A positive sine of the hour angle means the
  // body is west of the meridian, so 90 degrees turns into 270.
  if (std::sin(H1) > 0) azimuth = kTwoPi - azimuth;
}

double localSiderealTime(double dn, double longitude) {
  // Day numbers change at noon, so midnight lies at .5. For 36524.75 the preceding midnight is
  // 36524.5 and UT is 6 hours. T counts centuries from day number 36525 to that midnight.
  const double T = (std::trunc(dn - 0.5) + 0.5 - 36525.0) / 36525.0;
  const double UT = (dn - (std::floor(dn - 0.5) + 0.5)) * 24.0;
  const double gmst =
      UT * 1.0027379079723622 +
      (24110.54841 + T * (8640184.812866 + T * (0.093104 - 6.2e-06 * T))) / 3600.0;
  double lst = gmst + longitude / 15.0;
  // floor, unlike trunc, also wraps negative values: -1 becomes 23.
  lst -= 24.0 * std::floor(lst / 24.0);
  return lst;
}

// Reads latitude, altitude and localSiderealTime from the record, so these must be current before
// the call. Neither data nor index is checked; index must be 0 to 9.
void storeBodyEphemeris(EphemerisData* data, int index, const CelestialBody& body,
                        double sunDistanceAu) {
  BodyEphemeris& b = data->data[index];
  b.rightAscension = body.rightAscension;
  b.declination = body.declination;
  b.magnitude = body.magnitude;
  equatorialToHorizon(body.rightAscension, body.declination, data->latitude * kDegToRad,
                      data->localSiderealTime, data->altitude, sunDistanceAu, b.azimuth,
                      b.altitude);
}

EphemerisEngine::EphemerisEngine(EphemerisData* d)
    : data(d), sun(new Sun), moon(new Moon), mercury(new Mercury), venus(new Venus),
      mars(new Mars), jupiter(new Jupiter), saturn(new Saturn), uranus(new Uranus),
      neptune(new Neptune) {
  // Without a record the bodies still exist; only the naming is skipped.
  if (!data) return;
  static const char* const names[10] = {"Sun",    "Moon",   "Mercury", "Venus",   "Mars",
                                        "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
  for (int k = 0; k < 10; ++k) {
    std::memset(data->data[k].name, 0, sizeof data->data[k].name);
    // Copying at most 63 characters into the cleared field leaves a terminating zero.
    std::strncpy(data->data[k].name, names[k], sizeof data->data[k].name - 1);
  }
}

// Works on the record passed in, not on the data member. Sidereal time is stored before the first
// body because storeBodyEphemeris reads it back from the record.
void EphemerisEngine::update(EphemerisData* d) {
  if (!d) return;
  const double dn = dayNumber(d->dateTime);
  d->dayNumber = dn;
  const double rsn = sunDistance(dn);
  d->localSiderealTime = localSiderealTime(dn, d->longitude);
  const double lat = d->latitude * kDegToRad;
  sun->computePosition(dn);
  storeBodyEphemeris(d, SunEntry, *sun, rsn);
  moon->computePosition(dn, d->localSiderealTime, lat, *sun);
  storeBodyEphemeris(d, MoonEntry, *moon, rsn);
  Planet* planets[7] = {mercury.get(), venus.get(), mars.get(), jupiter.get(),
                        saturn.get(),  uranus.get(), neptune.get()};
  // The array must keep the order of BodyEntry, since k is added to MercuryEntry: k = 2 is Mars,
  // entry 4. The Pluto entry gets no place here.
  for (int k = 0; k < 7; ++k) {
    planets[k]->computePosition(dn, *sun);
    storeBodyEphemeris(d, MercuryEntry + k, *planets[k], rsn);
  }
}

}  // namespace osgEphemeris
