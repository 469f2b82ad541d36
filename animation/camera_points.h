// Camera points: the points of the camera track (slot 10), the camera's current values, the
// selection, the copy buffer, and the operations that add, remove, select, copy and paste them.
#pragma once

#include <cstdint>

#include "model/route_slots.h"

// The camera's current values (degrees; the distance on the internal zoom scale).
extern double cameraLongitude, cameraLatitude, cameraDistance, cameraPitch, cameraHeading,
    cameraRoll;
// The current camera point's settings as the camera panel shows them.
extern int16_t cameraPointStop;
extern int32_t cameraPointAcceleration, cameraPointBraking;
extern uint8_t cameraPointHasTime;
// The sun time of the panel's sun knobs.
extern int16_t sunTimeMinute, sunTimeDay, sunTimeYear;

// 1 = the camera point is selected (multi-selection of the camera strip).
extern uint8_t cameraPointSelection[kMaxPoints];
// Each camera point's position along the route in time units (0 .. 20,000).
extern double cameraPointPathPositions[kMaxPoints];

// The one copy buffer for a waypoint (kind 0) or camera settings (kind 1).
struct PointClipboard {
  Waypoint point;
  TrackKey keys[kTrackCount];
  int32_t kind;
};
extern PointClipboard pointClipboard;

int32_t cameraPointCount();
int32_t selectedCameraPointCount();
// Makes `index` the current and only selected camera point.
void selectCameraPoint(int32_t index);
// Appends a point made from the current values whose section ends at playPosition; 0 (nothing
// changed) when the track is empty or full or memory is exhausted.
int32_t appendCameraPoint(int32_t stopover, double time);
// Inserts such a point at `index`; 0 when the track is full, index is -1 or memory is exhausted.
int32_t insertCameraPoint(int32_t index, int32_t stopover, double time);
// Removes a camera point; later points keep their arrival frames.
void deleteCameraPoint(int32_t index);
// On the Camera tab: copies the current values and the current point's settings.
void copyCameraPoint();
// Pastes the copy buffer (a waypoint outside the Camera tab, camera settings on it).
void pasteCameraPointSettings();
// The camera point at which the camera arrives exactly at `frame`, else -1.
int32_t cameraPointEndingAt(int32_t frame);
// The first section-ending camera point reached at or after playPosition; the count when none.
int32_t cameraPointAtCurrentFrame();
// The frame at which the camera arrives at the current camera point; 0 for an empty track.
int32_t currentCameraPointFrame();
void freeCameraPreview(int32_t index);
void freeCameraPreviews();

// After a project load: the camera's values from the first camera key and point, and the play
// position at the first camera point.
void takeCameraStartState();
