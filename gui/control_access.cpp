// Control append operations, re-initialisation and by-identifier access.
#include "gui/control_access.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gui/control_drawing.h"
#include "platform/hook_registry.h"

namespace {

// Fills the slots of fixed-capacity control lists and later changes or reads those controls by
// identifier. An append call takes a cleared slot from appendSlot and then writes the fields its
// kind uses; one Control struct serves all kinds, so page holds a slider's offset, a knob's value
// or a scroll bar's page length. The by-identifier calls look the control up first and do nothing,
// or return 0, when it is absent. Setters that redraw go through mainWindow, and where the old
// look has to be removed, eraseMain runs before the field changes. A scroll bar's thumb offset is
// derived from position, page, total and track length, and is stored with them.
const int32_t standInTabRowY = 0;

// Clears a control and sets the fields every kind has; it starts without a tooltip.
void initControl(Control* c, int32_t kind, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint32_t flags, int32_t id) {
  // Every field not set below becomes zero or null, shown included, so a new control stays hidden
  // until showControl is called. Pointers the slot held before are dropped here, not freed.
  std::memset(c, 0, sizeof(Control));
  c->kind = kind;
  c->x = x;
  c->y = y;
  c->width = width;
  c->height = height;
  c->flags = flags;
  c->id = id;
  c->tooltip = -1;
}

// The next free slot of the list with the common fields set, or null when the list is full.
Control* appendSlot(ControlList* list, int32_t kind, int32_t x, int32_t y, int32_t width,
                    int32_t height, uint32_t flags, int32_t id) {
  // The test for a negative count keeps the index below from reaching in front of the array. With
  // capacity 4 and count 3, the slot at index 3 is handed out and count becomes 4; the next call
  // returns null.
  if (!list || !list->items || list->count >= list->capacity || list->count < 0) return nullptr;
  Control* c = &list->items[list->count++];
  initControl(c, kind, x, y, width, height, flags, id);
  return c;
}

// The array order is fixed: the three off images, then the three on images, each as normal, hover,
// pressed. Only the pointers are stored. A null array leaves the slots as they were, which means
// null right after initControl.
void setSix(Control* c, uint8_t* const images[6]) {
  if (!images) return;
  c->normalOff = images[0];
  c->hoverOff = images[1];
  c->pressedOff = images[2];
  c->normalOn = images[3];
  c->hoverOn = images[4];
  c->pressedOn = images[5];
}

// The normal, hover and pressed images of a control with one state, and their shared alpha.
void setImages(Control* c, uint8_t* normal, uint8_t* hover, uint8_t* pressed, uint8_t* alpha) {
  c->normalOff = normal;
  c->hoverOff = hover;
  c->pressedOff = pressed;
  c->alpha = alpha;
}

// Unlike setSix, a null array clears all eight slots, so resetCombo can take a frame away by
// passing null.
void setPieces(Control* c, const uint8_t* const pieces[8]) {
  for (int i = 0; i < 8; ++i) c->framePieces[i] = pieces ? pieces[i] : nullptr;
}

// Gives the first row holding the value, so a duplicate further down is never found. A null table,
// a row count of zero or less and an absent value all give -1.
int32_t tableIndexOf(const int32_t* table, int32_t rows, int32_t value) {
  if (!table) return -1;
  for (int32_t i = 0; i < rows; ++i)
    if (table[i] == value) return i;
  return -1;
}

// The thumb offset of addScrollBar, resetMainScrollBar and setScrollPosition.
void placeThumb(Control& c) {
  // The thumb travels over the track minus its own length while the position travels from 0 to
  // total - page. With track 200, thumb 50, page 25 and total 100, position 30 gives 30 * 150 / 75
  // = 60, and the last position, 75, gives 150, which puts the thumb's end at the track's end.
  int32_t track = scrollTrackLength(c);
  int32_t n = scrollThumbLength(c);
  if (c.page < c.total && c.position <= c.total - c.page) {
    // The product is formed in 64 bits because position times track can exceed 32 bits in a long
    // list. The condition above makes the divisor at least 1.
    c.thumb = int32_t(int64_t(c.position) * (track - n) / (c.total - c.page));
  } else {
    // Reached when the page covers the whole range, or when position lies beyond the last full
    // page.
    c.thumb = 0;
  }
}

void fillScrollBar(Control* c, int32_t position, int32_t total, int32_t page, int32_t capLength,
                   int32_t orientation, uint8_t* const images[6], ChangeCallback onChange) {
  c->position = position;
  // A total of 0 is raised to 1 before anything divides by it.
  c->total = total == 0 ? 1 : total;
  c->page = page;
  c->extent = capLength;
  c->orientation = orientation;
  setSix(c, images);
  // The slot is untyped, so whoever calls it must cast back to the type that belongs to the
  // control's kind: ChangeCallback for a scroll bar or slider, KnobCallback for a knob,
  // AreaCallback for a mouse area, DropCallback for a drag source or drag area.
  c->onChange = reinterpret_cast<void*>(onChange);
  // Must come last: the thumb is computed from the position, total, page, cap length and
  // orientation stored above, and from the width or height set by initControl.
  placeThumb(*c);
}

Control* inList(ControlList* list, int32_t id) { return controlById(list, id); }
// findControl reports an absent id as a negative index, which must be tested before it is used on
// items.
const Control* inList(const ControlList* list, int32_t id) {
  int32_t i = findControl(list, id);
  return i < 0 ? nullptr : &list->items[i];
}

// Appends one member of a group of which exactly one is on (option buttons, tabs).
void appendGroupMember(ControlList* list, int32_t kind, int32_t x, int32_t y, int32_t width,
                       int32_t height, uint32_t flags, int32_t id, int32_t value,
                       int32_t indexInGroup, int32_t groupSize, uint8_t* const images[6],
                       uint8_t* alpha) {
  Control* c = appendSlot(list, kind, x, y, width, height, flags, id);
  if (!c) return;
  c->value = value;
  // For group members columns holds the place within the group and rows the group's size.
  // selectOption finds the others by counting back from there, so the members must lie next to
  // each other in one list, in ascending order of indexInGroup from 0.
  c->columns = indexInGroup;
  c->rows = groupSize;
  setSix(c, images);
  c->alpha = alpha;
}

// The window is mainWindow whichever list is passed. While it is null the drawing is skipped, but
// the setters still store their values.
void redrawMain(ControlList* list, int32_t id) {
  int32_t i = findControl(list, id);
  if (i >= 0 && mainWindow) drawControl(mainWindow, list->items, i);
}
void eraseMain(ControlList* list, int32_t id) {
  int32_t i = findControl(list, id);
  if (i >= 0 && mainWindow) eraseControl(mainWindow, list->items, i);
}

// Changes one number of a control that is drawn from it: the old look is erased first so that a
// smaller new look leaves nothing behind.
void setRedrawnField(ControlList* list, int32_t id, int32_t Control::*field, int32_t value) {
  Control* c = inList(list, id);
  if (!c) return;
  eraseMain(list, id);
  // The member pointer lets the knob's minimum, maximum and value and the search scroll bar's
  // total share this one sequence of erase, store and draw.
  c->*field = value;
  redrawMain(list, id);
}

// One number of a control, or 0 when the list has no control with that id.
int32_t fieldOf(const ControlList* list, int32_t id, int32_t Control::*field) {
  const Control* c = inList(list, id);
  return c ? c->*field : 0;
}

}  // namespace

