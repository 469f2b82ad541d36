// Per-field updates of head objects, stopover objects and texts, free objects and texts.
//
// Index
//   1. Shared rules (clock, effects, great circles, windows, material, shadows)
//   2. Head objects
//   3. Stopover objects and texts
//   4. Free objects and texts
#include "animation/object_updates.h"

#include <osg/Math>
#include <osgText/Text>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <typeinfo>
#include <cmath>
#include <vector>

#include "animation/camera_evaluation.h"
#include "animation/camera_track.h"
#include "animation/field_evaluation.h"
#include "animation/free_table.h"
#include "animation/great_circle.h"
#include "animation/key_tracks.h"
#include "animation/point_table.h"
#include "animation/route_line.h"
#include "animation/route_timing.h"
#include "animation/scene_objects.h"
#include "animation/stopover_table.h"
#include "globe/editor_view.h"
#include "globe/earth.h"
#include "model/distance_scale.h"
#include "model/free_objects.h"
#include "model/project_settings.h"
#include "platform/clock.h"
#include "scene/object3d.h"
#include "scene/text_object.h"

int32_t activeHeadObjectIndex = -1;
double headObjectYaw = 0.0, headObjectRoll = 0.0;
// The program's start-up takes this time once; until then (and in tools and tests) it is the
// time this library was loaded. Another definition of the start-up takes precedence.
__attribute__((weak)) uint32_t programStartTime = 0;

