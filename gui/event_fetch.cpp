// The event fetch.
#include "gui/event_fetch.h"

#include <algorithm>
#include <atomic>

#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/drag_interactions.h"
#include "gui/pickers.h"
#include "platform/hook_registry.h"

namespace {

// Gives rotaryControlModeSource a valid target from the start, so pressBehaviour can read through
// it without a null test.
const int32_t standInRotaryMode = 0;
// Atomic because the request may come from another thread while a loop in takeWindowMessage reads
// it.
std::atomic<int> quitRequestedFlag{0};

// The common condition for taking part in hit tests and field focus: hidden or disabled controls
// are passed over.
bool candidate(const Control& c) { return c.shown && !(c.flags & Disabled); }

// The right and bottom edges are outside: x = 10 with w = 5 covers 10 to 14. Touching controls
// therefore do not share a pixel, and a width or height of 0 contains nothing.
bool contains(int32_t x, int32_t y, int32_t w, int32_t h, int32_t px, int32_t py) {
  return px >= x && px < x + w && py >= y && py < y + h;
}

// Kinds whose hover shows as a highlight frame instead of a redraw of the control. The set for
// drags below differs: it has MouseArea and lacks ScrollBar.
bool frameKind(int32_t kind) {
  return kind == Area || kind == DragSource || kind == ScrollBar || kind == DragArea;
}
bool dropFrameKind(int32_t kind) {
  return kind == Area || kind == MouseArea || kind == DragSource || kind == DragArea;
}

// The level change of `ticks` fade steps of 10. Twenty steps cross the whole range (pressed
// to rest), so more ticks change nothing more.
int32_t fadeStep(int32_t ticks) { return 10 * std::clamp(ticks, 1, 20); }

// The fade steps of a frame kind; true when the level changed.
bool stepFrame(Control& c, bool fadeIn, int32_t ticks) {
  // The old level is kept so that the caller draws only on a real change; a control at rest costs
  // no drawing on each timer event.
  int32_t before = c.highlight;
  bool fade = (c.flags & Fade) != 0;
  const int32_t step = fadeStep(ticks);
  // fadeIn restrains only the rise. A frame that is already lit still goes out when the pointer
  // leaves, in steps with the Fade flag and at once without it.
  if (!c.hover && c.highlight > 0) {
    c.highlight = fade ? std::max(c.highlight - step, 0) : 0;
  } else if (c.hover && c.highlight < 100 && fadeIn) {
    c.highlight = fade ? std::min(c.highlight + step, 100) : 100;
  }
  return c.highlight != before;
}

// The fade steps of a drawn kind; true when the level changed.
bool stepControl(Control& c, bool pressed, int32_t ticks) {
  // The levels are 0 at rest, 100 under the pointer and 200 pressed. A press jumps to 200 at once;
  // after it the level falls to 100 while the pointer stays, so 200 with 3 ticks becomes 170.
  // Leaving fades in steps whatever the flags say, while the rise from rest takes steps only with
  // Fade.
  int32_t before = c.highlight;
  const int32_t step = fadeStep(ticks);
  if (!c.hover) {
    if (c.highlight > 0) c.highlight = std::max(c.highlight - step, 0);
  } else if (pressed) {
    c.highlight = 200;
  } else if (c.highlight > 100) {
    c.highlight = std::max(c.highlight - step, 100);
  } else if (c.highlight < 100) {
    c.highlight = (c.flags & Fade) ? std::min(c.highlight + step, 100) : 100;
  }
  return c.highlight != before;
}

// Tests the pointerX16 position, because a tracking loop or an opened list has taken messages
// since nextEvent copied it into pointerX. Without this the control under the old press position
// would keep its hover.
void rehover(GuiWindow* w, Control* controls, int32_t count) {
  int32_t hit = hitTestControls(controls, count, w->pointerX16, w->pointerY16);
  setHoverControl(controls, count, hit);
}

// Calls a handler kept as an untyped pointer, with the pointer position and the control's origin,
// under the view lock. A control without a handler is passed over.
void callArea(const Control& c, Control* controls, int32_t index, void* slot, int32_t code,
              GuiWindow* w, int32_t kind) {
  auto cb = reinterpret_cast<AreaCallback>(slot);
  if (!cb) return;
  underViewLock([&] { cb(controls, index, code, w->pointerX, w->pointerY, c.x, c.y, kind); });
}

void pressScrollBar(GuiWindow* w, Control* controls, int32_t i) {
  Control& c = controls[i];
  int32_t track = scrollTrackLength(c);
  // Also protects the division by c.total further down.
  if (track <= 0 || c.total == 0) return;
  int32_t n = scrollThumbLength(c);
  int32_t start = isHorizontal(c.orientation) ? c.x : c.y;
  int32_t p = isHorizontal(c.orientation) ? w->pointerX : w->pointerY;
  // c.thumb is an offset along the track; s is the same place in window coordinates, comparable
  // with the pointer.
  int32_t s = start + c.thumb;
  if (p >= s && p < s + n) {
    dragScrollThumb(w, controls, i);
    return;
  }
  // A press on the track before the thumb goes back one page, one behind it goes forward one page.
  if (p >= start && p < s) {
    c.position = std::max(c.position - c.page, 0);
  } else {
    c.position += c.page;
    // Stops the last page at the end of the range: with total 100, page 16 and position 80 the
    // step gives 96, which is brought back to 84.
    if (c.position + c.page >= c.total) c.position = c.total - c.page;
  }
  // The bar is erased while c.thumb still holds the old place; the new offset is stored only
  // afterwards.
  eraseControl(w, controls, i);
  // The product is formed in 64 bits, since position times track could pass the 32-bit range.
  // Position 50 of 100 on a track of 300 puts the thumb at 150.
  c.thumb = int32_t(int64_t(c.position) * track / c.total);
  drawControl(w, controls, i);
  // Runs after the new position is stored, as the callback takes no arguments and has to read it
  // from the control.
  if (auto cb = reinterpret_cast<ChangeCallback>(c.onChange)) underViewLock([&] { cb(); });
  flushWindow(w);
}

// Press tracking of a DragArea whose owner declined drag and drop.
void trackDragAreaPress(GuiWindow* w, Control* controls, int32_t i, DragAreaCallback cb) {
  Control& c = controls[i];
  c.selected = -1;
  underViewLock([&] { cb(controls, i, 8, w->pointerX, w->pointerY); });
  // Makes the first move count even when it happens at 0, 0; after that a move to the same point
  // is dropped. The handler gets code 8 for the press, 16 for a move and 32 for the release.
  bool seen = false;
  int32_t lastX = 0, lastY = 0;
  // When takeWindowMessage returns false, as on a quit request, the loop ends without the release
  // call.
  while (takeWindowMessage(w)) {
    // takeWindowMessage does not refresh pointerX and pointerY itself, so each loop copies them
    // before using them.
    w->pointerX = w->pointerX16;
    w->pointerY = w->pointerY16;
    if (w->lastKind == EventMouseMove && (!seen || lastX != w->pointerX || lastY != w->pointerY)) {
      seen = true;
      lastX = w->pointerX;
      lastY = w->pointerY;
      underViewLock([&] { cb(controls, i, 16, w->pointerX, w->pointerY); });
    } else if (w->lastKind == EventLeftUp) {
      underViewLock([&] { cb(controls, i, 32, w->pointerX, w->pointerY); });
      return;
    }
  }
}

// Keeps the press position in the control before the drag starts. A result of 1 is passed on, and
// whatever else dragAndDrop returns becomes 2, so dragResult is never 0 after such a press.
int32_t startDragAndDrop(GuiWindow* w, Control* controls, int32_t i) {
  controls[i].dragX = w->pointerX;
  controls[i].dragY = w->pointerY;
  return dragAndDrop(w, controls, i) == 1 ? 1 : 2;
}

// What a left press on control i does before the event is reported: a slider, scroll bar, knob
// or drag follows the mouse until release in its own loop, a combo or grid picker opens its list
// and reports the choice at once, a mouse area calls its handler. Controls without a behaviour
// of their own leave the press to the caller.
void pressBehaviour(GuiWindow* w, Control* controls, int32_t count, int32_t i, GuiEvent& event) {
  Control& c = controls[i];
  switch (c.kind) {
    case Slider:
      dragSlider(w, controls, i);
      break;
    case GridPicker:
    case Combo:
      if (c.kind == Combo) {
        openCombo(w, controls, i);
      } else {
        openGridPicker(w, controls, i);
      }
      // The control is drawn at rest first; rehover then marks it again if the pointer is still
      // over it, and the fade starts afresh.
      c.highlight = 0;
      c.hover = 0;
      drawControl(w, controls, i);
      rehover(w, controls, count);
      // With no pressed control left, a later release over this one does not pass the test in
      // nextEvent and so triggers no second action.
      w->pressedControl = -1;
      event.index = i;
      return;
    case MouseArea:
      // The handler hears of the press before tracking starts, so it can prepare what the tracking
      // calls rely on.
      callArea(c, controls, i, c.onPress, 0, w, EventLeftDown);
      trackMouseArea(w, controls, i, EventLeftDown);
      break;
    case DragSource:
      event.dragResult = startDragAndDrop(w, controls, i);
      break;
    case ScrollBar:
      pressScrollBar(w, controls, i);
      break;
    case RotaryKnob:
      // Read at each press, so a changed preference takes effect with the next turn of a knob.
      if (*rotaryControlModeSource == 0) {
        turnKnobByDrag(w, controls, i);
      } else {
        turnKnobByWheel(w, controls, i);
      }
      break;
    case DragArea: {
      auto cb = reinterpret_cast<DragAreaCallback>(c.onPress);
      // The handler is asked with code 64 whether drag and drop may start: 1 agrees, another
      // answer gives it the plain press tracking instead. Without a handler the drag starts.
      int32_t r = cb ? underViewLock([&] { return cb(controls, i, 64, w->pointerX, w->pointerY); })
                     : 1;
      if (r == 1) {
        event.dragResult = startDragAndDrop(w, controls, i);
      } else if (cb) {
        trackDragAreaPress(w, controls, i, cb);
      }
      break;
    }
    case RelativeDrag:
      trackRelativeDrag(w, controls, i);
      break;
    default:
      // Returns before rehover and leaves pressedControl set, because the action of these kinds
      // happens on the release in nextEvent.
      return;  // the event reports the press
  }
  rehover(w, controls, count);
  event.index = i;
}

bool eligibleField(const Control* controls, int32_t i) {
  const Control& c = controls[i];
  return c.kind == TextField && candidate(c);
}

// Opens the text field that a pending focus names; true when one was opened.
bool openPendingField(GuiWindow* w, Control* controls, int32_t count, GuiEvent& event) {
  // pendingFocus has two forms. From 0x100000 up it names a field directly: 0x100003 asks for
  // control 3. Below that it asks for the next field after the given index: with 5 controls, 3
  // tries control 4 and then 0 to 3. A negative value means nothing is pending.
  int32_t p = w->pendingFocus;
  if (p < 0) return false;
  int32_t open = -1;
  if (p >= 0x100000) {
    int32_t f = p - 0x100000;
    // Takes the offset off, so that pendingFocus holds a plain index when editTextField runs.
    w->pendingFocus = f;
    if (f < count && eligibleField(controls, f)) {
      open = f;
    } else if (f > 0) {
      for (int32_t k = 0; k <= std::min(f, count - 1) && open < 0; ++k)
        if (eligibleField(controls, k)) open = k;
    }
  } else {
    for (int32_t k = p + 1; k < count && open < 0; ++k)
      if (eligibleField(controls, k)) open = k;
    if (open < 0 && p > 0) {
      for (int32_t k = 0; k <= std::min(p, count - 1) && open < 0; ++k)
        if (eligibleField(controls, k)) open = k;
    }
  }
  if (open < 0) {
    // Cleared so that the next call of nextEvent does not search again for a field that is not
    // there.
    w->pendingFocus = -1;
    return false;
  }
  // Reported like a click into the field, so callers need a single branch for the end of an edit.
  event.kind = EventLeftUp;
  event.index = open;
  editTextField(w, controls, open);
  return true;
}

}  // namespace