// Points at a constant zero until the layout supplies its own row. It must not be set to null,
// because addTab reads through it without a test.
const int32_t* tabRowYSource = &standInTabRowY;

int32_t scrollTrackLength(const Control& c) {
  if (isHorizontal(c.orientation)) return c.width;
  if (isVertical(c.orientation)) return c.height;
  return 0;
}

// The thumb takes the same share of the track as the page does of the total: page 25 of 100 on a
// track of 200 gives 50. Very long ranges would shrink it to nothing, so the two caps and one
// pixel between them are the minimum: with caps of 10, page 1 of 1000 gives 21 instead of 0.
int32_t scrollThumbLength(const Control& c) {
  int32_t track = scrollTrackLength(c);
  // Avoids a division by zero for a control whose total was never set.
  if (c.total == 0) return track;
  int32_t n = int32_t(int64_t(c.page) * track / c.total);
  if (n < 2 * c.extent + 1) return 2 * c.extent + 1;
  return std::min(n, track);
}

void addButton(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
               uint32_t flags, int32_t id, uint8_t* normalOff, uint8_t* hoverOff,
               uint8_t* pressedOff, uint8_t* alpha) {
  addImageControl(list, Button, x, y, width, height, flags, id, normalOff, hoverOff, pressedOff,
                  alpha);
}

