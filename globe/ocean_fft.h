// The ocean's wave transform on the CPU: the same five layers of wave data that the init pass
// and the 16 butterfly passes compute on the graphics card, here from the spectra by FFTW's
// single-precision inverse transform. On a software renderer this is several times cheaper than
// the render-to-texture passes; the surface then reads five textures uploaded once per frame.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "globe/ocean_waves.h"

namespace TLV {

class OceanWaveTransform {
 public:
  // `spectrum12` and `spectrum34` are the two RGBA float images of fillSpectra.
  OceanWaveTransform(const OceanWaveParameters& p, const std::vector<float>& spectrum12,
                     const std::vector<float>& spectrum34);
  ~OceanWaveTransform();
  OceanWaveTransform(const OceanWaveTransform&) = delete;
  OceanWaveTransform& operator=(const OceanWaveTransform&) = delete;

  // The five layers at wave time `t` (seconds), with their mipmaps.
  void compute(float t);

  int size() const { return n; }
  // Layer `index` (0..4): size x size RGBA floats, rows of constant y, x fastest, laid out as
  // the wave textures are. Stays at the same address for the life of the transform.
  float* layer(int index) const;
  // Mipmap `level` (1 .. log2(size)) of layer `index`: (size >> level) squared RGBA floats, each
  // texel the mean of the 2x2 texels of the level above (what the driver's mipmap build gives).
  // Uploading these is much cheaper on a software renderer than having it draw every level.
  const float* mipmap(int index, int level) const;
  int mipmapLevels() const { return levels; }

 private:
  // Fills texels first ... end - 1 of the layers with the time-dependent amplitudes (what the
  // init pass writes).
  void amplitudes(float t, size_t first, size_t end);

  // Fills the mipmaps of layer `l` from its level 0.
  void makeMipmaps(int l);

  int n = 0;
  int levels = 0;         // mipmap levels below level 0
  float* data = nullptr;  // five layers, FFTW's aligned storage
  std::vector<float> mips;             // per layer, levels 1 .. `levels` one after the other
  std::vector<size_t> mipOffsets;      // start of each level within a layer's share of `mips`
  size_t mipFloatsPerLayer = 0;
  // Per texel and grid: wave vector, angular frequency, h0(k) and h0(-k).
  struct Wave {
    float kx, ky, omega, h0re, h0im, h0mre, h0mim;
  };
  std::vector<Wave> waves;  // texel-major, four grids per texel
  void* plan = nullptr;
};

// Making the ocean's wave transform takes a noticeable part of a second at start-up, most of
// it measuring FFTW's plan, the rest drawing the spectra. The program starts it for the
// parameters the ocean starts with on a thread of its own; the ocean built later takes it
// (takePreparedWaveTransform) instead of making it again. The thread draws the spectra from the
// ocean's generator as the first ocean built would.
void startPreparingWaveTransform(const OceanWaveParameters& p);
// Waits for that thread (nothing when none runs).
void finishPreparingWaveTransform();
// Waits for the thread, then hands out what it made when it was made for `p` (the spectra of
// fillSpectra and the transform made from them): true once. Made for other parameters, it is
// dropped and the generator is put back to where the thread found it; false.
bool takePreparedWaveTransform(const OceanWaveParameters& p, std::vector<float>& spectrum12,
                               std::vector<float>& spectrum34, std::unique_ptr<OceanWaveTransform>& transform);

}  // namespace TLV
