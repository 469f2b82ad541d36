// The overview map's picture and the camera timeline strip's frame: what the band shows until
// the map's route dots and the strip's preview cells are drawn by their own code.

#include <algorithm>

#include "animation/route_timing.h"
#include "mainwindow/mainwindow.h"

void drawCameraStrip(int32_t flags) {
  updateCameraButtons((flags & 32) ? 1 : 0);
  if (!mainWindow || !mainWindow->pixels) return;
  Control* strip = controlById(mainControls, ControlIds::cameraTimeline);
  if (!strip || !strip->shown) return;
  const uint8_t* c = panelColour();
  fillRect(mainWindow, strip->x, strip->y, strip->width, strip->height, c[0], c[1], c[2]);
}


void drawPlayBar() {
  const int32_t length = animationLength();
  drawTimeBarPercent(length > 0 ? double(uint32_t(playPosition)) * 100.0 / length : 0.0);
}
