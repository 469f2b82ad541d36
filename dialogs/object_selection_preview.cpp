// The selection dialog's preview stage.
#include "dialogs/object_selection_preview.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "catalogues/catalogue_queries.h"
#include "catalogues/object_packs.h"
#include "catalogues/object_selection.h"
#include "catalogues/pack_object_preview.h"
#include "catalogues/pack_objects.h"
#include "globe/distance_mapping.h"
#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/frame_render.h"
#include "globe/viewpoint.h"
#include "imaging/resize.h"
#include "platform/hook_registry.h"
#include "scene/image_object.h"
#include "scene/object3d.h"

// Stages the selected catalogue object in the globe scene for the dialog: a backdrop plate is
// built once, posePreview sets object, camera and sun, and the frame then goes to the window or
// into a buffer. A turning pose renders itself; a still pose renders nothing and leaves that to
// snapshotPreview, so a list picture needs the still pose first. The plate and its pixels are a
// pair shared by the functions below, which do nothing when either is missing. The two render
// hooks are plain function pointers, so both ways of drawing can be replaced.
TLV::Image* previewBackdrop = nullptr;
uint8_t* previewBackdropPixels = nullptr;

namespace {

constexpr int32_t backdropSide = 64;
constexpr double backdropAltitude = 100000, objectAltitude = 100020, stillRoll = 135;
constexpr double cameraRange = 3000000;

void renderIntoView() { renderViewFrame(nullptr, 0, 0, 0, 0, false); }

int32_t renderIntoBuffer(uint8_t* buffer) {
  // The 0 makes snapshotPreview return before it touches the picture.
  if (!globeScene) return 0;
  return renderFrameToBuffer(globeScene, buffer, snapshotWidth, snapshotHeight, 0, 0, false);
}

void rebuildBackdrop() {
  if (!previewBackdrop || !previewBackdropPixels) return;
  previewBackdrop->setPixels(previewBackdropPixels, backdropSide, backdropSide);
}

}  // namespace

void (*renderObjectPreview)() = renderIntoView;
int32_t (*renderObjectSnapshot)(uint8_t* buffer) = renderIntoBuffer;

void createPreviewBackdrop() {
  if (!globeScene) return;
  auto* backdrop = new (std::nothrow) TLV::Image(globeScene, u"");
  if (!backdrop) return;
  backdrop->kind = 0;
  // A plate that fails to build is deleted before the global is set, so previewBackdrop never
  // points to it.
  if (!backdrop->build()) {
    delete backdrop;
    return;
  }
  previewBackdrop = backdrop;
  previewBackdropPixels = new (std::nothrow) uint8_t[backdropSide * backdropSide * 4];
  // previewBackdrop is already set here, so the removal frees the plate along with the missing
  // pixels.
  if (!previewBackdropPixels) {
    removePreviewBackdrop();
    return;
  }
  // The fill works through the two globals, so it can run only once both are set.
  fillBackdropGradient();
  backdrop->setCastsShadow(false);
  backdrop->setReceivesShadow(true);
  // The plate is placed once, from the preview place at this moment; posePreview aims the camera
  // by the same variables but does not move the plate.
  backdrop->setLongitude(previewLongitude);
  backdrop->setLatitude(previewLatitude);
  backdrop->setAltitude(backdropAltitude);
  setObjectSpecular(backdrop, 1.0f, 1.0f, 0.8f);
  backdrop->setScale(75000);
  backdrop->setPickable(true);
  globeScene->addObject(backdrop);
}

void removePreviewBackdrop() {
  if (previewBackdrop) {
    // The plate leaves the scene before it is deleted, or the scene would keep a pointer to freed
    // memory.
    if (globeScene) globeScene->removeObject(previewBackdrop);
    delete previewBackdrop;
    previewBackdrop = nullptr;
  }
  delete[] previewBackdropPixels;
  previewBackdropPixels = nullptr;
}

void fillBackdropGradient() {
  if (!previewBackdrop || !previewBackdropPixels) return;
  for (int32_t r = 0; r < backdropSide; ++r)
    for (int32_t c = 0; c < backdropSide; ++c) {
      uint8_t* p = previewBackdropPixels + 4 * (r * backdropSide + c);
      // The grey falls from 80 in row 0 to 17 in row 63, so it cannot wrap below zero at this side
      // length.
      p[0] = p[1] = p[2] = uint8_t(80 - r);
      p[3] = 255;
    }
  rebuildBackdrop();
}

void fillBackdropFlat() {
  if (!previewBackdrop || !previewBackdropPixels) return;
  for (int32_t i = 0; i < backdropSide * backdropSide; ++i) {
    uint8_t* p = previewBackdropPixels + 4 * i;
    p[0] = p[1] = p[2] = 0x53;
    p[3] = 255;
  }
  rebuildBackdrop();
}

