// Thinning an imported GPS track and importing it into the current route. Thinning keeps a
// tournament tree of removal candidates over a linked list of the surviving points, so each
// removal costs a logarithmic update instead of a scan of the whole track.
#include "routes/gps_route_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "animation/camera_evaluation.h"
#include "animation/camera_track.h"
#include "animation/route_timing.h"
#include "globe/earth.h"
#include "globe/viewpoint.h"
#include "gui/text_names.h"
#include "maps/own_map_geometry.h"
#include "model/free_objects.h"
#include "model/line_styles.h"
#include "model/model_hooks.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"
#include "platform/hook_registry.h"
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

// The working data of one point while a track is thinned: its position and its two angles,
// kept compact (two points to a cache line) apart from the large records.
struct ThinPoint {
  double latitude, longitude;
  double gapBefore, gapAfter;
};

// Removal candidates: a tournament tree over the points, each inner node naming the better of
// its two children (the smaller key, on equal keys the later point), so the root names the
// next point to remove. The keys are read from the points; a changed key is carried up only as
// far as it changes the tree. Neighbouring points share most of their path to the root.
class CandidateTree {
 public:
  CandidateTree(const std::vector<ThinPoint>& points, int32_t count) : points_(points) {
    leaves_ = 1;
    while (leaves_ < count) leaves_ *= 2;
    nodes_.assign(2 * static_cast<std::size_t>(leaves_), -1);
  }
  void add(int32_t point) { nodes_[leaves_ + point] = point; }
  // Fills the inner nodes from the leaves added so far (once, before the first pop).
  void build() {
    for (int32_t i = leaves_ - 1; i >= 1; --i) nodes_[i] = better(nodes_[2 * i], nodes_[2 * i + 1]);
  }
  bool empty() const { return nodes_[1] < 0; }
  int32_t pop() {
    const int32_t point = nodes_[1];
    nodes_[leaves_ + point] = -1;
    carryUp(point);
    return point;
  }
  // Carries a changed key of a point up the tree; points not in it are left alone.
  void keyChanged(int32_t point) {
    if (nodes_[leaves_ + point] >= 0) carryUp(point);
  }

 private:
  double key(int32_t p) const { return std::max(points_[p].gapBefore, points_[p].gapAfter); }
  int32_t better(int32_t a, int32_t b) const {
    if (a < 0) return b;
    if (b < 0) return a;
    const double ka = key(a), kb = key(b);
    return (ka < kb || (ka == kb && a > b)) ? a : b;
  }
  // Above an unchanged node that does not name the point nothing changes.
  void carryUp(int32_t point) {
    for (int32_t i = (leaves_ + point) / 2; i >= 1; i /= 2) {
      const int32_t best = better(nodes_[2 * i], nodes_[2 * i + 1]);
      if (best == nodes_[i] && best != point) break;
      nodes_[i] = best;
    }
  }
  const std::vector<ThinPoint>& points_;
  int32_t leaves_ = 1;
  std::vector<int32_t> nodes_;
};

