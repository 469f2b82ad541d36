// Thinning an imported track and importing GPS files into a route, checked on the point list and
// on the saved project bytes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "model/undo_actions.h"
#include "route_test_support.h"
#include "routes/gps_import.h"
#include "routes/gps_route_import.h"
#include "globe/viewpoint.h"
#include "maps/own_map_geometry.h"

using namespace routetest;

namespace {

// Fills gpsPoints with `positions` (latitude, longitude), one segment unless `starts` says more.
void setPoints(const std::vector<std::pair<double, double>>& positions,
               const std::vector<int>& starts = {0}) {
  // The earlier list is freed first because gpsPoints owns one heap block, and overwriting the
  // pointer would lose it.
  freeGpsPoints();
  // calloc zeroes the block, so each point begins with stageStart 0 and both gaps at 0. The two
  // spare entries lie beyond gpsPointCount and are not counted as points.
  gpsPoints = static_cast<GpsTrackPoint*>(std::calloc(positions.size() + 2, sizeof(GpsTrackPoint)));
  gpsPointCount = static_cast<int>(positions.size());
  gpsPointCapacity = gpsPointCount;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    gpsPoints[i].latitude = positions[i].first;
    gpsPoints[i].longitude = positions[i].second;
  }
  // An entry in `starts` is an index into the list and must be below the point count. The stage
  // count is taken from the size of `starts`, so an index listed twice would be counted as two
  // stages.
  for (int s : starts) gpsPoints[s].stageStart = 1;
  gpsStageCount = static_cast<int>(starts.size());
}

// Longitude grows by 0.001 per point, so a surviving point can be recognised by its longitude
// alone: 10.004 is point 4. Latitude steps repeat as 0.0013, 0.0013, 0.0004, which makes the
// spacing uneven.
std::vector<std::pair<double, double>> zigzag(int n) {
  std::vector<std::pair<double, double>> p;
  for (int i = 0; i < n; ++i) p.push_back({45.0 + 0.001 * i + 0.0003 * (i % 3), 10.0 + 0.001 * i});
  return p;
}

}  // namespace

// A result of -1 means the list must stay as it was, and keptLongitudes is then left empty. With
// result 0, keptLongitudes gives the survivors in order.
struct ThinningCase {
  const char* name;
  std::vector<std::pair<double, double>> points;
  std::vector<int> starts;
  int target;
  int result;
  std::vector<double> keptLongitudes;
};

TEST(PointThinning, KeepsTheEndsStageStartsAndTheSharpestTurns) {
  const std::vector<std::pair<double, double>> ten = zigzag(10);
  // Every point at 0/0 has no defined angle; identical points likewise.
  const std::vector<std::pair<double, double>> origin(6, {0.0, 0.0});
  std::vector<std::pair<double, double>> corner = {
      {45.0, 10.0}, {45.0, 10.1}, {45.0, 10.2}, {45.5, 10.2}, {46.0, 10.2}};
  // The stage case shows that the target is a lower limit, not a promise. Target 1 is raised to 3
  // for the three stages, yet four points remain, because starts 0, 4 and 7 stay and so does the
  // last point, 9.
  const ThinningCase cases[] = {
      {"target 2 keeps first and last", ten, {0}, 2, 0, {10.0, 10.009}},
      {"target 1 still keeps first and last", ten, {0}, 1, 0, {10.0, 10.009}},
      {"target 0 still keeps first and last", ten, {0}, 0, 0, {10.0, 10.009}},
      {"target at the count changes nothing", ten, {0}, 10, -1, {}},
      {"target raised to the stage count", ten, {0, 4, 7}, 1, 0, {10.0, 10.004, 10.007, 10.009}},
      {"undefined angles never stall", origin, {0}, 2, 0, {0.0, 0.0}},
      {"the turning point outlasts the straight ones", corner, {0}, 3, 0, {10.0, 10.2, 10.2}},
  };
  for (const ThinningCase& c : cases) {
    setPoints(c.points, c.starts);
    // Copied before the call because thinning rewrites the list in place, and the last point then
    // sits at a lower index.
    const GpsTrackPoint last = gpsPoints[gpsPointCount - 1];
    EXPECT_EQ(thinImportedPoints(c.target), c.result) << c.name;
    if (c.result < 0) {
      EXPECT_EQ(gpsPointCount, static_cast<int>(c.points.size())) << c.name;
      continue;
    }
    // This has to be an ASSERT: with a wrong count the loop below would read past the end of
    // keptLongitudes.
    ASSERT_EQ(gpsPointCount, static_cast<int>(c.keptLongitudes.size())) << c.name;
    for (int i = 0; i < gpsPointCount; ++i)
      EXPECT_NEAR(gpsPoints[i].longitude, c.keptLongitudes[i], 1e-9) << c.name << " " << i;
    // Compares raw bytes, so the first 32 bytes of the last point must be moved unchanged and not
    // merely be numerically close.
    EXPECT_EQ(std::memcmp(&gpsPoints[gpsPointCount - 1], &last, 32), 0) << c.name;
  }
  freeGpsPoints();
}

