// Route samples, line points and the route line per field.
//
// Index
//   1. Storage and pure rules
//   2. Sampling and line points
//   3. The curve walk shared by the three drawings
//   4. drawRouteLine, drawRouteLineContinuous, drawRouteAhead
//   5. updateItinerary
#include "animation/route_line.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include <sys/mman.h>

#include "animation/camera_evaluation.h"
#include "animation/field_evaluation.h"
#include "animation/great_circle.h"
#include "animation/key_tracks.h"
#include "animation/point_table.h"
#include "animation/route_timing.h"
#include "animation/scene_objects.h"
#include "globe/distance_mapping.h"
#include "maps/elevation.h"
#include "model/project_settings.h"

// ---------------------------------------------------------------------------------------------
// 1. Storage and pure rules

int32_t routeSamplesBuilt[10] = {};
int32_t lastDrawnLinePoint = 0;
TLV::Itinerary::StyleImplementation* lineBodies[4][500] = {};
TLV::Itinerary::StyleImplementation* defaultLineBodies[10] = {};

namespace {
constexpr double kMetresPerDegree = 111111.11111111111;
constexpr int32_t kSampleCount = 20002;
constexpr int32_t kBlockPoints = 16000;
constexpr int32_t kBlocks = 10;
// How many steps ahead the line walk asks for the points it will read.
constexpr int32_t kWalkPrefetchSteps = 4;

struct SlotLine {
  std::vector<RouteSample> samples;
  std::vector<double> steps;
  std::vector<double> headings;
  std::vector<LinePoint> points;
  // For each line point, the index of the first point after it with another style.
  std::vector<int32_t> styleRunEnd;
  int32_t fillPosition = 0;
};
SlotLine lines[10];

int32_t slotIndex() {
  const int32_t s = currentSlotIndex();
  return s < 10 ? s : 0;
}

// The slot's position at time t (great circles or the longitude and latitude tracks).
void positionAt(int32_t s, double t, double& lon, double& lat) {
  routeTimes[s] = t;
  if (projectSettings.lineCalculation == 1) {
    double h;
    routeGreatCirclePosition(lon, lat, h);
  } else {
    lon = evaluateRouteTrack(0);
    lat = evaluateRouteTrack(1);
  }
  // A damaged key (a value or time that is not a number) must not spread into the line.
  if (!std::isfinite(lon)) lon = 0.0;
  if (!std::isfinite(lat)) lat = 0.0;
}

double headingOf(double lonA, double latA, double lonB, double latB) {
  const double m = (latA + latB) * 0.5 * kDegToRad;
  return std::atan2(std::cos(m) * (lonA - lonB) * kMetresPerDegree,
                    (latA - latB) * kMetresPerDegree) *
         (-180.0 / 3.14159265358979323846);
}
}  // namespace

double planarStep(double lon1, double lat1, double lon2, double lat2) {
  const double dx = std::cos((lat1 + lat2) * 0.5 * kDegToRad) * (lon1 - lon2) * kMetresPerDegree;
  const double dy = (lat1 - lat2) * kMetresPerDegree;
  return std::sqrt(dx * dx + dy * dy);
}

int32_t linePointsForStep(double metres) {
  const double k = metres / kLinePointSpacing;
  const double m = std::trunc(k + 0.5);
  if (!(k >= 1.0) || m < 2.0) return 1;
  return static_cast<int32_t>(std::min(m, 1.0e6));
}

double routeLineLift(int32_t slot, int32_t index, int32_t count, double range) {
  const double I = std::max(range - 500.0, 200.0);
  const double f = slot * 35.0 + (count > 0 ? double(index) / count : 0.0) * 30.0 + 5.0;
  return I < 62500.0 ? f * I / 62500.0 : f * std::sqrt(I / 62500.0);
}

double fadeOffAlpha(int32_t length, double age, double colourAlpha) {
  const int32_t W = length * 20000 / 200;
  if (W <= 0) return 0.0;
  return (W - age) * colourAlpha / W / 255.0;
}

