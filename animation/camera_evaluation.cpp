// Camera evaluation: the camera track at the camera time (calm movement, exact points, the
// interpolated camera, following route 1), the editor's camera, flights and view switching.
#include "animation/camera_evaluation.h"

#include <algorithm>
#include <cmath>

#include "animation/camera_points.h"
#include "animation/camera_track.h"
#include "animation/great_circle.h"
#include "animation/key_tracks.h"
#include "animation/overlays.h"
#include "animation/route_line.h"
#include "animation/route_timing.h"
#include "animation/scene_objects.h"
#include "animation/sun_position.h"
#include "globe/distance_mapping.h"
#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/scene_settings.h"
#include "globe/view_picks.h"
#include "globe/viewpoint.h"
#include "model/project_settings.h"
#include "platform/clock.h"
#include "platform/hook_registry.h"
#include "scene/itinerary.h"

// Turns the camera track into a viewpoint, the camera panel's values and a sun time.
// evaluateCameraAt does this for rendering at routeTimes[cameraTrackSlot], evaluateCameraNow for
// the editor at playPosition or the current point; both fill cameraLongitude and its companions
// and hand them to applyView. The evaluators they call take their input from globals (route times,
// current slot, current point), so code here swaps those globals for a moment and must put them
// back. The remaining functions start flights and set up the view and the route lines after a tab
// change, before a dialog or after opening a project.
int32_t& renderFromCameraTrack = cameraViewRender;
uint8_t cameraTrackViewpointPending = 0;
FlyToState flyTo = {};

namespace {
void noArgs() {}
void noInt(int32_t) {}
}  // namespace

CameraViewHooks cameraViewHooks;

void resetCameraViewHooks() {
  // Empty functions instead of null pointers let switchViewForTab and leavePlayback call the hooks
  // without testing them.
  cameraViewHooks = CameraViewHooks{noArgs, noArgs, noInt, noArgs, noInt, noArgs};
}

