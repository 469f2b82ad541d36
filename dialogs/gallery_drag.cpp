// The gallery's drag and drop: choosing the pressed thumbnail, the drag picture, and the free
// object placed under the pointer.
#include "dialogs/gallery_drag.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "catalogues/catalogue_queries.h"
#include "catalogues/object_packs.h"
#include "catalogues/object_page.h"
#include "catalogues/object_page_panel.h"
#include "catalogues/object_selection.h"
#include "catalogues/pack_objects.h"
#include "dialogs/gallery_free_objects.h"
#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/viewpoint.h"
#include "gui/control_access.h"
#include "gui/gui_window.h"
#include "mainwindow/control_ids.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/pages/object_gallery_panel.h"
#include "model/change_count.h"
#include "model/project_settings.h"
#include "platform/clock.h"
#include "routes/free_object_drag.h"

namespace {

constexpr int32_t cellPitch = 116;
constexpr int32_t viewMargin = 20;
constexpr int32_t nearestDistance = 500;

void freeImages() {
  delete[] galleryDrag.underImage.pixels;
  delete[] galleryDrag.dragImage.pixels;
  galleryDrag.underImage.pixels = nullptr;
  galleryDrag.dragImage.pixels = nullptr;
}

bool imagesReady() {
  return galleryDrag.dragImage.pixels && galleryDrag.underImage.pixels;
}

void hideShownImage() {
  if (galleryDrag.imageShown && imagesReady() && mainWindow)
    hideDragImage(mainWindow, galleryDrag.dragImage, galleryDrag.underImage.pixels,
                  galleryDrag.pointerX, galleryDrag.pointerY);
  galleryDrag.imageShown = 0;
}

// Code 8: the thumbnail under the pointer becomes the browser's selection and the drag picture.
void beginTracking(Control* controls, int32_t index, int32_t x, int32_t y) {
  galleryDrag.pointerX = x;
  galleryDrag.pointerY = y;
  if (!editedPoolObjectRef) editedPoolObjectRef = &catalogueSelection;
  PoolObjectRef& ref = *editedPoolObjectRef;
  const int32_t cell = galleryCellAt(x, controls[index].x, scrollPositionOf(mainControls, ctl::DragDropObjectStripScrollBar));
  if (cell < 0 || cell >= countCategoryObjects(ref)) return;
  if (currentPackIndex >= 0 && currentPackIndex < objectPackCount) {
    const int32_t n = nthCategoryObject(ref, cell);
    const ObjectPack& pack = objectPacks[currentPackIndex];
    if (n < 0 || n >= pack.objectCount || n >= packObjectCapacity) return;
    const PackObject& object = packObjects[currentPackIndex][n];
    setRefObjectIndex(ref, uint16_t(n));
    ref.itemKind = int16_t(object.category);
    setRefStyle(ref, 0);
    fillRefFromPackObject(ref, currentPackIndex);
    const bool realSize =
        (object.flags & ObjectRealSizeCapable) && controlValueOf(mainControls, ctl::DragDropFavoriteSwitch) != 0;
    if (realSize) {
      ref.flags |= ObjectRealSizeChosen;
      setRefFloatAt(ref, 36, object.realSizeScale);
    } else {
      setRefFloatAt(ref, 36, 1.0f);
    }
    if (object.flags & (ObjectTintable1 | ObjectTintable2)) ref.color = readObjectTint(ref);
  } else if (currentPackIndex == objectPackCount && cell < favoriteCount) {
    ref = favoriteObjects[cell].ref;
  } else if (currentPackIndex == objectPackCount + 1 && cell < lastUsedCount) {
    ref = lastUsedObjects[cell].ref;
  }
  refreshObjectCategoryControls();
  onObjectStripScroll();
  freeImages();
  galleryDrag.dragImage = DragImage{};
  objectDragImage(galleryDrag.dragImage, ref);
  if (galleryDrag.dragImage.pixels) {
    galleryDrag.underImage.width = galleryDrag.dragImage.width;
    galleryDrag.underImage.height = galleryDrag.dragImage.height;
    galleryDrag.underImage.pixels = new (std::nothrow)
        uint32_t[size_t(galleryDrag.dragImage.width) * size_t(galleryDrag.dragImage.height)]();
  }
}

// The first move well inside the view: the free object is created under the pointer.
void placeObject(int32_t x, int32_t y, int32_t viewLeft, int32_t viewTop, int32_t viewHeight) {
  ProjectSettings& p = projectSettings;
  if (p.freeObjectCount >= kMaxFreeObjects) return;
  if (!editedPoolObjectRef) return;
  const PoolObjectRef ref = *editedPoolObjectRef;
  CataloguePlacement placement;
  double v[6] = {};
  // A camera nearer than 500 is lifted to 500 before the position is taken.
  getViewpoint(v[0], v[1], v[2], v[3], v[4], v[5]);
  if (v[2] < nearestDistance) setViewpoint(v[0], v[1], nearestDistance, v[3], v[4], v[5], true);
  placement.latitude = v[0];
  placement.longitude = v[1];
  if (globeScene && globeScene->getInteraction()) {
    double latitude = v[0], longitude = v[1];
    if (globeScene->getInteraction()->pickGeo(x - viewLeft, viewTop + viewHeight - y - 1, latitude,
                                              longitude)) {
      placement.latitude = latitude;
      placement.longitude = longitude;
    }
  }
  placement.useOwnPosition = (ref.flags & ObjectHasPosition) && (ref.flags & ObjectUsePosition) &&
                             objectMapAllowsPlacement();
  placement.realSize = objectPageRealSize != 0;
  if (appendCatalogueFreeObject(ref, placement) >= 0) galleryDrag.objectPlaced = 1;
  else galleryDrag.loadFailed = 1;
  keepGalleryScrollBar = 1;
  refreshSidePanel();
  keepGalleryScrollBar = 0;
  invalidateView();
}

// Whether the render of a drag step may be left to a later step: while further window messages
// wait (the rest of a burst of pointer moves, the release), each step still moves the object,
// but only the last of the burst is shown, so a slow view never queues one frame per move ahead
// of the release. A stream of moves that never pauses is still shown every quarter of a second.
bool dragRenderMayWait() {
  static uint32_t waitingSince = 0;
  static bool waiting = false;
  if (!windowMessageWaiting()) {
    waiting = false;
    return false;
  }
  const uint32_t now = platform::millisecondClock();
  if (!waiting) {
    waiting = true;
    waitingSince = now;
    return true;
  }
  if (now - waitingSince < 250) return true;
  waiting = false;
  return false;
}

// A pointer move while a gallery thumbnail is dragged: once the object is placed it follows the
// pointer over the globe; inside the view it is placed at the pointer; outside, the thumbnail's
// drag image follows the pointer.
void pointerMoved(int32_t x, int32_t y) {
  const int32_t left = viewX, top = viewY, width = viewWidth, height = viewHeight;
  if (galleryDrag.objectPlaced) {
    galleryDrag.stepY = y - galleryDrag.pointerY;
    galleryDrag.stepX = x - galleryDrag.pointerX;
    galleryDrag.pointerX = x;
    galleryDrag.pointerY = y;
    // A step that scrolled the view (the pointer at its edge) is shown at once: the next step
    // picks the globe under the pointer through the view as drawn.
    double before[6] = {}, after[6] = {};
    getViewpoint(before[0], before[1], before[2], before[3], before[4], before[5]);
    dragCurrentFreeObject(x - left, top + height - 1 - y, galleryDrag.stepX);
    getViewpoint(after[0], after[1], after[2], after[3], after[4], after[5]);
    invalidateView();
    // The view stays out of date meanwhile: the step that shows it, or the main loop after the
    // release, draws it.
    if (std::equal(before, before + 6, after) && dragRenderMayWait()) return;
    refreshView(0);
    return;
  }
  const bool moved = x != galleryDrag.pointerX || y != galleryDrag.pointerY;
  const bool inside = x >= left + viewMargin && x < left + width - viewMargin &&
                      y >= top + viewMargin && y < top + height - viewMargin;
  if (inside && !galleryDrag.loadFailed) {
    if (imagesReady() && moved) hideShownImage();
    galleryDrag.pointerX = x;
    galleryDrag.pointerY = y;
    placeObject(x, y, left, top, height);
    return;
  }
  if (imagesReady() && moved && mainWindow) {
    hideShownImage();
    const Control* gallery = controlById(mainControls, ctl::DragDropGallery);
    showDragImage(mainWindow, galleryDrag.dragImage, galleryDrag.underImage.pixels, x, y,
                  gallery ? gallery->dragOpacity : 75);
    galleryDrag.imageShown = 1;
  }
  galleryDrag.pointerX = x;
  galleryDrag.pointerY = y;
}

}  // namespace

GalleryDrag galleryDrag;

int32_t galleryCellAt(int32_t x, int32_t galleryLeft, int32_t scrollPosition) {
  const int32_t offset = x - galleryLeft + scrollPosition;
  return offset < 0 ? -1 : offset / cellPitch;
}

int32_t onObjectGalleryEvent(Control* controls, int32_t index, int32_t code, int32_t x, int32_t y) {
  switch (code) {
    case 64:
      galleryDrag.pointerX = galleryDrag.pointerY = -1000;
      freeImages();
      galleryDrag.imageShown = galleryDrag.objectPlaced = galleryDrag.loadFailed = 0;
      blitView();
      break;
    case 8:
      if (controls && index >= 0) beginTracking(controls, index, x, y);
      break;
    case 16:
      pointerMoved(x, y);
      break;
    case 32:
      hideShownImage();
      freeImages();
      break;
    default:
      break;
  }
  return 0;
}

int32_t onObjectGalleryIdle(Control*, int32_t, int32_t, int32_t) { return 0; }
