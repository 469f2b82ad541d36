// Time from an X event to the owner's reaction in a window of 1,200 controls (the main
// window's size): a click sent through the server until nextEvent has run the toggle's
// release behaviour, the owner's callback has run and the window is flushed. The reference is
// the bare round trip of the same two events through the server to the window's record,
// measured in the same run. Run under tools/with-xvfb.sh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/event_fetch.h"
#include "gui/gui_window.h"
#include "gui/pixel_drawing.h"
#include "platform/x11_event_injection.h"
#include "platform/x11_window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int W = 1024, H = 720, controlCount = 1200;

struct Fixture {
  std::vector<uint32_t> background = std::vector<uint32_t>(size_t(W) * H);
  std::vector<std::vector<uint8_t>> images;
  GuiWindow* window = nullptr;
  ControlList* list = nullptr;
  int toggleIndex = -1;

  Fixture() {
    if (!platform::windowSystemAvailable()) return;
    fillCornerGradient(background.data(), W, H);
    window = createGuiWindow(u"event latency", background.data(), W, H, 0, 0, WindowFramed);
    if (!window) return;
    mainWindow = window;
    list = newControlList(controlCount);
    // 1,199 buttons of 24 x 16 spread over the window, and the toggle that is clicked.
    for (int i = 0; i < controlCount - 1; ++i) {
      images.emplace_back(24 * 16 * 3, uint8_t(40 + i % 100));
      uint8_t* p = images.back().data();
      addButton(list, (i * 37) % (W - 24), (i * 53) % (H - 16), 24, 16, Fade, 1000 + i, p, p, p, nullptr);
    }
    uint8_t* six[6];
    for (int k = 0; k < 6; ++k) {
      images.emplace_back(40 * 40 * 3, uint8_t(30 * k));
      six[k] = images.back().data();
    }
    addToggle(list, 500, 340, 40, 40, 0, 1, 0, six, nullptr);
    for (int i = 0; i < list->count; ++i) list->items[i].shown = 1;
    toggleIndex = list->count - 1;
    showGuiWindow(window, true);
    drawControls(list);
    paintWindow(window);
    settle(500);
  }
  ~Fixture() {
    freeControlList(list);
    destroyGuiWindow(window);
  }
  void settle(int ms) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    GuiEvent e;
    while (Clock::now() < end) nextEvent(e, window, list, 0);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

int ownerReactions = 0;
void ownerReaction(GuiWindow* w, Control* controls, int index) {
  ++ownerReactions;
  drawControl(w, controls, index);
  flushWindow(w);
}

double referenceMs = 0;

void BM_BareRoundTrip(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.window) {
    state.SkipWithError("no display");
    return;
  }
  double total = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    platform::sendButtonEvent(f.window->nativeWindow, 1, true, 520, 360);
    platform::sendButtonEvent(f.window->nativeWindow, 1, false, 520, 360);
    int ups = 0;
    while (ups < 1) {
      GuiWindow* got = pumpWindowMessage(1000);
      if (!got) break;
      if (got == f.window && f.window->lastKind == EventLeftUp) ++ups;
    }
    total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
  referenceMs = total / double(state.iterations());
  state.counters["ms"] = referenceMs;
}

void BM_ClickToOwnerReaction(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.window) {
    state.SkipWithError("no display");
    return;
  }
  double total = 0;
  GuiEvent e;
  for (auto _ : state) {
    auto t0 = Clock::now();
    platform::sendButtonEvent(f.window->nativeWindow, 1, true, 520, 360);
    platform::sendButtonEvent(f.window->nativeWindow, 1, false, 520, 360);
    for (int guard = 0; guard < 1000; ++guard) {
      nextEvent(e, f.window, f.list, 0);
      if (e.kind == EventLeftUp && e.index == f.toggleIndex) {
        ownerReaction(f.window, f.list->items, e.index);
        break;
      }
    }
    total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
  double ms = total / double(state.iterations());
  state.counters["ms"] = ms;
  state.counters["ratio_to_round_trip"] = referenceMs > 0 ? ms / referenceMs : 0;
  state.counters["target_5ms_share"] = ms / 5.0;
}

// The hit test and hover pass alone, per event, over the 1,200 controls.
void BM_HitTestAndHover(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.window) {
    state.SkipWithError("no display");
    return;
  }
  int x = 0;
  for (auto _ : state) {
    x = (x + 7) % W;
    int hit = hitTestControls(f.list->items, f.list->count, x, 360);
    setHoverControl(f.list->items, f.list->count, hit);
    benchmark::DoNotOptimize(hit);
  }
}

BENCHMARK(BM_BareRoundTrip)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickToOwnerReaction)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTestAndHover)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
