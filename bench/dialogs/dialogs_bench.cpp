// Dialog costs beside plain references in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "dialogs/colour_requester.h"
#include "dialogs/progress_window.h"
#include "gui/gui_window.h"
#include "gui/pixel_drawing.h"
#include "platform/x11_window.h"

namespace {

// A 1024 x 720 main window for the progress panel; null without a display.
GuiWindow* benchWindow() {
  static std::vector<uint32_t> background(size_t(1024) * 720);
  static GuiWindow* window = [] {
    if (!platform::windowSystemAvailable()) return static_cast<GuiWindow*>(nullptr);
    fillCornerGradient(background.data(), 1024, 720);
    GuiWindow* w = createGuiWindow(u"bench", background.data(), 1024, 720, 0, 0, WindowFramed);
    if (w) {
      showGuiWindow(w, true);
      mainWindow = w;
    }
    return w;
  }();
  return window;
}

void BM_ClockRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(std::chrono::steady_clock::now());
}
BENCHMARK(BM_ClockRead);

// What a caller pays per reported step between the ten redraws a second.
void BM_ProgressReportThrottled(benchmark::State& state) {
  if (!benchWindow()) {
    state.SkipWithError("no display");
    return;
  }
  progressRedrawIntervalMs = 1000000;
  openProgress(u"Exporting", 1, 1024, 720);
  float percent = 0;
  for (auto _ : state) benchmark::DoNotOptimize(updateProgress(percent += 0.001f));
  closeProgress(0);
  progressRedrawIntervalMs = 100;
}
BENCHMARK(BM_ProgressReportThrottled);

// One full redraw: bar, percentage, flush to the screen and reading pending input.
void BM_ProgressRedraw(benchmark::State& state) {
  if (!benchWindow()) {
    state.SkipWithError("no display");
    return;
  }
  progressRedrawIntervalMs = 0;
  openProgress(u"Exporting", 1, 1024, 720);
  float percent = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(updateProgress(percent));
    percent = percent < 100 ? percent + 0.5f : 0;
  }
  closeProgress(0);
  progressRedrawIntervalMs = 100;
}
BENCHMARK(BM_ProgressRedraw)->Unit(benchmark::kMicrosecond);

// The reference of a redraw: copying the panel's 480 x 155 pixels.
void BM_PanelCopy(benchmark::State& state) {
  std::vector<uint32_t> from(480 * 155, 0x123456), to(480 * 155);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size() * 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PanelCopy)->Unit(benchmark::kMicrosecond);

// The 4,096 pixels of the saturation/value square at one hue, as every change recomputes them.
void BM_ColourSquare(benchmark::State& state) {
  uint8_t square[64 * 64 * 3];
  colourRequester.hue = 237;
  for (auto _ : state) {
    for (int r = 0; r < 64; ++r)
      for (int c = 0; c < 64; ++c) {
        hsvToRgb(255 - 4 * c, 255 - 4 * r);
        uint8_t* d = square + (r * 64 + c) * 3;
        d[0] = uint8_t(colourRequester.red);
        d[1] = uint8_t(colourRequester.green);
        d[2] = uint8_t(colourRequester.blue);
      }
    benchmark::DoNotOptimize(square);
  }
}
BENCHMARK(BM_ColourSquare)->Unit(benchmark::kMicrosecond);

void BM_SquareCopy(benchmark::State& state) {
  std::vector<uint8_t> from(64 * 64 * 3, 1), to(64 * 64 * 3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(from.data());
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SquareCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
