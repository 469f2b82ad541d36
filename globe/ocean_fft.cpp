// The ocean's wave transform on the CPU (see globe/ocean_fft.h). The amplitudes are those of
// the init pass, texel for texel in single precision; the inverse transform is FFTW's
// unnormalised backward transform, the same sum the butterfly passes form (twiddle e^{+i}).
#include "globe/ocean_fft.h"

#include <fftw3.h>

#include "globe/geo/range_checked.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace TLV {

namespace {

constexpr int kLayers = 5;

// FFTW's planner is not re-entrant and measuring a plan takes a moment: one plan per size for
// the whole run, executed on each transform's own (equally aligned) storage.
std::mutex planMutex;

fftwf_plan planFor(int n) {
  // Never destroyed: the planning thread may still use it while the program ends.
  static auto* plans = new std::map<int, fftwf_plan>;
  std::lock_guard<std::mutex> lock(planMutex);
  auto found = plans->find(n);
  if (found != plans->end()) return found->second;
  // Each texel holds two complex numbers: one layer is two 2D transforms of n x n, interleaved
  // by two. The plan transforms one layer, so that the five layers can be transformed at once
  // on threads of their own (each on its own storage, equally aligned).
  const size_t complexPerLayer = static_cast<size_t>(n) * n * 2;
  fftwf_complex* scratch = fftwf_alloc_complex(complexPerLayer);
  fftwf_iodim dims[2] = {{n, 2 * n, 2 * n}, {n, 2, 2}};
  fftwf_iodim many[1] = {{2, 1, 1}};
  fftwf_plan plan = fftwf_plan_guru_dft(2, dims, 1, many, scratch, scratch, FFTW_BACKWARD, FFTW_MEASURE);
  fftwf_free(scratch);
  (*plans)[n] = plan;
  return plan;
}

// Runs work(0) ... work(count - 1) on up to `count` threads, this one among them. Each piece
// of work writes storage of its own, so the results are those of one thread doing it all.
void inParallel(int count, const std::function<void(int)>& work) {
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, count);
  std::atomic<int> next{0};
  auto run = [&] {
    for (int i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t) helpers.emplace_back(run);
  run();
  for (std::thread& h : helpers) h.join();
}

// The wave transform made ahead on a thread of its own (startPreparingWaveTransform).
struct PreparedWaves {
  OceanWaveParameters params;
  uint32_t seedBefore = 0;  // the ocean generator's state before the thread drew from it
  std::vector<float> spectrum12, spectrum34;
  std::unique_ptr<OceanWaveTransform> transform;
};

std::mutex preparerMutex;
std::thread preparer;                      // started and joined under preparerMutex
std::unique_ptr<PreparedWaves> prepared;  // written by the thread, read after it is joined

bool sameParameters(const OceanWaveParameters& a, const OceanWaveParameters& b) {
  return a.passCount == b.passCount && a.fftSize == b.fftSize && a.slopeVarianceSize == b.slopeVarianceSize &&
         std::equal(a.gridSizes, a.gridSizes + 4, b.gridSizes) && a.windSpeed == b.windSpeed &&
         a.inverseWaveAge == b.inverseWaveAge && a.oneWay == b.oneWay && a.amplitude == b.amplitude &&
         a.capillaryPhaseSpeed == b.capillaryPhaseSpeed && a.capillaryWavenumber == b.capillaryWavenumber;
}

}  // namespace

void startPreparingWaveTransform(const OceanWaveParameters& p) {
  std::lock_guard<std::mutex> lock(preparerMutex);
  if (preparer.joinable() || prepared || p.fftSize <= 0) return;
  // A program that ends while the thread still works waits for it: a thread left running at
  // exit ends the process with an abort.
  static bool joinAtExit = false;
  if (!joinAtExit) {
    joinAtExit = true;
    std::atexit(finishPreparingWaveTransform);
  }
  prepared.reset(new PreparedWaves);
  prepared->params = p;
  PreparedWaves* w = prepared.get();
  preparer = std::thread([w] {
    w->seedBefore = oceanRandomSeed;
    fillSpectra(w->params, w->spectrum12, w->spectrum34);
    w->transform.reset(new OceanWaveTransform(w->params, w->spectrum12, w->spectrum34));
  });
}

