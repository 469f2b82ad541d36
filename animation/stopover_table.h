// The fields of the stopover objects and texts that the per-field update reads, copied from
// the 2,304-byte waypoint records into one compact entry per waypoint that asks for an object
// or a text. Read from the records, a full route costs a dozen scattered cache lines per
// waypoint and field; read from the entries, three or four lines in a row.
//
// The entries of a slot are kept across fields and checked once per field like the point table
// (point_table.h): against the model's change count and the animation's change notes, the
// slot's point count and record pointers, and the record of the slot's current point, which the
// panels change in place. Any difference rebuilds them from the records.
#pragma once

#include <cstdint>

#include "model/route_slots.h"

struct StopoverEntry {
  int32_t point;
  // The stopover object.
  uint8_t objectKind, animationOn;
  int16_t sizeStatic, objectSize, autoRotate;
  int16_t fadeInTime, fadeInKind, stopTime, fadeOutTime, fadeOutKind;
  uint32_t poolFlags;
  double orbit, distance, altitude, rotX, rotY, rotZ, modelRadius;
  int16_t objectEffects[16];
  // The stopover text.
  int16_t textOn;
  int8_t textStyle, textAlign;
  int16_t textOrientation, textLines;
  int16_t textFadeInKind, textFadeOutKind, textFadeInTime, textStopTime, textFadeOutTime;
  double textOrbit, textDistance, textAltitude, textRotX, textRotY, textRotZ;
  int16_t textEffects[16];
};

struct StopoverTable {
  int32_t count = 0;  // entries in use
  StopoverEntry entries[kMaxPoints];
  // The entry of each waypoint, -1 for a waypoint that asks for neither object nor text.
  int16_t entryOf[kMaxPoints];
};

// The entry a waypoint record gives (point index set by the caller).
void fillStopoverEntry(const Waypoint& w, StopoverEntry& e);

// Whether a record asks for a stopover object (kind 1 or 2) or a stopover text (flag 1).
inline bool asksForStopoverItem(const Waypoint& w) {
  return w.stopoverObjectKind == 1 || w.stopoverObjectKind == 2 || w.stopoverTextOn == 1;
}

// The entries of a route slot while setAnimationFrame runs, checked and if need be rebuilt once
// per field; null outside a field evaluation and for the camera slot.
const StopoverTable* fieldStopoverTable(int32_t slot);
