// Camera points and the camera's current values.
#include "animation/camera_points.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "animation/point_table.h"
#include "animation/route_timing.h"
#include "animation/scene_objects.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "scene/itinerary.h"

// Maintains the camera points as parallel table entries: keys, waypoint record, preview, path
// position and selection share one index, so inserting and deleting must shift them together. A
// new point takes its values from the camera and sun globals here, which are also what the
// evaluation fills. Arrival frames are not stored; walkArrivalFrames adds them up from stage
// lengths and halts, which is why adding or removing a point rewrites stageFrames. Copying and
// pasting run through pointClipboard. Changes to points must call notePointTablesStale, or
// position tables derived from the keys would be out of date.
double cameraLongitude, cameraLatitude, cameraDistance = 500.0, cameraPitch, cameraHeading,
                                        cameraRoll;
int16_t cameraPointStop;
int32_t cameraPointAcceleration, cameraPointBraking;
uint8_t cameraPointHasTime;
int16_t sunTimeMinute, sunTimeDay, sunTimeYear = 2013;
uint8_t cameraPointSelection[kMaxPoints];
double cameraPointPathPositions[kMaxPoints];
PointClipboard pointClipboard;

namespace {
constexpr int32_t kCameraTab = 3;

KeyTrack& track(int k) { return keyTracks[cameraTrackSlot].tracks[k]; }
Waypoint*& point(int32_t i) { return waypoints[cameraTrackSlot][i]; }

void setAllCounts(int32_t n) {
  notePointTablesStale();
  // The tracks share one count, and cameraPointCount reads it from track 0 alone.
  for (int k = 0; k < kTrackCount; ++k) track(k).count = n;
}

// The arrival frame of every point, walked from point 0; `visit` returns false to stop.
template <class Visit>
void walkArrivalFrames(Visit visit) {
  const int32_t n = cameraPointCount();
  int32_t sections = 0, halts = 0, pendingHalt = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Waypoint* w = point(i);
    // An empty entry adds nothing and is not reported to visit.
    if (!w) continue;
    const bool last = i == n - 1;
    // The halt of the previous stopover point counts once the walk reaches the next one.
    if (w->stopover == 1 || last) {
      // Until then a halt stays pending, so points passed without a stopover report arrivals that
      // do not include it.
      halts += pendingHalt;
      pendingHalt = 0;
    }
    // Stage lengths sit on the point that ends the stage; other points report the sum reached so
    // far. Take stopovers 0 and 1, the first with stage 0 and a halt of 50, the second with stage
    // 100: they arrive at 0 and at 100 + 50 = 150.
    if (w->stageEnd == 1 || last) sections += w->stageFrames;
    if (!visit(i, sections + halts)) return;
    if (w->stopover == 1 || last) {
      pendingHalt = w->stopFrames;
      // Effect pauses lengthen the halt just when the effect itself is set.
      if (w->departureEffect != 0) pendingHalt += w->departurePause;
      if (w->arrivalEffect != 0) pendingHalt += w->arrivalPause;
    }
  }
}

