// Waypoint editing, route objects, stages and markers, checked on the model and on the saved
// project bytes.
#include <cmath>

#include "model/line_styles.h"
#include "model/undo_actions.h"
#include "route_test_support.h"
#include "animation/camera_points.h"
#include "routes/effect_presets.h"
#include "animation/route_line.h"
#include "routes/line_bodies.h"
#include "routes/line_style_presets.h"
#include "routes/point_lookups.h"
#include "routes/pool_objects.h"

using namespace routetest;

// The checks read the saved bytes at fixed offsets, so moving a field of the record breaks them
// even if the model still works. The first argument of keyAt is the route's point count here, as
// in the other tests.
TEST_F(RouteProject, FirstPointAndAppendedPointsAreSavedWithTheirDefaults) {
  makeRoute(3);
  const auto bytes = savedBytes();
  ASSERT_EQ(at<int32_t>(bytes, kSlot0), 3);
  // The start is a stopover point; appended points get 100 % head size and 25 section frames.
  EXPECT_EQ(at<int16_t>(bytes, recordAt(0) + 4), 1);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(0) + 14), 1);
  EXPECT_EQ(at<int32_t>(bytes, recordAt(1) + 2188), 25);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 24), 1000);
  EXPECT_EQ(at<int32_t>(bytes, recordAt(1) + 56), at<int32_t>(bytes, recordAt(0) + 56) + 1);
  EXPECT_DOUBLE_EQ(at<double>(bytes, keyAt(3, 8, 0) + 8), 0.0);
  EXPECT_DOUBLE_EQ(at<double>(bytes, keyAt(3, 8, 1) + 8), 100.0);
  EXPECT_DOUBLE_EQ(at<double>(bytes, keyAt(3, 4, 2) + 8), 1000000.0);
  EXPECT_EQ(at<int32_t>(bytes, keyAt(3, 4, 2) + 16), 3);
  EXPECT_EQ(boundary(1), 2);
  // A stage number beyond the last one gives the route's last point, here index 2 of three points.
  EXPECT_EQ(boundary(200), 2);
  EXPECT_EQ(routeItineraries[0]->controlPoints.size(), 3u);
}

// Track 0 stores a longitude within 180 degrees of the one before it, so that the line takes the
// short way; track 2 keeps the value as entered. From 179 to -179 the step would be -358, so 360
// is added and 181 is stored.
TEST_F(RouteProject, LongitudeIsUnwrappedAcrossTheDateLine) {
  struct Case {
    double previous, next, stored;
  } cases[] = {{179.0, -179.0, 181.0}, {-179.0, 179.0, -181.0}, {350.0, -5.0, 355.0},
               {10.0, 20.0, 20.0}};
  for (const Case& c : cases) {
    projectSettings.currentSlot = 0;
    ASSERT_NE(buildRouteObject(c.previous, 0.0, 0), nullptr);
    ASSERT_EQ(appendWaypoint(c.next, 0.0, 0, 0, 0), 1);
    const auto bytes = savedBytes();
    EXPECT_DOUBLE_EQ(at<double>(bytes, keyAt(2, 0, 1) + 8), c.stored) << c.previous;
    EXPECT_DOUBLE_EQ(at<double>(bytes, keyAt(2, 2, 1) + 8), c.next) << c.previous;
    // The next case builds its route in slot 0 again, so the slot has to be emptied first.
    deleteRoute();
  }
}

TEST_F(RouteProject, RouteHoldsAtMost2500PointsAndInsertsKeepTheTail) {
  makeRoute(2499);
  const double lastLongitude = keyTracks[0].tracks[0].keys[2498].value;
  // Inserting at 2498 puts the new point before the old last one, whose key moves to 2499, the
  // highest index a route can have.
  ASSERT_EQ(insertWaypoint(2498, 5.0, 5.0, 0), 1);
  EXPECT_EQ(count(), 2500);
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[0].keys[2499].value, lastLongitude);
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[0].keys[2498].value, 5.0);
  // A full route refuses both calls with 0 and stays as it was; the last point must not be pushed
  // out to make room.
  EXPECT_EQ(appendWaypoint(1.0, 1.0, 0, 0, 0), 0);
  EXPECT_EQ(insertWaypoint(0, 1.0, 1.0, 0), 0);
  EXPECT_EQ(count(), 2500);
  EXPECT_NE(waypoints[0][2499], nullptr);
  deleteWaypointData(2499);
  EXPECT_EQ(count(), 2499);
  EXPECT_EQ(waypoints[0][2499], nullptr);
  // An index equal to the count is valid and appends: with 2499 points, the new one lands at 2499.
  EXPECT_EQ(insertWaypoint(2499, 7.0, 7.0, 0), 1);  // at the very end
  EXPECT_EQ(count(), 2500);
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[1].keys[2499].value, 7.0);
  EXPECT_EQ(insertWaypoint(-1, 1.0, 1.0, 0), 0);
}

