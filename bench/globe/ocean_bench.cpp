// What the ocean costs. Editor frames over a coast (sea and land in view) with every tile
// loaded, in the editor view of the main window at 1024 x 720 (654 x 367) and at 1920 x 1080
// (1351 x 760), then in views of 1024 x 720 and 1920 x 1080: the plain globe (ocean, its mirror and its passes
// off) as the reference, then the ocean with its waves computed on the CPU (the running path)
// and by the 17 passes on the graphics card; frames per second and the ratio. Then the wave
// transform of one frame: each path's share of the frame (frame time minus the frame with the
// waves standing still) and the CPU step alone, against FFTW's measured plan for the same ten
// 256 x 256 complex transforms (five layers of two complex fields), single precision, one core.
#include <fftw3.h>

#include <osg/Camera>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <complex>
#include <cstdio>
#include <cstring>
#include <vector>

#include "globe/map_layers.h"
#include "globe/ocean.h"
#include "globe/sky/sky_settings.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "tests/globe/globe_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

void loadDefaultMaps() {
  std::memset(&projectSettings.mapLayers[0], 0, sizeof(MapLayerConfig));
  std::memcpy(projectSettings.mapLayers[0].name, u"BlueMarble", 22);
  std::memcpy(projectSettings.mapLayers[0].format, u"JPG", 8);
  projectSettings.mapLayers[0].tmsSource = 1;
  projectSettings.mountainsOn = 0;
  rebuildMapLayers();
}

// Milliseconds of the whole process's CPU time (every thread, the software renderer's too).
double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

// Milliseconds per frame rendered and read back, over at least `seconds`; `cpu` receives the
// process CPU time per frame, which a busy machine disturbs less than the wall time.
double msPerFrame(globe_test::RenderedScene& s, double seconds, double* cpu = nullptr) {
  std::vector<uint8_t> buffer;
  globe_test::render(s, false, 0, 0, &buffer);
  int frames = 0;
  const auto start = Clock::now();
  const double cpuStart = cpuMs();
  double elapsed = 0;
  while (elapsed < seconds || frames < 5) {
    s.earth->sceneTime = 1.0 + frames * 0.04;
    globe_test::render(s, false, 0, 0, &buffer);
    ++frames;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  }
  if (cpu) *cpu = (cpuMs() - cpuStart) / frames;
  return 1000.0 * elapsed / frames;
}

enum class Waves { Cpu, Gpu, Still };

void setOcean(TLV::Earth* e, TLV::Ocean* o, bool on, Waves waves = Waves::Cpu) {
  o->setNodeMask(on ? 1u : 0u);
  if (o->reflectionCamera.valid()) o->reflectionCamera->setNodeMask(on ? ~0u : 0u);
  e->oceanEnabledUniform->set(on);
  o->setWavesOnCpu(waves == Waves::Cpu);
  // Still: the graphics card's layers stay as they are, neither pass nor upload runs.
  if (waves == Waves::Still)
    for (unsigned i = 1; i + 1 < o->getNumChildren(); ++i) o->getChild(i)->setNodeMask(0u);
}

struct FrameFigures {
  double plain = 0, cpu = 0, gpu = 0, still = 0, cpuStep = 0, mirrorOn = 0, mirrorOff = 0;
  double mirrorOnCpu = 0, mirrorOffCpu = 0;
};

// Milliseconds of one CPU wave step (amplitudes and FFTW's transform, without the upload).
double cpuStepMs(TLV::Ocean* o) {
  o->updateCpuWaves(1.0f);
  int steps = 0;
  const auto start = Clock::now();
  double elapsed = 0;
  while (elapsed < 2.0 || steps < 10) {
    o->updateCpuWaves(1.0f + steps * 0.04f);
    ++steps;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  }
  return 1000.0 * elapsed / steps;
}

// The frame times of the editor's view of the Riviera without the ocean, with CPU, GPU and still
// waves, and with and without the mirror pass; the mirror figures are medians of short runs
// taken in turn, so a change in the machine's load falls on both alike.
FrameFigures measureFrames(int w, int h) {
  FrameFigures f;
  globe_test::RenderedScene s;
  globe_test::makeScene(s, w, h);
  if (!s.earth || !s.viewClass) return f;
  loadDefaultMaps();
  setSkyCalendarTime(2026, 6, 21, 12, 0, 0);
  TLV::Ocean* o = TLV::oceanOf(s.earth);
  if (!o) return f;
  // The editor's view of the Riviera from 300 km: coast, sea and mountains.
  globe_test::lookAt(s.earth, 43.3, 7.5, 300000, 0, -50);
  setSunPosition(0.4, 0.13);
  globe_test::render(s, true);
  setOcean(s.earth, o, false);
  f.plain = msPerFrame(s, 3.0);
  setOcean(s.earth, o, true, Waves::Cpu);
  f.cpu = msPerFrame(s, 3.0);
  setOcean(s.earth, o, true, Waves::Gpu);
  f.gpu = msPerFrame(s, 3.0);
  setOcean(s.earth, o, true, Waves::Still);
  f.still = msPerFrame(s, 3.0);
  // The mirror pass alone: frames with and without it, alternating in short runs so that a
  // change in the machine's load falls on both alike; the medians of the runs.
  setOcean(s.earth, o, true, Waves::Cpu);
  if (o->reflectionCamera.valid()) {
    std::vector<double> on, off, onCpu, offCpu;
    for (int run = 0; run < 7; ++run) {
      double c = 0;
      o->reflectionCamera->setNodeMask(~0u);
      on.push_back(msPerFrame(s, 0.6, &c));
      onCpu.push_back(c);
      o->reflectionCamera->setNodeMask(0u);
      off.push_back(msPerFrame(s, 0.6, &c));
      offCpu.push_back(c);
    }
    o->reflectionCamera->setNodeMask(~0u);
    auto median = [](std::vector<double> v) {
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    };
    f.mirrorOn = median(on);
    f.mirrorOff = median(off);
    f.mirrorOnCpu = median(onCpu);
    f.mirrorOffCpu = median(offCpu);
  }
  f.cpuStep = cpuStepMs(o);
  setOcean(s.earth, o, true);
  detachMapLayers();
  return f;
}