void previewCameraFor(double heightFactor, double& latitudeOffset, double& pitchArgument) {
  // A factor of 0 gives offset 0 and pitch 45; a factor of 1 gives -3.5 and 49.5.
  latitudeOffset = -3.5 * heightFactor;
  pitchArgument = 45 + 4.5 * heightFactor;
}

void keySnapshotToPicture(uint8_t* snapshot, uint8_t* picture) {
  // The corner colour is copied because the loop overwrites the first pixel itself; comparing with
  // the buffer would match the new grey from the second pixel on.
  const uint8_t corner[3] = {snapshot[0], snapshot[1], snapshot[2]};
  const size_t pixels = size_t(snapshotWidth) * snapshotHeight;
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t* p = snapshot + 3 * i;
    if (p[0] == corner[0] && p[1] == corner[1] && p[2] == corner[2])
      p[0] = p[1] = p[2] = snapshotKeyGrey;
  }
  imaging::resizeImageC3(snapshot, {snapshotWidth, snapshotHeight}, snapshotWidth * 3,
                         {0, 0, snapshotWidth, snapshotHeight}, picture, listPictureWidth * 3,
                         {listPictureWidth, listPictureHeight},
                         double(listPictureWidth) / snapshotWidth,
                         double(listPictureHeight) / snapshotHeight, imaging::SuperSample);
}

void posePreview(int32_t still) {
  const uint32_t flags = selectedObjectRef ? selectedObjectRef->flags : 0;
  // The angle advances by one degree per call, from 359 back to 0, in a still pose too, although
  // the roll is then fixed.
  if (flags & refNoTurning) previewAngle = 0;
  else previewAngle = (previewAngle + 1) % 360;
  TLV::Object3D* object = previewObject;
  if (!object) return;
  object->setRoll(still ? stillRoll : previewAngle);
  // The model is centred on its bound and scaled to a common size far larger than the stage's
  // height above the ground: at the stage's altitude its lower half would lie under the plate
  // (and the ground), leaving a ship without its hull or an aeroplane without all but its tail.
  // It is lifted by the depth of its model below the centre, so that it stands on the plate.
  const osg::BoundingBox& modelBox = object->modelBox;
  // With the centre at z 2 and the lowest point at z -3 the depth is 5, so at scale 1000 the
  // object rises by 5000 to 105020.
  const double depth = modelBox.valid() && object->modelBound.valid()
                           ? std::max(0.0, double(object->modelBound.center().z() - modelBox.zMin()))
                           : 0.0;
  object->setAltitude(objectAltitude + depth * object->getScale());
  bool visible = true;
  // The two indexes after the last pack stand for the favourites and the last-used list; an empty
  // list has no object to show.
  if (currentPackIndex == objectPackCount) visible = favoriteCount > 0;
  else if (currentPackIndex == objectPackCount + 1) visible = lastUsedCount > 0;
  object->setVisible(visible);
  object->showParticles((flags & refParticlesOn) != 0);
  object->setCastsShadow(!still);
  object->setReceivesShadow(!still);
  // This overrides the reference's particle switch, so that no particles get into the list
  // picture.
  if (still) object->showParticles(false);
  const osg::BoundingBox& box = object->modelBox;
  const double l = box.valid() ? previewHeightFactor(box.zMin(), box.zMax(), object->modelBound.radius())
                               : 0.0;
  double latitudeOffset, pitch;
  previewCameraFor(l, latitudeOffset, pitch);
  setViewpoint(previewLatitude + latitudeOffset, previewLongitude, rangeToInternalDistance(cameraRange),
               180, pitch, 0, true);
  if (globeScene) {
    // The sun stands on the preview's meridian, far to the north for a still and far to the south
    // for the turning view; the scene takes radians.
    const double sunLatitude = previewLatitude + (still ? 73.5 : -65.0);
    globeScene->sunLatitude = sunLatitude * M_PI / 180.0;
    globeScene->sunLongitude = previewLongitude * M_PI / 180.0;
  }
  if (!still) renderObjectPreview();
}

void snapshotPreview(uint8_t* picture) {
  std::vector<uint8_t> buffer;
  // Running out of memory leaves the picture as it was, just as a failed render does.
  try {
    buffer.assign(size_t(snapshotWidth) * snapshotHeight * 3, 0);
  } catch (const std::bad_alloc&) {
    return;
  }
  if (!renderObjectSnapshot(buffer.data())) return;
  keySnapshotToPicture(buffer.data(), picture);
}

// The start-up wiring check watches these hooks.
TLV_REGISTER_HOOK(renderObjectPreview)
TLV_REGISTER_HOOK(renderObjectSnapshot)