// The thinning as one scan per removal, straight from its description: the candidate with the
// smallest key (the larger of its two angles) goes, the later one on a tie; stage starts, the
// first and the last point stay.
std::vector<GpsTrackPoint> thinByScanning(std::vector<GpsTrackPoint> p, int target, int stages) {
  // At least the two ends survive, and at least as many points as there are stages. A target of 0
  // or 1 therefore behaves like 2.
  target = std::max({target, stages, 2});
  auto gap = [](const GpsTrackPoint& a, const GpsTrackPoint& b) { return angleBetween2(a, b); };
  // The ends get no gaps because they are never candidates. Writing the bound as j + 1 < size also
  // keeps a list of zero or one point out of the loop, where size - 1 would wrap for an empty one.
  for (std::size_t j = 1; j + 1 < p.size(); ++j) {
    p[j].gapBefore = gap(p[j], p[j - 1]);
    p[j].gapAfter = gap(p[j], p[j + 1]);
  }
  while (static_cast<int>(p.size()) > target) {
    int best = -1;
    double bestKey = 1e300;
    for (std::size_t j = 1; j + 1 < p.size(); ++j) {
      if (p[j].stageStart) continue;
      // A point close to one neighbour but far from the other has a large key and is kept longer.
      // Gaps of 0.1 and 0.5 give the key 0.5.
      const double key = std::max(p[j].gapBefore, p[j].gapAfter);
      // The `<=` lets a later point with an equal key replace the earlier one. With `<` the
      // earlier one would go, and lists with repeated positions would thin to different survivors.
      if (key <= bestKey) {
        bestKey = key;
        best = static_cast<int>(j);
      }
    }
    // No candidate is left when the remaining inner points are all stage starts. The list then
    // stays longer than the target.
    if (best < 0) break;
    p.erase(p.begin() + best);
    // After the erase, index `best` holds the removed point's successor. Removing index 3 joins
    // points 2 and 3 of the shortened list, so just p[2].gapAfter and p[3].gapBefore need a new
    // value. The two conditions leave out the first and last points.
    if (best - 1 > 0) p[best - 1].gapAfter = gap(p[best - 1], p[best]);
    if (best < static_cast<int>(p.size()) - 1) p[best].gapBefore = gap(p[best], p[best - 1]);
  }
  return p;
}

