// Free objects and free texts of a project, and the run-time tables of the scene objects that
// are built from waypoints, free objects and free texts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/pool_object_ref.h"
#include "model/route_slots.h"

namespace TLV {
class Object;
}

constexpr int kMaxFreeObjects = 5000;
constexpr int kMaxFreeTexts = 2500;

// A 3D model or picture placed on the globe or fixed on the screen.
struct FreeObject {
  uint8_t kind;         // 0 model from `object`, 1 picture from `imagePath`
  uint8_t animationOn;
  uint8_t reserved2[22];
  char16_t imagePath[260];
  int16_t size;
  int16_t screenFixed;
  int16_t autoRotate;
  uint8_t reserved550[2];
  int32_t linkedPointId;  // -1 none
  PoolObjectRef object;
  uint8_t reserved796[4];
  double longitude;
  double latitude;
  double altitude;
  double rotX;
  double rotY;
  double rotZ;
  int16_t panelState;
  int16_t sizeStatic;
  int16_t fadeInTime;
  int16_t fadeInKind;
  int16_t stopTime;
  int16_t fadeOutTime;
  int16_t fadeOutKind;
  uint8_t reserved862[2];
  double baseSize;
  int16_t effects[16];
};
#define TLV_AT(field, offset) \
  static_assert(offsetof(FreeObject, field) == (offset), #field " must sit at " #offset)
static_assert(sizeof(FreeObject) == 904, "FreeObject is a file record");
TLV_AT(animationOn, 1); TLV_AT(imagePath, 24); TLV_AT(size, 544); TLV_AT(screenFixed, 546);
TLV_AT(autoRotate, 548); TLV_AT(linkedPointId, 552); TLV_AT(object, 556); TLV_AT(longitude, 800);
TLV_AT(latitude, 808); TLV_AT(altitude, 816); TLV_AT(rotX, 824); TLV_AT(rotY, 832);
TLV_AT(rotZ, 840); TLV_AT(panelState, 848); TLV_AT(sizeStatic, 850); TLV_AT(fadeInTime, 852);
TLV_AT(fadeInKind, 854); TLV_AT(stopTime, 856); TLV_AT(fadeOutTime, 858); TLV_AT(fadeOutKind, 860);
TLV_AT(baseSize, 864); TLV_AT(effects, 872);
#undef TLV_AT

// A text placed on the globe or fixed on the screen.
struct FreeText {
  int32_t reserved0;
  int32_t linkedPointId;  // -1 none
  int16_t fontStyle;
  int16_t align;
  int16_t screenFixed;
  int16_t autoRotate;
  double longitude;
  double latitude;
  double altitude;
  double rotX;
  double rotY;
  double rotZ;
  char16_t lines[5][41];
  uint8_t reserved474[2];
  int32_t panelState;
  int16_t fadeInTime;
  int16_t fadeInKind;
  int16_t stopTime;
  int16_t fadeOutTime;
  int16_t fadeOutKind;
  int16_t effects[16];
  uint8_t reserved522[6];
};
#define TLV_AT(field, offset) \
  static_assert(offsetof(FreeText, field) == (offset), #field " must sit at " #offset)
static_assert(sizeof(FreeText) == 528, "FreeText is a file record");
TLV_AT(linkedPointId, 4); TLV_AT(fontStyle, 8); TLV_AT(align, 10); TLV_AT(screenFixed, 12);
TLV_AT(autoRotate, 14); TLV_AT(longitude, 16); TLV_AT(latitude, 24); TLV_AT(altitude, 32);
TLV_AT(rotX, 40); TLV_AT(rotY, 48); TLV_AT(rotZ, 56); TLV_AT(lines, 64); TLV_AT(panelState, 476);
TLV_AT(fadeInTime, 480); TLV_AT(fadeInKind, 482); TLV_AT(stopTime, 484); TLV_AT(fadeOutTime, 486);
TLV_AT(fadeOutKind, 488); TLV_AT(effects, 490);
#undef TLV_AT

extern FreeObject freeObjects[kMaxFreeObjects];
extern FreeText freeTexts[kMaxFreeTexts];

// Scene objects built from the project (never saved). Each entry owns its object: whoever
// clears an entry removes the object from the globe and deletes it. Row 10 of the first two
// belongs to the camera track and only ever holds null.
extern TLV::Object* headObjects[kSlotCount][kMaxPoints];
extern TLV::Object* stopoverObjects[kSlotCount][kMaxPoints];
extern TLV::Object* stopoverTexts[10][kMaxPoints];
extern TLV::Object* freeObjectNodes[kMaxFreeObjects];
extern TLV::Object* freeTextNodes[kMaxFreeTexts];
// The project-wide extra 3D object of old projects, or null.
extern TLV::Object* legacySceneObjectNode;

// Templates of the objects that new waypoints get.
extern PoolObjectRef defaultStopoverObject;
extern PoolObjectRef defaultHeadObject;
