// The reference to a 3D object of the object catalogue, stored inside free objects, waypoints
// and the project settings block.
#pragma once

#include <cstddef>
#include <cstdint>

// Names an object of an object pack. After a load every reference is re-resolved by its names,
// so packs may change between runs.
struct PoolObjectRef {
  int16_t reserved0;
  int16_t itemKind;     // category inside the pack
  uint16_t itemIndex;   // index inside the pack
  int16_t reserved6;
  uint32_t flags;       // bits 0..1 colour file, bit 2 no back-face culling, bit 15 particles,
                        // bit 19 numbered style folder
  uint8_t reserved12[4];
  float placement[4];
  int32_t reserved32;
  float scale;
  int32_t reserved40;
  uint32_t color;
  char16_t packName[32];
  char16_t objectName[32];
  char16_t displayName[32];
};
static_assert(sizeof(PoolObjectRef) == 240, "PoolObjectRef is a file record");
static_assert(offsetof(PoolObjectRef, itemKind) == 2, "");
static_assert(offsetof(PoolObjectRef, itemIndex) == 4, "");
static_assert(offsetof(PoolObjectRef, flags) == 8, "");
static_assert(offsetof(PoolObjectRef, placement) == 16, "");
static_assert(offsetof(PoolObjectRef, scale) == 36, "");
static_assert(offsetof(PoolObjectRef, color) == 44, "");
static_assert(offsetof(PoolObjectRef, packName) == 48, "");
static_assert(offsetof(PoolObjectRef, objectName) == 112, "");
static_assert(offsetof(PoolObjectRef, displayName) == 176, "");

// Flag bit of a referenced model that carries particle systems.
constexpr uint32_t kPoolObjectParticlesFlag = 0x8000;
