// Creation and release of the scene objects of waypoints, free objects and free texts, and the
// horizon test of the per-frame updates.
#include "animation/scene_objects.h"

#include <osg/StateSet>

#include <algorithm>
#include <cmath>

#include "animation/camera_evaluation.h"
#include "animation/field_evaluation.h"
#include "globe/distance_mapping.h"
#include "globe/earth.h"
#include "model/free_objects.h"
#include "model/model_hooks.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "platform/hook_registry.h"
#include "platform/text.h"
#include "scene/object_factories.h"

namespace {
// Turns project records into globe objects held in per-waypoint and per-index tables, which own
// them: an entry is either null or an object that must leave the globe before it is deleted. A
// full load runs createAllSceneObjects twice over the same walk, first to count and then to build,
// while the route and waypoint functions rebuild smaller parts. Models come through
// sceneObjectHooks, pictures and texts from the TLV factories, and the builders register what they
// make with the globe. The ground marking, animation restart and horizon test work on the finished
// objects during playback and editing.
TLV::Object3D* noPoolObject(const PoolObjectRef&, int32_t) { return nullptr; }
std::string fontInFolder(const std::string& name) { return "/usr/share/fonts/truetype/" + name; }

int32_t waypointCount(int32_t slot) {
  // The key count of track 0 serves as the waypoint count. It is clamped because it indexes tables
  // of kMaxPoints entries.
  return std::clamp<int32_t>(keyTracks[slot].tracks[0].count, 0, kMaxPoints);
}

void registerWithGlobe(TLV::Object* object) {
  if (object && globeScene) globeScene->addObject(object);
}

// Clears a table entry: the object leaves the globe and is deleted.
void releaseEntry(TLV::Object*& entry) {
  removeSceneObject(entry);
  entry = nullptr;
}

bool asksForHeadObject(const Waypoint* w) {
  // Kind 1 is a model and kind 2 a picture; any other value, or a missing record, asks for
  // nothing.
  return w && (w->headObjectKind == 1 || w->headObjectKind == 2);
}
bool asksForStopoverObject(const Waypoint* w) {
  return w && (w->stopoverObjectKind == 1 || w->stopoverObjectKind == 2);
}
bool asksForStopoverText(const Waypoint* w) { return w && w->stopoverTextOn == 1; }

TLV::Object* makeHeadObject(Waypoint* w) {
  if (w->headObjectKind == 1) {
    double radius = 0;
    return loadModelObject(w->headObject, 0, radius);
  }
  // Terminates the path inside the record itself, so at most 259 characters are read even from a
  // completely filled buffer.
  w->headImage[259] = 0;
  return createPictureObject(w->headImage, 0);
}

TLV::Object* makeStopoverObject(Waypoint* w) {
  if (w->stopoverObjectKind == 1) {
    double radius = 0;
    return loadModelObject(w->stopoverObject, 0, radius);
  }
  w->stopoverImage[259] = 0;
  return createPictureObject(w->stopoverImage, 0);
}

TLV::Object* makeFreeObject(FreeObject& o) {
  // Free objects number their kinds from 0: 0 is a model and 1 a picture, whereas waypoint records
  // use 1 and 2.
  if (o.kind == 0) {
    double radius = 0;
    return loadModelObject(o.object, o.screenFixed, radius);
  }
  o.imagePath[259] = 0;
  return createPictureObject(o.imagePath, o.screenFixed);
}

// Walks every record in the loader's order, calling `visit` for each that asks for an object.
template <typename Visit, typename Skip>
void walkRecords(Visit visit, Skip skip) {
  // The order is fixed: all head objects, the project-wide object, all stopover objects, all
  // stopover texts, free objects, free texts. Counting and building share this walk, so the total
  // and the progress refer to the same sequence. `visit` receives a maker it may leave uncalled,
  // and `skip` receives the entries of records that ask for nothing.
  for (int32_t s = 0; s < kRouteCount; ++s)
    for (int32_t i = 0; i < waypointCount(s); ++i) {
      Waypoint* w = waypoints[s][i];
      if (asksForHeadObject(w)) visit([w] { return makeHeadObject(w); }, headObjects[s][i]);
      else skip(headObjects[s][i]);
    }
  if (projectSettings.legacySceneObjectOn != 0)
    visit([] { double r = 0; return loadModelObject(projectSettings.legacySceneObject, 0, r); },
          legacySceneObjectNode);
  for (int32_t s = 0; s < kRouteCount; ++s)
    for (int32_t i = 0; i < waypointCount(s); ++i) {
      Waypoint* w = waypoints[s][i];
      if (asksForStopoverObject(w))
        visit([w] { return makeStopoverObject(w); }, stopoverObjects[s][i]);
      else skip(stopoverObjects[s][i]);
    }
  for (int32_t s = 0; s < kRouteCount; ++s)
    for (int32_t i = 0; i < waypointCount(s); ++i) {
      Waypoint* w = waypoints[s][i];
      if (asksForStopoverText(w))
        visit([s, i] { return createStopoverTextObject(s, i); }, stopoverTexts[s][i]);
      else skip(stopoverTexts[s][i]);
    }
  const int32_t objects = std::clamp<int32_t>(projectSettings.freeObjectCount, 0, kMaxFreeObjects);
  for (int32_t j = 0; j < objects; ++j) {
    FreeObject& o = freeObjects[j];
    if (o.kind == 0 || o.kind == 1) visit([&o] { return makeFreeObject(o); }, freeObjectNodes[j]);
    else skip(freeObjectNodes[j]);
  }
  const int32_t texts = std::clamp<int32_t>(projectSettings.freeTextCount, 0, kMaxFreeTexts);
  for (int32_t j = 0; j < texts; ++j) {
    FreeText& t = freeTexts[j];
    // Free texts have no kind or flag to test, so each one within the count is visited.
    visit([&t] { return createTextObject(t.lines, t.fontStyle, t.screenFixed); },
          freeTextNodes[j]);
  }
}

// Selects by the kind in the record, not by the object, so `f` can receive a null entry when a
// model failed to load.
template <typename F>
void eachObject3DOfKind(F f) {
  const int32_t objects = std::clamp<int32_t>(projectSettings.freeObjectCount, 0, kMaxFreeObjects);
  for (int32_t j = 0; j < objects; ++j)
    if (freeObjects[j].kind == 0) f(freeObjectNodes[j]);
  for (int32_t s = 0; s < kRouteCount; ++s)
    for (int32_t i = 0; i < waypointCount(s); ++i) {
      const Waypoint* w = waypoints[s][i];
      if (!w) continue;
      if (w->stopoverObjectKind == 1) f(stopoverObjects[s][i]);
      if (w->headObjectKind == 1) f(headObjects[s][i]);
    }
}
}  // namespace

