// The country borders of the default "CBLM" layer (its green channel) drawn over Europe from
// 3,000 km: with the boundaries on, pixels along the borders take the boundary colour; with
// them off, the same view has none. The views are written as PNG files for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "globe/earth.h"
#include "globe/map_layers.h"
#include "globe/terrain_shading.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "tests/globe/globe_test_support.h"

namespace {


// Pixels whose colour is close to pure red (the boundary colour of the test).
int redPixels(const std::vector<uint8_t>& rgb) {
  int n = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    // The view is stored blue, green, red.
    const int b = rgb[i], g = rgb[i + 1], r = rgb[i + 2];
    if (r > 200 && g < 60 && b < 60) ++n;
  }
  return n;
}

TEST(GlobeBorders, EuropeShowsItsBordersOnlyWithBoundariesOn) {
  const std::string maps = std::string(TLV_BINARY_DIR) + "/data/maps/";
  if (!platform::fileExists(maps + "CBLM/CBLM.mbtiles"))
    GTEST_SKIP() << "default map packages not generated";
  globe_test::useMapPackages(maps);
  globe_test::RenderedScene s;
  globe_test::makeScene(s, 384, 384);
  if (!s.earth || !s.viewClass) GTEST_SKIP() << "no OpenGL context";
  std::memset(&projectSettings.mapLayers[0], 0, sizeof(MapLayerConfig));
  std::memcpy(projectSettings.mapLayers[0].name, u"BlueMarble", 22);
  std::memcpy(projectSettings.mapLayers[0].format, u"JPG", 8);
  projectSettings.mapLayers[0].tmsSource = 1;
  projectSettings.boundariesColor = 0xFFFF0000;  // opaque red
  // Unlit the borders show in their own colour; lit, they change the ground wherever they run
  // (at night they take the night tint), so there the views with and without them differ.
  auto view = [&](int16_t mode, bool lit, const char* file) {
    projectSettings.mapBoundaries = mode;
    s.earth->viewRoot->getOrCreateStateSet()->getUniform("lighting")->set(lit);
    rebuildMapLayers();
    globe_test::lookAt(s.earth, 50, 10, 3.0e6, 0, -90);
    std::vector<uint8_t> pixels = globe_test::render(s, true);
    globe_test::writeBgrPng(file, pixels, 384, 384);
    detachMapLayers();
    return pixels;
  };
  const std::vector<uint8_t> off = view(0, false, "borders_off_europe_3000km.png");
  const std::vector<uint8_t> on = view(1, false, "borders_europe_3000km.png");
  EXPECT_LT(redPixels(off), 20) << "no borders with the boundaries off";
  EXPECT_GT(redPixels(on), 300) << "borders over Europe";
  const std::vector<uint8_t> litOff = view(0, true, "borders_lit_off_europe_3000km.png");
  const std::vector<uint8_t> litOn = view(2, true, "borders_lit_europe_3000km.png");
  int changed = 0;
  for (size_t i = 0; i + 2 < litOn.size(); i += 3) {
    int d = 0;
    for (int k = 0; k < 3; ++k) d += std::abs(int(litOn[i + k]) - int(litOff[i + k]));
    if (d > 60) ++changed;
  }
  EXPECT_GT(changed, 300) << "borders on the lit ground";
  projectSettings.mapBoundaries = 0;
  globe_test::forgetMapPackages();
}

}  // namespace
