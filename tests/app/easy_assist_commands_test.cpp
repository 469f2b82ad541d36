// The Rovi Zidizo commands on a main window in memory: sections from places and GPS tracks,
// the section list's limits, the camera column and the switch to Expert mode, checked on the
// data model and on the bytes of the saved project.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/wiring/layer_wiring.h"
#include "animation/animation.h"
#include "animation/camera_points.h"
#include "app/app.h"
#include "app/easy_assist_commands.h"
#include "app/tab_commands.h"
#include "catalogues/place_selection.h"
#include "globe/earth.h"
#include "gui/toolkit.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/pages/pages.h"
#include "model/free_objects.h"
#include "model/model_hooks.h"
#include "model/preferences.h"
#include "model/project_file.h"
#include "model/project_reset.h"
#include "model/route_slots.h"
#include "model/undo.h"
#include "platform/text.h"
#include "routes/easy_assist_stages.h"
#include "routes/gps_route_import.h"
#include "routes/route_editing.h"
#include "routes/route_objects.h"
#include "scene/scene.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

constexpr std::size_t kSlot0 = 151936;
inline std::size_t recordAt(int i) { return kSlot0 + 4 + 2304u * i; }

template <typename T>
T at(const std::vector<uint8_t>& bytes, std::size_t offset) {
  T v{};
  if (offset + sizeof(T) <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof(T));
  return v;
}

std::vector<int32_t> messages;
std::vector<int32_t> answers;  // answers of the next message boxes (1 when none is left)
PlaceSelection place{};
bool placeChosen = true;
std::u16string chosenFile;

int32_t fakeMessage(int32_t text, int32_t) {
  messages.push_back(text);
  if (answers.empty()) return 1;
  const int32_t a = answers.front();
  answers.erase(answers.begin());
  return a;
}
PlaceSelection* fakePlace(int32_t, int32_t*) { return placeChosen ? &place : nullptr; }
int32_t fakeFile(int32_t, std::u16string& path, int32_t) {
  if (chosenFile.empty()) return 0;
  path = chosenFile;
  return 1;
}

class EasyAssistCommands : public MainWindowFixture {
 protected:
  static void SetUpTestSuite() {
    MainWindowFixture::SetUpTestSuite();
    earth = openGlobeWithoutViewer();
    registerEasyAssistPanel();
  }
  static void TearDownTestSuite() {
    closeGlobeWithoutViewer();
    earth = nullptr;
  }
  void SetUp() override {
    resetModelHooks();
    resetUndoHooks();
    resetRouteEditingHooks();
    registerRouteEditingServices();
    registerUndoServices();
    resetEasyAssistDialogs();
    modelHooks.showMessageBox = fakeMessage;
    modelHooks.fileDialog = fakeFile;
    easyAssistDialogs.message = fakeMessage;
    easyAssistDialogs.placeSearch = fakePlace;
    messages.clear();
    answers.clear();
    placeChosen = true;
    chosenFile.clear();
    placeTextWanted = 0;
    preferences = Preferences();
    projectSettings.easyAssistMode = 1;
    projectSettings.frameRate = 25.0;
    MainWindowFixture::SetUp();
    projectSettings.easyAssistMode = 1;
    projectSettings.frameRate = 25.0;
    gpsOptimiseText = u"2500";
    pushUndo(kUndoClearHistory);
    folder = std::filesystem::temp_directory_path() / ("tlv_easy_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    deleteAllRoutes();
    MainWindowFixture::TearDown();
    std::filesystem::remove_all(folder);
  }

  static void release(ControlId id) { ASSERT_TRUE(onEasyAssistCommand(Button, id)); }
  static void toggle(ControlId id, int32_t value) {
    setControlValue(mainControls, id, value);
    ASSERT_TRUE(onEasyAssistCommand(Toggle, id));
  }
  static void choose(ControlId id, int32_t entry) {
    selectComboValue(mainControls, id, entry);
    ASSERT_TRUE(onEasyAssistCommand(Combo, id));
  }
  // Appends the place at (longitude, latitude) through the place-database button.
  static void addPlace(double longitude, double latitude) {
    place.longitude = static_cast<float>(longitude);
    place.latitude = static_cast<float>(latitude);
    release(5007);
  }

  std::vector<uint8_t> savedBytes() {
    const std::string path = (folder / "easy.prj").string();
    EXPECT_EQ(writeProjectFile(platform::utf8ToUtf16(path)), 0);
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  // A GPX file of track segments, each a list of (latitude, longitude).
  std::u16string writeGpx(const std::vector<std::vector<std::pair<double, double>>>& segments) {
    const std::string path = (folder / "trip.gpx").string();
    std::ofstream out(path);
    out << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\"><trk>";
    for (const auto& segment : segments) {
      out << "<trkseg>";
      for (const auto& p : segment)
        out << "<trkpt lat=\"" << p.first << "\" lon=\"" << p.second << "\"></trkpt>";
      out << "</trkseg>";
    }
    out << "</trk></gpx>\n";
    return platform::utf8ToUtf16(path);
  }

  static EasyAssistStages& table() { return projectSettings.easyAssistStages; }
  static int count() { return slotPointCount(0); }

  static TLV::Earth* earth;
  std::filesystem::path folder;
};
TLV::Earth* EasyAssistCommands::earth = nullptr;

std::vector<std::pair<double, double>> line(int n, double latitude, double longitude) {
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < n; ++i) points.push_back({latitude + 0.01 * i, longitude + 0.02 * i});
  return points;
}

}  // namespace

