// The globe's atmosphere: precomputed single-scattering tables (transmittance, irradiance,
// inscatter), the built-in scattering program texts, the full-screen sky pass behind the
// globe, and the per-frame update that fades the atmosphere with height and view tilt.
#pragma once

#include <osg/Camera>
#include <osg/NodeCallback>
#include <osg/Program>

#include <string>

#include "globe/manipulator/earth_manipulator.h"

namespace TLV {
class Earth;
}

namespace atmosphere {

// Table sizes of the model.
constexpr int kTransmittanceW = 256, kTransmittanceH = 64;
constexpr int kSkyW = 64, kSkyH = 16;
constexpr int kResR = 32, kResMu = 128, kResMuS = 32, kResNu = 8;
constexpr size_t kTransmittanceBytes = size_t(kTransmittanceW) * kTransmittanceH * 3 * 4;
constexpr size_t kIrradianceBytes = size_t(kSkyW) * kSkyH * 3 * 4;
constexpr size_t kInscatterBytes = size_t(kResMuS) * kResNu * kResMu * kResR * 4 * 4;

// The program's own texts: the shared header, the scattering functions and the sky pass.
const std::string& headerSource();
const std::string& scatteringSource();
const std::string& skyPassSource();

// A program of two shaders: prefix + version line + "#define _VERTEX_" (or _FRAGMENT_) + source.
osg::ref_ptr<osg::Program> buildAtmosphereProgram(const std::string& source, const std::string& prefix);

// The fade factor from the eye's height above the ellipsoid (m) and the view tilt (degrees
// from straight down): 1 near the ground, 0 from 4,500 km, 0 when looking down steeply.
double fadeFactor(double height, double tilt);
// The model radii (m) of a fade factor.
void fadedRadii(double f, float& Rg, float& Rt, float& RL);

// Reads a table file into a buffer of exactly `bytes` bytes; a missing or short file leaves
// zeros and returns false.
bool readTable(const std::string& path, size_t bytes, std::vector<unsigned char>& out);
// The same straight into a caller's buffer of at least `bytes` bytes (no copy on the way); a
// missing or short file leaves zeros in it and returns false.
bool readTableInto(const std::string& path, size_t bytes, unsigned char* out);

}  // namespace atmosphere

// Refreshes the camera, sun and radius uniforms of the atmosphere once per cull of the map node.
class UpdateAtmoCallback : public osg::NodeCallback {
 public:
  UpdateAtmoCallback(TLV::Earth* earth, osg::Camera* camera, TLVEarthManipulator* manipulator);
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override;

 private:
  TLV::Earth* earth;
  osg::observer_ptr<osg::Camera> camera;
  osg::observer_ptr<TLVEarthManipulator> manipulator;
  double lastFade = 1.0;
};
