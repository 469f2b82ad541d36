// Services of the globe view and the scene that the animation engine calls. The program wires
// them at start-up; until then (and in tests) a stand-in keeps a viewpoint of its own.
#pragma once

#include <cstdint>

struct AnimationHooks {
  // The current camera in the terms of setViewpoint: latitude, longitude, internal distance,
  // heading, pitch plus 90 and roll (degrees). A camera closer than range 500 is lifted to 500.
  void (*getViewpoint)(double& latitude, double& longitude, double& distance, double& heading,
                       double& pitchPlus90, double& roll);
  // Places the camera at once (no flight).
  void (*setViewpoint)(double latitude, double longitude, double distance, double heading,
                       double pitchPlus90, double roll, bool rederiveFrame);
  // Whether the route object of a route slot exists; a slot without one has no film length.
  bool (*routeObjectExists)(int32_t slot);
  // The sky model's calendar time (normalised like a C calendar conversion).
  void (*setSkyCalendarTime)(int32_t year, int32_t month, int32_t day, int32_t hour,
                             int32_t minute, int32_t second);
  // The point where the sun stands in the zenith, radians.
  void (*setSunPosition)(double latitude, double longitude);
  // Pasting a waypoint: removes and deletes the stopover object, head object and stopover text
  // of a waypoint and nulls their table entries.
  void (*releaseWaypointObjects)(int32_t slot, int32_t index);
  // Pasting a waypoint: builds its head object and stopover object from their kinds, adds them
  // to the scene and stores them in their tables.
  void (*buildWaypointObjects)(int32_t slot, int32_t index);
  // Sets the marker kind of a control point of a route object.
  void (*setControlPointKind)(int32_t slot, int32_t index, int32_t kind);
};

extern AnimationHooks animationHooks;

// Puts every hook back to its stand-in.
void resetAnimationHooks();