TEST_F(EasyAssistCommands, SectionsAreAddedAfterTheirPointsAndOnlyTheLastIsDeleted) {
  // A new project: the one section has no point besides its start, so adding does nothing.
  release(5001);
  EXPECT_EQ(table().easyStageCount, 1);
  EXPECT_EQ(undoCount, 0);

  addPlace(10.0, 45.0);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 16);
  EXPECT_LT(waypoints[0][0]->lineStyleSlot, kLineStyleSlots);
  addPlace(11.0, 46.0);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 19);
  EXPECT_EQ(waypoints[0][1]->stopover, 1);

  release(5001);
  EXPECT_EQ(table().easyStageCount, 2);
  EXPECT_EQ(table().easyStageCurrent, 1);
  EXPECT_EQ(table().easyStageFirstPoint[1], 1);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 17);
  // The new section holds only its start point: a further one is not added.
  release(5001);
  EXPECT_EQ(table().easyStageCount, 2);
  addPlace(12.0, 47.0);
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(table().easyStageFirstPoint[2], 2);
  EXPECT_EQ(table().easyStageCurrent, 1);

  // Choosing section 1 of the list makes its start current; delete refuses a section that is
  // not the last one.
  choose(5000, 0);
  EXPECT_EQ(table().easyStageCurrent, 0);
  EXPECT_EQ(projectSettings.currentPoint[0], 0);
  messages.clear();
  release(5002);
  EXPECT_EQ(messages, std::vector<int32_t>{929});
  EXPECT_EQ(table().easyStageCount, 2);

  choose(5000, 1);
  release(5002);
  EXPECT_EQ(table().easyStageCount, 1);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(undoCount, 0);  // code 313 empties the history

  // The only section takes the whole project: question 411 first, and No keeps everything.
  const std::vector<uint8_t> before = savedBytes();
  messages.clear();
  answers = {2};
  release(5002);
  EXPECT_EQ(messages, std::vector<int32_t>{411});
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(savedBytes(), before);

  // Yes empties it as one step that undo takes back whole.
  answers = {1};
  release(5002);
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(table().easyStageCount, 1);
  ASSERT_EQ(undoCount, 1);
  EXPECT_EQ(undoHistory[0].action, kUndoProjectReset);
  undoLastStep();
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(savedBytes(), before);
  EXPECT_EQ(undoCount, 0);

  // "Do not show again" (9) is remembered with the Expert panel's question of a route reset.
  answers = {9};
  release(5002);
  EXPECT_EQ(count(), 0);
  EXPECT_TRUE(preferences.suppressedQuestions & kAskResetRoute);
  undoLastStep();
  EXPECT_EQ(count(), 2);
  messages.clear();
  release(5002);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(count(), 0);

  // An empty project has nothing to lose: no question.
  preferences.suppressedQuestions = 0;
  release(5002);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(table().easyStageCount, 1);
}

