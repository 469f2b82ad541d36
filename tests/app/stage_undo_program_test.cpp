// Undo of stages and appended points in the whole program under Xvfb, driven like a user: the
// stage added, points clicked on the globe, another stage chosen in the stage list, Ctrl+Z; the
// stage table and the points are read back from the saved project.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/text.h"
#include "tests/app/program_driver.h"
#include "tests/app/program_project_file.h"

using namespace program_test;

namespace {

// The 3D view of the default 1024 x 720 window.
constexpr int viewLeft = 10, viewTop = 42, viewW = 654, viewH = 367;
constexpr int cx = viewLeft + viewW / 2, cy = viewTop + viewH / 2;
// Saved project: the settings block, then slot 0's point count, records and keys.
constexpr size_t slot0 = 151936;
constexpr size_t routeStageCount = 0x4da4, routeStageStarts = 0x4dcc;
constexpr size_t easyStageCount = 0xc58, easyStageStarts = 0xdba;

int32_t pointCount(const std::vector<unsigned char>& b) { return valueAt<int32_t>(b, slot0); }
// Key i of track `track` of slot 0 with n points: its value and kind.
double keyValue(const std::vector<unsigned char>& b, int n, int track, int i) {
  return valueAt<double>(b, slot0 + 4 + 2304u * n + 24u * (n * track + i) + 8);
}
int32_t keyKind(const std::vector<unsigned char>& b, int n, int track, int i) {
  return valueAt<int32_t>(b, slot0 + 4 + 2304u * n + 24u * (n * track + i) + 16);
}

// The first waypoints of stages 0 .. count (the last entry: the route's last point).
std::vector<int> stageStarts(const std::vector<unsigned char>& b, size_t countAt, size_t startsAt) {
  std::vector<int> v;
  const int count = valueAt<int16_t>(b, countAt);
  for (int s = 0; s <= count && s <= 200; ++s) v.push_back(valueAt<int16_t>(b, startsAt + 2 * s));
  return v;
}

// A route in slot 0 of `n` supporting points along latitude 45 (a stopover start, the last
// point ending the stage), every point with its own id and the stage table to match.
void writeRoute(int n, uint8_t easyAssistMode) {
  resetProjectDefaults();
  ProjectSettings& p = projectSettings;
  p.easyAssistMode = easyAssistMode;
  for (int i = 0; i < n; ++i) {
    Waypoint* w = allocateWaypoint();
    w->stopover = uint8_t(i == 0);
    w->stageEnd = uint8_t(i == n - 1);
    w->pointId = i + 1;
    waypoints[0][i] = w;
    const double longitude = 10.0 + 0.4 * i, latitude = 45.0 + 0.1 * (i % 2);
    for (int t = 0; t < kTrackCount; ++t) {
      keyTracks[0].tracks[t].keys[i] = TrackKey{20000.0 * i / (n - 1), 0.0, keyLinear, {}};
      keyTracks[0].tracks[t].count = i + 1;
    }
    for (int t : {0, 2}) keyTracks[0].tracks[t].keys[i].value = longitude;
    for (int t : {1, 3}) keyTracks[0].tracks[t].keys[i].value = latitude;
    keyTracks[0].tracks[4].keys[i].value = 1000000.0;
    keyTracks[0].tracks[8].keys[i].value = 100.0;
  }
  p.nextPointId = n + 1;
  p.routeExists[0] = 1;
  for (int s = 1; s <= 200; ++s) p.routeStages.stageFirstPoint[0][s] = int16_t(n - 1);
  if (easyAssistMode == 1)
    for (int s = 1; s <= 50; ++s) p.easyAssistStages.easyStageFirstPoint[s] = int16_t(n - 1);
}

void moveTo(unsigned long window, int x, int y) {
  xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
          std::to_string(y));
  sleepMs(80);  // the pointer's pace, as a hand moves it
}

