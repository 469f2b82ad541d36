// What the object selection dialog keeps between openings and the catalogue work behind its
// buttons: filling a reference from a pack object, the last-used and favourites updates, the
// keyed list pictures, the thumbnail strip's pixels and the preview's camera height factor.
#pragma once

#include <cstdint>

#include "catalogues/catalogue_queries.h"
#include "model/pool_object_ref.h"

// Result bits of the object selection dialog.
enum ObjectSelectionResult : int32_t {
  SelectionAccepted = 0x1, AppearanceChanged = 0x2, ObjectChanged = 0x4, ImportAllAtOk = 0x8,
  RealSizeAtOk = 0x10
};

// Reference flag bits the dialog switches (beside the pack object's own ObjectFlags).
constexpr uint32_t refParticlesOn = 0x8000, refUseGpsData = 0x200000, refRealSize = 0x400000;
constexpr uint32_t refNoTurning = 0x10;

// Kept from one opening to the next (never saved): the colour, category, object and style at
// the last Ok, the two import switches and the preview's turning angle.
extern uint32_t lastObjectColour;
extern uint16_t lastChosenCategory, lastChosenObject, lastChosenStyle;
extern int32_t importAllOfType, importInRealSize;
extern int32_t previewAngle;

// The picture sizes of the selection: the stage snapshot and the stored list picture.
constexpr int32_t snapshotWidth = 469, snapshotHeight = 352;
constexpr int32_t listPictureWidth = 112, listPictureHeight = 84;
constexpr uint8_t snapshotKeyGrey = 58;
// The strip under the preview: 851 x 110 pixels of 4 bytes.
constexpr int32_t stripWidth = 851, stripHeight = 110, stripCellPitch = 116;

// The category, object and style of a reference (stored at bytes 2, 4 and 6).
inline uint16_t refCategory(const PoolObjectRef& r) { return uint16_t(r.itemKind); }
inline uint16_t refObjectIndex(const PoolObjectRef& r) { return r.itemIndex; }
inline uint16_t refStyle(const PoolObjectRef& r) { return uint16_t(r.reserved6); }
inline void setRefCategory(PoolObjectRef& r, uint16_t v) { r.itemKind = int16_t(v); }
inline void setRefObjectIndex(PoolObjectRef& r, uint16_t v) { r.itemIndex = v; }
inline void setRefStyle(PoolObjectRef& r, uint16_t v) { r.reserved6 = int16_t(v); }

// The float fields of a reference at their stored byte offsets: longitude 12, latitude 16,
// placement values 20..35, size scale 36, last value 40.
float refFloatAt(const PoolObjectRef& ref, int32_t offset);
void setRefFloatAt(PoolObjectRef& ref, int32_t offset, float value);

// Fills the reference from object refObjectIndex(ref) of pack `packIndex`: pack path, folder
// name, flags, position, placement values, size scale, last value and the display name (at
// most 29 characters). Category, object and style stay. False (nothing changed) when the pack
// or object does not exist.
bool fillRefFromPackObject(PoolObjectRef& ref, int32_t packIndex);

// Two list entries name the same object when object index, style and colour are equal.
bool sameListObject(const PoolObjectRef& a, const PoolObjectRef& b);
// Index of the entry among the first `count` that names the same object, or -1.
int32_t findListObject(const FavoriteEntry* list, int32_t count, const PoolObjectRef& ref);

// Puts the reference with its picture at the front of a list (the last entry of a full list
// falls off) unless the same object is already among the entries; true when added.
bool pushListEntry(FavoriteEntry* list, int32_t& count, int32_t capacity, const PoolObjectRef& ref,
                   const uint8_t* picture);

// Camera height factor of the preview: max(0, |maxZ - minZ| / radius - 0.05), and 0 when the
// radius is not positive (a model without extent never gives an infinite factor).
double previewHeightFactor(double minZ, double maxZ, double radius);

// Fills the strip background: grey per row (79 down to 45, then 31 down to 24), row 0 light.
// Pixels are blue, green, red, alpha 255.
void fillStripBackground(uint32_t* pixels);

// A transparency-keyed copy of a thumbnail: library RGBA in, RGBA out with alpha 0 where all
// three colour bytes lie in 57..59.
void keyThumbnail(const uint8_t* rgba, uint8_t* out);
// A stored list picture (blue, green, red) as RGBA with alpha 255, or 0 where keyed.
void listPictureToRgba(const uint8_t* bgr, uint8_t* rgba);
