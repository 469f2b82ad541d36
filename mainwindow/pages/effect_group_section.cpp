// The Effects section shared by the head object, stopover object, stopover text, free object
// and free text pages. One block of controls per page, all relative to the page's base id: a
// selector list at the top, and below it the rows of the one effect the selector shows.
#include "mainwindow/pages/pages.h"

#include "gui/toolkit.h"
#include "mainwindow/mainwindow.h"

namespace {

// Indexes into the item's sixteen effect values.
enum EffectValue {
  RotateXOn, RotateXSpeed, RotateYOn, RotateYSpeed, RotateZOn, RotateZSpeed,
  BounceOn, BounceSpeed, BounceHeight, ScaleOn, ScaleSpeed, ScaleRange, ScaleMode,
  MoveAroundOn, MoveAroundSpeed, MoveAroundDistance
};

// One effect's controls, relative to the base: its panel group, its Off/On list, up to two
// knobs with their step buttons and value labels, the mode list of Scale, its captions.
struct EffectRows {
  int32_t group;
  int32_t onList;
  int32_t onValue;
  struct Knob {
    int32_t knob, lower, raise, label;
    int32_t value;
    bool hundredths;  // shown as the value / 100 with two decimals
  } knobs[2];
  int32_t knobCount;
  int32_t modeList;  // 0: none
  struct Caption {
    int32_t label, text;
  } captions[4];
  int32_t captionCount;
};

const EffectRows effectRows[6] = {
    {1, 1, RotateXOn, {{2, 3, 4, 1003, RotateXSpeed, false}, {}}, 1, 0,
     {{1001, 897}, {1002, 900}}, 2},
    {5, 5, RotateYOn, {{8, 6, 7, 1006, RotateYSpeed, false}, {}}, 1, 0,
     {{1004, 898}, {1005, 900}}, 2},
    {9, 9, RotateZOn, {{10, 11, 12, 1009, RotateZSpeed, false}, {}}, 1, 0,
     {{1007, 899}, {1008, 900}}, 2},
    {20, 20, BounceOn,
     {{21, 22, 23, 1022, BounceSpeed, false}, {24, 25, 26, 1024, BounceHeight, true}}, 2, 0,
     {{1020, 901}, {1021, 900}, {1023, 902}}, 3},
    {30, 30, ScaleOn,
     {{31, 32, 33, 1032, ScaleSpeed, false}, {34, 35, 36, 1034, ScaleRange, false}}, 2, 37,
     {{1030, 906}, {1031, 900}, {1033, 903}, {1035, 904}}, 4},
    {40, 40, MoveAroundOn,
     {{41, 42, 43, 1042, MoveAroundSpeed, false}, {44, 45, 46, 1044, MoveAroundDistance, true}},
     2, 0, {{1040, 907}, {1041, 900}, {1043, 908}}, 3},
};

constexpr int kSelectEffectText = 895;
constexpr int kIntPercentFormat = 463;        // "%d%%"
constexpr int kHundredthPercentFormat = 465;  // "%.2f%%"

// Draws the image of a control and greys it or not.
void drawGreyed(int32_t id, bool greyed) {
  setControlDisabled(mainControls, id, greyed ? 1 : 0);
  drawControlImage(mainWindow, mainControls, id);
}

}  // namespace

void fillEffectGroup(int32_t base, int32_t shown, const int16_t effects[16], bool greyed) {
  static const int16_t noValues[16] = {};
  if (!effects) effects = noValues;
  drawCaption(mainWindow, mainControls, base + 1000, textOf(kSelectEffectText), valueFont);
  showPanelGroup(base, 1);
  const bool known = shown >= 0 && shown < 6;
  // An unknown selector value shows the first entry rather than one the list does not have.
  selectComboValue(mainControls, base, known ? shown : 0);
  drawGreyed(base, greyed);
  if (!known) return;

  const EffectRows& rows = effectRows[shown];
  showPanelGroup(base + rows.group, 1);
  for (int32_t i = 0; i < rows.captionCount; ++i)
    drawCaption(mainWindow, mainControls, base + rows.captions[i].label,
                textOf(rows.captions[i].text), valueFont);
  // The Off/On state greys nothing: a switched-off effect keeps its knobs usable.
  selectComboValue(mainControls, base + rows.onList, effects[rows.onValue]);
  drawGreyed(base + rows.onList, greyed);
  for (int32_t i = 0; i < rows.knobCount; ++i) {
    const EffectRows::Knob& k = rows.knobs[i];
    setKnobValue(mainControls, base + k.knob, effects[k.value]);
    drawGreyed(base + k.knob, greyed);
    drawGreyed(base + k.lower, greyed);
    drawGreyed(base + k.raise, greyed);
  }
  if (rows.modeList) {
    selectComboValue(mainControls, base + rows.modeList, effects[ScaleMode]);
    drawGreyed(base + rows.modeList, greyed);
  }
  for (int32_t i = 0; i < rows.knobCount; ++i) {
    const EffectRows::Knob& k = rows.knobs[i];
    if (k.hundredths)
      formatLabelDouble(kHundredthPercentFormat, effects[k.value] / 100.0);
    else
      formatLabelInt(kIntPercentFormat, effects[k.value]);
    drawValueLabel(base + k.label, labelText);
  }
}