void addImageControl(ControlList* list, int32_t kind, int32_t x, int32_t y, int32_t width,
                     int32_t height, uint32_t flags, int32_t id, uint8_t* normalOff,
                     uint8_t* hoverOff, uint8_t* pressedOff, uint8_t* alpha) {
  Control* c = appendSlot(list, kind, x, y, width, height, flags, id);
  if (!c) return;
  setImages(c, normalOff, hoverOff, pressedOff, alpha);
}

void addSlider(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
               uint32_t flags, int32_t id, int32_t offset, int32_t maximum, int32_t orientation,
               uint8_t* normal, uint8_t* hover, uint8_t* pressed, uint8_t* alpha,
               ChangeCallback onChange) {
  Control* c = appendSlot(list, Slider, x, y, width, height, flags, id);
  if (!c) return;
  setImages(c, normal, hover, pressed, alpha);
  c->page = offset;
  c->extent = maximum;
  c->orientation = orientation;
  c->onChange = reinterpret_cast<void*>(onChange);
}

void addToggle(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
               uint32_t flags, int32_t id, int32_t value, uint8_t* const images[6],
               uint8_t* alpha) {
  Control* c = appendSlot(list, Toggle, x, y, width, height, flags, id);
  if (!c) return;
  c->value = value;
  setSix(c, images);
  c->alpha = alpha;
}

void addOptionButton(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
                     uint32_t flags, int32_t id, int32_t value, int32_t indexInGroup,
                     int32_t groupSize, uint8_t* const images[6], uint8_t* alpha) {
  appendGroupMember(list, OptionButton, x, y, width, height, flags, id, value, indexInGroup,
                    groupSize, images, alpha);
}

void addTab(int32_t x, int32_t, int32_t width, int32_t height, uint32_t flags, int32_t id,
            int32_t value, int32_t indexInGroup, int32_t groupSize, uint8_t* const images[6],
            uint8_t* alpha) {
  // The row is read at the moment of the call, so tabs already appended keep their y when the
  // source changes later. mainControls must have its items by then, or the tab is silently left
  // out.
  appendGroupMember(mainControls, Tab, x, *tabRowYSource, width, height, flags, id, value,
                    indexInGroup, groupSize, images, alpha);
}

void addLabel(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
              uint32_t flags, int32_t id) {
  appendSlot(list, Label, x, y, width, height, flags, id);
}

void addArea(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
             uint32_t flags, int32_t id) {
  appendSlot(list, Area, x, y, width, height, flags, id);
}

void addMouseArea(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t flags, int32_t id, AreaCallback onChange, AreaCallback onPress,
                  AreaCallback onRelease) {
  Control* c = appendSlot(list, MouseArea, x, y, width, height, flags, id);
  if (!c) return;
  c->onChange = reinterpret_cast<void*>(onChange);
  c->onPress = reinterpret_cast<void*>(onPress);
  c->onRelease = reinterpret_cast<void*>(onRelease);
}

void addDragSource(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
                   uint32_t flags, int32_t id, int32_t dragOpacity, DropCallback onChange,
                   DragImageCallback dragImage) {
  Control* c = appendSlot(list, DragSource, x, y, width, height, flags, id);
  if (!c) return;
  c->dragOpacity = dragOpacity;
  c->selected = -1;
  c->onChange = reinterpret_cast<void*>(onChange);
  // For this kind onRelease is not a release handler but holds the function that supplies the drag
  // picture, null when there is none.
  c->onRelease = reinterpret_cast<void*>(dragImage);
}

void addDragArea(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint32_t flags, int32_t id, int32_t dragOpacity, DropCallback onChange,
                 DragAreaCallback onPress) {
  Control* c = appendSlot(list, DragArea, x, y, width, height, flags, id);
  if (!c) return;
  c->dragOpacity = dragOpacity;
  c->selected = 0;
  c->onChange = reinterpret_cast<void*>(onChange);
  c->onPress = reinterpret_cast<void*>(onPress);
}

void addMainDragArea(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags,
                     int32_t id, int32_t dragOpacity, DropCallback onChange,
                     DragAreaCallback onPress) {
  addDragArea(mainControls, x, y, width, height, flags, id, dragOpacity, onChange, onPress);
}

void addScrollBar(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t flags, int32_t id, int32_t position, int32_t total, int32_t page,
                  int32_t capLength, int32_t orientation, uint8_t* const images[6],
                  ChangeCallback onChange) {
  Control* c = appendSlot(list, ScrollBar, x, y, width, height, flags, id);
  if (!c) return;
  fillScrollBar(c, position, total, page, capLength, orientation, images, onChange);
}