TEST(PointThinning, MatchesTheOneScanPerRemovalThinning) {
  // Repeated positions and a regular zigzag give many equal keys; three stage starts.
  std::vector<std::pair<double, double>> positions;
  for (int i = 0; i < 1500; ++i) {
    // i / 3 is integer division, so three consecutive points share a latitude. Points 3, 4 and 5
    // all lie at 45.0014.
    const double lat = 45.0 + 0.001 * (i / 3) + 0.0004 * ((i / 3) % 2);
    // The comparison counts as 1 or 0, so the sine shift applies just where i is a multiple of 5.
    // The remaining points of a triple coincide exactly.
    const double lon = 10.0 + 0.001 * (i / 3) + 0.0002 * std::sin(i * 0.37) * (i % 5 == 0);
    positions.push_back({lat, lon});
  }
  // The targets cover both extremes. Target 2 is raised to 3 and ends at four points (0, 400, 1100
  // and 1499), while 1499 removes a single point from the 1500.
  for (int target : {2, 40, 700, 1499}) {
    SCOPED_TRACE(target);
    setPoints(positions, {0, 400, 1100});
    // The scanning version needs the untouched list, so the copy is made before thinImportedPoints
    // changes gpsPoints.
    const std::vector<GpsTrackPoint> original(gpsPoints, gpsPoints + gpsPointCount);
    const std::vector<GpsTrackPoint> want = thinByScanning(original, target, 3);
    ASSERT_EQ(thinImportedPoints(target), 0);
    ASSERT_EQ(gpsPointCount, static_cast<int>(want.size()));
    for (int i = 0; i < gpsPointCount; ++i) {
      // Exact equality is intended: survivors are moved and not recomputed, so one differing
      // tie-break shows up as a mismatch at some index.
      ASSERT_EQ(gpsPoints[i].latitude, want[i].latitude) << i;
      ASSERT_EQ(gpsPoints[i].longitude, want[i].longitude) << i;
      ASSERT_EQ(gpsPoints[i].stageStart, want[i].stageStart) << i;
      // The reference computes gaps for inner points alone, so those of the two ends are not
      // compared. Equal inner gaps show that they were refreshed after the last removals too.
      if (i > 0 && i < gpsPointCount - 1) {
        EXPECT_EQ(gpsPoints[i].gapBefore, want[i].gapBefore) << i;
        EXPECT_EQ(gpsPoints[i].gapAfter, want[i].gapAfter) << i;
      }
    }
  }
  freeGpsPoints();
}

// Reaching 2500 takes 1,997,500 removals. With one full scan for each, that would be around two
// million million key checks, so this size needs a faster search than thinByScanning uses.
TEST(PointThinning, TwoMillionPointsThinToTheTarget) {
  const int n = 2000000;
  freeGpsPoints();
  gpsPoints = static_cast<GpsTrackPoint*>(std::calloc(n + 2, sizeof(GpsTrackPoint)));
  ASSERT_NE(gpsPoints, nullptr);
  gpsPointCount = n;
  gpsStageCount = 1;
  for (int i = 0; i < n; ++i) {
    gpsPoints[i].latitude = 40.0 + 1e-5 * i + 1e-6 * std::sin(i * 0.01);
    gpsPoints[i].longitude = 5.0 + 1e-5 * i;
  }
  gpsPoints[0].stageStart = 1;
  ASSERT_EQ(thinImportedPoints(2500), 0);
  EXPECT_EQ(gpsPointCount, 2500);
  EXPECT_DOUBLE_EQ(gpsPoints[0].longitude, 5.0);
  EXPECT_DOUBLE_EQ(gpsPoints[2499].longitude, 5.0 + 1e-5 * (n - 1));
  // Strictly rising longitude shows that the survivors kept their order and that none was copied
  // twice, since the input rises by 1e-5 per point.
  for (int i = 1; i < 2500; ++i) ASSERT_GT(gpsPoints[i].longitude, gpsPoints[i - 1].longitude);
  freeGpsPoints();
}

class GpsRouteImport : public RouteProject {
 protected:
  // Writes a GPS file into the test folder and reads it into the point list.
  void readFile(const std::string& name, const std::string& text) {
    const std::string path = (folder / name).string();
    // The stream is a temporary, destroyed at the end of this statement. The file is therefore
    // flushed and closed before the import opens it.
    std::ofstream(path, std::ios::binary) << text;
    // An ASSERT inside a helper leaves the helper alone, not the calling test, so a failed read is
    // reported and the test still runs on.
    ASSERT_EQ(importGpsFile(platform::utf8ToUtf16(path)), 0);
  }
};