// Opens a stage list (showing its row `shown`) with a click and picks row `row` with a second
// click once the list's rows have opened over and around it.
void chooseRow(unsigned long window, const Place& list, int shown, int row) {
  const int top = list.y + list.height * (row - shown);
  const std::vector<uint32_t> closed = windowPixels(window, list.x, top, list.width, list.height);
  ASSERT_FALSE(closed.empty());
  clickAt(window, list.centreX(), list.centreY());
  ASSERT_TRUE(waitForRegionChange(window, list.x, top, list.width, list.height, closed, 20000))
      << "the list does not open";
  clickAt(window, list.centreX(), top + list.height / 2);
  ASSERT_TRUE(waitForStillPanel(window));
}

// A click on a control of the main window, handled once the side panel has come to rest and
// the view too (a new stage lets the camera fly to its first point).
void clickMain(unsigned long window, const ReportedDialog& controls, int id) {
  clickControl(window, controls, id);
  ASSERT_TRUE(waitForStillPanel(window));
  ASSERT_TRUE(waitForStill(window, viewLeft, viewTop, viewW, viewH, 120000, 1500));
}

// A click on the globe that appends a point; the view at rest again after the flight to it.
void clickGlobe(unsigned long window, int x, int y) {
  ASSERT_TRUE(clickAndWaitForStill(window, x, y, viewLeft, viewTop, viewW, viewH));
}

void undoKeys(unsigned long window, int times) {
  moveTo(window, cx, cy);
  for (int i = 0; i < times; ++i) {
    xdotool("key ctrl+z");
    sleepMs(200);  // the keys a typist's pace apart; the save that follows waits for their effect
  }
}

// Saves with the bottom bar's button and returns the file's bytes once it has been replaced
// (the program takes the button after the keys and clicks before it).
std::vector<unsigned char> save(unsigned long window, const std::string& project) {
  std::remove(project.c_str());
  clickAt(window, 92 + 14, 682 + 14);
  EXPECT_TRUE(waitUntil([&] { return fileExists(project); }, 120000)) << "no save";
  return fileBytes(project);
}

// Opens the project and waits for its first frame, the view at rest, and the controls' places.
unsigned long openAndSettle(Program& program, const std::string& project, const std::string& name,
                            ReportedDialog& controls) {
  const unsigned long window = startOnProjectInMemory(program, project, name);
  if (!window) return 0;
  if (!program.waitForDialog("maincontrols", 0, controls, startTimeoutMs)) return 0;
  if (!waitForStill(window, viewLeft, viewTop, viewW, viewH, 120000, 1500)) return 0;
  if (!waitForStillPanel(window)) return 0;
  return window;
}

}  // namespace

