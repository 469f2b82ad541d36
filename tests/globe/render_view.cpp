// Renders one view of the globe with the default map packages into a PNG file:
//   render_view --data <data folder> --lat 20 --lon 10 --range 20000000 [--heading 0]
//               [--pitch -90] [--size 512x512] [--relief 1] [--level 0] [--nowait]
//               [--clouds 0|1|2] [--water 0|1|2] [--waves 0|1] [--mirror 0|1] [--ocean 0|1]
//               [--sun LAT,LON] [--time FRAMES] --out f.png
// --clouds shows the cloud picture of that weather, --water sets the water reflection level,
// --waves turns the waves on or off at a new project's height and direction (with the scene's
// mirror image unless --mirror 0), --ocean 0 leaves the ocean's surface out (the map's own sea
// shows), and
// --sun places the sun overhead at that point (degrees); --time renders that many more frames
// of the loaded view and prints their mean time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "globe/geo/layer_sampler.h"
#include "globe/frame_render.h"
#include "globe/map_layers.h"
#include "globe/scene_settings.h"
#include "globe/sky/sky_settings.h"
#include "globe/visual_settings.h"
#include "maps/elevation.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "tests/globe/globe_test_support.h"

namespace {
std::string dataFolder;

}  // namespace

int main(int argc, char** argv) {
  double lat = 20, lon = 10, range = 20000000, heading = 0, pitch = -90;
  int width = 512, height = 512, relief = 1, level = 0;
  bool wait = true;
  int clouds = -1, water = -1, waves = -1, ocean = 1, mirror = 1;
  double sunLat = 1000, sunLon = 0;
  int holdSeconds = 0, timedFrames = 0;
  std::string out = "view.png";
  dataFolder = std::string(TLV_BINARY_DIR) + "/data";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--lat") lat = std::atof(next().c_str());
    else if (a == "--lon") lon = std::atof(next().c_str());
    else if (a == "--range") range = std::atof(next().c_str());
    else if (a == "--heading") heading = std::atof(next().c_str());
    else if (a == "--pitch") pitch = std::atof(next().c_str());
    else if (a == "--size") std::sscanf(next().c_str(), "%dx%d", &width, &height);
    else if (a == "--relief") relief = std::atoi(next().c_str());
    else if (a == "--level") level = std::atoi(next().c_str());
    else if (a == "--nowait") wait = false;
    else if (a == "--time") timedFrames = std::atoi(next().c_str());
    else if (a == "--hold") holdSeconds = std::atoi(next().c_str());
    else if (a == "--data") dataFolder = next();
    else if (a == "--clouds") clouds = std::atoi(next().c_str());
    else if (a == "--water") water = std::atoi(next().c_str());
    else if (a == "--waves") waves = std::atoi(next().c_str());
    else if (a == "--ocean") ocean = std::atoi(next().c_str());
    else if (a == "--mirror") mirror = std::atoi(next().c_str()) != 0;
    else if (a == "--sun") std::sscanf(next().c_str(), "%lf,%lf", &sunLat, &sunLon);
    else if (a == "--out") out = next();
    else {
      std::cerr << "unknown argument " << a << std::endl;
      return 2;
    }
  }
  // The packages of the data folder, registered as the set-up registers them.
  globe_test::useMapPackages(platform::joinPath(dataFolder, "maps"));
  // The sky's shaders and tables as the build generates them beside the program.
  sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
  globe_test::RenderedScene s;
  globe_test::makeScene(s, width, height, level);
  if (!s.earth || !s.viewClass) {
    std::cerr << "render_view: no OpenGL view could be made" << std::endl;
    return 1;
  }
  MapLayerConfig& base = projectSettings.mapLayers[0];
  base = MapLayerConfig{};
  const char16_t name[] = u"BlueMarble";
  std::memcpy(base.name, name, sizeof name);
  const char16_t fmt[] = u"JPG";
  std::memcpy(base.format, fmt, sizeof fmt);
  base.tmsSource = 1;
  base.tmsFlags = 1;
  projectSettings.mountainsOn = static_cast<uint8_t>(relief);
  rebuildMapLayers();
  if (s.earth->mapNode->getMap()->elevationLayers().empty()) {
    if (relief) std::cerr << "render_view: no elevation package found" << std::endl;
  } else {
    double h = 0;
    bool found = geo::heightAt(*s.earth->mapNode->getMap(), lon, lat, h);
    std::cout << "terrain height at the focal point: " << h << (found ? " m" : " m (no data)")
              << std::endl;
  }
  // The program's height lookup reads the same elevation package.
  openElevationDatabase();
  if (water >= 0) projectSettings.waterReflections = static_cast<int16_t>(water);
  if (clouds >= 0 || water >= 0 || waves >= 0) rebuildMapLayers();
  if (waves >= 0) {
    projectSettings.waterWavesOn = static_cast<uint8_t>(waves != 0);
    projectSettings.waterMirroringOn = static_cast<uint8_t>(mirror);
    projectSettings.waveHeight = 1000;
    projectSettings.waveDirection = 90;
    applyWaterSettings();
  }
  if (clouds >= 0) {
    static const char16_t* pictures[] = {u"clouds/clouds_fair.jpg", u"clouds/clouds_normal.jpg",
                                         u"clouds/clouds_storm.jpg"};
    applyCloudImage(std::u16string(u"gfx/") + pictures[clouds % 3]);
    setCloudsVisible(true);
    setCloudUndersideVisible(true);
    setCloudScale(cloudScaleOfHeight(100));
  }
  if (sunLat < 999) setSunPosition(sunLat * 3.14159265358979 / 180.0, sunLon * 3.14159265358979 / 180.0);
  if (!ocean && s.earth->oceanEnabledUniform.valid()) s.earth->oceanEnabledUniform->set(false);
  globe_test::lookAt(s.earth, lat, lon, range, heading, pitch);
  std::vector<uint8_t> frame = globe_test::render(s, wait);
  FILE* f = std::fopen(out.c_str(), "wb");
  if (f) std::fclose(f);
  std::string written = globe_test::writeBgrPng("tmp_render_view.png", frame, width, height);
  if (std::rename(written.c_str(), out.c_str()) != 0) {
    std::cerr << "render_view: cannot write " << out << std::endl;
    return 1;
  }
  std::cout << out << " (" << s.earth->framesLastRender << " frames, " << s.earth->terrain->tilesBuilt()
            << " tiles)" << std::endl;
  if (timedFrames > 0) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < timedFrames; ++i) renderFrameToBuffer(s.earth, frame.data(), width, height, 0, 0, false);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::cout << "mean frame " << ms / timedFrames << " ms over " << timedFrames << " frames" << std::endl;
  }
  if (holdSeconds > 0) {
    // Keeps the window on screen (redrawn) so a screenshot can show what the window holds.
    for (int i = 0; i < holdSeconds * 10; ++i) {
      renderFrameToBuffer(s.earth, nullptr, width, height, 0, 0, false);
      platform::sleepMilliseconds(100);
    }
  }
  return 0;
}