SceneObjectHooks sceneObjectHooks;

void resetSceneObjectHooks() {
  // With these defaults model loading yields null, so records asking for models get no object
  // until another loader is installed.
  sceneObjectHooks = SceneObjectHooks{noPoolObject, fontInFolder};
}

namespace {
// Fills the hooks during static initialisation. It must stay below the definition of
// sceneObjectHooks, since objects of one source file are initialised in the order they are
// defined.
struct InitialSceneObjectHooks {
  InitialSceneObjectHooks() { resetSceneObjectHooks(); }
} initialSceneObjectHooks;
}  // namespace

void removeSceneObject(TLV::Object* object) {
  if (!object) return;
  // The globe lets go first; deleting before that would leave it with a dangling pointer. The
  // caller's own pointer is not cleared, which is why table entries go through releaseEntry.
  if (globeScene) globeScene->removeObject(object);
  delete object;
}

TLV::Itinerary* routeObjectOf(int32_t slot) {
  return (slot >= 0 && slot < kRouteCount) ? TLV::itineraries[slot] : nullptr;
}

std::u16string joinedTextLines(const char16_t (*lines)[41]) {
  std::u16string text;
  for (int i = 0; i < 5; ++i) {
    // Empty lines keep their line feed, so the result has four of them whatever the content: "A",
    // "", "B", "", "" gives "A\n\nB\n\n". The limit of 41 also ends a line that has no terminator.
    if (i) text += u'\n';
    for (int k = 0; k < 41 && lines[i][k]; ++k) text += lines[i][k];
  }
  return text;
}

std::string fontFileOfStyle(int32_t fontStyle) {
  // An index outside 0..9 uses style 0 instead of reading past the style table.
  if (fontStyle < 0 || fontStyle >= 10) fontStyle = 0;
  const FontStyle& style = projectSettings.fontStyles[fontStyle];
  std::u16string name;
  for (int k = 0; k < 80 && style.fontFile[k]; ++k) name += style.fontFile[k];
  // The name comes from a project file: only a plain file name may be joined to the folder.
  const bool plain = !name.empty() && name.find(u'/') == std::u16string::npos &&
                     name.find(u'\\') == std::u16string::npos &&
                     name.find(u"..") == std::u16string::npos;
  // An empty name or one such as "sub/a.ttf" fails the test and becomes "arial.ttf" before the
  // hook turns it into a path.
  return sceneObjectHooks.fontFile(plain ? platform::utf16ToUtf8(name) : "arial.ttf");
}

