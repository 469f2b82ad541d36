// The modal overlay stack: every dialog draws into the main window's own buffer over a still
// of the window; pushOverlay freezes (and dims) the picture, popOverlay gives it back, and a
// size change made while dialogs were open re-creates the frame buffers at the last close.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "animation/camera_evaluation.h"
#include "animation/route_timing.h"
#include "globe/editor_view.h"
#include "globe/map_layers.h"
#include "gui/text_names.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/view_services.h"
#include "model/preferences.h"
#include "platform/x11_window.h"
#include "routes/route_objects.h"

int32_t overlayLevel = 0;
uint32_t* overlaySaves[overlaySaveSlots] = {};
int32_t previewHideDepth = 0;
int32_t modalDialogOpen = 0;
int32_t resizePending = 0;
int32_t cameraFlightActive = 0;
uint32_t* mainBackground = nullptr;

namespace {

bool mainWindowMinimised() { return (preferences.windowState & 0x8) != 0; }

// The row copy of the laid-out area between a saved level and a window buffer whose rows are
// `stride` pixels long; the copy is cut to the buffer's rows and columns.
void copyArea(const uint32_t* from, int32_t fromStride, uint32_t* to, int32_t toStride,
              int32_t fromX, int32_t toX, int32_t width, int32_t height) {
  for (int32_t row = 0; row < height; ++row)
    std::memcpy(to + size_t(row) * size_t(toStride) + size_t(toX),
                from + size_t(row) * size_t(fromStride) + size_t(fromX),
                size_t(width) * sizeof(uint32_t));
}

// The part of the laid-out area that lies inside the window's buffers.
void areaInWindow(int32_t& width, int32_t& height) {
  width = std::max(0, std::min(layoutWidth, mainWindow->clientWidth - layoutX));
  height = std::max(0, std::min(layoutHeight, mainWindow->clientHeight));
}

void restoreViewpoint() {
  if (mainTab == TabCamera)
    evaluateCameraNow();
  else
    applySavedView();
}

void resizePath(int32_t level) {
  resizePending = 0;
  cameraFlightActive = 0;
  ViewLockGuard lock;
  GuiWindow* w = mainWindow;
  if (level >= 1 && level < overlaySaveSlots) {
    std::free(overlaySaves[level]);
    overlaySaves[level] = nullptr;
  }
  const int32_t clientW = w->outerWidth - frameExtraWidth;
  const int32_t clientH = w->outerHeight - frameExtraHeight;
  windowWidth() = std::max(clientW, minimumClientWidth);
  windowHeight() = std::max(clientH, minimumClientHeight);
  w->outerWidth = windowWidth() + frameExtraWidth;
  w->outerHeight = windowHeight() + frameExtraHeight;
  if (!allocateMainBuffers(w)) {
    showErrorBox(w, textOf(txt::ErrorNotEnoughtMemory_9), textOf(txt::CaNotCreateBackground), textOf(txt::FreeSomeMemoryAndTryAgain_11), textOf(txt::EmptyLine));
    savePreferences();
    // The documented exit code is 0, which hides the failure from whoever started us.
    mainWindowLinks.exitProgram(1);
    return;
  }
  computeLayout(windowWidth(), windowHeight());
  platform::resizeNativeWindow(w->nativeWindow, w->outerWidth - frameExtraWidth,
                               w->outerHeight - frameExtraHeight);
  layoutControls();
  forgetViewPlacement();
  repaintMainWindow();
  placeView(viewX, viewY, viewWidth, viewHeight, 0);
  restoreViewpoint();
  drawOtherRoutesInFull();
  invalidateView();
  refreshView(0);
  if (!mainWindowMinimised() && windowDirty == 1) paintWindow(w);
}

}  // namespace

bool allocateMainBuffers(GuiWindow* w) {
  const size_t pixels = size_t(windowWidth()) * size_t(windowHeight());
  // The old buffers go first: the new pair must fit beside nothing else.
  std::free(mainBackground);
  mainBackground = nullptr;
  std::free(w->pixels);
  w->pixels = nullptr;
  w->background = nullptr;
  mainBackground = static_cast<uint32_t*>(std::calloc(pixels, sizeof(uint32_t)));
  uint32_t* buffer = static_cast<uint32_t*>(std::calloc(pixels, sizeof(uint32_t)));
  if (!mainBackground || !buffer) {
    std::free(mainBackground);
    std::free(buffer);
    mainBackground = nullptr;
    return false;
  }
  w->pixels = buffer;
  w->background = mainBackground;
  w->clientWidth = windowWidth();
  w->clientHeight = windowHeight();
  w->stride = windowWidth();
  return true;
}

void pushOverlay() {
  if (!mainWindow || !mainWindow->pixels) {
    ++overlayLevel;
    return;
  }
  if (overlayLevel == 0) {
    if (mainTab == TabCamera || projectSettings.cameraViewOn == 1)
      highlightAllRoutes(0);
    blitView();
  } else {
    // Ten slots: a deeper level is a caller error; it counts but saves and darkens nothing,
    // so its pop pairs up and restores nothing instead of writing past the table.
    if (overlayLevel >= overlaySaveSlots) {
      ++overlayLevel;
      return;
    }
    uint32_t* save = static_cast<uint32_t*>(
        std::malloc(size_t(layoutWidth) * size_t(layoutHeight) * sizeof(uint32_t)));
    if (!save) {
      ++overlayLevel;
      return;
    }
    std::free(overlaySaves[overlayLevel]);
    overlaySaves[overlayLevel] = save;
    int32_t w, h;
    areaInWindow(w, h);
    copyArea(mainWindow->background, mainWindow->clientWidth, save, layoutWidth, layoutX, 0, w, h);
  }
  if (preferences.overlayBackdrop == 1) shadeRect(layoutX, 0, layoutWidth, layoutHeight, 0, 0, 0);
  saveToBackground(layoutX, 0, layoutWidth, layoutHeight);
  ++overlayLevel;
}

void popOverlay(int32_t keep) {
  if (overlayLevel == 0) return;
  const int32_t level = --overlayLevel;
  if (keep == 1 || !mainWindow || !mainWindow->pixels) return;
  GuiWindow* w = mainWindow;
  if (resizePending == 1 || w->outerWidth - frameExtraWidth != w->clientWidth ||
      w->outerHeight - frameExtraHeight != w->clientHeight) {
    resizePath(level);
    return;
  }
  if (level == 0) {
    computeLayout(windowWidth(), windowHeight());
    placeView(viewX, viewY, viewWidth, viewHeight, 0);
    layoutControls();
    repaintMainWindow();
    validateViewArea();
    restoreViewpoint();
    invalidateView();
    if (mainLoopRunning == 1)
      refreshView(0);
    else
      fillRect(w, viewX, viewY, viewWidth, viewHeight, 0, 0, 0);
    flushWindow(w);
    return;
  }
  if (level >= overlaySaveSlots || !overlaySaves[level]) return;
  int32_t width, height;
  areaInWindow(width, height);
  copyArea(overlaySaves[level], layoutWidth, w->pixels, w->stride, 0, layoutX, width, height);
  invalidateWindowRect(w, layoutX, 0, layoutWidth, layoutHeight);
  copyArea(overlaySaves[level], layoutWidth, w->background, w->clientWidth, 0, layoutX, width,
           height);
  std::free(overlaySaves[level]);
  overlaySaves[level] = nullptr;
}

void hidePreviewWindow() {
  ++previewHideDepth;
  setPreviewWindowShown(false);
}

void showPreviewWindow() {
  --previewHideDepth;
  setPreviewWindowShown(previewHideDepth == 0);
}