// The angle between two positions as plane vectors (latitude, longitude) seen from 0/0, as
// angleBetween2 computes it. A point at 0/0 (or a rounding overshoot) has no defined angle; it
// counts as 0 so that such points can be thinned like any other and never stall the thinning.
double gapOf(const ThinPoint& a, const ThinPoint& b) {
  const double la = std::sqrt(a.latitude * a.latitude + a.longitude * a.longitude);
  const double lb = std::sqrt(b.latitude * b.latitude + b.longitude * b.longitude);
  if (la == 0.0 || lb == 0.0) return 0.0;
  const double c = (a.latitude * b.latitude + a.longitude * b.longitude) / la / lb;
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
  std::vector<ThinPoint> points(n);
  std::vector<int32_t> prev(n), next(n);
  for (int32_t j = 0; j < count; ++j) {
    points[j] = {p[j].latitude, p[j].longitude, 0.0, 0.0};
    prev[j] = j - 1;
    next[j] = j + 1;
  }
  CandidateTree tree(points, count);
  for (int32_t j = 1; j < count - 1; ++j) {
    points[j].gapBefore = gapOf(points[j], points[j - 1]);
    points[j].gapAfter = gapOf(points[j], points[j + 1]);
    // Stage starts are never candidates, so they always survive.
    if (p[j].stageStart == 0) tree.add(j);
  }
  tree.build();

  const int32_t passes = count - target;
  float shown = 0.0f;
  int32_t alive = count;
  for (int32_t i = 0; i < passes && !tree.empty(); ++i) {
    const int32_t j = tree.pop();
    const int32_t a = prev[j], b = next[j];
    next[a] = b;
    prev[b] = a;
    --alive;
    if (a > 0) {
      points[a].gapAfter = gapOf(points[a], points[b]);
      tree.keyChanged(a);
    }
    if (b < count - 1) {
      points[b].gapBefore = gapOf(points[b], points[a]);
      tree.keyChanged(b);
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
      p[j].gapBefore = points[j].gapBefore;
      p[j].gapAfter = points[j].gapAfter;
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
  if (ps().cameraMode == 0) generateCameraTrack();
  clampPlayPosition();
  computeAllSlotTiming();
  generateCameraTrack();
  highlightRoute(ps().currentSlot);
  if (first) moveViewToImport(first->longitude, first->latitude);
  redrawEditorView();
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
    if (moved) modelHooks.showMessageBox(txt::SomeOfGPSCoordinatesAreOutside, 9);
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
        modelHooks.showMessageBox(txt::MaximumNumberOfStagesHasBeen, 10);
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
        modelHooks.showMessageBox(txt::ExistingStageHasTooFewWaypoints, 10);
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
    generateCameraTrack();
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
    modelHooks.showMessageBox(txt::ThisFunctionIsNotAvailableIn, 9);
    return -1;
  }
  const int32_t count =
      easy ? ps().easyAssistStages.easyStageCount : ps().routeStages.stageCount[slot];
  const int32_t current =
      easy ? ps().easyAssistStages.easyStageCurrent : ps().routeStages.stageCurrent[slot];
  if (current != count - 1) {
    modelHooks.showMessageBox(txt::GPSTracksCanOnlyBeAdded, messageFlags);
    return -1;
  }
  const int32_t points = slotPointCount(slot);
  const int32_t lastStagePoints =
      points == 0 ? 0 : (easy ? lastEasyAssistStagePointCount() : lastRouteStagePointCount());
  const bool readyToImport = (count == 1 && points == 0) || (count > 1 && lastStagePoints == 1);
  // What a stage added for the track changes, kept so that a cancelled import can put it back.
  bool stageAdded = false;
  const auto stagesBefore = std::make_unique<RouteStages>(ps().routeStages);
  const auto easyStagesBefore = std::make_unique<EasyAssistStages>(ps().easyAssistStages);
  const int32_t pointBefore = ps().currentPoint[slot];
  if (!readyToImport) {
    // Yes (bit 1 of the answer) appends a stage for the track; anything else ends the command.
    const int32_t answer =
        modelHooks.showMessageBox(txt::StageAlreadyContainsWaypointsDoYou, easy ? 0x5a : 0x59);
    if (answer == -1 || (answer & 1) == 0) return -1;
    if (count >= (easy ? kEasyAssistMaxStages : kMaxRouteStages)) {
      modelHooks.showMessageBox(txt::MaximumNumberOfStagesHasBeen, 10);
      return -1;
    }
    const bool tooShort = easy ? ((count == 1 && lastStagePoints < 2) ||
                                  (count > 1 && lastStagePoints < 1))
                               : lastStagePoints < 2;
    if (tooShort) {
      modelHooks.showMessageBox(txt::ExistingStageHasTooFewWaypoints, 10);
      return -1;
    }
    if (easy)
      addEasyAssistStage();
    else
      addRouteStage();
    stageAdded = true;
    projectModified = 1;
    pushUndo(kUndoClearHistory);
  }
  std::u16string path(preferences.gpsImportFolder);
  if (modelHooks.fileDialog(1, path, kGpsFileFilterText) == 0) return -1;
  if (importGpsFileOrWarn(path) != 0) return -1;
  if (gpsImportDialogHook(areaWidth, areaHeight) != 0) {
    cancelGpsImport();
    // The import was called off in its options: the stage made for the track goes again, and
    // the route is left as it was.
    if (stageAdded) {
      if (easy) deleteLastEasyAssistStage();
      else deleteLastRouteStage();
      ps().routeStages = *stagesBefore;
      ps().easyAssistStages = *easyStagesBefore;
      ps().currentPoint[slot] = pointBefore;
      pickedWaypoint = pointBefore;
      if (routeItineraries[slot]) TLV::selectControlPoint(routeItineraries[slot], pointBefore);
    }
    return -1;
  }
  return runGpsImport();
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(gpsImportDialogHook)