namespace {
struct StartTime {
  StartTime() {
    if (programStartTime == 0) programStartTime = platform::millisecondClock();
  }
} startTime;

constexpr double kEarthRadius = 6378137.0;

int32_t pointCount(int32_t slot) {
  return std::clamp<int32_t>(keyTracks[slot].tracks[0].count, 0, kMaxPoints);
}

// A double taken as an unsigned 32-bit number, through a 64-bit integer so that negative and
// huge values stay defined.
uint32_t asUnsigned32(double v) {
  if (!std::isfinite(v)) return 0;
  v = std::clamp(std::trunc(v), -9.0e18, 9.0e18);
  return static_cast<uint32_t>(static_cast<int64_t>(v));
}

// A divisor that is never zero (a model radius or base size of 0 would give an endless scale).
double divisor(double v) { return (std::isfinite(v) && v > 0.0) ? v : 1.0; }

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// The per-field loops touch thousands of records and scene objects that lie far apart in
// memory; each loop asks for the lines of the items a few steps ahead while it works on the
// current one, so that it does not wait for every line in turn.
inline void prefetch(const void* p) { __builtin_prefetch(p); }
// Every line of the bytes [from, to) of a record (records are not aligned to lines, so a run of
// fields can touch one line more than its length suggests).
inline void prefetchSpan(const void* record, int32_t from, int32_t to) {
  const char* p = static_cast<const char*>(record);
  for (int32_t offset = from; offset < to; offset += 64) prefetch(p + offset);
  prefetch(p + to - 1);
}

// The lines of a scene object that its setters write (placement, colour, bounds).
void prefetchObject(const TLV::Object* o) {
  if (!o) return;
  const char* b = reinterpret_cast<const char*>(o);
  // From the table pointer to the colour: the fields the setters write.
  prefetchSpan(b, 0, int32_t(reinterpret_cast<const char*>(&o->placementValid) - b) + 1);
  prefetchSpan(&o->bounds, 0, int32_t(sizeof o->bounds));
}
// The node mask of a root, reached through a member pointer (it is a protected member).
struct NodeMaskOf : osg::Node {
  static constexpr osg::Node::NodeMask osg::Node::*member = &NodeMaskOf::_nodeMask;
};

// The root node of an object, whose mask holds its visibility (the object's own lines first).
void prefetchRoot(const TLV::Object* o) {
  if (o && o->root.valid()) {
    const osg::Node* root = o->root.get();
    prefetch(root);
    prefetch(&(root->*NodeMaskOf::member));
  }
}

bool on(int16_t flag) { return flag == 1; }

// The horizon test of an object depends only on where the object stands and on the camera. While
// the camera stands still (the editor's view, a paused player) most objects stand where they
// stood at the last field, and their test is taken from a small memo per table entry instead of
// asking the globe for a distance again. The camera's state (viewpoint, distance mapping, globe,
// distance service) is compared at the start of each update loop; any change starts a new
// camera generation, which no memo entry matches.
struct HorizonMemo {
  double latitude = 0, longitude = 0;
  uint32_t generation = 0;
  bool within = false;
};
HorizonMemo freeObjectHorizon[kMaxFreeObjects], freeTextHorizon[kMaxFreeTexts];
HorizonMemo stopoverObjectHorizon[kRouteCount][kMaxPoints], stopoverTextHorizon[kRouteCount][kMaxPoints];
uint32_t horizonGeneration = 1;

void takeHorizonCamera() {
  static double kept[8] = {};
  static const void* keptGlobe = nullptr;
  double now[8];
  readViewpoint(now[0], now[1], now[2], now[3], now[4], now[5]);
  now[6] = rangeCurveFactor;
  now[7] = 0;
  const void* globe = globeScene;
  bool same = globe == keptGlobe;
  for (int k = 0; k < 8; ++k) same = same && now[k] == kept[k];
  if (same) return;
  std::copy(now, now + 8, kept);
  keptGlobe = globe;
  ++horizonGeneration;
}

// objectWithinHorizon through the memo of the object's table entry (within a field only).
bool withinHorizon(TLV::Object* o, HorizonMemo& memo) {
  if (!o || fieldInProgress != 1) return objectWithinHorizon(o);
  const double latitude = o->getLatitude(), longitude = o->getLongitude();
  if (memo.generation == horizonGeneration && memo.latitude == latitude &&
      memo.longitude == longitude)
    return memo.within;
  const bool within = objectWithinHorizon(o);
  memo = HorizonMemo{latitude, longitude, horizonGeneration, within};
  return within;
}

void applyMaterial(TLV::Object* o, int16_t level) {
  if (level == 0) {
    TLV::setObjectShininess(o, 100.0f);
    TLV::setObjectSpecular(o, 0, 0, 0);
  } else if (level == 1) {
    TLV::setObjectShininess(o, 100.0f);
    TLV::setObjectSpecular(o, 1, 1, 1);
  } else if (level == 2) {
    TLV::setObjectShininess(o, 50.0f);
    TLV::setObjectSpecular(o, 1, 1, 1);
  }
}

void hide(TLV::Object* o) {
  o->setVisible(false);
  o->setPickable(false);
}

void hideModelParticles(TLV::Object* o) {
  if (auto* m = dynamic_cast<TLV::Object3D*>(o)) {
    m->showParticles(false);
    m->resetParticles();
  }
}

void textShadows(TLV::Object* o, bool shadows) {
  o->setNodeMaskBits(0x800, shadows);
  o->setNodeMaskBits(0x80000, shadows);
  o->setNodeMaskBits(0x40, !shadows);
}

void hideText(TLV::Object* o) { o->setNodeMaskBits(0x2 | 0x4, false); }

bool outputFromCamera() { return outputRenderActive == 1 && renderFromCameraTrack == 1; }

// The window and fade rules apply while the film is shown as it will play.
bool followsTimeline() {
  return projectSettings.objectsFollowTimeline != 0 || projectSettings.mainTab == 3 ||
         projectSettings.cameraViewOn != 0;
}

struct Fades {
  double zoom = 1.0, alpha = 1.0, sink = 0.0;
};

Fades fadesFromKinds() {
  Fades f;
  if (outputRenderActive != 1) return f;
  const double level = finiteOr(fadeLevel, 0.0);
  if (arrivalFadeKind == 2 || departureFadeKind == 2) f.zoom = level;
  else if (arrivalFadeKind == 3 || departureFadeKind == 3) f.sink = 1.0 - level;
  else if (arrivalFadeKind == 1 || departureFadeKind == 1) f.alpha = level / 255.0;
  return f;
}

double pixelAspect() {
  return outputFromCamera() ? pixelAspectFactor(projectSettings.pixelAspectKind) : 1.0;
}

// The size of the picture being rendered: the editor's view or the export's frame.
void viewSize(double& w, double& h) {
  w = previewWidth;
  h = previewHeight;
}

// Headings, pitches and rolls in degrees, or radians for auto-rotating objects (as the
// object stores them then).
// The object keeps its screen-facing mode in its root transform, which it finds by a dynamic
// cast on every call; a root of any other type ignores the mode. Whether a root type holds the
// mode is looked up once per type instead of once per object and field.
void setAutoRotate(TLV::Object* o, int32_t mode) {
  osg::Node* root = o->root.get();
  if (!root) return;
  static const std::type_info* lastType = nullptr;
  static bool lastHoldsMode = false;
  const std::type_info& type = typeid(*root);
  if (&type != lastType) {
    lastHoldsMode = dynamic_cast<TLV::AutoRotateMatrixTransform*>(root) != nullptr;
    lastType = &type;
  }
  if (lastHoldsMode) o->setAutoRotateMode(mode);
}

void setAttitude(TLV::Object* o, int32_t autoRotate, double x, double y, double z) {
  setAutoRotate(o, autoRotate);
  const double f = autoRotate != 0 ? kDegToRad : 1.0;
  o->setHeading(finiteOr(x * f, 0.0));
  o->setPitch(finiteOr(y * f, 0.0));
  o->setRoll(finiteOr(z * f, 0.0));
}

void textLook(TLV::Object* o, const FontStyle& style, int16_t align, double alpha) {
  o->setColor(((style.fontColor >> 16) & 0xff) / 255.0, ((style.fontColor >> 8) & 0xff) / 255.0,
              (style.fontColor & 0xff) / 255.0, alpha);
  // Texts are never derived further, so the exact type is enough (and cheaper than a cast).
  auto* text = typeid(*o) == typeid(TLV::Text) ? static_cast<TLV::Text*>(o) : nullptr;
  if (!text || !text->text) return;
  const uint32_t b = style.borderColor;
  text->text->setBackdropColor(osg::Vec4(((b >> 16) & 0xff) / 255.0f, ((b >> 8) & 0xff) / 255.0f,
                                         (b & 0xff) / 255.0f,
                                         float(((b >> 24) & 0xff) / 255.0 * alpha)));
  if (align == 0) text->text->setAlignment(osgText::Text::LEFT_BOTTOM);
  else if (align == 1) text->text->setAlignment(osgText::Text::CENTER_BOTTOM);
  else if (align == 2) text->text->setAlignment(osgText::Text::RIGHT_BOTTOM);
  text->text->setBackdropType(style.borderOn == 1 ? osgText::Text::OUTLINE : osgText::Text::NONE);
}

const FontStyle& styleAt(int32_t index) {
  return projectSettings.fontStyles[(index >= 0 && index < 10) ? index : 0];
}

// Effect words of a record: rotate X/Y/Z (flag, speed), bounce (flag, speed, height), scale
// (flag, speed, range, mode), move around (flag, speed, distance).
struct Effects {
  const int16_t* e;
  bool rotate(int axis) const { return on(e[axis * 2]); }
  double rotateSpeed(int axis) const { return e[axis * 2 + 1]; }
  bool bounce() const { return on(e[6]); }
  double bounceSpeed() const { return e[7]; }
  double bounceHeight() const { return e[8]; }
  bool scale() const { return on(e[9]); }
  double scaleSpeed() const { return e[10]; }
  double scaleRange() const { return e[11]; }
  int32_t scaleMode() const { return e[12]; }
  bool moveAround() const { return on(e[13]); }
  double moveSpeed() const { return e[14]; }
  double moveDistance() const { return e[15]; }
};

void rotations(const Effects& fx, double clock, double& x, double& y, double& z) {
  if (fx.rotate(0)) x += fx.rotateSpeed(0) * clock / 1000.0;
  if (fx.rotate(1)) y += fx.rotateSpeed(1) * clock / 1000.0;
  if (fx.rotate(2)) z += fx.rotateSpeed(2) * clock / 1000.0;
}

void circle(const Effects& fx, double clock, double& lat, double& lon) {
  if (!fx.moveAround()) return;
  greatCircleDestination(lat, lon, fx.moveDistance() * 100.0, moveAroundBearing(fx.moveSpeed(), clock),
                         lat, lon);
}

bool flatMap() { return projectSettings.flatMapMode == 1; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// 1. Shared rules

void forgetHorizonMemos() { ++horizonGeneration; }

void greatCircleDestination(double latitude, double longitude, double distance, double bearing,
                            double& outLatitude, double& outLongitude) {
  const double lat = latitude * kDegToRad, lon = longitude * kDegToRad;
  const double theta = bearing * kDegToRad, delta = distance / kEarthRadius;
  const double s = std::clamp(std::sin(lat) * std::cos(delta) +
                                  std::cos(lat) * std::sin(delta) * std::cos(theta),
                              -1.0, 1.0);
  const double lat2 = std::asin(s);
  const double lon2 = lon + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(lat),
                                       std::cos(delta) - std::sin(lat) * std::sin(lat2));
  outLatitude = lat2 / kDegToRad;
  outLongitude = lon2 / kDegToRad;
}

double altitudeOnCurve(double a) {
  if (projectSettings.altitudeCurve == 0) return a;
  return a > 0 ? std::pow(a / 10000.0, 2.2) * 10000.0 : 0.0;
}

double effectClock() {
  if (outputRenderActive == 1) return fieldMilliseconds[currentSlotIndex()] / 1.5;
  return double(uint32_t(fieldHooks.milliseconds() - programStartTime)) / 1.5;
}

double bounceValue(double speed, double clock) {
  const double b = std::fabs(std::sin(speed * clock / 400.0 * kDegToRad));
  return speed < 0 ? -b : b;
}

// The height of a stopover or free object: its altitude on the altitude curve (hundreds of metres
// on the globe, metres on the flat map), sunk into the ground by the sink fade (a static-size
// object by its share of the camera range) and lifted by a bounce. `base` receives the height
// before the sink and the bounce.
double placedAltitude(double altitude, double size, bool sizeStatic, double R, double sink,
                      const Effects& fx, double clock, double& base) {
  const double a = altitudeOnCurve(altitude);
  base = flatMap() ? a : a * 100.0;
  double A = base;
  const double G = size * size * double(projectSettings.global3DObjectSize) *
                   projectSettings.global3DObjectSize / 500.0;
  if (!sizeStatic) A -= (G + base) * sink;
  else A -= (G * (R - base) / 6250000.0 + base) * sink;
  if (fx.bounce())
    A += fx.bounceHeight() * (flatMap() ? 1.0 : 100.0) * bounceValue(fx.bounceSpeed(), clock);
  return A;
}

double scalePulse(bool active, double speed, double range, int32_t mode, double clock) {
  if (!active) return 1.0;
  double q;
  if (mode == 0) q = std::fabs(std::sin(speed * clock / 400.0 * kDegToRad));
  else q = double(asUnsigned32(speed * clock / 1000.0) % 100u) / 100.0;
  return speed >= 0 ? 1.0 + range * q / 100.0 : 1.0 - q * range / 200.0;
}

double moveAroundBearing(double speed, double clock) {
  return double(asUnsigned32(speed * 2.0 * clock / 100.0) % 7200u) / 20.0;
}

double screenFixedY(double latitudePercent, double viewHeight, double f) {
  return (100.0 - latitudePercent) * viewHeight / (100.0 * f);
}

int32_t timeWindow(double K, double t, double u, int32_t fadeInKind, int32_t fadeInTime,
                   int32_t stopTime, int32_t fadeOutKind, int32_t fadeOutTime, bool textRule,
                   double& level) {
  double fin = fadeInKind != 0 ? fadeInTime * 2.0 * u : 0.0;
  const double half = stopTime * u;
  const double fout = fadeOutTime * 2.0 * u;
  double s = K - (half + fin);
  if (s < 0) {
    fin += s;
    s = 0;
  }
  if (s <= t && t <= K - half) {
    // An empty fade-in span shows the record at full level.
    const double f = fin > 0 ? (t - s) / fin : 1.0;
    if (fadeInKind == 1) level = f * 255.0;
    else if (fadeInKind == 2 || fadeInKind == 3) level = f;
    return 2;
  }
  if ((K - half <= t && (t <= K + half || fadeOutKind == 0)) ||
      (textRule && t < K - half && fadeInKind == 0))
    return 1;
  if (K + half <= t && t <= K + half + fout) {
    const double f = fout > 0 ? (t - (K + half)) / fout : 1.0;
    if (fadeOutKind == 1) level = 255.0 - f * 255.0;
    else if (fadeOutKind == 2 || fadeOutKind == 3) level = 1.0 - f;
    return 3;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// 2. Head objects

// The head-object kind of point k of slot s, from the field's point table when there is one;
// false when the point does not exist.
static bool headKindOf(const PointTable* table, int32_t s, int32_t k, int16_t& kind) {
  if (table) {
    if (!table->has(k, PointTable::present)) return false;
    kind = table->headKind[k];
    return true;
  }
  const Waypoint* w = waypoints[s][k];
  if (!w) return false;
  kind = w->headObjectKind;
  return true;
}

int32_t activeHeadObjectAt(double t) {
  const int32_t s = currentSlotIndex();
  if (s >= kRouteCount) return -1;
  const int32_t n = pointCount(s);
  int32_t result = -1;
  const TrackKey* keys = keyTracks[s].tracks[0].keys;
  const PointTable* table = fieldPointTable(s);
  for (int32_t k = 0; k < n; ++k) {
    if (outputRenderActive != 0 && t < keys[k].time) break;
    int16_t kind;
    if (!headKindOf(table, s, k, kind)) continue;
    if (kind == 0 || kind == 3) continue;
    if (kind == 4) {
      if (!(outputRenderActive != 0 && arrivalFadeKind != 0)) result = -1;
      continue;
    }
    if (outputRenderActive != 0 && k == phaseWaypointIndex && k != 0 &&
        routePhase != phaseDeparturePause && !(routePhase == phaseStop && stopPastHalf == 1))
      continue;
    result = k;
  }
  return result;
}

void hideOtherHeadObjects(int32_t keep) {
  const int32_t s = currentSlotIndex();
  if (s >= kRouteCount) return;
  const PointTable* table = fieldPointTable(s);
  for (int32_t k = 0; k < pointCount(s); ++k) {
    TLV::Object* o = headObjects[s][k];
    if (!o || k == keep) continue;
    int16_t kind;
    if (!headKindOf(table, s, k, kind)) continue;
    if (kind != 1 && kind != 2) continue;
    hide(o);
    if (kind == 1) hideModelParticles(o);
  }
}

namespace {
struct Placement {
  double lon, lat, heading;
};

// Position and heading without smoothing: the route point at t and the direction of travel.
Placement directPlacement(int32_t s, int32_t i, double t, bool departing) {
  Placement p{};
  // The great-circle table of the route is built with its samples; a route not sampled since
  // its last edit gets its table now.
  if (projectSettings.lineCalculation == 1 && routeSamplesBuilt[s] == 0) buildRoutePointTable();
  auto at = [s](double time, double& lon, double& lat) {
    const double kept = routeTimes[s];
    routeTimes[s] = time;
    if (projectSettings.lineCalculation == 1) {
      double h;
      routeGreatCirclePosition(lon, lat, h);
    } else {
      lon = evaluateRouteTrack(0);
      lat = evaluateRouteTrack(1);
    }
    routeTimes[s] = kept;
  };
  at(t, p.lon, p.lat);
  (void)i;
  const TrackKey* keys = keyTracks[s].tracks[0].keys;
  const int32_t n = pointCount(s);
  int32_t j = 0;
  for (int32_t k = 0; k < n; ++k)
    if (keys[k].time < t) j = k;
  double t2;
  if (departing) t2 = (t + 0.1 > routeTimeUnits) ? t - 0.1 : t + 0.1;
  else t2 = (t - 0.1 < keys[j].time) ? t + 0.1 : t - 0.1;
  double lon2, lat2;
  at(t2, lon2, lat2);
  double lonB = p.lon, latB = p.lat, lonA = lon2, latA = lat2;
  if (t2 < t) {
    lonB = lon2;
    latB = lat2;
    lonA = p.lon;
    latA = p.lat;
  }
  const double m = (latA + latB) * 0.5 * kDegToRad;
  p.heading = -(180.0 / osg::PI) * std::atan2(std::cos(m) * (lonB - lonA) * 111111.11111111111,
                                          (latB - latA) * 111111.11111111111);
  return p;
}

// Position and heading averaged over a window of samples ("Calm movement").
Placement smoothedPlacement(int32_t s, double t, double u, uint8_t calm) {
  Placement p{};
  const auto& samples = routeSamples(s);
  const auto& headings = routeHeadings(s);
  const int32_t ti = std::clamp<int32_t>(static_cast<int32_t>(t), 0, routeTimeUnits);
  if (samples.size() < std::size_t(routeTimeUnits + 1) || headings.size() < std::size_t(routeTimeUnits + 1)) {
    return directPlacement(s, 0, t, false);
  }
  const double w = calm == 1 ? u / 4.0 : calm == 2 ? u / 3.0 : u;
  const int32_t n = pointCount(s);
  const TrackKey* keys = keyTracks[s].tracks[0].keys;
  double a = 0, b = routeTimeUnits;
  // The smoothing section starts at the first waypoint of the run of smoothed head waypoints
  // that holds t; a head waypoint without smoothing ends a run.
  int32_t runStart = -1;
  for (int32_t k = 0; k < n; ++k) {
    const Waypoint* wp = waypoints[s][k];
    if (!wp || keys[k].time > t) break;
    if (wp->headObjectKind != 1 && wp->headObjectKind != 2) continue;
    if (wp->headCalmMovement == 0) runStart = -1;
    else if (runStart < 0) runStart = k;
  }
  if (runStart >= 0) a = std::trunc(keys[runStart].time);
  for (int32_t k = n - 1; k >= 0; --k) {
    const Waypoint* wp = waypoints[s][k];
    if (!wp || keys[k].time <= t) continue;
    if ((wp->headObjectKind == 1 || wp->headObjectKind == 2) && wp->headCalmMovement == 0) {
      b = std::trunc(keys[k].time);
      break;
    }
  }
  int32_t lo = static_cast<int32_t>(t - w), hi = static_cast<int32_t>(t + w);
  if (lo < a) {
    hi -= static_cast<int32_t>(a - lo);
    lo = static_cast<int32_t>(a);
  }
  if (hi > b) {
    lo += static_cast<int32_t>(hi - b);
    hi = static_cast<int32_t>(b);
  }
  lo = std::clamp(lo, 0, routeTimeUnits);
  hi = std::clamp(hi, 0, routeTimeUnits + 1);
  double sumH = 0, sumLon = 0, sumLat = 0;
  int32_t N = 0, cH = 0, cL = 0;
  double prevH = 0, prevL = 0;
  for (int32_t k = lo; k < hi; ++k) {
    const double h = headings[std::min(k, routeTimeUnits)];
    const double l = samples[k].longitude;
    if (N > 0) {
      if (prevH - h >= 180) ++cH;
      else if (prevH - h <= -180) --cH;
      if (prevL - l >= 180) ++cL;
      else if (prevL - l <= -180) --cL;
    }
    sumH += h + 360.0 * cH;
    sumLon += l + 360.0 * cL;
    sumLat += samples[k].latitude;
    prevH = h;
    prevL = l;
    ++N;
  }
  if (N > 0) {
    p.heading = sumH / N;
    if (calm == 3) {
      p.lon = sumLon / N;
      p.lat = sumLat / N;
    } else {
      p.lon = samples[ti].longitude;
      p.lat = samples[ti].latitude;
    }
  } else {
    p.heading = headings[ti];
    p.lon = samples[ti].longitude;
    p.lat = samples[ti].latitude;
  }
  return p;
}

// Flight and motorcycle modes: pitch, bank and the arc height over the head's section.
void motionMode(int32_t s, int32_t i, double t, double u, double S, const Waypoint& W,
                double& pitch, double& bank, double& lift) {
  pitch = bank = lift = 0.0;
  const int32_t n = pointCount(s);
  const TrackKey* keys = keyTracks[s].tracks[0].keys;
  int32_t j = n - 1;
  for (int32_t k = i + 1; k < n; ++k) {
    const Waypoint* w = waypoints[s][k];
    if (w && w->headObjectKind != 0 && w->headObjectKind != 3) {
      j = k;
      break;
    }
  }
  const double ki = keys[i].time, kj = keys[j].time;
  if (!(ki <= t && t < kj)) return;
  const auto& steps = routeStepLengths(s);
  const auto& headings = routeHeadings(s);
  if (steps.size() < std::size_t(routeTimeUnits + 1)) return;
  auto sumSteps = [&](int32_t from, int32_t to) {
    double d = 0;
    for (int32_t k = std::max(from, 0); k <= std::min(to, routeTimeUnits); ++k) d += steps[k];
    return d;
  };
  const double dist = sumSteps(int32_t(ki), int32_t(t) - 1);
  const double L = dist + sumSteps(int32_t(t), int32_t(kj) - 1);
  const int32_t h = static_cast<int32_t>(u * 0.5);
  int32_t lo = static_cast<int32_t>(t - h), hi = static_cast<int32_t>(t + h);
  if (lo < ki) {
    hi = static_cast<int32_t>(hi - (ki - lo));
    lo = static_cast<int32_t>(ki);
  }
  if (hi >= kj) {
    lo = static_cast<int32_t>(lo + hi - kj);
    hi = static_cast<int32_t>(kj - 1);
  }
  lo = std::clamp(lo, 0, routeTimeUnits - 1);
  hi = std::clamp(hi, 0, routeTimeUnits - 1);
  const int32_t top = std::max(lo, hi);
  if (lo < ki && lo != top) ++lo;
  double delta = headings[top] - headings[lo];
  if (delta > 180) delta -= 360;
  else if (delta < -180) delta += 360;
  bank = std::clamp(delta * 0.5, -45.0, 45.0);
  if (W.motionMode != 1) return;
  double climb = std::min(L / 4.0, flatMap() ? 15000.0 : 1000000.0);
  double cruise = L - 2 * climb, descent = climb;
  if (cruise < 0) {
    climb = L / 2;
    descent = L - climb;
    cruise = 0;
  }
  double m = std::sqrt(std::max(S * projectSettings.global3DObjectSize, 0.0)) * 1.5;
  m = altitudeOnCurve(m);
  const double peak = std::max(0.0, (m * 2500 + 2) * W.flightAltitude / 100.0 * climb /
                                        (flatMap() ? 225000.0 : 1000000.0));
  auto arc = [&](double x, double& ramp) {
    ramp = 0;
    if (climb > 0 && x < climb) {
      ramp = x < climb / 2 ? x / (climb / 2) : (climb - x) / (climb / 2);
      return peak * x / climb;
    }
    if (x < climb + cruise) return peak;
    const double e = x - climb - cruise;
    if (descent > 0) ramp = e < descent / 2 ? e / (descent / 2) : (descent - e) / (descent / 2);
    return descent > 0 ? peak - e * peak / descent : 0.0;
  };
  double r, unused;
  const double h0 = arc(dist, r);
  const double hA = arc(sumSteps(int32_t(ki), lo - 1), unused);
  const double hB = arc(sumSteps(int32_t(ki), top - 1), unused);
  const double dh = hB - hA;
  double angle = std::sqrt(std::atan(dh * dh) * 360.0 / osg::PI);
  angle = dh >= 0 ? -angle : angle;
  pitch = std::clamp(angle * std::min(1.0, 3.0 * r), -30.0, 30.0);
  lift = flatMap() ? altitudeOnCurve(h0 * 100.0 / 3.0) : h0 * 100.0;
}
}  // namespace

void updateHeadObject() {
  const int32_t s = currentSlotIndex();
  if (s >= kRouteCount) return;
  const double t0 = routeTimes[s];
  const double R = currentCameraRange();
  if (s == 0) headObjectYaw = headObjectRoll = 0.0;
  easeRouteTime();
  const double t = routeTimes[s];
  const int32_t i = activeHeadObjectAt(t);
  activeHeadObjectIndex = i;
  hideOtherHeadObjects(i);
  TLV::Object* o = (i >= 0) ? headObjects[s][i] : nullptr;
  const Waypoint* Wp = (i >= 0) ? waypoints[s][i] : nullptr;
  if (!o || !Wp || (Wp->headObjectKind != 1 && Wp->headObjectKind != 2)) {
    routeTimes[s] = t0;
    return;
  }
  const Waypoint& W = *Wp;
  auto* model = W.headObjectKind == 1 ? dynamic_cast<TLV::Object3D*>(o) : nullptr;
  if (model) model->alignToSlope = W.adjustToGround != 0;
  applyMaterial(o, projectSettings.objectShininess);
  if (!(projectSettings.displayToggles[2] == 1 || outputFromCamera())) {
    hide(o);
    hideModelParticles(o);
    routeTimes[s] = t0;
    return;
  }
  const bool visible = objectWithinHorizon(o);
  o->setVisible(visible);
  o->setPickable(visible);
  double fps = projectSettings.frameRate;
  if (!(fps > 0) || !std::isfinite(fps)) fps = 25.0;
  // Within a field the slot's rate is already known; the editor's calls compute it.
  double perField = unitsPerField;
  if (fieldInProgress != 1) {
    const int32_t stages = sumStageDurations();
    perField = stages != 0 ? routeTimeUnits / (2.0 * stages) : double(routeTimeUnits);
  }
  const double u = perField * 2.0 * fps;
  const TrackKey* keys = keyTracks[s].tracks[0].keys;
  const int32_t n = pointCount(s);
  int32_t j = 0;
  for (int32_t k = 0; k < n; ++k)
    if (keys[k].time < t) j = k;
  const bool departing = t < routeTimeUnits &&
                         ((i > j && routePhase == phaseMoving) || routePhase == phaseDeparturePause ||
                          (routePhase == phaseStop && stopPastHalf == 1));
  const Placement place = W.headCalmMovement == 0 ? directPlacement(s, i, t, departing)
                                                  : smoothedPlacement(s, t, u, W.headCalmMovement);
  double lon = place.lon, lat = place.lat;
  const double H = finiteOr(place.heading, 0.0);
  const double E = effectClock();
  const Effects fx{W.effects + waypointItemEffectIndex(HeadObjectEffects, 0)};
  const bool output = outputRenderActive == 1;
  Fades fades;
  double trackTime = t;
  bool keyValues = false;
  if (output) {
    if (renderFromCameraTrack == 1 || followsTimeline()) {
      if (arrivalFadeKind == 2 || departureFadeKind == 2) fades.zoom = fadeLevel;
      else if (arrivalFadeKind == 3 || departureFadeKind == 3) fades.sink = 1.0 - fadeLevel;
      else if (arrivalFadeKind == 1 || departureFadeKind == 1) fades.alpha = fadeLevel / 255.0;
      else if (headObjectStopFlag == 1) fades.alpha = 0.0;
    }
    if (t >= 1 && (arrivalFadeKind != 0 || inStopPhase == 1 || t == routeTimeUnits) && !departing)
      trackTime = t - 1;
  } else {
    const int32_t length = animationLength();
    const double T = length > 0 ? double(uint32_t(int64_t(currentWaypointFrame()) * 20000 / length)) : 0.0;
    keyValues = t0 == T;
  }
  auto track = [&](int32_t k) {
    if (keyValues) return keyTracks[s].tracks[k].keys[i].value;
    const double kept = routeTimes[s];
    routeTimes[s] = trackTime;
    const double v = k == 11 ? evaluateHeadAltitudeTrack() : evaluateHeadObjectTrack(k, i);
    routeTimes[s] = kept;
    return v;
  };
  // Offset from the route point.
  const double distance = track(10);
  if (distance != 0.0) greatCircleDestination(lat, lon, distance * 100.0, track(9), lat, lon);
  circle(fx, E, lat, lon);
  o->setLongitude(finiteOr(lon, 0.0));
  o->setLatitude(finiteOr(lat, 0.0));
  const double A = altitudeOnCurve(track(11));
  const double S = track(8);
  double A1 = flatMap() ? A : A * 100.0;
  const double G = double(projectSettings.global3DObjectSize) * projectSettings.global3DObjectSize *
                   S * S / 500.0;
  if (W.headSizeStatic == 0) A1 -= (G + A1) * fades.sink;
  else A1 -= (G * (R - A1) / 6250000.0 + A1) * fades.sink;
  if (fx.bounce()) A1 += fx.bounceHeight() * (flatMap() ? 1.0 : 100.0) * bounceValue(fx.bounceSpeed(), E);
  double pitch = 0, bank = 0, lift = 0;
  if (output && W.motionMode != 0) {
    motionMode(s, i, t, u, S, W, pitch, bank, lift);
    A1 += lift;
  }
  o->setAltitude(finiteOr(A1, 0.0));
  double r12 = track(12), r13 = track(13), r14 = track(14);
  if (W.headAutoRotate == 0 && W.headAutoDirection == 1) {
    if (output) {
      r12 += pitch;
      r13 += bank;
    }
    r14 += H;
  }
  if (s == 0 && (output || !keyValues)) {
    headObjectYaw = r14;
    if (projectSettings.rollMovementOn == 1) headObjectRoll = r13;
  }
  rotations(fx, E, r12, r13, r14);
  setAttitude(o, W.headAutoRotate, r12, r13, r14);
  if (model) {
    if (o->isVisible() && (W.headObject.flags & kPoolObjectParticlesFlag) && projectSettings.particlesOn == 1) {
      model->showParticles(true);
    } else {
      model->showParticles(false);
      model->resetParticles();
    }
    model->setupParticles();
    if (output && headObjectStopFlag == 1) model->resetParticles();
    model->setAnimationDuration(0.75f);
  }
  const double p = scalePulse(fx.scale(), fx.scaleSpeed(), fx.scaleRange(), fx.scaleMode(), E);
  const double g = W.headObjectKind == 1 ? projectSettings.global3DObjectSize
                                         : projectSettings.globalImageObjectSize;
  double scale = g * g * p * fades.zoom * S * S / (divisor(W.headBaseSize) * 1000.0);
  if (W.headSizeStatic != 0) scale *= (R - (flatMap() ? A : A * 100.0)) / 6250000.0;
  o->setScale(finiteOr(scale, 0.0));
  o->setAlpha(finiteOr(fades.alpha, 1.0));
  if (fades.alpha < 0.05) hide(o);
  if (model) {
    if (W.headAnimationStops == 1 && routePhase != phaseMoving) {
      if (model->isAnimationPlaying()) model->stopAnimation();
    } else if (!model->isAnimationPlaying()) {
      model->restartAnimation();
    }
  }
  o->setCastsShadow(projectSettings.dynamicShadowOn != 0);
  o->setReceivesShadow(projectSettings.dynamicShadowOn != 0);
  routeTimes[s] = t0;
}

// ---------------------------------------------------------------------------------------------
// 3. Stopover objects and texts

namespace {
// The window of a stopover object or text; false when it is hidden. Writes the shared fade kinds.
bool stopoverWindow(double K, int32_t inKind, int32_t inTime, int32_t stop, int32_t outKind,
                    int32_t outTime, bool text) {
  const int32_t s = currentSlotIndex();
  if (!(outputRenderActive == 1 && (inKind != 0 || outKind != 0) && followsTimeline())) {
    arrivalFadeKind = departureFadeKind = 0;
    return true;
  }
  double level = fadeLevel;
  const int32_t r = timeWindow(K, routeTimes[s], unitsPerField, inKind, inTime, stop, outKind,
                               outTime, text, level);
  switch (r) {
    case 2:
      departureFadeKind = inKind;
      arrivalFadeKind = 0;
      fadeLevel = level;
      return true;
    case 3:
      departureFadeKind = 0;
      arrivalFadeKind = outKind;
      fadeLevel = level;
      return true;
    case 1:
      departureFadeKind = arrivalFadeKind = 0;
      return true;
    default:
      return false;
  }
}
}  // namespace

namespace {
// The stopover object and text of waypoint k of slot s, from the fields of its entry.
void updateStopoverPoint(int32_t s, int32_t k, const StopoverEntry& W, double R, double E) {
  const double K = keyTracks[s].tracks[0].keys[k].time;
  const double keyLon = keyTracks[s].tracks[0].keys[k].value;
  const double keyLat = keyTracks[s].tracks[1].keys[k].value;
  // The stopover object.
  TLV::Object* o = stopoverObjects[s][k];
  if (o && (W.objectKind == 1 || W.objectKind == 2)) {
    auto* model = W.objectKind == 1 ? dynamic_cast<TLV::Object3D*>(o) : nullptr;
    bool shown = stopoverWindow(K, W.fadeInKind, W.fadeInTime, W.stopTime, W.fadeOutKind,
                                W.fadeOutTime, false);
    if (!shown) hide(o);
    if (shown && !(projectSettings.displayToggles[1] == 1 || outputFromCamera())) {
      hide(o);
      shown = false;
    }
    if (shown) {
      const Fades fades = fadesFromKinds();
      const Effects fx{W.objectEffects};
      double x = W.rotX, y = W.rotY, z = W.rotZ;
      rotations(fx, E, x, y, z);
      setAttitude(o, W.autoRotate, x, y, z);
      double lon = keyLon, lat = keyLat;
      if (W.distance != 0) greatCircleDestination(lat, lon, W.distance * 100.0, W.orbit, lat, lon);
      if (model) {
        if ((W.poolFlags & kPoolObjectParticlesFlag) && projectSettings.particlesOn == 1) {
          model->showParticles(true);
        } else {
          model->showParticles(false);
          model->resetParticles();
        }
        model->setupParticles();
        model->setAnimationDuration(W.animationOn ? 0.75f : 0.0f);
      }
      circle(fx, E, lat, lon);
      o->setLongitude(finiteOr(lon, 0.0));
      o->setLatitude(finiteOr(lat, 0.0));
      double A0 = 0;
      const double A = placedAltitude(W.altitude, W.objectSize, W.sizeStatic != 0, R, fades.sink, fx, E, A0);
      o->setAltitude(finiteOr(A, 0.0));
      o->setAlpha(finiteOr(fades.alpha, 1.0));
      const double p = scalePulse(fx.scale(), fx.scaleSpeed(), fx.scaleRange(), fx.scaleMode(), E);
      const double g =
          model ? projectSettings.global3DObjectSize : projectSettings.globalImageObjectSize;
      const double size = W.objectSize;
      double scale = p * fades.zoom * size * size * g * g / (divisor(W.modelRadius) * 1000.0);
      if (W.sizeStatic != 0) scale *= (R - A0) / 6250000.0;
      o->setScale(finiteOr(scale, 0.0));
      o->setCastsShadow(projectSettings.dynamicShadowOn != 0);
      o->setReceivesShadow(projectSettings.dynamicShadowOn != 0);
      const bool visible = withinHorizon(o, stopoverObjectHorizon[s][k]);
      o->setVisible(visible);
      o->setPickable(visible);
    }
    applyMaterial(o, projectSettings.objectShininess);
    if (!o->isVisible()) hideModelParticles(model);
  }
  // The stopover text.
  TLV::Object* text = stopoverTexts[s][k];
  if (!text || W.textOn != 1) return;
  if (!stopoverWindow(K, W.textFadeInKind, W.textFadeInTime, W.textStopTime, W.textFadeOutKind,
                      W.textFadeOutTime, true) ||
      !(projectSettings.displayToggles[3] == 1 || outputFromCamera())) {
    hideText(text);
    return;
  }
  const Fades fades = fadesFromKinds();
  applyMaterial(text, projectSettings.textShininess);
  const Effects fx{W.textEffects};
  double x = W.textRotX, y = W.textRotY, z = W.textRotZ;
  rotations(fx, E, x, y, z);
  setAttitude(text, W.textOrientation, x, y, z);
  double lon = keyLon, lat = keyLat;
  if (W.textDistance != 0)
    greatCircleDestination(lat, lon, W.textDistance * 100.0, W.textOrbit, lat, lon);
  circle(fx, E, lat, lon);
  text->setLongitude(finiteOr(lon, 0.0));
  text->setLatitude(finiteOr(lat, 0.0));
  const FontStyle& style = styleAt(W.textStyle);
  const double L = W.textLines;
  const double a = altitudeOnCurve(W.textAltitude);
  const double A0 = flatMap() ? a : a * 100.0;
  double A = A0;
  const double textSize = double(style.fontSize) * L * projectSettings.globalTextObjectSize;
  if (style.sizeStatic == 0) A -= (textSize * 15.0 + A0) * fades.sink;
  else A -= ((R - A0) * (textSize / 15.0) / 25000.0 + A0) * fades.sink;
  if (fx.bounce()) {
    // The simple mode lets the text bounce with the camera distance. The height is taken
    // here, not written into the waypoint: rendering a frame never changes the project.
    const double height =
        projectSettings.easyAssistMode == 1 ? std::trunc(std::sqrt(R)) : fx.bounceHeight();
    A += height * (flatMap() ? 1.0 : 100.0) * bounceValue(fx.bounceSpeed(), E);
  }
  text->setAltitude(finiteOr(A, 0.0));
  const double p = scalePulse(fx.scale(), fx.scaleSpeed(), fx.scaleRange(), fx.scaleMode(), E);
  double scale = style.fontSize * double(projectSettings.globalTextObjectSize) * fades.zoom * 1000.0 * p / 2000.0;
  if (style.sizeStatic != 0) scale = (R - A0) * scale / 6250000.0;
  text->setScale(finiteOr(scale, 0.0));
  textShadows(text, projectSettings.dynamicShadowOn != 0);
  textLook(text, style, W.textAlign, finiteOr(fades.alpha, 1.0));
  const bool visible = withinHorizon(text, stopoverTextHorizon[s][k]);
  text->setVisible(visible);
  text->setPickable(visible);
}
}  // namespace

void updateStopoverObjectsAndTexts() {
  const int32_t s = currentSlotIndex();
  if (s >= kRouteCount) return;
  const int32_t n = pointCount(s);
  takeHorizonCamera();
  const double R = currentCameraRange();
  const double E = effectClock();
  // Within a field the fields come from the slot's compact entries; outside one (the editor's
  // own calls) each record is read as it stands.
  if (const StopoverTable* table = fieldStopoverTable(s)) {
    const int32_t count = table->count;
    // The entries lie in a row; the scene objects they drive lie far apart and are asked for
    // a few entries ahead.
    auto prefetchAhead = [&](int32_t j) {
      if (j >= count) return;
      const int32_t k = table->entries[j].point;
      prefetchObject(stopoverObjects[s][k]);
      prefetchObject(stopoverTexts[s][k]);
    };
    auto prefetchRoots = [&](int32_t j) {
      if (j >= count) return;
      const int32_t k = table->entries[j].point;
      prefetchRoot(stopoverObjects[s][k]);
      prefetchRoot(stopoverTexts[s][k]);
    };
    for (int32_t j = 0; j < std::min(count, 6); ++j) prefetchAhead(j);
    for (int32_t j = 0; j < count; ++j) {
      prefetchAhead(j + 6);
      prefetchRoots(j + 3);
      const StopoverEntry& e = table->entries[j];
      if (e.point >= n || !waypoints[s][e.point]) continue;
      updateStopoverPoint(s, e.point, e, R, E);
    }
    return;
  }
  for (int32_t k = 0; k < n; ++k) {
    if (!stopoverObjects[s][k] && !stopoverTexts[s][k]) continue;
    const Waypoint* W = waypoints[s][k];
    if (!W) continue;
    StopoverEntry e;
    fillStopoverEntry(*W, e);
    e.point = k;
    updateStopoverPoint(s, k, e, R, E);
  }
}

// ---------------------------------------------------------------------------------------------
// 4. Free objects and texts

namespace {
// Whether a record is updated in this slot's evaluation, and whether its window applies.
struct Link {
  bool update = false;
  bool here = false;
  int32_t route = -1, index = -1;
};

// Waypoint ids of the shown routes, looked up once per field. Ids grow along a route as points
// are added, so a route whose ids ascend is searched in place; any other route gets a sorted
// copy of its ids.
struct PointIdEntry {
  int32_t id, index;
  bool operator<(const PointIdEntry& o) const { return id != o.id ? id < o.id : index < o.index; }
};
struct RouteIds {
  bool shown = false;
  bool ascending = true;
  std::vector<PointIdEntry> sorted;
};
RouteIds routeIds[kRouteCount];
uint32_t pointIdIndexGeneration = 0;

void buildPointIdIndex() {
  for (int32_t r = 0; r < kRouteCount; ++r) {
    RouteIds& ids = routeIds[r];
    ids.sorted.clear();
    ids.shown = projectSettings.routeExists[r] == 1 && routeObjectOf(r) != nullptr;
    ids.ascending = true;
    if (!ids.shown) continue;
    const int32_t n = pointCount(r);
    int32_t previous = INT32_MIN;
    for (int32_t i = 0; i < n && ids.ascending; ++i) {
      const Waypoint* w = waypoints[r][i];
      if (!w || w->pointId <= previous) ids.ascending = false;
      else previous = w->pointId;
    }
    if (ids.ascending) continue;
    for (int32_t i = 0; i < n; ++i)
      if (waypoints[r][i]) ids.sorted.push_back({waypoints[r][i]->pointId, i});
    std::sort(ids.sorted.begin(), ids.sorted.end());
  }
}

// Route and index of a waypoint by its id among the shown routes (the first route and the
// first index that hold it).
void findPoint(int32_t id, int32_t& route, int32_t& index) {
  route = index = -1;
  if (fieldInProgress != 1 || pointIdIndexGeneration != fieldGeneration) {
    buildPointIdIndex();
    pointIdIndexGeneration = fieldInProgress == 1 ? fieldGeneration : 0;
  }
  for (int32_t r = 0; r < kRouteCount; ++r) {
    const RouteIds& ids = routeIds[r];
    if (!ids.shown) continue;
    if (ids.ascending) {
      int32_t lo = 0, hi = pointCount(r);
      while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        if (waypoints[r][mid]->pointId < id) lo = mid + 1;
        else hi = mid;
      }
      if (lo < pointCount(r) && waypoints[r][lo]->pointId == id) {
        route = r;
        index = lo;
        return;
      }
    } else {
      auto it = std::lower_bound(ids.sorted.begin(), ids.sorted.end(), PointIdEntry{id, -1});
      if (it != ids.sorted.end() && it->id == id) {
        route = r;
        index = it->index;
        return;
      }
    }
  }
}

// The link of each free object and free text found once per field (route, index; -1 none).
int8_t freeObjectRoute[kMaxFreeObjects];
int16_t freeObjectIndex[kMaxFreeObjects];
int32_t freeObjectLinkId[kMaxFreeObjects];
int8_t freeTextRoute[kMaxFreeTexts];
int16_t freeTextIndex[kMaxFreeTexts];
int32_t freeTextLinkId[kMaxFreeTexts];
bool linksCached = false;

Link linkOf(int32_t id, bool hasObject, const int8_t* cachedRoute, const int16_t* cachedIndex) {
  Link l;
  if (id != -1 && linksCached) {
    l.route = *cachedRoute;
    l.index = *cachedIndex;
  } else if (id != -1) {
    findPoint(id, l.route, l.index);
  }
  l.here = id != -1 && l.route == currentSlotIndex() && l.index != -1;
  l.update = hasObject && (id == -1 || l.here || outputRenderActive == 0);
  return l;
}

// The free record's window: false when it is hidden; writes the shared fade values.
bool freeWindow(const Link& l, int32_t inKind, int32_t inTime, int32_t stop, int32_t outKind,
                int32_t outTime) {
  arrivalFadeKind = departureFadeKind = 0;
  if (!(l.here && outputRenderActive == 1 && (inKind != 0 || outKind != 0) && followsTimeline()))
    return true;
  const double K = keyTracks[l.route].tracks[0].keys[l.index].time;
  double level = fadeLevel;
  const int32_t r = timeWindow(K, routeTimes[l.route], unitsPerField, inKind, inTime, stop,
                               outKind, outTime, false, level);
  if (r == 2) {
    departureFadeKind = inKind;
    fadeLevel = level;
  } else if (r == 3) {
    arrivalFadeKind = outKind;
    fadeLevel = level;
  }
  return r != 0;
}

// Places one free object for the field at route time R (E is the effect clock): either pinned
// to the screen in percent of the view, or on the globe with its circling, bounce, sink and zoom
// fades, then its turn, particles, alpha and shininess. It is hidden outside its time window,
// when free objects are switched off in the editor's view, and when it is behind the horizon.
void updateFreeObject(int32_t index, const FreeObjectEntry& F, double R, double E) {
  TLV::Object* o = freeObjectNodes[index];
  const Link l = linkOf(F.linkedPointId, o != nullptr, &freeObjectRoute[index], &freeObjectIndex[index]);
  if (!l.update) return;
  auto* model = F.kind == 0 ? dynamic_cast<TLV::Object3D*>(o) : nullptr;
  bool shown = freeWindow(l, F.fadeInKind, F.fadeInTime, F.stopTime, F.fadeOutKind, F.fadeOutTime);
  if (!shown || !(projectSettings.displayToggles[1] == 1 || outputFromCamera())) {
    hide(o);
  } else {
    const Fades fades = fadesFromKinds();
    const Effects fx{F.effects};
    double w, h;
    viewSize(w, h);
    const double p = scalePulse(fx.scale(), fx.scaleSpeed(), fx.scaleRange(), fx.scaleMode(), E);
    if (F.screenFixed == 1) {
      double y = screenFixedY(F.latitude, h, pixelAspect());
      if (fx.bounce())
        y += w / 720.0 * fx.bounceHeight() * bounceValue(fx.bounceSpeed(), E) / (flatMap() ? 3000.0 : 30.0);
      y -= (F.size * double(projectSettings.global3DObjectSize) / 15.0 + (100.0 - F.latitude) * h / 100.0) * fades.sink;
      o->setLatitude(finiteOr(y, 0.0));
      o->setLongitude(finiteOr(w * F.longitude / 100.0, 0.0));
      o->setAltitude(-2000.0);
      o->setScale(finiteOr(w / 720.0 * p * fades.zoom * double(F.size) * F.size /
                               (divisor(F.baseSize) * 200.0), 0.0));
      o->setCastsShadow(projectSettings.staticShadowOn != 0);
      o->setReceivesShadow(projectSettings.staticShadowOn != 0);
    } else {
      double lon = F.longitude, lat = F.latitude;
      circle(fx, E, lat, lon);
      o->setLongitude(finiteOr(lon, 0.0));
      o->setLatitude(finiteOr(lat, 0.0));
      double A0 = 0;
      const double A = placedAltitude(F.altitude, F.size, F.sizeStatic != 0, R, fades.sink, fx, E, A0);
      o->setAltitude(finiteOr(A, 0.0));
      const double g =
          F.kind == 0 ? projectSettings.global3DObjectSize : projectSettings.globalImageObjectSize;
      double scale = p * fades.zoom * double(F.size) * F.size * g * g / (divisor(F.baseSize) * 1000.0);
      if (F.sizeStatic != 0) scale *= (R - A0) / 6250000.0;
      o->setScale(finiteOr(scale, 0.0));
      o->setCastsShadow(projectSettings.dynamicShadowOn != 0);
      o->setReceivesShadow(projectSettings.dynamicShadowOn != 0);
    }
    double x = F.rotX, y = F.rotY, z = F.rotZ;
    rotations(fx, E, x, y, z);
    setAttitude(o, F.autoRotate, x, y, z);
    if (model) {
      if ((F.poolFlags & kPoolObjectParticlesFlag) && projectSettings.particlesOn == 1) {
        model->showParticles(true);
      } else {
        model->showParticles(false);
        model->resetParticles();
      }
      model->setupParticles();
      model->setAnimationDuration(F.animationOn ? 0.75f : 0.0f);
    }
    o->setAlpha(finiteOr(fades.alpha, 1.0));
    applyMaterial(o, projectSettings.objectShininess);
    const bool visible = F.screenFixed == 0 ? withinHorizon(o, freeObjectHorizon[index]) : true;
    o->setVisible(visible);
    o->setPickable(visible);
  }
  if (!o->isVisible()) hideModelParticles(model);
}

// The same for one free text: screen-pinned or on the globe, sized by its font style and the
// global text size (kept one size on screen at any distance when the style says so), with its
// fades and effects, and hidden outside its window, with free texts off, or behind the horizon.
void updateFreeText(int32_t index, const FreeTextEntry& F, double R, double E) {
  TLV::Object* o = freeTextNodes[index];
  const Link l = linkOf(F.linkedPointId, o != nullptr, &freeTextRoute[index], &freeTextIndex[index]);
  if (!l.update) return;
  if (!freeWindow(l, F.fadeInKind, F.fadeInTime, F.stopTime, F.fadeOutKind, F.fadeOutTime) ||
      !(projectSettings.displayToggles[3] == 1 || outputFromCamera())) {
    hideText(o);
    return;
  }
  const Fades fades = fadesFromKinds();
  const Effects fx{F.effects};
  const FontStyle& style = styleAt(F.fontStyle);
  const double L = F.lineCount;
  double w, h;
  viewSize(w, h);
  const double p = scalePulse(fx.scale(), fx.scaleSpeed(), fx.scaleRange(), fx.scaleMode(), E);
  if (F.screenFixed == 1) {
    double y = screenFixedY(F.latitude, h, pixelAspect());
    if (fx.bounce())
      y += w / 720.0 * fx.bounceHeight() * bounceValue(fx.bounceSpeed(), E) / (flatMap() ? 3000.0 : 30.0);
    y -= (style.fontSize * L * projectSettings.globalTextObjectSize / 10.0 + (100.0 - F.latitude) * h / 100.0) *
         fades.sink;
    o->setLatitude(finiteOr(y, 0.0));
    o->setLongitude(finiteOr(w * F.longitude / 100.0, 0.0));
    o->setAltitude(-2000.0);
    o->setScale(finiteOr(style.fontSize * double(projectSettings.globalTextObjectSize) * w / 720.0 * fades.zoom * p / 8000.0, 0.0));
    textShadows(o, projectSettings.staticShadowOn != 0);
  } else {
    double lon = F.longitude, lat = F.latitude;
    circle(fx, E, lat, lon);
    o->setLongitude(finiteOr(lon, 0.0));
    o->setLatitude(finiteOr(lat, 0.0));
    const double a = altitudeOnCurve(F.altitude);
    const double A0 = flatMap() ? a : a * 100.0;
    double A = A0;
    const double textSize = double(style.fontSize) * L * projectSettings.globalTextObjectSize;
    if (style.sizeStatic == 0) A -= (textSize * 15.0 + A0) * fades.sink;
    else A -= ((R - A0) * (textSize / 15.0) / 25000.0 + A0) * fades.sink;
    if (fx.bounce())
      A += fx.bounceHeight() * (flatMap() ? 1.0 : 100.0) * bounceValue(fx.bounceSpeed(), E);
    o->setAltitude(finiteOr(A, 0.0));
    double scale = style.fontSize * double(projectSettings.globalTextObjectSize) * fades.zoom * 1000.0 * p / 2000.0;
    if (style.sizeStatic != 0) scale = (R - A0) * scale / 6250000.0;
    o->setScale(finiteOr(scale, 0.0));
    textShadows(o, projectSettings.dynamicShadowOn != 0);
  }
  double x = F.rotX, y = F.rotY, z = F.rotZ;
  rotations(fx, E, x, y, z);
  setAttitude(o, F.autoRotate, x, y, z);
  textLook(o, style, F.align, finiteOr(fades.alpha, 1.0));
  applyMaterial(o, projectSettings.textShininess);
  const bool visible = F.screenFixed == 0 ? withinHorizon(o, freeTextHorizon[index]) : true;
  o->setVisible(visible);
  o->setPickable(visible);
}
}  // namespace

namespace {
uint32_t unlinkedUpdateGeneration = 0;

// The scene objects a few records ahead (their setters write them).
void prefetchNode(TLV::Object* const* nodes, int32_t j, int32_t count) {
  if (j < count) prefetchObject(nodes[j]);
}

// The link found in an earlier field is kept while it still names a waypoint of a shown route
// with that id; only a link that broke, or never held, is looked up again.
void cacheLink(int32_t id, int32_t& cachedId, int8_t& route, int16_t& index) {
  if (id != -1 && id == cachedId && route >= 0 && route < kRouteCount && index >= 0 &&
      index < pointCount(route) && projectSettings.routeExists[route] == 1 &&
      routeObjectOf(route) && waypoints[route][index] && waypoints[route][index]->pointId == id)
    return;
  int32_t r = -1, i = -1;
  if (id != -1) findPoint(id, r, i);
  cachedId = id;
  route = static_cast<int8_t>(i == -1 ? -1 : r);
  index = static_cast<int16_t>(i);
}
}  // namespace

void updateFreeObjectsAndTexts() {
  takeHorizonCamera();
  const double R = currentCameraRange();
  const double E = effectClock();
  const int32_t objects = std::clamp<int32_t>(projectSettings.freeObjectCount, 0, kMaxFreeObjects);
  const int32_t texts = std::clamp<int32_t>(projectSettings.freeTextCount, 0, kMaxFreeTexts);
  // Within a field the fields come from the compact entries; outside one (the editor's own
  // calls) each record is read as it stands.
  const FreeTable* table = fieldFreeTable();
  auto objectAt = [table](int32_t j, FreeObjectEntry& local) -> const FreeObjectEntry& {
    if (table) return table->objects[j];
    fillFreeObjectEntry(freeObjects[j], local);
    return local;
  };
  auto textAt = [table](int32_t j, FreeTextEntry& local) -> const FreeTextEntry& {
    if (table) return table->texts[j];
    fillFreeTextEntry(freeTexts[j], local);
    return local;
  };
  FreeObjectEntry objectCopy;
  FreeTextEntry textCopy;
  // A record that is not linked here gives the same result in every slot of a field: within
  // one field it is placed once, by the first slot that updates objects; later slots update
  // only the records linked to their own route. The links are looked up once per field.
  if (fieldInProgress != 1 || unlinkedUpdateGeneration != fieldGeneration) {
    linksCached = false;
    if (table) {
      unlinkedUpdateGeneration = fieldGeneration;
      for (int32_t j = 0; j < objects; ++j)
        cacheLink(table->objects[j].linkedPointId, freeObjectLinkId[j], freeObjectRoute[j],
                  freeObjectIndex[j]);
      for (int32_t j = 0; j < texts; ++j)
        cacheLink(table->texts[j].linkedPointId, freeTextLinkId[j], freeTextRoute[j], freeTextIndex[j]);
      linksCached = true;
    }
    for (int32_t j = 0; j < objects; ++j) {
      prefetchNode(freeObjectNodes, j + 8, objects);
      if (j + 4 < objects) prefetchRoot(freeObjectNodes[j + 4]);
      updateFreeObject(j, objectAt(j, objectCopy), R, E);
    }
    for (int32_t j = 0; j < texts; ++j) {
      prefetchNode(freeTextNodes, j + 8, texts);
      if (j + 4 < texts) prefetchRoot(freeTextNodes[j + 4]);
      updateFreeText(j, textAt(j, textCopy), R, E);
    }
    return;
  }
  if (outputRenderActive != 1) return;
  const int32_t s = currentSlotIndex();
  for (int32_t j = 0; j < objects; ++j)
    if (freeObjectRoute[j] == s) updateFreeObject(j, objectAt(j, objectCopy), R, E);
  for (int32_t j = 0; j < texts; ++j)
    if (freeTextRoute[j] == s) updateFreeText(j, textAt(j, textCopy), R, E);
}
