// The mouse in the editor's 3D view: left and right drags move and turn the globe through the
// camera manipulator, the wheel zooms in steps of the zoom knob's square-root scale.
#include "app/view_mouse.h"

#include <algorithm>
#include <cmath>

#include "animation/camera_points.h"
#include "app/app.h"
#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/scene_settings.h"
#include "globe/view_navigation.h"
#include "globe/viewpoint.h"
#include "gui/toolkit.h"
#include "mainwindow/mainwindow.h"
#include "model/model.h"

ViewMouseState viewMouse;

namespace {

constexpr int32_t cameraTab = 3;
constexpr int32_t automaticCamera = 0, manualCamera = 1, staticCamera = 2;
constexpr double flatMapMaximumDistance = 355716;

bool insideView(int32_t x, int32_t y) {
  return x >= viewX && y >= viewY && x < viewX + viewWidth && y < viewY + viewHeight;
}

TLV::ViewInteraction* interaction() {
  return globeScene ? globeScene->getInteraction() : nullptr;
}

// The manipulator's free-eye mode follows Shift, Ctrl or Alt held during a drag.
void applyModifier() {
  const uint32_t bits = mainWindow ? mainWindow->inputBits : 0;
  setManipulatorModifier((bits & (InputShift | InputCtrl | InputAlt)) != 0);
}

void clampToFlatMap() {
  const ProjectSettings& p = projectSettings;
  double v[6];
  getViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5]);
  v[1] = std::clamp(v[1], std::min(p.flatMapMinX, p.flatMapMaxX), std::max(p.flatMapMinX, p.flatMapMaxX));
  v[0] = std::clamp(v[0], std::min(p.flatMapMinY, p.flatMapMaxY), std::max(p.flatMapMinY, p.flatMapMaxY));
  v[2] = std::min(v[2], flatMapMaximumDistance);
  setViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5], true);
}

void onLeftDown(int32_t x, int32_t y) {
  ViewMouseState& m = viewMouse;
  m.viewLeftPressed = 1;
  cameraFlight.active = 0;
  m.pressX = m.lastPointerX = x;
  m.pressY = m.lastPointerY = y;
  m.leftPressForwarded = true;
  if (TLV::ViewInteraction* vi = interaction()) vi->mousePress(x - viewX, y - viewY, 1);
  invalidateView();
}

void onLeftUp(int32_t x, int32_t y) {
  ViewMouseState& m = viewMouse;
  m.viewLeftPressed = 0;
  m.lastPointerX = m.lastPointerY = 0;
  if (TLV::ViewInteraction* vi = interaction()) vi->mouseRelease(x - viewX, y - viewY, 1);
  m.leftPressForwarded = false;
  loopState.dragPanActive = false;
  invalidateView();
}

void onMove(int32_t x, int32_t y) {
  ViewMouseState& m = viewMouse;
  m.lastPointerX = x;
  m.lastPointerY = y;
  const ProjectSettings& p = projectSettings;
  TLV::ViewInteraction* vi = interaction();
  if (m.viewRightPressed) {
    if (!(p.mainTab == cameraTab && p.cameraMode == automaticCamera) && vi) {
      applyModifier();
      vi->mouseMove(x - viewX, y - viewY);
    }
  }
  if (m.viewLeftPressed) {
    // The generated cameras own their view: only Manual and Static ones follow a drag.
    const bool generated = p.mainTab == cameraTab && p.cameraMode != manualCamera &&
                           p.cameraMode != staticCamera;
    if (!generated && vi) {
      applyModifier();
      vi->mouseMove(x - viewX, y - viewY);
      loopState.dragPanActive = true;
      if (p.flatMapMode == 1) clampToFlatMap();
    }
  }
  invalidateView();
}

void onRightDown(int32_t x, int32_t y) {
  ViewMouseState& m = viewMouse;
  m.viewRightPressed = 1;
  cameraFlight.active = 0;
  m.lastPointerX = x;
  m.lastPointerY = y;
  if (TLV::ViewInteraction* vi = interaction()) vi->mousePress(x - viewX, y - viewY, 3);
  invalidateView();
}

void onRightUp(int32_t x, int32_t y) {
  ViewMouseState& m = viewMouse;
  if (m.viewRightPressed != 1) return;
  m.viewRightPressed = 0;
  m.lastPointerX = m.lastPointerY = 0;
  if (TLV::ViewInteraction* vi = interaction()) vi->mouseRelease(x - viewX, y - viewY, 3);
  invalidateView();
}

void onWheel(int32_t value) {
  ProjectSettings& p = projectSettings;
  if (p.mainTab == cameraTab && p.cameraMode == automaticCamera) return;
  double v[6];
  getViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5]);
  v[2] = wheelZoomDistance(v[2], value, rangeCurveFactor);
  setViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5], false);
  if (p.mainTab == cameraTab) cameraDistance = v[2];
  else p.savedViewDistance = v[2];
  invalidateView();
}

}  // namespace

bool handleViewMouse(const GuiEvent& event) {
  const int32_t x = mainWindow ? mainWindow->pointerX : event.x;
  const int32_t y = mainWindow ? mainWindow->pointerY : event.y;
  const ViewMouseState& m = viewMouse;
  switch (event.kind) {
    case EventLeftDown:
      if (!insideView(x, y) || m.viewRightPressed) return false;
      onLeftDown(x, y);
      return true;
    case EventLeftUp:
      if (!m.viewLeftPressed) return false;
      onLeftUp(x, y);
      return true;
    case EventRightDown:
      if (!insideView(x, y) || m.viewLeftPressed) return false;
      onRightDown(x, y);
      return true;
    case EventRightUp:
      if (!m.viewRightPressed) return false;
      onRightUp(x, y);
      return true;
    case EventMouseMove:
      if (!m.viewLeftPressed && !m.viewRightPressed) return false;
      onMove(x, y);
      return true;
    case EventWheel:
      onWheel(event.value);
      return true;
    default:
      return false;
  }
}
