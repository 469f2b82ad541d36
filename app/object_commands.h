// The Objects tab's commands: the head object, stopover object, free objects and drag-and-drop
// pages. The dialogs they open are reached through a table, so the commands can be driven
// without a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/pool_object_ref.h"

// The dialogs of the Objects tab's commands (defaults: the program's own dialogs over the main
// window's client area).
struct ObjectCommandDialogs {
  // The object selection dialog on `ref` (its result bits, 0 when cancelled).
  int32_t (*chooseObject)(PoolObjectRef* ref, int32_t placementFlag, double longitude,
                          double latitude);
  // The picture file dialog starting at `path` (fileDialogPathSize units); true on OK with
  // the chosen path in `path`.
  bool (*choosePicture)(char16_t* path);
  // A themed message box with a UI text; returns its result bits.
  int32_t (*ask)(int32_t textNumber, int32_t flags);
  // The colour requester on a tint (no transparency); its result.
  int32_t (*chooseTint)(uint32_t* colour);
};
extern ObjectCommandDialogs objectCommandDialogs;

// The head-object and stopover-object pages' controls (object_commands.cpp).
bool onPointObjectCommand(int32_t kind, int32_t id);
// The free-object and drag-and-drop pages' controls (object_free_commands.cpp).
bool onFreeObjectCommand(int32_t kind, int32_t id);

// Shared by both files.
namespace object_commands {
// Formats a value label: "%d" style with an int, "%.2f%%" of value / 100, or a timecode.
void drawIntLabel(int32_t label, int32_t textNumber, int32_t value);
void drawHundredthsLabel(int32_t label, double value);
void drawTimecodeLabel(int32_t label, int32_t frames);
// Picture dialog starting in the folder of `start` (cut after its last separator); on OK the
// path is also stored as the last picture path. Returns the chosen path or an empty string.
std::u16string choosePictureFrom(const char16_t* start, size_t capacity);
// The reference radius of a chosen catalogue object: real size (result bit 0x10) or the model.
double chosenObjectRadius(const PoolObjectRef& ref, int32_t result, double modelRadius);

void refreshAndInvalidate();
// A value label by its format: 463 "%d%%", 464 "%d°", 465 hundredths, 0 a timecode.
void drawKnobLabel(int32_t label, int32_t text, double value);
}  // namespace object_commands
