// Compact copies of the free object and free text fields that the field update reads.
#include "animation/free_table.h"

#include <algorithm>
#include <cstring>

#include "animation/field_evaluation.h"
#include "animation/point_table.h"
#include "model/project_settings.h"

namespace {
struct KeptFree {
  FreeTable table;
  bool built = false;
  uint64_t stamp = 0;
  uint32_t checkedGeneration = 0;
};
KeptFree kept;

int32_t objectCount() { return std::clamp<int32_t>(projectSettings.freeObjectCount, 0, kMaxFreeObjects); }
int32_t textCount() { return std::clamp<int32_t>(projectSettings.freeTextCount, 0, kMaxFreeTexts); }

void build(KeptFree& k) {
  FreeTable& t = k.table;
  t.objectCount = objectCount();
  t.textCount = textCount();
  for (int32_t j = 0; j < t.objectCount; ++j) fillFreeObjectEntry(freeObjects[j], t.objects[j]);
  for (int32_t j = 0; j < t.textCount; ++j) fillFreeTextEntry(freeTexts[j], t.texts[j]);
  k.built = true;
}

bool stillValid(const KeptFree& k) {
  const FreeTable& t = k.table;
  if (!k.built || k.stamp != recordsChangeStamp() || t.objectCount != objectCount() ||
      t.textCount != textCount())
    return false;
  // The panels and the drags in the view change the current object and text in place without
  // recording a step: they are read again on every field.
  const int32_t object = projectSettings.currentFreeObject, text = projectSettings.currentFreeText;
  if (object >= 0 && object < t.objectCount) {
    FreeObjectEntry fresh;
    fillFreeObjectEntry(freeObjects[object], fresh);
    if (std::memcmp(&fresh, &t.objects[object], sizeof fresh) != 0) return false;
  }
  if (text >= 0 && text < t.textCount) {
    FreeTextEntry fresh;
    fillFreeTextEntry(freeTexts[text], fresh);
    if (std::memcmp(&fresh, &t.texts[text], sizeof fresh) != 0) return false;
  }
  return true;
}
}  // namespace

void fillFreeObjectEntry(const FreeObject& r, FreeObjectEntry& e) {
  // Cleared first, so that entries compare byte for byte (padding included).
  std::memset(&e, 0, sizeof e);
  e.kind = r.kind;
  e.animationOn = r.animationOn;
  e.size = r.size;
  e.screenFixed = r.screenFixed;
  e.autoRotate = r.autoRotate;
  e.sizeStatic = r.sizeStatic;
  e.fadeInTime = r.fadeInTime;
  e.fadeInKind = r.fadeInKind;
  e.stopTime = r.stopTime;
  e.fadeOutTime = r.fadeOutTime;
  e.fadeOutKind = r.fadeOutKind;
  e.linkedPointId = r.linkedPointId;
  e.poolFlags = r.object.flags;
  e.longitude = r.longitude;
  e.latitude = r.latitude;
  e.altitude = r.altitude;
  e.rotX = r.rotX;
  e.rotY = r.rotY;
  e.rotZ = r.rotZ;
  e.baseSize = r.baseSize;
  std::memcpy(e.effects, r.effects, sizeof e.effects);
}

void fillFreeTextEntry(const FreeText& r, FreeTextEntry& e) {
  std::memset(&e, 0, sizeof e);
  e.linkedPointId = r.linkedPointId;
  e.fontStyle = r.fontStyle;
  e.align = r.align;
  e.screenFixed = r.screenFixed;
  e.autoRotate = r.autoRotate;
  // The number of text lines up to the last one that is not empty.
  int16_t L = 5;
  while (L > 0 && r.lines[L - 1][0] == 0) --L;
  e.lineCount = L;
  e.fadeInTime = r.fadeInTime;
  e.fadeInKind = r.fadeInKind;
  e.stopTime = r.stopTime;
  e.fadeOutTime = r.fadeOutTime;
  e.fadeOutKind = r.fadeOutKind;
  e.longitude = r.longitude;
  e.latitude = r.latitude;
  e.altitude = r.altitude;
  e.rotX = r.rotX;
  e.rotY = r.rotY;
  e.rotZ = r.rotZ;
  std::memcpy(e.effects, r.effects, sizeof e.effects);
}

const FreeTable* fieldFreeTable() {
  if (fieldInProgress != 1) return nullptr;
  KeptFree& k = kept;
  const uint64_t stamp = recordsChangeStamp();
  if (k.checkedGeneration == fieldGeneration && k.stamp == stamp) return &k.table;
  if (!stillValid(k)) build(k);
  k.stamp = stamp;
  k.checkedGeneration = fieldGeneration;
  return &k.table;
}
