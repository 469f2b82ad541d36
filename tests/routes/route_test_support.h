// Helpers of the route editing tests: a globe without a viewer, a fresh Expert project at 25 fps,
// and the bytes of the project as saved.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/wiring/layer_wiring.h"
#include "globe/earth.h"
#include "model/free_objects.h"
#include "model/model_hooks.h"
#include "model/preferences.h"
#include "model/project_file.h"
#include "model/project_reset.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"
#include "platform/text.h"
#include "routes/route_editing.h"
#include "routes/route_objects.h"
#include "scene/scene.h"

namespace routetest {

// Saved project layout without free objects or texts.
constexpr std::size_t kSlot0 = 151936;
inline std::size_t recordAt(int i) { return kSlot0 + 4 + 2304u * i; }
inline std::size_t keyAt(int n, int track, int i) {
  return kSlot0 + 4 + 2304u * n + 24u * (n * track + i);
}

template <typename T>
T at(const std::vector<uint8_t>& bytes, std::size_t offset) {
  T v{};
  if (offset + sizeof(T) <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof(T));
  return v;
}

// Messages shown through the model's message box, by UI text number.
inline std::vector<int32_t>& shownMessages() {
  static std::vector<int32_t> shown;
  return shown;
}

class RouteProject : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TLV::registerSceneHooks();
    earth = new TLV::Earth(geo::MapNodeOptions{});
    globeScene = earth;
  }
  static void TearDownTestSuite() {
    delete earth;
    earth = nullptr;
    globeScene = nullptr;
  }
  void SetUp() override {
    resetModelHooks();
    resetUndoHooks();
    resetRouteEditingHooks();
    registerRouteEditingServices();
    registerUndoServices();
    modelHooks.showMessageBox = [](int32_t text, int32_t) {
      shownMessages().push_back(text);
      return 1;
    };
    shownMessages().clear();
    projectSettings.frameRate = 25.0;
    projectSettings.easyAssistMode = 0;
    resetProjectDefaults();
    const int32_t gps[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    std::memcpy(preferences.gpsImportOptions, gps, sizeof gps);
    pushUndo(kUndoClearHistory);
    folder = std::filesystem::temp_directory_path() /
             ("tlv_route_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    deleteAllRoutes();
    std::filesystem::remove_all(folder);
  }

  // Saves the project and returns its bytes.
  std::vector<uint8_t> savedBytes() {
    const std::string path = (folder / "route.prj").string();
    EXPECT_EQ(writeProjectFile(platform::utf8ToUtf16(path)), 0);
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  // A route in slot 0 of `n` points along the equator at 10, 11, 12 ... degrees east.
  void makeRoute(int n, double latitude = 45.0) {
    projectSettings.currentSlot = 0;
    ASSERT_NE(buildRouteObject(10.0, latitude, 0), nullptr);
    for (int i = 1; i < n; ++i) {
      ASSERT_EQ(appendWaypoint(10.0 + i * 0.01, latitude, 0, 0, 0), 1);
      routeItineraries[0]->addControlPoint(latitude, 10.0 + i * 0.01, markerWaypoint);
    }
  }

  static int count() { return slotPointCount(0); }
  static int16_t boundary(int s) { return projectSettings.routeStages.stageFirstPoint[0][s]; }

  static TLV::Earth* earth;
  std::filesystem::path folder;
};
inline TLV::Earth* RouteProject::earth = nullptr;

}  // namespace routetest
