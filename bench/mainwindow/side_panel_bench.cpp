// The side panel's rebuild after a command at 1920 x 1080: refreshSidePanel (panel, frames,
// band, every shown control) followed by the window's repaint, beside a plain blit of one
// full-window image and the same repaint. The program's services are wired as in the program,
// so every page draws its own controls; each page of every tab and the Rovi Zidizo panel is a
// case. Each case prints its milliseconds and its ratio to the blit; the target is under 8 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/service_wiring.h"
#include "mainwindow/mainwindow.h"
#include "model/preferences.h"
#include "model/project_reset.h"
#include "platform/text.h"

namespace {

constexpr int W = 1920, H = 1080;
double referenceMs = 0;
GuiWindow memoryWindow;
GuiWindow* window = nullptr;
bool onScreen = false;
std::vector<uint32_t> image(size_t(W) * H, 0x00336699);

void prepare() {
  static bool done = [] {
    wireServices();
    loadSkinSheetFrom(std::string(TLV_BINARY_DIR) + "/app/gfx/tlv2plusbuttons.tga");
    FontDescription d;
    platform::u16ToArray(d.faceName, 32, u"Tahoma");
    d.height = -11;
    d.weight = 700;
    createGuiFont(captionFont, d);
    createGuiFont(titleFont, d);
    createGuiFont(valueFont, d);
    initMainWindowArt();
    resetProjectDefaults();
    projectSettings.frameWidth = 1920;
    projectSettings.frameHeight = 1080;
    windowWidth() = W;
    windowHeight() = H;
    mainBackground = static_cast<uint32_t*>(std::calloc(size_t(W) * H, 4));
    window = createGuiWindow(u"side panel bench", mainBackground, W, H, 0, 0, WindowFramed);
    if (window) {
      onScreen = true;
      showGuiWindow(window, true);
      auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
      while (std::chrono::steady_clock::now() < end) pumpWindowMessage(20);
    } else {
      window = &memoryWindow;
      allocateMainBuffers(window);
    }
    mainWindow = window;
    computeLayout(W, H);
    createMainControls();
    layoutControls();
    repaintMainWindow();
    return true;
  }();
  (void)done;
}

void repaint() {
  if (onScreen) paintWindow(window);
}

void report(benchmark::State& state, double seconds) {
  const double ms = seconds * 1000.0 / double(state.iterations());
  state.counters["ms"] = ms;
  if (referenceMs > 0) state.counters["x_blit"] = ms / referenceMs;
  state.counters["on_screen"] = onScreen ? 1 : 0;
}

void BM_ReferenceFullWindowBlit(benchmark::State& state) {
  prepare();
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    blitImage(window, image.data(), 0, 0, W, H, BlitBgra, nullptr);
    repaint();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::ClobberMemory();
  }
  referenceMs = total * 1000.0 / double(state.iterations());
  report(state, total);
}

// Shows the page of a tab (tab -1: the Rovi Zidizo panel).
void selectPage(int16_t tab, int16_t page) {
  ProjectSettings& p = projectSettings;
  p.easyAssistMode = tab < 0 ? 1 : 0;
  p.mainTab = tab < 0 ? 0 : tab;
  switch (tab) {
    case TabRoute: p.routePage = page; break;
    case TabObjects: p.objectsPage = page; break;
    case TabTexts: p.textsPage = page; break;
    case TabCamera: p.cameraPage = page; break;
    case TabOpticalFx: p.opticalFxPage = page; break;
    case TabTools: p.toolsPage = page; break;
    default: break;
  }
}

// One command's rebuild on a page of the given tab and page (tab -1: Rovi Zidizo mode).
void BM_SidePanelRebuild(benchmark::State& state) {
  prepare();
  selectPage(int16_t(state.range(0)), int16_t(state.range(1)));
  // The first build of a page may make its pictures: a command finds them made.
  refreshSidePanel();
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    refreshSidePanel();
    repaint();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::ClobberMemory();
  }
  report(state, total);
}

// The whole window: background, strips, logo, panel and every control.
void BM_FullWindowRepaint(benchmark::State& state) {
  prepare();
  projectSettings.easyAssistMode = 0;
  projectSettings.mainTab = 0;
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    repaintMainWindow();
    repaint();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::ClobberMemory();
  }
  report(state, total);
}

}  // namespace

BENCHMARK(BM_ReferenceFullWindowBlit)->Unit(benchmark::kMillisecond);
// Every page of every tab, then the Rovi Zidizo panel.
void everyPage(benchmark::internal::Benchmark* b) {
  const int pages[6] = {3, 4, 3, 2, 6, 2};
  for (int tab = 0; tab < 6; ++tab)
    for (int page = 0; page < pages[tab]; ++page) b->Args({tab, page});
  b->Args({-1, 0});
}

BENCHMARK(BM_SidePanelRebuild)->Apply(everyPage)->ArgNames({"tab", "page"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullWindowRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
