// The film at one field: the scene time, the screen overlays, every visible route with its line
// and objects, the free objects and texts, and the camera; and the phase and fade values that
// the object updates of the slot being evaluated read.
#pragma once

#include <cstdint>

#include "model/route_slots.h"

enum RoutePhase : int32_t {
  phaseStop = 0,
  phaseMoving = 1,
  phaseDeparturePause = 2,
  phaseArrivalPause = 3,
};

// Results of the slot just evaluated (each slot overwrites them before its object updates).
extern int32_t routePhase;
extern int32_t phaseWaypointIndex;
// Progress of the pause being played: 0..255 for effect 1, 0..1 for effects 2 and 3.
extern double fadeLevel;
extern int32_t arrivalFadeKind;
extern int32_t departureFadeKind;
extern int32_t stopPastHalf;
extern int32_t inStopPhase;
extern int32_t headObjectStopFlag;
// Time units per field of the slot being evaluated.
extern double unitsPerField;
// field x unitsPerField of each slot, before pauses and stops are taken off.
extern double rawRouteTimes[kSlotCount];
// The field's time in milliseconds (the same for every slot).
extern double fieldMilliseconds[kSlotCount];
// currentSlot at the start of setAnimationFrame.
extern int32_t savedCurrentSlot;
// Counts the calls of setAnimationFrame; work that gives the same result for every slot of one
// field (unlinked free objects, the waypoint-id index, the camera height) is done once per count.
extern uint32_t fieldGeneration;
// 1 while setAnimationFrame runs (the per-field caches are used only then).
extern int32_t fieldInProgress;

// 1 while frames are rendered for output (exporters, previews, players, the editor's refresh);
// the output rules of the route line and the object updates apply only then.
extern int32_t outputRenderActive;
// 1 while a preview frame is rendered.
extern int32_t previewRenderActive;
// Added to the globe's scene time of every field after field 0 and of every exported frame;
// setAnimationFrame puts it back to 0 at field 0.
extern double sceneTimeOffset;
// The waypoint whose stop was last reported while the film is set, -1 none; every export
// forgets it before its first frame.
extern int32_t reportedStopWaypoint;

// Sets the whole film to field `field` (two fields per frame). `exact` is handed to the camera
// evaluation. Never fails; a field beyond a slot's length shows the slot's last field.
void setAnimationFrame(int32_t field, int32_t exact);
// Evaluates projectSettings.currentSlot at its field `field`; `cameraPoint` is the camera point
// whose section ends at this frame, or -1 (camera slot only).
void updateRouteAtField(int32_t field, int32_t exact, int32_t cameraPoint);

// The height the route lines get above the ground for a camera range (metres): 5 m, more when
// the camera is very close (the line-lift rule of the camera step).
double routeLineAltitudeForRange(double range);

// The editor's effect clock: milliseconds of the system timer. A test sets a clock of its own
// here, so that bouncing and pulsing objects stand still at a chosen moment.
struct FieldHooks {
  uint32_t (*milliseconds)();
};
extern FieldHooks fieldHooks;
void resetFieldHooks();

// Distance (metres) from a geographic point to the camera and the cosine between the point's
// local up and the direction to the camera (1 at distance 0). Without a globe the camera stands
// straight above the engine's viewpoint on a sphere of the WGS84 equatorial radius.
void distanceToCamera(double latitude, double longitude, double altitude, double& distance,
                      double& cosine);

// The camera range in metres (at least 500), read from the view.
double currentCameraRange();