// Five points in segments of three and two, so the second segment begins at index 3. The tests
// below rely on these indices and on the last point being 47.4, 8.3.
const char* kTwoSegments = R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test"><trk><name>t</name>
<trkseg><trkpt lat="47.0" lon="8.0"/><trkpt lat="47.1" lon="8.1"/><trkpt lat="47.2" lon="8.0"/></trkseg>
<trkseg><trkpt lat="47.3" lon="8.2"/><trkpt lat="47.4" lon="8.3"/></trkseg>
</trk></gpx>)";

TEST_F(GpsRouteImport, TwoSegmentTrackBecomesTwoStages) {
  readFile("two.gpx", kTwoSegments);
  // The target is handed over as text. 2500 is far above five points, so nothing is thinned here.
  gpsOptimiseText = u"2500";
  EXPECT_EQ(runGpsImport(), 0);
  // The import consumes the point list: once the route has been built, the list is freed and the
  // pointer is null.
  EXPECT_EQ(gpsPoints, nullptr);
  const auto bytes = savedBytes();
  // Must hold before the checks below, because keyAt is given the point count and the key offsets
  // are worked out for five points.
  ASSERT_EQ(at<int32_t>(bytes, kSlot0), 5);
  EXPECT_EQ(at<int16_t>(bytes, 0x4da4), 2);
  // Read in pairs as the first and last point of each stage: 0 to 3, then 4 to 4. The second
  // segment's first point closes the first stage, which leaves the second stage one point.
  const int16_t expected[] = {0, 3, 4, 4};
  for (int s = 0; s < 4; ++s) EXPECT_EQ(at<int16_t>(bytes, 0x4dcc + 2 * s), expected[s]) << s;
  // Exactly seven characters are read, the length of "Stage 2", so whatever follows the name has
  // no effect on the comparison.
  const std::u16string name(reinterpret_cast<const char16_t*>(bytes.data() + 0x5d80 + 64), 7);
  EXPECT_EQ(name, u"Stage 2");
  for (int i : {0, 3}) {
    EXPECT_EQ(at<int16_t>(bytes, recordAt(i) + 4), 1) << i;
    EXPECT_EQ(at<int16_t>(bytes, recordAt(i) + 6), 1) << i;
  }
  for (int i : {1, 2, 4}) EXPECT_EQ(at<int16_t>(bytes, recordAt(i) + 6), 0) << i;
  EXPECT_EQ(at<uint8_t>(bytes, recordAt(3) + 2192), 1);
  EXPECT_EQ(at<int32_t>(bytes, recordAt(3) + 2188), 250);
  EXPECT_EQ(at<int32_t>(bytes, keyAt(5, 0, 0) + 16), 3);
  EXPECT_EQ(at<int32_t>(bytes, keyAt(5, 0, 1) + 16), 0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(at<double>(bytes, keyAt(5, 4, i) + 8), 1000000.0);
    EXPECT_EQ(at<int32_t>(bytes, keyAt(5, 4, i) + 16), 3);
    EXPECT_DOUBLE_EQ(at<double>(bytes, keyAt(5, 8, i) + 8), i == 0 ? 0.0 : 100.0);
  }
  // The route's line-style slot is claimed and given preset 0.
  EXPECT_EQ(at<int16_t>(bytes, 0x3da0), 1);
  EXPECT_EQ(at<int16_t>(bytes, 0x3d3c), 250);
  EXPECT_EQ(at<uint32_t>(bytes, 0x3b48), 0xFFFFFF00u);
  EXPECT_EQ(at<uint32_t>(bytes, 0x3c10), 0xFFFF0000u);
  EXPECT_EQ(routeItineraries[0]->controlPoints.size(), 5u);
  // The import leaves no undo step behind.
  EXPECT_EQ(undoCount, 0);
}