TEST(StageUndoProgram, UndoingAStageAddedWhileAnotherIsChosenKeepsEveryPoint) {
  Program program("stage_undo_expert");
  const std::string project = program.dataFolder() + "/Stages.prj";
  writeRoute(6, 0);
  ReportedDialog controls;
  const unsigned long window = openAndSettle(program, project, "Stages", controls);
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(controls.controls.count(7000) && controls.controls.count(7002));

  ASSERT_NO_FATAL_FAILURE(clickMain(window, controls, 7002));  // Add stage
  ASSERT_NO_FATAL_FAILURE(clickGlobe(window, cx + 60, cy + 50));
  ASSERT_NO_FATAL_FAILURE(clickGlobe(window, cx + 60, cy - 50));
  ASSERT_NO_FATAL_FAILURE(clickMain(window, controls, 7002));  // Stage 3, empty
  std::vector<unsigned char> b = save(window, project);
  ASSERT_EQ(pointCount(b), 8) << program.output();
  ASSERT_EQ(stageStarts(b, routeStageCount, routeStageStarts), (std::vector<int>{0, 5, 7, 7}));
  settledScreenshot(window, "stage_undo_expert_three_stages.png");

  ASSERT_NO_FATAL_FAILURE(chooseRow(window, controls.controls.at(7000), 2, 1));  // "Stage 2"
  b = save(window, project);
  ASSERT_EQ(valueAt<int16_t>(b, 0x4db8), 1) << "Stage 2 chosen";
  undoKeys(window, 1);
  b = save(window, project);
  EXPECT_EQ(pointCount(b), 8);
  EXPECT_EQ(stageStarts(b, routeStageCount, routeStageStarts), (std::vector<int>{0, 5, 7}));
  settledScreenshot(window, "stage_undo_expert_undone.png");

  // The two points and the second stage come back off in turn.
  undoKeys(window, 3);
  b = save(window, project);
  EXPECT_EQ(pointCount(b), 6);
  EXPECT_EQ(stageStarts(b, routeStageCount, routeStageStarts), (std::vector<int>{0, 5}));
  program.kill(15);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

TEST(StageUndoProgram, RoviZidizoUndoWithTheFirstStageChosenKeepsTheFirstStage) {
  Program program("stage_undo_easy");
  const std::string project = program.dataFolder() + "/Sections.prj";
  writeRoute(4, 1);
  ReportedDialog controls;
  const unsigned long window = openAndSettle(program, project, "Sections", controls);
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(controls.controls.count(5000) && controls.controls.count(5001));

  ASSERT_NO_FATAL_FAILURE(clickMain(window, controls, 5001));  // "+"
  ASSERT_NO_FATAL_FAILURE(clickGlobe(window, cx + 60, cy + 50));
  ASSERT_NO_FATAL_FAILURE(clickGlobe(window, cx + 60, cy - 50));
  std::vector<unsigned char> b = save(window, project);
  ASSERT_EQ(pointCount(b), 6) << program.output();
  ASSERT_EQ(stageStarts(b, easyStageCount, easyStageStarts), (std::vector<int>{0, 3, 5}));

  ASSERT_NO_FATAL_FAILURE(chooseRow(window, controls.controls.at(5000), 1, 0));  // "Stage 1"
  b = save(window, project);
  ASSERT_EQ(valueAt<int16_t>(b, 0xc5a), 0) << "Stage 1 chosen";
  // The first undo takes the last point off the second stage; its boundary stays.
  undoKeys(window, 1);
  b = save(window, project);
  EXPECT_EQ(pointCount(b), 5);
  EXPECT_EQ(stageStarts(b, easyStageCount, easyStageStarts), (std::vector<int>{0, 3, 4}));
  undoKeys(window, 2);
  b = save(window, project);
  EXPECT_EQ(pointCount(b), 4);
  EXPECT_EQ(stageStarts(b, easyStageCount, easyStageStarts), (std::vector<int>{0, 3}));
  settledScreenshot(window, "stage_undo_easy_undone.png");
  program.kill(15);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

TEST(StageUndoProgram, ExtendedCameraUndoOfAnAppendedPointGivesTheLastPointItsValuesBack) {
  Program program("stage_undo_extended");
  const std::string project = program.dataFolder() + "/Extended.prj";
  writeRoute(8, 0);
  projectSettings.cameraMode = 5;
  keyTracks[0].tracks[4].keys[7].value = 12032046.55;
  keyTracks[0].tracks[5].keys[7].value = 30.0;
  keyTracks[0].tracks[6].keys[7].value = 20.0;
  ReportedDialog controls;
  const unsigned long window = openAndSettle(program, project, "Extended", controls);
  ASSERT_NE(window, 0u) << program.output();
  std::vector<unsigned char> before = save(window, project);
  ASSERT_EQ(pointCount(before), 8) << program.output();
  ASSERT_DOUBLE_EQ(keyValue(before, 8, 4, 7), 12032046.55);

  ASSERT_NO_FATAL_FAILURE(clickGlobe(window, cx + 60, cy + 50));
  std::vector<unsigned char> b = save(window, project);
  ASSERT_EQ(pointCount(b), 9) << program.output();
  undoKeys(window, 1);
  b = save(window, project);
  ASSERT_EQ(pointCount(b), 8);
  for (int t = 2; t <= 7; ++t) {
    SCOPED_TRACE(t);
    EXPECT_DOUBLE_EQ(keyValue(b, 8, t, 7), keyValue(before, 8, t, 7));
    EXPECT_EQ(keyKind(b, 8, t, 7), keyKind(before, 8, t, 7));
  }
  program.kill(15);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}
