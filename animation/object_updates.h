// The per-field updates of the scene objects of a route slot: its head object, its stopover
// objects and texts, and the free objects and texts; and the shared rules they apply (effect
// clock, bounce, pulse, circling, great-circle offsets, altitude curve, time windows).
#pragma once

#include <cstdint>

namespace TLV {
class Object;
}

// The waypoint whose head object is active at route time t of the current slot; -1 for none.
int32_t activeHeadObjectAt(double t);
// Hides every head object of the current slot but the one of waypoint `keep`.
void hideOtherHeadObjects(int32_t keep);
// Places, turns, sizes and fades the active head object of the current slot.
void updateHeadObject();
// Every stopover object and stopover text of the current slot.
void updateStopoverObjectsAndTexts();
// Every free object and free text that concerns the current slot.
void updateFreeObjectsAndTexts();

// Forgets the horizon tests kept for objects that stand still under a camera that stands still
// (the next update asks the globe for every object again).
void forgetHorizonMemos();

// Index of the head object found by the last update (-1 none).
extern int32_t activeHeadObjectIndex;
// The head object's yaw and roll of route 0 (degrees), for the camera that rides along.
extern double headObjectYaw, headObjectRoll;
// System timer value at start-up (the editor's effect clock starts there).
extern uint32_t programStartTime;

// Shared rules, exposed for the tests.
// The point `distance` metres from (latitude, longitude) in `bearing` degrees along a great
// circle of radius 6,378,137 m.
void greatCircleDestination(double latitude, double longitude, double distance, double bearing,
                            double& outLatitude, double& outLongitude);
// An altitude bent by the project's altitude curve (unchanged when the curve is off).
double altitudeOnCurve(double altitude);
// The effect clock E of the current slot: field milliseconds in output, real time otherwise,
// divided by 1.5.
double effectClock();
// Bounce value b and scale pulse p of the animation effects at clock E.
double bounceValue(double speed, double clock);
double scalePulse(bool on, double speed, double range, int32_t mode, double clock);
// The bearing of the move-around effect in degrees at clock E.
double moveAroundBearing(double speed, double clock);
// Horizontal position of a screen-fixed record at `percent` of the view (x) and vertical at
// `latitudePercent` (y, 100 at the top edge is y 0), divided by the pixel aspect factor `f`.
double screenFixedY(double latitudePercent, double viewHeight, double f);

// The time window of a record linked to a waypoint with key time K, at slot time t with
// `units` route units per field. Returns 0 hidden, 1 shown without fade, 2 fading in, 3 fading
// out; writes the fade level for kinds 1..3 (0..255 for kind 1, 0..1 for 2 and 3).
int32_t timeWindow(double K, double t, double units, int32_t fadeInKind, int32_t fadeInTime,
                   int32_t stopTime, int32_t fadeOutKind, int32_t fadeOutTime, bool textRule,
                   double& level);
