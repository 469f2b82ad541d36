// What one key press costs in the open "Search place" dialog: the search over the whole place
// database plus the redraw of the result list, its coordinates and alternative names. Measured
// over the default place file and over a synthetic database of the full edition's size; the
// reference is a bare single-threaded substring scan of every name in the same run. Needs a
// display (run it under tools/with-xvfb.sh).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "catalogues/catalogue_hooks.h"
#include "catalogues/place_search.h"
#include "catalogues/place_search_index.h"
#include "dialogs/place_search_dialog.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_sheet.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "platform/x11_window.h"
#include "tools/placegen/place_file_writer.h"

#include "tests/gui/dialog_hooks.h"

namespace {

constexpr int32_t syntheticPlaces = 4526205;
const char16_t* const typedTexts[] = {u"M", u"M\u00FC", u"M\u00FCn", u"M\u00FCnc", u"M\u00FCnch"};

std::u16string syntheticName(std::mt19937& random) {
  static const char16_t* syllables[] = {u"ber", u"lin", u"ham", u"burg", u"mun", u"chen", u"dor",
                                        u"ten", u"sa", u"vo", u"na", u"ri", u"kel", u"stadt",
                                        u"fel", u"mar", u"o", u"\u00FC", u"lo", u"gra"};
  std::u16string name;
  const int parts = 2 + int(random() % 3);
  for (int i = 0; i < parts; ++i) name += syllables[random() % 20];
  name[0] = char16_t(name[0] - 32 * (name[0] >= u'a' && name[0] <= u'z'));
  return name;
}

// 0: nothing loaded, 1: the default place file, 2: the synthetic database.
int loadedDatabase = 0;

bool loadDefault() {
  if (loadedDatabase == 1) return true;
  catalogueLanguage = 1;
  loadedDatabase = platform::fileExists(TLV_PLACE_FILE) && loadPlaceDatabaseFrom(TLV_PLACE_FILE) == 0 ? 1 : 0;
  return loadedDatabase == 1;
}

bool loadSynthetic() {
  if (loadedDatabase == 2) return true;
  std::mt19937 random(2024);
  std::vector<unsigned char> bytes;
  bytes.reserve(size_t(syntheticPlaces) * 80);
  for (int32_t i = 0; i < syntheticPlaces; ++i) {
    placetools::PlaceRecord r;
    const int country = (i / 22631) % 200;
    r.countryCode = uint16_t(((u'A' + country / 26) << 8) | (u'A' + country % 26));
    r.regionCode = 10000 + i / 1131;
    r.population = uint32_t(random() % 200000);
    r.kind = uint16_t(i % 7 == 0 ? 1002 : 1000);
    r.name = syntheticName(random);
    r.alternativeNames = syntheticName(random) + u"," + syntheticName(random);
    placetools::appendPlaceRecord(bytes, r);
  }
  const std::string folder = platform::makePrivateTempFolder("tlv-redraw-bench");
  const std::string path = folder + "/places.bin";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  bytes = {};
  loadedDatabase = loadPlaceDatabaseFrom(path) == 0 ? 2 : 0;
  platform::removeFolderTree(folder);
  return loadedDatabase == 2;
}

int32_t referenceScan(std::u16string_view text) {
  int32_t hits = 0;
  for (CountryNode* c = placeTree; c; c = c->next)
    for (RegionNode* r = c->firstRegion; r; r = r->next)
      for (PlaceNode* p = r->firstPlace; p; p = p->next)
        hits += std::u16string_view(p->name).find(text) != std::u16string_view::npos;
  return hits;
}

template <typename Work>
double millisecondsOf(const Work& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

GuiWindow* makeWindow() {
  static std::vector<uint32_t> background(1024 * 720);
  static GuiWindow* window = nullptr;
  if (window) return window;
  if (!platform::windowSystemAvailable()) return nullptr;
  loadSkinSheetFrom(std::string(TLV_BINARY_DIR) + "/app/gfx/tlv2plusbuttons.tga");
  FontDescription d;
  d.weight = 700;
  platform::u16ToArray(d.faceName, 32, u"Tahoma");
  d.height = -11;
  createGuiFont(captionFont, d);
  d.height = -16;
  createGuiFont(titleFont, d);
  fillCornerGradient(background.data(), 1024, 720);
  window = createGuiWindow(u"place search bench", background.data(), 1024, 720, 0, 0, WindowFramed);
  mainWindow = window;
  if (window) showGuiWindow(window, true);
  return window;
}

benchmark::State* running = nullptr;

// Runs inside the open dialog: every iteration types the five prefixes of "Münch" one key at
// a time, each a search and a redraw, then the dialog is asked to close.
void measureInDialog(ControlList*) {
  benchmark::State& state = *running;
  double keyMs = 0, worstKeyMs = 0, firstKeyMs = 0, referenceMs = 0;
  int64_t keys = 0;
  for (auto _ : state) {
    for (const char16_t* text : typedTexts) {
      platform::u16ToArray(searchText, text);
      const double ms = millisecondsOf([] { runPlaceSearch(); });
      keyMs += ms;
      worstKeyMs = std::max(worstKeyMs, ms);
      if (text == typedTexts[0]) firstKeyMs += ms;
      ++keys;
      state.PauseTiming();
      referenceMs += millisecondsOf([&] { benchmark::DoNotOptimize(referenceScan(text)); });
      state.ResumeTiming();
    }
  }
  state.counters["ms_per_key"] = keyMs / double(std::max<int64_t>(keys, 1));
  state.counters["worst_key_ms"] = worstKeyMs;
  // The first key ("M") lists the most places; the sequence is all five keys of "Münch".
  const double typings = double(std::max<int64_t>(keys / 5, 1));
  state.counters["first_key_ms"] = firstKeyMs / typings;
  state.counters["sequence_ms"] = keyMs / typings;
  state.counters["reference_ms"] = referenceMs / double(std::max<int64_t>(keys, 1));
  // Below 1: a key press costs less than a bare scan of the names.
  state.counters["vs_reference"] = keyMs / referenceMs;
  state.counters["places"] = placesLoaded;
  state.counters["index_MB"] = double(placeSearchIndexBytes()) / (1024.0 * 1024.0);
  requestToolkitQuit();
}

void runKeyPresses(benchmark::State& state, bool (*load)()) {
  if (!makeWindow()) {
    state.SkipWithError("no display");
    return;
  }
  if (!load()) {
    state.SkipWithError("place database not loaded");
    return;
  }
  running = &state;
  dialogHooks().onDialog(DialogKind::PlaceSearch, measureInDialog);
  int32_t createText = 0;
  placeSearchDialog(0, 1024, 720, &createText);
  clearToolkitQuit();
  dialogHooks().onDialog(DialogKind::PlaceSearch, nullptr);
}

void BM_KeyPressDefaultPlaces(benchmark::State& state) { runKeyPresses(state, loadDefault); }
void BM_KeyPressFullEditionPlaces(benchmark::State& state) { runKeyPresses(state, loadSynthetic); }

BENCHMARK(BM_KeyPressDefaultPlaces)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_KeyPressFullEditionPlaces)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
