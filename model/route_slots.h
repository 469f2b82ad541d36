// The eleven route slots (ten routes and the camera track): waypoint records, their key tracks
// and the camera-point preview images.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/pool_object_ref.h"

constexpr int kSlotCount = 11;
constexpr int kMaxPoints = 2500;
constexpr int kTrackCount = 15;
// Slot 10 holds the camera track: its waypoints are the camera points.
constexpr int cameraTrackSlot = 10;

// Interpolation kind of a key (the kind of the segment that ends at it).
enum KeyKind : int32_t {
  keySmooth = 0,          // Catmull-Rom tangent
  keySmoothFlat1 = 1,     // zero tangent at this key (read as linear in route slots)
  keySmoothFlat2 = 2,     // zero tangent at this key
  keyLinear = 3,
  keyHold = 4,
  keyBezierEase = 5,
  keySkipped = 6,
};

// One key of a track: one per waypoint.
struct TrackKey {
  double time;    // normalised route time
  double value;
  int32_t kind;   // KeyKind
  uint8_t reserved20[4];
};
static_assert(sizeof(TrackKey) == 24, "TrackKey is a file record");
static_assert(offsetof(TrackKey, value) == 8, "");
static_assert(offsetof(TrackKey, kind) == 16, "");

struct KeyTrack {
  int32_t count;
  uint8_t reserved4[4];
  TrackKey keys[2500];
};
static_assert(sizeof(KeyTrack) == 60008, "");
static_assert(offsetof(KeyTrack, keys) == 8, "");

// The fifteen tracks of one slot; the point count of the slot is tracks[0].count.
struct SlotTracks {
  KeyTrack tracks[15];
};
static_assert(sizeof(SlotTracks) == 900120, "");

// One route point (or camera point), allocated zeroed on the heap.
struct Waypoint {
  int16_t headSizeStatic;
  int16_t stopoverSizeStatic;
  int16_t stopover;
  int16_t angular;
  uint16_t stopFrames;
  uint16_t flightAltitude;
  uint8_t reserved12;
  uint8_t motionMode;
  int16_t lineMode;          // 0 no changes, 1 new line, 2 line off
  int32_t lineStylePreset;   // old files: the line colour
  uint8_t lineStyleSmart;    // old files: the dash pattern
  uint8_t headAnimationStops;
  uint8_t headCalmMovement;
  uint8_t adjustToGround;
  int16_t lineSize;
  uint16_t lineStyleSlot;
  uint8_t stopoverObjectKind;
  uint8_t stopoverAnimationOn;
  uint8_t reserved30[18];
  int16_t stopoverObjectSize;
  uint8_t reserved50[2];
  int16_t stopoverAutoRotate;
  int8_t stopoverEffectPreset;
  int8_t stopoverTransitionPreset;
  int32_t pointId;
  PoolObjectRef stopoverObject;
  uint8_t reserved300[4];
  double stopoverObjectOrbit;
  double stopoverObjectDistance;
  double stopoverObjectAltitude;
  double stopoverObjectRotX;
  double stopoverObjectRotY;
  double stopoverObjectRotZ;
  double stopoverModelRadius;
  int16_t stopoverFadeInTime;
  int16_t stopoverFadeInKind;
  int16_t stopoverStopTime;
  int16_t stopoverFadeOutTime;
  int16_t stopoverFadeOutKind;
  char16_t stopoverImage[260];
  int16_t headObjectKind;
  int16_t headAutoRotate;
  uint8_t reserved894[10];
  double headBaseSize;
  int16_t headAutoDirection;
  uint8_t reserved914[2];
  PoolObjectRef headObject;
  char16_t headImage[260];
  int16_t stopoverTextOn;
  uint8_t reserved1678[6];
  char16_t stopoverText[5][41];
  uint8_t reserved2094[2];
  double stopoverTextOrbit;
  double stopoverTextDistance;
  double stopoverTextAltitude;
  double stopoverTextRotX;
  double stopoverTextRotY;
  double stopoverTextRotZ;
  int8_t stopoverTextStyle;
  int8_t stopoverTextEffectPreset;
  int8_t stopoverTextAlign;
  int8_t stopoverTextTransitionPreset;
  int16_t stopoverTextOrientation;
  int16_t textFadeInKind;
  int16_t textFadeOutKind;
  int16_t textFadeInTime;
  int16_t textStopTime;
  int16_t textFadeOutTime;
  int32_t departurePause;
  int32_t arrivalPause;
  int16_t departureEffect;
  int16_t arrivalEffect;
  uint8_t reserved2172[4];
  int32_t accelerationPercent;
  uint8_t reserved2180[4];
  int32_t brakingPercent;
  int32_t stageFrames;
  uint8_t stageEnd;
  uint8_t timeOfDaySet;
  int16_t sunMinute;
  int16_t sunDay;
  int16_t effects[48];  // flag/value groups of the animation effects, from record offset 2198
  uint8_t reserved2294[2];
  uint32_t legacyLineColor2;
  int16_t sunYear;
  uint8_t reserved2302[2];
};