// Step 2 onwards of making a camera point from the current values (record already stored).
void makeFromCurrentValues(int32_t k, int32_t stopover, double time) {
  notePointTablesStale();
  // Position goes into tracks 0 and 1 as well as 2 and 3, so both pairs start out equal.
  const double values[kTrackCount] = {cameraLongitude, cameraLatitude, cameraLongitude,
                                      cameraLatitude,  cameraDistance, cameraPitch,
                                      cameraHeading,   cameraRoll,     100.0,
                                      0, 0, 0, 0, 0, 0};
  for (int t = 0; t < kTrackCount; ++t) {
    TrackKey& key = track(t).keys[k];
    key.time = time;
    key.value = values[t];
    key.kind = t == 4 ? keyLinear : keySmooth;
  }
  cameraPointPathPositions[k] = time;
  // Cleared, not freed: after an insertion this pointer lives on in entry k + 1.
  cameraPointPreviews[k] = nullptr;
  ProjectSettings& ps = projectSettings;
  Waypoint* w = point(k);
  w->stopover = static_cast<int16_t>(stopover);
  // Each point takes the next number of the project, so ids do not depend on table positions,
  // which shift.
  w->pointId = ps.nextPointId++;
  w->stageEnd = 1;
  w->lineSize = 1000;
  w->stopoverObjectSize = 100;
  reinterpret_cast<uint8_t*>(w)[20] = 1;  // the reserved byte at +20
  w->stopoverTextAlign = 1;
  w->headAutoDirection = 1;
  w->stopFrames = static_cast<uint16_t>(cameraPointStop);
  w->accelerationPercent = cameraPointAcceleration;
  w->brakingPercent = cameraPointBraking;
  w->sunMinute = sunTimeMinute;
  w->sunDay = sunTimeDay;
  w->sunYear = sunTimeYear;
  w->timeOfDaySet = cameraPointHasTime;
  // With one sun time for the whole film, a new point's time becomes the project's start and
  // arrival time.
  if (ps.singleSunTime == 1) {
    ps.sunStartMinute = ps.sunArrivalMinute = sunTimeMinute;
    ps.sunStartDay = ps.sunArrivalDay = sunTimeDay;
    ps.sunStartYear = ps.sunArrivalYear = sunTimeYear;
  }
}

// Transfers the settings chosen by cameraPasteMask from the copy buffer into camera point i.
void pasteInto(int32_t i, bool timeFlagAlways) {
  notePointTablesStale();
  Waypoint* w = point(i);
  if (!w) return;
  const uint32_t mask = static_cast<uint32_t>(preferences.cameraPasteMask);
  const Waypoint& c = pointClipboard.point;
  // With a single sun time the points' own times are left alone, whatever the mask says.
  const bool sunBits = projectSettings.singleSunTime != 1;
  if (mask & 1u) w->stopFrames = c.stopFrames;
  if (mask & 2u) w->accelerationPercent = c.accelerationPercent;
  if (mask & 4u) w->brakingPercent = c.brakingPercent;
  // The mask's order differs from the track order in one place: bit 6 selects heading (track 6)
  // and bit 7 pitch (track 5).
  static const int kTrackOfBit[6] = {2, 3, 4, 6, 5, 7};  // bits 3..8
  for (int b = 0; b < 6; ++b) {
    if (!(mask & (1u << (3 + b)))) continue;
    const int t = kTrackOfBit[b];
    track(t).keys[i].value = pointClipboard.keys[t].value;
    track(t).keys[i].kind = pointClipboard.keys[t].kind;
  }
  if (sunBits) {
    if (mask & (1u << 9)) w->sunMinute = c.sunMinute;
    if (mask & (1u << 10)) w->sunDay = c.sunDay;
    if (mask & (1u << 11)) w->sunYear = c.sunYear;
    // The flag travels with any of the bits 9 to 11, or by itself if the caller asks for it.
    if (timeFlagAlways || (mask & (7u << 9))) w->timeOfDaySet = c.timeOfDaySet;
  }
  // The preview shows the point as it was before the paste.
  freeCameraPreview(i);
}

