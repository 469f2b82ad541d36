/*
 * Carries a modal dialog from opening to closing. openDialog hides the preview and hands back the
 * modal flag, newDialogList makes the list to fill, showDialog draws it and sets the flag, and
 * closeDialog undoes this with the flag the caller kept, so a nested dialog leaves the outer one's
 * flag set. In between, the default wait keeps the 3D view drawn.
 */
#include "dialogs/dialog_parts.h"

#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "gui/control_drawing.h"
#include "gui/gui_window.h"
#include "mainwindow/mainwindow.h"

void addDialogKnobRow(ControlList* list, const DialogKnobRow& row, int32_t x, int32_t y,
                      int32_t minimum, int32_t maximum, int32_t value, KnobCallback onChange,
                      const LabelBox& valueBox) {
  addStepKnob(list, x, y, row.knob, row.minus, row.plus, minimum, maximum, value, onChange);
  addLabel(list, valueBox.x, valueBox.y, valueBox.width, valueBox.height, TextRight,
           row.valueLabel);
}

bool stepDialogKnobRow(ControlList* list, const DialogKnobRow* rows, size_t count, int32_t id) {
  for (size_t i = 0; i < count; ++i) {
    if (id != rows[i].minus && id != rows[i].plus) continue;
    // True tells that the press belonged to a step button, even when the knob stood at the end of
    // its range and did not move.
    stepKnob(list, rows[i].knob, id == rows[i].plus ? 1 : -1);
    return true;
  }
  return false;
}

int32_t openDialog() {
  pushOverlay();
  hidePreviewWindow();
  // Must be read before showDialog sets the flag to 1.
  return modalDialogOpen;
}

ControlList* newDialogList(int32_t capacity) {
  ControlList* list = mainWindow ? newControlList(capacity) : nullptr;
  if (!list) showButtonInitError();
  return list;
}

void showDialog(ControlList* list, DialogKind kind) {
  drawControls(list);
  modalDialogOpen = 1;
  flushWindow(mainWindow);
  notifyDialogShown(kind, list);
}

void renderViewBehindDialog() {
  if (dialogLinks.renderViewFrame) dialogLinks.renderViewFrame();
}

DialogWait dialogWaitOverView() {
  DialogWait wait;
  wait.quitRequested = dialogQuitRequested;
  wait.onTimer = renderViewBehindDialog;
  wait.flushOnTimer = true;
  return wait;
}

bool waitForDialogEvent(ControlList* list, GuiEvent& event) {
  return waitForDialogEvent(list, event, dialogWaitOverView());
}

void closeDialog(ControlList* list, int32_t savedModal) {
  freeDialogList(list);
  modalDialogOpen = savedModal;
  if (mainWindow) mainWindow->fullRepaint = 1;
  showPreviewWindow();
  popDialogOverlay(0);
}