TEST_F(RouteProject, InsertAtZeroShiftsEveryTableAndTheStageBoundaries) {
  makeRoute(4);
  projectSettings.newWaypointAngular = 1;
  Waypoint* oldFirst = waypoints[0][0];
  ASSERT_EQ(insertWaypoint(0, 1.0, 2.0, 1), 1);
  EXPECT_EQ(count(), 5);
  // The table holds pointers, and the insert moves them: the old first point is the same object at
  // index 1, not a copy.
  EXPECT_EQ(waypoints[0][1], oldFirst);
  EXPECT_EQ(projectSettings.currentPoint[0], 0);
  // The stage end moves along with its point, from index 3 to 4. A boundary left behind would cut
  // the last point off the stage.
  EXPECT_EQ(boundary(1), 4);
  // Every track needs one key per point; a track that missed the insert would pair its keys with
  // the wrong points.
  for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(keyTracks[0].tracks[t].count, 5);
  const auto bytes = savedBytes();
  // Angular keys and an angular record agree, so the point survives a reload unchanged.
  EXPECT_EQ(at<int16_t>(bytes, recordAt(0) + 6), 1);
  EXPECT_EQ(at<int32_t>(bytes, keyAt(5, 0, 0) + 16), 3);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(0) + 4), 1);
  EXPECT_DOUBLE_EQ(at<double>(bytes, keyAt(5, 1, 0) + 8), 2.0);
  EXPECT_DOUBLE_EQ(at<double>(bytes, keyAt(5, 0, 1) + 8), 10.0);
}

TEST_F(RouteProject, InsertedPointIsTakenBackByOneUndo) {
  makeRoute(4);
  // The route object and the point data are extended by separate calls, which take their
  // coordinates in opposite order: latitude first here, longitude first in insertWaypoint.
  routeItineraries[0]->insertControlPoint(2, 45.0, 10.015, markerWaypoint);
  ASSERT_EQ(insertWaypoint(2, 10.015, 45.0, 0), 1);
  // The step is recorded after the insertion. Its undo has to shrink both the point data and the
  // object's control points, and bring 10.02 back to index 2.
  pushUndo(undo::WaypointAdded);
  ASSERT_EQ(undoCount, 1);
  undoLastStep();
  EXPECT_EQ(count(), 4);
  EXPECT_EQ(routeItineraries[0]->controlPoints.size(), 4u);
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[0].keys[2].value, 10.02);
  EXPECT_EQ(boundary(1), 3);
}

TEST_F(RouteProject, DeletedPointComesBackWithOneUndo) {
  makeRoute(5);
  rebuildWaypointMarkers();
  projectSettings.currentPoint[0] = 2;
  const int32_t id = waypoints[0][2]->pointId;
  // No pushUndo is needed here, since deleteWaypoint records its own step. The point before the
  // deleted one becomes current, index 1 after 2.
  deleteWaypoint();
  EXPECT_EQ(count(), 4);
  EXPECT_EQ(projectSettings.currentPoint[0], 1);
  EXPECT_EQ(boundary(1), 3);
  ASSERT_EQ(undoCount, 1);
  undoLastStep();
  EXPECT_EQ(count(), 5);
  // The restored point keeps its old id, so lookups by id find it again.
  EXPECT_EQ(waypoints[0][2]->pointId, id);
  EXPECT_EQ(boundary(1), 4);
}

TEST_F(RouteProject, StageStartsAreNeverDeleted) {
  makeRoute(5);
  projectSettings.currentPoint[0] = 0;
  // The refusal shows one message and records no undo step, so a later undo cannot take back
  // something that never happened.
  deleteWaypoint();
  EXPECT_EQ(count(), 5);
  ASSERT_EQ(shownMessages().size(), 1u);
  EXPECT_EQ(shownMessages()[0], 447);
  EXPECT_EQ(undoCount, 0);
  // The last point is no stage start: deleting it makes the point before it the end.
  projectSettings.currentPoint[0] = 4;
  deleteWaypoint();
  EXPECT_EQ(count(), 4);
  EXPECT_EQ(routeItineraries[0]->markerKinds[3], markerStageEnd);
}

