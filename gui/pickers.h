// The pop-ups that open over a window when a control is used: a Combo's drop-down list, a
// GridPicker's grid, an owner-described picture picker, and the modal text editor of fields.
#pragma once

#include <cstdint>

#include "gui/control_list.h"
#include "gui/gui_window.h"

// What a MouseArea owner fills for the picture picker (onChange, code 64) and reads back
// (onRelease, code 64): the sheets of every cell, placement, grid and frame, the chosen cell.
struct PickerDescription {
  const uint8_t* normalSheet;
  const uint8_t* highlightedSheet;
  int32_t x, y;
  int32_t cellWidth, cellHeight;
  int32_t columns, rows;
  int32_t frameSize;
  int32_t selected;
  const uint8_t* framePieces[8];
};

// The text a field had when its editing began (Esc puts it back).
constexpr int32_t textFieldUndoSize = 1024;
extern char16_t textFieldUndo[textFieldUndoSize];

// The modal selection list used when a Combo's items do not fit the window (the selection
// selection list dialog by default; tests replace it).
extern int32_t (*selectionDialogHook)(const Control& combo, int32_t areaWidth, int32_t areaHeight);

// Drops down the Combo's items; the next click on an item selects it.
void openCombo(GuiWindow* window, Control* controls, int32_t index);
// Pops up the GridPicker's grid; the release of the opening press chooses.
void openGridPicker(GuiWindow* window, Control* controls, int32_t index);
// Pops up the picture grid a MouseArea's owner describes.
void openCallbackPicker(GuiWindow* window, Control* controls, int32_t index);
// Edits the TextField with a caret until Tab, Enter, Esc or a click elsewhere.
void editTextField(GuiWindow* window, Control* controls, int32_t index);