TEST_F(GpsRouteImport, OptimiseToTwoKeepsTheFilesFirstAndLastPoints) {
  std::string gpx = "<?xml version=\"1.0\"?><gpx version=\"1.1\"><trk><trkseg>";
  for (int i = 0; i < 10; ++i)
    gpx += "<trkpt lat=\"" + std::to_string(47.0 + 0.01 * i + (i % 2) * 0.003) + "\" lon=\"" +
           std::to_string(8.0 + 0.01 * i) + "\"/>";
  gpx += "</trkseg></trk></gpx>";
  // Both texts must give two points, since a target of 1 is raised to 2.
  for (const char16_t* target : {u"2", u"1"}) {
    readFile("ten.gpx", gpx);
    gpsOptimiseText = target;
    EXPECT_EQ(runGpsImport(), 0);
    const auto bytes = savedBytes();
    ASSERT_EQ(at<int32_t>(bytes, kSlot0), 2);
    EXPECT_NEAR(at<double>(bytes, keyAt(2, 0, 0) + 8), 8.0, 1e-9);
    // The tenth point lies at 8.0 + 9 * 0.01 = 8.09. std::to_string writes six decimals, enough
    // for these steps, so the tight tolerance holds.
    EXPECT_NEAR(at<double>(bytes, keyAt(2, 0, 1) + 8), 8.09, 1e-9);
    // Empties the route so that the second round imports into a fresh one and again finds two
    // points.
    deleteRoute();
  }
}

TEST_F(GpsRouteImport, PointNamesBecomeStopoverTexts) {
  readFile("names.gpx", R"(<?xml version="1.0"?><gpx version="1.1">
<wpt lat="47.0" lon="8.0"><name>Alpha, Beta,Gamma</name></wpt>
<wpt lat="47.1" lon="8.1"><name>Delta</name></wpt>
<wpt lat="47.2" lon="8.2"></wpt></gpx>)");
  gpsOptimiseText = u"2500";
  int built = 0;
  static int* counter = &built;
  undoHooks.createTextObject = [](const char16_t (*)[41], int32_t, int32_t) -> TLV::Object* {
    ++*counter;
    return TLV::createText(globeScene);
  };
  EXPECT_EQ(runGpsImport(), 0);
  // One text object for each named point. The third waypoint has no name and builds none.
  EXPECT_EQ(built, 2);
  const auto bytes = savedBytes();
  ASSERT_EQ(at<int32_t>(bytes, kSlot0), 3);
  // Reads up to the terminating zero, so the text in the record has to be terminated.
  auto line = [&](int point, int offset) {
    return std::u16string(reinterpret_cast<const char16_t*>(bytes.data() + recordAt(point) + offset));
  };
  EXPECT_EQ(at<int16_t>(bytes, recordAt(0) + 1676), 1);
  // The name is split at its commas, and the blank before "Beta" is dropped. The three lines lie
  // 82 bytes apart, which is 41 UTF-16 units, the line length in the createTextObject signature.
  EXPECT_EQ(line(0, 1684), u"Alpha");
  EXPECT_EQ(line(0, 1766), u"Beta");
  EXPECT_EQ(line(0, 1848), u"Gamma");
  EXPECT_DOUBLE_EQ(at<double>(bytes, recordAt(0) + 2112), 100.0);
  EXPECT_EQ(at<int8_t>(bytes, recordAt(0) + 2146), 1);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 4), 1);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 1676), 1);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(2) + 4), 0);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(2) + 1676), 0);
}