const int32_t* rotaryControlModeSource = &standInRotaryMode;

void requestToolkitQuit() { quitRequestedFlag = 1; }
void clearToolkitQuit() { quitRequestedFlag = 0; }
bool toolkitQuitRequested() { return quitRequestedFlag != 0; }

// Messages of other windows do not count as a result: the loop goes on until the given window gets
// one, the time runs out, a quit is requested or the window is gone.
bool takeWindowMessage(GuiWindow* window, int timeoutMs) {
  if (!window) return false;
  for (;;) {
    if (quitRequestedFlag) return false;
    // Waiting without end is done in slices so that a quit request from another thread ends it.
    int slice = timeoutMs < 0 ? 100 : timeoutMs;
    GuiWindow* got = pumpWindowMessage(slice);
    // Tested again because the request may have come during the wait; a message taken in that
    // slice is then not reported.
    if (quitRequestedFlag) return false;
    if (got == window) return true;
    if (!got && timeoutMs >= 0) return false;
    // Another window's message (already dispatched to it), or an idle slice: keep waiting.
    bool stillThere = false;
    // Dispatching may have destroyed the window. Only the pointer values are compared, so a
    // destroyed window is not read.
    for (GuiWindow* w : guiWindows) stillThere = stillThere || w == window;
    if (!stillThere) return false;
  }
}

