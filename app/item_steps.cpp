/*
 * Applies the input of a settings control to a value the caller owns. Each change pushes its undo
 * step first, so that step holds the state before the change, then reads the control from
 * mainControls and writes through a reference. Selectors can rebuild the side panel, switches
 * invalidate the view, and knobs only report whether the value changed.
 */
#include "app/item_steps.h"

#include "dialogs/gallery_free_objects.h"
#include "globe/editor_view.h"
#include "gui/control_access.h"
#include "mainwindow/mainwindow.h"
#include "model/undo.h"

void chooseFade(int32_t undo, int32_t combo, int16_t& kind, int16_t& time) {
  pushUndo(undo);
  const int32_t chosen = selectedValueOf(mainControls, combo);
  kind = int16_t(chosen);
  time = int16_t(chosen != 0 ? oneSecondOfFrames() : 0);
  refreshSidePanel();
}

void chooseAutoRotate(int32_t undo, int32_t combo, int16_t& autoRotate, double& rotX,
                      double& rotY, double& rotZ) {
  pushUndo(undo);
  autoRotate = int16_t(selectedValueOf(mainControls, combo));
  // Choosing no rotation keeps the manual angles and skips the rebuild.
  if (autoRotate != 0) {
    rotX = rotY = rotZ = 0;
    refreshSidePanel();
  }
}

void setFromSwitch(int32_t undo, int32_t id, uint8_t& field) {
  pushUndo(undo);
  field = uint8_t(controlValueOf(mainControls, id));
  invalidateView();
}

void setFromSwitch(int32_t undo, int32_t id, int16_t& field) {
  pushUndo(undo);
  field = int16_t(controlValueOf(mainControls, id));
  invalidateView();
}

bool stepValue(int32_t undo, int32_t knob, int32_t& value, int32_t minimum, int32_t maximum,
               bool plus) {
  pushUndo(undo);
  if (plus ? value >= maximum : value <= minimum) return false;
  value += plus ? 1 : -1;
  setKnobValue(mainControls, knob, value);
  return true;
}

KnobInput readKnobRow(const KnobRow& row, int32_t id, int32_t current, bool pressStores,
                      int32_t& value) {
  if (id != row.knob && id != row.minus && id != row.plus) return KnobInput::Other;
  if (id == row.knob) {
    if (!pressStores) return KnobInput::Unchanged;
    pushUndo(row.undo);
    value = knobValueOf(mainControls, id);
    return KnobInput::Changed;
  }
  // The step starts from `current`, so at a bound `value` still comes back valid: 10 with a
  // maximum of 10 gives Unchanged and 10.
  value = current;
  return stepValue(row.undo, row.knob, value, row.minimum, row.maximum, id == row.plus)
             ? KnobInput::Changed
             : KnobInput::Unchanged;
}