// FFTW's plan for the frame's transforms: ten 256 x 256 complex inverse transforms.
double fftwMsPerStep() {
  const int n = 256, howMany = 10;
  fftwf_complex* data = fftwf_alloc_complex(static_cast<size_t>(n) * n * howMany);
  const int dims[2] = {n, n};
  fftwf_plan plan = fftwf_plan_many_dft(2, dims, howMany, data, nullptr, 1, n * n, data, nullptr, 1, n * n,
                                        FFTW_BACKWARD, FFTW_MEASURE);
  for (int i = 0; i < n * n * howMany; ++i) {
    data[i][0] = static_cast<float>((i * 7919u) % 1000u) / 1000.0f;
    data[i][1] = static_cast<float>((i * 104729u) % 1000u) / 1000.0f;
  }
  fftwf_execute(plan);
  int steps = 0;
  const auto start = Clock::now();
  double elapsed = 0;
  while (elapsed < 2.0 || steps < 10) {
    fftwf_execute(plan);
    ++steps;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  }
  fftwf_destroy_plan(plan);
  fftwf_free(data);
  return 1000.0 * elapsed / steps;
}

}  // namespace

int main() {
  sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
  globe_test::useMapPackages(globe_test::defaultMapsFolder());
  std::printf("\nOcean cost (software OpenGL under Xvfb when run through tools/with-xvfb.sh)\n");
  double gpuStep = 0, cpuFrameStep = 0, cpuStep = 0;
  // The editor view as the main window lays it out at its two usual sizes (1024 x 720 and a
  // maximised 1920 x 1080, for a 1920 x 1080 film), then views as large as those whole windows.
  for (const auto& size : {std::pair<int, int>(654, 367), std::pair<int, int>(1351, 760),
                           std::pair<int, int>(1024, 720), std::pair<int, int>(1920, 1080)}) {
    FrameFigures f = measureFrames(size.first, size.second);
    if (f.plain <= 0) {
      std::fprintf(stderr, "ocean benchmark: no OpenGL context\n");
      return 1;
    }
    std::printf("  %dx%d  plain globe (reference)        %7.1f ms (%5.1f frames/s)\n", size.first, size.second,
                f.plain, 1000.0 / f.plain);
    std::printf("  %dx%d  ocean, waves on the CPU        %7.1f ms (%5.1f frames/s)  ratio %.2f\n", size.first,
                size.second, f.cpu, 1000.0 / f.cpu, f.cpu / f.plain);
    std::printf("  %dx%d  ocean, waves on the GPU passes %7.1f ms (%5.1f frames/s)  ratio %.2f\n", size.first,
                size.second, f.gpu, 1000.0 / f.gpu, f.gpu / f.plain);
    std::printf("  %dx%d  ocean, waves standing still    %7.1f ms\n", size.first, size.second, f.still);
    std::printf("  %dx%d  mirror pass: ocean %.1f ms, without the mirror %.1f ms (median of 7 alternating runs): "
                "the reflection camera costs %.1f ms\n",
                size.first, size.second, f.mirrorOn, f.mirrorOff, f.mirrorOn - f.mirrorOff);
    std::printf("  %dx%d  mirror pass in CPU time (all threads): ocean %.1f ms, without the mirror %.1f ms: "
                "%.1f ms\n",
                size.first, size.second, f.mirrorOnCpu, f.mirrorOffCpu, f.mirrorOnCpu - f.mirrorOffCpu);
    if (size.first == 654)
      std::printf("  editor view of the main window at 1024x720 with the ocean: %.1f frames/s (target >= 15)\n",
                  1000.0 / f.cpu);
    if (size.first == 1024) {
      gpuStep = std::max(f.gpu - f.still, 0.0);
      cpuFrameStep = std::max(f.cpu - f.still, 0.0);
      cpuStep = f.cpuStep;
    }
  }
  const double fftw = fftwMsPerStep();
  std::printf("\nWave transform of one frame (init + inverse 2D transform, 5 layers of 256x256)\n");
  std::printf("  FFTW measured plan alone, 10 complex 256x256 (reference) %7.2f ms\n", fftw);
  std::printf("  CPU path: amplitudes + FFTW, no upload                   %7.2f ms  ratio %.2f\n", cpuStep,
              fftw > 0 ? cpuStep / fftw : 0.0);
  std::printf("  CPU path in the frame (with the upload, 1024x720)        %7.2f ms  ratio %.2f\n", cpuFrameStep,
              fftw > 0 ? cpuFrameStep / fftw : 0.0);
  std::printf("  GPU path in the frame (17 passes, 1024x720)              %7.2f ms  ratio %.2f\n", gpuStep,
              fftw > 0 ? gpuStep / fftw : 0.0);
  return 0;
}
