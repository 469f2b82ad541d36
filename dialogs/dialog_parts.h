// What the modal settings dialogs share: knob rows (a rotary knob with its step buttons and
// value label), showing the built dialog, the wait for an event on a control and closing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui/control_access.h"
#include "gui/control_list.h"
#include "gui/dialog_observer.h"
#include "gui/dialog_wait.h"
#include "gui/event_fetch.h"

// A knob with its minus and plus step buttons and the label that shows its value.
struct DialogKnobRow {
  int32_t knob, minus, plus, valueLabel;
};
// Where a row's value label stands (text right-aligned), in main-window coordinates.
struct LabelBox {
  int32_t x, y, width, height;
};
// Adds the row's knob at (x, y) (addStepKnob) and its value label.
void addDialogKnobRow(ControlList* list, const DialogKnobRow& row, int32_t x, int32_t y,
                      int32_t minimum, int32_t maximum, int32_t value, KnobCallback onChange,
                      const LabelBox& valueBox);
// A press of one of the rows' step buttons steps its knob by one within its range; false when
// `id` is no step button of them.
bool stepDialogKnobRow(ControlList* list, const DialogKnobRow* rows, size_t count, int32_t id);
template <size_t N>
bool stepDialogKnobRow(ControlList* list, const DialogKnobRow (&rows)[N], int32_t id) {
  return stepDialogKnobRow(list, rows, N, id);
}

// Opens a modal dialog over the main window: an overlay pushed and the preview window hidden.
// Returns the modal flag as it was, for closeDialog.
int32_t openDialog();
// The dialog's control list of `capacity` controls; null, after the error message, when none
// could be made (no main window or no memory).
ControlList* newDialogList(int32_t capacity);

// Draws the built dialog's controls, marks a modal dialog open and tells the dialog observer
// that a dialog of this kind is shown.
void showDialog(ControlList* list, DialogKind kind);
// Draws a frame of the 3D view behind the dialogs (when the application has set the link).
void renderViewBehindDialog();
// The wait of a dialog over the main window: the program's quit request ends it, and each
// timer tick draws a frame of the 3D view behind the dialog and flushes the window. Dialogs
// that differ change the fields they need.
DialogWait dialogWaitOverView();
// Waits for the next event on one of the list's controls as dialogWaitOverView says; false
// when the program is to quit.
bool waitForDialogEvent(ControlList* list, GuiEvent& event);
// Closes a dialog opened over a hidden preview window: the list freed, the modal flag as it was,
// a full repaint of the main window, the preview window back and the overlay popped.
void closeDialog(ControlList* list, int32_t savedModal);