TEST_F(EasyAssistCommands, AThreeSegmentTrackBecomesThreeSectionsWithTheStopTimes) {
  table().easyStageDuration[0] = 300;
  projectSettings.easyAssistStopSeconds = 2;
  chosenFile = writeGpx({line(4, 45.0, 10.0), line(3, 45.1, 10.1), line(3, 45.2, 10.2)});
  release(5011);
  ASSERT_EQ(table().easyStageCount, 3);
  EXPECT_EQ(table().easyStageCurrent, 2);
  // Each later section starts at the last point of the one before.
  EXPECT_EQ(table().easyStageFirstPoint[0], 0);
  EXPECT_EQ(table().easyStageFirstPoint[1], 4);
  EXPECT_EQ(table().easyStageFirstPoint[2], 7);
  EXPECT_EQ(count(), 10);
  EXPECT_EQ(table().easyStageDuration[1], 300);
  EXPECT_EQ(table().easyStageDuration[2], 300);
  EXPECT_EQ(projectSettings.currentPoint[0], 7);
  EXPECT_EQ(undoCount, 0);

  const std::vector<uint8_t> bytes = savedBytes();
  // Two seconds of stop at 25 fps at every section boundary; the route's end closes the last
  // section with its duration.
  EXPECT_EQ(at<uint16_t>(bytes, recordAt(0) + 8), 50);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(0) + 4), 1);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(0) + 14), 1);
  for (int i : {1, 2, 3, 5, 6, 8}) EXPECT_EQ(at<int16_t>(bytes, recordAt(i) + 4), 0) << i;
  EXPECT_EQ(at<uint8_t>(bytes, recordAt(9) + 2192), 1);
  EXPECT_EQ(at<int32_t>(bytes, recordAt(9) + 2188), 300);
  EXPECT_EQ(at<uint16_t>(bytes, recordAt(9) + 8), 50);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(9) + 14), 0);

  // Read back, the points keep the section ends and stops of the stage list (not those of the
  // Expert stage table, which the simple mode leaves unused).
  resetProjectDefaults();
  ASSERT_EQ(loadProject(platform::utf8ToUtf16((folder / "easy.prj").string()), 0), 0);
  ASSERT_EQ(count(), 10);
  for (int i : {4, 7, 9}) {
    EXPECT_EQ(waypoints[0][i]->stageEnd, 1) << i;
    EXPECT_EQ(waypoints[0][i]->stageFrames, 300) << i;
  }
  EXPECT_EQ(waypoints[0][4]->stopFrames, 50);
}

TEST_F(EasyAssistCommands, ATenPointTrackIsAppliedAsOneSection) {
  projectSettings.easyAssistStopSeconds = 2;
  chosenFile = writeGpx({line(10, 45.0, 10.0)});
  release(5011);
  ASSERT_EQ(count(), 10);
  const std::vector<uint8_t> bytes = savedBytes();
  EXPECT_EQ(at<uint16_t>(bytes, recordAt(0) + 8), 50);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(0) + 4), 1);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(0) + 14), 1);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(at<int16_t>(bytes, recordAt(i) + 4), 0) << i;
  EXPECT_EQ(recordAt(9), 172676u);
  EXPECT_EQ(at<uint8_t>(bytes, recordAt(9) + 2192), 1);
  EXPECT_EQ(at<int32_t>(bytes, recordAt(9) + 2188), 250);
  EXPECT_EQ(at<uint16_t>(bytes, recordAt(9) + 8), 50);
  EXPECT_EQ(at<int16_t>(bytes, recordAt(9) + 14), 0);
}