void addCombo(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
              uint32_t flags, int32_t id, int32_t value, int32_t rows, int32_t columns,
              uint8_t* normalOff, uint8_t* hoverOff, uint8_t* pressedOff, uint8_t* alpha,
              const uint8_t* const framePieces[8], int32_t frameSize, int32_t* valueTable) {
  Control* c = appendSlot(list, Combo, x, y, width, height, flags, id);
  if (!c) return;
  c->rows = rows;
  c->columns = columns;
  setImages(c, normalOff, hoverOff, pressedOff, alpha);
  setPieces(c, framePieces);
  c->extent = frameSize;
  c->valueTable = valueTable;
  if (valueTable) {
    // The selection is stored as a row, not as the value. With the table 5, 10, 20 the value 10
    // selects row 1; the value 7 is not found, and the -1 is raised to row 0.
    c->selected = std::max(tableIndexOf(valueTable, rows, value), 0);
  } else {
    // Without a table the value is itself the row and is stored unchecked.
    c->selected = value;
  }
}

void addGridPicker(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
                   uint32_t flags, int32_t id, int32_t selected, int32_t rows, int32_t columns,
                   uint8_t* normalSheet, uint8_t* hoverSheet, uint8_t* pressedSheet,
                   uint8_t* alpha) {
  Control* c = appendSlot(list, GridPicker, x, y, width, height, flags, id);
  if (!c) return;
  c->selected = selected;
  c->rows = rows;
  c->columns = columns;
  setImages(c, normalSheet, hoverSheet, pressedSheet, alpha);
}

void addKnob(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
             uint32_t flags, int32_t id, int32_t minimum, int32_t maximum, int32_t value,
             int32_t frames, int32_t orientation, uint8_t* normal, uint8_t* hover,
             uint8_t* pressed, uint8_t* alpha, KnobCallback onChange) {
  Control* c = appendSlot(list, RotaryKnob, x, y, width, height, flags, id);
  if (!c) return;
  // A knob borrows the scroll bar's fields: position is the minimum, total the maximum, page the
  // current value and extent the number of frames. setKnobMinimum, setKnobMaximum, setKnobValue
  // and knobValueOf rely on this mapping.
  c->position = minimum;
  c->total = maximum;
  c->page = value;
  c->extent = frames;
  c->orientation = orientation;
  setImages(c, normal, hover, pressed, alpha);
  c->onChange = reinterpret_cast<void*>(onChange);
}

void addTextField(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t flags, int32_t id, char16_t* text, int32_t capacity, GuiFont* font,
                  uint32_t textColour, uint32_t backgroundColour,
                  const uint8_t* const framePieces[8], int32_t margin) {
  Control* c = appendSlot(list, TextField, x, y, width, height, flags, id);
  if (!c) return;
  c->text = text;
  c->capacity = capacity;
  c->font = font;
  c->textColour = textColour;
  c->backgroundColour = backgroundColour;
  setPieces(c, framePieces);
  c->extent = margin;
}

