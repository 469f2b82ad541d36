// Sky colour model and dome state.
#include "globe/sky/sky_dome.h"

#include <osg/BlendFunc>
#include <osg/Geometry>
#include <osg/Math>
#include <osg/TexEnv>

#include <algorithm>
#include <cmath>

namespace osgEphemeris {

namespace {
// Colours a sphere seen from inside with a texture computed from the Sun's direction and the
// turbidity. The constructor sets up the coefficients, the blending and the textures; after that,
// each call of setSunAzimuthAltitude stores the Sun's place, derives its intensity and recomputes
// the next few texture rows. The row counter carries over between calls, so a full picture takes
// many of them and is handed to the texture only when its last row is done. Changing the turbidity
// replaces the coefficients that later rows use.
double reduce360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360.0 : a;
}
}  // namespace

osg::Image* builtInSunDiscImage() {
  // Made once, on the first call, and owned by this static reference; callers share the one image.
  static osg::ref_ptr<osg::Image> image = [] {
    osg::ref_ptr<osg::Image> im = new osg::Image;
    im->allocateImage(128, 128, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        float d = std::hypot(x + 0.5f - 64.f, y + 0.5f - 64.f);
        // Opaque up to 42 pixels from the centre and clear from 62, with a cosine slope between:
        // at 52 the alpha is 0.5.
        float a = d <= 42.f ? 1.f : (d >= 62.f ? 0.f : 0.5f + 0.5f * std::cos((d - 42.f) / 20.f * osg::PIf));
        unsigned char* p = im->data(x, y);
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<unsigned char>(a * 255.f + 0.5f);
      }
    return im;
  }();
  return image.get();
}

// Keeps a pointer to the azimuth, not its value, so later changes are seen; the pointed-to
// variable must outlive the callback. Both limits are brought into [0, 360).
SkyDome::SectorUpdateCallback::SectorUpdateCallback(const double* a, double s, double e, int u)
    : azimuth(a), start(reduce360(s)), end(reduce360(e)), unit(u) {}

void SkyDome::SectorUpdateCallback::update(osg::NodeVisitor*, osg::Drawable* drawable) {
  const double az = reduce360(*azimuth);
  // A range across north has start above end after the reduction. From 303.75 to 11.25, azimuth
  // 350 is inside and 100 is not.
  const bool inside = start <= end ? (az >= start && az <= end) : (az >= start || az <= end);
  drawable->getOrCreateStateSet()->setTextureMode(unit, GL_TEXTURE_2D,
                                                  inside ? osg::StateAttribute::ON : osg::StateAttribute::OFF);
}

