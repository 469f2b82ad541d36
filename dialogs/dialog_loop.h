// The event loop every modal dialog runs between showing itself and closing: the wait for the
// next event on one of its controls, the hand-over of combo choices, presses and releases to
// the dialog, and the result it ends with.
#pragma once

#include <cstdint>
#include <functional>

#include "dialogs/dialog_parts.h"
#include "gui/control_list.h"
#include "gui/dialog_wait.h"
#include "gui/event_fetch.h"

// What a dialog does with the events of its loop; any of them may be left empty.
struct DialogEvents {
  // A press on a combo: its list has closed on the entry the user chose.
  std::function<void(const Control&)> comboChosen;
  // A press on any other control (a knob taken, a field clicked).
  std::function<void(const Control&)> pressed;
  // A release on a control (a button clicked, a switch turned, a field left); the event says
  // where the pointer was.
  std::function<void(const Control&, const GuiEvent&)> released;
};

// How a dialog's loop waits and ends.
struct DialogLoop {
  DialogWait wait = dialogWaitOverView();
  // The result while the dialog stays open: the loop runs until a handler sets another.
  int32_t openResult = -2;
  // The result when the wait ends without an event (the program quits, no window is left).
  int32_t quitResult = -1;
  // Set by a handler: the loop ends with the result still open, for a dialog that builds
  // itself anew and runs its loop again. Null: the dialog is never built anew.
  const bool* rebuild = nullptr;
};

// Hands one event to the handler its kind and control call for; events of other kinds (and
// events on no control of `list`) are ignored.
void dispatchDialogEvent(const ControlList* list, const GuiEvent& event, const DialogEvents& events);

// Runs the loop while `result` is loop.openResult and no rebuild is asked: waits as loop.wait
// says and dispatches each event. A wait that ends sets `result` to loop.quitResult.
void runDialogLoop(ControlList* list, int32_t& result, const DialogLoop& loop,
                   const DialogEvents& events);