#define TLV_AT(field, offset) \
  static_assert(offsetof(Waypoint, field) == (offset), #field " must sit at " #offset)
static_assert(sizeof(Waypoint) == 2304, "Waypoint is a file record");
TLV_AT(stopoverSizeStatic, 2); TLV_AT(stopover, 4); TLV_AT(angular, 6); TLV_AT(stopFrames, 8);
TLV_AT(flightAltitude, 10); TLV_AT(motionMode, 13); TLV_AT(lineMode, 14);
TLV_AT(lineStylePreset, 16); TLV_AT(lineStyleSmart, 20); TLV_AT(headAnimationStops, 21);
TLV_AT(headCalmMovement, 22); TLV_AT(adjustToGround, 23); TLV_AT(lineSize, 24);
TLV_AT(lineStyleSlot, 26); TLV_AT(stopoverObjectKind, 28); TLV_AT(stopoverAnimationOn, 29);
TLV_AT(stopoverObjectSize, 48); TLV_AT(stopoverAutoRotate, 52); TLV_AT(stopoverEffectPreset, 54);
TLV_AT(stopoverTransitionPreset, 55); TLV_AT(pointId, 56); TLV_AT(stopoverObject, 60);
TLV_AT(stopoverObjectOrbit, 304); TLV_AT(stopoverObjectDistance, 312);
TLV_AT(stopoverObjectAltitude, 320); TLV_AT(stopoverObjectRotX, 328);
TLV_AT(stopoverObjectRotY, 336); TLV_AT(stopoverObjectRotZ, 344);
TLV_AT(stopoverModelRadius, 352); TLV_AT(stopoverFadeInTime, 360);
TLV_AT(stopoverFadeInKind, 362); TLV_AT(stopoverStopTime, 364); TLV_AT(stopoverFadeOutTime, 366);
TLV_AT(stopoverFadeOutKind, 368); TLV_AT(stopoverImage, 370); TLV_AT(headObjectKind, 890);
TLV_AT(headAutoRotate, 892); TLV_AT(headBaseSize, 904); TLV_AT(headAutoDirection, 912);
TLV_AT(headObject, 916); TLV_AT(headImage, 1156); TLV_AT(stopoverTextOn, 1676);
TLV_AT(stopoverText, 1684); TLV_AT(stopoverTextOrbit, 2096); TLV_AT(stopoverTextDistance, 2104);
TLV_AT(stopoverTextAltitude, 2112); TLV_AT(stopoverTextRotX, 2120);
TLV_AT(stopoverTextRotY, 2128); TLV_AT(stopoverTextRotZ, 2136); TLV_AT(stopoverTextStyle, 2144);
TLV_AT(stopoverTextEffectPreset, 2145); TLV_AT(stopoverTextAlign, 2146);
TLV_AT(stopoverTextTransitionPreset, 2147); TLV_AT(stopoverTextOrientation, 2148);
TLV_AT(textFadeInKind, 2150); TLV_AT(textFadeOutKind, 2152); TLV_AT(textFadeInTime, 2154);
TLV_AT(textStopTime, 2156); TLV_AT(textFadeOutTime, 2158); TLV_AT(departurePause, 2160);
TLV_AT(arrivalPause, 2164); TLV_AT(departureEffect, 2168); TLV_AT(arrivalEffect, 2170);
TLV_AT(accelerationPercent, 2176); TLV_AT(brakingPercent, 2184); TLV_AT(stageFrames, 2188);
TLV_AT(stageEnd, 2192); TLV_AT(timeOfDaySet, 2193); TLV_AT(sunMinute, 2194);
TLV_AT(sunDay, 2196); TLV_AT(effects, 2198); TLV_AT(legacyLineColor2, 2296); TLV_AT(sunYear, 2300);
#undef TLV_AT

// Index into Waypoint::effects of an effect word at a record offset (2198 + 2 * index).
constexpr int waypointEffectIndex(int recordOffset) { return (recordOffset - 2198) / 2; }

// The three animated items of a waypoint. The head object keeps its sixteen effect values in
// one run from +2222; the stopover object and the stopover text keep their three rotations in
// one run (+2198, +2210) and the other ten values in a second (+2254, +2274).
enum WaypointEffectItem : int32_t { StopoverObjectEffects = 0, StopoverTextEffects = 1, HeadObjectEffects = 2 };
// Index into Waypoint::effects of value `value` (0..15 in the order rotateXOn ..
// moveAroundDistance) of the item.
constexpr int waypointItemEffectIndex(WaypointEffectItem item, int value) {
  return item == HeadObjectEffects ? waypointEffectIndex(2222) + value
         : value < 6 ? waypointEffectIndex(item == StopoverObjectEffects ? 2198 : 2210) + value
                     : waypointEffectIndex(item == StopoverObjectEffects ? 2254 : 2274) + value - 6;
}
// The item's sixteen values in their order, gathered from the record's runs.
inline void copyWaypointEffects(const Waypoint& point, WaypointEffectItem item, int16_t out[16]) {
  for (int v = 0; v < 16; ++v) out[v] = point.effects[waypointItemEffectIndex(item, v)];
}

// Camera-point preview: 160 x 90 pixels of red, green, blue, 255.
constexpr int kPreviewWidth = 160;
constexpr int kPreviewHeight = 90;
constexpr int kPreviewBytes = kPreviewWidth * kPreviewHeight * 4;

// waypoints[s][i]: point i of slot s, or null; points 0 .. count-1 are non-null.
extern Waypoint* waypoints[kSlotCount][kMaxPoints];
extern SlotTracks keyTracks[kSlotCount];
// One heap preview of kPreviewBytes per camera point, or null.
extern uint8_t* cameraPointPreviews[kMaxPoints];

// The point count of a slot (its track 0 count).
inline int32_t slotPointCount(int slot) { return keyTracks[slot].tracks[0].count; }

// Allocates a zeroed Waypoint; null when memory is exhausted.
Waypoint* allocateWaypoint();
// Frees a record from allocateWaypoint (null is fine).
void releaseWaypoint(Waypoint* point);