SkyDome::SkyDome() : Sphere(384403000.0, TessHigh, Inner, BothHemispheres, true) {
  for (osg::Geode* geode : {northernGeode.get(), southernGeode.get()}) {
    if (!geode) continue;
    const unsigned n = geode->getNumDrawables();
    for (unsigned q = 0; q < n; ++q) {
      osg::Drawable* d = geode->getDrawable(q);
      // Each drawable needs a state set of its own, because the callback switches the texture mode
      // per sector.
      d->setStateSet(new osg::StateSet);
      const double span = 360.0 / n;
      // Widens each sector by a quarter span at both ends, so neighbouring ranges overlap by half
      // a span.
      d->setUpdateCallback(new SectorUpdateCallback(&sunAzimuth, 90.0 - (q + 1) * span - 0.25 * span,
                                                    90.0 - q * span + 0.25 * span, sunTextureUnit));
    }
  }
  // The coefficient arrays have no initial values, so this must come before any row is computed.
  computeSkyCoefficients();

  osg::StateSet* ss = getOrCreateStateSet();
  ss->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
  ss->setMode(GL_BLEND, osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
  // Adds the dome's colour to what is already drawn: a black sky leaves it unchanged, a bright one
  // washes it out.
  ss->setAttribute(new osg::BlendFunc(GL_ONE, GL_ONE));
  ss->setRenderBinDetails(-9, "RenderBin");
  osg::ref_ptr<osg::Image> sky = new osg::Image;
  sky->allocateImage(128, 128, 1, GL_RGB, GL_UNSIGNED_BYTE);
  for (int k = 0; k < 128 * 128; ++k) {
    sky->data()[k * 3 + 0] = 48;
    sky->data()[k * 3 + 1] = 48;
    sky->data()[k * 3 + 2] = 255;
  }
  skyTexture = new osg::Texture2D(sky.get());
  skyTexture->setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
  skyTexture->setWrap(osg::Texture::WRAP_T, osg::Texture::MIRROR);
  skyTexture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
  skyTexture->setDataVariance(osg::Object::DYNAMIC);
  ss->setTextureAttributeAndModes(skyTextureUnit, skyTexture.get(), osg::StateAttribute::ON);
  sunImage = builtInSunDiscImage();
  sunTexture = new osg::Texture2D(sunImage.get());
  sunTexture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_BORDER);
  sunTexture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_BORDER);
  ss->setTextureAttributeAndModes(sunTextureUnit, sunTexture.get(), osg::StateAttribute::ON);
  ss->setTextureAttribute(sunTextureUnit, new osg::TexEnv(osg::TexEnv::DECAL));
  // The disc's projection towards the Sun is left unset: the disc does not show (the sky
  // colour already brightens around the Sun).
  northTexGen = new osg::TexGen;
  southTexGen = new osg::TexGen;
  for (auto pair : {std::make_pair(northernGeode.get(), northTexGen.get()),
                    std::make_pair(southernGeode.get(), southTexGen.get())}) {
    if (!pair.first) continue;
    pair.second->setMode(osg::TexGen::OBJECT_LINEAR);
    osg::StateSet* gs = pair.first->getOrCreateStateSet();
    gs->setTextureAttribute(sunTextureUnit, pair.second);
    for (GLenum mode : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
      gs->setTextureMode(sunTextureUnit, mode, osg::StateAttribute::ON);
  }
}

// An update visitor goes no further than the dome itself; the sky is recomputed through
// setSunAzimuthAltitude instead.
void SkyDome::traverse(osg::NodeVisitor& nv) {
  if (nv.getVisitorType() == osg::NodeVisitor::UPDATE_VISITOR) return;
  Sphere::traverse(nv);
}

float SkyDome::sunIntensity(float a) {
  if (a < -0.29f) return 0.f;
  // Maps -0.29 to -pi, where the cosine term is 0, so the intensity starts from 0 without a jump.
  // The power 0.2 lifts low values: about 0.36 at altitude 0 and 0.75 at pi/2.
  float x = std::max((a + 0.29f) / 2.8515926619344434f * (osg::PIf / 2.f) - osg::PIf, -osg::PIf);
  return std::pow(0.5f * std::cos(x) + 0.5f, 0.2f);
}

void SkyDome::setSunAzimuthAltitude(double azimuth, double altitude) {
  sunAzimuth = azimuth;
  sunAltitude = altitude;
  intensity = sunIntensity(static_cast<float>(altitude * osg::PIf / 180.0));
  updateSkyRows();
}

void SkyDome::setAtmosphereTurbidity(float t) {
  // Rows already computed keep the old turbidity until their turn comes round again.
  turbidity = t < 1.f ? 1.f : (t > 60.f ? 60.f : t);
  computeSkyCoefficients();
}