TEST_F(RouteProject, StageIsAddedFilledAndDeletedAgain) {
  makeRoute(10);
  EXPECT_EQ(lastRouteStagePointCount(), 10);
  addRouteStage();
  EXPECT_EQ(projectSettings.routeStages.stageCount[0], 2);
  EXPECT_EQ(projectSettings.currentPoint[0], 9);
  // The new stage shares point 9 with the stage before it: that point ends the first and starts
  // the second, so the count begins at 1 and not 0.
  EXPECT_EQ(lastRouteStagePointCount(), 1);
  EXPECT_EQ(projectSettings.routeStages.stageDuration[0][1], 250);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(appendWaypoint(11.0 + i, 45.0, 0, 0, 0), 1);
    routeItineraries[0]->addControlPoint(45.0, 11.0 + i, markerWaypoint);
  }
  // The three appended points, 10 to 12, belong to the last stage, so just its end moves; the
  // first stage still ends at 9.
  EXPECT_EQ(boundary(1), 9);
  EXPECT_EQ(boundary(2), 12);
  EXPECT_EQ(boundary(200), 12);
  // A value other than the default 250 shows that deleting the stage also resets its duration.
  projectSettings.routeStages.stageDuration[0][1] = 400;
  deleteLastRouteStage();
  // Deleting the stage removes points 10 to 12 but keeps the shared point 9, which is still the
  // end of the first stage.
  EXPECT_EQ(count(), 10);
  EXPECT_EQ(projectSettings.routeStages.stageCount[0], 1);
  EXPECT_EQ(boundary(1), 9);
  EXPECT_EQ(projectSettings.routeStages.stageDuration[0][1], 250);
  EXPECT_EQ(std::u16string(projectSettings.routeStages.stageName[0][1]), u"Stage 2");
  EXPECT_EQ(routeItineraries[0]->controlPoints.size(), 10u);
}

TEST_F(RouteProject, StageLookupsGiveBoundaryPointsToTheRightStage) {
  makeRoute(10);
  // The stages now cover points 0 to 4 and 4 to 9. Asked for its stage, shared point 4 gives the
  // one it starts; asked which stage ends there, it gives the one before. Point 9 starts none,
  // hence -1.
  projectSettings.routeStages.stageFirstPoint[0][1] = 4;
  projectSettings.routeStages.stageCount[0] = 2;
  EXPECT_EQ(routeStageOfPoint(4), 1);
  EXPECT_EQ(routeStageEndingAt(4), 0);
  EXPECT_EQ(routeStageOfPoint(9), -1);
  EXPECT_EQ(routeStageEndingAt(9), 1);
  projectSettings.currentPoint[0] = 9;
  // With 1 the lookup goes by stage start, with 0 by stage end. The second call makes stage 1
  // current, which is why point 4 counts as inside afterwards and point 3 does not.
  EXPECT_EQ(selectStageOfCurrentWaypoint(1), -1);
  EXPECT_EQ(selectStageOfCurrentWaypoint(0), 1);
  pickedWaypoint = 4;
  EXPECT_EQ(isWaypointInCurrentRouteStage(), 1);
  pickedWaypoint = 3;
  EXPECT_EQ(isWaypointInCurrentRouteStage(), 0);
}

TEST_F(RouteProject, MarkersFollowTheCurrentStage) {
  makeRoute(10);
  waypoints[0][6]->stopover = 1;
  projectSettings.routeStages.stageFirstPoint[0][1] = 4;
  projectSettings.routeStages.stageCount[0] = 2;
  projectSettings.routeStages.stageDuration[0][0] = 300;
  struct Case {
    int current;
    std::vector<int32_t> kinds;
  } cases[] = {{1, {3, 1, 1, 1, 5, 6, 7, 6, 6, 8}}, {0, {5, 6, 6, 6, 8, 1, 2, 1, 1, 4}}};
  for (const Case& c : cases) {
    projectSettings.routeStages.stageCurrent[0] = static_cast<int16_t>(c.current);
    rebuildWaypointMarkers();
    EXPECT_EQ(routeItineraries[0]->markerKinds, c.kinds) << c.current;
    // The stage end flag and its frames do not depend on which stage is current. Point 4 takes the
    // 300 frames of stage 0, the stage that ends there.
    EXPECT_EQ(waypoints[0][4]->stageEnd, 1);
    EXPECT_EQ(waypoints[0][4]->stageFrames, 300);
    EXPECT_EQ(waypoints[0][3]->stageEnd, 0);
  }
}