TLV::Object* createTextObject(const char16_t (*lines)[41], int32_t fontStyle, int32_t screenFixed) {
  TLV::Text* text = TLV::createText(screenFixed ? nullptr : globeScene);
  if (!text) return nullptr;
  if (text->root.valid()) {
    text->root->getOrCreateStateSet()->setMode(
        GL_DEPTH_TEST, screenFixed ? osg::StateAttribute::ON : osg::StateAttribute::OFF);
    text->root->addCullCallback(new TLV::ObjectReflectionCallback(text));
  }
  text->setFont(fontFileOfStyle(fontStyle));
  text->setText(joinedTextLines(lines));
  text->setDepthTest(true);
  // The drawable's character size is 2400 (the text object multiplies by 100), so that a text
  // of object scale k has glyphs 24 x k units high.
  text->setCharacterSize(24.0f);
  registerWithGlobe(text);
  return text;
}

TLV::Object* createStopoverTextObject(int32_t slot, int32_t index) {
  if (slot < 0 || slot >= kRouteCount || index < 0 || index >= kMaxPoints) return nullptr;
  Waypoint* w = waypoints[slot][index];
  if (!w) return nullptr;
  TLV::Object* text = createTextObject(w->stopoverText, w->stopoverTextStyle, 0);
  // Clearing the flag changes the record, so later walks no longer count or try this text.
  if (!text) w->stopoverTextOn = 0;
  return text;
}

TLV::Object* createPictureObject(const char16_t* path, int32_t screenFixed) {
  std::u16string file;
  for (int k = 0; k < 260 && path[k]; ++k) file += path[k];
  TLV::Image* image = TLV::createImage(screenFixed ? nullptr : globeScene, file);
  registerWithGlobe(image);
  return image;
}

TLV::Object* loadModelObject(const PoolObjectRef& ref, int32_t screenFixed, double& radius) {
  TLV::Object3D* model = sceneObjectHooks.loadPoolObject(ref, screenFixed);
  if (!model) return nullptr;
  // `radius` is written only on success; on failure the caller keeps its initial value.
  radius = model->getModelRadius();
  registerWithGlobe(model);
  return model;
}

int32_t createAllSceneObjects(int32_t progressUnavailable, int32_t create, int32_t total) {
  int32_t k = 0;
  auto skip = [](TLV::Object*& entry) { entry = nullptr; };
  // The counting pass calls no maker but does null the entries. Neither pass deletes what an entry
  // held, so earlier objects must be released beforehand.
  if (create == 0) {
    walkRecords([&k](auto&&, TLV::Object*& entry) {
      entry = nullptr;
      ++k;
    }, skip);
    return k;
  }
  int32_t made = 0;
  walkRecords(
      [&](auto&& make, TLV::Object*& entry) {
        // `k` also counts objects that fail to build, so it keeps step with the total of the
        // counting pass. With total 200 and k 50 the bar shows 20 + 80 * 50 / 200 = 40 %.
        if (progressUnavailable == 0 && total > 0)
          modelHooks.updateProgress(20.0f + 80.0f * float(k) / float(total));
        ++k;
        // A failed build stores null and does not advance `made`; redraws follow the 1st, 65th and
        // 129th successful object.
        entry = make();
        // Rendering after every object would make a full project render tens of thousands of
        // times while it loads; every 64th object keeps the view filling in.
        if (entry && (++made % 64) == 1) redrawEditorView();
      },
      skip);
  return 0;
}

void createRouteSceneObjects(int32_t route) {
  if (route < 0 || route >= kRouteCount) return;
  const int32_t n = waypointCount(route);
  // Entries are overwritten without a release, so they must not own objects when this is called.
  // Entries of points that ask for nothing stay as they are.
  for (int32_t i = 0; i < n; ++i)
    if (asksForHeadObject(waypoints[route][i])) headObjects[route][i] = makeHeadObject(waypoints[route][i]);
  for (int32_t i = 0; i < n; ++i)
    if (asksForStopoverObject(waypoints[route][i]))
      stopoverObjects[route][i] = makeStopoverObject(waypoints[route][i]);
  for (int32_t i = 0; i < n; ++i)
    if (asksForStopoverText(waypoints[route][i]))
      stopoverTexts[route][i] = createStopoverTextObject(route, i);
}

void releaseRouteSceneObjects(int32_t route) {
  if (route < 0 || route >= kRouteCount) return;
  // Runs over the whole table rather than the current count, so objects beyond a shortened route
  // are released too. Points without a record are passed over, so this has to run before the
  // records are freed.
  for (int32_t i = 0; i < kMaxPoints; ++i) {
    if (!waypoints[route][i]) continue;
    releaseEntry(headObjects[route][i]);
    releaseEntry(stopoverObjects[route][i]);
    releaseEntry(stopoverTexts[route][i]);
  }
}

