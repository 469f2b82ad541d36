// The ocean's wave transform on the CPU: the same five layers of wave data that the init pass
// and the 16 butterfly passes compute on the graphics card, here from the spectra by FFTW's
// single-precision inverse transform. On a software renderer this is several times cheaper than
// the render-to-texture passes; the surface then reads five textures uploaded once per frame.
#pragma once

#include <cstddef>
#include <vector>

#include "globe/ocean_waves.h"

namespace TLV {

// Measuring FFTW's plan for a transform size takes a noticeable part of a second. The program
// starts it for the default size on a thread of its own while it starts up; a transform made
// before it is done waits for it, one made after it finds the plan ready.
void startPlanningWaveTransform(int size);
// Waits for the thread of startPlanningWaveTransform (nothing when none runs).
void finishPlanningWaveTransform();

class OceanWaveTransform {
 public:
  // `spectrum12` and `spectrum34` are the two RGBA float images of fillSpectra.
  OceanWaveTransform(const OceanWaveParameters& p, const std::vector<float>& spectrum12,
                     const std::vector<float>& spectrum34);
  ~OceanWaveTransform();
  OceanWaveTransform(const OceanWaveTransform&) = delete;
  OceanWaveTransform& operator=(const OceanWaveTransform&) = delete;

  // The five layers at wave time `t` (seconds).
  void compute(float t);

  int size() const { return n; }
  // Layer `index` (0..4): size x size RGBA floats, rows of constant y, x fastest, laid out as
  // the wave textures are. Stays at the same address for the life of the transform.
  float* layer(int index) const;

 private:
  // Fills the layers with the time-dependent amplitudes (what the init pass writes).
  void amplitudes(float t);

  int n = 0;
  float* data = nullptr;  // five layers, FFTW's aligned storage
  // Per texel and grid: wave vector, angular frequency, h0(k) and h0(-k).
  struct Wave {
    float kx, ky, omega, h0re, h0im, h0mre, h0mim;
  };
  std::vector<Wave> waves;  // texel-major, four grids per texel
  void* plan = nullptr;
};

}  // namespace TLV