TEST_F(RouteProject, SinglePointRouteIsItsOwnStageEnd) {
  makeRoute(1);
  rebuildWaypointMarkers();
  // When start and end fall on one point the start marker wins, yet the point still carries the
  // end flag and the stage's default 250 frames.
  EXPECT_EQ(routeItineraries[0]->markerKinds[0], markerStageStart);
  EXPECT_EQ(waypoints[0][0]->stageEnd, 1);
  EXPECT_EQ(waypoints[0][0]->stageFrames, 250);
}

TEST_F(RouteProject, DeletingARouteResetsItsStagesAndMakesSlotZeroCurrent) {
  projectSettings.currentSlot = 3;
  ASSERT_NE(buildRouteObject(1.0, 2.0, 0), nullptr);
  ASSERT_EQ(appendWaypoint(2.0, 2.0, 0, 0, 0), 1);
  deleteRoute();
  EXPECT_EQ(projectSettings.currentSlot, 0);
  EXPECT_EQ(routeItineraries[3], nullptr);
  EXPECT_EQ(projectSettings.routeExists[3], 0);
  EXPECT_EQ(slotPointCount(3), 0);
  // An unused stage entry holds -1 and not 0, because 0 is a valid point index.
  EXPECT_EQ(projectSettings.routeStages.stageFirstPoint[3][1], -1);
  EXPECT_EQ(waypoints[3][0], nullptr);
  projectSettings.currentSlot = 4;
  deleteAllRoutes();
  // Unlike deleteRoute, deleteAllRoutes leaves the current slot as it was.
  EXPECT_EQ(projectSettings.currentSlot, 4);
}

TEST_F(RouteProject, RouteObjectsAreRebuiltFromSavedPoints) {
  makeRoute(4);
  waypoints[0][1]->stopover = 1;
  // Forget the object as a load does, then build it again from the points.
  globeScene->removeObject(routeItineraries[0]);
  delete routeItineraries[0];
  // The pointer is cleared because the check after the rebuild would also pass on the old, deleted
  // object.
  routeItineraries[0] = nullptr;
  rebuildAllRouteObjects();
  ASSERT_NE(routeItineraries[0], nullptr);
  EXPECT_EQ(routeItineraries[0]->markerKinds, (std::vector<int32_t>{5, 7, 6, 8}));
  EXPECT_TRUE(routeItineraries[0]->hasMarkerMaskBits(TLV::node_mask::visible));
  // With no object given, the route loses its visible markers and can no longer be picked.
  highlightRouteByObject(nullptr);
  EXPECT_FALSE(routeItineraries[0]->hasMarkerMaskBits(TLV::node_mask::visible));
  EXPECT_FALSE(routeItineraries[0]->isPickable());
}

TEST(LineStylePresets, PresetsSetSpacingColoursAndShapes) {
  struct Case {
    int preset, size, spacing, bodyKind, shape;
  } cases[] = {{0, 1000, 250, 0, 0}, {3, 1000, 950, 0, 2}, {3, 2000, 955, 0, 2},
               {3, 400, 920, 0, 2},  {6, 1000, 80, 1, 0},  {2, 1000, 250, 0, 2},
               {35, 1000, 250, 0, 0}};
  for (const Case& c : cases) {
    // Each case starts from a default style, so nothing set by the preset before it can satisfy
    // the checks. For preset 3 the spacing grows with the size but not in proportion: 400 gives
    // 920, 1000 gives 950 and 2000 gives 955.
    writeLineStyle(7, LineStyle{});
    applyLineStylePreset(7, c.preset, c.size);
    const LineStyle s = readLineStyle(7);
    EXPECT_EQ(s.spacing, c.spacing) << c.preset << " " << c.size;
    EXPECT_EQ(s.bodyKind, c.bodyKind) << c.preset;
    EXPECT_EQ(s.body.shape, c.shape) << c.preset;
    EXPECT_EQ(s.body.height, c.size) << c.preset;
    EXPECT_EQ(s.object2.width, c.size) << c.preset;
  }
  EXPECT_EQ(readLineStyle(7).body.texture, 32);
  applyLineStylePreset(7, 36, 1000);  // no such preset: nothing changes
  EXPECT_EQ(readLineStyle(7).body.texture, 32);
}

