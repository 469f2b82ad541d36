// The sky dome of the sky model: a large sphere seen from inside whose colour comes from a
// 128 x 128 texture that an analytic sky model recomputes from the Sun's place and the
// atmosphere's turbidity, four texture rows per update.
#pragma once

#include <osg/Drawable>
#include <osg/Image>
#include <osg/TexGen>
#include <osg/Texture2D>

#include "globe/sky/sky_sphere.h"

namespace osgEphemeris {

class SkyDome : public Sphere {
 public:
  SkyDome();

  // Stores the Sun's azimuth and altitude (degrees), derives its intensity and recomputes the
  // next four texture rows.
  void setSunAzimuthAltitude(double azimuth, double altitude);
  // Turbidity clamped to [1, 60]; recomputes the colour coefficients.
  void setAtmosphereTurbidity(float turbidity);
  void traverse(osg::NodeVisitor& nv) override;

  // Sun intensity of an altitude in radians (0 below -0.29).
  static float sunIntensity(float altitudeRadians);
  void computeSkyCoefficients();
  void updateSkyRows();

  // Turns a sector's drawable's sun-disc unit on while the Sun's azimuth lies in its range.
  class SectorUpdateCallback : public osg::Drawable::UpdateCallback {
   public:
    SectorUpdateCallback(const double* sunAzimuth, double start, double end, int unit);
    void update(osg::NodeVisitor* nv, osg::Drawable* drawable) override;
    const double* azimuth;
    double start, end;
    int unit;
  };

  double sunAzimuth = 0, sunAltitude = 0;
  int skyTextureUnit = 0;
  osg::ref_ptr<osg::Texture2D> skyTexture;
  int sunTextureUnit = 1;
  osg::ref_ptr<osg::Texture2D> sunTexture;
  osg::ref_ptr<osg::Image> sunImage;
  osg::ref_ptr<osg::TexGen> northTexGen, southTexGen;
  float turbidity = 2.0f;
  float intensity = 0, horizonFactor = 0;
  // Colour coefficients per channel (red, green, blue).
  float sunExponent[3], sunWeight[3], sunAttenuation[3];
  float zenithExponent[3], zenithWeight[3], zenithAttenuation[3], constant[3];
  int nextRow = 0;

 protected:
  ~SkyDome() override = default;
};

// The dome's sun disc picture: 128 x 128 RGBA, white with a soft edge.
osg::Image* builtInSunDiscImage();

}  // namespace osgEphemeris
