// The ocean's wave statistics computed on the CPU when the ocean is built: the wave spectrum,
// the random amplitudes of the four nested wave grids, the FFT butterfly table, the slope
// variance the grids miss, and the screen-space grid that the surface shader projects.
#pragma once

#include <cstdint>
#include <vector>

namespace TLV {

// One turn in radians, for the wave vectors and phases of the ocean files.
constexpr float kTwoPi = 6.2831853f;

// State of the generator shared by every spectrum sample: 1234 at program start, never reset,
// so a second ocean built in one run draws different phases than the first.
extern uint32_t oceanRandomSeed;

// One draw of the ocean's generator: advances `oceanRandomSeed` and returns a float in [0, 1).
float oceanRandom();

// The wave parameters of the ocean, with the values the ocean starts with.
struct OceanWaveParameters {
  int32_t passCount = 8;  // log2 of fftSize
  int32_t fftSize = 256;
  int32_t slopeVarianceSize = 10;
  float gridSizes[4] = {5488.0f, 392.0f, 28.0f, 2.0f};
  float windSpeed = 5.0f;
  float inverseWaveAge = 0.84f;
  bool oneWay = true;
  float amplitude = 1.0f;
  float capillaryPhaseSpeed = 0.23f;
  float capillaryWavenumber = 370.0f;
};

// The wave spectrum at wave vector (kx, ky); with `omnidirectional` the direction-free value.
float waveSpectrum(const OceanWaveParameters& p, float kx, float ky, bool omnidirectional);

// One complex amplitude of a grid of side `gridSide` metres at index (i, j); wave vectors
// inside the square of `kMin` give (0, 0) without drawing a random number.
void spectrumSample(const OceanWaveParameters& p, int i, int j, float gridSide, float kMin,
                    float out[2]);

// Fills two fftSize x fftSize RGBA float images (grids 1-2 and 3-4), rows outer, columns inner,
// in the fixed order of draws. Each vector is resized to fftSize^2 * 4 floats.
void fillSpectra(const OceanWaveParameters& p, std::vector<float>& spectrum12,
                 std::vector<float>& spectrum34);

// Fills the fftSize x passCount RGBA float butterfly table (row = pass): source indices as
// texture coordinates and the twiddle factor.
void buildButterflyTable(const OceanWaveParameters& p, std::vector<float>& table);

// The slope variance of the spectrum that the four grids do not hold.
float computeSlopeVarianceDelta(const OceanWaveParameters& p, const std::vector<float>& spectrum12,
                                const std::vector<float>& spectrum34);

// Size of the projected grid for a window: one vertex per 8 pixels over 1.25 times the
// screen. Never fewer than 2 columns or rows, so a tiny window still gets a valid grid.
void oceanGridSize(int width, int height, int& columns, int& rows);

// Vertices (x, y pairs in normalised screen coordinates) and triangle indices of the grid.
void buildOceanGrid(int width, int height, std::vector<float>& xy, std::vector<uint32_t>& indices);

}  // namespace TLV
