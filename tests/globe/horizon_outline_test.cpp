// The globe's outline against the sky on the real globe (Blue Marble map, atmosphere tables of
// the build, no relief): the horizon in a tilted view low over the Sahara and from 600 km up
// must be a smooth curve at the editor view's size and in an export frame: no stairs from the
// pixel grid and no facets from tiles too coarse for the frame. The outline's height in each
// column is read with sub-pixel precision (the share of ground colour summed down the column)
// and compared with a smooth curve fitted through all columns. The views are written as PNGs
// under the test output folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

#include "globe/frame_render.h"
#include "globe/map_layers.h"
#include "globe/scene_settings.h"
#include "globe/sky/sky_settings.h"
#include "globe/visual_settings.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "tests/globe/globe_test_support.h"

namespace {

using globe_test::RenderedScene;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Red minus blue: the sunlit desert is warm, the sky above it blue.
int warmth(const std::vector<uint8_t>& bgr, int width, int x, int y) {
  const uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
  return p[2] - p[0];
}

// The outline's height in each column (rows from the top, fractional), or NaN where the column
// shows no clear sky above ground.
std::vector<double> outline(const std::vector<uint8_t>& frame, int w, int h) {
  std::vector<double> rows(w, std::nan(""));
  // The frame's own edges cut the outline's runs short: the columns near them are left out.
  for (int x = w / 20; x < w - w / 20; ++x) {
    int first = -1;
    for (int y = 0; y < h; ++y)
      if (warmth(frame, w, x, y) > 10) {
        first = y;
        break;
      }
    if (first < 6 || first > h - 6) continue;
    const double sky = warmth(frame, w, x, first - 5), ground = warmth(frame, w, x, first + 4);
    if (ground - sky < 20) continue;
    double share = 0;
    for (int y = first - 4; y < first + 4; ++y)
      share += std::clamp((warmth(frame, w, x, y) - sky) / (ground - sky), 0.0, 1.0);
    rows[x] = first + 4 - share;
  }
  return rows;
}

// Least-squares polynomial of degree 4 through (u, v); returns its coefficients.
std::vector<double> fitCurve(const std::vector<double>& u, const std::vector<double>& v) {
  const int n = 5;
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
  for (size_t k = 0; k < u.size(); ++k) {
    double p[n];
    for (int i = 0; i < n; ++i) p[i] = std::pow(u[k], i);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) a[i][j] += p[i] * p[j];
      a[i][n] += p[i] * v[k];
    }
  }
  for (int i = 0; i < n; ++i) {
    int pivot = i;
    for (int r = i + 1; r < n; ++r)
      if (std::fabs(a[r][i]) > std::fabs(a[pivot][i])) pivot = r;
    std::swap(a[i], a[pivot]);
    for (int r = i + 1; r < n; ++r) {
      const double f = a[r][i] / a[i][i];
      for (int c = i; c <= n; ++c) a[r][c] -= f * a[i][c];
    }
  }
  std::vector<double> c(n);
  for (int i = n - 1; i >= 0; --i) {
    double s = a[i][n];
    for (int j = i + 1; j < n; ++j) s -= a[i][j] * c[j];
    c[i] = s / a[i][i];
  }
  return c;
}

struct Deviation {
  double largest = 0, mean = 0;
  int columns = 0, worst = -1;  // the column that strays most
};

// How far the outline strays from a smooth curve through it.
Deviation deviation(const std::vector<double>& rows) {
  const int w = static_cast<int>(rows.size());
  std::vector<double> u, v;
  std::vector<int> column;
  for (int x = 0; x < w; ++x)
    if (!std::isnan(rows[x])) {
      u.push_back((x - w / 2.0) / (w / 2.0));
      v.push_back(rows[x]);
      column.push_back(x);
    }
  Deviation d;
  d.columns = static_cast<int>(u.size());
  if (u.size() < 10) return d;
  const std::vector<double> c = fitCurve(u, v);
  for (size_t k = 0; k < u.size(); ++k) {
    double curve = 0;
    for (int i = 4; i >= 0; --i) curve = curve * u[k] + c[i];
    const double off = std::fabs(v[k] - curve);
    if (off > d.largest) {
      d.largest = off;
      d.worst = column[k];
    }
    d.mean += off;
  }
  d.mean /= u.size();
  return d;
}

struct View {
  int width, height;
  double range, pitch;
  double largest, mean;  // the most the outline may stray
  bool clouds = false;   // the fair-weather cloud shells at their usual height
  bool cloudsOverSky = true;  // with clouds: enough of them lie past the limb to show a fade
};

void PrintTo(const View& v, std::ostream* os) {
  *os << v.width << "x" << v.height << " at " << v.range / 1000 << " km, pitch " << v.pitch
      << (v.clouds ? ", clouds" : "");
}

