// The editor's 3D view: placement of the child window, render on demand, copy into the main
// window.
#include "globe/editor_view.h"

#include <atomic>
#include <cstdlib>
#include <vector>

#include "globe/earth.h"
#include "globe/frame_render.h"
#include "globe/map_layers.h"
#include "globe/viewpoint.h"
#include "globe/visual_settings.h"
#include "gui/dialog_observer.h"
#include "model/project_settings.h"
#include "platform/gl_window.h"
#include "platform/hook_registry.h"

uint64_t previewWindow = 0;
int32_t viewUpToDate = 0;
int32_t placedViewRect[4] = {65536, 65536, 65536, 65536};
int32_t previewWidth = 840, previewHeight = 180;
int32_t viewPlacementMode = 0;
int32_t shownFrame = 0;
int32_t cameraViewRender = 0;
int32_t exportRenderActive = 0;
int32_t outputRenderActive = 0;
int32_t editorViewRefreshActive = 0;
int32_t droneViewDragging = 0;

namespace {

int32_t noDialog = 0;

void noViewArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  x = y = width = height = 0;
}
void noWorkArea(int32_t& width, int32_t& height) { width = height = 0; }
bool notMinimised() { return false; }
int32_t frameZero() { return 0; }
void noFrame(int32_t, int32_t) {}
void noMarkers(bool) {}
void noDraw(const uint8_t*, int32_t, int32_t, int32_t, int32_t) {}
void noValidate(int32_t, int32_t, int32_t, int32_t) {}
void noLock(bool) {}
void noHeadRotation(double& yaw, double& roll) { yaw = roll = 0; }

// The camera view is shown when it is switched on or the Camera tab is open.
bool cameraViewShown() { return projectSettings.cameraViewOn == 1 || projectSettings.mainTab == 3; }

// The view renders nothing while the main window is minimised or a drone camera is being
// steered (each drag step renders itself); an export renders in any case.
bool viewRendersPaused() {
  return (editorViewLinks.windowMinimised() || droneViewDragging != 0) && exportRenderActive != 1;
}

}  // namespace

EditorViewLinks editorViewLinks = {noViewArea,  noWorkArea, &noDialog,   notMinimised, frameZero, noFrame,
                                   noMarkers, noDraw,     noValidate,   noLock,
                                   noHeadRotation};

bool createPreviewWindow(uint64_t parentWindowId, int32_t x, int32_t y, int32_t width,
                         int32_t height) {
  previewWindow = platform::createGlChildWindow(parentWindowId, x, y, width, height, true);
  previewWidth = width;
  previewHeight = height;
  return previewWindow != 0;
}

int32_t createPreviewViewContext(int32_t multisampleMode) {
  if (!previewWindow || !globeScene) return 0;
  return createViewContext(globeScene, previewWindow, multisampleMode);
}

void destroyPreviewWindow() {
  platform::destroyGlWindow(previewWindow);
  previewWindow = 0;
}

bool previewWindowShown = true;

void setPreviewWindowShown(bool shown) {
  previewWindowShown = shown;
  if (previewWindow) platform::showGlWindow(previewWindow, shown);
}

namespace {

// Whether what the view shows may have changed since refreshView last rendered it: every
// invalidateView and every input (noteViewInput) sets it; a frame that is only due leaves it.
std::atomic<bool> viewContentChanged{true};
// The play position and camera view of refreshView's last render.
int32_t refreshedFrame = -1;
bool refreshedCameraView = false;

}  // namespace

void invalidateView() {
  viewContentChanged = true;
  viewUpToDate = 0;
}

void markViewFrameDue() { viewUpToDate = 0; }

void noteViewInput() { viewContentChanged = true; }