namespace {
struct InitialCameraViewHooks {
  InitialCameraViewHooks() { resetCameraViewHooks(); }
} initialCameraViewHooks;

ProjectSettings& ps() { return projectSettings; }

// The outer and the inner cloud layer are shown and hidden together.
void showClouds(bool shown) {
  setCloudsVisible(shown);
  setCloudUndersideVisible(shown);
}

int32_t cameraCount() {
  // Clamped so that key and waypoint indexes below this count stay inside the tables whatever
  // count is stored.
  return std::clamp<int32_t>(keyTracks[cameraTrackSlot].tracks[0].count, 0, kMaxPoints);
}

double keyValue(int32_t track, int32_t index) {
  return keyTracks[cameraTrackSlot].tracks[track].keys[index].value;
}

double startTimeMinutes() {
  // Times are minutes in a calendar of 365-day years without leap days. Year 2013, day 10, minute
  // 90 gives (734745 + 10) * 1440 + 90 = 1058047290. The three converters and writeSunTime must
  // keep to the same scheme.
  return (double(ps().sunStartYear) * 365.0 + ps().sunStartDay) * 1440.0 + ps().sunStartMinute;
}

double panelTimeMinutes() {
  return (double(sunTimeYear) * 365.0 + sunTimeDay) * 1440.0 + sunTimeMinute;
}

double pointTimeMinutes(const Waypoint* w) {
  return (double(w->sunYear) * 365.0 + w->sunDay) * 1440.0 + w->sunMinute;
}

// The camera's values from one camera point's keys of tracks 2..7.
void valuesFromKey(int32_t i) {
  cameraLongitude = keyValue(2, i);
  cameraLatitude = keyValue(3, i);
  cameraDistance = keyValue(4, i);
  cameraPitch = keyValue(5, i);
  cameraHeading = keyValue(6, i);
  cameraRoll = keyValue(7, i);
}

void viewValuesAtCameraTime() {
  // Longitude and latitude are left out because they may come from the track, from the calm
  // average or from route 1.
  cameraDistance = evaluateCameraTrack(4);
  cameraPitch = evaluateCameraTrack(5);
  cameraHeading = evaluateCameraTrack(6);
  cameraRoll = evaluateCameraTrack(7);
}

// The camera track's own position at routeTimes[10].
void trackPosition(double& longitude, double& latitude) {
  // With lineCalculation 1 the position comes from the camera point table, which is requested
  // first; otherwise longitude and latitude are evaluated as two separate tracks.
  if (ps().lineCalculation == 1) {
    buildCameraPointTable();
    double h;
    cameraGreatCirclePosition(longitude, latitude, h);
  } else {
    longitude = evaluateCameraTrack(2);
    latitude = evaluateCameraTrack(3);
  }
}

// Route 1's position at time t (the camera follows the route).
void routePosition(double t, double& longitude, double& latitude) {
  // The route evaluators work on the current slot and its route time, so both are set to route 1
  // and the wanted time here and restored at the end.
  const int32_t keptSlot = ps().currentSlot;
  const double keptTime = routeTimes[0];
  ps().currentSlot = 0;
  routeTimes[0] = t;
  // Must run after the slot switch, so that the table is built for route 1 and not for the slot
  // being edited.
  if (ps().lineCalculation == 1 && routeSamplesBuilt[0] == 0) buildRoutePointTable();
  if (ps().lineCalculation == 1) {
    double h;
    routeGreatCirclePosition(longitude, latitude, h);
  } else {
    longitude = evaluateRouteTrack(0);
    latitude = evaluateRouteTrack(1);
  }
  routeTimes[0] = keptTime;
  ps().currentSlot = keptSlot;
}

struct PointSettings {
  int32_t stop = 0, acceleration = 0, braking = 0;
};

PointSettings settingsOf(int32_t cameraPoint) {
  PointSettings p;
  // An index outside the points, such as -1 for "no point arrives here", yields zeros, which
  // applyView then writes to the panel values.
  if (cameraPoint < 0 || cameraPoint >= cameraCount()) return p;
  const Waypoint* w = waypoints[cameraTrackSlot][cameraPoint];
  if (!w) return p;
  p.stop = w->stopFrames;
  p.acceleration = w->accelerationPercent;
  p.braking = w->brakingPercent;
  return p;
}

void writeSunTime(double T) {
  // Converting a NaN or an infinity to int16_t would be undefined behaviour.
  if (!std::isfinite(T)) T = 0.0;
  // The inverse of the converters above, with 525600 = 365 * 1440. 1058047290 gives year 2013,
  // leaves 14490 minutes, hence day 10 and minute 90. floor, unlike truncation, keeps day and
  // minute non-negative for negative times: -1 becomes year -1, day 364, minute 1439.
  const double year = std::floor(T / 525600.0);
  const double day = std::floor((T - year * 525600.0) / 1440.0);
  const double minute = std::floor(T - (year * 365.0 + day) * 1440.0);
  sunTimeYear = static_cast<int16_t>(year);
  sunTimeDay = static_cast<int16_t>(day);
  sunTimeMinute = static_cast<int16_t>(minute);
}

void applyView(double T, const PointSettings& p) {
  writeSunTime(T);
  cameraPointStop = static_cast<int16_t>(p.stop);
  cameraPointAcceleration = p.acceleration;
  cameraPointBraking = p.braking;
  // Must be raised before setViewpoint, so that the new viewpoint is recognised as coming from the
  // camera track while it is being applied.
  cameraTrackViewpointPending = 1;
  // Only the distance passed on is lifted to 500; cameraDistance keeps the value of the track.
  setViewpoint(cameraLatitude, cameraLongitude, std::max(500.0, cameraDistance), cameraHeading,
               cameraPitch, cameraRoll, true);
}

// The sum of the camera slot's stage frames.
int32_t cameraStageFrames() {
  const int32_t kept = ps().currentSlot;
  // The sum is taken over the current slot, hence the short switch to the camera slot.
  ps().currentSlot = cameraTrackSlot;
  const int32_t S = sumStageDurations();
  ps().currentSlot = kept;
  return S;
}

// The position averaged over a window of the film around t, longitudes unwound.
void calmPosition(double t) {
  double w = double(routeTimeUnits);
  const int32_t S = cameraStageFrames();
  double fps = ps().frameRate;
  if (!(fps > 0.0) || !std::isfinite(fps)) fps = 25.0;
  // For S above 0 this comes to routeTimeUnits * fps / S, the track time of one second of film if
  // S frames fill the track. With 25 fps and S = 500 it is 5 % of routeTimeUnits; calmMovement 1
  // then leaves 1.25 %, 2 a third of the 5 %, and other values the whole. The window reaches this
  // far to both sides of t.
  w = (S != 0 ? routeTimeUnits / (2.0 * S) : double(routeTimeUnits)) * 2.0 * fps;
  if (ps().calmMovement == 1) w *= 0.25;
  else if (ps().calmMovement == 2) w /= 3.0;
  const int32_t n = cameraCount();
  const double L = n > 0 ? std::trunc(keyTracks[cameraTrackSlot].tracks[0].keys[n - 1].time) : 0.0;
  double lo = t - w, hi = t + w;
  // At the ends of the track the window is shifted rather than cut, which keeps its width. With t
  // = 10 and w = 30, -20..40 becomes 0..60.
  if (lo < 0) {
    hi -= lo;
    lo = 0;
  }
  if (hi > L) {
    lo -= hi - L;
    hi = L;
  }
  // Fifty samples start at lo and stop one step short of hi.
  const double step = (hi - lo) / 50.0;
  routeTimes[cameraTrackSlot] = lo;
  double prevLon, prevLat;
  // The first sample is read once beforehand, so that the comparison in the first pass finds no
  // jump.
  trackPosition(prevLon, prevLat);
  int32_t turns = 0;
  double sumLon = 0, sumLat = 0;
  for (int k = 0; k < 50; ++k) {
    routeTimes[cameraTrackSlot] = lo + k * step;
    double lon, lat;
    trackPosition(lon, lat);
    // A jump of half a turn or more means the path crossed the date line. From 179 to -179 the
    // difference is 358, so one turn is added and -179 counts as 181; the two average to 180
    // instead of 0.
    if (prevLon - lon >= 180.0) ++turns;
    else if (prevLon - lon <= -180.0) --turns;
    sumLon += lon + 360.0 * turns;
    sumLat += lat;
    prevLon = lon;
  }
  // The mean is not wrapped back, so it can lie beyond 180 degrees.
  cameraLongitude = sumLon / 50.0;
  cameraLatitude = sumLat / 50.0;
}
}  // namespace

