// The ocean's CPU-side wave data. Spectrum arithmetic is single precision with the constants
// written as the wave model states them, so the tables are the same on every build.
#include "globe/ocean_waves.h"

#include <algorithm>
#include <cmath>

namespace TLV {

// Produces the numbers that the wave shaders start from: random complex amplitudes per wave
// vector, the lookup table that steers the inverse transform, the slope variance that the grids
// miss, and the mesh that is projected onto the sea. fillSpectra turns waveSpectrum into
// amplitudes through spectrumSample, which takes one phase from the generator per sample it does
// not skip, so the order of draws shapes the sea. computeSlopeVarianceDelta reads those images
// back and has to run after they are filled. The seed is shared and unlocked, so two threads must
// not fill spectra at once.
uint32_t oceanRandomSeed = 1234;

namespace {

constexpr float kG = 9.81f;

float sqr(float x) { return x * x; }

// Dispersion relation of gravity-capillary waves.
float omega(float k, float km) { return std::sqrt(kG * k * (1.0f + sqr(k / km))); }

// Index of a grid row or column with the upper half folded to negative wavenumbers.
int foldedIndex(int x, int n) { return x >= n / 2 ? x - n : x; }

// Mirrors the low `bits` bits and drops higher ones: with 8 bits, 1 becomes 128 and 3 becomes 192.
uint32_t bitReverse(uint32_t i, int bits) {
  uint32_t r = 0;
  for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1u) << (bits - 1 - b);
  return r;
}

}  // namespace

float oceanRandom() {
  // 32-bit wrap-around arithmetic, then the low 31 bits.
  oceanRandomSeed = (12345u - oceanRandomSeed * 1043968403u) & 0x7FFFFFFFu;
  // Dropping 7 of the 31 bits leaves 24, which a float holds exactly, so the largest result is
  // 16777215 / 16777216 and cannot round up to 1.
  return static_cast<float>(oceanRandomSeed >> 7) * (1.0f / 16777216.0f);
}

float waveSpectrum(const OceanWaveParameters& p, float kx, float ky, bool omnidirectional) {
  const float U = p.windSpeed, Om = p.inverseWaveAge;
  const float cm = p.capillaryPhaseSpeed, km = p.capillaryWavenumber, A = p.amplitude;
  const float k = std::sqrt(kx * kx + ky * ky);
  // Divides 0 by 0 at the zero wave vector, so callers must keep it out: spectrumSample does so by
  // its kMin test, the variance integral by starting at 0.005.
  const float c = omega(k, km) / k;

  // Long waves: the JONSWAP-like peak of the wind sea.
  const float kp = kG * sqr(Om / U);
  // With the default parameters kp is about 0.277 rad/m and cp about 5.95 m/s, which is windSpeed
  // / inverseWaveAge because the capillary term hardly counts at this length.
  const float cp = omega(kp, km) / kp;
  const float z0 = 3.7e-5f * sqr(U) / kG * std::pow(U / cp, 0.9f);
  const float uStar = 0.41f * U / std::log(10.0f / z0);
  // Falls steeply to 0 for waves longer than the peak (k below kp); it also damps the short-wave
  // part Bh.
  const float Lpm = std::exp(-1.25f * sqr(kp / k));
  const float gamma = Om < 1.0f ? 1.7f : 1.7f + 6.0f * std::log(Om);
  const float sigma = 0.08f * (1.0f + 4.0f / (Om * Om * Om));
  const float Gamma = std::exp(-sqr(std::sqrt(k / kp) - 1.0f) / (2.0f * sqr(sigma)));
  const float Jp = std::pow(gamma, Gamma);
  const float Fp = Lpm * Jp * std::exp(-Om / std::sqrt(10.0f) * (std::sqrt(k / kp) - 1.0f));
  float Bl = 0.5f * (0.006f * std::sqrt(Om)) * cp / c * Fp;

  // Short waves: the capillary peak.
  const float alphaM = uStar < cm ? 0.01f * (1.0f + std::log(uStar / cm))
                                  : 0.01f * (1.0f + 3.0f * std::log(uStar / cm));
  const float Fm = std::exp(-0.25f * sqr(k / km - 1.0f));
  float Bh = 0.5f * alphaM * cm / c * Fm * Lpm;

  // This is the directional form below integrated over all angles: the angle-dependent term
  // cancels and one factor k comes from the area element, which turns 1 / (2 pi k^4) into 1 / k^3.
  if (omnidirectional) return A * (Bl + Bh) / (k * k * k);

  // tanh holds delta at 1 or less, so the factor 1 + delta cos(2 phi) cannot go negative. Waves
  // along the x axis get the most energy, waves across it the least.
  const float delta = std::tanh(std::log(2.0f) / 4.0f + 4.0f * std::pow(c / cp, 2.5f) +
                                0.13f * uStar / cm * std::pow(cm / c, 2.5f));
  const float phi = std::atan2(ky, kx);
  // Waves with negative kx are dropped and the rest doubled, so the total over all directions
  // stays that of the two-way spectrum.
  if (p.oneWay) {
    if (kx < 0.0f) return 0.0f;
    Bl *= 2.0f;
    Bh *= 2.0f;
  }
  return A * (Bl + Bh) * (1.0f + delta * std::cos(2.0f * phi)) / (kTwoPi * sqr(sqr(k)));
}

