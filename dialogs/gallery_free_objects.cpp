// Free objects from the catalogue: records, reference radius, scene objects and selection.
#include "dialogs/gallery_free_objects.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "animation/camera_evaluation.h"
#include "animation/scene_objects.h"
#include "catalogues/object_packs.h"
#include "catalogues/object_page_panel.h"
#include "catalogues/object_selection.h"
#include "catalogues/pack_objects.h"
#include "globe/earth.h"
#include "maps/own_map_geometry.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "routes/pool_objects.h"

namespace {

// The radius for factor 1; realSizeRadius divides it by the object's own factor.
constexpr double realSizeBase = 500000.0;

TLV::ViewInteraction* interaction() {
  return globeScene ? globeScene->getInteraction() : nullptr;
}

// One non-zero bound is enough, so a map with an edge on the zero meridian still counts; four
// zeros mean no position is known.
bool georeferenced() {
  const ProjectSettings& p = projectSettings;
  return p.ownMapWest != 0 || p.ownMapNorth != 0 || p.ownMapEast != 0 || p.ownMapSouth != 0;
}

}  // namespace

// Rounds to the nearest whole frame, so 29.97 gives 30. A zero, negative, NaN or over-1000 rate
// gives 25, which also keeps the result within the 16-bit fade fields.
int32_t oneSecondOfFrames() {
  const double rate = projectSettings.frameRate;
  if (!(rate > 0) || rate > 1000) return 25;
  return int32_t(rate + 0.5);
}

// Sets only rotation, fades, stop time, link and panel state; position, size and kind are left to
// the caller.
void initialiseNewFreeObject(FreeObject& object) {
  object.rotX = object.rotY = object.rotZ = 0;
  object.fadeInKind = 0;
  object.fadeInTime = int16_t(oneSecondOfFrames());
  object.fadeOutKind = 0;
  object.fadeOutTime = object.fadeInTime;
  object.stopTime = 0;
  object.linkedPointId = -1;
  object.panelState = -1;
}

// A factor of 2 gives 250,000 and 0.5 gives 1,000,000. Region packs ignore the factor, and an
// unusable one leaves the base radius.
double realSizeRadius(const PoolObjectRef& ref) {
  double radius = realSizeBase;
  if (!isRegionPackName(ref.packName)) {
    const double factor = refFloatAt(ref, 36);
    // A broken factor from a file would give an infinite or negative size.
    if (std::isfinite(factor) && factor > 0) radius = realSizeBase / factor;
  }
  // On a georeferenced flat map a latitude span of 10 with flatMapMaxY 5 doubles the radius. A
  // zero flatMapMaxY skips this step, as it is the divisor.
  const ProjectSettings& p = projectSettings;
  // The map's latitude span, maximum minus minimum, whichever bound the record names north.
  if (p.flatMapMode == 1 && georeferenced() && p.flatMapMaxY != 0)
    radius *= std::fabs(p.ownMapNorth - p.ownMapSouth) / p.flatMapMaxY;
  return radius;
}

bool cataloguePositionUsable() {
  return projectSettings.flatMapMode == 0 || georeferenced();
}

