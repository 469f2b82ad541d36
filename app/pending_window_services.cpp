// Stand-ins for the main window's layout and panel and for the themed dialogs until those
// libraries are linked: the 3D view gets its documented place, everything else draws nothing.
#include <atomic>
#include <cstdio>
#include <cstring>

#include "app/ui_services.h"
#include "globe/editor_view.h"
#include "gui/toolkit.h"
#include "model/model.h"
#include "platform/text.h"

// Computes where the 3D view sits in the main window and keeps the small counters and flags that
// callers rely on. computeLayout writes viewRect, while repaintMainWindow copies mainBackground
// into the window's pixels. Overlay and preview calls work as nested pairs, and dialog calls
// return fixed answers at once.
ViewRect viewRect = {10, 42, 654, 367};
int32_t modalDialogOpen = 0;
uint32_t* mainBackground = nullptr;

namespace {
int32_t layoutWidth = 1024, layoutHeight = 720;
// Number of hide calls not yet matched by a show; never drops below zero.
int32_t previewHideDepth = 0;
std::atomic<int32_t> startReady{0};
}  // namespace

void createMainControls() {}

void computeLayout(int32_t width, int32_t height) {
  layoutWidth = width;
  layoutHeight = height;
  const ProjectSettings& p = projectSettings;
  const double aspect = 1.0;
  const int32_t outputWidth = p.frameWidth > 0 ? p.frameWidth : 1920;
  const int32_t outputHeight = p.frameHeight > 0 ? p.frameHeight : 1080;
  int32_t viewWidth = width - 370;
  // Width leads: a 1024x720 window with 1920x1080 output gives 654 wide and 367 high, the initial
  // viewRect.
  int32_t viewHeight = static_cast<int32_t>(double(viewWidth) * outputHeight / (outputWidth * aspect));
  if (viewHeight > height - 320) {
    // Too tall, so height leads instead: at 1024x600 the view becomes 497x280, with x at 88.
    viewHeight = height - 320;
    viewWidth = static_cast<int32_t>(double(height - 320) * outputWidth * aspect / outputHeight);
  }
  viewRect = {(width - 350 - viewWidth) / 2, 42, viewWidth, viewHeight};
}

void layoutControls() {}
void setControlCaptions() {}
void freeControlCaptions() {}
void refreshSidePanel() {}
void repaintMainWindow() {
  if (!mainWindow || !mainBackground) return;
  // Four bytes per pixel, copied as one block, so mainBackground must hold at least the current
  // client size with the same row length.
  std::memcpy(mainWindow->pixels, mainBackground,
              size_t(mainWindow->clientWidth) * size_t(mainWindow->clientHeight) * 4);
  invalidateWindowRect(mainWindow, 0, 0, mainWindow->clientWidth, mainWindow->clientHeight);
  validateViewArea();
}
void repaintLayoutArea() { repaintMainWindow(); }
void showModeTabs() {}
void updateToolbarState() {}
void drawPlayTimecode() {}
void redrawTimeBar() {}
void drawPlayBar() {}
void drawOverviewMap() {}
void drawCameraStrip(int32_t) {}
void scrollCameraStrip() {}
void refreshCameraPanel() {}
void pushOverlay() { ++modalDialogOpen; }
void popOverlay(int32_t) {
  // An unmatched pop leaves the count at zero.
  if (modalDialogOpen > 0) --modalDialogOpen;
}
void hidePreviewWindow() {
  ++previewHideDepth;
  setPreviewWindowShown(false);
}
void showPreviewWindow() {
  if (previewHideDepth > 0) --previewHideDepth;
  // After two hides, the first show keeps the preview hidden and the second reveals it.
  setPreviewWindowShown(previewHideDepth == 0);
}

int32_t showMessageBox(const char16_t* text, int32_t flags, int32_t, int32_t) {
  // Null text prints as an empty message.
  std::fprintf(stderr, "message (%d): %s\n", flags, platform::utf16ToUtf8(text ? text : u"").c_str());
  return -1;
}
int32_t openProgress(const char16_t*, int32_t, int32_t, int32_t) { return -1; }
int32_t updateProgress(float) { return 0; }
void closeProgress(int32_t) {}
void launchStartScreen() {}
// Returns 1 on every call once setStartScreenReady has run, since nothing here clears the flag.
int32_t readStartChoice() { return startReady.load() ? 1 : 0; }
void setStartScreenReady() { startReady = 1; }
void handOverStartStatus(const char16_t*) {}
int32_t selectProjectMode(int32_t, int32_t, int32_t) { return 2; }
