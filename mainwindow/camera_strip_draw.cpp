// The camera timeline strip's drawing: the missing camera-point previews are rendered offscreen
// first (behind a progress window when more than one is missing), then every cell is drawn with
// its preview, the outdated marker, the frame and the time label, clipped to the strip.
#include <cstdlib>
#include <cstring>

#include "animation/camera_points.h"
#include "animation/route_timing.h"
#include "globe/viewpoint.h"
#include "gui/gui_font.h"
#include "gui/panel_drawing.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/value_format.h"
#include "mainwindow/camera_strip.h"
#include "mainwindow/mainwindow.h"
#include "model/model.h"
#include "platform/hook_registry.h"
#include "video/export_loop.h"
#include "video/exporters.h"

namespace {

// Preference "camera preview calculation": 0 none, 1 fast, 2 accurate; render mode 4 is fast.
constexpr int16_t kCalculationNone = 0, kCalculationFast = 1;
constexpr int32_t kFastRender = 4, kAccurateRender = 0;
constexpr int32_t kProgressText = 458;
constexpr uint32_t kFlagFast = 4, kFlagNoProgress = 8, kFlagBetweenPoints = 32;

void noClose() {}
void noRender(uint8_t*, int32_t) {}
bool noProgress(int32_t) { return false; }
void noProgressStep(float) {}

// What preview rendering changes and the strip puts back: the current camera point, whether it
// carries its own time of day (the sun check box of the Camera tab), the play position and the
// Camera tab's six view values.
struct SavedCameraState {
  int32_t currentPoint = 0;
  uint8_t pointHasTime = 0;
  int32_t playPosition = 0;
  double values[6] = {};

  void save() {
    currentPoint = projectSettings.currentPoint[cameraTrackSlot];
    pointHasTime = cameraPointHasTime;
    playPosition = ::playPosition;
    const double v[6] = {cameraLatitude, cameraLongitude, cameraDistance,
                         cameraHeading,  cameraPitch,     cameraRoll};
    std::memcpy(values, v, sizeof values);
  }
  // Puts the values back and the view at them (the distance at least 500, the frame derived
  // again).
  void restore() const {
    projectSettings.currentPoint[cameraTrackSlot] = currentPoint;
    cameraPointHasTime = pointHasTime;
    ::playPosition = playPosition;
    cameraLatitude = values[0];
    cameraLongitude = values[1];
    cameraDistance = values[2];
    cameraHeading = values[3];
    cameraPitch = values[4];
    cameraRoll = values[5];
    setViewpointClamped(values[0], values[1], values[2] < 500 ? 500 : values[2], values[3], values[4],
                        values[5], true);
  }
};

int32_t renderModeOf(uint32_t flags) {
  return (flags & kFlagFast) || preferences.cameraPreviewCalculation == kCalculationFast
             ? kFastRender
             : kAccurateRender;
}

// Renders camera point i's preview into a new buffer; an allocation failure leaves it missing.
void renderPreviewOf(int32_t i, int32_t mode) {
  uint8_t* preview = static_cast<uint8_t*>(std::calloc(1, kPreviewBytes));
  if (!preview) return;
  cameraPointPreviews[i] = preview;
  projectSettings.currentPoint[cameraTrackSlot] = i;
  playPosition = currentCameraPointFrame();
  cameraStripServices.renderPreview(preview, mode);
}

// Renders every missing preview of camera points 0 ... n - 1 (the progress window shows when
// more than one is missing, unless the flags forbid it).
void renderMissingPreviews(int32_t n, uint32_t flags, const SavedCameraState& saved) {
  int32_t missing = 0;
  for (int32_t i = 0; i < n; ++i) missing += cameraPointPreviews[i] ? 0 : 1;
  if (missing == 0 || preferences.cameraPreviewCalculation == kCalculationNone) return;
  const bool progress =
      !(flags & kFlagNoProgress) && missing > 1 && cameraStripServices.openProgress(kProgressText);
  video::beginPreviewRender();
  const int32_t mode = renderModeOf(flags);
  int32_t done = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (cameraPointPreviews[i]) continue;
    if (progress) cameraStripServices.updateProgress(static_cast<float>(done * 100.0 / missing));
    renderPreviewOf(i, mode);
    ++done;
  }
  saved.restore();
  video::endExportRender();
  if (progress) cameraStripServices.closeProgress();
}

