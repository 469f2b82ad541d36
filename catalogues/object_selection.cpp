// Object selection state and the catalogue work of the selection dialog.
#include "catalogues/object_selection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "catalogues/object_packs.h"
#include "catalogues/pack_objects.h"
#include "platform/text.h"

// Bytes 0, 0, 255, 255: red, opaque.
uint32_t lastObjectColour = 0xFFFF0000u;
uint16_t lastChosenCategory = 0, lastChosenObject = 0, lastChosenStyle = 0;
int32_t importAllOfType = 0, importInRealSize = 0;
int32_t previewAngle = 0;

namespace {

// Byte positions inside PoolObjectRef. The four placement floats take 20 to 35 and end exactly
// where the size scale begins, so a change to the structure's layout must be matched here.
constexpr int32_t longitudeOffset = 12, latitudeOffset = 16, placementOffset = 20,
                  sizeScaleOffset = 36, lastValueOffset = 40;
constexpr int32_t displayNameLength = 29;

// Accepts the key grey 58 with a tolerance of one per channel. All channels use the same range, so
// it works for both RGBA and blue-green-red pixels.
bool keyed(const uint8_t* p) {
  return p[0] >= 57 && p[0] <= 59 && p[1] >= 57 && p[1] <= 59 && p[2] >= 57 && p[2] <= 59;
}

}  // namespace

float refFloatAt(const PoolObjectRef& ref, int32_t offset) {
  float value;
  // Copying the bytes reads the float without an aligned or typed pointer. The offset is not
  // checked, so four bytes from it must lie inside the reference.
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&ref) + offset, sizeof value);
  return value;
}

void setRefFloatAt(PoolObjectRef& ref, int32_t offset, float value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&ref) + offset, &value, sizeof value);
}

// Every index test comes before the first write, which is what keeps a refused reference
// unchanged.
bool fillRefFromPackObject(PoolObjectRef& ref, int32_t packIndex) {
  if (packIndex < 0 || packIndex >= objectPackCount || packIndex >= loadablePackCapacity) return false;
  const ObjectPack& pack = objectPacks[packIndex];
  const int32_t column = ref.itemIndex;
  if (column >= pack.objectCount || column >= packObjectCapacity) return false;
  const PackObject& object = packObjects[packIndex][column];
  std::memcpy(ref.packName, pack.path, sizeof ref.packName);
  std::memcpy(ref.objectName, object.folderName, sizeof ref.objectName);
  ref.packName[31] = ref.objectName[31] = 0;
  // Replaces the whole flag word, so switches such as refRealSize that were set earlier are lost
  // unless the object carries them; set them after this call.
  ref.flags = uint32_t(object.flags);
  setRefFloatAt(ref, longitudeOffset, object.longitude);
  setRefFloatAt(ref, latitudeOffset, object.latitude);
  for (int32_t i = 0; i < 4; ++i)
    setRefFloatAt(ref, placementOffset + 4 * i, object.placementValues[i]);
  setRefFloatAt(ref, sizeScaleOffset,
                (object.flags & ObjectRealSizeCapable) ? object.realSizeScale : 1.0f);
  setRefFloatAt(ref, lastValueOffset, object.lastValue);
  const std::u16string name = packLocaleText(pack, object.nameIndex);
  // Clearing first removes the rest of a longer old name; a 40-unit name is then cut to 29.
  std::memset(ref.displayName, 0, sizeof ref.displayName);
  std::copy_n(name.begin(), std::min<size_t>(name.size(), displayNameLength), ref.displayName);
  return true;
}

// Position, placement and size scale are not compared, so the same object at another size still
// counts as a duplicate.
bool sameListObject(const PoolObjectRef& a, const PoolObjectRef& b) {
  return a.itemIndex == b.itemIndex && a.reserved6 == b.reserved6 && a.color == b.color;
}

int32_t findListObject(const FavoriteEntry* list, int32_t count, const PoolObjectRef& ref) {
  for (int32_t i = 0; i < count; ++i)
    if (sameListObject(list[i].ref, ref)) return i;
  return -1;
}

bool pushListEntry(FavoriteEntry* list, int32_t& count, int32_t capacity, const PoolObjectRef& ref,
                   const uint8_t* picture) {
  FavoriteEntry entry;
  entry.ref = ref;
  if (picture) std::memcpy(entry.picture, picture, favoritePictureBytes);
  else std::memset(entry.picture, 0, favoritePictureBytes);
  // Brings a count outside 0 to capacity back into range before the list is touched, even if the
  // entry is then refused.
  count = std::clamp(count, 0, capacity);
  return addToObjectList(list, count, capacity, entry);
}

double previewHeightFactor(double minZ, double maxZ, double radius) {
  // Written as a negated comparison so that NaN is refused along with zero and negative radii.
  if (!(radius > 0) || !std::isfinite(radius)) return 0;
  // Heights 0 and 2 with radius 4 give 0.5 - 0.05 = 0.45; a height of 0.1 would give -0.025 and
  // becomes 0.
  const double l = std::fabs(maxZ - minZ) / radius - 0.05;
  return std::isfinite(l) ? std::max(0.0, l) : 0.0;
}

// The buffer must hold stripWidth * stripHeight pixels, stored row after row without padding.
void fillStripBackground(uint32_t* pixels) {
  for (int32_t k = 0; k < stripHeight; ++k) {
    uint32_t grey = k < 55 ? uint32_t((4345 - 34 * k) / 55) : uint32_t((1705 - 7 * (k - 55)) / 55);
    // The formula would give 79 for row 0; the light edge replaces it.
    if (k == 0) grey = 118;
    const uint32_t value = 0xFF000000u | grey << 16 | grey << 8 | grey;
    std::fill_n(pixels + size_t(k) * stripWidth, stripWidth, value);
  }
}

void keyThumbnail(const uint8_t* rgba, uint8_t* out) {
  for (int32_t i = 0; i < listPictureWidth * listPictureHeight; ++i) {
    const uint8_t* p = rgba + 4 * i;
    uint8_t* o = out + 4 * i;
    std::memcpy(o, p, 4);
    if (keyed(p)) o[3] = 0;
  }
}

// Swaps red and blue while widening three bytes to four. Alpha is decided on the stored pixel, so
// the output buffer needs no preparation.
void listPictureToRgba(const uint8_t* bgr, uint8_t* rgba) {
  for (int32_t i = 0; i < listPictureWidth * listPictureHeight; ++i) {
    const uint8_t* p = bgr + 3 * i;
    uint8_t* o = rgba + 4 * i;
    o[0] = p[2];
    o[1] = p[1];
    o[2] = p[0];
    o[3] = keyed(p) ? 0 : 255;
  }
}