void pasteWaypoint() {
  const int32_t s = projectSettings.currentSlot;
  if (s < 0 || s >= cameraTrackSlot) return;
  const int32_t n = slotPointCount(s);
  const int32_t i = projectSettings.currentPoint[s];
  if (i < 0 || i >= n || !waypoints[s][i]) return;
  // Must precede the memcpy, which overwrites the record these objects were built from.
  releaseWaypointSceneObjects(s, i);
  Waypoint* w = waypoints[s][i];
  // The id stays with the place in the route; copying it would give two waypoints the same one.
  const int32_t keptId = w->pointId;
  std::memcpy(w, &pointClipboard.point, sizeof(Waypoint));
  w->pointId = keptId;
  // The first waypoint has no arrival and the last no departure, so a copy from mid-route loses
  // that effect and its pause is set to 25. A sole waypoint counts as the first.
  if (i == 0) {
    w->arrivalEffect = 0;
    w->arrivalPause = 25;
  } else if (i == n - 1) {
    w->departureEffect = 0;
    w->departurePause = 25;
  }
  const int32_t kind = w->angular != 0 ? keyLinear : keySmooth;
  keyTracks[s].tracks[0].keys[i].kind = kind;
  keyTracks[s].tracks[1].keys[i].kind = kind;
  const int32_t marker = i == 0 ? 5 : (i == n - 1 ? 8 : (w->stopover == 0 ? 6 : 7));
  if (TLV::Itinerary* route = routeObjectOf(s)) route->setControlPointKind(uint32_t(i), marker);
  // The pasted waypoint gets its head object, stopover object and stopover text at once.
  createWaypointSceneObjects(s, i);
  // Tracks 0 and 1 keep their values, so the waypoint takes over the settings but not the place.
  for (int t = 2; t < kTrackCount; ++t) {
    keyTracks[s].tracks[t].keys[i].value = pointClipboard.keys[t].value;
    keyTracks[s].tracks[t].keys[i].kind = pointClipboard.keys[t].kind;
  }
}
}  // namespace

int32_t cameraPointCount() {
  const int32_t n = track(0).count;
  return n < 0 ? 0 : std::min(n, kMaxPoints);
}

int32_t selectedCameraPointCount() {
  const int32_t n = cameraPointCount();
  int32_t count = 0;
  for (int32_t i = 0; i < n; ++i) count += cameraPointSelection[i] ? 1 : 0;
  return count;
}

void selectCameraPoint(int32_t index) {
  projectSettings.currentPoint[cameraTrackSlot] = index;
  const int32_t n = cameraPointCount();
  for (int32_t i = 0; i < n; ++i) cameraPointSelection[i] = 0;
  // An index outside the table leaves nothing selected, although it is still stored as the current
  // point.
  if (index >= 0 && index < kMaxPoints) cameraPointSelection[index] = 1;
}

int32_t appendCameraPoint(int32_t stopover, double time) {
  const int32_t n = cameraPointCount();
  // Needs an existing point; the first one is made by insertCameraPoint at index 0.
  if (n < 1 || n > kMaxPoints - 1) return 0;
  Waypoint* w = newWaypointRecord();
  if (!w) return 0;
  const int32_t k = n;
  releaseWaypoint(point(k));
  point(k) = w;
  setAllCounts(n + 1);
  selectCameraPoint(k);
  makeFromCurrentValues(k, stopover, time);
  // Count, selection and record must be in place first, since the frame is measured for the
  // current point. With its own stage at 0 it gives the earliest possible arrival, and the rest up
  // to playPosition becomes the stage: a previous arrival at 300 with a halt of 50 gives 350, so
  // at playPosition 500 the stage is 150.
  w->stageFrames = 0;
  w->stageFrames = playPosition - currentCameraPointFrame();
  return 1;
}