TEST_F(RouteProject, PointsAreFoundByTheirIdsAndCopiedWithoutTheirText) {
  makeRoute(4);
  projectSettings.currentSlot = 2;
  ASSERT_NE(buildRouteObject(1.0, 1.0, 0), nullptr);
  ASSERT_EQ(appendWaypoint(2.0, 1.0, 0, 0, 0), 1);
  // Ids are looked up across all slots, while the index returned counts within the point's own
  // route: this one is point 1 of slot 2.
  const int32_t id = waypoints[2][1]->pointId;
  EXPECT_EQ(routeOfWaypointId(id), 2);
  EXPECT_EQ(waypointIndexOfId(id), 1);
  EXPECT_EQ(waypointIndexOfId(waypoints[0][3]->pointId), 3);
  projectSettings.routeExists[2] = 0;  // an unused slot is skipped even with points
  EXPECT_EQ(routeOfWaypointId(id), -1);
  projectSettings.routeExists[2] = 1;
  EXPECT_EQ(waypointIndexOfId(123456), -1);

  waypoints[2][1]->stopoverText[0][0] = u'X';
  waypoints[2][1]->stopoverTextStyle = 3;
  projectSettings.currentPoint[2] = 1;
  copyWaypoint();
  EXPECT_EQ(pointClipboard.kind, 0);
  // The copy drops the text but keeps its style, and takes the track keys along; keys[0] is the
  // longitude 2.0.
  EXPECT_EQ(pointClipboard.point.stopoverText[0][0], 0);
  EXPECT_EQ(pointClipboard.point.stopoverTextStyle, 3);
  EXPECT_DOUBLE_EQ(pointClipboard.keys[0].value, 2.0);
}

TEST_F(RouteProject, DroppedObjectRowsMapToFreeObjects) {
  projectSettings.freeObjectCount = 5;
  for (int i = 0; i < 5; ++i) {
    freeObjects[i].kind = 0;
    freeObjects[i].screenFixed = 0;
  }
  freeObjects[1].kind = 1;          // a picture
  freeObjects[3].screenFixed = 1;   // fixed on the screen
  // Objects 1 and 3 are left out, so rows 0, 1 and 2 stand for objects 0, 2 and 4. A row past the
  // end gives the last of them, 4.
  EXPECT_EQ(nthDroppedFreeObject(0), 0);
  EXPECT_EQ(nthDroppedFreeObject(1), 2);
  EXPECT_EQ(nthDroppedFreeObject(2), 4);
  EXPECT_EQ(nthDroppedFreeObject(5), 4);
  projectSettings.currentFreeObject = 1;
  // Object 1 is not in the list, so the first listed object is offered instead. Object 2 is in it,
  // and the answer is -1.
  EXPECT_EQ(firstDroppedFreeObject(), 0);
  projectSettings.currentFreeObject = 2;
  EXPECT_EQ(firstDroppedFreeObject(), -1);
  projectSettings.freeObjectCount = 0;
  EXPECT_EQ(nthDroppedFreeObject(0), -1);
}

TEST_F(RouteProject, PresetsWriteFadesAndEffectsAtTheirRecordOffsets) {
  makeRoute(2);
  projectSettings.currentPoint[0] = 1;
  struct Case {
    double rate;
    int preset, inKind, inFrames, outKind, outFrames;
  } cases[] = {{25.0, 2, 1, 50, 1, 50},   {29.97, 2, 1, 60, 1, 60}, {25.0, 9, 2, 25, 0, 0},
               {12.5, 1, 1, 12, 1, 12},   {25.0, 0, 0, 0, 0, 0},    {25.0, 12, 3, 50, 0, 0}};
  for (const Case& c : cases) {
    // The rate has to be set before the presets, which turn their lengths into whole frames when
    // applied. Preset 2 gives 50 frames at 25 and 60 at 29.97, where two seconds would be 59.94;
    // preset 1 gives 12 at 12.5.
    projectSettings.frameRate = c.rate;
    setStopoverObjectTransition(c.preset);
    setStopoverTextTransition(c.preset);
    const auto bytes = savedBytes();
    EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 362), c.inKind) << c.preset;
    EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 360), c.inFrames) << c.preset;
    EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 368), c.outKind) << c.preset;
    EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 366), c.outFrames) << c.preset;
    EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 2150), c.inKind) << c.preset;
    EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 2154), c.inFrames) << c.preset;
  }
  setStopoverObjectTransition(13);  // no such preset
  // The 3 is left from preset 12, the last case of the loop.
  EXPECT_EQ(waypoints[0][1]->stopoverFadeInKind, 3);

  setStopoverObjectEffect(4);
  setStopoverObjectEffect(1);  // clears the scale of preset 4
  setStopoverTextEffect(3);
  auto bytes = savedBytes();
  EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 2206), 1);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 2208), 150);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 2260), 0);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 2274), 1);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 2278), 5000);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 2280), 1);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 2284), 50);
  setStopoverTextEffect(6);
  // The earlier bytes are a snapshot, so the project is saved again to see the new text effect.
  bytes = savedBytes();
  EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 2274), 0);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(1) + 2206), 1);  // the object's effect stays
}

