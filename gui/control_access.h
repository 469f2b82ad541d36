// Making controls and working on them by identifier: the append operations of every control
// kind, the re-initialising operations, the by-id setters and getters, and the callback types.
#pragma once

#include <cstdint>

#include "gui/control_list.h"
#include "gui/gui_window.h"

// Callback types stored in a control's onChange, onPress and onRelease slots.
using ChangeCallback = void (*)();
using KnobCallback = void (*)(Control* controls, int32_t id, int32_t value);
using DeltaCallback = void (*)(Control* controls, int32_t id, int32_t dx, int32_t dy);
// x is pointer-sized: with code 64 it carries the address of a PickerDescription.
using AreaCallback = void (*)(Control* controls, int32_t index, int32_t code, intptr_t x, int32_t y,
                              int32_t controlX, int32_t controlY, int32_t eventKind);
using DropCallback = int32_t (*)(Control* controls, int32_t source, int32_t target, int32_t code);
using DragAreaCallback = int32_t (*)(Control* controls, int32_t index, int32_t code, int32_t x,
                                     int32_t y);
struct DragImage;
// Kept in a drag source's onRelease slot: fills the picture a drag from control `index` carries;
// pixels stay null when there is nothing to drag. The caller frees them with std::free.
using DragImageCallback = void (*)(DragImage& image, Control* controls, int32_t index);

// The y of the main window's tab row (set by the main window layout; 0 until then). addTab
// places every tab there.
extern const int32_t* tabRowYSource;

// ---- appending ------------------------------------------------------------------------------
// Each appends one hidden control while the list has room (a full list ignores the call).

void addButton(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
               uint32_t flags, int32_t id, uint8_t* normalOff, uint8_t* hoverOff,
               uint8_t* pressedOff, uint8_t* alpha);
// Any of the image-cross-fade kinds with three images (PlainButton, HoverArea, RelativeDrag).
void addImageControl(ControlList* list, int32_t kind, int32_t x, int32_t y, int32_t width,
                     int32_t height, uint32_t flags, int32_t id, uint8_t* normalOff,
                     uint8_t* hoverOff, uint8_t* pressedOff, uint8_t* alpha);
// A Slider: knob image in the off slots, knob offset (`page`), largest offset (`extent`).
void addSlider(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
               uint32_t flags, int32_t id, int32_t offset, int32_t maximum, int32_t orientation,
               uint8_t* normal, uint8_t* hover, uint8_t* pressed, uint8_t* alpha,
               ChangeCallback onChange);
void addToggle(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
               uint32_t flags, int32_t id, int32_t value, uint8_t* const images[6],
               uint8_t* alpha);
void addOptionButton(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
                     uint32_t flags, int32_t id, int32_t value, int32_t indexInGroup,
                     int32_t groupSize, uint8_t* const images[6], uint8_t* alpha);
// A Tab of mainControls; y is always the tab row, whatever is passed.
void addTab(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags, int32_t id,
            int32_t value, int32_t indexInGroup, int32_t groupSize, uint8_t* const images[6],
            uint8_t* alpha);
void addLabel(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
              uint32_t flags, int32_t id);
void addArea(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
             uint32_t flags, int32_t id);
void addMouseArea(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t flags, int32_t id, AreaCallback onChange, AreaCallback onPress,
                  AreaCallback onRelease);
// A DragSource with its drop callback and the source of its drag image (none: a press on it is
// only ever a click).
void addDragSource(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
                   uint32_t flags, int32_t id, int32_t dragOpacity, DropCallback onChange,
                   DragImageCallback dragImage = nullptr);
// A DragArea of the given list (addMainDragArea: of mainControls).
void addDragArea(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint32_t flags, int32_t id, int32_t dragOpacity, DropCallback onChange,
                 DragAreaCallback onPress);
void addMainDragArea(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags,
                     int32_t id, int32_t dragOpacity, DropCallback onChange,
                     DragAreaCallback onPress);
// Total 0 is stored as 1; the thumb offset follows from position, page and total.
void addScrollBar(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t flags, int32_t id, int32_t position, int32_t total, int32_t page,
                  int32_t capLength, int32_t orientation, uint8_t* const images[6],
                  ChangeCallback onChange);
