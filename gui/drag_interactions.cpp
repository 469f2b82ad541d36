// Drag interactions.
#include "gui/drag_interactions.h"

#include <algorithm>
#include <cstdlib>

#include "gui/control_access.h"
#include "gui/event_fetch.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/x11_window.h"

namespace {

void copyPointer(GuiWindow* w) {
  w->pointerX = w->pointerX16;
  w->pointerY = w->pointerY16;
}

void callChange(const Control& c) {
  if (auto cb = reinterpret_cast<ChangeCallback>(c.onChange)) underViewLock([&] { cb(); });
}

void callKnob(Control* controls, int32_t index, int32_t value) {
  if (auto cb = reinterpret_cast<KnobCallback>(controls[index].onChange))
    underViewLock([&] { cb(controls, controls[index].id, value); });
}

// Sets what a slider or knob keeps in its page field (the slider's offset, the knob's value) and
// shows the control at once; ends a drag or turn that keeps that value.
void showAtPage(GuiWindow* w, Control* controls, int32_t index, int32_t value) {
  controls[index].page = value;
  drawControl(w, controls, index);
  flushWindow(w);
}

// The right button cancels a turn: the knob goes back to where it started and its owner hears it.
void cancelKnobTurn(GuiWindow* w, Control* controls, int32_t index, int32_t startValue) {
  controls[index].page = startValue;
  callKnob(controls, index, startValue);
  drawControl(w, controls, index);
  flushWindow(w);
}

int32_t callDrop(Control* controls, int32_t source, int32_t target, int32_t code) {
  auto cb = reinterpret_cast<DropCallback>(controls[source].onChange);
  if (!cb) return 0;
  return underViewLock([&] { return cb(controls, source, target, code); });
}

// The window's centre in client coordinates: the hidden pointer is parked there.
void centreOf(GuiWindow* w, int32_t& cx, int32_t& cy) {
  cx = w->clientWidth / 2;
  cy = w->clientHeight / 2;
}

// Hides the pointer and parks it at the centre; remembers where it was.
struct HiddenPointer {
  GuiWindow* window;
  int32_t savedX, savedY;
  explicit HiddenPointer(GuiWindow* w) : window(w), savedX(w->pointerX16), savedY(w->pointerY16) {
    platform::setNativeCursor(w->nativeWindow, platform::NativeCursor::Hidden);
    park();
  }
  void park() {
    int32_t cx, cy;
    centreOf(window, cx, cy);
    platform::warpPointer(window->nativeWindow, cx, cy);
  }
  ~HiddenPointer() {
    platform::warpPointer(window->nativeWindow, savedX, savedY);
    platform::setNativeCursor(window->nativeWindow, platform::NativeCursor::Arrow);
  }
};

// Where a slider or scroll-thumb drag started: the first move after the press sets it, and a
// later move counts only when the pointer is somewhere new.
struct DragStart {
  bool started = false;
  int32_t startX = 0, startY = 0, seenX = 0, seenY = 0;
  bool movedOn(const GuiWindow* w) {
    if (!started) {
      started = true;
      startX = seenX = w->pointerX;
      startY = seenY = w->pointerY;
      return false;
    }
    if (w->pointerX == seenX && w->pointerY == seenY) return false;
    seenX = w->pointerX;
    seenY = w->pointerY;
    return true;
  }
};

// The knob value an accumulator asks for, clamped to the knob's range; the accumulator is
// clamped with it. Orientations without an axis keep the current value.
int32_t knobCandidate(const Control& c, int32_t& ax, int32_t& ay, int32_t current) {
  int32_t* axis = isHorizontal(c.orientation) ? &ax : isVertical(c.orientation) ? &ay : nullptr;
  if (!axis) return current;
  int32_t v = std::clamp(*axis, std::min(c.position, c.total), std::max(c.position, c.total));
  *axis = v;
  return v;
}

void isDropFrameKind(Control& c) {
  if (c.kind == Area || c.kind == MouseArea || c.kind == DragSource || c.kind == DragArea) {
    c.highlight = 0;
    c.hover = 0;
  }
}

}  // namespace

