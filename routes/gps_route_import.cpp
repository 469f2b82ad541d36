// Thinning an imported GPS track and importing it into the current route. Thinning keeps a
// heap of removal candidates over a linked list of the surviving points, so each removal costs a
// logarithmic update instead of a scan of the whole track.
#include "routes/gps_route_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "animation/route_timing.h"
#include "globe/earth.h"
#include "globe/viewpoint.h"
#include "maps/own_map_geometry.h"
#include "model/free_objects.h"
#include "model/line_styles.h"
#include "model/model_hooks.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"
#include "platform/text.h"
#include "routes/gps_import.h"
#include "routes/easy_assist_stages.h"
#include "routes/line_style_presets.h"
#include "routes/route_editing.h"
#include "routes/route_objects.h"

std::u16string gpsOptimiseText = u"2500";

namespace {
int32_t acceptImportDialog(int32_t, int32_t) { return 0; }
}  // namespace
int32_t (*gpsImportDialogHook)(int32_t, int32_t) = acceptImportDialog;

namespace {

ProjectSettings& ps() { return projectSettings; }

// Removal candidates: a four-ary heap of (key, point) entries kept inline, with each point's
// place in the heap, so that a point whose key changes moves in place instead of leaving stale
// entries behind. The heap's top is the smallest key, and on equal keys the later point.
class CandidateHeap {
 public:
  explicit CandidateHeap(int32_t points) : place_(static_cast<std::size_t>(points), -1) {
    entries_.reserve(static_cast<std::size_t>(points));
  }
  void add(double key, int32_t point) {
    place_[point] = static_cast<int32_t>(entries_.size());
    entries_.push_back({key, point});
  }
  // Orders the entries added so far (once, before the first pop).
  void build() {
    const int32_t n = size();
    for (int32_t i = n / kArity; i >= 0; --i) siftDown(i);
  }
  bool empty() const { return entries_.empty(); }
  int32_t size() const { return static_cast<int32_t>(entries_.size()); }
  int32_t pop() {
    const int32_t point = entries_[0].point;
    place_[point] = -1;
    const Entry last = entries_.back();
    entries_.pop_back();
    if (!entries_.empty()) {
      entries_[0] = last;
      place_[last.point] = 0;
      siftDown(0);
    }
    return point;
  }
  // A new key of a point in the heap; points not in it are left alone.
  void update(int32_t point, double key) {
    const int32_t at = place_[point];
    if (at < 0) return;
    const double old = entries_[at].key;
    entries_[at].key = key;
    if (key < old) siftUp(at);
    else if (key > old) siftDown(at);
  }

 private:
  static constexpr int32_t kArity = 4;
  struct Entry {
    double key;
    int32_t point;
  };
  static bool before(const Entry& a, const Entry& b) {
    return a.key < b.key || (a.key == b.key && a.point > b.point);
  }
  void put(int32_t at, const Entry& e) {
    entries_[at] = e;
    place_[e.point] = at;
  }
  void siftUp(int32_t at) {
    const Entry e = entries_[at];
    while (at > 0) {
      const int32_t parent = (at - 1) / kArity;
      if (!before(e, entries_[parent])) break;
      put(at, entries_[parent]);
      at = parent;
    }
    put(at, e);
  }
  void siftDown(int32_t at) {
    const int32_t n = size();
    if (at >= n) return;
    const Entry e = entries_[at];
    while (true) {
      const int32_t first = at * kArity + 1;
      if (first >= n) break;
      int32_t best = first;
      const int32_t end = std::min(first + kArity, n);
      for (int32_t c = first + 1; c < end; ++c)
        if (before(entries_[c], entries_[best])) best = c;
      if (!before(entries_[best], e)) break;
      put(at, entries_[best]);
      at = best;
    }
    put(at, e);
  }
  std::vector<Entry> entries_;
  std::vector<int32_t> place_;
};

// The angle between two positions as plane vectors (latitude, longitude) seen from 0/0, as
// angleBetween2 computes it, from compact copies of the positions with each position's length
// computed once. A point at 0/0 (or a rounding overshoot) has no defined angle; it counts as 0
// so that such points can be thinned like any other and never stall the thinning.
double gapOfPositions(double latA, double lonA, double lengthA, double latB, double lonB,
                      double lengthB) {
  if (lengthA == 0.0 || lengthB == 0.0) return 0.0;
  const double c = (latA * latB + lonA * lonB) / lengthA / lengthB;
  const double g = std::acos(c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c));
  return std::isnan(g) ? 0.0 : g;
}

}  // namespace