void releaseWaypointSceneObjects(int32_t slot, int32_t index) {
  if (slot < 0 || slot >= kRouteCount || index < 0 || index >= kMaxPoints) return;
  // The record is not consulted, so this also works when the waypoint record is already gone.
  releaseEntry(headObjects[slot][index]);
  releaseEntry(stopoverObjects[slot][index]);
  releaseEntry(stopoverTexts[slot][index]);
}

void createWaypointSceneObjects(int32_t slot, int32_t index) {
  if (slot < 0 || slot >= kRouteCount || index < 0 || index >= kMaxPoints) return;
  // Releasing comes before the record check, so a point without a record ends with three null
  // entries.
  releaseWaypointSceneObjects(slot, index);
  Waypoint* w = waypoints[slot][index];
  if (!w) return;
  if (asksForHeadObject(w)) headObjects[slot][index] = makeHeadObject(w);
  if (asksForStopoverObject(w)) stopoverObjects[slot][index] = makeStopoverObject(w);
  if (asksForStopoverText(w)) stopoverTexts[slot][index] = createStopoverTextObject(slot, index);
}

void invalidateGroundCache() {
  auto stale = [](TLV::Object* o) {
    // Objects without a scene root are left alone, as are null entries.
    if (o && o->root.valid()) o->placementValid = false;
  };
  const int32_t objects = std::clamp<int32_t>(projectSettings.freeObjectCount, 0, kMaxFreeObjects);
  for (int32_t j = 0; j < objects; ++j) stale(freeObjectNodes[j]);
  const int32_t texts = std::clamp<int32_t>(projectSettings.freeTextCount, 0, kMaxFreeTexts);
  for (int32_t j = 0; j < texts; ++j) stale(freeTextNodes[j]);
  for (int32_t s = 0; s < kRouteCount; ++s)
    for (int32_t i = 0; i < kMaxPoints; ++i) {
      if (!waypoints[s][i]) continue;
      stale(headObjects[s][i]);
      stale(stopoverObjects[s][i]);
      stale(stopoverTexts[s][i]);
    }
}

void restartObjectAnimations() {
  eachObject3DOfKind([](TLV::Object* o) {
    // The cast yields null for an empty entry as well as for another object type, so both are
    // skipped.
    if (auto* model = dynamic_cast<TLV::Object3D*>(o)) model->resetParticles();
  });
}

namespace {
// The camera's height above the focal point, kept while the viewpoint stays the same.
double cameraHeight() {
  constexpr double R = 6378137.0;
  // NaN equals nothing, itself included, so the first call cannot hit the cache.
  static double cachedLat = NAN, cachedLon = NAN, cachedDist = NAN, cachedHeight = 0;
  static uint32_t cachedGeneration = 0;
  double lat, lon, dist, heading, pitch, roll;
  // The viewpoint read lifts a camera nearer than range 500 back to 500.
  readViewpoint(lat, lon, dist, heading, pitch, roll);
  // The height is reused only while a field is being evaluated, within one generation and for an
  // unchanged focal point and range. Many objects tested in one field thus share one computation,
  // while calls outside a field compute afresh.
  if (lat == cachedLat && lon == cachedLon && dist == cachedDist &&
      cachedGeneration == fieldGeneration && fieldInProgress == 1)
    return cachedHeight;
  double d, c;
  distanceToCamera(lat, lon, 0.0, d, c);
  const double h = d * c;
  // For d = 1000 and c = 1, h is 1000 and the root exceeds R by about 0.16, giving a height of
  // about 1000.16.
  cachedHeight = h + std::sqrt(h * h + d * d + R * R) - R;
  cachedLat = lat;
  cachedLon = lon;
  cachedDist = dist;
  cachedGeneration = fieldGeneration;
  return cachedHeight;
}
}  // namespace

bool objectWithinHorizon(TLV::Object* object) {
  if (!object) return false;
  const double H = cameraHeight();
  double e, unused;
  distanceToCamera(object->getLatitude(), object->getLongitude(), 0.0, e, unused);
  // The limit grows with the square root of the height: 113,000 at height 1000 and 226,000 at
  // 4000. A negative height is raised to 0 to keep the root defined; the limit is then 0 and the
  // strict comparison rejects the object. The distance is taken to the object's position at
  // altitude 0, so its own altitude plays no part.
  return e < 113000.0 * std::sqrt(std::max(H, 0.0) / 1000.0);
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(sceneObjectHooks)