const std::vector<RouteSample>& routeSamples(int32_t slot) { return lines[std::clamp(slot, 0, 9)].samples; }
const std::vector<double>& routeStepLengths(int32_t slot) { return lines[std::clamp(slot, 0, 9)].steps; }
const std::vector<double>& routeHeadings(int32_t slot) { return lines[std::clamp(slot, 0, 9)].headings; }
const std::vector<LinePoint>& routeLinePoints(int32_t slot) { return lines[std::clamp(slot, 0, 9)].points; }

void resetRouteSamplesBuilt() {
  notePointTablesStale();
  std::fill(std::begin(routeSamplesBuilt), std::end(routeSamplesBuilt), 0);
}

void clearCurrentRouteSamples() {
  notePointTablesStale();
  const int32_t s = currentSlotIndex();
  if (s < 10) routeSamplesBuilt[s] = 0;
}

void setRouteLineAltitudes(double altitude) {
  for (int32_t s = 0; s < kRouteCount; ++s)
    if (TLV::Itinerary* it = routeObjectOf(s)) it->setAltitude(altitude);
}

// ---------------------------------------------------------------------------------------------
// 2. Sampling and line points

void sampleRouteUnits() {
  const int32_t s = slotIndex();
  SlotLine& L = lines[s];
  if (L.samples.size() != std::size_t(kSampleCount)) {
    L.samples.assign(kSampleCount, RouteSample{0, 0, 0});
    L.steps.assign(routeTimeUnits + 1, 0.0);
    L.headings.assign(routeTimeUnits + 1, 0.0);
  }
  const double kept = routeTimes[s];
  if (projectSettings.lineCalculation == 1) buildRoutePointTable();
  double lonPrev, latPrev, lonCur, latCur, lonNext, latNext;
  positionAt(s, 0, lonPrev, latPrev);
  positionAt(s, 1, lonCur, latCur);
  L.samples[0] = {lonPrev, latPrev, 0.0};
  L.steps[0] = 0.0;
  L.headings[0] = headingOf(lonPrev, latPrev, lonCur, latCur);
  // pos(t - 1), pos(t) and pos(t + 1) roll along the axis.
  lonCur = lonPrev;
  latCur = latPrev;
  positionAt(s, 1, lonNext, latNext);
  for (int32_t t = 1; t <= routeTimeUnits; ++t) {
    lonPrev = lonCur;
    latPrev = latCur;
    lonCur = lonNext;
    latCur = latNext;
    if (t < routeTimeUnits) positionAt(s, t + 1, lonNext, latNext);
    L.steps[t] = planarStep(lonPrev, latPrev, lonCur, latCur);
    L.samples[t] = {lonPrev, latPrev, 0.0};
    if (t < routeTimeUnits) L.headings[t] = headingOf(lonCur, latCur, lonNext, latNext);
  }
  L.samples[kSampleCount - 1] = L.samples[routeTimeUnits];
  L.headings[routeTimeUnits] = L.headings[routeTimeUnits - 1];
  routeTimes[s] = kept;
  routeSamplesBuilt[s] = 1;
}