// Returns the new record's index, or -1 when the list is full or the model does not load. Count
// and current object change only after a successful load, so a failure leaves the list as it was.
int32_t appendCatalogueFreeObject(const PoolObjectRef& ref, const CataloguePlacement& placement) {
  ProjectSettings& p = projectSettings;
  const int32_t n = p.freeObjectCount;
  if (n < 0 || n >= kMaxFreeObjects) return -1;
  FreeObject& record = freeObjects[n];
  record.object = ref;
  record.screenFixed = 0;
  double modelRadius = 0;
  TLV::Object* node = loadModelObject(record.object, 0, modelRadius);
  if (!node) return -1;
  freeObjectNodes[n] = node;
  p.currentFreeObject = int16_t(n);
  p.freeObjectCount = int16_t(n + 1);
  double longitude = placement.longitude, latitude = placement.latitude;
  // The object's own coordinates replace the placement's and the view flies there. Whether they
  // may be used is the caller's decision; nothing here checks it.
  if (placement.useOwnPosition) {
    longitude = refFloatAt(ref, 12);
    latitude = refFloatAt(ref, 16);
    ownMapPositionOf(longitude, latitude);
    startFlyTo(1, longitude, latitude);
  }
  record.longitude = longitude;
  record.latitude = latitude;
  record.altitude = 0;
  record.kind = 0;
  // realSize wins if both flags are set: it fixes size at 100, while realSizeRadiusOnly keeps the
  // user's next size on the same computed radius.
  if (placement.realSize) {
    record.size = 100;
    record.baseSize = realSizeRadius(ref);
  } else if (placement.realSizeRadiusOnly) {
    record.size = int16_t(nextObjectSize);
    record.baseSize = realSizeRadius(ref);
  } else {
    record.size = int16_t(nextObjectSize);
    record.baseSize = modelRadius;
  }
  initialiseNewFreeObject(record);
  selectObjectInView(node);
  pushUndo(undo::FreeObjectAdded);
  return n;
}

// Removing index 1 of 4 moves records 2 and 3 down to 1 and 2 and clears slot 3. currentFreeObject
// is not adjusted, so the caller must see to it and to the selection.
void removeFreeObjectRecord(int32_t index) {
  ProjectSettings& p = projectSettings;
  const int32_t count = p.freeObjectCount;
  if (index < 0 || index >= count || count > kMaxFreeObjects) return;
  // Must precede the shift, which overwrites this node pointer.
  removeSceneObject(freeObjectNodes[index]);
  for (int32_t k = index; k + 1 < count; ++k) {
    std::memcpy(&freeObjects[k], &freeObjects[k + 1], sizeof(FreeObject));
    freeObjectNodes[k] = freeObjectNodes[k + 1];
  }
  // The shift leaves the last record and node duplicated. The node must be cleared because
  // rescaleForFrameRate takes any non-null node, even beyond the count, as a live object.
  std::memset(&freeObjects[count - 1], 0, sizeof(FreeObject));
  freeObjectNodes[count - 1] = nullptr;
  p.freeObjectCount = int16_t(count - 1);
}

// Null clears the selection. Without a globe scene nothing happens.
void selectObjectInView(TLV::Object* object) {
  if (TLV::ViewInteraction* vi = interaction()) {
    vi->selected = object;
    vi->hovered = nullptr;
  }
}

void selectCurrentFreeObjectInView() {
  const ProjectSettings& p = projectSettings;
  const int32_t c = p.currentFreeObject;
  selectObjectInView(c >= 0 && c < p.freeObjectCount && c < kMaxFreeObjects ? freeObjectNodes[c]
                                                                            : nullptr);
}

uint32_t readObjectTint(const PoolObjectRef& ref) {
  constexpr uint32_t fallback = 0xFFFF0000u;
  const std::u16string pack = platform::u16FromArray(ref.packName, 32);
  const std::u16string folder = platform::u16FromArray(ref.objectName, 32);
  // Names from a project or a list file must stay inside the catalogue folder.
  if (!platform::isSafeChildName(pack) || !platform::isSafeChildName(folder)) return fallback;
  const std::string path = catalogueDataFolder + "/3vozer/objects/" + platform::utf16ToUtf8(pack) +
                           "/" + platform::utf16ToUtf8(folder) + "/color.prf";
  uint32_t tint = fallback;
  const int fd = platform::openRegularFileForReading(path);  // a FIFO here never blocks
  if (FILE* f = fd >= 0 ? fdopen(fd, "rb") : nullptr) {
    uint32_t value = 0;
    // The fallback is replaced only after all four bytes are read, so a short file cannot give a
    // partial colour.
    if (std::fread(&value, 4, 1, f) == 1) tint = value;
    std::fclose(f);
  }
  return tint;
}
