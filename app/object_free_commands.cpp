// The commands of the free objects page and the drag-and-drop page: the object list, adding,
// changing and deleting objects, links to waypoints, the object's settings, and the catalogue
// browser's inserts, appearance, colour and particle switch.
// Sections: 1. helpers of the current object  2. the list and its commands  3. the object's
// settings  4. the drag-and-drop page  5. onFreeObjectCommand
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "animation/camera_evaluation.h"
#include "animation/scene_objects.h"
#include "app/app.h"
#include "app/item_steps.h"
#include "app/object_commands.h"
#include "app/ui_services.h"
#include "app/view_area.h"
#include "catalogues/catalogue_queries.h"
#include "catalogues/object_packs.h"
#include "catalogues/object_page.h"
#include "catalogues/object_page_panel.h"
#include "catalogues/object_selection.h"
#include "catalogues/pack_objects.h"
#include "dialogs/gallery_free_objects.h"
#include "dialogs/progress_window.h"
#include "globe/editor_view.h"
#include "globe/viewpoint.h"
#include "gui/control_access.h"
#include "gui/text_tables.h"
#include "gui/value_format.h"
#include "maps/own_map_geometry.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/pages/object_gallery_panel.h"
#include "model/free_objects.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"
#include "platform/text.h"
#include "routes/gps_photo_position.h"
#include "routes/point_lookups.h"
#include "routes/pool_objects.h"
#include "routes/route_objects.h"

