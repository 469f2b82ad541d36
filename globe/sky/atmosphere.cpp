// The atmosphere's tables, uniforms and sky pass, and its per-frame update.
#include "globe/sky/atmosphere.h"

#include <osg/Depth>
#include <osg/Geometry>
#include <osg/Texture2D>
#include <osg/Texture3D>
#include <osgDB/ReadFile>
#include <osgUtil/CullVisitor>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>

#include "globe/earth.h"
#include "globe/sky/sky_resources.h"

namespace atmosphere {

// Builds the sky's textures, uniforms and full-screen triangle in createAtmosphere, then keeps the
// changing uniforms in step with eye and sun on each run of UpdateAtmoCallback. Table files go
// through tableImage and readTableInto straight into the images that the textures hold. The
// changing uniforms are members of Earth shared by the sky's state set and the map node's, so one
// set() reaches both. The callback turns eye height and tilt into a fade, the fade into model
// radii, and the ground radius below the eye into an origin shift. It writes nothing until
// cameraToWorldUniform exists.
double fadeFactor(double a, double t) {
  double f;
  // Linear in height between 20 km and 4500 km: a = 2260000 gives 1 - 2240000 / 4480000 = 0.5. The
  // divisor is the length of that span, so it must change with either limit or the fade jumps at
  // one end.
  if (a < 20000.0) f = 1.0;
  else if (a >= 4500000.0) f = 0.0;
  else f = 1.0 - (a - 20000.0) / 4480000.0;
  // Below 80 the tilt scales the height fade down until it reaches 0 at 60: a fade of 0.5 at t =
  // 70 becomes 0.5 * 10 / 20 = 0.25. From 80 up the tilt has no effect.
  if (t < 80.0) f = t >= 60.0 ? f * (t - 60.0) / 20.0 : 0.0;
  return f;
}

// Blends linearly between two sets of radii. f = 1 gives Rg 6358000, Rt 6420000 and RL 6421000; f
// = 0 gives 6350000, 6720000 and 6726000, so the model's air thickens from 62 km to 370 km as the
// fade falls. Rg stays below Rt for f from 0 to 1, which the shaders rely on when they divide by
// Rt - Rg.
void fadedRadii(double f, float& Rg, float& Rt, float& RL) {
  Rt = static_cast<float>(6720000.0 - 300000.0 * f);
  RL = static_cast<float>(6726000.0 - 305000.0 * f);
  Rg = static_cast<float>(6350000.0 + 8000.0 * f);
}

bool readTable(const std::string& path, size_t bytes, std::vector<unsigned char>& out) {
  out.assign(bytes, 0);
  return readTableInto(path, bytes, out.data());
}

bool readTableInto(const std::string& path, size_t bytes, unsigned char* out) {
  std::ifstream in(path, std::ios::binary);
  if (in) {
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(bytes));
    // A longer file passes too: reading stops after the requested bytes and the rest is ignored.
    if (static_cast<size_t>(in.gcount()) == bytes) return true;
  }
  // A short file has already filled the front of the buffer; clearing it all gives the caller a
  // whole table or zeros, not a mix.
  std::memset(out, 0, bytes);
  return false;
}

}  // namespace atmosphere

namespace {

// An image holding a table's floats, read straight into it; a missing table is all zeros (and
// said once).
osg::ref_ptr<osg::Image> tableImage(const std::string& name, size_t bytes, int s, int t, int r,
                                    GLenum format, GLint internalFormat) {
  std::string path = sky::sceneFile(name);
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(s, t, r, format, GL_FLOAT);
  // The order matters: the image must have memory for the whole table before the file is read into
  // it, or the read would run past its end. The transmittance table needs 256 * 64 texels of three
  // 4-byte floats, 196608 bytes.
  if (!image->data() || image->getTotalSizeInBytes() < bytes ||
      !atmosphere::readTableInto(path, bytes, image->data()))
    sky::reportMissingOnce("Atmosphere table \"" + path + "\" is missing or short; the sky stays dark.");
  image->setInternalTextureFormat(internalFormat);
  return image;
}

}  // namespace