int32_t insertCameraPoint(int32_t index, int32_t stopover, double time) {
  notePointTablesStale();
  const int32_t n = cameraPointCount();
  if (n >= kMaxPoints || index < 0 || index > n) return 0;
  Waypoint* w = newWaypointRecord();
  if (!w) return 0;
  for (int t = 0; t < kTrackCount; ++t) {
    TrackKey* keys = track(t).keys;
    // memmove copes with the overlapping ranges; the last key drops off the table.
    std::memmove(keys + index + 1, keys + index, sizeof(TrackKey) * (kMaxPoints - 1 - index));
  }
  const int32_t moved = kMaxPoints - 2 - index;  // entries index .. 2,497
  if (moved > 0) {
    // The entry at 2,499 falls off the end of the table, which is never full here (n < 2,500).
    std::memmove(&point(index + 1), &point(index), sizeof(Waypoint*) * moved);
    std::memmove(&cameraPointPreviews[index + 1], &cameraPointPreviews[index],
                 sizeof(uint8_t*) * moved);
    std::memmove(&cameraPointPathPositions[index + 1], &cameraPointPathPositions[index],
                 sizeof(double) * moved);
  }
  setAllCounts(n + 1);
  selectCameraPoint(index);
  point(index) = w;
  makeFromCurrentValues(index, stopover, time);
  w->stageFrames = 0;
  const int32_t f = currentCameraPointFrame();
  // The next stage gives up the part the new point now covers. Without halts, inserting at frame
  // 150 before a point with stage 400 gives f = 0, a next stage of 250 and a new stage of 150, so
  // the next point still arrives at 400.
  if (index < n && point(index + 1)) point(index + 1)->stageFrames += f - playPosition;
  w->stageFrames = playPosition - f;
  return 1;
}

void deleteCameraPoint(int32_t index) {
  notePointTablesStale();
  const int32_t n = cameraPointCount();
  if (n < 1 || index < 0 || index >= n) return;
  Waypoint* w = point(index);
  // The next stage absorbs the deleted one, 100 and 200 becoming 300, so that later points do not
  // move forward by its length. Its halt, in contrast, disappears.
  if (index + 1 < n && point(index + 1) && w) point(index + 1)->stageFrames += w->stageFrames;
  releaseWaypoint(w);
  point(index) = nullptr;
  // Has to happen before the shift overwrites the pointer.
  freeCameraPreview(index);
  for (int t = 0; t < kTrackCount; ++t) {
    TrackKey* keys = track(t).keys;
    std::memmove(keys + index, keys + index + 1, sizeof(TrackKey) * (kMaxPoints - 1 - index));
  }
  const int32_t moved = kMaxPoints - 2 - index + 1;  // entries index + 1 .. 2,499
  if (moved > 0) {
    std::memmove(&point(index), &point(index + 1), sizeof(Waypoint*) * moved);
    std::memmove(&cameraPointPreviews[index], &cameraPointPreviews[index + 1],
                 sizeof(uint8_t*) * moved);
    std::memmove(&cameraPointSelection[index], &cameraPointSelection[index + 1], moved);
    std::memmove(&cameraPointPathPositions[index], &cameraPointPathPositions[index + 1],
                 sizeof(double) * moved);
  }
  // After the shift the last two entries are equal; clearing the last keeps one record or preview
  // from being released twice.
  point(kMaxPoints - 1) = nullptr;
  cameraPointPreviews[kMaxPoints - 1] = nullptr;
  setAllCounts(n - 1);
}

void copyCameraPoint() {
  if (projectSettings.mainTab != kCameraTab) return;
  // View values come from the live camera, so a view not yet stored in the point is copied too,
  // whereas stop, speeds and time come from the point's record.
  const double values[6] = {cameraLongitude, cameraLatitude, cameraDistance,
                            cameraPitch,     cameraHeading,  cameraRoll};
  for (int t = 2; t <= 7; ++t) {
    pointClipboard.keys[t].value = values[t - 2];
    pointClipboard.keys[t].kind = t == 4 ? keyLinear : keySmooth;
  }
  const int32_t c = projectSettings.currentPoint[cameraTrackSlot];
  if (c >= 0 && c < cameraPointCount() && point(c)) {
    const Waypoint* w = point(c);
    Waypoint& p = pointClipboard.point;
    p.stopFrames = w->stopFrames;
    p.accelerationPercent = w->accelerationPercent;
    p.brakingPercent = w->brakingPercent;
    p.sunMinute = w->sunMinute;
    p.sunDay = w->sunDay;
    p.sunYear = w->sunYear;
    p.timeOfDaySet = w->timeOfDaySet;
  }
  pointClipboard.kind = 1;
}

