// Redraw and blit of a 1920 x 1080 toolkit window. The reference is one plain copy of the
// 8 MB pixel buffer measured in the same run; each case reports its time in milliseconds, its
// ratio to the reference and its share of the 8 ms frame budget (60 frames per second with
// room for the rest of the loop).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/panel_drawing.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/skin_sheet.h"
#include "platform/text.h"
#include "platform/x11_window.h"

namespace {

constexpr int W = 1920, H = 1080;
constexpr double frameBudgetMs = 8.0;
double referenceMs = 0;

struct Buffers {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(W) * H);
  std::vector<uint32_t> background = std::vector<uint32_t>(size_t(W) * H);
  GuiWindow memory;
  Buffers() {
    memory.clientWidth = W;
    memory.clientHeight = H;
    memory.stride = W;
    memory.pixels = pixels.data();
    memory.background = background.data();
  }
};

Buffers& buffers() {
  static Buffers b;
  return b;
}

void prepareSkinAndFont() {
  static bool done = [] {
    loadSkinSheetFrom(std::string(TLV_BINARY_DIR) + "/app/gfx/tlv2plusbuttons.tga");
    FontDescription d;
    d.height = -11;
    d.weight = 700;
    platform::u16ToArray(d.faceName, 32, u"Tahoma");
    createGuiFont(captionFont, d);
    setFontColour(captionFont, 0xE2E6EB);
    return true;
  }();
  (void)done;
}

void report(benchmark::State& state, double totalSeconds) {
  const double ms = totalSeconds * 1000.0 / double(state.iterations());
  state.counters["ms"] = ms;
  if (referenceMs > 0) state.counters["x_copy"] = ms / referenceMs;
  state.counters["budget_pct"] = ms / frameBudgetMs * 100.0;
}

template <typename F>
void timed(benchmark::State& state, F body) {
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    body();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::ClobberMemory();
  }
  report(state, total);
}

void BM_ReferenceBufferCopy(benchmark::State& state) {
  Buffers& b = buffers();
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::memcpy(b.pixels.data(), b.background.data(), b.pixels.size() * 4);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::ClobberMemory();
  }
  referenceMs = total * 1000.0 / double(state.iterations());
  state.counters["ms"] = referenceMs;
}

// The redraw the main window does after a command: the background back into the pixels, the
// side panel's group boxes and strips, and a screenful of captions.
void redrawWindow(GuiWindow* w) {
  std::memcpy(w->pixels, w->background, size_t(W) * H * 4);
  mainWindow = w;
  drawShadedStrip(0, 0, W, 40);
  for (int i = 0; i < 6; ++i) drawGroupBox(W - 340, 50 + i * 170, 330, 160, themeColour[0], themeColour[1], themeColour[2]);
  drawTrackBackground(10, H - 34, W - 360, 24);
  for (int row = 0; row < 60; ++row) drawText(w, u"Waypoint 12 \u2013 Stage 3: 1,250.4 km", captionFont, W - 330, 60 + row * 16);
}

// Lets the new window be mapped and exposed (its timer keeps the queue busy, so by time).
void settle() {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < end) pumpWindowMessage(20);
}

void BM_BackgroundGradient(benchmark::State& state) {
  Buffers& b = buffers();
  mainWindow = &b.memory;
  backgroundGradient[0] = 0x2E353E;
  backgroundGradient[1] = 0x242A32;
  backgroundGradient[2] = 0x1C2128;
  backgroundGradient[3] = 0x161A20;
  timed(state, [] { paintMainBackground(); });
}

void BM_FullRedraw(benchmark::State& state) {
  prepareSkinAndFont();
  Buffers& b = buffers();
  fillCornerGradient(b.background.data(), W, H);
  timed(state, [&] { redrawWindow(&b.memory); });
}

void BM_FullRedrawAndBlit(benchmark::State& state) {
  prepareSkinAndFont();
  if (!platform::windowSystemAvailable()) {
    state.SkipWithError("no display: run under tools/with-xvfb.sh");
    return;
  }
  std::vector<uint32_t> background(size_t(W) * H);
  fillCornerGradient(background.data(), W, H);
  GuiWindow* w = createGuiWindow(u"redraw benchmark", background.data(), W, H, 0, 0, WindowFramed);
  if (!w) {
    state.SkipWithError("window could not be created");
    return;
  }
  showGuiWindow(w, true);
  settle();
  timed(state, [&] {
    redrawWindow(w);
    paintWindow(w);
  });
  destroyGuiWindow(w);
}

void BM_BlitOnly(benchmark::State& state) {
  if (!platform::windowSystemAvailable()) {
    state.SkipWithError("no display: run under tools/with-xvfb.sh");
    return;
  }
  std::vector<uint32_t> background(size_t(W) * H, 0x00334455);
  GuiWindow* w = createGuiWindow(u"blit benchmark", background.data(), W, H, 0, 0, WindowFramed);
  if (!w) {
    state.SkipWithError("window could not be created");
    return;
  }
  showGuiWindow(w, true);
  settle();
  timed(state, [&] { paintWindow(w); });
  destroyGuiWindow(w);
}

}  // namespace

BENCHMARK(BM_ReferenceBufferCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BackgroundGradient)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlitOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullRedrawAndBlit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
