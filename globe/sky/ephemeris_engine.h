// The ephemeris engine: places of the Sun, the Moon and the planets Mercury to Neptune for the
// observer record's place and time, from mean orbital elements (linear in time), periodic
// terms for the Moon, and a parallax correction before the conversion to the horizon.
#pragma once

#include <osg/Referenced>
#include <osg/ref_ptr>

#include "globe/sky/ephemeris_data.h"

namespace osgEphemeris {

// A body's mean orbital elements and its place at the last step.
class CelestialBody : public osg::Referenced {
 public:
  // Sets N, i, w, a, e, M for the day number (angles in radians, not reduced to one turn).
  void computeElements(double dayNumber);

  // Element coefficients: constant and rate per day (degrees, AU or Earth radii).
  double N0 = 0, N1 = 0, i0 = 0, i1 = 0, w0 = 0, w1 = 0, a0 = 0, a1 = 0, e0 = 0, e1 = 0, M0 = 0,
         M1 = 0;
  // Elements at the last step.
  double N = 0, i = 0, w = 0, a = 0, e = 0, M = 0;
  double rightAscension = 0, declination = 0;
  double r = 0;   // distance from the Sun (the Moon: from the Earth, Earth radii)
  double R = 0;   // distance from the Earth
  double sunDistanceCopy = 0, phaseAngle = 0, magnitude = 0;
  double eclipticLongitude = 0, eclipticLatitude = 0;

 protected:
  CelestialBody(double n0, double n1, double i0_, double i1_, double w0_, double w1_, double a0_,
                double a1_, double e0_, double e1_, double m0, double m1);
  ~CelestialBody() override = default;
};

class Sun : public CelestialBody {
 public:
  Sun();
  void computePosition(double dayNumber);
  double xs = 0, ys = 0, rs = 0;  // geocentric ecliptic rectangular coordinates, AU

 protected:
  ~Sun() override = default;
};

class Moon : public CelestialBody {
 public:
  Moon();
  void computePosition(double dayNumber, double localSiderealTime, double latitude, const Sun& sun);

 protected:
  ~Moon() override = default;
};

// The common part of Mercury to Neptune; each adds its own magnitude formula.
class Planet : public CelestialBody {
 public:
  void computePosition(double dayNumber, const Sun& sun);

 protected:
  using CelestialBody::CelestialBody;
  ~Planet() override = default;
  void computePlanetPosition(double dayNumber, const Sun& sun);
  virtual double magnitudeFormula(double L, double FV, double d) const = 0;
};

#define TLV_EPHEMERIS_PLANET(Name)                                    \
  class Name : public Planet {                                         \
   public:                                                             \
    Name();                                                            \
                                                                       \
   protected:                                                          \
    ~Name() override = default;                                        \
    double magnitudeFormula(double L, double FV, double d) const override; \
  };
TLV_EPHEMERIS_PLANET(Mercury)
TLV_EPHEMERIS_PLANET(Venus)
TLV_EPHEMERIS_PLANET(Mars)
TLV_EPHEMERIS_PLANET(Jupiter)
TLV_EPHEMERIS_PLANET(Saturn)
TLV_EPHEMERIS_PLANET(Uranus)
TLV_EPHEMERIS_PLANET(Neptune)
#undef TLV_EPHEMERIS_PLANET

class EphemerisEngine : public osg::Referenced {
 public:
  // Creates the nine bodies and names the record's ten entries.
  explicit EphemerisEngine(EphemerisData* data);
  // One step: day number, sidereal time, and every body's entry; nothing without a record.
  void update(EphemerisData* data);

  EphemerisData* data;
  osg::ref_ptr<Sun> sun;
  osg::ref_ptr<Moon> moon;
  osg::ref_ptr<Planet> mercury, venus, mars, jupiter, saturn, uranus, neptune;

 protected:
  ~EphemerisEngine() override = default;
};

// Kepler's equation: the eccentric anomaly of mean anomaly M (radians), eccentricity e.
double solveKepler(double M, double e);
// The Earth-Sun distance in astronomical units on a day number.
double sunDistance(double dayNumber);
// Azimuth (from north through east) and altitude, radians, of an equatorial place seen from
// latitude `latitude` (radians) at local sidereal time `lst` (hours), `height` metres above the
// ellipsoid, for a body `distance` astronomical units away (the parallax correction).
void equatorialToHorizon(double rightAscension, double declination, double latitude, double lst,
                         double height, double distance, double& azimuth, double& altitude);
// Copies a body's place into entry `index` and adds its azimuth and altitude.
void storeBodyEphemeris(EphemerisData* data, int index, const CelestialBody& body,
                        double sunDistanceAu);
// Local sidereal time in hours of a day number at a longitude (degrees east).
double localSiderealTime(double dayNumber, double longitude);

}  // namespace osgEphemeris