int32_t hitTestControls(const Control* controls, int32_t count, int32_t x, int32_t y) {
  if (!controls) return -1;
  // Each later match replaces the earlier one, which makes the last control in the list win where
  // several overlap.
  int32_t hit = -1;
  for (int32_t i = 0; i < count; ++i) {
    const Control& c = controls[i];
    if (!candidate(c)) continue;
    int32_t cx = c.x, cy = c.y;
    if (c.kind == Slider) {
      // For a slider, page is the knob's offset along its axis: x = 50, page = 30 and width = 10
      // can be hit from 80 to 89. A slider with neither orientation cannot be hit.
      if (isHorizontal(c.orientation)) {
        cx += c.page;
      } else if (isVertical(c.orientation)) {
        cy += c.page;
      } else {
        continue;
      }
    }
    if (contains(cx, cy, c.width, c.height, x, y)) hit = i;
  }
  return hit;
}

int32_t hitTestDropTargets(const Control* controls, int32_t count, int32_t x, int32_t y) {
  if (!controls) return -1;
  int32_t hit = -1;
  for (int32_t i = 0; i < count; ++i) {
    const Control& c = controls[i];
    if (candidate(c) && (c.flags & DropTarget) && contains(c.x, c.y, c.width, c.height, x, y))
      hit = i;
  }
  return hit;
}

