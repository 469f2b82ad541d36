// The steps the settings pages of placed items share (stopover and free objects, stopover and
// free texts): fade selectors, the automatic rotation, switches and knobs with step buttons.
#pragma once

#include <cstdint>

// A fade selector: the undo step, the chosen kind, and a fade of one second with a kind (none
// without); the panel is rebuilt for the time's knob.
void chooseFade(int32_t undo, int32_t combo, int16_t& kind, int16_t& time);
// The automatic-rotation selector: the undo step and the choice; a rotation that turns by
// itself starts from no manual rotation (the panel is rebuilt then).
void chooseAutoRotate(int32_t undo, int32_t combo, int16_t& autoRotate, double& rotX,
                      double& rotY, double& rotZ);
// A switch of the settings: the undo step, its state into `field`, and a redraw.
void setFromSwitch(int32_t undo, int32_t id, uint8_t& field);
void setFromSwitch(int32_t undo, int32_t id, int16_t& field);

// A knob with its two step buttons, undo step, value label (format by the caller) and bounds.
struct KnobRow {
  int32_t knob, minus, plus, undo, label, text, minimum, maximum;
};
// A step button: the undo step, then one step within the bounds and the knob set to it; false
// at a bound (the undo step is recorded all the same).
bool stepValue(int32_t undo, int32_t knob, int32_t& value, int32_t minimum, int32_t maximum,
               bool plus);
enum class KnobInput { Other, Unchanged, Changed };
// What `id` does to a row: Other when it is none of the row's controls; Changed with the new
// value for a knob press (with its undo step; Unchanged when `pressStores` is false) or for a
// step from `current` (Unchanged at a bound).
KnobInput readKnobRow(const KnobRow& row, int32_t id, int32_t current, bool pressStores,
                      int32_t& value);
