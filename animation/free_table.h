// The fields of the free objects and free texts that the per-field update reads, copied from
// the records (904 and 528 bytes, read at five to eight places each) into compact entries
// that lie in a row.
//
// The entries are kept across fields and checked once per field: against the model's change
// count and the animation's change notes, the record counts, and the records of the current
// free object and free text, which the panels and the drags in the view change in place. Any
// difference rebuilds them from the records.
#pragma once

#include <cstdint>

#include "model/free_objects.h"

struct FreeObjectEntry {
  uint8_t kind, animationOn;
  int16_t size, screenFixed, autoRotate, sizeStatic;
  int16_t fadeInTime, fadeInKind, stopTime, fadeOutTime, fadeOutKind;
  int32_t linkedPointId;
  uint32_t poolFlags;
  double longitude, latitude, altitude, rotX, rotY, rotZ, baseSize;
  int16_t effects[16];
};

struct FreeTextEntry {
  int32_t linkedPointId;
  int16_t fontStyle, align, screenFixed, autoRotate, lineCount;
  int16_t fadeInTime, fadeInKind, stopTime, fadeOutTime, fadeOutKind;
  double longitude, latitude, altitude, rotX, rotY, rotZ;
  int16_t effects[16];
};

struct FreeTable {
  int32_t objectCount = 0, textCount = 0;
  FreeObjectEntry objects[kMaxFreeObjects];
  FreeTextEntry texts[kMaxFreeTexts];
};

void fillFreeObjectEntry(const FreeObject& record, FreeObjectEntry& e);
void fillFreeTextEntry(const FreeText& record, FreeTextEntry& e);

// The entries while setAnimationFrame runs, checked and if need be rebuilt once per field; null
// outside a field evaluation.
const FreeTable* fieldFreeTable();
