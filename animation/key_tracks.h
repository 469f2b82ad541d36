// Evaluation of key tracks at a time: route tracks, camera tracks, camera preset curves and the
// head-object values, plus small queries of the camera track and of route 1's extent.
#pragma once

#include <cstdint>

#include "model/route_slots.h"

// One curve of a camera perspective preset: a key count and up to 64 keys.
struct PresetCurve {
  int32_t count;
  uint8_t reserved4[4];
  TrackKey keys[64];
};

constexpr int kCameraPresetCount = 9;
// cameraPresetCurves[preset][curve]: curve 0 distance, 1 pitch, 2 heading, 3 roll.
extern PresetCurve cameraPresetCurves[kCameraPresetCount][4];

// The value of one key segment at position x (shared by every evaluator). `prev` and `next`
// may be null when the segment has no neighbour on that side.
double evaluateSegment(const TrackKey& start, double startPos, const TrackKey& end, double endPos,
                       const TrackKey* prev, double prevPos, const TrackKey* next, double nextPos,
                       double x);

// Track 0..14 of projectSettings.currentSlot at its routeTimes entry, on the path axis.
double evaluateRouteTrack(int32_t track);
// Track 0..14 of the camera slot at routeTimes[10], skipping keys of kind 6.
double evaluateCameraTrack(int32_t track);
// One preset curve at `time`; an empty curve gives `fallback`.
double evaluatePresetCurve(int32_t preset, int32_t curve, double time, double fallback);
// Track 11 of the current slot over the keys of head-object points only.
double evaluateHeadAltitudeTrack();
// A track of the current slot for the head object that starts at or before waypoint `index`.
double evaluateHeadObjectTrack(int32_t track, int32_t index);

// The last camera key (track 0) whose time is at most `time`; -1 when there is none.
int32_t cameraKeyIndexAt(int32_t time);
// The time of day in minutes ((year * 365 + day) * 1440 + minute) at the camera time.
double cameraTimeOfDayAt(int32_t index);
// Centre and spans of route slot 0's waypoints (longitude, latitude; degrees).
void routeCentre(double& longitude, double& latitude);
void routeExtent(double& longitudeSpan, double& latitudeSpan);
// Deselects every camera point.
void clearCameraPointSelection();
