// Route timing: key times on the 0..20,000 axis of every slot, film length, waypoint frames,
// and the ease of a slot's time by its acceleration and braking percentages.
#pragma once

#include <cstdint>

#include "model/route_slots.h"

// The moving part of every slot spans this many time units, whatever the film length.
constexpr int32_t routeTimeUnits = 20000;

// The current time of each slot in time units (index 10: the camera).
extern double routeTimes[kSlotCount];
// The current frame of the editor, the player and the timeline.
extern int32_t playPosition;
// Each waypoint's position along its slot's path in time units (first 0, last 20,000).
extern double waypointPathPositions[kSlotCount][kMaxPoints];

// Writes the key times and path positions of projectSettings.currentSlot. The camera slot is
// timed here only in Manual mode; slots of fewer than two points are left unchanged.
void computeRouteTiming();
// computeRouteTiming for all eleven slots; restores currentSlot.
void computeAllSlotTiming();

// Stage frames, pauses and stops of the current slot, in frames.
int32_t sumStageDurations();
int32_t sumPauses();
int32_t sumStops();
// The frames of the stage that contains waypoint `index` of the current slot; 0 when empty.
int32_t stageDurationAt(int32_t index);
// The film length in frames: the longest visible route, and the camera track in Manual mode.
int32_t animationLength();
// The frame at which the current slot reaches its current waypoint.
int32_t currentWaypointFrame();
// Lowers playPosition to the film length when it lies beyond it.
void clampPlayPosition();
// After an edit: regenerates the camera track, clamps playPosition and re-times every slot.
void recomputeTiming();

// projectSettings.currentSlot, or 0 when it holds no valid slot.
int32_t currentSlotIndex();

// Bend the current route slot's (or the camera's) routeTimes entry by the acceleration and
// braking of its current ease segment.
void easeRouteTime();
void easeCameraTime();

// Frees every waypoint record of a slot and nulls the pointers.
void freeSlotWaypoints(int32_t slot);
// One zero-filled waypoint record, or null when memory is exhausted.
Waypoint* newWaypointRecord();