void dragSlider(GuiWindow* w, Control* controls, int32_t index) {
  Control& c = controls[index];
  const int32_t p0 = c.page;
  int32_t last = p0;
  DragStart drag;
  while (takeWindowMessage(w)) {
    copyPointer(w);
    if (w->lastKind == EventMouseMove) {
      if (!drag.movedOn(w)) continue;
      int32_t q = last;
      if (isHorizontal(c.orientation)) {
        q = std::clamp(p0 + (w->pointerX - drag.startX), 0, std::max(c.extent, 0));
      } else if (isVertical(c.orientation)) {
        q = std::clamp(p0 + (w->pointerY - drag.startY), 0, std::max(c.extent, 0));
      }
      c.page = last;
      eraseControl(w, controls, index);
      c.page = q;
      drawControl(w, controls, index);
      callChange(c);
      c.page = p0;
      last = q;
      flushWindow(w);
    } else if (w->lastKind == EventLeftUp) {
      showAtPage(w, controls, index, last);
      break;
    }
  }
  w->pressedControl = -1;
}

void dragScrollThumb(GuiWindow* w, Control* controls, int32_t index) {
  Control& c = controls[index];
  const int32_t free = scrollTrackLength(c) - scrollThumbLength(c);
  const int32_t p0 = c.position, t0 = c.thumb;
  int32_t lastPosition = p0, lastThumb = t0;
  DragStart drag;
  while (takeWindowMessage(w)) {
    copyPointer(w);
    if (w->lastKind == EventMouseMove) {
      if (!drag.movedOn(w)) continue;
      if (free <= 0) continue;
      int32_t moved =
          isHorizontal(c.orientation) ? w->pointerX - drag.startX : w->pointerY - drag.startY;
      int32_t u = std::clamp(t0 + moved, 0, free);
      eraseControl(w, controls, index);
      c.thumb = u;
      c.position = c.total > c.page ? int32_t(int64_t(c.total - c.page) * u / free) : 0;
      drawControl(w, controls, index);
      callChange(c);
      lastPosition = c.position;
      lastThumb = u;
      c.thumb = t0;
      c.position = p0;
      flushWindow(w);
    } else if (w->lastKind == EventLeftUp) {
      c.thumb = lastThumb;
      c.position = lastPosition;
      drawControl(w, controls, index);
      flushWindow(w);
      break;
    }
  }
  w->pressedControl = -1;
}

void turnKnobByDrag(GuiWindow* w, Control* controls, int32_t index) {
  Control& c = controls[index];
  c.value = 1;
  drawControl(w, controls, index);
  const int32_t k0 = c.page;
  int32_t ax = k0, ay = k0, current = k0;
  w->pointerX = ax;
  w->pointerY = ay;
  {
    HiddenPointer hidden(w);
    // The pointer moves that wait behind one another are taken as one step: the hidden pointer
    // is parked again only after a step, so the last move of a burst lies as far from the centre
    // as all its moves together, and the knob ends where one step per move would have put it.
    // The knob's owner usually renders the view at each step: one step per burst keeps a slow
    // view from building up a queue of renders ahead of the release (and the moves that came
    // before a park would otherwise be counted from the centre once more). A stream of moves
    // that never pauses still takes a step every quarter of a second.
    bool pending = false;
    int32_t pendingX = 0, pendingY = 0;
    uint32_t burstStart = 0;
    auto step = [&](int32_t px, int32_t py) {
      pending = false;
      int32_t cx, cy;
      centreOf(w, cx, cy);
      ax += px - cx;
      ay += py - cy;
      int32_t candidate = knobCandidate(c, ax, ay, current);
      w->pointerX = ax;
      w->pointerY = ay;
      if (candidate == c.page) return;
      c.page = candidate;
      hidden.park();
      callKnob(controls, index, candidate);
      current = c.page;
      ax = ay = current;
      w->pointerX = ax;
      w->pointerY = ay;
      drawControl(w, controls, index);
      flushWindow(w);
    };
    while (takeWindowMessage(w)) {
      if (w->lastKind == EventMouseMove) {
        if (!pending) burstStart = platform::millisecondClock();
        pending = true;
        pendingX = w->pointerX16;
        pendingY = w->pointerY16;
      } else if (w->lastKind == EventLeftUp) {
        if (pending) step(pendingX, pendingY);
        showAtPage(w, controls, index, current);
        break;
      } else if (w->lastKind == EventRightDown) {
        cancelKnobTurn(w, controls, index, k0);
        break;
      }
      if (pending && (!windowMessageWaiting() || platform::millisecondClock() - burstStart >= 250))
        step(pendingX, pendingY);
    }
    c.value = 0;
    drawControl(w, controls, index);
  }
  flushWindow(w);
  w->pressedControl = -1;
}

