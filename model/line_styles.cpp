// Allocation and access of the line-style slots.
#include "model/line_styles.h"

namespace {
// Treats the parallel lineStyle arrays of projectSettings as slots, with lineStyleUsed deciding
// which are taken. Allocation writes a full default style at once, so the slot is claimed on
// return; reads and writes then move whole styles, and bad indices are caught here.
bool validSlot(int32_t slot) { return slot >= 0 && slot < kLineStyleSlots; }
}  // namespace

int32_t allocLineStyleSlot() {
  ProjectSettings& p = projectSettings;
  for (int32_t i = 0; i < kLineStyleSlots; ++i) {
    // Any value other than 1 counts as free.
    if (p.lineStyleUsed[i] == 1) continue;
    LineStyle s{};
    s.body = {static_cast<int16_t>(p.mountainsOn == 1 ? 2 : 0), 0, 0, 0, 1000, 1000};
    s.object1 = {0, 0, 2, 0, 1000, 1000};
    s.object2 = {1, 0, 2, 0, 1000, 1000};
    s.color1 = 0xFFFFFF00;
    s.color2 = 0xFFFF0000;
    s.spacing = 930;
    s.used = 1;
    writeLineStyle(i, s);
    return i;
  }
  return -1;
}

void freeLineStyleSlot(int32_t slot) {
  // Only the flag changes; the old style stays in the arrays until the slot is allocated again.
  if (validSlot(slot)) projectSettings.lineStyleUsed[slot] = 0;
}

LineStyle readLineStyle(int32_t slot) {
  LineStyle s{};
  // A bad index yields an all-zero style, whose used is 0.
  if (!validSlot(slot)) return s;
  const ProjectSettings& p = projectSettings;
  s.editedObject = p.lineStyleEditedObject[slot];
  s.bodyKind = p.lineStyleBodyKind[slot];
  s.body = p.lineStyleBody[slot];
  s.object1 = p.lineStyleObject1[slot];
  s.object2 = p.lineStyleObject2[slot];
  s.color1 = p.lineStyleColor1[slot];
  s.color2 = p.lineStyleColor2[slot];
  s.dash = p.lineStyleDash[slot];
  s.spacing = p.lineStyleSpacing[slot];
  s.used = p.lineStyleUsed[slot];
  return s;
}

void writeLineStyle(int32_t slot, const LineStyle& s) {
  if (!validSlot(slot)) return;
  ProjectSettings& p = projectSettings;
  p.lineStyleEditedObject[slot] = s.editedObject;
  p.lineStyleBodyKind[slot] = s.bodyKind;
  p.lineStyleBody[slot] = s.body;
  p.lineStyleObject1[slot] = s.object1;
  p.lineStyleObject2[slot] = s.object2;
  p.lineStyleColor1[slot] = s.color1;
  p.lineStyleColor2[slot] = s.color2;
  p.lineStyleDash[slot] = s.dash;
  p.lineStyleSpacing[slot] = s.spacing;
  // The flag is stored like any other field, so writing a style with used = 0 frees the slot.
  p.lineStyleUsed[slot] = s.used;
}
