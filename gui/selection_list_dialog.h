// The modal "Selection" dialog that a Combo opens when its items do not fit the window: eleven
// of its cells at a time with the current one in the middle, a scroll bar, up, down, OK, Cancel.
#pragma once

#include <cstdint>

#include "gui/control_list.h"

// What the dialog needs of the main window and the application (set at start-up; the
// stand-ins do nothing and read 0).
struct SelectionDialogLinks {
  void (*pushOverlay)();
  void (*popOverlay)(int32_t);
  void (*hidePreviewWindow)();
  void (*showPreviewWindow)();
  void (*renderViewFrame)();
  int32_t* modalDialogOpen;
  const int32_t* quitRequested;
};
extern SelectionDialogLinks selectionDialogLinks;

// Shows the Combo's items over the main window (whose client size is areaWidth x
// areaHeight) and returns the chosen index, or -1 when cancelled, quit, or the dialog's list
// cannot be made (the system error box tells the user then).
int32_t selectionDialog(const Control& combo, int32_t areaWidth, int32_t areaHeight);

// Redraws the eleven rows from the scroll bar's position (the scroll bar's change callback).
void drawSelectionRows();

// Moves the list so that the clicked row (x, y in the main window) becomes the middle one;
// nothing outside the rows.
void scrollSelectionToClick(int32_t x, int32_t y);

// The dialog's place for a Combo: x, y, width, height (for tests and layout checks).
void selectionDialogRect(const Control& combo, int32_t areaWidth, int32_t areaHeight, int32_t& x,
                         int32_t& y, int32_t& width, int32_t& height);
