// The control record, its kinds and flags, and the flat control lists that windows and dialogs
// own; controls are found by identifier with a linear search in list order.
#pragma once

#include <cstddef>
#include <cstdint>

struct GuiFont;

enum ControlKind : int32_t {
  Button = 0, Slider = 1, Toggle = 2, GridPicker = 3, PlainButton = 4, OptionButton = 5,
  Area = 6, MouseArea = 7, DragSource = 8, Label = 9, ScrollBar = 10, Combo = 11,
  RotaryKnob = 12, HoverArea = 13, DragArea = 14, TextField = 15, RelativeDrag = 16, Tab = 17
};

enum ControlFlags : uint32_t {
  Fade = 0x1, Disabled = 0x4, DropTarget = 0x8, HoverFrame = 0x10, NoHover = 0x20,
  RightPicker = 0x40, TextLeft = 0x400, TextCentre = 0x800, TextRight = 0x1000,
  DigitsOnly = 0x10000, DigitsAndPoint = 0x20000
};

struct Control {
  int32_t shown;
  int32_t x, y, width, height;
  int32_t kind;
  uint32_t flags;
  int32_t id;
  int32_t value;
  int32_t highlight;
  int32_t hover;
  // Images: RGB, 3 bytes per pixel, rows from the top; their use depends on the kind.
  uint8_t* normalOff;
  uint8_t* hoverOff;
  uint8_t* pressedOff;
  uint8_t* normalOn;
  uint8_t* hoverOn;
  uint8_t* pressedOn;
  uint8_t* alpha;
  int32_t position, total, extent, page, thumb, orientation, columns, rows, dragOpacity, selected;
  void* onChange;
  void* onPress;
  void* onRelease;
  int32_t* valueTable;
  int32_t dragX, dragY;
  char16_t* text;
  int32_t capacity;
  GuiFont* font;
  uint32_t textColour, backgroundColour;
  const uint8_t* framePieces[8];
  int32_t tooltip;
};

// The record keeps the program's 288-byte layout (x86-64): controls are copied and cleared
// as whole records, and callers index the image slots and callbacks by these places.
static_assert(sizeof(Control) == 288, "Control record size");
static_assert(offsetof(Control, normalOff) == 48, "Control image slots");
static_assert(offsetof(Control, onChange) == 144, "Control callbacks");
static_assert(offsetof(Control, tooltip) == 280, "Control tooltip");

struct ControlList {
  int32_t capacity;
  int32_t count;
  Control* items;
};

// The main window's list (capacity 1500), made by the application at start-up.
extern ControlList* mainControls;

// The start screen's and the place search dialog's lists while they exist (set by their owners).
extern ControlList* startScreenControls;
extern ControlList* placeSearchControls;

// A list of `capacity` zeroed control slots and count 0; null when memory runs out.
ControlList* newControlList(int32_t capacity);

// Frees the slots and the list; the controls' images, text buffers and value tables stay with
// their owners. Null does nothing.
void freeControlList(ControlList* list);

// Index of the first control with this identifier, -1 when there is none (or no list).
int32_t findControl(const ControlList* list, int32_t id);

// The first control with this identifier, null when there is none.
Control* controlById(ControlList* list, int32_t id);
