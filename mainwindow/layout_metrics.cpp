// Layout metrics of the main window from its client size and the project's output format,
// the top-bar buttons of the panel mode, and the full repaint of the window.

#include <cmath>

#include "animation/camera_track.h"
#include "globe/editor_view.h"
#include "mainwindow/mainwindow.h"
#include "model/preferences.h"

int32_t layoutWidth = 1024, layoutHeight = 720, layoutX = 0;
int32_t topBarX = 0, topBarY = 2, bottomBarX = 0, bottomBarY = 682;
int32_t panelX = 674, panelY = 19, panelWidth = 350, panelHeight = 659;
int32_t viewAreaWidth = 674, viewAreaHeight = 680;
int32_t viewX = 10, viewY = 42, viewWidth = 654, viewHeight = 367;
int32_t belowViewX = 0, belowViewY = 421, belowViewWidth = 674, belowViewHeight = 255;
int32_t objectStripWidth = 666;

int32_t& windowWidth() { return preferences.mainWindowRect[2]; }
int32_t& windowHeight() { return preferences.mainWindowRect[3]; }

LayoutMetrics currentLayoutMetrics() {
  return LayoutMetrics{layoutWidth,   layoutHeight,   layoutX,        topBarX,
                       topBarY,       bottomBarX,     bottomBarY,     panelX,
                       panelY,        panelWidth,     panelHeight,    viewAreaWidth,
                       viewAreaHeight, viewX,         viewY,          viewWidth,
                       viewHeight,    belowViewX,     belowViewY,     belowViewWidth,
                       belowViewHeight, objectStripWidth};
}

void computeLayout(int32_t width, int32_t height) {
  layoutHeight = height;
  layoutWidth = width;
  layoutX = 0;
  bottomBarY = height - 38;
  panelWidth = 350;
  panelHeight = height - 61;
  panelY = 19;
  topBarY = 2;
  viewAreaWidth = width - 350;
  viewAreaHeight = height - 40;
  const double f = pixelAspectFactor(projectSettings.pixelAspectKind);
  double w = projectSettings.frameWidth, h = projectSettings.frameHeight;
  // A broken output size from a file would divide by zero: lay out as the default format.
  if (!(w > 0) || !(h > 0)) {
    w = 1920;
    h = 1080;
  }
  viewWidth = width - 370;
  viewHeight = static_cast<int32_t>(std::trunc(viewWidth * h / (w * f)));
  if (viewHeight > height - 320) {
    viewHeight = height - 320;
    viewWidth = static_cast<int32_t>(std::trunc((height - 320) * (w * f) / h));
  }
  bottomBarX = 0;
  topBarX = 0;
  belowViewX = 0;
  viewY = 42;
  panelX = width - 350;
  viewX = (width - 350 - viewWidth) / 2;
  belowViewY = viewHeight + 54;
  belowViewWidth = width - 350;
  belowViewHeight = height - viewHeight - 98;
  objectStripWidth = viewHeight >= 418 ? width - 12 : width - 358;
}

void showModeTabs() {
  const int32_t expert = easyAssistMode == 0 ? 1 : 0;
  showControl(mainControls, ctl::ProjectButton, 1);
  showControl(mainControls, ctl::MapsButton, 1);
  showControl(mainControls, ctl::ExportButton, 1);
  for (int32_t id = ctl::FirstMainTab; id <= ctl::ToolsTab; ++id) showControl(mainControls, id, expert);
  showControl(mainControls, ctl::EasyAssistTab, 1 - expert);
  if (expertModeAvailable()) showControl(mainControls, ctl::ExpertModeButton, 1 - expert);
}

int32_t logoX() { return bottomBarX + 349 + (layoutWidth - 834) / 2; }
int32_t logoY() { return bottomBarY - 1; }

namespace {

void repaintArea(int32_t x, int32_t width, int32_t height) {
  if (!mainWindow || !mainWindow->pixels) return;
  paintMainBackground();
  saveToBackground(x, 0, width, height);
  drawShadedStrip(x, 0, width, 29);
  drawShadedStrip(x, bottomBarY - 4, width, 42);
  blitImage(mainWindow, bottomBarPicture, logoX(), logoY(), 269, 38, BlitRgb, nullptr);
  showModeTabs();
  // The side panel's last step paints every shown control over a clean background, the bars'
  // controls included; painting them once more would blend their soft edges twice.
  refreshSidePanel();
}

}  // namespace

void repaintMainWindow() {
  if (!mainWindow) return;
  repaintArea(0, mainWindow->clientWidth, mainWindow->clientHeight);
}

void repaintLayoutArea() { repaintArea(layoutX, layoutWidth, layoutHeight); }

void relayoutMainWindow(bool wholeWindow) {
  computeLayout(windowWidth(), windowHeight());
  placeView(viewX, viewY, viewWidth, viewHeight, 0);
  layoutControls();
  if (wholeWindow)
    repaintMainWindow();
  else
    repaintLayoutArea();
}