void evaluateCameraAt(int32_t cameraPoint, int32_t exact) {
  const double t0 = routeTimes[cameraTrackSlot];
  // While the view is not rendering from the camera track, the camera stays untouched and just the
  // sun is placed: by the panel's time on the Camera tab or in camera view, else by the other
  // placeSun mode.
  if (renderFromCameraTrack != 1) {
    if (ps().mainTab == 3 || ps().cameraViewOn == 1)
      placeSun(0, panelTimeMinutes());
    else
      placeSun(1, 0);
    return;
  }
  const int32_t n = cameraCount();
  if (cameraPoint >= n) cameraPoint = -1;
  // The project's start time holds unless a branch below replaces it, which happens just when
  // singleSunTime is 0.
  double T = startTimeMinutes();
  PointSettings p;
  const uint8_t mode = ps().cameraMode;
  if (n == 0) {
    // No camera point: the view stays; only the sun follows the start time.
  } else if (mode == cameraStatic) {
    // A static camera shows the first camera point at any time, with zero stop, acceleration and
    // braking.
    valuesFromKey(0);
  } else if (ps().calmMovement != 0 &&
             (mode == cameraAutomatic || mode == cameraSimple || mode == cameraDrones)) {
    easeCameraTime();
    // Read after the easing, so t is the eased time. calmPosition overwrites the slot's time with
    // its samples, so t must be put back before the other tracks are evaluated.
    const double t = routeTimes[cameraTrackSlot];
    calmPosition(t);
    routeTimes[cameraTrackSlot] = t;
    viewValuesAtCameraTime();
    if (ps().singleSunTime == 0) T = cameraTimeOfDayAt(cameraKeyIndexAt(static_cast<int32_t>(t)));
    p = settingsOf(cameraPoint);
  } else if (cameraPoint != -1 && exact == 1) {
    // An exact request takes the stored keys as they are, with neither easing nor interpolation.
    valuesFromKey(cameraPoint);
    const Waypoint* w = waypoints[cameraTrackSlot][cameraPoint];
    if (ps().singleSunTime == 0 && w) {
      cameraPointHasTime = w->timeOfDaySet;
      // A point with a time of its own uses it; otherwise the time of day is derived from the
      // track at this point.
      T = w->timeOfDaySet == 1 ? pointTimeMinutes(w) : cameraTimeOfDayAt(cameraPoint);
    }
    int32_t& current = ps().currentPoint[cameraTrackSlot];
    const int32_t kept = current;
    // currentCameraPointFrame measures the current point, so the wanted one takes its place for
    // the call. playPosition thereby moves to the frame where this point is reached, while the
    // user's current point stays.
    current = cameraPoint;
    playPosition = currentCameraPointFrame();
    current = kept;
    p = settingsOf(cameraPoint);
  } else {
    easeCameraTime();
    const double t = routeTimes[cameraTrackSlot];
    viewValuesAtCameraTime();
    double lon, lat;
    // When the camera follows route 1, only longitude and latitude come from the route, at the
    // eased camera time; distance, pitch, heading and roll still come from the camera's own
    // tracks.
    if (mode == cameraManual || ps().cameraFollows == 0)
      trackPosition(lon, lat);
    else
      routePosition(t, lon, lat);
    cameraLongitude = lon;
    cameraLatitude = lat;
    if (ps().singleSunTime == 0) T = cameraTimeOfDayAt(cameraKeyIndexAt(static_cast<int32_t>(t)));
    p = settingsOf(cameraPoint);
  }
  // Without camera points the view is left alone, but the sun below is still placed.
  if (n > 0) applyView(T, p);
  placeSun(0, T);
  // Undoes the easing, so that a repeated call for the same frame does not ease an already eased
  // time.
  routeTimes[cameraTrackSlot] = t0;
}

