// The camera timeline strip's scroll and hit test: cells 166 pixels apart, each a 160-pixel
// preview with a frame.
#include "mainwindow/camera_strip.h"

#include <algorithm>

#include "mainwindow/mainwindow.h"
#include "model/route_slots.h"

// Works out the strip's scroll position and the cell under a click. Two functions do the
// arithmetic on plain arguments; two wrappers feed them the main window's scroll bar, point count
// and camera mode, and do nothing or answer -1 without mainControls.
int32_t cameraStripScrollFor(int32_t position, int32_t current, int32_t count, int32_t stripWidth,
                             bool staticCamera) {
  if (staticCamera) return 0;
  const int32_t c = current >= 0 && current < count ? current : count;
  // With c = 5, position 0 and stripWidth 600, x is 830 and the cell ends at 996, so the result is
  // 830 - 620 + 186 = 396; the cell then ends at exactly 600.
  const int32_t x = kCellPitch * c;
  if (x < position) return x;
  // stripWidth is W - 20: the cell's right end at the strip's right edge is x - W + 186.
  if (x - position + kCellPitch > stripWidth) return std::max(0, x - stripWidth - 20 + 186);
  return position;
}

int32_t cameraStripHitAt(int32_t x, int32_t position, int32_t count, int32_t left,
                         bool staticCamera) {
  if (count <= 0) return -1;
  for (int32_t j = 0; j < count; ++j) {
    // The 15 matches the preview's offset in drawCell; the gap to the right of a preview counts as
    // part of its cell.
    const int32_t start = left + 15 + kCellPitch * j - position;
    if (start <= x && x < start + kCellPitch) return staticCamera ? 0 : j;
  }
  return -1;
}

void scrollCameraStrip() {
  if (!mainControls) return;
  const bool staticCamera = projectSettings.cameraMode == kStaticCamera;
  const int32_t position = scrollPositionOf(mainControls, kTimelineScrollBar);
  const int32_t next =
      cameraStripScrollFor(position, projectSettings.currentPoint[cameraTrackSlot],
                           slotPointCount(cameraTrackSlot), layoutWidth - 20, staticCamera);
  if (next != position) setScrollPosition(mainControls, kTimelineScrollBar, next);
}

int32_t cameraStripHit(int32_t x) {
  if (!mainControls) return -1;
  return cameraStripHitAt(x, scrollPositionOf(mainControls, kTimelineScrollBar),
                          slotPointCount(cameraTrackSlot), belowViewX,
                          projectSettings.cameraMode == kStaticCamera);
}
