// The free objects page with 5,000 objects at 1024 x 720: a side-panel rebuild after a command
// that leaves the list alone (the list keeps its images), and one after a rename (the list is
// built anew), beside a plain sort of the 5,000 names in the same run. Each case prints its
// milliseconds and its ratio to the sort; the target is under 8 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "mainwindow/mainwindow.h"
#include "mainwindow/pages/pages.h"
#include "model/free_objects.h"
#include "model/preferences.h"
#include "model/project_reset.h"
#include "platform/text.h"

namespace {

constexpr int W = 1024, H = 720, Objects = 5000;
double referenceMs = 0;
GuiWindow memoryWindow;
std::vector<std::u16string> names;

// Sets up, once, the main window in memory with the real skin and fonts and a project of 5000
// free objects with names as users give them, shown on the free objects page, so every timed
// step starts from the same full list.
void prepare() {
  static bool done = [] {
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
    mainWindow = &memoryWindow;
    allocateMainBuffers(mainWindow);
    computeLayout(W, H);
    createMainControls();
    layoutControls();
    registerObjectPages();
    // Names as users give them: mixed case, shared prefixes, 20 characters and more.
    std::srand(7);
    for (int i = 0; i < Objects; ++i) {
      std::u16string name = i % 3 ? u"Tower " : u"bridge ";
      for (int k = 0; k < 14; ++k) name += char16_t(u'a' + std::rand() % 26);
      names.push_back(name);
      FreeObject& o = freeObjects[i];
      o.size = 100;
      o.linkedPointId = -1;
      o.panelState = -1;
      o.longitude = i % 360 - 180;
      platform::u16ToArray(o.object.displayName, name.substr(0, 29));
    }
    projectSettings.freeObjectCount = Objects;
    projectSettings.currentFreeObject = 2500;
    projectSettings.easyAssistMode = 0;
    projectSettings.mainTab = TabObjects;
    projectSettings.objectsPage = PageFreeObjects;
    refreshSidePanel();
    return true;
  }();
  (void)done;
}

void report(benchmark::State& state, double seconds) {
  const double ms = seconds * 1000.0 / double(state.iterations());
  state.counters["ms"] = ms;
  if (referenceMs > 0) state.counters["x_sort"] = ms / referenceMs;
}

void BM_ReferenceSortOfTheNames(benchmark::State& state) {
  prepare();
  double total = 0;
  for (auto _ : state) {
    std::vector<std::u16string> copy = names;
    auto start = std::chrono::steady_clock::now();
    std::sort(copy.begin(), copy.end());
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(copy.data());
  }
  referenceMs = total * 1000.0 / double(state.iterations());
  report(state, total);
}

// A command that changes a setting of the current object: the page is drawn anew.
void BM_FreeObjectsPageRebuild(benchmark::State& state) {
  prepare();
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    refreshSidePanel();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::ClobberMemory();
  }
  report(state, total);
}

// A rename of the current object: the list's entries change, so it is sorted and built anew.
void BM_FreeObjectsPageRebuildAfterRename(benchmark::State& state) {
  prepare();
  double total = 0;
  int n = 0;
  for (auto _ : state) {
    freeObjects[2500].object.displayName[0] = char16_t(u'A' + n++ % 26);
    auto start = std::chrono::steady_clock::now();
    refreshSidePanel();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::ClobberMemory();
  }
  report(state, total);
}

}  // namespace

BENCHMARK(BM_ReferenceSortOfTheNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeObjectsPageRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeObjectsPageRebuildAfterRename)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK_MAIN();