class HorizonFixture : public ::testing::TestWithParam<View> {
 protected:
  void SetUp() override {
    sceneDataPath = std::string(TLV_BINARY_DIR) + "/app/gfx/";
    if (!platform::fileExists(sceneDataPath + "inscatter.raw")) GTEST_SKIP() << "sky data not generated";
    globe_test::useMapPackages(globe_test::defaultMapsFolder());
    globe_test::makeScene(scene, GetParam().width, GetParam().height);
    if (!scene.viewClass) GTEST_SKIP() << "no OpenGL context";
    std::memset(&projectSettings.mapLayers[0], 0, sizeof(MapLayerConfig));
    std::memcpy(projectSettings.mapLayers[0].name, u"BlueMarble", 22);
    std::memcpy(projectSettings.mapLayers[0].format, u"JPG", 8);
    projectSettings.mapLayers[0].tmsSource = 1;
    projectSettings.mountainsOn = 0;
    rebuildMapLayers();
    setSkyCalendarTime(2026, 6, 21, 12, 0, 0);
    if (GetParam().clouds) {
      if (!platform::fileExists(sceneDataPath + "clouds/clouds_storm.jpg")) GTEST_SKIP() << "no cloud pictures";
      applyCloudImage(u"gfx/clouds/clouds_storm.jpg");
      setCloudScale(cloudScaleOfHeight(100));
    }
    setCloudsVisible(GetParam().clouds);
    setCloudUndersideVisible(GetParam().clouds);
  }
  void TearDown() override {
    if (scene.viewClass) {
      setCloudsVisible(false);
      setCloudUndersideVisible(false);
      detachMapLayers();
    }
    globe_test::forgetMapPackages();
  }
  RenderedScene scene;
};

TEST_P(HorizonFixture, TheHorizonIsASmoothCurve) {
  const View& v = GetParam();
  // Over the Sahara looking north with the sun high behind the eye: warm ground, blue sky.
  globe_test::lookAt(scene.earth, 23.0, 10.0, v.range, 0, v.pitch);
  setSunPosition(20.0 * kDeg, 10.0 * kDeg);
  std::vector<uint8_t> frame = globe_test::render(scene, true);
  char name[80];
  std::snprintf(name, sizeof name, "horizon_%.0fkm_%dx%d%s.png", v.range / 1000, v.width, v.height,
                v.clouds ? "_clouds" : "");
  globe_test::writeBgrPng(name, frame, v.width, v.height);
  const Deviation d = deviation(outline(frame, v.width, v.height));
  std::printf("%s: outline over %d columns strays at most %.2f px (column %d), %.2f px on average\n", name,
              d.columns, d.largest, d.worst, d.mean);
  ASSERT_GT(d.columns, v.width * 3 / 4) << "the horizon is not in view";
  ASSERT_GE(d.worst, 0);
  EXPECT_LE(d.largest, v.largest);
  EXPECT_LE(d.mean, v.mean);
}

// The outer cloud shell from space: where it thins out towards its limb, high in the air's glow,
// it must fade into the sky without an edge. Its mesh is far coarser than the screen: an edge
// there would be the mesh's outline, stepped by the pixels and bent at every facet. Measured on
// the clouds' share of each pixel (the frame with clouds less the one without), from the top of
// the frame down to just above the ground's outline: from one row to the next it may change by
// two or three levels only.
TEST_P(HorizonFixture, TheCloudShellFadesIntoTheSkyWithoutAnEdge) {
  const View& v = GetParam();
  if (!v.clouds || !v.cloudsOverSky || v.range < 100000) GTEST_SKIP() << "a view from space with clouds over the sky";
  globe_test::lookAt(scene.earth, 23.0, 10.0, v.range, 0, v.pitch);
  setSunPosition(20.0 * kDeg, 10.0 * kDeg);
  const std::vector<uint8_t> clouded = globe_test::render(scene, true);
  char name[80];
  std::snprintf(name, sizeof name, "cloud_limb_%.0fkm_%dx%d.png", v.range / 1000, v.width, v.height);
  globe_test::writeBgrPng(name, clouded, v.width, v.height);
  setCloudsVisible(false);
  setCloudUndersideVisible(false);
  const std::vector<uint8_t> bare = globe_test::render(scene, true);
  const std::vector<double> ground = outline(bare, v.width, v.height);
  auto level = [&](const std::vector<uint8_t>& f, int x, int y) {
    const uint8_t* p = &f[(static_cast<size_t>(y) * v.width + x) * 3];
    return (p[0] + p[1] + p[2]) / 3.0;
  };
  // Averaged over 9 columns: a star dimmed behind the clouds is no edge, the shell's outline
  // runs on for many columns.
  auto share = [&](int x, int y) {
    double sum = 0;
    for (int k = x - 4; k <= x + 4; ++k) sum += level(clouded, k, y) - level(bare, k, y);
    return sum / 9;
  };
  double jump = 0, shown = 0;
  int jumpX = -1, jumpY = -1, columns = 0;
  for (int x = 4; x < v.width - 4; ++x) {
    if (std::isnan(ground[x])) continue;
    ++columns;
    const int last = static_cast<int>(ground[x]) - 4;
    for (int y = 1; y < last; ++y) {
      const double here = share(x, y), above = share(x, y - 1);
      shown = std::max(shown, here);
      if (std::fabs(here - above) > jump) {
        jump = std::fabs(here - above);
        jumpX = x;
        jumpY = y;
      }
    }
  }
  std::printf("cloud shell over the sky: up to %.1f levels, largest step between rows %.1f (column %d, row %d)\n",
              shown, jump, jumpX, jumpY);
  ASSERT_GT(columns, v.width * 3 / 4) << "the horizon is not in view";
  EXPECT_GT(shown, 2.0) << "no clouds over the sky near the limb";
  EXPECT_LE(jump, 2.5) << "the cloud shell ends in an edge at column " << jumpX << ", row " << jumpY;
}

