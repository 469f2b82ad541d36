// The waypoint fields that the per-field walks read (timing, pause effects, head-object kinds),
// copied from the 2,304-byte records into a compact table per slot. A field of a full project
// walks the same few fields of thousands of records several times; read from the table they
// take a few bytes each instead of a cache line per field and record.
//
// The table is kept across fields while the project does not change. It is checked once per
// field: against the model's change count (edits, undo, loads, resets), the animation's own
// change notes (timing, route samples, camera track), the point count and every record pointer
// of the slot, and the records of the slot's current and last point (which the panels change
// in place). Any difference rebuilds it from the records.
#pragma once

#include <cstdint>

#include "model/route_slots.h"

struct PointTable {
  enum Flags : uint8_t {
    present = 1,           // the record exists
    stopover = 2,          // a stopover point
    arrivalCounts = 4,     // stopover with an arrival effect: its arrival pause counts
    departureCounts = 8,   // stopover with a departure effect: its departure pause counts
    headActiveBefore = 16, // a head object is active after points 0 .. i-1
  };
  int32_t count = 0;
  // Sum of the stage frames S and the field count F = 2 x (S + pauses + stops) of the slot.
  int32_t stageFrames = 0, fieldCount = 0;
  uint8_t flags[kMaxPoints];
  int16_t headKind[kMaxPoints];
  int16_t arrivalEffect[kMaxPoints], departureEffect[kMaxPoints];
  int32_t arrivalPause[kMaxPoints], departurePause[kMaxPoints];
  uint16_t stopFrames[kMaxPoints];
  int32_t acceleration[kMaxPoints], braking[kMaxPoints];
  // Searches among the head points (stopover points with a head-object kind other than 0):
  // the first index >= i that is one (of any kind, of a kind other than 3, of kind 1, 2 or 3,
  // of kind 3), `count` when there is none; and the last index <= i of a kind other than 4, -1
  // when there is none.
  int16_t nextHead[kMaxPoints + 1], nextHeadNot3[kMaxPoints + 1];
  int16_t nextHeadStartOrChange[kMaxPoints + 1], nextHeadChange[kMaxPoints + 1];
  int16_t lastHeadNot4[kMaxPoints];

  bool isHead(int32_t i) const { return has(i, stopover) && headKind[i] != 0; }

  bool has(int32_t i, Flags f) const { return (flags[i] & f) != 0; }
};

// The table of a slot while setAnimationFrame runs, checked and if need be rebuilt once per
// field; null outside a field evaluation, where callers read the records themselves.
const PointTable* fieldPointTable(int32_t slot);

// The model's change count and the animation's change notes in one value: data derived from
// the records and kept across fields is rebuilt when it differs from the stamp it was built at.
uint64_t recordsChangeStamp();

// Marks every table out of date (timing recomputed, route samples cleared, camera track made).
void notePointTablesStale();