namespace {

// ---- helpers of the current object ----------------------------------------------------------

using namespace object_commands;

ProjectSettings& ps() { return projectSettings; }

// Null stands for no selection (-1) as well as for an index outside the list. Commands on the
// current object go through this test before they touch its record or its node.
FreeObject* currentFreeObject() {
  const int32_t c = ps().currentFreeObject;
  return c >= 0 && c < ps().freeObjectCount && c < kMaxFreeObjects ? &freeObjects[c] : nullptr;
}

// A refresh that leaves the gallery's scroll bar where the user put it.
void refreshKeepingGallery() {
  // The flag is raised for this one refresh only. Left set, it would also hold the scroll bar in
  // later refreshes that should move it.
  keepGalleryScrollBar = 1;
  refreshSidePanel();
  keepGalleryScrollBar = 0;
}

// Only the first two of the six viewpoint values change, latitude before longitude. The other four
// are taken from the current view, so the flight keeps its height and direction.
void flyToObject(const FreeObject& object) {
  double from[6] = {};
  getViewpointClamped(from[0], from[1], from[2], from[3], from[4], from[5]);
  const double to[6] = {object.latitude, object.longitude, from[2], from[3], from[4], from[5]};
  startAttitudeFlight(to);
}

// A link to a waypoint that no longer exists is dropped.
void checkLink(FreeObject& object) {
  // Here -1 means no link. panelState holds the route slot of the link, as linkToWaypoint stores
  // it, so both fields have to be reset together.
  if (object.linkedPointId != -1 && waypointIndexOfId(object.linkedPointId) == -1) {
    object.linkedPointId = -1;
    object.panelState = -1;
  }
}

// The display name of a picture: its file name, at most 29 characters.
void setPictureName(FreeObject& object, const std::u16string& path) {
  // Takes what follows the last separator: C:\Pics\Lake.jpg gives Lake.jpg, and a path without a
  // separator is used whole. The array is zeroed first so that a shorter name leaves no rest of
  // the former one.
  const size_t cut = path.find_last_of(u"/\\");
  const std::u16string name = cut == std::u16string::npos ? path : path.substr(cut + 1);
  std::memset(object.object.displayName, 0, sizeof object.object.displayName);
  std::copy_n(name.begin(), std::min<size_t>(name.size(), 29), object.object.displayName);
}

// Asks whether a picture's own GPS position is to be used; true with the position on Yes.
bool usePictureGps(const std::u16string& path, int32_t flags, double& longitude, double& latitude) {
  // The two outputs are written only after a Yes. addPicture relies on this, as it passes the
  // view's centre in and keeps it otherwise. On a flat map the question is not asked at all,
  // because a GPS position is in degrees.
  if (ps().flatMapMode != 0) return false;
  double lon = 0, lat = 0;
  if (readImageGpsPosition(path, lon, lat) != 1) return false;
  if (!(objectCommandDialogs.ask(434, flags) & 1)) return false;
  longitude = lon;
  latitude = lat;
  return true;
}

void moveViewTo(double longitude, double latitude, const double view[6]) {
  // On the camera tab the view follows the camera, so it is evaluated again and the position
  // passed in is not used. Elsewhere the view moves there and keeps the other four values of
  // `view`. Note that setViewpoint takes the latitude first.
  if (ps().mainTab == TabCamera)
    evaluateCameraNow();
  else
    setViewpoint(latitude, longitude, view[2], view[3], view[4], view[5], true);
}

// ---- the list and its commands --------------------------------------------------------------

void chooseListEntry() {
  ProjectSettings& p = ps();
  if (p.freeObjectCount < 1) {
    p.currentFreeObject = -1;
    selectObjectInView(nullptr);
  } else {
    const int32_t chosen = selectedValueOf(mainControls, ctl::CurrentFreeObjectCombo);
    // The drag-and-drop page lists only the dropped objects, so its row has to be translated into
    // an index of the whole list. On the other page the row is the index.
    const int32_t index = p.objectsPage == PageDragAndDrop ? nthDroppedFreeObject(chosen) : chosen;
    // The clamp lets -1 through as no selection and holds a row beyond the end at the last object.
    p.currentFreeObject = int16_t(std::clamp(index, -1, p.freeObjectCount - 1));
    if (FreeObject* object = currentFreeObject()) {
      selectObjectInView(freeObjectNodes[p.currentFreeObject]);
      // An object fixed on the screen has no place on the map to fly to, and while the camera view
      // is on the view is left where it is.
      if (object->screenFixed == 0 && p.cameraViewOn == 0) flyToObject(*object);
      checkLink(*object);
    }
  }
  refreshAndInvalidate();
}

// Adds a picture chosen from the pictures folder as a new free object: fixed on the screen or
// placed at the view's centre (or at the picture's GPS position, where it has one), recorded
// after the addition so that undo removes it.
void addPicture() {
  // Relies on addNewObject having checked that the list has room, since record n is written
  // without a test of its own.
  ProjectSettings& p = ps();
  const std::u16string path = choosePictureFrom(preferences.imagesFolder, 512);
  if (path.empty()) return;
  // The kind choice is a pair of bits: 0x1 picks a picture over a catalogue object, 0x2 fixes it
  // on the screen.
  const bool screen = (p.freeObjectKindChoice & 0x2) != 0;
  char16_t file[260] = {};
  platform::u16ToArray(file, path);
  // The picture is built before any record is touched, so a file that cannot be loaded leaves the
  // list as it was.
  TLV::Object* picture = createPictureObject(file, screen ? 1 : 0);
  if (!picture) return;
  const int32_t n = p.freeObjectCount;
  FreeObject& object = freeObjects[n];
  p.currentFreeObject = int16_t(n);
  p.freeObjectCount = int16_t(n + 1);
  // Copies the whole array, terminator and zero padding included. `file` must therefore be at
  // least as large as imagePath.
  std::memcpy(object.imagePath, file, sizeof object.imagePath);
  setPictureName(object, path);
  double view[6] = {};
  getViewpoint(view[0], view[1], view[2], view[3], view[4], view[5]);
  if (screen) {
    // Screen positions are percentages, so 50 and 50 is the middle of the picture.
    object.longitude = object.latitude = 50;
    object.altitude = 0;
  } else {
    // The view's centre is the default, and usePictureGps replaces it only when the user agrees.
    double lon = view[1], lat = view[0];
    if (usePictureGps(path, 4185, lon, lat)) {
      moveViewTo(lon, lat, view);
    } else {
      // The view is read again after the question, so the object lands at the centre as it is at
      // that moment.
      getViewpoint(view[0], view[1], view[2], view[3], view[4], view[5]);
      lon = view[1];
      lat = view[0];
    }
    object.longitude = lon;
    object.latitude = lat;
    // The altitude counts in hundredths of a percent, so a new picture starts at 1.00%.
    object.altitude = 100;
  }
  freeObjectNodes[n] = picture;
  object.kind = 1;
  object.size = int16_t(nextObjectSize);
  initialiseNewFreeObject(object);
  object.baseSize = 100;
  object.screenFixed = screen ? 1 : 0;
  selectObjectInView(picture);
  pushUndo(undo::FreeObjectAdded);
}

// Every object of the chosen object's category, as the dialog's "import all" asks.
void addWholeCategory(const PoolObjectRef& choice, int32_t result, const double view[6]) {
  // The pack is found by comparing the whole name arrays. Without a match it stays 0, the first
  // pack.
  int32_t pack = 0;
  for (int32_t k = 0; k < objectPackCount; ++k)
    if (std::memcmp(objectPacks[k].path, choice.packName, sizeof choice.packName) == 0) {
      pack = k;
      break;
    }
  // Stops when there are no packs at all or when the pack lies beyond the table of loaded objects.
  if (pack >= objectPackCount || pack >= loadablePackCapacity) return;
  const int32_t objects = std::min(objectPacks[pack].objectCount, packObjectCapacity);
  // The matching objects are counted first, because the progress is a share of this total.
  int32_t total = 0;
  for (int32_t j = 0; j < objects; ++j)
    if (packObjects[pack][j].category == choice.itemKind) ++total;
  // openProgress returns 0 when the window is up. Only then may it be updated and closed.
  const bool open = openProgress(textOf(txt::ObjectsAreLoaded), 0, areaWidth(), areaHeight()) == 0;
  int32_t done = 0;
  for (int32_t j = 0; j < objects; ++j) {
    const PackObject& source = packObjects[pack][j];
    if (source.category != choice.itemKind) continue;
    // The percentage is taken before the object is counted, so four objects show 0, 25, 50 and 75.
    if (open) updateProgress(float(done) / float(std::max(total, 1)) * 100.0f);
    ++done;
    // Once the list is full the remaining objects are skipped, but they still count, so the
    // progress runs on to its end.
    if (ps().freeObjectCount >= kMaxFreeObjects) continue;
    // Each object starts from an empty reference. Kind and index have to be set before
    // fillRefFromPackObject, which receives nothing else but the pack number to find the object
    // by.
    PoolObjectRef ref{};
    ref.itemKind = int16_t(source.category);
    ref.itemIndex = uint16_t(j);
    fillRefFromPackObject(ref, pack);
    if (source.flags & ObjectRealSizeCapable) {
      ref.flags |= ObjectRealSizeChosen;
      setRefFloatAt(ref, 36, source.realSizeScale);
    }
    CataloguePlacement placement;
    placement.latitude = view[0];
    placement.longitude = view[1];
    placement.useOwnPosition = (ref.flags & ObjectHasPosition) != 0;
    // Bit 0x10 has the same meaning as in a dialog result. insertWholeCategory has no dialog and
    // builds the bit from its own switch.
    placement.realSize = (result & 0x10) != 0;
    appendCatalogueFreeObject(ref, placement);
  }
  if (open) closeProgress(0);
}

// Adds an object chosen from the object catalogue as a new free object (or the whole category,
// when the dialog asks for it): at the object's own position where it has a usable one, else at
// the view's centre; recorded after the addition.
void addCatalogueObject() {
  ProjectSettings& p = ps();
  leavePlayback();
  double view[6] = {};
  getViewpoint(view[0], view[1], view[2], view[3], view[4], view[5]);
  const int32_t n = p.freeObjectCount;
  // The choice is a static, so the reference given to the dialog outlives this call. It starts
  // from the unused record behind the end of the list, which addNewObject has ensured is still
  // inside the array.
  static PoolObjectRef objectChoiceRef;
  objectChoiceRef = freeObjects[n].object;
  const bool screen = (p.freeObjectKindChoice & 0x2) != 0;
  const int32_t r = objectCommandDialogs.chooseObject(&objectChoiceRef, screen ? 0 : 1, view[1], view[0]);
  switchViewForTab();
  // The result is tested after switchViewForTab, so a cancel also gets the tab's view back.
  if (!(r & 0x1)) return;
  if (r & 0x8) {
    addWholeCategory(objectChoiceRef, r, view);
    return;
  }
  FreeObject& object = freeObjects[n];
  // The record is filled before the load, but it stays outside the list until the count is raised.
  // A failed load therefore adds nothing.
  object.object = objectChoiceRef;
  object.screenFixed = screen ? 1 : 0;
  double radius = 0;
  TLV::Object* node = loadModelObject(object.object, object.screenFixed, radius);
  if (!node) return;
  p.currentFreeObject = int16_t(n);
  p.freeObjectCount = int16_t(n + 1);
  freeObjectNodes[n] = node;
  if (screen) {
    // An own position needs three things: the object has one, the user wants it, and it can be
    // used on the present map. It then decides the place and the view flies there; otherwise the
    // object goes to the centre of the view as it was before the dialog.
    object.longitude = object.latitude = 50;
  } else if ((object.object.flags & ObjectHasPosition) && (object.object.flags & ObjectUsePosition) &&
             cataloguePositionUsable()) {
    double lon = refFloatAt(object.object, 12), lat = refFloatAt(object.object, 16);
    ownMapPositionOf(lon, lat);
    object.longitude = lon;
    object.latitude = lat;
    startFlyTo(1, lon, lat);
  } else {
    object.longitude = view[1];
    object.latitude = view[0];
  }
  object.altitude = 0;
  object.kind = 0;
  // Real size means a size of 100% on the real radius. Otherwise the object takes the last used
  // size in percent, applied to the model's own radius.
  if (r & 0x10) {
    object.size = 100;
    object.baseSize = realSizeRadius(object.object);
  } else {
    object.size = int16_t(nextObjectSize);
    object.baseSize = radius;
  }
  initialiseNewFreeObject(object);
  selectObjectInView(node);
  pushUndo(undo::FreeObjectAdded);
}

void addNewObject() {
  // This is the one check for a free record; addPicture and addCatalogueObject both write to the
  // record at the current count and depend on it.
  if (ps().freeObjectCount > kMaxFreeObjects - 1) return;
  if (ps().freeObjectKindChoice & 0x1)
    addPicture();
  else
    addCatalogueObject();
  refreshAndInvalidate();
}

// Record c after a rebuild that failed: removed like a deletion, the next one made current.
void dropAfterFailedRebuild(int32_t c) {
  // Expects that the caller has already removed the old scene object. After the removal the same
  // index names the following object. If the last of three fails, index 2 is beyond the end and 1
  // becomes current; if the sole object fails, the result is -1.
  ProjectSettings& p = ps();
  freeObjectNodes[c] = nullptr;
  removeFreeObjectRecord(c);
  if (p.currentFreeObject >= p.freeObjectCount) p.currentFreeObject = int16_t(p.freeObjectCount - 1);
  selectCurrentFreeObjectInView();
}

// Replaces the current free object's 3D object or picture with a newly chosen one; a scene
// object that cannot be built takes the record away as a deletion would.
void changeObject() {
  ProjectSettings& p = ps();
  const int32_t c = p.currentFreeObject;
  FreeObject* object = currentFreeObject();
  if (!object) return;
  // The selection is released before the scene object goes, so the view does not hold on to a node
  // that is being removed.
  selectObjectInView(nullptr);
  if (object->kind == 0) {
    // The dialog works on a copy, so a cancel leaves the record untouched.
    PoolObjectRef copy = object->object;
    leavePlayback();
    const bool screenKind = (p.freeObjectKindChoice & 0x2) != 0;
    const int32_t r = objectCommandDialogs.chooseObject(&copy, screenKind ? 0 : 1, object->longitude,
                                                        object->latitude);
    if (r & 0x1) {
      // Recorded after the Ok but before the first change, so that undo returns to the old object
      // and a cancel leaves no step behind.
      pushUndo(undo::FreeObjectReplaced);
      removeSceneObject(freeObjectNodes[c]);
      freeObjectNodes[c] = nullptr;
      object->object = copy;
      double radius = 0;
      if (TLV::Object* node = loadModelObject(object->object, object->screenFixed, radius)) {
        freeObjectNodes[c] = node;
        selectObjectInView(node);
        // Objects of a region pack take the fixed radius of 500000 at real size, whatever scale
        // their reference carries. All others go through chosenObjectRadius.
        if (isRegionPackName(object->object.packName) && (r & 0x10))
          object->baseSize = 500000;
        else
          object->baseSize = chosenObjectRadius(object->object, r, radius);
      } else {
        dropAfterFailedRebuild(c);
      }
    }
    switchViewForTab();
  } else {
    pushUndo(undo::FreeObjectReplaced);
    const std::u16string path = choosePictureFrom(preferences.imagesFolder, 512);
    if (!path.empty()) {
      removeSceneObject(freeObjectNodes[c]);
      freeObjectNodes[c] = nullptr;
      char16_t file[260] = {};
      platform::u16ToArray(file, path);
      // The picture keeps the record's own kind of placement, on the screen or on the map. Path
      // and name are replaced only once it has been built.
      if (TLV::Object* picture = createPictureObject(file, object->screenFixed)) {
        std::memcpy(object->imagePath, file, sizeof object->imagePath);
        setPictureName(*object, path);
        freeObjectNodes[c] = picture;
        // The photo's position matters only for a picture placed on the map. If the user declines
        // it, the object stays where it was.
        if (object->screenFixed == 0) {
          double view[6] = {};
          getViewpoint(view[0], view[1], view[2], view[3], view[4], view[5]);
          double lon = 0, lat = 0;
          if (usePictureGps(path, 89, lon, lat)) {
            object->longitude = lon;
            object->latitude = lat;
            moveViewTo(lon, lat, view);
          }
        }
        selectObjectInView(picture);
      } else {
        dropAfterFailedRebuild(c);
      }
    }
  }
  refreshAndInvalidate();
}

void deleteObject() {
  ProjectSettings& p = ps();
  pushUndo(undo::FreeObjectDeleted);
  const int32_t c = p.currentFreeObject;
  if (c < 0 || c >= p.freeObjectCount) return;
  // The same preference bit silences the question here and in deleteDroppedObject. Bit 0x8 of the
  // answer sets it, bit 0x1 confirms the deletion.
  if (!(preferences.suppressedQuestions & kAskRemoveFreeObject)) {
    const int32_t answer = objectCommandDialogs.ask(419, 1242);
    if (answer & 0x8) preferences.suppressedQuestions |= kAskRemoveFreeObject;
    if (!(answer & 0x1)) {
      refreshAndInvalidate();
      return;
    }
  }
  selectObjectInView(nullptr);
  removeFreeObjectRecord(c);
  // The index now names the object that followed the deleted one. Past the end it steps back by
  // one, which gives -1 for an empty list.
  if (p.currentFreeObject >= p.freeObjectCount) p.currentFreeObject = int16_t(p.freeObjectCount - 1);
  selectCurrentFreeObjectInView();
  refreshAndInvalidate();
}

void linkToWaypoint() {
  ProjectSettings& p = ps();
  const int32_t slot = p.currentSlot;
  // A link needs a current route with at least two waypoints. Otherwise a message says so and
  // nothing changes.
  if (slot < 0 || slot >= kRouteCount || slotPointCount(slot) < 2) {
    objectCommandDialogs.ask(429, 9);
    return;
  }
  // This is just a note: whatever the answer, the link goes ahead. The note is silenced when bits
  // 0x1 and 0x8 come together.
  if (!(preferences.suppressedQuestions & kAskLinkNote)) {
    const int32_t answer = objectCommandDialogs.ask(196, 137);
    if ((answer & 0x1) && (answer & 0x8)) preferences.suppressedQuestions |= kAskLinkNote;
  }
  FreeObject* object = currentFreeObject();
  const int32_t index = p.currentPoint[slot];
  if (!object || index < 0 || index >= slotPointCount(slot) || !waypoints[slot][index]) return;
  pushUndo(undo::FreeObjectLink);
  // The link holds the waypoint's id and not its index, so it still finds its waypoint when others
  // are inserted or removed before it. The route slot is kept beside it in panelState.
  object->linkedPointId = waypoints[slot][index]->pointId;
  object->panelState = int16_t(slot);
  refreshAndInvalidate();
}

void showLinkedWaypoint() {
  ProjectSettings& p = ps();
  FreeObject* object = currentFreeObject();
  if (object && object->linkedPointId != -1) {
    // The id is looked up afresh each time. A waypoint that has gone drops the link here, as
    // checkLink does, and the view does not move.
    const int32_t index = waypointIndexOfId(object->linkedPointId);
    if (index == -1) {
      object->linkedPointId = -1;
      object->panelState = -1;
    } else {
      const int32_t slot = routeOfWaypointId(object->linkedPointId);
      if (slot >= 0 && slot < kRouteCount) {
        // The route's current point is set before the route becomes current, so that the code
        // after the switch already finds the right waypoint.
        p.currentPoint[slot] = index;
        if (slot != p.currentSlot) {
          p.currentSlot = slot;
          highlightRoute(slot);
          drawOtherRoutesInFull();
        }
        selectRoutePoint(slot, index);
        if (p.mainTab == TabCamera)
          evaluateCameraNow();
        else
          startFlyTo(0, 0, 0);
      }
    }
  }
  // Runs in every case, so the panel also shows a link that has just been dropped.
  refreshAndInvalidate();
  refreshView(0);
}

// ---- the object's settings ------------------------------------------------------------------

// The position of a knob value by where the object lies (screen percent, flat-map units or
// degrees); the knob is set back when the flat map's bounds clamp it.
double positionOfKnob(const FreeObject& object, int32_t knob, int32_t value, bool horizontal) {
  // One knob serves three units. On the screen it counts hundredths of a percent, so 5000 is 50;
  // on the globe it counts sixtieths of a degree, so 750 is 12.5 degrees; on a flat map 3600 steps
  // make one map unit.
  const ProjectSettings& p = ps();
  if (object.screenFixed) return value / 100.0;
  if (p.flatMapMode == 1) {
    const double low = horizontal ? p.flatMapMinX : p.flatMapMinY;
    const double high = horizontal ? p.flatMapMaxX : p.flatMapMaxY;
    double position = value / 3600.0;
    // The bounds are sorted first, because std::clamp needs the lower one before the upper, and a
    // map may have them the other way round.
    const double clamped = std::clamp(position, std::min(low, high), std::max(low, high));
    if (clamped != position) {
      position = clamped;
      // With an upper bound of 2.0, a knob at 9000 asks for 2.5. The position becomes 2.0 and the
      // knob goes back to 7200, so that both agree.
      setKnobValue(mainControls, knob, int32_t(clamped * 3600));
    }
    return position;
  }
  return value / 60.0;
}

void drawPositionLabel(const FreeObject& object, bool horizontal) {
  const ProjectSettings& p = ps();
  const int32_t label = horizontal ? 1907 : 1909;
  const double position = horizontal ? object.longitude : object.latitude;
  if (object.screenFixed) {
    formatLabelDouble(465, position);
  } else if (p.flatMapMode == 1) {
    const double high = horizontal ? p.flatMapMaxX : p.flatMapMaxY;
    // Bounds of 0 occur in unconfigured maps: no percentage then.
    if (high == 0) {
      std::copy_n(textOf(txt::Dashes), std::min<size_t>(platform::u16Length(textOf(txt::Dashes), 31), 31), labelText);
      labelText[std::min<size_t>(platform::u16Length(textOf(txt::Dashes), 31), 31)] = 0;
    } else {
      // The flat map shows the share of the upper bound: 1.5 of 2.0 is 75.00%.
      formatLabelDouble(465, position * 100.0 / high);
    }
  } else {
    char16_t text[32] = {};
    if (horizontal)
      formatLongitude(text, position);
    else
      formatLatitude(text, position);
    // The coordinate text is in its own buffer and not in labelText, so this branch draws it
    // itself and must not reach the common draw below.
    drawValueLabel(label, text);
    return;
  }
  drawValueLabel(label, labelText);
}

void stepPosition(FreeObject& object, bool horizontal, bool plus) {
  const int32_t knob = horizontal ? 907 : 910;
  pushUndo(horizontal ? undo::FreeObjectLongitude : undo::FreeObjectLatitude);
  double& position = horizontal ? object.longitude : object.latitude;
  if (object.screenFixed) {
    // The half is added to round, because a product such as 0.29 * 100 comes out just below 29.
    // Cut to 28, a step up would land on 29 again and the value would stand still.
    const int32_t u = int32_t(position * 100 + 0.5);
    if (plus ? u >= 10000 : u < 1) return;
    const int32_t next = u + (plus ? 1 : -1);
    position = next / 100.0;
    setKnobValue(mainControls, knob, next);
  } else {
    const bool flat = ps().flatMapMode == 1;
    // These are 180 and 90 degrees in sixtieths. A flat map uses the same limits with 3600 steps
    // per unit, so there they end at 3 and 1.5 units.
    const int32_t limit = horizontal ? 10800 : 5400;
    const int32_t u = int32_t(std::trunc(position * (flat ? 3600 : 60)));
    if (plus ? u >= limit : u <= -limit) return;
    const int32_t next = u + (plus ? 1 : -1);
    // The step goes through positionOfKnob so that the flat map's bounds hold here as well. At a
    // bound the position differs from the step asked for, which is why the flat map's knob is then
    // set from the position and not from `next`.
    position = positionOfKnob(object, knob, next, horizontal);
    setKnobValue(mainControls, knob, flat ? int32_t(std::trunc(position * 3600)) : next);
  }
  drawPositionLabel(object, horizontal);
  invalidateView();
}

// The object's size, altitude, rotations and times; the stop time's knob press stores nothing.
struct FreeKnob {
  // This table has no field pointer, unlike the stopover object's. The knob id leads to the field
  // through freeKnobValue and storeFreeKnob, so a new row needs a case in both; without one it
  // would read and write the stop time.
  KnobRow row;
  bool redraw, pressStores;
};
// The three times have a text number of 0 and so appear as timecodes. They do not redraw the view,
// and the stop time ends at 300 frames here.
const FreeKnob freeKnobs[] = {
    {{ctl::FreeObjectSizeKnob, ctl::FreeObjectSizeDown, ctl::FreeObjectSizeUp, undo::FreeObjectSize,
      ctl::FreeObjectSizeValueLabel, txt::FormatIntPercent, 1, 1000}, true, true},
    {{ctl::FreeObjectAltitudeKnob, ctl::FreeObjectAltitudeDown, ctl::FreeObjectAltitudeUp,
      undo::FreeObjectAltitude, ctl::FreeObjectAltitudeValueLabel, txt::FormatFixed2Percent, 0,
      10000}, true, true},
    {{ctl::FreeObjectRotationXKnob, ctl::FreeObjectRotationXDown, ctl::FreeObjectRotationXUp,
      undo::FreeObjectRotationX, ctl::FreeObjectRotationXValueLabel, txt::FormatIntDegree, -180,
      180}, true, true},
    {{ctl::FreeObjectRotationYKnob, ctl::FreeObjectRotationYDown, ctl::FreeObjectRotationYUp,
      undo::FreeObjectRotationY, ctl::FreeObjectRotationYValueLabel, txt::FormatIntDegree, -180,
      180}, true, true},
    {{ctl::FreeObjectRotationZKnob, ctl::FreeObjectRotationZDown, ctl::FreeObjectRotationZUp,
      undo::FreeObjectRotationZ, ctl::FreeObjectRotationZValueLabel, txt::FormatIntDegree, -180,
      180}, true, true},
    {{ctl::FreeObjectFadeInTimeKnob, ctl::FreeObjectFadeInTimeDown, ctl::FreeObjectFadeInTimeUp,
      undo::FreeObjectFadeInTime, ctl::FreeObjectFadeInTimeValueLabel, 0, 0, 300}, false, true},
    {{ctl::FreeObjectFadeOutTimeKnob, ctl::FreeObjectFadeOutTimeDown, ctl::FreeObjectFadeOutTimeUp,
      undo::FreeObjectFadeOutTime, ctl::FreeObjectFadeOutTimeValueLabel, 0, 0, 300}, false, true},
    {{ctl::FreeObjectStopTimeKnob, ctl::FreeObjectStopTimeDown, ctl::FreeObjectStopTimeUp,
      undo::FreeObjectStopTime, ctl::FreeObjectStopTimeValueLabel, 0, 0, 300}, false, false},
};

double freeKnobValue(const FreeObject& o, int32_t knob) {
  switch (knob) {
    case ctl::FreeObjectSizeKnob: return o.size;
    case ctl::FreeObjectAltitudeKnob: return o.altitude;
    case ctl::FreeObjectRotationXKnob: return o.rotX;
    case ctl::FreeObjectRotationYKnob: return o.rotY;
    case ctl::FreeObjectRotationZKnob: return o.rotZ;
    case ctl::FreeObjectFadeInTimeKnob: return o.fadeInTime;
    case ctl::FreeObjectFadeOutTimeKnob: return o.fadeOutTime;
    default: return o.stopTime;
  }
}

void storeFreeKnob(FreeObject& o, int32_t knob, int32_t v) {
  switch (knob) {
    case ctl::FreeObjectSizeKnob: o.size = int16_t(v); break;
    case ctl::FreeObjectAltitudeKnob: o.altitude = v; break;
    case ctl::FreeObjectRotationXKnob: o.rotX = v; break;
    case ctl::FreeObjectRotationYKnob: o.rotY = v; break;
    case ctl::FreeObjectRotationZKnob: o.rotZ = v; break;
    case ctl::FreeObjectFadeInTimeKnob: o.fadeInTime = int16_t(v); break;
    case ctl::FreeObjectFadeOutTimeKnob: o.fadeOutTime = int16_t(v); break;
    // The stop time has no case of its own, both here and in freeKnobValue.
    default: o.stopTime = int16_t(v); break;
  }
}

// The current free object's position, orientation, fade and switch controls, then its knobs
// and their step buttons. True when `id` was one of them.
bool onFreeObjectSetting(int32_t id, FreeObject& o) {
  switch (id) {
    case 907:
    case 910: {
      // For these two cases `id` is the knob itself. The value passes through positionOfKnob,
      // which may move the knob back to a flat map's bound before the label is drawn.
      const bool horizontal = id == 907;
      pushUndo(horizontal ? undo::FreeObjectLongitude : undo::FreeObjectLatitude);
      (horizontal ? o.longitude : o.latitude) =
          positionOfKnob(o, id, knobValueOf(mainControls, id), horizontal);
      drawPositionLabel(o, horizontal);
      invalidateView();
      return true;
    }
    case 908: case 909: stepPosition(o, true, id == 909); return true;
    case 911: case 912: stepPosition(o, false, id == 912); return true;
    case 945:
      chooseAutoRotate(undo::FreeObjectOrientation, ctl::FreeObjectOrientationCombo, o.autoRotate, o.rotX, o.rotY, o.rotZ);
      return true;
    case 932:
      chooseFade(undo::FreeObjectFadeInKind, ctl::FreeObjectFadeInCombo, o.fadeInKind, o.fadeInTime);
      return true;
    case 936:
      chooseFade(undo::FreeObjectFadeOutKind, ctl::FreeObjectFadeOutCombo, o.fadeOutKind, o.fadeOutTime);
      return true;
    case 897:
      setFromSwitch(undo::FreeObjectAnimation, ctl::FreeObjectAnimationSwitch, o.animationOn);
      return true;
    case 899:
      setFromSwitch(undo::FreeObjectSizeStatic, ctl::FreeObjectSizeStaticSwitch, o.sizeStatic);
      return true;
    default:
      break;
  }
  // The value is cut to a whole number before a step, as for the other object pages. The first row
  // that knows the id ends the search, whether or not the value changed.
  for (const FreeKnob& k : freeKnobs) {
    int32_t v = 0;
    const KnobInput input =
        readKnobRow(k.row, id, int32_t(freeKnobValue(o, k.row.knob)), k.pressStores, v);
    if (input == KnobInput::Other) continue;
    if (input == KnobInput::Changed) {
      // A stepped size is also the size of the next new object.
      if (k.row.knob == ctl::FreeObjectSizeKnob && id != k.row.knob) nextObjectSize = v;
      storeFreeKnob(o, k.row.knob, v);
      drawKnobLabel(k.row.label, k.row.text, v);
      if (k.redraw) invalidateView();
    }
    return true;
  }
  return false;
}

bool isFreeSettingControl(int32_t id) {
  // An id in these ranges counts as handled even when no setting answers to it. The section button
  // 898 also lies inside, so onFreeObjectCommand has to deal with it before asking here.
  return (id >= 897 && id <= 899) || (id >= 904 && id <= 924) || (id >= 932 && id <= 942) ||
         id == 945;
}

// ---- the drag-and-drop page -----------------------------------------------------------------

PoolObjectRef& selection() {
  // Without a reference being edited, the page falls back to catalogueSelection and keeps it from
  // then on. The result is a reference, so a change made through it is seen wherever the same
  // selection is used.
  if (!editedPoolObjectRef) editedPoolObjectRef = &catalogueSelection;
  return *editedPoolObjectRef;
}

void choosePack() {
  currentPackIndex = selectedValueOf(mainControls, ctl::DragDropObjectPackCombo);
  PoolObjectRef& ref = selection();
  // The combo lists the packs first, then the favourites, then the last used objects. With five
  // packs, rows 0 to 4 are packs, 5 is the favourites and 6 the last used.
  if (currentPackIndex >= 0 && currentPackIndex < objectPackCount) {
    ref.itemKind = 0;
    const int32_t first = nthCategoryObject(ref, 0);
    // An empty category gives a negative number, which would wrap to a huge index in uint16_t. The
    // first object is taken instead.
    ref.itemIndex = uint16_t(std::max(first, 0));
    setRefStyle(ref, 0);
    fillRefFromPackObject(ref, currentPackIndex);
    setControlDisabled(mainControls, ctl::DragDropCategoryCombo, 0);
  } else {
    const bool favourites = currentPackIndex == objectPackCount;
    const int32_t count = favourites ? favoriteCount : lastUsedCount;
    // An empty list leaves the selection as it was. The category combo is switched off for both
    // lists, since categories belong to a pack.
    if (count > 0) ref = (favourites ? favoriteObjects : lastUsedObjects)[0].ref;
    setControlDisabled(mainControls, ctl::DragDropCategoryCombo, 1);
  }
  showObjectCategoryPanel();
}

void chooseCategory() {
  PoolObjectRef& ref = selection();
  const int32_t chosen = selectedValueOf(mainControls, ctl::DragDropCategoryCombo);
  // Choosing the same category again must not throw away the object and style selected in it.
  if (chosen == ref.itemKind) return;
  ref.itemKind = int16_t(chosen);
  const int32_t first = nthCategoryObject(ref, 0);
  ref.itemIndex = uint16_t(std::max(first, 0));
  setRefStyle(ref, 0);
  fillRefFromPackObject(ref, currentPackIndex);
  showObjectCategoryPanel();
}

void insertSelection() {
  if (ps().freeObjectCount >= kMaxFreeObjects) return;
  double view[6] = {};
  getViewpoint(view[0], view[1], view[2], view[3], view[4], view[5]);
  // The selection is copied, so placing the object cannot alter what the page has selected.
  const PoolObjectRef ref = selection();
  CataloguePlacement placement;
  placement.latitude = view[0];
  placement.longitude = view[1];
  placement.useOwnPosition = (ref.flags & ObjectHasPosition) && (ref.flags & ObjectUsePosition) &&
                             cataloguePositionUsable();
  placement.realSizeRadiusOnly = objectPageRealSize != 0;
  appendCatalogueFreeObject(ref, placement);
  // The gallery stays where the user scrolled it, so that several objects can be inserted one
  // after the other.
  refreshKeepingGallery();
  invalidateView();
}

void insertWholeCategory() {
  if (ps().freeObjectCount > kMaxFreeObjects - 1) return;
  double view[6] = {};
  getViewpoint(view[0], view[1], view[2], view[3], view[4], view[5]);
  const PoolObjectRef choice = selection();
  // addWholeCategory expects a dialog result, so the page's real-size switch is turned into bit
  // 0x10.
  addWholeCategory(choice, objectPageRealSize ? 0x10 : 0, view);
  refreshSidePanel();
  invalidateView();
}

// The current free object loaded again from its (changed) reference; a failed load removes it.
void reloadCurrentObject() {
  // The caller must have made sure that there is a current object, as the index is used unchecked.
  // The radius of the load is dropped: baseSize stays, so a new style or colour does not change
  // the object's size.
  ProjectSettings& p = ps();
  const int32_t c = p.currentFreeObject;
  selectObjectInView(nullptr);
  removeSceneObject(freeObjectNodes[c]);
  freeObjectNodes[c] = nullptr;
  double radius = 0;
  if (TLV::Object* node = loadModelObject(freeObjects[c].object, freeObjects[c].screenFixed, radius)) {
    freeObjectNodes[c] = node;
    selectObjectInView(node);
  } else {
    dropAfterFailedRebuild(c);
  }
}

void exchangeObject() {
  ProjectSettings& p = ps();
  FreeObject* object = currentFreeObject();
  if (!object) return;
  selectObjectInView(nullptr);
  pushUndo(undo::FreeObjectReplaced);
  object->object = selection();
  // Objects from this page stand on the map, so one that was fixed on the screen becomes a placed
  // one.
  object->screenFixed = 0;
  const int32_t c = p.currentFreeObject;
  removeSceneObject(freeObjectNodes[c]);
  freeObjectNodes[c] = nullptr;
  double radius = 0;
  if (TLV::Object* node = loadModelObject(object->object, 0, radius)) {
    freeObjectNodes[c] = node;
    selectObjectInView(node);
    object->baseSize = objectPageRealSize ? realSizeRadius(object->object) : radius;
  } else {
    // After a failed load the first remaining dropped object becomes current, because this page
    // lists just those. If there is none, the nearest index in the whole list is taken, or -1 when
    // the list is empty.
    removeFreeObjectRecord(c);
    const int16_t next = firstDroppedFreeObject();
    p.currentFreeObject = next >= 0 ? next : int16_t(std::min<int32_t>(c, p.freeObjectCount - 1));
    selectCurrentFreeObjectInView();
  }
  refreshSidePanel();
  invalidateView();
}

void deleteDroppedObject() {
  ProjectSettings& p = ps();
  const int32_t c = p.currentFreeObject;
  if (c < 0 || c >= p.freeObjectCount) return;
  if (!(preferences.suppressedQuestions & kAskRemoveFreeObject)) {
    const int32_t answer = objectCommandDialogs.ask(419, 0x4DA);
    if ((answer & 0x1) && (answer & 0x8)) preferences.suppressedQuestions |= kAskRemoveFreeObject;
    if (!(answer & 0x1)) return;
  }
  // The deletion is recorded, so it can be undone and marks the project modified.
  pushUndo(undo::FreeObjectDeleted);
  selectObjectInView(nullptr);
  removeFreeObjectRecord(c);
  // The combo still shows the rows from before the deletion, as the panel is refreshed at the end.
  // The row above the deleted one has kept its number, so after deleting row 3 the object of row 2
  // is chosen, and after row 0 the new first one.
  const int32_t row = selectedValueOf(mainControls, ctl::CurrentFreeObjectCombo);
  int32_t next = -1;
  if (p.freeObjectCount > 0) {
    next = row >= 1 ? nthDroppedFreeObject(row - 1) : firstDroppedFreeObject();
    // No dropped object is left, but others are: the one nearest to the old index becomes current.
    if (next < 0) next = std::min<int32_t>(c, p.freeObjectCount - 1);
  }
  p.currentFreeObject = int16_t(next);
  if (FreeObject* object = currentFreeObject()) {
    selectCurrentFreeObjectInView();
    flyToObject(*object);
  } else {
    selectObjectInView(nullptr);
  }
  refreshSidePanel();
  invalidateView();
}

void chooseAppearance() {
  FreeObject* object = currentFreeObject();
  if (!object) return;
  const int32_t chosen = selectedValueOf(mainControls, ctl::DragDropAppearanceCombo);
  // Choosing the present style again would only load the same model and add an empty undo step.
  if (chosen == refStyle(object->object)) return;
  pushUndo(undo::FreeObjectReplaced);
  setRefStyle(object->object, uint16_t(chosen));
  reloadCurrentObject();
  refreshSidePanel();
  invalidateView();
}

void chooseTint() {
  FreeObject* object = currentFreeObject();
  if (!object || !freeObjectNodes[ps().currentFreeObject]) return;
  // The requester writes straight into the record, so the old colour has to be remembered
  // beforehand.
  const uint32_t before = object->object.color;
  objectCommandDialogs.chooseTint(&object->object.color);
  // A changed colour is recorded so that undo and the modified flag see it.
  if (object->object.color != before) {
    const uint32_t chosen = object->object.color;
    // The old colour goes back for the moment of the recording, since pushUndo has to find the
    // state from before the change. The new one follows directly after.
    object->object.color = before;
    pushUndo(undo::FreeObjectReplaced);
    object->object.color = chosen;
  }
  reloadCurrentObject();
}

bool onDragAndDropCommand(int32_t id) {
  switch (id) {
    case 3700: choosePack(); return true;
    case 3701: chooseCategory(); return true;
    case 3706: insertWholeCategory(); return true;
    case 3712: insertSelection(); return true;
    case 3714: exchangeObject(); return true;
    case 3713: deleteDroppedObject(); return true;
    case 3703: chooseAppearance(); return true;
    case 3711: chooseTint(); return true;
    case 3710:
      // The control's name does not tell its use: the switch decides whether the selection goes to
      // its own position. It acts on the next insert and not on an object in the project, so no
      // undo step is needed.
      if (controlValueOf(mainControls, ctl::DragDropLastUsedSwitch))
        selection().flags |= ObjectUsePosition;
      else
        selection().flags &= ~uint32_t(ObjectUsePosition);
      return true;
    case 3707:
      // This switch sets real size. The choice is kept twice, in objectPageRealSize for the
      // placement and as a flag in the reference, and both must change together.
      objectPageRealSize = controlValueOf(mainControls, ctl::DragDropFavoriteSwitch) ? 1 : 0;
      if (objectPageRealSize)
        selection().flags |= ObjectRealSizeChosen;
      else
        selection().flags &= ~uint32_t(ObjectRealSizeChosen);
      return true;
    case 3705:
      // Unlike the two switches above, this one turns the particles of the current object on or
      // off. It changes the project and is therefore recorded.
      if (FreeObject* object = currentFreeObject()) {
        pushUndo(undo::FreeObjectFlags);
        if (controlValueOf(mainControls, ctl::DragDropLinkSwitch))
          object->object.flags |= ObjectParticlesOn;
        else
          object->object.flags &= ~uint32_t(ObjectParticlesOn);
        invalidateView();
      }
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- onFreeObjectCommand --------------------------------------------------------------------

bool onFreeObjectCommand(int32_t, int32_t id) {
  switch (id) {
    case 900: chooseListEntry(); return true;
    case 901: addNewObject(); return true;
    case 902: deleteObject(); return true;
    case 903: changeObject(); return true;
    case 925: showLinkedWaypoint(); return true;
    case 926: linkToWaypoint(); return true;
    case 927:
      // Removing a link clears the waypoint id and the route slot together. The panel is refreshed
      // even without a current object.
      if (FreeObject* object = currentFreeObject()) {
        pushUndo(undo::FreeObjectLink);
        object->linkedPointId = -1;
        object->panelState = -1;
      }
      refreshAndInvalidate();
      return true;
    case 944:
      // The choice is a set of bits read by addNewObject and the functions it calls. It takes
      // effect with the next addition and does not touch existing objects.
      ps().freeObjectKindChoice = int16_t(selectedValueOf(mainControls, ctl::FreeObjectKindCombo));
      return true;
    case 943:
      refreshSidePanel();
      return true;
    case 929: case 930: case 931: case 898:
      // The ids 929, 930 and 931 are sections 0, 1 and 2, and 898 is section 3.
      ps().freeObjectSection = int16_t(id == 898 ? 3 : id - 929);
      refreshSidePanel();
      return true;
    default:
      break;
  }
  if (isFreeSettingControl(id)) {
    // Without a current object the setting is ignored but still counts as handled, as on the
    // waypoint pages.
    if (FreeObject* object = currentFreeObject()) onFreeObjectSetting(id, *object);
    return true;
  }
  return onDragAndDropCommand(id);
}