namespace {
// A long route has millions of line points, and the thinned walk of every field reads one of
// them every few hundred: each read lands on a page of its own. Kept on large pages, the walk
// no longer waits for the page tables on every read. The storage is moved once after a build.
void keepOnLargePages(std::vector<LinePoint>& points) {
  constexpr std::size_t kLargePage = std::size_t(2) << 20;
  const std::size_t bytes = points.size() * sizeof(LinePoint);
  if (bytes < 4 * kLargePage) return;
  std::vector<LinePoint> moved;
  moved.reserve(points.size());
  const auto begin = reinterpret_cast<std::uintptr_t>(moved.data());
  const std::uintptr_t from = (begin + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t to = (begin + bytes) & ~(kLargePage - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  moved.assign(points.begin(), points.end());
  points.swap(moved);
}
}  // namespace

void buildLinePoints() {
  const int32_t s = slotIndex();
  SlotLine& L = lines[s];
  L.points.clear();
  L.styleRunEnd.clear();
  L.fillPosition = 0;
  if (projectSettings.lineProgressionFlags == 0) return;
  const double kept = routeTimes[s];
  const int32_t n = std::clamp<int32_t>(keyTracks[s].tracks[0].count, 0, kMaxPoints);
  const TrackKey* keys = keyTracks[s].tracks[0].keys;
  // Pauses and stops are converted at the slot's own rate: the moving part spans 20,000 units.
  const int32_t stageFrames = sumStageDurations();
  const double units = stageFrames > 0 ? routeTimeUnits / (2.0 * stageFrames) : double(routeTimeUnits);
  int32_t w = 0;
  double pause = 0.0, D = 0.0;
  uint8_t style = 0;
  double lonA, latA, lonB, latB;
  positionAt(s, 0, lonA, latA);
  for (int32_t t = 0; t < routeTimeUnits; ++t) {
    if (w < n - 1 && t >= keys[w].time) {
      const Waypoint* p = waypoints[s][w];
      if (p && p->stopover == 1) {
        if (p->lineMode == 1) style = static_cast<uint8_t>(std::min<int>(p->lineStyleSlot, 255));
        else if (p->lineMode == 2) style = 255;
        const double frames = (p->arrivalEffect ? p->arrivalPause : 0) +
                              (p->departureEffect ? p->departurePause : 0) + double(p->stopFrames);
        pause += 2.0 * frames * units;
      }
      ++w;
    }
    positionAt(s, t + 1, lonB, latB);
    double lonBMoved = lonB;
    if (lonBMoved - lonA > 180.0) lonBMoved -= 360.0;
    else if (lonBMoved - lonA < -180.0) lonBMoved += 360.0;
    const double H = planarStep(lonA, latA, lonBMoved, latB);
    const int32_t m = linePointsForStep(H);
    for (int32_t j = 0; j < m; ++j) {
      const double f = double(j) / m;
      L.points.push_back(LinePoint{lonA + (lonBMoved - lonA) * f, latA + (latB - latA) * f,
                                   kNoElevation, pause, D + H * f, t + f, style});
    }
    D += H;
    lonA = lonB;
    latA = latB;
  }
  keepOnLargePages(L.points);
  const int32_t count = static_cast<int32_t>(L.points.size());
  L.styleRunEnd.resize(count);
  for (int32_t i = count - 1; i >= 0; --i)
    L.styleRunEnd[i] = (i + 1 < count && L.points[i + 1].style == L.points[i].style)
                           ? L.styleRunEnd[i + 1]
                           : i + 1;
  routeTimes[s] = kept;
}

void fillLineElevations(double budgetMs) {
  if (projectSettings.mountainsOn == 0) return;
  SlotLine& L = lines[slotIndex()];
  const auto start = std::chrono::steady_clock::now();
  const int32_t count = static_cast<int32_t>(L.points.size());
  while (L.fillPosition < count) {
    LinePoint& p = L.points[L.fillPosition];
    if (p.elevation == kNoElevation) {
      const double e = elevationAt(p.longitude, p.latitude);
      p.elevation = std::isfinite(e) ? e : 0.0;
    }
    ++L.fillPosition;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms >= budgetMs) break;
  }
}

// ---------------------------------------------------------------------------------------------
// 3. The curve walk shared by the three drawings

namespace {
enum Set { setTravelled = 0, setTravelledSecond = 1, setAhead = 2, setAheadSecond = 3 };

struct Colour {
  float r, g, b, a;
};

Colour colourOf(uint32_t argb) {
  return {float((argb >> 16) & 0xff) / 255.0f, float((argb >> 8) & 0xff) / 255.0f,
          float(argb & 0xff) / 255.0f, float((argb >> 24) & 0xff) / 255.0f};
}

// Thinning and height blending with the camera distance.
struct Thinning {
  double range = 500.0;
  double base = 1.0;
  double fraction = 0.0;
  double viewLon = 0.0, viewLat = 0.0;
  double rootRange = 0.0;  // the square root of the range, taken once per drawing