void setHoverControl(Control* controls, int32_t count, int32_t index) {
  if (!controls) return;
  // Clearing all marks first keeps at most one control hovered; an index outside the list leaves
  // none.
  for (int32_t i = 0; i < count; ++i) controls[i].hover = 0;
  if (index >= 0 && index < count) controls[index].hover = 1;
}

void animateHover(GuiWindow* window, Control* controls, int32_t count, int32_t ticks) {
  if (!window || !controls) return;
  for (int32_t i = 0; i < count; ++i) {
    Control& c = controls[i];
    if (frameKind(c.kind)) {
      // The step comes before the test for shown, so the level of a hidden frame still moves on
      // and is not stale when the control appears again.
      if (stepFrame(c, (c.flags & HoverFrame) != 0, ticks) && c.shown)
        drawHighlightFrame(window, controls, i);
    } else if (!(c.flags & NoHover)) {
      if (stepControl(c, window->pressedControl == i, ticks)) drawControl(window, controls, i);
    }
  }
}

void animateDropHover(GuiWindow* window, Control* controls, int32_t count) {
  if (!window || !controls) return;
  for (int32_t i = 0; i < count; ++i) {
    Control& c = controls[i];
    if (dropFrameKind(c.kind)) {
      // Here NoHover holds back the frames, while the drawn kinds below step regardless of it; in
      // animateHover it is the other way round.
      if (c.flags & NoHover) continue;
      if (stepFrame(c, (c.flags & DropTarget) != 0, 1) && c.shown)
        drawHighlightFrame(window, controls, i);
    } else if (stepControl(c, window->pressedControl == i, 1)) {
      drawControl(window, controls, i);
    }
  }
}