// The drop-down sheets (on-images) are filled later by the skin builders. With a value table
// (owned by the control from here on) the initial value selects the first matching entry.
void addCombo(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
              uint32_t flags, int32_t id, int32_t value, int32_t rows, int32_t columns,
              uint8_t* normalOff, uint8_t* hoverOff, uint8_t* pressedOff, uint8_t* alpha,
              const uint8_t* const framePieces[8], int32_t frameSize, int32_t* valueTable);
// A GridPicker: item sheets in the off slots, columns x rows cells of the control's size.
void addGridPicker(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
                   uint32_t flags, int32_t id, int32_t selected, int32_t rows, int32_t columns,
                   uint8_t* normalSheet, uint8_t* hoverSheet, uint8_t* pressedSheet,
                   uint8_t* alpha);
void addKnob(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
             uint32_t flags, int32_t id, int32_t minimum, int32_t maximum, int32_t value,
             int32_t frames, int32_t orientation, uint8_t* normal, uint8_t* hover,
             uint8_t* pressed, uint8_t* alpha, KnobCallback onChange);
// The buffer stays the caller's; capacity counts the terminator (at most 1024).
void addTextField(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t flags, int32_t id, char16_t* text, int32_t capacity, GuiFont* font,
                  uint32_t textColour, uint32_t backgroundColour,
                  const uint8_t* const framePieces[8], int32_t margin);

// ---- re-initialising ---------------------------------------------------------------------------

// Makes the control with this id a Combo again; every argument given as -1 keeps its setting
// (pointers: the value (pointer)-1). A value table other than -1 replaces (and frees) the old one.
void resetCombo(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t height,
                int64_t flags, int32_t id, int32_t value, int32_t rows, int32_t columns,
                uint8_t* normalOff, uint8_t* hoverOff, uint8_t* pressedOff, uint8_t* alpha,
                const uint8_t* const* framePieces, int32_t frameSize, int32_t* valueTable);
// The "keep this setting" pointer argument of resetCombo.
template <typename T>
inline T* keepSetting() {
  return reinterpret_cast<T*>(intptr_t(-1));
}
// Makes the control with this id of mainControls a ScrollBar as addScrollBar would, with the
// position clamped into the range first.
void resetMainScrollBar(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags,
                        int32_t id, int32_t position, int32_t total, int32_t page,
                        int32_t capLength, int32_t orientation, uint8_t* const images[6],
                        ChangeCallback onChange);

// ---- by identifier (an unknown id does nothing; getters return 0 for it) ----------------------

void showControl(ControlList* list, int32_t id, int32_t shown);
void moveControl(int32_t x, int32_t y, int32_t id);
void setControlRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
void setTooltip(int32_t id, int32_t textNumber);
void setControlValue(ControlList* list, int32_t id, int32_t value);
void setControlDisabled(ControlList* list, int32_t id, int32_t disabled);
void setKnobMinimum(int32_t id, int32_t value);
void setKnobMaximum(int32_t id, int32_t value);
void setKnobValue(ControlList* list, int32_t id, int32_t value);
void setScrollPosition(ControlList* list, int32_t id, int32_t position);
// Total must be positive (a non-positive one does nothing).
void setScrollRange(ControlList* list, int32_t id, int32_t page, int32_t position, int32_t total);
void setSearchScrollTotal(int32_t id, int32_t total);
void setTextFieldBuffer(int32_t id, char16_t* buffer, int32_t capacity);
void selectComboValue(ControlList* list, int32_t id, int32_t value);
// Turns the option group of the control on at it and off elsewhere, drawing each member into
// the window (null: the main window).
void selectOption(GuiWindow* window, ControlList* list, int32_t id);

int32_t controlValueOf(const ControlList* list, int32_t id);
int32_t scrollPositionOf(const ControlList* list, int32_t id);
int32_t scrollTotalOf(const ControlList* list, int32_t id);
int32_t knobValueOf(const ControlList* list, int32_t id);
int32_t selectedValueOf(const ControlList* list, int32_t id);

// ---- geometry shared by drawing and the event fetch --------------------------------------

// Track length of a scroll bar along its axis (0 for an orientation without one).
int32_t scrollTrackLength(const Control& c);
// Thumb length: page x track / total, at least 2 x cap + 1, at most the track.
int32_t scrollThumbLength(const Control& c);
// Whether the orientation is a horizontal one (0, 3), a vertical one (1, 4).
inline bool isHorizontal(int32_t orientation) { return orientation == 0 || orientation == 3; }
inline bool isVertical(int32_t orientation) { return orientation == 1 || orientation == 4; }
