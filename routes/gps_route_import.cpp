// Thinning an imported GPS track and importing it into the current route. Thinning keeps a
// heap of removal candidates over a linked list of the surviving points, so each removal costs a
// logarithmic update instead of a scan of the whole track.
#include "routes/gps_route_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "animation/route_timing.h"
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

// The angle between two positions as plane vectors (latitude, longitude) seen from 0/0. A point
// at 0/0 (or a rounding overshoot) has no defined angle; it counts as 0 so that such points can
// be thinned like any other and never stall the thinning.
double gapOf(const GpsTrackPoint& a, const GpsTrackPoint& b) {
  const double g = angleBetween2(a, b);
  return std::isnan(g) ? 0.0 : g;
}

// Removal candidates: a binary heap of (key, point, stamp) entries kept inline so that the heap
// walks touch contiguous memory. A point whose key changes gets a new entry with a new stamp;
// entries whose stamp is out of date are skipped when they reach the top.
struct Candidate {
  double key;
  int32_t point;
  int32_t stamp;
};

// Heap order: the smallest key on top; on equal keys the later point.
struct LaterToRemove {
  bool operator()(const Candidate& a, const Candidate& b) const {
    return a.key > b.key || (a.key == b.key && a.point < b.point);
  }
};

}  // namespace

int32_t thinImportedPoints(int32_t target) {
  // Two points are the least a track keeps: its first and its last.
  target = std::max({target, gpsStageCount, 2});
  const int32_t count = gpsPointCount;
  if (!gpsPoints || target >= count) return -1;
  const bool progressOpen = modelHooks.openProgress(836) == 0;

  GpsTrackPoint* p = gpsPoints;
  std::vector<int32_t> prev(count), next(count);
  for (int32_t j = 0; j < count; ++j) {
    prev[j] = j - 1;
    next[j] = j + 1;
  }
  auto keyOf = [&](int32_t j) { return std::max(p[j].gapBefore, p[j].gapAfter); };
  std::vector<int32_t> stamp(count, 0);
  std::vector<Candidate> heap;
  heap.reserve(static_cast<std::size_t>(count) + 2u * static_cast<std::size_t>(count - target));
  for (int32_t j = 1; j < count - 1; ++j) {
    p[j].gapBefore = gapOf(p[j], p[j - 1]);
    p[j].gapAfter = gapOf(p[j], p[j + 1]);
    // Stage starts are never candidates, so they always survive.
    if (p[j].stageStart == 0) heap.push_back({keyOf(j), j, 0});
  }
  std::make_heap(heap.begin(), heap.end(), LaterToRemove{});
  auto requeue = [&](int32_t j) {
    if (j <= 0 || j >= count - 1 || p[j].stageStart != 0) return;
    heap.push_back({keyOf(j), j, ++stamp[j]});
    std::push_heap(heap.begin(), heap.end(), LaterToRemove{});
  };

  const int32_t passes = count - target;
  float shown = 0.0f;
  int32_t alive = count;
  for (int32_t i = 0; i < passes && !heap.empty(); ++i) {
    Candidate top{};
    do {
      std::pop_heap(heap.begin(), heap.end(), LaterToRemove{});
      top = heap.back();
      heap.pop_back();
    } while (top.stamp != stamp[top.point] && !heap.empty());
    if (top.stamp != stamp[top.point]) break;
    const int32_t j = top.point;
    stamp[j] = -1;  // removed: every entry of it is out of date
    const int32_t a = prev[j], b = next[j];
    next[a] = b;
    prev[b] = a;
    --alive;
    if (a > 0) {
      p[a].gapAfter = gapOf(p[a], p[b]);
      requeue(a);
    }
    if (b < count - 1) {
      p[b].gapBefore = gapOf(p[b], p[a]);
      requeue(b);
    }
    const float progress = static_cast<float>(i) * 100.0f / static_cast<float>(passes);
    if (progressOpen && progress - shown >= 0.1f) {
      modelHooks.updateProgress(progress);
      shown = progress;
    }
  }
  // Compact the survivors in order. When only stage starts were left to remove, the track keeps
  // more points than asked rather than losing its end.
  int32_t out = 0;
  for (int32_t j = 0; j < count; j = next[j]) {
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

// The closing steps of an import: timing of every slot, camera track, and the imported route as
// the one that shows its markers.
void closeRouteImport() {
  if (ps().cameraMode == 0) routeEditingHooks.generateCameraTrack();
  clampPlayPosition();
  computeAllSlotTiming();
  routeEditingHooks.generateCameraTrack();
  highlightRoute(ps().currentSlot);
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
    if (appendToRoute == 0 && k == 0) {
      if (!buildRouteObject(pt.longitude, pt.latitude, pt.stageStart)) return;
      if (!last) {
        if (withText) buildStopoverText(slot, 0, pt);
        continue;
      }
    }
    TLV::Itinerary* route = routeItineraries[slot];
    if (!route) return;
    // A one-point list that starts a route has its start and its end at that one point.
    if (!appendWaypoint(pt.longitude, pt.latitude, withText ? 1 : 0, pt.stageStart,
                        last ? 1 : 0))
      break;
    const int32_t w = ps().currentPoint[slot];
    if (withText) buildStopoverText(slot, w, pt);
    route->addControlPoint(pt.latitude, pt.longitude,
                           last ? markerStageEnd : (withText ? markerStopover : markerWaypoint));
  }
  if (lastCall) closeRouteImport();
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
  if (!closed) closeRouteImport();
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
