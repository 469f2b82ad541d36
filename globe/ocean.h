// The animated ocean of the globe. Every frame a chain of render-to-texture passes turns the
// wave spectrum (computed once on the CPU, globe/ocean_waves.h) into five layers of wave data
// by a fast Fourier transform on the graphics card; the ocean camera then projects a
// screen-space grid onto the sea sphere below the eye and renders the lit sea (waves, sky
// reflection, sun glitter) into two textures that the terrain's shading reads where the map
// shows water. The reflection camera renders the mirrored sky and clouds for the surface.
#pragma once

#include <osg/Camera>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/Program>
#include <osg/Texture2D>
#include <osg/Texture3D>
#include <osg/Uniform>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "globe/geo/map_node.h"
#include "globe/ocean_fft.h"
#include "globe/ocean_waves.h"

class TLVEarthManipulator;

namespace TLV {

class Earth;
class OceanNodeCallback;

class Ocean : public osg::Group {
 public:
  Ocean();

  // -- wave machinery --
  // Creates the spectra, the slope-variance pass, the init pass and the 16 transform passes as
  // children; returns the five final wave layers and the slope-variance table.
  void setupFft(std::vector<osg::ref_ptr<osg::Texture2D>>& waveLayers,
                osg::ref_ptr<osg::Texture3D>& slopeVarianceTable, Earth* earth);
  // One full-screen pass writing the five `targets` with the named fragment program.
  osg::ref_ptr<osg::Camera> createRenderPass(const std::vector<osg::ref_ptr<osg::Texture2D>>& targets,
                                             const std::string& name, bool mipmaps);
  // The group that renders the slope-variance table, slice by slice, in the first frame only.
  osg::ref_ptr<osg::Group> createSlopeVariancePass(osg::Texture3D* table, osg::Texture2D* spectrum12,
                                                   osg::Texture2D* spectrum34, float slopeVarianceDelta);

  // -- surface --
  // Builds the wave passes, the surface programs, the projected grid and the ocean camera for
  // a `width` x `height` view of `mainCamera`.
  void build(Earth* earth, osg::Camera* mainCamera, int width, int height);
  // Creates the reflection camera rendering `reflectedScene` under `parent`, and binds its
  // texture on unit 9 of the surface.
  void setupReflection(Earth* earth, osg::Group* parent, osg::Node* reflectedScene, osg::Camera* mainCamera);
  void setManipulator(TLVEarthManipulator* manipulator);
  void setMapNode(geo::MapNode* mapNode);
  void setSpecularStrength(float x);
  void setWaveHeight(float x);
  // Turns the waves' reference direction (degrees); the next update builds its frame afresh.
  void setWaveDirection(double degrees);
  // 0: the wave program; 1: the flat program (a calm mirror without waves).
  void selectProgram(int index);
  // Where the wave layers are computed each frame: on the CPU (FFTW, one upload per layer) or
  // by the init and butterfly passes on the graphics card. Both give the same layers; the
  // surface samples whichever runs. The CPU is the default: on a software renderer the passes
  // cost several times more.
  void setWavesOnCpu(bool onCpu);
  bool wavesOnCpu() const { return cpuWaves_; }
  // Computes the CPU layers for wave time `t` and marks them for upload (the update does this
  // every frame while the CPU path runs); nothing is done when the layers already hold `t`.
  void updateCpuWaves(float t);
  // Follows a new window size: reflection and ocean targets, and the grid.
  void resize(int width, int height);
  osg::ref_ptr<osg::Geometry> createGrid(int width, int height);
  void rebuildGrid(int width, int height);

  // -- parameters (the values the ocean starts with) --
  OceanWaveParameters params;
  int32_t& passCount = params.passCount;
  int32_t& fftSize = params.fftSize;
  int32_t& slopeVarianceSize = params.slopeVarianceSize;

  // -- surface objects --
  osg::ref_ptr<osg::Texture2D> oceanTexture, oceanDisplacementTexture, reflectionTexture;
  osg::ref_ptr<osg::Geode> oceanNode;
  osg::ref_ptr<osg::Camera> oceanCamera, reflectionCamera;
  osg::ref_ptr<osg::Uniform> specularUniform, waveHeightUniform;
  osg::ref_ptr<osg::Geometry> grid;
  osg::ref_ptr<osg::Program> waveProgram, flatProgram;
  // The wave time of the init pass, the selected program, and the update callback of the
  // surface (its frame, horizon and grid uniforms).
  osg::ref_ptr<osg::Uniform> timeUniform;
  int selectedProgram = 0;
  OceanNodeCallback* nodeCallback = nullptr;
  // The layers of both paths: the passes' render targets and the CPU's uploaded images.
  std::vector<osg::ref_ptr<osg::Texture2D>> gpuWaveLayers, cpuWaveLayers;
  // Counts the CPU computations; each layer uploads when its count is behind.
  unsigned cpuWaveGeneration = 0;
  std::unique_ptr<OceanWaveTransform> cpuTransform;
  // The wave time the CPU layers hold; not a number until they are first computed.
  float cpuWaveTime = std::numeric_limits<float>::quiet_NaN();
  // Set by the update callback once it has handed the surface a camera and a sea sphere.
  bool framed = false;

 protected:
  ~Ocean() override;

 private:
  bool cpuWaves_ = false;
};

// The ocean of a globe scene, or nullptr while it has none.
Ocean* oceanOf(Earth* earth);

// Sources of the surface programs (vertex and fragment; `flat` prefixes FLAT), for tests.
std::string oceanVertexSource(bool flat);
std::string oceanFragmentSource(bool flat);

}  // namespace TLV
