// The camera strip's previews: missing ones are rendered (behind the progress window only when
// more than one is missing and the flags allow it), present ones are only drawn, automatic
// renewal renders outdated ones again while manual renewal keeps them with the outdated marker,
// "none" renders nothing, a Static camera shows one cell, and drawing leaves the camera values
// as they were. The preview pixels reach the window unchanged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>
#include <cstring>
#include <vector>

#include "animation/camera_points.h"
#include "animation/route_timing.h"
#include "globe/editor_view.h"
#include "mainwindow/camera_strip.h"
#include "model/model.h"
#include "tests/mainwindow/panel_fixture.h"
#include "video/export_hooks.h"

namespace {

struct Calls {
  int begin = 0, progressOpened = 0, progressClosed = 0;
  bool placedForExport = true;  // every preview rendered with the 3D window at 0, 0
  std::vector<int32_t> rendered;  // camera points in render order
  std::vector<int32_t> modes;
};
Calls calls;

// Preview of camera point i: blue 40 i + 20, green 200, red 10 (stored blue, green, red, 255).
void paintPreview(uint8_t* preview, int32_t mode) {
  const int32_t i = projectSettings.currentPoint[cameraTrackSlot];
  calls.rendered.push_back(i);
  calls.modes.push_back(mode);
  // The video layer's preview bracket hides the 3D window and places it at 0, 0. A preview
  // that finds the window hidden opened a bracket; the mark left here (shown again) stays
  // until the next bracket hides it, so a bracket per preview counts once per preview.
  if (!previewWindowShown) {
    ++calls.begin;
    previewWindowShown = true;
  }
  calls.placedForExport = calls.placedForExport && placedViewRect[0] == 0 && placedViewRect[1] == 0;
  // The strip has moved the play position to the point's frame and the camera to it.
  for (int p = 0; p < 160 * 90; ++p) {
    preview[4 * p] = uint8_t(40 * i + 20);
    preview[4 * p + 1] = 200;
    preview[4 * p + 2] = 10;
    preview[4 * p + 3] = 255;
  }
  // Rendering moves the camera and evaluates the point (its own time of day flag comes with
  // it): the strip must put both back.
  cameraHeading = 999;
  cameraPointHasTime = 1;
}

class CameraStripPreviews : public MainWindowFixture {
 protected:
  void SetUp() override {
    saved = cameraStripServices;
    // The preview bracket of the video layer is the real one: closing it places the 3D window
    // back in the editor's view area, which the main window gives as below.
    savedViewLinks = editorViewLinks;
    editorViewLinks.viewArea = [](int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
      x = kEditorX;
      y = kEditorY;
      w = 320;
      h = 180;
    };
    cameraStripServices.renderPreview = paintPreview;
    cameraStripServices.openProgress = [](int32_t text) {
      EXPECT_EQ(text, 458);
      ++calls.progressOpened;
      return true;
    };
    cameraStripServices.updateProgress = [](float) {};
    cameraStripServices.closeProgress = [] { ++calls.progressClosed; };
    preferences.cameraPreviewCalculation = 2;
    preferences.cameraPreviewMode = 0;
    MainWindowFixture::SetUp();
    projectSettings.mainTab = TabCamera;
    projectSettings.cameraMode = 1;
    projectSettings.previewsOutdated = 0;
    setPoints(0);
    repaint();
    calls = Calls{};
  }
  void TearDown() override {
    setPoints(0);
    cameraStripServices = saved;
    editorViewLinks = savedViewLinks;
    video::resetExportHooks();
    MainWindowFixture::TearDown();
  }
  static void setPoints(int32_t n) {
    freeCameraPreviews();
    keyTracks[cameraTrackSlot].tracks[0].count = n;
    std::memset(cameraPointSelection, 0, sizeof cameraPointSelection);
    projectSettings.currentPoint[cameraTrackSlot] = 0;
  }
  // Centre of cell j's preview in the window (strip scrolled to 0).
  uint32_t previewPixel(int32_t j) const { return pixel(belowViewX + 166 * j + 15 + 80, belowViewY + 65 + 45); }
  // Whether a window pixel shows preview i's colour (the frame's glass lightens it a little).
  static bool showsPreview(uint32_t rgb, int32_t i) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return std::abs(r - 10) <= 20 && std::abs(g - 200) <= 20 && std::abs(b - (40 * i + 20)) <= 15;
  }
  // Pixels of a rectangle of the window, for comparing two drawings of one place.
  std::vector<uint32_t> area(int32_t x, int32_t y, int32_t w, int32_t h) const {
    std::vector<uint32_t> out;
    for (int32_t r = y; r < y + h; ++r)
      for (int32_t c = x; c < x + w; ++c) out.push_back(pixel(c, r));
    return out;
  }
  // The outdated marker's place in cell 0, and the frame of cell j (its whole border box).
  std::vector<uint32_t> markerArea() const { return area(belowViewX + 133, belowViewY + 69, 42, 42); }
  std::vector<uint32_t> frameArea(int32_t j) const {
    return area(belowViewX + 166 * j + 14, belowViewY + 64, 162, 110);
  }

  // Whether the preview bracket was closed: the 3D window shown and back in the editor's area.
  static bool bracketClosed() {
    return previewWindowShown && placedViewRect[0] == kEditorX && placedViewRect[1] == kEditorY;
  }

  static constexpr int32_t kEditorX = 10, kEditorY = 20;
  CameraStripServices saved{};
  EditorViewLinks savedViewLinks{};
};