void evaluateCameraNow() {
  const int32_t n = cameraCount();
  if (n == 0) return;
  double T = startTimeMinutes();
  PointSettings p;
  const uint8_t mode = ps().cameraMode;
  if (ps().mainTab == 3 || ps().cameraViewOn == 1) {
    const double kept = routeTimes[cameraTrackSlot];
    const int32_t length = animationLength();
    // Scales the frame to track time: frame 250 of 1000 is a quarter of routeTimeUnits. The
    // product is formed in 64 bits, and an empty film gives 0 instead of a division by zero.
    routeTimes[cameraTrackSlot] =
        length > 0 ? double(int64_t(routeTimeUnits) * playPosition / length) : 0.0;
    easeCameraTime();
    if (mode == cameraStatic) {
      valuesFromKey(0);
    } else {
      trackPosition(cameraLongitude, cameraLatitude);
      viewValuesAtCameraTime();
      if (ps().singleSunTime == 0)
        T = cameraTimeOfDayAt(cameraKeyIndexAt(static_cast<int32_t>(routeTimes[cameraTrackSlot])));
      // In camera view on another tab no point is being edited, so stop, acceleration and braking
      // stay zero.
      if (ps().mainTab == 3) {
        const int32_t c = ps().currentPoint[cameraTrackSlot];
        p = settingsOf(c);
        if (c >= 0 && c < n && waypoints[cameraTrackSlot][c])
          cameraPointHasTime = waypoints[cameraTrackSlot][c]->timeOfDaySet;
      }
    }
    routeTimes[cameraTrackSlot] = kept;
    applyView(T, p);
    // applyView has already put T into the panel's time fields in both cases; the sun itself
    // follows T just on the Camera tab.
    if (ps().mainTab == 3) placeSun(0, T);
    else placeSun(1, 0);
    return;
  }
  // In these modes the editor shows the first camera point, whichever point is current, and
  // rewinds to frame 0.
  if (mode == cameraStatic || mode == cameraSimple || mode == cameraDrones) {
    valuesFromKey(0);
    playPosition = 0;
  } else {
    int32_t c = std::clamp<int32_t>(ps().currentPoint[cameraTrackSlot], 0, n - 1);
    // Track 2 holds the camera longitude; a skipped key there marks a point without a position of
    // its own.
    auto hasPosition = [](int32_t i) {
      return keyTracks[cameraTrackSlot].tracks[2].keys[i].kind != keySkipped;
    };
    int32_t chosen = c;
    if (!hasPosition(c)) {
      chosen = -1;
      // The nearest earlier point with a position stands in: with point 4 current and 3 and 4
      // skipped, point 2 is shown.
      for (int32_t k = c - 1; k >= 0; --k) {
        if (hasPosition(k)) {
          chosen = k;
          break;
        }
      }
    }
    const bool fallback = chosen < 0;
    // If no earlier point has a position either, point 0 is used, and its own time then applies
    // even with a single sun time.
    if (fallback) chosen = 0;
    valuesFromKey(chosen);
    const Waypoint* w = waypoints[cameraTrackSlot][chosen];
    if (w && (fallback || ps().singleSunTime == 0)) T = pointTimeMinutes(w);
    int32_t& current = ps().currentPoint[cameraTrackSlot];
    const int32_t kept = current;
    // As in evaluateCameraAt, the shown point is made current for the one call that measures its
    // frame.
    current = chosen;
    playPosition = currentCameraPointFrame();
    current = kept;
    p = settingsOf(chosen);
  }
  applyView(T, p);
  placeSun(1, 0);
}

