// The knobs of the Texts tab's pages, the stopover text's and the free texts': each sets one
// field of the text's record (a position or angle, or a frame count) and has two step buttons,
// one and two ids above the knob.
#pragma once

#include <cstddef>
#include <cstdint>

#include "globe/editor_view.h"
#include "gui/control_access.h"
#include "mainwindow/mainwindow.h"
#include "model/undo.h"

enum class TextKnobLabel { Timecode, Degrees, Hundredths };
constexpr TextKnobLabel kTime = TextKnobLabel::Timecode, kDegrees = TextKnobLabel::Degrees,
                        kHundredths = TextKnobLabel::Hundredths;

template <typename Record>
struct TextKnob {
  int32_t knob;
  double Record::*doubleField;
  int16_t Record::*frameField;
  int32_t minimum, maximum, undoCode, label;
  TextKnobLabel format;
  bool pressStores, rendersView;
};

// A value truncated toward zero into the int range (0 for NaN).
int32_t truncatedKnobValue(double v);
// The value label of a knob: a timecode, whole degrees or hundredths.
void drawTextKnobLabel(int32_t label, TextKnobLabel format, double value);

// The value of a knob's field (a frame count reads unsigned, as the knob shows it).
template <typename Record>
double textKnobValue(const Record& r, const TextKnob<Record>& k) {
  return k.doubleField ? r.*k.doubleField : double(uint16_t(r.*k.frameField));
}

template <typename Record>
void storeTextKnob(Record& r, const TextKnob<Record>& k, double v) {
  if (k.doubleField)
    r.*k.doubleField = v;
  else
    r.*k.frameField = int16_t(truncatedKnobValue(v));
}

// A step button of one of `knobs`: one unit down or up on `record`. At a bound nothing happens:
// a step that changes nothing leaves no undo step and does not mark the project modified.
// False when `id` is no step button of them; true without a record.
template <typename Record, size_t N>
bool stepTextKnob(const TextKnob<Record> (&knobs)[N], int32_t id, Record* record) {
  for (const TextKnob<Record>& k : knobs) {
    if (id != k.knob + 1 && id != k.knob + 2) continue;
    if (!record) return true;
    const bool down = id == k.knob + 1;
    const double v = textKnobValue(*record, k);
    if (down ? v <= k.minimum : v >= k.maximum) return true;
    pushUndo(k.undoCode);
    storeTextKnob(*record, k, down ? v - 1 : v + 1);
    const double now = textKnobValue(*record, k);
    setKnobValue(mainControls, k.knob, truncatedKnobValue(now));
    drawTextKnobLabel(k.label, k.format, now);
    if (k.rendersView) invalidateView();
    return true;
  }
  return false;
}

// The press of a knob whose press stores its value once more; false for any other id.
template <typename Record, size_t N>
bool pressTextKnob(const TextKnob<Record> (&knobs)[N], int32_t id, Record* record) {
  for (const TextKnob<Record>& k : knobs) {
    if (id != k.knob || !k.pressStores) continue;
    if (!record) return true;
    pushUndo(k.undoCode);
    storeTextKnob(*record, k, knobValueOf(mainControls, id));
    drawTextKnobLabel(k.label, k.format, textKnobValue(*record, k));
    invalidateView();
    return true;
  }
  return false;
}