void finishPreparingWaveTransform() {
  std::lock_guard<std::mutex> lock(preparerMutex);
  if (preparer.joinable()) preparer.join();
}

bool takePreparedWaveTransform(const OceanWaveParameters& p, std::vector<float>& spectrum12,
                               std::vector<float>& spectrum34, std::unique_ptr<OceanWaveTransform>& transform) {
  std::lock_guard<std::mutex> lock(preparerMutex);
  if (preparer.joinable()) preparer.join();
  if (!prepared) return false;
  std::unique_ptr<PreparedWaves> w = std::move(prepared);
  if (!sameParameters(w->params, p) || !w->transform) {
    // As if the thread had never drawn: the ocean built now draws what it would have drawn.
    oceanRandomSeed = w->seedBefore;
    return false;
  }
  spectrum12 = std::move(w->spectrum12);
  spectrum34 = std::move(w->spectrum34);
  transform = std::move(w->transform);
  return true;
}

OceanWaveTransform::OceanWaveTransform(const OceanWaveParameters& p, const std::vector<float>& s12,
                                       const std::vector<float>& s34)
    : n(p.fftSize) {
  const size_t texels = static_cast<size_t>(n) * n;
  plan = planFor(n);
  for (int side = n / 2; side >= 1; side /= 2) {
    mipOffsets.push_back(mipFloatsPerLayer);
    mipFloatsPerLayer += static_cast<size_t>(side) * side * 4;
    ++levels;
  }
  mips.assign(mipFloatsPerLayer * kLayers, 0.0f);
  data = reinterpret_cast<float*>(fftwf_alloc_complex(texels * 2 * kLayers));
  std::fill(data, data + texels * 4 * kLayers, 0.0f);
  // The wave vectors as the init pass forms them: index times (2 pi n / L) / n, in floats.
  float inverseGrid[4];
  for (int g = 0; g < 4; ++g) inverseGrid[g] = kTwoPi * n / p.gridSizes[g];
  const float fn = static_cast<float>(n);
  waves.resize(texels * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float i = x < n / 2 ? static_cast<float>(x) : static_cast<float>(x - n);
      const float j = y < n / 2 ? static_cast<float>(y) : static_cast<float>(y - n);
      const size_t t = static_cast<size_t>(y) * n + x;
      const size_t m = static_cast<size_t>((n - y) % n) * n + (n - x) % n;
      for (int g = 0; g < 4; ++g) {
        Wave& w = waves[t * 4 + g];
        w.kx = i * inverseGrid[g] / fn;
        w.ky = j * inverseGrid[g] / fn;
        const float kl = std::sqrt(w.kx * w.kx + w.ky * w.ky);
        w.omega = std::sqrt(9.81f * kl * (1.0f + kl * kl / (370.0f * 370.0f)));
        const std::vector<float>& s = g < 2 ? s12 : s34;
        const int c = (g % 2) * 2;
        w.h0re = s[t * 4 + c];
        w.h0im = s[t * 4 + c + 1];
        w.h0mre = s[m * 4 + c];
        w.h0mim = s[m * 4 + c + 1];
      }
    }
}

OceanWaveTransform::~OceanWaveTransform() { fftwf_free(data); }

float* OceanWaveTransform::layer(int index) const {
  return data + static_cast<size_t>(index) * n * n * 4;
}

