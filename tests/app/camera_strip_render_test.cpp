// The camera strip with the program's real preview renderer on a real globe: the missing previews
// of three camera points are rendered offscreen through the camera evaluation, each a picture of
// the globe of its own, the cells of the main window hold them, and the camera values, the play
// position, the current point and the view's size and viewpoint are as before. The strip and
// the previews are written as pictures to the test output.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "animation/animation.h"
#include "animation/camera_points.h"
#include "app/service_wiring.h"
#include "globe/distance_mapping.h"
#include "globe/editor_view.h"
#include "globe/viewpoint.h"
#include "mainwindow/camera_strip.h"
#include "model/model.h"
#include "tests/app/wiring_view_scene.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

constexpr int kPreviewW = 160, kPreviewH = 90;

// The camera points: over Europe, Africa and South America, straight down.
struct CameraPoint {
  double lat, lon, range;
  int32_t frame;
};
constexpr CameraPoint kPoints[] = {{48, 10, 6.0e6, 0}, {0, 25, 9.0e6, 50}, {-15, -60, 9.0e6, 100}};
constexpr int kCount = 3;

// A preview (blue, green, red, 255 per pixel) as blue, green, red.
std::vector<uint8_t> bgrOf(const uint8_t* preview) {
  std::vector<uint8_t> out(kPreviewW * kPreviewH * 3);
  for (int p = 0; p < kPreviewW * kPreviewH; ++p) std::memcpy(&out[3 * p], preview + 4 * p, 3);
  return out;
}

// Writes a blue, green, red picture (top row first) into the test output.
void writePicture(const std::string& name, const std::vector<uint8_t>& bgr, int width, int height) {
  FIBITMAP* image = FreeImage_Allocate(width, height, 24);
  for (int y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(image, height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &bgr[3 * (size_t(y) * width + x)];
      line[x * 3 + FI_RGBA_RED] = p[2];
      line[x * 3 + FI_RGBA_GREEN] = p[1];
      line[x * 3 + FI_RGBA_BLUE] = p[0];
    }
  }
  FreeImage_Save(FIF_PNG, image, (mainWindowOutputFolder() + "/" + name + ".png").c_str(), 0);
  FreeImage_Unload(image);
}

double meanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double sum = 0;
  for (size_t k = 0; k < a.size() && k < b.size(); ++k) sum += std::abs(int(a[k]) - int(b[k]));
  return sum / double(a.size());
}

// How much of a picture is more than black space, and how much its pixels vary.
struct Content {
  int globe = 0;  // pixels brighter than the black of space
  double spread = 0;
};
Content contentOf(const std::vector<uint8_t>& bgr) {
  Content c;
  double sum = 0, sumSq = 0;
  const int n = int(bgr.size() / 3);
  for (int p = 0; p < n; ++p) {
    const int v = bgr[3 * p] + bgr[3 * p + 1] + bgr[3 * p + 2];
    if (v > 30) ++c.globe;
    sum += v;
    sumSq += double(v) * v;
  }
  c.spread = std::sqrt(std::max(0.0, sumSq / n - (sum / n) * (sum / n)));
  return c;
}

class CameraStripRender : public MainWindowFixture {
 protected:
  void SetUp() override {
    wireServices();
    MainWindowFixture::SetUp();
    if (!wiring_test::openScene(320, 240)) GTEST_SKIP() << "no OpenGL context";
    // The scene's window stands for the program's 3D child window: placing the view moves and
    // sizes it, the preview rendering hides it.
    previewWindow = wiring_test::window();
    forgetViewPlacement();
    clearTracks();
    ProjectSettings& p = projectSettings;
    p.frameRate = 25;
    p.mainTab = TabCamera;
    p.cameraMode = 1;  // Manual: the camera stands at each camera point's values
    p.previewsOutdated = 0;
    preferences.cameraPreviewCalculation = 2;  // accurate: every tile is waited for
    preferences.cameraPreviewMode = 0;
    cameraPointStop = 0;
    cameraPointAcceleration = cameraPointBraking = 0;
    for (int i = 0; i < kCount; ++i) {
      setCameraValues(kPoints[i].lat, kPoints[i].lon, rangeToInternalDistance(kPoints[i].range), 0, 0, 0);
      playPosition = kPoints[i].frame;
      ASSERT_EQ(i == 0 ? insertCameraPoint(0, 1, 0) : appendCameraPoint(1, 0), 1) << i;
    }
    recomputeTiming();
    repaint();
  }
  void TearDown() override {
    clearTracks();
    previewWindow = 0;
    forgetViewPlacement();
    wiring_test::closeScene();
    MainWindowFixture::TearDown();
  }
  static void clearTracks() {
    freeCameraPreviews();
    freeAllWaypoints();
    for (auto& slot : keyTracks)
      for (auto& t : slot.tracks) t.count = 0;
    std::memset(cameraPointSelection, 0, sizeof cameraPointSelection);
  }
  static void setCameraValues(double lat, double lon, double distance, double heading, double pitch,
                              double roll) {
    cameraLatitude = lat;
    cameraLongitude = lon;
    cameraDistance = distance;
    cameraHeading = heading;
    cameraPitch = pitch;
    cameraRoll = roll;
  }
  // Cell j's preview area in the main window, as blue, green, red.
  std::vector<uint8_t> cellPicture(int j) const {
    std::vector<uint8_t> out;
    for (int y = 0; y < kPreviewH; ++y)
      for (int x = 0; x < kPreviewW; ++x) {
        const uint32_t c = pixel(belowViewX + 166 * j + 15 + x, belowViewY + 65 + y);
        out.push_back(uint8_t(c));
        out.push_back(uint8_t(c >> 8));
        out.push_back(uint8_t(c >> 16));
      }
    return out;
  }
};

