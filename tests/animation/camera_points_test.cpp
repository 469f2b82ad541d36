/*
 * Checks how camera points are inserted, appended, deleted, queried by frame and pasted. The
 * functions under test take their input from globals, so a test sets playPosition, and where
 * needed the camera values, before each call and then reads the key tracks and waypoints. Arrival
 * frames follow from adding up section lengths and stops, which is what most of the numbers below
 * verify. The fixture clears the project before and after each test, so every test starts with an
 * empty track.
 */
#include "animation_fixture.h"

using CameraPoints = AnimationTest;

namespace {
// Arrival frame of every camera point, from the point-by-point query.
std::vector<int32_t> arrivalFrames() {
  std::vector<int32_t> frames;
  // The query answers for the current point, so the selection is moved along the track and put
  // back afterwards; the calling test sees no change.
  const int32_t kept = projectSettings.currentPoint[cameraTrackSlot];
  for (int32_t i = 0; i < cameraPointCount(); ++i) {
    projectSettings.currentPoint[cameraTrackSlot] = i;
    frames.push_back(currentCameraPointFrame());
  }
  projectSettings.currentPoint[cameraTrackSlot] = kept;
  return frames;
}
}  // namespace

TEST_F(CameraPoints, AnEmptyTrackStartsOnlyByInsertingAtZero) {
  EXPECT_EQ(appendCameraPoint(1, 0), 0);
  EXPECT_EQ(cameraPointCount(), 0);
  EXPECT_EQ(insertCameraPoint(-1, 1, 0), 0);
  // The point takes over the play position as the length of its section, so 40 here must come back
  // as stageFrames.
  playPosition = 40;
  cameraLongitude = 11.5;
  cameraDistance = 12345;
  ASSERT_EQ(insertCameraPoint(0, 1, 0), 1);
  ASSERT_EQ(cameraPointCount(), 1);
  for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(keyTracks[cameraTrackSlot].tracks[t].count, 1);
  const Waypoint* w = waypoints[cameraTrackSlot][0];
  EXPECT_EQ(w->stageFrames, 40);
  EXPECT_EQ(w->stageEnd, 1);
  EXPECT_EQ(w->lineSize, 1000);
  EXPECT_EQ(keyTracks[cameraTrackSlot].tracks[2].keys[0].value, 11.5);
  EXPECT_EQ(keyTracks[cameraTrackSlot].tracks[4].keys[0].value, 12345);
  EXPECT_EQ(keyTracks[cameraTrackSlot].tracks[4].keys[0].kind, keyLinear);
  EXPECT_EQ(keyTracks[cameraTrackSlot].tracks[8].keys[0].value, 100);
  EXPECT_EQ(projectSettings.currentPoint[cameraTrackSlot], 0);
  EXPECT_EQ(cameraPointSelection[0], 1);
}

TEST_F(CameraPoints, TheTableHoldsAtMost2500Points) {
  ASSERT_EQ(insertCameraPoint(0, 0, 0), 1);
  // One insert and 2498 appends make 2499 points, which leaves room for exactly one more. Both
  // append and insert must then refuse with 0 and leave the count alone.
  for (int i = 1; i < 2499; ++i) ASSERT_EQ(appendCameraPoint(0, i), 1) << i;
  EXPECT_EQ(appendCameraPoint(0, 0), 1);  // the 2,500th
  EXPECT_EQ(cameraPointCount(), 2500);
  EXPECT_EQ(appendCameraPoint(0, 0), 0);
  EXPECT_EQ(insertCameraPoint(3, 0, 0), 0);
  deleteCameraPoint(0);
  EXPECT_EQ(cameraPointCount(), 2499);
}

TEST_F(CameraPoints, InsertingAndDeletingKeepsLaterArrivalFrames) {
  playPosition = 100;
  ASSERT_EQ(insertCameraPoint(0, 1, 0), 1);
  playPosition = 300;
  ASSERT_EQ(appendCameraPoint(1, 0), 1);
  EXPECT_EQ(arrivalFrames(), (std::vector<int32_t>{100, 300}));

  cameraPointStop = 0;
  // Inserting at 200 splits the 200-frame section into 100 + 100, and deleting joins it to 200
  // again, so the last arrival stays at 300.
  playPosition = 200;
  ASSERT_EQ(insertCameraPoint(1, 1, 0), 1);
  EXPECT_EQ(arrivalFrames(), (std::vector<int32_t>{100, 200, 300}));
  deleteCameraPoint(1);
  EXPECT_EQ(arrivalFrames(), (std::vector<int32_t>{100, 300}));
  EXPECT_EQ(waypoints[cameraTrackSlot][1]->stageFrames, 200);

  // With a stop the later section keeps its 100 frames, and the last point moves by the stop: 200
  // + 30 + 100 = 330.
  cameraPointStop = 30;
  playPosition = 200;
  ASSERT_EQ(insertCameraPoint(1, 1, 0), 1);
  EXPECT_EQ(arrivalFrames(), (std::vector<int32_t>{100, 200, 330}));
}

TEST_F(CameraPoints, DeletingTheFirstOfTwoGivesItsSectionToTheNext) {
  playPosition = 100;
  insertCameraPoint(0, 1, 0);
  playPosition = 250;
  appendCameraPoint(1, 0);
  deleteCameraPoint(0);
  ASSERT_EQ(cameraPointCount(), 1);
  // The sections were 100 and 150 frames; the survivor gets their sum and still arrives at 250.
  EXPECT_EQ(waypoints[cameraTrackSlot][0]->stageFrames, 250);
  deleteCameraPoint(0);
  EXPECT_EQ(cameraPointCount(), 0);
  deleteCameraPoint(0);  // empty: nothing
  EXPECT_EQ(currentCameraPointFrame(), 0);
}

