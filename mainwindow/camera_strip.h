// The camera timeline strip on the Camera tab: which camera point's cell lies under a click,
// and the scroll that keeps the current camera point's cell in view.
#pragma once

#include <cstdint>

// A camera point's cell is 166 pixels wide with its gap; camera mode 2 is Static; the strip
// scrolls with control 218.
constexpr int32_t kCellPitch = 166;
constexpr int32_t kStaticCamera = 2;
constexpr int32_t kTimelineScrollBar = 218;

// The scroll position that shows cell `current` (camera points 0 ... count - 1; any other value
// means count) on a strip `stripWidth` pixels wide scrolled to `position`: unchanged when the
// cell is visible, else the cell's left end at the strip's left edge or its right end at the
// right edge (never below 0). A Static camera always scrolls to 0.
int32_t cameraStripScrollFor(int32_t position, int32_t current, int32_t count, int32_t stripWidth,
                             bool staticCamera);

// The camera point whose cell holds window x on a strip starting at `left` scrolled to
// `position`, or -1; a Static camera answers 0 for every hit.
int32_t cameraStripHitAt(int32_t x, int32_t position, int32_t count, int32_t left,
                         bool staticCamera);

// The same two on the main window's strip (scroll bar 218, the camera track's points).
void scrollCameraStrip();
int32_t cameraStripHit(int32_t x);

// What the application gives the strip's previews at start-up: the rendering of one preview
// (the video layer's offscreen render, under the preview bracket that the strip opens itself;
// wired, so that the strip can be drawn without OpenGL) and the progress window of the dialogs
// above the main window. Until they are set the previews stay missing (no rendering, no
// progress window).
struct CameraStripServices {
  // Renders the camera view at playPosition into 160 x 90 blue, green, red, 255 pixels; mode 4
  // does not wait for map tiles.
  void (*renderPreview)(uint8_t* preview, int32_t mode);
  // The progress window of UI text `textNumber` without Cancel; false when it did not open.
  bool (*openProgress)(int32_t textNumber);
  void (*updateProgress)(float percent);
  void (*closeProgress)();
};
extern CameraStripServices cameraStripServices;