void setCameraLonLat(double longitude, double latitude) {
  cameraLatitude = latitude;
  const double previous = cameraLongitude;
  // c holds the whole turns of the previous longitude. From 539 to -179: c = 360, d = 179 + 179 =
  // 358, so the result is 360 - 179 + 360 = 541, two degrees further on instead of a swing back
  // around the globe. One turn of correction suffices for longitudes within -180..180, since d
  // then stays below 540.
  const double c = 360.0 * std::trunc(previous / 360.0);
  const double d = previous - c - longitude;
  if (d >= 180.0) cameraLongitude = c + longitude + 360.0;
  else if (d <= -180.0) cameraLongitude = c + longitude - 360.0;
  else cameraLongitude = c + longitude;
}

void startFlyTo(int32_t mode, double longitude, double latitude) {
  flyTo.flyToActive = 1;
  // Flights are timed on the program's one millisecond clock, which the main loop reads too.
  flyTo.flyToStartTime = static_cast<int32_t>(platform::millisecondClock());
  double lat, lon, dist, heading, pitch, roll;
  // The viewpoint read lifts a camera nearer than range 500 to 500.
  readViewpoint(lat, lon, dist, heading, pitch, roll);
  flyTo.startLatitude = lat;
  flyTo.startLongitude = lon;
  flyTo.startHeading = heading;
  flyTo.startPitchPlus90 = pitch;
  flyTo.startRoll = roll;
  flyTo.startDistance = std::max(500.0, dist);
  double targetLon = longitude, targetLat = latitude;
  // Any mode but 1 flies to the current waypoint, read from tracks 0 and 1 of its slot. Without a
  // valid one the target is the present position, so the camera stays where it is.
  if (mode != 1) {
    const int32_t s = currentSlotIndex();
    const int32_t n = std::clamp<int32_t>(keyTracks[s].tracks[0].count, 0, kMaxPoints);
    const int32_t i = ps().currentPoint[s];
    if (i >= 0 && i < n) {
      targetLon = keyTracks[s].tracks[0].keys[i].value;
      targetLat = keyTracks[s].tracks[1].keys[i].value;
    } else {
      targetLon = lon;
      targetLat = lat;
    }
  }
  flyTo.targetLongitude = targetLon;
  flyTo.targetLatitude = targetLat;
  // Flights change the position alone; distance, heading, pitch and roll end as they began.
  flyTo.targetDistance = flyTo.startDistance;
  flyTo.targetHeading = heading;
  flyTo.targetPitchPlus90 = pitch;
  flyTo.targetRoll = roll;
  flyTo.startFrame = playPosition;
  // The play position is part of the flight too and ends at the frame of the current waypoint.
  flyTo.targetFrame = currentWaypointFrame();
  // The start longitude is moved by whole turns towards the target, so that a plain blend takes
  // the short way. From 170 to -170: c = 0, d = -340, the start becomes -190 and the flight covers
  // 20 degrees.
  const double c = 360.0 * std::trunc(targetLon / 360.0);
  const double d = targetLon - c - flyTo.startLongitude;
  if (d >= 180.0) flyTo.startLongitude = flyTo.startLongitude + c + 360.0;
  else if (d <= -180.0) flyTo.startLongitude = flyTo.startLongitude + c - 360.0;
  else flyTo.startLongitude = flyTo.startLongitude + c;
}

namespace {
// Every other route that has a route object drawn completely.
void drawOtherRoutesWhole(bool allRoutes, bool zeroTime) {
  const int32_t kept = ps().currentSlot;
  for (int32_t s = 0; s < kRouteCount; ++s) {
    // allRoutes includes the current route, which is otherwise skipped.
    if ((!allRoutes && s == kept) || !routeObjectOf(s)) continue;
    ps().currentSlot = s;
    const double keptTime = routeTimes[s];
    // With zeroTime or line fade-off the route time is 0, else the end of the track.
    // updateItinerary gets the full routeTimeUnits in either case, unlike in showOpenedProject,
    // which passes the route's own time.
    routeTimes[s] = zeroTime ? 0.0 : (ps().lineFadeoffOn ? 0.0 : double(routeTimeUnits));
    updateItinerary(routeObjectOf(s), routeTimeUnits);
    routeTimes[s] = keptTime;
  }
  ps().currentSlot = kept;
}
}  // namespace

