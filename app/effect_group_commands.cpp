// The effect groups of the five animated item kinds: which effect the section shows, the
// Off/On and mode lists, and the knobs' step buttons. The values live in the items (the free
// object and free text records, the waypoint's three runs); the selectors in the project.
#include "app/effect_group_commands.h"

#include "app/ui_services.h"
#include "globe/editor_view.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "model/model.h"
#include "model/undo_actions.h"

namespace {

constexpr int32_t kBases[5] = {ctl::FreeObjectEffectCombo, ctl::FreeTextEffectCombo,
                               ctl::StopObjectEffectCombo, ctl::StopTextEffectCombo,
                               ctl::HeadObjectEffectCombo};

int32_t groupIndexOf(int32_t base) {
  for (int32_t g = 0; g < 5; ++g)
    if (kBases[g] == base) return g;
  return -1;
}

// Undo codes by value (rows) and group (columns, in the order of kBases).
constexpr int32_t kUndoCodes[16][5] = {
    {undo::FreeObjectRotateXOn, undo::FreeTextRotateXOn, undo::StopObjectRotateXOn,
     undo::StopTextRotateXOn, undo::HeadObjectRotateXOn},
    {undo::FreeObjectRotateXSpeed, undo::FreeTextRotateXSpeed, undo::StopObjectRotateXSpeed,
     undo::StopTextRotateXSpeed, undo::HeadObjectRotateXSpeed},
    {undo::FreeObjectRotateYOn, undo::FreeTextRotateYOn, undo::StopObjectRotateYOn,
     undo::StopTextRotateYOn, undo::HeadObjectRotateYOn},
    {undo::FreeObjectRotateYSpeed, undo::FreeTextRotateYSpeed, undo::StopObjectRotateYSpeed,
     undo::StopTextRotateYSpeed, undo::HeadObjectRotateYSpeed},
    {undo::FreeObjectRotateZOn, undo::FreeTextRotateZOn, undo::StopObjectRotateZOn,
     undo::StopTextRotateZOn, undo::HeadObjectRotateZOn},
    {undo::FreeObjectRotateZSpeed, undo::FreeTextRotateZSpeed, undo::StopObjectRotateZSpeed,
     undo::StopTextRotateZSpeed, undo::HeadObjectRotateZSpeed},
    {undo::FreeObjectBounceOn, undo::FreeTextBounceOn, undo::StopObjectBounceOn,
     undo::StopTextBounceOn, undo::HeadObjectBounceOn},
    {undo::FreeObjectBounceSpeed, undo::FreeTextBounceSpeed, undo::StopObjectBounceSpeed,
     undo::StopTextBounceSpeed, undo::HeadObjectBounceSpeed},
    {undo::FreeObjectBounceHeight, undo::FreeTextBounceHeight, undo::StopObjectBounceHeight,
     undo::StopTextBounceHeight, undo::HeadObjectBounceHeight},
    {undo::FreeObjectScaleOn, undo::FreeTextScaleOn, undo::StopObjectScaleOn,
     undo::StopTextScaleOn, undo::HeadObjectScaleOn},
    {undo::FreeObjectScaleSpeed, undo::FreeTextScaleSpeed, undo::StopObjectScaleSpeed,
     undo::StopTextScaleSpeed, undo::HeadObjectScaleSpeed},
    {undo::FreeObjectScaleRange, undo::FreeTextScaleRange, undo::StopObjectScaleRange,
     undo::StopTextScaleRange, undo::HeadObjectScaleRange},
    {undo::FreeObjectScaleMode, undo::FreeTextScaleMode, undo::StopObjectScaleMode,
     undo::StopTextScaleMode, undo::HeadObjectScaleMode},
    {undo::FreeObjectOrbitOn, undo::FreeTextOrbitOn, undo::StopObjectOrbitOn,
     undo::StopTextOrbitOn, undo::HeadObjectOrbitOn},
    {undo::FreeObjectOrbitSpeed, undo::FreeTextOrbitSpeed, undo::StopObjectOrbitSpeed,
     undo::StopTextOrbitSpeed, undo::HeadObjectOrbitSpeed},
    {undo::FreeObjectOrbitDistance, undo::FreeTextOrbitDistance, undo::StopObjectOrbitDistance,
     undo::StopTextOrbitDistance, undo::HeadObjectOrbitDistance},
};

// A knob of a group: its offset from the base, its step buttons, its value, its bounds and its
// value label (offset from the base), shown as a percentage or as hundredths of one.
struct EffectKnob {
  int32_t knob, lower, raise, value, minimum, maximum, label;
  bool hundredths;
};
constexpr EffectKnob kEffectKnobs[9] = {
    {2, 3, 4, EffectRotateXSpeed, -200, 200, 1003, false},
    {8, 6, 7, EffectRotateYSpeed, -200, 200, 1006, false},
    {10, 11, 12, EffectRotateZSpeed, -200, 200, 1009, false},
    {21, 22, 23, EffectBounceSpeed, -200, 200, 1022, false},
    {24, 25, 26, EffectBounceHeight, 0, 10000, 1024, true},
    {31, 32, 33, EffectScaleSpeed, -200, 200, 1032, false},
    {34, 35, 36, EffectScaleRange, 0, 200, 1034, false},
    {41, 42, 43, EffectMoveAroundSpeed, -200, 200, 1042, false},
    {44, 45, 46, EffectMoveAroundDistance, 0, 10000, 1044, true}};

// The lists: offset from the base and the value each stores.
constexpr struct { int32_t offset, value; } kLists[7] = {
    {1, EffectRotateXOn}, {5, EffectRotateYOn},  {9, EffectRotateZOn},  {20, EffectBounceOn},
    {30, EffectScaleOn},  {37, EffectScaleMode}, {40, EffectMoveAroundOn}};

int16_t& shownSetting(int32_t base) {
  ProjectSettings& p = projectSettings;
  switch (base) {
    case 3000: return p.freeObjectEffectShown;
    case 3100: return p.freeTextEffectShown;
    case 3200: return p.stopoverObjectEffectShown;
    case 3300: return p.stopoverTextEffectShown;
    default: return p.headObjectEffectShown;
  }
}

Waypoint* currentWaypointRecord() {
  const int32_t slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= 10) return nullptr;
  const int32_t index = projectSettings.currentPoint[slot];
  if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return nullptr;
  return waypoints[slot][index];
}