int32_t thinImportedPoints(int32_t target) {
  // Two points are the least a track keeps: its first and its last.
  target = std::max({target, gpsStageCount, 2});
  const int32_t count = gpsPointCount;
  if (!gpsPoints || target >= count) return -1;
  const bool progressOpen = modelHooks.openProgress(836) == 0;

  // The records are large (mostly their names); the thinning works on compact copies of the
  // positions and angles and writes the angles of the survivors back at the end.
  GpsTrackPoint* p = gpsPoints;
  const std::size_t n = static_cast<std::size_t>(count);
  std::vector<double> lat(n), lon(n), length(n), before(n, 0.0), after(n, 0.0);
  std::vector<uint8_t> fixed(n);
  std::vector<int32_t> prev(n), next(n);
  for (int32_t j = 0; j < count; ++j) {
    lat[j] = p[j].latitude;
    lon[j] = p[j].longitude;
    length[j] = std::sqrt(lat[j] * lat[j] + lon[j] * lon[j]);
    // Stage starts are never candidates, so they always survive.
    fixed[j] = p[j].stageStart != 0;
    prev[j] = j - 1;
    next[j] = j + 1;
  }
  auto gap = [&](int32_t a, int32_t b) {
    return gapOfPositions(lat[a], lon[a], length[a], lat[b], lon[b], length[b]);
  };
  auto keyOf = [&](int32_t j) { return std::max(before[j], after[j]); };
  CandidateHeap heap(count);
  for (int32_t j = 1; j < count - 1; ++j) {
    before[j] = gap(j, j - 1);
    after[j] = gap(j, j + 1);
    if (!fixed[j]) heap.add(keyOf(j), j);
  }
  heap.build();

  const int32_t passes = count - target;
  float shown = 0.0f;
  int32_t alive = count;
  for (int32_t i = 0; i < passes && !heap.empty(); ++i) {
    const int32_t j = heap.pop();
    const int32_t a = prev[j], b = next[j];
    next[a] = b;
    prev[b] = a;
    --alive;
    if (a > 0) {
      after[a] = gap(a, b);
      heap.update(a, keyOf(a));
    }
    if (b < count - 1) {
      before[b] = gap(b, a);
      heap.update(b, keyOf(b));
    }
    const float progress = static_cast<float>(i) * 100.0f / static_cast<float>(passes);
    if (progressOpen && progress - shown >= 0.1f) {
      modelHooks.updateProgress(progress);
      shown = progress;
    }
  }
  // Compact the survivors in order with their last angles. When only stage starts were left to
  // remove, the track keeps more points than asked rather than losing its end.
  int32_t out = 0;
  for (int32_t j = 0; j < count; j = next[j]) {
    if (j > 0 && j < count - 1) {
      p[j].gapBefore = before[j];
      p[j].gapAfter = after[j];
    }
    if (out != j) p[out] = p[j];
    ++out;
  }
  if (progressOpen) modelHooks.closeProgress(0);
  gpsPointCount = alive;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Import into the route

namespace {

// Splits a point name into the five stopover-text lines of a waypoint: a comma ends a line
// (blanks after it are skipped), and a line holds at most 40 characters.
void splitNameIntoLines(const char16_t* name, char16_t (*lines)[41]) {
  std::memset(lines, 0, sizeof(char16_t) * 5 * 41);
  int k = 0;
  for (int line = 0; line < 5; ++line) {
    int copied = 0;
    bool ended = false;
    while (true) {
      if (k >= kGpsNameLength || name[k] == 0) {
        ended = true;
        break;
      }
      if (name[k] == u',') {
        ++k;
        if (k < kGpsNameLength && name[k] == u' ')
          while (k < kGpsNameLength && name[k] == u' ') ++k;
        break;
      }
      if (copied == 40) break;
      lines[line][copied++] = name[k++];
    }
    lines[line][copied] = 0;
    if (ended) break;
  }
}

void buildStopoverText(int32_t slot, int32_t w, const GpsTrackPoint& point) {
  Waypoint* record = waypoints[slot][w];
  if (!record) return;
  splitNameIntoLines(point.name, record->stopoverText);
  TLV::Object* text = undoHooks.createTextObject(record->stopoverText, record->stopoverTextStyle, 0);
  if (!text) {
    // The point keeps its lines but shows no text without a text object.
    stopoverTexts[slot][w] = nullptr;
    record->stopoverTextOn = 0;
    return;
  }
  stopoverTexts[slot][w] = text;
  record->stopoverTextOrientation = 0;
  record->stopoverTextAlign = 1;
  record->stopoverTextOn = 1;
  record->stopoverTextAltitude = 100.0;
}

bool hasName(const GpsTrackPoint& point) { return point.name[0] != 0; }

// Moves the view at once over the first imported point, keeping range, heading, pitch and roll.
// A flat map is looked at from the internal distance 1,000,000, whatever the range was, so the
// imported track is seen on the map rather than from the globe's far range.
void moveViewToImport(double longitude, double latitude) {
  if (!globeScene || !globeScene->manipulator.valid()) return;
  double lat = 0, lon = 0, distance = 500.0, heading = 0, pitchPlus90 = 90.0, roll = 0;
  // getViewpoint lifts a view nearer than 500 m to 500 m first.
  getViewpoint(lat, lon, distance, heading, pitchPlus90, roll);
  if (ps().flatMapMode == 1) distance = 1000000.0;
  ownMapPositionOf(longitude, latitude);
  setViewpoint(latitude, longitude, distance, heading, pitchPlus90, roll, true);
}

// The closing steps of an import: timing of every slot, camera track, the imported route as
// the one that shows its markers, and the view over the first point of the last list imported.
void closeRouteImport(const GpsTrackPoint* first) {
  if (ps().cameraMode == 0) routeEditingHooks.generateCameraTrack();
  clampPlayPosition();
  computeAllSlotTiming();
  routeEditingHooks.generateCameraTrack();
  highlightRoute(ps().currentSlot);
  if (first) moveViewToImport(first->longitude, first->latitude);
  routeEditingHooks.refreshView();
}

}  // namespace

void importRoutePoints(const GpsTrackPoint* points, int32_t count, double longitude,
                       double latitude, int32_t appendToRoute, bool lastCall) {
  const int32_t slot = ps().currentSlot;
  if (slot < 0 || slot >= 10) return;
  if (!points || count <= 0) {
    if (TLV::Itinerary* route = buildRouteObject(longitude, latitude, 0))
      highlightRouteByObject(route);
    return;
  }
  const bool adoptTexts = preferences.gpsImportOptions[7] == 1;
  for (int32_t k = 0; k < count; ++k) {
    const GpsTrackPoint& pt = points[k];
    const bool withText = adoptTexts && hasName(pt);
    const bool last = k == count - 1;
    // On a flat map the route lives in the map's scene coordinates.
    double lon = pt.longitude, lat = pt.latitude;
    ownMapPositionOf(lon, lat);
    if (appendToRoute == 0 && k == 0) {
      if (!buildRouteObject(lon, lat, pt.stageStart)) return;
      if (!last) {
        if (withText) buildStopoverText(slot, 0, pt);
        continue;
      }
    }
    TLV::Itinerary* route = routeItineraries[slot];
    if (!route) return;
    // A one-point list that starts a route has its start and its end at that one point.
    if (!appendWaypoint(lon, lat, withText ? 1 : 0, pt.stageStart, last ? 1 : 0)) break;
    const int32_t w = ps().currentPoint[slot];
    if (withText) buildStopoverText(slot, w, pt);
    route->addControlPoint(lat, lon,
                           last ? markerStageEnd : (withText ? markerStopover : markerWaypoint));
  }
  if (lastCall) closeRouteImport(points);
}

void cancelGpsImport() {
  freeGpsPoints();
}

int32_t runGpsImport() {
  const int32_t slot = ps().currentSlot;
  if (slot < 0 || slot >= 10 || !gpsPoints) {
    freeGpsPoints();
    return 1;
  }
  const std::string digits = platform::utf16ToUtf8(gpsOptimiseText);
  thinImportedPoints(std::atoi(digits.c_str()));

  if (ps().flatMapMode == 1) {
    const double lo = std::min(ps().ownMapSouth, ps().ownMapNorth);
    const double hi = std::max(ps().ownMapSouth, ps().ownMapNorth);
    const double west = std::min(ps().ownMapWest, ps().ownMapEast);
    const double east = std::max(ps().ownMapWest, ps().ownMapEast);
    bool moved = false;
    for (int32_t i = 0; i < gpsPointCount; ++i) {
      GpsTrackPoint& p = gpsPoints[i];
      const double lat = std::clamp(p.latitude, lo, hi);
      const double lon = std::clamp(p.longitude, west, east);
      moved |= lat != p.latitude || lon != p.longitude;
      p.latitude = lat;
      p.longitude = lon;
    }
    if (moved) modelHooks.showMessageBox(449, 9);
  }

  const bool easy = ps().easyAssistMode == 1;
  if (!easy) {
    gpsImportActive = 1;
    if (preferences.gpsImportOptions[1] == 0 && gpsStageCount > 1) gpsStageCount = 1;
  }
  int32_t stopped = 0;
  bool closed = false;
  int32_t b = 0, q = 0;
  const int32_t stageTotal = std::max(1, gpsStageCount);
  for (int32_t s = 0; s < stageTotal; ++s) {
    // A stage runs up to and including the point that starts the next track segment: that point
    // is the boundary the two stages share.
    int32_t n = 0;
    if (stageTotal < 2) {
      n = gpsPointCount;
    } else {
      while (q < gpsPointCount) {
        ++n;
        const bool boundary = q > 0 && gpsPoints[q].stageStart == 1;
        ++q;
        if (boundary) break;
      }
    }
    const bool lastStage = s == stageTotal - 1;
    if (n > 0) {
      const int32_t stageCount =
          easy ? ps().easyAssistStages.easyStageCount : ps().routeStages.stageCount[slot];
      if (stageCount == 1) {
        importRoutePoints(gpsPoints + b, n, 0, 0, 0, lastStage);
        ps().currentPoint[slot] = 0;
        if (Waypoint* first = waypoints[slot][0]) {
          const int32_t style = allocLineStyleSlot();
          if (style >= 0) {
            first->lineStyleSlot = static_cast<uint16_t>(style);
            applyWaypointLineStyle();
          } else {
            first->lineMode = 2;
            first->lineStyleSlot = 0;
          }
        }
      } else {
        importRoutePoints(gpsPoints + b, n, 0, 0, 1, lastStage);
      }
      closed = lastStage;
      b += n;
    }
    if (b < gpsPointCount) {
      const int32_t stageCount =
          easy ? ps().easyAssistStages.easyStageCount : ps().routeStages.stageCount[slot];
      if (stageCount >= (easy ? kEasyAssistMaxStages : kMaxRouteStages)) {
        modelHooks.showMessageBox(453, 10);
        stopped = 1;
        break;
      }
      const int32_t lastStagePoints =
          easy ? lastEasyAssistStagePointCount() : lastRouteStagePointCount();
      if ((stageCount == 1 && lastStagePoints > 1) || (stageCount > 1 && lastStagePoints >= 1)) {
        if (easy)
          addEasyAssistStage();
        else
          addRouteStage();
      } else {
        modelHooks.showMessageBox(452, 10);
        stopped = 1;
        break;
      }
    }
  }
  // A last stage that held no point of its own never ran the closing steps.
  if (!closed) closeRouteImport(nullptr);
  if (!easy) gpsImportActive = 0;
  projectModified = 1;
  pushUndo(kUndoClearHistory);
  freeGpsPoints();
  if (!stopped) {
    if (easy) {
      ps().currentPoint[slot] = currentEasyAssistStageStart();
      EasyAssistStages& e = ps().easyAssistStages;
      const int32_t c = e.easyStageCurrent;
      if (c > 0 && c < kEasyAssistMaxStages) e.easyStageDuration[c] = e.easyStageDuration[c - 1];
      applyEasyAssistStages();
    } else {
      ps().currentPoint[slot] = currentRouteStageStart();
      const int32_t c = ps().routeStages.stageCurrent[slot];
      if (c > 0 && c < kMaxRouteStages)
        ps().routeStages.stageDuration[slot][c] = ps().routeStages.stageDuration[slot][c - 1];
      rebuildWaypointMarkers();
    }
    recomputeTiming();
    routeEditingHooks.generateCameraTrack();
  }
  return stopped;
}

int32_t gpsImportCommand(int32_t areaWidth, int32_t areaHeight) {
  const int32_t slot = ps().currentSlot;
  if (slot < 0 || slot >= 10) return -1;
  const bool easy = ps().easyAssistMode == 1;
  const int32_t messageFlags = easy ? 10 : 9;
  if (ps().flatMapMode != 0 &&
      !(ps().flatMapMode == 1 && (ps().ownMapWest != 0 || ps().ownMapNorth != 0 ||
                                  ps().ownMapEast != 0 || ps().ownMapSouth != 0))) {
    modelHooks.showMessageBox(446, 9);
    return -1;
  }
  const int32_t count =
      easy ? ps().easyAssistStages.easyStageCount : ps().routeStages.stageCount[slot];
  const int32_t current =
      easy ? ps().easyAssistStages.easyStageCurrent : ps().routeStages.stageCurrent[slot];
  if (current != count - 1) {
    modelHooks.showMessageBox(451, messageFlags);
    return -1;
  }
  const int32_t points = slotPointCount(slot);
  const int32_t lastStagePoints =
      points == 0 ? 0 : (easy ? lastEasyAssistStagePointCount() : lastRouteStagePointCount());
  const bool readyToImport = (count == 1 && points == 0) || (count > 1 && lastStagePoints == 1);
  if (!readyToImport) {
    // Yes (bit 1 of the answer) appends a stage for the track; anything else ends the command.
    const int32_t answer = modelHooks.showMessageBox(450, easy ? 0x5a : 0x59);
    if (answer == -1 || (answer & 1) == 0) return -1;
    if (count >= (easy ? kEasyAssistMaxStages : kMaxRouteStages)) {
      modelHooks.showMessageBox(453, 10);
      return -1;
    }
    const bool tooShort = easy ? ((count == 1 && lastStagePoints < 2) ||
                                  (count > 1 && lastStagePoints < 1))
                               : lastStagePoints < 2;
    if (tooShort) {
      modelHooks.showMessageBox(452, 10);
      return -1;
    }
    if (easy)
      addEasyAssistStage();
    else
      addRouteStage();
    projectModified = 1;
    pushUndo(kUndoClearHistory);
  }
  std::u16string path(preferences.gpsImportFolder);
  if (modelHooks.fileDialog(1, path, kGpsFileFilterText) == 0) return -1;
  if (importGpsFileOrWarn(path) != 0) return -1;
  if (gpsImportDialogHook(areaWidth, areaHeight) != 0) {
    cancelGpsImport();
    return -1;
  }
  return runGpsImport();
}
