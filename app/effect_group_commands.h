// The effect groups of the five animated item kinds: the head object (3400), the stopover
// object (3200) and the stopover text (3300) of the current waypoint, the current free object
// (3000) and the current free text (3100). One block of controls per kind, ids base + n.
#pragma once

#include <cstdint>

// The sixteen effect values of an item, in the order rotateXOn .. moveAroundDistance.
enum EffectValueIndex : int32_t {
  EffectRotateXOn, EffectRotateXSpeed, EffectRotateYOn, EffectRotateYSpeed, EffectRotateZOn,
  EffectRotateZSpeed, EffectBounceOn, EffectBounceSpeed, EffectBounceHeight, EffectScaleOn,
  EffectScaleSpeed, EffectScaleRange, EffectScaleMode, EffectMoveAroundOn,
  EffectMoveAroundSpeed, EffectMoveAroundDistance
};

// The storage of value `value` of the item that group `base` edits now, or null when there is
// no such item (no current free object, free text or waypoint) or base is not a group's.
int16_t* effectValueOf(int32_t base, int32_t value);

// The undo action code of value `value` of group `base` (0 for an unknown pair).
int32_t effectUndoCode(int32_t base, int32_t value);

// What a knob of a group does with a new value (its value-changed handler and its step
// buttons): records the undo step, stores the value into the item, draws the knob's value
// label and renders the view. `knob` is the knob's id; nothing for an id that is no knob of a
// group or without a current item.
void setEffectKnobValue(int32_t knob, int32_t value);

// Handles the selector, the Off/On and mode lists (LeftDown) and the step buttons (LeftUp) of
// the five groups; true when (kind, id) was one of them.
bool onEffectGroupCommand(int32_t kind, int32_t id);
