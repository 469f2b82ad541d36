// The modal dialogs' event loop: wait, dispatch, end.
#include "dialogs/dialog_loop.h"

void dispatchDialogEvent(const ControlList* list, const GuiEvent& event, const DialogEvents& events) {
  // The index is checked before it reaches into items, so an event that names no control of this
  // list is dropped.
  if (!list || event.index < 0 || event.index >= list->count) return;
  const Control& c = list->items[event.index];
  if (event.kind == EventLeftDown) {
    // A combo press never falls through to pressed, even when comboChosen is empty.
    if (c.kind == Combo) {
      if (events.comboChosen) events.comboChosen(c);
    } else if (events.pressed) {
      events.pressed(c);
    }
  } else if (event.kind == EventLeftUp) {
    if (events.released) events.released(c, event);
  }
}

void runDialogLoop(ControlList* list, int32_t& result, const DialogLoop& loop,
                   const DialogEvents& events) {
  GuiEvent event;
  // Both conditions are tested only between events, so a handler that sets the result or the
  // rebuild flag still runs to its end.
  while (result == loop.openResult && !(loop.rebuild && *loop.rebuild)) {
    if (!waitForDialogEvent(list, event, loop.wait)) {
      result = loop.quitResult;
      return;
    }
    dispatchDialogEvent(list, event, events);
  }
}
