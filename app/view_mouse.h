// The mouse in the editor's 3D view: presses, drags and releases handed to the camera
// manipulator (move and turn the globe), and the wheel that zooms in the documented steps.
#pragma once

#include <cstdint>

#include "gui/event_fetch.h"

// What a mouse interaction in the view keeps between events.
struct ViewMouseState {
  int32_t viewLeftPressed = 0;
  int32_t viewRightPressed = 0;
  int32_t pressX = 0, pressY = 0;
  int32_t lastPointerX = 0, lastPointerY = 0;
  bool leftPressForwarded = false;
};
extern ViewMouseState viewMouse;

// Handles a mouse event of the main window that concerns the 3D view (a press inside it, a
// drag or release that began in it, the wheel); true when the event was the view's.
bool handleViewMouse(const GuiEvent& event);