GuiEvent& nextEvent(GuiEvent& event, GuiWindow* window, ControlList* list, int32_t poll) {
  // Set before the early returns, so a null window, an empty poll or a quit request reports no
  // event and not the values of the previous call.
  event.kind = EventNone;
  event.index = -1;
  event.value = -1;
  event.dragResult = 0;
  if (!window) return event;
  Control* controls = list ? list->items : nullptr;
  // Held within the list's capacity, as the loops below index the array up to this count.
  const int32_t count = list && controls ? std::clamp(list->count, 0, list->capacity) : 0;
  window->controlCount = count;
  // A field waiting for focus goes before the window's messages, so its editing starts without a
  // click.
  if (controls && openPendingField(window, controls, count, event)) return event;
  for (;;) {
    // The press that ended a field's editing is this event's, as if it came again.
    const bool replay = window->replayPress && controls;
    // Cleared before the press is handled, so one ended edit replays one press. No message is
    // taken for it; the kind is set by hand and the last known position is used.
    window->replayPress = false;
    if (replay) window->lastKind = EventLeftDown;
    else if (!takeWindowMessage(window, poll == 1 ? 0 : -1)) return event;
    window->pointerX = window->pointerX16;
    window->pointerY = window->pointerY16;
    int32_t hit = hitTestControls(controls, count, window->pointerX, window->pointerY);
    setHoverControl(controls, count, hit);
    // Set afresh in each round, because a message that makes no event leads back here with the
    // previous values still in place.
    event.kind = EventNone;
    event.index = hit;
    event.value = -1;
    event.dragResult = 0;
    event.x = window->pointerX;
    event.y = window->pointerY;
    switch (window->lastKind) {
      case EventMouseMove:
        event.kind = EventMouseMove;
        if (hit >= 0 && controls[hit].kind == HoverArea)
          callArea(controls[hit], controls, hit, controls[hit].onPress, 0, window, EventMouseMove);
        return event;
      case EventLeftDown:
        event.kind = EventLeftDown;
        if (hit >= 0) {
          // Remembered for the release, which acts only when it lands on the same control.
          window->pressedControl = hit;
          pressBehaviour(window, controls, count, hit, event);
        }
        return event;
      case EventLeftUp: {
        event.kind = EventLeftUp;
        // Pressing one control and letting go over another cancels the action, yet the caller
        // still gets the release with the control now under the pointer.
        if (hit < 0 || hit != window->pressedControl) {
          window->pressedControl = -1;
          return event;
        }
        window->pressedControl = -1;
        Control& c = controls[hit];
        if (c.kind == Toggle) {
          c.value = c.value == 0 ? 1 : 0;
          c.highlight = 0;
          drawControl(window, controls, hit);
        } else if (c.kind == OptionButton || c.kind == Tab) {
          selectOption(window, list, c.id);
        } else if (c.kind == TextField) {
          // The editing runs inside this call, so the caller sees the release only when the edit
          // is over and the field's text can be read.
          editTextField(window, controls, hit);
        }
        return event;
      }
      case EventClose:
        event.kind = EventClose;
        return event;
      case EventKeyDown:
      case EventChar:
      case EventWheel:
        // Handed to the caller with their key, character or wheel step.
        event.kind = window->lastKind;
        event.value = window->lastValue;
        return event;
      case EventTimer:
        // A slow loop gets one Timer event for the periods it missed: the fade takes a step
        // for each of them, so that a control the pointer left is at rest 250 ms later.
        animateHover(window, controls, count, std::max(window->lastValue, 1));
        event.kind = EventTimer;
        event.value = std::max(window->lastValue, 1);
        return event;
      case EventRightDown:
        event.kind = EventRightDown;
        if (hit >= 0) {
          window->pressedControl = hit;
          Control& c = controls[hit];
          if (c.kind == MouseArea) {
            if (c.flags & RightPicker) {
              // An area with RightPicker hears code 64 before its picker opens; other areas get
              // code 0 and are then tracked like a left press.
              callArea(c, controls, hit, c.onPress, 64, window, EventRightDown);
              openCallbackPicker(window, controls, hit);
            } else {
              callArea(c, controls, hit, c.onPress, 0, window, EventRightDown);
              trackMouseArea(window, controls, hit, EventRightDown);
            }
            rehover(window, controls, count);
          }
        }
        return event;
      case EventRightUp:
        event.kind = EventRightUp;
        window->pressedControl = -1;
        return event;
      case EventMiddleDown:
      case EventMiddleUp:
        event.kind = window->lastKind;
        return event;
      default:
        break;  // no event: the next message
    }
  }
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(rotaryControlModeSource)