TEST_F(EasyAssistCommands, GpsImportRefusalsLeaveTheRouteAsItWas) {
  // Another section than the last is current: message 451 and nothing is read.
  addPlace(10.0, 45.0);
  addPlace(10.5, 45.5);
  release(5001);
  addPlace(11.0, 46.0);
  choose(5000, 0);
  chosenFile = writeGpx({line(4, 45.0, 10.0)});
  messages.clear();
  release(5011);
  EXPECT_EQ(messages, std::vector<int32_t>{451});
  EXPECT_EQ(count(), 3);
  // The last section has points: No to question 450 ends the command.
  choose(5000, 1);
  messages.clear();
  answers = {2};
  release(5011);
  EXPECT_EQ(messages, std::vector<int32_t>{450});
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(table().easyStageCount, 2);
  // Yes, then the file dialog is cancelled: the new, empty section stays.
  chosenFile.clear();
  answers = {1};
  release(5011);
  EXPECT_EQ(table().easyStageCount, 3);
  EXPECT_EQ(count(), 3);
  // A flat map without georeference offers no import and no place.
  projectSettings.flatMapMode = 1;
  messages.clear();
  release(5011);
  release(5007);
  EXPECT_EQ(messages, (std::vector<int32_t>{446, 446}));
  EXPECT_EQ(count(), 3);
}

TEST_F(EasyAssistCommands, MovingAPointToAPlaceKeepsItWithinHalfATurnOfTheOneBefore) {
  addPlace(179.0, 10.0);
  addPlace(170.0, 10.0);
  place.longitude = -179.0f;
  place.latitude = 12.0f;
  release(5008);
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[0].keys[1].value, 181.0);
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[1].keys[1].value, 12.0);
  // No place chosen: nothing moves.
  placeChosen = false;
  release(5008);
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[0].keys[1].value, 181.0);
}

TEST_F(EasyAssistCommands, SectionTimeAndFlightAltitudeStepWithinTheirBounds) {
  addPlace(10.0, 45.0);
  addPlace(11.0, 45.0);
  pushUndo(kUndoClearHistory);
  struct Case { uint16_t start; ControlId button; int expected; bool stepped; };
  const Case cases[] = {{12, 5005, 12, false}, {13, 5005, 12, true},
                        {60000, 5004, 60000, false}, {250, 5004, 251, true}};
  for (const Case& c : cases) {
    pushUndo(kUndoClearHistory);
    table().easyStageDuration[0] = c.start;
    release(c.button);
    EXPECT_EQ(table().easyStageDuration[0], c.expected) << c.start;
    // A step at a bound records nothing.
    EXPECT_EQ(undoCount > 0, c.stepped) << c.start;
    if (c.stepped) {
      EXPECT_EQ(undoHistory[0].action, 66);
      EXPECT_EQ(knobValueOf(mainControls, ctl::EasySectionTimeKnob), c.expected);
    }
  }
  // The flight altitude's step pushes its undo step even at a bound.
  Waypoint& start = *waypoints[0][0];
  const struct { uint16_t start; ControlId button; int expected; } steps[] = {
      {1, 5206, 1}, {1000, 5207, 1000}, {150, 5207, 151}, {150, 5206, 149}};
  for (const auto& s : steps) {
    pushUndo(kUndoClearHistory);
    start.flightAltitude = s.start;
    release(s.button);
    EXPECT_EQ(start.flightAltitude, s.expected);
    EXPECT_GE(undoCount, 1);
    EXPECT_EQ(undoHistory[0].action, 55);
  }
  // The line size's step at 1 pushes code 40 and changes nothing.
  pushUndo(kUndoClearHistory);
  projectSettings.easyAssistLineSize = 1;
  release(5602);
  EXPECT_EQ(projectSettings.easyAssistLineSize, 1);
  ASSERT_EQ(undoCount, 1);
  EXPECT_EQ(undoHistory[0].action, 40);
}