// The Static camera shows camera point 0 only.
void renderStaticPreview(uint32_t flags, const SavedCameraState& saved) {
  if (cameraPointPreviews[0] || preferences.cameraPreviewCalculation == kCalculationNone) return;
  video::beginPreviewRender();
  if (!cameraPointPreviews[0]) renderPreviewOf(0, renderModeOf(flags));
  saved.restore();
  video::endExportRender();
}

struct StripRect {
  int32_t x, y, width, height;
};

// One cell: preview, outdated marker, frame and the time label of camera point j.
void drawCell(const StripRect& clip, int32_t j, int32_t x0, int32_t top, bool highlighted) {
  auto blit = [&](const void* pixels, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t bits) {
    blitClipped(pixels, x, y, w, h, bits, clip.x, clip.y, clip.width, clip.height);
  };
  if (const uint8_t* preview = cameraPointPreviews[j]) {
    blit(preview, x0 + 15, top + 65, kPreviewWidth, kPreviewHeight, BlitBgra);
    if (projectSettings.previewsOutdated == 1) blit(cameraStripPicture, x0 + 133, top + 69, 42, 42, BlitRgbaBlend);
  }
  blit(cameraPointPictures[highlighted ? 1 : 0], x0 + 14, top + 64, 162, 110, BlitRgbaBlend);
  // The time at which the camera reaches the point.
  const int32_t kept = projectSettings.currentPoint[cameraTrackSlot];
  projectSettings.currentPoint[cameraTrackSlot] = j;
  char16_t text[32] = {};
  formatTimecode(currentCameraPointFrame(), text);
  projectSettings.currentPoint[cameraTrackSlot] = kept;
  std::memset(labelImage, 0, sizeof labelImage);
  renderLabelImage(labelImageWidth, text);
  blit(labelImage, x0 + 104, top + 156, labelImageWidth, labelImageHeight, BlitRgbaBlend);
}

}  // namespace

CameraStripServices cameraStripServices = {noRender, noProgress, noProgressStep, noClose};

void drawCameraStrip(int32_t flagsIn) {
  const uint32_t flags = static_cast<uint32_t>(flagsIn);
  updateCameraButtons((flags & kFlagBetweenPoints) ? 1 : 0);
  SavedCameraState saved;
  saved.save();
  Control* strip = mainControls ? controlById(mainControls, ctl::CameraTimeline) : nullptr;
  const bool drawn = mainWindow && mainWindow->pixels && strip && strip->shown;
  const StripRect clip = strip ? StripRect{strip->x, strip->y, strip->width, strip->height} : StripRect{};
  if (drawn) {
    drawShadedStrip(clip.x, clip.y, clip.width, clip.height);
    saveToBackground(clip.x, clip.y, clip.width, clip.height);
  }
  const int32_t n = slotPointCount(cameraTrackSlot);
  if (n > 0) {
    // Automatic renewal: previews of a changed project are made again on this draw.
    if (preferences.cameraPreviewMode == 0 && projectSettings.previewsOutdated == 1) {
      freeCameraPreviews();
      projectSettings.previewsOutdated = 0;
    }
    const int32_t position = mainControls ? scrollPositionOf(mainControls, kTimelineScrollBar) : 0;
    // Cells start at the band's left edge; the strip's rectangle begins 10 pixels further in.
    const int32_t left = belowViewX, top = belowViewY;
    const int32_t current = projectSettings.currentPoint[cameraTrackSlot];
    if (projectSettings.cameraMode == kStaticCamera) renderStaticPreview(flags, saved);
    else renderMissingPreviews(n, flags, saved);
    // Closing the previews' progress window repaints the main window, which draws this strip
    // with its cells already: the band is shaded again so that the cells' translucent frames
    // and labels are blended once, not over their own first copy.
    if (drawn) {
      drawShadedStrip(clip.x, clip.y, clip.width, clip.height);
      saveToBackground(clip.x, clip.y, clip.width, clip.height);
    }
    if (projectSettings.cameraMode == kStaticCamera) {
      if (drawn) drawCell(clip, 0, left - position, top, true);
    } else {
      if (drawn)
        for (int32_t j = 0; j < n; ++j) {
          const bool highlighted =
              !(flags & kFlagBetweenPoints) && (j == current || cameraPointSelection[j] == 1);
          drawCell(clip, j, left - position + kCellPitch * j, top, highlighted);
        }
    }
  }
  // Drawing the strip always leaves the view at the Camera tab's values.
  saved.restore();
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(cameraStripServices)