void refreshView(int32_t) {
  if (viewUpToDate) return;
  viewUpToDate = 1;
  // A render left out (a minimised window, a drone drag) leaves the change for the next one.
  const bool contentChanged = viewRendersPaused() || !globeScene || viewContentChanged.exchange(false);
  int32_t x = 0, y = 0, width = 0, height = 0;
  editorViewLinks.viewArea(x, y, width, height);
  placeView(x, y, width, height, 0);
  const int32_t frame = editorViewLinks.playPosition();
  shownFrame = frame;
  const bool cameraView = cameraViewShown();
  if (cameraView) editorViewLinks.showRouteMarkers(false);
  else editorViewLinks.showRouteMarkers(true);
  const int32_t savedOutput = outputRenderActive, savedRefresh = editorViewRefreshActive;
  outputRenderActive = 1;
  editorViewRefreshActive = 1;
  // The project's look (sun, lights, fades) before the editor's render.
  if (projectSettings.mainTab != 3) updateScene();
  editorViewLinks.setAnimationFrame(frame * 2, 0);
  // A frame that is only due, at the position and in the view of the last one, may show that
  // frame again when nothing it is drawn from has changed (Earth::mayShowLastFrame).
  const bool sameFrame = !contentChanged && frame == refreshedFrame && cameraView == refreshedCameraView;
  refreshedFrame = frame;
  refreshedCameraView = cameraView;
  if (globeScene) globeScene->mayShowLastFrame = sameFrame;
  renderViewFrame(nullptr, 0, 0, 0, 0, false);
  if (globeScene) globeScene->mayShowLastFrame = false;
  // The markers follow the new range: scale them after the render as well.
  if (!cameraView) editorViewLinks.showRouteMarkers(true);
  outputRenderActive = savedOutput;
  editorViewRefreshActive = savedRefresh;
}

void renderViewFrame(uint8_t* buffer, int32_t width, int32_t height, int32_t fieldMode,
                     int32_t parity, bool wait) {
  if (viewRendersPaused() || !globeScene) return;
  // A Drones camera leans with route 1's head object in the rendered picture only: the camera
  // turns by the head's yaw (and a fifth of its bank) and banks with it for this one frame, then
  // goes back to the viewpoint read before.
  const bool sway = projectSettings.cameraMode == 4 && (cameraViewShown() || cameraViewRender == 1);
  double v[6] = {};
  if (sway) {
    double yaw = 0, roll = 0;
    editorViewLinks.headRotation(yaw, roll);
    getViewpoint(v[0], v[1], v[2], v[3], v[4], v[5]);
    setViewpoint(v[0], v[1], v[2], v[3] - yaw + roll / 5, v[4], v[5] - roll, true);
  }
  renderFrameToBuffer(globeScene, buffer, width, height, fieldMode, parity, wait);
  if (sway) setViewpoint(v[0], v[1], v[2], v[3], v[4], v[5], true);
  // The window tests slow the view down here and count its frames.
  notifyViewFrameRendered();
}

void renderPastPause() {
  if (globeScene) renderFrameToBuffer(globeScene, nullptr, 0, 0, 0, 0, false);
}

int32_t placeView(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mode) {
  viewPlacementMode = mode;
  if (x == placedViewRect[0] && y == placedViewRect[1] && width == placedViewRect[2] &&
      height == placedViewRect[3]) {
    return 0;
  }
  if (width <= 0 || height <= 0) return 0;
  placedViewRect[0] = x;
  placedViewRect[1] = y;
  placedViewRect[2] = width;
  placedViewRect[3] = height;
  previewWidth = width;
  previewHeight = height;
  if (previewWindow) platform::moveResizeGlWindow(previewWindow, x, y, width, height);
  if (globeScene && globeScene->getInteraction()) globeScene->getInteraction()->resize(width, height);
  editorViewLinks.validateMainWindowRect(x, y, width, height);
  return 0;
}

void forgetViewPlacement() {
  for (int32_t& v : placedViewRect) v = 65536;
}

void blitView() {
  editorViewLinks.holdViewLock(true);
  if (*editorViewLinks.modalDialogOpen == 0 && viewPlacementMode == 0) {
    int32_t x = 0, y = 0, width = 0, height = 0, workWidth = 0, workHeight = 0;
    editorViewLinks.viewArea(x, y, width, height);
    editorViewLinks.workArea(workWidth, workHeight);
    const bool fits = workWidth >= previewWidth && workHeight >= previewHeight;
    if (!mainLoopRunning) {
      if (fits) editorViewLinks.drawIntoMainWindow(nullptr, x, y, previewWidth, previewHeight);
    } else if (!viewRendersPaused()) {
      // Only a rendered view is copied: while the renders pause the main window keeps what it
      // showed last rather than an empty buffer.
      std::vector<uint8_t> pixels;
      bool allocated = true;
      try {
        pixels.resize(static_cast<size_t>(previewWidth) * previewHeight * 3);
      } catch (...) {
        allocated = false;  // no memory: skip the copy
      }
      if (allocated && !pixels.empty()) {
        renderViewFrame(pixels.data(), previewWidth, previewHeight, 0, 0, false);
        if (fits) editorViewLinks.drawIntoMainWindow(pixels.data(), x, y, previewWidth, previewHeight);
      }
    }
  }
  editorViewLinks.holdViewLock(false);
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(editorViewLinks)