TEST_F(EasyAssistCommands, StaticToSimpleAsksResetsTheSunAndTheCameraAndIsSaved) {
  addPlace(10.0, 45.0);
  addPlace(11.0, 45.0);
  projectSettings.cameraMode = 0;
  // Automatic to Static asks nothing.
  choose(5500, 1);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(projectSettings.cameraMode, 2);
  // The same mode again does nothing at all.
  projectSettings.sunStartMinute = 100;
  choose(5500, 1);
  EXPECT_EQ(projectSettings.sunStartMinute, 100);
  // Static to Simple asks 445; No changes nothing.
  answers = {2};
  choose(5500, 2);
  EXPECT_EQ(messages, std::vector<int32_t>{445});
  EXPECT_EQ(projectSettings.cameraMode, 2);
  answers = {1};
  projectSettings.singleSunTime = 1;
  cameraDistance = 5.0;
  choose(5500, 2);
  EXPECT_EQ(projectSettings.cameraMode, 3);
  EXPECT_DOUBLE_EQ(cameraDistance, 10000000.0);
  EXPECT_EQ(sunTimeMinute, 720);
  EXPECT_EQ(preferences.suppressedQuestions & kAskCameraSettings, 0u);
  const std::vector<uint8_t> bytes = savedBytes();
  EXPECT_EQ(at<uint8_t>(bytes, 0x98), 3);
  // The camera track of the simple mode runs the sun over the project's times again.
  EXPECT_EQ(at<int16_t>(bytes, 0xe7a), 0);
  for (std::size_t offset : {0xf0eu, 0xeccu}) EXPECT_EQ(at<int16_t>(bytes, offset), 720);
  for (std::size_t offset : {0xf10u, 0xeceu}) EXPECT_EQ(at<int16_t>(bytes, offset), 181);
  for (std::size_t offset : {0xe68u, 0x3374u}) EXPECT_EQ(at<int16_t>(bytes, offset), 2020);
  // Yes with "Do not show again" suppresses the question from then on.
  messages.clear();
  answers = {9};
  choose(5500, 1);
  EXPECT_EQ(preferences.suppressedQuestions & kAskCameraSettings, kAskCameraSettings);
  choose(5500, 2);
  EXPECT_EQ(messages, std::vector<int32_t>{445});
  EXPECT_EQ(projectSettings.cameraMode, 3);
}

TEST_F(EasyAssistCommands, WaterReflectionStoresTwoButAFlatMapGetsTheLookOfOff) {
  projectSettings.flatMapMode = 1;
  toggle(5617, 1);
  EXPECT_EQ(projectSettings.waterReflections, 2);
  EXPECT_EQ(at<int16_t>(savedBytes(), 0xe66), 2);
  toggle(5617, 0);
  EXPECT_EQ(projectSettings.waterReflections, 0);
  struct Case { int value, flat; bool applies; float shininess, specular, strength; };
  const Case cases[] = {{0, 0, true, 100, 0, 0}, {1, 0, true, 100, 1, 0.5f},
                        {2, 0, true, 50, 1, 1}, {2, 1, true, 100, 0, 0},
                        {1, 2, true, 100, 0, 0}, {3, 0, false, 0, 0, 0}};
  for (const Case& c : cases) {
    float shininess = 0, specular = 0, strength = 0;
    EXPECT_EQ(waterReflectionLook(c.value, c.flat, shininess, specular, strength), c.applies);
    if (!c.applies) continue;
    EXPECT_EQ(shininess, c.shininess) << c.value << "/" << c.flat;
    EXPECT_EQ(specular, c.specular) << c.value << "/" << c.flat;
    EXPECT_EQ(strength, c.strength) << c.value << "/" << c.flat;
  }
}

