// Stand-ins for the view and scene services that the program wires at start-up.
#include "animation/animation_hooks.h"

#include <algorithm>

#include "animation/camera_points.h"
#include "animation/camera_track.h"
#include "animation/route_timing.h"
#include "animation/scene_objects.h"
#include "animation/undo_services.h"
#include "globe/distance_mapping.h"
#include "model/model_hooks.h"

namespace {
// Without a globe the engine still needs a viewpoint to read and restore.
struct StandInView {
  // A pitchPlus90 of 90 stands for pitch 0, and 500 is the nearest distance a read will report.
  double latitude = 0, longitude = 0, distance = 500, heading = 0, pitchPlus90 = 90, roll = 0;
} standInView;

void standInGetViewpoint(double& lat, double& lon, double& dist, double& heading, double& pitch,
                         double& roll) {
  // Lifts the stored distance itself: after a set with 200, the read gives 500 and the view keeps
  // 500.
  standInView.distance = std::max(standInView.distance, 500.0);
  lat = standInView.latitude;
  lon = standInView.longitude;
  dist = standInView.distance;
  heading = standInView.heading;
  pitch = standInView.pitchPlus90;
  roll = standInView.roll;
}

void standInSetViewpoint(double lat, double lon, double dist, double heading, double pitch,
                         double roll, bool) {
  // The rederive flag is ignored, and the distance is stored as given; the limit of 500 is applied
  // at the next read.
  standInView = {lat, lon, dist, heading, pitch, roll};
}

// Every slot counts as having a route object, so film lengths can be computed without a scene.
bool standInRouteObjectExists(int32_t) { return true; }
void standInCalendar(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void standInSun(double, double) {}
void standInSlotIndex(int32_t, int32_t) {}
void standInMarker(int32_t, int32_t, int32_t) {}
}  // namespace

AnimationHooks animationHooks;

void resetAnimationHooks() {
  // The stored viewpoint goes back to its defaults too, so one test's camera does not leak into
  // the next.
  standInView = StandInView();
  // The order must match the fields of AnimationHooks; standInSlotIndex fills both the release and
  // the build hook.
  animationHooks = AnimationHooks{standInGetViewpoint, standInSetViewpoint, standInRouteObjectExists,
                                  standInCalendar,     standInSun,          standInSlotIndex,
                                  standInSlotIndex,    standInMarker};
}

namespace {
struct InitialHooks {
  // Runs during static initialisation, after animationHooks above it, so the pointers are set
  // before main starts.
  InitialHooks() { resetAnimationHooks(); }
} initialHooks;
}  // namespace