void readViewpoint(double& lat, double& lon, double& distance, double& heading,
                   double& pitchPlus90, double& roll) {
  lat = ps().savedViewLatitude;
  lon = ps().savedViewLongitude;
  distance = std::max(500.0, ps().savedViewDistance);
  heading = ps().savedViewHeading;
  pitchPlus90 = ps().savedViewPitch;
  roll = ps().savedViewRoll;
  // The outputs already hold the saved editor view at this point, so they stay defined if the call
  // leaves them unchanged.
  getViewpoint(lat, lon, distance, heading, pitchPlus90, roll);
}

void redrawEditorView() {
  invalidateView();
  refreshView(0);
}

void switchViewForTab() {
  cameraViewHooks.highlightRoute(ps().currentSlot);
  restartObjectAnimations();
  showClouds(ps().cloudsOn != 0);
  bool cameraTab = ps().mainTab == 3;
  if (cameraTab && cameraCount() == 0) {
    cameraViewHooks.showInformation(429);
    // The tab falls back to 0 before the layout, the side panel and the view are updated, so that
    // these work on the tab that is really shown.
    ps().mainTab = 0;
    cameraViewHooks.selectRouteTab();
    cameraTab = false;
  }
  cameraViewHooks.layoutForCurrentTab();
  if (cameraTab) {
    // Comes before evaluateCameraNow, which turns the play position into track time by the film
    // length.
    recomputeTiming();
    cameraViewHooks.refreshSidePanel();
    evaluateCameraNow();
  } else {
    cameraViewHooks.refreshSidePanel();
    setViewpoint(ps().savedViewLatitude, ps().savedViewLongitude,
                 std::max(500.0, ps().savedViewDistance), ps().savedViewHeading,
                 ps().savedViewPitch, ps().savedViewRoll, true);
  }
  drawOtherRoutesWhole(false, false);
  redrawEditorView();
}

void leavePlayback() {
  int16_t kept[4];
  // The toggles are zero while the neutral view is drawn and return at the end. kept has room for
  // four entries, so displayToggles must hold exactly four.
  std::copy(std::begin(ps().displayToggles), std::end(ps().displayToggles), kept);
  std::fill(std::begin(ps().displayToggles), std::end(ps().displayToggles), int16_t(0));
  cameraViewHooks.placeView();
  drawOtherRoutesWhole(true, true);
  redrawEditorView();
  releaseLetterbox();
  // The routes keep their lines, lose their markers and cannot be picked.
  for (int32_t s = 0; s < kRouteCount; ++s) {
    if (TLV::Itinerary* route = routeObjectOf(s)) {
      route->setMarkersVisible(false);
      route->setPickable(false);
    }
  }
  clearViewInteraction();
  showClouds(false);
  std::copy(kept, kept + 4, ps().displayToggles);
}

void showOpenedProject() {
  const int32_t length = animationLength();
  // The play position as track time: frame 300 of 1200 is a quarter of routeTimeUnits. A film
  // without length counts as time 0.
  const double time = length > 0 ? double(routeTimeUnits) * playPosition / length : 0.0;
  const int32_t kept = ps().currentSlot;
  for (int32_t s = 0; s < kRouteCount; ++s) {
    if (s == kept || !routeObjectOf(s)) continue;
    ps().currentSlot = s;
    const double keptTime = routeTimes[s];
    // updateItinerary gets this same time, so a line ends where the film stands instead of being
    // drawn whole.
    routeTimes[s] = ps().lineFadeoffOn ? 0.0 : time;
    updateItinerary(routeObjectOf(s), routeTimes[s]);
    routeTimes[s] = keptTime;
  }
  ps().currentSlot = kept;
  if (ps().mainTab == 3) {
    evaluateCameraNow();
  } else {
    setViewpoint(ps().savedViewLatitude, ps().savedViewLongitude,
                 std::max(500.0, ps().savedViewDistance), ps().savedViewHeading,
                 ps().savedViewPitch, ps().savedViewRoll, true);
  }
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(cameraViewHooks)