namespace TLV {

void Earth::createAtmosphere() {
  using namespace atmosphere;
  if (!mapNode.valid()) return;
  // One valid texture stands for all four, which are made together and kept by later calls; the
  // node below is new each time.
  if (!transmittanceTexture.valid()) {
    transmittanceTexture = new osg::Texture2D;
    transmittanceTexture->setInternalFormat(GL_RGB16F_ARB);
    transmittanceTexture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
    transmittanceTexture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    transmittanceTexture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
    transmittanceTexture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
    irradianceTexture = new osg::Texture2D;
    irradianceTexture->setInternalFormat(GL_RGB16F_ARB);
    irradianceTexture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
    irradianceTexture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    inscatterTexture = new osg::Texture3D;
    inscatterTexture->setInternalFormat(GL_RGBA16F_ARB);
    inscatterTexture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
    inscatterTexture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    inscatterTexture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
    inscatterTexture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
    inscatterTexture->setWrap(osg::Texture::WRAP_R, osg::Texture::CLAMP_TO_EDGE);
    glareTexture = new osg::Texture2D;
    // Outside the picture the glare reads as zero, so it ends at the picture's edge; clamping to
    // the edge would smear the outer texels across the sky.
    glareTexture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_BORDER);
    glareTexture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_BORDER);
    glareTexture->setBorderColor(osg::Vec4(0, 0, 0, 0));
  }

  atmosphereNode = new osg::Group;
  atmosphereNode->setName("Atmosphere");
  atmosphereNode->setCullingActive(false);
  osg::ref_ptr<osg::Camera> skyCamera = new osg::Camera;
  skyCamera->setRenderOrder(osg::Camera::NESTED_RENDER, 1);
  skyCamera->setClearMask(0);
  skyCamera->setCullingActive(false);
  osg::ref_ptr<osg::Geometry> triangle = new osg::Geometry;
  // The vertices stay at zero: they only give the draw its count, and the vertex shader places the
  // corners from gl_VertexID.
  osg::ref_ptr<osg::Vec3Array> corners = new osg::Vec3Array(3);
  triangle->setVertexArray(corners.get());
  triangle->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, 3));
  triangle->setUseDisplayList(false);
  triangle->setCullingActive(false);
  // The triangle's place comes from the program; its bound must not cull it.
  triangle->setInitialBound(osg::BoundingBox(-1e12, -1e12, -1e12, 1e12, 1e12, 1e12));
  skyCamera->addChild(triangle.get());
  atmosphereNode->addChild(skyCamera.get());

  // One missing image reloads all three tables. A failed load still sets an image, so later calls
  // do not try the file again.
  if (!transmittanceTexture->getImage() || !irradianceTexture->getImage() || !inscatterTexture->getImage()) {
    transmittanceTexture->setImage(tableImage("transmittance.raw", kTransmittanceBytes, kTransmittanceW,
                                              kTransmittanceH, 1, GL_RGB, GL_RGB16F_ARB).get());
    irradianceTexture->setImage(
        tableImage("irradiance.raw", kIrradianceBytes, kSkyW, kSkyH, 1, GL_RGB, GL_RGB16F_ARB).get());
    // Four table axes are packed into three: the width of 32 * 8 = 256 holds eight nu slices of 32
    // texels side by side, which texture4D in the shader text takes apart. The file layout, these
    // constants and the RES_ uniforms must agree.
    inscatterTexture->setImage(tableImage("inscatter.raw", kInscatterBytes, kResMuS * kResNu, kResMu, kResR,
                                          GL_RGBA, GL_RGBA16F_ARB).get());
  }

  osg::StateSet* ss = atmosphereNode->getOrCreateStateSet();
  if (!cameraToWorldUniform.valid()) {
    cameraToWorldUniform = new osg::Uniform(
        "cameraToWorld", osg::Matrixf::inverse(osg::Matrixf::lookAt(osg::Vec3(0, 0, 0.1f), osg::Vec3(0, 1, 0), osg::Vec3(1, 0, 0))));
    screenToCameraUniform = new osg::Uniform("screenToCamera", osg::Matrixf());
    worldCameraPosUniform = new osg::Uniform("worldCameraPos", osg::Vec3f(0, 0, 9570000));
    worldSunDirUniform = new osg::Uniform("worldSunDir", osg::Vec3f(0, 1, 0));
    groundAtmoStrengthUniform = new osg::Uniform("u_groundAtmoStrength", groundAtmoStrength);
  }
  // These four are replaced on each call, so code that changes them has to go through the members.
  // Their start values last until the callback writes metres.
  originUniform = new osg::Uniform("origin", osg::Vec3f(0, 0, 0));
  RgUniform = new osg::Uniform("Rg", 6360.0f);
  RtUniform = new osg::Uniform("Rt", 6420.0f);
  RLUniform = new osg::Uniform("RL", 6421.0f);
  ss->addUniform(new osg::Uniform("hdrExposure", 0.4f));
  ss->addUniform(cameraToWorldUniform.get());
  ss->addUniform(screenToCameraUniform.get());
  ss->addUniform(worldCameraPosUniform.get());
  ss->addUniform(worldSunDirUniform.get());
  ss->addUniform(originUniform.get());
  ss->addUniform(RgUniform.get());
  ss->addUniform(RtUniform.get());
  ss->addUniform(RLUniform.get());
  ss->addUniform(new osg::Uniform("TRANSMITTANCE_W", kTransmittanceW));
  ss->addUniform(new osg::Uniform("TRANSMITTANCE_H", kTransmittanceH));
  ss->addUniform(new osg::Uniform("SKY_W", kSkyW));
  ss->addUniform(new osg::Uniform("SKY_H", kSkyH));
  ss->addUniform(new osg::Uniform("RES_R", kResR));
  ss->addUniform(new osg::Uniform("RES_MU", kResMu));
  ss->addUniform(new osg::Uniform("RES_MU_S", kResMuS));
  ss->addUniform(new osg::Uniform("RES_NU", kResNu));
  ss->addUniform(new osg::Uniform("AVERAGE_GROUND_REFLECTANCE", 0.1f));
  ss->addUniform(new osg::Uniform("HR", 8.0f));
  ss->addUniform(new osg::Uniform("HM", 1.2f));
  ss->addUniform(new osg::Uniform("mieG", 0.8f));
  // getMie uses betaR only as a ratio between channels, so its length unit cancels there.
  ss->addUniform(new osg::Uniform("betaR", osg::Vec3f(0.0058f, 0.0135f, 0.0331f)));
  ss->addUniform(new osg::Uniform("betaMSca", osg::Vec3f(0.004f, 0.004f, 0.004f)));
  ss->addUniform(new osg::Uniform("betaMEx", osg::Vec3f(0.00444f, 0.00444f, 0.00444f)));
  // The outer radius is 1.025 times the inner one and fOuterRadius2 is its square, so the three
  // change together.
  ss->addUniform(new osg::Uniform("fOuterRadius", 6537590.5f));
  ss->addUniform(new osg::Uniform("fOuterRadius2", 42740087783424.0f));
  ss->addUniform(new osg::Uniform("fInnerRadius", 6378137.0f));

  if (!glareTexture->getImage()) {
    osg::ref_ptr<osg::Image> glare = osgDB::readRefImageFile(sky::installationFile("gfx/flares/sun.png"));
    if (glare.valid()) glareTexture->setImage(glare.get());
    else std::cout << "Error: Couldn't find texture!" << std::endl;
  }
  ss->setTextureAttributeAndModes(transmittanceUnit, transmittanceTexture.get(), osg::StateAttribute::ON);
  ss->setTextureAttributeAndModes(inscatterUnit, inscatterTexture.get(), osg::StateAttribute::ON);
  ss->addUniform(new osg::Uniform("transmittanceSampler", transmittanceUnit));
  ss->addUniform(new osg::Uniform("inscatterSampler", inscatterUnit));
  // The glare picture gets a unit of its own so the sky pass and the cloud shells can sample it.
  if (glareTexture->getImage())
    ss->setTextureAttributeAndModes(glareUnit, glareTexture.get(), osg::StateAttribute::ON);
  ss->addUniform(new osg::Uniform("glareSampler", glareUnit));
  ss->addUniform(new osg::Uniform("oceanSampler", 9));
  ss->addUniform(groundAtmoStrengthUniform.get());

  // The terrain and everything under the map node see the same tables and uniforms.
  mapNode->getOrCreateStateSet()->merge(*ss);

  // The program and the depth state are set after the merge into the map node, so they stay on the
  // sky; set earlier, they would be merged into the terrain's state as well.
  ss->setAttributeAndModes(
      atmosphere::buildAtmosphereProgram(headerSource() + scatteringSource() + skyPassSource(), "").get(),
      osg::StateAttribute::ON);
  // The sky triangle lies at depth 1, the far plane. LEQUAL lets it pass where the depth buffer
  // still holds the cleared value 1, while LESS would reject it everywhere. PROTECTED keeps an
  // override from a parent state set out.
  ss->setAttributeAndModes(new osg::Depth(osg::Depth::LEQUAL, 0, 1, true),
                           osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
}