void spectrumSample(const OceanWaveParameters& p, int i, int j, float gridSide, float kMin,
                    float out[2]) {
  const float dk = kTwoPi / gridSide;
  const float kx = static_cast<float>(i) * dk, ky = static_cast<float>(j) * dk;
  if (std::fabs(kx) < kMin && std::fabs(ky) < kMin) {
    out[0] = out[1] = 0.0f;
    return;
  }
  const float S = waveSpectrum(p, kx, ky, false);
  // Half of the energy of the cell dk x dk goes into this amplitude, hence S / 2;
  // computeSlopeVarianceDelta multiplies by 2 to undo it.
  const float h = std::sqrt(S / 2.0f) * dk;
  // Drawn even where S is 0, as for negative kx in one-way mode, so the number of draws depends on
  // the kMin test alone.
  const float phi = oceanRandom() * kTwoPi;
  out[0] = h * std::cos(phi);
  out[1] = h * std::sin(phi);
}

void fillSpectra(const OceanWaveParameters& p, std::vector<float>& spectrum12,
                 std::vector<float>& spectrum34) {
  const int n = p.fftSize;
  spectrum12.assign(static_cast<size_t>(n) * n * 4, 0.0f);
  spectrum34.assign(static_cast<size_t>(n) * n * 4, 0.0f);
  const float* L = p.gridSizes;
  constexpr float kPi = 3.14159265f;
  // Each grid leaves out the wavenumbers that the next coarser grid already holds.
  const float kMin[4] = {kPi / L[0], kPi * static_cast<float>(n) / L[0],
                         kPi * static_cast<float>(n) / L[1], kPi * static_cast<float>(n) / L[2]};
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // With 256 columns, 127 stays 127 and 128 becomes -128. At the default sizes, grids 2 to 4
      // skip the texels where both indices lie within -9 to 9.
      const int i = foldedIndex(x, n), j = foldedIndex(y, n);
      const size_t at = (static_cast<size_t>(y) * n + x) * 4;
      spectrumSample(p, i, j, L[0], kMin[0], &spectrum12[at]);
      spectrumSample(p, i, j, L[1], kMin[1], &spectrum12[at + 2]);
      spectrumSample(p, i, j, L[2], kMin[2], &spectrum34[at]);
      spectrumSample(p, i, j, L[3], kMin[3], &spectrum34[at + 2]);
    }
  }
}