void turnKnobByWheel(GuiWindow* w, Control* controls, int32_t index) {
  Control& c = controls[index];
  c.value = 1;
  drawControl(w, controls, index);
  flushWindow(w);
  const int32_t k0 = c.page;
  int32_t ax = k0, ay = k0, current = k0;
  auto step = [&](int32_t delta) {
    ax += delta;
    ay += delta;
    int32_t candidate = knobCandidate(c, ax, ay, current);
    c.page = candidate;
    callKnob(controls, index, candidate);
    current = c.page;
    ax = ay = current;
    drawControl(w, controls, index);
    flushWindow(w);
  };
  while (takeWindowMessage(w)) {
    int32_t kind = w->lastKind;
    if (kind == EventLeftDown) {
      showAtPage(w, controls, index, current);
      break;
    }
    if (kind == EventKeyDown) {
      int32_t key = w->lastValue;
      if (key == platform::VkRight || key == platform::VkUp) {
        step(1);
      } else if (key == platform::VkLeft || key == platform::VkDown) {
        step(-1);
      } else if (key == platform::VkReturn) {
        showAtPage(w, controls, index, current);
        break;
      }
    } else if (kind == EventWheel) {
      step(w->lastValue > 0 ? 1 : -1);
    } else if (kind == EventRightDown) {
      cancelKnobTurn(w, controls, index, k0);
      break;
    }
  }
  c.value = 0;
  drawControl(w, controls, index);
  flushWindow(w);
  w->pressedControl = -1;
}

void trackRelativeDrag(GuiWindow* w, Control* controls, int32_t index) {
  Control& c = controls[index];
  {
    HiddenPointer hidden(w);
    while (takeWindowMessage(w)) {
      if (w->lastKind == EventMouseMove) {
        int32_t cx, cy;
        centreOf(w, cx, cy);
        int32_t dx = w->pointerX16 - cx, dy = w->pointerY16 - cy;
        w->pointerX = dx;
        w->pointerY = dy;
        // The park itself arrives as a move to the centre; it moved nothing.
        if (dx == 0 && dy == 0) continue;
        hidden.park();
        if (auto cb = reinterpret_cast<DeltaCallback>(c.onChange))
          underViewLock([&] { cb(controls, c.id, dx, dy); });
        flushWindow(w);
      } else if (w->lastKind == EventLeftUp) {
        break;
      }
    }
  }
  w->pressedControl = -1;
}