void SkyDome::computeSkyCoefficients() {
  const float T = turbidity;
  for (int c = 0; c < 3; ++c) {
    sunExponent[c] = 40.f - 0.63333f * T;
    sunWeight[c] = 0.5f;
  }
  sunAttenuation[0] = 0.f;
  sunAttenuation[1] = std::pow(0.4f, 0.1f * T + 1.f);
  sunAttenuation[2] = std::pow(0.6f, 0.1f * T + 1.f);
  zenithExponent[0] = zenithExponent[1] = 6.f - 0.08f * T;
  zenithExponent[2] = 8.f - 0.11f * T;
  zenithWeight[0] = 0.00367f * T + 0.09f;
  zenithWeight[1] = 0.00367f * T + 0.11f;
  zenithWeight[2] = 0.1f;
  zenithAttenuation[0] = 0.f;
  zenithAttenuation[1] = std::pow(0.2f, 0.1f * T + 1.f);
  zenithAttenuation[2] = std::pow(0.3f, 0.1f * T + 1.f);
  constant[0] = 0.19f;
  constant[1] = 0.17f;
  constant[2] = 0.4f;
}

void SkyDome::updateSkyRows() {
  const float deg = osg::PIf / 180.f;
  const float thetaS = (90.f - static_cast<float>(sunAltitude)) * deg;
  // Near 1 only for a Sun close to the horizon: 1 at altitude 0, about 0.06 at 30 degrees. It
  // scales the attenuation of green and blue; red has none, so a low Sun reddens the sky.
  horizonFactor = std::pow(std::sin(thetaS), 20.f);
  const float az = static_cast<float>(sunAzimuth) * deg, alt = static_cast<float>(sunAltitude) * deg;
  const osg::Vec3f s(std::sin(az) * std::cos(alt), std::cos(az) * std::cos(alt), std::sin(alt));
  osg::Image* image = skyTexture.valid() ? skyTexture->getImage() : nullptr;
  if (!image || !image->data()) return;
  for (int step = 0; step < 4; ++step) {
    const int r = nextRow;
    // Elevation at the row's centre: row 0 lies just below the zenith and row 127 just above the
    // horizon. Z runs the other way, from near 0 to near 1.
    const float e = osg::PIf / 2.f - (r + 0.5f) * (osg::PIf / 2.f) / 128.f;
    const float Z = (osg::PIf / 2.f - e) / (osg::PIf / 2.f);
    const float P = 1.f - 0.9f * Z;
    for (int k = 0; k < 128; ++k) {
      const float alpha = -osg::PIf / 2.f - (k + 0.5f) * 2.f * osg::PIf / 128.f;
      const osg::Vec3f p(std::sin(alpha) * std::cos(e), std::cos(alpha) * std::cos(e), std::sin(e));
      // Rounding can push the dot product just past 1, where acos would give NaN.
      const float gamma = std::acos(std::max(-1.f, std::min(1.f, p * s)));
      const float G = std::pow(1.f - gamma / osg::PIf, P);
      float channel[3];
      // Sums a glow around the Sun, a term that grows towards the horizon because Z is near 1
      // there, and a constant. With intensity 0 all channels are 0.
      for (int c = 0; c < 3; ++c)
        channel[c] = intensity * (sunWeight[c] * std::pow(G, sunExponent[c]) * (1.f - horizonFactor * sunAttenuation[c]) +
                                  zenithWeight[c] * std::pow(Z, zenithExponent[c]) * (1.f - horizonFactor * zenithAttenuation[c]) +
                                  constant[c]);
      const float Y = 0.299f * channel[0] + 0.587f * channel[1] + 0.114f * channel[2];
      // One factor for all three channels compresses brightness towards 1 and keeps their ratios
      // until the clamp below. For Y = 0.2 it is about 3.14. The 0.001 prevents 0 / 0 when the sky
      // is black.
      const float exposure = (1.f - std::exp(-5.f * Y)) / (Y + 0.001f);
      unsigned char* px = image->data(k, r);
      for (int c = 0; c < 3; ++c)
        px[c] = static_cast<unsigned char>(std::trunc(255.f * std::min(1.f, exposure * channel[c])));
    }
    nextRow = r + 1;
  }
  // Four rows a call fill the picture in 32 calls. 128 is a multiple of 4, so the loop never runs
  // past the last row. Marking the image dirty only here keeps half-finished passes from being
  // uploaded.
  if (nextRow >= 128) {
    nextRow = 0;
    image->dirty();
  }
}

}  // namespace osgEphemeris
