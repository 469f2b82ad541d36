// The overview map: map picture, coloured dots of what the project places on the globe, the
// camera marker, and the click that flies the camera to a place.
#include "mainwindow/overview_map.h"

#include <cmath>

#include "globe/earth.h"
#include "gui/skin_atlas.h"
#include "mainwindow/mainwindow.h"
#include "model/free_objects.h"
#include "model/route_slots.h"
#include "platform/angles.h"
#include "platform/hook_registry.h"

// Draws the overview map and converts between its pixels and places on the globe. drawOverviewMap
// lays down the map picture, then the dots, then the camera marker, so each step covers the one
// before. Dots and marker both get their pixel from overviewMapPoint; overviewMapClickTarget does
// the reverse for the click handler, so the two must keep the same scale. overviewFlyTo starts as
// a function that does nothing, so a click can call it before the program sets its own.
void (*overviewFlyTo)(double longitude, double latitude) = [](double, double) {};

namespace {

constexpr int32_t kMapWidth = 330, kMapHeight = 165;

// A dot: the centre opaque, its four neighbours half covering the map.
void drawDot(double longitude, double latitude, int32_t left, int32_t top, uint8_t r, uint8_t g,
             uint8_t b) {
  int32_t x = 0, y = 0;
  overviewMapPoint(longitude, latitude, left, top, x, y);
  blendPixel(x, y, r, g, b, 255);
  blendPixel(x - 1, y, r, g, b, 128);
  blendPixel(x + 1, y, r, g, b, 128);
  blendPixel(x, y - 1, r, g, b, 128);
  blendPixel(x, y + 1, r, g, b, 128);
}

}  // namespace

void overviewMapPoint(double longitude, double latitude, int32_t left, int32_t top, int32_t& x,
                      int32_t& y) {
  longitude = platform::wrapLongitude(longitude);
  // Longitude 0 gives 180 * 330 / 360 = 165, the middle column. The cast drops the fraction:
  // latitude 0 gives 82.5 and lands on row 82.
  x = left + static_cast<int32_t>((longitude + 180) * kMapWidth / 360);
  y = top + static_cast<int32_t>((90 - latitude) * kMapHeight / 180);
}

void overviewMapClickTarget(int32_t pointerX, int32_t pointerY, int32_t controlX, int32_t controlY,
                            double& longitude, double& latitude) {
  // The cast to double comes before the division, which would otherwise drop the fraction. An
  // offset of 165 gives 165 / 330 * 360 - 180 = 0 degrees.
  longitude = double(pointerX - controlX) / kMapWidth * 360.0 - 180.0;
  latitude = 90.0 - double(pointerY - controlY) / kMapHeight * 180.0;
}

void drawOverviewMapDots() {
  Control* map = controlById(mainControls, ctl::OverviewMap);
  if (!map) return;
  const ProjectSettings& p = projectSettings;
  if (p.displayToggles[1] == 1) {
    // The second limit keeps the index inside the array even when the project's count is larger.
    for (int i = 0; i < p.freeObjectCount && i < kMaxFreeObjects; ++i)
      if (freeObjects[i].screenFixed == 0)
        drawDot(freeObjects[i].longitude, freeObjects[i].latitude, map->x, map->y, 255, 192, 0);
  }
  if (p.displayToggles[3] == 1) {
    for (int i = 0; i < p.freeTextCount && i < kMaxFreeTexts; ++i)
      if (freeTexts[i].screenFixed == 0)
        drawDot(freeTexts[i].longitude, freeTexts[i].latitude, map->x, map->y, 0, 192, 255);
  }
  if (p.displayToggles[0] == 1) {
    for (int slot = 0; slot < 10; ++slot) {
      const KeyTrack& lon = keyTracks[slot].tracks[0];
      const KeyTrack& lat = keyTracks[slot].tracks[1];
      // The longitude track's count alone bounds the loop, so the latitude track must hold a key
      // at each of the same indexes.
      for (int i = 0; i < lon.count && i < 2500; ++i)
        drawDot(lon.keys[i].value, lat.keys[i].value, map->x, map->y, 255, 0, 0);
    }
  }
}

void drawOverviewMap() {
  if (!mainWindow || !mainWindow->pixels) return;
  const ProjectSettings& p = projectSettings;
  if (easyAssistMode != 0 || p.mainTab == TabCamera ||
      (p.mainTab == TabObjects && p.objectsPage == PageDragAndDrop))
    return;
  Control* map = controlById(mainControls, ctl::OverviewMap);
  if (!map) return;
  CameraViewpoint vp;
  bool haveView = globeScene && globeScene->manipulator.valid();
  if (haveView) {
    TLVEarthManipulator& m = *globeScene->manipulator;
    vp = m.getViewpoint();
    // The camera never stays closer than 500.
    if (vp.range < 500) {
      vp.range = 500;
      // The raised range is written back to the manipulator with the current roll, so drawing the
      // map can move the camera.
      m.setViewpoint(vp, osg::RadiansToDegrees(m.roll), 0.0, false);
    }
  }
  // The 333 x 166 picture starts two pixels left of and one below the click area.
  blitImage(mainWindow, overviewMapBackground, map->x - 2, map->y + 1, 333, 166, BlitRgb, nullptr);
  // A flat map project gets the bare picture, without dots or marker.
  if (p.flatMapMode != 0) return;
  drawOverviewMapDots();
  if (!haveView) return;
  int32_t x = 0, y = 0;
  overviewMapPoint(vp.longitude, vp.latitude, map->x, map->y, x, y);
  // The marker is 17 pixels wide and high, so starting 8 to the left and 8 above centres it on the
  // camera's pixel.
  blitClipped(overviewMarker, x - 8, y - 8, 17, 17, BlitRgbaBlend, map->x - 2, map->y + 1,
              kMapWidth, kMapHeight);
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(overviewFlyTo)