TEST_F(CameraStripRender, PreviewsShowEachCameraPointsViewAndTheCameraIsPutBack) {
  // The user's current camera: elsewhere, on camera point 1, at another frame.
  selectCameraPoint(1);
  const double values[6] = {30, 100, rangeToInternalDistance(1.2e7), 15, 10, 0};
  setCameraValues(values[0], values[1], values[2], values[3], values[4], values[5]);
  setViewpointClamped(values[0], values[1], values[2], values[3], values[4], values[5], true);
  playPosition = 37;
  placeView(viewX, viewY, viewWidth, viewHeight, 0);
  const int32_t view[4] = {viewX, viewY, viewWidth, viewHeight};

  // (Flags 33: the play position lies between points, so every cell has the same frame.)
  drawCameraStrip(33);
  savePng("camera_strip_real_previews");

  std::vector<std::vector<uint8_t>> previews;
  for (int i = 0; i < kCount; ++i) {
    ASSERT_NE(cameraPointPreviews[i], nullptr) << i;
    for (int p = 0; p < kPreviewW * kPreviewH; ++p) ASSERT_EQ(cameraPointPreviews[i][4 * p + 3], 255) << i;
    previews.push_back(bgrOf(cameraPointPreviews[i]));
    writePicture("camera_strip_preview_" + std::to_string(i), previews[i], kPreviewW, kPreviewH);
    // A real picture: much of it is globe rather than black space, and it is not one colour.
    const Content c = contentOf(previews[i]);
    std::printf("preview %d: %d pixels of globe, spread %.1f\n", i, c.globe, c.spread);
    EXPECT_GT(c.globe, kPreviewW * kPreviewH / 3) << i;
    EXPECT_GT(c.spread, 10.0) << i;
  }
  // Each point has a picture of its own: the first is nearer, the other two look at other
  // continents. (How much of each picture is lit says nothing of its distance: these views lie
  // on the night side, where the sea shows the ocean's own dark surface.)
  for (int i = 0; i < kCount; ++i)
    for (int j = i + 1; j < kCount; ++j) {
      const double d = meanDifference(previews[i], previews[j]);
      std::printf("previews %d and %d differ by %.1f\n", i, j, d);
      EXPECT_GT(d, 3.0) << i << " " << j;
    }

  // The strip put everything back: camera values, play position, current point, the view's
  // rectangle and its viewpoint at the camera values.
  EXPECT_EQ(playPosition, 37);
  EXPECT_EQ(projectSettings.currentPoint[cameraTrackSlot], 1);
  const double now[6] = {cameraLatitude, cameraLongitude, cameraDistance, cameraHeading, cameraPitch, cameraRoll};
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(now[k], values[k]) << k;
  double v[6];
  getViewpoint(v[0], v[1], v[2], v[3], v[4], v[5]);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(v[k], values[k], 1e-6 * std::max(1.0, std::fabs(values[k]))) << k;
  for (int k = 0; k < 4; ++k) EXPECT_EQ(placedViewRect[k], view[k]) << k;
  EXPECT_EQ(previewWidth, view[2]);
  EXPECT_EQ(previewHeight, view[3]);

  // The cells hold the previews as stored. Every cell lies under the same glass of the frame,
  // so what tells two cells apart is what tells their previews apart.
  std::vector<std::vector<uint8_t>> cells;
  for (int j = 0; j < kCount; ++j) cells.push_back(cellPicture(j));
  for (int i = 0; i < kCount; ++i)
    for (int j = 0; j < kCount; ++j) {
      if (i == j) continue;
      double residual = 0, apart = 0;
      for (size_t k = 0; k < cells[i].size(); ++k) {
        const int cellStep = int(cells[i][k]) - int(cells[j][k]);
        const int previewStep = int(previews[i][k]) - int(previews[j][k]);
        residual += std::abs(cellStep - previewStep);
        apart += std::abs(previewStep);
      }
      std::printf("cells %d and %d: %.0f of %.0f differs from their previews\n", i, j, residual, apart);
      EXPECT_LT(residual, 0.5 * apart) << i << " " << j;
    }
}

}  // namespace