void pasteCameraPointSettings() {
  notePointTablesStale();
  const bool cameraTab = projectSettings.mainTab == kCameraTab;
  // Kind 0 is pasted as a waypoint outside the Camera tab, kind 1 as camera settings on it; other
  // combinations do nothing.
  if (pointClipboard.kind == 0 && !cameraTab) {
    pasteWaypoint();
    return;
  }
  if (pointClipboard.kind != 1 || !cameraTab) return;
  const int32_t n = cameraPointCount();
  // Several selected points are all pasted into; with one or none selected, the current point is
  // the target.
  if (selectedCameraPointCount() > 1) {
    for (int32_t i = 0; i < n; ++i) {
      if (cameraPointSelection[i]) pasteInto(i, false);
    }
    return;
  }
  const int32_t c = projectSettings.currentPoint[cameraTrackSlot];
  if (c >= 0 && c < n) pasteInto(c, projectSettings.singleSunTime == 0);
}

int32_t cameraPointEndingAt(int32_t frame) {
  int32_t result = -1;
  walkArrivalFrames([&](int32_t i, int32_t arrival) {
    if (arrival == frame) {
      result = i;
      return false;
    }
    // Stops once the frame is passed, which relies on arrivals that do not decrease. With arrivals
    // 0, 150 and 400, frame 150 gives point 1 and frame 200 gives -1.
    return arrival <= frame;
  });
  return result;
}

int32_t cameraPointAtCurrentFrame() {
  const int32_t n = cameraPointCount();
  int32_t result = n;
  walkArrivalFrames([&](int32_t i, int32_t arrival) {
    const Waypoint* w = point(i);
    // Finds the stage the play position lies in: with stage ends at 0, 150 and 400, frame 200
    // gives point 2. Beyond the last arrival the result is the point count, which is not a valid
    // index.
    if ((w->stageEnd == 1 || i == n - 1) && arrival >= playPosition) {
      result = i;
      return false;
    }
    return true;
  });
  return result;
}

int32_t currentCameraPointFrame() {
  const int32_t n = cameraPointCount();
  if (n == 0) return 0;
  const int32_t c = projectSettings.currentPoint[cameraTrackSlot];
  int32_t result = 0;
  walkArrivalFrames([&](int32_t i, int32_t arrival) {
    result = arrival;
    // A current point past the end gives the arrival of the last point, a negative one that of the
    // first.
    return i < c;
  });
  return result;
}

void freeCameraPreview(int32_t index) {
  if (index < 0 || index >= kMaxPoints) return;
  std::free(cameraPointPreviews[index]);  // previews are malloc'ed by the project loader
  cameraPointPreviews[index] = nullptr;
}

void freeCameraPreviews() {
  // Covers the whole table, not just the entries below the current count.
  for (int32_t i = 0; i < kMaxPoints; ++i) freeCameraPreview(i);
}

void takeCameraStartState() {
  // Without a first point the camera values stay as they are.
  if (cameraPointCount() == 0 || !point(0)) return;
  cameraLongitude = track(2).keys[0].value;
  cameraLatitude = track(3).keys[0].value;
  cameraDistance = track(4).keys[0].value;
  cameraPitch = track(5).keys[0].value;
  cameraHeading = track(6).keys[0].value;
  cameraRoll = track(7).keys[0].value;
  const Waypoint* w = point(0);
  sunTimeMinute = w->sunMinute;
  sunTimeDay = w->sunDay;
  sunTimeYear = w->sunYear;
  int32_t& current = projectSettings.currentPoint[cameraTrackSlot];
  const int32_t kept = current;
  // Point 0 is made current for the measuring call, so playPosition goes to its arrival, which is
  // its own stage length and not necessarily 0.
  current = 0;
  playPosition = currentCameraPointFrame();
  current = kept;
  cameraPointStop = static_cast<int16_t>(w->stopFrames);
  cameraPointAcceleration = w->accelerationPercent;
  cameraPointBraking = w->brakingPercent;
}