// Flags are 64 bits wide here so that -1 for "keep" differs from a flag word with all 32 bits set.
void resetCombo(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
                int64_t flags, int32_t id, int32_t value, int32_t rows, int32_t columns,
                uint8_t* normalOff, uint8_t* hoverOff, uint8_t* pressedOff, uint8_t* alpha,
                const uint8_t* const* framePieces, int32_t frameSize, int32_t* valueTable) {
  Control* c = inList(list, id);
  if (!c) return;
  // Null cannot mean "keep", since it is a real setting that clears an image or the table; hence
  // the pointer value -1.
  auto keep = [](const void* p) { return p == reinterpret_cast<const void*>(intptr_t(-1)); };
  if (x != -1) c->x = x;
  if (y != -1) c->y = y;
  if (width != -1) c->width = width;
  if (height != -1) c->height = height;
  if (flags != -1) c->flags = uint32_t(flags);
  if (rows != -1) c->rows = rows;
  if (columns != -1) c->columns = columns;
  if (!keep(normalOff)) c->normalOff = normalOff;
  if (!keep(hoverOff)) c->hoverOff = hoverOff;
  if (!keep(pressedOff)) c->pressedOff = pressedOff;
  if (!keep(alpha)) c->alpha = alpha;
  // The test has to come before setPieces, which would read eight entries through the marker
  // pointer.
  if (!keep(framePieces)) setPieces(c, framePieces);
  if (frameSize != -1) c->extent = frameSize;
  c->kind = Combo;
  // Clears what another kind may have left in the shared fields. The selection, the on-images,
  // shown and tooltip are left alone, so the combo keeps its choice unless a value is given below.
  c->value = c->highlight = c->hover = 0;
  c->position = c->total = c->page = c->thumb = c->orientation = c->dragOpacity = 0;
  c->onChange = c->onPress = c->onRelease = nullptr;
  c->dragX = c->dragY = 0;
  bool newTable = !keep(valueTable);
  if (newTable) {
    // The control owns its table, so the old one is released with std::free and must come from
    // malloc or a relative. Passing the table already in use is recognised here; freeing it would
    // leave the control with a dangling pointer.
    if (c->valueTable != valueTable) std::free(c->valueTable);
    c->valueTable = valueTable;
  }
  if (value != -1) {
    if (!newTable || !valueTable) {
      // With a kept table or none at all, the value is stored directly as the row, with no lookup.
      if (!valueTable || keep(valueTable)) c->selected = value;
    } else {
      // Searches with the row count already updated above, so a new table and its new length can
      // be passed together. A value that is not found leaves the selection unchanged, whereas
      // addCombo falls back to row 0.
      int32_t i = tableIndexOf(valueTable, c->rows, value);
      if (i >= 0) c->selected = i;
    }
  }
}

void resetMainScrollBar(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags,
                        int32_t id, int32_t position, int32_t total, int32_t page,
                        int32_t capLength, int32_t orientation, uint8_t* const images[6],
                        ChangeCallback onChange) {
  Control* c = inList(mainControls, id);
  if (!c) return;
  // Pulls the position back to the last full page: position 90 with page 20 and total 100 becomes
  // 80. When the page is longer than the total this gives a negative number, which the next line
  // turns into 0.
  if (position + page > total) position = total - page;
  if (total < page) position = 0;
  // initControl wipes the whole struct, so visibility and tooltip are saved here and put back
  // afterwards; otherwise the bar would vanish and lose its tooltip on each reset.
  int32_t shown = c->shown, tooltip = c->tooltip;
  initControl(c, ScrollBar, x, y, width, height, flags, id);
  c->shown = shown;
  c->tooltip = tooltip;
  fillScrollBar(c, position, total, page, capLength, orientation, images, onChange);
}

// Only the field changes and nothing is drawn, so the caller has to see to the repaint. The same
// holds for moveControl, setControlRect and setTooltip.
void showControl(ControlList* list, int32_t id, int32_t shown) {
  if (Control* c = inList(list, id)) c->shown = shown;
}

void moveControl(int32_t x, int32_t y, int32_t id) {
  if (Control* c = inList(mainControls, id)) {
    c->x = x;
    c->y = y;
  }
}

void setControlRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id) {
  if (Control* c = inList(mainControls, id)) {
    c->x = x;
    c->y = y;
    c->width = width;
    c->height = height;
  }
}

void setTooltip(int32_t id, int32_t textNumber) {
  if (Control* c = inList(mainControls, id)) c->tooltip = textNumber;
}

// Draws over the old look without erasing it first, unlike the knob and scroll bar setters.
void setControlValue(ControlList* list, int32_t id, int32_t value) {
  Control* c = inList(list, id);
  if (!c) return;
  c->value = value;
  redrawMain(list, id);
}

void setControlDisabled(ControlList* list, int32_t id, int32_t disabled) {
  Control* c = inList(list, id);
  if (!c) return;
  if (disabled) {
    // Only the one bit is set or cleared; the other flags passed when the control was made
    // survive.
    c->flags |= Disabled;
  } else {
    c->flags &= ~uint32_t(Disabled);
  }
  redrawMain(list, id);
}

void setKnobMinimum(int32_t id, int32_t value) {
  setRedrawnField(mainControls, id, &Control::position, value);
}

void setKnobMaximum(int32_t id, int32_t value) {
  setRedrawnField(mainControls, id, &Control::total, value);
}

void setKnobValue(ControlList* list, int32_t id, int32_t value) {
  setRedrawnField(list, id, &Control::page, value);
}

void setScrollPosition(ControlList* list, int32_t id, int32_t position) {
  Control* c = inList(list, id);
  if (!c) return;
  // The erase has to happen while the control still holds the old position and thumb.
  eraseMain(list, id);
  c->position = position;
  placeThumb(*c);
  redrawMain(list, id);
}