  Thinning() {
    double lat, lon, dist, heading, pitch, roll;
    readViewpoint(lat, lon, dist, heading, pitch, roll);
    range = std::max(500.0, internalDistanceToRange(dist));
    viewLon = lon;
    viewLat = lat;
    rootRange = std::sqrt(range);
    const double k = std::max(std::sin(1.0471975511965976) * range / 200.0, kLinePointSpacing) /
                     kLinePointSpacing;
    if (k < 1.0) return;
    const double l = std::log2(k);
    const double b = std::trunc(l);
    fraction = l - b;
    base = b >= 1.0 ? std::pow(2.0, b - 1.0) : 1.0;
    if (base < 1.0) {
      base = 1.0;
      fraction = 0.0;
    }
  }

  double stepAt(const LinePoint& p) const {
    const double d = std::max(std::fabs(p.longitude - viewLon), std::fabs(p.latitude - viewLat));
    const double q = d * 125.0 / rootRange;
    const double e = std::min(std::trunc(q * q), 10.0);
    // e is a whole number of at most 10 here (NaN aside): its power of two from a table.
    static constexpr double powers[11] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};
    return std::max(base, e >= 0.0 && e <= 10.0 ? powers[static_cast<int32_t>(e)] : std::pow(2.0, e));
  }
};

// The state of one drawing call: per-style counts of added points for the block choice.
struct Drawing {
  TLV::Itinerary* route;
  int32_t slot;
  const std::vector<LinePoint>& points;
  const std::vector<int32_t>& runEnd;
  Thinning thin;
  int32_t added[4][50] = {};
  int32_t defaultAdded = 0;

  // The lift of routeLineLift with the parts that depend on the range alone taken once.
  double liftRange = std::max(thin.range - 500.0, 200.0);
  double liftRoot = std::sqrt(liftRange / 62500.0);

  Drawing(TLV::Itinerary* r, int32_t s)
      : route(r), slot(s), points(lines[s].points), runEnd(lines[s].styleRunEnd) {}

  double lift(int32_t index, int32_t count) const {
    const double f = slot * 35.0 + (count > 0 ? double(index) / count : 0.0) * 30.0 + 5.0;
    return liftRange < 62500.0 ? f * liftRange / 62500.0 : f * liftRoot;
  }

  double elevationOf(const LinePoint& p) const {
    if (projectSettings.mountainsOn == 0 || p.elevation == kNoElevation) return 0.0;
    return p.elevation;
  }

  // Adds a curve point in a style's body of a set; false when the body tables are exhausted.
  bool add(const LinePoint& p, double altitude, double path, Colour c, Set set, int32_t style) {
    if (style < 0 || style >= 50) return false;
    const int32_t block = added[set][style] / kBlockPoints;
    if (block >= kBlocks) return false;
    ++added[set][style];
    TLV::Itinerary::StyleImplementation* body = lineBodies[set][block * 50 + style];
    route->currentStyle = body;
    route->addCurvePoint(p.latitude, p.longitude, altitude, path, c.r, c.g, c.b, c.a, body);
    return true;
  }

