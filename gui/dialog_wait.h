// The wait of a modal loop for its next event: the quit check before each wait, the work of the
// window's timer ticks (drawing the 3D view behind a dialog, flushing), and which events come
// back to the loop. The modal dialogs of the toolkit and of the program wait through it.
#pragma once

#include "gui/control_list.h"
#include "gui/event_fetch.h"
#include "gui/gui_window.h"

// How a modal loop waits. The defaults wait on the main window for an event on one of the
// list's controls, end on a toolkit quit request and do nothing on timer ticks.
struct DialogWait {
  // The window whose messages are waited for; null: the main window as it is at each wait.
  GuiWindow* window = nullptr;
  // Asked before every wait and when a wait ends without an event: true ends the wait. Null:
  // a toolkit quit request only.
  bool (*quitRequested)() = nullptr;
  // Run on every timer tick (a frame of the 3D view behind the dialog, a preview's pose); the
  // ticks are the only place for it, so that a click never waits behind a slow frame.
  void (*onTimer)() = nullptr;
  // Whether a timer tick ends with a flush of the window (after onTimer).
  bool flushOnTimer = false;
  // Whether every event comes back (timer ticks after their work, events on no control, keys,
  // close requests, and in a poll the "no message" event); otherwise only events on a control.
  bool everyEvent = false;
  // Whether each wait returns at once when no message waits (EventNone; with everyEvent).
  bool poll = false;
};

// Waits as `wait` says and fills `event`; false when the quit check says the loop is to end,
// or there is no window to wait on. `list` may be null (then no event is on a control).
bool waitForDialogEvent(ControlList* list, GuiEvent& event, const DialogWait& wait);