TEST_F(GpsRouteImport, CancelledImportLeavesRouteAndHistoryAlone) {
  makeRoute(3);
  projectSettings.currentPoint[0] = 1;
  insertWaypoint(1, 10.005, 45.0, 0);
  pushUndo(undo::WaypointAdded);
  // The snapshot includes the inserted waypoint and is taken before the file is read, so reading
  // and cancelling together must leave the saved bytes identical.
  const auto before = savedBytes();
  readFile("two.gpx", kTwoSegments);
  cancelGpsImport();
  EXPECT_EQ(gpsPoints, nullptr);
  EXPECT_EQ(undoCount, 1);
  EXPECT_EQ(savedBytes(), before);
  // A file that cannot be read never reaches the route either.
  EXPECT_EQ(importGpsFile(platform::utf8ToUtf16((folder / "missing.gpx").string())), -1);
  EXPECT_EQ(savedBytes(), before);
}

TEST_F(GpsRouteImport, SimpleModeImportStopsAtEveryStageBoundary) {
  struct Case {
    double rate;
    int transition, stop, fadeFrames;
  } cases[] = {{25.0, 0, 50, 0}, {29.97, 4, 59, 60}};
  for (const Case& c : cases) {
    projectSettings.frameRate = c.rate;
    projectSettings.easyAssistMode = 1;
    resetProjectDefaults();
    projectSettings.easyAssistStopSeconds = 2;
    projectSettings.easyAssistStages.easyStageTransition[0] = static_cast<uint8_t>(c.transition);
    std::string gpx = "<?xml version=\"1.0\"?><gpx version=\"1.1\"><trk><trkseg>";
    // The digit is appended straight after "47.", giving 47.0 to 47.9. This works for single
    // digits; a tenth step would read 47.10 and fall back to 47.1.
    for (int i = 0; i < 10; ++i)
      gpx += "<trkpt lat=\"47." + std::to_string(i) + "\" lon=\"8.0\"/>";
    gpx += "</trkseg></trk></gpx>";
    readFile("ten.gpx", gpx);
    gpsOptimiseText = u"2500";
    EXPECT_EQ(runGpsImport(), 0);
    const auto bytes = savedBytes();
    ASSERT_EQ(at<int32_t>(bytes, kSlot0), 10);
    // Pins the offset of the tenth record, on which the reads of point 9 below depend.
    EXPECT_EQ(recordAt(9), 172676u);
    EXPECT_EQ(at<uint16_t>(bytes, recordAt(0) + 8), c.stop);
    EXPECT_EQ(at<int16_t>(bytes, recordAt(0) + 4), 1);
    EXPECT_EQ(at<int16_t>(bytes, recordAt(0) + 14), 1);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(at<int16_t>(bytes, recordAt(i) + 4), 0) << i;
    EXPECT_EQ(at<uint8_t>(bytes, recordAt(9) + 2192), 1);
    // The cast truncates as well: 25 * 10 gives 250, and 29.97 * 10 = 299.7 gives 299.
    EXPECT_EQ(at<int32_t>(bytes, recordAt(9) + 2188), static_cast<int>(c.rate * 10));
    EXPECT_EQ(at<uint16_t>(bytes, recordAt(9) + 8), c.stop);
    EXPECT_EQ(at<int16_t>(bytes, recordAt(9) + 14), 0);
    // The first and last points use different fields: the first has its values at 2168 and 2160,
    // the last at 2170 and 2164. Transition 4 is stored as 2, and transition 0 leaves them at
    // zero.
    EXPECT_EQ(at<int16_t>(bytes, recordAt(0) + 2168), c.transition ? 2 : 0);
    EXPECT_EQ(at<int32_t>(bytes, recordAt(0) + 2160), c.fadeFrames);
    EXPECT_EQ(at<int16_t>(bytes, recordAt(9) + 2170), c.transition ? 2 : 0);
    EXPECT_EQ(at<int32_t>(bytes, recordAt(9) + 2164), c.fadeFrames);
    EXPECT_EQ(routeItineraries[0]->markerKinds.front(), markerStageStart);
    EXPECT_EQ(routeItineraries[0]->markerKinds.back(), markerStageEnd);
    deleteRoute();
  }
  projectSettings.easyAssistMode = 0;
}