TEST_F(EasyAssistCommands, ColumnChoicesReachTheProjectWithTheirUndoCodes) {
  addPlace(10.0, 45.0);
  addPlace(11.0, 45.0);
  struct Option { ControlId id; uint8_t value; };
  for (const Option& o : {Option{5606, 0}, Option{5607, 2}, Option{5608, 1}}) {
    pushUndo(kUndoClearHistory);
    release(o.id);
    EXPECT_EQ(projectSettings.easyAssistTextOrientation, o.value) << o.id;
    EXPECT_EQ(undoHistory[0].action, 42);
    EXPECT_EQ(waypoints[0][1]->stopoverTextOrientation, o.value);
  }
  choose(5616, 3);
  EXPECT_EQ(projectSettings.easyAssistStopSeconds, 3);
  EXPECT_EQ(waypoints[0][0]->stopFrames, 75);
  choose(5460, 4);
  EXPECT_EQ(projectSettings.easyAssistCompassPreset, 4);
  choose(5461, 2);
  EXPECT_EQ(projectSettings.easyAssistGlobePreset, 2);
  release(5451);
  EXPECT_EQ(projectSettings.easyAssistCameraPage, 1);
  release(5450);
  EXPECT_EQ(projectSettings.easyAssistCameraPage, 0);
}

TEST_F(EasyAssistCommands, SectionLookGoesToTheStageTableAndTheSectionStart) {
  addPlace(10.0, 45.0);
  addPlace(11.0, 45.0);
  release(5001);
  addPlace(12.0, 45.0);
  const int16_t start = table().easyStageFirstPoint[1];
  choose(5101, 7);
  EXPECT_EQ(table().easyStageLinePreset[1], 7);
  EXPECT_EQ(waypoints[0][start]->lineStylePreset, 7);
  EXPECT_EQ(table().easyStageLinePreset[0], waypoints[0][0]->lineStylePreset);
  toggle(5100, 0);
  EXPECT_EQ(table().easyStageLineOn[1], 0);
  EXPECT_EQ(waypoints[0][start]->lineStyleSlot, 0);
  EXPECT_EQ(waypoints[0][start]->lineMode, 2);
  toggle(5100, 1);
  EXPECT_EQ(table().easyStageLineOn[1], 1);
  EXPECT_GT(waypoints[0][start]->lineStyleSlot, 0);
  choose(5203, 4);
  EXPECT_EQ(table().easyStageTransition[1], 4);
  EXPECT_EQ(waypoints[0][start]->departureEffect, 2);  // zoom
  choose(5204, 1);
  EXPECT_EQ(waypoints[0][start]->motionMode, 1);
  choose(5202, 3);
  EXPECT_EQ(waypoints[0][start]->headCalmMovement, 3);
  toggle(5006, 1);
  EXPECT_EQ(table().easyStageEase[1], 1);
  EXPECT_EQ(waypoints[0][start]->accelerationPercent, 100);
  toggle(5010, 1);
  EXPECT_EQ(table().easyStageAngular[1], 1);
  EXPECT_EQ(projectSettings.newWaypointAngular, 1);

  // Text and object choices belong to the current waypoint and are remembered for the next.
  projectSettings.currentPoint[0] = 2;
  choose(5305, 2);
  choose(5306, 5);
  release(5303);
  EXPECT_EQ(waypoints[0][2]->stopoverTextEffectPreset, 2);
  EXPECT_EQ(waypoints[0][2]->stopoverTextTransitionPreset, 5);
  EXPECT_EQ(waypoints[0][2]->stopoverTextAlign, 2);
  EXPECT_EQ(lastTextEffect, 2);
  EXPECT_EQ(lastTextTransition, 5);
  EXPECT_EQ(lastTextAlignment, 2);
  choose(5402, 3);
  choose(5403, 7);
  EXPECT_EQ(waypoints[0][2]->stopoverEffectPreset, 3);
  EXPECT_EQ(waypoints[0][2]->stopoverTransitionPreset, 7);
  EXPECT_EQ(lastObjectEffect, 3);
  EXPECT_EQ(lastObjectTransition, 7);
  // Switching the text off removes it; the next panel build empties its lines.
  waypoints[0][2]->stopoverTextOn = 1;
  waypoints[0][2]->stopoverText[0][0] = u'A';
  toggle(5300, 0);
  EXPECT_EQ(waypoints[0][2]->stopoverTextOn, 0);
  EXPECT_EQ(waypoints[0][2]->stopoverText[0][0], 0);
}