void trackMouseArea(GuiWindow* w, Control* controls, int32_t index, int32_t pressKind) {
  Control& c = controls[index];
  bool seen = false;
  int32_t lastX = 0, lastY = 0;
  auto call = [&](void* slot) {
    if (auto cb = reinterpret_cast<AreaCallback>(slot))
      underViewLock([&] { cb(controls, index, 0, w->pointerX, w->pointerY, c.x, c.y, pressKind); });
  };
  while (takeWindowMessage(w)) {
    copyPointer(w);
    if (w->lastKind == EventMouseMove) {
      if (seen && lastX == w->pointerX && lastY == w->pointerY) continue;
      seen = true;
      lastX = w->pointerX;
      lastY = w->pointerY;
      call(c.onChange);
    } else if (w->lastKind == EventLeftUp || w->lastKind == EventRightUp) {
      call(c.onRelease);
      break;
    }
  }
}

int32_t dragAndDrop(GuiWindow* w, Control* controls, int32_t index) {
  Control& source = controls[index];
  const int32_t count = w->controlCount;
  DragImage image;
  // The source's own drag image; a source without one (the main window's gallery draws its
  // own picture while it tracks the pointer) has nothing to drag.
  if (auto fill = reinterpret_cast<DragImageCallback>(source.onRelease))
    fill(image, controls, index);
  if (!image.pixels || image.width <= 0 || image.height <= 0) {
    std::free(image.pixels);
    w->pressedControl = -1;
    return 1;
  }
  auto* save = static_cast<uint32_t*>(
      std::calloc(size_t(image.width) * size_t(image.height), sizeof(uint32_t)));
  if (!save) {
    std::free(image.pixels);
    w->pressedControl = -1;
    return 1;
  }
  int32_t accepted = 0, s = -1, t = -1, target = -1;
  bool drawn = false, hidden = false, moved = false, anyAccepted = false;
  int32_t drawnX = 0, drawnY = 0;
  while (true) {
    flushWindow(w);
    if (!takeWindowMessage(w)) break;
    const bool pointerStill = w->pointerX16 == w->pointerX && w->pointerY16 == w->pointerY;
    if (pointerStill && !moved) {
      if (w->lastKind == EventLeftUp) {
        source.selected = hitTestDropTargets(controls, count, w->pointerX, w->pointerY);
        if (source.selected >= 0) isDropFrameKind(controls[source.selected]);
        break;
      }
      continue;
    }
    w->pointerX = source.dragX = w->pointerX16;
    w->pointerY = source.dragY = w->pointerY16;
    if (accepted && s >= 0) callDrop(controls, s, t, 2);
    target = hitTestDropTargets(controls, count, w->pointerX, w->pointerY);
    if (drawn && (!accepted || !hidden)) {
      hideDragImage(w, image, save, drawnX, drawnY);
      hidden = true;
    }
    if (!moved) callDrop(controls, index, target, 8);
    moved = true;
    accepted = callDrop(controls, index, target, 1);
    if (accepted) {
      s = index;
      t = target;
      anyAccepted = true;
    } else {
      hidden = false;
      setHoverControl(controls, count, target);
      animateDropHover(w, controls, count);
      showDragImage(w, image, save, w->pointerX, w->pointerY, source.dragOpacity);
      drawn = true;
    }
    if (w->lastKind == EventLeftUp) {
      if (!accepted) hideDragImage(w, image, save, w->pointerX, w->pointerY);
      // The drop goes only to a target that accepts it under the pointer: a release over a
      // refusing target drops nothing, whatever an earlier target of the drag accepted.
      if (accepted && s >= 0) {
        callDrop(controls, s, t, 2);
        callDrop(controls, s, t, 4);
      }
      source.selected = target;
      if (target >= 0) {
        Control& tc = controls[target];
        bool frame = tc.kind == Area || tc.kind == MouseArea || tc.kind == DragSource ||
                     tc.kind == DragArea;
        isDropFrameKind(tc);
        if (frame && !anyAccepted) drawHighlightFrame(w, controls, target);
      }
      break;
    }
    if (!accepted) {
      drawnX = w->pointerX;
      drawnY = w->pointerY;
    }
  }
  flushWindow(w);
  std::free(save);
  std::free(image.pixels);
  w->pressedControl = -1;
  return moved ? 0 : 1;
}