// After an import the view stands over the first point of the last imported stage, with its
// heading kept; on a flat map it looks from the internal distance 1,000,000, and the route's
// points are the map's scene positions.
TEST_F(GpsRouteImport, ViewMovesOverTheImportedTrack) {
  earth->manipulator = new TLVEarthManipulator;
  earth->manipulator->setNode(earth->mapNode.get());
  struct Case {
    int16_t flatMap;
    double startDistance, wantDistance;
  } cases[] = {{0, 250000.0, 250000.0}, {1, 250000.0, 1000000.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flatMap);
    deleteAllRoutes();
    resetProjectDefaults();
    setFlatMapMode(c.flatMap);
    if (c.flatMap == 1) {
      // The map's edges enclose the whole track, which runs from 47.0 to 47.4 north and from 8.0
      // to 8.3 east.
      projectSettings.ownMapWest = 7.0;
      projectSettings.ownMapEast = 9.0;
      projectSettings.ownMapNorth = 48.0;
      projectSettings.ownMapSouth = 46.0;
      projectSettings.flatMapMaxX = 1.0;
      projectSettings.flatMapMaxY = 1.0;
    }
    // The starting view is far from the track, at 10 north and 20 east, so a view that failed to
    // move would be noticed. The heading of 30 is set apart from zero to show that it is kept.
    setViewpoint(10.0, 20.0, c.startDistance, 30.0, 60.0, 0.0, true);
    readFile("two.gpx", kTwoSegments);
    gpsOptimiseText = u"2500";
    ASSERT_EQ(runGpsImport(), 0);
    // The second segment's first point (47.3, 8.2) ends the first stage, so the last stage's
    // list holds only the track's last point (47.4, 8.3).
    double lon = 8.3, lat = 47.4;
    // Converts the two values in place. The checks below therefore compare with the map's scene
    // position on the flat map.
    ownMapPositionOf(lon, lat);
    double vlat = 0, vlon = 0, distance = 0, heading = 0, pitch = 0, roll = 0;
    getViewpoint(vlat, vlon, distance, heading, pitch, roll);
    EXPECT_NEAR(vlat, lat, 1e-6);
    EXPECT_NEAR(vlon, lon, 1e-6);
    // The flat map's 1,000,000 lies beyond the largest range, which the view keeps.
    const double want = rangeToInternalDistance(internalDistanceToRange(c.wantDistance));
    EXPECT_NEAR(distance, want, want * 1e-6);
    // On the flat map the distance must really have changed by more than 1000. On the globe the
    // bound of -1 is met by any distance, so the check has no effect there.
    EXPECT_GT(std::fabs(distance - c.startDistance), c.flatMap == 1 ? 1000.0 : -1.0);
    EXPECT_NEAR(heading, 30.0, 1e-6);
    // The route's own points are where the view went.
    EXPECT_NEAR(routeItineraries[0]->controlPoints.back().latitude, lat, 1e-9);
  }
  setFlatMapMode(0);
  earth->manipulator = nullptr;
}

namespace {
// These three sit at namespace scope so that hooks without captures can read them, while the test
// changes the answers between calls. For answer450, 1 means Yes and 2 means No; a dialogAnswer
// other than 0 cancels the import.
std::u16string chosenFile;
int32_t answer450 = 2;
int32_t dialogAnswer = 0;
}  // namespace