void setScrollRange(ControlList* list, int32_t id, int32_t page, int32_t position, int32_t total) {
  Control* c = inList(list, id);
  // A total of zero or less is refused before anything is erased, so the bar stays as it was.
  if (!c || total <= 0) return;
  eraseMain(list, id);
  // Everything fits on one page, so there is nothing to scroll; this branch also keeps total -
  // page from being zero in the divisions below.
  if (page >= total) {
    c->position = 0;
    c->thumb = 0;
  } else {
    // The thumb length depends on the new page and total, so it is measured on a copy that carries
    // them; the control itself receives both after the branch.
    Control probe = *c;
    probe.page = page;
    probe.total = total;
    int32_t track = scrollTrackLength(probe);
    int32_t n = scrollThumbLength(probe);
    // Holds the position at the last full page. With page 10, total 100, track 200 and caps of 5,
    // position 95 becomes 90, the thumb is 20 long, and its offset is 180 * 90 / 90 = 180, the end
    // of the track.
    c->position = std::min(position, total - page);
    c->thumb = int32_t(int64_t(track - n) * c->position / (total - page));
  }
  c->total = total;
  c->page = page;
  redrawMain(list, id);
}

void setSearchScrollTotal(int32_t id, int32_t total) {
  setRedrawnField(placeSearchControls, id, &Control::total, total);
}

void setTextFieldBuffer(int32_t id, char16_t* buffer, int32_t capacity) {
  Control* c = inList(mainControls, id);
  if (!c) return;
  // The former buffer is only let go, not freed, since it belongs to the caller. The new one must
  // outlive its use by the control.
  c->text = buffer;
  // Ends the text at the last unit whatever the buffer contains: capacity 16 writes index 15 and
  // leaves at most 15 units of text. A null buffer or a capacity of zero or less skips the write.
  if (buffer && capacity > 0) buffer[capacity - 1] = 0;
  c->capacity = capacity;
  redrawMain(mainControls, id);
}

void selectComboValue(ControlList* list, int32_t id, int32_t value) {
  Control* c = inList(list, id);
  if (!c) return;
  if (c->valueTable) {
    int32_t i = tableIndexOf(c->valueTable, c->rows, value);
    // A value missing from the table keeps the current selection; the control is redrawn all the
    // same.
    if (i >= 0) c->selected = i;
  } else {
    c->selected = value;
  }
  redrawMain(list, id);
}

void selectOption(GuiWindow* window, ControlList* list, int32_t id) {
  int32_t i = findControl(list, id);
  if (i < 0) return;
  // mainWindow can be null too; the values are then still switched and only the drawing is left
  // out.
  if (!window) window = mainWindow;
  const Control& c = list->items[i];
  // Counts back to the group's first member. For the control at index 7 with place 2 in a group of
  // 4, the group runs from 5 to 8, and only 7 is turned on.
  int32_t first = i - c.columns;
  int32_t size = c.rows;
  for (int32_t k = 0; k < size; ++k) {
    int32_t m = first + k;
    // Skips places outside the list, as happens when the list filled up before the whole group was
    // appended.
    if (m < 0 || m >= list->count) continue;
    list->items[m].value = m == i ? 1 : 0;
    if (window) drawControl(window, list->items, m);
  }
}

// A result of 0 may mean a stored zero or an unknown id; the getters below share this ambiguity.
int32_t controlValueOf(const ControlList* list, int32_t id) {
  return fieldOf(list, id, &Control::value);
}
int32_t scrollPositionOf(const ControlList* list, int32_t id) {
  return fieldOf(list, id, &Control::position);
}
int32_t scrollTotalOf(const ControlList* list, int32_t id) {
  return fieldOf(list, id, &Control::total);
}
int32_t knobValueOf(const ControlList* list, int32_t id) {
  return fieldOf(list, id, &Control::page);
}
int32_t selectedValueOf(const ControlList* list, int32_t id) {
  const Control* c = inList(list, id);
  if (!c) return 0;
  // The inverse of selectComboValue: a row inside the table is translated to its value, so row 1
  // of 5, 10, 20 gives 10. Without a table, or with a row outside it, the stored number itself is
  // returned.
  if (c->valueTable && c->selected >= 0 && c->selected < std::max(c->rows, 0))
    return c->valueTable[c->selected];
  return c->selected;
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(tabRowYSource)