  bool addDefault(const LinePoint& p, double altitude, double path) {
    const int32_t block = defaultAdded / kBlockPoints;
    if (block >= kBlocks) return false;
    ++defaultAdded;
    TLV::Itinerary::StyleImplementation* body = defaultLineBodies[block];
    route->currentStyle = body;
    route->addCurvePoint(p.latitude, p.longitude, altitude, path, 1.0f, 1.0f, 1.0f, 1.0f, body);
    return true;
  }
};

int32_t styleKind(uint8_t style) {
  return style < 50 ? projectSettings.lineStyleBodyKind[style] : -1;
}

// How a walk decides which points are reached and how old they are.
struct Reach {
  double x;            // the drawing time
  bool continuous;     // times include the pause offsets (drawRouteLineContinuous)
  bool stops;          // the walk stops at x (false: to the end of the route)
  double timeOf(const LinePoint& p) const { return continuous ? p.routeTime + p.pauseOffset : p.routeTime; }
  bool reached(const LinePoint& p) const { return !stops || (continuous ? x > timeOf(p) : timeOf(p) < x); }
};

// Walks the line points from `from`, drawing the continuous line and the object runs of the
// styles into `set`; returns the last line point drawn.
int32_t walkLine(Drawing& d, int32_t from, const Reach& reach, Set set, bool headPoint) {
  const std::vector<LinePoint>& pts = d.points;
  const int32_t count = static_cast<int32_t>(pts.size());
  const bool ahead = set == setAhead;
  const bool fading = projectSettings.lineFadeoffOn != 0;
  const double spacingScale =
      projectSettings.lineStaticWidth == 1 ? d.thin.range / 6250000.0 : 1.0;
  int32_t last = from;
  int32_t parity = 0;
  double step = 1.0;
  double h = from < count ? d.elevationOf(pts[from]) : 0.0;
  // Every point of a style run has the run's end as its entry: the end found for one point
  // serves the following ones of the run without reading the table again.
  const int32_t runTable = static_cast<int32_t>(d.runEnd.size());
  int32_t runFirst = 0, runStop = -1;
  auto runEndAt = [&](int32_t at) {
    if (at >= runTable) return at + 1;
    if (at < runFirst || at >= runStop) {
      runFirst = at;
      runStop = d.runEnd[at];
      if (runStop <= at) return runStop;  // not a run end of this table: keep nothing
    }
    return runStop;
  };
  int32_t i = from;
  while (i < count) {
    const LinePoint& p = pts[i];
    if (!reach.reached(p)) break;
    const uint8_t style = p.style;
    const int32_t kind = styleKind(style);
    if (kind < 0) {  // "Line off", or a style slot out of range
      ++i;
      continue;
    }
    if (kind == 0) {
      // Continuous line: thinning, height blending, lift, colour and fade.
      double elevation = d.elevationOf(p);
      double newStep = step;
      if (parity % 2 == 1) {
        const int32_t n = static_cast<int32_t>(step);
        if (n > 1 && i + n < count) {
          const double U = (h + d.elevationOf(pts[i + n])) * 0.5;
          elevation = (elevation - U) * (1.0 - d.thin.fraction) + U;
          h = U;
        }
        if (i + static_cast<int32_t>(step) < count) newStep = d.thin.stepAt(p);
      } else {
        h = elevation;
      }
      if (parity == 0) newStep = d.thin.base;
      Colour c = {1, 1, 1, 1};
      if (!ahead && style < 50 && projectSettings.lineStyleBody[style].texture != 0)
        c = colourOf(projectSettings.lineStyleColor1[style]);
      double alpha = c.a;
      if (fading) alpha = fadeOffAlpha(projectSettings.lineFadeoffLength, reach.x - reach.timeOf(p), c.a * 255.0);
      const double lift = d.lift(i, count);
      // The step that would jump past the drawing time ends at the head's exact position.
      const int32_t next = i + std::max<int32_t>(1, static_cast<int32_t>(newStep));
      if (headPoint && reach.stops && next < count && !reach.reached(pts[next])) {
        if (alpha > 0) d.add(p, elevation + lift, p.pathLength, {c.r, c.g, c.b, float(alpha)}, set, style);
        int32_t k = i + 1;
        while (k < count && reach.reached(pts[k])) ++k;
        if (k < count) {
          double lon, lat;
          positionAt(d.slot, routeTimes[d.slot], lon, lat);
          LinePoint head = pts[k];
          head.longitude = lon;
          head.latitude = lat;
          double headAlpha = c.a;
          if (fading)
            headAlpha = fadeOffAlpha(projectSettings.lineFadeoffLength, reach.x - reach.timeOf(pts[k]), c.a * 255.0);
          if (headAlpha > 0)
            d.add(head, d.elevationOf(pts[k]) + d.lift(k, count),
                  pts[k].pathLength, {c.r, c.g, c.b, float(headAlpha)}, set, style);
          last = k;
        } else {
          last = i;
        }
        return last;
      }
      if (alpha > 0) d.add(p, elevation + lift, p.pathLength, {c.r, c.g, c.b, float(alpha)}, set, style);
      last = i;
      step = newStep;
      ++parity;
      // Far from the view the walk jumps hundreds of points (tens of kilobytes) at a time, so
      // every point it reads lies on a page of its own. The step changes little from point to
      // point: the points a few steps ahead at the present step are asked for now.
      const int32_t jump = std::max<int32_t>(1, static_cast<int32_t>(newStep));
      for (int32_t ahead = 1; ahead <= kWalkPrefetchSteps; ++ahead) {
        const int64_t at = int64_t(next) + int64_t(jump) * ahead;
        if (at >= count) break;
        const char* q = reinterpret_cast<const char*>(&pts[std::size_t(at)]);
        __builtin_prefetch(q);
        __builtin_prefetch(q + sizeof(LinePoint) - 1);
      }
      // A change of style inside the step is not skipped.
      i = std::min(next, runEndAt(i));
      continue;
    }
    // A run of an object style: one object per spacing, at half of each phase.
    const double spacing = double(static_cast<uint16_t>(projectSettings.lineStyleSpacing[style])) * 500.0 * spacingScale;
    const double runStart = p.pathLength;
    double phaseStart = 0.0;
    int32_t phase = 0;
    bool placed = false;
    int32_t k = i;
    while (k < count && pts[k].style == style && reach.reached(pts[k])) {
      const LinePoint& q = pts[k];
      double into = q.pathLength - runStart - phaseStart;
      while (spacing > 0 && into >= spacing) {
        phaseStart += spacing;
        into -= spacing;
        ++phase;
        placed = false;
      }
      if (!placed && (spacing <= 0 || into >= spacing * 0.5)) {
        const bool second = styleKind(style) == 2 && phase % 2 == 1;
        Set use = ahead ? (second ? setAheadSecond : setAhead) : (second ? setTravelledSecond : setTravelled);
        Colour c = ahead ? colourOf(projectSettings.lineProgressionColor)
                         : colourOf(second ? projectSettings.lineStyleColor2[style] : projectSettings.lineStyleColor1[style]);
        double alpha = c.a;
        if (fading) alpha = fadeOffAlpha(projectSettings.lineFadeoffLength, reach.x - reach.timeOf(q), c.a * 255.0);
        if (alpha > 0)
          d.add(q, d.elevationOf(q) + d.lift(k, count), 0.0,
                {c.r, c.g, c.b, float(alpha)}, use, style);
        placed = true;
      }
      last = k;
      ++k;
    }
    i = std::max(k, i + 1);
  }
  return last;
}

void firstTravelledBody(TLV::Itinerary* route, int32_t s) {
  const auto& pts = lines[s].points;
  const uint8_t style = pts.empty() ? 0 : pts[0].style;
  route->currentStyle = style < 50 ? lineBodies[setTravelled][style] : nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// 4. The drawings

void drawRouteLine(TLV::Itinerary* route, double x, bool ahead) {
  if (!route) return;
  const int32_t s = slotIndex();
  route->clearCurve();
  // Nothing drawn yet: the rest of the route the editor shows starts at the first point, not
  // where an earlier drawing (another time, the camera's view) ended.
  lastDrawnLinePoint = 0;
  const uint8_t flags = projectSettings.lineProgressionFlags;
  if (flags == 0) return;
  if (x == 0.0 && !ahead) {
    if ((flags & 3) != 3) return;
    ahead = true;
  }
  firstTravelledBody(route, s);
  Drawing d(route, s);
  if (ahead) {
    lastDrawnLinePoint = walkLine(d, 0, Reach{double(routeTimeUnits), false, false}, setAhead, false);
    return;
  }
  int32_t last = walkLine(d, 0, Reach{x, false, true}, setTravelled, true);
  if ((flags & 3) == 3)
    last = walkLine(d, last, Reach{double(routeTimeUnits), false, false}, setAhead, false);
  lastDrawnLinePoint = last;
}

void drawRouteLineContinuous(TLV::Itinerary* route, double x) {
  if (!route) return;
  const int32_t s = slotIndex();
  route->clearCurve();
  if (projectSettings.lineProgressionFlags == 0) return;
  firstTravelledBody(route, s);
  Drawing d(route, s);
  lastDrawnLinePoint = walkLine(d, 0, Reach{x, true, true}, setTravelled, false);
}

void drawRouteAhead(TLV::Itinerary* route, double x) {
  if (!route) return;
  const int32_t s = slotIndex();
  const auto& pts = lines[s].points;
  const int32_t count = static_cast<int32_t>(pts.size());
  Drawing d(route, s);
  int32_t i = std::clamp(lastDrawnLinePoint, 0, std::max(count - 1, 0));
  int32_t parity = 0;
  double step = d.thin.base;
  double h = count ? d.elevationOf(pts[i]) : 0.0;
  while (i < count) {
    double elevation = d.elevationOf(pts[i]);
    if (parity % 2 == 1) {
      const int32_t n = static_cast<int32_t>(step);
      if (n > 1 && i + n < count) {
        const double U = (h + d.elevationOf(pts[i + n])) * 0.5;
        elevation = (elevation - U) * (1.0 - d.thin.fraction) + U;
        h = U;
      }
      if (i + n < count) step = d.thin.stepAt(pts[i]);
    } else {
      h = elevation;
    }
    const int32_t next = i + std::max<int32_t>(1, static_cast<int32_t>(step));
    if (next < count && pts[next].routeTime >= x) d.addDefault(pts[i], elevation, pts[i].pathLength);
    ++parity;
    i = next;
  }
}

// ---------------------------------------------------------------------------------------------
// 5. updateItinerary

void updateItinerary(TLV::Itinerary* route, double x) {
  if (!route) return;
  const int32_t s = slotIndex();
  const double kept = routeTimes[s];
  if (routeSamplesBuilt[s] == 0) {
    sampleRouteUnits();
    buildLinePoints();
  }
  fillLineElevations(10.0);
  easeRouteTime();
  const double t = routeTimes[s];
  const uint8_t F = projectSettings.lineProgressionFlags;
  uint8_t& G = projectSettings.lineFadeoffOn;
  const bool editor = previewRenderActive == 0 && renderFromCameraTrack == 0 &&
                      projectSettings.displayToggles[0] != 0 && projectSettings.mainTab != 3 &&
                      s == savedCurrentSlot;
  if (F & 2) {
    if (F & 1) {
      if (G == 2 && outputRenderActive == 1) {
        drawRouteLineContinuous(route, x);
      } else if (G == 2) {
        G = 1;
        drawRouteLine(route, t, false);
        G = 2;
      } else {
        drawRouteLine(route, t, false);
      }
    } else {
      drawRouteLine(route, routeTimeUnits, true);
    }
  } else if (F & 1) {
    if (G == 2) drawRouteLineContinuous(route, x);
    else drawRouteLine(route, t, false);
    if (editor && (G == 2 || projectSettings.cameraViewOn == 0)) drawRouteAhead(route, t);
  } else {
    route->clearCurve();
    if (editor) {
      lastDrawnLinePoint = 0;
      drawRouteAhead(route, 0.0);
    }
  }
  routeTimes[s] = kept;
}

void updateItineraryOfSlot(int32_t slot, double fieldTime) {
  if (slot < 0 || slot >= kRouteCount) return;
  const int32_t kept = projectSettings.currentSlot;
  projectSettings.currentSlot = slot;
  updateItinerary(routeObjectOf(slot), fieldTime);
  projectSettings.currentSlot = kept;
}