void buildButterflyTable(const OceanWaveParameters& p, std::vector<float>& table) {
  const int n = p.fftSize, passes = p.passCount;
  table.assign(static_cast<size_t>(n) * passes * 4, 0.0f);
  for (int pass = 0; pass < passes; ++pass) {
    // blocks * 2 * half equals 2^passCount in each pass, so passCount must be log2 of fftSize; a
    // larger value would write past the row. For 256 the first pass has 128 blocks of 2, the last
    // one block of 256.
    const int blocks = 1 << (passes - 1 - pass), half = 1 << pass;
    for (int b = 0; b < blocks; ++b) {
      for (int k = 0; k < half; ++k) {
        const int i1 = b * 2 * half + k, i2 = i1 + half;
        int j1 = i1, j2 = i2;
        // Only the first pass reads its input in bit-reversed order, so the later passes can work
        // on neighbouring blocks: texels 2 and 3 read 64 and 192.
        if (pass == 0) {
          j1 = static_cast<int>(bitReverse(static_cast<uint32_t>(i1), passes));
          j2 = static_cast<int>(bitReverse(static_cast<uint32_t>(i2), passes));
        }
        // The positive sign makes this the inverse transform, with no division by n. In pass 1, k
        // = 1 gives 2 pi * 64 / 256, a quarter turn.
        const float angle = kTwoPi * static_cast<float>(k * blocks) / static_cast<float>(n);
        const float wr = std::cos(angle), wi = std::sin(angle);
        // The half moves the coordinate to the texel's centre.
        const float u1 = (static_cast<float>(j1) + 0.5f) / static_cast<float>(n);
        const float u2 = (static_cast<float>(j2) + 0.5f) / static_cast<float>(n);
        float* t1 = &table[(static_cast<size_t>(pass) * n + i1) * 4];
        float* t2 = &table[(static_cast<size_t>(pass) * n + i2) * 4];
        t1[0] = u1, t1[1] = u2, t1[2] = wr, t1[3] = wi;
        // Both outputs read the same pair; the negated factor turns the shader's a + w b into a -
        // w b for the second half.
        t2[0] = u1, t2[1] = u2, t2[2] = -wr, t2[3] = -wi;
      }
    }
  }
}

float computeSlopeVarianceDelta(const OceanWaveParameters& p, const std::vector<float>& spectrum12,
                                const std::vector<float>& spectrum34) {
  float theoretical = 0.0f;
  // Steps grow by 0.1 percent, so short and long waves are sampled equally finely on a log scale;
  // the bracket is the width of the step.
  for (float k = 0.005f; k < 1000.0f; k *= 1.001f)
    theoretical += k * k * waveSpectrum(p, k, 0.0f, true) * (1.001f * k - k);

  const int n = p.fftSize;
  const size_t need = static_cast<size_t>(n) * n * 4;
  // Images too small for n x n texels count as holding no waves, so the whole integral is returned
  // and nothing is read past their end.
  if (spectrum12.size() < need || spectrum34.size() < need) return theoretical;
  float covered = 0.0f;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float kx = kTwoPi * static_cast<float>(foldedIndex(x, n));
      const float ky = kTwoPi * static_cast<float>(foldedIndex(y, n));
      const size_t at = (static_cast<size_t>(y) * n + x) * 4;
      const float* s[4] = {&spectrum12[at], &spectrum12[at + 2], &spectrum34[at], &spectrum34[at + 2]};
      for (int g = 0; g < 4; ++g) {
        const float L = p.gridSizes[g];
        covered += (sqr(kx / L) + sqr(ky / L)) * (sqr(s[g][0]) + sqr(s[g][1])) * 2.0f;
      }
    }
  }
  return theoretical - covered;
}

void oceanGridSize(int width, int height, int& columns, int& rows) {
  // The product is truncated: a 1920 x 1080 window gives 300 x 168 vertices. The minimum of 2 also
  // keeps the divisions by columns - 1 and rows - 1 in buildOceanGrid from dividing by zero.
  columns = std::max(2, static_cast<int>(width * 1.25 * 0.125));
  rows = std::max(2, static_cast<int>(height * 1.25 * 0.125));
}

void buildOceanGrid(int width, int height, std::vector<float>& xy, std::vector<uint32_t>& indices) {
  int columns, rows;
  oceanGridSize(width, height, columns, rows);
  xy.clear();
  indices.clear();
  xy.reserve(static_cast<size_t>(columns) * rows * 2);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      // Runs from -1.25 in the first column to 1.25 in the last, past the screen's edges at -1 and
      // 1.
      xy.push_back(static_cast<float>(j) * 2.5f / static_cast<float>(columns - 1) - 1.25f);
      xy.push_back(static_cast<float>(i) * 2.5f / static_cast<float>(rows - 1) - 1.25f);
    }
  }
  indices.reserve(static_cast<size_t>(columns - 1) * (rows - 1) * 6);
  for (int i = 0; i + 1 < rows; ++i) {
    for (int j = 0; j + 1 < columns; ++j) {
      const uint32_t v = static_cast<uint32_t>(i * columns + j), c = static_cast<uint32_t>(columns);
      // Two triangles per cell with the same winding; with 300 columns the first cell gives 0, 1,
      // 300 and 300, 1, 301.
      for (uint32_t idx : {v, v + 1, v + c, v + c, v + 1, v + c + 1}) indices.push_back(idx);
    }
  }
}

}  // namespace TLV