TEST_F(EasyAssistCommands, TheExpertSwitchTakesOverThreeSections) {
  addPlace(10.0, 45.0);
  addPlace(10.5, 45.0);
  release(5001);
  addPlace(11.0, 45.0);
  release(5001);
  addPlace(11.5, 45.0);
  ASSERT_EQ(table().easyStageCount, 3);
  preferences.suppressedQuestions = kAskExpertMode;
  ASSERT_TRUE(onProjectCommand(Button, ctl::ExpertModeButton));
  const std::vector<uint8_t> bytes = savedBytes();
  EXPECT_EQ(at<uint8_t>(bytes, 0xe26), 0);
  EXPECT_EQ(at<int16_t>(bytes, 0x4da4), 3);
  for (int s = 0; s < 3; ++s) {
    const std::u16string expected = u"Stage " + platform::utf8ToUtf16(std::to_string(s + 1));
    std::u16string name;
    for (int k = 0; k < 32; ++k) {
      const char16_t c = at<char16_t>(bytes, 0x5d80 + 64 * s + 2 * k);
      if (!c) break;
      name += c;
    }
    EXPECT_EQ(name, expected) << s;
  }
  for (int s = 3; s <= 200; ++s) EXPECT_EQ(at<int16_t>(bytes, 0x4dcc + 2 * s), 3) << s;
  EXPECT_EQ(undoCount, 0);
}

TEST_F(EasyAssistCommands, AStageCountFromAFileNeverAddressesMoreThanFiftyRows) {
  addPlace(10.0, 45.0);
  addPlace(11.0, 45.0);
  for (int16_t stored : {int16_t(300), int16_t(-5), int16_t(51)}) {
    table().easyStageCount = stored;
    table().easyStageCurrent = 120;
    refreshSidePanel();
    const Control* list = controlById(mainControls, ctl::EasyStageCombo);
    ASSERT_NE(list, nullptr);
    EXPECT_LE(list->rows, 50) << stored;
    EXPECT_GE(list->rows, 1) << stored;
    EXPECT_LT(selectedValueOf(mainControls, ctl::EasyStageCombo), 50) << stored;
    release(5001);  // never grows past the list
    EXPECT_EQ(table().easyStageCount, stored);
  }
}

// An eight-section GPS import (no stop at the section boundaries) with Transportation switched
// on for the last section: in every frame of that section the film has the vehicle active.
TEST_F(EasyAssistCommands, TheVehicleOfTheLastImportedSectionIsInEveryFrameOfIt) {
  projectSettings.easyAssistStopSeconds = 0;
  // No object pack here: the vehicle's model is not read, and the selection dialog is not asked.
  easyAssistDialogs.selectObject = [](PoolObjectRef*, double, double) { return int32_t(-1); };
  std::vector<std::vector<std::pair<double, double>>> segments;
  for (int s = 0; s < 8; ++s) segments.push_back(line(3, 45.0 + 0.05 * s, 10.0 + 0.05 * s));
  chosenFile = writeGpx(segments);
  release(5011);
  ASSERT_EQ(table().easyStageCount, 8);
  ASSERT_EQ(table().easyStageCurrent, 7);
  toggle(5200, 1);
  const int16_t start = table().easyStageFirstPoint[7];
  ASSERT_EQ(table().easyStageTransportOn[7], 1);
  ASSERT_EQ(waypoints[0][start]->headObjectKind, 1);

  computeAllSlotTiming();
  const int32_t length = animationLength();
  ASSERT_GT(length, 0);
  // The last section's frames: from its start (seven sections of equal time) to the end.
  const int32_t first = length * 7 / 8 + 2, last = length - 2;
  outputRenderActive = 1;
  int missing = 0, firstMissing = -1;
  for (int32_t frame = first; frame <= last; frame += 5) {
    setAnimationFrame(2 * frame, 0);
    if (activeHeadObjectIndex != start) {
      if (firstMissing < 0) firstMissing = frame;
      ++missing;
    }
  }
  outputRenderActive = 0;
  EXPECT_EQ(missing, 0) << "no vehicle from frame " << firstMissing << " of " << length
                        << " (the section starts at point " << start << ")";
}
