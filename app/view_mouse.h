// The mouse in the editor's 3D view: waypoints added, inserted, selected, dragged and deleted,
// free objects and texts grabbed, turned and hovered, the rest handed to the camera manipulator;
// the wheel zooms in the documented steps.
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
  // The forwarded left press waits for the first move of the drag.
  bool leftPressPending = false;
  // The hover highlight was cleared once after the pointer left the view.
  bool hoverClearedOutside = false;
  // A right drag is steering the drone camera; the timer keeps it turning towards its bank.
  bool droneDragActive = false;
};
extern ViewMouseState viewMouse;

// Handles a mouse event of the main window that concerns the 3D view (a press inside it, a
// drag or release that began in it, the wheel); true when the event was the view's.
bool handleViewMouse(const GuiEvent& event);

// Points the drag operations of the view at the main window: the view's size, the modifier
// keys, the panel's read-outs of a dragged item, the play bar and the side panel.
void registerViewMouseServices();