TEST_F(GpsRouteImport, ImportCommandChecksBeforeAndAfterTheFileIsChosen) {
  modelHooks.showMessageBox = [](int32_t text, int32_t) {
    shownMessages().push_back(text);
    return text == 450 ? answer450 : 1;
  };
  modelHooks.fileDialog = [](int32_t, std::u16string& path, int32_t) {
    path = chosenFile;
    return chosenFile.empty() ? 0 : 1;
  };
  // Warnings go into the same list as message boxes, so shownMessages().back() is the latest of
  // either kind.
  gpsWarningHook = [](int text) { shownMessages().push_back(text); };
  gpsImportDialogHook = [](int32_t, int32_t) { return dialogAnswer; };
  const std::string good = (folder / "two.gpx").string();
  std::ofstream(good) << kTwoSegments;
  gpsOptimiseText = u"2500";

  // An empty route imports at once; a cancelled import dialog changes nothing.
  chosenFile = platform::utf8ToUtf16(good);
  dialogAnswer = 1;
  EXPECT_EQ(gpsImportCommand(1024, 720), -1);
  EXPECT_EQ(slotPointCount(0), 0);
  EXPECT_EQ(gpsPoints, nullptr);
  dialogAnswer = 0;
  ASSERT_EQ(gpsImportCommand(1024, 720), 0);
  EXPECT_EQ(slotPointCount(0), 5);

  // The last stage holds points: No imports nothing and keeps the history.
  insertWaypoint(4, 8.25, 47.35, 0);
  pushUndo(undo::WaypointAdded);
  const auto before = savedBytes();
  answer450 = 2;
  EXPECT_EQ(gpsImportCommand(1024, 720), -1);
  EXPECT_EQ(shownMessages().back(), 450);
  EXPECT_EQ(savedBytes(), before);
  EXPECT_EQ(undoCount, 1);

  // Yes adds a stage, which stays when the file then cannot be read.
  answer450 = 1;
  chosenFile = platform::utf8ToUtf16((folder / "missing.gpx").string());
  EXPECT_EQ(gpsImportCommand(1024, 720), -1);
  EXPECT_EQ(shownMessages().back(), 427);
  // Two stages from the first import plus the one added by Yes. The point count stays at six
  // because the unreadable file contributed none.
  EXPECT_EQ(projectSettings.routeStages.stageCount[0], 3);
  EXPECT_EQ(slotPointCount(0), 6);

  // A stage that is not the last one cannot take a track.
  projectSettings.routeStages.stageCurrent[0] = 0;
  EXPECT_EQ(gpsImportCommand(1024, 720), -1);
  EXPECT_EQ(shownMessages().back(), 451);
  gpsImportDialogHook = [](int32_t, int32_t) { return 0; };
}

// Yes to a new stage for the track, then Cancel in the import options: the import is called
// off and the route is as it was, without an empty stage at its end.
TEST_F(GpsRouteImport, ACancelledImportLeavesNoNewStageBehind) {
  modelHooks.showMessageBox = [](int32_t text, int32_t) {
    shownMessages().push_back(text);
    return 1;  // Yes
  };
  modelHooks.fileDialog = [](int32_t, std::u16string& path, int32_t) {
    path = chosenFile;
    return 1;
  };
  gpsWarningHook = [](int text) { shownMessages().push_back(text); };
  const std::string good = (folder / "two.gpx").string();
  std::ofstream(good) << kTwoSegments;
  chosenFile = platform::utf8ToUtf16(good);
  gpsOptimiseText = u"2500";
  gpsImportDialogHook = [](int32_t, int32_t) { return 0; };
  // The first import goes through so that the last stage holds points. Without them the second
  // call would not ask question 450.
  ASSERT_EQ(gpsImportCommand(1024, 720), 0);
  const int16_t stages = projectSettings.routeStages.stageCount[0];
  const int32_t points = slotPointCount(0);
  ASSERT_GT(points, 1);
  const auto before = savedBytes();

  gpsImportDialogHook = [](int32_t, int32_t) { return 1; };  // Cancel
  EXPECT_EQ(gpsImportCommand(1024, 720), -1);
  EXPECT_EQ(shownMessages().back(), 450);
  EXPECT_EQ(projectSettings.routeStages.stageCount[0], stages);
  // The current stage must step back along with the count. Otherwise it would point past the last
  // stage once the added one is gone.
  EXPECT_EQ(projectSettings.routeStages.stageCurrent[0], stages - 1);
  EXPECT_EQ(slotPointCount(0), points);
  EXPECT_EQ(savedBytes(), before);
  EXPECT_EQ(gpsPoints, nullptr);
  gpsImportDialogHook = [](int32_t, int32_t) { return 0; };
}