double Earth::surfaceRadiusBelowEye() {
  if (!manipulator.valid() || !ellipsoid.valid()) return 6378137.0;
  const osg::Vec3d eye = manipulator->eyePosition;
  double lat, lon, h;
  ellipsoid->convertXYZToLatLongHeight(eye.x(), eye.y(), eye.z(), lat, lon, h);
  // Going back at height 0 gives the ellipsoid point under the eye; its distance from the centre
  // varies with latitude, about 6378137 m at the equator and 6356752 m at the poles on WGS84.
  osg::Vec3d p;
  ellipsoid->convertLatLongHeightToXYZ(lat, lon, 0.0, p.x(), p.y(), p.z());
  return p.length();
}

}  // namespace TLV

// The earth is held as a plain pointer and must outlive the callback; the camera and manipulator
// are only observed and may go first.
UpdateAtmoCallback::UpdateAtmoCallback(TLV::Earth* e, osg::Camera* c, TLVEarthManipulator* m)
    : earth(e), camera(c), manipulator(m) {}

void UpdateAtmoCallback::operator()(osg::Node* node, osg::NodeVisitor* nv) {
  osg::ref_ptr<osg::Camera> cam;
  osg::ref_ptr<TLVEarthManipulator> manip;
  // Both locks hold their objects for the length of this call. If either is gone, the uniforms
  // keep their last values.
  if (earth && camera.lock(cam) && manipulator.lock(manip) && earth->cameraToWorldUniform.valid()) {
    // Inverted in double and narrowed afterwards, so rounding to float does not feed into the
    // inversion.
    earth->screenToCameraUniform->set(osg::Matrixf(osg::Matrixd::inverse(cam->getProjectionMatrix())));
    earth->cameraToWorldUniform->set(osg::Matrixf(osg::Matrixd::inverse(cam->getViewMatrix())));
    const osg::Vec3d eye = manip->eyePosition;
    earth->worldCameraPosUniform->set(osg::Vec3f(eye));
    osg::Vec3f sunDir(0, 0, 0);
    if (earth->ellipsoid.valid()) {
      osg::Vec3d p;
      earth->ellipsoid->convertLatLongHeightToXYZ(earth->sunLatitude, earth->sunLongitude, 0.0, p.x(), p.y(), p.z());
      p.normalize();
      sunDir = osg::Vec3f(p);
    }
    earth->worldSunDirUniform->set(sunDir);
    // Without an ellipsoid the eye's height and tilt are unknown: keep the last fade.
    double f = lastFade;
    if (earth->ellipsoid.valid()) {
      double lat, lon, height;
      earth->ellipsoid->convertXYZToLatLongHeight(eye.x(), eye.y(), eye.z(), lat, lon, height);
      manip->computeEyeAttitude();
      f = atmosphere::fadeFactor(height, manip->eyeTilt);
    }
    lastFade = f;
    float Rg, Rt, RL;
    atmosphere::fadedRadii(f, Rg, Rt, RL);
    if (earth->RgUniform.valid()) earth->RgUniform->set(Rg);
    if (earth->RtUniform.valid()) earth->RtUniform->set(Rt);
    if (earth->RLUniform.valid()) earth->RLUniform->set(RL);
    // Shifts the eye along its own vertical so that the ground below it lies at radius 6360000 in
    // the model. With R = 6378137 the shift is 18137 m inwards, which leaves the ground 2000 m
    // above Rg at full fade.
    const double R = earth->surfaceRadiusBelowEye();
    osg::Vec3d up = eye;
    up.normalize();
    if (earth->originUniform.valid()) earth->originUniform->set(osg::Vec3f(up * -(R - 6360000.0)));
  }
  // Stays outside the check so that the children are visited even when nothing was updated.
  traverse(node, nv);
}
