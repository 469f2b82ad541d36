// The toolkit's event loop: window messages become one event per call, with every control
// kind's own press and release behaviour, hover animation and callbacks under the view lock.
#pragma once

#include <cstdint>

#include "gui/control_list.h"
#include "gui/gui_window.h"

// What nextEvent reports: kind (EventKind, -1 none), index of the control concerned (-1 none),
// value (KeyDown: virtual key; Char: character; Wheel: delta; else -1), dragResult (1 a
// drag-and-drop press that never moved, 2 one that was dragged, else 0), pointer x and y.
struct GuiEvent {
  int32_t kind = EventNone;
  int32_t index = -1;
  // The key, character or wheel step; for a Timer event the number of 25 ms periods it stands
  // for (more than 1 when the loop came late and missed ticks were folded into it).
  int32_t value = -1;
  int32_t dragResult = 0;
  int32_t x = 0, y = 0;
};

// Where the knob mode comes from: 0 turn by dragging, 1 click, wheel, click. The application
// points it at the preferences; until then it reads a stand-in 0.
extern const int32_t* rotaryControlModeSource;

// Pumps the window's messages and returns one event in `event`. With poll = 1 it returns as
// soon as no message waits (kind -1 when none made an event); otherwise it waits until one
// does. A quit request or a failed wait returns kind -1.
GuiEvent& nextEvent(GuiEvent& event, GuiWindow* window, ControlList* list, int32_t poll);

// Index of the topmost shown, enabled control under the point (the last in list order; a
// Slider only at its knob); -1 none.
int32_t hitTestControls(const Control* controls, int32_t count, int32_t x, int32_t y);
// The same over drop targets, plain rectangles for every kind.
int32_t hitTestDropTargets(const Control* controls, int32_t count, int32_t x, int32_t y);
// hover := 0 everywhere, then 1 at index when it is not negative.
void setHoverControl(Control* controls, int32_t count, int32_t index);
// The hover fade of a Timer event: one step for each of the `ticks` timer periods it stands
// for, so that a fade keeps to the clock however slowly the loop runs.
void animateHover(GuiWindow* window, Control* controls, int32_t count, int32_t ticks = 1);
// The fade step used while something is dragged.
void animateDropHover(GuiWindow* window, Control* controls, int32_t count);

// Takes the next message of the window (messages of the thread's other windows are dispatched
// on the way), dispatches it and returns true; false on a quit request, or when nothing came
// within timeoutMs (< 0 waits). The modal loops of the toolkit take their messages this way.
bool takeWindowMessage(GuiWindow* window, int timeoutMs = -1);

// Asks every toolkit loop to end as a quit message would: the running modal loops end without
// their release action and nextEvent returns kind -1 until clearToolkitQuit. Any thread may call it.
void requestToolkitQuit();
void clearToolkitQuit();
bool toolkitQuitRequested();

// Runs a callback inside the view lock.
template <typename F>
inline auto underViewLock(F&& call) -> decltype(call());

#include "gui/view_lock.h"

template <typename F>
inline auto underViewLock(F&& call) -> decltype(call()) {
  ViewLockGuard hold;
  return call();
}
