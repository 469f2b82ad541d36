// The navigation globe's style pictures of pack folder "system": each is the world picture it
// is made from, recoloured by the style, with the land and the sea where the picture has them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tools/packgen/system_overlays.h"

namespace {

using packtools::OverlayPicture;
using packtools::WorldPicture;

// A world picture of 360 x 180 pixels (one a degree): deep blue sea, one green land block from
// 0 to 40 E and 0 to 30 N, a desert block from 100 to 140 W and 10 to 40 S, ice south of 70 S.
WorldPicture fixtureWorld() {
  WorldPicture w;
  w.width = 360;
  w.height = 180;
  w.rgb.resize(size_t(w.width) * w.height * 3);
  for (int y = 0; y < w.height; ++y)
    for (int x = 0; x < w.width; ++x) {
      const double lon = -180.0 + x + 0.5, lat = 90.0 - y - 0.5;
      uint8_t c[3] = {10, 30, 80};
      if (lon > 0 && lon < 40 && lat > 0 && lat < 30) c[0] = 60, c[1] = 100, c[2] = 40;
      if (lon > -140 && lon < -100 && lat > -40 && lat < -10) c[0] = 200, c[1] = 170, c[2] = 130;
      if (lat < -70) c[0] = c[1] = c[2] = 240;
      for (int k = 0; k < 3; ++k) w.rgb[(size_t(y) * w.width + x) * 3 + k] = c[k];
    }
  return w;
}

// The colour of a style picture at a longitude and latitude (row 0 at the north edge).
void colourAt(const OverlayPicture& p, double lon, double lat, int rgb[3]) {
  const int x = int((lon + 180.0) / 360.0 * p.width), y = int((90.0 - lat) / 180.0 * p.height);
  const uint8_t* px = &p.rgba[(size_t(y) * p.width + x) * 4];
  for (int k = 0; k < 3; ++k) rgb[k] = px[k];
}

int distance(const int a[3], const int b[3]) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST(SystemOverlays, EveryNavigationGlobeStyleIsTheWorldPictureWithItsLandAndSeaInPlace) {
  const packtools::SystemOverlays overlays = packtools::buildSystemOverlays(fixtureWorld());
  ASSERT_EQ(overlays.pictures.size(), size_t(packtools::navigationGlobeStyles));
  for (const OverlayPicture& p : overlays.pictures) {
    SCOPED_TRACE(p.path);
    ASSERT_EQ(p.rgba.size(), size_t(p.width) * p.height * 4);
    int sea[3], seaElsewhere[3], land[3], desert[3], ice[3];
    colourAt(p, -30, 20, sea);
    colourAt(p, 170, -30, seaElsewhere);
    colourAt(p, 20, 15, land);
    colourAt(p, -120, -25, desert);
    colourAt(p, 60, -80, ice);
    // The sea is one colour wherever the picture has sea; the land blocks stand out from it
    // and from each other, the ice from all three.
    EXPECT_LE(distance(sea, seaElsewhere), 6);
    EXPECT_GT(distance(land, sea), 40);
    EXPECT_GT(distance(desert, sea), 40);
    EXPECT_GT(distance(desert, land), 30);
    EXPECT_GT(distance(ice, sea), 40);
  }
  // The first style is the photograph as it is.
  int land[3];
  colourAt(overlays.pictures[0], 20, 15, land);
  const int green[3] = {60, 100, 40};
  EXPECT_LE(distance(land, green), 6);
}

}  // namespace