// Splits a control id into its group's base and the offset from it.
bool splitId(int32_t id, int32_t& base, int32_t& offset) {
  for (int32_t b : kBases)
    if (id >= b && id <= b + 46) {
      base = b;
      offset = id - b;
      return true;
    }
  return false;
}

void drawKnobLabel(int32_t base, const EffectKnob& k, int32_t value) {
  if (k.hundredths)
    formatLabelDouble(465, value / 100.0);
  else
    formatLabelInt(463, value);
  drawValueLabel(base + k.label, labelText);
}

}  // namespace

int16_t* effectValueOf(int32_t base, int32_t value) {
  if (value < 0 || value >= 16) return nullptr;
  const ProjectSettings& p = projectSettings;
  switch (base) {
    case 3000:
      if (p.currentFreeObject < 0 || p.currentFreeObject >= p.freeObjectCount ||
          p.currentFreeObject >= kMaxFreeObjects)
        return nullptr;
      return &freeObjects[p.currentFreeObject].effects[value];
    case 3100:
      if (p.currentFreeText < 0 || p.currentFreeText >= p.freeTextCount ||
          p.currentFreeText >= kMaxFreeTexts)
        return nullptr;
      return &freeTexts[p.currentFreeText].effects[value];
    case 3200:
    case 3300:
    case 3400: {
      Waypoint* w = currentWaypointRecord();
      if (!w) return nullptr;
      const WaypointEffectItem item = base == 3200   ? StopoverObjectEffects
                                      : base == 3300 ? StopoverTextEffects
                                                     : HeadObjectEffects;
      return &w->effects[waypointItemEffectIndex(item, value)];
    }
    default: return nullptr;
  }
}

int32_t effectUndoCode(int32_t base, int32_t value) {
  const int32_t g = groupIndexOf(base);
  if (g < 0 || value < 0 || value >= 16) return 0;
  return kUndoCodes[value][g];
}

void setEffectKnobValue(int32_t knob, int32_t value) {
  int32_t base = 0, offset = 0;
  if (!splitId(knob, base, offset)) return;
  for (const EffectKnob& k : kEffectKnobs) {
    if (k.knob != offset) continue;
    int16_t* field = effectValueOf(base, k.value);
    if (!field) return;
    pushUndo(effectUndoCode(base, k.value));
    *field = int16_t(value < k.minimum ? k.minimum : value > k.maximum ? k.maximum : value);
    drawKnobLabel(base, k, *field);
    invalidateView();
    refreshView(0);
    return;
  }
}

bool onEffectGroupCommand(int32_t kind, int32_t id) {
  int32_t base = 0, offset = 0;
  if (!splitId(id, base, offset)) return false;
  if (kind == Combo && offset == 0) {
    // Which effect the section shows: a page setting, without an undo step.
    shownSetting(base) = int16_t(selectedValueOf(mainControls, id));
    refreshSidePanel();
    return true;
  }
  if (kind == Combo) {
    for (const auto& list : kLists) {
      if (list.offset != offset) continue;
      int16_t* field = effectValueOf(base, list.value);
      if (!field) return true;
      pushUndo(effectUndoCode(base, list.value));
      *field = int16_t(selectedValueOf(mainControls, id));
      refreshSidePanel();
      invalidateView();
      return true;
    }
    return false;
  }
  if (kind != Button) return false;
  for (const EffectKnob& k : kEffectKnobs) {
    if (offset != k.lower && offset != k.raise) continue;
    // The step starts from the stored value, not from the knob; at a bound nothing happens
    // and no undo step is left.
    const int16_t* field = effectValueOf(base, k.value);
    if (!field) return true;
    const int32_t v = *field;
    if (offset == k.lower ? v <= k.minimum : v >= k.maximum) return true;
    const int32_t next = offset == k.lower ? v - 1 : v + 1;
    setKnobValue(mainControls, base + k.knob, next);
    // The knob's own handler when the control set gave it one, else the same steps here.
    Control* knob = controlById(mainControls, base + k.knob);
    if (knob && knob->onChange)
      reinterpret_cast<KnobCallback>(knob->onChange)(mainControls->items, base + k.knob, next);
    else
      setEffectKnobValue(base + k.knob, next);
    return true;
  }
  return false;
}