// The texels of one band: it reads their waves and writes their part of every layer, each
// announced to ThreadSanitizer as one range (see globe/geo/range_checked.h).
TLV_RANGE_CHECKED void OceanWaveTransform::amplitudes(float t, size_t first, size_t end) {
  float* out[kLayers];
  for (int l = 0; l < kLayers; ++l) {
    out[l] = layer(l);
    geo::noteRangeWritten(out[l] + first * 4, (end - first) * 4 * sizeof(float));
  }
  const Wave* wave = waves.data();
  geo::noteRangeRead(wave + first * 4, (end - first) * 4 * sizeof(Wave));
  for (size_t texel = first; texel < end; ++texel) {
    // h(k, t) = h0(k) e^(i w t) + conj(h0(-k)) e^(-i w t), then slopes i k h and horizontal
    // displacement -i k/|k| h, each field of a grid packed with its partner as a + i b.
    float h[4][2], slope[4][2], disp[4][2];
    for (int g = 0; g < 4; ++g) {
      const Wave& w = wave[texel * 4 + g];
      const float phase = w.omega * t;
      const float c = std::cos(phase), s = std::sin(phase);
      const float re = (w.h0re + w.h0mre) * c - (w.h0im + w.h0mim) * s;
      const float im = (w.h0re - w.h0mre) * s + (w.h0im - w.h0mim) * c;
      h[g][0] = re;
      h[g][1] = im;
      slope[g][0] = -w.kx * im - w.ky * re;
      slope[g][1] = w.kx * re - w.ky * im;
      const float kl = std::sqrt(w.kx * w.kx + w.ky * w.ky);
      if (kl < 1e-6f) {
        disp[g][0] = disp[g][1] = 0.0f;
      } else {
        const float ux = w.kx / kl, uy = w.ky / kl;
        const float mx = im, my = -re;  // -i h
        disp[g][0] = ux * mx - uy * my;
        disp[g][1] = ux * my + uy * mx;
      }
    }
    float* o = out[0] + texel * 4;
    o[0] = h[0][0] - h[1][1];
    o[1] = h[0][1] + h[1][0];
    o[2] = h[2][0] - h[3][1];
    o[3] = h[2][1] + h[3][0];
    for (int pair = 0; pair < 2; ++pair) {
      float* sl = out[1 + pair] + texel * 4;
      float* di = out[3 + pair] + texel * 4;
      for (int q = 0; q < 2; ++q) {
        sl[q * 2] = slope[pair * 2 + q][0];
        sl[q * 2 + 1] = slope[pair * 2 + q][1];
        di[q * 2] = disp[pair * 2 + q][0];
        di[q * 2 + 1] = disp[pair * 2 + q][1];
      }
    }
  }
}

void OceanWaveTransform::compute(float t) {
  // The amplitudes in bands of texels, then each layer's transform and mipmaps, at once.
  constexpr int kBands = 16;
  const size_t texels = static_cast<size_t>(n) * n;
  inParallel(kBands, [&](int band) { amplitudes(t, texels * band / kBands, texels * (band + 1) / kBands); });
  inParallel(kLayers, [&](int l) {
    fftwf_complex* c = reinterpret_cast<fftwf_complex*>(layer(l));
    fftwf_execute_dft(static_cast<fftwf_plan>(plan), c, c);
    makeMipmaps(l);
  });
}

const float* OceanWaveTransform::mipmap(int index, int level) const {
  return mips.data() + static_cast<size_t>(index) * mipFloatsPerLayer + mipOffsets[static_cast<size_t>(level - 1)];
}

// Reads the whole layer and writes all of its mipmaps, each announced as one range.
TLV_RANGE_CHECKED void OceanWaveTransform::makeMipmaps(int l) {
  const float* above = layer(l);
  geo::noteRangeRead(above, static_cast<size_t>(n) * n * 4 * sizeof(float));
  float* layerMips = mips.data() + static_cast<size_t>(l) * mipFloatsPerLayer;
  geo::noteRangeWritten(layerMips, mipFloatsPerLayer * sizeof(float));
  const size_t* offsets = mipOffsets.data();
  int side = n;
  for (int level = 1; level <= levels; ++level) {
    float* out = layerMips + offsets[level - 1];
    const int half = side / 2;
    for (int y = 0; y < half; ++y) {
      const float* r0 = above + static_cast<size_t>(2 * y) * side * 4;
      const float* r1 = r0 + static_cast<size_t>(side) * 4;
      float* o = out + static_cast<size_t>(y) * half * 4;
      for (int x = 0; x < half; ++x, r0 += 8, r1 += 8, o += 4)
        for (int k = 0; k < 4; ++k) o[k] = (r0[k] + r0[k + 4] + r1[k] + r1[k + 4]) * 0.25f;
    }
    above = out;
    side = half;
  }
}

}  // namespace TLV