TEST_F(RouteProject, PoolObjectNamesNeverLeaveTheCatalogue) {
  auto refOf = [](const char16_t* pack, const char16_t* object) {
    // The zeroed record supplies the ends of both names, since the copies below bring no
    // terminating zero.
    PoolObjectRef ref{};
    std::u16string p(pack), o(object);
    std::copy(p.begin(), p.end(), ref.packName);
    std::copy(o.begin(), o.end(), ref.objectName);
    return ref;
  };
  // An empty reference means that no object is chosen: it gives null without a message, unlike a
  // name that cannot be loaded.
  EXPECT_EQ(loadPoolObject(refOf(u"", u""), 0), nullptr);
  EXPECT_TRUE(shownMessages().empty());
  // Dots or a slash in a name could lead a path out of the catalogue, so such names end like a
  // missing object, with null and message 30.
  for (auto ref : {refOf(u"..", u"evil"), refOf(u"pack", u"../../etc"), refOf(u"a/b", u"c"),
                   refOf(u"pack", u"missing")}) {
    EXPECT_EQ(loadPoolObject(ref, 0), nullptr);
    ASSERT_FALSE(shownMessages().empty());
    EXPECT_EQ(shownMessages().back(), 30);
  }
  regionPackNames = {u"Region Alps"};
  EXPECT_TRUE(isRegionPackName(u"Region Alps"));
  // The whole name has to match; neither a longer name nor a mere beginning counts.
  EXPECT_FALSE(isRegionPackName(u"Region Alps 2"));
  EXPECT_FALSE(isRegionPackName(u"Region"));
  // The list is shared, so it is emptied for the tests that follow.
  regionPackNames.clear();
}

TEST_F(RouteProject, LineBodiesFollowTheirSlot) {
  const int32_t tube = allocLineStyleSlot();
  const int32_t objects = allocLineStyleSlot();
  ASSERT_GE(tube, 0);
  ASSERT_GE(objects, 0);
  applyLineStylePreset(tube, 0, 1000);
  applyLineStylePreset(objects, 7, 1000);
  // The colour has to be in place before the rebuild, which hands it to the bodies.
  projectSettings.lineStyleColor1[tube] = 0xff123456;
  rebuildLineStyleSlot(tube);
  rebuildLineStyleSlot(objects);
  for (int r = 0; r < 10; ++r) {
    // Each table holds ten blocks of 50 slots, so one slot recurs at a distance of 50: slot 2 is
    // found at 2, 52, 102 and so on.
    TLV::Itinerary::StyleImplementation* own = lineBodies[0][tube + 50 * r];
    ASSERT_NE(own, nullptr) << r;
    EXPECT_EQ(own->curveSegments, 1u);
    EXPECT_EQ(own->patternColorA, 0xff123456u);
    // The scale is the root of 1000 less the root of the spacing, plus 0.1. Preset 0 sets a
    // spacing of 250, so 31.62 - 15.81 + 0.1 gives about 15.91.
    EXPECT_NEAR(own->uvScale[0], 31.622776601683793 - std::sqrt(250.0) + 0.1, 1e-5);
    EXPECT_EQ(lineBodies[1][tube + 50 * r], nullptr);
    ASSERT_NE(lineBodies[2][tube + 50 * r], nullptr);
    EXPECT_EQ(lineBodies[2][tube + 50 * r]->patternColorA, projectSettings.lineProgressionColor);
    ASSERT_NE(lineBodies[1][objects + 50 * r], nullptr);
    EXPECT_EQ(lineBodies[1][objects + 50 * r]->curveSegments, 0u);
    // The style id is the table index plus 1001: slot 2 in block 3 has index 152 and id 1153.
    EXPECT_EQ(lineBodies[1][objects + 50 * r]->styleId, objects + 50 * r + 1001);
  }
  EXPECT_NE(defaultLineBodies[0], nullptr);  // built with slot 0
  freeLineStyleSlot(tube);
  freeLineStyleSlot(objects);
}