// One-pixel steps of the outline: columns where its height jumps by a pixel against the smooth
// curve through it. A smoothed outline moves by its slope from one column to the next; an
// outline left in the pixel grid keeps its height along a run and jumps a whole pixel at its end.
int onePixelSteps(const std::vector<double>& rows) {
  const int w = static_cast<int>(rows.size());
  std::vector<double> u, v;
  for (int x = 0; x < w; ++x)
    if (!std::isnan(rows[x])) {
      u.push_back((x - w / 2.0) / (w / 2.0));
      v.push_back(rows[x]);
    }
  if (u.size() < 10) return -1;
  const std::vector<double> c = fitCurve(u, v);
  auto curve = [&](int x) {
    const double t = (x - w / 2.0) / (w / 2.0);
    double y = 0;
    for (int i = 4; i >= 0; --i) y = y * t + c[i];
    return y;
  };
  int steps = 0;
  for (int x = 1; x < w; ++x)
    if (!std::isnan(rows[x]) && !std::isnan(rows[x - 1]) &&
        std::fabs((rows[x] - rows[x - 1]) - (curve(x) - curve(x - 1))) > 0.5)
      ++steps;
  return steps;
}

// The cloud shells lie over the ground's outline and past it: the outline must stay as smooth
// as it is without them, not fall back to the pixel grid's stairs.
TEST_P(HorizonFixture, TheGlobesOutlineHasNoMoreStepsWithCloudsThanWithout) {
  const View& v = GetParam();
  if (!v.clouds) GTEST_SKIP() << "a view with clouds";
  globe_test::lookAt(scene.earth, 23.0, 10.0, v.range, 0, v.pitch);
  setSunPosition(20.0 * kDeg, 10.0 * kDeg);
  const std::vector<uint8_t> clouded = globe_test::render(scene, true);
  setCloudsVisible(false);
  setCloudUndersideVisible(false);
  const std::vector<uint8_t> bare = globe_test::render(scene, true);
  char name[80];
  std::snprintf(name, sizeof name, "outline_steps_%.0fkm_%dx%d_clouds.png", v.range / 1000, v.width, v.height);
  globe_test::writeBgrPng(name, clouded, v.width, v.height);
  const std::vector<double> withClouds = outline(clouded, v.width, v.height), without = outline(bare, v.width, v.height);
  const int stepsWith = onePixelSteps(withClouds), stepsWithout = onePixelSteps(without);
  std::printf("%s: %d one-pixel steps with clouds, %d without\n", name, stepsWith, stepsWithout);
  ASSERT_GE(stepsWithout, 0) << "the horizon is not in view";
  ASSERT_GE(stepsWith, 0) << "the horizon is not in view with clouds";
  EXPECT_LE(stepsWith, stepsWithout + 3);
}

// Low (30 km range, 3 degrees down) and from space (600 km, 8 degrees down; 1500 km, 12 degrees
// down with clouds), each at the editor view's size and in an export frame.
INSTANTIATE_TEST_SUITE_P(TiltsAndSizes, HorizonFixture,
                         ::testing::Values(View{654, 367, 30000, -3, 0.75, 0.18},
                                           // Without relief the map's finest tiles are of level 4:
                                           // their own facets cut this horizon by 0.7 px.
                                           View{1920, 1080, 30000, -3, 0.5, 0.18},
                                           View{654, 367, 600000, -8, 0.75, 0.18},
                                           View{1920, 1080, 600000, -8, 0.5, 0.16},
                                           // The outer cloud shell covers the sky beside the
                                           // ground's outline.
                                           View{654, 367, 30000, -3, 0.75, 0.18, true},
                                           View{654, 367, 600000, -8, 0.75, 0.18, true},
                                           View{1920, 1080, 600000, -8, 0.5, 0.16, true},
                                           // Higher up the shell's band past the limb is
                                           // several pixels wide.
                                           View{654, 367, 1500000, -12, 0.75, 0.18, true, false},
                                           View{1920, 1080, 1500000, -12, 0.5, 0.16, true, false}));

}  // namespace