TEST_F(CameraStripPreviews, MissingPreviewsAreRenderedThenDrawnAsStored) {
  setPoints(3);
  cameraHeading = 12.5;
  cameraPointHasTime = 0;
  playPosition = 7;
  projectSettings.currentPoint[cameraTrackSlot] = 1;
  drawCameraStrip(1);
  EXPECT_EQ(calls.rendered, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(calls.modes, (std::vector<int32_t>{0, 0, 0})) << "accurate by the preference";
  EXPECT_EQ(calls.begin, 1) << "one preview bracket around the three renders";
  EXPECT_TRUE(calls.placedForExport);
  EXPECT_TRUE(bracketClosed());
  EXPECT_EQ(calls.progressOpened, 1) << "three missing: with the progress window";
  EXPECT_EQ(calls.progressClosed, 1);
  for (int32_t j = 0; j < 3; ++j) EXPECT_TRUE(showsPreview(previewPixel(j), j)) << j << " " << std::hex << previewPixel(j);
  // The camera values, the current point's own-time flag, the play position and the current
  // point are as before.
  EXPECT_DOUBLE_EQ(cameraHeading, 12.5);
  EXPECT_EQ(cameraPointHasTime, 0);
  EXPECT_EQ(playPosition, 7);
  EXPECT_EQ(projectSettings.currentPoint[cameraTrackSlot], 1);
  savePng("camera_strip_previews");

  // Everything present: drawing only.
  calls = Calls{};
  drawCameraStrip(1);
  EXPECT_TRUE(calls.rendered.empty());
  EXPECT_EQ(calls.begin, 0);
  EXPECT_EQ(calls.progressOpened, 0);
  EXPECT_TRUE(showsPreview(previewPixel(2), 2));
}

TEST_F(CameraStripPreviews, ProgressWindowOnlyForMoreThanOneMissingAndNotWithFlagEight) {
  struct Case {
    int32_t missing, flags, opened, mode;
  } cases[] = {{1, 1, 0, 0}, {2, 1, 1, 0}, {2, 12, 0, 4}, {2, 4, 1, 4}};
  for (const Case& c : cases) {
    setPoints(3);
    // Points before the missing ones already have their previews.
    for (int32_t i = 0; i < 3 - c.missing; ++i) cameraPointPreviews[i] = static_cast<uint8_t*>(std::calloc(1, 160 * 90 * 4));
    calls = Calls{};
    drawCameraStrip(c.flags);
    EXPECT_EQ(int32_t(calls.rendered.size()), c.missing) << c.missing << " " << c.flags;
    EXPECT_EQ(calls.progressOpened, c.opened) << c.missing << " " << c.flags;
    for (int32_t mode : calls.modes) EXPECT_EQ(mode, c.mode) << c.flags;
  }
  // The "fast" preference renders fast without the flag.
  preferences.cameraPreviewCalculation = 1;
  setPoints(1);
  calls = Calls{};
  drawCameraStrip(1);
  EXPECT_EQ(calls.modes, (std::vector<int32_t>{4}));
}

TEST_F(CameraStripPreviews, RenewalModeDecidesWhatHappensToOutdatedPreviews) {
  setPoints(2);
  drawCameraStrip(1);
  const std::vector<uint32_t> clean = markerArea();
  // Manual renewal: the old previews stay, with the outdated marker over them.
  preferences.cameraPreviewMode = 1;
  projectSettings.previewsOutdated = 1;
  calls = Calls{};
  drawCameraStrip(1);
  EXPECT_TRUE(calls.rendered.empty());
  EXPECT_EQ(projectSettings.previewsOutdated, 1);
  EXPECT_NE(markerArea(), clean) << "the marker is drawn";
  savePng("camera_strip_outdated");
  // Automatic renewal: all are made again and the flag is cleared.
  preferences.cameraPreviewMode = 0;
  calls = Calls{};
  drawCameraStrip(1);
  EXPECT_EQ(calls.rendered, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(projectSettings.previewsOutdated, 0);
  EXPECT_EQ(markerArea(), clean);
}

TEST_F(CameraStripPreviews, NoneRendersNothingAndStaticShowsOneCell) {
  preferences.cameraPreviewCalculation = 0;
  setPoints(2);
  drawCameraStrip(1);
  EXPECT_TRUE(calls.rendered.empty());
  EXPECT_EQ(cameraPointPreviews[0], nullptr);

  preferences.cameraPreviewCalculation = 2;
  projectSettings.cameraMode = 2;
  setPoints(3);
  calls = Calls{};
  drawCameraStrip(1);
  EXPECT_EQ(calls.rendered, (std::vector<int32_t>{0}));
  EXPECT_EQ(calls.progressOpened, 0);
  EXPECT_TRUE(showsPreview(previewPixel(0), 0));
  EXPECT_FALSE(showsPreview(previewPixel(1), 1)) << "one cell only";
}

// Flag 32: the play position lies between points, so even the current point has the normal
// frame; otherwise the current and the selected points are highlighted.
TEST_F(CameraStripPreviews, HighlightFollowsCurrentAndSelectedPointsUnlessBetweenPoints) {
  setPoints(3);
  projectSettings.currentPoint[cameraTrackSlot] = 0;
  cameraPointSelection[2] = 1;
  drawCameraStrip(1);
  // Cells 0 and 2 show the same preview colour only when given the same points: compare the
  // frames through cell 1's preview colour by painting all three alike.
  for (int32_t j = 0; j < 3; ++j) std::memcpy(cameraPointPreviews[j], cameraPointPreviews[1], 160 * 90 * 4);
  drawCameraStrip(1);
  const std::vector<uint32_t> normal = frameArea(1);
  EXPECT_NE(frameArea(0), normal) << "the current point is highlighted";
  EXPECT_EQ(frameArea(2), frameArea(0)) << "a selected point looks like the current one";
  savePng("camera_strip_highlight");
  drawCameraStrip(33);
  EXPECT_EQ(frameArea(0), normal);
  EXPECT_EQ(frameArea(2), normal);
}

}  // namespace