TEST_F(CameraPoints, ArrivalQueriesMissInsideSectionsAndStops) {
  playPosition = 100;
  insertCameraPoint(0, 1, 0);
  waypoints[cameraTrackSlot][0]->stopFrames = 20;
  playPosition = 300;
  appendCameraPoint(1, 0);  // the new section ends at 300, after point 0's stop
  // 300 less the arrival at 100 and the stop of 20 leaves 180.
  EXPECT_EQ(waypoints[cameraTrackSlot][1]->stageFrames, 180);
  EXPECT_EQ(cameraPointEndingAt(100), 0);
  EXPECT_EQ(cameraPointEndingAt(110), -1);  // inside the stop
  EXPECT_EQ(cameraPointEndingAt(200), -1);  // inside a section
  EXPECT_EQ(cameraPointEndingAt(300), 1);
  EXPECT_EQ(cameraPointEndingAt(320), -1);
  // One frame past point 0's arrival the answer is already the next point, 1. Beyond the last
  // arrival it equals the point count, 2, which is not a valid index.
  playPosition = 101;
  EXPECT_EQ(cameraPointAtCurrentFrame(), 1);
  playPosition = 1000;
  EXPECT_EQ(cameraPointAtCurrentFrame(), 2);
}

TEST_F(CameraPoints, ASupportingPointsStopAddsNothing) {
  playPosition = 100;
  insertCameraPoint(0, 0, 0);
  // The 77 frames must not show up in the result: the arrivals stay 100 and 100 + 100 = 200.
  waypoints[cameraTrackSlot][0]->stopFrames = 77;
  playPosition = 200;
  appendCameraPoint(0, 0);
  EXPECT_EQ(arrivalFrames(), (std::vector<int32_t>{100, 200}));
}

TEST_F(CameraPoints, SingleSunTimeMakesTheShownTimeTheWholeFilms) {
  projectSettings.singleSunTime = 1;
  sunTimeMinute = 615;
  sunTimeDay = 200;
  sunTimeYear = 2020;
  insertCameraPoint(0, 1, 0);
  EXPECT_EQ(projectSettings.sunStartMinute, 615);
  EXPECT_EQ(projectSettings.sunArrivalMinute, 615);
  EXPECT_EQ(projectSettings.sunStartDay, 200);
  EXPECT_EQ(projectSettings.sunArrivalYear, 2020);
}

TEST_F(CameraPoints, PastingIntoSelectedPointsTransfersOnlyTheMaskedValues) {
  playPosition = 10;
  insertCameraPoint(0, 1, 0);
  for (int i = 1; i < 3; ++i) {
    playPosition = 10 * (i + 1);
    appendCameraPoint(1, 0);
  }
  // Dummy previews make it visible which points a paste invalidates: the two targets lose theirs,
  // while the source keeps its own.
  for (int i = 0; i < 3; ++i) cameraPointPreviews[i] = static_cast<uint8_t*>(std::malloc(16));
  projectSettings.mainTab = 3;
  cameraDistance = 777;
  cameraPitch = 55;
  selectCameraPoint(0);
  copyCameraPoint();
  EXPECT_EQ(pointClipboard.kind, 1);
  cameraPointSelection[1] = 1;
  cameraPointSelection[2] = 1;
  // The source is deselected so that points 1 and 2 alone are targets.
  cameraPointSelection[0] = 0;
  preferences.cameraPasteMask = 1 << 5;  // "Camera zoom"
  pasteCameraPointSettings();
  EXPECT_EQ(keyTracks[cameraTrackSlot].tracks[4].keys[1].value, 777);
  EXPECT_EQ(keyTracks[cameraTrackSlot].tracks[4].keys[2].value, 777);
  // The pitch differs from the points' own as well, but its bit is not in the mask, so 55 must not
  // arrive.
  EXPECT_NE(keyTracks[cameraTrackSlot].tracks[5].keys[1].value, 55);
  EXPECT_NE(cameraPointPreviews[0], nullptr);
  EXPECT_EQ(cameraPointPreviews[1], nullptr);
  EXPECT_EQ(cameraPointPreviews[2], nullptr);
  // Off the Camera tab a camera paste does nothing.
  projectSettings.mainTab = 0;
  cameraDistance = 1;
  pasteCameraPointSettings();
  EXPECT_EQ(keyTracks[cameraTrackSlot].tracks[4].keys[1].value, 777);
  // The mask belongs to the preferences, which the fixture's clearProject() does not assign
  // itself, so the test puts it back.
  preferences.cameraPasteMask = -1;
}

TEST_F(CameraPoints, PastedSunTimesAreIgnoredWithOneSunTime) {
  playPosition = 10;
  insertCameraPoint(0, 1, 0);
  playPosition = 20;
  appendCameraPoint(1, 0);
  projectSettings.mainTab = 3;
  selectCameraPoint(0);
  waypoints[cameraTrackSlot][0]->sunMinute = 999;
  copyCameraPoint();
  selectCameraPoint(1);
  waypoints[cameraTrackSlot][1]->sunMinute = 5;
  projectSettings.singleSunTime = 1;
  // Sets bits 9, 10 and 11; the assertions below follow the minute.
  preferences.cameraPasteMask = 7 << 9;
  pasteCameraPointSettings();
  EXPECT_EQ(waypoints[cameraTrackSlot][1]->sunMinute, 5);
  // The same paste is repeated with just this flag changed, so the flag alone accounts for 5
  // staying the first time and 999 arriving the second.
  projectSettings.singleSunTime = 0;
  pasteCameraPointSettings();
  EXPECT_EQ(waypoints[cameraTrackSlot][1]->sunMinute, 999);
  preferences.cameraPasteMask = -1;
}
